// Una factura, una identidad, en los libros 3 (operaciones intracomunitarias), 5 y 6 (cobros y pagos
// del criterio de caja), de extremo a extremo: el libro de la empresa se escribe con los casos que
// separan dos facturas (la serie que reinicia su numeración con el mismo número cobrado en un
// asiento, dos facturas de un asiento, un asiento copiado con su ID SII, un ID cuyo registro de
// estado es de otra factura, un ID viejo en una línea), se importa y se presenta desde la ventana
// al simulador por HTTPS, y lo que guarda la agencia (número, importe, fechas) se lee contra las
// líneas del libro. Una segunda lectura no tiene pendientes. Una factura con fecha posterior a hoy
// espera, y se presenta una vez cuando llega su fecha.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <set>
#include <vector>

#include "SIICollections/mainwindow/PruebaAgenciaVentana.h"
#include "common/ConversionesTexto.h"
#include "host/LibroIva.h"
#include "support/XPathMensaje.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"

namespace {

using ventana::FrmSII;

// El libro de la ventana, el de la agencia y el elemento de su cobro o pago (nullptr en el libro 3,
// que no lleva importes a la agencia).
struct LibroCaso {
  int libro;
  const char* libroAgencia;
  const char* elemento;
};

// Una línea de un caso: la línea modelo del libro con su asiento, serie, número, ID e importes.
struct LineaCaso {
  std::string asiento, serie, factura, idSii;
  double base = 0, cuota = 0;
  bool futura = false;  // fechada mañana
};

// Lo que la agencia ha de tener de una factura: su número presentado y el total de sus líneas.
struct Esperada {
  std::string numero;
  double total = 0;
  std::string serie, factura;
};

// Los casos se escriben en el libro de la empresa (la de IVA en el libro 3, la del criterio de caja
// en el 5 y el 6) de la demostración del año en curso, con fechas de ayer (y de mañana).
class IdentidadLibrosRejillaE2e : public prueba::PruebaAgenciaVentana, public ::testing::WithParamInterface<LibroCaso> {
protected:
  void SetUp() override {
    PruebaAgenciaVentana::SetUp();
    Preparar(0, 4);
    const vb::Fecha hoy = vb::Date();
    const vb::Fecha primero = vb::Fecha::Desde(hoy.Anio(), 1, 1, 0, 0, 0);
    ayer_ = vb::Fecha(std::max(primero.Serial(), hoy.Serial() - 1));
    manana_ = vb::Fecha(hoy.Serial() + 1);
    const std::string yy = vb::Right(std::to_string(hoy.Anio()), 2);
    periodo_ = {"01/01/" + yy, "31/12/" + yy};
  }

  bool EmpresaCaja() const { return GetParam().libro != 3; }
  FrmSII& AbrirEmpresa() {
    if (EmpresaCaja()) UtilidadesHost().SaveSetting("Active", demo_.empresaCaja, "", "");
    return Abrir(false);
  }
  std::string Nif() const { return EmpresaCaja() ? demo_.nifCaja : demo_.nifIva; }
  // Importa el año entero con la orden 19; las filas que da con su ID SII.
  void Importar(FrmSII& v) {
    v.ElegirLibro(GetParam().libro);
    v.Text1 = periodo_;
    v.Toolbar1_ButtonClick(19);
  }
  long FilasConId(FrmSII& v) {
    long n = 0;
    for (int f = 1; f < v.FX1.Rows(); ++f) n += !vb::Trim(v.FX1.TextMatrix(f, 32)).empty();
    return n;
  }
  // Adelanta a la vez el reloj del programa y el de la agencia.
  void AdelantarRelojes(std::chrono::hours horas) {
    reloj->Avanzar(std::chrono::duration_cast<std::chrono::milliseconds>(horas).count());
    agencia_->PonerReloj(vb::InstanteLocal(vb::Now()));
  }

  static std::string RutaLibro() { return libroiva::Ruta(ElPrograma().CarpetaDatos, ElPrograma().NumeroEmpresa); }
  static std::string Texto(const vb::Fecha& f, const char* formato = "dd/mm/yyyy") { return vb::FormatoFecha(f, formato); }
  // Importa y, si hay pendientes, presenta.
  void Presentar(FrmSII& v) {
    Importar(v);
    if (FilasConId(v) == 0) return;
    ui->EsperarCaja(ui::vbOK, "Revise el informe de envio");
    v.Toolbar1_ButtonClick(48);
  }

