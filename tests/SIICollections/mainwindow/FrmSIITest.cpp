// Ventana principal sobre una instalación de demostración: arranque y activación, cierre,
// conmutador de desarrollo, selectores y páginas, pestañas y libro, cambio de estado.
#include <gtest/gtest.h>

#include "SIICollections/mainwindow/VentanaPrueba.h"
#include <filesystem>

#include "common/CodificacionClaves.h"
#include "common/Configuracion.h"
#include "log/LogApi.h"
#include "mainwindow/ColumnasRejilla.h"
#include "mainwindow/DeclaracionVeriFactu.h"
#include "commands/DespachadorOrdenes.h"
#include "common/ProgramasHermanos.h"
#include "common/LecturaVentana.h"
#include "submission/EstadoEnvio.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

using namespace ventana;

namespace prueba {
namespace {

class FrmSIITest : public PruebaVentana {};

std::vector<RegistroEstado> Estados() {
  return {{"EMITIDAS", "CORRECTO", "B11111111", "Cliente Uno", "F-001", "101"},
          {"EMITIDAS", "CORRECTO", "B22222222", "Cliente Dos", "F-002", "102"},
          {"EMITIDAS", "CORRECTO", "B33333333", "Cliente Tres", "F-003", "103"},
          {"EMITIDAS", "INCORRECTO", "B44444444", "Cliente Cuatro", "F-004", "104"},
          {"EMITIDAS", "INCORRECTO", "B55555555", "Cliente Cinco", "F-005", "105"},
          {"EMITIDAS", "ACEPTADOCONERRORES", "B66666666", "Cliente Seis", "F-006", "106"},
          {"EMITIDAS", "ANULADO", "B77777777", "Cliente Siete", "F-007", "107", 100, "1"},
          {"RECIBIDAS", "CORRECTO", "A12345678", "Proveedor Uno", "P-1", "201"}};
}

TEST_F(FrmSIITest, ArrancaConLasListasFijasLosCertificadosElPeriodoYLaBarraDeEstado) {
  GrabarConfiguracion("Certificado", "Otra Empresa SA", demo_.nifIva, "SII");
  FrmSII& v = Abrir();
  EXPECT_EQ(v.Libroregistro.elementos,
            (std::vector<std::string>{"Emitidas", "Recibidas", "B. de Inversión (No Disponible)", "Det. Op. Intracomun.",
                                      "Cobros en Metalico", "Cobros Criterio Caja", "Pagos Criterio Caja",
                                      "Op. de Seguros (No Disponible)", "Ag. Viajes (No Disponible)"}));
  EXPECT_EQ(v.Libroregistro.indice, 0);
  ASSERT_EQ(v.cbcomunicacion.elementos.size(), 5u);
  EXPECT_EQ(v.cbcomunicacion.texto, "A0 Alta de facturas/registros");
  EXPECT_EQ(v.cbcomunicacion.elementos[4], "A6 Modificacion de las devoluciones del IVA de viajeros");
  ASSERT_EQ(v.Cbmeses.elementos.size(), 12u);
  EXPECT_EQ(v.Cbmeses.elementos.front(), "01");
  EXPECT_EQ(v.Cbmeses.texto, "01");  // el reloj de las pruebas está en enero
  EXPECT_FALSE(v.Cbmeses.visible);
  EXPECT_EQ(v.Toolbar1.combo[0].elementos,
            (std::vector<std::string>{"Sin Certificado", "Certificado Demo SL", "Otra Empresa SA"}));
  EXPECT_EQ(v.Cbcertificados.elementos, v.Toolbar1.combo[0].elementos);
  EXPECT_EQ(v.Toolbar1.combo[0].texto, "Otra Empresa SA");
  EXPECT_EQ(v.Cbcertificados.texto, "Otra Empresa SA");
  EXPECT_EQ(libreria->activos.back(), "Otra Empresa SA");
  EXPECT_EQ(libreria->regimenes, std::vector<int32_t>{1});
  EXPECT_EQ(ElPrograma().RegimenSeleccionado, 1);
  EXPECT_EQ(v.ClasesTipoEspeciales, "|I|II|IE|P|PI|PS|");
  EXPECT_EQ(v.EstadosPestanas[2], "INCORRECTO");
  EXPECT_EQ(v.EstadosPestanas[5], "");
  // Reloj en el 15/01/2026 y ejercicio 2026: desde hoy - 8 días hasta hoy.
  EXPECT_EQ(v.Text1[0], "07/01/26");
  EXPECT_EQ(v.Text1[1], "15/01/26");
  EXPECT_EQ(v.panel[0], "0 Documentos Pendientes");
  EXPECT_EQ(v.panel[1], "15/01/2026");
  EXPECT_EQ(v.panel[4], VersionPrograma());
  EXPECT_EQ(v.CmdColecciones, "Usuarios");
  EXPECT_FALSE(v.CmdImportarRespVisible);
  EXPECT_FALSE(v.disposicion["LbCab(0)"].visible);
  EXPECT_TRUE(v.disposicion["LbCab(4)"].visible);
  EXPECT_FALSE(v.SoloUnRegimen.visible);
  // La activación deja "Pendientes" y el juego de importar con sólo el selector de certificado.
  EXPECT_EQ(v.pestana, 0);
  EXPECT_EQ(v.Toolbar1.Juego(), "importar");
  EXPECT_EQ(v.Toolbar1.ComboWidth(), "2400");
  EXPECT_TRUE(v.disposicion["ImageOn(0)"].visible);
  EXPECT_TRUE(ui->cajas.empty());
}

TEST_F(FrmSIITest, PeriodoPorDefectoSegunElDiaYElEjercicio) {
  struct Caso {
    vb::Fecha hoy;
    const char* desde;
    const char* hasta;
  } casos[] = {{vb::Fecha::Desde(2026, 1, 8, 9), "01/01/26", "08/01/26"},
               {vb::Fecha::Desde(2026, 1, 9, 9), "01/01/26", "09/01/26"},
               {vb::Fecha::Desde(2026, 6, 30, 9), "22/06/26", "30/06/26"},
               // Empresa de otro ejercicio que el año en curso: la última semana de su año.
               {vb::Fecha::Desde(2027, 3, 3, 9), "22/12/26", "31/12/26"}};
  for (const Caso& c : casos) {
    reloj->Poner(c.hoy);
    FrmSII v(Puertos());
    v.Form_Load("");
    EXPECT_EQ(v.Text1[0], c.desde) << vb::FormatoFecha(c.hoy, "dd/mm/yyyy");
    EXPECT_EQ(v.Text1[1], c.hasta) << vb::FormatoFecha(c.hoy, "dd/mm/yyyy");
  }
}

TEST_F(FrmSIITest, LineaDeOrdenesAutomaticoYTopeDeFacturas) {
  struct Caso {
    const char* linea;
    bool automatico;
  } casos[] = {{"  automatico ", true}, {"AUTOMATICO", true}, {"AUTOMATICO X", false}, {"", false}};
  for (const Caso& c : casos) {
    ElPrograma().ModoAutomatico = false;
    FrmSII v(Puertos());
    v.Form_Load(c.linea);
    EXPECT_EQ(ElPrograma().ModoAutomatico, c.automatico) << c.linea;
  }
  ElPrograma().ModoAutomatico = false;
  GrabarConfiguracion("Cantidad Facturas", "9000", "", "SII");
  {
    FrmSII v(Puertos());
    v.Form_Load("");
  }
  EXPECT_EQ(LeerConfiguracion("Cantidad Facturas", "", "", "SII"), "8100");
  GrabarConfiguracion("Cantidad Facturas", "8100", "", "SII");
  {
    FrmSII v(Puertos());
    v.Form_Load("");
  }
  EXPECT_EQ(LeerConfiguracion("Cantidad Facturas", "", "", "SII"), "8100");
}

TEST_F(FrmSIITest, EjecucionDesatendidaSinPantallaNiCajas) {
  UtilidadesHost().SaveSetting("ModoComprobacion", "1", "", "");
  ui->EsperarCaja(ui::vbOK, "Registro dll");  // también desatendida
  int corridas = 0;
  ventana::PuertosFrmSII p = Puertos();
  p.ejecucionAutomatica = [&](FrmSII& v) {
    ++corridas;
    EXPECT_FALSE(v.ventanaHabilitada);
    EXPECT_EQ(v.Text1[0], "01/01/26");
    EXPECT_EQ(v.Text1[1], "31/12/26");
  };
  FrmSII v(std::move(p));
  v.Form_Load("AUTOMATICO");
  v.Form_Activate();
  EXPECT_EQ(corridas, 1);
  EXPECT_FALSE(v.ModoComprobacionActivo);  // las cajas "0" y "1" no salen
}

TEST_F(FrmSIITest, CierreGuardaLosAnchosSalvoEnPestanasDePresentadosYCierraLasTablas) {
  AnadirEstados(Estados());
  FrmSII& v = Abrir();
  ASSERT_TRUE(ElPrograma().FicheroDatosGlobales.FileName().size() > 0);
  v.SeleccionarPestana(1);
  v.Form_QueryUnload();
  EXPECT_EQ(LeerConfiguracion("FlexWidth", "", "<nada>", "SII"), "<nada>");
  EXPECT_EQ(terminaciones, 1);
  EXPECT_EQ(ElPrograma().FicheroDatosGlobales.FileName(), "");
  EXPECT_EQ(ElPrograma().FicheroInmuebles.FileName(), "");

  v.SeleccionarPestana(2);
  v.Form_QueryUnload();
  const std::string anchos = LeerConfiguracion("FlexWidth", "", "", "SII");
  EXPECT_EQ(vb::Split(anchos, "|").size(), static_cast<size_t>(kColumnasTrabajo) + 1);
  EXPECT_EQ(anchos.back(), '|');
  EXPECT_EQ(anchos.substr(0, 7), "0|1479|");  // 18960 x 0,078
}

// El conmutador cambia el lector de recibidas de todo el programa: se ve cuando está puesto (o en
// modo desarrollo) y cada cambio pide un Sí.
TEST_F(FrmSIITest, ConmutadorDeDesarrollo) {
  UtilidadesHost().SaveSetting("Zuvek", "2", "Desarrollo", "SII");
  FrmSII& v = Abrir();
  EXPECT_EQ(v.CmdColecciones, "Zuvek T.");
  EXPECT_TRUE(v.CmdColeccionesVisible);
  ui->EsperarCaja(ui::vbNo, "lector de desarrollo");
  v.CmdColecciones_Click();
  EXPECT_EQ(UtilidadesHost().GetSetting("Zuvek", "Desarrollo", "", "SII"), "2");
  ui->EsperarCaja(ui::vbYes, "lector de desarrollo");
  v.CmdColecciones_Click();
  EXPECT_EQ(v.CmdColecciones, "Zuvek T.");
  EXPECT_EQ(UtilidadesHost().GetSetting("Zuvek", "Desarrollo", "", "SII"), "1");
  ui->EsperarCaja(ui::vbYes, "lector habitual");
  v.CmdColecciones_Click();
  EXPECT_EQ(v.CmdColecciones, "Usuarios");
  EXPECT_EQ(UtilidadesHost().GetSetting("Zuvek", "Desarrollo", "", "SII"), "0");
  EXPECT_EQ(ui->cajas.back().botones, ui::vbYesNo);
}

// Los almacenes leen la ventana tal como está cuando la leen, no una copia tomada antes; al
// cerrarse la ventana deja de ser la que leen.
TEST_F(FrmSIITest, LaVentanaAbiertaSeLeeEnElMomento) {
  {
    FrmSII v;
    ventana::LecturaVentana& l = ventana::VentanaAbierta();
    v.Libroregistro.elementos = {"Emitidas", "Recibidas"};
    v.Libroregistro.Elegir(1);
    v.cbcomunicacion.texto = "A1 Modificación";
    v.pestana = 2;
    v.Text1 = {"01/02/26", "28/02/26"};
    v.FX1.Rows(2);
    v.FX1.TextMatrix(1, 8, "F-7");
    EXPECT_EQ(l.IndiceLibro(), 1);
    EXPECT_EQ(l.TextoLibro(), "Recibidas");
    EXPECT_EQ(l.TextoComunicacion(), "A1 Modificación");
    EXPECT_EQ(l.Pestana(), 2);
    EXPECT_EQ(l.InicioPeriodo(), "01/02/26");
    EXPECT_EQ(l.FinPeriodo(), "28/02/26");
    EXPECT_EQ(l.Filas(), 2);
    EXPECT_EQ(l.Celda(1, 8), "F-7");
    EXPECT_EQ(l.Celda(5, 8), "");  // fuera de la rejilla
    l.TextoEstado("Grabando");
    EXPECT_EQ(v.panel[0], "Grabando");
  }
  EXPECT_EQ(ventana::VentanaAbierta().Filas(), 0);
  EXPECT_EQ(ventana::VentanaAbierta().TextoLibro(), "");
}

TEST_F(FrmSIITest, CadaPestanaMuestraSusRegistrosConSuBarraYSuRecuento) {
  AnadirEstados(Estados());
  FrmSII& v = Abrir();
  struct Caso {
    int pestana;
    int filas;
    const char* juego;
    const char* panel;
  } casos[] = {{1, 3, "solo-consulta", "3 Documentos Correcto"},
               {2, 2, "edicion-incorrecto", "2 Documentos Incorrecto"},
               {3, 1, "cambio-estado", "1 Documentos Aceptado con Errores"},
               {4, 1, "solo-consulta", "1 Documentos Anulado"},
               {5, 7, "solo-consulta", "7 Documentos Todas"},
               {0, 0, "importar", "0 Documentos Pendientes"}};
  for (const Caso& c : casos) {
    v.SeleccionarPestana(c.pestana);
    EXPECT_EQ(v.FX1.Rows() - 1, c.filas) << c.pestana;
    EXPECT_EQ(v.Toolbar1.Juego(), c.juego) << c.pestana;
    EXPECT_EQ(v.panel[0], c.panel);
    EXPECT_TRUE(v.Toolbar1.habilitada);
    EXPECT_TRUE(v.pestanasHabilitadas);
  }
  // Presentados: 20 columnas, el ID en la 0 y "ANULADO" en los anulados; en "Todas", el estado.
  v.SeleccionarPestana(4);
  EXPECT_EQ(v.FX1.Cols(), kColumnasPresentados);
  EXPECT_EQ(v.FX1.TextMatrix(1, 0), "ANULADO");
  v.SeleccionarPestana(5);  // ordenada por estado
  EXPECT_EQ(v.FX1.TextMatrix(1, 0), "aceptadoconerrores");
  EXPECT_EQ(v.FX1.TextMatrix(1, 3), "Cliente Seis");
  EXPECT_EQ(v.FX1.TextMatrix(1, 5), "100,00");
  // Trabajo: el ID también en "idcontrol" (columna 32).
  v.SeleccionarPestana(2);
  EXPECT_EQ(v.FX1.Cols(), kColumnasTrabajo);
  EXPECT_EQ(v.FX1.TextMatrix(1, 32), "104");
  // Otro libro, misma pestaña: la barra no cambia, sólo la rejilla.
  v.SeleccionarPestana(1);
  v.ElegirLibro(1);
  EXPECT_EQ(v.FX1.Rows() - 1, 1);
  EXPECT_EQ(v.FX1.TextMatrix(1, 3), "Proveedor Uno");
  EXPECT_EQ(v.Toolbar1.Juego(), "solo-consulta");
}

TEST_F(FrmSIITest, PasoEntrePestanasDePresentadosYMesDelSelector) {
  FrmSII& v = Abrir();
  v.SeleccionarPestana(1);
  EXPECT_EQ(v.Toolbar1.ComboWidth(), "3500,800");
  ASSERT_EQ(v.Toolbar1.combo[1].elementos.size(), 12u);
  EXPECT_EQ(v.Toolbar1.combo[1].texto, "01");
  EXPECT_TRUE(v.PestañasConfiguradas[1]);
  // De "Correcto" a "Anulado" no se instala nada y el mes queda como estaba.
  v.Toolbar1.combo[1].Elegir(5);
  v.SeleccionarPestana(4);
  EXPECT_EQ(v.Toolbar1.combo[1].texto, "06");
  EXPECT_FALSE(v.PestañasConfiguradas[4]);
  // La misma pestaña otra vez: sólo recarga, sin tocar PestañasConfiguradas.
  v.PestañasConfiguradas[3] = true;
  v.SSTab1_Click(4);
  EXPECT_TRUE(v.PestañasConfiguradas[3]);
  // Libro de cobros en metálico: el mes es "0A".
  v.SeleccionarPestana(0);
  v.ElegirLibro(4);
  v.SeleccionarPestana(5);
  EXPECT_EQ(v.Toolbar1.combo[1].elementos, std::vector<std::string>{"0A"});
  EXPECT_EQ(v.Toolbar1.combo[1].texto, "0A");
}

TEST_F(FrmSIITest, BarraDeBotonesPorPestanaYPorSitioDelClic) {
  FrmSII& v = Abrir();
  // Pendientes: clic en la rejilla -> edición; clic en el fondo, cambio de tamaño, fecha o libro -> importar.
  v.FX1.Rows(3);
  v.FX1.MouseRow = 1;
  v.FX1_Click();
  EXPECT_EQ(v.Toolbar1.Juego(), "edicion");
  v.Form_Click();
  EXPECT_EQ(v.Toolbar1.Juego(), "importar");
  v.FX1.Rows(3);
  v.FX1_Click();
  v.Text1_GotFocus(0);
  EXPECT_EQ(v.Toolbar1.Juego(), "importar");
  // En "Incorrecto" la segunda llamada de la misma visita sólo cambia los anchos.
  v.SeleccionarPestana(2);
  EXPECT_EQ(v.Toolbar1.Juego(), "edicion-incorrecto");
  v.Toolbar1.Instalar(kJuegoImportar);
  v.AñadeToolbar(true, 3);
  EXPECT_EQ(v.Toolbar1.Juego(), "importar");
  EXPECT_EQ(v.Toolbar1.ComboWidth(), "3500,800");
  // En otras pestañas, el clic en el fondo no toca la barra.
  v.SeleccionarPestana(1);
  v.Form_Click();
  EXPECT_EQ(v.Toolbar1.Juego(), "solo-consulta");
  // Los textos de ayuda siguen a los botones; la reasignación con sólo "Buscar" no los borra.
  EXPECT_EQ(v.Toolbar1.TextosAyuda()[1], "Buscar");
  EXPECT_EQ(v.Toolbar1.TextosAyuda().back(), "Actualizar");
}

TEST_F(FrmSIITest, CertificadoYRegimen) {
  FrmSII& v = Abrir();
  v.Toolbar1.combo[0].texto = " Certificado Demo SL ";
  v.Toolbar1_ComboClick(0);
  EXPECT_EQ(LeerConfiguracion("Certificado", demo_.nifIva, "", "SII"), "Certificado Demo SL");
  EXPECT_EQ(v.Cbcertificados.texto, "Sin Certificado");  // la lista de la ventana no cambia
  EXPECT_TRUE(v.Toolbar1.habilitada);
  v.Cbcertificados.texto = "Otra Empresa SA";
  v.Cbcertificados_Click();
  EXPECT_EQ(v.Toolbar1.combo[0].texto, "Otra Empresa SA");
  EXPECT_EQ(libreria->activos.back(), "Otra Empresa SA");
  // Régimen: sólo fuera de la carga.
  v.SoloUnRegimen.Elegir(1);
  v.SoloUnRegimen_Click();
  EXPECT_EQ(ElPrograma().RegimenSeleccionado, 2);
  EXPECT_EQ(libreria->regimenes.back(), 2);
  int tecla = 'x';
  FrmSII::ListaKeyPress(tecla);
  EXPECT_EQ(tecla, 0);
}

TEST_F(FrmSIITest, PaginasDeTreceMilYVueltaALaPrimeraAlCambiarDeSeleccion) {
  std::vector<RegistroEstado> muchos(13001, RegistroEstado{"EMITIDAS", "CORRECTO", "B1", "N", "F", "9"});
  AnadirEstados(muchos);
  AnadirEstados({{"EMITIDAS", "ANULADO", "B2", "M", "G", "8"}});
  FrmSII& v = Abrir();
  // Una página llena avisa de cuántos documentos se ven (la última fila de la rejilla queda libre).
  const std::string llena = "Se estan visualizando 13000 Documentos.";
  ui->EsperarCaja(ui::vbOK, llena);
  v.SeleccionarPestana(1);
  EXPECT_EQ(v.TotalRegistros, 13001);
  EXPECT_TRUE(v.ToolbarmovVisible);
  EXPECT_EQ(v.FX1.Rows() - 1, 12999);
  v.Toolbarmov_ButtonClick(84);
  EXPECT_EQ(v.InicioPagina, 13000);
  EXPECT_EQ(v.FX1.Rows() - 1, 1);
  ui->EsperarCaja(ui::vbOK, "No hay mas elementos que mostrar.");
  v.Toolbarmov_ButtonClick(84);
  EXPECT_EQ(v.InicioPagina, 13000);
  // Otra pestaña empieza en su primera página (antes se veía vacía).
  v.SeleccionarPestana(4);
  EXPECT_EQ(v.InicioPagina, 0);
  EXPECT_EQ(v.FX1.Rows() - 1, 1);
  ui->EsperarCaja(ui::vbOK, "Usted está en las primeras facturas");
  v.Toolbarmov_ButtonClick(82);
  // Lo mismo al cambiar de libro, de mes o de fecha.
  ui->EsperarCaja(ui::vbOK, llena);
  v.SeleccionarPestana(1);
  v.Toolbarmov_ButtonClick(84);
  ui->EsperarCaja(ui::vbOK, llena);
  v.ElegirLibro(0);
  EXPECT_EQ(v.InicioPagina, 0);
  v.Toolbarmov_ButtonClick(84);
  ui->EsperarCaja(ui::vbOK, llena);
  v.Toolbar1_ComboClick(1);
  EXPECT_EQ(v.InicioPagina, 0);
  v.Toolbarmov_ButtonClick(84);
  v.CambiarFecha(0, "01/01/26");
  EXPECT_EQ(v.InicioPagina, 0);
}

TEST_F(FrmSIITest, CambioDeEstadoDeLasFilasMarcadas) {
  AnadirEstados(Estados());
  AnadirEstados({{"EMITIDAS", "INCORRECTO", "B88888888", "Repetido", "F-104", "104"}});
  FrmSII& v = Abrir();
  v.SeleccionarPestana(2);
  ASSERT_EQ(v.FX1.Rows() - 1, 3);
  // Doble clic marca (la selección es la fila 1); la fila 2 queda sin marca.
  v.FX1.MouseRow = 1;
  v.FX1.Row = v.FX1.RowSel = 1;
  v.FX1.Col = 2;
  v.FX1_DblClick();
  EXPECT_EQ(v.FX1.CellBackColor(1, 2), kColorMarca);
  EXPECT_EQ(v.FX1.CellBackColor(1, v.FX1.Cols() - 1), kColorMarca);
  EXPECT_EQ(v.FX1.CellBackColor(1, 0), 0u);
  const std::string id = v.FX1.TextMatrix(1, 32);
  ASSERT_EQ(id, "104");
  ui->EsperarFormulario(
      [](ui::Formulario& f) {
        EXPECT_EQ(f.campos.size(), 2u);
        f.campos[0].valor = "0";
        f.campos[1].valor = "1";
        return true;
      },
      "Seleccione Nuevo estado");
  v.modificar_Estado();
  // Los dos registros de ese ID cambian; la rejilla se recarga sin ellos.
  EXPECT_EQ(EstadosDe("104"), (std::vector<std::string>{"INCORRECTO", "INCORRECTO"}));
  ui->EsperarFormulario([](ui::Formulario& f) {
    f.campos[0].valor = "1";
    f.campos[1].valor = "0";
    return true;
  });
  v.FX1.Row = v.FX1.RowSel = 1;
  v.FX1_DblClick();
  v.modificar_Estado();
  EXPECT_EQ(EstadosDe("104"), (std::vector<std::string>{"CORRECTO", "CORRECTO"}));
  EXPECT_EQ(v.FX1.Rows() - 1, 1);
  // Sin filas marcadas no se escribe ni se recarga; cancelar no hace nada.
  ui->EsperarFormulario([](ui::Formulario&) { return true; });
  v.FX1.TextMatrix(1, 3, "sin recargar");
  v.modificar_Estado();
  EXPECT_EQ(v.FX1.TextMatrix(1, 3), "sin recargar");
  ui->EsperarFormulario([](ui::Formulario&) { return false; });
  v.modificar_Estado();
}

TEST_F(FrmSIITest, EmpresaDeIgicConColumnasCanarias) {
  FrmSII& v = Abrir(true);
  EXPECT_EQ(ElPrograma().RegimenSeleccionado, 2);
  v.SeleccionarPestana(2);
  EXPECT_EQ(v.FX1.Cols(), kColumnasTrabajoIgic);
  EXPECT_EQ(v.FX1.TextMatrix(0, 43), "Asiento");
}

TEST_F(FrmSIITest, OrdenesQueAunNoHayLoDicenEnUnaCaja) {
  PuertosFrmSII p = Puertos();
  p.ordenes = std::make_shared<DespachadorOrdenes>();  // sin ninguna operación enchufada
  FrmSII& v = Abrir(false, p);
  ui->EsperarCaja(ui::vbOK, "no disponible en esta compilación: la importación de facturas emitidas");
  v.ImageBtn_Click(0);
  // El botón "Importar" deja la fila de después de importar.
  EXPECT_FALSE(v.disposicion["ImageBtn(8)"].visible);
  ui->EsperarCaja(ui::vbOK, "no disponible");
  v.ImageOff_Click(12);
  v.Toolbar1_ButtonClick(0);  // la orden 0 no hace nada
}

TEST_F(FrmSIITest, LaActivacionTrasLaDeclaracionVuelveAPendientes) {
  FrmSII& v = Abrir();
  v.SeleccionarPestana(2);
  v.Form_Activate();
  EXPECT_EQ(v.pestana, 0);
  EXPECT_EQ(v.EstadoSeleccionado, 0);
  EXPECT_EQ(v.panel[0], "0 Documentos Pendientes");
}

// La fecha del selector llega como la de las cajas (dos cifras de año); cancelarlo deja la que había.
TEST_F(FrmSIITest, FechaDelSelectorComoLaDeLasCajas) {
  FrmSII& v = Abrir();
  ui->EsperarFecha("05/03/2026");
  v.Command1_Click(0);
  EXPECT_EQ(v.Text1[0], "05/03/26");
  ui->EsperarFecha("");
  v.Command1_Click(0);
  EXPECT_EQ(v.Text1[0], "05/03/26");
}

// Los dos selectores de mes dicen lo mismo; la lista de cobros en metálico conserva "0A" en un
// mes que no es enero.
TEST_F(FrmSIITest, LosSelectoresDeMesVanJuntosYCobrosEnMetalicoConservaSuPeriodo) {
  reloj->Poner(vb::Fecha::Desde(kAnioDemo, 6, 15));
  AnadirEstados({{"EMITIDAS", "CORRECTO", "B11111111", "Cliente Uno", "F-001", "101", 100, "0", "03"}});
  FrmSII& v = Abrir();
  v.SeleccionarPestana(1);
  ASSERT_EQ(v.Toolbar1.combo[1].texto, "06");
  // Mes elegido en la ventana: la barra lo sigue y la rejilla se recarga.
  v.FX1.Rows(1);
  v.Cbmeses.Elegir(2);
  v.Cbmeses_Click();
  EXPECT_EQ(v.Toolbar1.combo[1].texto, "03");
  EXPECT_GT(v.FX1.Rows(), 1);
  // Y al revés.
  v.Toolbar1.combo[1].Elegir(10);
  v.Toolbar1_ComboClick(1);
  EXPECT_EQ(v.Cbmeses.texto, "11");
  // Un cambio de pestaña que pone el mes actual en la barra lo pone también en "Periodo".
  v.SeleccionarPestana(0);
  v.SeleccionarPestana(1);
  EXPECT_EQ(v.Toolbar1.combo[1].texto, "06");
  EXPECT_EQ(v.Cbmeses.texto, "06");
  // Cobros en metálico: "0A" sigue elegido al entrar en "Anulado" y en "Correcto", y también
  // cuando se elige un mes en "Periodo".
  v.SeleccionarPestana(0);
  v.ElegirLibro(4);
  for (int t : {4, 1}) {
    v.SeleccionarPestana(t);
    EXPECT_EQ(v.Toolbar1.combo[1].elementos, std::vector<std::string>{"0A"}) << t;
    EXPECT_EQ(v.Toolbar1.combo[1].texto, "0A") << t;
  }
  v.Cbmeses.Elegir(4);
  v.Cbmeses_Click();
  EXPECT_EQ(v.Toolbar1.combo[1].texto, "0A");
  EXPECT_EQ(v.Toolbar1.combo[1].indice, 0);
}

TEST_F(FrmSIITest, BarraDeEstadoConElTextoDeLosAlmacenesElRelojYElBloqueoNumerico) {
  // El bloqueo numérico se lee en el acto por el puerto (la interfaz pone el del servidor gráfico).
  std::optional<bool> bloqueo = true;
  ventana::PuertosFrmSII p = Puertos();
  p.bloqueoNumerico = [&] { return bloqueo; };
  FrmSII& v = Abrir(false, std::move(p));
  ventana::VentanaAbierta().TextoEstado("Grabando respuesta de hacienda 3/10");
  EXPECT_EQ(v.panel[0], "Grabando respuesta de hacienda 3/10");
  EXPECT_TRUE(v.RecogerTextoEstado());
  // Lo mismo otra vez no se vuelve a pintar.
  EXPECT_FALSE(v.RecogerTextoEstado());
  v.panel[0] = "7 Documentos Correcto";
  EXPECT_TRUE(v.RecogerTextoEstado());

  reloj->Poner(vb::Fecha::Desde(2026, 6, 5, 9, 7, 30));
  v.PanelesReloj();
  EXPECT_EQ(v.panel[1], "05/06/2026");
  EXPECT_EQ(v.panel[2], "09:07");
  EXPECT_EQ(v.panel[3], "NUM");
  bloqueo = false;
  v.PanelesReloj();
  EXPECT_EQ(v.panel[3], "");
  bloqueo = std::nullopt;  // nada que leer: en blanco
  v.PanelesReloj();
  EXPECT_EQ(v.panel[3], "");
}

// Al redimensionar, "Pendientes" de emitidas vuelve a tomar las columnas de emitidas.
TEST_F(FrmSIITest, RedimensionarEnPendientesDeEmitidasPoneSusColumnas) {
  FrmSII& v = Abrir();
  ASSERT_EQ(v.pestana, 0);
  ASSERT_EQ(v.Libroregistro.indice, 0);
  v.FX1.Cols(3);
  v.Form_Resize(kAnchoDiseno * 1.2, kAltoDiseno * 1.2);
  EXPECT_EQ(v.FX1.Cols(), 12);
  EXPECT_GT(v.FX1.ColWidth(1), 0);
}

}  // namespace
}  // namespace prueba

