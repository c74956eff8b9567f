// Funciones de texto al modo del programa original sobre UTF-8: posiciones y longitudes cuentan
// caracteres (puntos de código), no bytes; mayúsculas y comparación sin distinguir mayúsculas
// pliegan las letras españolas (ñ, vocales acentuadas, ü, ç).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vb {

extern const std::string vbCrLf;  // "\r\n"
extern const std::string vbCr;
extern const std::string vbLf;
extern const std::string vbTab;

// UTF-8 <-> puntos de código. Un byte que no forma UTF-8 válido se lee como su carácter Windows-1252.
std::u32string APuntos(std::string_view s);
std::string DePuntos(std::u32string_view u);
void AnadirUtf8(std::string& destino, char32_t c);

long Len(std::string_view s);
std::string Left(std::string_view s, long n);
std::string Right(std::string_view s, long n);
// Mid 1-based; n < 0 significa hasta el final. start < 1 es error 5.
std::string Mid(std::string_view s, long start, long n = -1);

enum class Comparar { Binaria, Texto };
// InStr 1-based: posición de la primera aparición desde start (0 si no está; start si busca "").
long InStr(long start, std::string_view s, std::string_view buscado, Comparar modo = Comparar::Binaria);
long InStr(std::string_view s, std::string_view buscado, Comparar modo = Comparar::Binaria);
long InStrRev(std::string_view s, std::string_view buscado, long start = -1, Comparar modo = Comparar::Binaria);

char32_t MayusculaDe(char32_t c);
char32_t MinusculaDe(char32_t c);
std::string UCase(std::string_view s);
std::string LCase(std::string_view s);

// Trim quita sólo blancos (como el original), no tabuladores ni saltos.
std::string Trim(std::string_view s);
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);

std::string Replace(std::string_view s, std::string_view buscado, std::string_view nuevo,
                    Comparar modo = Comparar::Binaria);
std::vector<std::string> Split(std::string_view s, std::string_view separador);
std::string Join(const std::vector<std::string>& partes, std::string_view separador);
std::string Space(long n);
std::string Cadena(long n, char32_t c);  // String$(n, c)

// Asc: código Windows-1252 del primer carácter (error 5 con texto vacío); un carácter sin código da 63.
int Asc(std::string_view s);
// Chr: carácter de un código Windows-1252 (0-255; otro valor es error 5).
std::string Chr(int codigo);
// AscW/ChrW: puntos de código.
long AscW(std::string_view s);
std::string ChrW(long codigo);

// StrComp: -1, 0, 1. En modo texto compara plegando mayúsculas.
int StrComp(std::string_view a, std::string_view b, Comparar modo = Comparar::Binaria);
bool IgualesSinMayusculas(std::string_view a, std::string_view b);
// Clave plegada para buscar sin distinguir mayúsculas (mayúsculas españolas).
std::string Plegar(std::string_view s);

// Operador Like: * ? # [lista] [!lista]; modo binario o texto.
bool Like(std::string_view s, std::string_view patron, Comparar modo = Comparar::Binaria);

bool EsSoloAscii(std::string_view s);

}  // namespace vb
