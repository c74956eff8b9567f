// Los ID SII nuevos de una lectura de recibidas por rejilla: ninguno llega al libro mientras se
// recorre (una lectura cortada no deja nada escrito), todos llegan juntos al acabar, una línea de
// una factura ya anotada lee el ID que va a tener, y si no se pueden escribir sus filas salen de
// la rejilla con su incidencia.
#include "received/IdsSiiPendientes.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "SIICollections/received/LecturaRecibidasPrueba.h"
#include "hosttable/HostTable.h"

namespace {

using namespace libroiva;
using prueba::Recibida;

// Reloj de la prueba que deja mirar el libro cada vez que la lectura cede el paso (una por línea).
class RelojQueMiraLaLectura : public vb::RelojFalso {
public:
  using vb::RelojFalso::RelojFalso;
  void DoEvents() override {
    vb::RelojFalso::DoEvents();
    if (alCeder) alCeder();
  }
  std::function<void()> alCeder;
};

class IdsSiiDeLaLectura : public prueba::PruebaRecibidas {
protected:
  void SetUp() override {
    PruebaRecibidas::SetUp();
    relojLectura = std::make_shared<RelojQueMiraLaLectura>(vb::Fecha::Desde(2026, 4, 10, 12, 0, 0));
    vb::EstablecerReloj(relojLectura);
  }
  // Campo 35 de cada línea del libro por su número de factura (lo que otro lector ve confirmado).
  std::multimap<std::string, std::string> IdsDelLibro() {
    hosttable::HostTable t;
    EXPECT_TRUE(t.Open(libro));
    std::multimap<std::string, std::string> r;
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) r.emplace(t.Field(kFactura).ComoTexto(), t.Field(kIdSii).ComoTexto());
    return r;
  }
  // Una lectura sobre el libro ya escrito, con el estado a mano de la prueba.
  void LeerConEstado() {
    lectura = std::make_unique<recibidas::LecturaRecibidas>(v, tipos, "03", "03", false);
    recibidas::LeerRecibidas(*lectura);
  }
  static constexpr const char* kYaTenia = "0101010101110001";
  // F-1 en dos líneas, F-2 y F-3, que ya tiene su ID.
  std::vector<prueba::LineaIva> Libro() {
    return {Recibida("F-1"), Recibida("F-1").Con(kTipoImpuesto, "02").Con(kBase, 50.0).Con(kCuota, 5.0),
            Recibida("F-2").Con(kAsiento, "21"), Recibida("F-3").Con(kAsiento, "22").Con(kIdSii, kYaTenia)};
  }

  std::shared_ptr<RelojQueMiraLaLectura> relojLectura;
};

TEST_F(IdsSiiDeLaLectura, NadaLlegaAlLibroHastaAcabarYLuegoTodoJunto) {
  EscribirLibro(Libro());
  int vistas = 0;
  relojLectura->alCeder = [&] {
    ++vistas;
    for (const auto& [factura, id] : IdsDelLibro()) EXPECT_EQ(id, factura == "F-3" ? kYaTenia : "") << factura;
  };
  LeerConEstado();
  EXPECT_GE(vistas, 3);
  ASSERT_EQ(Filas(), 3);
  const auto ids = IdsDelLibro();
  std::map<std::string, std::string> porFila;
  for (int f = 1; f <= 3; ++f) porFila[C(f, 8)] = C(f, 32);
  EXPECT_EQ(porFila["F-3"], kYaTenia);
  EXPECT_NE(porFila["F-1"], "");
  EXPECT_NE(porFila["F-2"], "");
  EXPECT_NE(porFila["F-1"], porFila["F-2"]);
  for (const auto& [factura, id] : ids) EXPECT_EQ(id, porFila[factura]) << "cada línea lleva el ID de su fila";
  EXPECT_EQ(ids.count("F-1"), 2u);

  // Una segunda lectura no escribe nada y da los mismos ID.
  v.rejilla.Rows(10);
  ElPrograma().LecturaColeccionRecibidas = 1;
  relojLectura->alCeder = nullptr;
  LeerConEstado();
  EXPECT_EQ(IdsDelLibro(), ids);
  for (int f = 1; f <= 3; ++f) EXPECT_EQ(C(f, 32), porFila[C(f, 8)]);
}

