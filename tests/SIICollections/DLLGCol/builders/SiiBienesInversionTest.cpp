// Mensaje de bienes de inversión: el mensaje entero en IVA y en IGIC, la elección entre NIF e
// IDOtro del emisor, los opcionales, la entidad sucedida de cada régimen, y los valores que el
// esquema no admitiría, que son errores del registro y no dejan fichero.
#include "DLLGCol/builders/SiiBienesInversion.h"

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

// Un bien con NIF del emisor y todos los opcionales.
std::shared_ptr<DetalleBienesInversion> BienCompleto() {
  auto d = std::make_shared<DetalleBienesInversion>();
  d->Ejercicio = "2025-2026";
  d->Periodo = "12";
  d->IDFactura_IdEmisorNombreRazonSocial = "Naves & Hijos <Norte>";
  d->IDFactura_IdEmisorNIF = prueba::kNifCliente;
  d->IDFactura_NumSerieFacturaEmisor = "F/2025_001";
  d->IDFactura_FechaExpedicion_dd_mm_yyyy = vb::Fecha::Desde(2025, 2, 10);
  d->BienesInversion_IdentificacionBien = "  NAVE-1  ";
  d->BienesInversion_FechaInicioUtilizacion_dd_mm_yyyy = vb::Fecha::Desde(2025, 3, 1);
  d->BienesInversion_ProrrataAnualDefinitiva = 80;
  d->zOPT_BienesInversion_RegularizacionAnualDeduccion = "1234,5";
  d->zOPT_BienesInversion_IdentificacionEntrega = "ENT-7";
  d->zOPT_BienesInversion_RegularizacionDeduccionEfectuada = -12.5;
  d->zOPT_BienesInversion_Referencia_Externa = "Ref_1";
  d->zOPT_BienesInversion_NumRegistroAcuerdoFacturacion = "AC-99";
  d->zOPT_BienesInversion_Entidad_Sucedida_Nombre = "Antigua, S.A.";
  d->zOPT_BienesInversion_Entidad_Sucedida_Nif = " " + prueba::kNifOtro + " ";
  return d;
}

// Un bien de un emisor con pasaporte y sólo lo obligatorio.
std::shared_ptr<DetalleBienesInversion> BienConPasaporte() {
  auto d = std::make_shared<DetalleBienesInversion>();
  d->Ejercicio = "2025";
  d->IDFactura_IdEmisorNombreRazonSocial = "Fournisseur Marocain";
  d->zOPT_IDFactura_IdEmisor_Otro_CodigoPais = "MA";
  d->IDFactura_IdEmisor_Otro_IDType = TIdentificacion::PASAPORTE_03;
  d->IDFactura_IdEmisor_Otro_ID = "X1234567";
  d->IDFactura_NumSerieFacturaEmisor = "M-77";
  d->IDFactura_FechaExpedicion_dd_mm_yyyy = vb::Fecha::Desde(2025, 5, 20);
  d->BienesInversion_IdentificacionBien = "TORNO";
  d->BienesInversion_FechaInicioUtilizacion_dd_mm_yyyy = vb::Fecha::Desde(2025, 6, 1);
  d->zOPT_BienesInversion_RegularizacionDeduccionEfectuada = 0.004;  // redondea a cero: no se escribe
  return d;
}

class BienesInversion : public prueba::PruebaOtrosLibros {
protected:
  SiiBienesInversion b;
  void SetUp() override {
    PruebaOtrosLibros::SetUp();
    Declarante(b);
  }
  void Anadir(const std::shared_ptr<DetalleBienesInversion>& d) { b.AñadirDetalle(vb::Variant(d)); }
  // El mensaje de un solo registro, modificado por "cambio".
  std::string Uno(int regimen, const std::function<void(DetalleBienesInversion&)>& cambio) {
    auto d = BienCompleto();
    cambio(*d);
    Anadir(d);
    return Mensaje(b, regimen);
  }
};

TEST_F(BienesInversion, MensajeEnteroEnIvaYEnIgic) {
  Anadir(BienCompleto());
  Anadir(BienConPasaporte());
  const std::string iva = prueba::LeerFichero(Escribir(b, 1));
  EXPECT_EQ(iva.compare(0, 3, "\xEF\xBB\xBF"), 0);
  prueba::CompararConReferencia("BienesInversion_IVA.xml", iva);
  EXPECT_EQ(prueba::ErroresEsquema(iva, true), std::vector<std::string>{});

  reloj->Avanzar(1000);
  const std::string ruta = Escribir(b, 2);
  EXPECT_EQ(ruta, carpetaSii + prueba::kNifTitular + "_BienesInversion_A0_050326140710.xml");
  const std::string igic = prueba::LeerFichero(ruta);
  prueba::CompararConReferencia("BienesInversion_IGIC.xml", igic);
  EXPECT_EQ(prueba::ErroresEsquema(igic, false), std::vector<std::string>{});
}

