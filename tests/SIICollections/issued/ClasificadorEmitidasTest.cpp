// Clasificación de facturas del libro en registros de emitidas: un libro pequeño en memoria por
// caso, con la tabla de tipos impositivos del programa, y lo que queda en ColeccionEmitidas y en
// las listas de incidencias.
#include <gtest/gtest.h>

#include "SIICollections/common/LibroPrueba.h"
#include "SIICollections/common/PruebaPrograma.h"
#include "common/ColeccionesRegistros.h"
#include "common/Configuracion.h"
#include "common/FicheroEmpresa.h"
#include "common/TiposImpuesto.h"
#include "host/RegistrosLibroIva.h"
#include "issued/ClasificadorEmitidas.h"
#include "issued/RegistrosEmitidas.h"
#include "vb/Formato.h"

namespace {

using prueba::PruebaConPrograma;

// Una línea del libro tal como la deja el lector.
struct Linea {
  std::string tipo = "01";  // código de tipo impositivo (su marca y clase, en la tabla del caso)
  // With these defaults the line total is 100 + 21 = 121, the total FacturaOrdinariaF1 expects.
  double base = 100, cuota = 21;
  std::string porcentaje = "21";
  std::string letra = "R";
  std::string cuenta = "4300001";
  std::string asiento = "10";
  std::string descripcion = "VENTA DE MERCADERIAS";
  std::string referencia;  // IVAFACTURARECTDUA
  std::string pais;
  // Libro copies these into IVARETENCION, IGICAIEM, IVAIIEECAC and IVACARGAIMPOSITIVA; all zero by
  // default.
  double retencion = 0, aiem = 0, iiee = 0, carga = 0;
};

// One invoice of the book with a single default line; the default NIF and name match the client
// written to datos01.vxd and the invoice F-9 in the company book.
struct Factura {
  std::string numero = "A/1";
  std::string nif = "B11111111";
  std::string nombre = "CLIENTE UNO SL";
  std::string fecha = "10/01/2025";
  std::vector<Linea> lineas = {Linea{}};
  // Goes to IMPUESTONUMSERIEFACTURAEMISORRESUMENFIN; no case sets it.
  std::string resumenFin;
};

class Clasificador : public PruebaConPrograma {
protected:
  // Filled by CrearColeccionEmitidas and cleared by Clasificar; in these cases list 2 carries the
  // ERROR GRAVE texts, while the avisos and ERROR texts appear in lists 0 and 1.
  ListasIncidencias listas;

