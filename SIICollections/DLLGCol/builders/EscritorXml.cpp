// Escapado de los valores de un mensaje.
#include "DLLGCol/builders/EscritorXml.h"

#include <sys/mman.h>

#include <cstdint>

namespace VxSIIGCol {

void EscritorXml::Reservar(size_t bytes) {
  texto_.reserve(bytes);
  constexpr size_t kPaginaGrande = size_t{2} << 20;
  if (texto_.capacity() < 2 * kPaginaGrande) return;
  const auto inicio = reinterpret_cast<uintptr_t>(texto_.data());
  const uintptr_t desde = (inicio + kPaginaGrande - 1) & ~(kPaginaGrande - 1);
  const uintptr_t hasta = (inicio + texto_.capacity()) & ~(kPaginaGrande - 1);
  // Sólo un consejo: si el sistema no lo sigue, nada cambia.
  if (hasta > desde) ::madvise(reinterpret_cast<void*>(desde), hasta - desde, MADV_HUGEPAGE);
}

void AnadirEscapado(std::string& destino, std::string_view valor) {
  size_t desde = 0;
  for (size_t i = 0; i < valor.size(); ++i) {
    const char c = valor[i];
    if (c != '&' && c != '<' && c != '>') continue;
    destino.append(valor.substr(desde, i - desde));
    destino.append(c == '&' ? "&amp;" : c == '<' ? "&lt;" : "&gt;");
    desde = i + 1;
  }
  destino.append(valor.substr(desde));
}

}  // namespace VxSIIGCol
