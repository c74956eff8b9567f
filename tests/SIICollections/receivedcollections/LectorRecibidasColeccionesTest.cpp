// El lector por colecciones sobre libros pequeños: el registro de cada factura (cabecera,
// identificación del emisor, fechas, marca de registro previo y rectificada), la clave de la
// colección de pendientes, el tope de registros y la carga (barra, bandera de IVA, reentrada,
// fallos).
#include "receivedcollections/LecturaRecibidasCol.h"

#include <gtest/gtest.h>

#include <functional>

#include "SIICollections/received/LecturaRecibidasPrueba.h"
#include "common/Configuracion.h"
#include "files/Rutas.h"
#include "host/LectorLibroIva.h"
#include "receivedmessages/GeneracionRecibidas.h"
#include "log/LogApi.h"
#include "receivedcollections/RegistrosRecibidas.h"
#include "support/Entorno.h"

namespace {

using namespace libroiva;
using prueba::Recibida;

class VentanaColPrueba : public recibidascol::VentanaRecibidasCol {
public:
  ventana::Rejilla rejilla;
  std::string desde = "01/03/26", hasta = "31/03/26";
  bool selectorVisible = false;
  double ancho = 5000;
  int libro = 1;
  std::vector<std::string> paneles;
  std::function<void(const std::string&)> alPanel;
  ventana::Rejilla& Rejilla() override { return rejilla; }
  std::string PeriodoDesde() const override { return desde; }
  std::string PeriodoHasta() const override { return hasta; }
  bool SoloUnRegimenVisible() const override { return selectorVisible; }
  std::string TipoComunicacion() const override { return "A0 Alta"; }
  void PanelEstado(const std::string& texto) override {
    paneles.push_back(texto);
    if (alPanel) alPanel(texto);
  }
  double AnchoVentana() const override { return ancho; }
  int LibroElegido() const override { return libro; }
};

class LectorRecibidasColecciones : public prueba::PruebaRecibidas {
protected:
  void SetUp() override {
    PruebaRecibidas::SetUp();
    ElPrograma().MaximoEmitidas = "9999";
    ElPrograma().ModoAutomatico = true;  // el informe de incidencias, sin pantalla
  }
  void Cargar(const std::vector<prueba::LineaIva>& lineas) {
    EscribirLibro(lineas);
    recibidascol::LeerRecibidasCol(w, tipos);
  }
  // El registro pendiente de un proveedor y número.
  COLRECIBIDAS& Registro(const std::string& nif, const std::string& numero) {
    return static_cast<COLRECIBIDAS&>(*recibidascol::ColeccionRecibidas().Item(nif + "|" + numero).ComoObjeto());
  }
  std::string Celda(int fila, int col) const { return w.rejilla.TextMatrix(fila, col); }
  VentanaColPrueba w;
};

TEST_F(LectorRecibidasColecciones, CabeceraFechasYMarcaDeRegistroPrevioDelRegistro) {
  GrabarConfiguracion("RegPrevioGGEEoREDEME", "1", ElPrograma().NifEmpresa, "SII");
  Cargar({Recibida("F-1"), Recibida("F-1").Con(kTipoImpuesto, "02")});
  ASSERT_EQ(w.rejilla.Rows(), 2);  // una fila por factura, la rejilla cortada a sus filas
  COLRECIBIDAS& r = Registro("B12345674", "F-1");
  EXPECT_EQ(r.COLREC00ESTADOFACTURA, 0);
  EXPECT_EQ(r.COLREC01PeriodoLiquidacion_Ejercicio, "2026");
  EXPECT_EQ(r.COLREC02PeriodoLiquidacion_Periodo, "03");
  EXPECT_EQ(r.COLREC03IDFactura_IdEmisorNIF, "B76543214");
  EXPECT_EQ(r.COLREC05IDFactura_IdEmisor_Otro_IDType, "2");
  EXPECT_EQ(r.COLREC06IDFactura_IdEmisor_Otro_ID, "");
  EXPECT_EQ(r.COLREC07IDFactura_NumSerieFacturaEmisor, "F-1");
  EXPECT_EQ(r.COLREC09IDFactura_FechaExpedicion_dd_mm_yyyy, vb::Fecha::Desde(2026, 3, 5));
  EXPECT_EQ(r.COLREC20zOPT_FechaOperacion_dd_mm_yyyy, "05/03/2026");
  EXPECT_EQ(r.COLREC34zOPT_RegPrevioGGEEoREDEMEoCompetencia, "1");
  // El ID SII del registro es el de la factura en el libro, y el de la fila.
  EXPECT_FALSE(r.COLREC51IDSii.empty());
  EXPECT_EQ(Celda(1, 32), r.COLREC51IDSii);
  EXPECT_FALSE(r.COLRECIBIDASDetallesdeIVA);
  EXPECT_EQ(w.paneles.back(), "1 Documentos Pendientes de Enviar");
}

// Dos proveedores con el mismo número: los dos llegan a la rejilla y a los pendientes (la clave
// lleva el NIF); una factura sin ninguna fila también deja su registro.
TEST_F(LectorRecibidasColecciones, MismoNumeroDeDosProveedoresYFacturaSinFila) {
  Marca("05", "V");  // tipo marcado para no leerse: la línea no da fila
  Cargar({Recibida("F-1"), Recibida("F-1", "A58818501").Con(kCliente, "40000002").Con(kAsiento, "21"),
          Recibida("F-9").Con(kTipoImpuesto, "05").Con(kAsiento, "22")});
  EXPECT_EQ(w.rejilla.Rows(), 3);
  EXPECT_EQ(recibidascol::PendientesRecibidas(), 3);
  EXPECT_EQ(Registro("A58818501", "F-1").COLREC07IDFactura_NumSerieFacturaEmisor, "F-1");
  EXPECT_EQ(Registro("B12345674", "F-9").COLREC00ESTADOFACTURA, 0);
  EXPECT_EQ(Registro("B12345674", "F-9").COLREC20zOPT_FechaOperacion_dd_mm_yyyy, "");  // sin fila completa
}

// Identificación del emisor por el tipo de identificación, la clave y los países de la fila.
struct CasoEmisor {
  const char* nombre;
  const char* nif;
  const char* paisLinea;
  const char* nifEmisor, *pais, *tipo, *id;
};
class IdentificacionEmisor : public LectorRecibidasColecciones, public ::testing::WithParamInterface<CasoEmisor> {};

TEST_P(IdentificacionEmisor, CamposTresASeis) {
  const CasoEmisor& c = GetParam();
  Cargar({Recibida("F-1", c.nif).Con(kGrupo, kPais, c.paisLinea)});
  ASSERT_EQ(w.rejilla.Rows(), 2);
  COLRECIBIDAS& r = Registro(c.nif, "F-1");
  EXPECT_EQ(r.COLREC03IDFactura_IdEmisorNIF, c.nifEmisor);
  EXPECT_EQ(r.COLREC04zOPT_IDFactura_IdEmisor_Otro_CodigoPais, c.pais);
  EXPECT_EQ(r.COLREC05IDFactura_IdEmisor_Otro_IDType, c.tipo);
  EXPECT_EQ(r.COLREC06IDFactura_IdEmisor_Otro_ID, c.id);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, IdentificacionEmisor,
    ::testing::Values(CasoEmisor{"Nacional", "B12345674", "", "B76543214", "", "2", ""},
                      // Identificador de la UE con tipo 02 y país de la línea extranjero.
                      CasoEmisor{"Intracomunitario", "FR12345678901", "FR", "", "FR", "2", "FR12345678901"},
                      // El mismo sin país en la línea: se queda como nacional.
                      CasoEmisor{"SinPaisEnLaLinea", "FR12345678901", "", "B76543214", "", "2", ""},
                      // Otro identificador (tipo 06): país de la columna 23 y el número sin ceros.
                      CasoEmisor{"OtroIdentificador", "1Z", "", "", "ES", "6", "1Z"}),
    [](const ::testing::TestParamInfo<CasoEmisor>& i) { return std::string(i.param.nombre); });

// Datos de la rectificada: por diferencias (tipo "1", sin importes) o por sustitución (tipo "2",
// con los importes del registro del mismo tipo impositivo).
TEST_F(LectorRecibidasColecciones, RectificadaPorDiferenciasYPorSustitucion) {
  const prueba::LineaIva original = Recibida("F-0").Con(kFechaFactura, "15/02/26").Con(kFechaContable, "16/02/26")
                                        .Con(kGrupo, kFechaGrabacion, "16/02/26").Con(kAsiento, "5");
  Marca("06", "S1");  // rectificativa por sustitución
  Cargar({original,
          Recibida("G-1").Con(kLetra, "G").Con(kRectificadaDua, "F-0" + vb::Chr(11) + "texto").Con(kAsiento, "30"),
          Recibida("S-1").Con(kTipoImpuesto, "06").Con(kRectificadaDua, "F-0").Con(kAsiento, "31")});
  COLRECIBIDAS& g = Registro("B12345674", "G-1");
  EXPECT_EQ(g.COLREC11zOPT_TipoRectificativa, "1");
  EXPECT_EQ(g.COLREC14zOPT_FACT_Rectificadas_NumSerie, "F-0");
  EXPECT_EQ(g.COLREC15zOPT_FACT_Rectificadas_FechaExpedicion_dd_mm_yyyy, vb::Fecha::Desde(2026, 2, 15));
  EXPECT_EQ(g.COLREC16zOPT_Importe_Rectificadas_BASE, 0);
  COLRECIBIDAS& s = Registro("B12345674", "S-1");
  EXPECT_EQ(s.COLREC11zOPT_TipoRectificativa, "2");
  EXPECT_EQ(s.COLREC14zOPT_FACT_Rectificadas_NumSerie, "F-0");
  EXPECT_EQ(s.COLREC15zOPT_FACT_Rectificadas_FechaExpedicion_dd_mm_yyyy, vb::Fecha::Desde(2026, 2, 15));
  EXPECT_EQ(s.COLREC16zOPT_Importe_Rectificadas_BASE, 100);
  EXPECT_EQ(s.COLREC17zOPT_Importe_Rectificadas_CUOTA, 21);
}

// Una factura anterior al SII (primer semestre de 2017 en IVA), leída por colecciones, llega al
// mensaje de recibidas: la columna 8 lleva el número por el que el mensaje la busca en el libro.
TEST_F(LectorRecibidasColecciones, FacturaAnteriorAlSiiLlegaAlMensaje) {
  RegistrarLibreria();
  ElPrograma().NombreFiscalEmpresa = "EMPRESA DEMO SL";
  ElPrograma().EjercicioEmpresa = "2017";
  recibidas::SiiRecibidasCompartido().reset();
  w.desde = "01/05/17";
  w.hasta = "31/05/17";
  Cargar({Recibida("F-1").Con(kSerie, "A").Con(kFacturaExtendida, "FAC-EXT-1").Con(kFechaFactura, "05/05/17")
              .Con(kFechaContable, "10/05/17").Con(kGrupo, kFechaGrabacion, "10/05/17")});
  ASSERT_EQ(w.rejilla.Rows(), 2);
  EXPECT_EQ(Celda(1, 14), "14");
  EXPECT_EQ(Celda(1, 8), "F-1");
  recibidas::VentanaMensajeRecibidas m{w.rejilla, recibidas::kPestanaPendientes, "A0 Alta de facturas/registros",
                                       "Recibidas", {}};
  ASSERT_TRUE(recibidas::GenerarMensajeRecibidas(m, "01/05/17", false));
  const std::string xml = prueba::LeerFichero(rutas::Resolver(ElPrograma().RutaXmlGenerado));
  EXPECT_NE(xml.find(">A F-1</"), std::string::npos) << xml;
  EXPECT_NE(xml.find(">05-05-2017</"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<sii:ImporteTotal>121.00</"), std::string::npos) << xml;
  recibidas::SiiRecibidasCompartido().reset();
}

// El tope de registros ("CantidadFacturasEmitidas") para antes de la factura que lo pasaría.
TEST_F(LectorRecibidasColecciones, TopeDeRegistros) {
  for (const auto& [tope, registros] : {std::pair{"1", 1L}, std::pair{"0", 0L}}) {
    ElPrograma().MaximoEmitidas = tope;
    Cargar({Recibida("F-1"), Recibida("F-2").Con(kAsiento, "21")});
    EXPECT_EQ(recibidascol::PendientesRecibidas(), registros) << tope;
    EXPECT_EQ(w.rejilla.Rows(), registros + 1) << tope;
  }
}

// El tope no corta en silencio: el aviso dice cuántas facturas leídas del libro quedan sin
// procesar.
TEST_F(LectorRecibidasColecciones, ElTopeSeAvisaConLasFacturasQueQuedan) {
  ElPrograma().MaximoEmitidas = "1";
  EscribirLibro({Recibida("F-1"), Recibida("F-2").Con(kAsiento, "21"), Recibida("F-3").Con(kAsiento, "22")});
  recibidascol::Acumuladores acumuladores;
  ValoresLectorLibro periodo(w.desde, w.hasta, 1, &tipos);
  LeerLibroPeriodo("RECIBIDAS", "STGL", acumuladores, periodo);
  ASSERT_EQ(ElPrograma().ColeccionLibroIVA->Count(), 3);
  w.rejilla.Cols(36);
  w.rejilla.Rows(10);
  recibidascol::CrearColeccionRecibidas(w, tipos, acumuladores);
  EXPECT_EQ(recibidascol::PendientesRecibidas(), 1);
  EXPECT_NE(acumuladores[2].Text().find("\tAVISO: SE HA ALCANZADO EL LÍMITE DE 1 FACTURAS DE UNA LECTURA: 2 FACTURAS "
                                        "LEÍDAS DEL LIBRO NO SE HAN PROCESADO"),
            std::string::npos)
      << acumuladores[2].Text();
  // Sin pasar del tope, ningún aviso.
  ElPrograma().MaximoEmitidas = "3";
  recibidascol::SoltarColeccionRecibidas();
  recibidascol::Acumuladores otros;
  recibidascol::CrearColeccionRecibidas(w, tipos, otros);
  EXPECT_EQ(otros[2].Text().find("LÍMITE"), std::string::npos);
}

// Con el selector de régimen a la vista, la lectura de IGIC trata a la empresa como de IGIC y
// después le devuelve su bandera de IVA.
TEST_F(LectorRecibidasColecciones, LaBanderaDeIvaVuelveTrasLaLectura) {
  w.selectorVisible = true;
  ElPrograma().RegimenSeleccionado = 2;
  bool durante = true;
  w.alPanel = [&](const std::string& t) {
    if (t == "Procesando registros a presentar") durante = ElPrograma().EsEmpresaIVA;
  };
  Cargar({Recibida("F-1").Con(kLetra, "T")});
  EXPECT_FALSE(durante);
  EXPECT_TRUE(ElPrograma().EsEmpresaIVA);
  EXPECT_EQ(w.rejilla.Rows(), 2);
}

// Mientras se lee, la ventana atiende sus eventos: una segunda carga que llega entonces no
// empieza encima de la primera.
class RelojReentrante : public vb::RelojFalso {
public:
  using RelojFalso::RelojFalso;
  std::function<void()> alAtender;
  void DoEvents() override {
    RelojFalso::DoEvents();
    if (alAtender) alAtender();
  }
};

TEST_F(LectorRecibidasColecciones, OtraCargaNoEmpiezaMientrasSeLee) {
  auto r = std::make_shared<RelojReentrante>(vb::Fecha::Desde(2026, 6, 30, 12, 0, 0));
  vb::EstablecerReloj(r);
  int segundas = 0;
  r->alAtender = [&] {
    ++segundas;
    recibidascol::LeerRecibidasCol(w, tipos);
  };
  Cargar({Recibida("F-1"), Recibida("F-2").Con(kAsiento, "21")});
  vb::EstablecerReloj(nullptr);
  EXPECT_GT(segundas, 1);
  EXPECT_EQ(std::count(w.paneles.begin(), w.paneles.end(), "Procesando registros a presentar"), 1);
  EXPECT_EQ(w.rejilla.Rows(), 3);
  EXPECT_EQ(recibidascol::PendientesRecibidas(), 2);
}

// Un paso que falla se registra con el número de su paso, va al registro de la ejecución
// desatendida y la carga sigue con el siguiente.
TEST_F(LectorRecibidasColecciones, UnFalloSeRegistraYLaCargaSigue) {
  w.alPanel = [](const std::string& t) {
    if (t == "Procesando registros a presentar") vb::Raise(5, "barra rota");
  };
  Cargar({Recibida("F-1")});
  EXPECT_EQ(w.rejilla.Rows(), 2);
  const std::string registro = prueba::LeerFichero(logapi::RutaRegistro());
  for (const char* parte : {"\"event_code\":\"sii.data.recibidas_collection.load.failed\"",
                            "\"operation\":\"LeerRecibidasCol\",\"line\":350", "automatico=True; regimen_impositivo=1"})
    EXPECT_NE(registro.find(parte), std::string::npos) << registro;
  EXPECT_NE(ElPrograma().RegistroEjecucion.Text().find("Leer Emitidas\t5. barra rota\r\n"), std::string::npos);
}

// Disposición de la rejilla: anchos en proporción a la ventana, títulos y alineaciones.
TEST_F(LectorRecibidasColecciones, DisposicionDeLaRejilla) {
  ElPrograma().MaximoSistema = 7800;
  w.rejilla.Cols(44);
  w.rejilla.Rows(500);
  w.rejilla.TextMatrix(3, 40, "resto");
  recibidascol::ConfiguraFlexRecibidas(w);
  const ventana::Rejilla& g = w.rejilla;
  EXPECT_EQ(ElPrograma().MaximoSistema, 8100);
  EXPECT_EQ(g.Rows(), 8100);
  EXPECT_EQ(g.Cols(), 36);
  const std::pair<int, int> anchos[] = {{0, 0},    {1, 390},  {2, 320},  {3, 795},  {4, 320},  {5, 295},  {13, 385},
                                         {15, 225}, {17, 500}, {18, 305}, {19, 630}, {23, 0},   {28, 0},   {35, 295}};
  for (auto [col, ancho] : anchos) EXPECT_EQ(g.ColWidth(col), ancho) << col;
  EXPECT_EQ(g.TextMatrix(0, 9), "Nº Serie");
  EXPECT_EQ(g.TextMatrix(0, 23), "Pais");
  EXPECT_EQ(g.TextMatrix(0, 32), "idcontrol");
  EXPECT_EQ(g.ColAlignment(2), ventana::Alineacion::Centro);
  EXPECT_EQ(g.ColAlignment(1), ventana::Alineacion::Izquierda);
  EXPECT_EQ(g.ColAlignment(5), ventana::Alineacion::SinFijar);
  // Título de la fecha: por el libro elegido y el ajuste "Fechapresentacion".
  struct {
    int libro;
    const char* ajuste;
    const char* titulo;
  } casos[] = {{1, "4", "Fecha Reg."}, {1, "4.0", "Fecha Reg."}, {1, "40", "Fecha As."}, {1, "3", "Fecha As."},
               {0, "4", "Fecha As."}};
  for (const auto& c : casos) {
    w.libro = c.libro;
    GrabarConfiguracion("Fechapresentacion", c.ajuste, ElPrograma().NifEmpresa, "SII");
    recibidascol::ConfiguraFlexRecibidas(w);
    EXPECT_EQ(g.TextMatrix(0, 2), c.titulo) << c.libro << " " << c.ajuste;
  }
}

// Los registros por su nombre, como los leen los constructores; la clave repetida es el 457.
TEST_F(LectorRecibidasColecciones, RegistrosPorSuNombre) {
  auto r = std::make_shared<COLRECIBIDAS>();
  r->Escribir("colrec07idfactura_numseriefacturaemisor", vb::Variant("A-1"));
  r->Escribir("COLREC09IDFactura_FechaExpedicion_dd_mm_yyyy", vb::Variant(vb::Fecha::Desde(2026, 3, 5)));
  EXPECT_EQ(r->COLREC07IDFactura_NumSerieFacturaEmisor, "A-1");
  EXPECT_EQ(r->Leer("COLREC51IDSii").ComoTexto(), "");
  EXPECT_EQ(r->Clase().Miembros().size(), 55u);  // 54 campos y el alta
  r->Invocar("COLRECADDRECIBIDA", {vb::Variant(std::shared_ptr<vb::Dispatch>(r)), vb::Variant("A-1")});
  EXPECT_EQ(recibidascol::PendientesRecibidas(), 1);
  try {
    r->Invocar("COLRECADDRECIBIDA", {vb::Variant(std::shared_ptr<vb::Dispatch>(r)), vb::Variant("a-1")});
    FAIL() << "clave repetida";
  } catch (const vb::VbError& e) {
    EXPECT_EQ(e.Numero(), 457);
  }
  auto d = std::make_shared<DETRECIBIDAS>();
  d->Escribir("zOPT_Cuenta_IVA_Velmorix", vb::Variant("47200000"));
  EXPECT_EQ(d->zOPT_Cuenta_IVA_Velmorix, "47200000");
  EXPECT_THROW(d->Leer("NoExiste"), vb::VbError);
}

}  // namespace
