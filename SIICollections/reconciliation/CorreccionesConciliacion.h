// Las dos correcciones que se piden desde la ventana de conciliación tras una conciliación: el
// periodo de la Agencia copiado en las líneas del libro de las facturas que lo tienen distinto, y
// la vuelta a "Pendientes" de las facturas marcadas en la lista del libro (se borra su registro
// de la tabla de estado). Ninguna refresca las listas.
#pragma once
#include <string>

#include "reconciliation/IncidenciasConciliacion.h"

namespace conciliacion {

// Ajusta el periodo tras preguntar. "letras": las del libro conciliado (campo 10); sólo se
// escriben las líneas de ese libro cuya serie y número extendido (o el número solo) y NIF son los
// de la fila (un NIF en blanco sólo casa con líneas sin NIF). Devuelve las líneas cambiadas. Cada error se avisa (salvo
// en desatendido) y se sigue.
long AjustarPeriodos(const ListaIncidencias& agencia, const std::string& letras);

// Borra de la tabla de estado los registros de las filas marcadas de la lista del libro que
// llevan IDSSI, sólo los del libro dado ("EMITIDAS", "RECIBIDAS"), deja sin periodo las líneas
// del libro con ese ID SII cuando ya no queda registro de estado con él (pendientes otra vez; con
// registro, ninguna lectura las tomaría) y desmarca todas. Sin manejador propio: un fallo
// llega a quien llama.
void preparardoc(ListaIncidencias& libro, const std::string& Libroregistro);

}  // namespace conciliacion