  // La línea modelo: la de la primera fila que la demostración da a este libro (su tipo, su letra
  // y su contraparte son los que el libro toma).
  void TomarModelo(FrmSII& v) {
    Importar(v);
    ASSERT_GT(FilasConId(v), 0) << "la demostración no tiene filas en el libro " << GetParam().libro;
    const std::string id = vb::Trim(v.FX1.TextMatrix(1, 32));
    hosttable::HostTable t;
    ASSERT_TRUE(t.Open(RutaLibro()));
    t.SetFilter(hosttable::Filtro::Campo(libroiva::kIdSii).Igual(id));
    t.MoveFirst();
    ASSERT_FALSE(t.Eof());
    for (const libroiva::Campo& c : libroiva::kCampos) modelo_[{c.numero, c.sub}] = t.Field(c.numero, c.sub);
    modelo_[{99, 0}] = t.Field(99, 0);
    t.Close();
  }

  // El libro de la empresa queda con las líneas de los casos y nada más.
  void EscribirLibro(const std::vector<LineaCaso>& lineas) {
    hosttable::HostTable t;
    ASSERT_TRUE(t.Open(RutaLibro()));
    t.DeleteAll();
    for (const LineaCaso& l : lineas) {
      t.AddNew();
      for (const auto& [campo, valor] : modelo_) t.SetField(campo.first, campo.second, valor);
      const std::string fechaFactura = Texto(l.futura ? manana_ : FechaFactura());
      t.SetField(libroiva::kAsiento, 0, vb::Variant(l.asiento));
      t.SetField(libroiva::kSerie, 0, vb::Variant(l.serie));
      t.SetField(libroiva::kFactura, 0, vb::Variant(l.factura));
      t.SetField(libroiva::kFacturaExtendida, 0, vb::Variant(l.factura));
      t.SetField(libroiva::kIdSii, 0, vb::Variant(l.idSii));
      t.SetField(libroiva::kBase, 0, vb::Variant(l.base));
      t.SetField(libroiva::kCuota, 0, vb::Variant(l.cuota));
      t.SetField(libroiva::kTotal, 0, vb::Variant(l.base + l.cuota));
      t.SetField(libroiva::kFechaFactura, 0, vb::Variant(fechaFactura));
      t.SetField(libroiva::kFechaContable, 0, vb::Variant(Texto(ayer_)));
      t.SetField(libroiva::kGrupo, libroiva::kFechaGrabacion, vb::Variant(Texto(ayer_)));
      t.SetField(libroiva::kFechaCobro, 0, vb::Variant(Texto(ayer_)));
      t.SetField(libroiva::kGrupo, libroiva::kFacturasResumen, vb::Variant(std::string()));
      t.SetField(libroiva::kPresentacion, 0, vb::Variant(std::string()));
      t.Update();
    }
    t.Close();
  }
  vb::Fecha FechaFactura() const { return vb::Fecha(std::max(ayer_.Serial() - 5, vb::Fecha::Desde(ayer_.Anio(), 1, 1, 0, 0, 0).Serial())); }

  // Un registro de estado de otra factura de este libro con ese id.
  void RegistroDeOtraFactura(FrmSII& v, const std::string& id) {
    hosttable::HostTable t;
    ASSERT_TRUE(t.Open(envio::RutaTablaEstado()));
    t.AddNew();
    t.SetField(envio::kId, 0, vb::Variant(id));
    t.SetField(envio::kEstado, 0, vb::Variant(std::string("CORRECTO")));
    t.SetField(envio::kLibroRegistro, 0, vb::Variant(vb::UCase(vb::Trim(v.Libroregistro.texto))));
    t.SetField(envio::kNif, 0, vb::Variant(std::string("B99999998")));
    t.SetField(envio::kNumeroFactura, 0, vb::Variant(std::string("Z 999")));
    t.SetField(envio::kFechaOperacion, 0, vb::Variant(Texto(FechaFactura())));
    t.Update();
    t.Close();
  }

  // Los ID SII de las líneas de una factura (serie y número) del libro.
  static std::set<std::string> IdsDe(const std::string& serie, const std::string& factura) {
    std::set<std::string> ids;
    hosttable::HostTable t;
    EXPECT_TRUE(t.Open(RutaLibro()));
    for (t.MoveFirst(); !t.Eof(); t.MoveNext())
      if (vb::Trim(vb::CStr(t.Field(libroiva::kSerie))) == serie && vb::Trim(vb::CStr(t.Field(libroiva::kFactura))) == factura)
        ids.insert(vb::Trim(vb::CStr(t.Field(libroiva::kIdSii))));
    t.Close();
    return ids;
  }

