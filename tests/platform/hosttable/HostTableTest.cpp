// Contrato de HostTable sobre dos tablas pequeñas (un libro iva01 y una tabla de estado VXSII):
// formas de selección, órdenes, recorridos que editan, dos objetos sobre un fichero, valores de
// fuera por el constructor de filtros, tabla que falta, borrados y mantenimiento.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "hosttable/HostTable.h"
#include "support/Entorno.h"
#include "support/Errores.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"
#include "vb/VbError.h"

using hosttable::Filtro;
using hosttable::HostTable;
using hosttable::TipoTabla;
using Valor = std::tuple<int16_t, int16_t, vb::Variant>;

namespace {

// Adds one record. The SetField calls must fall between AddNew and Update, because SetField or
// Update outside an edit throws errActualizarSinEdicion.
void Anadir(HostTable& t, const std::vector<Valor>& valores) {
  t.AddNew();
  for (const auto& [n, s, v] : valores) t.SetField(n, s, v);
  t.Update();
}

// Libro: la etiqueta de cada línea va en el campo 12 (número de orden).
void LlenarLibro(HostTable& t) {
  // Seven lines, L1 to L7, with values mixed on purpose. The percentage goes in as 21, "21" and
  // 10, the quota as 210.0, "42" and "2,1", and L7's NIF is in lower case, so the selections below
  // check numeric and case-insensitive comparison. L4's "C AND D" and L5's "X*Y" feed the
  // literal-value filters. L6 has no NIF, and only L3 and L4 have a value in field 38.
  Anadir(t, {{12, 0, "L1"}, {1, 0, "43000001"}, {2, 0, "Cliente Uno"}, {3, 0, "B11111111"}, {5, 0, "F-001"},
             {7, 0, "01"}, {8, 0, "10"}, {10, 0, "R"}, {11, 0, "03/05/24"}, {13, 0, 21}, {17, 0, 210.0},
             {6, 0, 1000.0}, {15, 0, 1210.0}, {21, 0, "03/05/24"}, {24, 0, "A"}, {35, 0, "ID1"}, {36, 0, "F-001"}});
  Anadir(t, {{12, 0, "L2"}, {1, 0, "43000001"}, {3, 0, "B11111111"}, {5, 0, "F-001"}, {7, 0, "02"}, {8, 0, "10"},
             {10, 0, "R"}, {13, 0, 10}, {17, 0, 10.0}, {21, 0, "03/05/24"}, {24, 0, "A"}, {35, 0, "ID1"}});
  Anadir(t, {{12, 0, "L3"}, {1, 0, "43000002"}, {3, 0, "B22222222"}, {5, 0, "F-002"}, {7, 0, "01"}, {8, 0, "11"},
             {10, 0, "R"}, {13, 0, "21"}, {17, 0, "42"}, {20, 1, "15/05/24"}, {21, 0, "15/05/24"}, {24, 0, "B"},
             {33, 0, "SIIX"}, {35, 0, "ID2"}, {38, 0, "05"}});
  Anadir(t, {{12, 0, "L4"}, {1, 0, "40000001"}, {3, 0, "A33333333"}, {5, 0, "C AND D"}, {7, 0, "03"}, {8, 0, "12"},
             {10, 0, "S"}, {13, 0, 4}, {17, 0, 4}, {20, 1, "10/01/24"}, {21, 0, "31/05/24"}, {35, 0, "ID3"},
             {38, 0, "00"}});
  Anadir(t, {{12, 0, "L5"}, {1, 0, "40000002"}, {2, 0, "Proveedor Ñandú"}, {3, 0, "A44444444"}, {5, 0, "X*Y"},
             {7, 0, "01"}, {8, 0, "13"}, {10, 0, "S"}, {13, 0, 21}, {17, 0, "2,1"}, {20, 1, "05/02/24"},
             {21, 0, "01/06/24"}, {35, 0, "ID4"}});
  Anadir(t, {{12, 0, "L6"}, {1, 0, "43000003"}, {2, 0, "cliente seis"}, {5, 0, "F-010"}, {7, 0, "01"}, {8, 0, "14"},
             {10, 0, "I"}, {13, 0, 21}, {17, 0, 5}, {21, 0, "30/04/24"}, {35, 0, "ID5"}});
  Anadir(t, {{12, 0, "L7"}, {1, 0, "43000001"}, {3, 0, "b11111111"}, {5, 0, "F-003"}, {8, 0, "15"}, {10, 0, "R"},
             {13, 0, 21}, {17, 0, 21}, {21, 0, "15/05/24"}, {24, 0, "AB"}});
}

// Estado SII: la etiqueta va en el campo 3 (nombre).
void LlenarEstado(HostTable& t) {
  // Six status records, V1 to V6. V5 and V6 have no period. V6 has only a name, a date, an estado
  // and a causa of three spaces, which "CAUSA ESTADO <>" treats as blank.
  Anadir(t, {{3, 0, "V1"}, {1, 0, "B11111111"}, {4, 0, "03/05/24"}, {5, 0, "1.234,50"}, {8, 0, "F-001"},
             {9, 0, "S1"}, {10, 0, "A0"}, {11, 0, "05"}, {14, 0, "01"}, {95, 0, "CORRECTO"}, {98, 0, "RECIBIDAS"},
             {99, 0, "ID1"}});
  Anadir(t, {{3, 0, "V2"}, {1, 0, "B22222222"}, {4, 0, "10/05/24"}, {8, 0, "F-002"}, {10, 0, "A0"}, {11, 0, "05"},
             {14, 0, "01"}, {94, 0, "4102 NIF ERRONEO"}, {95, 0, "INCORRECTO"}, {98, 0, "RECIBIDAS"},
             {99, 0, "ID2"}});
  Anadir(t, {{3, 0, "V3"}, {1, 0, "A33333333"}, {4, 0, "10/05/24"}, {8, 0, "F-003"}, {10, 0, "A1"}, {11, 0, "05"},
             {14, 0, "02"}, {94, 0, "FACTURA DUPLICADA"}, {95, 0, "CORRECTO"}, {98, 0, "EMITIDAS"}, {99, 0, "ID3"}});
  Anadir(t, {{3, 0, "V4"}, {1, 0, "A44444444"}, {4, 0, "02/04/24"}, {8, 0, "F-004"}, {9, 0, "XS2"}, {11, 0, "04"},
             {95, 0, "PARABORRAR"}, {98, 0, "DET. OP. INTRACOMUN."}, {99, 0, "ID4"}});
  Anadir(t, {{3, 0, "V5"}, {1, 0, "B55555555"}, {4, 0, "20/05/24"}, {8, 0, "F-005"}, {92, 0, "1"},
             {95, 0, "ANULADO"}, {98, 0, "EMITIDAS"}, {99, 0, "ID5"}});
  Anadir(t, {{3, 0, "V6"}, {4, 0, "01/05/24"}, {94, 0, "   "}, {95, 0, "BORRAR"}});
}

// Etiquetas de la selección en el orden del recorrido.
std::string Recorrer(HostTable& t, int16_t campoEtiqueta) {
  // Starts from the first record whatever the cursor was on, and leaves the cursor at Eof. An
  // empty selection gives an empty string.
  std::string r;
  t.MoveFirst();
  while (!t.Eof()) {
    if (!r.empty()) r += " ";
    r += t.Field(campoEtiqueta).ComoTexto();
    t.MoveNext();
  }
  return r;
}

// Returns the VbError number, or 0 when the call returns normally. Any other exception type
// escapes.
long NumeroDeError(const std::function<void()>& f) {
  try {
    f();
  } catch (const vb::VbError& e) {
    return e.Numero();
  }
  return 0;
}

class HostTableTest : public ::testing::Test {
protected:
  // Each test gets a new folder with both files created and filled. The filling objects are local,
  // so each test opens its own objects. Crear refuses a file that already exists, so this setup
  // must run on a new folder every time.
  void SetUp() override {
    libro = carpeta.Unir("iva0101.vxd");
    estado = carpeta.Unir("VXSII01.VXD");
    HostTable::Crear(libro, TipoTabla::Iva01);
    HostTable::Crear(estado, TipoTabla::Vxsii);
    HostTable a, b;
    ASSERT_TRUE(a.Open(libro));
    LlenarLibro(a);
    ASSERT_TRUE(b.Open(estado));
    LlenarEstado(b);
  }
  prueba::CarpetaTemporal carpeta;
  std::string libro, estado;
};

struct CasoSeleccion {
  const char* tabla;  // "libro" o "estado"
  std::string expresion;
  // An empty index means the case sets none and keeps the natural order.
  const char* indice;
  const char* esperado;
};

TEST_F(HostTableTest, SeleccionesDeTextoYOrdenes) {
  // Ninety-nine spaces. Comparing "<>" against blanks selects the records whose field holds any
  // non-blank value: for PRESENTACION that is L3 ("05") and L4 ("00").
  const std::string blancos99(99, ' ');
  // Some cases worked through. "%IVA/IGIC = 21,00" matches both 21 and "21". "CUOTA IVA/IGIC < 5"
  // takes L5's "2,1" as 2.1, so comparisons are numeric. Dates compare by value, so "01/06/24"
  // comes after "31/05/24", and two-digit and four-digit years are equal. An empty value ("ID
  // SII=") matches only L7, the line without that field.
  const CasoSeleccion casos[] = {
      {"libro", "", "", "L1 L2 L3 L4 L5 L6 L7"},
      {"libro", "FACTURA No. =F-001", "", "L1 L2"},
      {"libro", "factura no. = f-001", "", "L1 L2"},
      {"libro", "FACTURA No.=F-001", "", "L1 L2"},
      {"libro", "ID SII =ID2", "", "L3"},
      {"libro", "ID SII=", "", "L7"},
      {"libro", "N.I.F. =B11111111 and ASIENTO (DOC) CONTABLE =10", "", "L1 L2"},
      {"libro", "Cliente/PROVEEDOR =43000001 AND n.i.f. =b11111111", "", "L1 L2 L7"},
      {"libro", "ASIENTO (DOC) CONTABLE = 10 AND FACTURA No. = F-001 AND N.I.F. = B11111111", "", "L1 L2"},
      {"libro", "FECHA CONTABLE >= 01/05/24 AND FECHA CONTABLE <=31/05/24 AND S/R/T/C =R", "", "L1 L2 L3 L7"},
      {"libro", "fecha contable >= 01/05/2024 and fecha contable <=31/05/2024", "", "L1 L2 L3 L4 L7"},
      {"libro", "FECHA GRABACION >= 01/01/24 and FECHA GRABACION <=29/02/24", "", "L4 L5"},
      {"libro", "FECHA CONTABLE = 15/05/2024", "", "L3 L7"},
      {"libro", "FECHA CONTABLE <> 15/05/24", "", "L1 L2 L4 L5 L6"},
      {"libro", "S/R/T/C =I", "", "L6"},
      {"libro", "(S/R/T/C= S) OR (S/R/T/C= I) ", "", "L4 L5 L6"},
      {"libro", "(S/R/T/C =R OR S/R/T/C =S) AND %IVA/IGIC = 21", "", "L1 L3 L5 L7"},
      {"libro", "(FACTURA No. =F-001 OR FACTURA No. =F-002) AND (CUOTA IVA/IGIC > 20)", "", "L1 L3"},
      {"libro", "%IVA/IGIC = 21,00", "", "L1 L3 L5 L6 L7"},
      {"libro", "CUOTA IVA/IGIC >= 21", "", "L1 L3 L7"},
      {"libro", "CUOTA IVA/IGIC < 5", "", "L4 L5"},
      {"libro", "33 = SIIX", "", "L3"},
      {"libro", "3 =B22222222 and 33 = siix", "", "L3"},
      {"libro", "PRESENTACION =", "", "L1 L2 L5 L6 L7"},
      {"libro", "PRESENTACION <>" + blancos99, "", "L3 L4"},
      {"libro", "FACTURA No. LIKE F-00*", "", "L1 L2 L3 L7"},
      {"libro", "SERIE FACTURAS LIKE *b*", "", "L3 L7"},
      {"libro", "FACTURA No. LIKE *1", "", "L1 L2"},
      {"libro", "NOMBRE *SEIS", "", "L6"},
      {"libro", "*+ like 4444", "", "L5"},
      {"libro", "*+ like *ñandú", "", "L5"},
      {"libro", "*+ like 31/05/24", "", "L4"},
      {"libro", "", "FECHA CONTABLE", "L6 L1 L2 L3 L7 L4 L5"},
      {"libro", "", "FECHA GRABACION", "L1 L2 L6 L7 L4 L5 L3"},
      {"libro", "", "FACTURA No.+SERIE FACTURAS+TIPO IVA/IGIC", "L4 L1 L2 L3 L7 L6 L5"},
      {"libro", "", "%IVA/IGIC + CUOTA IVA/IGIC", "L4 L2 L5 L6 L7 L3 L1"},
      {"libro", "FACTURA No. =F-001", "FACTURA No. + %IVA/IGIC ", "L2 L1"},
      {"libro", "", "ASIENTO (DOC) CONTABLE + FACTURA EXTEND", "L2 L1 L3 L4 L5 L6 L7"},
      {"estado", "LIBRO REGISTRO = Recibidas AND estado =CORRECTO AND PERIODO = 05", "", "V1"},
      {"estado", "LIBRO REGISTRO = Det. Op. Intracomun. AND PERIODO = 04", "", "V4"},
      {"estado", "LIBRO REGISTRO = Emitidas AND estado =ANULADO AND PERIODO = ", "", "V5"},
      {"estado", "CAUSA ESTADO <>" + blancos99, "", "V2 V3"},
      {"estado", "ESTADO =BORRAR", "", "V6"},
      {"estado", "ESTADO = PARABORRAR", "", "V4"},
      {"estado", "ID =ID3", "", "V3"},
      {"estado", "id = id3", "", "V3"},
      {"estado", "ESTADO =INCORRECTO AND NIF =B22222222 AND FECHA OPERACION =10/05/24 AND NUMERO FACTURA =F-002", "",
       "V2"},
      {"estado",
       "FECHA OPERACION >=01/05/24 and FECHA OPERACION <=31/05/24 and CLAVE REGISTRO = 01 and LIBRO REGISTRO = "
       "recibidas",
       "", "V1 V2"},
      {"estado", "NUMERO FACTURA =F-004 AND LIBRO REGISTRO =DET. OP. INTRACOMUN. AND SERIE FACTURA LIKE *S*", "",
       "V4"},
      {"estado", "LIBRO REGISTRO =COBROSMETALICO AND SERIE FACTURA =S1", "", ""},
      {"estado", "*+ like nif erron", "", "V2"},
      {"estado", "", "ESTADO+FECHA OPERACION", "V5 V6 V1 V3 V2 V4"},
      {"estado", "", "FECHA OPERACION", "V4 V6 V1 V2 V3 V5"},
      {"estado", "PERIODO >= 01 AND PERIODO <= 12 AND LIBRO REGISTRO =EMITIDAS", "NIF + LIBRO REGISTRO", "V3"},
      {"estado", "", "NIF + LIBRO REGISTRO", "V6 V3 V4 V1 V2 V5"},
  };
  HostTable l, e;
  ASSERT_TRUE(l.Open(libro));
  ASSERT_TRUE(e.Open(estado));
  for (const auto& c : casos) {
    bool esLibro = std::string(c.tabla) == "libro";
    HostTable& t = esLibro ? l : e;
    // Clears the index before filtering, so every case starts from the natural order whatever the
    // previous case set.
    t.SetIndex("");
    t.SetFilter(c.expresion);
    // The index is applied after the filter. Records sort by each key in turn, numbers and dates
    // by value, blanks first. "%IVA/IGIC + CUOTA IVA/IGIC" gives L4 (4,4), then L2 (10,10), then
    // the 21s by quota 2.1, 5, 21, 42, 210 as L5 L6 L7 L3 L1. Equal keys keep insertion order, as
    // L1 L2 do under FECHA CONTABLE.
    if (*c.indice) t.SetIndex(c.indice);
    EXPECT_EQ(Recorrer(t, esLibro ? 12 : 3), c.esperado) << c.expresion << " / " << c.indice;
    // The expected count is the number of labels: spaces plus one, or zero for an empty string.
    // For example, "L1 L2" gives 2.
    EXPECT_EQ(t.RecordCount(), static_cast<long>(std::count(c.esperado, c.esperado + strlen(c.esperado), ' ') +
                                                 (*c.esperado ? 1 : 0)))
        << c.expresion;
  }
}

TEST_F(HostTableTest, SetFilterQuedaEnElPrimeroYSetIndexVuelveAlPrimero) {
  HostTable t;
  ASSERT_TRUE(t.Open(libro));
  t.SetFilter("FACTURA No. =F-001");
  EXPECT_EQ(t.Field(12).ComoTexto(), "L1");  // sin MoveFirst
  t.MoveNext();
  // SetIndex re-sorts and returns to the first record. With L2 current, ordering by %IVA/IGIC puts
  // L2 (10) before L1 (21), so L2 is shown, now as the first record.
  t.SetIndex("%IVA/IGIC");
  EXPECT_EQ(t.Field(12).ComoTexto(), "L2");
  // A filter that matches nothing sets Eof and gives RecordCount 0. Edit then throws instead of
  // editing some other record.
  t.SetFilter("FACTURA No. =NADA");
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(t.RecordCount(), 0);
  EXPECT_EQ(t.Field(7).ComoTexto(), "");  // sin registro actual: texto vacío
  EXPECT_EQ(NumeroDeError([&] { t.Edit(); }), hosttable::errSinRegistroActual);
}

struct CasoFiltro {
  const char* nombre;
  Filtro filtro;
  const char* esperado;
};

// Los valores de fuera se toman literalmente: ni añaden condiciones ni amplían la selección.
TEST_F(HostTableTest, ConstructorDeFiltrosTomaLosValoresLiteralmente) {
  // The value given to Igual is compared whole against the field. The injected OR, parentheses or
  // quotes just make a value no record has, so those cases select nothing instead of widening the
  // selection.
  const CasoFiltro casos[] = {
      {"AND en el valor", Filtro::Campo("FACTURA No.").Igual("C AND D"), "L4"},
      {"asterisco en el valor", Filtro::Campo("FACTURA No.").Igual("X*Y"), "L5"},
      {"asterisco contenido", Filtro::Campo("FACTURA No.").Contiene("*"), "L5"},
      {"OR inyectado", Filtro::Campo("FACTURA No.").Igual("F-001 OR FACTURA No. = F-002"), ""},
      {"paréntesis inyectados", Filtro::Campo("ID SII").Igual("ID1) OR (ID SII = ID2"), ""},
      {"comillas de SQL", Filtro::Campo("ID SII").Igual("ID1' OR '1'='1"), ""},
      {"todos los campos, literal", Filtro::TodosLosCamposContienen("*"), "L5"},
      {"todos los campos, AND", Filtro::TodosLosCamposContienen("C AND D"), "L4"},
      {"por número", Filtro::Campo(33).Igual("SIIX"), "L3"},
      {"subíndice", Filtro::Campo(20, 1).Igual(vb::Fecha::Desde(2024, 2, 5)), "L5"},
      {"empieza por", Filtro::Campo("FACTURA No.").EmpiezaPor("F-00"), "L1 L2 L3 L7"},
      {"mes por fechas",
       Filtro::Campo("FECHA CONTABLE")
           .MayorOIgual(vb::Fecha::Desde(2024, 5, 1))
           .Y(Filtro::Campo("FECHA CONTABLE").MenorOIgual(vb::Fecha::Desde(2024, 5, 31))),
       "L1 L2 L3 L4 L7"},
      {"O", Filtro::Campo("S/R/T/C").Igual("I").O(Filtro::Campo("ID SII").Igual("ID4")), "L5 L6"},
      {"número", Filtro::Campo("CUOTA IVA/IGIC").Menor(5.0), "L4 L5"},
      {"vacío", Filtro(), "L1 L2 L3 L4 L5 L6 L7"},
  };
  HostTable t;
  ASSERT_TRUE(t.Open(libro));
  for (const auto& c : casos) {
    // Each SetFilter replaces the previous selection.
    t.SetFilter(c.filtro);
    EXPECT_EQ(Recorrer(t, 12), c.esperado) << c.nombre;
  }
  // La forma de texto no sirve para esos valores: "C AND D" se lee como dos condiciones.
  EXPECT_EQ(NumeroDeError([&] { t.SetFilter("FACTURA No. =C AND D"); }), hosttable::errCampoInexistente);
  // The text form's failure shows up as a missing field, the same error number as an unknown name
  // given to the builder.
  EXPECT_EQ(NumeroDeError([&] { t.SetFilter(Filtro::Campo("NO EXISTE").Igual("x")); }),
            hosttable::errCampoInexistente);
}

TEST_F(HostTableTest, ErroresDeSeleccionCampoEIndice) {
  HostTable t;
  ASSERT_TRUE(t.Open(libro));
  // A field name or number the table lacks gives errCampoInexistente. Unbalanced parentheses, a
  // name with no operator, a dangling AND, and the all-fields form without LIKE give
  // errSintaxisSeleccion.
  const std::pair<std::string, long> casos[] = {
      {"NOEXISTE = 1", hosttable::errCampoInexistente},
      {"77 = x", hosttable::errCampoInexistente},
      {"(FACTURA No. =F-001", hosttable::errSintaxisSeleccion},
      {"FACTURA No.", hosttable::errSintaxisSeleccion},
      {"FACTURA No. =F-001 AND", hosttable::errSintaxisSeleccion},
      {"*+ F-001", hosttable::errSintaxisSeleccion},
  };
  for (const auto& [expresion, numero] : casos)
    EXPECT_EQ(NumeroDeError([&] { t.SetFilter(expresion); }), numero) << expresion;
  EXPECT_EQ(NumeroDeError([&] { t.SetIndex("FACTURA No.+NOEXISTE"); }), hosttable::errIndiceInexistente);
  // Field 50, subindex 15 of field 20 and an unknown name are all outside the libro layout.
  EXPECT_EQ(NumeroDeError([&] { t.Field(50); }), hosttable::errCampoInexistente);
  EXPECT_EQ(NumeroDeError([&] { t.Field(20, 15); }), hosttable::errCampoInexistente);
  EXPECT_EQ(NumeroDeError([&] { t.FieldByName("NO EXISTE"); }), hosttable::errCampoInexistente);
  // No AddNew or Edit is pending here, so both write calls are refused.
  EXPECT_EQ(NumeroDeError([&] { t.SetField(35, 0, "x"); }), hosttable::errActualizarSinEdicion);
  EXPECT_EQ(NumeroDeError([&] { t.Update(); }), hosttable::errActualizarSinEdicion);
}

// Selecciones largas: una racha de miles de OR (texto o constructor) selecciona lo que debe; el
// anidamiento de paréntesis tiene un límite con su error de sintaxis, y pasarlo no cuesta tiempo
// cuadrático ni desborda la pila.
TEST_F(HostTableTest, SeleccionesLargasYParentesisAnidados) {
  HostTable t;
  ASSERT_TRUE(t.Open(libro));
  // Tries 89 and 2000 alternatives, each built both as text and with the builder. The builder's
  // last term uses field number 5, so names and numbers are mixed. Only F-002 (L3) and F-010 (L6)
  // exist, so both forms must give "L3 L6".
  for (int terminos : {89, 2000}) {
    std::string texto = "FACTURA No. =F-002";
    Filtro f = Filtro::Campo("FACTURA No.").Igual("F-002");
    for (int i = 0; i < terminos; ++i) {
      texto += " OR FACTURA No. =N-" + std::to_string(i);
      f = f.O(Filtro::Campo("FACTURA No.").Igual("N-" + std::to_string(i)));
    }
    texto += " OR FACTURA No. =F-010";
    f = f.O(Filtro::Campo(5).Igual("F-010"));
    t.SetFilter(texto);
    EXPECT_EQ(Recorrer(t, 12), "L3 L6") << terminos;
    t.SetFilter(f);
    EXPECT_EQ(Recorrer(t, 12), "L3 L6") << terminos;
  }
  // Hasta 24 niveles, alternando AND y OR, vale.
  std::string anidada = "FACTURA No. =F-002";
  // Even levels wrap the previous expression with AND and odd levels with OR. No N- value exists,
  // so the whole nested part is false and only the outer F-010 term selects L6.
  for (int i = 0; i < 24; ++i)
    anidada = "(FACTURA No. =N-" + std::to_string(i) + (i % 2 ? " OR " : " AND ") + anidada + ")";
  anidada = "FACTURA No. =F-010 OR " + anidada;
  t.SetFilter(anidada);
  EXPECT_EQ(Recorrer(t, 12), "L6");
  // Más es un error de sintaxis claro, también con 100.000 paréntesis.
  for (size_t n : {25u, 100000u}) {
    const std::string honda = std::string(n, '(') + "FACTURA No. =F-002" + std::string(n, ')');
    auto e = prueba::ErrorDe([&] { t.SetFilter(honda); });
    ASSERT_TRUE(e) << n;
    EXPECT_EQ(e->Numero(), hosttable::errSintaxisSeleccion);
    // The description names the nesting, so the user sees why the selection was rejected.
    EXPECT_NE(e->Descripcion().find("paréntesis anidados"), std::string::npos);
  }
  // Lo que el motor no puede preparar (anidamiento hecho con el constructor) es un error de
  // selección, no de lectura del fichero.
  Filtro honda = Filtro::Campo(5).Igual("F-002");
  // 60 builder levels, alternating Y and O, are beyond what the engine prepares. The error must
  // still be the selection syntax number.
  for (int i = 0; i < 60; ++i)
    honda = i % 2 ? Filtro::Campo(5).Igual("x").O(honda) : Filtro::Campo(5).Igual("y").Y(honda);
  EXPECT_EQ(NumeroDeError([&] { t.SetFilter(honda); }), hosttable::errSintaxisSeleccion);
}

// Un recorrido que cambia el mismo campo por el que seleccionó sigue con la selección de partida.
TEST_F(HostTableTest, RecorridoQueEditaLosCamposDeLaSeleccion) {
  HostTable t;
  ASSERT_TRUE(t.Open(libro));
  // Five lines have no presentation value: L1 L2 L5 L6 L7.
  t.SetFilter("PRESENTACION =");
  long total = t.RecordCount();
  ASSERT_EQ(total, 5);
  int vistos = 0;
  std::string orden;
  // The selection was fixed by SetFilter. Setting field 38 to "05" does not drop the current
  // record or shorten the walk.
  while (!t.Eof()) {
    t.Edit();
    t.SetField(38, 0, "05");
    EXPECT_EQ(t.Field(38).ComoTexto(), "05");  // lo puesto se lee antes de Update
    t.Update();
    orden += t.Field(12).ComoTexto() + " ";
    ++vistos;
    t.MoveNext();
  }
  EXPECT_EQ(vistos, 5);
  EXPECT_EQ(orden, "L1 L2 L5 L6 L7 ");
  EXPECT_EQ(t.RecordCount(), 5);
  // Applying the filter again sees the writes. No blank is left, and "05" now covers the five
  // edited lines plus L3.
  t.SetFilter("PRESENTACION =");
  EXPECT_EQ(t.RecordCount(), 0);
  t.SetFilter("PRESENTACION =05");
  EXPECT_EQ(t.RecordCount(), 6);
}

// Dos objetos sobre el libro: el segundo reescribe el ID SII de las líneas de la factura (también
// la actual del primero) mientras el primero recorre el mes; el primero lee el valor nuevo y sigue.
TEST_F(HostTableTest, DosObjetosUnoEscribeMientrasElOtroRecorre) {
  HostTable recorre, escribe;
  ASSERT_TRUE(recorre.Open(libro));
  ASSERT_TRUE(escribe.Open(libro));
  // The May lines ordered by invoice are L4 ("C AND D"), L1 and L2 (F-001), L3, and L7.
  recorre.SetFilter("FECHA CONTABLE >= 01/05/24 AND FECHA CONTABLE <=31/05/24");
  recorre.SetIndex("FACTURA No.+SERIE FACTURAS+TIPO IVA/IGIC");
  recorre.MoveFirst();
  std::string orden;
  int nuevo = 0;
  while (!recorre.Eof()) {
    std::string factura = recorre.Field(5).ComoTexto();
    // Rewrites field 35 of every line with the current invoice, including recorre's own current
    // line. F-001 is rewritten twice, at L1 with NUEVO2 and at L2 with NUEVO3.
    escribe.SetFilter(Filtro::Campo("FACTURA No.").Igual(factura));
    std::string id = "NUEVO" + std::to_string(++nuevo);
    while (!escribe.Eof()) {
      escribe.Edit();
      escribe.SetField(35, 0, id);
      escribe.Update();
      escribe.MoveNext();
    }
    // recorre reads the value the other object has just written, not an older copy.
    EXPECT_EQ(recorre.Field(35).ComoTexto(), id);
    orden += recorre.Field(12).ComoTexto() + " ";
    // Una línea nueva del mismo mes no entra en la selección del que recorre.
    escribe.AddNew();
    escribe.SetField(12, 0, "NUEVA");
    escribe.SetField(21, 0, "20/05/24");
    escribe.Update();
    recorre.MoveNext();
  }
  EXPECT_EQ(orden, "L4 L1 L2 L3 L7 ");
  // The walk's selection still counts 5. Filtering again adds the five NUEVA lines dated 20/05/24,
  // one per step, for 10.
  EXPECT_EQ(recorre.RecordCount(), 5);
  recorre.SetFilter("FECHA CONTABLE >= 01/05/24 AND FECHA CONTABLE <=31/05/24");
  EXPECT_EQ(recorre.RecordCount(), 10);
}

// Los registros se leen por bloques: un cambio de otro objeto en un registro ya leído del bloque
// se ve al llegar a él, también cuando los cambios son tantos que no se guardan uno a uno.
TEST_F(HostTableTest, LecturasAlDiaTrasCambiosDeOtroObjeto) {
  HostTable recorre, escribe;
  ASSERT_TRUE(recorre.Open(libro));
  ASSERT_TRUE(escribe.Open(libro));
  recorre.SetFilter("");
  EXPECT_EQ(recorre.Field(12).ComoTexto(), "L1");
  recorre.MoveNext();
  EXPECT_EQ(recorre.Field(12).ComoTexto(), "L2");  // el bloque ya lleva las líneas siguientes
  // escribe changes L3 (ID2), a record already read into recorre's block but not yet reached.
  escribe.SetFilter("ID SII =ID2");
  escribe.Edit();
  escribe.SetField(2, 0, "CAMBIADO");
  escribe.Update();
  recorre.MoveNext();
  // The next step must show the new name, not the block's older copy.
  EXPECT_EQ(recorre.Field(2).ComoTexto(), "CAMBIADO");
  {
    // Inside a Lote: one change to L4 (ID3) plus 5000 added records, so recorre must notice a
    // change made among many.
    HostTable::Lote lote(escribe);
    escribe.SetFilter("ID SII =ID3");
    escribe.Edit();
    escribe.SetField(2, 0, "OTRO");
    escribe.Update();
    for (int i = 0; i < 5000; ++i) Anadir(escribe, {{12, 0, "RELLENO"}});
    lote.Confirmar();
  }
  recorre.MoveNext();
  EXPECT_EQ(recorre.Field(2).ComoTexto(), "OTRO");
  // The 5000 filler records do not enter recorre's selection, which was fixed when it was set.
  EXPECT_EQ(recorre.RecordCount(), 7);
}

// Un recorrido que lee sólo unos campos: los leídos son los mismos, otro campo es un error (nunca
// un blanco), ni siquiera de las filas leídas antes con todos; y al volver a todos se leen todos.
TEST_F(HostTableTest, RecorridoQueLeeSoloUnosCampos) {
  HostTable t;
  ASSERT_TRUE(t.Open(libro));
  t.SetFilter("");
  const std::string todos = Recorrer(t, 12);
  t.MoveFirst();
  const std::string cuenta = t.Field(2).ComoTexto();
  // From here only fields 12 and 35 are read. The walk over field 12 must still give the same
  // labels.
  t.SetFieldsRead({12, 35});
  EXPECT_EQ(Recorrer(t, 12), todos);
  t.MoveFirst();
  // Field 2 of the first record was read before the restriction, yet reading it now throws instead
  // of giving a blank or older value.
  EXPECT_EQ(NumeroDeError([&] { t.FieldText(2); }), hosttable::errCampoInexistente);
  // An empty list goes back to reading every field, so field 2 of the first record equals the
  // value taken before.
  t.SetFieldsRead({});
  EXPECT_EQ(t.Field(2).ComoTexto(), cuenta);
  EXPECT_EQ(Recorrer(t, 12), todos);
}

TEST_F(HostTableTest, RegistroBorradoPorOtroObjetoSeSaltaEnElRecorrido) {
  HostTable recorre, borra;
  ASSERT_TRUE(recorre.Open(estado));
  ASSERT_TRUE(borra.Open(estado));
  recorre.SetFilter("");
  EXPECT_EQ(recorre.Field(3).ComoTexto(), "V1");
  borra.SetFilter("ID =ID2");
  // The other object deletes V2 while recorre stands on V1, so the next move skips it.
  borra.DeleteSelection(-1);
  recorre.MoveNext();
  EXPECT_EQ(recorre.Field(3).ComoTexto(), "V3");
  EXPECT_EQ(Recorrer(recorre, 3), "V1 V3 V4 V5 V6");
}

// Si otro objeto borra el registro en el que se está, no se edita otro en su lugar.
TEST_F(HostTableTest, RegistroActualBorradoPorOtroObjeto) {
  HostTable recorre, borra;
  ASSERT_TRUE(recorre.Open(estado));
  ASSERT_TRUE(borra.Open(estado));
  recorre.SetFilter("");
  EXPECT_EQ(recorre.Field(3).ComoTexto(), "V1");
  borra.SetFilter("ID =ID1");
  borra.DeleteSelection(-1);
  // The current record is gone but the cursor stays on it. It is not Eof, its fields read empty,
  // and Edit refuses instead of editing another record.
  EXPECT_FALSE(recorre.Eof());
  EXPECT_EQ(recorre.Field(3).ComoTexto(), "");
  EXPECT_EQ(NumeroDeError([&] { recorre.Edit(); }), hosttable::errRegistroBorrado);
  // Moving on reaches V2, the next record still present.
  recorre.MoveNext();
  EXPECT_EQ(recorre.Field(3).ComoTexto(), "V2");
  recorre.Edit();
  borra.SetFilter("ID =ID2");
  // V2 is deleted between Edit and Update, so the pending write fails.
  borra.DeleteSelection(-1);
  recorre.SetField(95, 0, "X");
  EXPECT_EQ(NumeroDeError([&] { recorre.Update(); }), hosttable::errRegistroBorrado);
  borra.SetFilter("");
  // V1 and V2 are gone and the rest are untouched.
  EXPECT_EQ(Recorrer(borra, 3), "V3 V4 V5 V6");
}

TEST_F(HostTableTest, EditSinUpdateSeDescartaAlMoverse) {
  HostTable t;
  ASSERT_TRUE(t.Open(estado));
  t.SetFilter("ID =ID1");
  t.Edit();
  t.SetField(95, 0, "X");
  EXPECT_EQ(t.Field(95).ComoTexto(), "X");
  EXPECT_EQ(t.Field(99).ComoTexto(), "ID1");
  // Moving drops the pending edit, even when moving back to the same record, so the stored estado
  // is read again.
  t.MoveFirst();
  EXPECT_EQ(t.Field(95).ComoTexto(), "CORRECTO");
}

TEST_F(HostTableTest, DeleteSelectionYDeleteAll) {
  HostTable t;
  ASSERT_TRUE(t.Open(estado));
  t.SetFilter("ESTADO = PARABORRAR");
  ASSERT_EQ(t.RecordCount(), 1);
  // After the deletion the selection is empty and at Eof.
  t.DeleteSelection(-1);
  EXPECT_EQ(t.RecordCount(), 0);
  EXPECT_TRUE(t.Eof());
  t.SetFilter("");
  EXPECT_EQ(Recorrer(t, 3), "V1 V2 V3 V5 V6");
  // Selects V1 and V3 (CORRECTO) and V6 (BORRAR), leaving V2 and V5.
  t.SetFilter("ESTADO =CORRECTO OR ESTADO =BORRAR");
  t.DeleteSelection(-1);
  t.SetFilter("");
  EXPECT_EQ(Recorrer(t, 3), "V2 V5");
  // Deletes the rest. The empty filter afterwards confirms that the file holds nothing.
  t.DeleteAll(-1);
  EXPECT_EQ(t.RecordCount(), 0);
  t.SetFilter("");
  EXPECT_EQ(t.RecordCount(), 0);
}

struct CasoValor {
  TipoTabla tipo;
  int16_t numero, sub;
  vb::Variant escrito;
  std::string leido;
};

// Lo que Field devuelve según la clase del campo.
TEST(HostTableValores, FormaDeLectura) {
  prueba::CarpetaTemporal carpeta;
  // Dates come back as dd/mm/yy whatever form was written, without the time. Text that is not a
  // date is kept as written, and an empty Fecha reads as blank. Amounts use a decimal comma with
  // no thousands dot and no trailing zeros, so 1234.5 and "1.234,50" both read "1234,5". Text
  // keeps its spaces. Siicg field 5 keeps a four-digit year, and Vxtra field 2 shows only the
  // time.
  const CasoValor casos[] = {
      {TipoTabla::Iva01, 21, 0, "03/05/24", "03/05/24"},
      {TipoTabla::Iva01, 21, 0, "3/5/2024", "03/05/24"},
      {TipoTabla::Iva01, 21, 0, vb::Fecha::Desde(2024, 5, 3, 14, 30), "03/05/24"},
      {TipoTabla::Iva01, 20, 1, "31/12/99", "31/12/99"},
      {TipoTabla::Iva01, 21, 0, "no es fecha", "no es fecha"},
      {TipoTabla::Iva01, 21, 0, "", ""},
      {TipoTabla::Iva01, 21, 0, vb::Fecha(), ""},
      {TipoTabla::Iva01, 17, 0, 1234.5, "1234,5"},
      {TipoTabla::Iva01, 17, 0, "1.234,50", "1234,5"},
      {TipoTabla::Iva01, 13, 0, "21,00", "21"},
      {TipoTabla::Iva01, 13, 0, "", ""},
      {TipoTabla::Iva01, 5, 0, "  F-1  ", "  F-1  "},
      {TipoTabla::Iva01, 2, 0, "Ñandú & Cía", "Ñandú & Cía"},
      {TipoTabla::Vxsii, 5, 0, "1.234,50", "1234,5"},
      {TipoTabla::Vxsii, 91, 0, vb::Fecha::Desde(2026, 3, 5, 14, 7, 9), "05/03/26"},
      {TipoTabla::Siicg, 5, 0, "05/03/2026", "05/03/2026"},
      {TipoTabla::Vxtra, 2, 0, "14:07:09", "14:07:09"},
      {TipoTabla::Vxtra, 2, 0, vb::Fecha::Desde(2026, 3, 5, 14, 7, 9), "14:07:09"},
      {TipoTabla::Vxtra, 25, 0, 46086.5, "46086,5"},
  };
  int n = 0;
  for (const auto& c : casos) {
    // One file per case (t1.vxd, t2.vxd and so on), because Crear refuses an existing file.
    std::string ruta = carpeta.Unir(std::string("t").append(std::to_string(++n)).append(".vxd"));
    HostTable::Crear(ruta, c.tipo);
    HostTable t;
    ASSERT_TRUE(t.Open(ruta));
    t.AddNew();
    t.SetField(c.numero, c.sub, c.escrito);
    t.Update();
    t.MoveFirst();
    EXPECT_EQ(t.Field(c.numero, c.sub).ComoTexto(), c.leido) << n;
  }
}

// Las lecturas con clase dan lo mismo que convertir el texto de Field (CDbl / CDate), y toman el
// atajo en los importes de hasta dos decimales y en las fechas que "dd/mm/yy" devuelve enteras.
TEST(HostTableValores, LecturasConClaseDanLoMismoQueElTexto) {
  using L = HostTable::Lectura;
  struct Caso {
    int16_t numero, sub;
    vb::Variant escrito;
    L esperada;
  };
  // An amount gives Valor when it has at most two decimals; 0.1+0.2, 1e15 and 1/3 fall back to
  // Texto. Dates give Valor from 01/01/1930 to 31/12/2029 and Texto one day outside either end.
  // Empty text gives Blanco.
  const Caso casos[] = {
      {17, 0, 1234.5, L::Valor},        {17, 0, "1.234,56", L::Valor},   {17, 0, -0.01, L::Valor},
      {17, 0, 99999999999.99, L::Valor}, {17, 0, -0.0, L::Valor},       {17, 0, 0.1 + 0.2, L::Texto},
      {17, 0, 1e15, L::Texto},           {17, 0, 1.0 / 3.0, L::Texto},   {17, 0, "no es número", L::Texto},
      {17, 0, "", L::Blanco},            {20, 5, 21.0, L::Valor},        {5, 0, "12", L::Texto},
      {21, 0, "03/05/24", L::Valor},     {20, 1, "31/12/2029", L::Valor}, {21, 0, "01/01/1930", L::Valor},
      {21, 0, "31/12/1929", L::Texto},   {21, 0, "01/01/2030", L::Texto}, {21, 0, "no es fecha", L::Texto},
      {21, 0, "", L::Blanco},            {11, 0, vb::Fecha::Desde(2024, 5, 3, 14, 30), L::Valor},
  };
  prueba::CarpetaTemporal carpeta;
  const std::string ruta = carpeta.Unir("iva0101.vxd");
  HostTable::Crear(ruta, TipoTabla::Iva01);
  HostTable t;
  ASSERT_TRUE(t.Open(ruta));
  // All cases go into one file, one record each. The empty filter then walks them in insertion
  // order, which the loop relies on to pair each record with its case.
  for (const Caso& c : casos) Anadir(t, {{c.numero, c.sub, c.escrito}});
  t.SetFilter(Filtro());
  int n = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(++n);
    ASSERT_FALSE(t.Eof());
    const std::string texto = t.Field(c.numero, c.sub).ComoTexto();
    EXPECT_EQ(t.FieldText(c.numero, c.sub), texto);
    // Fields 21 and 11, and field 20 subindex 1, are dates. Field 20 subindex 5 holds an amount.
    const bool esFecha = c.numero == 21 || c.numero == 11 || (c.numero == 20 && c.sub == 1);
    if (esFecha) {
      vb::Fecha f;
      EXPECT_EQ(t.FieldDate(c.numero, c.sub, f), c.esperada);
      // A date read must equal the conversion of the text that Field returns.
      if (c.esperada == L::Valor) EXPECT_EQ(f.Serial(), vb::TextoAFecha(texto)->Serial()) << texto;
    } else {
      double x = -1;
      EXPECT_EQ(t.FieldNumber(c.numero, c.sub, x), c.esperada);
      if (c.esperada == L::Valor) {
        const double delTexto = *vb::TextoANumeroEs(texto);
        // Compared byte by byte because EXPECT_EQ treats -0.0 and 0.0 as equal, and the -0.0 case
        // needs the sign kept.
        EXPECT_EQ(std::memcmp(&x, &delTexto, sizeof x), 0) << texto;  // el mismo double, también su signo
      }
    }
    if (c.esperada == L::Blanco) EXPECT_EQ(texto, "");
    t.MoveNext();
  }
  // Pasado el final, en blanco; editando, lo puesto con SetField.
  double x = 0;
  // After the loop the cursor is past the last record.
  EXPECT_EQ(t.FieldNumber(17, 0, x), L::Blanco);
  t.MoveFirst();
  t.Edit();
  t.SetField(17, 0, "7,25");
  // During Edit, the pending SetField value is the one read: "7,25" converts to 7.25.
  EXPECT_EQ(t.FieldNumber(17, 0, x), L::Valor);
  EXPECT_EQ(x, 7.25);
}

