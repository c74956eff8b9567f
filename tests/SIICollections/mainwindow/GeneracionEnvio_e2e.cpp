// De extremo a extremo desde la ventana principal: importar (orden 19) y generar y enviar (orden
// 48) el libro de emitidas de la demostración al simulador de la agencia por HTTPS, con la
// librería compartida real; cada veredicto queda en la tabla de estado y una segunda vuelta no
// presenta nada nuevo. Con la agencia caída no se pierde nada y el reenvío lo presenta.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "DLLGCol/transport/AjustesTransporte.h"
#include "InstalacionDemo.h"
#include "SIICollections/common/PruebaPrograma.h"
#include "common/CrearObjeto.h"
#include "common/RegistroLibreria.h"
#include "crypto/AlmacenCertificados.h"
#include "host/InstanciaUnica.h"
#include "hosttable/HostTable.h"
#include "mainwindow/FrmSII.h"
#include "submission/EstadoEnvio.h"
#include "support/AgenciaPrueba.h"

namespace {

namespace fs = std::filesystem;
using namespace ventana;
const std::string kContrasena = "p12-ordenes-e2e";

class GeneracionEnvioE2e : public prueba::PruebaConPrograma {
protected:
  void SetUp() override {
    PruebaConPrograma::SetUp();
    ahora_ = std::time(nullptr);
    agencia_ = std::make_unique<prueba::AgenciaEnMarcha>(kContrasena, ahora_);
    reloj->Poner(vb::FechaLocal(ahora_));
    demo::OpcionesDemo o;
    o.home = Home().Ruta();
    o.anio = 2025;
    o.facturasMes = 12;
    o.forzar = true;
    demo_ = demo::CrearInstalacion(o);
    UtilidadesHost().SaveSetting("TIPOS340", "1", "", "VMMF");
    const std::string libreria = FicheroLibreria("VxSIIGCol");
    fs::create_directories(fs::path(libreria).parent_path());
    fs::create_symlink(fs::path(VXSII_BINARY_DIR) / "libVxSIIGCol.so", libreria);
    RegistrarDLL("VxSIIGCol");
    certificados::Importar("My", prueba::LeerFichero(agencia_->pki.valido.pkcs12), kContrasena);
    prueba::EscribirFichero(Home().Unir("certs/ca.pem"), prueba::LeerFichero(agencia_->pki.caCertPem));
    UtilidadesHost().SaveSetting(VxSIIGCol::kAjusteServidoresPermitidos,
                                 std::string(VxSIIGCol::kDefectoServidoresPermitidos) + ",127.0.0.1",
                                 VxSIIGCol::kSeccionTransporte, VxSIIGCol::kProgramaAjustes);
    prueba::EscribirFichero(Home().Unir("work/FICHEROSII/PROGRAMASII1_1.TXT"),
                            agencia::TextoFicheroEndpoints(1, agencia_->simulador.UrlBase()));
    prueba::EscribirFichero(Home().Unir("work/FICHEROSII/PROGRAMASIICANARIAS.txt"),
                            agencia::TextoFicheroEndpoints(2, agencia_->simulador.UrlBase()));
    prueba::EscribirFichero(Home().Unir("work/VersionActualIGIC.txt"), "1.0");
  }
  void TearDown() override {
    ventana_.reset();
    SoltarInstanciaUnica();
    PruebaConPrograma::TearDown();
    agencia_.reset();
  }

  // La ventana arrancada con la empresa de IVA o la de IGIC y el certificado de la agencia.
  FrmSII& Abrir(bool igic) {
    if (igic) UtilidadesHost().SaveSetting("Active", demo_.empresaIgic, "", "");
    PuertosFrmSII p;
    p.actualizaciones = [](const std::string&) -> std::string { vb::Raise(5, "sin servicio"); };
    p.terminar = [] {};
    ventana_ = std::make_unique<FrmSII>(p);
    FrmSII& v = *ventana_;
    v.Form_Load("");
    v.Form_Resize(kAnchoDiseno, kAltoDiseno);
    v.Form_Activate();
    ElPrograma().NoAbrirInformeErrores = true;
    const auto& e = v.Cbcertificados.elementos;
    const auto it = std::find(e.begin(), e.end(), agencia_->pki.valido.nombre);
    EXPECT_NE(it, e.end());
    v.Cbcertificados.Elegir(static_cast<int>(it - e.begin()));
    v.Cbcertificados_Click();
    return v;
  }