  // Base setup and AbrirEmpresa run first, then program settings, the company file, the company
  // book, the client data and last the blank type 01 used by the default line.
  void SetUp() override {
    PruebaConPrograma::SetUp();
    AbrirEmpresa();
    Programa& p = ElPrograma();
    // The record limit is text; LimiteDeRegistrosYFacturasQueNoEntran lowers it to "0001" to allow
    // a single record.
    p.MaximoEmitidas = "9999";
    p.EsEmpresaIVA = true;
    p.RegimenSeleccionado = 1;
    p.NoAbrirInformeErrores = true;  // sin listado en pantalla salvo que el caso lo pida
    FicheroEmpresa empresa;
    empresa.Numero("01");
    empresa.Escribir(p.CarpetaDatos + "EMP01.VXT");
    // The company file is written before its path becomes the active one.
    p.RutaEmpresaActiva = p.CarpetaDatos + "EMP01.VXT";
    // LimiteDeRegistrosYFacturasQueNoEntran checks that classifying leaves this value unchanged.
    p.CuentasContadoClientes = "570,";
    // El libro de la empresa: la factura que rectifican los casos de rectificación.
    prueba::LineaLibro rectificada;
    // Rectified invoice F-9: base 50, quota 10.5, dated 03/12/2024, the values rectification cases
    // expect in COLEM11 to COLEM14 when the reference finds it.
    rectificada.cuenta = "4300001";
    rectificada.nif = "B11111111";
    rectificada.factura = "F-9";
    rectificada.base = 50;
    rectificada.fecha = "03/12/2024";
    rectificada.tipo = 21;
    rectificada.cuota = 10.5;
    rectificada.asiento = "5";
    prueba::EscribirLibro(p.CarpetaDatos + "iva0101.vxd", {rectificada});
    // Clientes de la empresa (sin datos globales).
    const std::string datos = p.CarpetaDatos + "datos01.vxd";
    // The data table stays open for the whole case; TearDown closes it.
    hosttable::HostTable::Crear(datos, hosttable::TipoTabla::Datos);
    p.FicheroDatos.Open(datos);
    p.FicheroDatos.AddNew();
    // Field 3 gets the NIF, 2 the name and 15 "ES", for the client whose NIF the default invoice
    // uses.
    p.FicheroDatos.SetField(3, 0, "B11111111");
    p.FicheroDatos.SetField(2, 0, "CLIENTE UNO SL");
    p.FicheroDatos.SetField(15, 0, "ES");
    p.FicheroDatos.Update();
    // Tipos impositivos: código -> marca (clave de operación) y clase.
    Tipo("01", "", "");
  }
  // Closes the data file opened in SetUp before the base teardown runs.
  void TearDown() override {
    ElPrograma().FicheroDatos.Close();
    PruebaConPrograma::TearDown();
  }
  // Stores mark and class at the code's IndiceTipoImpuesto slot: Tipo("11", "D1", "") stores "D1"
  // plus one NUL and a class of one space. A later call for the same code overwrites it, as the
  // marks test does with code 50.
  static void Tipo(const std::string& codigo, const std::string& marca, const std::string& clase) {
    const long i = IndiceTipoImpuesto(codigo);
    ElPrograma().TablaMarcasTipo(i) = marca + std::string(1, '\0');  // como se lee: con NUL de relleno
    ElPrograma().TablaClasesTipo(i) = " " + clase;
  }
  void Libro(const std::vector<Factura>& facturas) {
    Programa& p = ElPrograma();
    // Each call builds a fresh book holding only the given invoices; IDSII runs ID1, ID2, … in the
    // given order.
    p.ColeccionLibroIVA.reset();
    int n = 0;
    for (const Factura& f : facturas) {
      auto c = std::make_shared<COLIVAIGIC>();
      c->IMPUESTONUMSERIEFACTURAEMISOR = f.numero;
      c->IMPUESTONUMSERIEFACTURAEMISORRESUMENFIN = f.resumenFin;
      c->IMPUESTONIF = f.nif;
      c->IMPUESTONOMBRE = f.nombre;
      // The date text must parse, since the optional result is dereferenced.
      c->IMPUESTOFECHAFACTURA = *vb::TextoAFecha(f.fecha);
      c->IDSII = "ID" + std::to_string(++n);
      for (const Linea& l : f.lineas) {
        auto d = std::make_shared<DETIVAIGIC>();
        d->IVATIPOIVAIGIC = l.tipo;
        d->IVABASE = l.base;
        d->IVACUOTAIVAIGIC = l.cuota;
        // Total is base plus quota, e.g. 100 + 21 = 121.
        d->IVATOTAL = l.base + l.cuota;
        d->IVAPORCIVAIGIC = l.porcentaje;
        // Every line gets surcharge "0" and order "1"; the order is the fourth field of each
        // incidence prefix.
        d->IVARE = "0";
        d->IVASRTC = l.letra;
        d->IVACLIENTEPROVEEDOR = l.cuenta;
        d->IVAASIENTODOCCONTABLE = l.asiento;
        d->IVANUMERODEORDEN = "1";
        d->IVADESCDOCUMENTO = l.descripcion;
        d->IVAFACTURARECTDUA = l.referencia;
        d->IVAPAIS = l.pais;
        d->IVARETENCION = l.retencion;
        d->IGICAIEM = l.aiem;
        d->IVAIIEECAC = l.iiee;
        d->IVACARGAIMPOSITIVA = l.carga;
        c->IMPUESTODETALLES->Add(vb::Variant(d));
      }
      // Clave propia en la colección del libro: los casos pueden repetir el número.
      colecciones::Añadir(p.ColeccionLibroIVA, vb::Variant(c), "K" + std::to_string(n));
    }
  }
  // Clasifica y devuelve los registros en orden.
  std::vector<std::shared_ptr<COLEMITIDAS>> Clasificar(const std::vector<Factura>& facturas) {
    // Lists and ColeccionEmitidas are cleared before each run, so everything read afterwards comes
    // from this call only.
    Libro(facturas);
    listas = ListasIncidencias{};
    ElPrograma().ColeccionEmitidas.reset();
    CrearColeccionEmitidas(listas);
    std::vector<std::shared_ptr<COLEMITIDAS>> r;
    // A null collection gives an empty vector.
    if (ElPrograma().ColeccionEmitidas)
      for (vb::Variant& v : *ElPrograma().ColeccionEmitidas) r.push_back(ElementoDe<COLEMITIDAS>(v));
    return r;
  }
  // Expects exactly one record; with none it returns a blank record so later checks fail rather
  // than crash.
  std::shared_ptr<COLEMITIDAS> Una(const Factura& f) {
    auto r = Clasificar({f});
    EXPECT_EQ(r.size(), 1u);
    return r.empty() ? std::make_shared<COLEMITIDAS>() : r[0];
  }
  static DETEMITIDAS& Desglose(const COLEMITIDAS& r) {
    // Item is 1-based: this is the first breakdown entry.
    return *ElementoDe<DETEMITIDAS>(r.COLEMITIDASDETALLES->Item(1));
  }
  // Concatenates lists 0 to 2; empty when none of them got an incidence.
  std::string Todas() const { return listas[0].Text() + listas[1].Text() + listas[2].Text(); }
};

// Type 01 with blank mark and class on the client gives a plain F1 at state 0, period 2025/01 from
// the invoice date, the entry as external reference and no incidence.
TEST_F(Clasificador, FacturaOrdinariaF1) {
  auto r = Una(Factura{});
  EXPECT_EQ(r->COLEM00ESTADOFACTURA, 0) << r->COLEM50INCIDENCIASFRA;
  EXPECT_EQ(r->COLEM50INCIDENCIASFRA, "");
  EXPECT_EQ(r->COLEM01PERIODOLIQUIDACIONEJERCICIO, "2025");
  EXPECT_EQ(r->COLEM02PERIODOLIQUIDACIONPERIODO, "01");
  // COLEM03 carries B12345678, not the client's B11111111, which goes to COLEM42.
  EXPECT_EQ(r->COLEM03IDFACTURAIDEMISORFACTURANIF, "B12345678");
  EXPECT_EQ(r->COLEM04NUMSERIEFACTURAEMISOR, "A/1");
  EXPECT_EQ(r->COLEM06FECHAEXPEDICIONFACTURAEMISOR, "10/01/2025");
  EXPECT_EQ(r->COLEM07FACTURAEXPEDIDATIPOFACTURA, "F1");
  EXPECT_EQ(r->COLEM17FACTURAEXPEDIDACLAVEREGIMENESPECIALOTRANSCENDENCIA, "01");
  EXPECT_EQ(r->COLEM21FACTURAEXPEDIDAIMPORTETOTAL, 121);
  EXPECT_EQ(r->COLEM47BASETOTAL, 100);
  EXPECT_EQ(r->COLEM46CUOTADEDUCIBLE, 21);
  EXPECT_EQ(r->COLEM23FACTURAEXPEDIDADESCRIPCIONOPERACION, "VENTA DE MERCADERIAS");
  EXPECT_EQ(r->COLEM24FACTURAEXPEDIDAREFEXTERNA, "10");
  EXPECT_EQ(r->COLEM42FACTURAEXPEDIDACONTRAPARTENIF, "B11111111");
  EXPECT_EQ(r->COLEM49IDSII, "ID1");
  // Empty without the Presentapormes setting; with it the invoice date is used, as the next case
  // shows.
  EXPECT_EQ(r->COLEM16FACTURAEXPEDIDAFECHAOPERACION, "");
  EXPECT_EQ(r->COLEM48CUOTARECARGO, 0);
  for (const std::string* vacio : {&r->COLEM10FACTURAEXPEDIDAFATURASAGRUPADASIDFACTURAAGRUPDAFECHAEXPEDICIONFACTURAEMISOR,
                                   &r->COLEM26FACTURAEXPEDIDAENTIDADSUCEDIDANOMBRERAZON,
                                   &r->COLEM27FACTURAEXPEDIDAENTIDADSUCEDIDANIF,
                                   &r->COLEM28FACTURAEXPEDIDAREGPREVIOGGEEOREDEMEOCOMPETENCIA,
                                   &r->COLEM36FACTURAEXPEDIDAFACTURACIONDISPADICIONALTERCERAYSEXTAYDELMERCADOORGANIZADODELGAS,
                                   &r->COLEM37FACTURAEXPEDIDAVARIOSDESTINATARIOS, &r->COLEM38FACTURAEXPEDIDACUPON,
                                   &r->COLEM41FACTURAEXPEDIDACONTRAPARTENIFREPRESENTANTE})
    EXPECT_EQ(*vacio, "");
  DETEMITIDAS& d = Desglose(*r);
  // One taxable non-exempt breakdown, type 2.
  EXPECT_EQ(d.DETEM01FACTURATIPODESGLOSE, 2);
  ASSERT_EQ(d.DETEM03DESGLOSEFACTURASUJETANOEXENTA->Count(), 1);
  EXPECT_EQ(Todas(), "");
}

TEST_F(Clasificador, DescripcionVaciaMacrodatoNegativaYFechaDeOperacion) {
  // With Presentapormes at "1" the operation date takes the invoice date, 10/01/2025.
  GrabarConfiguracion("Presentapormes", "1", ElPrograma().NifEmpresa, "SII");
  Factura sinDescripcion;
  sinDescripcion.lineas[0].descripcion = "  ";
  Factura grande;
  grande.numero = "A/2";
  // Base 100000000.01 sets macrodato "S"; exactly 100000000 does not, so the bound is strict.
  grande.lineas[0].base = 100000000.01;
  grande.lineas[0].cuota = 0;
  Factura justo;
  justo.numero = "A/3";
  justo.lineas[0].base = 100000000;
  justo.lineas[0].cuota = 0;
  Factura negativa;
  negativa.numero = "A/4";
  negativa.lineas[0].base = -100;
  negativa.lineas[0].cuota = -21;
  auto r = Clasificar({sinDescripcion, grande, justo, negativa});
  ASSERT_EQ(r.size(), 4u);
  // A blank description becomes "VENTAS FACTURA " plus the number, with an aviso in list 0 that
  // raises the state to 1.
  EXPECT_EQ(r[0]->COLEM23FACTURAEXPEDIDADESCRIPCIONOPERACION, "VENTAS FACTURA A/1");
  EXPECT_EQ(r[0]->COLEM00ESTADOFACTURA, 1);
  EXPECT_NE(listas[0].Text().find("AVISO: LA DESCRIPCIÓN SII QUE ES OBLIGATORIA ESTÁ VACIA."), std::string::npos);
  EXPECT_EQ(r[0]->COLEM16FACTURAEXPEDIDAFECHAOPERACION, "10/01/2025");
  EXPECT_EQ(r[1]->COLEM29FACTURAEXPEDIDAMACRODATO, "S");
  EXPECT_EQ(r[2]->COLEM29FACTURAEXPEDIDAMACRODATO, "");
  // A negative amount with no rectification key gives state 2 and the invoice goes as normal.
  EXPECT_EQ(r[3]->COLEM00ESTADOFACTURA, 2);
  EXPECT_EQ(r[3]->COLEM50INCIDENCIASFRA,
            "4300001\tCLIENTE UNO SL\t10/01/2025\t1\t10\tERROR: FACTURA CON IMPORTE EN NEGATIVO SIN ASIGNAR CLAVE O "
            "LIBRO DE RECTIFICATIVAS. SE PRESENTARÁ COMO NORMAL.\r\n");
}

TEST_F(Clasificador, LimiteDeRegistrosYFacturasQueNoEntran) {
  // Mark "I" on a non-cash account and mark "P" on a non-client account both drop the invoice
  // without incidence, so only a and b remain, in book order.
  Tipo("02", "I", "");
  Tipo("03", "P", "");
  Factura a, b, noContado, p;
  b.numero = "A/2";
  noContado.numero = "A/3";
  noContado.lineas[0].tipo = "02";  // "I" de una cuenta que no es de contado: fuera, sin incidencia
  p.numero = "A/4";
  p.lineas[0].tipo = "03";
  p.lineas[0].cuenta = "6000001";  // "P" de una cuenta que no es de clientes: fuera
  auto r = Clasificar({a, noContado, p, b});
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[1]->COLEM04NUMSERIEFACTURAEMISOR, "A/2");
  EXPECT_EQ(Todas(), "");
  EXPECT_EQ(ElPrograma().CuentasContadoClientes, "570,");

