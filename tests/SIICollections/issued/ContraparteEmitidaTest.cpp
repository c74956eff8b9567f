// Identificación de la contraparte de emitidas sobre tablas de clientes pequeñas.
#include <gtest/gtest.h>

#include "SIICollections/common/PruebaPrograma.h"
#include "host/RegistrosLibroIva.h"
#include "issued/ContraparteEmitida.h"
#include "issued/RegistrosEmitidas.h"

namespace {

using prueba::PruebaConPrograma;

// One customer row. Escribir stores each field in a table column whose number depends on which of
// the two tables is being written.
struct Cliente {
  std::string nif, nombre, nombre2, nombreCompleto, pais, tipoId;
};

class ContraparteEmitida : public PruebaConPrograma {
protected:
  // Builds a global table of three customers and a company table of two, then opens both in the
  // program's handles that the lookups use. Each table is written and closed by Escribir before it
  // is opened here.
  void SetUp() override {
    PruebaConPrograma::SetUp();
    AbrirEmpresa();
    Programa& p = ElPrograma();
    p.CarpetaDatosGlobales = CrearDatosGlobales();
    Escribir(p.CarpetaDatosGlobales + "DATGL00.vxd", true,
             {{"B11111111", "ACME", "ACME", "", "ES", ""},
              {"X1", "JEAN", "DUPONT", "", "FRANCE", "02"},
              {"X2", "A", "B", "NOMBRE LARGO SL", "SR", ""}});
    const std::string datos = p.CarpetaDatos + "datos01.vxd";
    hosttable::HostTable::Crear(datos, hosttable::TipoTabla::Datos);
    Escribir(datos, false, {{"P1", "PASAPORTE ES", "", "", "ES", "03"}, {"E1", "LOCAL", "", "", "", ""}});
    p.FicheroDatosGlobales2.Open(p.CarpetaDatosGlobales + "DATGL00.vxd");
    p.FicheroDatos.Open(datos);
  }
  // Close both tables before the base TearDown so that nothing is left open into the next test.
  void TearDown() override {
    ElPrograma().FicheroDatosGlobales2.Close();
    ElPrograma().FicheroDatos.Close();
    PruebaConPrograma::TearDown();
  }
  // Both tables store the NIF in column 3, the name in 2 and the country in 15. In the global
  // table, column 27 holds the second name, 82 the full name and 77 the identifier type. In the
  // company table, column 27 holds the identifier type.
  static void Escribir(const std::string& ruta, bool global, const std::vector<Cliente>& clientes) {
    hosttable::HostTable t;
    t.Open(ruta);
    for (const Cliente& c : clientes) {
      t.AddNew();
      t.SetField(global ? 3 : 3, 0, c.nif);
      t.SetField(2, 0, c.nombre);
      t.SetField(15, 0, c.pais);
      if (global) {
        t.SetField(27, 0, c.nombre2);
        t.SetField(82, 0, c.nombreCompleto);
        t.SetField(77, 0, c.tipoId);
      } else {
        t.SetField(27, 0, c.tipoId);
      }
      t.Update();
    }
    t.Close();
  }