// Dos líneas de una factura con nombres distintos son una factura (el nombre no la distingue):
// una fila, y las dos líneas llevan su ID.
TEST_F(IdsSiiDeLaLectura, DosLineasDeUnaFacturaConOtroNombreSonUnaFila) {
  EscribirLibro({Recibida("F-1"), Recibida("F-1").Con(kNombre, "Proveedor Uno, S.L.").Con(kTipoImpuesto, "02")});
  LeerConEstado();
  ASSERT_EQ(Filas(), 1);
  EXPECT_NE(C(1, 32), "");
  for (const auto& [factura, id] : IdsDelLibro()) EXPECT_EQ(id, C(1, 32));
}

// Dos líneas de un asiento con el mismo número y otro número extendido (o ninguno) son dos
// facturas: cada una su fila y su ID en sus líneas, y la lectura siguiente no trae ninguna otra vez.
TEST_F(IdsSiiDeLaLectura, OtroNumeroExtendidoEsOtraFactura) {
  for (const auto& [numero, extendido] : {std::pair{"H20/1", "H20/1-PROVEEDOR-LARGO"}, std::pair{"H20/2", ""}}) {
    SCOPED_TRACE(numero);
    EscribirLibro({Recibida(numero).Con(kFacturaExtendida, std::string(numero) + "-PROVEEDOR"),
                   Recibida(numero).Con(kFacturaExtendida, extendido).Con(kTipoImpuesto, "02")});
    v.rejilla.Rows(10);
    ElPrograma().LecturaColeccionRecibidas = 1;
    LeerConEstado();
    ASSERT_EQ(Filas(), 2);
    ASSERT_NE(C(1, 32), "");
    ASSERT_NE(C(2, 32), "");
    EXPECT_NE(C(1, 32), C(2, 32));
    std::multiset<std::string> ids;
    for (const auto& [factura, id] : IdsDelLibro()) ids.insert(id);
    EXPECT_EQ(ids, (std::multiset<std::string>{C(1, 32), C(2, 32)}));
    // Registradas las filas (su estado con el ID), la lectura siguiente no tiene nada que presentar.
    hosttable::HostTable estados;
    ASSERT_TRUE(estados.Open(ElPrograma().CarpetaDatos + "VXSII01.vxd"));
    for (int f = 1; f <= 2; ++f) {
      estados.AddNew();
      estados.SetFieldByName("ID", C(f, 32));
      estados.Update();
    }
    estados.Close();
    v.rejilla.Rows(10);
    ElPrograma().LecturaColeccionRecibidas = 1;
    LeerConEstado();
    EXPECT_EQ(ElPrograma().LecturaColeccionRecibidas, 1) << "una factura volvía como nueva";
  }
}

// Tres facturas de dos proveedores cuyas líneas llevan un mismo ID (entradas copiadas con su
// campo 35): salen con tres ID distintos y cada línea del libro lleva el de su factura.
TEST_F(IdsSiiDeLaLectura, FacturasQueCompartenIdSalenConUnoCadaUna) {
  EscribirLibro({Recibida("F-1").Con(kIdSii, kYaTenia),
                 Recibida("F-1").Con(kIdSii, kYaTenia).Con(kTipoImpuesto, "02"),
                 Recibida("F-2").Con(kAsiento, "21").Con(kIdSii, kYaTenia),
                 Recibida("G-1").Con(kAsiento, "22").Con(kCliente, "40000002").Con(kNif, "B11111111")
                     .Con(kNombre, "Proveedor Dos").Con(kIdSii, kYaTenia)});
  LeerConEstado();
  ASSERT_EQ(Filas(), 3);
  std::map<std::string, std::string> porFila;
  for (int f = 1; f <= 3; ++f) porFila[C(f, 8)] = C(f, 32);
  EXPECT_EQ(porFila["F-1"], kYaTenia) << "la primera lo conserva";
  const std::set<std::string> distintos = {porFila["F-1"], porFila["F-2"], porFila["G-1"]};
  EXPECT_EQ(distintos.size(), 3u);
  EXPECT_EQ(distintos.count(""), 0u);
  for (const auto& [factura, id] : IdsDelLibro()) EXPECT_EQ(id, porFila[factura]) << factura;
}

