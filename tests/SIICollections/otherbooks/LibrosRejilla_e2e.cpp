// De extremo a extremo desde la ventana principal: los libros de operaciones intracomunitarias
// (empresa de IVA) y de cobros y pagos del criterio de caja (empresa acogida al criterio de caja)
// se importan (orden 19) y se generan y envían (orden 48) al simulador de la agencia por HTTPS;
// la agencia guarda cada registro en su libro y la tabla de estado, su veredicto. Una segunda
// lectura del mismo periodo ya no tiene pendientes.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "CasosDemo.h"
#include "SIICollections/mainwindow/PruebaAgenciaVentana.h"
#include "TiposDemo.h"
#include "host/LibroIva.h"
#include "otherbooks/MensajesLibrosRejilla.h"
#include "submission/EnvioMensaje.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "vb/Variant.h"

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
  std::set<std::string> presentados;  // medios de los cobros o pagos presentados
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
    presentados.insert(Elemento(g.xml, "Medio"));
  }
  // La demostración cobra y paga por transferencia y por talón: los dos medios llegan.
  if (caja) EXPECT_EQ(presentados, (std::set<std::string>{"01", "02"}));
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

// El libro 3 lleva sus propios tipos (envío y recepción de bienes para trabajos); las entregas y
// adquisiciones intracomunitarias ordinarias son de emitidas (exentas E5) y recibidas (clave 09).
// Se presente antes el libro 3 o los libros 0 y 1, cada una llega a su libro de la agencia, una vez.
class OrdenLibrosIntracomunitariasE2e : public prueba::PruebaAgenciaVentana,
                                        public ::testing::WithParamInterface<bool> {
protected:
  void SetUp() override {
    PruebaAgenciaVentana::SetUp();
    Preparar(2025, 4);
  }
  // Facturas del libro (por número) con líneas de ese tipo y letra.
  static std::set<std::string> DelTipo(const std::string& tipo, const std::string& letra) {
    std::set<std::string> r;
    hosttable::HostTable t;
    EXPECT_TRUE(t.Open(libroiva::Ruta(ElPrograma().CarpetaDatos, "01")));
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
      auto campo = [&](int16_t n) { return vb::Trim(vb::CStr(t.Field(n))); };
      if (campo(libroiva::kTipoImpuesto) != tipo || campo(libroiva::kLetra) != letra) continue;
      r.insert(letra == "R" ? campo(libroiva::kSerie) + " " + campo(libroiva::kFacturaExtendida)
                            : campo(libroiva::kFactura));
    }
    return r;
  }
  // Cuántas veces guarda la agencia cada número en ese libro.
  std::map<std::string, int> EnLaAgencia(const char* libro) {
    std::map<std::string, int> r;
    for (const auto& g : agencia_->simulador.Almacen().Registros("aeat", libro, demo_.nifIva)) ++r[vb::Trim(g.numSerie)];
    return r;
  }
};

TEST_P(OrdenLibrosIntracomunitariasE2e, CadaOperacionEnSuLibroEnCualquierOrden) {
  FrmSII& v = Abrir(false);
  const bool tresPrimero = GetParam();
  if (tresPrimero) Presentar(v, 3, "01/01/25", "31/12/25");
  Presentar(v, 0, "01/01/25", "31/12/25");
  Presentar(v, 1, "01/01/25", "31/12/25");
  if (!tresPrimero) Presentar(v, 3, "01/01/25", "31/12/25");

  const std::set<std::string> entregas = DelTipo(demo::CodigosIva().entregaUe, "R");
  const std::set<std::string> adquisiciones = DelTipo(demo::CodigosIva().adquisicionUe, "S");
  const std::set<std::string> envios = DelTipo(demo::kTipoEnvioTrabajosUe, "R");
  const std::set<std::string> recepciones = DelTipo(demo::kTipoRecepcionTrabajosUe, "S");
  ASSERT_FALSE(entregas.empty());
  ASSERT_FALSE(adquisiciones.empty());
  ASSERT_EQ(envios.size(), 1u);
  ASSERT_EQ(recepciones.size(), 1u);
  const auto emitidas = EnLaAgencia("FacturasEmitidas");
  const auto recibidas = EnLaAgencia("FacturasRecibidas");
  const auto intracomunitarias = EnLaAgencia("OperacionesIntracomunitarias");
  for (const std::string& n : entregas) {
    EXPECT_EQ(emitidas.count(n) ? emitidas.at(n) : 0, 1) << n;
    EXPECT_EQ(intracomunitarias.count(n), 0u) << n;
  }
  for (const std::string& n : adquisiciones) {
    EXPECT_EQ(recibidas.count(n) ? recibidas.at(n) : 0, 1) << n;
    EXPECT_EQ(intracomunitarias.count(n), 0u) << n;
  }
  // Las operaciones propias del libro 3 sólo están en él.
  EXPECT_EQ(intracomunitarias.size(), 2u);
  for (const std::set<std::string>* s : {&envios, &recepciones})
    for (const std::string& n : *s) EXPECT_EQ(emitidas.count(n) + recibidas.count(n), 0u) << n;
  for (const std::string& n : recepciones) EXPECT_EQ(intracomunitarias.count(n) ? intracomunitarias.at(n) : 0, 1) << n;
  // El envío, con el número con que se presentaría en emitidas (serie y extendido, sin la serie dos veces).
  for (const std::string& n : envios) EXPECT_EQ(intracomunitarias.count(n) ? intracomunitarias.at(n) : 0, 1) << n;
}

INSTANTIATE_TEST_SUITE_P(Orden, OrdenLibrosIntracomunitariasE2e, ::testing::Bool(),
                         [](const auto& i) { return std::string(i.param ? "LibroTresPrimero" : "LibroTresDespues"); });

INSTANTIATE_TEST_SUITE_P(Libros, LibrosRejillaE2e,
                         ::testing::Values(CasoLibro{3, false, "OperacionesIntracomunitarias"},
                                           CasoLibro{5, true, "CobrosEmitidas"},
                                           CasoLibro{6, true, "PagosRecibidas"}),
                         [](const auto& i) { return "Libro" + std::to_string(i.param.libro); });

INSTANTIATE_TEST_SUITE_P(Libros, BajaLibroRejillaE2e,
                         ::testing::Values(CasoLibro{3, false, "OperacionesIntracomunitarias"}),
                         [](const auto& i) { return "Libro" + std::to_string(i.param.libro); });

}  // namespace
