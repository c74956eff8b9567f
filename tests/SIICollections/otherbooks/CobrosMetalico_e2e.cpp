// De extremo a extremo desde la ventana principal con la empresa de IVA de la demostración: la
// orden de importar con el libro 4 calcula los cobros en metálico del diario, la de generar y
// enviar los declara al simulador de la agencia por HTTPS (que rechaza al cliente sin censo) y el
// almacén deja un registro de control por cliente; una segunda importación ya no los lista; la
// baja desde el menú de la rejilla los anula en la agencia y en la tabla de estado. Una respuesta
// que no se pudo grabar se graba en la próxima carga del libro.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <set>
#include <tuple>

#include "SIICollections/mainwindow/PruebaAgenciaVentana.h"
#include "host/InstanciaUnica.h"
#include "otherbooks/CobroMetalico.h"
#include "otherbooks/EdicionCobroMetalico.h"
#include "submission/EnviosPendientes.h"
#include "common/Programa.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "vb/Variant.h"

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

// Un cliente con NIF al que la edición le pone otra identificación (FR, 02, FR12345678901) se
// declara con su NIF; el registro de control guarda esa identificación y la baja la nombra igual,
// así que la Agencia lo anula. Una segunda baja, que la Agencia contesta que no existe (3001), no
// se da por hecha.
TEST_F(CobrosMetalicoE2e, LaBajaNombraAlClienteComoSeDeclaroAunqueSeEditaraOtraIdentificacion) {
  FrmSII& v = Abrir(false);
  v.ElegirLibro(4);
  v.Toolbar1_ButtonClick(19);
  int fila = 0;
  std::string nif;
  for (int f = 1; f < v.FX1.Rows() && fila == 0; ++f) {
    const auto r = cobrosmetalico::CobroDeCuenta(v.FX1.TextMatrix(f, 2));
    ASSERT_TRUE(r);
    if (r->OM05ContraparteNombreNIF != "B99999997" && !r->OM05ContraparteNombreNIF.empty())
      fila = f, nif = r->OM05ContraparteNombreNIF;
  }
  ASSERT_NE(fila, 0);
  const std::string cuenta = v.FX1.TextMatrix(fila, 2);
  v.FX1.Row = v.FX1.RowSel = fila;
  ui->EsperarFormulario(
      [](ui::Formulario& f) {
        f.campos.at(4).valor = "FR";
        f.campos.at(5).valor = "02";
        f.campos.at(6).valor = "FR12345678901";
        return true;
      },
      "Edición Cobro En Metálico");
  cobrosmetalico::EditarCobroMetalico(v);
  ASSERT_EQ(cobrosmetalico::CobroDeCuenta(cuenta)->OM07ContraparteIDOtroIDType, "02");

  ui->EsperarCaja(ui::vbOK, "Revise el informe de envio.");
  v.Toolbar1_ButtonClick(48);
  auto enAgencia = [&] {
    std::vector<agencia::RegistroAgencia> r;
    for (const auto& a : agencia_->simulador.Almacen().Registros("aeat", "CobrosMetalico", demo_.nifIva))
      if (a.nombreContraparte.find(nif) != std::string::npos || a.contraparte == nif ||
          a.contraparte == "FR/02/FR12345678901")
        r.push_back(a);
    return r;
  };
  auto declarado = enAgencia();
  ASSERT_EQ(declarado.size(), 1u);
  EXPECT_EQ(declarado[0].contraparte, nif);  // con su NIF, no con la identificación editada
  EXPECT_EQ(declarado[0].estado, "Correcta");
  // El registro de control guarda la identificación presentada: el NIF, sin tipo ni país.
  {
    hosttable::HostTable t;
    t.Open(envio::RutaTablaEstado());
    t.SetFilter(hosttable::Filtro::Campo(envio::kLibroRegistro)
                    .Igual(std::string("COBROSMETALICO"))
                    .Y(hosttable::Filtro::Campo(envio::kSerieFactura).Igual(cuenta)));
    t.MoveFirst();
    ASSERT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(vb::CStr(t.Field(envio::kNif)), nif);
    EXPECT_EQ(vb::Trim(vb::CStr(t.Field(22))), "");
    EXPECT_EQ(vb::Trim(vb::CStr(t.Field(23))), "");
    t.Close();
  }

  // Baja desde la pestaña "Correcto".
  auto anular = [&](const std::string& caja) {
    v.pestana = 1;
    v.SSTab1_Click(0);
    int f = 0;
    for (int i = 1; i < v.FX1.Rows(); ++i)
      if (v.FX1.TextMatrix(i, 2) == cuenta) f = i;
    if (f == 0) {  // ya anulado: en la pestaña "Anulado"
      v.pestana = 4;
      v.SSTab1_Click(1);
      for (int i = 1; i < v.FX1.Rows(); ++i)
        if (v.FX1.TextMatrix(i, 2) == cuenta) f = i;
    }
    ASSERT_NE(f, 0);
    v.FX1.Row = v.FX1.RowSel = f;
    reloj->Avanzar(2000);
    ui->EsperarCaja(ui::vbYes, "es irreversible");
    ui->EsperarCaja(ui::vbOK, caja);
    v.mnopcion_Click(7);
    EXPECT_FALSE(ui->Pendientes());
  };
  anular("Registro de cobro en metálico anulado con éxito");
  declarado = enAgencia();
  ASSERT_EQ(declarado.size(), 1u);
  EXPECT_EQ(declarado[0].estado, "Anulada");
  EXPECT_EQ(Control()[cuenta][0], "ANULADO");

  // Otra baja del mismo: la Agencia ya no lo tiene vigente (3001) y la caja no dice que se anuló.
  anular("no tiene ninguno vigente");
  EXPECT_EQ(ui->cajas.back().texto.find("con éxito"), std::string::npos);
  EXPECT_NE(ui->cajas.back().texto.find("3001"), std::string::npos);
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

// Lo declarado es lo que dice el diario. Al diario de la demostración se añaden un cliente con una
// cuenta 430 y otra 440 (4.000 en cada una: 8.000 en metálico) y uno cuyo identificador la búsqueda
// no reconoce. La Agencia guarda a cada cliente una vez con lo que cobró en metálico (sumado por
// su NIF, también el del cobro mezclado, que lleva el nivel 2), la tabla de estado el mismo
// importe y, para cada registro, el CSV que la Agencia le dio; el no identificado queda fuera con su
// error y no detiene a los demás.
TEST_F(CobrosMetalicoE2e, LoDeclaradoEsLoQueDiceElDiario) {
  FrmSII& v = Abrir(false);
  const Programa& p = ElPrograma();
  {
    hosttable::HostTable diario, plan, datos;
    ASSERT_TRUE(diario.Open(p.CarpetaDatos + "Extra" + p.NumeroEmpresa + ".vxd"));
    ASSERT_TRUE(plan.Open(p.CarpetaDatos + "Planc" + p.NumeroEmpresa + ".vxd"));
    ASSERT_TRUE(datos.Open(p.CarpetaDatos + "datos" + p.NumeroEmpresa + ".vxd"));
    long asiento = 900000;
    auto cobro = [&](const std::string& cuenta, double importe) {
      ++asiento;
      for (const auto& [c, lado, signo] : {std::tuple{std::string("57000000"), "1", 1.0}, std::tuple{cuenta, "2", -1.0}}) {
        diario.AddNew();
        diario.SetField(1, 0, vb::Fecha::Desde(2025, 10, 3));
        diario.SetField(2, 0, c);
        diario.SetField(3, 0, std::to_string(asiento));
        diario.SetField(5, 0, std::string(lado));
        diario.SetField(6, 0, signo * importe);
        diario.SetField(8, 0, std::string("9500"));
        diario.Update();
      }
    };
    auto cliente = [&](const std::string& cuenta, const std::string& nif, const std::string& nombre) {
      plan.AddNew();
      plan.SetField(1, 0, cuenta);
      plan.SetField(2, 0, nombre);
      plan.SetField(14, 0, nif);
      plan.Update();
      if (nombre.empty()) return;
      datos.AddNew();
      datos.SetField(1, 0, cuenta);
      datos.SetField(2, 0, nombre);
      datos.SetField(3, 0, nif);
      datos.SetField(15, 0, std::string("ES"));
      datos.Update();
    };
    cliente("43000901", "B12345674", "CLIENTE DOS CUENTAS SL");
    cliente("44000902", "B12345674", "CLIENTE DOS CUENTAS SL");
    cliente("43000903", "ZZ1234", "");
    cobro("43000901", 2500);
    cobro("44000902", 4000);
    cobro("43000901", 1500);
    cobro("43000903", 7000);
  }

  // Lo cobrado en metálico por NIF/ID según el diario: en un asiento de caja con un solo cliente,
  // toda la caja; con varios, lo del haber de cada uno.
  std::map<std::string, std::string> nifDeCuenta;
  {
    hosttable::HostTable plan;
    ASSERT_TRUE(plan.Open(p.CarpetaDatos + "Planc" + p.NumeroEmpresa + ".vxd"));
    for (plan.MoveFirst(); !plan.Eof(); plan.MoveNext())
      nifDeCuenta[vb::Trim(vb::CStr(plan.Field(1)))] = vb::Trim(vb::CStr(plan.Field(14)));
  }
  std::map<std::string, double> esperado;
  {
    struct Linea {
      std::string cuenta;
      double importe;
      bool caja;
    };
    std::map<std::string, std::vector<Linea>> asientos;
    hosttable::HostTable diario;
    ASSERT_TRUE(diario.Open(p.CarpetaDatos + "Extra" + p.NumeroEmpresa + ".vxd"));
    for (diario.MoveFirst(); !diario.Eof(); diario.MoveNext()) {
      const std::string cuenta = vb::Trim(vb::CStr(diario.Field(2)));
      asientos[vb::CStr(diario.Field(3))].push_back(
          {cuenta, vb::CDbl(diario.Field(6)),
           vb::Left(cuenta, 3) == "570" && vb::IsNumeric(vb::Variant(vb::CStr(diario.Field(8))))});
    }
    for (const auto& [a, lineas] : asientos) {
      double caja = 0;
      std::set<std::string> clientes;
      for (const Linea& l : lineas) {
        if (l.caja) caja += l.importe;
        if (vb::Left(l.cuenta, 3) == "430" || vb::Left(l.cuenta, 3) == "440") clientes.insert(nifDeCuenta[l.cuenta]);
      }
      if (caja == 0) continue;
      if (clientes.size() == 1) {
        esperado[*clientes.begin()] += caja;
        continue;
      }
      for (const Linea& l : lineas)
              if (vb::Left(l.cuenta, 3) == "430" || vb::Left(l.cuenta, 3) == "440") {
            esperado[nifDeCuenta[l.cuenta]] -= l.importe;
          }
    }
    for (auto it = esperado.begin(); it != esperado.end();)
      it = std::llround(it->second * 100) > 600000 ? std::next(it) : esperado.erase(it);
  }
  ASSERT_EQ(esperado.count("B12345674"), 1u);
  EXPECT_EQ(std::llround(esperado["B12345674"] * 100), 800000);

  v.ElegirLibro(4);
  v.Toolbar1_ButtonClick(19);
  std::map<std::string, std::string> cuentaDeNif;
  std::map<std::string, int> nivel;
  for (long i = 1; i <= cobrosmetalico::ColeccionCobrosMetalico().Count(); ++i) {
    const auto& r = cobrosmetalico::CobroEn(i);
    const std::string id = !r.OM05ContraparteNombreNIF.empty() ? r.OM05ContraparteNombreNIF : r.OM08ContraparteIDOtroID;
    EXPECT_EQ(cuentaDeNif.count(id), 0u) << "un cliente declarado dos veces: " << id;
    cuentaDeNif[id] = r.OM13CuentaContable;
    nivel[id] = r.OM00EstadoRegistro;
    EXPECT_EQ(std::llround(r.OM09ImporteTotal * 100), std::llround(esperado[id] * 100)) << id;
  }
  EXPECT_EQ(cuentaDeNif.size(), esperado.size());
  EXPECT_EQ(cuentaDeNif["B12345674"], "43000901");
  // El cobro mezclado que pasa del umbral: nivel 2.
  EXPECT_EQ(std::count_if(nivel.begin(), nivel.end(), [](const auto& n) { return n.second == 2; }), 1);

  ui->EsperarCaja(ui::vbOK, "Revise el informe de envio.");
  v.Toolbar1_ButtonClick(48);
  EXPECT_EQ(agencia_->simulador.Almacen().ContarEnvios(), 1) << ElPrograma().RegistroErroresAutomatico.Text();
  // El no identificado, fuera y listado; los demás, en la Agencia con su importe.
  bool listado = false;
  for (const auto& l : ui->listados)
    for (const auto& f : l.filas) listado = listado || vb::Join(f, " ").find("43000903") != std::string::npos;
  EXPECT_TRUE(listado);
  std::map<std::string, agencia::RegistroAgencia> enAgencia;
  for (const auto& r : agencia_->simulador.Almacen().Registros("aeat", "CobrosMetalico", demo_.nifIva))
    enAgencia[r.contraparte] = r;
  hosttable::HostTable t;
  ASSERT_TRUE(t.Open(envio::RutaTablaEstado()));
  for (const auto& [nif, importe] : esperado) {
    SCOPED_TRACE(nif);
    const std::string cuenta = cuentaDeNif[nif];
    t.SetFilter(hosttable::Filtro::Campo(envio::kLibroRegistro)
                    .Igual(std::string("COBROSMETALICO"))
                    .Y(hosttable::Filtro::Campo(envio::kSerieFactura).Igual(cuenta)));
    t.MoveFirst();
    if (nif == "ZZ1234") {
      EXPECT_EQ(t.RecordCount(), 0);
      continue;
    }
    ASSERT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(std::llround(vb::CDbl(t.Field(envio::kTotal)) * 100), std::llround(importe * 100));
    const std::string estado = vb::CStr(t.Field(envio::kEstado));
    if (nif == "B99999997") {
      EXPECT_EQ(estado, "INCORRECTO");
      EXPECT_EQ(enAgencia.count(nif), 0u);
      continue;
    }
    EXPECT_EQ(estado, "CORRECTO");
    ASSERT_EQ(enAgencia.count(nif), 1u);
    char texto[32];
    std::snprintf(texto, sizeof texto, "%.2f", importe);
    EXPECT_NE(enAgencia[nif].xml.find("ImporteTotal>" + std::string(texto) + "<"), std::string::npos) << enAgencia[nif].xml;
    EXPECT_EQ(vb::CStr(t.Field(envio::kCsv)), enAgencia[nif].csv);
    if (nivel[nif] == 2) EXPECT_NE(vb::CStr(t.Field(envio::kHistorico)).find("MEZCLADOS"), std::string::npos);
  }
  t.Close();
  EXPECT_EQ(enAgencia.size(), esperado.size() - 2);
}

}  // namespace
