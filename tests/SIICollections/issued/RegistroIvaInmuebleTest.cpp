// Ajuste de las claves por línea del libro e inmuebles de los arrendamientos.
#include <gtest/gtest.h>

#include "SIICollections/common/LibroPrueba.h"
#include "SIICollections/common/PruebaPrograma.h"
#include "host/RegistrosLibroIva.h"
#include "issued/RegistroIvaInmueble.h"
#include "issued/RegistrosEmitidas.h"

namespace {

using prueba::PruebaConPrograma;

// The book has a cash-sale line (account 5700001, NIF B1, entry 7) and a customer line (account
// 4300001, NIF B2, entry 8). It stays open for the whole test and is closed before the base
// teardown.
class RegistroIvaInmueble : public PruebaConPrograma {
protected:
  void SetUp() override {
    PruebaConPrograma::SetUp();
    AbrirEmpresa();
    // Libro con una línea de venta al contado (cuenta 570) y una de cliente ordinario.
    const std::string ruta = ElPrograma().CarpetaDatos + "iva0101.vxd";
    prueba::LineaLibro contado, cliente;
    contado.cuenta = "5700001", contado.nif = "B1", contado.asiento = "7";
    cliente.cuenta = "4300001", cliente.nif = "B2", cliente.asiento = "8";
    prueba::EscribirLibro(ruta, {contado, cliente});
    // A comma-terminated list of cash account prefixes.
    ElPrograma().CuentasContadoClientes = "570,";
    ElPrograma().FicheroLibroIVA2.Open(ruta);
  }
  void TearDown() override {
    ElPrograma().FicheroLibroIVA2.Close();
    PruebaConPrograma::TearDown();
  }
};

TEST_F(RegistroIvaInmueble, AjusteDeClavesPorLinea) {
  struct Caso {
    bool contado;
    int regimen;
    const char* letra;
    const char* cuenta;
    const char* nif;
    const char* asiento;
    const char* clave;
    const char* clave2;
    const char* claveFinal;
    const char* clave2Final;
  };
  // Some worked cases for a cash customer with letter R: D2 becomes JR. ES becomes J with ES moved
  // to the second key. RS becomes JS in regime 2 but J in regime 1. A stays unchanged. For letter
  // F, B becomes D with JB as the second key.
  const Caso casos[] = {
      // Cliente de contado.
      {true, 1, "R", "4300001", "B2", "8", "D2", "", "JR", ""},
      {true, 1, "R", "4300001", "B2", "8", "E", "", "JE", ""},
      {true, 1, "R", "4300001", "B2", "8", "ES", "", "J", "ES"},
      {true, 1, "R", "4300001", "B2", "8", "X1", "", "J", "X1"},
      {true, 1, "R", "4300001", "B2", "8", "X1", "S1", "J", "S1"},
      {true, 1, "R", "4300001", "B2", "8", "y1", "", "J", "y1"},
      {true, 2, "R", "4300001", "B2", "8", "RS", "", "JS", "RS"},
      {true, 1, "R", "4300001", "B2", "8", "RS", "", "J", "RS"},
      {true, 1, "R", "4300001", "B2", "8", "A", "", "A", ""},
      {true, 1, "R", "4300001", "B2", "8", "", "", "J", ""},
      {true, 1, "F", "4300001", "B2", "8", "B", "", "D", "JB"},
      {true, 1, "F", "4300001", "B2", "8", "", "", "JR", ""},
      // Letra rectificativa.
      {false, 1, "F", "4300001", "B2", "8", "R", "", "DR", ""},
      {false, 1, "F", "4300001", "B2", "8", "OE", "", "DE", ""},
      {false, 1, "F", "4300001", "B2", "8", "E", "", "D", "E"},
      {false, 1, "F", "4300001", "B2", "8", "S2", "", "S2", ""},
      {false, 1, "F", "4300001", "B2", "8", "M", "D1", "M", "D1"},
      {false, 1, "K", "6000001", "B2", "8", "I", "", "NI", ""},
      {false, 1, "K", " 4300001", "B2", "8", "I", "", "D", "I"},
      // Clave "I" en letra ordinaria: sólo una cuenta de contado.
      {false, 1, "R", "4300001", "B2", "8", "I", "", "NI", ""},
      {false, 1, "R", "5700001", "B1", "7", "I", "", "I", ""},
      {false, 1, "R", "4300001", "B2", "8", "I", "S", "I", "S"},
      // Claves "P" de cuentas que no son de clientes (sin recortar la cuenta).
      {false, 1, "R", "6000001", "B2", "8", "P", "", "NI", ""},
      {false, 1, "R", " 4300001", "B2", "8", "PI", "", "NI", ""},
      {false, 1, "R", "4300001", "B2", "8", "PS", "", "PS", ""},
  };
  for (const Caso& c : casos) {
    // The regime is set for every case because outcomes such as RS depend on it.
    ElPrograma().RegimenSeleccionado = c.regimen;
    COLIVAIGIC factura;
    factura.IMPUESTONIF = c.nif;
    DETIVAIGIC linea;
    linea.IVASRTC = c.letra;
    linea.IVACLIENTEPROVEEDOR = c.cuenta;
    linea.IVAASIENTODOCCONTABLE = c.asiento;
    std::string k = c.clave, k2 = c.clave2;
    // Both keys are rewritten in place.
    AsignarDatosRegistroIVA(factura, linea, c.contado, k, k2);
    EXPECT_EQ(k, c.claveFinal) << c.letra << " " << c.clave << "/" << c.clave2 << " contado " << c.contado;
    EXPECT_EQ(k2, c.clave2Final) << c.letra << " " << c.clave << "/" << c.clave2 << " contado " << c.contado;
  }
}

TEST_F(RegistroIvaInmueble, InmueblesDeLaListaDeLaLinea) {
  struct Caso {
    const char* lista;
    std::vector<std::pair<int32_t, std::string>> inmuebles;
  };
  // Pairs are situation|reference, and further pairs follow after an x field. A trailing unpaired
  // situation drops the whole list. Spaces around fields are trimmed, and a non-numeric situation
  // gives 0.
  const Caso casos[] = {
      {"1|REF1", {{1, "REF1"}}},
      {"1|REF1|x", {{1, "REF1"}}},
      {"1|REF1|x|2", {}},
      {" 2| REF1 |x|3|REF3", {{2, "REF1"}, {3, "REF3"}}},
      {"1|A|x|2|B|3|C", {{1, "A"}, {2, "B"}, {3, "C"}}},
      {"Z|A", {{0, "A"}}},
  };
  for (const Caso& c : casos) {
    COLEMITIDAS r;
    DETEMITIDAS d;
    DETIVAIGIC l;
    l.IVAFACTURARECTDUA = c.lista;
    ListasIncidencias listas;
    std::string incidencia, principal = "12";
    AsignarDatosInmueble(r, d, l, "R", "", "P\t", listas, incidencia, principal);
    ASSERT_EQ(r.COLEM30FACTURAEXPEDIDADETALLEDATOSINMUEBLE->Count(), static_cast<long>(c.inmuebles.size())) << c.lista;
    for (size_t i = 0; i < c.inmuebles.size(); ++i) {
      auto in = ElementoDe<DETARRENDAMIENTO>(r.COLEM30FACTURAEXPEDIDADETALLEDATOSINMUEBLE->Item(static_cast<long>(i) + 1));
      EXPECT_EQ(in->DETALLEINMUEBLESITUACIONINMUEBLE, c.inmuebles[i].first) << c.lista;
      EXPECT_EQ(in->DETALLEINMUEBLEREFERENCIACATASTRAL, c.inmuebles[i].second) << c.lista;
    }
    // A valid list never changes the invoice level.
    EXPECT_EQ(r.COLEM00ESTADOFACTURA, 0);
  }
}

TEST_F(RegistroIvaInmueble, SinReferenciaCatastralEsErrorGraveSalvoConClave11) {
  const std::string texto =
      "ERROR: LA FACTURA DE ARRENDAMIENTO NO TIENE ASIGNADA REFERENCIAS CATASTRALES, HACIENDA LA DENEGARÁ\r\n";
  for (const char* principal : {"12", "11"}) {
    COLEMITIDAS r;
    // The level starts at 4 so the test can see whether it changes.
    r.COLEM00ESTADOFACTURA = 4;
    DETEMITIDAS d;
    DETIVAIGIC l;
    l.IVAFACTURARECTDUA = "sin lista";
    ListasIncidencias listas;
    std::string incidencia, clave = principal;
    AsignarDatosInmueble(r, d, l, "R", "", "P\t", listas, incidencia, clave);
    const bool conError = std::string(principal) == "12";
    // With main key 12 and no references, the level becomes 3 and the prefixed error goes to list
    // 1 and to the invoice's incidences. With key 11, nothing changes.
    EXPECT_EQ(r.COLEM00ESTADOFACTURA, conError ? 3 : 4);
    EXPECT_EQ(listas[1].Text(), conError ? "P\t" + texto : "");
    EXPECT_EQ(r.COLEM50INCIDENCIASFRA, conError ? "P\t" + texto : "");
    EXPECT_EQ(r.COLEM30FACTURAEXPEDIDADETALLEDATOSINMUEBLE->Count(), 0);
  }
}

}  // namespace
