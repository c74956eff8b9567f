// Base de las pruebas de la ventana principal: una instalación de demostración (empresa de IVA
// 01 y de IGIC 03), la apertura de la empresa, una librería falsa con dos certificados y
// registros de la tabla de estados SII a medida.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "InstalacionDemo.h"
#include "SIICollections/common/PruebaPrograma.h"
#include "commands/CapasVentana.h"
#include "common/DatosGlobales.h"
#include "host/InstanciaUnica.h"
#include "common/Programa.h"
#include "hosttable/HostTable.h"
#include "hostutilities/HostUtilities.h"
#include "mainwindow/FrmSII.h"
#include "vb/Fecha.h"

namespace prueba {

constexpr int kAnioDemo = 2026;  // el del reloj falso de las pruebas

// Apertura de la empresa de la demostración, sin el lector del anfitrión.
class AperturaDemo : public ventana::AperturaEmpresa {
public:
  AperturaDemo(std::string numero, std::string nif, bool igic) : numero_(std::move(numero)), nif_(std::move(nif)), igic_(igic) {}
  ResultadoApertura LecturaInicialVelmorix() override {
    Programa& p = ElPrograma();
    p.CarpetaDatos = UtilidadesHost().GetSetting("datos_dir", "", "", "");
    p.NumeroEmpresa = numero_;
    p.NifEmpresa = nif_;
    AbrirDatosGlobales();
    p.EmpresaAbierta = true;
    p.EjercicioEmpresa = std::to_string(kAnioDemo);
    p.EsEmpresaIVA = !igic_;
    p.DesdeOctubre2025 = igic_;
    return ResultadoApertura::Abierta;
  }

private:
  std::string numero_, nif_;
  bool igic_;
};

class LibreriaFalsa : public ventana::LibreriaSii {
public:
  std::string certificados = "Certificado Demo SL\r\nOtra Empresa SA\r\n";
  std::vector<std::string> activos;
  std::vector<int32_t> regimenes;
  std::string LeerCertificados(const std::string&, int32_t) override { return certificados; }
  void CertificadoActivo(const std::string& n) override { activos.push_back(n); }
  void RutaSii(const std::string&) override {}
  void CargarUrlsEnvio(int32_t r) override { regimenes.push_back(r); }
};

struct RegistroEstado {
  std::string libro, estado, nif, nombre, factura, id;
  double base = 100;
  std::string anulada = "0";
  std::string periodo = "01";  // el mes que la ventana elige al abrir
};

class PruebaVentana : public PruebaConPrograma {
protected:
  void SetUp() override {
    PruebaConPrograma::SetUp();
    ventana::InstalarCapasVentana();
    demo::OpcionesDemo o;
    o.home = Home().Ruta();
    o.anio = kAnioDemo;
    o.facturasMes = 1;
    demo_ = demo::CrearInstalacion(o);
    libreria = std::make_shared<LibreriaFalsa>();
  }
  void TearDown() override {
    ventana_.reset();
    SoltarInstanciaUnica();
    PruebaConPrograma::TearDown();
  }

  ventana::PuertosFrmSII Puertos(bool igic = false) {
    ventana::PuertosFrmSII p;
    // La empresa de IVA se abre con la apertura del anfitrión; la de IGIC, sin cambiar la activa.
    if (igic) p.apertura = std::make_shared<AperturaDemo>("03", demo_.nifIgic, true);
    else p.apertura = std::make_shared<ventana::AperturaAnfitrion>();
    p.libreria = libreria;
    p.actualizaciones = [](const std::string&) -> std::string { vb::Raise(5, "sin servicio"); };
    p.terminar = [this] { ++terminaciones; };
    return p;
  }

  // Ventana cargada y activada, como al arrancar con pantalla.
  ventana::FrmSII& Abrir(bool igic = false, ventana::PuertosFrmSII p = {}) {
    if (!p.apertura) p = Puertos(igic);
    ventana_ = std::make_unique<ventana::FrmSII>(std::move(p));
    ventana_->Form_Load("");
    ventana_->Form_Resize(ventana::kAnchoDiseno, ventana::kAltoDiseno);
    ventana_->Form_Activate();
    return *ventana_;
  }

  std::string TablaEstados(const std::string& numero = "01") { return Home().Unir("datos/VXSII" + numero + ".VXD"); }

  void AnadirEstados(const std::vector<RegistroEstado>& registros, const std::string& numero = "01") {
    hosttable::HostTable t;
    ASSERT_TRUE(t.Open(TablaEstados(numero)));
    {
      hosttable::HostTable::Lote lote(t);
      for (const RegistroEstado& r : registros) {
        t.AddNew();
        t.SetField(98, 0, r.libro);
        t.SetField(95, 0, r.estado);
        t.SetField(1, 0, r.nif);
        t.SetField(3, 0, r.nombre);
        t.SetField(8, 0, r.factura);
        t.SetField(5, 0, r.base);
        t.SetField(99, 0, r.id);
        t.SetField(92, 0, r.anulada);
        t.SetField(11, 0, r.periodo);
        t.Update();
      }
      lote.Confirmar();
    }
    t.Close();
  }

  // Estado guardado de los registros con ese ID.
  std::vector<std::string> EstadosDe(const std::string& id) {
    hosttable::HostTable t;
    std::vector<std::string> v;
    if (!t.Open(TablaEstados())) return v;
    t.SetFilter(hosttable::Filtro::Campo("ID").Igual(id));
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) v.push_back(vb::CStr(t.Field(95, 0)));
    t.Close();
    return v;
  }

  demo::ResultadoDemo demo_;
  std::shared_ptr<LibreriaFalsa> libreria;
  std::unique_ptr<ventana::FrmSII> ventana_;
  int terminaciones = 0;
};

}  // namespace prueba
