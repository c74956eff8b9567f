// Cada mensaje enviado por su constructor (ToXML con envío) al simulador de la agencia por HTTPS en
// 127.0.0.1, con el certificado de cliente de la PKI de pruebas: emitidas y recibidas en IVA e IGIC
// y las bajas de los siete libros, cada una al servicio de su libro. La agencia ha de responder
// Correcto.
#include <ctime>

#include "DLLGCol/builders/SiiBajas.h"
#include "DLLGCol/builders/SiiEmitidas.h"
#include "DLLGCol/builders/SiiRecibidas.h"
#include "DLLGCol/transport/AjustesTransporte.h"
#include "DLLGCol/transport/Certificados.h"
#include "DLLGCol/transport/ModuloCer.h"
#include "PruebaMensajes.h"
#include "RegistrosPrueba.h"
#include "crypto/AlmacenCertificados.h"
#include "hostutilities/HostUtilities.h"
#include "support/AgenciaPrueba.h"
#include "support/LibreriaConAgencia.h"
#include "support/MensajesPrueba.h"
#include "vb/Texto.h"

namespace {

using namespace prueba;
using agencia::Regimen;

const std::string kContrasena = "p12-de-mensajes-4Tq";

class EnvioMensajes : public PruebaMensajes {
protected:
  static void SetUpTestSuite() {
    ahora_ = std::time(nullptr);
    agencia_ = new AgenciaEnMarcha(kContrasena, ahora_);
  }
  static void TearDownTestSuite() {
    delete agencia_;
    agencia_ = nullptr;
  }
  void SetUp() override {
    PruebaMensajes::SetUp();
    reloj->Poner(vb::FechaLocal(ahora_));
    ConectarLibreriaConAgencia(*agencia_, Home(), kContrasena);
  }

  // La tabla de direcciones del régimen, la misma que el programa carga para el simulador.
  static void Direcciones(bool iva) {
    const auto urls = vb::Split(agencia::TextoFicheroEndpoints(iva ? 1 : 2, agencia_->simulador.UrlBase()), "|");
    for (size_t i = 0; i + 1 < urls.size() && i < VxSIIGCol::Estado().Urls.size(); ++i)
      VxSIIGCol::Estado().Urls[i] = vb::Trim(urls[i]);
    Version(iva);
  }

  // La respuesta guardada de un envío: Correcto, sin cajas de error.
  void Aceptado(const std::string& respuesta, const std::string& que) {
    ASSERT_FALSE(respuesta.empty()) << que;
    const std::string r = LeerFichero(respuesta);
    EXPECT_NE(r.find("EstadoEnvio>Correcto</"), std::string::npos) << que << "\n" << r;
    EXPECT_TRUE(ui->cajas.empty()) << que;
    reloj->Avanzar(1000);
  }
  // Un alta escrita a mano, para dar de baja después lo que ningún constructor de esta prueba da de alta.
  void Alta(const std::string& mensaje, int16_t indice) {
    const std::string ruta = Home().Unir("alta" + std::to_string(indice) + ".xml");
    EscribirFichero(ruta, kBomUtf8 + mensaje);
    Aceptado(VxSIIGCol::Enviar_SII(ruta, indice), "alta " + std::to_string(indice));
  }

