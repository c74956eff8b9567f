// Carga del libro elegido: emitidas con su lector sobre el libro de la demostración; los demás
// libros con los lectores registrados (aquí, lectores falsos que anotan cómo se les llama): rama de
// recibidas con su interruptor de desarrollo, fecha de grabación y ejercicio anterior; un lector
// que falla no para la carga; sin lector registrado, el libro lo dice.
#include "views/CargaLibro.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "VistasPrueba.h"
#include "common/Configuracion.h"
#include "common/ConfiguracionTipos.h"
#include "mainwindow/PuertosVentana.h"
#include "log/LogApi.h"
#include "vb/Texto.h"
#include "views/RejillaEmitidas.h"

namespace {

using Llamadas = std::vector<std::string>;

class CargaLibroTest : public prueba::PruebaVistas {
protected:
  void SetUp() override {
    PruebaVistas::SetUp();
    vistas::Lectores() = {};
  }
  void TearDown() override {
    vistas::Lectores() = {};
    PruebaVistas::TearDown();
  }

  // Lectores falsos: cada llamada anota lector, meses, fila de inicio, la fecha de grabación que
  // tiene entonces la línea de prueba del libro y si las listas de tipos llegaron llenas.
  void RegistrarLectores() {
    vistas::LectoresLibros& l = vistas::Lectores();
    l.Lee_Facturas_Recibidas = [this](ventana::FrmSII& v, ConfiguracionTipos& t, const std::string& d,
                                      const std::string& h, bool anterior) {
      Anotar(v, t, std::string(anterior ? "recibidas anterior " : "recibidas actual ") + d + "-" + h);
      if (fallaAnterior && anterior) vb::Raise(5, "lector roto");
      ++ElPrograma().LecturaColeccionRecibidas;  // escribe una fila
    };
    l.LeerRecibidasCol = [this](ventana::FrmSII& v) {
      Anotar(v, ventana::TiposVentanaConfiguracion(), "colecciones " + v.FX1.TextMatrix(0, 0) + " " +
                                                    std::to_string(v.FX1.ColWidth(0)));
    };
    auto periodo = [this](const std::string& nombre) {
      return [this, nombre](ventana::FrmSII& v, ConfiguracionTipos& t, const std::string& d, const std::string& h) {
        Anotar(v, t, nombre + " " + d + "-" + h);
      };
    };
    l.LeeOperacionesIntracomunitarias = periodo("intracomunitarias");
    l.LeeCobrosCriterioCaja = periodo("cobros");
    l.LeePagosCriterioCaja = periodo("pagos");
  }
  void Anotar(ventana::FrmSII&, ConfiguracionTipos& t, const std::string& que) {
    EXPECT_EQ(&t, &ventana::TiposVentanaConfiguracion());
    EXPECT_GT(t.tiposigic(0).ListCount(), 0);
    llamadas.push_back(que + " fila " + std::to_string(ElPrograma().LecturaColeccionRecibidas) + " grabacion=" +
                       FechaGrabacionLinea());
  }

  // Una línea del libro sin fecha de grabación cuyo asiento tiene la suya en el diario.
  void LineaSinFechaGrabacion() {
    const Programa& p = ElPrograma();
    const std::string diario = p.CarpetaDatos + "extra" + p.NumeroEmpresa + ".vxd";
    if (!std::filesystem::exists(diario)) hosttable::HostTable::Crear(diario, hosttable::TipoTabla::Extra);
    hosttable::HostTable t;
    ASSERT_TRUE(t.Open(diario));
    t.AddNew();
    t.SetField(1, 0, std::string("05/03/26"));
    t.SetField(3, 0, std::string("88001"));
    t.SetField(20, 0, std::string("06/03/26"));
    t.Update();
    t.Close();
    ApunteLibro("RG1", "R", "88001", {{libroiva::kFechaContable, "05/03/26"}});
  }
  std::string FechaGrabacionLinea() {
    hosttable::HostTable l;
    EXPECT_TRUE(l.Open(libroiva::Ruta(ElPrograma().CarpetaDatos, ElPrograma().NumeroEmpresa)));
    l.SetFilter(hosttable::Filtro::Campo(libroiva::kIdSii).Igual(std::string("RG1")));
    const std::string f = l.RecordCount() > 0 ? vb::Trim(vb::CStr(l.Field(libroiva::kGrupo, libroiva::kFechaGrabacion))) : "?";
    l.Close();
    return f;
  }