TEST_F(HostTableTest, CamposPorNombreYDescripcion) {
  HostTable t;
  ASSERT_TRUE(t.Open(libro));
  t.SetFilter("ID SII =ID2");
  // Names match without regard to case. Fecha Grabacion is field 20 subindex 1.
  EXPECT_EQ(t.FieldByName("Fecha Grabacion").ComoTexto(), "15/05/24");
  EXPECT_EQ(t.FieldByName("fecha grabacion").ComoTexto(), t.Field(20, 1).ComoTexto());
  t.Edit();
  t.SetFieldByName("fecha grabacion", "01/02/24");
  // Cuota Recargo Minorista is field 20 subindex 3, read back as "3,5".
  t.SetFieldByName("Cuota Recargo Minorista", 3.5);
  t.Update();
  EXPECT_EQ(t.Field(20, 1).ComoTexto(), "01/02/24");
  EXPECT_EQ(t.Field(20, 3).ComoTexto(), "3,5");
  EXPECT_EQ(t.FieldCount(), 99);
  EXPECT_EQ(t.FieldName(37), "FACTURA RECTIFICADA/DUA");
  EXPECT_EQ(t.FieldName(10), "S/R/T/C");
  EXPECT_NE(t.FileName(), "");

  HostTable e;
  ASSERT_TRUE(e.Open(estado));
  // La rejilla da formato de importe a las columnas de código 7: los importes, no las fechas.
  EXPECT_EQ(HostTable::FieldVarType(e.FieldKind(5)), 7);
  EXPECT_EQ(HostTable::FieldVarType(e.FieldKind(7)), 7);
  EXPECT_NE(HostTable::FieldVarType(e.FieldKind(4)), 7);
  // Field 1 gives 8, and the date field 4 keeps its date kind, so only the amount fields get code
  // 7.
  EXPECT_EQ(HostTable::FieldVarType(e.FieldKind(1)), 8);
  EXPECT_EQ(e.FieldKind(4), static_cast<int16_t>(hosttable::ClaseCampo::Fecha));
}