  // Registros de estado de un id: (estado, número, total).
  struct Estado {
    std::string estado, numero;
    double total = 0;
  };
  static std::vector<Estado> EstadosDe(const std::string& id) {
    std::vector<Estado> r;
    hosttable::HostTable t;
    if (!t.Open(envio::RutaTablaEstado())) return r;
    t.SetFilter(hosttable::Filtro::Campo(envio::kId).Igual(id));
    for (t.MoveFirst(); !t.Eof(); t.MoveNext())
      r.push_back({vb::Trim(vb::CStr(t.Field(envio::kEstado))), vb::Trim(vb::CStr(t.Field(envio::kNumeroFactura))),
                   TextoANumero(std::string_view(vb::CStr(t.Field(envio::kTotal))))});
    t.Close();
    return r;
  }

  // Cada factura esperada está en la agencia una vez, con su número, su fecha de expedición y (cobros
  // y pagos) el total de sus líneas y la fecha de su asiento; sus líneas llevan un solo ID, distinto
  // del de las demás, con su registro de estado correcto por ese total. Y nada más.
  void ComprobarAgencia(const std::vector<Esperada>& esperadas, const std::vector<std::string>& futuras = {}) {
    const auto registros = agencia_->simulador.Almacen().Registros("aeat", GetParam().libroAgencia, Nif());
    std::map<std::string, std::vector<const agencia::RegistroAgencia*>> porNumero;
    for (const auto& r : registros) porNumero[vb::Trim(r.numSerie)].push_back(&r);
    std::set<std::string> idsVistos;
    for (const Esperada& e : esperadas) {
      SCOPED_TRACE(e.numero);
      const auto& suyos = porNumero[e.numero];
      ASSERT_EQ(suyos.size(), 1u) << "registros en la agencia";
      const agencia::RegistroAgencia& r = *suyos.front();
      const bool futura = std::find(futuras.begin(), futuras.end(), e.numero) != futuras.end();
      EXPECT_EQ(r.fechaExpedicion, Texto(futura ? manana_ : FechaFactura(), "dd-mm-yyyy"));
      if (GetParam().elemento) {
        const prueba::XPathMensaje x(r.xml, true);
        const std::string base = std::string("//*[local-name()='") + GetParam().elemento + "']/*[local-name()='";
        EXPECT_NEAR(std::stod(x.Valor(base + "Importe']")), e.total, 0.005);
        EXPECT_EQ(x.Valor(base + "Fecha']"), Texto(ayer_, "dd-mm-yyyy"));
      }
      const auto ids = IdsDe(e.serie, e.factura);
      ASSERT_EQ(ids.size(), 1u) << "un ID en todas sus líneas";
      const std::string id = *ids.begin();
      EXPECT_FALSE(id.empty());
      EXPECT_TRUE(idsVistos.insert(id).second) << "ID de otra factura: " << id;
      const auto estados = EstadosDe(id);
      ASSERT_EQ(estados.size(), 1u) << id;
      EXPECT_EQ(estados.front().estado, "CORRECTO");
      EXPECT_EQ(estados.front().numero, e.numero);
      EXPECT_NEAR(estados.front().total, e.total, 0.005);
    }
    EXPECT_EQ(registros.size(), esperadas.size());
  }

