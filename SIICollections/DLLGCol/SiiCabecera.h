// El declarante de un mensaje (la cabecera): lo leen los escritores de cabecera de todos los
// constructores. Un cliente no la crea: la obtiene leyendo Emisor de un constructor.
#pragma once
#include <string>

#include "DLLGCol/Enumeraciones.h"
#include "DLLGCol/ObjetoLibreria.h"

namespace VxSIIGCol {

#define VXSII_CAMPOS_SiiCabecera(X)                                                                     \
  X(std::string, SiiNombreRazon)           /* nombre del declarante (la empresa) */                     \
  X(std::string, Sii_OPT_NifRepresentante) /* NIF del representante; en blanco no se escribe */         \
  X(std::string, SiiNIF)                   /* NIF del declarante; encabeza el nombre del fichero */      \
  X(TComunicacion, SiiTipoComunicacion)    /* tipo de comunicación, "A" + su número */                  \
  X(std::string, zOPT_Empresa_Velmorix)    /* código de la empresa en el anfitrión; no va al mensaje */

class SiiCabecera final : public ObjetoLibreria {
public:
  VXSII_CAMPOS_SiiCabecera(VB_CAMPO)
  VB_CLASE_DISPATCH
};

}  // namespace VxSIIGCol
