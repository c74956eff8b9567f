// Mensaje de facturas recibidas: referencia completa en IVA e IGIC, códigos de cada escritor,
// emisor y contraparte, desglose (inversión del sujeto pasivo, compensación agraria, exentas),
// bloques sólo de IGIC y lo que el esquema exige.
#include "DLLGCol/builders/SiiRecibidas.h"

#include "PruebaMensajes.h"
#include "RegistrosPrueba.h"
#include "support/Errores.h"

namespace {

using namespace prueba;

class MensajeRecibidas : public PruebaMensajes {
protected:
  // The base fixture's SetUp runs first, then the book's emitter gets the declarant's data. Every
  // test therefore starts with an identified holder before any record is added.
  void SetUp() override {
    PruebaMensajes::SetUp();
    Declarante(*libro.Emisor());
  }
  // The same pointer is returned so a test can keep filling fields after adding. Because the book
  // holds the record through this shared pointer, changes made after adding still reach the
  // generated message.
  std::shared_ptr<DetalleRecibidas> Añadir(std::shared_ptr<DetalleRecibidas> r) {
    libro.AñadirDetalle(vb::Variant(r));
    return r;
  }
  // Version is set for the chosen tax before generating, so the message follows that tax's schema
  // version. IVA uses GenerarXmlIVA; otherwise GenerarXmlIGIC is used.
  std::string Mensaje(bool iva) {
    Version(iva);
    return iva ? libro.GenerarXmlIVA() : libro.GenerarXmlIGIC();
  }
  // There is one book per fixture. Tests that loop over cases clear its details first, so records
  // from an earlier pass are not written again.
  SiiRecibidas libro;
};

TEST_F(MensajeRecibidas, MensajeCompletoDeIvaYDeIgicValidoParaSuEsquema) {
  // The same fixture builds both messages. The reset in the loop keeps the first pass's two
  // records out of the second pass.
  for (bool iva : {true, false}) {
    SCOPED_TRACE(iva ? "IVA" : "IGIC");
    libro.Detalles().reset();
    // Proveedor español: rectificativa por sustitución, agrupada, recargo y compensación agraria.
    auto a = Añadir(NuevaRecibida("P-0001", iva));
    a->TipoFactura = iva ? TFactura::R1_Factura_Rectificativa_Art_80_1 : TFactura::R1_IGIC_Rectificativa_Art_22_4_5;
    a->zOPT_TipoRectificativa = TRectificativas::S_PorSustitucion;
    a->zOPT_FACT_Rectificadas_NumSerie = "P-0000";
    a->zOPT_FACT_Rectificadas_FechaExpedicion_dd_mm_yyyy = vb::Fecha::Desde(2026, 2, 1);
    a->zOPT_Importe_Rectificadas_BASE = 100;
    a->zOPT_Importe_Rectificadas_CUOTA = 21;
    a->zOPT_Importe_Rectificadas_RECARGO = 5.2;
    a->zopt_Importe_Rectificadas_IGIC_Carga_Impositiva_Implicita_Rectificada = 1.5;
    a->zOPT_FechaOperacion_dd_mm_yyyy = "28/02/2026";
    a->zOPT_ClaveRegimenEspecial2 = ClaveRegimenRecibidas::REAGYP_02;
    a->zOPT_Numero_Registro_Acuerdo_Facturacion = " AC_9 ";
    a->zOPT_Referencia_Externa = "Asiento 12";
    a->zOPT_Entidad_Sucedida_Nombre = "Antigua SL";
    a->zOPT_Entidad_Sucedida_Nif = "B00000034";
    // This is the line the record was created with. It is cast to DetalleIva to add surcharge and
    // implicit-charge fields that the book's item type does not expose.
    auto l = a->DetallesdeIVA->Item(1).ComoObjeto();
    static_cast<DetalleIva&>(*l).TipoRE = 5.2;
    static_cast<DetalleIva&>(*l).CuotaRe = 5.2;
    static_cast<DetalleIva&>(*l).CargaImpositivaImplicita = 0.75;
    auto agrario = LineaIva(0, 300, 0);
    agrario->PorcentREAGYP = 12;
    agrario->ImporteREAGYP = 36;
    Poner(a->DetallesdeIVA, agrario);
    a->BiendeinversionMarca = "S";
    // Proveedor extranjero con inversión del sujeto pasivo; en IGIC con artículo 25, deducción
    // posterior e impuestos especiales.
    auto b = Añadir(NuevaRecibida("EXT-7", iva));
    // With the emitter NIF empty, the foreign document below is what identifies the emitter.
    b->IDFactura_IdEmisorNIF = "";
    b->zOPT_IDFactura_IdEmisor_Otro_CodigoPais = "FR";
    b->IDFactura_IdEmisor_Otro_IDType = TIdentificacion::PASAPORTE_03;
    b->IDFactura_IdEmisor_Otro_ID = "FR-99";
    b->Contraparte_NombreRazon = "Fournisseur SARL";
    b->Contraparte_Nif = "";
    b->zOPT_Contraparte_IdOtro_CodigoPais = "FR";
    b->zOPT_Contraparte_IdOtro_IdType = TIdentificacion::PASAPORTE_03;
    b->zOPT_Contraparte_IdOtro_ID = "FR-99";
    b->EsInversionSujetoPasivo = true;
    Poner(b->DetallesdeIVA, LineaIva(7, 50, 3.5));
    // These fields are set only in the IGIC pass. The IVA reference file therefore never contains
    // them.
    if (!iva) {
      b->zOPT_Tipo_Bien_Art_25 = TipoBO25::Adquisicion_Muebles;
      b->zOPT_Tipo_Docum_Art_25 = TipoDoc25::notarial;
      b->zOPT_Numero_Protocolo_Art_25 = "123";
      b->DeducirEnPeriodoPosterior = "S";
      b->EjercicioDeducccion = "2026";
      b->PeriodoDeduccion = "06";
      b->CuotaAIEM = 2;
      b->ClavedelImpuestoespecial = "1";
      b->Exenta = TSioNo::Si;
      b->CuotaIIEECAC = 4;
    }
    const std::string m = Mensaje(iva);
    // The whole text must match the stored reference for that tax. The validity check then
    // confirms it against the schema.
    CompararConReferencia(iva ? "Recibidas_IVA.xml" : "Recibidas_IGIC.xml", m);
    Valido(m, iva);
  }
}

TEST_F(MensajeRecibidas, CodigosDeTipoDeFacturaDeCadaEscritor) {
  struct Caso {
    int tipo;
    const char* iva;   // "": el registro es un error en ese escritor
    const char* igic;
  };
  // Each case gives a numeric invoice type and the code each writer must emit. For example, 12 and
  // 13 both give LC under IVA, 31 gives F1 under IGIC, and 0 is rejected by both writers.
  const Caso casos[] = {{1, "F1", ""}, {12, "LC", ""}, {13, "LC", ""}, {35, "", "R3"}, {25, "", "25"},
                        {24, "", "24"}, {31, "", "F1"}, {42, "", "LC"}, {0, "", ""}};
  for (const auto& c : casos) {
    for (bool iva : {true, false}) {
      SCOPED_TRACE(std::to_string(c.tipo) + (iva ? " IVA" : " IGIC"));
      libro.Detalles().reset();
      Añadir(NuevaRecibida())->TipoFactura = TFactura(c.tipo);
      const std::string esperado = iva ? c.iva : c.igic;
      // An empty expected code means generating must fail with errLlamadaNoValida. The loop then
      // skips validation, because no message exists.
      if (esperado.empty()) {
        EXPECT_EQ(NumeroError([&] { Mensaje(iva); }), vb::errLlamadaNoValida);
        continue;
      }
      const std::string m = Mensaje(iva);
      Valido(m, iva);
      EXPECT_EQ(XPathMensaje(m, iva).Valor("//sii:TipoFactura"), esperado);
    }
  }
}

TEST_F(MensajeRecibidas, LineasDelDesglose) {
  auto exenta = Añadir(NuevaRecibida("P-1"));
  exenta->zopt_Factura_Exenta = TSioNo::Si;
  // The message keeps only "03" from this period text, as checked below.
  exenta->Periodo = "03-Trimestre";
  exenta->zOPT_ClaveRegimenEspecial2 = ClaveRegimenRecibidas::REAGYP_02;
  auto noSujeta = Añadir(NuevaRecibida("P-2"));
  noSujeta->zopt_Factura_NoSujetaParte = TSioNo::Si;
  Poner(noSujeta->DetallesdeIVA, LineaIva(21, 40, 0));
  auto inversion = Añadir(NuevaRecibida("P-3"));
  inversion->EsInversionSujetoPasivo = true;
  Poner(inversion->DetallesdeIVA, LineaIva(7, 10, 0.7));
  Poner(inversion->DetallesdeIVA, LineaIva(3, 10, 0.3));
  auto sinLineas = Añadir(NuevaRecibida("P-4"));
  // This record has no lines at all. Its FechaContable is a default Fecha, which the message
  // writes as 30-12-1899.
  sinLineas->DetallesdeIVA->Clear();
  sinLineas->FechaContable = vb::Fecha();

  const std::string reg = "//siiLR:RegistroLRFacturasRecibidas";
  const std::string m = Mensaje(true);
  Valido(m, true);
  XPathMensaje x(m, true);
  EXPECT_EQ(x.Valor(reg + "[1]//sii:Periodo"), "03");
  EXPECT_EQ(x.Valor(reg + "[1]//sii:ClaveRegimenEspecialOTrascendenciaAdicional2"), "02");  // aun sin la primera
  // An exempt invoice's line carries only its taxable base.
  EXPECT_EQ(x.Hijos(reg + "[1]//sii:DetalleIVA"), std::vector<std::string>{"BaseImponible"});
  // The record's original line keeps three children, while the added line of the partly
  // non-subject invoice carries only its base.
  EXPECT_EQ(x.Hijos(reg + "[2]//sii:DetalleIVA[1]").size(), 3u);
  EXPECT_EQ(x.Hijos(reg + "[2]//sii:DetalleIVA[2]"), std::vector<std::string>{"BaseImponible"});
  // A record without lines still gets a DesgloseFactura element, but with no children.
  EXPECT_EQ(x.Cuenta(reg + "[4]//sii:DesgloseFactura/*"), 0u);
  EXPECT_EQ(x.Valor(reg + "[4]//sii:FechaRegContable"), "30-12-1899");

  // IGIC con tres líneas en inversión del sujeto pasivo: la primera en su bloque y las otras dos
  // en un único sii:DesgloseIGIC.
  for (auto& v : *libro.Detalles()) {
    // The cast relies on every detail having been added through Añadir as a DetalleRecibidas. The
    // type is changed to F1 so the same four records can be written under IGIC.
    auto& r = static_cast<DetalleRecibidas&>(*v.ComoObjeto());
    r.TipoFactura = TFactura::F1_IGIC_Factura;
  }
  const std::string g = Mensaje(false);
  Valido(g, false);
  XPathMensaje y(g, false);
  EXPECT_EQ(y.Hijos(reg + "[3]//sii:DesgloseFactura"), (std::vector<std::string>{"InversionSujetoPasivo", "DesgloseIGIC"}));
  EXPECT_EQ(y.Cuenta(reg + "[3]//sii:DesgloseIGIC/sii:DetalleIGIC"), 2u);
}

TEST_F(MensajeRecibidas, EmisorYContraparte) {
  // IGIC: un país "es" en minúsculas con tipo 2 da sólo el NIF (el esquema no admite los dos).
  auto espanol = Añadir(NuevaRecibida("P-1", false));
  // The country is given in lowercase, and the code must still treat it as Spain.
  espanol->zOPT_IDFactura_IdEmisor_Otro_CodigoPais = "es";
  espanol->IDFactura_IdEmisor_Otro_IDType = TIdentificacion::NIF_IVA_02;
  espanol->IDFactura_IdEmisor_Otro_ID = "ES-1";
  // El tipo del documento extranjero del emisor es el de la contraparte en IGIC.
  auto extranjero = Añadir(NuevaRecibida("P-2", false));
  extranjero->zOPT_IDFactura_IdEmisor_Otro_CodigoPais = "PT";
  extranjero->IDFactura_IdEmisor_Otro_IDType = TIdentificacion::PASAPORTE_03;
  extranjero->IDFactura_IdEmisor_Otro_ID = "PT-5";
  // The counterparty's type 06 is what the IGIC emitter block shows, not the emitter's own 03.
  extranjero->zOPT_Contraparte_IdOtro_IdType = TIdentificacion::OTRO_DOCUMENTO_PROBATORIO_06;
  extranjero->zOPT_Contraparte_IdOtro_CodigoPais = "PT";
  extranjero->zOPT_Contraparte_IdOtro_ID = "PT-5";
  // No censado: IDOtro con ES y 07 y el NIF como documento.
  auto noCensado = Añadir(NuevaRecibida("P-3", false));
  noCensado->zOPT_Contraparte_IdOtro_IdType = TIdentificacion::NO_CENSADO_07;
  noCensado->IDFactura_IdEmisor_Otro_IDType = TIdentificacion::NO_CENSADO_07;
  const std::string g = Mensaje(false);
  Valido(g, false);
  XPathMensaje y(g, false);
  const std::string reg = "//siiLR:RegistroLRFacturasRecibidas";
  EXPECT_EQ(y.Hijos(reg + "[1]//sii:IDEmisorFactura"), std::vector<std::string>{"NIF"});
  EXPECT_EQ(y.Valor(reg + "[2]//sii:IDEmisorFactura/sii:IDOtro/sii:IDType"), "06");
  EXPECT_EQ(y.Valor(reg + "[2]//sii:Contraparte/sii:IDOtro/sii:CodigoPais"), "PT");
  EXPECT_EQ(y.Valores(reg + "[3]//sii:IDOtro/sii:IDType"), (std::vector<std::string>{"07", "07"}));
  EXPECT_EQ(y.Valores(reg + "[3]//sii:IDOtro/sii:ID"), (std::vector<std::string>{"A58818501", "A58818501"}));

  // IVA: un emisor sin NIF y con país sólo lleva el documento extranjero; el país en blanco se
  // toma del documento.
  libro.Detalles().reset();
  auto a = Añadir(NuevaRecibida("P-4"));
  a->IDFactura_IdEmisorNIF = "";
  a->IDFactura_IdEmisor_Otro_IDType = TIdentificacion::NIF_IVA_02;
  a->IDFactura_IdEmisor_Otro_ID = "DE123";
  a->zOPT_Contraparte_IdOtro_CodigoPais = "DE";
  a->zOPT_Contraparte_IdOtro_IdType = TIdentificacion::NIF_IVA_02;
  a->zOPT_Contraparte_IdOtro_ID = "DE123";
  const std::string m = Mensaje(true);
  Valido(m, true);
  XPathMensaje x(m, true);
  EXPECT_EQ(x.Valor("//sii:IDEmisorFactura/sii:IDOtro/sii:CodigoPais"), "DE");
  EXPECT_EQ(x.Valor("//sii:Contraparte/sii:IDOtro/sii:ID"), "DE123");
}

TEST_F(MensajeRecibidas, BloquesDeIgic) {
  auto r = Añadir(NuevaRecibida("P-1", false));
  r->zOPT_Tipo_Bien_Art_25 = TipoBO25(0);  // nunca fijado: "01" y pago "N"
  // A lowercase "s" does not produce an ADeducirEnPeriodoPosterior block, as the counts below
  // expect.
  r->DeducirEnPeriodoPosterior = "s";
  r->ClavedelImpuestoespecial = "4";
  // With key "4" and a quota of 0.004, neither the AIEM nor the IIEE block is written.
  r->CuotaAIEM = 0.004;
  const std::string g = Mensaje(false);
  Valido(g, false);
  XPathMensaje y(g, false);
  EXPECT_EQ(y.Valor("//sii:DatosArticulo25//sii:TipoBienArt25"), "01");
  EXPECT_EQ(y.Valor("//sii:DatosArticulo25//sii:PagoAnticipadoArt25"), "N");
  // This checks the raw text, which includes the space before the closing bracket of the opening
  // tag.
  EXPECT_NE(g.find("<sii:DatosArticulo25 >"), std::string::npos);
  EXPECT_EQ(y.Cuenta("//sii:ADeducirEnPeriodoPosterior"), 0u);
  EXPECT_EQ(y.Cuenta("//sii:OperacionSujetaIIEEgestCAC"), 0u);
  EXPECT_EQ(y.Cuenta("//sii:OperacionSujetaAIEM"), 0u);
  // Nada de eso bajo IVA.
  r->TipoFactura = TFactura::F1_Factura;
  r->ClavedelImpuestoespecial = "1";
  r->CuotaAIEM = 5;
  XPathMensaje x(Mensaje(true), true);
  EXPECT_EQ(x.Cuenta("//sii:DatosArticulo25"), 0u);
  EXPECT_EQ(x.Cuenta("//sii:OperacionSujetaAIEM"), 0u);
  EXPECT_EQ(x.Cuenta("//sii:OperacionSujetaIIEEgestCAC"), 0u);
}

TEST_F(MensajeRecibidas, ValoresQueElEsquemaRechazariaSonUnErrorDelRegistro) {
  struct Caso {
    const char* que;
    // Each case's lambda spoils only the second record. The first record stays valid, so the error
    // must name record 2.
    std::function<void(DetalleRecibidas&)> estropear;
    bool iva;
    const char* campo;
  };
  const Caso casos[] = {
      {"emisor sin identificación",
       [](DetalleRecibidas& r) { r.IDFactura_IdEmisorNIF = ""; }, true, "sii:IDEmisorFactura"},
      {"entidad sucedida sin NIF", [](DetalleRecibidas& r) { r.zOPT_Entidad_Sucedida_Nombre = "Antigua"; }, true,
       "sii:EntidadSucedida"},
      {"siete líneas",
       [](DetalleRecibidas& r) {
         // Six lines are added to the one the record already has, seven in all.
         for (int i = 0; i < 6; ++i) Poner(r.DetallesdeIVA, LineaIva(21, 1, 0.21));
       },
       true, "sii:DetalleIVA"},
      {"NIF-IVA del emisor en IGIC",
       [](DetalleRecibidas& r) {
         r.TipoFactura = TFactura::F1_IGIC_Factura;
         r.zOPT_IDFactura_IdEmisor_Otro_CodigoPais = "DE";
         // Under IGIC, the NIF-IVA type 02 given with a foreign country is rejected at the IDType
         // field.
         r.zOPT_Contraparte_IdOtro_IdType = TIdentificacion::NIF_IVA_02;
       },
       false, "sii:IDType"},
      {"ejercicio de deducción que no es un año",
       [](DetalleRecibidas& r) {
         r.TipoFactura = TFactura::F1_IGIC_Factura;
         // Deferred deduction is requested without setting a year, so the deduction year is
         // invalid.
         r.DeducirEnPeriodoPosterior = "S";
       },
       false, "sii:EjercicioDeduccion"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    libro.Detalles().reset();
    Añadir(NuevaRecibida("P-1", c.iva));
    c.estropear(*Añadir(NuevaRecibida("P-2", c.iva)));
    auto e = ErrorDe([&] { Mensaje(c.iva); });
    ASSERT_TRUE(e);
    // rfind with position 0 tests for a prefix. The description must start with the record number
    // and then the field that failed.
    EXPECT_EQ(e->Descripcion().rfind("Registro 2: " + std::string(c.campo), 0), 0u) << e->Descripcion();
  }
  // Sin colección de líneas: error 91 antes de escribir nada.
  libro.Detalles().reset();
  // With the line collection null, ToXML raises errObjetoNoEstablecido before writing anything.
  Añadir(NuevaRecibida())->DetallesdeIVA.reset();
  EXPECT_EQ(NumeroError([&] { libro.ToXML("", false, 1); }), vb::errObjetoNoEstablecido);
}

TEST_F(MensajeRecibidas, CarpetaDelEjercicioYPeriodo) {
  Añadir(NuevaRecibida("P-1"))->Periodo = "02";
  Version(true);
  // The returned text is a path under RutaSii. Its folder is the year followed by the record's
  // period "02", and its file name is compared exactly.
  EXPECT_EQ(libro.ToXML("", false, 3).ComoTexto(),
            VxSIIGCol::Estado().RutaSii + "2026/02/B12345674_Recibidas_A0_050326140709.xml");
}

}  // namespace
