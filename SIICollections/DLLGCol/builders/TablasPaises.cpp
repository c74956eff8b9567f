// Llenado de las tablas de códigos de país a partir de las enumeraciones publicadas.
#include "DLLGCol/builders/TablasPaises.h"

#include "DLLGCol/Enumeraciones.h"
#include "vb/Texto.h"

namespace VxSIIGCol {

namespace {
template <size_t N>
void LlenarDesde(std::array<std::string, N>& tabla, std::span<const MiembroEnumeracion> miembros) {
  for (const auto& m : miembros)
    if (m.valor >= 0 && static_cast<size_t>(m.valor) < N) tabla[static_cast<size_t>(m.valor)] = vb::UCase(vb::Left(m.nombre, 2));
}
}  // namespace

void TablasPaises::Llenar() {
  LlenarDesde(estadosMiembros, MiembrosEstadosMiembros);
  LlenarDesde(paises, MiembrosCodigoPaises);
}

}  // namespace VxSIIGCol
