// El despachador de órdenes: cada número llega a su operación (o dice que no está), el prólogo y
// la cola comunes, los rechazos sin cola y los errores en pantalla y en desatendido.
#include <gtest/gtest.h>

#include "SIICollections/mainwindow/VentanaPrueba.h"
#include "SIICollections/views/VistasPrueba.h"
#include "common/Configuracion.h"
#include "commands/DespachadorOrdenes.h"
#include "commands/GeneracionEnvio.h"
#include "submission/EstadoEnvio.h"
#include "vb/VbError.h"
#include "views/ConsultasRegistro.h"
#include "views/DetallesFila.h"

namespace prueba {
namespace {

using namespace ventana;

class DespachadorOrdenesTest : public PruebaVentana {
protected:
  // Operaciones que sólo apuntan su nombre.
  OperacionesOrdenes Apuntadoras() {
    OperacionesOrdenes o;
    auto apunta = [this](const char* n) { return [this, n](FrmSII&) { llamadas.push_back(n); }; };
    o.configuracion = apunta("configuracion");
    o.importarEmitidas = apunta("importarEmitidas");
    o.cargarCobrosMetalico = apunta("cargarCobrosMetalico");
    o.leerDatosLibro = [this](FrmSII& v) {
      llamadas.push_back("leerDatosLibro");
      v.FX1.Rows(4);
    };
    o.buscarEnPendientes = apunta("buscarEnPendientes");
    o.mostrarBuscar = apunta("mostrarBuscar");
    o.detalleFacturaEmitida = apunta("detalleFacturaEmitida");
    o.verDetallesFila = apunta("verDetallesFila");
    o.consultas = apunta("consultas");
    o.cambiosFra = apunta("cambiosFra");
    o.informePeriodoSII = [this](const std::string& l) { llamadas.push_back("informe " + l); };
    o.borrarPeriodoIdSIISeleccion = [this](FrmSII& v) {
      llamadas.push_back(v.menuLateralHabilitado[3] ? "borrar con menú" : "borrar");
    };
    o.generarYEnviar = apunta("generarYEnviar");
    o.peticionSoporte = [this](const std::string& c, const std::string& prod) { llamadas.push_back("soporte " + c + " " + prod); };
    return o;
  }

  FrmSII& AbrirCon(std::shared_ptr<DespachadorOrdenes> d, bool igic = false) {
    PuertosFrmSII p = Puertos(igic);
    p.ordenes = std::move(d);
    return Abrir(igic, p);
  }

