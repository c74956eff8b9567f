// Ventana de conciliación sin toolkit, con el puerto de interfaz guionizado: la carga, la pregunta
// de los incorrectos antes de cada botón, una conciliación sobre un fichero de respuesta con sus
// dos listas, los listados y las dos correcciones, y las conciliaciones que no llegan a leer nada.
#include "reconciliation/CambiosFra.h"

#include <optional>

#include "support/UiQueMira.h"
#include "ui/ScriptedUi.h"

#include "DLLGCol/EstadoLibreria.h"
#include "DLLGCol/transport/DetalleConciliacion.h"
#include "DLLGCol/transport/Endpoints.h"
#include "DLLGCol/transport/SiiConsultas.h"
#include "DLLGCol/transport/SiiUtil.h"
#include "SIICollections/DLLGCol/queries/RespuestasPrueba.h"
#include "SIICollections/common/PruebaPrograma.h"
#include "SIICollections/host/LibroIvaPrueba.h"
#include "SIICollections/reconciliation/ConciliacionPrueba.h"
#include "common/Configuracion.h"
#include "common/ConfiguracionTipos.h"
#include "common/Programa.h"
#include "submission/EstadoEnvio.h"
#include "vb/Texto.h"

namespace {

using namespace conciliacion;
using namespace libroiva;
using prueba::Emitida;

class CambiosFraTest : public prueba::PruebaConPrograma {
protected:
  void SetUp() override {
    PruebaConPrograma::SetUp();
    prueba::PrepararLibreriaIva(Home().Unir("sii") + "/");
    AbrirEmpresa("01", "B12345674");
    Programa& p = ElPrograma();
    p.NombreFiscalEmpresa = "EMPRESA DEMO";
    p.EsEmpresaIVA = true;
    p.RegimenSeleccionado = 1;
    p.CarpetaSII = Home().Unir("sii") + "/";
    p.TiposCargados = true;  // los tipos ya están en las listas
    for (int i = 0; i < 300; ++i) tipos_.tiposigic(kListaExcluidos).AddItem("tipo");
    libro_ = Ruta(p.CarpetaDatos, "01");
  }
  void TearDown() override {
    ventana_.reset();
    VxSIIGCol::ReiniciarEstado();
    PruebaConPrograma::TearDown();
  }
  // Las clases de la librería enlazada con la prueba, sin registro.
  static std::shared_ptr<vb::Dispatch> Crear(const std::string& nombre) {
    if (nombre == "VxSIIGCol.SiiConsultas") return std::make_shared<VxSIIGCol::SiiConsultas>();
    if (nombre == "VxSIIGCol.DetalleConsultas") return std::make_shared<VxSIIGCol::DetalleConsultas>();
    if (nombre == "VxSIIGCol.DetalleConciliacion") return std::make_shared<VxSIIGCol::DetalleConciliacion>();
    if (nombre == "VxSIIGCol.DetalleConciliacionIVA") return std::make_shared<VxSIIGCol::DetalleConciliacionIVA>();
    return std::make_shared<VxSIIGCol::SiiUtil>();
  }
  CambiosFra& Ventana() {
    ventana_ = std::make_unique<CambiosFra>(&tipos_, false, Crear);
    ventana_->Form_Load();
    return *ventana_;
  }
  // Respuesta de la Agencia guardada en un fichero con nombre acabado en "Xml".
  std::string Respuesta(const std::vector<respuestas::Registro>& registros) {
    const std::string ruta = Home().Unir("Respuesta_consulta.Xml");
    prueba::EscribirFichero(ruta, respuestas::RespuestaAeat(registros));
    return ruta;
  }
  static respuestas::Registro Agencia(const std::string& numero, const std::string& base = "100.00") {
    respuestas::Registro r;
    r.numSerie = numero;
    r.fecha = "10-01-2026";
    r.nif = "B11111111";
    r.base = base;
    return r;
  }
  static std::vector<std::string> Columna(const ListaIncidencias& l, size_t k) {
    std::vector<std::string> v;
    for (const auto& f : l.filas) v.push_back(f[k]);
    return v;
  }

