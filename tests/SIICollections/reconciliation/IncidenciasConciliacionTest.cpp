// Listas de diferencias: el informe de la librería repartido en las dos listas y la comparación
// del libro con la tabla de estado.
#include "reconciliation/IncidenciasConciliacion.h"

#include <array>

#include "SIICollections/common/PruebaPrograma.h"
#include "SIICollections/reconciliation/ConciliacionPrueba.h"
#include "common/Programa.h"
#include "hosttable/HostTable.h"
#include "reconciliation/RegistrosConciliacion.h"
#include "submission/EstadoEnvio.h"
#include "support/Errores.h"
#include "vb/Fecha.h"
#include "vb/Texto.h"

namespace {

using namespace conciliacion;

// Each test starts with company "01" open and two empty lists: libro_ for differences found in the
// ledger and agencia_ for differences on the agency side. Their column layouts come from
// NuevaListaLibro and NuevaListaAgencia.
class IncidenciasConciliacion : public prueba::PruebaConPrograma {
protected:
  void SetUp() override {
    PruebaConPrograma::SetUp();
    AbrirEmpresa("01", "B12345674");
  }
  ListaIncidencias libro_ = NuevaListaLibro();
  ListaIncidencias agencia_ = NuevaListaAgencia();

  // Adds one summary record to the ledger collection through IVAAñadirDetalleCol, passing the
  // trimmed ID. Every record shares the date 10/03/2026, the entry " 10 ", NIF B111 and the name
  // "Cliente ", so the rows the comparison appends show these padded values trimmed.
  static void Resumen(const std::string& id, const std::string& periodo, const std::string& factura) {
    auto r = std::make_shared<IVA01COL>();
    r->IVAIDSIICOL = id;
    r->IVAPRESENTACIONCOL = periodo;
    r->IVAFACTURANOCOL = factura;
    r->IVAFECHACOL = vb::Fecha::Desde(2026, 3, 10);
    r->IVAASIENTODOCCONTABLECOL = " 10 ";
    r->IVANIFCOL = "B111";
    r->IVANOMBRECONTRACOL = "Cliente ";
    r->IVAAñadirDetalleCol(r, vb::Trim(id));
  }
};

TEST_F(IncidenciasConciliacion, ReparteElInformeEnLasDosListas) {
  // Sections are separated by '|': the first gives ledger rows, the second agency rows, and the
  // third is empty here. Fields are tab separated and rows end in CRLF. The first row's eighth
  // field "extra" is beyond the ledger columns and is dropped, and the second row lacks the ID
  // field.
  const std::string informe =
      "10/03/2026\t10\tA 001\tB111\t Cliente \tImporte distinto\tID1\textra\r\n"
      "11/03/2026\t11\tA 002\tB222\tOtro\tNo está en Hacienda\r\n"
      "|"
      "12/03/2026\tA 009\tB333\tTercero\tNo está en el libro\r\n"
      "|";
  DesglosarIncidencias(informe, libro_, agencia_);
  ASSERT_EQ(libro_.filas.size(), 2u);
  // Each row is prefixed with its 1-based counter, and the name field loses its surrounding
  // spaces.
  EXPECT_EQ(libro_.filas[0], (std::vector<std::string>{"1", "10/03/2026", "10", "A 001", "B111", "Cliente",
                                                       "Importe distinto", "ID1"}));
  EXPECT_EQ(libro_.filas[1][0], "2");
  EXPECT_EQ(libro_.filas[1][7], "");  // fila sin identificador
  ASSERT_EQ(agencia_.filas.size(), 1u);
  EXPECT_EQ(agencia_.filas[0],
            (std::vector<std::string>{"1", "12/03/2026", "A 009", "B333", "Tercero", "No está en el libro"}));
}

// A third section, reached after two '|' separators, is only counted: its three CRLF-ended lines
// give 3 in a single message box, and neither list gets a row.
TEST_F(IncidenciasConciliacion, CuentaLosPeriodosDistintosEnUnaCaja) {
  ui->EsperarCaja(ui::vbOK, "Hay 3 Facturas con un periodo en Velmorix diferente al que tienen en Hacienda");
  DesglosarIncidencias("||a\r\nb\r\nc\r\n", libro_, agencia_);
  EXPECT_TRUE(libro_.filas.empty());
  EXPECT_TRUE(agencia_.filas.empty());
  EXPECT_EQ(ui->cajas.at(0).titulo, "VelmorixSII");
}

// An empty report adds nothing. A single section whose row has only two fields still yields one
// ledger row, with the missing columns left empty.
TEST_F(IncidenciasConciliacion, UnInformeVacioOIncompletoNoFalla) {
  DesglosarIncidencias("", libro_, agencia_);
  DesglosarIncidencias("10/03/2026\t10\r\n", libro_, agencia_);  // una sección, fila corta
  ASSERT_EQ(libro_.filas.size(), 1u);
  EXPECT_EQ(libro_.filas[0][2], "10");
  EXPECT_EQ(libro_.filas[0][3], "");
}

// CrearcoleccionVXSII loads the state-table rows of the given book into
// ElPrograma().ColeccionVXSII. ID2 appears twice, once with a trailing space, and only the first
// (period 03) is kept. The RECIBIDAS row is skipped, leaving ID2 and ID5, so the count is 2.
TEST_F(IncidenciasConciliacion, ListaTrasElInformeLasFacturasPresentadasQueNoEstanEnLaTablaDeEstado) {
  prueba::EscribirTablaEstado({{"EMITIDAS", "ID2", "03", "Correcto"},
               {"EMITIDAS", "ID2 ", "04", "Incorrecto"},  // repetido: se queda el primero
               {"RECIBIDAS", "ID3", "03", "Correcto"},    // de otro libro: no cuenta
               {"EMITIDAS", "ID5", "03", "Correcto"}});
  CrearcoleccionVXSII("EMITIDAS");
  ASSERT_EQ(ElPrograma().ColeccionVXSII->Count(), 2);
  const auto& r = static_cast<VXSIICOL&>(*ElPrograma().ColeccionVXSII->Item("ID2").ComoObjeto());
  EXPECT_EQ(r.VXSIIperiodoCol, "03");

  // Antes de cualquier búsqueda con éxito, una candidata también se lista.
  Resumen("ID1", "03", "A 001");
  Resumen("ID2", "03", "A 002");  // en la tabla
  Resumen("ID3", "03", "A 003");  // sólo en la tabla de recibidas
  Resumen("ID4", "", "A 004");    // sin presentar: nunca
  Resumen("", "03", "A 006");     // sin ID: no está
  for (int i = 0; i < 5; ++i) libro_.Añadir(i + 1);
  // The comparison appends one row after the five existing ones for each summary that has a period
  // but whose ID is not in the collection: ID1, ID3 (present only among received rows) and the
  // empty ID, numbered 6 to 8. ID2 is found, and ID4 has no period.
  CompararColeccionIVA01yVXSII(libro_);
  ASSERT_EQ(libro_.filas.size(), 8u);
  EXPECT_EQ(libro_.filas[5],
            (std::vector<std::string>{"6", "10/03/2026", "10", "A 001", "B111", "Cliente",
                                      "La factura está en libro de impuesto con periodo 03 pero no está en el control "
                                      "del VXSII de lo presentado, revisar posibles inversiones del sujeto pasivo sin "
                                      "asginar",
                                      "ID1"}));
  EXPECT_EQ(libro_.filas[6][0], "7");
  EXPECT_EQ(libro_.filas[6][3], "A 003");
  EXPECT_EQ(libro_.filas[7][3], "A 006");
}

// Without a state-table file, the collection load raises error 53 to the caller instead of
// handling it.
TEST_F(IncidenciasConciliacion, SinTablaDeEstadoElErrorLlegaAQuienLlama) {
  EXPECT_EQ(prueba::NumeroError([] { CrearcoleccionVXSII("EMITIDAS"); }), 53);
}

}  // namespace
