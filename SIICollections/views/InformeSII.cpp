// Informe por NIF de los registros aceptados de un libro entre dos periodos.
#include "views/InformeSII.h"

#include <xlsxwriter.h>

#include <map>

#include "files/FicheroAtomico.h"
#include "common/MedidorProgreso.h"
#include "common/Programa.h"
#include "host/LibroIva.h"
#include "hostutilities/HostUtilities.h"
#include "submission/EstadoEnvio.h"
#include "ui/Formularios.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/StringBuilder.h"
#include "vb/Texto.h"
#include "vb/Variant.h"
#include "vb/VbError.h"
#include "views/TablasEmpresa.h"

namespace vistas {

namespace {

using hosttable::Filtro;
using hosttable::HostTable;

// Claves sin distinguir mayúsculas: se guardan plegadas.
std::map<std::string, Facturas>& ColeccionFacturasInforme() {
  // A function-local static, so there is one map for the whole program and it is built on first
  // use. Callers store and look up keys in upper case.
  static std::map<std::string, Facturas> coleccion;
  return coleccion;
}

std::string Campo(HostTable& t, int16_t n) { return vb::CStr(t.Field(n)); }
std::string Importe(double v) { return vb::CStr(vb::Variant(v)); }
// Tabs separate the columns of the listing body, so any tab inside a text value would shift the
// columns after it.
std::string SinTabuladores(const std::string& s) { return vb::Replace(s, "\t", ""); }
// Today's date as dd/mm/yyyy. It is the listing date, and with the slashes removed it is the
// prefix of the spreadsheet's file name.
std::string Hoy() { return vb::FormatoFecha(vb::Date(), "dd/mm/yyyy"); }

}  // namespace

void ReiniciarFacturasInforme() { ColeccionFacturasInforme().clear(); }

void CargarFacturasInforme(HostTable& libro) {
  auto& coleccion = ColeccionFacturasInforme();
  // Un apunte que no se puede leer no añade nada; la carga sigue.
  try {
    // A failure to set this index is ignored, and the walk then follows whatever order the table
    // already has.
    libro.SetIndex("ASIENTO (DOC) CONTABLE + FACTURA EXTEND");
  } catch (const vb::VbError&) {
  }
  libro.MoveFirst();
  GaugeBas_Dibujar(-1);
  std::string ultima;
  const long n = libro.RecordCount();
  // The loop ends on either RecordCount or Eof, whichever comes first.
  for (long i = 1; i <= n && !libro.Eof(); ++i, libro.MoveNext()) {
    GaugeBas_Dibujar(static_cast<int32_t>(i), static_cast<double>(n));
    try {
      const std::string factura = vb::Trim(Campo(libro, libroiva::kFacturaExtendida));
      // ultima holds the previous key (series + " " + number). With an empty series the key equals
      // the number, so further consecutive entries of that invoice are skipped here. Otherwise
      // try_emplace keeps the account stored first for a key.
      if (factura == vb::Trim(ultima)) continue;
      const std::string clave = vb::Trim(vb::Trim(Campo(libro, libroiva::kSerie)) + " " + factura);
      ultima = clave;
      coleccion.try_emplace(vb::UCase(clave), Facturas{factura, vb::Trim(Campo(libro, libroiva::kCliente))});
    } catch (const vb::VbError&) {
    }
  }
  GaugeBas_Dibujar(0);
}

// Tries the trimmed number first and then its last six characters. For example, "A 000123" is not
// found, so "000123" is tried next. If neither is found the result is empty.
std::string BuscarFacturaInforme(const std::string& numero) {
  const auto& coleccion = ColeccionFacturasInforme();
  const std::string n = vb::Trim(numero);
  if (auto it = coleccion.find(vb::UCase(n)); it != coleccion.end()) return it->second.CTA;
  if (auto it = coleccion.find(vb::UCase(vb::Trim(vb::Right(n, 6)))); it != coleccion.end()) return it->second.CTA;
  return {};
}

ResultadoInforme CalcularInforme(const std::string& desde, const std::string& hasta, const std::string& omitir,
                                 const std::string& libro) {
  ResultadoInforme r;
  {
    // The VAT book table lives only inside this block and is loaded into the shared map before the
    // states table is opened. Nothing here clears the map first, so each report adds to it.
    HostTable iva;
    AbrirLibroIva(iva);
    CargarFacturasInforme(iva);
  }
  HostTable t;
  AbrirTablaEstados(t);
  t.SetFilter(Filtro::Campo(envio::kPeriodo)
                  .MayorOIgual(desde)
                  .Y(Filtro::Campo(envio::kPeriodo).MenorOIgual(hasta))
                  .Y(Filtro::Campo(envio::kLibroRegistro).Igual(libro)));
  // Records of one NIF and book come together in this order. The grouping below depends on this to
  // close a group when the key changes.
  t.SetIndex("NIF + LIBRO REGISTRO");
  GaugeBas_Dibujar(-1);

  // One run of records with the same NIF and book. Field 3 (used as the name) and the invoice
  // number come from the first record of the run, and only the amounts accumulate.
  struct Grupo {
    std::string nif, libro, nombre, factura;
    double base = 0, cuota = 0, total = 0;
  } g;
  bool hayGrupo = false;
  // A group with a zero total gets no line, but its amounts are still added to the period totals.
  // For this reason the totals can include NIFs that are not listed.
  auto completar = [&] {
    if (!hayGrupo) return;
    // Un total de 0 (nada aceptado, o facturas anuladas por rectificativas) no se lista.
    if (g.total != 0) r.lineas.push_back({BuscarFacturaInforme(g.factura), vb::Trim(g.nombre), g.nif, g.base, g.cuota, g.total});
    r.base += g.base;
    r.cuota += g.cuota;
    r.total += g.total;
  };
  const long n = t.RecordCount();
  long i = 0;
  for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
    GaugeBas_Dibujar(static_cast<int32_t>(++i), static_cast<double>(n));
    const std::string nif = Campo(t, envio::kNif), libroRegistro = Campo(t, envio::kLibroRegistro);
    if (!hayGrupo || nif != g.nif || libroRegistro != g.libro) {
      completar();
      g = Grupo{nif, libroRegistro, Campo(t, 3), Campo(t, envio::kNumeroFactura)};
      hayGrupo = true;
    }
    const std::string estado = vb::Trim(Campo(t, envio::kEstado));
    // Fields 5, 6 and 7 are summed only for accepted states. For example, with CORRECTO 100 and
    // ACEPTADOCONERRORES 50 as bases, omitir "0" gives 150 and omitir "1" gives 100.
    if (estado == "CORRECTO" || (estado == "ACEPTADOCONERRORES" && omitir != "1")) {
      g.base += vb::CDbl(t.Field(5));
      g.cuota += vb::CDbl(t.Field(6));
      g.total += vb::CDbl(t.Field(7));
    }
  }
  // Closes the last group, which has no change of key after it.
  completar();
  GaugeBas_Dibujar(0);
  return r;
}

