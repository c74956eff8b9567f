// ID SII y mes de presentación de las recibidas: país de la contraparte, clave 14 anterior al
// SII, el ID SII escrito en las líneas de la factura (y sólo en ellas) y el mes de presentación
// con la regla de enero, CalcularPeriodoPresentacion y el ajuste al día de hoy.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "common/Configuracion.h"
#include "common/IdUnico.h"
#include "common/Programa.h"
#include "received/IdSiiRecibidas.h"
#include "vb/Fecha.h"
#include "SIICollections/received/RecibidasPrueba.h"

namespace {

using namespace recibidas;
using prueba::LineaRecibidaLibro;

class IdSii : public prueba::PruebaClavesRecibidas {
protected:
  void SetUp() override {
    PruebaClavesRecibidas::SetUp();
    reloj->Poner(vb::Fecha::Desde(2026, 3, 10, 9, 0, 0));
  }
  // Ids del campo 35 de cada línea del libro, en orden.
  std::vector<std::string> Ids() {
    hosttable::HostTable t;
    t.Open(ElPrograma().CarpetaDatos + "iva0101.vxd");
    std::vector<std::string> r;
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) r.push_back(t.Field(35, 0).ComoTexto());
    return r;
  }
  std::string Mes(const std::string& periodo, const std::string& factura) {
    rejilla.TextMatrix(fila, 2, periodo);
    rejilla.TextMatrix(fila, 4, factura);
    rejilla.TextMatrix(fila, 11, periodo.substr(3, 2));  // lo que la lectura escribió al empezar
    LineaRecibida l = Linea();
    MesPresentacion(l);
    EXPECT_EQ(C(0), C(11)) << periodo << " " << factura;
    return C(0);
  }
};

TEST_F(IdSii, PaisYTipoDeIdentificacionDeLaContraparte) {
  struct Caso {
    const char* tipoId;
    const char* pais;
    const char* c23;
    const char* c24;
  };
  for (const Caso& c : {Caso{"02", "ES", "xx", "xx"}, Caso{"02", "FR", "FR", "02"}, Caso{"", "ES", "ES", ""},
                        Caso{"04", "ES", "ES", "04"}, Caso{"2", "es", "xx", "xx"}}) {
    rejilla.TextMatrix(fila, 15, c.tipoId);
    rejilla.TextMatrix(fila, 23, "xx");
    rejilla.TextMatrix(fila, 24, "xx");
    LineaRecibida l = Linea();
    l.pais = c.pais;
    PaisContraparte(l);
    EXPECT_EQ(C(23), c.c23) << c.tipoId << c.pais;
    EXPECT_EQ(C(24), c.c24) << c.tipoId << c.pais;
  }
}

TEST_F(IdSii, ClaveCatorceAntesDelSii) {
  LineaRecibidaLibro linea;
  linea.factura = "F-2017";
  Libro(linea);
  struct Caso {
    bool iva;
    const char* periodo;
    const char* clave;
    bool catorce;
  };
  for (const Caso& c : {Caso{true, "31/05/2017", "F", true}, Caso{true, "31/05/2017", "R", false},
                        Caso{true, "01/07/2017", "", false}, Caso{true, "10/02/2016", "", false},
                        Caso{false, "31/12/2018", "", true}, Caso{false, "02/01/2019", "", false}}) {
    ElPrograma().EsEmpresaIVA = c.iva;
    rejilla.TextMatrix(fila, 14, "01");
    rejilla.TextMatrix(fila, 8, "NUMERO EXTENDIDO DE MAS DE 16");
    LineaRecibida l = Linea(c.clave);
    l.fechaPeriodo = c.periodo;
    ClaveAnteriorSII(l);
    EXPECT_EQ(C(14), c.catorce ? "14" : "01") << c.periodo << " " << c.clave;
    EXPECT_EQ(C(8), c.catorce ? "F-2017" : "NUMERO EXTENDIDO DE MAS DE 16") << c.periodo;
  }
}

