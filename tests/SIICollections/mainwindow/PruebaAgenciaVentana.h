// Base de las pruebas de extremo a extremo de la ventana: el simulador de la agencia en marcha,
// una instalación de demostración, la librería compartida registrada con el certificado de la
// agencia en el almacén y las direcciones del simulador en los ficheros de direcciones.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include "DLLGCol/transport/AjustesTransporte.h"
#include "InstalacionDemo.h"
#include "SIICollections/common/PruebaPrograma.h"
#include "commands/CapasVentana.h"
#include "common/RegistroLibreria.h"
#include "crypto/AlmacenCertificados.h"
#include "host/InstanciaUnica.h"
#include "hosttable/HostTable.h"
#include "mainwindow/FrmSII.h"
#include "submission/EstadoEnvio.h"
#include "support/AgenciaPrueba.h"

namespace prueba {

class PruebaAgenciaVentana : public PruebaConPrograma {
protected:
  // anio 0: el año en curso del reloj.
  void Preparar(int anio, int facturasMes) {
    namespace fs = std::filesystem;
    ventana::InstalarCapasVentana();
    ahora_ = std::time(nullptr);
    agencia_ = std::make_unique<AgenciaEnMarcha>(kContrasena, ahora_);
    reloj->Poner(vb::FechaLocal(ahora_));
    demo::OpcionesDemo o;
    o.home = Home().Ruta();
    o.anio = anio;
    o.facturasMes = facturasMes;
    o.forzar = true;
    demo_ = demo::CrearInstalacion(o);
    const std::string libreria = FicheroLibreria("VxSIIGCol");
    fs::create_directories(fs::path(libreria).parent_path());
    fs::create_symlink(fs::path(VXSII_BINARY_DIR) / "libVxSIIGCol.so", libreria);
    RegistrarDLL("VxSIIGCol");
    certificados::Importar("My", LeerFichero(agencia_->pki.valido.pkcs12), kContrasena);
    EscribirFichero(Home().Unir("certs/ca.pem"), LeerFichero(agencia_->pki.caCertPem));
    UtilidadesHost().SaveSetting(VxSIIGCol::kAjusteServidoresPermitidos,
                                 std::string(VxSIIGCol::kDefectoServidoresPermitidos) + ",127.0.0.1",
                                 VxSIIGCol::kSeccionTransporte, VxSIIGCol::kProgramaAjustes);
    EscribirFichero(Home().Unir("work/FICHEROSII/PROGRAMASII1_1.TXT"),
                    agencia::TextoFicheroEndpoints(1, agencia_->simulador.UrlBase()));
    EscribirFichero(Home().Unir("work/FICHEROSII/PROGRAMASIICANARIAS.txt"),
                    agencia::TextoFicheroEndpoints(2, agencia_->simulador.UrlBase()));
  }
  // La empresa de IVA o la de IGIC de la demostración activa, con el certificado de la agencia para
  // su NIF (lo que pide una ejecución desatendida).
  void Activar(bool igic) {
    if (igic) UtilidadesHost().SaveSetting("Active", demo_.empresaIgic, "", "");
    UtilidadesHost().SaveSetting("Certificado", agencia_->pki.valido.nombre, igic ? demo_.nifIgic : demo_.nifIva,
                                 "SII");
  }
  void TearDown() override {
    ventana_.reset();
    SoltarInstanciaUnica();
    PruebaConPrograma::TearDown();
    agencia_.reset();
  }

  ventana::PuertosFrmSII PuertosReales() {
    ventana::PuertosFrmSII p;
    p.actualizaciones = [](const std::string&) -> std::string { vb::Raise(5, "sin servicio"); };
    p.terminar = [this] { ++terminaciones; };
    return p;
  }

  // Una ejecución desatendida ("AUTOMATICO") desde cero, como la lanza el programador de tareas.
  void EjecutarAutomatico() {
    ventana_.reset();
    SoltarInstanciaUnica();
    ReiniciarPrograma();
    envio::ReiniciarEstadoEnvio();
    ventana_ = std::make_unique<ventana::FrmSII>(PuertosReales());
    ventana_->Form_Load("AUTOMATICO");
    ventana_->Form_Activate();
  }

  // La ventana arrancada con la empresa de IVA o la de IGIC y el certificado de la agencia.
  ventana::FrmSII& Abrir(bool igic) {
    if (igic) UtilidadesHost().SaveSetting("Active", demo_.empresaIgic, "", "");
    ventana_ = std::make_unique<ventana::FrmSII>(PuertosReales());
    ventana::FrmSII& v = *ventana_;
    v.Form_Load("");
    v.Form_Resize(ventana::kAnchoDiseno, ventana::kAltoDiseno);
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
  void ImportarYPresentar(ventana::FrmSII& v) {
    v.ElegirLibro(0);
    v.Text1 = {"01/01/25", "31/01/25"};
    v.Toolbar1_ButtonClick(19);
    v.Toolbar1_ButtonClick(48);
  }

  // Importa y presenta el libro elegido en el periodo con las órdenes de la ventana (19 y 48).
  void Presentar(ventana::FrmSII& v, int libro, const std::string& desde, const std::string& hasta) {
    v.ElegirLibro(libro);
    v.Text1 = {desde, hasta};
    v.Toolbar1_ButtonClick(19);
    ui->EsperarCaja(ui::vbOK, "Revise el informe de envio");
    v.Toolbar1_ButtonClick(48);
  }

  // Registros de la tabla de estado por estado guardado.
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

  static constexpr const char* kContrasena = "p12-ordenes-e2e";
  std::time_t ahora_ = 0;
  std::unique_ptr<AgenciaEnMarcha> agencia_;
  demo::ResultadoDemo demo_;
  std::unique_ptr<ventana::FrmSII> ventana_;
  int terminaciones = 0;
};

}  // namespace prueba