  // Importa y presenta enero de 2025 con las órdenes de la ventana.
  void ImportarYPresentar(FrmSII& v) {
    v.ElegirLibro(0);
    v.Text1 = {"01/01/25", "31/01/25"};
    v.Toolbar1_ButtonClick(19);
    v.Toolbar1_ButtonClick(48);
  }

  // Estado guardado por registro de la tabla de estado.
  std::map<std::string, int> Estados() {
    std::map<std::string, int> m;
    hosttable::HostTable t;
    if (!t.Open(envio::RutaTablaEstado())) return m;
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) ++m[vb::CStr(t.Field(envio::kEstado, 0))];
    t.Close();
    return m;
  }
  static long Total(const std::map<std::string, int>& m) {
    long n = 0;
    for (const auto& [k, c] : m) n += c;
    return n;
  }

  void UnMesDosVueltas(bool igic);

  std::time_t ahora_ = 0;
  std::unique_ptr<prueba::AgenciaEnMarcha> agencia_;
  demo::ResultadoDemo demo_;
  std::unique_ptr<FrmSII> ventana_;
};

// Un mes presentado desde la ventana; otra vuelta del mismo mes no presenta nada ni pierde nada.
void GeneracionEnvioE2e::UnMesDosVueltas(bool igic) {
  FrmSII& v = Abrir(igic);
  ui->EsperarCaja(ui::vbOK, "Revise el informe de envio");
  ImportarYPresentar(v);
  ASSERT_TRUE(ElPrograma().ColeccionEmitidas);
  EXPECT_EQ(agencia_->simulador.Almacen().ContarEnvios(), 1);
  const auto estados = Estados();
  EXPECT_GE(Total(estados), 5) << ElPrograma().RegistroEjecucion.Text();
  EXPECT_EQ(estados.count(""), 0u);  // cada registro con su veredicto

  reloj->Avanzar(2000);
  ui->EsperarCaja(ui::vbOK, "No hay facturas emitidas a presentar");
  ImportarYPresentar(v);
  EXPECT_EQ(agencia_->simulador.Almacen().ContarEnvios(), 1);
  EXPECT_EQ(Estados(), estados);
}

TEST_F(GeneracionEnvioE2e, EmitidasDeIvaDeLaVentanaALaAgencia) { UnMesDosVueltas(false); }

// La librería lee la versión de los esquemas de la ATC una vez por proceso: prueba aparte (ctest).
TEST_F(GeneracionEnvioE2e, EmitidasDeIgicDeLaVentanaALaAgencia) { UnMesDosVueltas(true); }

TEST_F(GeneracionEnvioE2e, ConLaAgenciaCaidaNoSePierdeNadaYElReenvioPresenta) {
  FrmSII& v = Abrir(false);
  agencia::FalloProgramado f;
  f.modo = agencia::ModoFallo::FaltaSoap;
  f.veces = 1;
  agencia_->simulador.ProgramarFallo(f);
  ui->EsperarCaja(ui::vbOK, "la conexión con ella no está disponible").EsperarCaja(ui::vbOK, "Error interno");
  ImportarYPresentar(v);
  EXPECT_EQ(Total(Estados()), 0);
  // La agencia vuelve: el mismo mes se presenta entero.
  reloj->Avanzar(2000);
  ui->EsperarCaja(ui::vbOK, "Revise el informe de envio");
  ImportarYPresentar(v);
  const auto estados = Estados();
  EXPECT_GE(Total(estados), 10);
  EXPECT_EQ(estados.count(""), 0u);
}

}  // namespace
