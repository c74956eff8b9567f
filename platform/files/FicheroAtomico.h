// Escritura de un fichero de una vez: se escribe en un provisional de la misma carpeta y sólo al
// confirmar se renombra al nombre final, así que nadie ve nunca un fichero a medias y un fallo
// deja el anterior (si lo había) intacto.
#pragma once
#include <cstdio>
#include <string>
#include <system_error>
#include <string_view>

namespace rutas {

class FicheroAtomico {
public:
  // Crea el provisional junto a "destino" (la carpeta debe existir). Error 75 si no se puede.
  // Si "destino" ya existe, el fichero nuevo tendrá sus permisos.
  // "modo" son los permisos de un fichero nuevo (0600 si es 0).
  explicit FicheroAtomico(std::string destino, unsigned modo = 0);
  ~FicheroAtomico();  // sin confirmar, borra el provisional
  FicheroAtomico(const FicheroAtomico&) = delete;
  FicheroAtomico& operator=(const FicheroAtomico&) = delete;

  // Escribe bytes; false si la escritura falló (el fallo se recuerda y Confirmar lo informa).
  bool Escribir(const void* datos, size_t largo);
  bool Escribir(std::string_view texto) { return Escribir(texto.data(), texto.size()); }
  // Cierra, sincroniza con el disco, renombra al destino (sustituye uno anterior) y sincroniza la
  // carpeta, así que tras volver el fichero sobrevive a un corte de luz. Error 57 si algo falló.
  void Confirmar();
  // Como Confirmar, pero nunca sustituye: si el destino ya existe, error 58 y el provisional se borra.
  void ConfirmarNuevo();
  // ConfirmarNuevo con el nombre final que se sabe al acabar: "destino" puede estar en otra carpeta
  // (que debe existir); en otro disco, el contenido se copia allí de la misma manera atómica.
  void ConfirmarNuevo(std::string destino);
  const std::string& Destino() const { return destino_; }

private:
  void Terminar(bool sustituir);
  std::string destino_;
  std::string provisional_;
  std::FILE* f_ = nullptr;
  bool fallo_ = false;
  bool confirmado_ = false;
};

// Todo el contenido de una vez: provisional, sincronizar, renombrar, sincronizar la carpeta.
void EscribirFicheroAtomico(const std::string& destino, std::string_view contenido, unsigned modo = 0);

// Deja "ruta" sólo del usuario (0600, sea cual sea la máscara de quien arranca el programa): lo
// crea vacío si no existe; de uno que ya está sólo cambia los permisos. Para los ficheros que otra
// librería escribe por su nombre (se crea antes, privado, y ella lo vacía y lo llena) y para los que
// un fichero atómico sustituye con los permisos del anterior. false si no se pudo.
bool FicheroPrivado(const std::string& ruta);

// Sincroniza una carpeta con el disco (tras crear, renombrar o borrar en ella). false si falla.
bool SincronizarCarpeta(const std::string& carpeta);

// Crea la carpeta y las que le falten por encima, sólo del usuario (0700, sea cual sea la máscara
// de quien arranca el programa), cada una sincronizada en la de arriba. false (con el motivo en
// error) si una no se pudo crear o sincronizar; una que ya está se deja como está.
bool CrearCarpetaPrivada(const std::string& carpeta, std::error_code& error);

}  // namespace rutas
