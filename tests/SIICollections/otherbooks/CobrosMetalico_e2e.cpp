// De extremo a extremo desde la ventana principal con la empresa de IVA de la demostración: la
// orden de importar con el libro 4 calcula los cobros en metálico del diario, la de generar y
// enviar los declara al simulador de la agencia por HTTPS (que rechaza al cliente sin censo) y el
// almacén deja un registro de control por cliente; una segunda importación ya no los lista; la
// baja desde el menú de la rejilla los anula en la agencia y en la tabla de estado. Una respuesta
// que no se pudo grabar se graba en la próxima carga del libro.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>

#include "SIICollections/mainwindow/PruebaAgenciaVentana.h"
#include "host/InstanciaUnica.h"
#include "otherbooks/CobroMetalico.h"
#include "submission/EnviosPendientes.h"
#include "vb/Texto.h"

namespace {

using ventana::FrmSII;

// Otro proceso con la tabla de estado cogida para escribir desde que llega la respuesta.
sqlite3* g_tablaCogidaCobros = nullptr;
void CogerTablaEstadoAlLlegar(const std::string&) {
  if (g_tablaCogidaCobros) return;
  ASSERT_EQ(sqlite3_open(envio::RutaTablaEstado().c_str(), &g_tablaCogidaCobros), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(g_tablaCogidaCobros, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
}
void SoltarTablaEstado() {
  if (g_tablaCogidaCobros)
    sqlite3_exec(g_tablaCogidaCobros, "ROLLBACK;", nullptr, nullptr, nullptr), sqlite3_close(g_tablaCogidaCobros);
  g_tablaCogidaCobros = nullptr;
}

class CobrosMetalicoE2e : public prueba::PruebaAgenciaVentana {
protected:
  void SetUp() override {
    PruebaAgenciaVentana::SetUp();
    Preparar(2025, 4);
  }
  void TearDown() override {
    SoltarTablaEstado();
    envio::ElEstadoEnvio().alLlegarRespuesta = nullptr;
    PruebaAgenciaVentana::TearDown();
  }
  // Registros de control del libro por cuenta: estado, NIF y CSV.
  std::map<std::string, std::vector<std::string>> Control() {
    std::map<std::string, std::vector<std::string>> m;
    hosttable::HostTable t;
    t.Open(envio::RutaTablaEstado());
    t.SetFilter(hosttable::Filtro::Campo(envio::kLibroRegistro).Igual(std::string("COBROSMETALICO")));
    for (t.MoveFirst(); !t.Eof(); t.MoveNext())
      m[vb::CStr(t.Field(envio::kSerieFactura))] = {vb::CStr(t.Field(envio::kEstado)), vb::CStr(t.Field(envio::kNif)),
                                                      vb::CStr(t.Field(envio::kCsv))};
    t.Close();
    return m;
  }
  std::vector<std::string> Cuentas(FrmSII& v) {
    std::vector<std::string> c;
    for (int f = 1; f < v.FX1.Rows(); ++f) c.push_back(v.FX1.TextMatrix(f, 2));
    return c;
  }
};

TEST_F(CobrosMetalicoE2e, SeDeclaranYSeAnulanDesdeLaVentana) {
  FrmSII& v = Abrir(false);
  v.ElegirLibro(4);
  v.Toolbar1_ButtonClick(19);
  // El diario de la demostración: el cliente de los cobros mensuales (con una devolución), el del
  // cobro mezclado que pasa del umbral y el que la agencia no identifica; ni el otro del cobro
  // mezclado ni el de 6.000,00 justos.
  const auto cuentas = Cuentas(v);
  ASSERT_EQ(cuentas.size(), 3u) << ElPrograma().RegistroEjecucion.Text();
  std::map<std::string, int> nivel;
  std::string sinCenso;
  for (long i = 1; i <= cobrosmetalico::ColeccionCobrosMetalico().Count(); ++i) {
    const auto& r = cobrosmetalico::CobroEn(i);
    nivel[r.OM13CuentaContable] = r.OM00EstadoRegistro;
    if (r.OM05ContraparteNombreNIF == "B99999997") sinCenso = r.OM13CuentaContable;
  }
  ASSERT_FALSE(sinCenso.empty());
  EXPECT_EQ(std::count_if(nivel.begin(), nivel.end(), [](const auto& n) { return n.second == 1; }), 1);  // devolución
  EXPECT_EQ(v.panel[0], "3 Documentos Pendientes de Enviar");

  ui->EsperarCaja(ui::vbOK, "Revise el informe de envio.");
  v.Toolbar1_ButtonClick(48);
  EXPECT_EQ(agencia_->simulador.Almacen().ContarEnvios(), 1) << ElPrograma().RegistroErroresAutomatico.Text();
  EXPECT_EQ(agencia_->simulador.Almacen().Registros("aeat", "CobrosMetalico", demo_.nifIva).size(), 2u);
  auto control = Control();
  ASSERT_EQ(control.size(), 3u);
  for (const auto& c : cuentas) {
    SCOPED_TRACE(c);
    EXPECT_EQ(control[c][0], c == sinCenso ? "INCORRECTO" : "CORRECTO");
    EXPECT_EQ(control[c][2].empty(), false);  // el CSV del envío, también en el rechazado
  }
  EXPECT_EQ(cobrosmetalico::ColeccionCobrosMetalico().Count(), 0);

  // Lo declarado ya no se calcula.
  reloj->Avanzar(2000);
  v.Toolbar1_ButtonClick(19);
  EXPECT_EQ(v.FX1.Rows(), 1);

  // Baja del primer correcto desde el menú de la pestaña "Correcto".
  v.pestana = 1;
  v.SSTab1_Click(0);
  ASSERT_EQ(v.FX1.Rows(), 3);
  v.FX1.Row = v.FX1.RowSel = 1;
  const std::string anulada = v.FX1.TextMatrix(1, 2);
  reloj->Avanzar(2000);
  ui->EsperarCaja(ui::vbYes, "es irreversible");
  ui->EsperarCaja(ui::vbOK, "Registro de cobro en metálico anulado con éxito");
  v.mnopcion_Click(7);
  control = Control();
  EXPECT_EQ(control[anulada][0], "ANULADO");
  long enAgencia = 0;
  for (const auto& r : agencia_->simulador.Almacen().Registros("aeat", "CobrosMetalico", demo_.nifIva))
    enAgencia += r.estado == "Anulada";
  EXPECT_EQ(enAgencia, 1);
  // La pestaña se refrescó: ya sólo queda un correcto.
  EXPECT_EQ(v.FX1.Rows(), 2);
}

// La respuesta llega con la tabla de estado cogida por otro proceso: no se graba nada, se cuenta y la
// declaración sigue. La próxima ejecución la graba al cargar el libro, antes de calcular: lo
// declarado no vuelve a pendientes y nada se presenta dos veces.
TEST_F(CobrosMetalicoE2e, UnaRespuestaQueNoSePudoGrabarSeGrabaEnLaProximaCarga) {
  FrmSII& v = Abrir(false);
  v.ElegirLibro(4);
  v.Toolbar1_ButtonClick(19);
  ASSERT_EQ(Cuentas(v).size(), 3u);
  envio::ElEstadoEnvio().alLlegarRespuesta = CogerTablaEstadoAlLlegar;
  ui->EsperarCaja(ui::vbOK);  // el error de la tabla ocupada
  ui->EsperarCaja(ui::vbOK, "Se grabará al volver a cargar el libro");
  v.Toolbar1_ButtonClick(48);
  SoltarTablaEstado();
  envio::ElEstadoEnvio().alLlegarRespuesta = nullptr;
  EXPECT_EQ(envio::ElEstadoEnvio().respuestasSinGrabar, 1);
  EXPECT_EQ(envio::ElEstadoEnvio().enviosSinVeredicto, 0);
  EXPECT_TRUE(Control().empty());
  EXPECT_EQ(cobrosmetalico::ColeccionCobrosMetalico().Count(), 3);
  ASSERT_EQ(envio::EnviosPendientes(demo_.nifIva, 4).size(), 1u);
  const auto enAgencia = agencia_->simulador.Almacen().Registros("aeat", "CobrosMetalico", demo_.nifIva);
  ASSERT_EQ(enAgencia.size(), 2u);

  // La próxima ejecución, desde cero.
  ventana_.reset();
  SoltarInstanciaUnica();
  ReiniciarPrograma();
  envio::ReiniciarEstadoEnvio();
  reloj->Avanzar(2000);
  FrmSII& w = Abrir(false);
  w.ElegirLibro(4);
  ui->EsperarCaja(ui::vbOK, "Revise el informe de envio.");
  w.Toolbar1_ButtonClick(19);
  EXPECT_EQ(w.FX1.Rows(), 1) << "lo declarado vuelve a pendientes";
  const auto control = Control();
  ASSERT_EQ(control.size(), 3u);
  std::set<std::string> csvAgencia;
  for (const auto& r : enAgencia) csvAgencia.insert(r.csvAlta);
  ASSERT_EQ(csvAgencia.size(), 1u);
  long correctos = 0;
  for (const auto& [cuenta, c] : control) {
    SCOPED_TRACE(cuenta);
    correctos += c[0] == "CORRECTO";
    EXPECT_EQ(c[2], *csvAgencia.begin());
  }
  EXPECT_EQ(correctos, 2);
  EXPECT_TRUE(envio::EnviosPendientes(demo_.nifIva, 4).empty());
  EXPECT_EQ(envio::ElEstadoEnvio().respuestasSinGrabar, 0);
  EXPECT_EQ(agencia_->simulador.Almacen().ContarEnvios(), 1);
}

}  // namespace
