// Listas de tipos impositivos especiales de la ventana de configuración: el modelo de las listas,
// el texto de cada entrada, la carga con sus marcas, el guardado de las marcas y el alta de una
// cuenta de contado.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/Auditoria.h"
#include "common/ConfiguracionTipos.h"
#include "common/DatosGlobales.h"
#include "common/FicheroEmpresa.h"
#include "common/LineasConfiguracion.h"
#include "common/Programa.h"
#include "common/SeleccionesTiposImpuesto.h"
#include "common/ValorEmpresa.h"
#include "hosttable/HostTable.h"
#include "hostutilities/HostUtilities.h"
#include "SIICollections/common/PruebaPrograma.h"
#include "vb/VbError.h"

namespace fs = std::filesystem;
using hosttable::HostTable;

namespace {

const std::string T = "\t";

std::set<long> Seleccionadas(const ListaSeleccionMultiple& lista) {
  std::set<long> s;
  for (long i = 0; i < lista.ListCount(); ++i)
    if (lista.Selected(i)) s.insert(i);
  return s;
}

ListaSeleccionMultiple ListaDe(long entradas) {
  ListaSeleccionMultiple l;
  for (long i = 1; i <= entradas; ++i) l.AddItem(std::to_string(i));
  return l;
}

TEST(ListaSeleccionMultiple, EntradasYSeleccionPorPosicion) {
  ListaSeleccionMultiple l = ListaDe(3);
  EXPECT_EQ(l.ListCount(), 3);
  EXPECT_EQ(l.List(2), "3");
  l.SetSelected(1, true);
  l.SetSelected(2, true);
  l.SetSelected(2, false);
  EXPECT_EQ(Seleccionadas(l), (std::set<long>{1}));
  for (long fuera : {-1L, 3L}) {
    try {
      l.SetSelected(fuera, true);
      ADD_FAILURE() << fuera;
    } catch (const vb::VbError& e) {
      EXPECT_EQ(e.Numero(), 381);
    }
    EXPECT_THROW((void)l.Selected(fuera), vb::VbError);
  }
  // Encabezados de la ventana: las listas 0 a 2 lo llevan; la 3 y la 4 no.
  ConfiguracionTipos v;
  EXPECT_EQ(v.tiposigic(0).Caption.rfind("Det. Oper. Intracomunitarias (0).", 0), 0u);
  EXPECT_EQ(v.tiposigic(1).Caption.rfind("Bienes de Inversión (1).", 0), 0u);
  EXPECT_EQ(v.tiposigic(2).Caption.rfind("Tipos IVA-IGIC a Excluir (2).", 0), 0u);
  EXPECT_EQ(v.tiposigic(3).Caption, "");
  EXPECT_EQ(v.tiposigic(4).Caption, "");
}

TEST(SeleccionesTiposImpuesto, TextoDeLaEntradaDeUnTipo) {
  struct Caso {
    long indice;
    RegistroTipoImpuesto tipo;
    const char* texto;
  };
  const Caso casos[] = {
      {3, {"IGIC GENERAL         ", "", "", 7, 0}, "03,IGIC GENERAL (7%+0%)"},
      {12, {"  IVA REDUCIDO Ñ     ", "", "", 10, 1.4f}, "12,IVA REDUCIDO Ñ (10%+1,4%)"},
      {100, {"", "", "", 6.5f, 0.1f}, "100, (6,5%+0,1%)"},
      {9, {"X", "", "", 21, 5.2f}, "09,X (21%+5,2%)"},
  };
  for (const Caso& c : casos) EXPECT_EQ(TextoEntradaTipo(c.indice, c.tipo), c.texto);
}

TEST(SeleccionesTiposImpuesto, MarcasDeUnTextoGuardado) {
  struct Caso {
    const char* guardado;
    std::set<long> posiciones;
  };
  const Caso casos[] = {
      {"03|05|", {2, 4}}, {"03||05|", {2, 4}}, {"03|05", {2}}, {"", {}}, {"  ", {}}, {"|", {}}, {"A0|", {99}},
  };
  for (const Caso& c : casos) {
    ListaSeleccionMultiple l = ListaDe(300);
    l.SetSelected(7, true);  // sólo se añaden marcas
    MarcarSeleccionGuardada(l, c.guardado);
    std::set<long> esperadas = c.posiciones;
    esperadas.insert(7);
    EXPECT_EQ(Seleccionadas(l), esperadas) << c.guardado;
  }
  // Un código que no da una entrada de la lista ("7" es el índice 0) es un error.
  ListaSeleccionMultiple l = ListaDe(300);
  EXPECT_THROW(MarcarSeleccionGuardada(l, "7|"), vb::VbError);
}

// Interfaz con guion que además anota la cuenta inicial de cada selector de registros.
class UiConSelector : public ui::ScriptedUi {
public:
  std::vector<std::string> iniciales;
  std::string PickRecord(const std::string& tabla, const std::string& carpeta, const std::string& empresa, int campoCodigo,
                         int campoNombre, const std::string& inicial, int bandera) override {
    iniciales.push_back(tabla + "|" + carpeta + "|" + empresa + "|" + std::to_string(campoCodigo) + "|" +
                        std::to_string(campoNombre) + "|" + inicial + "|" + std::to_string(bandera));
    return ScriptedUi::PickRecord(tabla, carpeta, empresa, campoCodigo, campoNombre, inicial, bandera);
  }
};

class SeleccionesTipos : public prueba::PruebaConPrograma {
protected:
  void SetUp() override {
    PruebaConPrograma::SetUp();
    selector = std::make_shared<UiConSelector>();
    selector->alInesperado = [](const std::string& texto) { ADD_FAILURE() << texto; };
    ui = selector;
    ui::EstablecerUi(ui);

    AbrirEmpresa("01", "B12345678");
    Programa& p = ElPrograma();
    p.RutaEmpresaActiva = p.CarpetaDatos + "EMPRESA.VXT";
    FicheroEmpresa().Numero("01").Escribir(p.RutaEmpresaActiva);
    // Tipos comunes: el 2 de marca "I", el 4 de marca "P" y el 5 de marca "IA".
    const std::string carpetaTipos = Home().Unir("tipos/");
    fs::create_directories(carpetaTipos);
    UtilidadesHost().SaveSetting("Iva_Dir", carpetaTipos, "", "");
    EscribirFicheroTiposImpuesto(carpetaTipos + "IVA03.VXF",
                                 {{"EXENTO", "", "", 0, 0},
                                  {"IVA REDUCIDO", "", "I ", 10, 1.4f},
                                  {"IGIC GENERAL", "", "", 7, 0},
                                  {"INVERSION S.P.", "", "P", 21, 0},
                                  {"IMPORTACION", "", "IA", 21, 0}});
    CrearDatosGlobales();
    AbrirDatosGlobales();
  }
  static void Tipos340(const std::string& valor) { UtilidadesHost().SaveSetting("TIPOS340", valor, "", "VMMF"); }
  static std::string Tipos340() { return UtilidadesHost().GetSetting("TIPOS340", "", "", "VMMF"); }

