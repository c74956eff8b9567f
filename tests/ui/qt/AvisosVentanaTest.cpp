// Lo que la ventana Qt enseña en los momentos que el núcleo no pinta por sí solo: la cuenta final
// de la respuesta en la barra de estado con el listado abierto, la caja de una página que no se
// pudo abrir (sin navegador) con su dirección y el bloqueo numérico. Con VXSII_CAPTURAS deja las
// capturas (de la ventana y de la pantalla, con las cajas abiertas).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>
#include <filesystem>
#include <memory>

#include "PruebaQt.h"
#include "SIICollections/submission/RespuestasPrueba.h"
#include "UiQt.h"
#include "VentanaPrincipal.h"
#include "com/Dispatch.h"
#include "common/Documentos.h"
#include "common/Programa.h"
#include "support/UiQueMira.h"
#include "vb/Collection.h"

namespace prueba {
namespace {

class AvisosVentanaQt : public PruebaQt {
protected:
  void TearDown() override {
    ui::EstablecerUi(ui);
    if (!pathAnterior_.empty()) setenv("PATH", pathAnterior_.c_str(), 1);
    PruebaQt::TearDown();
  }
  std::unique_ptr<vistaqt::VentanaPrincipal> Abrir(ventana::PuertosFrmSII p = {}) {
    if (!p.apertura) p = Puertos();
    reloj->Poner(vb::Fecha::Desde(kAnioDemo, 12, 31, 12, 0, 0));
    auto v = std::make_unique<vistaqt::VentanaPrincipal>(std::move(p));
    v->show();
    Esperar();
    return v;
  }
  static QStringList Paneles(vistaqt::VentanaPrincipal& v) {
    QStringList t;
    for (QLabel* l : v.statusBar()->findChildren<QLabel*>()) t << l->text();
    return t;
  }
  // Un xdg-open que no encuentra navegador (sale con 3, como el de verdad sin navegador).
  void SinNavegador() {
    const std::string carpeta = Home().Unir("sin-navegador");
    std::filesystem::create_directories(carpeta);
    EscribirFichero(carpeta + "/xdg-open", "#!/bin/sh\nexit 3\n");
    std::filesystem::permissions(carpeta + "/xdg-open", std::filesystem::perms::owner_all);
    pathAnterior_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (carpeta + ":" + pathAnterior_).c_str(), 1);
  }
  std::string pathAnterior_;
};

// Al abrirse el listado de lo presentado la barra ya dice la cuenta final ("1/1"), no la última
// que pintó el progreso.
TEST_F(AvisosVentanaQt, ConElListadoAbiertoLaBarraDiceLaCuentaFinal) {
  auto mira = std::make_shared<UiQueMira>();
  mira->alInesperado = [](const std::string& t) { ADD_FAILURE() << t; };
  ui = mira;
  ui::EstablecerUi(ui);
  auto v = Abrir();
  ventana::FrmSII& n = v->Nucleo();
  n.ElegirLibro(0);
  n.Text1 = {"01/01/26", "31/01/26"};
  n.Toolbar1_ButtonClick(19);
  v->Pintar();
  Esperar();
  ASSERT_TRUE(ElPrograma().ColeccionEmitidas && ElPrograma().ColeccionEmitidas->Count() > 0);
  std::string numero;
  for (const vb::Variant& f : *ElPrograma().ColeccionEmitidas)
    if (vb::CLng(f.ComoObjeto()->Leer("COLEM00ESTADOFACTURA")) < 3) {
      numero = vb::CStr(f.ComoObjeto()->Leer("COLEM04NUMSERIEFACTURAEMISOR"));
      break;
    }
  ASSERT_FALSE(numero.empty());
  const std::string ruta = ElPrograma().CarpetaSII + "Respuesta_guardada.xml";
  EscribirFichero(ruta, RespuestaAeat("CSV-GUARDADA", {{numero, "Correcto", "", "", "15-01-2026"}}));
  QStringList alAbrir;
  mira->alVerListado = [&](const ui::Listado&) {
    alAbrir = Paneles(*v);
    Captura(*v, "listado-abierto-barra");
  };
  ui->EsperarFormulario([ruta](ui::Formulario& f) {
    f.campos[3].valor = ruta;
    return true;
  });
  ui->EsperarCaja(ui::vbOK, "Revise el informe de envio.").EsperarCaja(ui::vbOK, "Proceso finalizado");
  n.CmdImportarResp_Click();
  EXPECT_TRUE(alAbrir.contains("Procesando respuesta de la agencia tributaria. Estado de envio: ParcialmenteCorrecto 1/1"))
      << alAbrir.join("|").toStdString();
}

// "Consultar CSV" y las demás páginas: sin navegador la caja lo dice y da la dirección.
TEST_F(AvisosVentanaQt, SinNavegadorLaCajaDaLaDireccionDeLaPagina) {
  auto v = Abrir();
  SinNavegador();
  auto puerto = std::make_shared<ui::UiQt>();
  puerto->Padre(v.get());
  ui::EstablecerUi(puerto);
  QString visto;
  QTimer::singleShot(0, [&] {
    auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(caja, nullptr);
    visto = caja->text();
    CapturaPantalla("pagina-sin-navegador");
    caja->accept();
  });
  const std::string pagina = "https://sede.agenciatributaria.gob.es/wlpl/AVAC-CALC/LanzadorCalculadoraPlazos";
  EXPECT_EQ(AbrirDocumento(pagina), kAperturaFallida);
  EXPECT_TRUE(visto.contains(QString::fromStdString(pagina))) << visto.toStdString();
  EXPECT_TRUE(visto.contains(QStringLiteral("No se ha podido abrir la página"))) << visto.toStdString();
}

// "Soporte técnico" (orden 65) y "Control de calidad" (94) abren el diálogo de la petición sobre la
// ventana, con la empresa abierta; cancelar no envía nada.
TEST_F(AvisosVentanaQt, SoporteYControlDeCalidadAbrenLaPeticion) {
  auto v = Abrir();
  auto puerto = std::make_shared<ui::UiQt>();
  puerto->Padre(v.get());
  ui::EstablecerUi(puerto);
  for (const auto& [orden, titulo] : std::vector<std::pair<int, QString>>{{65, QStringLiteral("Petición de soporte")},
                                                                         {94, QStringLiteral("Control de calidad")}}) {
    QString visto;
    QStringList rotulos;
    QTimer::singleShot(0, [&, orden = orden] {
      QWidget* d = QApplication::activeModalWidget();
      ASSERT_NE(d, nullptr);
      visto = d->windowTitle();
      for (QLabel* l : d->findChildren<QLabel*>()) rotulos << l->text();
      CapturaPantalla("peticion-soporte-orden-" + std::to_string(orden));
      static_cast<QDialog*>(d)->reject();
    });
    v->Nucleo().Toolbar1_ButtonClick(orden);
    EXPECT_EQ(visto, titulo);
    EXPECT_TRUE(rotulos.contains(orden == 65 ? QStringLiteral("AS") : QStringLiteral("99"))) << rotulos.join("|").toStdString();
    EXPECT_TRUE(rotulos.contains(QString::fromStdString(ElPrograma().NombreFiscalEmpresa + " (NIF " +
                                                         ElPrograma().NifEmpresa + ")")))
        << rotulos.join("|").toStdString();
  }
}

// El panel 4 dice "NUM" con el bloqueo puesto en el servidor (aquí, el lector del puerto).
TEST_F(AvisosVentanaQt, ElBloqueoNumericoDelServidorSeVeEnLaBarra) {
  ventana::PuertosFrmSII p = Puertos();
  p.bloqueoNumerico = [] { return std::optional<bool>(true); };
  auto v = Abrir(std::move(p));
  EXPECT_TRUE(Paneles(*v).contains("NUM")) << Paneles(*v).join("|").toStdString();
  Captura(*v, "barra-bloqueo-numerico");
}

}  // namespace
}  // namespace prueba
