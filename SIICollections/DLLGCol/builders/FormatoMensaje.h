// Textos de los mensajes a la Agencia que comparten todos los constructores: importes, textos
// libres reducidos al juego de caracteres de la Agencia, fechas, códigos de dos cifras, espacios de
// nombres de los esquemas y las comprobaciones de lo que el esquema no admitiría.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "vb/Fecha.h"

namespace VxSIIGCol {

// Importe de un mensaje: redondeado a dos decimales (la mitad lejos de cero), "." decimal, sin
// millares, "-" delante si es negativo y "0" cuando el redondeo da cero (0,004 -> "0").
std::string FormatearImporte(double valor);
// Lo mismo para un importe guardado como texto (coma decimal española): el texto vacío o en blanco
// vale 0; un texto que no es un número es el error 13.
std::string FormatearImporte(std::string_view texto);

// Un texto libre reducido al juego de caracteres de la Agencia: letras sin tilde, cifras, blanco y
// "/-?:().,'+"; "€" -> "E", "@" -> "(at)", "&" -> "+", "_" -> "-", vocales con tilde o diéresis y
// eñes a su letra simple; cualquier otro carácter, un blanco. Sin blancos a los lados.
std::string LimpiarTexto(std::string_view texto);

// Fecha de un mensaje: "dd-MM-yyyy" (la fecha cero sale "30-12-1899").
std::string FechaMensaje(vb::Fecha fecha);
// Un texto leído como fecha y escrito como fecha del mensaje; error 13 si no es una fecha.
std::string TextoComoFechaMensaje(std::string_view texto);
// Un número con al menos dos cifras (7 -> "07").
std::string DosCifras(int64_t valor);

// Espacio de nombres de un esquema publicado de la Agencia ("SuministroLR", "SuministroInformacion")
// en el juego de IVA ("fact") o en el de IGIC ("igic").
std::string EspacioNombres(bool iva, std::string_view esquema);
inline constexpr const char* kEspacioSoap = "http://schemas.xmlsoap.org/soap/envelope/";

// Comprobaciones de valores que el esquema rechazaría y que no se pueden arreglar sin adivinar:
// un error 5 que nombra el campo (quien escribe el registro le añade su número).
[[noreturn]] void ErrorValor(std::string_view campo, std::string_view motivo);
// Importe que cabe en el esquema (como mucho doce cifras enteras).
std::string ImporteMensaje(double valor, std::string_view campo);
// Texto de como mucho "maximo" caracteres.
const std::string& TextoMaximo(const std::string& valor, size_t maximo, std::string_view campo);

// Número de factura: ni vacío ni de más de 60 caracteres.
const std::string& NumeroFacturaMensaje(const std::string& numero, std::string_view campo);
// Texto vacío o sólo de blancos.
bool EnBlanco(std::string_view texto);

// Los cuatro primeros caracteres del ejercicio, que han de ser un año (cuatro cifras).
std::string EjercicioMensaje(const std::string& ejercicio);

// Un trozo de ruta tomado de un registro (ejercicio, periodo, NIF…) no puede salir de la carpeta de
// trabajo: un separador o ".." es el error 52.
const std::string& TrozoRuta(const std::string& valor, std::string_view que);

}  // namespace VxSIIGCol