  std::shared_ptr<UiConSelector> selector;
  ConfiguracionTipos ventana;
};

TEST_F(SeleccionesTipos, CargaLlenaLasListasYAplicaLasMarcasGuardadasYLasDelFicheroDeTipos) {
  Tipos340("1");
  GrabarValorLineaGeneral("Modelo340Igic0.vxg", "03|05|");
  GrabarValorLineaGeneral("Modelo340Igic1.vxg", "07|");
  GrabarValorConfigModelo("Modelo340Igic2.vxg", "", "", "Igic2.vxg", "09|");
  CargarTiposImpuesto(ventana);

  Programa& p = ElPrograma();
  EXPECT_TRUE(p.TiposCargados);
  EXPECT_FALSE(p.CargandoDatos);
  for (long k = 0; k <= 4; ++k) {
    ASSERT_EQ(ventana.tiposigic(k).ListCount(), 300);
    EXPECT_EQ(ventana.tiposigic(k).List(2), "03,IGIC GENERAL (7%+0%)");
    EXPECT_EQ(ventana.tiposigic(k).List(299), "300, (0%+0%)");
  }
  EXPECT_EQ(Seleccionadas(ventana.tiposigic(0)), (std::set<long>{2, 4}));
  EXPECT_EQ(Seleccionadas(ventana.tiposigic(1)), (std::set<long>{6}));
  EXPECT_EQ(Seleccionadas(ventana.tiposigic(2)), (std::set<long>{8}));
  // Marcas "I" (con blanco detrás) y "P" del fichero de tipos; "IA" no marca.
  EXPECT_EQ(Seleccionadas(ventana.tiposigic(3)), (std::set<long>{1}));
  EXPECT_EQ(Seleccionadas(ventana.tiposigic(4)), (std::set<long>{3}));
  EXPECT_EQ(p.TablaMarcasTipo(5), "IA");

  // Una vez por ejecución; tras poner a cero la bandera vuelve a marcar sin rellenar las listas.
  GrabarValorLineaGeneral("Modelo340Igic0.vxg", "06|");
  CargarTiposImpuesto(ventana);
  EXPECT_EQ(Seleccionadas(ventana.tiposigic(0)), (std::set<long>{2, 4}));
  p.TiposCargados = false;
  CargarTiposImpuesto(ventana);
  EXPECT_EQ(ventana.tiposigic(0).ListCount(), 300);
  EXPECT_EQ(Seleccionadas(ventana.tiposigic(0)), (std::set<long>{2, 4, 5}));
}

TEST_F(SeleccionesTipos, PrimeraCargaConRespuestaNoTomaLasMarcasDelFicheroDeEmpresa) {
  // Claves del fichero de empresa en otras mayúsculas: se encuentran igual.
  Programa& p = ElPrograma();
  FicheroEmpresa()
      .Numero("01")
      .Entrada("MODELO340IGIC0.VXG", "04|")
      .Entrada("modelo340igic1.vxg", "06|08|")
      .Entrada("Modelo340Igic2.vxg", "10|")
      .Escribir(p.RutaEmpresaActiva);
  GrabarValorLineaGeneral("Modelo340Igic0.vxg", "03|");
  ui->EsperarCaja(ui::vbNo, "¿Están configuradas las claves de operación dentro de los tipos de IVA/IGIC en Velmorix?");
  CargarTiposImpuesto(ventana);
  EXPECT_EQ(Seleccionadas(ventana.tiposigic(0)), (std::set<long>{2, 3}));
  EXPECT_EQ(Seleccionadas(ventana.tiposigic(1)), (std::set<long>{5, 7}));
  EXPECT_EQ(Seleccionadas(ventana.tiposigic(2)), (std::set<long>{9}));
  // Sin marcas del fichero de tipos en esta ejecución.
  EXPECT_TRUE(Seleccionadas(ventana.tiposigic(3)).empty());
  EXPECT_TRUE(Seleccionadas(ventana.tiposigic(4)).empty());
  EXPECT_EQ(p.TablaMarcasTipo(2), "");
  EXPECT_EQ(Tipos340(), "1");
  EXPECT_EQ(ui->cajas[0].botones, ui::vbYesNo);
  EXPECT_EQ(ui->cajas[0].titulo, "Velmorix SII");
}

TEST_F(SeleccionesTipos, PrimeraCargaConRespuestaSiODesatendidaMarcaLosTiposDelFichero) {
  for (bool desatendido : {false, true}) {
    ReiniciarPrograma();
    AbrirEmpresa("01", "B12345678");
    ElPrograma().ModoAutomatico = desatendido;
    ConfiguracionTipos v;
    Tipos340("");
    if (!desatendido) ui->EsperarCaja(ui::vbYes, "¿Están configuradas");
    CargarTiposImpuesto(v);
    EXPECT_EQ(Tipos340(), "1");
    EXPECT_EQ(Seleccionadas(v.tiposigic(3)), (std::set<long>{1}));
    EXPECT_EQ(Seleccionadas(v.tiposigic(4)), (std::set<long>{3}));
    // Sin datos globales abiertos (CarpetaDatosGlobales vacía) no se leen sus marcas.
    EXPECT_TRUE(Seleccionadas(v.tiposigic(0)).empty());
    EXPECT_TRUE(ElPrograma().TiposCargados);
  }
}

TEST_F(SeleccionesTipos, UnErrorAcabaLaCargaYLaSiguienteLlamadaVuelveACargar) {
  Tipos340("1");
  // Una línea GENERAL cuyo último valor no cierra ningún TAB.
  {
    HostTable& t = ElPrograma().FicheroDatCg;
    t.AddNew();
    t.SetField(1, 0, "GENERAL");
    t.SetField(37, 0, "Modelo340Igic0.vxg=03|");
    t.Update();
  }
  CargarTiposImpuesto(ventana);
  Programa& p = ElPrograma();
  EXPECT_FALSE(p.TiposCargados);
  EXPECT_TRUE(p.CargandoDatos);
  EXPECT_TRUE(ui->cajas.empty());
  // Mientras tanto, un clic en las listas no guarda nada.
  ventana.tiposigic(0).SetSelected(10, true);
  SeleccionarPlantillasIGIC(ventana, true);
  EXPECT_EQ(LeerValorEmpresa("Modelo340Igic0.vxg"), "");

  // Con la línea arreglada, la próxima llamada carga (sin repetir entradas).
  GrabarValorLineaGeneral("Modelo340Igic0.vxg", "03|");
  CargarTiposImpuesto(ventana);
  EXPECT_TRUE(p.TiposCargados);
  EXPECT_FALSE(p.CargandoDatos);
  EXPECT_EQ(ventana.tiposigic(0).ListCount(), 300);
  EXPECT_EQ(Seleccionadas(ventana.tiposigic(0)), (std::set<long>{2, 10}));
}

TEST_F(SeleccionesTipos, LasMarcasGuardadasSeRecuperanEnLaCargaSiguiente) {
  Tipos340("1");
  CargarTiposImpuesto(ventana);
  ventana.tiposigic(0).SetSelected(2, true);
  ventana.tiposigic(0).SetSelected(4, true);
  ventana.tiposigic(1).SetSelected(6, true);
  ventana.tiposigic(2).SetSelected(8, true);
  ventana.tiposigic(3).SetSelected(20, true);  // la 3 y la 4 no se guardan
  SeleccionarPlantillasIGIC(ventana, true);

  EXPECT_EQ(LeerValorEmpresa("Modelo340Igic0.vxg"), "03|05|");
  EXPECT_EQ(LeerValorEmpresa("Modelo340Igic1.vxg"), "07|");
  EXPECT_EQ(LeerValorEmpresa("Modelo340Igic2.vxg"), "09|");
  EXPECT_EQ(LeerValorLineaGeneral("Modelo340Igic0.vxg"), "03|05|");
  EXPECT_EQ(LeerValorLineaGeneral("Modelo340Igic1.vxg"), "07|");
  EXPECT_EQ(LeerValorConfigModelo("Modelo340Igic2.vxg", "", "", "Igic2.vxg"), "09|");

  // Quitar todas las marcas de una lista la deja vacía en todas partes.
  ventana.tiposigic(1).SetSelected(6, false);
  SeleccionarPlantillasIGIC(ventana, true);
  EXPECT_EQ(LeerValorLineaGeneral("Modelo340Igic1.vxg"), "");
  EXPECT_EQ(LeerValorEmpresa("Modelo340Igic1.vxg"), "");

  // Una ventana nueva en otra ejecución recupera lo guardado (datos globales y, con la respuesta
  // No, también el fichero de empresa).
  ReiniciarPrograma();
  AbrirEmpresa("01", "B12345678");
  ElPrograma().RutaEmpresaActiva = ElPrograma().CarpetaDatos + "EMPRESA.VXT";
  AbrirDatosGlobales();
  Tipos340("");
  ui->EsperarCaja(ui::vbNo, "¿Están configuradas");
  ConfiguracionTipos otra;
  CargarTiposImpuesto(otra);
  EXPECT_EQ(Seleccionadas(otra.tiposigic(0)), (std::set<long>{2, 4}));
  EXPECT_TRUE(Seleccionadas(otra.tiposigic(1)).empty());
  EXPECT_EQ(Seleccionadas(otra.tiposigic(2)), (std::set<long>{8}));
  EXPECT_TRUE(Seleccionadas(otra.tiposigic(3)).empty());
}

// Desde el tipo 100 la entrada empieza por tres cifras: lo guardado es el código del anfitrión
// ("A0"), que vuelve al mismo tipo en la ejecución siguiente, en cada lista y en cada sitio.
TEST_F(SeleccionesTipos, LasMarcasDeTiposDesde100VuelvenAlMismoTipo) {
  const std::vector<long> indices = {3, 99, 100, 215, 300};
  const std::string guardado = "03|99|A0|L5|U0|";
  Tipos340("1");
  CargarTiposImpuesto(ventana);
  std::set<long> posiciones;
  for (long i : indices) {
    posiciones.insert(i - 1);
    for (long k = 0; k < 3; ++k) ventana.tiposigic(k).SetSelected(i - 1, true);
  }
  SeleccionarPlantillasIGIC(ventana, true);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(LeerValorEmpresa("Modelo340Igic" + std::to_string(k) + ".vxg"), guardado) << k;
  EXPECT_EQ(LeerValorLineaGeneral("Modelo340Igic0.vxg"), guardado);
  EXPECT_EQ(LeerValorLineaGeneral("Modelo340Igic1.vxg"), guardado);
  EXPECT_EQ(LeerValorConfigModelo("Modelo340Igic2.vxg", "", "", "Igic2.vxg"), guardado);

  // Otra ejecución: de los datos globales o, con la respuesta No, del fichero de empresa.
  for (bool desdeEmpresa : {false, true}) {
    ReiniciarPrograma();
    AbrirEmpresa("01", "B12345678");
    ElPrograma().RutaEmpresaActiva = ElPrograma().CarpetaDatos + "EMPRESA.VXT";
    if (desdeEmpresa) {
      // Sin datos globales abiertos sólo cuentan las del fichero de empresa.
      Tipos340("");
      ui->EsperarCaja(ui::vbNo, "¿Están configuradas");
    } else {
      AbrirDatosGlobales();
    }
    ConfiguracionTipos otra;
    CargarTiposImpuesto(otra);
    for (long k = 0; k < 3; ++k) EXPECT_EQ(Seleccionadas(otra.tiposigic(k)), posiciones) << k << " " << desdeEmpresa;
  }
}

TEST(IndiceTipoImpuesto, ElCodigoDeCadaIndiceVuelveAlIndice) {
  for (long i = 1; i <= 300; ++i) EXPECT_EQ(IndiceTipoImpuesto(CodigoTipoImpuesto(i)), i) << i;
  EXPECT_EQ(CodigoTipoImpuesto(100), "A0");
  EXPECT_EQ(CodigoTipoImpuesto(215), "L5");
  EXPECT_EQ(CodigoTipoImpuesto(0), "");
  EXPECT_EQ(CodigoTipoImpuesto(301), "");
}

TEST_F(SeleccionesTipos, SinTablasGlobalesGuardaAunEnElFicheroDeEmpresa) {
  Tipos340("1");
  CargarTiposImpuesto(ventana);
  CerrarDatosGlobales();
  ventana.tiposigic(2).SetSelected(0, true);
  SeleccionarPlantillasIGIC(ventana, true);
  EXPECT_EQ(LeerValorEmpresa("Modelo340Igic2.vxg"), "01|");
  EXPECT_TRUE(ui->cajas.empty());
}

class CuentasContadoVentana : public SeleccionesTipos {
protected:
  void SetUp() override {
    SeleccionesTipos::SetUp();
    HostTable::Crear(RutaTablaAuditoria(), hosttable::TipoTabla::Vxtra);
  }
  static std::vector<std::string> Auditoria() {
    HostTable t;
    t.Open(RutaTablaAuditoria());
    std::vector<std::string> r;
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) r.push_back(t.Field(4).ComoTexto() + "\\" + t.Field(6).ComoTexto());
    return r;
  }
};

