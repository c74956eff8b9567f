// Comprobaciones de campos de emitidas: conjuntos de caracteres admitidos y rechazados tal como
// los guarda el sistema (se comparan carácter a carácter y exactamente); un carácter que no está
// en ninguno pasa, salvo los de control donde la comprobación los mira por su código.
#include "issued/ComprobacionesCampos.h"

#include <string_view>

#include "common/Configuracion.h"
#include "common/ConversionesTexto.h"
#include "common/Programa.h"
#include "issued/RegistrosEmitidas.h"
#include "vb/Cp1252.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"

namespace {

constexpr std::u32string_view kNumeroAdmitidos =
    U" abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/-?:().,'";
constexpr std::u32string_view kResumenAdmitidos =
    U" abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/-?:().,'º";
constexpr std::u32string_view kNumeroRechazados = U"áéíóúüÁÉÍÓÚÜÑñ€@+_&¬#~|\\%¿¡[]{}¨´*º";
constexpr std::u32string_view kNombreAdmitidos =
    U" abcdefghijklmnñopqrstuvwxyzABCDEFGHIJKLMNÑOPQRSTUVWXYZ0123456789/-?:().,'áéíóúüÁÉÍÓÚÜ_";
constexpr std::u32string_view kNombreRechazados = U"€@+&¬#~|\\%¿¡[]{}¨´*";
constexpr std::u32string_view kIdentificadorAdmitidos =
    U" abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-";
constexpr std::u32string_view kIdentificadorRechazados = U"áéíóúüÁÉÍÓÚÜÑñ€@+_/?:().,'+*!·#$~%&¬=º\\ª";

bool En(std::u32string_view conjunto, char32_t c) { return conjunto.find(c) != std::u32string_view::npos; }

// Código ANSI de un carácter (el de Windows-1252; los que no lo tienen no son de control).
int CodigoAnsi(char32_t c) { return vb::CodigoCp1252(c); }

bool LeerSinRevisarEspeciales() {
  return TextoANumero(std::string_view(LeerConfiguracion("RevisarEspeciales", ElPrograma().NifEmpresa, "", "SII"))) == 1;
}

int fijados = 0;              // ajustes fijos vivos
bool sinRevisarFijo = false;  // su valor

// "RevisarEspeciales" a 1: no se revisan caracteres especiales.
bool SinRevisarEspeciales() { return fijados > 0 ? sinRevisarFijo : LeerSinRevisarEspeciales(); }

enum class Hallazgo { Nada, Rechazado, Control };

// Primer carácter que decide: rechazado o de control (código por debajo de "limite" y desde
// "desde"); todos los caracteres se miran, el último incluido.
Hallazgo Revisar(const std::string& texto, std::u32string_view admitidos, std::u32string_view rechazados,
                 int controlDesde) {
  for (char32_t c : vb::APuntos(texto)) {
    if (En(admitidos, c)) continue;
    if (En(rechazados, c)) return Hallazgo::Rechazado;
    const int codigo = CodigoAnsi(c);
    if (codigo >= controlDesde && codigo < 30) return Hallazgo::Control;
  }
  return Hallazgo::Nada;
}

bool Incidencia(int32_t& nivel, std::string& mensaje, const char* texto) {
  nivel = kNivelErrorGrave;
  mensaje = texto;
  return true;
}

const char* const kNumeroControl =
    "ERROR GRAVE: NÚMERO DE FACTURA CON CARÁCTERES DE CONTROL NO VÁLIDOS. EDITAR LIBRO DE IVA/IGIC CORRESPONDIENTE A "
    "ESA FACTURA, REESCRIBIENDO POR COMPLETO EL NÚMERO DE DOCUMENTO.";

}  // namespace

AjusteRevisarEspecialesFijo::AjusteRevisarEspecialesFijo() {
  if (fijados == 0) sinRevisarFijo = LeerSinRevisarEspeciales();
  ++fijados;
}
AjusteRevisarEspecialesFijo::~AjusteRevisarEspecialesFijo() { --fijados; }

