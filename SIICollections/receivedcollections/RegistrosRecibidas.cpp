// Tablas de miembros de los registros de una recibida y la colección de los pendientes.
#include "receivedcollections/RegistrosRecibidas.h"

#include "common/Programa.h"

namespace {
constexpr const char* kProgramaTipos = "VelmorixSII";
}

const vb::ClaseInfo& COLRECIBIDAS::Info() {
  using Clase_ = COLRECIBIDAS;
  // The table is built on the first call only, because it is a function-local static.
  static const vb::ClaseInfo info =
      vb::Definicion<Clase_>(kProgramaTipos, "COLRECIBIDAS") VXSII_CAMPOS_COLRECIBIDAS(VB_PROPIEDAD_CAMPO)
          .Metodo("COLRECADDRECIBIDA", 2, 2,
                  [](COLRECIBIDAS& o, vb::Argumentos& a) {
                    // The first argument must be a COLRECIBIDAS object; any other object, or none,
                    // raises errTipos before anything is added.
                    auto registro = std::dynamic_pointer_cast<COLRECIBIDAS>(a[0].ComoObjeto());
                    if (!registro) vb::Raise(vb::errTipos);
                    o.COLRECADDRECIBIDA(registro, a[1].ComoTexto());
                    return vb::Variant();
                  })
          .Crear();
  return info;
}

VB_DEFINIR_REGISTRO(DETRECIBIDAS, kProgramaTipos, VXSII_CAMPOS_DETRECIBIDAS)

void COLRECIBIDAS::COLRECADDRECIBIDA(const std::shared_ptr<COLRECIBIDAS>& registro, const std::string& clave) {
  recibidascol::ColeccionRecibidas().Add(vb::Variant(registro), clave);
}

namespace recibidascol {

vb::Collection& ColeccionRecibidas() {
  auto& c = ElPrograma().ColeccionRecibidas;
  // Created when first needed. After SoltarColeccionRecibidas resets the pointer, the next call
  // makes a new empty collection, so PendientesRecibidas returns 0 right after a release.
  if (!c) c = vb::NuevaColeccion();
  return *c;
}

long PendientesRecibidas() { return ColeccionRecibidas().Count(); }

void SoltarColeccionRecibidas() { ElPrograma().ColeccionRecibidas.reset(); }

}  // namespace recibidascol
