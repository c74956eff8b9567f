// De extremo a extremo: la empresa de IVA de la demostración abierta como al arrancar y el libro
// de recibidas de enero leído a la rejilla: claves de cada factura, su ID SII en todas sus líneas
// del libro, el mes de presentación, el aviso del 303 de enero ya liquidado y el informe.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "InstalacionDemo.h"
#include "SIICollections/common/PruebaPrograma.h"
#include "common/ConfiguracionTipos.h"
#include "common/Programa.h"
#include "common/SeleccionesTiposImpuesto.h"
#include "host/AperturaEmpresa.h"
#include "mainwindow/Rejilla.h"
#include "received/LectorRecibidas.h"
#include "support/Pdf.h"

namespace {

namespace fs = std::filesystem;

class VentanaPrueba : public recibidas::VentanaRecibidas {
public:
  ventana::Rejilla& Rejilla() override { return rejilla; }
  std::string PeriodoDesde() const override { return "01/01/25"; }
  std::string PeriodoHasta() const override { return "31/01/25"; }
  bool SoloUnRegimenVisible() const override { return false; }
  std::string TipoComunicacion() const override { return "A0 Alta"; }
  void PanelEstado(const std::string& texto) override { estado = texto; }
  ventana::Rejilla rejilla;
  std::string estado;
};

class LibroRecibidasDemo : public prueba::PruebaConPrograma {
protected:
  void SetUp() override {
    PruebaConPrograma::SetUp();
    // El 10 de febrero enero sigue abierto: las facturas se quedan en su mes.
    reloj->Poner(vb::Fecha::Desde(2025, 2, 10, 10, 0, 0));
    demo::OpcionesDemo o;
    o.home = Home().Ruta();
    o.anio = 2025;
    o.facturasMes = 25;
    o.forzar = true;
    resultado_ = demo::CrearInstalacion(o);
    UtilidadesHost().SaveSetting("TIPOS340", "1", "", "VMMF");  // las claves están en los tipos
    ASSERT_EQ(LecturaInicialVelmorix(tipos_), ResultadoApertura::Abierta);
    Programa& p = ElPrograma();
    p.RegimenSeleccionado = 1;
    CargarTiposImpuesto(tipos_);
    ventana_.rejilla.Cols(37);
    ventana_.rejilla.Rows(7800);
    p.LecturaColeccionRecibidas = 1;
  }
  void Leer() { recibidas::Lee_Facturas_Recibidas(ventana_, tipos_, "01", "01", false); }
  std::string C(int fila, int col) const { return ventana_.rejilla.TextMatrix(fila, col); }

  demo::ResultadoDemo resultado_;
  ConfiguracionTipos tipos_;
  VentanaPrueba ventana_;
};

TEST_F(LibroRecibidasDemo, EneroConClavesIdsMesYAvisoDelModeloLiquidado) {
  Leer();
  Programa& p = ElPrograma();
  const int facturas = p.LecturaColeccionRecibidas - 1;
  ASSERT_GE(facturas, 10);
  EXPECT_EQ(ventana_.rejilla.Rows(), facturas + 1);
  const std::set<std::string> tiposFactura = {"F1", "F2", "F3", "F4", "F5", "F6", "R1", "R2", "R3", "R4", "R5"};
  std::set<std::string> ids;
  std::map<std::string, std::string> tipoPorId;
  for (int f = 1; f <= facturas; ++f) {
    EXPECT_EQ(tiposFactura.count(C(f, 12)), 1u) << "fila " << f << ": " << C(f, 12);
    EXPECT_EQ(C(f, 14).size(), 2u) << "fila " << f;
    EXPECT_EQ(C(f, 0), "01") << "fila " << f;
    EXPECT_EQ(C(f, 11), "01") << "fila " << f;
    EXPECT_FALSE(C(f, 32).empty()) << "fila " << f;
    ids.insert(C(f, 32));
    tipoPorId[C(f, 32)] = C(f, 12);
  }
  EXPECT_EQ(static_cast<int>(ids.size()), facturas) << "un ID SII por factura";

  // Cada línea de recibidas de enero lleva en el libro el ID de su fila; las rectificativas (letra
  // G) son de tipo R.
  hosttable::HostTable libro;
  libro.Open(p.CarpetaDatos + "iva01" + p.NumeroEmpresa + ".vxd");
  libro.SetFilter("fecha contable >= 01/01/25 and fecha contable <= 31/01/25");
  int lineas = 0, rectificativas = 0;
  for (libro.MoveFirst(); !libro.Eof(); libro.MoveNext()) {
    const std::string letra = libro.Field(10, 0).ComoTexto();
    if (letra != "S" && letra != "G") continue;
    ++lineas;
    const std::string id = libro.Field(35, 0).ComoTexto();
    EXPECT_EQ(ids.count(id), 1u) << "línea " << lineas << " factura " << libro.Field(5, 0).ComoTexto();
    if (letra == "G") {
      ++rectificativas;
      EXPECT_EQ(tipoPorId[id].substr(0, 1), "R") << libro.Field(5, 0).ComoTexto();
    }
  }
  EXPECT_GE(lineas, facturas);

  // El 303 de enero liquidado: un aviso, en la primera factura del mes; en pantalla, el informe.
  ASSERT_EQ(ui->listados.size(), 1u);
  int avisosModelo = 0;
  for (const auto& fila : ui->listados[0].filas)
    if (fila.size() > 5 && fila[5].find("YA LIQUIDADO EN MÓDULO FISCAL") != std::string::npos) ++avisosModelo;
  EXPECT_EQ(avisosModelo, 1);
  EXPECT_EQ(ventana_.estado, std::to_string(facturas) + " Documentos Pendientes de Enviar");

  // Otra lectura del mismo mes no cambia ningún ID del libro.
  std::vector<std::string> antes;
  for (libro.MoveFirst(); !libro.Eof(); libro.MoveNext()) antes.push_back(libro.Field(35, 0).ComoTexto());
  ventana_.rejilla.Rows(7800);
  p.LecturaColeccionRecibidas = 1;
  Leer();
  std::vector<std::string> despues;
  for (libro.MoveFirst(); !libro.Eof(); libro.MoveNext()) despues.push_back(libro.Field(35, 0).ComoTexto());
  EXPECT_EQ(antes, despues);
  for (int f = 1; f < ventana_.rejilla.Rows(); ++f) EXPECT_EQ(ids.count(C(f, 32)), 1u);
}

TEST_F(LibroRecibidasDemo, DesatendidoDejaElInformeParaElCorreo) {
  Programa& p = ElPrograma();
  p.ModoAutomatico = true;
  Leer();
  ASSERT_FALSE(p.InformeAdjunto2.empty());
  ASSERT_TRUE(fs::exists(p.InformeAdjunto2));
  EXPECT_NE(prueba::TextoDePdf(p.InformeAdjunto2).find("YA LIQUIDADO"), std::string::npos);
  EXPECT_TRUE(ui->listados.empty());
}

}  // namespace
