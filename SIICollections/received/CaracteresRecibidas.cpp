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

bool ConCaracteresNoValidos(const std::string& texto, const JuegoCaracteres& juego) {
  const long n = vb::Len(texto);
  for (long i = 1; i <= n; ++i) {
    const std::string c = vb::Mid(texto, i, 1);
    if (vb::InStr(juego.permitidos, c) > 0) continue;
    if (vb::InStr(juego.rechazados, c) > 0) return true;
    if (juego.controles && c.size() == 1 && static_cast<unsigned char>(c[0]) < 30) return true;
  }
  return false;
}

bool SinRevisarEspeciales() {
  return vb::Val(LeerConfiguracion("RevisarEspeciales", ElPrograma().NifEmpresa, "", "SII")) == 1;
}

}  // namespace

bool FacturaConCaracteresNoValidos(const std::string& texto) {
  if (SinRevisarEspeciales()) return false;
  return ConCaracteresNoValidos(texto, kFactura);
}

bool NombreConCaracteresNoValidos(const std::string& texto) {
  if (SinRevisarEspeciales()) return false;
  return ConCaracteresNoValidos(texto, kNombre);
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
