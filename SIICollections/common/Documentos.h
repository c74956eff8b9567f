// Apertura de documentos, carpetas, direcciones web y programas con el programa del escritorio, a
// través del puerto de interfaz (nunca con un intérprete de órdenes).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Resultado al modo del original: mayor que 32 si se abrió; 2 si el fichero no existe; 31 si el
// escritorio no pudo abrirlo; 0 si falló la operación misma.
constexpr int32_t kAperturaCorrecta = 42;
constexpr int32_t kAperturaSinFichero = 2;
constexpr int32_t kAperturaFallida = 31;

// Abre el destino: un programa (fichero ejecutable, o cualquier destino con parámetros) se
// arranca con los parámetros como argumentos; lo demás se abre con el programa asociado. Un
// fallo de la operación se avisa con la caja de error (no en la ejecución desatendida); una
// página que el escritorio no pudo abrir, con una caja que da su dirección.
int32_t AbrirDocumento(const std::string& destino, const std::string& parametros = {});
// Texto de esa caja.
std::string TextoPaginaNoAbierta(const std::string& direccion);
// Lo mismo sin ningún aviso.
int32_t AbrirDocumentoSinAviso(const std::string& destino, const std::string& parametros = {});

// Parte un texto de parámetros en argumentos: blancos separan y las comillas dobles agrupan.
std::vector<std::string> PartirParametros(const std::string& parametros);
