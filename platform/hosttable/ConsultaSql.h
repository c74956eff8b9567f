// Traducción de una selección ya analizada y de un orden a SQL sobre la tabla "registros": los
// nombres de columna salen del catálogo y los valores van siempre como parámetros enlazados.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "hosttable/Catalogo.h"
#include "hosttable/Filtro.h"
#include "hosttable/Valores.h"

namespace hosttable {

struct ConsultaSql {
  std::string where;               // "1" para todos
  std::vector<Celda> parametros;   // ?1, ?2…
};

// Errores: 3265 si un campo no existe en la tabla.
ConsultaSql TraducirSeleccion(const Nodo& raiz, const Disposicion& tabla);
// Orden de un nombre de índice: campos unidos por "+" o un índice con nombre; "" es el orden de
// alta. Error 3800 si no es un índice de la tabla.
std::vector<ParteOrden> ResolverIndice(std::string_view nombre, const Disposicion& tabla);
// "vxt(c5_0), vxd(c21_0) DESC, rowid" (los empates, en orden de alta; en un orden descendente,
// el último dado de alta primero).
std::string ClausulaOrden(const std::vector<ParteOrden>& orden, const Disposicion& tabla);
// Expresión con la que se compara y ordena una columna.
std::string ExpresionOrden(const CampoTabla& campo);

}  // namespace hosttable
