// Validación de un mensaje generado contra los esquemas de la agencia del repositorio (schemas/aeat
// para IVA, schemas/atc para IGIC): el primer hijo de soapenv:Body, con libxml2, sin red (sólo se
// cargan ficheros locales). Quien lo usa enlaza vxsii_agency_lib.
#pragma once
#include <libxml/parserInternals.h>
#include <libxml/xmlIO.h>

#include <cstring>
#include <string>
#include <vector>

#include "ValidadorEsquemas.h"

namespace prueba {

namespace detalle {
// Cargador de entidades externas que sólo abre ficheros locales: un esquema o documento que
// pidiera algo por la red falla en lugar de salir del equipo.
inline xmlParserInputPtr SoloLocal(const char* url, const char* id, xmlParserCtxtPtr ctxt) {
  if (url && std::strstr(url, "://") && std::strncmp(url, "file://", 7) != 0) return nullptr;
  return xmlNoNetExternalEntityLoader(url, id, ctxt);
}
}  // namespace detalle

inline const agencia::ValidadorEsquemas& ValidadorMensajes() {
  static const agencia::ValidadorEsquemas v = [] {
    xmlSetExternalEntityLoader(detalle::SoloLocal);
    return agencia::ValidadorEsquemas(VXSII_SCHEMAS_DIR);
  }();
  return v;
}

// Errores de validación del mensaje (vacío: válido). Admite la marca UTF-8 del fichero.
inline std::vector<std::string> ErroresEsquema(std::string mensaje, bool iva) {
  if (mensaje.rfind("\xEF\xBB\xBF", 0) == 0) mensaje.erase(0, 3);
  return ValidadorMensajes().ValidarTexto(iva ? agencia::Regimen::Aeat : agencia::Regimen::Atc,
                                          agencia::Esquema::SuministroLR, mensaje);
}

}  // namespace prueba
