// De extremo a extremo: "VelmorixSII AUTOMATICO" sobre una instalación temporal de demostración
// presenta las emitidas y las recibidas del año de la empresa al simulador de la agencia: cada
// registro con su veredicto, los dos libros en la agencia y el libro con sus periodos. Una segunda
// ejecución no presenta nada nuevo ni pierde nada. Las filas de recibidas las pone aquí un lector
// de prueba (una por factura del libro aún no presentada), no el de la ventana.
#include <gtest/gtest.h>

#include <iostream>

#include "Contrapartes.h"
#include "FilasRecibidasPrueba.h"
#include "SIICollections/mainwindow/PruebaAgenciaVentana.h"
#include "host/InstanciaUnica.h"
#include "commands/EjecucionAutomatica.h"
#include "views/CargaLibro.h"

namespace {

using namespace ventana;

class EjecucionAutomaticaRecibidasE2e : public prueba::PruebaAgenciaVentana {
protected:
  void SetUp() override {
    PruebaAgenciaVentana::SetUp();
    Preparar(0, 4);
    UtilidadesHost().SaveSetting("Certificado", agencia_->pki.valido.nombre, demo_.nifIva, "SII");
    lectorOriginal_ = vistas::Lectores().Lee_Facturas_Recibidas;
    vistas::Lectores().Lee_Facturas_Recibidas = [](FrmSII& v, ConfiguracionTipos&, const std::string&,
                                                   const std::string&, bool anterior) {
      if (anterior) return;
      const auto desde = vb::TextoAFecha(v.Text1[0]), hasta = vb::TextoAFecha(v.Text1[1]);
      if (desde && hasta) prueba::FilasRecibidas(v.FX1, *desde, *hasta);
    };
  }
  void TearDown() override {
    vistas::Lectores().Lee_Facturas_Recibidas = lectorOriginal_;
    PruebaAgenciaVentana::TearDown();
  }
  void Ejecutar() {
    ventana_.reset();
    SoltarInstanciaUnica();
    ReiniciarPrograma();
    envio::ReiniciarEstadoEnvio();
    ventana_ = std::make_unique<FrmSII>(PuertosReales());
    ventana_->Form_Load("AUTOMATICO");
    ventana_->Form_Activate();
  }
  // Líneas recibidas ("S") del libro de la empresa con su periodo de presentación.
  std::pair<long, long> RecibidasPresentadas() {
    hosttable::HostTable t;
    t.Open(envio::RutaLibro());
    long presentadas = 0, todas = 0;
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
      if (vb::Trim(t.Field(libroiva::kLetra, 0).ComoTexto()) != "S") continue;
      const auto f = vb::TextoAFecha(vb::Trim(t.Field(libroiva::kFechaFactura, 0).ComoTexto()));
      if (!f || *f > vb::Date()) continue;
      ++todas;
      if (!vb::Trim(t.Field(envio::kLibroPresentacion, 0).ComoTexto()).empty()) ++presentadas;
    }
    return {presentadas, todas};
  }

private:
  decltype(vistas::LectoresLibros::Lee_Facturas_Recibidas) lectorOriginal_;
};

TEST_F(EjecucionAutomaticaRecibidasE2e, PresentaLosDosLibrosYUnaSegundaEjecucionNoPresentaNadaNuevo) {
  Ejecutar();
  EXPECT_EQ(terminaciones, 1);
  const std::string log = prueba::LeerFichero(RutaRegistroAutomatico());
  std::cout << log;
  EXPECT_EQ(ElPrograma().RegistroErroresAutomatico.Text().find("Generar XML Recibidas"), std::string::npos) << log;
  // Un envío por libro; la agencia guarda las recibidas de la empresa.
  EXPECT_EQ(agencia_->simulador.Almacen().ContarEnvios(), 2);
  const auto recibidas = agencia_->simulador.Almacen().Registros("aeat", "FacturasRecibidas", demo_.nifIva);
  EXPECT_GT(recibidas.size(), 0u);
  const auto estados = Estados();
  EXPECT_EQ(estados.count(""), 0u);
  EXPECT_GE(estados.count("CORRECTO") ? estados.at("CORRECTO") : 0, static_cast<int>(recibidas.size()));
  // Sólo se rechazan las facturas del cliente que la agencia no identifica (emitidas).
  {
    hosttable::HostTable t;
    t.Open(envio::RutaTablaEstado());
    for (t.MoveFirst(); !t.Eof(); t.MoveNext())
      if (vb::Trim(t.Field(envio::kEstado, 0).ComoTexto()) != "CORRECTO")
        EXPECT_EQ(vb::Trim(t.Field(envio::kNif, 0).ComoTexto()), demo::kNifNoIdentificado)
            << t.Field(envio::kCausaEstado, 0).ComoTexto();
  }
  // Cada línea recibida presentada lleva su periodo en el libro.
  const auto [presentadas, todas] = RecibidasPresentadas();
  EXPECT_GT(todas, 0);
  EXPECT_EQ(presentadas, todas);
  EXPECT_NE(log.find("Generando Recibidas"), std::string::npos);

  // Otra ejecución: nada nuevo a la agencia y la tabla de estado igual.
  reloj->Avanzar(60000);
  Ejecutar();
  EXPECT_EQ(agencia_->simulador.Almacen().ContarEnvios(), 2);
  EXPECT_EQ(Estados(), estados);
  std::cout << prueba::LeerFichero(RutaRegistroAutomatico());
}

}  // namespace
