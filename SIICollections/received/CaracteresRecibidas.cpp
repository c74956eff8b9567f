// Caracteres rechazados y clase de rectificación (ver CaracteresRecibidas.h).
#include "received/CaracteresRecibidas.h"

#include <array>

#include "common/Configuracion.h"
#include "common/Programa.h"
#include "common/TiposImpuesto.h"
#include "host/LibroIva.h"
#include "received/LectorRecibidas.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

namespace recibidas {

namespace {

// Juegos de caracteres tal como los guarda el programa: el permitido se mira antes, así que lo
// que está en los dos (el "/" o el "?" del nombre) pasa.
struct JuegoCaracteres {
  const char* permitidos;
  const char* rechazados;
  bool controles;  // un carácter de código menor que 30 también se rechaza
};

constexpr JuegoCaracteres kFactura{
    " abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/-?:().,'", "áéíóúüÁÉÍÓÚÜÑñ€@+_&|", true};
constexpr JuegoCaracteres kNombre{
    " abcdefghijklmnñopqrstuvwxyzABCDEFGHIJKLMNÑOPQRSTUVWXYZ0123456789/-?:().,'áéíóúüÁÉÍÓÚÜ",
    "€@+_/|?:()'+*!·#$~%&¬=º\\ª", false};
constexpr JuegoCaracteres kNif{" abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-",
                               "áéíóúüÁÉÍÓÚÜÑñ€@+_/?:().,|'+*!·#$~%&¬=º\\ª", false};

// Carácter a carácter, como los lee el programa (APuntos). Los juegos se convierten una sola vez:
// la prueba corre en cada línea del libro.
bool ConCaracteresNoValidos(const std::string& texto, const JuegoCaracteres& juego) {
  struct Puntos {
    std::u32string permitidos, rechazados;
    // Veredicto de cada carácter ASCII, sacado de las mismas listas: los textos del libro casi
    // nunca llevan otros, y buscar cada carácter en las listas era una parte visible de la lectura.
    std::array<bool, 128> asciiRechazado{};
    Puntos(const JuegoCaracteres& j) : permitidos(vb::APuntos(j.permitidos)), rechazados(vb::APuntos(j.rechazados)) {
      for (char32_t c = 0; c < 128; ++c) asciiRechazado[c] = Rechaza(c, j);
    }
    bool Rechaza(char32_t c, const JuegoCaracteres& j) const {
      if (permitidos.find(c) != std::u32string::npos) return false;
      if (rechazados.find(c) != std::u32string::npos) return true;
      return j.controles && c < 30;
    }
  };
  static const Puntos kFacturaPuntos(kFactura), kNombrePuntos(kNombre), kNifPuntos(kNif);
  const Puntos& p = &juego == &kFactura ? kFacturaPuntos : &juego == &kNombre ? kNombrePuntos : kNifPuntos;
  bool ascii = true;
  for (const char c : texto) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 128) {
      ascii = false;
      break;
    }
    if (p.asciiRechazado[u]) return true;
  }
  if (ascii) return false;
  for (const char32_t c : vb::APuntos(texto))
    if (c < 128 ? p.asciiRechazado[c] : p.Rechaza(c, juego)) return true;
  return false;
}

}  // namespace

bool SinRevisarEspeciales() {
  return vb::Val(LeerConfiguracion("RevisarEspeciales", ElPrograma().NifEmpresa, "", "SII")) == 1;
}

bool FacturaConCaracteresNoValidos(const std::string& texto, bool sinRevisarEspeciales) {
  return !sinRevisarEspeciales && ConCaracteresNoValidos(texto, kFactura);
}

bool NombreConCaracteresNoValidos(const std::string& texto, bool sinRevisarEspeciales) {
  return !sinRevisarEspeciales && ConCaracteresNoValidos(texto, kNombre);
}

bool FacturaConCaracteresNoValidos(const std::string& texto) {
  return FacturaConCaracteresNoValidos(texto, SinRevisarEspeciales());
}

bool NombreConCaracteresNoValidos(const std::string& texto) {
  return NombreConCaracteresNoValidos(texto, SinRevisarEspeciales());
}

bool NifConCaracteresNoValidos(const std::string& texto) { return ConCaracteresNoValidos(texto, kNif); }

std::string ClaseTipoImpuesto(LecturaRecibidas& l, const std::string& clave) {
  const std::string primera = vb::Left(vb::Trim(clave), 1);
  if (primera == "D" || primera == "S" || primera == "J") return clave;
  const long i = IndiceTipoImpuesto(l.Campo(libroiva::kTipoImpuesto));
  const std::string clase = vb::Trim(ElPrograma().TablaClasesTipo(i));
  if (vb::UCase(vb::Left(clase, 1)) == "D") return vb::UCase(vb::Left(clase, 2));
  return "D";
}

}  // namespace recibidas