  // nif is read back from the book header after the call, because the call can write a substitute
  // identifier into it. asignado is set by the call.
  struct Resultado {
    COLEMITIDAS r;
    ListasIncidencias listas;
    std::string nif, tipoId;
    bool asignado = false;
  };
  // Builds a book header with the NIF and name and a book line with country and account, then runs
  // AsignarContraparteEmitida. The other outputs (n, pais, incidencia, marca, nivel) are
  // discarded.
  Resultado Identificar(const std::string& nif, const std::string& paisLibro, const std::string& nombre = "CLIENTE",
                        const std::string& cuenta = "430 001") {
    Resultado res;
    COLIVAIGIC f;
    f.IMPUESTONIF = nif;
    f.IMPUESTONOMBRE = nombre;
    DETIVAIGIC l;
    l.IVAPAIS = paisLibro;
    l.IVACLIENTEPROVEEDOR = cuenta;
    std::string n, pais, incidencia;
    bool marca = false;
    int32_t nivel = 0;
    AsignarContraparteEmitida(res.r, f, l, n, pais, res.tipoId, marca, res.listas, "P\t", incidencia, nivel,
                              res.asignado);
    res.nif = f.IMPUESTONIF;
    return res;
  }
};

const std::string kNifEspanolLibro =
    "P\tAVISO: NO SE HA ENCONTRADO EL NIF EN LOS DATOS DE LA EMPRESA, SE DA POR BUENO COMO ESPAÑOL USANDO LOS DATOS "
    "DEL LIBRO DE IVA/IGIC Y EL CLIENTE SE RESPONSABILIZA DE PRESENTARLO ASI ANTE HACIENDA\r\n";

// Expected fields 40, 42, 43, 44 and 45, plus asignado and state, for each way of finding the
// customer.
TEST_F(ContraparteEmitida, CamposSegunDatosYFormaDelIdentificador) {
  struct Caso {
    const char* nif;
    const char* paisLibro;
    const char* nombre40;
    const char* nif42;
    const char* pais43;
    const char* tipo44;
    const char* id45;
    bool asignado;
    int nivel;
  };
  // X1 joins name and second name with a space and turns "FRANCE" into "FR". X2 takes the full
  // name from column 82 and maps "SR" to "RS" with type 06. For "Po1234567" the first two letters
  // give "PT". For "1A3456789" no country comes from the identifier, so the book's "DE" is used.
  const Caso casos[] = {
      // Cliente de la tabla global, español.
      {"B11111111", "", "ACME", "B11111111", "", "", "", false, 0},
      // Global extranjero: nombre y apellido, país de dos letras.
      {"X1", "", "JEAN DUPONT", "", "FR", "02", "X1", false, 0},
      // Nombre completo (campo 82) y "SR" -> "RS".
      {"X2", "", "NOMBRE LARGO SL", "", "RS", "06", "X2", true, 0},
      // Sólo en la tabla de la empresa: pasaporte español.
      {"P1", "", "PASAPORTE ES", "", "ES", "03", "P1", false, 0},
      {"E1", "", "LOCAL", "E1", "", "", "", false, 0},
      // En ninguna: NIF español válido de 9 caracteres.
      {"00000000T", "", "CLIENTE", "00000000T", "", "", "", false, 0},
      // Por su forma: país de las dos primeras letras.
      {"FR1234567", "", "CLIENTE", "", "FR", "04", "FR1234567", true, 0},
      {"Po1234567", "", "CLIENTE", "", "PT", "04", "Po1234567", true, 0},
      // Segunda letra que no es letra: sin país; el del libro gana.
      {"1A3456789", "DE", "CLIENTE", "", "DE", "06", "1A3456789", true, 0},
  };
  for (const Caso& c : casos) {
    Resultado res = Identificar(c.nif, c.paisLibro);
    EXPECT_EQ(res.r.COLEM40FACTURAEXPEDIDACONTRAPARTENOMBRERAZON, c.nombre40) << c.nif;
    EXPECT_EQ(res.r.COLEM42FACTURAEXPEDIDACONTRAPARTENIF, c.nif42) << c.nif;
    EXPECT_EQ(res.r.COLEM43FACTURAEXPEDIDACONTRAPARTEIDOTROCODIGOPAIS, c.pais43) << c.nif;
    EXPECT_EQ(res.r.COLEM44FACTURAEXPEDIDACONTRAPARTEIDOTROIDTYPE, c.tipo44) << c.nif;
    EXPECT_EQ(res.r.COLEM45FACTURAEXPEDIDACONTRAPARTEIDOTROID, c.id45) << c.nif;
    EXPECT_EQ(res.asignado, c.asignado) << c.nif;
    EXPECT_EQ(res.r.COLEM00ESTADOFACTURA, c.nivel) << c.nif << " " << res.r.COLEM50INCIDENCIASFRA;
  }
}

// Expected texts are whole lines of list 2 or list 1, each with its "P\t" prefix and CRLF ending,
// listed in the order the call adds them.
TEST_F(ContraparteEmitida, IncidenciasDeIdentificacion) {
  const std::string kConfig =
      "P\tERROR GRAVE: NIF/ID VACÍA SIN SER CUENTA DE CLIENTE SIN IDENTIFICAR, SIN ASIGNAR EN CONFIGURACIÓN COMO "
      "IDENTIFICAR, HACIENDA DENEGARÁ LA FACTURA\r\n";
  const std::string kPais =
      "P\tERROR: NO SE HA PODIDO ASIGNAR EL PAIS EXTRANJERO SEGÚN EL LIBRO IMPUESTOS, HACIENDA DENEGARÁ LA FACTURA\r\n";
  const std::string kNifMal = "P\tERROR GRAVE: NIF ESPAÑOL INCORRECTO, HACIENDA DENEGARÁ LA FACTURA\r\n";
  {
    // Opción apagada y NIF vacío: dos graves (configuración y país extranjero).
    Resultado res = Identificar("", "");
    // An empty NIF with no book country produces two grave errors (configuration and foreign
    // country) and state 3. With book country "ES", the second error becomes the bad-Spanish-NIF
    // one.
    EXPECT_EQ(res.listas[2].Text(), kConfig + kPais);
    EXPECT_EQ(res.r.COLEM00ESTADOFACTURA, 3);
  }
  {
    Resultado res = Identificar("", "ES");
    EXPECT_EQ(res.listas[2].Text(), kConfig + kNifMal);
  }
  {
    // Un NIF español bueno (con prefijo, así que no tiene 9 caracteres) que no está en los
    // datos, con el país del libro: aviso en la lista 1.
    Resultado res = Identificar("ES12345678Z", "es");
    // The lowercase "es" still counts as Spain. The NIF is kept as typed, and the warning puts the
    // state at 1.
    EXPECT_EQ(res.listas[1].Text(), kNifEspanolLibro);
    EXPECT_EQ(res.r.COLEM42FACTURAEXPEDIDACONTRAPARTENIF, "ES12345678Z");
    EXPECT_EQ(res.r.COLEM00ESTADOFACTURA, 1);
  }
  {
    // NIF español con caracteres que la Agencia no acepta.
    Resultado res = Identificar("B1/11111", "ES");
    EXPECT_EQ(res.listas[2].Text(), kNifMal);
  }
}

// With PonerIdExportacionesActivo on, an empty NIF and a foreign book country, the option chooses
// a substitute: 0 takes the name without spaces (" LE CLIENT " becomes "LECLIENT"), 1 takes the
// account without spaces (" 430 9 " becomes "4309"), and 2 takes the digits of the test clock's
// day and time. Option -1, or a Spanish book country, gives the grave error instead.
TEST_F(ContraparteEmitida, IdentificadorSustitutoSegunLaOpcionDeExportaciones) {
  Programa& p = ElPrograma();
  p.PonerIdExportacionesActivo = true;
  struct Caso {
    int opcion;
    const char* paisLibro;
    const char* nombre;
    const char* cuenta;
    std::string nif, lista0, lista2;
  };
  const Caso casos[] = {
      {0, "FR", " LE CLIENT ", "430", "LECLIENT",
       "P\tAVISO: REGISTRO DE IVA/IGIC SIN NIF/ID ASIGNADA, SE HA ASIGNADO SEGÚN CONFIGURACIÓN COMO ID EL NOMBRE SIN "
       "ESPACIOS BAJO RESPONSABILIDAD DEL PRESENTANTE\r\n",
       ""},
      {1, "fr", "X", " 430 9 ", "4309",
       "P\tAVISO: REGISTRO DE IVA/IGIC SIN NIF/ID ASIGNADA, SE HA ASIGNADO SEGÚN CONFIGURACIÓN COMO ID LA CUENTA "
       "CONTABLE SIN ESPACIOS BAJO RESPONSABILIDAD DEL PRESENTANTE\r\n",
       ""},
      // El reloj de pruebas marca el 15/01/2026 10:30:00.
      {2, "FR", "X", "430", "15012026103000",
       "P\tAVISO: REGISTRO DE IVA/IGIC SIN NIF/ID ASIGNADA, SE HA ASIGNADO SEGÚN CONFIGURACIÓN COMO ID UN CÓDIGO "
       "ALEATORIO CON FECHA Y HORA BAJO RESPONSABILIDAD DEL PRESENTANTE\r\n",
       ""},
      {-1, "FR", "X", "430", "", "",
       "P\tERROR GRAVE: NIF/ID VACÍA SIN SER CUENTA DE CLIENTE SIN IDENTIFICAR, HACIENDA DENEGARÁ LA FACTURA\r\n"},
      {0, "ES", "X", "430", "", "",
       "P\tERROR GRAVE: NIF/ID VACÍA SIN SER CUENTA DE CLIENTE SIN IDENTIFICAR, HACIENDA DENEGARÁ LA FACTURA\r\n"},
  };
  for (const Caso& c : casos) {
    p.OpcionIdExportaciones = c.opcion;
    Resultado res = Identificar("", c.paisLibro, c.nombre, c.cuenta);
    EXPECT_EQ(res.nif, c.nif) << c.opcion;
    EXPECT_EQ(res.listas[0].Text(), c.lista0) << c.opcion;
    // Only the start of list 2 is compared, so any text the call appends after the expected
    // message does not fail the case.
    EXPECT_EQ(vb::Left(res.listas[2].Text(), vb::Len(c.lista2)), c.lista2) << c.opcion;
    if (!c.nif.empty()) {
      EXPECT_EQ(res.r.COLEM45FACTURAEXPEDIDACONTRAPARTEIDOTROID, c.nif);
      // A substitute identifier brings the book country in upper case, type 06 and state 1.
      EXPECT_EQ(res.r.COLEM43FACTURAEXPEDIDACONTRAPARTEIDOTROCODIGOPAIS, vb::UCase(c.paisLibro));
      EXPECT_EQ(res.r.COLEM44FACTURAEXPEDIDACONTRAPARTEIDOTROIDTYPE, "06");
      EXPECT_EQ(res.r.COLEM00ESTADOFACTURA, 1);
    }
  }
  // Sin país en el libro: nada en el primer paso.
  p.OpcionIdExportaciones = 0;
  // With no book country, option 0 produces no substitute identifier.
  EXPECT_EQ(Identificar("", "").nif, "");
}

TEST_F(ContraparteEmitida, UnErrorDeLaTablaSeAvisaYLaBusquedaSigue) {
  // Closing the global table makes the lookup fail. The test expects that failure to be reported
  // in exactly one box titled "DatosGLOBALES", and the call still returns true with "ES" for a
  // valid Spanish NIF.
  ElPrograma().FicheroDatosGlobales2.Close();  // SetFilter sobre una tabla cerrada falla
  ui->EsperarCaja(ui::vbOK);
  std::string nombre, pais, tipo;
  bool marca = false, asignado = false;
  EXPECT_TRUE(DatosGlobalesContraparte("00000000T", nombre, pais, tipo, marca, asignado));
  EXPECT_EQ(pais, "ES");
  ASSERT_EQ(ui->cajas.size(), 1u);
  EXPECT_EQ(ui->cajas[0].titulo, "DatosGLOBALES");
}

}  // namespace