TEST(HostTableCatalogo, CadaClaseSeCreaYSeAbre) {
  prueba::CarpetaTemporal carpeta;
  const std::pair<TipoTabla, int16_t> cuentas[] = {
      {TipoTabla::Vxtra, 25}, {TipoTabla::Datgl00, 82}, {TipoTabla::Siicg, 5}, {TipoTabla::Vxsii, 99}};
  // Each type the catalogue lists is created under its layout name plus "01.vxd". It must open
  // empty and expose the very same layout object, checked by address. A second Crear on the same
  // path throws errTablaYaExiste.
  for (TipoTabla tipo : hosttable::TodosLosTipos()) {
    const auto& d = hosttable::DisposicionDe(tipo);
    std::string ruta = carpeta.Unir(d.nombre + "01.vxd");
    HostTable::Crear(ruta, tipo);
    HostTable t;
    ASSERT_TRUE(t.Open(ruta)) << d.nombre;
    EXPECT_EQ(&t.Tabla(), &d);
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_EQ(NumeroDeError([&] { HostTable::Crear(ruta, tipo); }), hosttable::errTablaYaExiste);
  }
  // Field counts for a sample of types, checked on the files created above.
  for (auto [tipo, n] : cuentas) {
    HostTable t;
    ASSERT_TRUE(t.Open(carpeta.Unir(hosttable::DisposicionDe(tipo).nombre + "01.vxd")));
    EXPECT_EQ(t.FieldCount(), n);
  }
  // Crear does not create missing folders.
  EXPECT_EQ(NumeroDeError([&] { HostTable::Crear(carpeta.Unir("no/hay/iva0101.vxd"), TipoTabla::Iva01); }),
            hosttable::errCarpetaNoEncontrada);
  // Table names match in lower case, and an unknown name gives no type.
  EXPECT_EQ(hosttable::TipoTablaDeNombre("vxsii"), TipoTabla::Vxsii);
  EXPECT_EQ(hosttable::TipoTablaDeNombre("nada"), std::nullopt);
}

