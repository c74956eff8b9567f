// Pares clave=valor de las líneas GENERAL (DatCg00) y CONFIG (Model00).
#include "common/LineasConfiguracion.h"

#include "common/Programa.h"
#include "hosttable/Filtro.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace {

using hosttable::Filtro;
using hosttable::HostTable;

// Field numbers of the type column and of the text fields that hold the pairs.
constexpr int16_t kCampoTipoLinea = 1;
constexpr int16_t kCampoLineaGeneral = 37;
constexpr int16_t kCampoLineaConfig = 6;

// Posición (desde 1) donde empieza el valor del par de la clave, o 0 si no está.
long InicioValor(std::string_view linea, std::string_view clave, bool sinMayusculas) {
  const std::string buscado = std::string(clave) + "=";
  const vb::Comparar modo = sinMayusculas ? vb::Comparar::Texto : vb::Comparar::Binaria;
  // Tries each occurrence of "clave=" from left to right until one starts a pair.
  for (long p = vb::InStr(1, linea, buscado, modo); p > 0; p = vb::InStr(p + 1, linea, buscado, modo)) {
    const std::string antes = vb::RTrim(vb::Left(linea, p - 1));
    // Accepted only if the text before it is blank or ends in TAB. For "XCTA0=1\tCTA0=2\t" and
    // clave "CTA0", the hit at 2 follows "X" and is skipped. The hit at 9 follows a TAB, so the
    // value starts at 9 + 5 = 14.
    if (antes.empty() || vb::Right(antes, 1) == vb::vbTab) return p + vb::Len(buscado);
  }
  return 0;
}

void SeleccionarGeneral(HostTable& t) {
  t.SetFilter(Filtro::Campo("TIPO LINEA").Igual("GENERAL"));
  // MoveFirst leaves the first matching record current, so reads and edits use only that one.
  t.MoveFirst();
}

void SeleccionarConfig(HostTable& t, const std::string& modelo, const std::string& ejercicio,
                       const std::string& periodo) {
  // A CONFIG line is matched on model, type, the program's NifEmpresa, year and period together.
  t.SetFilter(Filtro::Campo("MODELO")
                  .Igual(modelo)
                  .Y(Filtro::Campo("TIPO LINEA").Igual("CONFIG"))
                  .Y(Filtro::Campo("NIF").Igual(ElPrograma().NifEmpresa))
                  .Y(Filtro::Campo("EJERCICIO").Igual(ejercicio))
                  .Y(Filtro::Campo("PERIODO").Igual(periodo)));
  t.MoveFirst();
}

}  // namespace

std::string ValorDeLinea(std::string_view linea, std::string_view clave, bool sinMayusculas) {
  const long inicio = InicioValor(linea, clave, sinMayusculas);
  if (inicio == 0) return {};
  // In the example above, the TAB at 15 ends the value, so Mid(14, 1) gives "2".
  const long fin = vb::InStr(inicio, linea, vb::vbTab);
  if (fin == 0) vb::Raise(vb::errLlamadaNoValida, "Valor sin cerrar en la línea de configuración: " + std::string(clave));
  return vb::Mid(linea, inicio, fin - inicio);
}

std::string PonerValorEnLinea(std::string_view linea, std::string_view clave, std::string_view valor,
                              bool sinMayusculas) {
  const long inicio = InicioValor(linea, clave, sinMayusculas);
  if (inicio == 0) {
    // El par nuevo va al final; si el último valor no estaba cerrado, se cierra antes para que no
    // se lo coma.
    std::string nueva(linea);
    // For "A=1" plus clave "B" and valor "2", a TAB is added first, giving "A=1\tB=2\t".
    if (!vb::RTrim(nueva).empty() && vb::Right(vb::RTrim(nueva), 1) != vb::vbTab) nueva += vb::vbTab;
    return nueva + std::string(clave) + "=" + std::string(valor) + vb::vbTab;
  }
  const long fin = vb::InStr(inicio, linea, vb::vbTab);
  // With no closing TAB the old value runs to the end of the line; it is replaced entirely and
  // closed with a TAB.
  const std::string resto = fin == 0 ? vb::vbTab : vb::Mid(linea, fin);
  return vb::Left(linea, inicio - 1) + std::string(valor) + resto;
}

void GrabarValorLineaGeneral(const std::string& clave, const std::string& valor) {
  HostTable& t = ElPrograma().FicheroDatCg;
  SeleccionarGeneral(t);
  if (t.RecordCount() > 0) {
    // Read untrimmed, unlike the CONFIG line and the reads, so leading or trailing blanks already
    // in the field are kept.
    const std::string linea = t.Field(kCampoLineaGeneral).ComoTexto();  // tal como está
    t.Edit();
    t.SetField(kCampoLineaGeneral, 0, PonerValorEnLinea(linea, clave, valor, false));
  } else {
    // With no GENERAL record, one is created holding only the type and this pair.
    t.AddNew();
    t.SetField(kCampoTipoLinea, 0, "GENERAL");
    t.SetField(kCampoLineaGeneral, 0, clave + "=" + valor + vb::vbTab);
  }
  t.Update();
}

std::string LeerValorLineaGeneral(const std::string& clave) {
  HostTable& t = ElPrograma().FicheroDatCg;
  SeleccionarGeneral(t);
  if (t.RecordCount() == 0) return {};
  return ValorDeLinea(vb::Trim(t.Field(kCampoLineaGeneral).ComoTexto()), clave, false);
}

void GrabarValorConfigModelo(const std::string& modelo, const std::string& ejercicio, const std::string& periodo,
                             const std::string& clave, const std::string& valor) {
  HostTable& t = ElPrograma().FicheroModelos;
  SeleccionarConfig(t, modelo, ejercicio, periodo);
  if (t.RecordCount() > 0) {
    const std::string linea = vb::Trim(t.Field(kCampoLineaConfig).ComoTexto());
    t.Edit();
    // La clave se busca sin distinguir mayúsculas, como al leer: si no, "cta0=" guardado por
    // otro programa seguiría siendo lo que se lee tras grabar "CTA0".
    t.SetField(kCampoLineaConfig, 0, PonerValorEnLinea(linea, clave, valor, true));
  } else {
    t.AddNew();
    t.SetField(kCampoTipoLinea, 0, "CONFIG");
    // Fields 2 to 5 receive the NIF, model, year and period that the filter in SeleccionarConfig
    // matches on.
    t.SetField(2, 0, ElPrograma().NifEmpresa);
    t.SetField(3, 0, modelo);
    t.SetField(4, 0, ejercicio);
    t.SetField(5, 0, periodo);
    t.SetField(kCampoLineaConfig, 0, clave + "=" + valor + vb::vbTab);
  }
  t.Update();
}

std::string LeerValorConfigModelo(const std::string& modelo, const std::string& ejercicio,
                                  const std::string& periodo, const std::string& clave) {
  HostTable& t = ElPrograma().FicheroModelos;
  SeleccionarConfig(t, modelo, ejercicio, periodo);
  if (t.RecordCount() == 0) return {};
  // Trimmed before searching, so blanks at the ends of the stored field do not affect the match.
  return ValorDeLinea(vb::Trim(t.Field(kCampoLineaConfig).ComoTexto()), clave, true);
}
