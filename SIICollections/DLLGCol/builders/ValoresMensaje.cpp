// Comprobaciones de valores acotados por los esquemas y bloques comunes de varios libros.
#include "DLLGCol/builders/ValoresMensaje.h"

#include <string>

#include "DLLGCol/builders/FormatoMensaje.h"
#include "DLLGCol/builders/TablasPaises.h"
#include "DLLGCol/ObjetoLibreria.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace VxSIIGCol {

namespace {

// A character counts as a letter only in the ASCII ranges A to Z and a to z, so accented letters
// fail the NIF pattern.
bool Cifra(char c) { return c >= '0' && c <= '9'; }
bool Letra(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Builds the field name used in error messages as group, dot and leaf: Campo("Contraparte", "ID")
// gives "Contraparte.ID".
std::string Campo(std::string_view grupo, std::string_view hoja) {
  return std::string(grupo) + "." + std::string(hoja);
}

}  // namespace

const std::string& NifMensaje(const std::string& nif, std::string_view campo) {
  // The length test comes first, so the reads of positions 1 to 8 below never go past the string.
  // A wrong length skips both the digit loop and the pattern test, since each of them tests bien
  // first.
  bool bien = nif.size() == 9;
  // Positions 1 to 7 must be digits in all three accepted shapes, so only the first and last
  // characters are told apart afterwards.
  for (size_t i = 1; bien && i < 8; ++i) bien = Cifra(nif[i]);
  // Letra + 7 cifras + letra, 8 cifras + letra, letra + 8 cifras.
  if (bien) bien = (Letra(nif[0]) && (Letra(nif[8]) || Cifra(nif[8]))) || (Cifra(nif[0]) && Letra(nif[8]));
  if (!bien) ErrorValor(campo, "\"" + nif + "\" no es un NIF (nueve letras y cifras)");
  return nif;
}

const std::string& PeriodoMensaje(const std::string& periodo, std::string_view campo) {
  bool bien = false;
  // Only two-character values can pass. "03" and "1T" are accepted, while "13", "00", "0T" and
  // "5T" are rejected, and "0A" is the only accepted value whose letter is not T.
  if (periodo.size() == 2) {
    const char a = periodo[0], b = periodo[1];
    bien = (a == '0' && b >= '1' && b <= '9') || (a == '1' && b >= '0' && b <= '2') ||
           (b == 'T' && a >= '1' && a <= '4') || periodo == "0A";
  }
  if (!bien) ErrorValor(campo, "\"" + periodo + "\" no es un periodo (01 a 12, 1T a 4T o 0A)");
  return periodo;
}

const std::string& NumSerieMensaje(const std::string& numero, std::string_view campo) {
  // An empty number is reported here; the 60-character limit is left to TextoMaximo.
  if (numero.empty()) ErrorValor(campo, "falta el número de la factura");
  return TextoMaximo(numero, 60, campo);
}

const std::string& PaisMensaje(const std::string& codigo, std::string_view campo) {
  if (!EsPaisDelEsquema(codigo)) ErrorValor(campo, "\"" + codigo + "\" no es un código de país de la Agencia");
  return codigo;
}

// The lower bound depends on the regime. With iva true the range is 2 to 7, otherwise 3 to 7, so
// type 2 is refused only outside IVA.
std::string TipoIdMensaje(int32_t tipo, bool iva, std::string_view campo) {
  if (tipo < (iva ? 2 : 3) || tipo > 7)
    ErrorValor(campo, "el tipo de identificación " + std::to_string(tipo) + " no es de los que admite la Agencia");
  return DosCifras(tipo);
}

std::string MedioMensaje(int32_t medio, std::string_view campo) {
  // The error quotes the rejected value in the same DosCifras form as the value returned on
  // success.
  if (medio < 1 || medio > 5) ErrorValor(campo, "el medio " + DosCifras(medio) + " no es de 01 a 05");
  return DosCifras(medio);
}

std::string ImporteTextoMensaje(const std::string& texto, std::string_view campo) {
  // Como FormatearImporte de un texto: vacío o en blanco vale 0; lo que no es un número, error 13.
  if (vb::Trim(texto).empty()) return "0";
  // A parsed number still goes through ImporteMensaje, so amounts given as text get the same
  // formatting and checks as amounts given as numbers.
  const auto numero = vb::TextoANumeroEs(texto);
  if (!numero) vb::Raise(vb::errTipos, std::string(campo) + ": \"" + texto + "\" no es un importe", kLibreria);
  return ImporteMensaje(*numero, campo);
}

// Both elements are left open. The caller writes the issuer's content at the deeper level and must
// then call CerrarIDFactura, which closes them in reverse order.
void AbrirIDFactura(EscritorXml& x) {
  x.Abrir(12, "siiLR:IDFactura");
  x.Abrir(17, "sii:IDEmisorFactura");
}

void CerrarIDFactura(EscritorXml& x, const std::string& numero, vb::Fecha fecha) {
  x.Cerrar(17, "sii:IDEmisorFactura");
  // LimpiarTexto runs before NumSerieMensaje, so the empty test and the 60-character limit apply
  // to the cleaned text.
  x.Hoja(17, "sii:NumSerieFacturaEmisor", NumSerieMensaje(LimpiarTexto(numero), "IDFactura_NumSerieFacturaEmisor"));
  x.Hoja(17, "sii:FechaExpedicionFacturaEmisor", FechaMensaje(fecha));
  x.Cerrar(12, "siiLR:IDFactura");
}

void EscribirPeriodoLiquidacion(EscritorXml& x, std::string_view prefijo, const std::string& ejercicio,
                                const std::string& periodo) {
  const std::string p(prefijo);
  x.Abrir(13, p + ":PeriodoLiquidacion");
  x.Hoja(17, p + ":Ejercicio", EjercicioMensaje(ejercicio));
  x.Hoja(17, p + ":Periodo", PeriodoMensaje(periodo));
  x.Cerrar(12, p + ":PeriodoLiquidacion");
}

void EscribirIdOtro(EscritorXml& x, std::string_view prefijo, SangriasIdOtro s, const std::string& pais, int32_t tipo,
                    const std::string& id, bool iva, std::string_view campo) {
  const std::string p(prefijo);
  // The country check runs before IDOtro is opened, so this error comes before any part of the
  // block is written. With iva true, an empty country only leaves CodigoPais out.
  if (pais.empty() && !iva) ErrorValor(Campo(campo, "CodigoPais"), "la Agencia Tributaria Canaria exige el país");
  x.Abrir(s.bloque, p + ":IDOtro");
  if (!pais.empty()) x.Hoja(s.pais, p + ":CodigoPais", PaisMensaje(pais, Campo(campo, "CodigoPais")));
  // Each leaf reports errors under its own name; for example, campo "Contraparte" gives
  // "Contraparte.IDType".
  x.Hoja(s.hojas, p + ":IDType", TipoIdMensaje(tipo, iva, Campo(campo, "IDType")));
  x.Hoja(s.hojas, p + ":ID", TextoMaximo(id, 20, Campo(campo, "ID")));
  x.Cerrar(s.bloque, p + ":IDOtro");
}

// The block is opened before the name's length check and the NIF validation run, and each check
// runs just before its own leaf is written.
void EscribirEntidadSucedida(EscritorXml& x, std::string_view etiqueta, int sangria, std::string_view prefijo,
                             int sangriaHojas, const std::string& nombre, const std::string& nif, std::string_view campo) {
  const std::string p(prefijo);
  x.Abrir(sangria, etiqueta);
  x.Hoja(sangriaHojas, p + ":NombreRazon", TextoMaximo(nombre, 120, Campo(campo, "Nombre")));
  x.Hoja(sangriaHojas, p + ":NIF", NifMensaje(nif, Campo(campo, "Nif")));
  x.Cerrar(sangria, etiqueta);
}

void EscribirOperacionSujetaAiem(EscritorXml& x, double cuota) {
  // The amount is formatted first and the formatted text is compared with "0". Any cuota that
  // ImporteMensaje renders as "0" leaves the whole block out.
  const std::string aiem = ImporteMensaje(cuota, "sii:CuotaAIEM");
  if (aiem == "0") return;
  x.Abrir(16, "sii:OperacionSujetaAIEM");
  x.Hoja(16, "sii:CuotaAIEM", aiem);
  x.Cerrar(16, "sii:OperacionSujetaAIEM");
}

}  // namespace VxSIIGCol
