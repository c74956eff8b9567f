// Caracteres rechazados y clase de rectificación (ver CaracteresRecibidas.h).
#include "received/CaracteresRecibidas.h"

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
  };
  static const Puntos kFacturaPuntos{vb::APuntos(kFactura.permitidos), vb::APuntos(kFactura.rechazados)};
  static const Puntos kNombrePuntos{vb::APuntos(kNombre.permitidos), vb::APuntos(kNombre.rechazados)};
  static const Puntos kNifPuntos{vb::APuntos(kNif.permitidos), vb::APuntos(kNif.rechazados)};
  const Puntos& p = &juego == &kFactura ? kFacturaPuntos : &juego == &kNombre ? kNombrePuntos : kNifPuntos;
  for (const char32_t c : vb::APuntos(texto)) {
    if (p.permitidos.find(c) != std::u32string::npos) continue;
    if (p.rechazados.find(c) != std::u32string::npos) return true;
    if (juego.controles && c < 30) return true;
  }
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
