// Las dos listas de diferencias de la conciliación: el informe de la librería repartido en ellas y
// la comparación del libro del periodo (ColeccionIVA01) con la tabla de estado SII del libro.
#pragma once
#include <string>
#include <vector>

namespace conciliacion {

// Lista de la ventana sin toolkit: cada fila lleva su número en la posición 0 y después una
// celda por columna (tantas como columnas), y su casilla.
struct ListaIncidencias {
  std::vector<std::string> columnas;
  std::vector<std::vector<std::string>> filas;
  std::vector<bool> marcadas;  // casillas de las filas (la del libro marca qué se vuelve a enviar)
  // Añade la fila con número n (tope de 32.767 filas numeradas: error 6 más allá).
  std::vector<std::string>& Añadir(long n);
};

// "Nº", "Fecha", "Asiento", "Factura", "NIF", "Nombre Contraparte", "Información Adicional", "IDSSI".
ListaIncidencias NuevaListaLibro();
// "Nº", "Fecha", "Factura", "NIF", "Nombre Contraparte", "Información Adicional".
ListaIncidencias NuevaListaAgencia();

// True si los elementos unidos con un blanco dan un texto no vacío.
bool StringArrayCheck(const std::vector<std::string>& elementos);

// Reparte el informe (tres secciones separadas por "|", filas acabadas en CR LF, campos por TAB)
// en la lista del libro y la de la Agencia; la tercera sección sólo se cuenta en una caja. Las
// filas del libro guardan en IDSSI el identificador del registro de estado que trae el informe. Un
// informe vacío no añade nada; las secciones que falten cuentan como vacías.
void DesglosarIncidencias(const std::string& LasIncidencias, ListaIncidencias& libro, ListaIncidencias& agencia);

// Llena ColeccionVXSII con los registros de la tabla de estado del libro ("EMITIDAS", "RECIBIDAS").
// Sin manejador: una tabla que falta llega a quien llama.
void CrearcoleccionVXSII(const std::string& Libroregistro);

// Añade a la lista del libro, tras sus filas, cada factura del libro con periodo presentado
// cuyo ID SII no está en la tabla de estado.
void CompararColeccionIVA01yVXSII(ListaIncidencias& libro);

}  // namespace conciliacion
