// Lectores de los libros del criterio de caja sobre un libro pequeño: qué líneas dan fila, qué
// líneas van al listado de incidencias, las celdas de la fila, el ID SII anotado en el libro, el
// libro de pagos con su contraparte y el adelanto del periodo, y la rejilla llena.
#include <gtest/gtest.h>

#include <array>

#include "LibroRejillaPrueba.h"
#include "otherbooks/LectorCriterioCaja.h"

namespace {

using prueba::LineaRejilla;

class LectorCriterioCaja : public prueba::PruebaLibroRejilla {
protected:
  void Cobros() { otroslibros::LeeCobrosCriterioCaja(*ventana, tipos, "03", "03"); }
  void Pagos() { otroslibros::LeePagosCriterioCaja(*ventana, tipos, "03", "03"); }

  static LineaRejilla Linea(std::string cuenta, std::string factura, std::string asiento) {
    LineaRejilla l;
    l.cuenta = std::move(cuenta);
    l.factura = std::move(factura);
    l.asiento = std::move(asiento);
    return l;
  }
};

TEST_F(LectorCriterioCaja, UnaFilaPorFacturaPendienteConSusImportesYSuMedio) {
  LineaRejilla a = Linea("43000001", "A1", "10");
  LineaRejilla a2 = a;  // segunda línea de la misma factura, a otro tipo
  a2.tipo = "02";
  a2.base = 50;
  a2.cuota = 5;
  a2.total = 55;
  LineaRejilla otraLetra = Linea("40000001", "P1", "11");
  otraLetra.letra = "V";  // un pago: no es de este libro
  LineaRejilla fuera = Linea("43000002", "A2", "12");
  fuera.fechaCobro = "01/04/2025";  // cobrada un día después del periodo
  LineaRejilla excluida = Linea("43000003", "A3", "13");
  excluida.tipo = "09";
  LineaRejilla registrada = Linea("43000004", "A4", "14");
  registrada.idSii = "YA-REGISTRADA";
  // "300" es el final de "4300": no cuenta como tomada.
  LineaRejilla corta = Linea("4300", "A5", "15");
  LineaRejilla corta2 = Linea("300", "A5", "15");
  corta2.nombre = corta.nombre;
  EscribirLibro({a, a2, otraLetra, fuera, excluida, registrada, corta, corta2});
  RegistrarEstado("YA-REGISTRADA");
  tipos.tiposigic(kListaExcluidos).SetSelected(8, true);

  Cobros();
  ASSERT_EQ(ventana->FX1.Rows(), 4);
  EXPECT_EQ(Celda(1, 1), "B12345674");
  EXPECT_EQ(Celda(1, 2), "15/03/25");
  EXPECT_EQ(Celda(1, 4), "10/01/25");
  EXPECT_EQ(Celda(1, 5), "150,00");
  EXPECT_EQ(Celda(1, 6), "26,00");
  EXPECT_EQ(Celda(1, 7), "176,00");
  EXPECT_EQ(Celda(1, 8), "A1");
  EXPECT_EQ(Celda(1, 10), "A0");
  EXPECT_EQ(Celda(1, 11), "03");
  EXPECT_EQ(Celda(1, 14), "01");
  EXPECT_EQ(Celda(1, 20), "02");
  EXPECT_EQ(Celda(1, 30), "1015/03/2543000001B12345674A1");
  EXPECT_EQ(Celda(2, 1) + Celda(2, 8), "B12345674A5");
  EXPECT_EQ(Celda(3, 8), "A5");
  // Cada factura nueva recibe un ID SII en todas sus líneas; la ya registrada conserva el suyo.
  const auto ids = IdsLibro();
  EXPECT_FALSE(ids[0].empty());
  EXPECT_EQ(ids[0], ids[1]);
  EXPECT_EQ(Celda(1, 32), ids[0]);
  EXPECT_TRUE(ids[2].empty());
  EXPECT_TRUE(ids[3].empty());
  EXPECT_EQ(ids[5], "YA-REGISTRADA");
  EXPECT_NE(ids[6], ids[7]);
  EXPECT_TRUE(ui->listados.empty());  // sin incidencias no se imprime nada
}

// Las líneas con datos que la Agencia no admitiría: su incidencia, con fila o sin ella.
TEST_F(LectorCriterioCaja, LasIncidenciasVanAlListadoDosVeces) {
  struct Caso {
    const char* nombre;
    std::function<void(LineaRejilla&)> cambiar;
    const char* incidencia;  // "" sin incidencia
    bool fila;
  };
  const std::vector<Caso> casos = {
      {"sin tipo en el periodo", [](LineaRejilla& l) { l.tipo = ""; l.fechaFactura = "20/03/2025"; },
       "REGISTRO SIN TIPO DE IMPUESTO ASIGNADO", false},
      {"sin tipo fuera del periodo", [](LineaRejilla& l) { l.tipo = "00"; }, "", false},
      {"sin fecha, cuenta numérica", [](LineaRejilla& l) { l.marca = ""; l.fechaFactura = ""; },
       "REGISTRO SIN FECHA", false},
      {"sin fecha, cuenta no numérica",
       [](LineaRejilla& l) { l.marca = ""; l.fechaFactura = ""; l.cuenta = "CLI01"; }, "MULTIPLES ERRORES", false},
      // La agencia la rechazaría: espera a su fecha, sin fila.
      {"fecha futura", [](LineaRejilla& l) { l.fechaFactura = "03/04/2025"; }, "SUPERIOR A LA FECHA ACTUAL", false},
      {"NIF no válido", [](LineaRejilla& l) { l.nif = "B12345675"; }, "EL NIF B12345675 PARECE NO SER VÁLIDO", true},
      {"sin NIF", [](LineaRejilla& l) { l.nif = ""; }, "CAMPO OBLIGATORIO 'NIF',", true},
      {"medio en minúscula", [](LineaRejilla& l) { l.clave = "z"; l.medio = "c"; }, "'MEDIO DE COBRO ASIGNADO'", true},
      {"sin clave Z", [](LineaRejilla& l) { l.clave = "A"; }, "SIN ASIGNAR DATOS NECESARIOS", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    TearDown();
    SetUp();
    LineaRejilla l;
    c.cambiar(l);
    EscribirLibro({l});
    Cobros();
    EXPECT_EQ(ventana->FX1.Rows(), c.fila ? 2 : 1);
    if (*c.incidencia) {
      ASSERT_EQ(ui->listados.size(), 2u);
      EXPECT_EQ(ui->listados[0].titulo, "Revise los errores en los Tipos de Iva");
      EXPECT_NE(Incidencias().find(c.incidencia), std::string::npos) << Incidencias();
    } else {
      EXPECT_TRUE(ui->listados.empty()) << Incidencias();
    }
  }
}

// Sin fecha de cobro la prueba del periodo falla: se avisa y la línea no da fila.
TEST_F(LectorCriterioCaja, SinFechaDeCobroSeAvisaYNoHayFila) {
  LineaRejilla l = Linea("43000001", "A1", "10");
  l.fechaCobro = "";
  EscribirLibro({l, Linea("43000002", "A2", "11")});
  ui->EsperarCaja(ui::vbOK, "");
  Cobros();
  ASSERT_EQ(ventana->FX1.Rows(), 2);
  EXPECT_EQ(Celda(1, 8), "A2");
  EXPECT_TRUE(IdsLibro()[0].empty());
}

TEST_F(LectorCriterioCaja, LaRejillaLlenaDejaElRestoSinIdParaOtraLectura) {
  EscribirLibro({Linea("43000001", "A1", "10"), Linea("43000002", "A2", "11"), Linea("43000003", "A3", "12")});
  ventana->FX1.Rows(3);  // la cabecera y dos filas
  Cobros();
  EXPECT_EQ(ventana->FX1.Rows(), 3);
  const auto ids = IdsLibro();
  EXPECT_FALSE(ids[0].empty());
  EXPECT_FALSE(ids[1].empty());
  EXPECT_TRUE(ids[2].empty());
  EXPECT_NE(Incidencias().find("LA REJILLA ESTÁ LLENA: 1 LÍNEA(S)"), std::string::npos) << Incidencias();
}

TEST_F(LectorCriterioCaja, LosPagosLlevanElTipoYElPaisDeLaContraparte) {
  LineaRejilla espanol = Linea("40000001", "F-1", "20");
  espanol.letra = "V";
  LineaRejilla frances = Linea("40000002", "F-2", "21");
  frances.letra = "X";
  frances.nif = "FR12345678901";
  LineaRejilla sinNif = Linea("40000003", "F-3", "22");
  sinNif.letra = "V";
  sinNif.nif = "";
  LineaRejilla cobro = Linea("43000001", "A1", "23");  // letra W: no es de pagos
  EscribirLibro({espanol, frances, sinNif, cobro});
  EscribirContrapartes({{"40000002", "FOURNISSEUR SARL", "FR12345678901", "", "", "", "FR", "04"}});
  Pagos();
  ASSERT_EQ(ventana->FX1.Rows(), 4);
  EXPECT_EQ(Celda(1, 15), "02");
  EXPECT_EQ(Celda(1, 21), "ES");
  EXPECT_EQ(Celda(2, 15), "04");
  EXPECT_EQ(Celda(2, 21), "FR");
  // Sin NIF: la incidencia y la fila (con lo que dejó la búsqueda anterior).
  EXPECT_EQ(Celda(3, 1), "");
  EXPECT_NE(Incidencias().find("CAMPO OBLIGATORIO 'NIF/ID'"), std::string::npos);
}

// Un pago de febrero leído desde el día 15 de marzo se declara en marzo; antes del 15, en febrero.
TEST_F(LectorCriterioCaja, ElPeriodoDeUnPagoAtrasadoPasaAlMesEnCurso) {
  for (int dia : {14, 15}) {
    SCOPED_TRACE(dia);
    TearDown();
    SetUp();
    reloj->Poner(vb::Fecha::Desde(2025, 3, dia, 9, 0, 0));
    LineaRejilla l = Linea("40000001", "F-1", "20");
    l.letra = "V";
    l.fechaFactura = "01/02/2025";
    l.fechaContable = "20/02/2025";
    l.fechaCobro = "10/03/2025";
    EscribirLibro({l});
    Pagos();
    ASSERT_EQ(ventana->FX1.Rows(), 2);
    EXPECT_EQ(Celda(1, 11), dia == 15 ? "03" : "02");
    EXPECT_EQ(Celda(1, 0), dia == 15 ? "03" : "");
  }
}

// El número de la fila es el que lleva la factura presentada, para que la agencia encuentre la
// factura del cobro o pago: el de emitidas en los cobros (serie, blanco y número extendido), el de
// recibidas en los pagos (serie, blanco y el extendido sólo si pasa de 16 caracteres).
TEST_F(LectorCriterioCaja, ElNumeroEsElDeLaFacturaPresentada) {
  struct Caso {
    const char* letra;
    const char* serie;
    const char* factura;
    const char* extendida;
    const char* numero;
  };
  const Caso casos[] = {
      {"W", "A", "A000010", "2026-000010", "A 2026-000010"},
      {"W", "", "A1", "", "A1"},
      {"W", "", "A1", "2026-1", "2026-1"},
      {"V", "B", "123", "", "B 123"},
      {"V", "", "FV030/0001", "FV030/0001", "FV030/0001"},
      {"V", "S", "77", "12345678901234567", "S 12345678901234567"},
      {"V", "S", "77", "1234567890123456", "S 77"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.letra) + " " + c.serie + "/" + c.factura + "/" + c.extendida);
    TearDown();
    SetUp();
    LineaRejilla l = Linea("43000001", c.factura, "10");
    l.letra = c.letra;
    l.serie = c.serie;
    l.extendida = c.extendida;
    EscribirLibro({l});
    if (std::string(c.letra) == "W") Cobros();
    else Pagos();
    ASSERT_EQ(ventana->FX1.Rows(), 2);
    EXPECT_EQ(Celda(1, 8), c.numero);
    EXPECT_EQ(Celda(1, 9), c.serie);
  }
}

}  // namespace

