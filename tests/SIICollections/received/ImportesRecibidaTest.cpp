// Importes de una recibida sobre sus líneas del libro: suma por letra y marca, prorrata, impuestos
// especiales, AIEM en su columna sólo en la disposición de IGIC, y la búsqueda de las líneas.
#include "received/ImportesRecibida.h"

#include <gtest/gtest.h>

#include "SIICollections/received/LecturaRecibidasPrueba.h"

namespace {

using namespace libroiva;
using prueba::LineaIva;
using prueba::Recibida;

class ImportesRecibida : public prueba::PruebaRecibidas {
protected:
  // Lee las líneas como de una empresa de IGIC: las de letra S pasan a T.
  void Igic(std::vector<LineaIva> lineas) {
    ElPrograma().EsEmpresaIVA = false;
    ElPrograma().RegimenSeleccionado = 2;
    for (LineaIva& l : lineas)
      if (l.campos[{kLetra, 0}].ComoTexto() == "S") l.Con(kLetra, "T");
    Leer(lineas);
  }
};

TEST_F(ImportesRecibida, RectificativasRestanYLasExcluidasNoSuman) {
  tipos.tiposigic(kListaExcluidos).SetSelected(IndiceTipoImpuesto("09") - 1, true);
  Marca("08", "ND");
  Leer({
      Recibida("F").Con(kLetra, "S"),
      Recibida("F").Con(kLetra, "G").Con(kTipoImpuesto, "08").Con(kBase, 40.0).Con(kCuota, 8.4).Con(kTotal, 48.4),
      Recibida("F").Con(kTipoImpuesto, "09").Con(kBase, 1000.0).Con(kCuota, 210.0),
      Recibida("F").Con(kLetra, "R").Con(kTipoImpuesto, "02").Con(kBase, 1000.0),  // emitida: no suma
  });
  ASSERT_EQ(Filas(), 1);
  EXPECT_EQ(C(1, 5), "60,00");
  EXPECT_EQ(C(1, 6), "12,60");
  EXPECT_EQ(C(1, 7), "72,60");
  EXPECT_EQ(C(1, 35), "-8,40");
}

// Una línea sin letra entre las de la factura suma como las demás, igual que en el mensaje: la
// rejilla y el desglose enviado dicen lo mismo (150,00 y 31,50, total 181,50).
TEST_F(ImportesRecibida, LaLineaSinLetraSumaComoEnElMensaje) {
  Leer({Recibida("F").Con(kLetra, "S"),
        Recibida("F").Con(kLetra, "").Con(kBase, 50.0).Con(kCuota, 10.5).Con(kTotal, 60.5)});
  ASSERT_EQ(Filas(), 1);
  EXPECT_EQ(C(1, 5), "150,00");
  EXPECT_EQ(C(1, 6), "31,50");
  EXPECT_EQ(C(1, 7), "181,50");
}

TEST_F(ImportesRecibida, ProrrataYRecargosDeIgicYElTotalDeLaFila) {
  Disponer(44, 10);
  Igic({Recibida("F").Con(kBase, 100.0).Con(kCuota, 7.0).Con(kCuotaProrrata, 3.0)
            .Con(kGrupo, kPorcentajeReagyp, 12.0).Con(kGrupo, kImporteReagyp, 2.0)
            .Con(kGrupo, kRecargoMinorista, 1.5),
        Recibida("F").Con(kLetra, "A").Con(kTipoImpuesto, "02").Con(kCuota, 5.0)});
  ASSERT_EQ(Filas(), 1);
  EXPECT_EQ(C(1, 35), "4,00");
  EXPECT_EQ(C(1, 6), "9,00");      // cuota + REAGYP
  EXPECT_EQ(C(1, 7), "115,50");    // base + cuota + REAGYP + AIEM + recargo minorista
  EXPECT_EQ(C(1, 38), "5,00");
}

TEST_F(ImportesRecibida, LaProrrataDeUnaLineaDeIvaNoCuenta) {
  Leer({Recibida("F").Con(kCuota, 7.0).Con(kCuotaProrrata, 3.0)});
  EXPECT_EQ(C(1, 35), "0,00");
}

// El AIEM y el impuesto especial sólo tienen columnas en la disposición de IGIC: en la de 37
// columnas no se escriben ni dan errores de rejilla, y el total de la fila sí lleva el AIEM.
TEST_F(ImportesRecibida, ElAiemSinSusColumnasNoSeEscribeFueraDeLaRejilla) {
  Leer({Recibida("F"), Recibida("F").Con(kLetra, "A").Con(kTipoImpuesto, "02").Con(kCuota, 5.0)});
  ASSERT_EQ(Filas(), 1);
  EXPECT_EQ(v.rejilla.Cols(), 37);
  EXPECT_EQ(C(1, 7), "126,00");
  EXPECT_EQ(Lista(0), "");
}

TEST_F(ImportesRecibida, ImpuestosEspecialesPorMarca) {
  Disponer(44, 10);
  struct Caso {
    const char* marca;
    const char* clase;
    double iiee;  // campo 42
    const char* c39;
    const char* c40;
    const char* c41;
    const char* c42;
    bool aviso;
  };
  const Caso casos[] = {
      {"TE", "", 0, "01", "S", "N", "7,00", false},  // TE toma la cuota de la línea
      {"tn", "", 3, "01", "N", "N", "3,00", false},
      {"CE", "", 3, "02", "S", "N", "3,00", false},
      {"RN", "RS", 0, "03", "N", "S", "0,00", false},
      {"RN", "rs", 3, "03", "N", "S", "3,00", true},
      // Cuotas en régimen suspensivo de menos de un euro y de más: el aviso no se pierde.
      {"RN", "RS", 0.5, "03", "N", "S", "0,50", true},
      {"RE", "RS", 1.5, "03", "S", "S", "1,50", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.marca) + "/" + c.clase);
    ElPrograma().LecturaColeccionRecibidas = 1;
    Disponer(44, 10);
    Marca("05", c.marca, c.clase);
    Igic({Recibida("F").Con(kTipoImpuesto, "05").Con(kBase, 100.0).Con(kCuota, 7.0).Con(kCuotaIiee, c.iiee)});
    ASSERT_EQ(Filas(), 1);
    EXPECT_EQ(C(1, 39), c.c39);
    EXPECT_EQ(C(1, 40), c.c40);
    EXPECT_EQ(C(1, 41), c.c41);
    EXPECT_EQ(C(1, 42), c.c42);
    EXPECT_EQ(C(1, 5), "100,00");  // la base se suma también
    EXPECT_EQ(Mensajes(2), c.aviso ? std::vector<std::string>{"AVISO: FACTURA CON IIEE EN REGIMEN SUSPENSIVO CON "
                                                              "CUOTA. SE PRESENTA A CERO LA CUOTA"}
                                   : std::vector<std::string>{});
  }
}