struct CasoOtraTabla {
  TipoTabla tipo;
  std::vector<std::vector<Valor>> registros;
  std::string expresion;
  long esperados;
};

// Las selecciones que el programa hace sobre el resto de tablas, tal como las escribe.
TEST(HostTableCatalogo, SeleccionesDeLasDemasTablas) {
  prueba::CarpetaTemporal carpeta;
  // Each case writes its records to a new table and counts the filter's matches. "EJERCICIO= AND
  // PERIODO=" selects only the record with both fields empty. "cuenta =43000001" matches "43000001
  // ", so trailing blanks are ignored. "MODELO *MODELO303" matches "MODELO303 T1" but not
  // MODELO390.
  const CasoOtraTabla casos[] = {
      {TipoTabla::Model00,
       {{{1, 0, "CONFIG"}, {2, 0, "B12345678"}, {3, 0, "Modelo340Igic2.vxg"}, {6, 0, "Igic2.vxg=03|\t"}},
        {{1, 0, "CONFIG"}, {2, 0, "B12345678"}, {3, 0, "Modelo340"}, {4, 0, "2024"}}},
       "MODELO=Modelo340Igic2.vxg AND TIPO LINEA = CONFIG AND NIF =B12345678 AND EJERCICIO= AND PERIODO=", 1},
      {TipoTabla::Model00,
       {{{2, 0, "B12345678"}, {3, 0, "MODELO303 T1"}, {4, 0, "2024"}, {5, 0, "05"}, {9, 0, "3"}},
        {{2, 0, "B12345678"}, {3, 0, "MODELO390"}, {4, 0, "2024"}, {5, 0, "05"}, {9, 0, "3"}}},
       "NIF =B12345678 AND EJERCICIO =2024 AND PERIODO =05 AND MODELO *MODELO303", 1},
      {TipoTabla::DatCg00, {{{1, 0, "GENERAL"}, {37, 0, "A=1\t"}}, {{1, 0, "OTRA"}}}, "TIPO LINEA=GENERAL", 1},
      {TipoTabla::Siicg, {{{1, 0, "SoloFichero"}}, {{1, 0, "ANULADO"}}}, "CAMPO =solofichero", 1},
      {TipoTabla::Extra,
       {{{1, 0, "03/05/24"}, {3, 0, "10"}, {20, 0, "04/05/24"}}, {{1, 0, "03/05/24"}, {3, 0, "11"}}},
       "fecha = 03/05/24 and asiento =10", 1},
      {TipoTabla::Extra, {{{2, 0, "43000001   "}, {3, 0, "10"}}, {{2, 0, "57000000"}, {3, 0, "10"}}}, "ASIENTO =10", 2},
      {TipoTabla::Extra, {{{2, 0, "43000001   "}, {3, 0, "10"}}, {{2, 0, "57000000"}, {3, 0, "10"}}},
       "cuenta =43000001", 1},
      {TipoTabla::Planc,
       {{{1, 0, "43000001"}, {28, 0, 1}}, {{1, 0, "43000002"}}, {{1, 0, "57000000"}, {28, 0, 1}}},
       "Cuenta LIKE 43* AND CONTADO = 1", 1},
      {TipoTabla::Datos, {{{1, 0, "43000001"}, {3, 0, "B11111111"}}, {{1, 0, "43000002"}}}, "N.I.F. =b11111111", 1},
      {TipoTabla::Datos, {{{1, 0, "43000001"}, {3, 0, "B11111111"}}, {{1, 0, "43000002"}}}, "CUENTA =43000002", 1},
      {TipoTabla::Datgl00, {{{3, 0, "B11111111"}, {82, 0, "NOMBRE COMPLETO SL"}}}, "NIF=B11111111", 1},
  };
  int n = 0;
  for (const auto& c : casos) {
    std::string ruta = carpeta.Unir(std::string("o").append(std::to_string(++n)).append(".vxd"));
    HostTable::Crear(ruta, c.tipo);
    HostTable t;
    ASSERT_TRUE(t.Open(ruta));
    for (const auto& r : c.registros) Anadir(t, r);
    t.SetFilter(c.expresion);
    EXPECT_EQ(t.RecordCount(), c.esperados) << c.expresion;
  }
}

