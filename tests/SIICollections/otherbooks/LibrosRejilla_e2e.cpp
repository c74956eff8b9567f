// De extremo a extremo desde la ventana principal: los libros de operaciones intracomunitarias
// (empresa de IVA) y de cobros y pagos del criterio de caja (empresa acogida al criterio de caja)
// se importan (orden 19) y se generan y envían (orden 48) al simulador de la agencia por HTTPS;
// la agencia guarda cada registro en su libro y la tabla de estado, su veredicto. Una segunda
// lectura del mismo periodo ya no tiene pendientes. Y una factura, una identidad: los casos que
// separan dos facturas (la serie que reinicia su numeración con el mismo número cobrado en un
// asiento, dos facturas de un asiento, un asiento copiado con su ID SII, un ID cuyo registro de
// estado es de otra factura, un ID viejo en una línea) llegan a la agencia cada uno una vez, con
// su número, sus importes y sus fechas; una factura fechada mañana espera a su fecha.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <set>

#include "SIICollections/mainwindow/PruebaAgenciaVentana.h"
#include "common/ConversionesTexto.h"
#include "host/LibroIva.h"
#include "otherbooks/MensajesLibrosRejilla.h"
#include "submission/EnvioMensaje.h"
#include "support/XPathMensaje.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "vb/Variant.h"

namespace {

using ventana::FrmSII;

struct CasoLibro {
  int libro;
  bool empresaCaja;
  const char* libroAgencia;
  const char* elemento = nullptr;  // "Cobro", "Pago"; nullptr en el libro 3 (sin importes en la agencia)
};

class LibrosRejillaE2e : public prueba::PruebaAgenciaVentana, public ::testing::WithParamInterface<CasoLibro> {
protected:
  // La demostración del año dado (0: el del reloj) y su año entero como periodo.
  void SetUp() override {
    PruebaAgenciaVentana::SetUp();
    Preparar(anio_, 4);
    const std::string yy = vb::Right(std::to_string(anio_ ? anio_ : vb::Date().Anio()), 2);
    periodo_ = {"01/01/" + yy, "31/12/" + yy};
  }

  FrmSII& AbrirEmpresa() {
    if (GetParam().empresaCaja) UtilidadesHost().SaveSetting("Active", demo_.empresaCaja, "", "");
    return Abrir(false);
  }
  std::string Nif() const { return GetParam().empresaCaja ? demo_.nifCaja : demo_.nifIva; }

  // Importa el año entero del libro con la orden 19.
  void Importar(FrmSII& v) {
    v.ElegirLibro(GetParam().libro);
    v.Text1 = periodo_;
    v.Toolbar1_ButtonClick(19);
  }

  // Las filas de la rejilla: número de factura (columna 8) e ID SII (32).
  static std::vector<std::pair<std::string, std::string>> Filas(FrmSII& v) {
    std::vector<std::pair<std::string, std::string>> f;
    for (int i = 1; i < v.FX1.Rows(); ++i) f.emplace_back(v.FX1.TextMatrix(i, 8), v.FX1.TextMatrix(i, 32));
    return f;
  }

