// Panel de trazabilidad de la ventana de configuración: los registros de auditoría de este módulo
// entre dos fechas (o los de toda la tabla que llevan un texto), los más nuevos primero, y su
// exportación en pantalla, en PDF o en hoja de cálculo.
#include "config/FrmConfig.h"

#include <xlsxwriter.h>

#include "files/FicheroAtomico.h"
#include "common/Auditoria.h"
#include "common/Documentos.h"
#include "common/Programa.h"
#include "hosttable/Filtro.h"
#include "hosttable/HostTable.h"
#include "hostutilities/HostUtilities.h"
#include "ui/UiPort.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace config {

namespace {

// Ancho de la rejilla del panel (twips) y ancho por omisión de sus columnas.
constexpr int kAnchoRejilla = 18400;
constexpr int kAnchoColumna = 1000;

// Columnas que se exportan: fecha, hora, usuario (campo 15), equipo (campo 16) y el texto entero
// (campo 6). Las cabeceras dicen lo que llevan, igual en el listado que en la hoja.
constexpr int kColumnasExporta[5] = {1, 2, 15, 16, 6};
constexpr const char* kCabeceras = "Fecha,Hora,Usuario,Equipo,Notas";

std::string Hoy() { return vb::FormatoFecha(vb::Date(), "dd/mm/yyyy"); }

}  // namespace

void FrmConfig::LeerDatosTrazabilidad() {
  // 1.
  hosttable::HostTable t;
  t.Open(RutaTablaAuditoria());
  const int n = t.FieldCount();
  // 2-3. Las fechas y el texto los teclea el usuario: van a la selección tomados literalmente.
  const std::string busca = TbTraza[2].Text;
  if (!busca.empty()) {
    t.SetFilter(hosttable::Filtro::TodosLosCamposContienen(busca));
  } else {
    t.SetFilter(hosttable::Filtro::Campo("Tabla").Igual(vb::Variant(std::string(kTablaAuditoriaSII)))
                    .Y(hosttable::Filtro::Campo("fecha").MayorOIgual(vb::Variant(TbTraza[0].Text)))
                    .Y(hosttable::Filtro::Campo("fecha").MenorOIgual(vb::Variant(TbTraza[1].Text))));
  }
  t.SetIndex("DateTimeStampDESC");
  t.MoveFirst();
  // 4-6. Campos 1 a N - 3; la fila 0 con sus nombres.
  const int columnas = n - 2;
  CFFx1.celdas.assign(1, std::vector<std::string>(static_cast<size_t>(columnas)));
  for (int i = 1; i <= n - 3; ++i) CFFx1.celdas[0][static_cast<size_t>(i)] = vb::Trim(t.FieldName(static_cast<int16_t>(i)));
  for (; !t.Eof(); t.MoveNext()) {
    std::vector<std::string> fila(static_cast<size_t>(columnas));
    for (int i = 1; i <= n - 3; ++i) fila[static_cast<size_t>(i)] = vb::Trim(t.Field(static_cast<int16_t>(i)).ComoTexto());
    CFFx1.celdas.push_back(std::move(fila));
  }
  // 7.
  t.Close();
  CFFx1.anchos.assign(static_cast<size_t>(columnas), kAnchoColumna);
  for (int c : {0, 3, 7, 8}) CFFx1.anchos[static_cast<size_t>(c)] = 0;
  for (int c : {4, 5, 6}) CFFx1.anchos[static_cast<size_t>(c)] = 2000;
  int usado = 0;
  for (int c = 0; c < columnas - 1; ++c) usado += CFFx1.anchos[static_cast<size_t>(c)];
  CFFx1.anchos.back() = kAnchoRejilla - usado - 200;
}

void FrmConfig::BtnTraza_Click(int indice) {
  if (indice == 0 || indice == 1) TbTraza[static_cast<size_t>(indice)].Poner(ui::Ui().PickDate(""));
  LeerDatosTrazabilidad();
}