// El libro no admite los ID al acabar (aquí, su manejador de escritura se cierra tras la última
// línea): ninguno queda escrito, las filas de las facturas que los estrenaban salen de la
// rejilla, cada una con su incidencia, y la que ya tenía ID sigue.
TEST_F(IdsSiiDeLaLectura, SiNoSePuedenEscribirSusFilasSalenDeLaRejilla) {
  ElPrograma().ModoAutomatico = true;
  EscribirLibro(Libro());
  relojLectura->alCeder = [&] {
    if (lectura->FicheroLibroIVA.Eof()) lectura->FicheroLibroIVA2.Close();
  };
  LeerConEstado();
  ASSERT_EQ(Filas(), 1);
  EXPECT_EQ(C(1, 8), "F-3");
  EXPECT_EQ(C(1, 32), kYaTenia);
  EXPECT_EQ(ElPrograma().LecturaColeccionRecibidas, 2);
  for (const auto& [factura, id] : IdsDelLibro()) EXPECT_EQ(id, factura == "F-3" ? kYaTenia : "") << factura;
  const std::string graves = Lista(0);
  for (const char* f : {"F-1", "F-2"})
    EXPECT_NE(graves.find("ERROR GRAVE: NO SE HA PODIDO ESCRIBIR EL ID SII EN EL LIBRO, LA FACTURA NO SE PRESENTA "
                          "(B12345674 " + std::string(f) + ")"),
              std::string::npos)
        << graves;
  EXPECT_NE(graves.find("40000001\tProveedor Uno\t05/03/26\t\t21\t"), std::string::npos) << graves;
}

// Un ID viejo en la segunda línea de una factura: se queda sólo si su registro de estado es de esta
// misma factura (entonces ya está presentada y no vuelve); si el registro es de otra, la factura
// estrena uno; sin registro, lo conserva. En los dos últimos casos todas sus líneas lo llevan, y
// si el libro no lo admite la fila sale de la rejilla.
TEST_F(IdsSiiDeLaLectura, UnIdViejoEnUnaLineaSeQuedaSoloSiSuRegistroEsDeEstaFactura) {
  struct Caso {
    const char* nombre;
    std::string nifRegistro, numeroRegistro;  // registro de estado con el ID viejo; vacío: ninguno
    bool presentada;
    bool conservaElViejo;
  } casos[] = {
      {"registro de esta factura", "B12345674", "F-1", true, true},
      {"registro de otra factura", "B99999999", "OTRA-1", false, false},
      {"registro del mismo proveedor y otro número", "B12345674", "F-2", false, false},
      {"sin registro", "", "", false, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    EscribirLibro({Recibida("F-1"), Recibida("F-1").Con(kTipoImpuesto, "02").Con(kIdSii, kYaTenia)});
    if (!c.nifRegistro.empty()) {
      hosttable::HostTable estados;
      ASSERT_TRUE(estados.Open(ElPrograma().CarpetaDatos + "VXSII01.vxd"));
      estados.AddNew();
      estados.SetFieldByName("ID", std::string(kYaTenia));
      estados.SetFieldByName("NIF", c.nifRegistro);
      estados.SetFieldByName("NUMERO FACTURA", c.numeroRegistro);
      estados.Update();
      estados.Close();
    }
    v.rejilla.Rows(10);
    ElPrograma().LecturaColeccionRecibidas = 1;
    LeerConEstado();
    const auto ids = IdsDelLibro();
    if (c.presentada) {
      EXPECT_EQ(Filas(), 0);
      EXPECT_EQ(ids, (std::multimap<std::string, std::string>{{"F-1", ""}, {"F-1", kYaTenia}}));
    } else {
      ASSERT_EQ(Filas(), 1);
      EXPECT_EQ(C(1, 32) == kYaTenia, c.conservaElViejo) << C(1, 32);
      EXPECT_EQ(ids, (std::multimap<std::string, std::string>{{"F-1", C(1, 32)}, {"F-1", C(1, 32)}}));
    }
    hosttable::HostTable estados;
    ASSERT_TRUE(estados.Open(ElPrograma().CarpetaDatos + "VXSII01.vxd"));
    estados.DeleteAll();
    estados.Close();
  }
}

}  // namespace
