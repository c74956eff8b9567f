// Mensaje de facturas emitidas: referencia completa en IVA e IGIC, reglas de claves, desgloses,
// rectificativas y contraparte, lo que el esquema exige, carpeta y errores por registro.
#include "DLLGCol/builders/SiiEmitidas.h"

#include "PruebaMensajes.h"
#include "RegistrosPrueba.h"
#include "support/Errores.h"

namespace {

namespace fs = std::filesystem;
using namespace prueba;

class MensajeEmitidas : public PruebaMensajes {
protected:
  void SetUp() override {
    PruebaMensajes::SetUp();
    Declarante(*libro.Emisor());
  }

public:
  std::shared_ptr<DetallesEmitidas> Añadir(std::shared_ptr<DetallesEmitidas> r) {
    libro.AñadirDetalle(vb::Variant(r));
    return r;
  }
  // El mensaje escrito por ToXML, sin la marca.
  std::string Escribir(bool iva) {
    Version(iva);
    const std::string ruta = libro.ToXML("", false, iva ? 1 : 2).ComoTexto();
    reloj->Avanzar(1000);
    const std::string t = LeerFichero(ruta);
    EXPECT_EQ(t.compare(0, 3, kBomUtf8), 0);
    return t.substr(3);
  }
  // El texto del mensaje sin escribirlo, con la versión del esquema del régimen.
  std::string Mensaje(bool iva) {
    Version(iva);
    return libro.GenerarXml(iva);
  }
  // Un registro con una línea sujeta no exenta por factura: lo mínimo que el esquema admite.
  std::shared_ptr<DetallesEmitidas> Sencilla(const std::string& numero = "F-0001") {
    auto r = NuevaEmitida(numero);
    Poner(r->DetallesSujetaNoExenta, NoExentaFactura("S1", 21, 100, 21));
    return r;
  }

protected:
  SiiEmitidas libro;
};

// Dos facturas que tocan casi todo el registro: una normal con desglose por factura (exenta, no
// exenta con recargo, no sujeta), inmuebles y datos opcionales; una rectificativa por sustitución a
// un cliente extranjero con desglose por tipo de operación.
void LlenarReferencia(MensajeEmitidas& p, bool iva) {
  auto a = NuevaEmitida("F-0001");
  a->ImporteTotal = 1234.5;
  a->zOPT_FechaOperacion_dd_mm_yyyy = "01/03/2026";
  a->zOPT_ClaveRegimenEspecialOTrascendencia1 = ClaveOperacion::Operaciones_arrendamiento_local_negocio_sujetas_retencion_11;
  a->zOPT_Numero_Registro_Acuerdo_Facturacion = "ACU-1";
  a->zOPT_Referencia_Externa = "Asiento_77";
  a->zOPT_Macrodato = TSioNo::Si;
  a->zOPT_Entidad_Sucedida_Nombre = "Antigua SL";
  a->zOPT_Entidad_Sucedida_Nif = "B00000034";
  Poner(a->ZOPT_DetallesInmuebles, Inmueble(1, " 1234567AB1234C0001XY "));
  Poner(a->DetallesSujetaExenta, ExentaFactura("E1", 100));
  Poner(a->DetallesSujetaNoExenta, NoExentaFactura("S1", 21, 1000, 210, iva ? 5.2 : 0, iva ? 52 : 0));
  a->DetallesNoSujetaImporteTAIReglasLocalizacion = 14.5;
  a->DetallesNoSujetaImporteTAIReglasLocalizacionTiene = TSioNo::Si;
  if (!iva) {
    Poner(a->ZOPT_DatosArticulo25, Articulo25("S", "01", "01", "123", "Notario Pérez"));
    a->IGICCuotaAIEM = 3.5;
    a->IGICIIEECACClavedelImpuestoespecial = "2";
    a->IGICIIEECACExenta = "N";
    a->IGICIIEECACRegimensuspensivo = "N";
    a->IGICIIEECACCuota = 1.25;
  }

  auto b = NuevaEmitida("R-0001");
  b->TipoFactura = iva ? TFactura::R1_Factura_Rectificativa_Art_80_1 : TFactura::R1_IGIC_Rectificativa_Art_22_4_5;
  b->zOPT_TipoRectificativa = TRectificativas::S_PorSustitucion;
  b->zOPT_FACT_Rectificadas_NumSerieFacturaEmisor = "F-0000";
  b->zOPT_FACT_Rectificadas_FechaExpedicionFacturaEmisor_dd_mm_yyyy = vb::Fecha::Desde(2026, 2, 1);
  b->zOPT_Importe_Rectificadas_BaseRectificada = 100;
  b->zOPT_Importe_Rectificadas_CuotaRectificada = 21;
  b->zOPT_Importe_Rectificadas_IVA_CuotaRecargoRectificada = 5.2;
  b->ImporteTotal = -50;
  b->Contraparte_NombreRazon = "Kunde GmbH";
  b->Contraparte_Nif = "";
  b->zOPT_Contraparte_IdOtro_CodigoPais = "DE";
  b->zOPT_Contraparte_IdOtro_IdType = iva ? TIdentificacion::NIF_IVA_02 : TIdentificacion::PASAPORTE_03;
  b->zOPT_Contraparte_IdOtro_ID = "DE123456789";
  Poner(b->DetallesPrestacionServiciosSujetaExenta, ExentaServicios("E2", 10));
  Poner(b->DetallesPrestacionServiciosSujetaNoExenta, NoExentaServicios("S1", 21, -50, -10.5));
  Poner(b->DetallesEntregaSujetaNoExenta, NoExentaEntrega("S2", 7, 20, 1.4));
  b->DetallesEntregaNoSujetaImporteTAIReglasLocalizacion = 3;
  b->DetallesEntregaNoSujetaImporteTAIReglasLocalizacionTiene = TSioNo::Si;
  p.Añadir(a);
  p.Añadir(b);
}

TEST_F(MensajeEmitidas, MensajeCompletoDeIvaYDeIgicValidoParaSuEsquema) {
  for (bool iva : {true, false}) {
    SCOPED_TRACE(iva ? "IVA" : "IGIC");
    libro.Detalles().reset();
    LlenarReferencia(*this, iva);
    const std::string m = Escribir(iva);
    CompararConReferencia(iva ? "Emitidas_IVA.xml" : "Emitidas_IGIC.xml", m);
    Valido(m, iva);
  }
}

// Un registro cuyas colecciones vacías nunca se crearon escribe el mismo mensaje de referencia, y
// escribirlo no crea ninguna. Leída por nombre, la colección nace una vez y lo que se le añade
// llega al mensaje; Nothing asignado por nombre sigue siendo Nothing (91 al escribir).
TEST_F(MensajeEmitidas, ColeccionesQueNuncaSeCrearon) {
  for (bool iva : {true, false}) {
    SCOPED_TRACE(iva ? "IVA" : "IGIC");
    libro.Detalles().reset();
    LlenarReferencia(*this, iva);
    std::vector<const vb::ColeccionPerezosa*> sinCrear;
    for (long i = 1; i <= libro.NumeroDetalles(); ++i) {
      auto& r = libro.Detalle<DetallesEmitidas>(i);
      for (auto* c : {&r.ZOPT_DetallesInmuebles, &r.ZOPT_DatosArticulo25, &r.DetallesSujetaExenta,
                      &r.DetallesSujetaNoExenta, &r.DetallesPrestacionServiciosSujetaExenta,
                      &r.DetallesPrestacionServiciosSujetaNoExenta, &r.DetallesEntregaSujetaExenta,
                      &r.DetallesEntregaSujetaNoExenta})
        if (c->Count() == 0) {
          *c = vb::ColeccionPerezosa();
          sinCrear.push_back(c);
        }
    }
    ASSERT_GT(sinCrear.size(), 4u);
    CompararConReferencia(iva ? "Emitidas_IVA.xml" : "Emitidas_IGIC.xml", Escribir(iva));
    for (const auto* c : sinCrear) EXPECT_FALSE(c->Creada());
  }

  libro.Detalles().reset();
  auto r = Añadir(NuevaEmitida());
  r->DetallesSujetaNoExenta = vb::ColeccionPerezosa();
  const auto lineas = r->Leer("DetallesSujetaNoExenta").ComoColeccion();
  ASSERT_TRUE(lineas);
  EXPECT_EQ(r->Leer("DetallesSujetaNoExenta").ComoColeccion(), lineas);
  lineas->Add(vb::Variant(NoExentaFactura("S2", 21, 100, 21)));
  EXPECT_NE(Mensaje(true).find("<sii:TipoNoExenta>S2</sii:TipoNoExenta>"), std::string::npos);
  r->Escribir("DetallesSujetaExenta", vb::Variant(vb::ColeccionPtr()));
  EXPECT_FALSE(r->Leer("DetallesSujetaExenta").ComoColeccion());
  EXPECT_EQ(NumeroError([&] { Mensaje(true); }), vb::errObjetoNoEstablecido);
}

TEST_F(MensajeEmitidas, CodigosDeTipoDeFacturaYResumen) {
  struct Caso {
    TFactura tipo;
    const char* codigo;  // "": el esquema no lo admite y el registro es un error
  };
  const Caso casos[] = {{TFactura(0), "F1"},  {TFactura(31), "F1"}, {TFactura(35), "R3"}, {TFactura(9), "F4"},
                        {TFactura(10), "F5"}, {TFactura(12), ""},    {TFactura(24), ""},   {TFactura(41), ""}};
  for (const auto& c : casos) {
    SCOPED_TRACE(static_cast<int>(c.tipo));
    libro.Detalles().reset();
    auto r = Añadir(Sencilla());
    r->TipoFactura = c.tipo;
    r->zOPT_IDFACTURA_NumSerieFacturaEmisorResumenFin = "F-0009";
    if (*c.codigo == '\0') {
      auto e = ErrorDe([&] { Mensaje(true); });
      ASSERT_TRUE(e);
      EXPECT_NE(e->Descripcion().find("Registro 1: sii:TipoFactura"), std::string::npos) << e->Descripcion();
      continue;
    }
    XPathMensaje x(Mensaje(true), true);
    EXPECT_EQ(x.Valor("//sii:TipoFactura"), c.codigo);
    // El número final del resumen sólo va en un asiento resumen (F4).
    EXPECT_EQ(x.Valor("//sii:NumSerieFacturaEmisorResumenFin"), std::string(c.codigo) == "F4" ? "F-0009" : "");
  }
}

TEST_F(MensajeEmitidas, RectificativasYFacturasAgrupadasEnElOrdenDelEsquema) {
  struct Caso {
    int32_t tipoRectificativa;
    const char* numero;
    vb::Fecha fecha;
    const char* agrupadas;
    const char* letra;
    size_t rectificadas, importes;
    std::vector<std::string> numerosAgrupados;
  };
  const vb::Fecha f = vb::Fecha::Desde(2026, 1, 10);
  const Caso casos[] = {
      {1, "F-1", f, "A1|01/03/2026|A2", "I", 1, 0, {"A1"}},
      {2, "", vb::Fecha(), "A1", "S", 0, 1, {}},
      {2, "F-1", vb::Fecha(), "A1||A2|02/03/2026", "S", 0, 1, {"A2"}},
      {0, "F-1", f, "|", "", 0, 0, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.agrupadas);
    libro.Detalles().reset();
    auto r = Añadir(Sencilla());
    r->zOPT_TipoRectificativa = TRectificativas(c.tipoRectificativa);
    r->zOPT_FACT_Rectificadas_NumSerieFacturaEmisor = c.numero;
    r->zOPT_FACT_Rectificadas_FechaExpedicionFacturaEmisor_dd_mm_yyyy = c.fecha;
    r->zOPT_FACT_Agrupadas_NumSerieFacturaEmisor = c.agrupadas;
    const std::string m = Mensaje(true);
    Valido(m, true);
    XPathMensaje x(m, true);
    EXPECT_EQ(x.Valor("//sii:TipoRectificativa"), c.letra);
    EXPECT_EQ(x.Cuenta("//sii:FacturasRectificadas/sii:IDFacturaRectificada"), c.rectificadas);
    EXPECT_EQ(x.Cuenta("//sii:ImporteRectificacion"), c.importes);
    EXPECT_EQ(x.Valores("//sii:FacturasAgrupadas/sii:IDFacturaAgrupada/sii:NumSerieFacturaEmisor"), c.numerosAgrupados);
    // El tipo de rectificativa va antes de las agrupadas (el esquema lo exige así).
    if (c.tipoRectificativa == 1) {
      EXPECT_EQ(x.Hijos("//siiLR:FacturaExpedida"),
                (std::vector<std::string>{"TipoFactura", "TipoRectificativa", "FacturasAgrupadas", "FacturasRectificadas",
                                          "ClaveRegimenEspecialOTrascendencia", "ImporteTotal", "DescripcionOperacion",
                                          "Contraparte", "TipoDesglose"}));
    }
  }
}

TEST_F(MensajeEmitidas, ClavesAdicionalesYContraparte) {
  auto sinPrimera = Añadir(Sencilla("F-1"));
  sinPrimera->zOPT_ClaveRegimenEspecialOTrascendencia2 = ClaveOperacion::Exportacion_02;
  auto ticket = Añadir(Sencilla("F-2"));
  ticket->TipoFactura = TFactura::F2_Factura_Simplificada_ticket;
  ticket->Contraparte_Nif = "  ";
  auto ticketConNif = Añadir(Sencilla("F-3"));
  ticketConNif->TipoFactura = TFactura::F2_Factura_Simplificada_ticket;
  auto noCensado = Añadir(Sencilla("F-4"));
  noCensado->Contraparte_Nif = "";
  noCensado->zOPT_Contraparte_IdOtro_IdType = TIdentificacion::NO_CENSADO_07;
  noCensado->zOPT_Contraparte_IdOtro_CodigoPais = "FR";
  noCensado->zOPT_Contraparte_IdOtro_ID = "X1234567";
  auto sinPais = Añadir(Sencilla("F-5"));
  sinPais->Contraparte_Nif = "";
  sinPais->zOPT_Contraparte_IdOtro_IdType = TIdentificacion::PASAPORTE_03;
  sinPais->zOPT_Contraparte_IdOtro_ID = "PT998877";
  const std::string m = Mensaje(true);
  Valido(m, true);
  XPathMensaje x(m, true);
  const std::string reg = "//siiLR:RegistroLRFacturasEmitidas";
  EXPECT_EQ(x.Cuenta(reg + "[1]//sii:ClaveRegimenEspecialOTrascendenciaAdicional2"), 0u);
  EXPECT_EQ(x.Cuenta(reg + "[2]//sii:Contraparte"), 0u);
  EXPECT_EQ(x.Valor(reg + "[3]//sii:Contraparte/sii:NIF"), "A58818501");
  EXPECT_EQ(x.Valor(reg + "[3]//sii:Contraparte/sii:NombreRazon"), "Cliente + Cia");
  EXPECT_EQ(x.Valor(reg + "[4]//sii:IDOtro/sii:CodigoPais"), "ES");
  EXPECT_EQ(x.Valor(reg + "[4]//sii:IDOtro/sii:IDType"), "07");
  EXPECT_EQ(x.Valor(reg + "[5]//sii:IDOtro/sii:CodigoPais"), "PT");
  EXPECT_EQ(x.Valor(reg + "[5]//sii:IDOtro/sii:IDType"), "03");
}

TEST_F(MensajeEmitidas, DesglosesPorFacturaYPorTipoDeOperacion) {
  // Por factura con exentas de entregas: un solo bloque de exentas y ningún desglose por tipo.
  auto marcada = Añadir(Sencilla("F-1"));
  Poner(marcada->DetallesSujetaExenta, ExentaFactura("E1", 10));
  Poner(marcada->DetallesEntregaSujetaExenta, ExentaEntrega("E5", 20));
  // La siguiente, sólo con servicios, lleva su desglose por tipo de operación.
  auto servicios = Añadir(NuevaEmitida("F-2"));
  Poner(servicios->DetallesPrestacionServiciosSujetaNoExenta, NoExentaServicios("S1", 21, 100, 21));
  Poner(servicios->DetallesPrestacionServiciosSujetaNoExenta, NoExentaServicios("S2", 0, 50, 0));
  // Entregas con recargo de tipo 0,5 (se escribe) y sólo líneas S2.
  auto entregas = Añadir(NuevaEmitida("F-3"));
  Poner(entregas->DetallesEntregaSujetaNoExenta, NoExentaEntrega("S2", 21, 100, 21, 0.5, 0.5));
  // Una marca de no sujeta del artículo 9 sola bajo IVA: desglose por factura vacío.
  auto art9 = Añadir(NuevaEmitida("F-4"));
  art9->DetallesNoSujetaImportePorArticulos9_OtrosTiene = TSioNo::Si;
  art9->DetallesNoSujetaImportePorArticulos9_Otros = 10;
  const std::string m = Mensaje(true);
  Valido(m, true);
  XPathMensaje x(m, true);
  const std::string reg = "//siiLR:RegistroLRFacturasEmitidas";
  EXPECT_EQ(x.Valores(reg + "[1]//sii:DesgloseFactura/sii:Sujeta/sii:Exenta/sii:DetalleExenta/sii:CausaExencion"),
            (std::vector<std::string>{"E1", "E5"}));
  EXPECT_EQ(x.Cuenta(reg + "[1]//sii:DesgloseTipoOperacion"), 0u);
  EXPECT_EQ(x.Valor(reg + "[2]//sii:PrestacionServicios//sii:TipoNoExenta"), "S3");
  EXPECT_EQ(x.Cuenta(reg + "[2]//sii:PrestacionServicios//sii:DetalleIVA"), 2u);
  EXPECT_EQ(x.Valor(reg + "[3]//sii:Entrega//sii:TipoNoExenta"), "S2");
  EXPECT_EQ(x.Valor(reg + "[3]//sii:Entrega//sii:TipoRecargoEquivalencia"), "0.50");
  EXPECT_EQ(x.Cuenta(reg + "[4]//sii:DesgloseFactura"), 1u);
  EXPECT_EQ(x.Cuenta(reg + "[4]//sii:DesgloseFactura/*"), 0u);

  // El mismo libro bajo IGIC: sin recargo y con el artículo 9.
  const std::string g = Mensaje(false);
  Valido(g, false);
  XPathMensaje y(g, false);
  EXPECT_EQ(y.Cuenta("//sii:TipoRecargoEquivalencia"), 0u);
  EXPECT_EQ(y.Valor(reg + "[4]//sii:ImportePorArticulos9_Otros"), "10.00");
  EXPECT_EQ(y.Cuenta(reg + "[2]//sii:DetalleIGIC"), 2u);
}

TEST_F(MensajeEmitidas, DiferenciasEntreIvaEIgic) {
  auto r = Añadir(Sencilla());
  r->zOPT_RegPrevioGGEEoREDEMEoCompetencia = TSioNo::Si;
  r->zOPT_Numero_Registro_Acuerdo_Facturacion = "AC-12";
  r->zOPT_Importe_Transmision_Sujeto_IVA = 1000;
  r->zOPT_Importe_Transmision_Inmuebles_Sujeto_A_IGIC = 2000;
  r->IGICCuotaAIEM = 5;
  r->IGICIIEECACClavedelImpuestoespecial = "4";
  Poner(r->ZOPT_DatosArticulo25, Articulo25("N", "02"));
  const std::string m = Mensaje(true);
  Valido(m, true);
  XPathMensaje x(m, true);
  EXPECT_EQ(x.Valor("//sii:RegPrevioGGEEoREDEMEoCompetencia"), "S");
  EXPECT_EQ(x.Valor("//sii:NumRegistroAcuerdoFacturacion"), "AC-12");
  EXPECT_EQ(x.Valor("//sii:ImporteTransmisionInmueblesSujetoAIVA"), "1000.00");
  EXPECT_EQ(x.Cuenta("//sii:DatosArticulo25"), 0u);
  EXPECT_EQ(x.Cuenta("//sii:OperacionSujetaAIEM"), 0u);  // no existe en el esquema de IVA

  const std::string g = Mensaje(false);
  Valido(g, false);
  XPathMensaje y(g, false);
  EXPECT_EQ(y.Valor("//sii:RegPrevioGGEEoREDEME"), "S");
  EXPECT_EQ(y.Valor("//sii:NumRegistroAutorizacionFacturacion"), "AC-12");
  EXPECT_EQ(y.Valor("//sii:ImporteTransmisionInmueblesSujetoAIGIC"), "2000.00");
  EXPECT_EQ(y.Valor("//sii:DatosArticulo25/sii:DetalleArticulo25/sii:TipoBienArt25"), "02");
  EXPECT_EQ(y.Cuenta("//sii:IDDocumentoArt25"), 0u);  // sin documento no hay bloque vacío
  EXPECT_EQ(y.Valor("//sii:OperacionSujetaAIEM/sii:CuotaAIEM"), "5.00");
  EXPECT_EQ(y.Cuenta("//sii:OperacionSujetaIIEEgestCAC"), 0u);  // clave 4
}

TEST_F(MensajeEmitidas, ValoresQueElEsquemaRechazariaSonUnErrorDelRegistro) {
  struct Caso {
    const char* que;
    std::function<void(DetallesEmitidas&)> estropear;
    const char* campo;
  };
  const Caso casos[] = {
      {"sin desglose", [](DetallesEmitidas& r) { r.DetallesSujetaNoExenta->Clear(); }, "sii:TipoDesglose"},
      {"desglose por factura y por tipo",
       [](DetallesEmitidas& r) { Poner(r.DetallesPrestacionServiciosSujetaExenta, ExentaServicios("E1", 1)); },
       "sii:TipoDesglose"},
      {"siete tipos en IVA",
       [](DetallesEmitidas& r) {
         for (int i = 0; i < 6; ++i) Poner(r.DetallesSujetaNoExenta, NoExentaFactura("S1", 10, 1, 0.1));
       },
       "sii:DetalleIVA"},
      {"importe de trece cifras", [](DetallesEmitidas& r) { r.ImporteTotal = 1e12; }, "sii:ImporteTotal"},
      {"nombre de más de 120", [](DetallesEmitidas& r) { r.Contraparte_NombreRazon = std::string(121, 'N'); },
       "sii:Contraparte"},
      {"acuerdo de más de 15", [](DetallesEmitidas& r) { r.zOPT_Numero_Registro_Acuerdo_Facturacion = "1234567890123456"; },
       "sii:NumRegistroAcuerdoFacturacion"},
      {"contraparte sin tipo",
       [](DetallesEmitidas& r) {
         r.Contraparte_Nif = "";
         r.zOPT_Contraparte_IdOtro_ID = "X1";
       },
       "sii:IDType"},
      {"clave de régimen sin fijar", [](DetallesEmitidas& r) { r.ClaveRegimenEspecialOTrascendencia = ClaveOperacion(0); },
       "sii:ClaveRegimenEspecialOTrascendencia"},
      {"ejercicio en blanco", [](DetallesEmitidas& r) { r.Ejercicio = " "; }, "sii:Ejercicio"},
      {"fecha de operación que no es fecha", [](DetallesEmitidas& r) { r.zOPT_FechaOperacion_dd_mm_yyyy = "ayer"; }, ""},
      {"periodo en blanco", [](DetallesEmitidas& r) { r.Periodo = ""; }, "sii:Periodo"},
      {"periodo 13", [](DetallesEmitidas& r) { r.Periodo = "13"; }, "sii:Periodo"},
      {"periodo con un blanco delante", [](DetallesEmitidas& r) { r.Periodo = " 03"; }, "sii:Periodo"},
      {"emisor sin NIF", [](DetallesEmitidas& r) { r.IDFactura_IDEmisorFactura_NIF = ""; }, "sii:IDEmisorFactura"},
      {"NIF de la contraparte de diez", [](DetallesEmitidas& r) { r.Contraparte_Nif = "B123456740"; }, "sii:Contraparte"},
      {"causa de exención E9",
       [](DetallesEmitidas& r) {
         r.DetallesSujetaNoExenta->Clear();
         Poner(r.DetallesSujetaExenta, ExentaFactura("E9", 1));
       },
       "sii:CausaExencion"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    libro.Detalles().reset();
    auto bueno = Añadir(Sencilla("F-1"));
    auto malo = Añadir(Sencilla("F-2"));
    c.estropear(*malo);
    Version(true);
    auto e = ErrorDe([&] { libro.ToXML("", false, 1); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Descripcion().rfind("Registro 2: " + std::string(c.campo), 0), 0u) << e->Descripcion();
    // Comprobado solo, el registro da el mismo motivo (con su número de error) y el bueno ninguno; los
    // añadidos siguen como estaban. Así el programa lo deja fuera y presenta el resto.
    const std::string motivo = libro.ComprobarDetalle(vb::Variant(std::static_pointer_cast<vb::Dispatch>(malo)), 1);
    EXPECT_EQ(motivo, std::to_string(e->Numero()) + ". " + e->Descripcion().substr(std::string("Registro 2: ").size()));
    EXPECT_EQ(libro.ComprobarDetalle(vb::Variant(std::static_pointer_cast<vb::Dispatch>(bueno)), 1), "");
    EXPECT_EQ(libro.NumeroDetalles(), 2);
  }

  EXPECT_FALSE(fs::exists(VxSIIGCol::Estado().RutaSii + "2026"));
}

TEST_F(MensajeEmitidas, LecturasPorNombreQueFallanLleganAQuienLlama) {
  auto r = Añadir(Sencilla());
  r->DetallesEntregaSujetaExenta.reset();  // una colección sin poner: error 91
  EXPECT_EQ(NumeroError([&] { Mensaje(true); }), vb::errObjetoNoEstablecido);
  r->DetallesEntregaSujetaExenta = vb::NuevaColeccion();
  // Un objeto de otra clase en el desglose: le falta el miembro (438).
  Poner(r->DetallesSujetaExenta, NoExentaFactura("S1", 1, 1, 1));
  EXPECT_EQ(NumeroError([&] { Mensaje(true); }), vb::errMiembroInexistente);
}

TEST_F(MensajeEmitidas, CarpetaDelEjercicioYPeriodoDelUltimoRegistroQueLosTiene) {
  Añadir(Sencilla("F-1"));
  auto b = Añadir(Sencilla("F-2"));
  b->Ejercicio = "2026-27";
  b->Periodo = "04";
  Version(true);
  const std::string ruta = libro.ToXML("", false, 1).ComoTexto();
  EXPECT_EQ(ruta, VxSIIGCol::Estado().RutaSii + "2026-27/04/B12345674_Emitidas_A0_050326140709.xml");
  XPathMensaje x(LeerFichero(ruta), true);
  EXPECT_EQ(x.Valores("//sii:Ejercicio"), (std::vector<std::string>{"2026", "2026"}));

  // Una base sin "/" final hace de prefijo; un periodo con separadores no forma ruta.
  const std::string base = Home().Unir("Base");
  EXPECT_EQ(libro.ToXML(base, false, 1).ComoTexto(), base + "2026-27/04/B12345674_Emitidas_A0_050326140709.xml");
  // (un periodo así ya no llega a la ruta: el registro se rechaza antes por su periodo).
  b->Periodo = "../..";
  EXPECT_EQ(NumeroError([&] { libro.ToXML("", false, 1); }), vb::errLlamadaNoValida);
}

TEST_F(MensajeEmitidas, UnValorConCaracteresDeMarcadoNoRompeElMensaje) {
  // (un NIF con caracteres de marcado ya es un error del registro: ver los valores que el
  // esquema rechazaría).
  auto r = Añadir(Sencilla("F<1>&2"));
  r->zOPT_Referencia_Externa = "#{}";  // se limpia a blancos: no hay referencia
  XPathMensaje x(Mensaje(true), true);
  EXPECT_EQ(x.Valor("//siiLR:IDFactura/sii:NumSerieFacturaEmisor"), "F<1>&2");
  EXPECT_EQ(x.Cuenta("//sii:RefExterna"), 0u);
}

}  // namespace