// Índice con nombre descendente de la auditoría: lo más nuevo primero, a igual sello el último.
TEST(HostTableCatalogo, IndiceDescendenteDeLaAuditoria) {
  prueba::CarpetaTemporal carpeta;
  std::string ruta = carpeta.Unir("vxtra01.vxd");
  HostTable::Crear(ruta, TipoTabla::Vxtra);
  HostTable t;
  ASSERT_TRUE(t.Open(ruta));
  // A to D get the values 100, 300, 200 and 300 in field 25. E has the highest value but another
  // table name, so the filter leaves it out.
  const std::pair<const char*, double> registros[] = {{"A", 100}, {"B", 300}, {"C", 200}, {"D", 300}};
  for (auto [texto, sello] : registros)
    Anadir(t, {{1, 0, "05/03/26"}, {3, 0, "VXSII"}, {6, 0, texto}, {25, 0, sello}});
  Anadir(t, {{1, 0, "05/03/26"}, {3, 0, "OTRO"}, {6, 0, "E"}, {25, 0, 400.0}});
  t.SetFilter("Tabla = VXSII and fecha >=01/03/26 and fecha <=31/03/2026");
  t.MoveFirst();
  // The expected D B C A runs down by field 25. Among the two 300s, D, added after B, comes first.
  t.SetIndex("DateTimeStampDESC");
  t.MoveFirst();
  EXPECT_EQ(Recorrer(t, 6), "D B C A");
}