void InformePeriodoSII(const std::string& libro) {
  ui::FormularioOpciones f;
  f.SetTitle("Informe para la seguridad social");
  f.AddField("Periodo inicio", 8, 2, "01");
  f.AddField("Periodo fin", 8, 2, "12");
  f.AddField("¿Omitir aceptadas con errroes?", 30, 1, "1");
  f.AddField("Informe en PDF", 31, 1, "1");
  f.AddField("Informe en Excel", 31, 1, "0");
  if (!f.Show()) return;
  // Only field 4 decides: any nonzero value produces the listing, and otherwise the spreadsheet is
  // built. Field 3 is passed through as the omitir flag.
  if (vb::Val(f.FieldValue(4)) != 0) InformePeriodoPDF(f.FieldText(1), f.FieldText(2), f.FieldText(3), libro);
  else InformePeriodoExcel(f.FieldText(1), f.FieldText(2), f.FieldText(3), libro);
}

std::string InformePeriodoPDF(const std::string& desde, const std::string& hasta, const std::string& omitir,
                              const std::string& libro, int salida) {
  const ResultadoInforme r = CalcularInforme(desde, hasta, omitir, libro);
  vb::StringBuilder cuerpo;
  for (const LineaInforme& l : r.lineas)
    cuerpo.Append(SinTabuladores(l.cuenta) + "\t" + SinTabuladores(l.nombre) + "\t" + SinTabuladores(l.nif) + "\t" +
                  Importe(l.base) + "\t" + Importe(l.cuota) + "\t" + Importe(l.total) + "\r\n");
  // The total line starts with two empty columns, so "Total Periodo" falls in the NIF column and
  // the amounts fall under their headers.
  cuerpo.Append("\t\tTotal Periodo\t" + Importe(r.base) + "\t" + Importe(r.cuota) + "\t" + Importe(r.total) + "\r\n");
  return UtilidadesHost().PrintListing(5, "Informe Periodo: " + desde + "-" + hasta, cuerpo.Text(), Hoy(),
                                       "Cuenta,Nombre o razón Social,N.I.F.,Base,Cuota,Total", "0,0,0,7,7,7",
                                       "140,100,140,140,240,240", "", salida, "");
}