  ConfiguracionTipos tipos_;
  std::string libro_;
  std::unique_ptr<CambiosFra> ventana_;
};

TEST_F(CambiosFraTest, LaCargaEligeElMesYElAnioEnCursoYLaBarraSegunElAjusteDeDesarrollo) {
  reloj->Poner(vb::Fecha::Desde(2026, 12, 3));
  CambiosFra& v = Ventana();
  EXPECT_EQ(v.Combo1[0].texto, "Emitidas");
  EXPECT_EQ(v.Combo1[1].texto, "12");
  EXPECT_EQ(v.Combo1[2].elementos.front(), "2017");
  EXPECT_EQ(v.Combo1[2].texto, "2026");
  EXPECT_TRUE(v.Combo1[3].elementos.empty());
  ASSERT_EQ(v.Toolbar1[1].size(), 2u);
  EXPECT_EQ(v.Toolbar1[1][1].consejo, "Imprimir Resultado");

  UtilidadesHost().SaveSetting("DepDesarrollo", "1", "", "SII");
  reloj->Poner(vb::Fecha::Desde(2026, 1, 3));
  CambiosFra& d = Ventana();
  EXPECT_EQ(d.Combo1[1].texto, "01");
  ASSERT_EQ(d.Toolbar1[1].size(), 3u);
  EXPECT_EQ(d.Toolbar1[1][2].id, 13);
  EXPECT_EQ(d.Toolbar1[1][2].consejo, "Importar Manualmente");

  // Anchos: la última columna visible de cada lista se lleva lo que queda.
  const auto a1 = CambiosFra::AnchosListView1(10000);
  EXPECT_DOUBLE_EQ(a1[6], 2800);
  EXPECT_DOUBLE_EQ(a1[7], 0);
  EXPECT_DOUBLE_EQ(CambiosFra::AnchosListView2(10000)[5], 10000 - 5200 - 1250);
}

TEST_F(CambiosFraTest, LaOrdenAbreUnaVentanaNuevaYaCargadaSoloConInterfaz) {
  EXPECT_FALSE(AbrirCambiosFra(&tipos_, false));
  MedidorProgreso principal;
  ElPrograma().PictureProgreso = &principal;
  int vistas = 0;
  InstalarVentanaConciliacion([&](CambiosFra& v) {
    ++vistas;
    EXPECT_EQ(v.Combo1[0].texto, "Emitidas");
    ElPrograma().PictureProgreso = &v.Picture1;  // como hace una conciliación
  });
  EXPECT_TRUE(AbrirCambiosFra(&tipos_, false));
  InstalarVentanaConciliacion(nullptr);
  EXPECT_EQ(vistas, 1);
  // Cerrada la ventana, el indicador vuelve a la principal.
  EXPECT_EQ(ElPrograma().PictureProgreso, &principal);
  ElPrograma().PictureProgreso = nullptr;
}

TEST_F(CambiosFraTest, LosIncorrectosDelLibroYPeriodoSePreguntanAntesDeCadaBoton) {
  prueba::EscribirTablaEstado({{"EMITIDAS", "ID1", "01", "INCORRECTO"},
                               {"EMITIDAS", "ID2", "01", "CORRECTO"},
                               {"RECIBIDAS", "ID3", "01", "INCORRECTO"}});
  CambiosFra& v = Ventana();
  v.ListView1.Añadir(1);
  v.ListView1.Añadir(2);
  v.ListView1.marcadas = {true, false};

  ui->EsperarCaja(ui::vbNo, "Hay 1 registros como incorrectos en este periodo y libro");
  v.Toolbar1_ButtonClick(0, 17);
  EXPECT_EQ(v.ListView1.marcadas, (std::vector<bool>{true, false}));
  ui->EsperarCaja(ui::vbYes, "¿Deasea continuar con la conciliación?");
  v.Toolbar1_ButtonClick(0, 17);
  EXPECT_EQ(v.ListView1.marcadas, (std::vector<bool>{false, true}));
  // Un botón desconocido sólo pregunta.
  ui->EsperarCaja(ui::vbYes, "Hay 1 registros");
  v.Toolbar1_ButtonClick(0, 99);
  EXPECT_EQ(v.ListView1.marcadas, (std::vector<bool>{false, true}));
  // F12 con una tecla de modificación no hace nada; otro periodo sin incorrectos no pregunta.
  v.Form_KeyDown(123, 1);
  v.Combo1[1].Elegir(1);
  v.Toolbar1_ButtonClick(0, 17);
  EXPECT_EQ(v.ListView1.marcadas, (std::vector<bool>{true, false}));
  EXPECT_FALSE(ui->Pendientes());
}

// Libro de enero: 001 casa, 002 con otra base en la Agencia, 003 presentada en el libro sin estar
// en la Agencia ni en la tabla de estado, 004 sin periodo en el libro; la Agencia tiene además 009.
TEST_F(CambiosFraTest, ConciliaUnFicheroDeRespuestaListaImprimeAjustaYDevuelveAPendientes) {
  prueba::EscribirLibroIva(libro_, {
      Emitida("001").Con(kIdSii, "ID1").Con(kPresentacion, "01"),
      Emitida("002").Con(kIdSii, "ID2").Con(kPresentacion, "01"),
      Emitida("003").Con(kIdSii, "ID3").Con(kPresentacion, "01"),
      Emitida("004").Con(kIdSii, "ID4"),
  });
  prueba::EscribirTablaEstado({{"EMITIDAS", "ID1", "01", "CORRECTO"},
                               {"EMITIDAS", "ID2", "01", "CORRECTO"},
                               {"EMITIDAS", "ID4", "01", "CORRECTO"}});
  const std::string ruta = Respuesta({Agencia("A 001"), Agencia("A 002", "50.00"), Agencia("A 004"), Agencia("A 009")});
  CambiosFra& v = Ventana();
  v.Conciliando = "antes";
  ui->EsperarValor(ruta, "Emitidas").EsperarCaja(ui::vbOK, "Conciliación finalizada");
  v.Form_KeyDown(123, 0);  // F12: el fichero elegido, sin botón 13 en la barra
  EXPECT_FALSE(ui->Pendientes());

  // Lado del libro: la base distinta y la presentada que la Agencia no tiene, con su
  // identificador; después, la que falta en la tabla de estado.
  EXPECT_EQ(Columna(v.ListView1, 0), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(Columna(v.ListView1, 3), (std::vector<std::string>{"002", "003", "A 003"}));
  EXPECT_EQ(v.ListView1.filas[0][6], "BASE NO COINCIDE CON LAS DE HACIENDA");
  EXPECT_EQ(v.ListView1.filas[1][6], "NO está en Hacienda pero tiene periodo en el libro de IVA/IGIC");
  EXPECT_EQ(vb::Left(v.ListView1.filas[2][6], 51), "La factura está en libro de impuesto con periodo 01");
  EXPECT_EQ(Columna(v.ListView1, 7), (std::vector<std::string>{"ID2", "ID3", "ID3"}));
  // Lado de la Agencia: la que el libro tiene sin periodo y la que no tiene.
  EXPECT_EQ(Columna(v.ListView2, 2), (std::vector<std::string>{"A 004", "A 009"}));
  EXPECT_EQ(v.ListView2.filas[0][5],
            "LA FACTURA ESTÁ EN HACIENDA CON PERIODO 01 PERO EN VELMORIX ESTA SIN PERIODO DE PRESENTACIÓN");
  EXPECT_EQ(v.ListView2.filas[1][5], "NO ENCONTRADA EN EL LIBRO IVA/IGIC DE VELMORIX");
  EXPECT_EQ(v.Conciliando, "");
  EXPECT_FALSE(ElPrograma().ColeccionIVA01);
  EXPECT_EQ(VxSIIGCol::ColeccionConciliacion().Count(), 0);
  EXPECT_FALSE(LeerConfiguracion("EMITIDAS", "B12345674\\Conciliacion\\01\\", "", "SII").empty());

  // Listados: el número de fila y las celdas visibles, sin el identificador.
  v.Toolbar1_ButtonClick(1, 25);
  ASSERT_EQ(ui->listados.size(), 2u);
  EXPECT_EQ(ui->listados[0].titulo,
            "Documentos en Velmorix que no concilian con los documentos presentados en la Agencia Tributaria ");
  ASSERT_EQ(ui->listados[0].filas.size(), 3u);
  EXPECT_EQ(ui->listados[0].filas[0].size(), 7u);
  EXPECT_EQ(ui->listados[0].filas[2][0], "3");
  EXPECT_EQ(ui->listados[0].cabeceras.back(), "INFORMACIÓN ADICIONAL");
  EXPECT_EQ(ui->listados[1].filas.size(), 2u);
  EXPECT_EQ(ui->listados[1].subtitulo, "EMPRESA DEMO");

  // El periodo de la Agencia, en las líneas de 004.
  ui->EsperarCaja(ui::vbYes, "¿Deasea ajustar").EsperarCaja(ui::vbOK, "Periodos ajustados en 1 registros");
  v.Toolbar1_ButtonClick(0, 76);
  EXPECT_EQ(prueba::ColumnaLibro(libro_, kPresentacion), (std::vector<std::string>{"01", "01", "01", "01"}));

  // 002 y 003 marcadas: sin registro de estado y sin periodo en el libro.
  v.ListView1.marcadas = {true, false, true};
  ui->EsperarCaja(ui::vbOK, "Facturas marcadas para subir al SII.");
  v.Command1_Click(0);
  EXPECT_EQ(prueba::ColumnaLibro(envio::RutaTablaEstado(), envio::kId), (std::vector<std::string>{"ID1", "ID4"}));
  EXPECT_EQ(prueba::ColumnaLibro(libro_, kPresentacion), (std::vector<std::string>{"01", "", "", "01"}));
  EXPECT_EQ(v.ListView1.marcadas, std::vector<bool>(3, false));

  // Otra conciliación empieza con las listas vacías.
  ui->EsperarValor(Respuesta({Agencia("A 001")}), "Emitidas").EsperarCaja(ui::vbOK, "Conciliación finalizada");
  v.Form_KeyDown(123, 0);
  EXPECT_EQ(Columna(v.ListView2, 2), std::vector<std::string>{});
  v.Command1_Click(1);
  EXPECT_TRUE(v.cerrada);
}

TEST_F(CambiosFraTest, SinRespuestaQueLeerNoSeLeeElLibroNiSeEnviaNada) {
  prueba::EscribirLibroIva(libro_, {Emitida("001").Con(kIdSii, "ID1").Con(kPresentacion, "01")});
  prueba::EscribirTablaEstado({});
  CambiosFra& v = Ventana();
  const std::string kFallo = "Ha ocurrido un error al consultar el fichero de Hacienda, intentelo de nuevo";
  for (const std::string elegido : {std::string(), std::string("  "), Home().Unir("respuesta.txt")}) {
    ui->EsperarValor(elegido).EsperarCaja(ui::vbOK, kFallo);
    v.Form_KeyDown(123, 0);
    EXPECT_TRUE(v.ListView1.filas.empty());
    EXPECT_EQ(VxSIIGCol::ColeccionConciliacion().Count(), 0);
  }
  // La consulta no se puede escribir (la carpeta de trabajo es un fichero): ni envío ni lectura.
  prueba::EscribirFichero(Home().Unir("bloqueo"), "x");
  VxSIIGCol::Estado().RutaSii = Home().Unir("bloqueo") + "/";
  ElPrograma().RutaXmlGenerado = "de-otra-orden.xml";
  ui->EsperarCaja(ui::vbOK).EsperarCaja(ui::vbOK, kFallo);
  v.Toolbar1_ButtonClick(1, 90);
  EXPECT_FALSE(envio::ElEstadoEnvio().SiiUtilCompartido);
  EXPECT_EQ(v.RutaRespuesta, "");
  EXPECT_FALSE(v.relojDeArena);
  EXPECT_FALSE(ui->Pendientes());
}

TEST_F(CambiosFraTest, LasRecibidasEligenElModoDeFechaYLasEmitidasNoLoTocan) {
  prueba::EscribirLibroIva(libro_, {});
  prueba::EscribirTablaEstado({});
  struct Caso {
    const char* fechaPresentacion;
    int libro;
    bool antes, despues;
  } casos[] = {{"4", 1, false, true}, {"3", 1, true, false}, {"4", 0, false, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.fechaPresentacion) + " libro " + std::to_string(c.libro));
    GrabarConfiguracion("Fechapresentacion", c.fechaPresentacion, "B12345674", "SII");
    ElPrograma().FechaGrabacionActiva = c.antes;
    CambiosFra& v = Ventana();
    v.Combo1[0].Elegir(c.libro);
    ui->EsperarValor(Respuesta({})).EsperarCaja(ui::vbOK, "Conciliación finalizada");
    v.Form_KeyDown(123, 0);
    EXPECT_EQ(ElPrograma().FechaGrabacionActiva, c.despues);
    EXPECT_FALSE(ui->Pendientes());
  }
}

}  // namespace