TEST_F(BienesInversion, ElEmisorVaConNifOConIDOtroSegunSuTipo) {
  struct Caso {
    TIdentificacion tipo;
    const char* pais;
    size_t nif;
    const char* idType;  // "" sin IDOtro
    size_t paises;
  };
  const Caso casos[] = {
      {TIdentificacion{}, "FR", 1, "", 0},                           // nunca puesto
      {TIdentificacion::NIF_IVA_02, "FR", 1, "", 0},                 // NIF-IVA: NIF
      {TIdentificacion::NO_CENSADO_07, "FR", 1, "", 0},              // no censado: NIF
      {TIdentificacion::PASAPORTE_03, "FR", 0, "03", 1},             // pasaporte: IDOtro
      {TIdentificacion::OTRO_DOCUMENTO_PROBATORIO_06, "  ", 0, "06", 0},  // país en blanco: sin CodigoPais
  };
  for (const auto& c : casos) {
    SiiBienesInversion bi;
    Declarante(bi);
    auto d = BienCompleto();
    d->IDFactura_IdEmisor_Otro_IDType = c.tipo;
    d->zOPT_IDFactura_IdEmisor_Otro_CodigoPais = c.pais;
    d->IDFactura_IdEmisor_Otro_ID = "ID-9";
    bi.AñadirDetalle(vb::Variant(d));
    XPathMensaje q(Mensaje(bi, 1), true);
    const std::string emisor = "//siiLR:IDFactura/sii:IDEmisorFactura/";
    SCOPED_TRACE(static_cast<int>(c.tipo));
    EXPECT_EQ(q.Cuenta(emisor + "sii:NIF"), c.nif);
    EXPECT_EQ(q.Valores(emisor + "sii:IDOtro/sii:IDType"), *c.idType ? std::vector<std::string>{c.idType} : std::vector<std::string>{});
    EXPECT_EQ(q.Cuenta(emisor + "sii:IDOtro/sii:CodigoPais"), c.paises);
    if (*c.idType) EXPECT_EQ(q.Valor(emisor + "sii:IDOtro/sii:ID"), "ID-9");
    reloj->Avanzar(1000);
  }
}

TEST_F(BienesInversion, ValoresYOpcionales) {
  Anadir(BienCompleto());
  Anadir(BienConPasaporte());
  XPathMensaje q(Mensaje(b, 1), true);
  // Ejercicio por sus cuatro primeros caracteres; periodo siempre anual.
  EXPECT_EQ(q.Valores("//sii:PeriodoLiquidacion/sii:Ejercicio"), (std::vector<std::string>{"2025", "2025"}));
  EXPECT_EQ(q.Valores("//sii:PeriodoLiquidacion/sii:Periodo"), (std::vector<std::string>{"0A", "0A"}));
  // El nombre del emisor tal cual (escapado), el número limpio, el bien recortado.
  EXPECT_EQ(q.Valores("//sii:IDEmisorFactura/sii:NombreRazon")[0], "Naves & Hijos <Norte>");
  EXPECT_EQ(q.Valores("//sii:NumSerieFacturaEmisor")[0], "F/2025-001");
  EXPECT_EQ(q.Valores("//sii:IdentificacionBien")[0], "NAVE-1");
  // Prorrata 0 se escribe "0"; los opcionales a cero o en blanco no se escriben.
  EXPECT_EQ(q.Valores("//sii:ProrrataAnualDefinitiva"), (std::vector<std::string>{"80.00", "0"}));
  EXPECT_EQ(q.Valores("//sii:RegularizacionAnualDeduccion"), std::vector<std::string>{"1234.50"});
  EXPECT_EQ(q.Valores("//sii:RegularizacionDeduccionEfectuada"), std::vector<std::string>{"-12.50"});
  EXPECT_EQ(q.Valores("//sii:RefExterna"), std::vector<std::string>{"Ref-1"});
  EXPECT_EQ(q.Valores("//sii:EntidadSucedida/sii:NIF"), std::vector<std::string>{prueba::kNifOtro});
}

TEST_F(BienesInversion, IdentificacionEntregaEnBlancoYEntidadSucedidaSinNifSegunElRegimen) {
  auto cambio = [](DetalleBienesInversion& d) {
    d.zOPT_BienesInversion_IdentificacionEntrega = "   ";
    d.zOPT_BienesInversion_Entidad_Sucedida_Nif = "";
  };
  // IVA: unos blancos dan el elemento vacío; la entidad sin NIF no se escribe.
  XPathMensaje iva(Uno(1, cambio), true);
  EXPECT_EQ(iva.Valores("//sii:IdentificacionEntrega"), std::vector<std::string>{""});
  EXPECT_EQ(iva.Cuenta("//sii:EntidadSucedida"), 0u);

  // IGIC: sin el elemento; la entidad se escribe con sólo el nombre, y sin NIF el esquema no la
  // admite: error del registro, sin fichero.
  SiiBienesInversion igic;
  Declarante(igic);
  auto d = BienCompleto();
  cambio(*d);
  igic.AñadirDetalle(vb::Variant(d));
  reloj->Avanzar(1000);
  auto e = prueba::ErrorDe([&] { Escribir(igic, 2); });
  ASSERT_TRUE(e);
  EXPECT_NE(e->Descripcion().find("Registro 1: zOPT_BienesInversion_Entidad_Sucedida.Nif"), std::string::npos)
      << e->Descripcion();
  d->zOPT_BienesInversion_Entidad_Sucedida_Nif = prueba::kNifOtro;
  XPathMensaje q(Mensaje(igic, 2), false);
  EXPECT_EQ(q.Cuenta("//sii:IdentificacionEntrega"), 0u);
  EXPECT_EQ(q.Valor("//sii:NumRegistroAutorizacionFacturacion"), "AC-99");
}