  // Lo que el libro dice de una factura: las líneas con su ID SII.
  struct LineasFactura {
    long lineas = 0;
    double total = 0;
    std::string nif, fechaContable, fechaFactura, medio;
  };
  static LineasFactura DelLibro(const std::string& id) {
    LineasFactura r;
    hosttable::HostTable t;
    EXPECT_TRUE(t.Open(libroiva::Ruta(ElPrograma().CarpetaDatos, ElPrograma().NumeroEmpresa)));
    t.SetFilter(hosttable::Filtro::Campo(libroiva::kIdSii).Igual(id));
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
      ++r.lineas;
      r.total += vb::CDbl(t.Field(libroiva::kTotal));
      r.nif = vb::Trim(vb::CStr(t.Field(libroiva::kNif)));
      r.fechaContable = vb::FormatoFecha(vb::CDate(t.Field(libroiva::kFechaContable)), "dd-mm-yyyy");
      r.fechaFactura = vb::FormatoFecha(vb::CDate(t.Field(libroiva::kFechaFactura)), "dd-mm-yyyy");
      r.medio = vb::Trim(vb::CStr(t.Field(libroiva::kMedioCobro)));
    }
    t.Close();
    return r;
  }
  // Texto del primer elemento de ese nombre (sin prefijo) en el registro guardado.
  static std::string Elemento(const std::string& xml, const std::string& nombre) {
    for (const std::string& apertura : {":" + nombre + ">", "<" + nombre + ">"})
      for (size_t p = xml.find(apertura); p != std::string::npos; p = xml.find(apertura, p + 1)) {
        const size_t menor = xml.rfind('<', p);
        if (menor == std::string::npos || xml[menor + 1] == '/') continue;  // el cierre
        const size_t inicio = p + apertura.size();
        return xml.substr(inicio, xml.find('<', inicio) - inicio);
      }
    return "<sin " + nombre + ">";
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

  int anio_ = 2025;
  std::array<std::string, 2> periodo_;
};

TEST_P(LibrosRejillaE2e, ElLibroSeImportaYSePresentaDesdeLaVentana) {
  FrmSII& v = AbrirEmpresa();
  Importar(v);
  const long filas = FilasConId(v);
  ASSERT_GT(filas, 0) << ElPrograma().RegistroEjecucion.Text();
  EXPECT_EQ(v.FX1.Rows(), filas + 1);
  const std::string libroTexto = vb::UCase(vb::Trim(v.Libroregistro.texto));

  const auto filasRejilla = Filas(v);

  ui->EsperarCaja(ui::vbOK, "Revise el informe de envio");
  v.Toolbar1_ButtonClick(48);
  EXPECT_EQ(agencia_->simulador.Almacen().ContarEnvios(), 1) << ElPrograma().RegistroErroresAutomatico.Text();
  const auto guardados = agencia_->simulador.Almacen().Registros("aeat", GetParam().libroAgencia, Nif());
  EXPECT_EQ(static_cast<long>(guardados.size()), filas);

  // Cada registro de la Agencia dice lo que dicen las líneas de su factura en el libro: número y
  // fecha de expedición, contraparte y, en cobros y pagos, el importe, la fecha y el medio de ese
  // cobro o pago. Cada factura, una vez.
  const bool caja = GetParam().libro != 3;
  std::map<std::string, int> vistas;
  for (const auto& g : guardados) {
    SCOPED_TRACE(g.numSerie + " " + g.xml);
    const auto fila = std::find_if(filasRejilla.begin(), filasRejilla.end(), [&](const auto& f) {
      return f.first == g.numSerie && DelLibro(f.second).fechaFactura == g.fechaExpedicion &&
             (GetParam().libro == 5 || g.contraparte.find(DelLibro(f.second).nif.substr(
                                           DelLibro(f.second).nif.size() > 9 ? 2 : 0)) != std::string::npos);
    });
    ASSERT_NE(fila, filasRejilla.end());
    ++vistas[fila->second];
    const LineasFactura l = DelLibro(fila->second);
    ASSERT_GT(l.lineas, 0);
    if (GetParam().libro == 5) EXPECT_EQ(g.emisor, Nif());
    if (!caja) continue;
    char importe[32];
    std::snprintf(importe, sizeof importe, "%.2f", l.total);
    EXPECT_EQ(Elemento(g.xml, "Importe"), importe);
    EXPECT_EQ(Elemento(g.xml, "Fecha"), l.fechaContable);
    const std::map<std::string, std::string> medios = {{"C", "01"}, {"T", "02"}, {"N", "03"}, {"O", "04"}, {"D", "05"}};
    EXPECT_EQ(Elemento(g.xml, "Medio"), medios.count(l.medio) ? medios.at(l.medio) : "<" + l.medio + ">");
  }
  for (const auto& [id, n] : vistas) EXPECT_EQ(n, 1) << id;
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

// Los casos se escriben en el libro de la empresa del año en curso, con fechas de ayer (y de mañana).
class IdentidadLibrosRejillaE2e : public LibrosRejillaE2e {
protected:
  void SetUp() override {
    anio_ = 0;
    LibrosRejillaE2e::SetUp();
    const vb::Fecha hoy = vb::Date();
    const vb::Fecha primero = vb::Fecha::Desde(hoy.Anio(), 1, 1, 0, 0, 0);
    ayer_ = vb::Fecha(std::max(primero.Serial(), hoy.Serial() - 1));
    manana_ = vb::Fecha(hoy.Serial() + 1);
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
                         ::testing::Values(CasoLibro{5, true, "CobrosEmitidas", "Cobro"},
                                           CasoLibro{6, true, "PagosRecibidas", "Pago"}),
                         [](const auto& i) { return "Libro" + std::to_string(i.param.libro); });

INSTANTIATE_TEST_SUITE_P(Libros, IdentidadLibrosRejillaE2e,
                         ::testing::Values(CasoLibro{3, false, "OperacionesIntracomunitarias"},
                                           CasoLibro{5, true, "CobrosEmitidas", "Cobro"},
                                           CasoLibro{6, true, "PagosRecibidas", "Pago"}),
                         [](const auto& i) { return "Libro" + std::to_string(i.param.libro); });

INSTANTIATE_TEST_SUITE_P(Libros, LibrosRejillaE2e,
                         ::testing::Values(CasoLibro{3, false, "OperacionesIntracomunitarias"},
                                           CasoLibro{5, true, "CobrosEmitidas"},
                                           CasoLibro{6, true, "PagosRecibidas"}),
                         [](const auto& i) { return "Libro" + std::to_string(i.param.libro); });

INSTANTIATE_TEST_SUITE_P(Libros, BajaLibroRejillaE2e,
                         ::testing::Values(CasoLibro{3, false, "OperacionesIntracomunitarias"}),
                         [](const auto& i) { return "Libro" + std::to_string(i.param.libro); });

}  // namespace
