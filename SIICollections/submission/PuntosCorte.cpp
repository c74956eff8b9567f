// Puntos de corte de las pruebas de fallos (ver la cabecera).
#include "submission/PuntosCorte.h"

#include <atomic>

namespace envio {

namespace {
std::atomic<FuncionCorte> g_funcion{nullptr};
}

void FijarPuntoCorte(FuncionCorte funcion) { g_funcion = funcion; }

void PuntoCorte(const char* punto, int libro) {
  if (FuncionCorte f = g_funcion.load()) f(punto, libro);
}

}  // namespace envio
