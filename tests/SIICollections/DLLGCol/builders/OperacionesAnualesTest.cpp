// Mensajes anuales por contraparte: cobros en metálico, operaciones de seguros y agencias de
// viajes. Los tres mensajes enteros, la contraparte de cada libro (NIF o IDOtro, uno solo), la
// clave de seguros, la entidad sucedida, la carpeta del año y el régimen IGIC.
#include "DLLGCol/builders/OperacionesAnuales.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "OtrosLibrosPrueba.h"
#include "support/Errores.h"
#include "support/EsquemasMensaje.h"
#include "vb/Texto.h"

namespace {

namespace fs = std::filesystem;
using namespace VxSIIGCol;
using prueba::XPathMensaje;

struct Contraparte {
  std::string nif;
  std::string pais;
  TIdentificacion tipo{};
  std::string id;
};

template <class D>
std::shared_ptr<D> Registro(const Contraparte& c, double importe) {
  auto d = std::make_shared<D>();
  d->Ejercicio = "2025";
  d->Periodo = "0A";
  d->Contraparte_NombreRazon = "Cliente_Uno @ Málaga";
  d->zOPT_Contraparte_NIF_Representante = prueba::kNifOtro;  // ningún mensaje lo escribe
  d->Contraparte_Nif = c.nif;
  d->zOPT_Contraparte_IdOtro_CodigoPais = c.pais;
  d->zOPT_Contraparte_IdOtro_IdType = c.tipo;
  d->zOPT_Contraparte_IdOtro_ID = c.id;
  d->ImporteTotal = importe;
  return d;
}

class OperacionesAnuales : public prueba::PruebaOtrosLibros {
protected:
  // La contraparte de un mensaje de un registro: "NIF:x", "IDOtro:país|tipo|id", "los dos" o "nada".
  template <class B, class D>
  std::string ContraparteEscrita(const Contraparte& c, int regimen) {
    B b;
    Declarante(b);
    b.AñadirDetalle(vb::Variant(Registro<D>(c, 100)));
    reloj->Avanzar(1000);
    XPathMensaje q(Mensaje(b, regimen), regimen != 2);
    auto nif = q.Valores("//siiLR:Contraparte/sii:NIF");
    auto otro = q.Valores("//siiLR:Contraparte/sii:IDOtro/*");
    if (!nif.empty() && !otro.empty()) return "los dos";
    if (!nif.empty()) return "NIF:" + nif[0];
    if (!otro.empty()) return "IDOtro:" + vb::Join(otro, "|");
    return "nada";
  }
};

TEST_F(OperacionesAnuales, CobrosEnMetalicoEnteroEnLaCarpetaDelAño) {
  SiiOpMetalicoAnual b;
  Declarante(b);
  auto r1 = Registro<DetalleOpMetalicoAnual>({" " + prueba::kNifCliente + " ", "", {}, ""}, 7500);
  r1->zOPT_Entidad_Sucedida_Nombre = "Vieja, S.L.";
  r1->zOPT_Entidad_Sucedida_Nif = prueba::kNifOtro;
  b.AñadirDetalle(vb::Variant(r1));
  auto r2 = Registro<DetalleOpMetalicoAnual>({"", "", TIdentificacion::NO_CENSADO_07, "X1234567L"}, 6000.5);
  r2->Ejercicio = "2024-25";
  r2->zOPT_Entidad_Sucedida_Nombre = "###";  // se limpia a blancos: no se escribe
  b.AñadirDetalle(vb::Variant(r2));
  const std::string ruta = Escribir(b, 1);
  // La carpeta es la del año del último registro, dentro de la carpeta de trabajo, y se crea.
  EXPECT_EQ(ruta, carpetaSii + "2024/0A/" + prueba::kNifTitular + "_OperacionesMetalico_A0_050326140709.xml");
  const std::string mensaje = prueba::LeerFichero(ruta);
  prueba::CompararConReferencia("OperacionesMetalico_IVA.xml", mensaje);
  EXPECT_EQ(prueba::ErroresEsquema(mensaje, true), std::vector<std::string>{});

  XPathMensaje q(mensaje, true);
  EXPECT_EQ(q.Valores("//sii:PeriodoLiquidacion/sii:Ejercicio"), (std::vector<std::string>{"2025", "2024"}));
  EXPECT_EQ(q.Valores("//siiLR:Contraparte/sii:NombreRazon")[0], "Cliente-Uno (at) Malaga");
  EXPECT_EQ(q.Valores("//siiLR:ImporteTotal"), (std::vector<std::string>{"7500.00", "6000.50"}));
  EXPECT_EQ(q.Cuenta("//siiLR:EntidadSucedida"), 1u);
  EXPECT_EQ(q.Cuenta("//sii:NIFRepresentante"), 0u);

  // Con una ruta base dada: base + año + "/0A/".
  reloj->Avanzar(1000);
  const std::string base = carpetaSii + "base/";
  EXPECT_EQ(Escribir(b, 2, base), base + "2024/0A/" + prueba::kNifTitular + "_OperacionesMetalico_A0_050326140710.xml");
}

TEST_F(OperacionesAnuales, ContraparteDeCobrosEnMetalico) {
  struct Caso {
    Contraparte c;
    const char* escrita;
  };
  const Caso casos[] = {
      // Con NIF: el NIF, sea cual sea el tipo.
      {{prueba::kNifCliente, "FR", TIdentificacion::PASAPORTE_03, "P1"}, "NIF:A58818501"},
      // No censado sin NIF: España, 07 y el identificador dado.
      {{"", "FR", TIdentificacion::NO_CENSADO_07, "Y7654321"}, "IDOtro:ES|07|Y7654321"},
      // Otro tipo sin país: las dos primeras letras del identificador.
      {{"", " ", TIdentificacion::PASAPORTE_03, "PT998877"}, "IDOtro:PT|03|PT998877"},
      {{"", "MA", TIdentificacion::DOCUMENTO_OFICIAL_04, "D-1"}, "IDOtro:MA|04|D-1"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.escrita);
    EXPECT_EQ((ContraparteEscrita<SiiOpMetalicoAnual, DetalleOpMetalicoAnual>(c.c, 1)), c.escrita);
  }
}

TEST_F(OperacionesAnuales, SegurosYAgenciasDeViajesEnteros) {
  SiiOpSeguroAnual seguros;
  Declarante(seguros, 1);
  auto s1 = Registro<DetalleOpSeguroAnual>({prueba::kNifCliente, "", {}, ""}, 3005.07);
  auto s2 = Registro<DetalleOpSeguroAnual>({"", "DE", TIdentificacion::NIF_IVA_02, "DE123456789"}, -4000);
  s2->ClaveOperacion = ClaveOperacionSeguros::Primas_o_contraprestaciones_percibidas_superiores_a_3005_06;
  s2->zOPT_Entidad_Sucedida_Nombre = "Aseguradora Antigua";
  s2->zOPT_Entidad_Sucedida_Nif = prueba::kNifOtro;
  seguros.AñadirDetalle(vb::Variant(s1));
  seguros.AñadirDetalle(vb::Variant(s2));
  const std::string ruta = Escribir(seguros, 1);
  EXPECT_EQ(ruta, carpetaSii + prueba::kNifTitular + "_OperacionesSeguro_A1_050326140709.xml");
  const std::string mensaje = prueba::LeerFichero(ruta);
  prueba::CompararConReferencia("OperacionesSeguro_IVA.xml", mensaje);
  EXPECT_EQ(prueba::ErroresEsquema(mensaje, true), std::vector<std::string>{});
  XPathMensaje q(mensaje, true);
  EXPECT_EQ(q.Valores("//siiLR:ClaveOperacion"), (std::vector<std::string>{"A", "B"}));

  SiiOpAgenciasViajeAnual agencias;
  Declarante(agencias);
  agencias.AñadirDetalle(vb::Variant(Registro<DetalleOpAgenciasViajeAnual>({prueba::kNifCliente, "", {}, ""}, 9000)));
  const std::string viajes = Mensaje(agencias, 1);
  prueba::CompararConReferencia("OperacionesAgenciasViajes_IVA.xml", viajes);
  EXPECT_EQ(prueba::ErroresEsquema(viajes, true), std::vector<std::string>{});
  reloj->Avanzar(1000);
  EXPECT_EQ(prueba::ErroresEsquema(Mensaje(agencias, 2), false), std::vector<std::string>{});
}

TEST_F(OperacionesAnuales, ContraparteDeSegurosYAgenciasDeViajes) {
  struct Caso {
    Contraparte c;
    int regimen;
    const char* escrita;  // "" si es un error del registro
  };
  const Caso casos[] = {
      // Sin país y de un tipo que no es 4 ni 7: el NIF tal como llega.
      {{prueba::kNifCliente, "", {}, ""}, 1, "NIF:A58818501"},
      {{prueba::kNifCliente, "", TIdentificacion::PASAPORTE_03, "P1"}, 1, "NIF:A58818501"},
      // Un país con tipo e ID da IDOtro, y entonces no va el NIF.
      {{prueba::kNifCliente, " FR ", TIdentificacion::NIF_IVA_02, "FR1"}, 1, "IDOtro:FR|02|FR1"},
      // Un país sin tipo o sin ID no es una identificación que escribir: el NIF dado.
      {{prueba::kNifCliente, "ES", {}, ""}, 1, "NIF:A58818501"},
      {{prueba::kNifCliente, "ES", {}, "X1"}, 1, "NIF:A58818501"},
      {{prueba::kNifCliente, "FR", TIdentificacion::NIF_IVA_02, " "}, 1, "NIF:A58818501"},
      // Tipos 4 y 7 sin país: IDOtro sin país en IVA; en IGIC el país es obligatorio.
      {{prueba::kNifCliente, "", TIdentificacion::NO_CENSADO_07, "N-7"}, 1, "IDOtro:07|N-7"},
      {{"", "", TIdentificacion::DOCUMENTO_OFICIAL_04, "D-4"}, 2, ""},
      // Un país con el tipo nunca puesto ("00") o un NIF en blanco no los admite el esquema.
      {{"", "FR", {}, "FR1"}, 1, ""},
      {{"", "", {}, ""}, 1, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.escrita);
    if (*c.escrita) {
      EXPECT_EQ((ContraparteEscrita<SiiOpAgenciasViajeAnual, DetalleOpAgenciasViajeAnual>(c.c, c.regimen)), c.escrita);
    } else {
      SiiOpAgenciasViajeAnual b;
      Declarante(b);
      b.AñadirDetalle(vb::Variant(Registro<DetalleOpAgenciasViajeAnual>(c.c, 1)));
      EXPECT_EQ(prueba::NumeroError([&] { Escribir(b, c.regimen); }), vb::errLlamadaNoValida);
    }
  }
  // Seguros escribe la contraparte igual.
  EXPECT_EQ((ContraparteEscrita<SiiOpSeguroAnual, DetalleOpSeguroAnual>(
                {prueba::kNifCliente, "FR", TIdentificacion::NIF_IVA_02, ""}, 1)),
            "NIF:A58818501");
}

TEST_F(OperacionesAnuales, SegurosEnIgicYErroresDeRegistro) {
  // Seguros no existe en IGIC: error y ningún fichero (antes se escribía vacío).
  SiiOpSeguroAnual seguros;
  Declarante(seguros);
  seguros.AñadirDetalle(vb::Variant(Registro<DetalleOpSeguroAnual>({prueba::kNifCliente, "", {}, ""}, 1)));
  EXPECT_EQ(prueba::NumeroError([&] { Escribir(seguros, 2); }), vb::errLlamadaNoValida);
  EXPECT_TRUE(fs::is_empty(carpetaSii));

  // Clave de seguros fuera de la lista, entidad sucedida sin NIF, ejercicio que no es un año.
  auto s = Registro<DetalleOpSeguroAnual>({prueba::kNifCliente, "", {}, ""}, 1);
  s->ClaveOperacion = ClaveOperacionSeguros{2};
  seguros.AñadirDetalle(vb::Variant(s));
  auto e = prueba::ErrorDe([&] { Escribir(seguros, 1); });
  ASSERT_TRUE(e);
  EXPECT_NE(e->Descripcion().find("Registro 2: ClaveOperacion"), std::string::npos) << e->Descripcion();

  SiiOpMetalicoAnual metalico;
  Declarante(metalico);
  auto m = Registro<DetalleOpMetalicoAnual>({prueba::kNifCliente, "", {}, ""}, 1);
  m->zOPT_Entidad_Sucedida_Nombre = "Vieja";
  metalico.AñadirDetalle(vb::Variant(m));
  e = prueba::ErrorDe([&] { Escribir(metalico, 1); });
  ASSERT_TRUE(e);
  EXPECT_NE(e->Descripcion().find("zOPT_Entidad_Sucedida.Nif"), std::string::npos) << e->Descripcion();
  m->zOPT_Entidad_Sucedida_Nif = prueba::kNifOtro;
  m->Ejercicio = "año";
  EXPECT_EQ(prueba::NumeroError([&] { Escribir(metalico, 1); }), vb::errLlamadaNoValida);
  EXPECT_TRUE(fs::is_empty(carpetaSii));
}

}  // namespace
