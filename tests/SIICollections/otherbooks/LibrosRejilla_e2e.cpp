// De extremo a extremo desde la ventana principal: los libros de operaciones intracomunitarias
// (empresa de IVA) y de cobros y pagos del criterio de caja (empresa acogida al criterio de caja)
// se importan (orden 19) y se generan y envían (orden 48) al simulador de la agencia por HTTPS;
// la agencia guarda cada registro en su libro y la tabla de estado, su veredicto. Una segunda
// lectura del mismo periodo ya no tiene pendientes.
#include <gtest/gtest.h>

#include "SIICollections/mainwindow/PruebaAgenciaVentana.h"
#include "host/LibroIva.h"
#include "otherbooks/MensajesLibrosRejilla.h"
#include "submission/EnvioMensaje.h"
#include "vb/Texto.h"

namespace {

using ventana::FrmSII;

struct CasoLibro {
  int libro;
  bool empresaCaja;
  const char* libroAgencia;
};

class LibrosRejillaE2e : public prueba::PruebaAgenciaVentana, public ::testing::WithParamInterface<CasoLibro> {
protected:
  void SetUp() override {
    PruebaAgenciaVentana::SetUp();
    Preparar(2025, 4);
  }

  FrmSII& AbrirEmpresa() {
    if (GetParam().empresaCaja) UtilidadesHost().SaveSetting("Active", demo_.empresaCaja, "", "");
    return Abrir(false);
  }
  std::string Nif() const { return GetParam().empresaCaja ? demo_.nifCaja : demo_.nifIva; }

  // Importa el año entero del libro con la orden 19.
  void Importar(FrmSII& v) {
    v.ElegirLibro(GetParam().libro);
    v.Text1 = {"01/01/25", "31/12/25"};
    v.Toolbar1_ButtonClick(19);
  }

  long FilasConId(FrmSII& v) {
    long n = 0;
    for (int f = 1; f < v.FX1.Rows(); ++f) n += !vb::Trim(v.FX1.TextMatrix(f, 32)).empty();
    return n;
  }

  // Registros de estado del libro por estado.
  std::map<std::string, int> EstadosLibro(const std::string& libro) {
    std::map<std::string, int> m;
    hosttable::HostTable t;
    if (!t.Open(envio::RutaTablaEstado())) return m;
    t.SetFilter(hosttable::Filtro::Campo(envio::kLibroRegistro).Igual(libro));
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) ++m[vb::CStr(t.Field(envio::kEstado, 0))];
    t.Close();
    return m;
  }
};

TEST_P(LibrosRejillaE2e, ElLibroSeImportaYSePresentaDesdeLaVentana) {
  FrmSII& v = AbrirEmpresa();
  Importar(v);
  const long filas = FilasConId(v);
  ASSERT_GT(filas, 0) << ElPrograma().RegistroEjecucion.Text();
  EXPECT_EQ(v.FX1.Rows(), filas + 1);
  const std::string libroTexto = vb::UCase(vb::Trim(v.Libroregistro.texto));

  ui->EsperarCaja(ui::vbOK, "Revise el informe de envio");
  v.Toolbar1_ButtonClick(48);
  EXPECT_EQ(agencia_->simulador.Almacen().ContarEnvios(), 1) << ElPrograma().RegistroErroresAutomatico.Text();
  const auto guardados = agencia_->simulador.Almacen().Registros("aeat", GetParam().libroAgencia, Nif());
  EXPECT_EQ(static_cast<long>(guardados.size()), filas);
  const auto estados = EstadosLibro(libroTexto);
  long total = 0;
  for (const auto& [estado, n] : estados) total += n;
  EXPECT_EQ(total, filas);
  EXPECT_EQ(estados.count("INCORRECTO"), 0u);
  EXPECT_GT(estados.count("CORRECTO"), 0u);

  // Lo presentado ya no está pendiente.
  reloj->Avanzar(2000);
  Importar(v);
  EXPECT_EQ(FilasConId(v), 0);
}

// Una operación intracomunitaria presentada y marcada en "Correcto" se da de baja con el mensaje de
// bajas de las filas marcadas: la agencia la anula y la tabla de estado guarda "ANULADO".
// Los cobros y pagos del criterio de caja no tienen baja en la Agencia (ver TipoBajaDelLibro).
class BajaLibroRejillaE2e : public LibrosRejillaE2e {};

TEST_P(BajaLibroRejillaE2e, LaBajaDeUnaFilaMarcadaQuedaAnulada) {
  FrmSII& v = AbrirEmpresa();
  Importar(v);
  ui->EsperarCaja(ui::vbOK, "Revise el informe de envio");
  v.Toolbar1_ButtonClick(48);
  const std::string libroTexto = vb::UCase(vb::Trim(v.Libroregistro.texto));
  ASSERT_GT(EstadosLibro(libroTexto)["CORRECTO"], 0);

  v.pestana = 1;
  v.SSTab1_Click(0);
  ASSERT_GT(v.FX1.Rows(), 1);
  const std::string id = v.FX1.TextMatrix(1, 0);
  v.FX1.CellBackColor(1, 1, ventana::kColorMarca);
  reloj->Avanzar(2000);
  ASSERT_TRUE(otroslibros::Generar_XML_Borradas(v));
  ui->EsperarCaja(ui::vbOK, "");
  envio::Enviar_Xml(3, false, true, "");
  const auto anuladas = agencia_->simulador.Almacen().Registros("aeat", GetParam().libroAgencia, Nif());
  long enAgencia = 0;
  for (const auto& r : anuladas) enAgencia += r.estado == "Anulada";
  EXPECT_EQ(enAgencia, 1);
  EXPECT_EQ(EstadosLibro(libroTexto)["ANULADO"], 1);
}

INSTANTIATE_TEST_SUITE_P(Libros, LibrosRejillaE2e,
                         ::testing::Values(CasoLibro{3, false, "OperacionesIntracomunitarias"},
                                           CasoLibro{5, true, "CobrosEmitidas"},
                                           CasoLibro{6, true, "PagosRecibidas"}),
                         [](const auto& i) { return "Libro" + std::to_string(i.param.libro); });

INSTANTIATE_TEST_SUITE_P(Libros, BajaLibroRejillaE2e,
                         ::testing::Values(CasoLibro{3, false, "OperacionesIntracomunitarias"}),
                         [](const auto& i) { return "Libro" + std::to_string(i.param.libro); });

}  // namespace
