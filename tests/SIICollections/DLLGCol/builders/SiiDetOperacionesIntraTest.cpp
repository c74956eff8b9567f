// Mensaje de determinadas operaciones intracomunitarias: el mensaje entero (prefijos sum y sum1),
// un NIF o un IDOtro por persona con el país en letras, las claves A/B y D/R, los opcionales, la
// carpeta del periodo del último registro y el régimen IGIC, que no tiene este libro.
#include "DLLGCol/builders/SiiDetOperacionesIntra.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "OtrosLibrosPrueba.h"
#include "support/Errores.h"
#include "support/EsquemasMensaje.h"

namespace {

namespace fs = std::filesystem;
using namespace VxSIIGCol;
using prueba::XPathMensaje;

// Un registro como lo llena el programa: sólo NIF del emisor y de la contraparte, sin tipos.
std::shared_ptr<DetalleDetIntrac> ComoElPrograma(const std::string& periodo = "03") {
  auto d = std::make_shared<DetalleDetIntrac>();
  d->Ejercicio = "2025";
  d->Periodo = periodo;
  d->IDFactura_IdEmisorNombreRazonSocial = "Empresa de Pruebas & Cía";
  d->IDFactura_IdEmisorNIF = prueba::kNifTitular;
  d->IDFactura_NumSerieFacturaEmisor = "FI_0007";
  d->IDFactura_FechaExpedicion_dd_mm_yyyy = vb::Fecha::Desde(2025, 3, 12);
  d->Contraparte_NombreRazon = "Cliente Ñu, S.A.";
  d->Contraparte_Nif = prueba::kNifCliente;
  d->OperacionesIntra_EstadoMiembro = " FR ";
  d->OperacionesIntra_DescripcionBienes = " Moldes para reparar ";
  d->OperacionesIntra_DireccionOperador = " Rue de la Paix 1, Paris ";
  return d;
}

// Emisor con pasaporte y contraparte con NIF-IVA de otro estado, con todos los opcionales.
std::shared_ptr<DetalleDetIntrac> Extranjero() {
  auto d = ComoElPrograma("04");
  d->IDFactura_IdEmisor_Otro_IDType = TIdentificacion::PASAPORTE_03;
  d->zOPT_IDFactura_IdEmisor_Otro_CodigoPais = EstadosMiembros::IT_ITALIA;
  d->IDFactura_IdEmisor_Otro_ID = "YA1234567";
  d->Contraparte_IdOtro_IdType = TIdentificacion::NIF_IVA_02;
  d->Contraparte_IdOtro_CodigoPais = EstadosMiembros::DE_ALEMANIA;
  d->Contraparte_IdOtro_ID = "DE123456789";
  d->OperacionesIntra_TipoOperacion = TipoOperacionIntracomunitaria::B_EnvioRecepcion_Articulo9;
  d->OperacionesIntra_ClaveDeclarado = ClaveDeclaradoIntracomunitario::R_Remitente;
  d->zOPT_OperacionesIntra_PlazoOperacion = " 30 ";
  d->zOPT_OperacionesIntra_FacturasODocumentacion = "Albaranes 1 a 3";
  d->zOPT_OperacionesIntra_Referencia_Externa = "EXT-1";
  d->zOPT_OperacionesIntra_NumRegistroAcuerdoFacturacion = "ACU-5";
  d->zOPT_OperacionesIntra_Entidad_Sucedida_Nombre = "Vieja Empresa";
  d->zOPT_OperacionesIntra_Entidad_Sucedida_Nif = prueba::kNifOtro;
  d->zOPT_OperacionesIntra_RegPrevioGGEEoREDEMEoCompetencia = TSioNo::Si;
  return d;
}

class OperacionesIntra : public prueba::PruebaOtrosLibros {
protected:
  SiiDetOperacionesIntra b;
  void SetUp() override {
    PruebaOtrosLibros::SetUp();
    Declarante(b, 1);
    b.Emisor()->Sii_OPT_NifRepresentante = prueba::kNifOtro;
  }
  void Anadir(const std::shared_ptr<DetalleDetIntrac>& d) { b.AñadirDetalle(vb::Variant(d)); }
};

TEST_F(OperacionesIntra, MensajeEnteroEnLaCarpetaDelPeriodoDelUltimoRegistro) {
  Anadir(ComoElPrograma("03"));
  Anadir(Extranjero());
  // La carpeta del periodo no la crea este constructor.
  EXPECT_EQ(prueba::NumeroError([&] { Escribir(b, 1); }), vb::errAccesoRuta);
  fs::create_directories(carpetaSii + "04");
  const std::string ruta = Escribir(b, 1);
  EXPECT_EQ(ruta, carpetaSii + "04/" + prueba::kNifTitular + "_DetOperacionesIntra_A1_050326140709.xml");
  const std::string mensaje = prueba::LeerFichero(ruta);
  prueba::CompararConReferencia("DetOperacionesIntra_IVA.xml", mensaje);
  EXPECT_EQ(prueba::ErroresEsquema(mensaje, true), std::vector<std::string>{});
}

TEST_F(OperacionesIntra, UnNifOUnIDOtroPorPersonaConElPaisEnLetras) {
  Anadir(ComoElPrograma());
  Anadir(Extranjero());
  fs::create_directories(carpetaSii + "04");
  XPathMensaje q(Mensaje(b, 1), true);
  const std::string emisor = "//siiLR:IDFactura/sii:IDEmisorFactura/";
  const std::string contraparte = "//siiLR:Contraparte/";
  // Como lo llena el programa: un NIF y ningún IDOtro en cada persona.
  EXPECT_EQ(q.Valores(emisor + "sii:NIF"), std::vector<std::string>{prueba::kNifTitular});
  EXPECT_EQ(q.Valores(contraparte + "sii:NIF"), std::vector<std::string>{prueba::kNifCliente});
  // Con tipos: IDOtro con el código del estado miembro y el tipo de cada uno.
  EXPECT_EQ(q.Valores(emisor + "sii:IDOtro/sii:CodigoPais"), std::vector<std::string>{"IT"});
  EXPECT_EQ(q.Valores(emisor + "sii:IDOtro/sii:IDType"), std::vector<std::string>{"03"});
  EXPECT_EQ(q.Valores(contraparte + "sii:IDOtro/sii:CodigoPais"), std::vector<std::string>{"DE"});
  EXPECT_EQ(q.Valores(contraparte + "sii:IDOtro/sii:IDType"), std::vector<std::string>{"02"});
  EXPECT_EQ(q.Valores(contraparte + "sii:NombreRazon"), (std::vector<std::string>{"Cliente Nu, S.A.", "Cliente Nu, S.A."}));
  // El nombre del emisor no se limpia, sólo se escapa.
  EXPECT_EQ(q.Valores(emisor + "sii:NombreRazon")[0], "Empresa de Pruebas & Cía");
  // Claves, estado miembro y textos recortados.
  EXPECT_EQ(q.Valores("//sii:TipoOperacion"), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(q.Valores("//sii:ClaveDeclarado"), (std::vector<std::string>{"D", "R"}));
  EXPECT_EQ(q.Valores("//sii:EstadoMiembro"), (std::vector<std::string>{"FR", "FR"}));
  EXPECT_EQ(q.Valores("//sii:DescripcionBienes")[0], "Moldes para reparar");
  EXPECT_EQ(q.Valores("//sii:PlazoOperacion"), std::vector<std::string>{"30"});
  EXPECT_EQ(q.Valores("//sii:RegPrevioGGEEoREDEMEoCompetencia"), std::vector<std::string>{"S"});
  // El representante va antes del NIF del titular, como pide el esquema.
  EXPECT_EQ(q.Valores("//sii:Cabecera/sii:Titular/*[2]"), std::vector<std::string>{prueba::kNifOtro});
}

TEST_F(OperacionesIntra, FacturasODocumentacionSinPlazo) {
  auto d = ComoElPrograma();
  d->zOPT_OperacionesIntra_FacturasODocumentacion = "Albarán 9";
  Anadir(d);
  fs::create_directories(carpetaSii + "03");
  XPathMensaje q(Mensaje(b, 1), true);
  EXPECT_EQ(q.Cuenta("//sii:PlazoOperacion"), 0u);
  EXPECT_EQ(q.Valor("//sii:FacturasODocumentacion"), "Albarán 9");
}

TEST_F(OperacionesIntra, EnIgicNoHayMensaje) {
  Anadir(ComoElPrograma());
  fs::create_directories(carpetaSii + "03");
  auto e = prueba::ErrorDe([&] { Escribir(b, 2); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Numero(), vb::errLlamadaNoValida);
  EXPECT_TRUE(fs::is_empty(carpetaSii + "03"));
}

TEST_F(OperacionesIntra, LoQueElEsquemaNoAdmiteEsUnErrorDelRegistro) {
  struct Caso {
    const char* nombre;
    std::function<void(DetalleDetIntrac&)> cambio;
    const char* campo;
  };
  const Caso casos[] = {
      {"NIF extranjero sin tipo", [](auto& d) { d.Contraparte_Nif = "FR12345678901"; }, "Contraparte_Nif"},
      {"estado que no es miembro", [](auto& d) { d.OperacionesIntra_EstadoMiembro = "US"; }, "EstadoMiembro"},
      {"estado miembro fuera de la lista",
       [](auto& d) {
         d.Contraparte_IdOtro_IdType = TIdentificacion::NIF_IVA_02;
         d.Contraparte_IdOtro_CodigoPais = EstadosMiembros{29};
       },
       "Contraparte_IdOtro_CodigoPais"},
      {"plazo de cuatro cifras", [](auto& d) { d.zOPT_OperacionesIntra_PlazoOperacion = "1000"; }, "PlazoOperacion"},
      {"periodo 13", [](auto& d) { d.Periodo = "13"; }, "Periodo"},
      {"descripción de 41", [](auto& d) { d.OperacionesIntra_DescripcionBienes = std::string(41, 'x'); }, "DescripcionBienes"},
      {"sucedida sin NIF", [](auto& d) { d.zOPT_OperacionesIntra_Entidad_Sucedida_Nombre = "Vieja"; },
       "Entidad_Sucedida.Nif"},
      {"periodo que sale de la carpeta", [](auto& d) { d.Periodo = "../03"; }, "Periodo"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    SiiDetOperacionesIntra otro;
    Declarante(otro);
    auto d = ComoElPrograma();
    c.cambio(*d);
    otro.AñadirDetalle(vb::Variant(d));
    auto e = prueba::ErrorDe([&] { Escribir(otro, 1); });
    ASSERT_TRUE(e);
    EXPECT_NE(e->Descripcion().find(c.campo), std::string::npos) << e->Descripcion();
  }
}

}  // namespace
