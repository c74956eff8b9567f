// Correcciones tras una conciliación: el periodo de la Agencia en las líneas de la factura que
// casa y la vuelta a pendientes de las filas marcadas.
#include "reconciliation/CorreccionesConciliacion.h"

#include <array>

#include "SIICollections/common/PruebaPrograma.h"
#include "SIICollections/reconciliation/ConciliacionPrueba.h"
#include "SIICollections/host/LibroIvaPrueba.h"
#include "common/Programa.h"
#include "hosttable/HostTable.h"
#include "submission/EstadoEnvio.h"

namespace {

using namespace conciliacion;
using namespace libroiva;
using prueba::Emitida;

class CorreccionesConciliacion : public prueba::PruebaConPrograma {
protected:
  void SetUp() override {
    PruebaConPrograma::SetUp();
    AbrirEmpresa("01", "B12345674");
  }
  static std::string Nota(const std::string& periodo) {
    return "LA FACTURA ESTÁ EN HACIENDA CON PERIODO " + periodo + " Y EN EL LIBRO CON OTRO";
  }
  void FilaAgencia(const std::string& factura, const std::string& nif, const std::string& nota) {
    auto& f = agencia_.Añadir(static_cast<long>(agencia_.filas.size()) + 1);
    f[2] = factura;
    f[3] = nif;
    f[5] = nota;
  }
  static std::vector<std::string> Ids() { return prueba::ColumnaLibro(envio::RutaTablaEstado(), envio::kId); }
  ListaIncidencias agencia_ = NuevaListaAgencia();
  ListaIncidencias libro_ = NuevaListaLibro();
};

TEST_F(CorreccionesConciliacion, ElPeriodoDeLaAgenciaVaSoloALasLineasDeLaFacturaQueCasa) {
  const std::string ruta = Ruta(ElPrograma().CarpetaDatos, "01");
  prueba::EscribirLibroIva(ruta, {
      Emitida("001"),                                   // dos líneas de la factura: cuentan 2
      Emitida("001").Con(kPorcentaje, 10.0),
      Emitida("001", "B22222222"),                      // otro NIF
      Emitida("001").Con(kLetra, "S"),                  // otro libro
      Emitida("002", ""),                               // sin NIF: casa con la fila sin NIF
      Emitida("002"),                                   // con NIF: no la ensancha la fila sin NIF
      Emitida("003"),
  });
  FilaAgencia("001", " B11111111 ", Nota("04"));
  FilaAgencia("002", "", Nota("05"));
  FilaAgencia("003", "B11111111", "NO ESTÁ EN EL LIBRO");
  FilaAgencia("A 003", "B11111111", Nota("06"));  // con la serie delante, como se presentó
  ui->EsperarCaja(ui::vbYes, "¿Deasea ajustar los periodos");
  ui->EsperarCaja(ui::vbOK, "Periodos ajustados en 4 registros. Realizar conciliación de nuevo");
  EXPECT_EQ(AjustarPeriodos(agencia_, "RIFW"), 4);
  EXPECT_EQ(prueba::ColumnaLibro(ruta, kPresentacion), (std::vector<std::string>{"04", "04", "", "", "05", "", "06"}));
}

TEST_F(CorreccionesConciliacion, SinConfirmarOSinFilasNoSeTocaNada) {
  ui->EsperarCaja(ui::vbNo, "¿Deasea ajustar");
  EXPECT_EQ(AjustarPeriodos(agencia_, "RIFW"), 0);
  ui->EsperarCaja(ui::vbYes, "¿Deasea ajustar");
  ui->EsperarCaja(ui::vbOK, "No hay registros que revisar");
  EXPECT_EQ(AjustarPeriodos(agencia_, "RIFW"), 0);
}

TEST_F(CorreccionesConciliacion, LasFilasMarcadasVuelvenAPendientesSoloEnSuLibro) {
  const std::string ruta = Ruta(ElPrograma().CarpetaDatos, "01");
  prueba::EscribirLibroIva(ruta, {
      Emitida("001").Con(kIdSii, "ID1").Con(kPresentacion, "03"),
      Emitida("001").Con(kIdSii, "ID1").Con(kPresentacion, "03").Con(kPorcentaje, 10.0),
      Emitida("002").Con(kIdSii, "ID2").Con(kPresentacion, "03"),  // sin marcar
      Emitida("003").Con(kIdSii, "ID3").Con(kPresentacion, "03"),  // sin marcar
      Emitida("004").Con(kPresentacion, "03"),                     // sin ID: la fila sin ID no la toca
  });
  prueba::EscribirTablaEstado({{"EMITIDAS", "ID1", "", "Correcto"},
               {"RECIBIDAS", "ID1", "", "Correcto"},  // mismo ID en otro libro: se queda
               {"EMITIDAS", "ID2", "", "Correcto"},
               {"EMITIDAS", "", "", "Correcto"},      // sin ID: una fila sin ID no lo marca
               {"EMITIDAS", "ID3", "", "Correcto"}});
  for (const char* id : {"ID1", "", "ID3", "ID9"}) libro_.Añadir(static_cast<long>(libro_.filas.size()) + 1)[7] = id;
  libro_.Añadir(5);                    // fila del informe (sin IDSSI)
  libro_.marcadas = {true, true, false, true, true};
  ui->EsperarCaja(ui::vbOK, "Facturas marcadas para subir al SII.");
  preparardoc(libro_, "EMITIDAS");
  EXPECT_EQ(Ids(), (std::vector<std::string>{"ID1", "ID2", "", "ID3"}));
  EXPECT_EQ(prueba::ColumnaLibro(envio::RutaTablaEstado(), envio::kLibroRegistro)[0], "RECIBIDAS");
  EXPECT_EQ(libro_.marcadas, std::vector<bool>(5, false));
  // ID1 sigue con registro (el de recibidas): sus líneas guardan el periodo (ver la prueba
  // siguiente, donde las que se quedan sin registro vuelven a pendientes).
  EXPECT_EQ(prueba::ColumnaLibro(ruta, kPresentacion), (std::vector<std::string>{"03", "03", "03", "03", "03"}));
}

// Periodo y registro de estado van juntos: una línea marcada cuyo ID conserva un registro (de otro
// libro, que la preparación no borra) guarda su periodo, porque sin periodo y con registro no la
// vuelve a leer ninguna lectura; la que no tiene registro en ninguna parte vuelve a pendientes.
TEST_F(CorreccionesConciliacion, ElPeriodoSoloSeVaciaSiNoQuedaRegistroDeEstado) {
  const std::string ruta = Ruta(ElPrograma().CarpetaDatos, "01");
  prueba::EscribirLibroIva(ruta, {
      Emitida("001").Con(kIdSii, "ID1").Con(kPresentacion, "03"),  // su registro es de este libro
      Emitida("002").Con(kIdSii, "ID2").Con(kPresentacion, "03"),  // sólo tiene registro en recibidas
      Emitida("003").Con(kIdSii, "ID3").Con(kPresentacion, "03"),  // sin registro en ninguna parte
  });
  prueba::EscribirTablaEstado({{"EMITIDAS", "ID1", "", "Correcto"}, {"RECIBIDAS", "ID2", "", "Correcto"}});
  for (const char* id : {"ID1", "ID2", "ID3"}) libro_.Añadir(static_cast<long>(libro_.filas.size()) + 1)[7] = id;
  libro_.marcadas = {true, true, true};
  ui->EsperarCaja(ui::vbOK, "Facturas marcadas para subir al SII.");
  preparardoc(libro_, "EMITIDAS");
  EXPECT_EQ(Ids(), std::vector<std::string>{"ID2"});
  EXPECT_EQ(prueba::ColumnaLibro(ruta, kPresentacion), (std::vector<std::string>{"", "03", ""}));
}

}  // namespace