TEST_F(IdSii, IdNuevoEnLasLineasDeLaFacturaYSoloEnEllas) {
  // Dos líneas de F-1; una con número extendido (otra factura: un campo en blanco es un valor);
  // F-2 del mismo proveedor en el mismo asiento; una línea de F-1 con un ID viejo (lo pierde: la
  // factura tiene uno, en todas sus líneas); otro proveedor en el mismo asiento.
  LineaRecibidaLibro a, b, c;
  b.tipo = "04";
  c.tipo = "05";
  c.extendida = "F-1 DEL PROVEEDOR";
  LineaRecibidaLibro otraFactura;
  otraFactura.factura = "F-2";
  LineaRecibidaLibro conId = a;
  conId.idSii = "0101010101110001";
  LineaRecibidaLibro otroProveedor;
  otroProveedor.cuenta = "40000002";
  otroProveedor.nif = "B22222222";
  Libro({a, b, c, otraFactura, conId, otroProveedor});
  LineaRecibida l = Linea();
  AsignarIdSII(l);
  const std::string id = l.idSii;
  ASSERT_FALSE(id.empty());
  EXPECT_EQ(C(32), id);
  EXPECT_EQ(Ids(), (std::vector<std::string>{id, id, "", "", id, ""}));
  EXPECT_EQ(CampoLibro(libro, 5), "F-1") << "el recorrido no se mueve";

  // La otra factura del mismo asiento recibe un ID propio.
  libro.MoveNext();
  libro.MoveNext();
  libro.MoveNext();
  LineaRecibida otra = Linea();
  AsignarIdSII(otra);
  EXPECT_NE(otra.idSii, id);
  EXPECT_EQ(Ids()[3], otra.idSii);

  // Una línea que ya tiene ID lo conserva y no escribe nada; una segunda lectura tampoco.
  const auto antes = Ids();
  libro.MoveFirst();
  LineaRecibida releida = Linea();
  releida.idSii = id;
  AsignarIdSII(releida);
  EXPECT_EQ(C(32), id);
  EXPECT_EQ(Ids(), antes);
}

// Dos facturas de una lectura con el mismo ID (una línea copiada con su campo 35): la primera lo
// conserva y la segunda estrena uno, que deja en sus líneas en lugar del compartido.
TEST_F(IdSii, UnIdQueYaTieneOtraFacturaDeLaLecturaNoSeComparte) {
  LineaRecibidaLibro a, a2, b, b2;
  a.idSii = a2.idSii = b.idSii = "0101010101110001";
  a2.tipo = "04";
  b.factura = b2.factura = "F-2";
  b2.tipo = "04";  // sin ID: también recibe el nuevo
  Libro({a, a2, b, b2});
  std::unordered_map<std::string, std::string> tomados;
  LineaRecibida primera = Linea();
  primera.idSii = a.idSii;
  primera.idsTomados = &tomados;
  AsignarIdSII(primera);
  EXPECT_EQ(primera.idSii, a.idSii);
  libro.MoveNext();
  libro.MoveNext();
  LineaRecibida segunda = Linea();
  segunda.idSii = b.idSii;
  segunda.idsTomados = &tomados;
  AsignarIdSII(segunda);
  ASSERT_FALSE(segunda.idSii.empty());
  EXPECT_NE(segunda.idSii, a.idSii);
  EXPECT_EQ(C(32), segunda.idSii);
  EXPECT_EQ(Ids(), (std::vector<std::string>{a.idSii, a.idSii, segunda.idSii, segunda.idSii}));
}

// El generador da el segundo y un contador que vuelve a empezar cada 9999: una lectura que estrena
// más en un segundo repetía el ID de otra factura suya. Un ID nuevo no es nunca uno que ya tiene
// otra factura de la lectura ni uno que lleva otra línea del periodo.
TEST_F(IdSii, UnIdNuevoNoRepiteElDeOtraFacturaNiElDeOtraLineaDelPeriodo) {
  Libro({LineaRecibidaLibro{}});
  for (const bool delPeriodo : {false, true}) {
    const int16_t contador = ElPrograma().ContadorIdUnico;
    const std::string siguiente = GenerarIdUnico();
    ElPrograma().ContadorIdUnico = contador;
    std::unordered_map<std::string, std::string> tomados;
    std::unordered_set<std::string> periodo;
    if (delPeriodo) periodo.insert(siguiente);
    else tomados.emplace(siguiente, "otra factura");
    LineaRecibida l = Linea();
    l.idsTomados = &tomados;
    l.idsDelPeriodo = &periodo;
    AsignarIdSII(l);
    ASSERT_FALSE(l.idSii.empty());
    EXPECT_NE(l.idSii, siguiente) << (delPeriodo ? "línea del periodo" : "otra factura");
    EXPECT_EQ(Ids(), std::vector<std::string>{l.idSii});
  }
}