TEST(HostTableFichero, TablaQueFaltaEsErrorEnCadaLlamada) {
  prueba::CarpetaTemporal carpeta;
  std::string ruta = carpeta.Unir("iva0199.vxd");
  HostTable t;
  // Open reports failure only by returning false. The reason comes back as the error of each later
  // call.
  EXPECT_FALSE(t.Open(ruta, ""));
  EXPECT_EQ(t.FileName(), "");
  const std::vector<std::function<void()>> llamadas = {
      [&] { t.MoveFirst(); },       [&] { t.SetFilter("ID SII =X"); }, [&] { t.Eof(); },
      [&] { t.RecordCount(); },     [&] { t.Field(1); },                [&] { t.FieldByName("ID SII"); },
      [&] { t.AddNew(); },          [&] { t.SetIndex("FECHA CONTABLE"); }, [&] { t.FieldCount(); },
      [&] { t.DeleteSelection(); }, [&] { t.MoveNext(); },
  };
  // Every operation, reads as well as writes, throws errTablaNoEncontrada instead of acting on
  // nothing.
  for (size_t i = 0; i < llamadas.size(); ++i)
    EXPECT_EQ(NumeroDeError(llamadas[i]), hosttable::errTablaNoEncontrada) << i;
  EXPECT_FALSE(std::filesystem::exists(ruta));  // Open nunca crea
  t.Close();
  // Close may be called twice. After it, the error becomes errTablaNoAbierta.
  t.Close();
  EXPECT_EQ(NumeroDeError([&] { t.MoveFirst(); }), hosttable::errTablaNoAbierta);

  EXPECT_FALSE(t.Open(carpeta.Unir("no-hay/VXSII01.VXD")));
  // A path whose folder is missing gives errCarpetaNoEncontrada instead.
  EXPECT_EQ(NumeroDeError([&] { t.MoveFirst(); }), hosttable::errCarpetaNoEncontrada);

  std::string basura = carpeta.Unir("datos01.vxd");
  prueba::EscribirFichero(basura, "esto no es una tabla");
  EXPECT_FALSE(t.Open(basura));
  // A file that exists but is not a table gives errFormatoTabla.
  EXPECT_EQ(NumeroDeError([&] { t.RecordCount(); }), hosttable::errFormatoTabla);

  HostTable nunca;
  // An object that was never opened also throws errTablaNoAbierta.
  EXPECT_EQ(NumeroDeError([&] { nunca.Eof(); }), hosttable::errTablaNoAbierta);
}