  ElPrograma().MaximoEmitidas = "0001";
  // With the limit at "0001" only the first of two invoices becomes a record.
  EXPECT_EQ(Clasificar({a, b}).size(), 1u);
}

TEST_F(Clasificador, LineaConNIAcabaLaFacturaSinRegistro) {
  Tipo("02", "I", "");
  Factura f;
  // The first line fails with type 00 and the second carries mark "I"; the invoice yields no
  // record, yet the first line's incidence stays in list 2.
  f.lineas = {Linea{}, Linea{}};
  f.lineas[0].descripcion = "";
  f.lineas[0].tipo = "00";    // incidencia de la primera línea, que queda en la lista
  f.lineas[1].tipo = "02";
  f.lineas[1].cuenta = "4300009";
  ElPrograma().CuentasContadoClientes = "";  // la lista vacía admite la factura
  EXPECT_TRUE(Clasificar({f}).empty());
  EXPECT_NE(listas[2].Text().find("NO TIENE UN TIPO DE IVA/IGIC VÁLIDO"), std::string::npos);
}

TEST_F(Clasificador, RectificativasPorDiferenciasYPorSustitucion) {
  // 11 has difference mark D1, 12 substitution class S1, 13 class "S".
  Tipo("11", "D1", "");
  Tipo("12", "", "S1");
  Tipo("13", "", "S");
  struct Caso {
    const char* tipo;
    const char* referencia;
    const char* tipoFactura;
    const char* rectificacion;
    int nivel;
    const char* numero;
    const char* fecha;
    double base, cuota;
    const char* texto;  // parte de COLEM50INCIDENCIASFRA ("" ninguna)
  };
  // A substitution reference splits on "|" and its third piece names the invoice; "F-9\vF-10"
  // still finds F-9. A found invoice copies F-9's number, date, base and quota, otherwise they
  // stay "0" and 0. A missing substituted invoice is grave (3), a missing difference one only an
  // aviso (1).
  const Caso casos[] = {
      {"11", "F-9", "R1", "I", 0, "F-9", "03-12-2024", 50, 10.5, ""},
      {"11", "NOEXISTE", "R1", "I", 1, "0", "0", 0, 0,
       "AVISO: NO SE HA ENCONTRADO LA FACTURA RECTIFICATIFICADA NOEXISTE\r\n4300001\tCLIENTE UNO SL\t10/01/2025\t1\t10\t"
       "SE HA BUSCADO EN LA EMPRESA:"},
      {"12", "x|y|F-9", "R1", "S", 0, "F-9", "03-12-2024", 50, 10.5, ""},
      {"12", "x|y|F-9\vF-10", "R1", "S", 0, "F-9", "03-12-2024", 50, 10.5, ""},
      {"12", "x|y|NO", "R1", "S", 3, "0", "0", 0, 0, "ERROR: NO SE HA ENCONTRADO LA FACTURA SUSTITUIDA NO POR LO QUE"},
      {"12", "", "R1", "S", 3, "0", "0", 0, 0, "ERROR: NO SE HA ENCONTRADO LA FACTURA SUSTITUIDA  POR LO QUE"},
      // Menos de tres piezas: incidencia, no un fallo.
      {"12", "x|F-9", "R1", "S", 3, "0", "0", 0, 0, "ERROR: NO SE HA ENCONTRADO LA FACTURA SUSTITUIDA x|F-9 POR LO QUE"},
      {"11", "x|F-9", "R1", "I", 1, "0", "0", 0, 0, "AVISO: NO SE HA ASIGNADO LA FACTURA RECTIFICATIFICATIVA A A/1\r\n"},
      // Clase "S": la búsqueda de texto la encuentra en la lista, pero no da tipo.
      {"13", "F-9", "F1", "", 0, "0", "0", 0, 0, ""},
  };
  for (const Caso& c : casos) {
    Factura f;
    f.lineas[0].tipo = c.tipo;
    f.lineas[0].referencia = c.referencia;
    // Una rebuilds the book and clears the lists, so each case starts fresh.
    auto r = Una(f);
    EXPECT_EQ(r->COLEM07FACTURAEXPEDIDATIPOFACTURA, c.tipoFactura) << c.tipo << " " << c.referencia;
    EXPECT_EQ(r->COLEM08FACTURAEXPEDIDATIPORECTIVICATIVA, c.rectificacion) << c.tipo << " " << c.referencia;
    EXPECT_EQ(r->COLEM00ESTADOFACTURA, c.nivel) << c.tipo << " " << c.referencia << r->COLEM50INCIDENCIASFRA;
    EXPECT_EQ(r->COLEM11FACTURAEXPEDIDAFACTURASRECTIFICADASIDFACTURARECTIFICADANUMSERIEFACTURAEMISOR, c.numero) << c.referencia;
    EXPECT_EQ(r->COLEM12FACTURAEXPEDIDAFACTURASRECTIFICADASIDFACTURARECTIFICADAFECHAEXPEDICIONFACTURAEMISOR, c.fecha) << c.referencia;
    EXPECT_EQ(r->COLEM13FACTURAEXPEDIDAIMPORTERECTIFICACIONBASERECTIFICADA, c.base) << c.referencia;
    EXPECT_EQ(r->COLEM14FACTURAEXPEDIDAIMPORTERECTIFICACIONCUOTARECTIFICADA, c.cuota) << c.referencia;
    // An empty text means COLEM50 must be empty.
    if (*c.texto)
      EXPECT_NE(r->COLEM50INCIDENCIASFRA.find(c.texto), std::string::npos) << c.referencia << "\n" << r->COLEM50INCIDENCIASFRA;
    else
      EXPECT_EQ(r->COLEM50INCIDENCIASFRA, "") << c.referencia;
  }
}