TEST_F(CuentasContadoVentana, AnadirSumaOSustituyeLaListaYLaGuarda) {
  struct Caso {
    const char* etiqueta;
    const char* elegida;
    ui::Respuesta respuesta;  // vbOK: sin pregunta
    const char* resultado;    // etiqueta tras el alta
  };
  const Caso casos[] = {
      {"(430)", " 572 ", ui::vbYes, "(430,572)"},
      {"(430,431)", "572", ui::vbNo, "(572)"},
      {"()", "572", ui::vbOK, "(572)"},
  };
  for (const Caso& c : casos) {
    ventana.cuentas(0) = c.etiqueta;
    const size_t auditoriaAntes = Auditoria().size();
    ui->EsperarRegistro(c.elegida);
    if (c.respuesta != ui::vbOK) ui->EsperarCaja(c.respuesta, "¿Sumar nueva cuenta?");
    AñadirCuentaContado(ventana, 0);
    EXPECT_EQ(ventana.cuentas(0), c.resultado) << c.etiqueta;
    const std::string lista = std::string(c.resultado).substr(1, std::string(c.resultado).size() - 2);
    EXPECT_EQ(LeerValorConfigModelo("Modelo340", "", "", "CTA0"), lista);
    const std::string anterior = std::string(c.etiqueta).substr(1, std::string(c.etiqueta).size() - 2);
    ASSERT_EQ(Auditoria().size(), auditoriaAntes + 1);
    EXPECT_EQ(Auditoria().back(),
              "Procesos\\Se cambian cuentas de contado.Valor anterior: " + anterior + " Valor Nuevo:" + lista);
  }
  // El selector empieza en la primera cuenta de la lista, sobre el plan de cuentas de la empresa.
  const std::string carpeta = ElPrograma().CarpetaDatos;
  EXPECT_EQ(selector->iniciales,
            (std::vector<std::string>{"PLANC|" + carpeta + "|01|1|2|430|1", "PLANC|" + carpeta + "|01|1|2|430|1",
                                      "PLANC|" + carpeta + "|01|1|2||1"}));
  ASSERT_FALSE(ui->cajas.empty());
  EXPECT_EQ(ui->cajas[0].botones, ui::vbYesNoCancel);
}

