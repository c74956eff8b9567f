// Informe de comprobaciones del libro de IVA/IGIC ("Informe SII"): cada línea del libro con las
// faltas formales que estropean una presentación (números de factura, identificación contra el
// país, descripción SII, cuota, total, tipo y la referencia que piden ciertas claves). Sólo lee.
#include "config/FrmConfig.h"

#include <cctype>
#include <cmath>

#include "common/ComprobacionNif.h"
#include "common/ConversionesTexto.h"
#include "common/Documentos.h"
#include "common/IdUnico.h"
#include "common/MedidorProgreso.h"
#include "common/Programa.h"
#include "common/TiposImpuesto.h"
#include "files/FicheroAtomico.h"
#include "host/LibroIva.h"
#include "hosttable/HostTable.h"
#include "hostutilities/HostUtilities.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/StringBuilder.h"
#include "vb/Texto.h"
#include "vb/Variant.h"

namespace config {

namespace {

// Column titles of the report, in the same order as the ten tab-separated fields that each report
// row appends further down.
constexpr const char* kCabeceras = "Factura,Factura Ext.,Pais,Base,TipoIva,%,Cuota,Total,Descripcion SII,Incidencia";
// One format code per column of kCabeceras; both lists must keep ten entries in the same order.
constexpr const char* kFormatos = "0,0,0,3,8,3,3,3,0,0";
// A report with more rows than this is also written to a temporary text file and opened.
constexpr long kFilasParaFichero = 35000;

std::string Num(double v) { return vb::NumeroATexto(v); }
// Field value as trimmed text, so a field holding only blanks counts as empty in the checks below.
std::string Texto(hosttable::HostTable& t, int16_t campo, int16_t sub = 0) {
  return vb::Trim(t.Field(campo, sub).ComoTexto());
}
// True only for exactly two characters, "S" followed by 1 to 9; callers upper-case the value
// first.
bool EsS1aS9(const std::string& v) { return v.size() == 2 && v[0] == 'S' && v[1] >= '1' && v[1] <= '9'; }
// Redondeo a dos decimales con las mitades al par (el del total).
double RedondeoPar(double v) { return std::nearbyint(v * 100.0) / 100.0; }

}  // namespace

// Walks the whole book once, collects one row per line that has at least one fault, prints the
// report and returns its text, which is "" or blank when no line has a fault.
std::string FrmConfig::ComprobacionesVariasSII() {
  using namespace libroiva;
  Programa& p = ElPrograma();
  UtilidadEnCurso enCurso(*this);
  hosttable::HostTable libro;
  libro.Open(Ruta(p.CarpetaDatos, p.NumeroEmpresa));
  libro.MoveFirst();
  // The record count only drives the progress gauge; the loop itself stops on Eof.
  const int32_t total = static_cast<int32_t>(libro.RecordCount());
  // The table's own name for the field, so the missing-reference message shows the name the user
  // sees.
  const std::string campo37 = libro.FieldName(kRectificadaDua);
  vb::StringBuilder informe;
  int32_t linea = 0;
  for (; !libro.Eof(); libro.MoveNext()) {
    GaugeBas_Dibujar(++linea, total);
    const std::string factura = Texto(libro, kFactura), extendida = Texto(libro, kFacturaExtendida);
    const std::string pais = Texto(libro, kGrupo, kPais), nif = Texto(libro, kNif), tipo = Texto(libro, kTipoImpuesto);
    const double base = TextoANumero(libro.Field(kBase).ComoTexto()), cuota = TextoANumero(libro.Field(kCuota).ComoTexto());
    const double porcentaje = TextoANumero(libro.Field(kPorcentaje).ComoTexto());
    const double totalFactura = TextoANumero(libro.Field(kTotal).ComoTexto());
    // Line breaks and tabs become spaces so the description cannot split a report row or add a
    // column.
    const std::string descripcion =
        vb::Replace(vb::Replace(Texto(libro, kDescripcionDocumento), "\r\n", " "), "\t", " ");
    std::string incidencias;
    // 1-3. Números de factura.
    if (factura.empty()) incidencias += "Nº Factura vacio, ";
    if (extendida.empty()) incidencias += "Nº Factura Extendida vacio, ";
    // Differing numbers are accepted only when the extended number is longer than 16 characters
    // and its last 16, trimmed, equal the short one.
    if (factura != extendida && (vb::Len(extendida) <= 16 || vb::Trim(vb::Right(extendida, 16)) != factura))
      incidencias += "Nº Factura distinto a Nº Factura Extendida, ";
    // 4-5. Identificación contra el país (no en las cuentas de venta al contado).
    const std::string cuenta = Texto(libro, kCliente);
    // Accounts listed in ListaCuentasContado skip the identification checks; the test is a
    // substring search in that list.
    if (vb::InStr(p.ListaCuentasContado, cuenta) == 0) {
      // Only a nine-character ID whose second character is a digit is checked as a Spanish NIF;
      // any other ID counts as foreign and needs a country.
      if (vb::Len(nif) == 9 && std::isdigit(static_cast<unsigned char>(vb::Mid(nif, 2, 1)[0]))) {
        std::string letra;
        if (ComprobarNif(nif, letra)) {
          const std::string pa = vb::UCase(pais), primera = vb::UCase(vb::Left(nif, 1));
          // A valid NIF starting with one of these letters is flagged when the country is set to
          // anything other than "ES".
          if (pa != "ES" && !pa.empty() && !std::isdigit(static_cast<unsigned char>(primera[0])) &&
              vb::InStr(std::string("ABCDEFGHJPQRSUVWN"), primera) > 0)
            incidencias += "NIF español con el país " + pais + ", ";
        } else if (pais.empty()) {
          incidencias += "ID extranjera con país vacío, ";
        }
      } else if (pais.empty()) {
        incidencias += "ID extranjera con país vacío, ";
      }
    }
    // 6-8.
    if (descripcion.empty()) incidencias += "Descripción SII vacía, ";
    // Expected quota is base times rate over 100, rounded by the host: base 100 at 7 gives 7.00.
    const double correcta = UtilidadesHost().Round(base * porcentaje / 100.0, 2);
    // Los dos importes redondeados se comparan en céntimos (ver vb::Centimos).
    if (vb::Centimos(UtilidadesHost().Round(cuota, 2)) != vb::Centimos(correcta))
      incidencias += "Cuota de iva/Igic no corresponde. Cuota actual: " + Num(cuota) + " Cuota correcta al " +
                     Num(porcentaje) + ": " + Num(correcta) + " , ";
    // Expected total is base plus quota, rounded by the host, while the stored total is rounded
    // half to even: base 100 and quota 7 give 107.00.
    const double totalCorrecto = UtilidadesHost().Round(base + cuota, 2);
    if (vb::Centimos(RedondeoPar(totalFactura)) != vb::Centimos(totalCorrecto))
      incidencias += "Total de factura no corresponde: Total actual: " + Num(totalFactura) + " Total correcto: " +
                     Num(totalCorrecto) + " , ";
    // 9-12. Tipo y la referencia que piden las claves S1 a S9.
    if (vb::Val(tipo) == 0) {
      incidencias += tipo.empty() ? "Tipo de Iva incorrecto. Tiene el tipo de iva vacío, "
                                  : "Tipo de Iva incorrecto. Tiene el tipo " + tipo + " , ";
    } else {
      // The two-character code becomes a table index, for example "07" gives 7 and "A0" gives 100.
      const long indice = IndiceTipoImpuesto(tipo);
      // These tables are filled by MarcarTiposIVA03; the marca and the clase are checked
      // separately, so a line can get two messages.
      const std::string marca = vb::UCase(p.TablaMarcasTipo(indice)), clase = vb::UCase(p.TablaClasesTipo(indice));
      if (EsS1aS9(marca) && Texto(libro, kRectificadaDua).empty())
        incidencias += "Con la clave de Operación " + marca + " debe rellenarse el campo " + campo37 + " , ";
      if (EsS1aS9(clase) && Texto(libro, kRectificadaDua).empty())
        incidencias += "Con la clave de Operación " + clase + " debe rellenarse el campo " + campo37 + " , ";
    }
    // Only faulty lines are reported, and the fault text is cut to 50 characters.
    if (!incidencias.empty())
      informe.Append(factura + "\t" + extendida + "\t" + pais + "\t" + vb::Trim(Num(UtilidadesHost().Round(base, 2))) +
                     "\t" + tipo + "\t" + vb::Trim(Num(UtilidadesHost().Round(porcentaje, 2))) + "\t" +
                     vb::Trim(Num(UtilidadesHost().Round(cuota, 2))) + "\t" +
                     vb::Trim(Num(UtilidadesHost().Round(totalFactura, 2))) + "\t" + descripcion + "\t" +
                     vb::Left(incidencias, 50) + "\r\n");
  }
  libro.Close();
  const std::string texto = informe.Text();
  // With nothing flagged nothing is printed, and the empty text is returned.
  if (vb::Trim(texto).empty()) return texto;
  UtilidadesHost().PrintListing(5, "Informe SII", texto, vb::CStr(vb::Variant(vb::Now())), kCabeceras, kFormatos, "",
                                "", 1, "");
  // Un informe muy largo también se abre como texto.
  if (static_cast<long>(vb::Split(texto, "\r\n").size()) - 1 > kFilasParaFichero) {
    // The row count is the number of Split pieces minus one, because the text ends in "\r\n" and
    // leaves an empty last piece.
    const std::string ruta = NombreFicheroTemporal();
    rutas::EscribirFicheroAtomico(ruta, texto);
    AbrirDocumento(ruta);
  }
  // The text is returned even after printing, so the caller can use the report itself.
  return texto;
}

}  // namespace config
