// Cuenta de los objetos vivos de la librería.
#include "DLLGCol/ObjetoLibreria.h"

namespace VxSIIGCol {

namespace {
// Inicialización constante: válida durante todo el proceso, también al destruir los estáticos.
constinit com::Contadores contadores;
}  // namespace

com::Contadores& ContadoresLibreria() { return contadores; }

ObjetoLibreria::ObjetoLibreria() { ++contadores.objetos; }
ObjetoLibreria::ObjetoLibreria(const ObjetoLibreria& o) : vb::Dispatch(o) { ++contadores.objetos; }
ObjetoLibreria::~ObjetoLibreria() { --contadores.objetos; }

}  // namespace VxSIIGCol