TEST_F(Clasificador, TiposDeFacturaDeVariasLineasYLineaNegativaConReferencia) {
  Tipo("11", "D4", "");
  Tipo("12", "D1", "");
  struct Caso {
    std::vector<std::string> tipos;
    const char* tipoFactura;
    int nivel;
  };
  // Line order matters: D4 then 01 gives F1, 01 then D4 gives R4; D1 with D4 keeps R1 and raises
  // state 2.
  const Caso casos[] = {
      {{"11", "01"}, "F1", 0},
      {{"01", "11"}, "R4", 0},
      {{"12", "11"}, "R1", 2},  // "ERROR: … TIPOS DE FACTURA DIFERENTE: R1 Y R4."
  };
  for (const Caso& c : casos) {
    Factura f;
    f.lineas.clear();
    for (const std::string& t : c.tipos) {
      Linea l;
      l.tipo = t;
      l.referencia = "F-9";
      f.lineas.push_back(l);
    }
    auto r = Una(f);
    EXPECT_EQ(r->COLEM07FACTURAEXPEDIDATIPOFACTURA, c.tipoFactura);
    EXPECT_EQ(r->COLEM00ESTADOFACTURA, c.nivel) << r->COLEM50INCIDENCIASFRA;
  }
  // Lists are cleared on each Una call, so this reads the incidences of the last case only.
  EXPECT_NE(listas[1].Text().find("TIPOS DE FACTURA DIFERENTE: R1 Y R4."), std::string::npos);

  // Línea negativa sin claves con referencia: "D" y el error de R4 (R5 para un cliente de contado).
  Tipo("05", "", "");
  Factura negativa;
  // Type 05 has no marks; the negative line with a reference becomes R4 with state 2.
  negativa.lineas[0].tipo = "05";
  negativa.lineas[0].base = -10;
  negativa.lineas[0].cuota = -2.1;
  negativa.lineas[0].referencia = "F-9";
  auto r = Una(negativa);
  EXPECT_EQ(r->COLEM07FACTURAEXPEDIDATIPOFACTURA, "R4");
  EXPECT_EQ(r->COLEM00ESTADOFACTURA, 2);
  EXPECT_NE(listas[1].Text().find("SE PRESENTARÁ COMO R4."), std::string::npos);
  // With the account in ListaCuentasContado, from here to the end of the case, the same invoice
  // becomes R5 with COLEM39 "S".
  ElPrograma().ListaCuentasContado = "4300001";
  r = Una(negativa);
  EXPECT_EQ(r->COLEM07FACTURAEXPEDIDATIPOFACTURA, "R5");
  EXPECT_NE(listas[1].Text().find("FACTURA SIMPLIFICADA CON IMPORTE EN NEGATIVO"), std::string::npos);
  EXPECT_EQ(r->COLEM39FACTURAEXPEDIDAFACTURASINIDENTIFDESTINATARIOARTICULO61D, "S");
}