// Una línea "I" deja S2 en la columna 17 y una línea normal posterior la pasa a S3: el orden de
// las líneas de la factura decide (la clasificación respeta después el S3).
TEST_F(ImportesRecibida, LaLineaIDejaS2OS3SegunElOrden) {
  Marca("04", "I");
  ElPrograma().EsEmpresaIVA = false;
  for (bool primeroI : {true, false}) {
    SCOPED_TRACE(primeroI ? "I y normal" : "normal e I");
    LineaIva i = Recibida("F").Con(kTipoImpuesto, "04").Con(kLetra, "T");
    LineaIva normal = Recibida("F").Con(kLetra, "T");
    EscribirLibro(primeroI ? std::vector<LineaIva>{i, normal} : std::vector<LineaIva>{normal, i});
    v.rejilla.Clear();
    lectura = std::make_unique<recibidas::LecturaRecibidas>(v, tipos, "03", "03", false);
    lectura->FicheroLibroIVA.Open(libro);
    lectura->FicheroLibroIVA2.Open(libro);
    lectura->FicheroLibroIVA.MoveFirst();
    lectura->fechaPeriodo = "10/03/26";
    recibidas::ImportesFacturaRecibida(*lectura);
    EXPECT_EQ(C(1, 17), primeroI ? "S3" : "S2");
  }
}

TEST_F(ImportesRecibida, LimpiarImportesFila) {
  recibidas::LecturaRecibidas l(v, tipos, "03", "03", false);
  for (int c : {6, 16, 17, 18}) v.rejilla.TextMatrix(1, c, "x");
  recibidas::LimpiarImportesFila(l, "N1");
  EXPECT_EQ(C(1, 16), "N1");
  EXPECT_EQ(C(1, 17), "");
  EXPECT_EQ(C(1, 18), "");
  EXPECT_EQ(C(1, 6), "0,00");
}

}  // namespace
