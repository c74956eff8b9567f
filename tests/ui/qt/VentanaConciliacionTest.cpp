// La ventana Qt de conciliación sobre su núcleo: pinta las listas y los rótulos del núcleo, las
// casillas y las teclas llegan a él. Con VXSII_CAPTURAS=<carpeta> deja capturas al tamaño normal y
// al mínimo.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "PruebaQt.h"
#include "SIICollections/DLLGCol/queries/RespuestasPrueba.h"
#include "SIICollections/host/LibroIvaPrueba.h"
#include "submission/EstadoEnvio.h"
#include "hosttable/HostTable.h"
#include "common/ConfiguracionTipos.h"
#include "common/RegistroLibreria.h"
#include "host/LibroIva.h"
#include "support/UiQueMira.h"
#include "ui/ScriptedUi.h"
#include "VentanaConciliacion.h"
#include "VentanaPrincipal.h"

namespace prueba {
namespace {

class VentanaConciliacionQt : public PruebaQt {
protected:
  void SetUp() override {
    PruebaQt::SetUp();
    AbrirEmpresa("01", "B12345674");
    ElPrograma().TiposCargados = true;
  }
  // Listas como las deja una conciliación: dos filas del libro (la segunda de la comparación) y
  // una de la Agencia.
  static void Llenar(conciliacion::CambiosFra& n) {
    auto& a = n.ListView1.Añadir(1);
    a = {"1", "10/01/2026", "12", "2026-000004", "B11111111", "CLIENTE UNO SL", "BASE NO COINCIDE CON LAS DE HACIENDA",
         "ID4"};
    auto& b = n.ListView1.Añadir(2);
    b = {"2", "12/01/2026", "14", "A 2026-000099", "B22222222", "CLIENTE DOS SA",
         "La factura está en libro de impuesto con periodo 01 pero no está en el control del VXSII de lo presentado",
         "ID99"};
    auto& c = n.ListView2.Añadir(1);
    c = {"1", "11/01/26", "A 2026-000007", "B33333333", "CLIENTE TRES SL", "NO ENCONTRADA EN EL LIBRO IVA/IGIC DE VELMORIX"};
    n.Conciliando = "Revisando Incidencias";
  }
};

TEST_F(VentanaConciliacionQt, PintaElNucleoYLePasaCasillasYTeclas) {
  conciliacion::CambiosFra n(nullptr);
  n.Form_Load();
  Llenar(n);
  vistaqt::VentanaConciliacion w(n);
  w.show();
  Esperar();
  QTreeWidget* l1 = w.Lista(0);
  ASSERT_EQ(l1->topLevelItemCount(), 2);
  EXPECT_EQ(l1->topLevelItem(1)->text(3).toStdString(), "A 2026-000099");
  EXPECT_TRUE(l1->isColumnHidden(7));
  EXPECT_EQ(w.Lista(1)->topLevelItem(0)->text(5).toStdString(), "NO ENCONTRADA EN EL LIBRO IVA/IGIC DE VELMORIX");
  EXPECT_EQ(w.findChild<QLabel*>("Conciliando")->text().toStdString(), "Revisando Incidencias");
  // Las columnas toman los anchos del núcleo: "Factura" es la quinta parte de la lista.
  EXPECT_NEAR(l1->columnWidth(3), l1->viewport()->width() * 0.2, 2);

  l1->topLevelItem(1)->setCheckState(0, Qt::Checked);
  EXPECT_EQ(n.ListView1.marcadas, (std::vector<bool>{false, true}));

  // La fecha pasa por la máscara del núcleo: la barra se pone sola.
  QLineEdit* fecha = w.findChild<QLineEdit*>("Text1_1");
  for (const char* t : {"1", "5", "0", "1"}) {
    QKeyEvent k(QEvent::KeyPress, Qt::Key_0 + (t[0] - '0'), Qt::NoModifier, QString::fromLatin1(t));
    QApplication::sendEvent(fecha, &k);
  }
  EXPECT_EQ(n.Text1[1], "15/01");
  EXPECT_EQ(fecha->text().toStdString(), "15/01");
  Captura(w, "conciliacion");
  w.resize(w.minimumSize());
  Esperar();
  Captura(w, "conciliacion_minima");

  // F12: el fichero de respuesta; elegir nada es un fallo y las listas quedan vacías. (Sin la
  // librería registrada la consulta nueva no se crea: se dice y se sigue.)
  ui->EsperarCaja(ui::vbOK, "VxSIIGCol.SiiConsultas").EsperarValor("").EsperarCaja(ui::vbOK, "Ha ocurrido un error al consultar el fichero de Hacienda");
  QKeyEvent f12(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
  QApplication::sendEvent(&w, &f12);
  EXPECT_EQ(l1->topLevelItemCount(), 0);
  EXPECT_FALSE(ui->Pendientes());
}

// La orden de consultas de la ventana principal (opción 2) abre la de conciliación, modal y
// cargada; "Salir sin cambios" la cierra y se vuelve a la principal.
TEST_F(VentanaConciliacionQt, LaVentanaPrincipalLaAbreConLaOrdenDeConsultas) {
  vistaqt::VentanaPrincipal principal(Puertos());
  principal.show();
  Esperar();
  ui->EsperarFormulario([](ui::Formulario& f) {
    for (auto& c : f.campos) c.valor = "0";
    f.campos[1].valor = "1";
    return true;
  });
  bool vista = false;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<vistaqt::VentanaConciliacion*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    vista = true;
    EXPECT_EQ(d->windowTitle().toStdString(), "Conciliación de Facturas");
    EXPECT_EQ(d->Nucleo().Combo1[0].texto, "Emitidas");
    Captura(*d, "conciliacion_desde_principal");
    d->findChild<QPushButton*>("Command1_1")->click();
  });
  principal.Nucleo().Toolbar1_ButtonClick(133);
  EXPECT_TRUE(vista);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_FALSE(ui->Pendientes());
}

// "Conciliación finalizada" sale sobre las listas ya pintadas: antes se veían vacías detrás del
// aviso y se llenaban al aceptarlo. Concilia un fichero de respuesta (F12) con la librería real.
TEST_F(VentanaConciliacionQt, ElAvisoDeFinSaleSobreLasListasYaPintadas) {
  namespace fs = std::filesystem;
  const std::string libreria = FicheroLibreria("VxSIIGCol");
  fs::create_directories(fs::path(libreria).parent_path());
  fs::create_symlink(fs::path(VXSII_BINARY_DIR) / "libVxSIIGCol.so", libreria);
  RegistrarDLL("VxSIIGCol");
  Programa& p = ElPrograma();
  p.NombreFiscalEmpresa = "EMPRESA DEMO";
  p.EsEmpresaIVA = true;
  p.RegimenSeleccionado = 1;
  p.CarpetaSII = Home().Unir("sii") + "/";
  using namespace libroiva;
  // El libro y la tabla de estado de la prueba en lugar de los de la instalación.
  for (const std::string& t : {Ruta(p.CarpetaDatos, "01"), envio::RutaTablaEstado()})
    for (const char* extension : {"", "-wal", "-shm"}) fs::remove(t + extension);
  EscribirLibroIva(Ruta(p.CarpetaDatos, "01"), {Emitida("001").Con(kIdSii, "ID1").Con(kPresentacion, "01")});
  {
    hosttable::HostTable::Crear(envio::RutaTablaEstado(), hosttable::TipoTabla::Vxsii);
    hosttable::HostTable t;
    ASSERT_TRUE(t.Open(envio::RutaTablaEstado()));
    t.AddNew();
    t.SetField(envio::kLibroRegistro, 0, vb::Variant(std::string("EMITIDAS")));
    t.SetField(envio::kId, 0, vb::Variant(std::string("ID1")));
    t.SetField(envio::kPeriodo, 0, vb::Variant(std::string("01")));
    t.SetField(envio::kEstado, 0, vb::Variant(std::string("CORRECTO")));
    t.Update();
    t.Close();
  }
  auto agencia = [](const std::string& numero, const std::string& base) {
    respuestas::Registro r;
    r.numSerie = numero;
    r.fecha = "10-01-2026";
    r.nif = "B11111111";
    r.base = base;
    return r;
  };
  const std::string ruta = Home().Unir("Respuesta_consulta.Xml");
  EscribirFichero(ruta, respuestas::RespuestaAeat({agencia("A 001", "50.00"), agencia("A 009", "100.00")}));

  auto mira = std::make_shared<UiQueMira>();
  mira->alInesperado = [](const std::string& t) { ADD_FAILURE() << t; };
  ui = mira;
  ui::EstablecerUi(ui);
  ConfiguracionTipos tipos;
  for (int i = 0; i < 300; ++i) tipos.tiposigic(kListaExcluidos).AddItem("tipo");
  conciliacion::CambiosFra n(&tipos);
  n.Form_Load();
  vistaqt::VentanaConciliacion w(n);
  w.show();
  Esperar();
  int filas0 = -1, filas1 = -1;
  mira->alMostrar = [&](const ui::Caja& c) {
    if (c.texto != "Conciliación finalizada") return;
    filas0 = w.Lista(0)->topLevelItemCount();
    filas1 = w.Lista(1)->topLevelItemCount();
    Captura(w, "conciliacion_aviso_fin");
  };
  ui->EsperarValor(ruta, "Emitidas").EsperarCaja(ui::vbOK, "Conciliación finalizada");
  QKeyEvent f12(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
  QApplication::sendEvent(&w, &f12);
  EXPECT_FALSE(ui->Pendientes());
  EXPECT_EQ(filas0, 1);
  EXPECT_EQ(filas1, 1);
}

}  // namespace
}  // namespace prueba
