// Formatos fijos españoles de números y fechas (coma decimal, punto de millares, dd/mm/aaaa) y
// la función Format del programa original. Nunca depende de la configuración regional del proceso.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "vb/Fecha.h"

namespace vb {

class Variant;

// Redondeo a "decimales" cifras, la mitad lejos de cero sobre el valor decimal (2,675 -> 2,68).
double Round(double valor, int decimales = 0);
// Importe en céntimos: el entero más cercano a valor × 100. Dos importes redondeados se comparan
// así y no con ==: Round devuelve tal cual un valor cuyas 15 cifras ya tienen esos decimales, que
// no siempre es el double más cercano a la cifra (2893,72 + 607,68 no es el double de 3501,40).
long long Centimos(double valor);
// Round por las 15 cifras significativas en texto, sin atajos: la referencia del atajo numérico.
double RoundPorTexto(double valor, int decimales);

// Número -> texto como lo escribe CStr: hasta 15 cifras significativas, coma decimal, sin millares.
std::string NumeroATexto(double valor);
// Texto -> número como lo lee CDbl con formato español: "." de millares, "," decimal, signo,
// blancos alrededor, exponente y "&H" hexadecimal. nullopt si no es un número.
std::optional<double> TextoANumeroEs(std::string_view texto);
// Val: lee el número del principio del texto con "." decimal; pasa blancos; 0 si no hay número.
double Val(std::string_view texto);

// Fecha -> texto como CStr: dd/mm/aaaa, con " hh:mm:ss" si tiene hora; sólo la hora si no tiene fecha.
std::string FechaATexto(Fecha f);
// Texto -> fecha como CDate: d/m/aa[aa] (también con "-" o "."), aaaa-mm-dd, con hora opcional
// h:mm[:ss]; años de dos cifras 00-29 -> 20xx, 30-99 -> 19xx. nullopt si no es una fecha.
std::optional<Fecha> TextoAFecha(std::string_view texto);

// Format de fechas: d dd ddd dddd m mm mmm mmmm yy yyyy y h hh n nn s ss w ww q; "m" tras una
// hora es minutos; letras sin distinguir mayúsculas; "\x" y "..." son literales.
std::string FormatoFecha(Fecha f, std::string_view patron);
// Format de números: secciones ";", 0 # . , % y literales; salida con coma decimal y punto de
// millares. Los nombres "General Number", "Fixed", "Standard", "Percent" también valen.
std::string FormatoNumero(double valor, std::string_view patron);
// Format general: fechas con patrón de fecha, números con patrón numérico; un texto que no se
// puede leer como número ni fecha sale tal cual.
std::string Format(const Variant& valor, std::string_view patron = {});

bool IsNumeric(const Variant& valor);
bool IsDate(const Variant& valor);

}  // namespace vb
