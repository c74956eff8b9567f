// Conversiones de número y texto sobre los formatos españoles fijos de la base.
#include "common/ConversionesTexto.h"

#include <cmath>
#include <utility>
#include <vector>

#include "hostutilities/HostUtilities.h"
#include "ui/UiPort.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace {

// CDbl con el formato español fijo: 13 si no es un número, 6 si no cabe en un Double.
double CDbl(const std::string& texto) {
  auto n = vb::TextoANumeroEs(texto);
  if (!n) vb::Raise(vb::errTipos);
  if (!std::isfinite(*n)) vb::Raise(vb::errDesbordamiento);
  return *n;
}

// Manejador de TextoANumero: un texto que no es un número no se avisa; cualquier otro error se
// muestra, también en una ejecución desatendida (el puerto desatendido lo anota sin bloquear).
void AvisarErrorConversion(int) {
  const vb::ErrObjeto& e = vb::Err();
  if (e.Number == vb::errTipos) return;
  ui::MsgBox(std::to_string(e.Number) + vb::vbTab + e.Description, ui::vbCritical, "Velmorix SII");
}

}  // namespace

double TextoANumero(std::string& texto) {
  // 1. Texto en blanco: 0 y el del que llama se queda como estaba.
  std::string limpio = vb::Trim(texto);
  if (limpio.empty()) return 0.0;
  // 2. El del que llama queda recortado.
  texto = limpio;
  double resultado = 0.0;
  vb::PasoAPaso paso(AvisarErrorConversion);
  if (vb::InStr(limpio, "E") > 0) {
    // 3. Forma exponencial: redondeada a céntimos; un resto como 1,1E-13 queda en 0 y un valor
    // que aun redondeado necesita exponente no se toma.
    double valor = 0.0;
    paso(3, [&] { valor = CDbl(limpio); });
    paso(4, [&] {
      double redondeado = UtilidadesHost().Round(valor, 2);
      resultado = vb::InStr(vb::NumeroATexto(redondeado), "E") > 0 ? 0.0 : redondeado;
    });
  } else {
    // 4. Texto corriente: todos sus decimales.
    paso(5, [&] { resultado = CDbl(limpio); });
  }
  return resultado;
}

double TextoANumero(std::string_view texto) {
  std::string copia(texto);
  return TextoANumero(copia);
}

std::string FormatearImporteAncho(std::string& texto, int ancho, const std::string& relleno, int posicionesSigno,
                                  const std::string& marcaTexto, int) {
  if (relleno.empty()) vb::Raise(vb::errLlamadaNoValida);
  char32_t caracter = vb::APuntos(relleno).front();
  auto mascara = [caracter](long n) { return vb::Cadena(n, caracter); };
  // Céntimos del importe que lee TextoANumero (que también recorta el texto del que llama).
  auto centimos = [&](long n) { return vb::FormatoNumero(TextoANumero(texto) * 100.0, mascara(n)); };
  auto quitarSigno = [&texto] { texto = vb::NumeroATexto(CDbl(texto) * -1.0); };
  bool negativo = vb::InStr(texto, "-") > 0;

  if (posicionesSigno != 0) {
    // 1. Importe con signo.
    long cifras = ancho - posicionesSigno;
    if (negativo) {
      quitarSigno();
      return "-" + centimos(cifras);
    }
    return " " + centimos(cifras);
  }
  // 2. Campo de texto: un número sale con la máscara; otro texto, tal cual.
  if (!vb::Trim(marcaTexto).empty()) return vb::Format(vb::Variant(texto), mascara(ancho));
  // 3. Importe sin signo.
  if (!negativo) return centimos(ancho);
  // 4. Importe negativo: "N" en la primera posición y el valor absoluto.
  quitarSigno();
  return "N" + centimos(ancho - 1L);
}

std::optional<std::string> SinAmpersand(const std::string& texto) {
  // Sólo una de las dos sustituciones en cada llamada.
  if (vb::InStr(texto, "&AMP;") > 0) return vb::Replace(texto, "&AMP;", "Y");
  if (vb::InStr(texto, "&") > 0) return vb::Replace(texto, "&", "Y");
  return std::nullopt;
}

std::string CorregirAcentosUTF8(const std::string& texto) {
  // Secuencias que dejan las letras acentuadas en UTF-8 leídas byte a byte como Windows-1252,
  // en este orden: la 1 se come el blanco de delante, la 5 el de detrás, y la ó convertida dos
  // veces (8) va antes que la de una vez (9).
  static const std::vector<std::pair<std::string, std::string>> kSustituciones = [] {
    const std::pair<std::u32string, char32_t> tabla[] = {
        {U"\u0020\u00C3", U'\u00C1'},        {U"\u00C3\u00A1", U'\u00E1'}, {U"\u00C3\u2030", U'\u00C9'},
        {U"\u00C3\u00A9", U'\u00E9'},        {U"\u00C3\u008D\u0020", U'\u00CD'}, {U"\u00C3\u00AD", U'\u00ED'},
        {U"\u00C3\u201C", U'\u00D3'},        {U"\u00C3\u0192\u00C2\u00B3", U'\u00F3'},
        {U"\u00C3\u00B3", U'\u00F3'},        {U"\u00C3\u0161", U'\u00DA'}, {U"\u00C3\u00BA", U'\u00FA'},
        {U"\u00C3\u2018", U'\u00D1'},        {U"\u00C3\u00B1", U'\u00F1'}, {U"\u00C3\u2021", U'\u00C7'},
        {U"\u00C3\u00A7", U'\u00E7'},
    };
    std::vector<std::pair<std::string, std::string>> r;
    for (const auto& [secuencia, letra] : tabla) r.emplace_back(vb::DePuntos(secuencia), vb::DePuntos(std::u32string(1, letra)));
    return r;
  }();
  std::string r = texto;
  for (const auto& [secuencia, letra] : kSustituciones) r = vb::Replace(r, secuencia, letra);
  return r;
}

bool EstaEnLista(const vb::StringBuilder& lista, const std::string& valor) {
  // Una lista vacía no tiene elementos (ni siquiera uno vacío).
  for (const std::string& elemento : vb::Split(lista.Text(), "|"))
    if (elemento == valor) return true;
  return false;
}