  std::map<std::pair<int16_t, int16_t>, vb::Variant> modelo_;
  vb::Fecha ayer_, manana_;
  std::array<std::string, 2> periodo_;
};

TEST_P(IdentidadLibrosRejillaE2e, CadaFacturaUnaVezConSuNumeroSusImportesYSuId) {
  FrmSII& v = AbrirEmpresa();
  TomarModelo(v);
  EscribirLibro({
      // La serie reinicia su numeración: "A 10" y "B 10" en un asiento.
      {"9001", "A", "10", "", 100, 21},
      {"9001", "B", "10", "", 200, 42},
      // Dos facturas en un asiento, una con dos líneas.
      {"9002", "C", "21", "", 100, 21},
      {"9002", "C", "21", "", 50, 5},
      {"9002", "C", "22", "", 300, 63},
      // Un asiento copiado con su ID SII (y otro número).
      {"9003", "D", "31", "COPIADO", 100, 21},
      {"9004", "D", "32", "COPIADO", 70, 7},
      // Un ID cuyo registro de estado es de otra factura.
      {"9005", "E", "41", "AJENO", 80, 8},
      // Un ID viejo en la segunda línea de una factura.
      {"9006", "F", "51", "", 100, 21},
      {"9006", "F", "51", "VIEJO", 10, 1},
  });
  RegistroDeOtraFactura(v, "AJENO");
  Presentar(v);
  const std::vector<Esperada> esperadas = {{"A 10", 121, "A", "10"}, {"B 10", 242, "B", "10"},
                                           {"C 21", 176, "C", "21"}, {"C 22", 363, "C", "22"},
                                           {"D 31", 121, "D", "31"}, {"D 32", 77, "D", "32"},
                                           {"E 41", 88, "E", "41"},  {"F 51", 132, "F", "51"}};
  ComprobarAgencia(esperadas);
  // Lo presentado ya no está pendiente: una segunda lectura no da filas ni envía nada.
  reloj->Avanzar(2000);
  Importar(v);
  EXPECT_EQ(FilasConId(v), 0);
  ComprobarAgencia(esperadas);
}

// Una factura fechada mañana no se presenta (la agencia la rechazaría): se avisa y espera; pasada su
// fecha, la lectura siguiente la presenta, una vez.
TEST_P(IdentidadLibrosRejillaE2e, UnaFacturaDeMananaEsperaASuFecha) {
  FrmSII& v = AbrirEmpresa();
  TomarModelo(v);
  EscribirLibro({{"9101", "H", "61", "", 100, 21, true}, {"9102", "H", "62", "", 50, 10}});
  Presentar(v);
  ComprobarAgencia({{"H 62", 60, "H", "62"}});
  std::string listado;
  for (const auto& l : ui->listados)
    for (const auto& fila : l.filas)
      for (const auto& c : fila) listado += c + "\t";
  EXPECT_NE(listado.find("SUPERIOR A LA FECHA ACTUAL"), std::string::npos) << listado;
  EXPECT_EQ(IdsDe("H", "61"), std::set<std::string>{""}) << "sin ID hasta que se presente";

  AdelantarRelojes(std::chrono::hours(48));
  Presentar(v);
  ComprobarAgencia({{"H 61", 121, "H", "61"}, {"H 62", 60, "H", "62"}}, {"H 61"});
  reloj->Avanzar(2000);
  Importar(v);
  EXPECT_EQ(FilasConId(v), 0);
}

// Dos cobros (o pagos) de una factura, en dos asientos, en un envío: dos registros en la agencia, cada
// uno con su importe, y cada registro de estado con el veredicto y el importe del suyo.
class CobrosDeUnaFacturaE2e : public IdentidadLibrosRejillaE2e {};

TEST_P(CobrosDeUnaFacturaE2e, DosCobrosEnUnEnvioSonDosRegistros) {
  FrmSII& v = AbrirEmpresa();
  TomarModelo(v);
  EscribirLibro({{"9007", "G", "71", "", 100, 21}, {"9008", "G", "71", "", 50, 10}});
  Presentar(v);
  const auto registros = agencia_->simulador.Almacen().Registros("aeat", GetParam().libroAgencia, Nif());
  std::multiset<double> importes;
  for (const auto& r : registros) {
    EXPECT_EQ(vb::Trim(r.numSerie), "G 71");
    const prueba::XPathMensaje x(r.xml, true);
    importes.insert(std::stod(x.Valor(std::string("//*[local-name()='") + GetParam().elemento +
                                      "']/*[local-name()='Importe']")));
  }
  EXPECT_EQ(importes, (std::multiset<double>{60, 121}));
  std::multiset<double> totales;
  for (const std::string& id : IdsDe("G", "71")) {
    const auto estados = EstadosDe(id);
    ASSERT_EQ(estados.size(), 1u) << id;
    EXPECT_EQ(estados.front().estado, "CORRECTO");
    totales.insert(estados.front().total);
  }
  EXPECT_EQ(totales, (std::multiset<double>{60, 121}));
  reloj->Avanzar(2000);
  Importar(v);
  EXPECT_EQ(FilasConId(v), 0);
}

INSTANTIATE_TEST_SUITE_P(Libros, CobrosDeUnaFacturaE2e,
                         ::testing::Values(LibroCaso{5, "CobrosEmitidas", "Cobro"},
                                           LibroCaso{6, "PagosRecibidas", "Pago"}),
                         [](const auto& i) { return "Libro" + std::to_string(i.param.libro); });

INSTANTIATE_TEST_SUITE_P(Libros, IdentidadLibrosRejillaE2e,
                         ::testing::Values(LibroCaso{3, "OperacionesIntracomunitarias", nullptr},
                                           LibroCaso{5, "CobrosEmitidas", "Cobro"},
                                           LibroCaso{6, "PagosRecibidas", "Pago"}),
                         [](const auto& i) { return "Libro" + std::to_string(i.param.libro); });

}  // namespace