TEST_F(Clasificador, ClavesDeRegimenDesgloseYExportaciones) {
  Tipo("20", "T", "");
  Tipo("21", "E", "");
  Tipo("22", "W", "");
  Tipo("23", "", "X5");
  // Codes 20 to 24 map to marks T, E, W, class X5 and mark QA.
  Tipo("24", "QA", "");
  struct Caso {
    std::vector<std::string> tipos;
    std::string clave1, clave2;
    int tipoDesglose;
    int nivel;
  };
  const Caso casos[] = {
      {{"21"}, "01", "02", 9, 0},         // exportación: entrega exenta E2
      {{"22"}, "08", "01", 4, 0},         // intracomunitaria no sujeta
      {{"23"}, "01", "", 1, 0},           // exenta por la clase
      {{"20", "01"}, "01", "", 2, 2},     // 10 y 01: regímenes en conflicto
      {{"01", "21"}, "01", "02", 9, 0},   // gravada y exportación: las dos van en el mensaje
      {{"01", "24"}, "03", "01", 10, 3},  // gravada y entrega no exenta: no caben juntas
  };
  for (const Caso& c : casos) {
    Factura f;
    f.lineas.clear();
    for (const std::string& t : c.tipos) {
      Linea l;
      l.tipo = t;
      // Only type 01 keeps quota 21; every other line carries quota 0.
      if (t != "01") l.cuota = 0;
      f.lineas.push_back(l);
    }
    auto r = Una(f);
    EXPECT_EQ(r->COLEM17FACTURAEXPEDIDACLAVEREGIMENESPECIALOTRANSCENDENCIA, c.clave1) << c.tipos[0];
    EXPECT_EQ(r->COLEM18FACTURAEXPEDIDACLAVEREGIMENESPECIALOTRANSCENDENCIAADICIONAL1, c.clave2) << c.tipos[0];
    EXPECT_EQ(Desglose(*r).DETEM01FACTURATIPODESGLOSE, c.tipoDesglose) << c.tipos[0];
    EXPECT_EQ(r->COLEM00ESTADOFACTURA, c.nivel) << c.tipos[0] << "\n" << r->COLEM50INCIDENCIASFRA;
  }
  // Only the last case, 01 with 24, leaves this text, since each Una clears the lists.
  EXPECT_NE(listas[2].Text().find("OTRA CON DESGLOSE DE ENTREGA SUJETA NO EXENTA, NO ES COMPATIBLE"), std::string::npos);
}

