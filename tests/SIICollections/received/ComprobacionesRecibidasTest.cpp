// Comprobaciones de una línea de recibidas: qué líneas se pasan por alto, con qué incidencia y en
// qué lista, y las celdas de identificación que escriben.
#include "received/ComprobacionesRecibidas.h"

#include <gtest/gtest.h>

#include <functional>

#include "SIICollections/received/LecturaRecibidasPrueba.h"
#include "common/Configuracion.h"
#include "hostutilities/HostUtilities.h"
#include "received/ImportesRecibida.h"

namespace {

using namespace libroiva;
using prueba::LineaIva;
using prueba::Recibida;

class ComprobacionesRecibidas : public prueba::PruebaRecibidas {};

// One variation of the default line "F-1": the change applied to it, whether it reaches the grid,
// and the single message expected in list `lista`. With an empty `mensaje`, all three lists must
// be empty, whatever `lista` says.
struct CasoLinea {
  const char* nombre;
  std::function<void(LineaIva&)> cambio;
  bool fila;            // la línea llega a la rejilla
  size_t lista;         // lista de la incidencia (si la hay)
  const char* mensaje;  // "" sin incidencia
};

TEST_F(ComprobacionesRecibidas, CadaComprobacionPasaPorAltoOAnotaEnSuLista) {
  // Selection indexes are zero-based, so the tax type's index is shifted down by one. Marking "05"
  // as excluded is what drops the "tipo excluido" case.
  tipos.tiposigic(kListaExcluidos).SetSelected(IndiceTipoImpuesto("05") - 1, true);
  // Type "06" gets mark V, which the "marca V" case relies on to be skipped.
  Marca("06", "V");
  // A line that is skipped can still leave a message: the date checks run before the "presented"
  // skip. A NIF with a dot, a missing description and an over-long series plus number keep the row
  // and only log a message. A series plus number of exactly 60 characters passes; 61 does not.
  const std::vector<CasoLinea> casos = {
      {"normal", [](LineaIva&) {}, true, 0, ""},
      {"sin tipo en el periodo", [](LineaIva& l) { l.Con(kTipoImpuesto, "00"); }, false, 2,
       "ERROR GRAVE: REGISTRO SIN TIPO DE IMPUESTO ASIGNADO, NO SE PUEDE PROCESAR PARA EL SII"},
      {"sin tipo fuera del periodo", [](LineaIva& l) { l.Con(kTipoImpuesto, "").Con(kFechaFactura, "05/02/26"); },
       false, 2, ""},
      {"sin tipo ni fecha", [](LineaIva& l) { l.Con(kTipoImpuesto, "").Con(kFechaFactura, ""); }, false, 2,
       "ERROR GRAVE: REGISTRO SIN FECHA DE FACTURA, NO SE PUEDE PROCESAR PARA EL SII"},
      {"tipo excluido", [](LineaIva& l) { l.Con(kTipoImpuesto, "05"); }, false, 0, ""},
      {"ignorada", [](LineaIva& l) { l.Con(99, 0, "x"); }, false, 0, ""},
      {"emitida", [](LineaIva& l) { l.Con(kLetra, "R"); }, false, 0, ""},
      {"fuera del periodo", [](LineaIva& l) { l.Con(kFechaContable, "01/04/26"); }, false, 0, ""},
      {"criterio de caja", [](LineaIva& l) { l.Con(kLetra, "V"); }, false, 0, ""},
      {"letra vacía", [](LineaIva& l) { l.Con(kLetra, ""); }, false, 0, ""},
      {"marca V", [](LineaIva& l) { l.Con(kTipoImpuesto, "06"); }, false, 0, ""},
      {"presentada", [](LineaIva& l) { l.Con(kPresentacion, "03"); }, false, 0, ""},
      {"presentación 00", [](LineaIva& l) { l.Con(kPresentacion, "00"); }, true, 0, ""},
      // Presentada: se pasa por alto, pero la fecha ya se ha comprobado.
      {"fecha futura", [](LineaIva& l) { l.Con(kFechaFactura, "01/07/26").Con(kPresentacion, "03"); }, false, 0,
       "ERROR GRAVE: REGISTRO CON FECHA EMISIÓN SUPERIOR A LA FECHA ACTUAL, AEAT DENEGARÁ LA FACTURA"},
      {"fecha de emisión posterior a la contable",
       [](LineaIva& l) { l.Con(kFechaFactura, "20/03/26"); }, false, 0,
       "ERROR GRAVE: REGISTRO CON FECHA CONTABLE ANTERIOR A LA FECHA DE EMISIÓN, AEAT DENEGARÁ LA FACTURA"},
      {"más de 7300 días", [](LineaIva& l) { l.Con(kFechaFactura, "04/01/06"); }, false, 0,
       "ERROR GRAVE: REGISTRO CON FECHA EMISIÓN ANTERIOR A 20 AÑOS A DÍA DE HOY, AEAT DENEGARÁ LA FACTURA"},
      {"sin NIF", [](LineaIva& l) { l.Con(kNif, ""); }, false, 0,
       "ERROR GRAVE: REGISTRO SIN NIF, DEBE CORREGIR EN EL LIBRO IMPUESTOS ANTES DE PODER PRESENTAR LA FACTURA"},
      {"número con ñ", [](LineaIva& l) { l.Con(kFactura, "AÑ-1"); }, false, 0,
       "ERROR GRAVE: NÚMERO DE FACTURA CON CARACTERES NO VÁLIDOS, DEBE CORREGIR EN LA CONTABILIDAD, AEAT DENEGARÁ LA "
       "FACTURA"},
      {"serie con @", [](LineaIva& l) { l.Con(kSerie, "@"); }, false, 0,
       "ERROR GRAVE: NÚMERO DE FACTURA CON CARACTERES NO VÁLIDOS, DEBE CORREGIR EN LA CONTABILIDAD, AEAT DENEGARÁ LA "
       "FACTURA"},
      {"nombre con &", [](LineaIva& l) { l.Con(kNombre, "Pérez & Hijos"); }, false, 0,
       "ERROR GRAVE: NOMBRE CON CARACTERES NO VÁLIDOS, DEBE CORREGIR EN LA CONTABILIDAD, AEAT PODRÁ DENEGAR LA "
       "FACTURA O CAUSAR PROBLEMAS AL SUBIRLA"},
      {"nombre con ñ y acentos", [](LineaIva& l) { l.Con(kNombre, "Muñoz Pérez (S.L.)"); }, true, 0, ""},
      {"NIF con punto: la fila se queda", [](LineaIva& l) { l.Con(kNif, "B.12345674"); }, true, 0,
       "ERROR GRAVE: NIF/ID CON CARACTERES NO ACEPTADOS, AEAT DENEGARÁ LA FACTURA"},
      {"sin descripción", [](LineaIva& l) { l.Con(kDescripcionDocumento, ""); }, true, 2,
       "AVISO: LA DESCRIPCIÓN SII QUE ES OBLIGATORIA ESTÁ VACIA. AL GENERAR EL FICHERO, LA DESCRIPCIÓN SERÁ: "
       "'COMPRAS MERCANCÍA FACTURA' + EL Nº FACTURA"},
      {"serie y número de 61", [](LineaIva& l) { l.Con(kSerie, std::string(10, 'S')).Con(kFactura, std::string(51, '1')); },
       true, 0,
       "ERROR GRAVE: EL NUMERO DE SERIE MÁS NÚMERO DE FACTURA TIENE MÁS DE 60 CARACTERES MIENTRAS QUE HACIENDA SÓLO "
       "PERMITE 60, ESTO PUEDE CAUSAR ERRORES DE PRESENTACIÓN, GRABADO Y CONCILIACIÓN"},
      {"serie y número de 60", [](LineaIva& l) { l.Con(kSerie, std::string(10, 'S')).Con(kFactura, std::string(50, '1')); },
       true, 0, ""},
  };
  for (const CasoLinea& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Each case sets this back to 1 and lays out a fresh grid of 37 columns by 10 rows, so rows
    // and messages from the previous case cannot carry over.
    ElPrograma().LecturaColeccionRecibidas = 1;
    Disponer(37, 10);
    LineaIva linea = Recibida("F-1");
    c.cambio(linea);
    Leer({linea});
    EXPECT_EQ(Filas(), c.fila ? 1 : 0);
    for (size_t i = 0; i < 3; ++i) {
      const auto m = Mensajes(i);
      // Exactly one message is expected in the named list, and nothing in the other two.
      if (i == c.lista && *c.mensaje) EXPECT_EQ(m, std::vector<std::string>{c.mensaje});
      else EXPECT_TRUE(m.empty()) << i << ": " << Lista(i);
    }
  }
}

TEST_F(ComprobacionesRecibidas, LasCeldasDeLasIncidenciasSalenComoSeLeenORecortadasSegunLaComprobacion) {
  // The supplier code and the order number carry surrounding blanks, yet the message line shows
  // them without blanks.
  Leer({Recibida("F-1").Con(kNif, "").Con(kCliente, " 40000001 ").Con(kOrden, " 7")});
  EXPECT_EQ(Lista(0), "40000001\tProveedor Uno\t05/03/26\t7\t20\tERROR GRAVE: REGISTRO SIN NIF, DEBE CORREGIR EN EL "
                      "LIBRO IMPUESTOS ANTES DE PODER PRESENTAR LA FACTURA\r\n");
}

// With the October 2025 flag and regime 2, a future issue date is not reported. Under regime 1 the
// same line is reported.
TEST_F(ComprobacionesRecibidas, UnaFechaDeEmisionFuturaNoSeAvisaEnIgicDesdeOctubre2025) {
  ElPrograma().DesdeOctubre2025 = true;
  ElPrograma().RegimenSeleccionado = 2;
  Leer({Recibida("F-1").Con(kFechaFactura, "01/07/26").Con(kFechaContable, "10/07/26")});
  EXPECT_TRUE(Mensajes(0).empty());
  ElPrograma().RegimenSeleccionado = 1;
  // The period is moved to July so that the line's accounting date, 10/07/26, falls inside it.
  v.desde = "01/07/26";
  v.hasta = "31/07/26";
  Leer({Recibida("F-1").Con(kFechaFactura, "01/07/26").Con(kFechaContable, "10/07/26")});
  EXPECT_EQ(Mensajes(0), std::vector<std::string>{"ERROR GRAVE: REGISTRO CON FECHA EMISIÓN SUPERIOR A LA FECHA "
                                                  "ACTUAL, AEAT DENEGARÁ LA FACTURA"});
}

TEST_F(ComprobacionesRecibidas, LaLineaConRegistroDeEstadoYaNoSeLee) {
  hosttable::HostTable estados;
  ASSERT_TRUE(estados.Open(ElPrograma().CarpetaDatos + "VXSII01.vxd"));
  estados.AddNew();
  estados.SetFieldByName("ID", vb::Variant(std::string("ID-EXISTENTE")));
  estados.Update();
  estados.AddNew();
  estados.SetFieldByName("ID", vb::Variant(std::string("2010/03/2640000001B12345674F-3")));
  estados.Update();
  // La que tiene el libro de operaciones intracomunitarias (sus líneas, presentadas o no) se nombra,
  // una vez por factura; la de este libro se pasa por alto en silencio.
  estados.AddNew();
  estados.SetFieldByName("ID", vb::Variant(std::string("ID-INTRA")));
  estados.SetFieldByName("LIBRO REGISTRO", vb::Variant(std::string("OPERACIONES INTRACOMUNITARIAS")));
  estados.Update();
  estados.Close();
  // F-1 matches the first state record and F-3 matches the second, so both are dropped without any
  // message. The two F-4 lines share the intra-community ID, yet they produce a single warning.
  Leer({Recibida("F-1").Con(kIdSii, "ID-EXISTENTE"), Recibida("F-2").Con(kIdSii, "OTRO"), Recibida("F-3"),
        Recibida("F-4").Con(kIdSii, "ID-INTRA").Con(kPresentacion, "03"),
        Recibida("F-4").Con(kIdSii, "ID-INTRA").Con(kPresentacion, "03").Con(kTipoImpuesto, "04")});
  // Only F-2 survives, because its ID SII matches no state record.
  ASSERT_EQ(Filas(), 1);
  EXPECT_EQ(C(1, 8), "F-2");
  EXPECT_EQ(Mensajes(recibidas::kAvisos),
            std::vector<std::string>{"AVISO: LA FACTURA F-4 ESTÁ EN EL LIBRO OPERACIONES INTRACOMUNITARIAS (ID SII "
                                     "ID-INTRA): NO SE LEE EN ESTE LIBRO NI SE PRESENTA EN ÉL"});
}

// En modo de fecha de grabación el periodo lo decide la fecha de grabación, y el indicador del
// programa dice ese modo (true), como en los demás lectores.
TEST_F(ComprobacionesRecibidas, EnFechaDeGrabacionElPeriodoEsElDeLaGrabacion) {
  // In mode "4", F-1, recorded on 12/03, enters even though its accounting date is 28/02. F-2,
  // recorded on 02/04, stays out.
  GrabarConfiguracion("Fechapresentacion", "4", ElPrograma().NifEmpresa, "SII");
  Leer({Recibida("F-1").Con(kGrupo, kFechaGrabacion, "12/03/26").Con(kFechaContable, "28/02/26"),
        Recibida("F-2").Con(kGrupo, kFechaGrabacion, "02/04/26").Con(kAsiento, "21")});
  ASSERT_EQ(Filas(), 1);
  EXPECT_EQ(C(1, 2), "12/03/26");
  EXPECT_EQ(C(1, 11), "03");
  EXPECT_TRUE(ElPrograma().FechaGrabacionActiva);
  // Mode "3" selects the accounting date again. The same book is re-read into a freshly laid-out
  // grid, so F-1 (28/02) drops out and F-2 comes in.
  GrabarConfiguracion("Fechapresentacion", "3", ElPrograma().NifEmpresa, "SII");
  ElPrograma().LecturaColeccionRecibidas = 1;
  Disponer(37, 10);
  LeerOtraVez();
  EXPECT_FALSE(ElPrograma().FechaGrabacionActiva);
  ASSERT_EQ(Filas(), 1);
  EXPECT_EQ(C(1, 8), "F-2");  // contabilizada el 10/03
}

TEST_F(ComprobacionesRecibidas, LaClaveDeOperacionSaleDeLasListasLaMarcaYElCampo25) {
  struct Caso {
    const char* nombre;
    bool lista3, lista4;
    const char* marca;
    const char* campo25;
    const char* clave;
  };
  // The mark is upper-cased ("e" becomes E). List 3 alone gives I, even over mark E. Both lists
  // together give P. A "z" in field 25, whatever its case or blanks, overrides everything. Blank
  // inputs give an empty key.
  const Caso casos[] = {
      {"ninguna", false, false, "", "", ""},
      {"marca", false, false, "e", "", "E"},
      {"lista 3", true, false, "E", "", "I"},
      {"las dos listas", true, true, "", "", "P"},
      {"z pequeña manda", true, true, "E", " z", "Z"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    tipos.tiposigic(kListaMarcaI).SetSelected(IndiceTipoImpuesto("03") - 1, c.lista3);
    tipos.tiposigic(kListaMarcaP).SetSelected(IndiceTipoImpuesto("03") - 1, c.lista4);
    Marca("03", c.marca);
    EscribirLibro( {Recibida("F-1").Con(kClaveOperacion, c.campo25)});
    // A new reader is built for each case, because the book and the marks change between cases.
    lectura = std::make_unique<recibidas::LecturaRecibidas>(v, tipos, "03", "03", false);
    lectura->FicheroLibroIVA.Open(libro);
    lectura->FicheroLibroIVA.MoveFirst();
    // The key may come back padded, so it is trimmed before comparing.
    EXPECT_EQ(vb::Trim(recibidas::ClaveOperacionLinea(*lectura)), c.clave);
  }
}

TEST_F(ComprobacionesRecibidas, LasReglasDeCuentaDeLasClavesIyP) {
  tipos.tiposigic(kListaMarcaI).SetSelected(IndiceTipoImpuesto("03") - 1, true);
  tipos.tiposigic(kListaMarcaP).SetSelected(IndiceTipoImpuesto("04") - 1, true);
  Leer({
      Recibida("I-S"),                                     // clave I, letra S, sin cuenta de contado: fuera
      Recibida("I-T").Con(kLetra, "T").Con(kAsiento, "2"),  // una empresa de IVA sólo prueba S y G
      Recibida("P-41").Con(kTipoImpuesto, "04").Con(kCliente, "41000001").Con(kAsiento, "3"),
      Recibida("P-523").Con(kTipoImpuesto, "04").Con(kCliente, "52300001").Con(kAsiento, "4"),
      Recibida("P-60").Con(kTipoImpuesto, "04").Con(kCliente, "60000001").Con(kAsiento, "5"),
  });
  std::vector<std::string> numeros;
  for (int f = 1; f <= Filas(); ++f) numeros.push_back(C(f, 8));
  // Of the P lines, accounts starting 41 and 523 are kept and the one starting 60 is dropped. I-S
  // is dropped and I-T is kept.
  EXPECT_EQ(numeros, (std::vector<std::string>{"I-T", "P-41", "P-523"}));
  // Lines dropped by these account rules leave no message in any list.
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Lista(i), "");
}

TEST_F(ComprobacionesRecibidas, UnTotalNegativoOUnaRectificativaAjustanLaClave) {
  Marca("03", "S1");
  Marca("04", "D3");
  Marca("07", "R", "d5");
  EscribirLibro( {
                                      Recibida("N").Con(kTipoImpuesto, "03").Con(kBase, -100.0).Con(kCuota, -21.0),
                                      Recibida("D3").Con(kTipoImpuesto, "04").Con(kBase, -100.0).Con(kCuota, -21.0),
                                      Recibida("G").Con(kTipoImpuesto, "07").Con(kLetra, "G"),
                                  });
  // Expected keys in book order. The negative line with mark S1 becomes D, D3 stays as it is, and
  // the type 07 line with letter G ends as D5.
  const char* esperadas[] = {"D", "D3", "D5"};
  lectura = std::make_unique<recibidas::LecturaRecibidas>(v, tipos, "03", "03", false);
  lectura->FicheroLibroIVA.Open(libro);
  // Both cursors are opened on the same book before the loop starts.
  lectura->FicheroLibroIVA2.Open(libro);
  lectura->FicheroLibroIVA.MoveFirst();
  for (const char* esperada : esperadas) {
    // For each line, the key is set from the line, the period date is fixed and the amounts are
    // computed; only then is the key checked.
    lectura->factura.Clave(recibidas::ClaveOperacionLinea(*lectura));
    lectura->fechaPeriodo = "10/03/26";
    recibidas::ImportesFacturaRecibida(*lectura);
    EXPECT_EQ(lectura->factura.ClaveRecortada(), esperada);
    lectura->FicheroLibroIVA.MoveNext();
  }
}

TEST_F(ComprobacionesRecibidas, TipoDeIdentificacionYColumnaDelAsiento) {
  hosttable::HostTable datos;
  ASSERT_TRUE(datos.Open(ElPrograma().CarpetaDatos + "datos01.vxd"));
  // Writes a supplier to the data table: NIF in field 3, name in field 2, country in field 15 and
  // identification type in field 27.
  const auto proveedor = [&](const char* nif, const char* pais, const char* tipo) {
    datos.AddNew();
    datos.SetField(3, 0, vb::Variant(std::string(nif)));
    datos.SetField(2, 0, vb::Variant(std::string("Registrado")));
    datos.SetField(15, 0, vb::Variant(std::string(pais)));
    datos.SetField(27, 0, vb::Variant(std::string(tipo)));
    datos.Update();
  };
  proveedor("SINCENSO", "FR", "07");
  proveedor("FR123", "FR", "");
  datos.Close();
  // 44 columns, so that columns 36 and 43 exist for the checks below.
  Disponer(44, 10);
  Leer({Recibida("A").Con(kNif, "SINCENSO"), Recibida("B").Con(kNif, "FR123").Con(kAsiento, "2")});
  ASSERT_EQ(Filas(), 2);
  EXPECT_EQ(C(1, 15), "07");
  // The name in the row comes from the supplier record, not from the book line.
  EXPECT_EQ(C(1, 3), "Registrado");
  EXPECT_EQ(C(2, 15), "");  // sin tipo y con otro país: sin escribir
  EXPECT_EQ(C(1, 43), "20");
  EXPECT_EQ(C(1, 36), "");
  EXPECT_EQ(Mensajes(0), std::vector<std::string>{"ERROR GRAVE: EL TIPO DE ID 07 NO CENSADO ES SÓLO PARA FACTURAS "
                                                  "EMITIDAS, HACIENDA NO ACEPTA PROVEEDORES SIN IDENTIFICAR"});
}

TEST_F(ComprobacionesRecibidas, ElNumeroExtendidoVaALaFilaSoloSiPasaDe16) {
  // With 16 characters, the extended number leaves column 8 as "CORTO". With 17, it replaces the
  // number.
  Leer({Recibida("CORTO").Con(kFacturaExtendida, std::string(16, 'E')),
        Recibida("LARGO").Con(kFacturaExtendida, std::string(17, 'E')).Con(kAsiento, "2")});
  EXPECT_EQ(C(1, 8), "CORTO");
  EXPECT_EQ(C(2, 8), std::string(17, 'E'));
}

// In automatic mode, a rejected NIF writes "ERROR" in column 29. Outside that mode, after the grid
// is cleared and the read counter is set back to 1, the same line leaves the cell empty.
TEST_F(ComprobacionesRecibidas, EnDesatendidoElNifRechazadoMarcaLaFila) {
  ElPrograma().ModoAutomatico = true;
  Leer({Recibida("F-1").Con(kNif, "B/12345674")});
  ASSERT_EQ(Filas(), 1);
  EXPECT_EQ(C(1, 29), "ERROR");
  ElPrograma().ModoAutomatico = false;
  ElPrograma().LecturaColeccionRecibidas = 1;
  v.rejilla.Clear();
  Leer({Recibida("F-1").Con(kNif, "B/12345674")});
  EXPECT_EQ(C(1, 29), "");
}

}  // namespace
