// El servidor de clases de una librería: su tabla de clases (nombre, identidad, si se puede crear),
// las fábricas que entrega, la cuenta de objetos vivos y de bloqueos, y el registro de todo ello.
// Las cuatro exportaciones de la librería sólo llaman a este objeto.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "com/FabricaClase.h"
#include "com/Identidad.h"

namespace com {

// Cuentas del servidor. Sin destructor propio, para que un objeto que se destruya al final del
// proceso (después de la tabla de clases) aún pueda descontarse.
struct Contadores {
  std::atomic<long> objetos{0};
  std::atomic<long> bloqueos{0};
};

struct DescripcionClase {
  std::string nombre;  // sin la librería: "SiiUtil"
  Guid clsid;
  bool creable = true;            // un cliente puede crearla (si no, no tiene fábrica)
  bool objetoAplicacion = false;  // marcada como objeto de aplicación con identidad predeclarada
  std::function<std::shared_ptr<vb::Dispatch>()> crear;
};

struct DescripcionLibreria {
  std::string nombre;   // "VxSIIGCol"
  Guid libid;           // identidad de la librería de tipos
  std::string version;  // "1.43"
};

class Servidor {
public:
  Servidor(DescripcionLibreria libreria, std::vector<DescripcionClase> clases, Contadores& contadores);
  ~Servidor();
  Servidor(const Servidor&) = delete;
  Servidor& operator=(const Servidor&) = delete;

  // DllRegisterServer / DllUnregisterServer: registran o quitan cada clase, con la librería como
  // servidor en proceso, y la librería de tipos.
  Resultado Registrar(const std::string& rutaLibreria);
  Resultado Desregistrar();
  // DllGetClassObject: la fábrica de una clase creable.
  Resultado ObtenerFabrica(const Guid* clsid, const Guid* iid, void** fabrica);
  // DllCanUnloadNow: S_OK sin objetos vivos ni bloqueos, S_FALSE si no.
  Resultado PuedeDescargarse() const;

  const DescripcionLibreria& Libreria() const { return libreria_; }
  const std::vector<DescripcionClase>& Clases() const { return clases_; }
  const DescripcionClase* BuscarPorNombre(const std::string& nombre) const;
  Contadores& Cuentas() { return contadores_; }

private:
  class Fabrica;
  DescripcionLibreria libreria_;
  std::vector<DescripcionClase> clases_;
  Contadores& contadores_;
  std::vector<std::unique_ptr<Fabrica>> fabricas_;  // paralela a clases_ (nullptr si no es creable)
};

// Ruta absoluta del binario (programa o librería) que contiene la dirección dada, tal como se
// cargó; vacía si no se sabe.
std::string RutaDelBinario(const void* direccion);

}  // namespace com
