// Página de códigos Windows-1252 ("ANSI"): códigos de carácter y conversión de textos UTF-8.
#pragma once
#include <string>

namespace vb {

// Código Windows-1252 de un punto de código Unicode, o -1 si no tiene.
int CodigoCp1252(char32_t c);
// Punto de código de un código Windows-1252 (0-255); los cinco huecos dan U+FFFD.
char32_t CaracterCp1252(int codigo);

// UTF-8 -> bytes Windows-1252; un carácter sin código se escribe "?".
std::string Utf8ACp1252(const std::string& texto);
// Bytes Windows-1252 -> UTF-8.
std::string Cp1252AUtf8(const std::string& bytes);

}  // namespace vb