// Dos facturas de un mismo asiento, cuenta y NIF: cada una su ID SII, en sus líneas y sólo en
// ellas; un ID que ya tiene una línea del asiento no se pisa.
class DosFacturasDeUnAsiento : public LectorCriterioCaja {
protected:
  // A1 en dos líneas, A2 cobrada en esa fecha y A3, ya con su ID, en el mismo asiento.
  void Escribir(const std::string& cobroA2) {
    LineaRejilla a1 = Linea("43000001", "A1", "10");
    LineaRejilla a1b = a1;
    a1b.tipo = "02";
    LineaRejilla a2 = Linea("43000001", "A2", "10");
    a2.base = 300;
    a2.cuota = 63;
    a2.total = 363;
    a2.fechaCobro = cobroA2;
    LineaRejilla a3 = Linea("43000001", "A3", "10");
    a3.idSii = "ID-DE-OTRA";
    a3.marca = "";
    EscribirLibro({a1, a1b, a2, a3});
  }
};

TEST_F(DosFacturasDeUnAsiento, CobradasElMismoMesDanDosFilasConDosIds) {
  Escribir("20/03/2025");
  Cobros();
  ASSERT_EQ(ventana->FX1.Rows(), 3);
  const auto ids = IdsLibro();
  ASSERT_FALSE(ids[0].empty());
  EXPECT_EQ(ids[1], ids[0]);
  EXPECT_FALSE(ids[2].empty());
  EXPECT_NE(ids[2], ids[0]);
  EXPECT_EQ(ids[3], "ID-DE-OTRA");
  EXPECT_EQ(Celda(1, 8) + " " + Celda(1, 7) + " " + Celda(1, 32), "A1 242,00 " + ids[0]);
  EXPECT_EQ(Celda(2, 8) + " " + Celda(2, 7) + " " + Celda(2, 32), "A2 363,00 " + ids[2]);
}

