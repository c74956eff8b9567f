// Consultas de cada libro: lo presentado por el titular en el periodo pedido (o de la factura
// pedida, en cobros, pagos e inmuebles), en páginas del tamaño de las de la Agencia, con la clave de
// paginación del último registro de la página anterior y la historia de cada registro (primer alta
// y último cambio); y lo que informan otros titulares con el NIF del que consulta, factura a
// factura o agrupado por quien lo informa.
#pragma once
#include "AlmacenAgencia.h"
#include "ProcesadorSuministro.h"
#include "TablaServicios.h"
#include "ValidadorEsquemas.h"

typedef struct _xmlNode xmlNode;

namespace agencia {

// Registros por página (el máximo que admite la respuesta).
inline constexpr size_t kRegistrosPorPagina = 10000;

// Responde a la consulta `peticion` (primer hijo de Body) de la operación dada. La respuesta se
// valida con RespuestaConsultaLR.xsd antes de salir.
ResultadoPeticion ResponderConsulta(const ValidadorEsquemas& validador, AlmacenAgencia& almacen, Regimen regimen,
                                    const Operacion& operacion, xmlNode* peticion);

}  // namespace agencia
