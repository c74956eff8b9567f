// Tipo de desglose: una tabla de filas (claves de operación, grupo de clase, tipo); gana la
// primera fila cuyas claves y grupo coinciden. Tipo 0 en una fila: no se cambia.
#include "issued/TipoDesglose.h"

#include <array>

#include "issued/ListasClaves.h"
#include "issued/RegistrosEmitidas.h"

namespace {

using emitidas::EnClaves;
using emitidas::ListaClaves;

const ListaClaves kClasesExentas = {"X0", "X1", "X2", "X4", "X5", "X6", "X7", "X8"};  // "X3" no
const ListaClaves kClasesNoSujetas = {"Y", "Y1", "Y3"};
const ListaClaves kClasesSujetas = {"D1", "D2", "D3", "D4", "D5", "S1", "S2", "S3", "S4", "S5"};

// Grupo de clase que pide una fila.
enum class Grupo {
  Cualquiera,
  VaciaUOT,            // "" u "OT"
  VaciaOTOSujeta,      // "", "OT" o una clase sujeta
  VaciaSujetaORS,      // "", una clase sujeta o "RS"
  Sujeta,
  Exenta,
  NoSujeta,
  ESoExenta,           // "ES" o una clase exenta
  RS,
  WoNoSujeta,          // "W" o una clase no sujeta
  X4,
  I,
};

bool EnGrupo(const std::string& c, Grupo g) {
  switch (g) {
    case Grupo::Cualquiera: return true;
    case Grupo::VaciaUOT: return c.empty() || c == "OT";
    case Grupo::VaciaOTOSujeta: return c.empty() || c == "OT" || EnClaves(c, kClasesSujetas);
    case Grupo::VaciaSujetaORS: return c.empty() || c == "RS" || EnClaves(c, kClasesSujetas);
    case Grupo::Sujeta: return EnClaves(c, kClasesSujetas);
    case Grupo::Exenta: return EnClaves(c, kClasesExentas);
    case Grupo::NoSujeta: return EnClaves(c, kClasesNoSujetas);
    case Grupo::ESoExenta: return c == "ES" || EnClaves(c, kClasesExentas);
    case Grupo::RS: return c == "RS";
    case Grupo::WoNoSujeta: return c == "W" || EnClaves(c, kClasesNoSujetas);
    case Grupo::X4: return c == "X4";
    case Grupo::I: return c == "I";
  }
  return false;
}

constexpr int kSinCambio = 0;

struct Fila {
  ListaClaves claves;
  Grupo grupo;
  int tipo;  // kSinCambio: se deja el de la línea anterior
};

#define VXSII_CLAVES_GENERALES                                                                       \
  {"", " ", "0", "A", "B", "C", "ED", "EI", "EJ", "ER", "F", "G", "H", "JE", "K", "KS", "L", "LP", "M", \
   "N", "O", "OT", "Q", "R", "RD", "RG", "RI", "S", "S1", "S2", "S3", "S4", "S5", "T", "U", "V"}

const std::array<Fila, 39> kTabla = {{
    {{"X0", "X1", "X2", "X4", "X5", "X6", "X7", "X8"}, Grupo::Cualquiera, 1},
    {{"W", "Y", "Y1", "Y3"}, Grupo::Cualquiera, 4},
    {{"E", "P", "PI", "PS"}, Grupo::Cualquiera, 9},
    {{"ES"}, Grupo::Cualquiera, 5},
    {{"I"}, Grupo::Cualquiera, 3},
    {{"IA", "II"}, Grupo::Cualquiera, 7},
    {{"IB", "IE"}, Grupo::Cualquiera, 11},
    {{"QA"}, Grupo::Cualquiera, 10},
    {{"YS"}, Grupo::Cualquiera, 8},
    {{"DA", "OA"}, Grupo::VaciaUOT, 6},
    {{"DA", "OA"}, Grupo::Sujeta, 2},
    {{"DA", "OA"}, Grupo::Exenta, 5},
    {{"DA", "OA"}, Grupo::NoSujeta, 8},
    {{"DA", "OA"}, Grupo::Cualquiera, kSinCambio},
    {{"DB", "DE", "OB", "OE"}, Grupo::VaciaUOT, 10},
    {{"DB", "DE", "OB", "OE"}, Grupo::Sujeta, 2},
    {{"DB", "DE", "OB", "OE"}, Grupo::Exenta, 9},
    {{"DB", "DE", "OB", "OE"}, Grupo::NoSujeta, 12},
    {{"DB", "DE", "OB", "OE"}, Grupo::Cualquiera, kSinCambio},
    {{"DI", "OI"}, Grupo::VaciaOTOSujeta, 6},
    {{"DI", "OI"}, Grupo::Exenta, 5},
    {{"DI", "OI"}, Grupo::NoSujeta, 8},
    {{"DI", "OI"}, Grupo::Cualquiera, kSinCambio},
    {{"JS", "RS"}, Grupo::VaciaSujetaORS, 6},
    {{"JS", "RS"}, Grupo::Cualquiera, kSinCambio},
    {{"J"}, Grupo::ESoExenta, 1},
    {{"J"}, Grupo::RS, 6},
    {{"J"}, Grupo::WoNoSujeta, 4},
    {{"J"}, Grupo::Cualquiera, 2},
    {{"JR"}, Grupo::X4, 1},
    {{"JR"}, Grupo::Cualquiera, 2},
    {{"D", "D1", "D2", "D3", "D4", "D5"}, Grupo::I, 3},
    {{"D", "D1", "D2", "D3", "D4", "D5"}, Grupo::Exenta, 1},
    {{"D", "D1", "D2", "D3", "D4", "D5"}, Grupo::NoSujeta, 4},
    {{"D", "D1", "D2", "D3", "D4", "D5"}, Grupo::Cualquiera, 2},
    {VXSII_CLAVES_GENERALES, Grupo::Exenta, 1},
    {VXSII_CLAVES_GENERALES, Grupo::NoSujeta, 4},
    {VXSII_CLAVES_GENERALES, Grupo::Cualquiera, 2},
    // Cualquier otra clave (también "DR", "ON", "OP", "X3"): tipo 2 sea cual sea la clase.
    {{}, Grupo::Cualquiera, 2},
}};

#undef VXSII_CLAVES_GENERALES

}  // namespace

void AsignarTipoDesglose(DETEMITIDAS& desglose, const std::string& claveOperacion, const std::string& clase) {
  for (const Fila& f : kTabla) {
    if (f.claves.size() != 0 && !EnClaves(claveOperacion, f.claves)) continue;
    if (!EnGrupo(clase, f.grupo)) continue;
    if (f.tipo != kSinCambio) desglose.DETEM01FACTURATIPODESGLOSE = f.tipo;
    return;
  }
}
