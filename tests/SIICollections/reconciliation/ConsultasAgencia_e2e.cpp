// De extremo a extremo: la ventana de consultas abierta desde la orden de consultas de la ventana
// principal pregunta al simulador por HTTPS, con la librería compartida real, por las emitidas y
// las recibidas presentadas de un mes, en IVA y en IGIC, y muestra cada respuesta como listado.
#include <gtest/gtest.h>

#include <cmath>

#include "SIICollections/mainwindow/PruebaAgenciaVentana.h"
#include "SIICollections/receivedmessages/FilasRecibidasPrueba.h"
#include "reconciliation/ConsultasAgencia.h"
#include "vb/Formato.h"

namespace {

using namespace ventana;

class ConsultasAgenciaE2e : public prueba::PruebaAgenciaVentana {
protected:
  void SetUp() override {
    PruebaAgenciaVentana::SetUp();
    Preparar(2025, 4);
  }
  void TearDown() override {
    conciliacion::CerrarConsultas();
    PruebaAgenciaVentana::TearDown();
  }

  // Presenta enero de 2025 de los dos libros desde la ventana principal.
  void PresentarEnero(FrmSII& v, bool igic) {
    ui->EsperarCaja(ui::vbOK, "Revise el informe de envio");
    ImportarYPresentar(v);
    v.ElegirLibro(1);
    v.Text1 = {"01/01/25", "31/01/25"};
    ASSERT_GT(prueba::FilasRecibidas(v.FX1, vb::Fecha::Desde(2025, 1, 1), vb::Fecha::Desde(2025, 1, 31), igic ? "T" : "S"), 0);
    ui->EsperarCaja(ui::vbOK, "Revise el informe de envio");
    v.Toolbar1_ButtonClick(48);
  }

  // La orden de consultas, primera opción: la ventana de consultas.
  conciliacion::Consultas& AbrirVentanaConsultas(FrmSII& v) {
    ui->EsperarFormulario(
        [](ui::Formulario& f) {
          f.campos[0].valor = "1";
          return true;
        },
        "Seleccione opción");
    v.Toolbar1_ButtonClick(133);
    conciliacion::Consultas* c = conciliacion::ConsultasAbierta();
    EXPECT_NE(c, nullptr);
    return *c;
  }

  // Busca enero de 2025 en un panel y devuelve el listado mostrado.
  ui::Listado Buscar(conciliacion::Consultas& c, bool emitidas) {
    conciliacion::PanelConsulta& p = emitidas ? c.emitidas : c.recibidas;
    c.SELECTORCONSULTA_Click(emitidas ? "Emitidas" : "Recibidas");
    const auto& anios = p.ejercicio.elementos;
    p.ejercicio.Elegir(static_cast<int>(std::find(anios.begin(), anios.end(), "2025") - anios.begin()));
    p.periodo.Elegir(0);
    const size_t antes = ui->listados.size();
    reloj->Avanzar(1000);
    if (emitidas) c.EMITIDASBUSCAR_Click();
    else c.RECIBIDABUSCAR_Click();
    EXPECT_EQ(ui->listados.size(), antes + 1) << ElPrograma().RegistroEjecucion.Text();
    return ui->listados.empty() ? ui::Listado{} : ui->listados.back();
  }

  // Suma de los importes de los elementos de ese nombre (sin prefijo) de un registro guardado.
  static double Suma(const std::string& xml, const std::string& nombre) {
    double s = 0;
    for (const std::string& apertura : {":" + nombre + ">", "<" + nombre + ">"})
      for (size_t p = xml.find(apertura); p != std::string::npos; p = xml.find(apertura, p + 1)) {
        const size_t menor = xml.rfind('<', p);
        if (menor == std::string::npos || xml[menor + 1] == '/') continue;
        const size_t inicio = p + apertura.size();
        s += std::stod(xml.substr(inicio, xml.find('<', inicio) - inicio));
      }
    return s;
  }
  static long Centimos(double v) { return std::lround(v * 100); }
  static double Numero(const std::string& texto) { return vb::TextoANumeroEs(texto).value_or(-1); }

  // El listado dice lo que la Agencia tiene presentado de enero en ese libro: el número de
  // registros y las sumas de bases, cuotas y totales.
  void ComprobarListado(const ui::Listado& l, const std::string& nombre, bool igic) {
    EXPECT_EQ(l.titulo, "Consulta Periodo: 01 Ejercicio: 2025") << nombre;
    ASSERT_GE(l.filas.size(), 2u) << nombre;
    const auto& totales = l.filas.back();
    EXPECT_EQ(totales.front(), "Totales ") << nombre;
    long registros = 0;
    double base = 0, cuota = 0, total = 0;
    const bool emitidas = nombre == "emitidas";
    for (const auto& r : agencia_->simulador.Almacen().Registros(igic ? "atc" : "aeat",
                                                                 emitidas ? "FacturasEmitidas" : "FacturasRecibidas",
                                                                 ElPrograma().NifEmpresa)) {
      if (r.periodo != "01" || r.ejercicio != "2025" || r.estado == "Anulada") continue;
      ++registros;
      base += Suma(r.xml, "BaseImponible");
      cuota += Suma(r.xml, emitidas ? "CuotaRepercutida" : "CuotaSoportada");
      total += Suma(r.xml, "ImporteTotal");
    }
    ASSERT_GT(registros, 0) << nombre;
    EXPECT_EQ(totales[1], std::to_string(registros) + " Registros") << nombre;
    EXPECT_EQ(Centimos(Numero(totales[4])), Centimos(base)) << nombre;
    EXPECT_EQ(Centimos(Numero(totales[6])), Centimos(cuota)) << nombre;
    EXPECT_EQ(Centimos(Numero(totales[igic ? 7 : 8])), Centimos(total)) << nombre;
  }
};

TEST_F(ConsultasAgenciaE2e, EmitidasYRecibidasDeUnaEmpresaDeIva) {
  FrmSII& v = Abrir(false);
  PresentarEnero(v, false);
  conciliacion::Consultas& c = AbrirVentanaConsultas(v);
  EXPECT_EQ(c.emitidas.nifTitular, ElPrograma().NifEmpresa);
  const ui::Listado emitidas = Buscar(c, true);
  ComprobarListado(emitidas, "emitidas", false);
  EXPECT_EQ(emitidas.cabeceras.size(), 11u);  // con el recargo de equivalencia de la AEAT
  ComprobarListado(Buscar(c, false), "recibidas", false);
  // La consulta escrita es el último mensaje generado; su respuesta queda a su lado.
  EXPECT_NE(ElPrograma().RutaXmlGenerado.find("_ConsultaRecibidasIVA_0_"), std::string::npos);
  EXPECT_NE(c.rutaRespuesta.find("Respuesta_"), std::string::npos);
}

TEST_F(ConsultasAgenciaE2e, EmitidasYRecibidasDeUnaEmpresaDeIgic) {
  FrmSII& v = Abrir(true);
  PresentarEnero(v, true);
  conciliacion::Consultas& c = AbrirVentanaConsultas(v);
  const ui::Listado emitidas = Buscar(c, true);
  ComprobarListado(emitidas, "emitidas", true);
  EXPECT_EQ(emitidas.cabeceras.size(), 10u);  // la ATC no lleva recargo de equivalencia
  ComprobarListado(Buscar(c, false), "recibidas", true);
  EXPECT_NE(ElPrograma().RutaXmlGenerado.find("_ConsultaRecibidasIGIC_0_"), std::string::npos);
}

}  // namespace