// Cobrada un mes después: tras registrar la primera, la lectura de ese mes da la segunda con un
// ID suyo (antes quedaba con el de la primera, ya registrado, y no se presentaba nunca).
TEST_F(DosFacturasDeUnAsiento, CobradaOtroMesSiguePendienteTrasRegistrarLaPrimera) {
  Escribir("20/04/2025");
  Cobros();
  ASSERT_EQ(ventana->FX1.Rows(), 2);
  auto ids = IdsLibro();
  ASSERT_FALSE(ids[0].empty());
  EXPECT_EQ(ids[1], ids[0]);
  EXPECT_TRUE(ids[2].empty());
  EXPECT_EQ(ids[3], "ID-DE-OTRA");
  RegistrarEstado(ids[0]);
  ventana->FX1.Rows(7800);
  ventana->Text1 = {"01/04/2025", "30/04/2025"};
  otroslibros::LeeCobrosCriterioCaja(*ventana, tipos, "04", "04");
  ASSERT_EQ(ventana->FX1.Rows(), 2);
  ids = IdsLibro();
  EXPECT_FALSE(ids[2].empty());
  EXPECT_NE(ids[2], ids[0]);
  EXPECT_EQ(ids[1], ids[0]);
  EXPECT_EQ(Celda(1, 8) + " " + Celda(1, 7) + " " + Celda(1, 32), "A2 363,00 " + ids[2]);
}

