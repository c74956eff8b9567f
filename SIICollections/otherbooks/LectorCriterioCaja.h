// Lectura de los libros del criterio de caja en la rejilla: cobros de facturas emitidas (libro 5,
// letras "W" y "Y") y pagos de facturas recibidas (libro 6, letras "V" y "X"). Un solo
// procedimiento con los valores de cada libro: una fila por factura pendiente cuya fecha de cobro o
// pago cae en el periodo de la ventana, con el listado de incidencias al final.
#pragma once
#include <string>

#include "host/IdentidadFactura.h"
#include "hosttable/HostTable.h"
#include "vb/VbError.h"

struct ConfiguracionTipos;

namespace ventana {
class FrmSII;
}

namespace otroslibros {

// Un error no previsto se avisa (caja crítica, o línea en RegistroErrores en desatendido) y la
// lectura sigue con el paso siguiente.
void LeeCobrosCriterioCaja(ventana::FrmSII& v, ConfiguracionTipos& tipos, const std::string& mesInicial,
                           const std::string& mesFinal);
void LeePagosCriterioCaja(ventana::FrmSII& v, ConfiguracionTipos& tipos, const std::string& mesInicial,
                          const std::string& mesFinal);

// Valores de la contraparte que el libro de pagos pone en la fila (vacíos en el de cobros).
struct ContraparteFila {
  std::string tipoId, pais;
};

// Escribe la fila de la factura de la línea actual (sus líneas: factura) y devuelve el ID SII que
// llevan todas sus líneas. idSii: el suyo ("": uno nuevo); pagos: true en el libro de pagos (con el
// adelanto del periodo); incidencias: el texto de incidencias del lector. paso: el manejador del
// lector.
std::string FilaCriterioCaja(ventana::FrmSII& v, int32_t fila, hosttable::HostTable& linea,
                             hosttable::HostTable& libro2, const libroiva::FacturaReunida& factura,
                             const std::string& idSii, bool pagos,
                             const ContraparteFila& contraparte, std::string& incidencias, vb::PasoAPaso& paso);

}  // namespace otroslibros
