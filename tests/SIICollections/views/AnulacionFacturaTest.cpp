// Baja de una factura presentada: dónde se puede pedir, factura liquidada, confirmación, y un
// mensaje que no se puede construir no envía nada (tampoco el fichero de una orden anterior).
#include "views/AnulacionFactura.h"

#include <gtest/gtest.h>

#include "VistasPrueba.h"
#include "submission/EstadoEnvio.h"

namespace {

class AnulacionFacturaTest : public prueba::PruebaVistas {
protected:
  void Fila() {
    Anadir("AN1", "EMITIDAS", "CORRECTO", "02", {{2, "10/02/2026"}, {8, "F-9"}, {1, "B11111111"}});
    ASSERT_EQ(Cargar(0, 1, "02"), std::vector<std::string>{"AN1"});
    ventana_->FX1.Row = ventana_->FX1.RowSel = 1;
  }
};

TEST_F(AnulacionFacturaTest, SoloDesdeLasPestanasDePresentados) {
  for (int pestana : {0, 4, 5}) {
    ventana_->pestana = pestana;
    ui->EsperarCaja(ui::vbOK, "Sólo puede realizarse desde las pestañas 'Correcto, Incorrecto y Aceptado con Errores'");
    vistas::AnularFactura(*ventana_);
  }
  ventana_->pestana = 1;
  ventana_->FX1.Row = 0;
  ui->EsperarCaja(ui::vbOK, "Debe seleccionar un registro a Anular");
  vistas::AnularFactura(*ventana_);
}

TEST_F(AnulacionFacturaTest, LiquidadaNoSeAnulaYNoNoHaceNada) {
  Fila();
  ApunteLibro("AN1", "R", "77001", {{libroiva::kFactura, "F-9"}, {libroiva::kNif, "B11111111"}, {97, "3"}});
  ui->EsperarCaja(ui::vbOK, "ESTA FACTURA HA SIDO DECLARADA EN EL MODELO DE LIQUIDACIÓN");
  vistas::AnularFactura(*ventana_);

  hosttable::HostTable l;
  ASSERT_TRUE(l.Open(libroiva::Ruta(ElPrograma().CarpetaDatos, ElPrograma().NumeroEmpresa)));
  l.SetFilter(hosttable::Filtro::Campo(libroiva::kAsiento).Igual(std::string("77001")));
  l.Edit();
  l.SetField(97, 0, std::string(""));
  l.Update();
  l.Close();
  ui->EsperarCaja(ui::vbNo, "¿Seguro que desea continuar?");
  vistas::AnularFactura(*ventana_);
  EXPECT_TRUE(ui->listados.empty());
}

// La serie de la fila basta con que esté dentro del campo de serie del libro: una factura de serie
// "A" apuntada con la serie "A-2026" y ya liquidada no se puede anular.
TEST_F(AnulacionFacturaTest, LaSerieCasaDentroDelCampoDelLibro) {
  Anadir("AN1", "EMITIDAS", "CORRECTO", "02", {{2, "10/02/2026"}, {8, "F-9"}, {1, "B11111111"}, {9, "A"}});
  ASSERT_EQ(Cargar(0, 1, "02"), std::vector<std::string>{"AN1"});
  ventana_->FX1.Row = ventana_->FX1.RowSel = 1;
  ApunteLibro("AN1", "R", "77001",
              {{libroiva::kFactura, "F-9"}, {libroiva::kNif, "B11111111"}, {libroiva::kSerie, "A-2026"}, {97, "3"}});
  ui->EsperarCaja(ui::vbOK, "ESTA FACTURA HA SIDO DECLARADA EN EL MODELO DE LIQUIDACIÓN");
  vistas::AnularFactura(*ventana_);
  EXPECT_FALSE(ui->Pendientes());
}

TEST_F(AnulacionFacturaTest, SinMensajeNuevoNoSeEnviaNadaNiElFicheroAnterior) {
  Fila();
  envio::ElEstadoEnvio().RutaXmlGenerado() = ElPrograma().CarpetaDatos + "anterior.xml";  // de otra orden
  prueba::EscribirFichero(envio::ElEstadoEnvio().RutaXmlGenerado(), "<viejo/>");
  ui->EsperarCaja(ui::vbYes, "¿Seguro que desea continuar?");
  ui->EsperarFormulario([](ui::Formulario& f) {
    f.campos[0].valor = "duplicada";
    return true;
  });
  // La librería no está registrada en esta prueba: la construcción falla y se dice.
  ui->EsperarCaja(ui::vbOK, "VxSIIGCol.SiiBajas");
  ui->EsperarCaja(ui::vbOK, "No se ha podido generar el mensaje de baja de la factura F-9. No se ha enviado nada");
  vistas::AnularFactura(*ventana_);
  EXPECT_TRUE(envio::ElEstadoEnvio().RutaXmlGenerado().empty());
  EXPECT_EQ(Columna(0), std::vector<std::string>{"AN1"});  // la pestaña se recarga
}

}  // namespace
