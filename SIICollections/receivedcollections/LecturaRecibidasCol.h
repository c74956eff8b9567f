// Carga del libro de recibidas por colecciones (interruptor de desarrollo "Zuvek"): dispone la
// rejilla de recibidas, lee el libro del periodo en ColeccionLibroIVA, lo pasa al lector por
// colecciones y deja en la barra de estado los documentos pendientes.
#pragma once
#include "receivedcollections/LectorRecibidasColecciones.h"

namespace recibidascol {

// Disposición de la rejilla: MaximoSistema 8100 filas, 36 columnas con sus títulos, anchos en
// proporción a la ventana y alineaciones; en IGIC desde octubre de 2025, además las columnas 36 a
// 43 de la rejilla del otro lector (AIEM e impuesto especial), que leen los constructores. Cada paso que falla se informa (caja o registro de la
// ejecución) y se sigue con el siguiente; nunca llega un error a quien llama.
void ConfiguraFlexRecibidas(VentanaRecibidasCol& ventana);

// La carga entera. Informa de todo fallo y sigue; no deja empezar otra mientras corre (la
// ventana atiende sus eventos durante la lectura).
void LeerRecibidasCol(VentanaRecibidasCol& ventana, ConfiguracionTipos& tipos);

}  // namespace recibidascol