bool ValidarFechaEmision(const std::string& fechaEmision, int32_t& nivel, std::string& mensaje) {
  const auto fecha = vb::TextoAFecha(fechaEmision);
  if (!fecha)
    return Incidencia(nivel, mensaje,
                      "ERROR GRAVE: FECHA DE EMISIÓN NO VÁLIDA, DEBE CORREGIR EN LA CONTABILIDAD, HACIENDA DENEGARÁ LA "
                      "FACTURA.");
  const vb::Fecha ahora = vb::Now();
  if (*fecha > ahora)
    return Incidencia(nivel, mensaje,
                      "ERROR GRAVE: REGISTRO CON FECHA EMISIÓN SUPERIOR A LA FECHA ACTUAL, HACIENDA DENEGARÁ LA "
                      "FACTURA.");
  if (*fecha < vb::DateAdd("yyyy", -20, ahora.SoloFecha()))
    return Incidencia(nivel, mensaje,
                      "ERROR GRAVE: REGISTRO CON FECHA EMISIÓN ANTERIOR A 20 AÑOS A DÍA DE HOY, HACIENDA DENEGARÁ LA "
                      "FACTURA.");
  return false;
}

bool ValidarNumeroFactura(const std::string& numero, const std::string& numeroResumenFin, int32_t& nivel,
                          std::string& mensaje) {
  if (SinRevisarEspeciales()) return false;
  switch (Revisar(numero, kNumeroAdmitidos, kNumeroRechazados, 0)) {
    case Hallazgo::Rechazado:
      return Incidencia(nivel, mensaje,
                        "ERROR GRAVE: NÚMERO DE FACTURA CON CARÁCTERES NO VÁLIDOS. EDITAR LIBRO DE IVA/IGIC "
                        "CORRESPONDIENTE A ESA FACTURA, REESCRIBIENDO POR COMPLETO EL NÚMERO DE DOCUMENTO.");
    case Hallazgo::Control: return Incidencia(nivel, mensaje, kNumeroControl);
    case Hallazgo::Nada: break;
  }
  switch (Revisar(numeroResumenFin, kResumenAdmitidos, kNumeroRechazados, 0)) {
    case Hallazgo::Rechazado:
      return Incidencia(nivel, mensaje,
                        "ERROR GRAVE: NÚMERO DE FACTURA RESUMEN FIN CON CARÁCTERES NO VÁLIDOS. EDITAR LIBRO DE "
                        "IVA/IGIC CORRESPONDIENTE A ESA FACTURA, REESCRIBIENDO POR COMPLETO EL NÚMERO DE DOCUMENTO.");
    case Hallazgo::Control: return Incidencia(nivel, mensaje, kNumeroControl);
    case Hallazgo::Nada: break;
  }
  return false;
}

bool ValidarNombreCliente(const std::string& nombre, int32_t& nivel, std::string& mensaje) {
  if (SinRevisarEspeciales()) return false;
  // En el nombre el carácter de código 0 pasa (los de control van del 1 al 29).
  switch (Revisar(nombre, kNombreAdmitidos, kNombreRechazados, 1)) {
    case Hallazgo::Rechazado:
      return Incidencia(nivel, mensaje,
                        "ERROR GRAVE: NOMBRE DE CLIENTE CON CARÁCTERES NO VÁLIDOS. EDITAR EN DATOS DE LA FICHA DEL "
                        "CLIENTE Y EDITAR LIBRO DE IVA/IGIC CORRESPONDIENTE A ESA FACTURA, REESCRIBIENDO EL NOMBRE DEL "
                        "CLIENTE.");
    case Hallazgo::Control:
      return Incidencia(nivel, mensaje,
                        "ERROR GRAVE: NOMBRE DE CLIENTE CON CARÁCTERES DE CONTROL NO VÁLIDOS. EDITAR EN DATOS DE LA "
                        "FICHA DEL CLIENTE Y EDITAR LIBRO DE IVA/IGIC CORRESPONDIENTE A ESA FACTURA, REESCRIBIENDO EL "
                        "NOMBRE DEL CLIENTE.");
    case Hallazgo::Nada: break;
  }
  return false;
}

bool ValidarCaracteresNumeroFactura(const std::string& texto, int32_t& nivel) {
  // Sin prueba de caracteres de control: sólo los dos conjuntos.
  for (char32_t c : vb::APuntos(texto)) {
    if (En(kIdentificadorAdmitidos, c)) continue;
    if (En(kIdentificadorRechazados, c)) {
      nivel = kNivelErrorGrave;
      return true;
    }
  }
  return false;
}