TEST_F(IdSii, ConElLibroCogidoLaFacturaNoTieneIdYLaLecturaNoVuelveAEsperar) {
  LineaRecibidaLibro a, otraFactura;
  otraFactura.factura = "F-2";
  Libro({a, otraFactura});
  const std::string ruta = ElPrograma().CarpetaDatos + "iva0101.vxd";
  sqlite3* otro = nullptr;  // otro proceso con el libro cogido para escribir
  ASSERT_EQ(sqlite3_open(ruta.c_str(), &otro), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(otro, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
  bool ocupado = false;
  LineaRecibida l = Linea();
  l.libroOcupado = &ocupado;
  EXPECT_THROW(AsignarIdSII(l), vb::VbError);
  EXPECT_TRUE(ocupado);
  EXPECT_EQ(C(32), "") << "sin ID en el libro, la fila no lo lleva";
  // La siguiente factura falla en el acto, con el motivo, en lugar de esperar otra vez.
  libro.MoveNext();
  LineaRecibida siguiente = Linea();
  siguiente.libroOcupado = &ocupado;
  try {
    AsignarIdSII(siguiente);
    ADD_FAILURE() << "sin error";
  } catch (const vb::VbError& e) {
    EXPECT_NE(e.Descripcion().find("no se presenta"), std::string::npos) << e.Descripcion();
  }
  sqlite3_exec(otro, "ROLLBACK;", nullptr, nullptr, nullptr);
  sqlite3_close(otro);
  EXPECT_EQ(Ids(), (std::vector<std::string>{"", ""}));
}

TEST_F(IdSii, MesDePresentacion) {
  struct Caso {
    const char* periodo;
    const char* factura;
    const char* mes;
  };
  const Caso casos[] = {
      {"10/01/2027", "20/12/2026", "12"},  // enero del año siguiente hasta el 15: diciembre
      {"16/01/2027", "20/12/2026", "01"},
      {"10/01/2026", "20/12/2025", "01"},  // enero del propio ejercicio
      {"10/04/2026", "28/03/2026", "03"},
      {"15/04/2026", "28/03/2026", "03"},
      {"20/04/2026", "28/03/2026", "04"},
      {"10/04/2026", "20/04/2026", "04"},
      {"10/04/2026", "03/06/2026", "04"},
      {"10/04/2026", "", "04"},
  };
  for (const Caso& c : casos) EXPECT_EQ(Mes(c.periodo, c.factura), c.mes) << c.periodo << " " << c.factura;
  // "Presentapormes": el mes de la factura, salvo en enero y sin fecha de factura.
  GrabarConfiguracion("Presentapormes", "1", ElPrograma().NifEmpresa, "SII");
  EXPECT_EQ(Mes("10/04/2026", "03/06/2026"), "06");
  EXPECT_EQ(Mes("10/04/2026", ""), "04");
  EXPECT_EQ(Mes("16/01/2027", "20/12/2026"), "01");
}

TEST_F(IdSii, MesYaCerradoPasaAlAbierto) {
  struct Caso {
    int mesHoy, diaHoy;
    const char* mes;
    const char* resultado;
  };
  for (const Caso& c : {Caso{3, 10, "01", "02"}, Caso{3, 20, "01", "03"}, Caso{3, 10, "02", "02"},
                        Caso{3, 20, "11", "11"}, Caso{3, 15, "01", "02"}, Caso{3, 16, "02", "03"}}) {
    reloj->Poner(vb::Fecha::Desde(2026, c.mesHoy, c.diaHoy, 9, 0, 0));
    rejilla.TextMatrix(fila, 0, c.mes);
    rejilla.TextMatrix(fila, 11, c.mes);
    LineaRecibida l = Linea();
    AjustarMesAHoy(l);
    EXPECT_EQ(C(11), c.resultado) << c.diaHoy << "/" << c.mesHoy << " mes " << c.mes;
    EXPECT_EQ(C(0), c.resultado);
  }
}

TEST_F(IdSii, LosCincoPasosYUnFalloNoParaLosSiguientes) {
  Libro(LineaRecibidaLibro{});
  rejilla.TextMatrix(fila, 2, "no es fecha");
  rejilla.TextMatrix(fila, 11, "03");
  LineaRecibida l = Linea();
  l.pais = "FR";
  IdYPeriodoRecibida(l);
  EXPECT_EQ(fallos, (std::vector<int>{502, 504})) << "la fecha de periodo no se lee";
  EXPECT_EQ(C(23), "FR");
  EXPECT_FALSE(C(32).empty());
  EXPECT_EQ(C(11), "03") << "el mes de hoy no se mueve";
}

}  // namespace
