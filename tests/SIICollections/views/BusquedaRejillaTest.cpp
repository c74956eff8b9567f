// Búsqueda de la rejilla: comparación con comodines, lista de recientes y búsqueda en las filas
// pendientes.
#include "views/BusquedaRejilla.h"

#include <gtest/gtest.h>

#include "SIICollections/common/PruebaPrograma.h"
#include "common/Programa.h"
#include "hostutilities/HostUtilities.h"
#include "mainwindow/FrmSII.h"
#include "vb/VbError.h"

namespace {

using prueba::PruebaConPrograma;

struct CasoCelda {
  const char* celda;
  const char* texto;
  bool contiene;
};

// Each case expects the pattern anywhere in the trimmed cell, case-insensitively, with ? as one
// character, * as any run, # as one digit and [ ] as a list, range or negated set; for example
// "2026*01" matches "FRA-2026-0001" with * covering "-00".
TEST(CeldaContieneTest, ComodinesYMayusculas) {
  const CasoCelda casos[] = {
      {"xxABCxx", "abc", true},         // contiene, sin distinguir mayúsculas
      {"XABCY", "A?C", true},           // ? es un carácter cualquiera
      {"XACY", "A?C", false},           // ? no es "ninguno"
      {"FRA-2026-0001", "2026*01", true},
      {"FRA-A1", "A#", true},           // # es una cifra
      {"FRA-AB", "A#", false},
      {"SERIE B", "[AB]", true},        // lista
      {"SERIE C", "SERIE [AB]", false},
      {"SERIE C", "SERIE [A-D]", true},  // intervalo
      {"SERIE C", "SERIE [!A-D]", false},  // negación
      {"SERIE X", "SERIE [!A-D]", true},
      {"  abc  ", "abc", true},          // la celda se compara sin los blancos de los extremos
      {" abc ", "  abc  ", false},       // los blancos del texto sí cuentan
      {"cañón", "AÑÓ", true},            // mayúsculas también fuera del ASCII
      {"", "a", false},
      {"B12345678 AND X", " AND ", true},  // " AND " es texto, no un operador
  };
  for (const CasoCelda& c : casos)
    EXPECT_EQ(vistas::CeldaContiene(c.celda, c.texto), c.contiene) << c.celda << " / " << c.texto;
}

// An unclosed "[" makes CeldaContiene throw vb::VbError number 93, while ComprobarPatron accepts a
// stray "]" followed by a closed list.
TEST(CeldaContieneTest, ListaSinCerrarEsError93) {
  try {
    vistas::CeldaContiene("abc", "a[bc");
    FAIL() << "se esperaba el error 93";
  } catch (const vb::VbError& e) {
    EXPECT_EQ(e.Numero(), 93);
  }
  EXPECT_NO_THROW(vistas::ComprobarPatron("a]b[c]"));
}

class BusquedaRejillaTest : public PruebaConPrograma {
protected:
  // Stores the texts in Reciente1, Reciente2 and so on, in the order given, under the search
  // section of the "SII" settings.
  void Recientes(std::initializer_list<const char*> textos) {
    int i = 1;
    for (const char* t : textos) UtilidadesHost().SaveSetting("Reciente" + std::to_string(i++), t, vistas::kSeccionBuscar, "SII");
  }
  // Reads all ten Reciente slots, with "" for an unset one, so a test sees the gaps as well as the
  // entries.
  std::vector<std::string> Huecos() {
    std::vector<std::string> v;
    for (int i = 1; i <= 10; ++i) v.push_back(UtilidadesHost().GetSetting("Reciente" + std::to_string(i), vistas::kSeccionBuscar, "", "SII"));
    return v;
  }
  // Rejilla de pendientes de 5 columnas con las filas dadas (columna 0 incluida).
  void Filas(ventana::FrmSII& v, const std::vector<std::vector<std::string>>& filas) {
    // Row 0 is the header, so the grid has one row more than the data; for example, five data rows
    // give six rows.
    v.FX1.Cols(5);
    v.FX1.Rows(static_cast<int>(filas.size()) + 1);
    for (size_t r = 0; r < filas.size(); ++r)
      for (size_t c = 0; c < filas[r].size(); ++c) v.FX1.TextMatrix(static_cast<int>(r) + 1, static_cast<int>(c), filas[r][c]);
  }
  std::vector<std::string> Columna(ventana::FrmSII& v, int c) {
    std::vector<std::string> col;
    for (int r = 1; r < v.FX1.Rows(); ++r) col.push_back(v.FX1.TextMatrix(r, c));
    return col;
  }
  // Búsqueda aceptada que llega hasta el aviso final.
  void Buscar(ventana::FrmSII& v, const std::string& texto, const std::string& elementosEsperados = "*") {
    Teclear(texto, elementosEsperados);
    ui->EsperarCaja(ui::vbOK, "Búsqueda Finalizada");
    vistas::BuscarEnPendientes(v);
  }
  void Teclear(const std::string& texto, const std::string& elementosEsperados = "*") {
    // Answers the "Buscar" form after checking it has one field, labelled "Buscar", of type 25.
    // When a list is given, it also checks that the field's extra holds the recent searches, such
    // as "previo,". Returning true accepts the form.
    ui->EsperarFormulario([texto, elementosEsperados](ui::Formulario& f) {
      EXPECT_EQ(f.campos.size(), 1u);
      EXPECT_EQ(f.campos[0].etiqueta, "Buscar");
      EXPECT_EQ(f.campos[0].tipo, 25);
      if (elementosEsperados != "*") {
        EXPECT_EQ(f.campos[0].extra, elementosEsperados);
      }
      f.campos[0].valor = texto;
      return true;
    }, "Buscar");
  }
};

// Each case clears the ten slots, writes the earlier list and records the text. The new text goes
// first, an exact earlier copy is dropped and blank slots close up. When all ten are full, the
// last one falls off: 1 to 10 plus "z" gives z, 1 to 9.
TEST_F(BusquedaRejillaTest, RecientesEnCabezaSinRepetirYConDiezComoMaximo) {
  struct Caso {
    std::vector<const char*> antes;
    const char* texto;
    std::vector<std::string> despues;  // los diez huecos
  };
  const Caso casos[] = {
      {{"a", "b", "c"}, "b", {"b", "a", "c", "", "", "", "", "", "", ""}},
      {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, "z", {"z", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
      {{"Abc"}, "abc", {"abc", "Abc", "", "", "", "", "", "", "", ""}},  // distingue mayúsculas
      {{"a", "   ", "c"}, "d", {"d", "a", "c", "", "", "", "", "", "", ""}},  // el hueco en blanco se cierra
      {{"a", "b", "c", "d"}, "c", {"c", "a", "b", "d", "", "", "", "", "", ""}},
  };
  for (const Caso& c : casos) {
    for (int i = 1; i <= 10; ++i) UtilidadesHost().SaveSetting("Reciente" + std::to_string(i), "", vistas::kSeccionBuscar, "SII");
    int i = 1;
    for (const char* t : c.antes) UtilidadesHost().SaveSetting("Reciente" + std::to_string(i++), t, vistas::kSeccionBuscar, "SII");
    vistas::RecordarBusqueda(vistas::CargarRecientes(), c.texto);
    EXPECT_EQ(Huecos(), c.despues) << c.texto;
  }
}

// Elementos puts a comma after each recent search, so "a" and "b,c" give "a,b,c,". With no recent
// searches it is empty.
TEST_F(BusquedaRejillaTest, ElementosDelDialogoConComaFinal) {
  Recientes({"a", "b,c"});
  EXPECT_EQ(vistas::CargarRecientes().Elementos(), "a,b,c,");
  EXPECT_EQ(vistas::BusquedasRecientes{}.Elementos(), "");
}

// Only the row whose columns 1 to 4 contain "abc" is kept. The "abc" in column 0 of the first row
// does not keep that row, and both consecutive rows without it go. The panel then counts one row,
// and "abc" is stored ahead of "previo".
TEST_F(BusquedaRejillaTest, PendientesSoloQuedanLasFilasQueCoinciden) {
  ventana::FrmSII v;
  Filas(v, {{"abc", "x", "y", "z", "w"},          // sólo la columna 0 lo tiene: sale
            {"", "uno", "dos", "tres", "cuatro"},  // dos filas seguidas que salen
            {"", "uno", "dos", "tres", "cuatro"},
            {"", "", "", "", "xxABCxx"},
            {"", "no", "", "", ""}});
  Recientes({"previo"});
  Buscar(v, "abc", "previo,");
  EXPECT_EQ(Columna(v, 4), std::vector<std::string>{"xxABCxx"});
  EXPECT_EQ(v.panel[0], "1 Documentos Pendientes de Enviar");
  EXPECT_EQ(Huecos()[0], "abc");
  EXPECT_EQ(Huecos()[1], "previo");
  EXPECT_TRUE(v.FX1.Redraw);
  EXPECT_FALSE(v.esperando);
}

// When no row matches, only the header row is left and the panel count reads 0.
TEST_F(BusquedaRejillaTest, SinCoincidenciasQuedaLaCabecera) {
  ventana::FrmSII v;
  Filas(v, {{"", "a", "b", "c", "d"}, {"", "e", "f", "g", "h"}});
  Buscar(v, "zz");
  EXPECT_EQ(v.FX1.Rows(), 1);
  EXPECT_EQ(v.panel[0], "0 Documentos Pendientes de Enviar");
}

// " AND " matches only the cell with that literal text, not A and B in separate columns. The "*"
// in "FRA*1" is a wildcard, so it matches "FRA*1" and "FRA-1" but not "OTRA".
TEST_F(BusquedaRejillaTest, AsteriscoYAndSoloEncuentranLoQueDicen) {
  ventana::FrmSII v;
  Filas(v, {{"", "A AND B", "", "", ""}, {"", "A", "", "B", ""}, {"", "FRA*1", "", "", ""}, {"", "FRA-1", "", "", ""}});
  Buscar(v, " AND ");
  EXPECT_EQ(Columna(v, 1), std::vector<std::string>{"A AND B"});

  Filas(v, {{"", "FRA*1", "", "", ""}, {"", "FRA-1", "", "", ""}, {"", "OTRA", "", "", ""}});
  Buscar(v, "FRA*1");  // "*" es comodín: ambas, nada más
  EXPECT_EQ(Columna(v, 1), (std::vector<std::string>{"FRA*1", "FRA-1"}));
}

// With Libroregistro.indice set to 1, a cancelled form and an empty text both leave the three rows
// in place, show no box and store no recent search.
TEST_F(BusquedaRejillaTest, CancelarYTextoVacioFueraDeEmitidasNoCambianNada) {
  ventana::FrmSII v;
  v.Libroregistro.indice = 1;
  Filas(v, {{"", "a", "", "", ""}, {"", "b", "", "", ""}});
  ui->EsperarFormulario([](ui::Formulario&) { return false; }, "Buscar");
  vistas::BuscarEnPendientes(v);
  Teclear("");
  vistas::BuscarEnPendientes(v);
  EXPECT_EQ(v.FX1.Rows(), 3);
  EXPECT_TRUE(ui->cajas.empty());
  EXPECT_EQ(Huecos()[0], "");
}

// "[ab" is an unclosed list, so the search reports error 93 in a critical box and keeps both data
// rows.
TEST_F(BusquedaRejillaTest, PatronMalFormadoSeDiceYNoQuitaFilas) {
  ventana::FrmSII v;
  Filas(v, {{"", "a", "", "", ""}, {"", "b", "", "", ""}});
  Teclear("[ab");
  ui->EsperarCaja(ui::vbOK, "93");
  vistas::BuscarEnPendientes(v);
  EXPECT_EQ(v.FX1.Rows(), 3);
  EXPECT_EQ(ui->cajas.back().icono, ui::vbCritical);
}

}  // namespace
