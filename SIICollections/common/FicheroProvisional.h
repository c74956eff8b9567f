// Sustitución de un fichero de una vez: se escribe un provisional en la misma carpeta y sólo al
// confirmar se renombra sobre el destino. Quien lea el destino ve el fichero viejo o el nuevo,
// nunca uno a medias, y un fallo deja el destino como estaba.
#pragma once
#include <string>
#include <string_view>

class FicheroProvisional {
public:
  // Crea el provisional junto al destino (resuelto sin distinguir mayúsculas; un enlace se
  // sigue hasta su fichero). Lanza ErrorFichero si no se puede.
  explicit FicheroProvisional(const std::string& destino);
  ~FicheroProvisional();  // sin confirmar, borra el provisional
  FicheroProvisional(const FicheroProvisional&) = delete;
  FicheroProvisional& operator=(const FicheroProvisional&) = delete;

  void Escribir(const char* datos, size_t largo);  // ErrorFichero si falla
  void Escribir(std::string_view bytes) { Escribir(bytes.data(), bytes.size()); }
  // Vuelca al disco y pone el provisional en el lugar del destino, con los permisos que éste tenía.
  void Confirmar();
  const std::string& Destino() const { return destino_; }

private:
  std::string destino_;
  std::string provisional_;
  int fd_ = -1;
};