std::string InformePeriodoExcel(const std::string& desde, const std::string& hasta, const std::string& omitir,
                                const std::string& libro) {
  const ResultadoInforme r = CalcularInforme(desde, hasta, omitir, libro);
  // The file goes in the data folder and is named from today's date in dd/mm/yyyy with the slashes
  // dropped (ddmmyyyy) followed by "Informe.xlsx".
  const std::string ruta = ElPrograma().CarpetaDatos + vb::Replace(Hoy(), "/", "") + "Informe.xlsx";
  // La hoja se escribe por su nombre: se crea antes sólo del usuario y la librería la llena.
  if (!rutas::FicheroPrivado(ruta)) vb::Raise(75, "No se puede crear la hoja de cálculo " + ruta);
  lxw_workbook* libroXlsx = workbook_new(ruta.c_str());
  if (!libroXlsx) vb::Raise(75, "No se puede crear la hoja de cálculo " + ruta);
  lxw_worksheet* hoja = workbook_add_worksheet(libroXlsx, "Informe SII");
  lxw_format* negrita = workbook_add_format(libroXlsx);
  format_set_bold(negrita);
  format_set_align(negrita, LXW_ALIGN_CENTER);
  lxw_format* importe = workbook_add_format(libroXlsx);
  // Two decimals with thousands separators, and negative amounts shown in red.
  format_set_num_format(importe, "#,##0.00;[Red]-#,##0.00");
  // Columns 0 to 5, all set to width 20.
  worksheet_set_column(hoja, 0, 5, 20, nullptr);

  // Fila 1: título; fila 2: cabeceras; desde la 3, un NIF por fila y al final el total.
  worksheet_write_string(hoja, 0, 0, ("Informe periodo: " + desde + "-" + hasta).c_str(), negrita);
  const char* cabeceras[] = {"Cuenta", "Nombre/Razón Social", "N.I.F.", "Acumulado Base", "Acumulado Cuota", "Acumulado Total"};
  for (int c = 0; c < 6; ++c) worksheet_write_string(hoja, 1, static_cast<lxw_col_t>(c), cabeceras[c], negrita);
  // Rows are counted from 0, so index 2 is the third row, the first one after the title and the
  // headers.
  lxw_row_t fila = 2;
  auto importes = [&](double base, double cuota, double total) {
    worksheet_write_number(hoja, fila, 3, base, importe);
    worksheet_write_number(hoja, fila, 4, cuota, importe);
    worksheet_write_number(hoja, fila, 5, total, importe);
  };
  for (const LineaInforme& l : r.lineas) {
    worksheet_write_string(hoja, fila, 0, l.cuenta.c_str(), nullptr);
    worksheet_write_string(hoja, fila, 1, l.nombre.c_str(), nullptr);
    worksheet_write_string(hoja, fila, 2, vb::Trim(l.nif).c_str(), nullptr);
    importes(l.base, l.cuota, l.total);
    ++fila;
  }
  // The total row comes right after the last NIF line, with its label in the NIF column.
  worksheet_write_string(hoja, fila, 2, "Total", negrita);
  importes(r.base, r.cuota, r.total);
  // workbook_close is what writes the file and frees the workbook. A failure becomes error 75
  // carrying the library's message.
  const lxw_error e = workbook_close(libroXlsx);
  if (e != LXW_NO_ERROR) vb::Raise(75, std::string("No se pudo guardar la hoja de cálculo: ") + lxw_strerror(e));
  return ruta;
}

}  // namespace vistas