namespace {

// Tras conciliar emitidas el usuario cambia la lista a recibidas: el ajuste de periodos y la
// preparación siguen actuando sobre emitidas, el libro de las filas que se ven.
TEST_F(CambiosFraTest, AjusteYPreparacionActuanSobreElLibroConciliadoNoElDeLaLista) {
  prueba::EscribirLibroIva(libro_, {
      Emitida("001").Con(kIdSii, "ID1").Con(kPresentacion, "01"),
      Emitida("002").Con(kIdSii, "ID2").Con(kPresentacion, "01"),
      Emitida("004").Con(kIdSii, "ID4"),
  });
  prueba::EscribirTablaEstado({{"EMITIDAS", "ID1", "01", "CORRECTO"}, {"EMITIDAS", "ID2", "01", "CORRECTO"}});
  const std::string ruta = Respuesta({Agencia("A 001"), Agencia("A 002", "50.00"), Agencia("A 004")});
  CambiosFra& v = Ventana();
  ui->EsperarValor(ruta, "Emitidas").EsperarCaja(ui::vbOK, "Conciliación finalizada");
  v.Form_KeyDown(123, 0);
  ASSERT_EQ(Columna(v.ListView1, 3), std::vector<std::string>{"002"});
  ASSERT_EQ(Columna(v.ListView2, 2), std::vector<std::string>{"A 004"});
  v.Combo1[0].Elegir(1);  // "Recibidas"
  EXPECT_EQ(v.LibroConciliado(), "Emitidas");

  ui->EsperarCaja(ui::vbYes, "¿Deasea ajustar").EsperarCaja(ui::vbOK, "Periodos ajustados en 1 registros");
  v.Toolbar1_ButtonClick(0, 76);
  EXPECT_EQ(prueba::ColumnaLibro(libro_, kPresentacion), (std::vector<std::string>{"01", "01", "01"}));

  v.ListView1.marcadas = {true};
  ui->EsperarCaja(ui::vbOK, "Facturas marcadas para subir al SII.");
  v.Command1_Click(0);
  EXPECT_EQ(prueba::ColumnaLibro(envio::RutaTablaEstado(), envio::kId), std::vector<std::string>{"ID1"});
  EXPECT_EQ(prueba::ColumnaLibro(libro_, kPresentacion), (std::vector<std::string>{"01", "", "01"}));
}

}  // namespace