TEST(HostTableFichero, NombreSinDistinguirMayusculasYBarrasDelOriginal) {
  prueba::CarpetaTemporal carpeta;
  HostTable::Crear(carpeta.Unir("iva0101.vxd"), TipoTabla::Iva01);
  HostTable t;
  // A backslash separator and an upper-case name still find iva0101.vxd. FileName then gives the
  // name as it is on disk.
  EXPECT_TRUE(t.Open(carpeta.Ruta() + "\\IVA0101.VXD", ""));
  EXPECT_EQ(std::filesystem::path(t.FileName()).filename().string(), "iva0101.vxd");
}

TEST_F(HostTableTest, ReindexYMaintainFileLanzanProgress) {
  HostTable t;
  std::vector<int32_t> avances;
  // Conectar returns the id that Desconectar takes later. The handler collects each reported
  // percentage.
  int id = t.Progress.Conectar([&](int32_t p) { avances.push_back(p); });
  EXPECT_EQ(NumeroDeError([&] { t.MaintainFile(); }), hosttable::errTablaNoAbierta);

  ASSERT_TRUE(t.Open(estado));
  // Reindex reports at least 0 and 100 and never goes backwards.
  t.Reindex();
  ASSERT_GE(avances.size(), 2u);
  EXPECT_EQ(avances.front(), 0);
  EXPECT_EQ(avances.back(), 100);
  EXPECT_TRUE(std::is_sorted(avances.begin(), avances.end()));

  avances.clear();
  t.Close();
  t.MaintainFile();  // con el objeto cerrado, sobre la última ruta abierta
  ASSERT_GE(avances.size(), 2u);
  EXPECT_EQ(avances.front(), 0);
  EXPECT_EQ(avances.back(), 100);
  EXPECT_TRUE(std::is_sorted(avances.begin(), avances.end()));

  ASSERT_TRUE(t.Open(estado));
  t.SetFilter("ID =ID2");
  // The data is intact after maintenance and reopening.
  EXPECT_EQ(t.Field(95).ComoTexto(), "INCORRECTO");
  t.Progress.Desconectar(id);
  avances.clear();
  t.Reindex();
  // Once the handler is disconnected, it receives nothing.
  EXPECT_TRUE(avances.empty());
}