TEST_F(Clasificador, ContraparteExtranjeraArrendamientoYCodigoFueraDeTabla) {
  Tipo("30", "R", "");
  Factura extranjera;
  // A foreign NIF gives country FR, matching its prefix, ID type 04 with an aviso raising the
  // state to 1, and breakdown type 6.
  extranjera.nif = "FR1234567";
  auto r = Una(extranjera);
  EXPECT_EQ(r->COLEM43FACTURAEXPEDIDACONTRAPARTEIDOTROCODIGOPAIS, "FR");
  EXPECT_EQ(r->COLEM44FACTURAEXPEDIDACONTRAPARTEIDOTROIDTYPE, "04");
  EXPECT_EQ(r->COLEM00ESTADOFACTURA, 1);
  EXPECT_NE(listas[1].Text().find("AVISO: EL TIPO DE ID DEL CLIENTE NO ESTÁ EN SUS DATOS, SE LE HA ASIGNADO 04 Y"),
            std::string::npos);
  EXPECT_EQ(Desglose(*r).DETEM01FACTURATIPODESGLOSE, 6);  // extranjero: servicios

  Factura arrendamiento;
  arrendamiento.lineas[0].tipo = "30";
  // Mark R with a "|" reference gives regime key 12 and one property detail entry, with no
  // incidence.
  arrendamiento.lineas[0].referencia = "1|1234567AB1234C0001XY";
  r = Una(arrendamiento);
  EXPECT_EQ(r->COLEM17FACTURAEXPEDIDACLAVEREGIMENESPECIALOTRANSCENDENCIA, "12");
  ASSERT_EQ(r->COLEM30FACTURAEXPEDIDADETALLEDATOSINMUEBLE->Count(), 1);
  EXPECT_EQ(r->COLEM00ESTADOFACTURA, 0) << r->COLEM50INCIDENCIASFRA;

  // Un código de tipo fuera de la tabla es una incidencia grave, no un fallo de la importación.
  Factura fuera;
  // "V0" has no entry in the type table; classification reports it as grave instead of failing.
  fuera.lineas[0].tipo = "V0";
  r = Una(fuera);
  EXPECT_EQ(r->COLEM00ESTADOFACTURA, 3);
  EXPECT_NE(r->COLEM50INCIDENCIASFRA.find("NO TIENE UN TIPO DE IVA/IGIC VÁLIDO"), std::string::npos);
}

