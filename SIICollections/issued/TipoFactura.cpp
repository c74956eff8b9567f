// Tipo de factura por clave de operación: dos tablas de datos, la de clases rectificativas y la
// de claves de operación (gana la primera fila que nombra la clave).
#include "issued/TipoFactura.h"

#include <array>

#include "issued/ListasClaves.h"

namespace {

using emitidas::EnClaves;
using emitidas::ListaClaves;

struct FilaClase {
  ListaClaves clases;
  const char* tipo;
};

const std::array<FilaClase, 5> kTiposPorClase = {{
    {{"D1", "S1"}, "R1"},
    {{"D2", "S2"}, "R2"},
    {{"D3", "S3"}, "R3"},
    {{"D", "D4", "DA", "DB", "DE", "DI", "DR", "K", "KS", "S4"}, "R4"},
    {{"D5", "S5"}, "R5"},
}};

// Tipo que da la clase; cualquier otra (también vacía) es "F1".
std::string TipoPorClase(const std::string& clase) {
  for (const FilaClase& f : kTiposPorClase)
    if (EnClaves(clase, f.clases)) return f.tipo;
  return "F1";
}

enum class Regla {
  Fijo,          // el tipo de la fila
  PorClase,      // el tipo que da la clase
  Contado,       // el de la fila, o "R5" con cliente de contado
  SimplificadaRS,  // "F2" con clase "RS"; si no, el de la clase
};

struct FilaClave {
  ListaClaves claves;
  Regla regla;
  const char* tipo;
};

const std::array<FilaClave, 11> kTiposPorClave = {{
    {{"A"}, Regla::Fijo, "F4"},
    {{"AJ"}, Regla::Fijo, ""},
    {{"B", "JB", "O"}, Regla::Fijo, "F3"},
    {{"J", "JE"}, Regla::Fijo, "F2"},
    {{"JS"}, Regla::SimplificadaRS, "F2"},
    {{"D1", "S1"}, Regla::Contado, "R1"},
    {{"D2", "S2"}, Regla::Contado, "R2"},
    {{"D3", "S3"}, Regla::Contado, "R3"},
    {{"D", "D4", "DA", "DB", "DE", "DI", "DR", "K", "KS", "S4"}, Regla::Contado, "R4"},
    {{"D5", "S5", "JR"}, Regla::Fijo, "R5"},
    {{"", " ", "0", "C", "E", "ED", "EI", "EJ", "ER", "F", "G", "H", "I", "IA", "IB", "IE", "II", "L", "LP",
      "M", "N", "OA", "OB", "OE", "OI", "ON", "OP", "OT", "P", "PI", "PS", "Q", "QA", "R", "RD", "RG", "RS",
      "S", "T", "U", "V", "W", "X0", "X1", "X2", "X4", "X5", "X6", "X7", "X8", "Y", "Y1"},
     Regla::PorClase, ""},
}};

}  // namespace

std::string TipoFacturaPorClaveOperacion(const std::string& claveOperacion, const std::string& clase,
                                         bool clienteContado) {
  for (const FilaClave& f : kTiposPorClave) {
    if (!EnClaves(claveOperacion, f.claves)) continue;
    switch (f.regla) {
      case Regla::Fijo:
        return f.tipo;
      case Regla::PorClase:
        return TipoPorClase(clase);
      case Regla::Contado:
        return clienteContado ? "R5" : f.tipo;
      case Regla::SimplificadaRS:
        return clase == "RS" ? "F2" : TipoPorClase(clase);
    }
  }
  // Cualquier otra clave (también "ES", "RI", "X3", "Y3", "YS").
  return "F1";
}
