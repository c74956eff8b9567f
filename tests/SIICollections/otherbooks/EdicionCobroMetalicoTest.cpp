// Edición, incidencias y borrado de los cobros en metálico calculados desde la rejilla: sólo
// cambian ejercicio, identificación e importe, con una línea de traza por valor cambiado y nivel de
// aviso; aceptar sin tocar no cambia nada (la lista de ejercicios trae el del registro).
#include "otherbooks/EdicionCobroMetalico.h"

#include <gtest/gtest.h>

#include "CobrosMetalicoPrueba.h"
#include "mainwindow/FrmSII.h"
#include "otherbooks/CobroMetalico.h"
#include "otherbooks/RejillaCobrosMetalico.h"

namespace {

using namespace cobrosmetalico;

class EdicionCobroMetalicoTest : public prueba::PruebaCobrosMetalico {
protected:
  void SetUp() override {
    PruebaCobrosMetalico::SetUp();
    ventana->Libroregistro.indice = 4;
    uno = Cobro("43000001", "B12345674", 6500.5, kError);
    Cobro("43000002", "B87654323", 7000);
    ConfigurarGridCobrosMetalico(*ventana);
    ventana->FX1.Rows(3);
    PintarGridCobrosMetalico(*ventana);
    ventana->FX1.Row = ventana->FX1.RowSel = 1;
  }
  // Responde al diálogo con esos valores por número de campo (1-based).
  void Editar(std::map<int, std::string> valores, bool aceptar = true) {
    ui->EsperarFormulario(
        [valores, aceptar, this](ui::Formulario& f) {
          formulario = f;
          for (const auto& [n, v] : valores) f.campos.at(static_cast<size_t>(n - 1)).valor = v;
          return aceptar;
        },
        "Edición Cobro En Metálico");
    EditarCobroMetalico(*ventana);
  }
  std::shared_ptr<COBROENMETALICOCOL> uno;
  ui::Formulario formulario;
};

TEST_F(EdicionCobroMetalicoTest, AceptarSinTocarNoCambiaNadaTampocoConUnEjercicioFueraDeLaLista) {
  uno->OM01PeriodoLiquidacionEjercicio = "2016";
  Editar({});
  ASSERT_EQ(formulario.campos.size(), 8u);
  EXPECT_EQ(formulario.campos[0].valor, "2016");
  EXPECT_EQ(formulario.campos[0].extra.substr(0, 10), "2025,2024,");
  EXPECT_NE(formulario.campos[0].extra.find(",2017,2016"), std::string::npos);
  EXPECT_EQ(formulario.campos[7].valor, "6500,5");
  EXPECT_EQ(uno->OM12IncidenciaRegistro, "");
  EXPECT_EQ(uno->OM00EstadoRegistro, kError);
  EXPECT_EQ(uno->OM01PeriodoLiquidacionEjercicio, "2016");
}

TEST_F(EdicionCobroMetalicoTest, CadaValorCambiadoDejaSuTrazaYElRegistroPasaAAviso) {
  // Nombre, NIF y periodo se muestran pero no se aplican.
  Editar({{2, "1T"}, {3, "OTRO NOMBRE"}, {4, "B11111119"}, {7, "X1"}, {8, "7.000,25"}});
  EXPECT_EQ(uno->OM08ContraparteIDOtroID, "X1");
  EXPECT_DOUBLE_EQ(uno->OM09ImporteTotal, 7000.25);
  EXPECT_EQ(uno->OM03ContraparteNombreRazon, "CLIENTE 43000001");
  EXPECT_EQ(uno->OM05ContraparteNombreNIF, "B12345674");
  EXPECT_EQ(uno->OM02PeriodoLiquidacionPeriodo, "0A");
  EXPECT_EQ(uno->OM00EstadoRegistro, kAviso);
  EXPECT_EQ(uno->OM12IncidenciaRegistro,
            "43000001\tCLIENTE 43000001\tEl usuario modifca el ID  de la presentación por X1\r\n"
            "43000001\tCLIENTE 43000001\tEl usuario modifca el importe total 6500,5 de la presentación por 7.000,25\r\n");
  // La rejilla se pintó de nuevo: importe nuevo y color de aviso.
  EXPECT_EQ(ventana->FX1.TextMatrix(1, 8), "7000,25");
  EXPECT_EQ(ventana->FX1.CellBackColor(1, 0), 0x00FFFFu);

  // Un importe que no es un número deja el que había, con su traza; cancelar no cambia nada.
  Editar({{8, "mucho"}});
  EXPECT_DOUBLE_EQ(uno->OM09ImporteTotal, 7000.25);
  EXPECT_NE(uno->OM12IncidenciaRegistro.find("importe total 7000,25 de la presentación por mucho"), std::string::npos);
  const std::string antes = uno->OM12IncidenciaRegistro;
  Editar({{7, "OTRO"}}, false);
  EXPECT_EQ(uno->OM08ContraparteIDOtroID, "X1");
  EXPECT_EQ(uno->OM12IncidenciaRegistro, antes);
}

TEST_F(EdicionCobroMetalicoTest, IncidenciasDelRegistroDeLaFila) {
  ui->EsperarCaja(ui::vbOK, "El registro no tiene incidencias");
  VerIncidenciasCobroMetalico(*ventana);
  uno->OM12IncidenciaRegistro = "43000001\tCLIENTE 43000001\tAVISO: UNO\r\n";
  VerIncidenciasCobroMetalico(*ventana);
  ASSERT_EQ(ui->listados.size(), 1u);
  EXPECT_EQ(ui->listados[0].titulo, "Detalles de la Incidencia(s)");
  EXPECT_EQ(ui->listados[0].filas.at(0), (std::vector<std::string>{"43000001", "CLIENTE 43000001", "AVISO: UNO"}));
  // Una fila que no es de un cobro calculado (otro libro, la de títulos): nada.
  ventana->FX1.Row = ventana->FX1.RowSel = 0;
  VerIncidenciasCobroMetalico(*ventana);
  EditarCobroMetalico(*ventana);
  EXPECT_EQ(ui->listados.size(), 1u);
}

TEST_F(EdicionCobroMetalicoTest, SuprimirEnPendientesQuitaLosCobrosDeLasFilas) {
  ventana->pestana = 0;
  ui->EsperarCaja(ui::vbYes, "¿Desea eliminar del envio");
  ventana->FX1_KeyDown(ventana::kTeclaSupr);
  ASSERT_EQ(ColeccionCobrosMetalico().Count(), 1);
  EXPECT_EQ(CobroEn(1).OM13CuentaContable, "43000002");
  ventana->FX1.Row = ventana->FX1.RowSel = 1;
  ui->EsperarCaja(ui::vbYes, "¿Desea eliminar del envio");
  ventana->FX1_KeyDown(ventana::kTeclaSupr);
  EXPECT_EQ(ColeccionCobrosMetalico().Count(), 0);
  EXPECT_EQ(ventana->FX1.Rows(), 1);
}

TEST(AniosEdicion, ElDelRegistroSiempreEstaUnaVez) {
  EXPECT_EQ(AniosEdicion(2019, "2018"), "2019,2018,2017");
  EXPECT_EQ(AniosEdicion(2019, "2021"), "2021,2019,2018,2017");
  EXPECT_EQ(AniosEdicion(2019, "2015"), "2019,2018,2017,2015");
  EXPECT_EQ(AniosEdicion(2019, ""), "2019,2018,2017");
}

}  // namespace
