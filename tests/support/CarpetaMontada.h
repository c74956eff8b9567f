// Carpetas que no admiten escritura de verdad, para los fallos de disco: como las pruebas corren
// como root, los permisos no bastan. Cada montaje vive en un espacio de montajes propio del proceso
// (unshare) y se suelta al destruirse; sin root o sin unshare no se puede, y Motivo() dice por qué
// (la prueba se salta con ese motivo).
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace prueba {

// Un tmpfs pequeño (64 KiB) montado en la carpeta: se puede dejar sin escritura o lleno.
class CarpetaMontada {
public:
  explicit CarpetaMontada(std::string ruta);
  ~CarpetaMontada();
  CarpetaMontada(const CarpetaMontada&) = delete;
  CarpetaMontada& operator=(const CarpetaMontada&) = delete;
  bool Montada() const { return montada_; }
  const std::string& Motivo() const { return motivo_; }
  bool SoloLectura();
  // Llena el tmpfs con un fichero de relleno hasta que no cabe ni un byte más.
  bool Llenar();

private:
  std::string ruta_;
  std::string motivo_;
  bool montada_ = false;
};

// La carpeta con lo que ya tiene (se lee todo), vista sólo para lectura: un montaje enlazado de sí
// misma. Se crea si no existe.
class CarpetaSoloLectura {
public:
  explicit CarpetaSoloLectura(std::string ruta);
  ~CarpetaSoloLectura();
  CarpetaSoloLectura(const CarpetaSoloLectura&) = delete;
  CarpetaSoloLectura& operator=(const CarpetaSoloLectura&) = delete;
  bool Montada() const { return montada_ && motivo_.empty(); }
  const std::string& Motivo() const { return motivo_; }

private:
  std::string ruta_;
  std::string motivo_;
  bool montada_ = false;
};

// Un fichero que ya existe, visto sólo para lectura mientras vive (un montaje enlazado de sí mismo):
// quien lo abre lo lee, y escribir en él falla como en un disco de sólo lectura.
class FicheroSoloLectura {
public:
  explicit FicheroSoloLectura(std::string ruta);
  ~FicheroSoloLectura() { Soltar(); }
  FicheroSoloLectura(const FicheroSoloLectura&) = delete;
  FicheroSoloLectura& operator=(const FicheroSoloLectura&) = delete;
  bool Montado() const { return montado_ && motivo_.empty(); }
  const std::string& Motivo() const { return motivo_; }
  void Soltar();  // vuelve a admitir escritura

private:
  std::string ruta_;
  std::string motivo_;
  bool montado_ = false;
};

// Las cuatro carpetas en las que un envío puede dejar su respuesta (la de la petición y las de
// reserva en trabajo, datos y registros), todas sólo para lectura mientras vive.
class CarpetasRespuestaSoloLectura {
public:
  explicit CarpetasRespuestaSoloLectura(const std::string& peticion);
  bool Montadas() const { return motivo_.empty(); }
  const std::string& Motivo() const { return motivo_; }
  const std::vector<std::string>& Rutas() const { return rutas_; }

private:
  std::vector<std::string> rutas_;
  std::vector<std::unique_ptr<CarpetaSoloLectura>> montadas_;
  std::string motivo_;
};

}  // namespace prueba