  static inline AgenciaEnMarcha* agencia_ = nullptr;
  static inline std::time_t ahora_ = 0;
};

TEST_F(EnvioMensajes, EmitidasRecibidasYSusBajasEnIvaEIgic) {
  for (bool iva : {true, false}) {
    SCOPED_TRACE(iva ? "IVA" : "IGIC");
    Direcciones(iva);
    const int32_t regimen = iva ? 1 : 2;
    const std::string numero = iva ? "E2E-IVA-1" : "E2E-IGIC-1";

    SiiEmitidas emitidas;
    Declarante(*emitidas.Emisor());
    auto e = NuevaEmitida(numero);
    Poner(e->DetallesSujetaNoExenta, NoExentaFactura("S1", 21, 100, 21));
    emitidas.AñadirDetalle(vb::Variant(e));
    Aceptado(emitidas.ToXML("", true, regimen).ComoTexto(), "emitidas");

    SiiRecibidas recibidas;
    Declarante(*recibidas.Emisor());
    recibidas.AñadirDetalle(vb::Variant(NuevaRecibida(numero, iva)));
    Aceptado(recibidas.ToXML("", true, regimen).ComoTexto(), "recibidas");

    // Las bajas de las dos facturas.
    auto baja = std::make_shared<DetalleBajas>();
    baja->Ejercicio = "2026";
    baja->Periodo = "03";
    baja->EmitidasEmisor_NumSerieFacturaEmisor = numero;
    baja->EmitidasEmisor_FechaExpedicion_dd_mm_yyyy = e->IDFactura_FechaExpedicionFacturaEmisor_dd_mm_yyyy;
    baja->RecibidasEmisor_NombreRazon = "Proveedor SL";
    baja->RecibidasEmisor_Nif = "A58818501";
    baja->RecibidasEmisor_NumSerieFacturaEmisor = numero;
    baja->RecibidasEmisor_FechaExpedicion_dd_mm_yyyy = vb::Fecha::Desde(2026, 3, 1);
    for (int tipo : {0, 1}) {
      SiiBajas bajas;
      Declarante(*bajas.Emisor());
      bajas.AñadirDetalle(vb::Variant(baja));
      Aceptado(bajas.ToXML(tipo, "", true, regimen).ComoTexto(), "baja " + std::to_string(tipo));
    }
  }
}

TEST_F(EnvioMensajes, BajasDeLosDemasLibrosCadaUnaASuServicio) {
  Direcciones(true);
  const mensajes::Factura f;
  Alta(mensajes::BienesInversion(Regimen::Aeat, false), 2);
  Alta(mensajes::Intracomunitarias(false), 3);
  Alta(mensajes::PorContraparte(Regimen::Aeat, "AgenciasViajes", mensajes::kNifCliente, false), 4);
  Alta(mensajes::CobrosMetalico(Regimen::Aeat), 4);
  Alta(mensajes::PorContraparte(Regimen::Aeat, "OperacionesSeguros", mensajes::kNifCliente, false, "A"), 4);

  auto d = std::make_shared<DetalleBajas>();
  d->Ejercicio = "2024";
  d->Periodo = "0A";
  d->BienesInversionEmisor_NombreRazon = "PROVEEDOR SA";
  d->BienesInversionEmisor_Nif = f.nifContraparte;
  d->BienesInversionEmisor_NumSerieFacturaEmisor = f.numSerie;
  d->BienesInversionEmisor_FechaExpedicion_dd_mm_yyyy = vb::Fecha::Desde(2024, 3, 15);
  d->BienesInversion_IdentificacionBien = "NAVE-1";
  d->DetOperacionesIntraEmisor_NombreRazon = "PROVEEDOR SA";
  d->DetOperacionesIntraEmisor_Nif = f.nifContraparte;
  d->DetOperacionesIntraEmisor_NumSerieFacturaEmisor = f.numSerie;
  d->DetOperacionesIntraEmisor_FechaExpedicion_dd_mm_yyyy = vb::Fecha::Desde(2024, 3, 15);
  d->AgenciasViajesContraparte_NombreRazon = d->CobrosMetalicoContraparte_NombreRazon =
      d->OperacionesSegurosContraparte_NombreRazon = "CLIENTE SA";
  d->AgenciasViajesContraparte_Nif = d->CobrosMetalicoContraparte_Nif = d->OperacionesSegurosContraparte_Nif =
      mensajes::kNifCliente;
  d->OperacionesSeguros_ClaveOperacion =
      ClaveOperacionSeguros::Indemnizaciones_o_prestaciones_satisfechas_superiores_a_3005_06;
  for (int tipo = 2; tipo <= 6; ++tipo) {
    SiiBajas bajas;
    Declarante(*bajas.Emisor());
    // Las intracomunitarias se declaran por mes; las demás, por ejercicio.
    auto copia = std::make_shared<DetalleBajas>(*d);
    if (tipo == 3) copia->Periodo = "03";
    bajas.AñadirDetalle(vb::Variant(copia));
    Aceptado(bajas.ToXML(tipo, "", true, 1).ComoTexto(), "baja " + std::to_string(tipo));
  }
}

}  // namespace
