// Tablas de miembros de los registros de una factura emitida.
#include "issued/RegistrosEmitidas.h"

VB_DEFINIR_REGISTRO(COLEMITIDAS, kProgramaTipos, VXSII_CAMPOS_COLEMITIDAS)
VB_DEFINIR_REGISTRO(DETEMITIDAS, kProgramaTipos, VXSII_CAMPOS_DETEMITIDAS)
