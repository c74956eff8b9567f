// Importación de un fichero de respuesta: libro elegido, colecciones rehechas y almacén del libro.
#include <gtest/gtest.h>

#include "FacturaPrueba.h"
#include "PruebaEnvio.h"
#include "RespuestasPrueba.h"
#include "submission/ImportarRespuesta.h"

namespace {

using envio::ElEstadoEnvio;

class ImportarRespuesta : public prueba::PruebaEnvio {
protected:
  void SetUp() override {
    PruebaEnvio::SetUp();
    auto& v = ventana;
    v.inicioPeriodo = "01/03/24";
    v.finPeriodo = "31/03/24";
    ElPrograma().EmpresaAbierta = true;  // el libro se vuelve a leer de verdad
    v.textoComunicacion = "A0 Alta de facturas/registros";
  }
  // Responde al diálogo: libro (1 emitidas, 2 recibidas) y fichero.
  void Opciones(int libro, const std::string& fichero) {
    ui->EsperarFormulario([=](ui::Formulario& f) {
      f.campos[0].valor = libro == 1 ? "1" : "0";
      f.campos[1].valor = libro == 2 ? "1" : "0";
      f.campos[3].valor = fichero;
      return true;
    });
  }
  std::string Fichero(const std::string& nombre, const std::string& contenido) {
    const std::string ruta = ElPrograma().CarpetaSII + nombre;
    prueba::EscribirFichero(ruta, contenido);
    return ruta;
  }
};

TEST_F(ImportarRespuesta, CancelarONoDarFicheroNoCambiaNada) {
  ElPrograma().ColeccionEmitidas = vb::NuevaColeccion();
  ElPrograma().ColeccionEmitidas->Add(vb::Variant(1), "F1");
  ui->EsperarFormulario([](ui::Formulario&) { return false; });
  envio::CmdImportarResp_Click();
  Opciones(1, "   ");
  ui->EsperarCaja(ui::vbOK, "no se puede importar");
  envio::CmdImportarResp_Click();
  EXPECT_EQ(ElPrograma().ColeccionEmitidas->Count(), 1);
}

// Las emitidas se clasifican con el clasificador del programa: se prueba desde la ventana sobre la
// instalación de demostración (mainwindow/RespuestasVentana_e2e.cpp).

TEST_F(ImportarRespuesta, RecibidasSeGuardanConElAlmacenDeLosLibrosPorRejilla) {
  auto& v = ventana;
  v.textoLibro = "Recibidas";
  Anadir(envio::RutaTablaEstado(), {{envio::kId, "ID-R"}, {envio::kNumeroFactura, "R1"}, {envio::kLibroRegistro, "RECIBIDAS"},
                                    {envio::kTipoComunicacion, "A0"}, {envio::kEstado, "INCORRECTO"},
                                    {envio::kNif, "B12345674"}});
  const std::string ruta =
      Fichero("Respuesta_SII_Recibidas_z.xml",
              prueba::RespuestaAeat("CSV-R", {{"R1", "Correcto"}}, "RespuestaLRFacturasRecibidas", "Correcto"));
  Opciones(2, ruta);
  ui->EsperarCaja(ui::vbOK, "Revise el informe de envio.").EsperarCaja(ui::vbOK, "Proceso finalizado");
  envio::CmdImportarResp_Click();
  EXPECT_EQ(Uno(envio::RutaTablaEstado(), "ID-R", envio::kEstado), "CORRECTO");
}

}  // namespace