TEST_F(Clasificador, ComprobacionesDeCamposYAsientoConComa) {
  struct Caso {
    std::string numero;
    std::string asiento;
    std::string descripcion;
    int nivel;
    const char* texto;
  };
  // Invalid characters and numbers over 60 characters are grave (3). An entry with a comma gives
  // state 4 without text; an empty texto always matches, since find("") returns 0. The description
  // aviso does not lower state 4.
  const Caso casos[] = {
      {"Nº 1", "10", "X", 3, "ERROR GRAVE: NÚMERO DE FACTURA CON CARÁCTERES NO VÁLIDOS."},
      {std::string(61, '1'), "10", "X", 3, "TIENE MÁS DE 60 CARACTERES"},
      {"A/1", "10,11", "X", 4, ""},
      {"A/1", "10,11", "", 4, "AVISO: LA DESCRIPCIÓN SII"},  // el aviso deja el 4
  };
  for (const Caso& c : casos) {
    Factura f;
    f.numero = c.numero;
    f.lineas[0].asiento = c.asiento;
    f.lineas[0].descripcion = c.descripcion;
    auto r = Una(f);
    EXPECT_EQ(r->COLEM00ESTADOFACTURA, c.nivel) << c.numero;
    EXPECT_NE(r->COLEM50INCIDENCIASFRA.find(c.texto), std::string::npos) << c.numero;
  }
  // 61 caracteres y dos líneas: la incidencia una vez por línea.
  Factura larga;
  larga.numero = std::string(61, '1');
  larga.lineas = {Linea{}, Linea{}};
  auto r = Una(larga);
  size_t veces = 0;
  // Each search restarts one past the last hit, counting every occurrence.
  for (size_t p = r->COLEM50INCIDENCIASFRA.find("MÁS DE 60"); p != std::string::npos;
       p = r->COLEM50INCIDENCIASFRA.find("MÁS DE 60", p + 1))
    ++veces;
  // One incidence per line: two lines give two copies.
  EXPECT_EQ(veces, 2u);
}

TEST_F(Clasificador, ReglasDeIGIC) {
  Programa& p = ElPrograma();
  // IGIC setup: non-IVA company, regime 2 and DesdeOctubre2025; the lines below use letter "C".
  p.EsEmpresaIVA = false;
  p.RegimenSeleccionado = 2;
  p.DesdeOctubre2025 = true;
  Tipo("40", "TN", "RS");
  Tipo("41", "CE", "");
  Factura a;
  // A 7% rate in 2019 is grave (3); AIEM 3 goes into the breakdown and the total, 121 + 3 = 124.
  a.fecha = "05/03/2019";
  a.lineas[0].letra = "C";
  a.lineas[0].porcentaje = "7";
  a.lineas[0].aiem = 3;
  auto r = Una(a);
  EXPECT_EQ(r->COLEM00ESTADOFACTURA, 3);
  EXPECT_NE(listas[2].Text().find("EL TIPO IMPOSITIVO 7% SOLO ES PERMITIDO"), std::string::npos);
  EXPECT_EQ(Desglose(*r).DETEM17DESGLOSETIPOOPERACIONSUJETAAIEMCUOTAAIEM, 3);
  EXPECT_EQ(r->COLEM21FACTURAEXPEDIDAIMPORTETOTAL, 124);  // total de la línea más el AIEM
  EXPECT_EQ(r->COLEM25FACTURAEXPEDIDAFACTURASIMPLIFICADAARTICULOS7273, "N");

  struct Caso {
    const char* tipo;
    const char* clave, *exenta, *suspensivo;
    double cuota;
  };
  // TN with class RS gives special-tax key 01, not exempt, suspensive "S"; CE gives 02, exempt,
  // not suspensive; the repercussed quota is 0 in both despite IIEE 4.
  for (const Caso& c : {Caso{"40", "01", "N", "S", 0}, Caso{"41", "02", "S", "N", 0}}) {
    Factura f;
    f.lineas[0].letra = "C";
    f.lineas[0].tipo = c.tipo;
    f.lineas[0].porcentaje = "7";
    f.lineas[0].iiee = 4;
    auto rr = Una(f);
    DETEMITIDAS& d = Desglose(*rr);
    EXPECT_EQ(d.DETEM18DESGLOSETIPOOPERACION_IIEECAC_CLAVEDELIMPUESTOESPECIAL, c.clave);
    EXPECT_EQ(d.DETEM18DESGLOSETIPOOPERACION_IIEECAC_EXENTA, c.exenta);
    EXPECT_EQ(d.DETEM18DESGLOSETIPOOPERACION_IIEECAC_REGIMENSUSPENSIVO, c.suspensivo);
    EXPECT_EQ(d.DETEM18DESGLOSETIPOOPERACION_IIEECAC_CUOTAREPERCUTIDAIIEECAC, c.cuota);
  }
}

