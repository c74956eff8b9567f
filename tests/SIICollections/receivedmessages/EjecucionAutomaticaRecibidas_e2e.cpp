// De extremo a extremo: "VelmorixSII AUTOMATICO" sobre una instalación temporal de demostración
// presenta las emitidas y las recibidas del año de la empresa al simulador de la agencia (lector
// de la ventana, orden 19, y mensaje, orden 48): cada registro con su veredicto y los dos libros en
// la agencia. Una segunda ejecución no presenta nada nuevo ni pierde nada.
#include <gtest/gtest.h>

#include <iostream>

#include "SIICollections/mainwindow/PruebaAgenciaVentana.h"
#include "commands/EjecucionAutomatica.h"
#include "host/InstanciaUnica.h"

namespace {

using namespace ventana;

class EjecucionAutomaticaRecibidasE2e : public prueba::PruebaAgenciaVentana {
protected:
  void SetUp() override {
    PruebaAgenciaVentana::SetUp();
    Preparar(0, 4);
    UtilidadesHost().SaveSetting("Certificado", agencia_->pki.valido.nombre, demo_.nifIva, "SII");
  }
};

// Con el lector de la ventana (orden 19) y el mensaje (orden 48): las recibidas leídas llegan a la
// agencia y nada se pierde en la segunda ejecución.
TEST_F(EjecucionAutomaticaRecibidasE2e, ConElLectorDeLaVentana) {
  EjecutarAutomatico();
  const std::string log = prueba::LeerFichero(RutaRegistroAutomatico());
  std::cout << log;
  EXPECT_EQ(ElPrograma().RegistroErroresAutomatico.Text().find("Generar XML Recibidas"), std::string::npos) << log;
  EXPECT_EQ(agencia_->simulador.Almacen().ContarEnvios(), 2);
  EXPECT_GT(agencia_->simulador.Almacen().Registros("aeat", "FacturasRecibidas", demo_.nifIva).size(), 0u);
  const auto estados = Estados();
  EXPECT_EQ(estados.count(""), 0u);
  reloj->Avanzar(60000);
  EjecutarAutomatico();
  EXPECT_EQ(agencia_->simulador.Almacen().ContarEnvios(), 2);
  EXPECT_EQ(Estados(), estados);
  std::cout << prueba::LeerFichero(RutaRegistroAutomatico());
}

}  // namespace
