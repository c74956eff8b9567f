// Mensaje de inmuebles adicionales: el mensaje entero en IVA y en IGIC (envoltorio a 7 blancos),
// la situación y la referencia sin el blanco de detrás, y las situaciones que el esquema no admite.
#include "DLLGCol/builders/SiiAdicionalInmuebles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "OtrosLibrosPrueba.h"
#include "support/Errores.h"
#include "support/EsquemasMensaje.h"

namespace {

using namespace VxSIIGCol;
using prueba::XPathMensaje;

// Every detail uses the same invoice identity: the holder's NIF, series "A_2025/15" and 30/4/2025.
// Only the situation and the cadastral reference vary.
std::shared_ptr<DetalleAdicionalInmuebles> Inmueble(TSituacion situacion, const std::string& referencia) {
  auto d = std::make_shared<DetalleAdicionalInmuebles>();
  d->IDFactura_IdEmisorNIF = prueba::kNifTitular;
  d->IDFactura_NumSerieFacturaEmisor = "A_2025/15";
  d->IDFactura_FechaExpedicionFacturaEmisor_dd_mm_yyyy = vb::Fecha::Desde(2025, 4, 30);
  d->SituaciónInmueble = situacion;
  d->ReferenciaCatastral = referencia;
  return d;
}

// Each test starts from a declarant with communication type 1 and two details. The first has a
// reference padded with blanks on both sides, and the second has an empty reference.
class AdicionalInmuebles : public prueba::PruebaOtrosLibros {
protected:
  SiiAdicionalInmuebles b;
  void SetUp() override {
    PruebaOtrosLibros::SetUp();
    Declarante(b, 1);
    b.AñadirDetalle(vb::Variant(Inmueble(TSituacion::Situacion_01, "  9872023VH5797S0001WX  ")));
    b.AñadirDetalle(vb::Variant(Inmueble(TSituacion::Situacion_03, "")));
  }
};

// The default path combines the holder's NIF, the book label and the fixed clock 05/03/2026
// 14:07:09, written as "050326140709".
TEST_F(AdicionalInmuebles, MensajeEnteroEnIvaYEnIgic) {
  const std::string ruta = Escribir(b, 1);
  EXPECT_EQ(ruta, carpetaSii + prueba::kNifTitular + "_AdicionalInmuebles_1_050326140709.xml");
  const std::string iva = prueba::LeerFichero(ruta);
  prueba::CompararConReferencia("AdicionalInmuebles_IVA.xml", iva);
  EXPECT_EQ(prueba::ErroresEsquema(iva, true), std::vector<std::string>{});

  // Advancing 1000 moves the file name's seconds from 09 to 10, so the IGIC write gets its own
  // name and does not reuse the IVA file's.
  reloj->Avanzar(1000);
  const std::string igic = Mensaje(b, 2);
  prueba::CompararConReferencia("AdicionalInmuebles_IGIC.xml", igic);
  EXPECT_EQ(prueba::ErroresEsquema(igic, false), std::vector<std::string>{});
  // In IGIC the request element sits on its own line, after CRLF and seven blanks.
  EXPECT_NE(igic.find("\r\n       <siiLR:SuministroLRInmueblesAdicionales>\r\n"), std::string::npos);
}

TEST_F(AdicionalInmuebles, SituacionYReferenciaSinElBlancoDeDetras) {
  XPathMensaje q(Mensaje(b, 1), true);
  const std::string detalle = "//siiLR:RegistroLRInmueblesAdicionales/siiLR:DatosInmueble/siiLR:DetalleInmueble/";
  // Situation_01 and Situation_03 come out as "1" and "3". The padded reference is written
  // trimmed, and the empty one still produces an element with no text.
  EXPECT_EQ(q.Valores(detalle + "sii:SituacionInmueble"), (std::vector<std::string>{"1", "3"}));
  EXPECT_EQ(q.Valores(detalle + "sii:ReferenciaCatastral"), (std::vector<std::string>{"9872023VH5797S0001WX", ""}));
  // The underscore in the series "A_2025/15" is written as a hyphen.
  EXPECT_EQ(q.Valores("//siiLR:IDFactura/sii:NumSerieFacturaEmisor")[0], "A-2025/15");
  // Cabecera de cobros y pagos: sin tipo de comunicación.
  EXPECT_EQ(q.Cuenta("//sii:Cabecera/sii:TipoComunicacion"), 0u);
}

TEST_F(AdicionalInmuebles, SituacionesQueElEsquemaNoAdmite) {
  struct Caso {
    TSituacion situacion;
    int regimen;
    bool bien;
  };
  // SinSituacion is rejected in both regimes. Situacion_05 fails in IVA (regime 1) but is accepted
  // in IGIC (regime 2), and Situacion_04 is accepted in IVA.
  const Caso casos[] = {{TSituacion::SinSituacion, 1, false},
                        {TSituacion::Situacion_04, 1, true},
                        {TSituacion::Situacion_05, 1, false},
                        {TSituacion::Situacion_05, 2, true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(static_cast<int>(c.situacion));
    SiiAdicionalInmuebles otro;
    Declarante(otro);
    otro.AñadirDetalle(vb::Variant(Inmueble(c.situacion, "REF")));
    // ErrorDe gives a null result when the write succeeds. When it fails, the description must
    // name record 1 and the SituaciónInmueble field.
    auto e = prueba::ErrorDe([&] { Escribir(otro, c.regimen); });
    EXPECT_EQ(!e, c.bien);
    if (e) EXPECT_NE(e->Descripcion().find("Registro 1: SituaciónInmueble"), std::string::npos) << e->Descripcion();
    // Advancing the clock between cases gives each write a different timestamp in its file name.
    reloj->Avanzar(1000);
  }
  SiiAdicionalInmuebles largo;
  Declarante(largo);
  // With a valid situation, a 26-character reference alone is enough to make the write fail with
  // errLlamadaNoValida.
  largo.AñadirDetalle(vb::Variant(Inmueble(TSituacion::Situacion_01, std::string(26, 'R'))));
  EXPECT_EQ(prueba::NumeroError([&] { Escribir(largo, 1); }), vb::errLlamadaNoValida);
}

}  // namespace
