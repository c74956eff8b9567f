// De extremo a extremo con el interruptor de desarrollo: "VelmorixSII AUTOMATICO" lee las
// recibidas del año de la demostración con el lector por colecciones y las presenta al simulador
// de la agencia como con el lector por rejilla: cada registro con su veredicto, y una segunda
// ejecución no presenta nada nuevo (tampoco las rechazadas: conservan su ID SII y con él su
// registro de estado).
#include <gtest/gtest.h>

#include "SIICollections/mainwindow/PruebaAgenciaVentana.h"
#include "commands/EjecucionAutomatica.h"
#include "host/InstanciaUnica.h"

namespace {

using namespace ventana;

class RecibidasPorColeccionesE2e : public prueba::PruebaAgenciaVentana {
protected:
  void SetUp() override {
    PruebaAgenciaVentana::SetUp();
    Preparar(0, 4);
    UtilidadesHost().SaveSetting("Certificado", agencia_->pki.valido.nombre, demo_.nifIva, "SII");
    UtilidadesHost().SaveSetting("Zuvek", "1", "Desarrollo", "SII");
  }
};

TEST_F(RecibidasPorColeccionesE2e, ElLibroSeLeePorColeccionesYSePresenta) {
  EjecutarAutomatico();
  const std::string log = prueba::LeerFichero(RutaRegistroAutomatico());
  EXPECT_EQ(ElPrograma().RegistroErroresAutomatico.Text().find("Generar XML Recibidas"), std::string::npos) << log;
  EXPECT_EQ(log.find("no está disponible"), std::string::npos) << log;
  EXPECT_GT(agencia_->simulador.Almacen().Registros("aeat", "FacturasRecibidas", demo_.nifIva).size(), 0u) << log;
  const auto estados = Estados();
  EXPECT_EQ(estados.count(""), 0u);
  const long envios = agencia_->simulador.Almacen().ContarEnvios();
  reloj->Avanzar(60000);
  EjecutarAutomatico();
  EXPECT_EQ(agencia_->simulador.Almacen().ContarEnvios(), envios);
  EXPECT_EQ(Estados(), estados);
}

}  // namespace
