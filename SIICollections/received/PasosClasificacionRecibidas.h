// Pasos de la lectura de recibidas que siguen al desglose de la fila, en su orden: clasificación
// por clave de operación, identificación, ID SII y periodo de presentación, aviso de declaración
// ya presentada; y, al final de la lectura, la comprobación de duplicadas y el informe de
// incidencias. Cada uno recibe la lectura en curso, con la línea del libro y la fila de la rejilla.
#pragma once

namespace recibidas {

struct LecturaRecibidas;

// Tipo de factura, rectificación, claves de régimen y desgloses de la fila por la clave de
// operación de la línea.
void ClasificarClaveOperacion(LecturaRecibidas& l);
// Tipo de identificación y país, clave de régimen, ID SII de la línea y mes de presentación.
void IdSiiYPeriodoRecibida(LecturaRecibidas& l);
// Aviso de un mes cuya declaración ya está presentada, una vez por mes.
void AvisoDeclaracionPresentada(LecturaRecibidas& l);
// Facturas repetidas en la rejilla (en rojo), a la lista 0.
void ComprobarFacturasDuplicadas(LecturaRecibidas& l);
// Informe de las tres listas: en pantalla, o en PDF en la ejecución desatendida.
void InformeIncidenciasRecibidas(LecturaRecibidas& l);

}  // namespace recibidas
