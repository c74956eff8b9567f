// Facturas repetidas en la rejilla de recibidas y el informe de incidencias: en pantalla por el
// puerto de interfaz y, en desatendido, el PDF con su copia fechada para el correo.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/Programa.h"
#include "hostutilities/HostUtilities.h"
#include "mainwindow/Rejilla.h"
#include "received/InformeIncidenciasRecibidas.h"
#include "support/Pdf.h"
#include "SIICollections/common/PruebaPrograma.h"

namespace {

namespace fs = std::filesystem;
using namespace recibidas;

// Fixture with an open company and a 37-column, 8-row grid, so rows 1 to 7 are free for invoices
// and column 36 exists for Fila to write into.
class InformeRecibidas : public prueba::PruebaConPrograma {
protected:
  void SetUp() override {
    PruebaConPrograma::SetUp();
    AbrirEmpresa();
    g.Cols(37);
    g.Rows(8);
  }
  // The default name holds a tab and a trailing blank; the expected report shows it as
  // "PROVEEDORUNO", so the report drops both. Column 36 gets "A" plus the row number, which is the
  // value the report prints for each repeated row, e.g. "A3" for row 3.
  void Fila(int f, const std::string& nif, const std::string& fecha, const std::string& numero,
            const std::string& nombre = "PROVEEDOR\tUNO ") {
    g.TextMatrix(f, 1, nif);
    g.TextMatrix(f, 2, fecha);
    g.TextMatrix(f, 3, nombre);
    g.TextMatrix(f, 8, numero);
    g.TextMatrix(f, 36, "A" + std::to_string(f));
  }
  // A row counts as marked only when every column from 1 onward has back colour 255 and column 0
  // has back colour 0; row 0 is never checked.
  bool Roja(int f) const {
    for (int c = 1; c < g.Cols(); ++c)
      if (g.CellBackColor(f, c) != 255) return false;
    return g.CellBackColor(f, 0) == 0;
  }
  // Index 0 holds serious errors, 1 holds errors and 2 holds warnings. Each entry is one
  // tab-separated line ending in CRLF, with the message as its last field.
  static ListasRecibidas Listas(bool graves, bool errores, bool avisos) {
    ListasRecibidas l;
    const std::string id = "40000001\tPROVEEDOR UNO SL\t10/03/26\t7\t12\t";
    if (graves) l[0].Append(id + "ERROR GRAVE: EL NIF DEL REGISTRO DEBE COINCIDIR\r\n");
    if (errores) l[1].Append(id + "ERROR: LA CLAVE OT ES EXCLUSIVA DE EMITIDAS\r\n");
    if (avisos) l[2].Append(id + "AVISO: REGISTRO CON CLAVE 'M'\r\n");
    return l;
  }
  ventana::Rejilla g;
};

// Rows 1, 3 and 4 are the same invoice once leading and trailing blanks are ignored. Only the
// later copies, rows 3 and 4, are reported and marked, never the first one found.
TEST_F(InformeRecibidas, RepetidasPorNifFechaYNumero) {
  Fila(1, "B11111111", "10/03/2026", "F-1");
  Fila(2, "B22222222", "10/03/2026", "F-1");  // otro proveedor: no
  Fila(3, " B11111111", "10/03/2026 ", "F-1");  // la misma, con blancos
  Fila(4, "B11111111", "10/03/2026", "F-1");
  Fila(5, "B11111111", "10/03/2026", "F-55");
  Fila(6, "B11111111", "10/03/2026", "F-5");  // su clave está dentro de la de F-55: no es repetida
  // The result is a series of entries each ending in "|": the NIF and date as written, the name
  // without blanks, "-", the column 36 value and the message.
  const std::string r = ComprobarFacturasDuplicadas(g);
  EXPECT_EQ(r,
            " B11111111\tPROVEEDORUNO\t10/03/2026 \t-\tA3\tERROR GRAVE: FACTURA DUPLICADA|"
            "B11111111\tPROVEEDORUNO\t10/03/2026\t-\tA4\tERROR GRAVE: FACTURA DUPLICADA|");
  EXPECT_FALSE(Roja(1));
  EXPECT_FALSE(Roja(2));
  EXPECT_TRUE(Roja(3));
  EXPECT_TRUE(Roja(4));
  EXPECT_FALSE(Roja(5));
  EXPECT_FALSE(Roja(6));
  // The grid's current row is left on the last marked row.
  EXPECT_EQ(g.Row, 4);
}

TEST_F(InformeRecibidas, EnPantallaConLasRepetidasEntreLasGraves) {
  Fila(1, "B11111111", "10/03/2026", "F-1", "PROVEEDOR UNO SL");
  Fila(2, "B11111111", "10/03/2026", "F-1", "PROVEEDOR UNO SL");
  ListasRecibidas l = Listas(true, false, true);
  PresentarIncidenciasRecibidas(g, l, false);
  ASSERT_EQ(ui->listados.size(), 1u);
  const ui::Listado& v = ui->listados[0];
  EXPECT_EQ(v.titulo, "Revise los mensajes en la lectura de las facturas recibidas");
  EXPECT_EQ(v.cabeceras, (std::vector<std::string>{"Cliente", "Nombre", "Fecha", "Nº Orden", "Asiento", "Mensaje"}));
  std::vector<std::string> mensajes;
  // Column 5 holds the message on invoice rows; legend, blank and "_" rows carry their text in
  // column 0, or have no cells at all.
  for (const auto& f : v.filas) mensajes.push_back(f.size() > 5 && !f[5].empty() ? f[5] : f.empty() ? "" : f[0]);
  // The empty error list adds no "_" section here. The repeated invoice follows the serious errors
  // from the list, inside their section.
  EXPECT_EQ(mensajes, (std::vector<std::string>{
                          "*ERROR GRAVE: Incidencia que impedirá la presentación del Registro",
                          "*ERROR: Incidencia que posiblemente impida la correcta presentación del Registro",
                          "*AVISO: Incidencia a tener en cuenta que puede afectar a los datos presentados",
                          "",
                          "_",
                          "ERROR GRAVE: EL NIF DEL REGISTRO DEBE COINCIDIR",
                          "ERROR GRAVE: FACTURA DUPLICADA",
                          "_",
                          "AVISO: REGISTRO CON CLAVE 'M'",
                      }));
  EXPECT_EQ(v.filas[6][0], "B11111111");
  EXPECT_EQ(v.filas[6][3], "-");
}

// A warnings list holding only blanks counts as empty, both on screen and in unattended mode.
TEST_F(InformeRecibidas, SinIncidenciasNiRepetidasNoHayInforme) {
  ListasRecibidas l;
  l[2].Append("   ");
  PresentarIncidenciasRecibidas(g, l, false);
  ElPrograma().ModoAutomatico = true;
  PresentarIncidenciasRecibidas(g, l, false);
  EXPECT_TRUE(ui->listados.empty());
  // Nothing is shown, so nothing waits on the test clock.
  EXPECT_EQ(reloj->dormidoMs, 0);
  // The legend lines are padded with five tabs so their text sits in the message column.
  EXPECT_EQ(CuerpoIncidenciasRecibidas(Listas(false, false, true)),
            "\t\t\t\t\t*ERROR GRAVE: Incidencia que impedirá la presentación del Registro\r\n"
            "\t\t\t\t\t*ERROR: Incidencia que posiblemente impida la correcta presentación del Registro\r\n"
            "\t\t\t\t\t*AVISO: Incidencia a tener en cuenta que puede afectar a los datos presentados\r\n"
            "\r\n_\r\n40000001\tPROVEEDOR UNO SL\t10/03/26\t7\t12\tAVISO: REGISTRO CON CLAVE 'M'\r\n");
}

TEST_F(InformeRecibidas, DesatendidoPdfConCopiaFechadaPorPasada) {
  Programa& p = ElPrograma();
  p.ModoAutomatico = true;
  p.CarpetaSII = Home().Unir("sii/");
  UtilidadesHost().SaveSetting("ACTIVE", p.CarpetaDatos + "DEMO01.VXT", "", "");
  Fila(1, "B11111111", "10/03/2026", "F-1", "PROVEEDOR UNO SL");
  Fila(2, "B11111111", "10/03/2026", "F-1", "PROVEEDOR UNO SL");
  // Pasada del ejercicio anterior y del actual en una misma carga: cada una su copia y su adjunto.
  ListasRecibidas anterior = Listas(false, true, false);
  // The last argument is true for the previous-year pass, whose PDF copy gets its own name.
  PresentarIncidenciasRecibidas(g, anterior, true);
  ListasRecibidas actual = Listas(false, false, true);
  PresentarIncidenciasRecibidas(g, actual, false);
  EXPECT_TRUE(ui->listados.empty());
  // The ACTIVE setting names DEMO01, so the PDF goes to that company's subfolder.
  EXPECT_TRUE(fs::exists(p.CarpetaDatos + "PDF/DEMO01/Incidencias Recibidas.pdf"));
  // El reloj de pruebas marca el 15/01/2026.
  const std::string copia = p.CarpetaSII + "Informes/2026/01/Incidencias Recibidas 150126.pdf";
  const std::string copiaAnterior = p.CarpetaSII + "Informes/2026/01/Incidencias Recibidas 150126 Ejercicio Anterior.pdf";
  EXPECT_EQ(p.InformeAdjunto2, copia);
  EXPECT_EQ(p.InformeAdjunto2Anterior, copiaAnterior);
  // The two unattended passes together leave 40000 ms on the test clock.
  EXPECT_EQ(reloj->dormidoMs, 40000);
  const std::string texto = prueba::TextoDePdf(copia);
  EXPECT_NE(texto.find("Incidencias Recibidas"), std::string::npos);
  EXPECT_NE(texto.find("FACTURA DUPLICADA"), std::string::npos) << texto;
  EXPECT_NE(texto.find("REGISTRO CON CLAVE"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("LA CLAVE OT"), std::string::npos) << "lo del ejercicio anterior va en su copia";
  EXPECT_NE(prueba::TextoDePdf(copiaAnterior).find("LA CLAVE OT"), std::string::npos);
  // An optional environment variable keeps a copy of the generated PDF for inspection.
  if (const char* ver = std::getenv("VXSII_GUARDAR_PDF")) fs::copy_file(copia, ver, fs::copy_options::overwrite_existing);
  // Una carga nueva no adjunta los informes de la anterior.
  OlvidarInformesRecibidas();
  EXPECT_EQ(p.InformeAdjunto2, "");
  EXPECT_EQ(p.InformeAdjunto2Anterior, "");
}

// With POREMPRESA set to "1" in the PDF section, the file lands directly in PDF/ rather than in a
// company subfolder. It still sets the attachment even though unattended mode is off.
TEST_F(InformeRecibidas, CarpetaPdfSegunPorEmpresa) {
  Programa& p = ElPrograma();
  p.CarpetaSII = Home().Unir("sii/");
  UtilidadesHost().SaveSetting("ACTIVE", p.CarpetaDatos + "DEMO01.VXT", "", "");
  UtilidadesHost().SaveSetting("POREMPRESA", "1", "PDF", "");
  InformeIncidenciasRecibidas(CuerpoIncidenciasRecibidas(Listas(true, false, false)));
  EXPECT_TRUE(fs::exists(p.CarpetaDatos + "PDF/Incidencias Recibidas.pdf"));
  EXPECT_FALSE(p.InformeAdjunto2.empty());
}

}  // namespace