  std::vector<std::string> llamadas;
};

struct Caso {
  int orden;
  int libro;
  int pestana;
  std::string llamada;  // operación esperada ("" ninguna)
};

TEST_F(DespachadorOrdenesTest, CadaOrdenLlegaASuOperacionSegunLibroYPestana) {
  FrmSII& v = AbrirCon(std::make_shared<DespachadorOrdenes>(Apuntadoras()));
  const std::vector<Caso> casos = {
      {12, 0, 0, "configuracion"},       {19, 0, 2, "importarEmitidas"},  {19, 4, 3, "cargarCobrosMetalico"},
      {19, 5, 1, "leerDatosLibro"},      {22, 0, 0, "buscarEnPendientes"}, {22, 0, 2, "mostrarBuscar"},
      {23, 0, 0, "detalleFacturaEmitida"}, {23, 1, 0, "verDetallesFila"},  {23, 0, 5, "verDetallesFila"},
      {48, 0, 0, "generarYEnviar"},      {65, 0, 0, "soporte AS "},        {94, 0, 0, "soporte 99 VelmorixSII"},
      {78, 0, 0, "borrar"},              {0, 0, 0, ""},                    {7, 0, 0, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE("orden " + std::to_string(c.orden));
    llamadas.clear();
    v.Libroregistro.Elegir(c.libro);
    v.pestana = c.pestana;
    v.Text1 = {"01/01/26", "31/12/26"};
    v.esperando = true;
    v.Toolbar1_ButtonClick(c.orden);
    if (c.llamada.empty()) {
      EXPECT_TRUE(llamadas.empty());
    } else {
      EXPECT_EQ(llamadas, std::vector<std::string>{c.llamada});
    }
    EXPECT_FALSE(v.esperando);  // la cola devuelve el puntero normal
    if (c.orden == 19) {
      EXPECT_EQ(v.pestana, 0);
    }
    if (c.orden == 78) {
      EXPECT_TRUE(v.menuLateralHabilitado[3]);
    }
  }
  EXPECT_EQ(v.panel[0], "3 Documentos Pendientes de Enviar");
}

TEST_F(DespachadorOrdenesTest, ImportarUnLibroPorRejillaSinFechasSeRechazaSinCola) {
  FrmSII& v = AbrirCon(std::make_shared<DespachadorOrdenes>(Apuntadoras()));
  for (int libro : {0, 4, 5}) {
    v.Libroregistro.Elegir(libro);
    v.Text1 = {"  ", "31/12/26"};
    v.esperando = true;
    if (libro == 5) ui->EsperarCaja(ui::vbOK, "Fechas incorrectas");
    v.Toolbar1_ButtonClick(19);
    EXPECT_EQ(v.esperando, libro == 5) << libro;  // el rechazo no pasa por la cola
  }
  EXPECT_EQ(llamadas, (std::vector<std::string>{"importarEmitidas", "cargarCobrosMetalico"}));
}

TEST_F(DespachadorOrdenesTest, DireccionesYProgramasSegunElRegimen) {
  struct Web {
    int orden;
    bool igic;
    std::string abierto;
  };
  const std::vector<Web> casos = {
      {112, false, std::string(kSedeAeat) + "/Sede/procedimientoini/G417.shtml"},
      {112, true, std::string(kSedeAtc) + "/tributos/atc/jsf/publico/asistenciaContribuyente/sii/inicio.jsp"},
      {76, false, std::string(kSedeAeat) + "/wlpl/AVAC-CALC/LanzadorCalculadoraPlazos"},
      {113, true, std::string(kWebPrograma) + "/ayudas/programa/sii"},
  };
  for (const Web& c : casos) {
    ElPrograma().RegimenSeleccionado = c.igic ? 2 : 1;
    FrmSII v(Puertos());
    v.Toolbar1_ButtonClick(c.orden);
    ASSERT_FALSE(ui->abiertos.empty());
    EXPECT_EQ(ui->abiertos.back(), c.abierto) << c.orden;
  }
  // Sin el programa de novedades se abre su página, sin caja.
  UtilidadesHost().SaveSetting("directory", Home().Unir("vacia/"), "", "");
  FrmSII v(Puertos());
  v.Toolbar1_ButtonClick(91);
  EXPECT_EQ(ui->abiertos.back(), std::string(kWebPrograma) + "/articulos");
}

// Sin navegador, cada orden que abre una página lo dice con la dirección de esa página.
TEST_F(DespachadorOrdenesTest, UnaPaginaQueNoSeAbreSeDiceConSuDireccion) {
  ui->aperturaCorrecta = false;
  ElPrograma().RegimenSeleccionado = 1;
  for (const auto& [orden, pagina] : std::vector<std::pair<int, std::string>>{
           {112, std::string(kSedeAeat) + "/Sede/procedimientoini/G417.shtml"},
           {76, std::string(kSedeAeat) + "/wlpl/AVAC-CALC/LanzadorCalculadoraPlazos"},
           {113, std::string(kWebPrograma) + "/ayudas/programa/sii"}}) {
    FrmSII v(Puertos());
    ui->EsperarCaja(ui::vbOK, pagina);
    v.Toolbar1_ButtonClick(orden);
    ASSERT_FALSE(ui->cajas.empty());
    EXPECT_NE(ui->cajas.back().texto.find("No se ha podido abrir la página"), std::string::npos) << orden;
  }
}

TEST_F(DespachadorOrdenesTest, OpcionesDeConsultaIgualEn47Y133YCancelarNoPasaPorLaCola) {
  FrmSII& v = AbrirCon(std::make_shared<DespachadorOrdenes>(Apuntadoras()));
  auto elegir = [](int n) {
    return [n](ui::Formulario& f) {
      EXPECT_EQ(f.campos.size(), 8u);
      EXPECT_EQ(f.campos[0].valor, "1");
      EXPECT_EQ(f.campos[1].tipo, 31);
      for (size_t i = 0; i < f.campos.size(); ++i) f.campos[i].valor = static_cast<int>(i) + 1 == n ? "1" : "0";
      return true;
    };
  };
  ElPrograma().RegimenSeleccionado = 2;
  ui->EsperarFormulario(elegir(2), "Seleccione opción");
  v.Toolbar1_ButtonClick(47);
  ui->EsperarFormulario(elegir(8), "Seleccione opción");
  v.Toolbar1_ButtonClick(133);
  ui->EsperarFormulario(elegir(3));
  v.Toolbar1_ButtonClick(47);
  EXPECT_EQ(llamadas, (std::vector<std::string>{"cambiosFra", "informe RECIBIDAS"}));
  EXPECT_EQ(ui->abiertos.back(), std::string(kSedeAtc) + "/tributos/ov/seguro/sii/inicio.jsp");
  v.esperando = true;
  ui->EsperarFormulario([](ui::Formulario&) { return false; });
  v.Toolbar1_ButtonClick(133);
  EXPECT_TRUE(v.esperando);
}

TEST_F(DespachadorOrdenesTest, OperacionesQueNoEstanLoDicenEnCajaOEnElRegistroDesatendido) {
  FrmSII& v = AbrirCon(std::make_shared<DespachadorOrdenes>());
  for (int orden : {12, 22, 23, 48, 65, 78}) {
    ui->EsperarCaja(ui::vbOK, "no disponible en esta compilación");
    v.Toolbar1_ButtonClick(orden);
  }
  ElPrograma().ModoAutomatico = true;
  v.Libroregistro.Elegir(1);
  v.Text1 = {"01/01/26", "31/12/26"};
  v.Toolbar1_ButtonClick(19);
  EXPECT_NE(ElPrograma().RegistroEjecucion.Text().find("no disponible en esta compilación: la lectura de este libro"),
            std::string::npos);
}

TEST_F(DespachadorOrdenesTest, ElPrologoNoDejaNadaDeLaOrdenAnterior) {
  FrmSII& v = AbrirCon(std::make_shared<DespachadorOrdenes>(Apuntadoras()));
  Programa& p = ElPrograma();
  p.RutaXmlGenerado = "viejo.xml";
  envio::ElEstadoEnvio().RutaXmlGenerado() = "viejo.xml";
  envio::ElEstadoEnvio().ListaIdsPendientes.Append("ID1\r\n");
  GrabarConfiguracion("Solofichero", "1", p.NifEmpresa, "SII");
  v.Toolbar1_ButtonClick(0);
  EXPECT_TRUE(p.SoloFicheroActivo);
  EXPECT_EQ(p.RutaXmlGenerado, "");
  EXPECT_EQ(envio::ElEstadoEnvio().RutaXmlGenerado(), "");
  EXPECT_EQ(envio::ElEstadoEnvio().ListaIdsPendientes.Text(), "");
  GrabarConfiguracion("Solofichero", "0", p.NifEmpresa, "SII");
  v.Toolbar1_ButtonClick(0);
  EXPECT_FALSE(p.SoloFicheroActivo);
}

TEST_F(DespachadorOrdenesTest, UnErrorSeAvisaYSigueEnPantallaYSeReintentaAcotadoEnDesatendido) {
  OperacionesOrdenes o = Apuntadoras();
  int intentos = 0;
  o.configuracion = [&](FrmSII&) {
    ++intentos;
    vb::Raise(53, "Fichero no encontrado");
  };
  FrmSII& v = AbrirCon(std::make_shared<DespachadorOrdenes>(o));
  ElPrograma().TiposCargados = true;
  ui->EsperarCaja(ui::vbOK, "53\r\n\r\nFichero no encontrado");
  v.Toolbar1_ButtonClick(12);
  EXPECT_EQ(intentos, 1);
  EXPECT_FALSE(ElPrograma().TiposCargados);  // sigue con el paso siguiente

  // En desatendido se reintenta un número acotado de veces y queda dicho qué falló.
  intentos = 0;
  ElPrograma().ModoAutomatico = true;
  v.Toolbar1_ButtonClick(12);
  EXPECT_EQ(intentos, kIntentosDesatendido);
  const std::string errores = ElPrograma().RegistroErrores.Text();
  EXPECT_NE(errores.find("Un error al importar\r\nUn error al importar\r\n"), std::string::npos);
  EXPECT_NE(errores.find("Orden 12, paso 1: error 53. Fichero no encontrado"), std::string::npos);
}

TEST_F(DespachadorOrdenesTest, ActualizarCierraLasTablasAntesDeAcabar) {
  FrmSII& v = AbrirCon(std::make_shared<DespachadorOrdenes>());
  ASSERT_FALSE(ElPrograma().CarpetaDatosGlobales.empty());
  EXPECT_NO_THROW(ElPrograma().FicheroDatosGlobales.RecordCount());
  // Sin el actualizador no hay caja: el programa acaba igual.
  UtilidadesHost().SaveSetting("directory", Home().Unir("vacia/"), "", "");
  v.Toolbar1_ButtonClick(92);
  EXPECT_TRUE(v.cerrado);
  EXPECT_EQ(terminaciones, 1);
  EXPECT_ANY_THROW(ElPrograma().FicheroDatosGlobales.RecordCount());
  EXPECT_TRUE(ui->programas.empty());
}

// El reintento desatendido repite la generación y el envío mientras el mensaje no ha salido; una
// vez enviado, un error posterior no manda otro mensaje con los mismos registros.
TEST_F(DespachadorOrdenesTest, ElReintentoDesatendidoNoReenviaUnMensajeYaEnviado) {
  for (const bool enviaAntesDelError : {false, true}) {
    OperacionesOrdenes o = Apuntadoras();
    int llamadas48 = 0;
    o.generarYEnviar = [&](FrmSII&) {
      ++llamadas48;
      if (enviaAntesDelError) AnotarEnvioEmpezado();
      vb::Raise(5, "Fallo al guardar la respuesta");
    };
    FrmSII& v = AbrirCon(std::make_shared<DespachadorOrdenes>(o));
    ElPrograma().ModoAutomatico = true;
    ElPrograma().RegistroErrores.Clear();
    v.Toolbar1_ButtonClick(48);
    EXPECT_EQ(llamadas48, enviaAntesDelError ? 1 : kIntentosDesatendido) << enviaAntesDelError;
    const std::string errores = ElPrograma().RegistroErrores.Text();
    EXPECT_EQ(errores.find("el mensaje ya se envió; no se repite") != std::string::npos, enviaAntesDelError);
    ElPrograma().ModoAutomatico = false;
  }
}

// Menú y botones laterales: cada entrada llega a su orden por el despachador.
TEST_F(DespachadorOrdenesTest, MenuYBotonesLateralesLlamanASuOrden) {
  FrmSII& v = AbrirCon(std::make_shared<DespachadorOrdenes>(Apuntadoras()));
  v.Text1 = {"01/01/26", "31/12/26"};
  v.botonesHabilitados.fill(true);
  struct Lateral {
    bool boton;
    int indice;
    std::vector<std::string> llamadas;
  };
  const std::vector<Lateral> casos = {
      {true, 0, {"importarEmitidas"}}, {true, 1, {"generarYEnviar"}}, {true, 2, {"buscarEnPendientes"}},
      {true, 3, {"borrar"}},           {true, 7, {}},                 {true, 10, {"cambiosFra"}},
      {false, 12, {"configuracion"}},  {false, 13, {}},               {false, 14, {}},
  };
  for (const Lateral& c : casos) {
    SCOPED_TRACE(c.indice);
    llamadas.clear();
    v.Libroregistro.Elegir(0);
    v.pestana = 0;
    GrabarConfiguracion("Solofichero", "1", ElPrograma().NifEmpresa, "SII");
    if (c.boton) {
      v.ImageBtnON_Click(c.indice);  // el resaltado hace lo mismo que el botón
    } else {
      v.ImageOff_Click(c.indice);
    }
    EXPECT_EQ(llamadas, c.llamadas);
    // Cada paso por el despachador (salvo el botón 10) relee "Solofichero".
    EXPECT_EQ(ElPrograma().SoloFicheroActivo, c.indice != 10);
    ElPrograma().SoloFicheroActivo = false;
    GrabarConfiguracion("Solofichero", "0", ElPrograma().NifEmpresa, "SII");
  }
  EXPECT_EQ(ui->abiertos.back(), kWebPrograma);  // entrada 13
}


// El despachador de esta compilación sobre la tabla de estados real: las órdenes y las entradas
// del menú de la rejilla llegan a las operaciones de las vistas.
class DespachadorVistasTest : public PruebaVistas {};

TEST_F(DespachadorVistasTest, LasOrdenesLleganALasVistas) {
  Anadir("101", "RECIBIDAS", "CORRECTO", "05", {{8, "F-1"}, {93, "CSV1"}});
  FrmSII& v = *ventana_;
  struct Orden {
    int orden;
    int pestana;
    std::vector<std::string> formularios;  // los que se muestran, en orden; el último se cancela
    int eleccion = 0;                      // opción del formulario de consultas
  };
  const std::vector<Orden> casos = {
      {22, 0, {"Buscar"}},                      // búsqueda en pendientes
      {22, 1, {"Buscar"}},                      // búsqueda en la tabla de estados
      {23, 1, {"Detalles de "}},                // detalles de la fila
      {133, 1, {"Seleccione opción", "Informe para la seguridad social"}, 7},
      {47, 1, {"Seleccione opción", "Informe para la seguridad social"}, 8},
  };
  for (const Orden& c : casos) {
    SCOPED_TRACE("orden " + std::to_string(c.orden));
    ASSERT_EQ(Cargar(1, c.pestana, "05").size(), c.pestana == 0 ? 0u : 1u);
    v.FX1.Row = v.FX1.RowSel = 1;
    for (size_t i = 0; i < c.formularios.size(); ++i) {
      const bool ultimo = i + 1 == c.formularios.size();
      ui->EsperarFormulario(
          [&c, ultimo](ui::Formulario& f) {
            if (ultimo) return false;
            for (size_t k = 0; k < f.campos.size(); ++k)
              f.campos[k].valor = static_cast<int>(k) + 1 == c.eleccion ? "1" : "0";
            return true;
          },
          c.formularios[i]);
    }
    v.Toolbar1_ButtonClick(c.orden);
    EXPECT_NE(ui->registro.back().find(c.formularios.back()), std::string::npos) << ui->registro.back();
  }

  // 78 en "Correcto": el registro de la fila sale de la tabla de estados y la rejilla se recarga.
  ASSERT_EQ(Cargar(1, 1, "05"), std::vector<std::string>{"101"});
  v.Toolbar1_ButtonClick(78);
  EXPECT_TRUE(EstadosDe("101").empty());
  EXPECT_TRUE(Columna(0).empty());
}

TEST_F(DespachadorVistasTest, ElMenuDeLaRejillaLlegaALasConsultas) {
  Anadir("101", "RECIBIDAS", "CORRECTO", "05", {{8, "F-1"}, {93, "CSV1"}});
  Anadir("102", "RECIBIDAS", "INCORRECTO", "05", {{8, "F-2"}, {4, "05/03/2026"}, {1, "B1"}, {94, "1104 NIF no identificado"}});
  FrmSII& v = *ventana_;
  ASSERT_EQ(Cargar(1, 1, "05"), std::vector<std::string>{"101"});
  v.FX1.Row = v.FX1.RowSel = 1;
  v.mnopcion_Click(2);  // CSV de la fila
  EXPECT_EQ(ui->abiertos, std::vector<std::string>{vistas::DireccionCotejoCSV("CSV1")});

  // Fila sin número en la columna 0 y sin ID guardado con ella: el ID se busca por estado, NIF,
  // fecha y número.
  v.FX1.RowData(1, "");
  v.FX1.TextMatrix(1, 0, "INCORRECTO");
  v.FX1.TextMatrix(1, 1, "B1");
  v.FX1.TextMatrix(1, 2, "05/03/2026");
  v.FX1.TextMatrix(1, 8, "F-2");
  ui->EsperarCaja(ui::vbOK, "La Factura Nº: F-2 tiene como error:\r\n1104 NIF no identificado");
  v.mnopcion_Click(3);

  // Entradas que abren su diálogo (se cancela).
  ASSERT_EQ(Cargar(1, 1, "05"), std::vector<std::string>{"101"});
  v.FX1.Row = v.FX1.RowSel = 1;
  ui->EsperarFormulario([](ui::Formulario&) { return false; }, "Modificación Avanzada de Documentos");
  v.mnopcion_Click(1);
  EXPECT_FALSE(ui->Pendientes());
}

// Cobros en metálico: el CSV y el histórico de la cuenta de la fila salen de sus registros de
// control; las que trabajan sobre los cobros calculados no encuentran ninguno en el histórico.
TEST_F(DespachadorVistasTest, ElMenuDeCobrosEnMetalicoLeeSuControl) {
  Anadir("M1", "COBROSMETALICO", "CORRECTO", "0A", {{2, "2025"}, {9, "4300001"}, {93, " CSV-M1 "}, {96, "Alta 2025"}});
  Anadir("M2", "COBROSMETALICO", "CORRECTO", "0A", {{2, "2025"}, {9, "4300002"}});
  FrmSII& v = *ventana_;
  ASSERT_EQ(Cargar(4, 1, "0A").size(), 2u);
  v.FX1.Row = v.FX1.RowSel = 1;
  v.mnopcion_Click(2);
  EXPECT_EQ(ui->abiertos, std::vector<std::string>{vistas::DireccionCotejoCSV("CSV-M1")});
  ui->EsperarCaja(ui::vbOK, "Alta 2025");
  v.mnopcion_Click(4);
  v.FX1.Row = v.FX1.RowSel = 2;  // sin CSV ni histórico
  v.mnopcion_Click(2);
  EXPECT_EQ(ui->abiertos.size(), 1u);
  ui->EsperarCaja(ui::vbOK, "No se ha encontrado histórico para este registro");
  v.mnopcion_Click(4);
  // Ver detalles y ver incidencias buscan la cuenta entre los cobros calculados: en el histórico
  // no hay ninguno y no se dice nada. La baja pregunta antes de nada.
  v.mnopcion_Click(1);
  v.mnopcion_Click(10);
  ui->EsperarCaja(ui::vbNo, "es irreversible");
  v.mnopcion_Click(7);
  EXPECT_FALSE(ui->Pendientes());
}

TEST_F(DespachadorVistasTest, LaEjecucionDesatendidaQuitaLasFilasEnError) {
  FrmSII& v = *ventana_;
  auto d = std::dynamic_pointer_cast<DespachadorOrdenes>(v.Puertos().ordenes);
  ASSERT_TRUE(d && d->Operaciones().quitarFilasError);
  v.Configura_Flex(false, false, false);
  v.FX1.Rows(4);
  v.FX1.TextMatrix(1, 0, "A");
  v.FX1.TextMatrix(2, 0, "B");
  v.FX1.TextMatrix(2, vistas::kColumnaEstadoFila, "ERROR");
  v.FX1.TextMatrix(3, 0, "C");
  d->Operaciones().quitarFilasError(v);
  EXPECT_EQ(Columna(0), (std::vector<std::string>{"A", "C"}));
}

}  // namespace
}  // namespace prueba
