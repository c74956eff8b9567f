// Llenado de las tablas de códigos de país a partir de las enumeraciones publicadas.
#include "DLLGCol/builders/TablasPaises.h"

#include "DLLGCol/Enumeraciones.h"
#include "vb/Texto.h"

namespace VxSIIGCol {

namespace {
template <size_t N>
void LlenarDesde(std::array<std::string, N>& tabla, std::span<const MiembroEnumeracion> miembros) {
  // Members whose value falls outside 0..N-1 are skipped. Each slot holds the upper-cased first
  // two letters of the name, and a later member with the same value overwrites an earlier one.
  for (const auto& m : miembros)
    if (m.valor >= 0 && static_cast<size_t>(m.valor) < N) tabla[static_cast<size_t>(m.valor)] = vb::UCase(vb::Left(m.nombre, 2));
}
}  // namespace

namespace {
// Códigos de CodigoPaises que los esquemas publicados ya no admiten.
constexpr std::string_view kFueraDelEsquema[] = {"AN", "CS", "GP", "MQ", "RE", "SJ", "XA", "XI", "XO", "XP", "XR", "XZ"};

bool EnMiembros(std::span<const MiembroEnumeracion> miembros, std::string_view codigo) {
  // Only two-character codes can match. The comparison is against the first two characters of each
  // name, without case folding.
  if (codigo.size() != 2) return false;
  for (const auto& m : miembros)
    if (m.nombre.substr(0, 2) == codigo) return true;
  return false;
}
}  // namespace

// Returns the first two characters of the first member with that value, or an empty string when
// none has it.
std::string CodigoEstadoMiembro(int32_t numero) {
  for (const auto& m : MiembrosEstadosMiembros)
    if (m.valor == numero) return std::string(m.nombre.substr(0, 2));
  return {};
}

bool EsPaisDelEsquema(std::string_view codigo) {
  // The exclusion list is checked first, so a code still present in the enumeration is rejected if
  // it is listed here.
  for (auto fuera : kFueraDelEsquema)
    if (codigo == fuera) return false;
  return EnMiembros(MiembrosCodigoPaises, codigo);
}

bool EsEstadoMiembro(std::string_view codigo) { return EnMiembros(MiembrosEstadosMiembros, codigo); }

void TablasPaises::Llenar() {
  LlenarDesde(estadosMiembros, MiembrosEstadosMiembros);
  LlenarDesde(paises, MiembrosCodigoPaises);
}

}  // namespace VxSIIGCol
