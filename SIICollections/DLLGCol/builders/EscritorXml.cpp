// Escapado de los valores de un mensaje.
#include "DLLGCol/builders/EscritorXml.h"

#include <sys/mman.h>

#include <cstdint>

#include "files/FicheroAtomico.h"

namespace VxSIIGCol {

EscritorXml::EscritorXml(rutas::FicheroAtomico& salida) : salida_(&salida) {
  // Un trozo y la línea que lo pasa: nunca se copia al crecer.
  texto_.reserve(kTrozo + (size_t{64} << 10));
}

void EscritorXml::Volcar() {
  if (!salida_ || texto_.empty()) return;
  salida_->Escribir(texto_);
  volcados_ += texto_.size();
  texto_.clear();
}

void EscritorXml::Reservar(size_t bytes) {
  if (salida_) return;  // sobre un fichero basta el trozo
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
