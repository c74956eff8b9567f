// Las entradas de la ventana que guardan una respuesta sin enviar nada, en un programa recién
// arrancado: la importación de un fichero de respuesta (el que el transporte guardó junto a la
// petición) y la revisión con la exportación CSV de la Agencia. Los almacenes leen el periodo, el
// libro y la rejilla de la ventana tal como están; nada se ha generado ni enviado antes.
#include <gtest/gtest.h>

#include "SIICollections/mainwindow/PruebaAgenciaVentana.h"
#include "SIICollections/submission/RespuestasPrueba.h"
#include "com/Dispatch.h"
#include "support/UiQueMira.h"
#include "hosttable/Filtro.h"
#include "vb/Texto.h"

namespace {

using hosttable::Filtro;
using hosttable::HostTable;

class RespuestasVentana : public prueba::PruebaAgenciaVentana {
protected:
  void SetUp() override {
    PruebaAgenciaVentana::SetUp();
    Preparar(2025, 3);
  }
  // Enero de emitidas importado del libro (sin enviar): número e id de la primera factura enviable.
  std::pair<std::string, std::string> ImportarEnero(ventana::FrmSII& v) {
    v.ElegirLibro(0);
    v.Text1 = {"01/01/25", "31/01/25"};
    v.Toolbar1_ButtonClick(19);
    EXPECT_TRUE(ElPrograma().ColeccionEmitidas);
    if (!ElPrograma().ColeccionEmitidas) return {};
    for (const vb::Variant& f : *ElPrograma().ColeccionEmitidas)
      if (vb::CLng(f.ComoObjeto()->Leer("COLEM00ESTADOFACTURA")) < 3)
        return {vb::CStr(f.ComoObjeto()->Leer("COLEM04NUMSERIEFACTURAEMISOR")),
                vb::CStr(f.ComoObjeto()->Leer("COLEM49IDSII"))};
    ADD_FAILURE() << "ninguna factura enviable en enero";
    return {};
  }
  static std::string Campo(const std::string& id, int16_t campo) {
    HostTable t;
    if (!t.Open(envio::RutaTablaEstado())) return "<sin tabla>";
    t.SetFilter(Filtro::Campo("ID").Igual(id));
    const std::string r = t.RecordCount() == 1 ? vb::Trim(vb::CStr(t.Field(campo, 0))) : "<ninguno>";
    t.Close();
    return r;
  }
};

TEST_F(RespuestasVentana, UnaRespuestaGuardadaSeImportaDesdeElBotonDeLaVentana) {
  ventana::FrmSII& v = Abrir(false);
  const std::string numero = ImportarEnero(v).first;
  ASSERT_FALSE(numero.empty());
  ASSERT_EQ(Total(Estados()), 0);
  const std::string ruta = ElPrograma().CarpetaSII + "Respuesta_B12345674_Emitidas_guardada.xml";
  prueba::EscribirFichero(ruta, prueba::RespuestaAeat("CSV-GUARDADA", {{numero, "Correcto", "", "", "15-01-2025"}}));

  ui->EsperarFormulario([ruta](ui::Formulario& f) {
    f.campos[3].valor = ruta;
    return true;
  });
  ui->EsperarCaja(ui::vbOK, "Revise el informe de envio.").EsperarCaja(ui::vbOK, "Proceso finalizado");
  v.CmdImportarResp_Click();
  EXPECT_FALSE(ui->Pendientes());
  // El registro es el de la factura que la importación vuelve a leer y clasificar (con el id que
  // la lectura le da ahora en el libro).
  ASSERT_TRUE(ElPrograma().ColeccionEmitidas && ElPrograma().ColeccionEmitidas->Contiene(numero));
  const std::string id = vb::CStr(ElPrograma().ColeccionEmitidas->Item(numero).ComoObjeto()->Leer("COLEM49IDSII"));

  EXPECT_EQ(Campo(id, envio::kEstado), "CORRECTO");
  EXPECT_EQ(Campo(id, envio::kCsv), "CSV-GUARDADA");
  EXPECT_EQ(Campo(id, envio::kLibroRegistro), "EMITIDAS");
  EXPECT_EQ(Campo(id, envio::kTipoComunicacion), "A0");  // de la lista de la ventana
  EXPECT_EQ(agencia_->simulador.Almacen().ContarEnvios(), 0);
}

// Mientras el listado de lo presentado está abierto, la barra de estado ya dice la cuenta final
// ("n/n") y no la última que pintó el progreso. La ventana pinta como la interfaz: al repintar el
// progreso recoge el texto del panel 1.
TEST_F(RespuestasVentana, LaBarraDiceLaCuentaFinalAlAbrirseElListado) {
  auto mira = std::make_shared<prueba::UiQueMira>();
  mira->alInesperado = [](const std::string& t) { ADD_FAILURE() << t; };
  ui = mira;
  ui::EstablecerUi(ui);
  ventana::FrmSII& v = Abrir(false);
  std::string pintado;
  v.Picture1.alRepintar = [&](const MedidorProgreso&) {
    if (v.RecogerTextoEstado()) pintado = v.panel[0];
  };
  const std::string numero = ImportarEnero(v).first;
  ASSERT_FALSE(numero.empty());
  const std::string ruta = ElPrograma().CarpetaSII + "Respuesta_B12345674_Emitidas_guardada.xml";
  prueba::EscribirFichero(ruta, prueba::RespuestaAeat("CSV-GUARDADA", {{numero, "Correcto", "", "", "15-01-2025"}}));
  std::vector<std::string> alAbrir;
  mira->alVerListado = [&](const ui::Listado&) { alAbrir.push_back(pintado); };
  mira->alMostrar = [&](const ui::Caja& c) {
    if (c.texto == "Revise el informe de envio.") alAbrir.push_back(pintado);
  };
  ui->EsperarFormulario([ruta](ui::Formulario& f) {
    f.campos[3].valor = ruta;
    return true;
  });
  ui->EsperarCaja(ui::vbOK, "Revise el informe de envio.").EsperarCaja(ui::vbOK, "Proceso finalizado");
  v.CmdImportarResp_Click();
  const std::string final = "Procesando respuesta de la agencia tributaria. Estado de envio: ParcialmenteCorrecto 1/1";
  EXPECT_EQ(alAbrir, (std::vector<std::string>{final, final}));
}

TEST_F(RespuestasVentana, LaRevisionConLaExportacionGuardaLaFacturaDeLaRejilla) {
  UtilidadesHost().SaveSetting("DepDesarrollo", "1", "", "SII");
  ventana::FrmSII& v = Abrir(false);
  EXPECT_TRUE(v.ImageCompVisible);
  const auto [numero, id] = ImportarEnero(v);
  ASSERT_FALSE(numero.empty());
  std::vector<std::string> c(115, "");
  c[0] = "\"" + numero + "\"";
  c[2] = "01";
  c[114] = "Correcta";
  const std::string ruta = ElPrograma().CarpetaSII + "exportacion.csv";
  prueba::EscribirFichero(ruta, "cabecera\r\n" + vb::Join(c, ";") + "\r\n");

  ui->EsperarValor(ruta).EsperarCaja(ui::vbOK, "Finalizada la revision de facturas");
  v.ImageComp_Click();
  EXPECT_FALSE(ui->Pendientes());
  EXPECT_EQ(Campo(id, envio::kEstado), "CORRECTO");
  EXPECT_EQ(agencia_->simulador.Almacen().ContarEnvios(), 0);
}

TEST_F(RespuestasVentana, UnClicEnElRotuloDeLaEjecucionRehaceLaBarraSoloEnPendientes) {
  ventana::FrmSII& v = Abrir(false);
  v.pestana = 1;
  v.Toolbar1.Botones("");
  v.AUTOMATICOL_Click();
  EXPECT_EQ(v.Toolbar1.ListaBotones(), "");
  v.pestana = 0;
  v.AUTOMATICOL_Click();
  EXPECT_NE(v.Toolbar1.ListaBotones(), "");
}

}  // namespace