void FrmConfig::TbTraza_KeyPress(int) {
  // La tecla aún no está en la caja: la búsqueda empieza con el cuarto carácter.
  if (vb::Len(TbTraza[2].Text) >= 3) LeerDatosTrazabilidad();
}

void FrmConfig::TbCnf_ButtonClick(int boton) { InformeTraza(boton); }

std::string FrmConfig::InformeTraza(int boton) {
  std::vector<std::array<std::string, 5>> filas;
  for (size_t r = 1; r < CFFx1.celdas.size(); ++r) {
    std::array<std::string, 5> f;
    for (size_t i = 0; i < 5; ++i) {
      const auto c = static_cast<size_t>(kColumnasExporta[i]);
      f[i] = c < CFFx1.celdas[r].size() ? vb::Trim(CFFx1.celdas[r][c]) : std::string();
    }
    filas.push_back(std::move(f));
  }
  if (boton == 104) {
    const std::string ruta = ElPrograma().CarpetaDatos + vb::Replace(Hoy(), "/", "") + "Informe.xlsx";
    // La hoja se escribe por su nombre: se crea antes sólo del usuario y la librería la llena.
  if (!rutas::FicheroPrivado(ruta)) vb::Raise(75, "No se puede crear la hoja de cálculo " + ruta);
  lxw_workbook* libro = workbook_new(ruta.c_str());
    if (!libro) vb::Raise(75, "No se puede escribir " + ruta);
    lxw_worksheet* hoja = workbook_add_worksheet(libro, "Trazabilidad");
    lxw_format* negrita = workbook_add_format(libro);
    format_set_bold(negrita);
    format_set_align(negrita, LXW_ALIGN_CENTER);
    lxw_format* fecha = workbook_add_format(libro);
    format_set_num_format(fecha, "dd/mm/yy");
    worksheet_set_column(hoja, 0, 4, 20, nullptr);
    worksheet_write_string(hoja, 0, 0, ("Informe Trazabilidad periodo: " + TbTraza[0].Text + "-" + TbTraza[1].Text).c_str(),
                           negrita);
    const std::vector<std::string> cab = vb::Split(kCabeceras, ",");
    for (size_t c = 0; c < cab.size(); ++c) worksheet_write_string(hoja, 1, static_cast<lxw_col_t>(c), cab[c].c_str(), negrita);
    lxw_row_t r = 2;
    for (const auto& f : filas) {
      // La fecha como fecha de la hoja (columna de formato fecha); si no se lee como tal, como texto.
      const std::optional<vb::Fecha> d = vb::TextoAFecha(f[0]);
      if (d) worksheet_write_number(hoja, r, 0, d->Serial(), fecha);
      else worksheet_write_string(hoja, r, 0, f[0].c_str(), nullptr);
      for (lxw_col_t c = 1; c < 5; ++c) worksheet_write_string(hoja, r, c, f[c].c_str(), nullptr);
      ++r;
    }
    if (workbook_close(libro) != LXW_NO_ERROR) vb::Raise(75, "No se puede escribir " + ruta);
    return ruta;
  }
  vb::StringBuilder texto;
  for (const auto& f : filas)
    texto.Append(f[0] + "\t" + f[1] + "\t" + f[2] + "\t" + f[3] + "\t" +
                 vb::Trim(vb::Replace(vb::Replace(f[4], "\t", "-"), "\r\n", "@/")) + "\r\n");
  if (boton != 25 && boton != 60) return {};
  // "Informe en Pdf" escribe el PDF y lo abre (el modo 4 de pantalla daría un fichero de texto).
  const std::string ruta = UtilidadesHost().PrintListing(boton == 25 ? 1 : 4, "Informe Trazabilidad", texto.Text(),
                                                         Hoy(), kCabeceras, "5,0,0,0,0", "", "", boton == 25 ? 1 : 99, "");
  if (boton == 60 && !ruta.empty()) AbrirDocumento(ruta);
  return ruta;
}

}  // namespace config