  void Cargar(int libro, const std::string& desde, const std::string& hasta) {
    ventana_->Libroregistro.Elegir(libro);
    ventana_->Text1 = {desde, hasta};
    vistas::Leer_Datos_Libro(*ventana_);
  }

  Llamadas llamadas;
  bool fallaAnterior = false;
};

TEST_F(CargaLibroTest, MesesDeLasCajas) {
  EXPECT_EQ(vistas::MesDeCaja("01/01/26"), "01");
  EXPECT_EQ(vistas::MesDeCaja("31/03/26"), "03");
}

TEST_F(CargaLibroTest, LetraDelLibroPorIdSii) {
  ApunteLibro("T1", "S", "70001");
  ApunteLibro("T1", "R", "70002");
  hosttable::HostTable l;
  ASSERT_TRUE(l.Open(libroiva::Ruta(ElPrograma().CarpetaDatos, ElPrograma().NumeroEmpresa)));
  EXPECT_EQ(vistas::TipodeImpuesto(l, "T1"), "S");  // la primera
  EXPECT_EQ(vistas::TipodeImpuesto(l, "T9"), "");
  EXPECT_EQ(vistas::TipodeImpuesto(l, "T1' OR '1'='1"), "");
  l.Close();
}

TEST_F(CargaLibroTest, EmitidasSeLeenYSeVenEnLaRejilla) {
  ventana::FrmSII& v = *ventana_;
  v.pestana = 0;
  Cargar(0, "01/01/26", "31/12/26");
  ASSERT_GT(v.FX1.Rows(), 1);
  EXPECT_EQ(v.FX1.TextMatrix(0, vistas::kColumnaClaveEmitida), "Nº Factura");
  EXPECT_FALSE(v.FX1.TextMatrix(1, vistas::kColumnaClaveEmitida).empty());
  ASSERT_TRUE(ElPrograma().ColeccionEmitidas);
  EXPECT_GT(ElPrograma().ColeccionEmitidas->Count(), 0);
}

// Rama de recibidas: interruptor de desarrollo, modo de fecha de grabación y pasada del ejercicio
// anterior (la empresa de la demostración es del ejercicio 2026).
struct CasoRecibidas {
  const char* nombre;
  const char* zuvek;              // nullptr: sin ajuste
  const char* fechaPresentacion;  // nullptr: sin ajuste
  const char* desde;
  const char* carpetaAnterior;
  Llamadas esperadas;
};

class CargaRecibidasTest : public CargaLibroTest, public ::testing::WithParamInterface<CasoRecibidas> {};

TEST_P(CargaRecibidasTest, LectorArgumentosYOrden) {
  const CasoRecibidas& c = GetParam();
  if (c.zuvek) UtilidadesHost().SaveSetting("Zuvek", c.zuvek, "Desarrollo", "SII");
  if (c.fechaPresentacion) GrabarConfiguracion("Fechapresentacion", c.fechaPresentacion, ElPrograma().NifEmpresa, "SII");
  ElPrograma().CarpetaDatosAnterior = c.carpetaAnterior;
  ElPrograma().LecturaColeccionRecibidas = 40;  // lo que dejara una carga anterior
  LineaSinFechaGrabacion();
  RegistrarLectores();
  Cargar(1, c.desde, "31/03/26");
  EXPECT_EQ(llamadas, c.esperadas);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CargaRecibidasTest,
    ::testing::Values(
        CasoRecibidas{"SinInterruptorClasico", nullptr, nullptr, "01/01/26", "", {"recibidas actual 01-03 fila 1 grabacion="}},
        CasoRecibidas{"InterruptorUnoColecciones", "1", nullptr, "01/01/26", "", {"colecciones Mes 600 fila 1 grabacion="}},
        CasoRecibidas{"InterruptorDosClasico", "2", nullptr, "01/01/26", "", {"recibidas actual 01-03 fila 1 grabacion="}},
        CasoRecibidas{"InterruptorPalabraClasico", "uno", nullptr, "01/01/26", "", {"recibidas actual 01-03 fila 1 grabacion="}},
        CasoRecibidas{"FechaGrabacionAntesDelLector", nullptr, "4", "01/01/26", "",
                      {"recibidas actual 01-03 fila 1 grabacion=06/03/26"}},
        CasoRecibidas{"FechaGrabacionConColecciones", "1", "4", "01/01/26", "",
                      {"colecciones Mes 600 fila 1 grabacion=06/03/26"}},
        CasoRecibidas{"OtroModoNoRellena", nullptr, "3", "01/01/26", "", {"recibidas actual 01-03 fila 1 grabacion="}},
        CasoRecibidas{"EjercicioAnteriorConocidoDosPasadas", nullptr, nullptr, "01/12/25", "/datos/anterior/",
                      {"recibidas anterior 12-03 fila 1 grabacion=", "recibidas actual 12-03 fila 2 grabacion="}},
        CasoRecibidas{"EjercicioAnteriorSinCarpetaUnaPasada", nullptr, nullptr, "01/12/25", "",
                      {"recibidas actual 12-03 fila 1 grabacion="}},
        CasoRecibidas{"MismoEjercicioConCarpetaUnaPasada", nullptr, nullptr, "01/01/26", "/datos/anterior/",
                      {"recibidas actual 01-03 fila 1 grabacion="}}),
    [](const ::testing::TestParamInfo<CasoRecibidas>& i) { return std::string(i.param.nombre); });

// La pasada del ejercicio anterior falla: registro estructurado, caja sólo con pantalla, y la
// pasada del actual se hace igual.
TEST_F(CargaLibroTest, UnLectorQueFallaSeRegistraYLaCargaSigue) {
  ElPrograma().CarpetaDatosAnterior = "/datos/anterior/";
  fallaAnterior = true;
  RegistrarLectores();
  ui->EsperarCaja(ui::vbOK, "5\r\n\r\nlector roto");
  Cargar(1, "01/12/25", "31/03/26");
  EXPECT_EQ(llamadas, (Llamadas{"recibidas anterior 12-03 fila 1 grabacion=?", "recibidas actual 12-03 fila 1 grabacion=?"}));
  const std::string registro = prueba::LeerFichero(logapi::RutaRegistro());
  for (const char* parte : {"\"event_code\":\"sii.data.book.load.failed\"", "\"operation\":\"Leer_Datos_Libro\",\"line\":18",
                            "automatico=False; regimen_impositivo=1"})
    EXPECT_NE(registro.find(parte), std::string::npos) << registro;

  llamadas.clear();
  ElPrograma().ModoAutomatico = true;
  Cargar(1, "01/12/25", "31/03/26");  // sin caja
  EXPECT_EQ(llamadas.size(), 2u);
  EXPECT_NE(prueba::LeerFichero(logapi::RutaRegistro()).find("automatico=True"), std::string::npos);
}

TEST_F(CargaLibroTest, OtrosLibrosConSuLectorYLosMesesDelPeriodo) {
  RegistrarLectores();
  Cargar(3, "01/01/26", "31/03/26");
  Cargar(5, "01/02/26", "28/02/26");
  Cargar(6, "01/10/26", "31/12/26");
  for (int sinLector : {2, 4, 7, 8}) Cargar(sinLector, "01/01/26", "31/03/26");  // nada que leer, nada que decir
  EXPECT_EQ(llamadas, (Llamadas{"intracomunitarias 01-03 fila 1 grabacion=?", "cobros 02-02 fila 1 grabacion=?",
                                "pagos 10-12 fila 1 grabacion=?"}));
  EXPECT_EQ(ventana_->FX1.TextMatrix(1, 1), "");  // la rejilla sólo se vació
}

TEST_F(CargaLibroTest, SinLectorRegistradoElLibroLoDice) {
  LineaSinFechaGrabacion();
  GrabarConfiguracion("Fechapresentacion", "4", ElPrograma().NifEmpresa, "SII");
  for (int libro : {1, 3, 5, 6}) {
    ventana_->Libroregistro.Elegir(libro);
    ui->EsperarCaja(ui::vbOK, "La lectura del libro " + ventana_->Libroregistro.texto +
                                  " no está disponible en esta compilación.");
    Cargar(libro, "01/01/26", "31/03/26");
  }
  UtilidadesHost().SaveSetting("Zuvek", "1", "Desarrollo", "SII");
  ui->EsperarCaja(ui::vbOK, "La lectura del libro Recibidas no está disponible en esta compilación.");
  Cargar(1, "01/01/26", "31/03/26");
  EXPECT_EQ(FechaGrabacionLinea(), "");  // sin lector no se toca el libro

  ElPrograma().ModoAutomatico = true;
  Cargar(5, "01/01/26", "31/03/26");
  EXPECT_NE(ElPrograma().RegistroEjecucion.Text().find(
                "Leer Datos Libro\tLa lectura del libro Cobros Criterio Caja no está disponible en esta compilación.\r\n"),
            std::string::npos);
}

}  // namespace
