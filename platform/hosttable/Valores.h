// Valores de los campos: cómo se guarda un valor según la clase del campo, cómo se lee como texto y
// la clave plegada (recortada y en mayúsculas) con la que se comparan los textos.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "hosttable/Catalogo.h"
#include "vb/Fecha.h"
#include "vb/Variant.h"

namespace hosttable {

// Un valor tal como está en el fichero: fechas como día entero, números y horas como reales,
// textos (y lo que no se pudo leer como número o fecha) como texto.
struct Celda {
  enum class Tipo : uint8_t { Nulo, Entero, Real, Texto };
  Tipo tipo = Tipo::Nulo;
  int64_t entero = 0;
  double real = 0.0;
  std::string texto;
};

// Valor que se guarda al escribir "valor" en el campo.
Celda CeldaParaGuardar(const CampoTabla& campo, const vb::Variant& valor);
// Texto que devuelve Field.
std::string TextoLeido(const CampoTabla& campo, const Celda& celda);
// El número que se lee del texto de Field de un campo de número (CDbl del texto), sin formarlo:
// false si la celda no guarda un número o su texto no lo devuelve exacto.
bool NumeroLeido(const Celda& celda, double& valor);
// La fecha que se lee del texto de Field de un campo de fecha (CDate del texto), sin formarlo:
// false si la celda no guarda un día o su texto no la devuelve exacta.
bool FechaLeida(const CampoTabla& campo, const Celda& celda, vb::Fecha& valor);
// Texto recortado de blancos y NUL a los dos lados y en mayúsculas (españolas).
std::string ClavePlegada(std::string_view texto);
// Sólo en mayúsculas, sin recortar.
std::string Plegado(std::string_view texto);
// ¿Está en blanco (sólo blancos y NUL)?
bool EnBlanco(std::string_view texto);

}  // namespace hosttable
