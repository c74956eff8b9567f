// Las cuatro exportaciones de la librería compartida libVxSIIGCol.so (las únicas visibles) y su
// puesta en marcha al cargarse.
#include <cstdint>
#include <string>

#include "DLLGCol/ClasesLibreria.h"
#include "shared/LogControl.h"
#include "vb/VbError.h"

#define VXSII_EXPORTAR extern "C" __attribute__((visibility("default")))

VXSII_EXPORTAR int32_t DllRegisterServer();

namespace {

// Al cargarse, los registros de error y los errores propios llevan el nombre de la librería.
struct Arranque {
  Arranque() {
    LogControl_EstablecerAplicacion("VxSIIGCol");
    vb::EstablecerOrigenPorDefecto("VxSIIGCol");
  }
} arranque;

}  // namespace

VXSII_EXPORTAR int32_t DllRegisterServer() {
  std::string ruta = com::RutaDelBinario(reinterpret_cast<const void*>(&DllRegisterServer));
  if (ruta.empty()) return com::SELFREG_E_CLASS;
  return VxSIIGCol::ServidorLibreria().Registrar(ruta);
}

VXSII_EXPORTAR int32_t DllUnregisterServer() { return VxSIIGCol::ServidorLibreria().Desregistrar(); }

VXSII_EXPORTAR int32_t DllGetClassObject(const com::Guid* clsid, const com::Guid* iid, void** fabrica) {
  return VxSIIGCol::ServidorLibreria().ObtenerFabrica(clsid, iid, fabrica);
}

VXSII_EXPORTAR int32_t DllCanUnloadNow() { return VxSIIGCol::ServidorLibreria().PuedeDescargarse(); }