TEST_F(CuentasContadoVentana, CancelarONoElegirUnaCuentaNoCambiaNada) {
  GrabarValorConfigModelo("Modelo340", "", "", "CTA0", "430");
  ventana.cuentas(0) = "(430)";
  ui->EsperarRegistro("572");
  ui->EsperarCaja(ui::vbCancel, "¿Sumar nueva cuenta?");
  AñadirCuentaContado(ventana, 0);
  for (const char* elegida : {"", "0", "abc"}) {
    ui->EsperarRegistro(elegida);
    AñadirCuentaContado(ventana, 0);
  }
  EXPECT_EQ(ventana.cuentas(0), "(430)");
  EXPECT_EQ(LeerValorConfigModelo("Modelo340", "", "", "CTA0"), "430");
  EXPECT_TRUE(Auditoria().empty());
}

TEST_F(CuentasContadoVentana, UnErrorSeAvisaYElAltaSigue) {
  // Sin tablas globales la línea CONFIG no se puede grabar: caja de error y la auditoría se escribe.
  CerrarDatosGlobales();
  ventana.cuentas(2) = "()";
  ui->EsperarRegistro("400");
  ui->EsperarCaja(ui::vbOK);
  AñadirCuentaContado(ventana, 2);
  EXPECT_EQ(ventana.cuentas(2), "(400)");
  ASSERT_EQ(ui->cajas.size(), 1u);
  EXPECT_EQ(ui->cajas[0].icono, ui::vbCritical);
  EXPECT_EQ(Auditoria().size(), 1u);
  // En desatendido, sin caja.
  ElPrograma().ModoAutomatico = true;
  ventana.cuentas(2) = "()";
  ui->EsperarRegistro("401");
  AñadirCuentaContado(ventana, 2);
  EXPECT_EQ(ventana.cuentas(2), "(401)");
  EXPECT_EQ(ui->cajas.size(), 1u);
}

}  // namespace
