// Servidor de clases: fábricas, cuentas y registro.
#include "com/Servidor.h"

#include <dlfcn.h>

#include <filesystem>

#include "com/Dispatch.h"
#include "com/RegistroClases.h"
#include "com/ServiciosAnfitrion.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace com {

// Holds references into the Servidor's clases_ and Contadores, so it must not outlive the
// Servidor, and clases_ must not be resized after construction.
class Servidor::Fabrica final : public FabricaClase {
public:
  Fabrica(const DescripcionClase& clase, Contadores& contadores) : clase_(clase), contadores_(contadores) {}
  std::shared_ptr<vb::Dispatch> CrearInstancia() override { return clase_.crear(); }
  void LockServer(bool bloquear) override {
    // Unlocking at zero is ignored, so a lone extra unlock does not drive bloqueos negative.
    if (bloquear) ++contadores_.bloqueos;
    else if (contadores_.bloqueos > 0) --contadores_.bloqueos;
  }
  // Library side of the handshake started by LibreriaCargada::DllGetClassObject.
  void ConectarAnfitrion(const ServiciosAnfitrion& servicios) override { InstalarServicios(servicios); }

private:
  const DescripcionClase& clase_;
  Contadores& contadores_;
};

Servidor::Servidor(DescripcionLibreria libreria, std::vector<DescripcionClase> clases, Contadores& contadores)
    : libreria_(std::move(libreria)), clases_(std::move(clases)), contadores_(contadores) {
  // fabricas_ stays index-aligned with clases_: entry i is null when class i is not creatable or
  // has no crear function.
  for (const auto& c : clases_)
    fabricas_.push_back(c.creable && c.crear ? std::make_unique<Fabrica>(c, contadores_) : nullptr);
}

Servidor::~Servidor() = default;

Resultado Servidor::Registrar(const std::string& rutaLibreria) {
  // Synchronised first so the entries go to the store of the installation in use.
  SincronizarInstalacion();
  try {
    for (const auto& c : clases_)
      RegistrarClase(libreria_.nombre + "." + c.nombre, c.clsid, rutaLibreria, c.creable && c.crear, c.objetoAplicacion);
    RegistrarLibreriaTipos(libreria_.nombre, libreria_.libid, libreria_.version, rutaLibreria);
    return S_OK;
  } catch (const vb::VbError&) {
    // El registro no llegó al almacén: se informa con el código, quien registra decide.
    return SELFREG_E_CLASS;
  }
}

Resultado Servidor::Desregistrar() {
  SincronizarInstalacion();
  try {
    for (const auto& c : clases_) DesregistrarClase(libreria_.nombre + "." + c.nombre, c.clsid);
    DesregistrarLibreriaTipos(libreria_.libid);
    return S_OK;
  } catch (const vb::VbError&) {
    return SELFREG_E_CLASS;
  }
}

Resultado Servidor::ObtenerFabrica(const Guid* clsid, const Guid* iid, void** fabrica) {
  if (!fabrica) return E_POINTER;
  *fabrica = nullptr;
  // *fabrica has been cleared before these checks, so on any failure from here on the caller sees
  // null.
  if (!clsid || !iid) return E_POINTER;
  // Checks run in order: CLSID match, then availability, then interface; a non-creatable class
  // answers CLASS_E_CLASSNOTAVAILABLE even for a wrong IID.
  for (size_t i = 0; i < clases_.size(); ++i) {
    if (clases_[i].clsid != *clsid) continue;
    if (!fabricas_[i]) return CLASS_E_CLASSNOTAVAILABLE;
    if (*iid != IID_FabricaClase) return E_NOINTERFACE;
    *fabrica = static_cast<FabricaClase*>(fabricas_[i].get());
    return S_OK;
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

Resultado Servidor::PuedeDescargarse() const {
  return contadores_.objetos == 0 && contadores_.bloqueos == 0 ? S_OK : S_FALSE;
}

const DescripcionClase* Servidor::BuscarPorNombre(const std::string& nombre) const {
  // First class in table order whose name matches ignoring case.
  for (const auto& c : clases_)
    if (vb::IgualesSinMayusculas(c.nombre, nombre)) return &c;
  return nullptr;
}

std::string RutaDelBinario(const void* direccion) {
  Dl_info info{};
  // dladdr finds the loaded object that contains the address; a failure or a null file name gives
  // an empty path.
  if (!dladdr(direccion, &info) || !info.dli_fname) return {};
  // La ruta real del fichero, sin enlaces: el enlace por el que se cargó la primera vez puede
  // desaparecer (o apuntar luego a otro sitio) y el registro quedaría señalando a la nada.
  std::error_code ec;
  auto ruta = std::filesystem::canonical(info.dli_fname, ec);
  if (!ec) return ruta.string();
  // Fallback when canonical fails: absolute then lexically normalised, else the name dladdr
  // reported.
  ruta = std::filesystem::absolute(info.dli_fname, ec);
  return ec ? std::string(info.dli_fname) : ruta.lexically_normal().string();
}

}  // namespace com