// Un Lote confirma junto; sin confirmar se deshace.
TEST_F(HostTableTest, LoteDeEscrituras) {
  HostTable t, otro;
  ASSERT_TRUE(t.Open(estado));
  ASSERT_TRUE(otro.Open(estado));
  {
    HostTable::Lote lote(t);
    for (int i = 0; i < 50; ++i) Anadir(t, {{3, 0, "LOTE"}, {99, 0, std::string("L").append(std::to_string(i))}});
    // Confirmar makes all 50 records visible to another object on the same file.
    lote.Confirmar();
  }
  otro.SetFilter("NOMBRE =LOTE");
  EXPECT_EQ(otro.RecordCount(), 50);
  {
    HostTable::Lote lote(t);
    // Leaving the scope without Confirmar undoes the addition.
    Anadir(t, {{3, 0, "DESHECHO"}});
  }
  otro.SetFilter("NOMBRE =DESHECHO");
  EXPECT_EQ(otro.RecordCount(), 0);
}

// Un lote que ya no cabe en la caché lo dice (quien agrupa confirma entonces y el diario no crece
// más); lo que cabe no, y lo escrito sigue entero al confirmar.
TEST_F(HostTableTest, LoteQueNoCabeEnLaCacheLoDice) {
  HostTable t, otro;
  ASSERT_TRUE(t.Open(estado));
  // Each record carries 3000 bytes, so a Lote soon outgrows the cache.
  const std::string relleno(3000, 'x');
  int escritos = 0;
  {
    HostTable::Lote lote(t);
    // The loop stops at the first Desbordado signal; 60000 only bounds the loop.
    while (escritos < 60000 && !lote.Desbordado()) {
      Anadir(t, {{3, 0, "GRANDE"}, {28, 0, relleno}});
      ++escritos;
    }
    lote.Confirmar();
    // Confirmar clears the overflow state.
    EXPECT_FALSE(lote.Desbordado());
  }
  // The overflow must come neither too early (more than 1000 records) nor never, and every record
  // written is kept.
  EXPECT_GT(escritos, 1000);
  EXPECT_LT(escritos, 60000);
  ASSERT_TRUE(otro.Open(estado));
  otro.SetFilter("NOMBRE =GRANDE");
  EXPECT_EQ(otro.RecordCount(), escritos);
}

// Con la tabla abierta y escrita, Consolidar deja el fichero principal completo para copiarlo.
TEST_F(HostTableTest, ConsolidarDejaElFicheroCompletoParaCopiarlo) {
  HostTable t;
  ASSERT_TRUE(t.Open(estado));
  t.SetFilter("ID =ID1");
  t.Edit();
  t.SetField(93, 0, "CSV-NUEVO");
  t.Update();
  // Called while t is still open and has written. The copied file alone must then open with field
  // 93 updated and a single ID1 record.
  HostTable::Consolidar(estado);
  std::string copia = carpeta.Unir("copia/VXSII01.VXD");
  std::filesystem::create_directories(carpeta.Unir("copia"));
  std::filesystem::copy_file(estado, copia);
  HostTable c;
  ASSERT_TRUE(c.Open(copia));
  c.SetFilter("ID =ID1");
  EXPECT_EQ(c.Field(93).ComoTexto(), "CSV-NUEVO");
  EXPECT_EQ(c.RecordCount(), 1);
}

}  // namespace

// Volver por su número a registros ya recorridos: en el orden dado, sin los borrados desde
// entonces, y editándolos como en cualquier selección.
TEST_F(HostTableTest, SeleccionPorNumeroDeRegistro) {
  HostTable t, borra;
  ASSERT_TRUE(t.Open(libro));
  ASSERT_TRUE(borra.Open(libro));
  t.SetFilter("");
  std::vector<int64_t> numeros;
  // Collects the number of each of the seven lines in natural order, so numeros[i] belongs to line
  // L(i+1).
  for (t.MoveFirst(); !t.Eof(); t.MoveNext()) numeros.push_back(t.RecordId());
  ASSERT_EQ(numeros.size(), 7u);
  // The numbers are all distinct.
  EXPECT_EQ(std::set<int64_t>(numeros.begin(), numeros.end()).size(), 7u);
  EXPECT_EQ(t.RecordId(), 0);  // pasado el final

  borra.SetFilter(Filtro::Campo(12).Igual("L3"));
  borra.DeleteSelection(-1);
  // numeros[2] is L3, deleted just before, so it is skipped. The rest keep the given order, L5
  // before L1.
  t.SelectRecords({numeros[4], numeros[2], numeros[0]});
  EXPECT_EQ(Recorrer(t, 12), "L5 L1");
  t.SelectRecords({numeros[2], numeros[6]});
  // With the first number deleted, the selection starts at L7.
  EXPECT_EQ(t.Field(12).ComoTexto(), "L7");
  EXPECT_EQ(t.RecordId(), numeros[6]);
  t.Edit();
  t.SetField(35, 0, "NUEVO");
  t.Update();
  // Edit and Update keep the record's number.
  EXPECT_EQ(t.RecordId(), numeros[6]);
  borra.SetFilter(Filtro::Campo("ID SII").Igual("NUEVO"));
  EXPECT_EQ(Recorrer(borra, 12), "L7");
  // An empty list gives an empty selection.
  t.SelectRecords({});
  EXPECT_TRUE(t.Eof());
}

// Escribir un campo de un registro por su número, sin seleccionarlo: lo ve otro objeto al momento,
// la selección del que escribe no se mueve y un registro borrado no se escribe.
TEST_F(HostTableTest, EscrituraPorNumeroDeRegistro) {
  HostTable t, otro;
  ASSERT_TRUE(t.Open(libro));
  ASSERT_TRUE(otro.Open(libro));
  t.SetFilter("");
  std::vector<int64_t> numeros;
  for (t.MoveFirst(); !t.Eof(); t.MoveNext()) numeros.push_back(t.RecordId());
  ASSERT_EQ(numeros.size(), 7u);
  t.MoveFirst();
  // Writes field 35 of L4 by its number while t stands on L1. It returns true because the record
  // exists.
  EXPECT_TRUE(t.UpdateRecord(numeros[3], 35, 0, vb::Variant(std::string("POR-NUMERO"))));
  // t's position does not move.
  EXPECT_EQ(t.RecordId(), numeros[0]);
  otro.SetFilter(Filtro::Campo("ID SII").Igual("POR-NUMERO"));
  EXPECT_EQ(Recorrer(otro, 12), "L4");
  otro.SetFilter(Filtro::Campo(12).Igual("L4"));
  otro.DeleteSelection(-1);
  // Once the other object has deleted L4, the same call returns false and writes nothing.
  EXPECT_FALSE(t.UpdateRecord(numeros[3], 35, 0, vb::Variant(std::string("OTRA"))));
}