namespace {

using prueba::UiQueMira;

// "Conciliación finalizada" sale sobre las listas ya pintadas: la interfaz se repinta con ellas
// llenas antes de la caja (antes se veían vacías hasta cerrarla).
TEST_F(CambiosFraTest, LasListasSePintanLlenasAntesDelAvisoDeFin) {
  auto mira = std::make_shared<UiQueMira>();
  mira->alInesperado = [](const std::string& t) { ADD_FAILURE() << t; };
  ui = mira;
  ui::EstablecerUi(ui);
  prueba::EscribirLibroIva(libro_, {Emitida("001").Con(kIdSii, "ID1").Con(kPresentacion, "01")});
  prueba::EscribirTablaEstado({{"EMITIDAS", "ID1", "01", "CORRECTO"}});
  const std::string ruta = Respuesta({Agencia("A 001", "50.00"), Agencia("A 009")});
  CambiosFra& v = Ventana();
  size_t pintadas1 = 0, pintadas2 = 0;
  v.alRepintar = [&] {
    pintadas1 = v.ListView1.filas.size();
    pintadas2 = v.ListView2.filas.size();
  };
  std::optional<std::pair<size_t, size_t>> alAvisar;
  mira->alMostrar = [&](const ui::Caja& c) {
    if (c.texto == "Conciliación finalizada") alAvisar = std::make_pair(pintadas1, pintadas2);
  };
  ui->EsperarValor(ruta, "Emitidas").EsperarCaja(ui::vbOK, "Conciliación finalizada");
  v.Form_KeyDown(123, 0);
  ASSERT_TRUE(alAvisar);
  EXPECT_EQ(*alAvisar, std::make_pair(size_t{1}, size_t{1}));
}

}  // namespace