// Un ID por factura, en todas sus líneas. Cada caso: las líneas (una factura por número), los
// registros de estado (id, NIF y número) y lo que queda: las filas (números) y los ID de cada línea, donde
// "*" es uno nuevo.
TEST_F(LectorCriterioCaja, UnIdPorFacturaEnTodasSusLineas) {
  struct Caso {
    const char* nombre;
    std::vector<std::pair<std::string, std::string>> lineas;  // número e ID de cada línea (asiento 10)
    std::vector<std::array<std::string, 3>> estados;  // id, NIF y número
    std::vector<std::string> filas;
    std::vector<std::string> ids;
  };
  const std::string otroNif = "B99999998";
  const std::vector<Caso> casos = {
      {"su ID es de otra factura del mismo cliente: estrena uno y se presenta", {{"A1", "OTRA"}},
       {{"OTRA", LineaRejilla().nif, "A9"}}, {"A1"}, {"*"}},
      {"registrada con un ID viejo en su segunda línea: lo cambia por el suyo y no da fila",
       {{"A1", "REG"}, {"A1", "VIEJO"}}, {{"REG", LineaRejilla().nif, "A1"}}, {}, {"REG", "REG"}},
      {"el ID viejo delante: sigue siendo la registrada",
       {{"A1", "VIEJO"}, {"A1", "REG"}}, {{"REG", LineaRejilla().nif, "A1"}}, {}, {"REG", "REG"}},
      {"pendiente con un ID en una línea: lo llevan todas", {{"A1", ""}, {"A1", "SUYO"}}, {}, {"A1"}, {"SUYO", "SUYO"}},
      {"copiada con el ID de una registrada: estrena uno y se presenta",
       {{"A1", "REG"}, {"A2", "REG"}}, {{"REG", LineaRejilla().nif, "A1"}}, {"A2"}, {"REG", "*"}},
      {"copiada sin registro: la primera lo conserva", {{"A1", "COP"}, {"A2", "COP"}}, {}, {"A1", "A2"}, {"COP", "*"}},
      {"su ID es de otra factura: estrena uno y se presenta", {{"A1", "AJENO"}}, {{"AJENO", otroNif, "Z 999"}}, {"A1"}, {"*"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    TearDown();
    SetUp();
    std::vector<LineaRejilla> lineas;
    for (const auto& [numero, id] : c.lineas) {
      LineaRejilla l = Linea("43000001", numero, "10");
      l.idSii = id;
      lineas.push_back(l);
    }
    EscribirLibro(lineas);
    for (const auto& [id, nif, numero] : c.estados) RegistrarEstado(id, nif, numero);
    Cobros();
    std::vector<std::string> filas;
    for (int f = 1; f < ventana->FX1.Rows(); ++f) filas.push_back(Celda(f, 8));
    EXPECT_EQ(filas, c.filas);
    const auto ids = IdsLibro();
    ASSERT_EQ(ids.size(), c.ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
      if (c.ids[i] == "*") {
        EXPECT_FALSE(ids[i].empty()) << i;
        for (const auto& [numero, id] : c.lineas) EXPECT_NE(ids[i], id) << i;
      } else {
        EXPECT_EQ(ids[i], c.ids[i]) << i;
      }
    }
    // Cada fila lleva el ID de las líneas de su factura.
    for (int f = 1; f < ventana->FX1.Rows(); ++f)
      for (size_t i = 0; i < c.lineas.size(); ++i)
        if (c.lineas[i].first == Celda(f, 8)) EXPECT_EQ(Celda(f, 32), ids[i]);
  }
}