namespace prueba {
namespace {

class Actualizar : public PruebaVentana {};

TEST_F(Actualizar, UnaActualizacionAceptadaArrancaElActualizadorConSusArgumentosYAcaba) {
  const std::string carpeta = Home().Unir("programas/");
  std::filesystem::create_directories(carpeta);
  UtilidadesHost().SaveSetting("directory", carpeta, "", "");
  EscribirFichero(carpeta + "VelmorixSII", std::string("VxSII.VersionFichero=1.0.0") + '\0');
  EscribirFichero(carpeta + "Novatar", "#!/bin/sh\n");
  PuertosFrmSII p = Puertos();
  p.actualizaciones = [](const std::string&) { return CodificarSecuencia("x|y|1.0.10"); };
  ui->EsperarCaja(ui::vbYes, "La actualización es: 1.0.10");
  FrmSII v(p);
  v.Form_Load("");
  EXPECT_TRUE(v.cerrado);
  EXPECT_EQ(terminaciones, 1);
  ASSERT_EQ(ui->programas.size(), 1u);
  EXPECT_EQ(ui->programas[0], (std::vector<std::string>{carpeta + "Novatar", "actualizarsii,,Download"}));
  EXPECT_TRUE(v.Libroregistro.elementos.empty());  // no siguió arrancando
}

TEST_F(Actualizar, SinElActualizadorOSiNoArrancaAcabaSinCaja) {
  // Ninguna caja (ScriptedUi falla con una que no espera): ni sin el programa ni si no arranca.
  UtilidadesHost().SaveSetting("directory", Home().Unir("vacia/"), "", "");
  FrmSII& v = Abrir();
  v.Toolbar1_ButtonClick(92);
  EXPECT_TRUE(v.cerrado);
  EXPECT_TRUE(ui->programas.empty());
  const std::string carpeta = Home().Unir("programas/");
  std::filesystem::create_directories(carpeta);
  EscribirFichero(carpeta + "Novatar", "#!/bin/sh\n");
  UtilidadesHost().SaveSetting("directory", carpeta, "", "");
  ui->aperturaCorrecta = false;
  FrmSII otra(Puertos());
  otra.Toolbar1_ButtonClick(92);
  EXPECT_TRUE(otra.cerrado);
  EXPECT_EQ(ui->programas.size(), 1u);
  EXPECT_EQ(terminaciones, 2);
  // Con el ajuste que nombra su ruta se usa ésa.
  const std::string otro = Home().Unir("Novatar-propio");
  EscribirFichero(otro, "#!/bin/sh\n");
  UtilidadesHost().SaveSetting("Novatar", otro, kSeccionProgramas, "SII");
  EXPECT_EQ(RutaProgramaHermano("Novatar"), otro);
}

}  // namespace
}  // namespace prueba