TEST_F(Clasificador, AvisosDeClavesDeOperacionYMarcasDeLaFactura) {
  struct Caso {
    const char* marca;
    const char* clase;
    int lista;           // lista del texto (-1 ninguno)
    std::string texto;   // incidencia esperada, sin prefijo ni CR LF
    int nivel;
  };
  // Mark EI gives an ERROR in list 1 that raises the state only to 1; V, G, LP and RD give avisos
  // in list 0 and present as F1; E gives nothing.
  const Caso casos[] = {
      {"EI", "", 1,
       "ERROR: LA CLAVE EI ES SÓLO PARA EXPORTACIÓN ENTREGA DE BIENES A EXTRANJEROS, PARA MEJOR DESGLOSE DEBE USAR UNA "
       "DE LAS CLAVES: OA, OB CON SUS EXENCIONES Y NO SUJECION ASIGNADO EN CLAVE OPERACION 2",
       1},  // un "ERROR: " que sólo sube a 1
      {"V", "", 0, "AVISO: LA CLAVE V ES EXCLUSIVA DE RECIBIDAS, LA FACTURA SE PRESENTARÁ COMO NORMAL F1.", 1},
      {"G", "", 0, "AVISO: LA CLAVE G NO ESTÁ CONTEMPLADA POR VELMORIX SII, LA FACTURA SE PRESENTARÁ COMO NORMAL F1", 1},
      {"LP", "", 0,
       "AVISO: LA CLAVE LP ES EXCLUSIVA DE RECIBIDAS Y DEL RÉGIMEN DEL IGIC, LA FACTURA SE PRESENTARÁ COMO NORMAL F1.", 1},
      {"RD", "", 0,
       "AVISO: LA CLAVE RD ES EXCLUSIVA DE RECIBIDAS, PARA UNA EXPORTACIÓN DEBE USAR UNA DE LAS CLAVES: OA, OB. LA "
       "FACTURA SE PRESENTARÁ COMO NORMAL F1",
       1},
      {"E", "", -1, "", 0},
  };
  for (const Caso& c : casos) {
    // Code 50 is reassigned on each case.
    Tipo("50", c.marca, c.clase);
    Factura f;
    f.lineas[0].tipo = "50";
    f.lineas[0].cuota = 0;
    auto r = Una(f);
    EXPECT_EQ(r->COLEM00ESTADOFACTURA, c.nivel) << c.marca << "\n" << r->COLEM50INCIDENCIASFRA;
    if (c.lista >= 0)
      EXPECT_NE(listas[c.lista].Text().find("\t" + c.texto + "\r\n"), std::string::npos) << c.marca;
    else
      EXPECT_EQ(r->COLEM50INCIDENCIASFRA, "") << c.marca;
  }

  // Terceros, transmisión de inmuebles y cliente de contado (art. 61 d).
  Tipo("51", "T", "");
  // Mark T sets issued by third parties; TI with load 55 fills the IVA transmission amount and
  // leaves the IGIC one at 0 in this IVA company.
  Tipo("52", "TI", "");
  Factura terceros;
  terceros.lineas[0].tipo = "51";
  EXPECT_EQ(Una(terceros)->COLEM35FACTURAEXPEDIDAEMITIDAPORTERCEROSODESTINATARIO, "S");
  Factura inmueble;
  inmueble.lineas[0].tipo = "52";
  inmueble.lineas[0].carga = 55;
  auto r = Una(inmueble);
  EXPECT_EQ(r->COLEM33FACTURAEXPEDIDAIMPORTETRANSMISIONINMUEBLESSUJETOAIVA, 55);
  EXPECT_EQ(r->COLEM34FACTURAEXPEDIDAIMPORTETRANSMISIONINMUEBLESSUJETOAIGIC, 0);
  // With the client account in the cash list, the default invoice becomes F2 with COLEM39 "S".
  ElPrograma().ListaCuentasContado = "5700001,4300001";
  r = Una(Factura{});
  EXPECT_EQ(r->COLEM07FACTURAEXPEDIDATIPOFACTURA, "F2");
  EXPECT_EQ(r->COLEM39FACTURAEXPEDIDAFACTURASINIDENTIFDESTINATARIOARTICULO61D, "S");
}

TEST_F(Clasificador, UnFalloEnUnaFacturaEsUnaIncidenciaYLaImportacionSigue) {
  // Dos facturas con el mismo número (claves distintas en el libro): la segunda no cabe en la
  // colección de emitidas; queda anotada y la tercera se clasifica igual.
  Factura a, repetida, c;
  // a and repetida both use "A/1"; the book takes them under keys K1 and K2, but the second cannot
  // enter ColeccionEmitidas, becomes a grave incidence in list 2, and A/3 is still classified.
  c.numero = "A/3";
  auto r = Clasificar({a, repetida, c});
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0]->COLEM04NUMSERIEFACTURAEMISOR, "A/1");
  EXPECT_EQ(r[0]->COLEM00ESTADOFACTURA, 0);
  EXPECT_EQ(r[1]->COLEM04NUMSERIEFACTURAEMISOR, "A/3");
  EXPECT_NE(listas[2].Text().find("ERROR GRAVE: NO SE HA PODIDO CLASIFICAR LA FACTURA (457"), std::string::npos);
}

TEST_F(Clasificador, ElInformeSaleEnPantallaConLasIncidencias) {
  // Lets the incidence report open; the empty description yields one listing with this title.
  ElPrograma().NoAbrirInformeErrores = false;
  Factura f;
  f.lineas[0].descripcion = "";
  Clasificar({f});
  ASSERT_EQ(ui->listados.size(), 1u);
  EXPECT_EQ(ui->listados[0].titulo, "Revise los mensajes en la lectura de las facturas emitidas");
}

}  // namespace
