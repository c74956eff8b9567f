// Tabla de estados miembros de la UE y de códigos de países.
#include "common/PaisesUE.h"

#include <array>
#include <string_view>

#include "common/Programa.h"

namespace {

// Índice -> código; el 12 se asigna vacío y 0, 29 y 30 no se asignan.
constexpr std::array<std::string_view, 31> kPaisesUE = {
    "",   "AT", "BE", "BG", "CY", "CZ", "DE", "DK", "EE", "ES", "FI", "FR", "",   "GR", "HR", "HU",
    "IE", "IT", "LT", "LU", "LV", "MT", "NL", "PL", "PT", "RO", "SE", "SI", "SK", "",   ""};

// Códigos ISO 3166-1 alfa-2 en orden alfabético (con los retirados "AN" y "CS" y sin los
// territorios deshabitados AQ, BV, HM, TF y UM), los códigos propios que no son ISO (QU, X?) y,
// al final, "GB" otra vez.
constexpr std::array<std::string_view, 258> kCodigosPaises = {
    "AD", "AE", "AF", "AG", "AI", "AL", "AM", "AN", "AO", "AR", "AS", "AT", "AU", "AW", "AX", "AZ",
    "BA", "BB", "BD", "BE", "BF", "BG", "BH", "BI", "BJ", "BL", "BM", "BN", "BO", "BQ", "BR", "BS",
    "BT", "BW", "BY", "BZ", "CA", "CC", "CD", "CF", "CG", "CH", "CI", "CK", "CL", "CM", "CN", "CO",
    "CR", "CS", "CU", "CV", "CW", "CX", "CY", "CZ", "DE", "DJ", "DK", "DM", "DO", "DZ", "EC", "EE",
    "EG", "EH", "ER", "ES", "ET", "FI", "FJ", "FK", "FM", "FO", "FR", "GA", "GB", "GD", "GE", "GF",
    "GG", "GH", "GI", "GL", "GM", "GN", "GP", "GQ", "GR", "GS", "GT", "GU", "GW", "GY", "HK", "HN",
    "HR", "HT", "HU", "ID", "IE", "IL", "IM", "IN", "IO", "IQ", "IR", "IS", "IT", "JE", "JM", "JO",
    "JP", "KE", "KG", "KH", "KI", "KM", "KN", "KP", "KR", "KW", "KY", "KZ", "LA", "LB", "LC", "LI",
    "LK", "LR", "LS", "LT", "LU", "LV", "LY", "MA", "MC", "MD", "ME", "MF", "MG", "MH", "MK", "ML",
    "MM", "MN", "MO", "MP", "MQ", "MR", "MS", "MT", "MU", "MV", "MW", "MX", "MY", "MZ", "NA", "NC",
    "NE", "NF", "NG", "NI", "NL", "NO", "NP", "NR", "NU", "NZ", "OM", "PA", "PE", "PF", "PG", "PH",
    "PK", "PL", "PM", "PN", "PR", "PS", "PT", "PW", "PY", "QA", "QU", "RE", "RO", "RS", "RU", "RW",
    "SA", "SB", "SC", "SD", "SE", "SG", "SH", "SI", "SJ", "SK", "SL", "SM", "SN", "SO", "SR", "SS",
    "ST", "SV", "SX", "SY", "SZ", "TC", "TD", "TG", "TH", "TJ", "TK", "TL", "TM", "TN", "TO", "TR",
    "TT", "TV", "TW", "TZ", "UA", "UG", "US", "UY", "UZ", "VA", "VC", "VE", "VG", "VI", "VN", "VU",
    "WF", "WS", "XA", "XB", "XG", "XI", "XN", "XO", "XP", "XR", "XU", "XZ", "YE", "YT", "ZA", "ZM",
    "ZW", "GB"};

}  // namespace

void InicializarPaisesUE() {
  Programa& p = ElPrograma();
  for (long i = 0; i < static_cast<long>(kPaisesUE.size()); ++i) p.PaisesUE(i) = std::string(kPaisesUE[i]);
  for (long i = 0; i < static_cast<long>(kCodigosPaises.size()); ++i)
    p.CodigosPaises(i + 1) = std::string(kCodigosPaises[i]);
}

std::string EsPaisUE(const std::string& codigo) {
  // Los elementos vacíos también cuentan: un código vacío da "X" (quien llama pasa siempre dos
  // caracteres).
  for (const std::string& pais : ElPrograma().PaisesUE)
    if (pais == codigo) return "X";
  return "";
}
