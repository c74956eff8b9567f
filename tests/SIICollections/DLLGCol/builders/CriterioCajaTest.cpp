// Mensajes de cobros y pagos del criterio de caja: los dos mensajes enteros, la identificación del
// emisor de los pagos, la carpeta del mes de la última factura, y lo que el esquema no admite
// (NIF en blanco, medio nunca puesto).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "DLLGCol/builders/SiiCobrosCriterioCaja.h"
#include "DLLGCol/builders/SiiPagosCriterioCaja.h"
#include "OtrosLibrosPrueba.h"
#include "support/Errores.h"
#include "support/EsquemasMensaje.h"
#include "vb/Texto.h"

namespace {

namespace fs = std::filesystem;
using namespace VxSIIGCol;
using prueba::XPathMensaje;

// Builds a receipt whose invoice was issued by the titular NIF on the 15th of month `mes` of 2025
// and collected on the 28th. The serial "E_2025/<mes>" keeps its underscore here; the message must
// show it as "E-2025/<mes>" (checked at 548). `cuenta` is stored untouched so the tests can see
// how it is trimmed.
std::shared_ptr<DetalleCobrosCriterioCaja> Cobro(int mes, double importe, MedioPago medio, const std::string& cuenta) {
  auto d = std::make_shared<DetalleCobrosCriterioCaja>();
  d->IDFactura_IdEmisorNIF = prueba::kNifTitular;
  d->IDFactura_NumSerieFacturaEmisor = "E_2025/" + std::to_string(mes);
  d->IDFactura_FechaExpedicion_dd_mm_yyyy = vb::Fecha::Desde(2025, mes, 15);
  d->Cobros_Fecha_dd_mm_yyyy = vb::Fecha::Desde(2025, mes, 28);
  d->Cobros_Importe = importe;
  d->Cobros_Medio = medio;
  d->Cobros_Cuenta_o_Medio = cuenta;
  return d;
}

// Builds a payment whose issuer name holds ñ, ú and &, so the message must carry the cleaned
// "Suministros Nandu + Cia". Only `tipo`, `pais` and `id` vary between calls. The amount is zero,
// and the account has spaces on both sides.
std::shared_ptr<DetallePagosCriterioCaja> Pago(TIdentificacion tipo, const std::string& pais, const std::string& id) {
  auto d = std::make_shared<DetallePagosCriterioCaja>();
  d->IDFactura_IdEmisorNombreRazonSocial = "Suministros Ñandú & Cía";
  d->IDFactura_IdEmisorNIF = prueba::kNifCliente;
  d->IDFactura_IdEmisor_Otro_IDType = tipo;
  d->zOPT_IDFactura_IdEmisor_Otro_CodigoPais = pais;
  d->IDFactura_IdEmisor_Otro_ID = id;
  d->IDFactura_NumSerieFacturaEmisor = "R-88";
  d->IDFactura_FechaExpedicion_dd_mm_yyyy = vb::Fecha::Desde(2025, 11, 3);
  d->Pagos_Fecha_dd_mm_yyyy = vb::Fecha::Desde(2025, 12, 1);
  d->Pagos_Importe = 0;
  d->Pagos_Medio = MedioPago::Domiciliacion_Bancaria_05;
  d->Pagos_Cuenta_o_Medio = " ES91 2100 0418 4502 0005 1332 ";
  return d;
}

// Each test gets one receipts book and one payments book, and SetUp gives both the declarant
// through the base fixture's Declarante. The shared fixture also provides Escribir, Mensaje,
// carpetaSii and the clock.
class CriterioCaja : public prueba::PruebaOtrosLibros {
protected:
  SiiCobrosCriterioCaja cobros;
  SiiPagosCriterioCaja pagos;
  void SetUp() override {
    PruebaOtrosLibros::SetUp();
    Declarante(cobros, 1);
    Declarante(pagos, 1);
  }
};

// The receipts are added as November and then February, and the folder is "02/". So the folder
// comes from the last invoice added, not from the latest date. The amount 0.004 rounds to "0", and
// the account made only of spaces produces no element.
TEST_F(CriterioCaja, CobrosEnteroEnLaCarpetaDelMesDeLaUltimaFactura) {
  cobros.AñadirDetalle(vb::Variant(Cobro(11, 1210, MedioPago::Transferencia_01, "  ")));
  cobros.AñadirDetalle(vb::Variant(Cobro(2, 0.004, MedioPago::Cheque_02, " Caja_1 ")));
  const std::string ruta = Escribir(cobros, 1);
  // Sin número de comunicación en el nombre; la carpeta del mes se crea.
  EXPECT_EQ(ruta, carpetaSii + "02/" + prueba::kNifTitular + "_CobrosCriterioCaja__050326140709.xml");
  const std::string mensaje = prueba::LeerFichero(ruta);
  prueba::CompararConReferencia("CobrosCriterioCaja_IVA.xml", mensaje);
  EXPECT_EQ(prueba::ErroresEsquema(mensaje, true), std::vector<std::string>{});

  XPathMensaje q(mensaje, true);
  EXPECT_EQ(q.Cuenta("//sii:TipoComunicacion"), 0u);
  EXPECT_EQ(q.Valores("//sii:Cobro/sii:Importe"), (std::vector<std::string>{"1210.00", "0"}));
  EXPECT_EQ(q.Valores("//sii:Cobro/sii:Medio"), (std::vector<std::string>{"01", "02"}));
  // La cuenta sólo se recorta (no se limpia) y en blanco no se escribe.
  EXPECT_EQ(q.Valores("//sii:Cobro/sii:Cuenta_O_Medio"), std::vector<std::string>{"Caja_1"});
  EXPECT_EQ(q.Valores("//siiLR:IDFactura/sii:NumSerieFacturaEmisor"), (std::vector<std::string>{"E-2025/11", "E-2025/2"}));

  // Una ruta dada es el fichero entero y no crea carpetas.
  reloj->Avanzar(1000);
  // The clock moves one second first, so a new name does not clash with the earlier file. A given
  // path whose folder is missing fails with errAccesoRuta, because only generated destinations
  // create folders.
  EXPECT_EQ(prueba::NumeroError([&] { Escribir(cobros, 2, carpetaSii + "no/hay.xml"); }), vb::errAccesoRuta);
  const std::string dada = carpetaSii + "cobros.xml";
  EXPECT_EQ(Escribir(cobros, 2, dada), dada);
  // Regime 2 is IGIC, so the check runs with false to use the IGIC namespaces.
  EXPECT_EQ(prueba::ErroresEsquema(prueba::LeerFichero(dada), false), std::vector<std::string>{});
}

TEST_F(CriterioCaja, PagosEnteroYLaIdentificacionDelEmisor) {
  pagos.AñadirDetalle(vb::Variant(Pago(TIdentificacion{}, "FR", "FR999")));
  pagos.AñadirDetalle(vb::Variant(Pago(TIdentificacion::PASAPORTE_03, " ", "MA77123")));
  const std::string ruta = Escribir(pagos, 1);
  // The folder "11/" comes from the invoice date, 3 November, not from the payment date in
  // December.
  EXPECT_EQ(ruta, carpetaSii + "11/" + prueba::kNifTitular + "_PagosCriterioCaja__050326140709.xml");
  const std::string mensaje = prueba::LeerFichero(ruta);
  prueba::CompararConReferencia("PagosCriterioCaja_IVA.xml", mensaje);
  EXPECT_EQ(prueba::ErroresEsquema(mensaje, true), std::vector<std::string>{});

  struct Caso {
    TIdentificacion tipo;
    const char* pais;
    const char* id;
    const char* nif;      // "" sin NIF
    const char* idOtro;   // "" sin IDOtro: "país|tipo|id"
  };
  // With no type or with NIF_IVA_02, only the NIF is written. With a passport and a blank country,
  // the country is taken from the identifier ("MA" from "MA77123"). With type 07, the given
  // country "PT" is kept.
  const Caso casos[] = {
      {TIdentificacion{}, "FR", "FR1", "A58818501", ""},
      {TIdentificacion::NIF_IVA_02, "FR", "FR1", "A58818501", ""},
      {TIdentificacion::PASAPORTE_03, "", "MA77123", "", "MA|03|MA77123"},      // país del identificador
      {TIdentificacion::NO_CENSADO_07, "PT", "X-1", "", "PT|07|X-1"},
  };
  // Each case uses a fresh book with only its own payment, and the clock moves one second before
  // each message.
  for (const auto& c : casos) {
    SCOPED_TRACE(static_cast<int>(c.tipo));
    SiiPagosCriterioCaja p;
    Declarante(p);
    p.AñadirDetalle(vb::Variant(Pago(c.tipo, c.pais, c.id)));
    reloj->Avanzar(1000);
    XPathMensaje q(Mensaje(p, 1), true);
    const std::string emisor = "//siiLR:IDFactura/sii:IDEmisorFactura/";
    EXPECT_EQ(q.Valor(emisor + "sii:NombreRazon"), "Suministros Nandu + Cia");
    // An empty `nif` means the NIF element must be absent altogether.
    EXPECT_EQ(q.Valores(emisor + "sii:NIF"), *c.nif ? std::vector<std::string>{c.nif} : std::vector<std::string>{});
    auto otro = q.Valores(emisor + "sii:IDOtro/*");
    EXPECT_EQ(vb::Join(otro, "|"), c.idOtro);
  }
}

TEST_F(CriterioCaja, LoQueElEsquemaNoAdmiteEsUnErrorDelRegistro) {
  // Un cobro sin NIF del emisor: error, nunca el NIF del declarante en su lugar.
  auto c = Cobro(3, 10, MedioPago::Transferencia_01, "");
  // The issuer NIF is blanked, and the error must name record 1 and that field rather than fall
  // back to the declarant's NIF.
  c->IDFactura_IdEmisorNIF = "";
  cobros.AñadirDetalle(vb::Variant(c));
  auto e = prueba::ErrorDe([&] { Escribir(cobros, 1); });
  ASSERT_TRUE(e);
  EXPECT_NE(e->Descripcion().find("Registro 1: IDFactura_IdEmisorNIF"), std::string::npos) << e->Descripcion();

  // Medio nunca puesto ("00"), país que no es de la lista, identificador, cuenta o importe largos.
  struct Caso {
    const char* nombre;
    int regimen;
    std::function<void(DetallePagosCriterioCaja&)> cambio;
    const char* campo;
  };
  // Each case changes one field of a base payment that has the default type and an empty country
  // and ID. `regimen` picks IVA (1) or IGIC (2), and `campo` must appear in the error description.
  const Caso casos[] = {
      {"medio nunca puesto", 1, [](auto& d) { d.Pagos_Medio = MedioPago{}; }, "Pagos_Medio"},
      {"país inventado", 1,
       [](auto& d) {
         d.IDFactura_IdEmisor_Otro_IDType = TIdentificacion::PASAPORTE_03;
         d.IDFactura_IdEmisor_Otro_ID = "ZZ123";
       },
       "CodigoPais"},
      {"identificador de 21 en IGIC", 2,
       [](auto& d) {
         // A 21-character identifier is too long under IGIC even with country "ES".
         d.IDFactura_IdEmisor_Otro_IDType = TIdentificacion::NO_CENSADO_07;
         d.zOPT_IDFactura_IdEmisor_Otro_CodigoPais = "ES";
         d.IDFactura_IdEmisor_Otro_ID = std::string(21, '1');
       },
       "IDFactura_IdEmisor_Otro.ID"},
      {"cuenta de 35", 1, [](auto& d) { d.Pagos_Cuenta_o_Medio = std::string(35, 'C'); }, "Pagos_Cuenta_o_Medio"},
      {"importe de trece cifras", 1, [](auto& d) { d.Pagos_Importe = 1e12; }, "Pagos_Importe"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    SiiPagosCriterioCaja p;
    Declarante(p);
    auto d = Pago(TIdentificacion{}, "", "");
    caso.cambio(*d);
    p.AñadirDetalle(vb::Variant(d));
    auto error = prueba::ErrorDe([&] { Escribir(p, caso.regimen); });
    ASSERT_TRUE(error);
    EXPECT_NE(error->Descripcion().find(caso.campo), std::string::npos) << error->Descripcion();
  }
  // None of the failed writes, including the receipt without a NIF, may leave a final or partial
  // file in the folder.
  EXPECT_TRUE(fs::is_empty(carpetaSii));
}

}  // namespace