TEST_F(BienesInversion, LoQueElEsquemaNoAdmiteEsUnErrorDelRegistroYNoDejaFichero) {
  struct Caso {
    const char* nombre;
    int regimen;
    std::function<void(DetalleBienesInversion&)> cambio;
    const char* campo;
  };
  const Caso casos[] = {
      {"NIF vacío", 1, [](auto& d) { d.IDFactura_IdEmisorNIF = ""; }, "IDFactura_IdEmisorNIF"},
      {"NIF con guion", 1, [](auto& d) { d.IDFactura_IdEmisorNIF = "A-5881850"; }, "IDFactura_IdEmisorNIF"},
      {"ejercicio corto", 1, [](auto& d) { d.Ejercicio = "25"; }, "Ejercicio"},
      {"prorrata negativa", 1, [](auto& d) { d.BienesInversion_ProrrataAnualDefinitiva = -1; }, "Prorrata"},
      {"prorrata de cuatro cifras", 1, [](auto& d) { d.BienesInversion_ProrrataAnualDefinitiva = 1000; }, "Prorrata"},
      {"tipo 1", 1, [](auto& d) { d.IDFactura_IdEmisor_Otro_IDType = TIdentificacion{1}; }, "IDType"},
      {"país que no es de la lista", 1,
       [](auto& d) {
         d.IDFactura_IdEmisor_Otro_IDType = TIdentificacion::PASAPORTE_03;
         d.zOPT_IDFactura_IdEmisor_Otro_CodigoPais = "fr";
       },
       "CodigoPais"},
      {"IGIC sin país en IDOtro", 2,
       [](auto& d) { d.IDFactura_IdEmisor_Otro_IDType = TIdentificacion::PASAPORTE_03; }, "CodigoPais"},
      {"número que se limpia a nada", 1, [](auto& d) { d.IDFactura_NumSerieFacturaEmisor = "###"; },
       "IDFactura_NumSerieFacturaEmisor"},
      {"bien de más de 40", 1, [](auto& d) { d.BienesInversion_IdentificacionBien = std::string(41, 'B'); },
       "IdentificacionBien"},
      {"acuerdo de 13 en IGIC", 2, [](auto& d) { d.zOPT_BienesInversion_NumRegistroAcuerdoFacturacion = "1234567890123"; },
       "NumRegistroAcuerdoFacturacion"},
      {"regularización de trece cifras", 1,
       [](auto& d) { d.zOPT_BienesInversion_RegularizacionAnualDeduccion = "1000000000000"; }, "RegularizacionAnual"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    SiiBienesInversion bi;
    Declarante(bi);
    auto d = BienCompleto();
    c.cambio(*d);
    bi.AñadirDetalle(vb::Variant(d));
    auto e = prueba::ErrorDe([&] { Escribir(bi, c.regimen); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Numero(), vb::errLlamadaNoValida);
    EXPECT_NE(e->Descripcion().find("Registro 1: "), std::string::npos) << e->Descripcion();
    EXPECT_NE(e->Descripcion().find(c.campo), std::string::npos) << e->Descripcion();
  }
  // Un texto que no es un número es el error 13 del importe, como en todos los constructores.
  SiiBienesInversion bi;
  Declarante(bi);
  auto d = BienCompleto();
  d->zOPT_BienesInversion_RegularizacionAnualDeduccion = "doce";
  bi.AñadirDetalle(vb::Variant(d));
  EXPECT_EQ(prueba::NumeroError([&] { Escribir(bi, 1); }), vb::errTipos);
  EXPECT_TRUE(fs::is_empty(carpetaSii));
}

TEST_F(BienesInversion, RutaDadaYLeerPaises) {
  Anadir(BienCompleto());
  const std::string ruta = carpetaSii + "mio.xml";
  EXPECT_EQ(Escribir(b, 1, ruta), ruta);
  EXPECT_TRUE(fs::exists(ruta));
  // leer_paises llena sus tablas y no cambia el mensaje.
  b.leer_paises();
  EXPECT_EQ(b.tablas.paises[257], "ZW");
  EXPECT_EQ(prueba::LeerFichero(Escribir(b, 1)), prueba::LeerFichero(ruta));
}

}  // namespace