namespace prueba {
namespace {

class LibreriaQueFalla : public LibreriaFalsa {
public:
  void CargarUrlsEnvio(int32_t) override { vb::Raise(53, "Falta la tabla de direcciones", "VxSIIGCol"); }
};

class ArranqueConFallo : public PruebaVentana {};

TEST_F(ArranqueConFallo, UnPasoQueFallaDejaSuRegistroYSuCajaYElArranqueSigue) {
  PuertosFrmSII p = Puertos();
  p.libreria = std::make_shared<LibreriaQueFalla>();
  ui->EsperarCaja(ui::vbOK, "53\r\n\r\nFalta la tabla de direcciones\r\n14\r\nVxSIIGCol");
  FrmSII v(p);
  v.Form_Load("");
  // El resto del arranque se hizo: listas, periodo y libro.
  EXPECT_EQ(v.Libroregistro.indice, 0);
  EXPECT_EQ(v.cbcomunicacion.elementos.size(), 5u);
  const std::string registros = LeerFichero(logapi::RutaRegistro());
  for (const char* parte : {"\"event_code\":\"app.main_form.load.failed\"", "\"category\":\"startup\"",
                            "automatico=false; regimen_impositivo=1"})
    EXPECT_NE(registros.find(parte), std::string::npos) << registros;
  // Desatendido: registro sí, caja no.
  ElPrograma().ModoAutomatico = false;
  SoltarInstanciaUnica();
  FrmSII d(p);
  d.Form_Load("AUTOMATICO");
  EXPECT_NE(LeerFichero(logapi::RutaRegistro()).find("automatico=true"), std::string::npos);
}

}  // namespace
}  // namespace prueba

namespace prueba {
namespace {

// Apertura que pide acabar (contraseña cancelada, otra copia abierta).
class AperturaQueTermina : public AperturaEmpresa {
public:
  ResultadoApertura LecturaInicialVelmorix() override { return ResultadoApertura::Terminar; }
};

class AperturaTermina : public PruebaVentana {};

TEST_F(AperturaTermina, ElArranqueAcabaSinLlenarLaVentana) {
  PuertosFrmSII p = Puertos();
  p.apertura = std::make_shared<AperturaQueTermina>();
  FrmSII v(p);
  v.Form_Load("");
  EXPECT_TRUE(v.cerrado);
  EXPECT_EQ(terminaciones, 1);
  EXPECT_TRUE(v.Libroregistro.elementos.empty());
}

}  // namespace
}  // namespace prueba
