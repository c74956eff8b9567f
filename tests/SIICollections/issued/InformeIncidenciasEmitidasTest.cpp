// Informe de incidencias de emitidas: filas del listado en pantalla (por el puerto de interfaz que
// las anota) y el PDF de la ejecución desatendida con su copia fechada.
#include <gtest/gtest.h>

#include <filesystem>

#include "SIICollections/common/PruebaPrograma.h"
#include "issued/InformeIncidenciasEmitidas.h"
#include "support/Pdf.h"

namespace {

namespace fs = std::filesystem;
using prueba::PruebaConPrograma;

// Five tab-separated columns (customer, name, date, order number, entry) come before the message,
// so the message lands in column 5.
const std::string kPrefijo = "4300001\tCLIENTE UNO SL\t10/01/2025\t7\t12\t";

class InformeIncidencias : public PruebaConPrograma {
protected:
  void SetUp() override {
    PruebaConPrograma::SetUp();
    AbrirEmpresa();
    // This marker shows whether an unattended run set the attachment path.
    ElPrograma().InformeAdjunto4 = "SIN TOCAR";
  }
  // List 0 holds warnings, 1 errors, 2 serious errors and 3 book-reading errors. Every line ends
  // in CRLF.
  ListasIncidencias Listas(bool avisos, bool errores, bool graves, bool lectura) {
    ListasIncidencias l;
    if (avisos) l[0].Append(kPrefijo + "AVISO: LA DESCRIPCIÓN SII QUE ES OBLIGATORIA ESTÁ VACIA.\r\n");
    if (errores) l[1].Append(kPrefijo + "ERROR: FACTURA CON IMPORTE EN NEGATIVO.\r\n");
    if (graves) l[2].Append(kPrefijo + "ERROR GRAVE: NÚMERO DE FACTURA CON CARÁCTERES NO VÁLIDOS.\r\n");
    if (lectura) l[3].Append(kPrefijo + "ERROR GRAVE: FACTURA REPETIDA EN EL LIBRO\r\n");
    return l;
  }
  static std::vector<std::string> Mensajes(const ui::Listado& listado) {
    std::vector<std::string> m;
    // Rows shorter than six columns count as an empty message.
    for (const auto& fila : listado.filas) m.push_back(fila.size() > 5 ? fila[5] : "");
    return m;
  }
};

TEST_F(InformeIncidencias, SinIncidenciasNoHayInforme) {
  ListasIncidencias l;
  // A list of only spaces counts as no incidences. Neither mode makes a listing, sets the
  // attachment or sleeps.
  l[0].Append("   ");
  InformeIncidenciasEmitidas(l);
  ElPrograma().ModoAutomatico = true;
  InformeIncidenciasEmitidas(l);
  EXPECT_TRUE(ui->listados.empty());
  EXPECT_EQ(ElPrograma().InformeAdjunto4, "SIN TOCAR");
  EXPECT_EQ(reloj->dormidoMs, 0);
}

TEST_F(InformeIncidencias, EnPantallaLeyendaYListasPorGravedad) {
  InformeIncidenciasEmitidas(Listas(true, true, true, true));
  ASSERT_EQ(ui->listados.size(), 1u);
  const ui::Listado& l = ui->listados[0];
  EXPECT_EQ(l.titulo, "Revise los mensajes en la lectura de las facturas emitidas");
  EXPECT_EQ(l.cabeceras, (std::vector<std::string>{"Cliente", "Nombre", "Fecha", "Nº Orden", "Asiento", "Mensaje"}));
  // Three legend rows and a blank row come first. Then come reading errors (list 3) before serious
  // errors (list 2), then errors, then warnings, with a blank row after each group.
  const std::vector<std::string> esperados = {
      "*ERROR GRAVE: Incidencia que impedirá la presentación del Registro",
      "*ERROR: Incidencia que posiblemente impida la correcta presentación del Registro",
      "*AVISO: Incidencia a tener en cuenta que puede afectar a los datos presentados",
      "",
      "ERROR GRAVE: FACTURA REPETIDA EN EL LIBRO",
      "ERROR GRAVE: NÚMERO DE FACTURA CON CARÁCTERES NO VÁLIDOS.",
      "",
      "ERROR: FACTURA CON IMPORTE EN NEGATIVO.",
      "",
      "AVISO: LA DESCRIPCIÓN SII QUE ES OBLIGATORIA ESTÁ VACIA.",
  };
  EXPECT_EQ(Mensajes(l), esperados);
  // Row 6 is the separator after the serious group, and its first column holds "_".
  EXPECT_EQ(l.filas[6][0], "_");
}

TEST_F(InformeIncidencias, SinAbrirElInformeSoloLaLecturaDelLibro) {
  ElPrograma().NoAbrirInformeErrores = true;
  // With NoAbrirInformeErrores set, nothing is listed unless list 3 has lines, and then only those
  // lines are shown.
  InformeIncidenciasEmitidas(Listas(true, true, true, false));
  EXPECT_TRUE(ui->listados.empty());
  InformeIncidenciasEmitidas(Listas(true, false, false, true));
  ASSERT_EQ(ui->listados.size(), 1u);
  EXPECT_EQ(Mensajes(ui->listados[0]), std::vector<std::string>{"ERROR GRAVE: FACTURA REPETIDA EN EL LIBRO"});
}

TEST_F(InformeIncidencias, DesatendidoPdfYCopiaFechadaParaElCorreo) {
  Programa& p = ElPrograma();
  p.ModoAutomatico = true;
  p.NoAbrirInformeErrores = true;  // en desatendido no cuenta
  p.CarpetaSII = Home().Unir("sii/");
  UtilidadesHost().SaveSetting("ACTIVE", p.CarpetaDatos + "DEMO01.VXT", "", "");
  InformeIncidenciasEmitidas(Listas(true, true, true, false));
  EXPECT_TRUE(ui->listados.empty());
  // The company folder name DEMO01 is the file stem of the ACTIVE setting.
  const std::string pdf = p.CarpetaDatos + "PDF/DEMO01/Incidencias Emitidas.pdf";
  ASSERT_TRUE(fs::exists(pdf));
  // El reloj de pruebas marca el 15/01/2026.
  const std::string copia = p.CarpetaSII + "Informes/2026/01/Incidencias Emitidas 150126.pdf";
  // The copy's name carries the date as ddmmyy (150126) under Informes/year/month.
  EXPECT_EQ(p.InformeAdjunto4, copia);
  ASSERT_TRUE(fs::exists(copia));
  // The unattended path waits 20000 ms on the test clock.
  EXPECT_EQ(reloj->dormidoMs, 20000);
  const std::string texto = prueba::TextoDePdf(copia);
  EXPECT_NE(texto.find("Incidencias Emitidas"), std::string::npos);
  EXPECT_NE(texto.find("NÚMERO DE FACTURA CON CARÁCTERES NO VÁLIDOS"), std::string::npos) << texto;
  // An optional environment variable copies the PDF out for inspection.
  if (const char* ver = std::getenv("VXSII_GUARDAR_PDF")) fs::copy_file(copia, ver, fs::copy_options::overwrite_existing);
}

}  // namespace
