// Clasificación de recibidas por clave de operación: la tabla de casos (tipo de factura, tipo de
// rectificación y claves de cada clave) y los casos con reglas propias: rectificativas, importación,
// documentos, regímenes forzados, exentas y no sujetas, con sus incidencias.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "common/Programa.h"
#include "received/ClavesOperacionRecibidas.h"
#include "SIICollections/received/RecibidasPrueba.h"

namespace {

using namespace recibidas;
constexpr const char* X = "xx";  // lo que la celda tenía antes de clasificar
const std::string kIdentificacion = "40000001\tPROVEEDOR UNO SL\t10/03/26\t7\t12\t";

class ClavesOperacion : public prueba::PruebaClavesRecibidas {
protected:
  void SetUp() override {
    PruebaClavesRecibidas::SetUp();
    Tipo(3, "");
    Libro(prueba::LineaRecibidaLibro{});
    Preparar();
  }
  // Fila como la deja la lectura antes de la clasificación.
  void Preparar() {
    for (int c = 0; c < 37; ++c) rejilla.TextMatrix(fila, c, X);
    rejilla.TextMatrix(fila, 1, ElPrograma().NifEmpresa);
    rejilla.TextMatrix(fila, 5, "100,00");
    rejilla.TextMatrix(fila, 6, "21,00");
    rejilla.TextMatrix(fila, 7, "121,00");
    for (auto& l : listas) l.Clear();
    fallos.clear();
  }
  // Clasifica la línea con esa clave, ajustada antes por quien llama.
  void Clasificar(const std::string& clave, const std::function<void(LineaRecibida&)>& ajustar = {}) {
    LineaRecibida l = Linea(clave);
    if (ajustar) ajustar(l);
    ClasificarClaveOperacion(l);
  }
};

TEST_F(ClavesOperacion, CasoDeCadaClaveEnSuOrden) {
  EXPECT_EQ(CasoDeClave(""), 1);
  EXPECT_EQ(CasoDeClave("JA"), 1);
  EXPECT_EQ(CasoDeClave("D"), 7);
  EXPECT_EQ(CasoDeClave("KS"), 18);
  EXPECT_EQ(CasoDeClave("X5"), 40);
  EXPECT_EQ(CasoDeClave("Y1"), 42);
  EXPECT_EQ(CasoDeClave("ks"), 43);  // distingue mayúsculas
  EXPECT_EQ(CasoDeClave("ZZ"), 43);
}

struct CasoClave {
  const char* clave;
  const char* c12;
  const char* c13;
  const char* c14;
  const char* c33;
  const char* c34;
};

// Empresa de IVA sin regímenes especiales, letra "S", tipo sin marca, sin cuentas de contado.
TEST_F(ClavesOperacion, TablaDeCasosEnEmpresaDeIva) {
  const CasoClave casos[] = {
      {"", "F1", X, "01", X, X},       {"  ", "F1", X, "01", X, X},     {"0", "F1", X, "01", X, X},
      {"JA", "F1", X, "01", X, X},     {"A", "F4", X, "01", X, X},      {"C", "F4", X, "01", X, X},
      {"D1", "R1", "I", "01", X, X},   {"D2", "R2", "I", "01", X, X},   {"D3", "R3", "I", "01", X, X},
      {"D4", "R4", "I", "01", X, X},   {"D5", "R5", "I", "01", X, X},   {"E", "F1", X, X, X, X},
      {"ED", "F5", X, "01", X, X},     {"EM", "24", X, "01", X, X},     {"EJ", "F6", X, "13", X, X},
      {"ER", "F6", X, "02", X, X},     {"F", "F1", X, "05", X, X},      {"G", "F1", X, "06", X, X},
      {"H", "F1", X, "04", X, X},      {"I", "F1", X, "01", X, X},      {"J", "F2", X, "01", X, X},
      {"K", "R4", "I", "01", X, X},    {"KS", "R4", "S", "01", X, X},   {"L", "F1", X, "01", X, X},
      {"LP", "F1", X, "01", X, X},     {"M", "F1", X, "01", X, X},      {"N", "F1", X, "01", X, X},
      {"ND", "F1", X, "01", X, X},     {"O", "F3", X, "01", X, X},      {"OT", "F1", X, "01", X, X},
      {"P", "F1", X, "09", X, X},      {"PS", "F1", X, "09", X, X},     {"Q", "F1", X, "03", X, X},
      {"R", "F1", X, "12", X, X},      {"RG", "F1", X, "01", X, X},     {"RI", "F1", X, "01", X, "RI"},
      {"S", "F1", X, "01", X, X},      {"S1", "R1", "S", "01", X, X},   {"S2", "R2", "S", "01", X, X},
      {"S3", "R3", "S", "01", X, X},   {"S4", "R4", "S", "01", X, X},   {"S5", "R5", "S", "01", X, X},
      {"T", "F1", X, "01", X, X},      {"TS", "F1", X, "15", X, X},     {"U", "F1", X, "01", X, X},
      {"V", "F1", X, "05", X, X},      {"W", "F1", X, "08", "01", X},   {"X0", "F1", X, "01", X, X},
      {"Y", "F1", X, "01", X, X},      {"Y1", "F1", X, "01", X, X},     {"ks", "F1", X, "01", X, X},
  };
  for (const CasoClave& c : casos) {
    Preparar();
    Clasificar(c.clave);
    const std::string e = std::string("clave '") + c.clave + "'";
    EXPECT_EQ(C(12), c.c12) << e;
    EXPECT_EQ(C(13), c.c13) << e;
    EXPECT_EQ(C(14), c.c14) << e;
    EXPECT_EQ(C(33), c.c33) << e;
    EXPECT_EQ(C(34), c.c34) << e;
    EXPECT_TRUE(fallos.empty()) << e;
  }
}

TEST_F(ClavesOperacion, MarcasEImportesDeLosCasos) {
  Clasificar("JA");
  EXPECT_EQ(C(18), "JA");
  Preparar();
  Clasificar("0");
  EXPECT_EQ(C(18), X);
  Preparar();
  Clasificar("EJ");
  EXPECT_EQ(C(6), "0,00");
  Preparar();
  Clasificar("I");
  EXPECT_EQ(C(17), "S2");
  Preparar();
  rejilla.TextMatrix(fila, 17, "S3");
  Clasificar("I");
  EXPECT_EQ(C(17), "S3");
  Preparar();
  Clasificar("ND", [&](LineaRecibida& l) { l.totales.noDeducible = 1234.5; });
  EXPECT_EQ(C(35), "1.234,50");
  Preparar();
  Clasificar("RI");
  EXPECT_EQ(C(34), "RI");
}

TEST_F(ClavesOperacion, IncidenciasConLaIdentificacionDeLaLinea) {
  struct Caso {
    const char* clave;
    int lista;
    const char* mensaje;
  };
  const Caso casos[] = {
      {"E", kErrores,
       "ERROR: LA CLAVE E DE EXPORTACIÓN NO ESTÁ CONTEMPLADA EN LAS FACTURAS RECIBIDAS, SE PRESENTARÁ COMO FACTURA "
       "NORMAL"},
      {"EM", kErrores,
       "ERROR: EL LIBRO DE REGISTRO DE IVA TIENE ASIGNADO EL TIPO RM DE RECARGO MINORISTA CUANDO ESTE ES SÓLO "
       "APLICABLE AL IGIC"},
      {"M", kAvisos, "AVISO: REGISTRO CON CLAVE 'M' EXCLUSIVA DE EMITIDAS/COBRO POR TERCEROS EN RECIBIDAS"},
      {"OT", kErrores, "ERROR: LA CLAVE OT ES EXCLUSIVA DE EMITIDAS, SE HA CLASIFICADO COMO RECIBIDA NORMAL"},
      {"T", kErrores,
       "ERROR: REGISTRO CON CLAVE 'T' EXCLUSIVA DE EMITIDAS/COBRO POR TERCEROS EN RECIBIDAS, SE HA CLASIFICADO COMO "
       "FACTURA NORMAL"},
      {"X7", kGraves, "ERROR GRAVE: LA CLAVE X7 ES EXCLUSIVA AL RÉGIMEN DE IGIC"},
      {"X8", kGraves, "ERROR GRAVVE: LA CLAVE X8 ES EXCLUSIVA AL RÉGIMEN DE IGIC"},
  };
  for (const Caso& c : casos) {
    Preparar();
    Clasificar(c.clave);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(Lista(i), i == c.lista ? kIdentificacion + c.mensaje + "\r\n" : "") << c.clave << " lista " << i;
  }
  // Sin incidencias: las claves normales.
  Preparar();
  Clasificar("N");
  EXPECT_EQ(Lista(0) + Lista(1) + Lista(2), "");
}

TEST_F(ClavesOperacion, VentaAlContadoPasaAR5) {
  ElPrograma().ListaCuentasContado = "43000001,(40000001)";
  for (const char* clave : {"D1", "D2", "K", "KS", "S1", "S4"}) {
    Preparar();
    Clasificar(clave);
    EXPECT_EQ(C(12), "R5") << clave;
  }
  // La cuenta va dentro de otra de la lista, o no está: no es de contado.
  for (const char* lista : {"43000001", "43000001,1400000012"}) {
    ElPrograma().ListaCuentasContado = lista;
    Preparar();
    Clasificar("S4");
    EXPECT_EQ(C(12), "R4") << lista;
  }
  // Cada elemento se compara entero: ni una cuenta vacía ni una parte de un elemento lo son.
  struct Caso {
    const char* lista;
    const char* cuenta;
    bool contado;
  } casos[] = {
      {"43000001", " ", false}, {"43000001", "", false}, {"", "", false},
      {"43000001,1400000012", "40000001", false}, {"43000001, 40000001 ", "40000001", true},
  };
  for (const Caso& c : casos) {
    ElPrograma().ListaCuentasContado = c.lista;
    EXPECT_EQ(CuentaContadoRecibida(c.cuenta), c.contado) << "'" << c.lista << "' '" << c.cuenta << "'";
  }
  ElPrograma().ListaCuentasContado.clear();
}

TEST_F(ClavesOperacion, RectificativaPorDiferenciasConClaveP) {
  // La "09" de una clave que era P la pisa el clasificador en D1, y se queda en D y D5... salvo
  // que D5 también pase por él.
  Clasificar("D1", [&](LineaRecibida& l) { l.ClaveEraP = true; });
  EXPECT_EQ(C(14), "01");
  Preparar();
  Tipo(3, "P");
  Clasificar("D1", [&](LineaRecibida& l) { l.ClaveEraP = true; });
  EXPECT_EQ(C(14), "09") << "con la marca P el clasificador no escribe";
  Preparar();
  Tipo(3, "");
  Clasificar("D", [&](LineaRecibida& l) { l.ClaveEraP = true; });
  EXPECT_EQ(C(14), "09");
}

TEST_F(ClavesOperacion, RectificativaSinTipoPorLaMarcaYLaClase) {
  const std::string aviso =
      kIdentificacion +
      "AVISO: FACTURA EN LIBRO RECTIFICATIVAS SIN CLAVE RECT. SE CONSIDERARÁ RECTIFICATIVA POR DIFERENCIAS I\r\n";
  // Marca I, clase que no es de sustitución.
  Tipo(3, "I", "D1");
  Clasificar("D");
  EXPECT_EQ(C(12), "R1");
  EXPECT_EQ(C(13), "I");
  EXPECT_EQ(C(17), "S2");
  EXPECT_EQ(Lista(kAvisos), aviso);
  // Clase de sustitución y otra marca.
  Preparar();
  Tipo(3, "", "s1");
  Clasificar("D");
  EXPECT_EQ(C(12), "R4");
  EXPECT_EQ(C(13), "S");
  EXPECT_EQ(Lista(kAvisos), "");
  // X5 en IGIC: exenta E5 con claves 01 y 17.
  Preparar();
  ElPrograma().EsEmpresaIVA = false;
  ElPrograma().RegimenSeleccionado = 2;
  Tipo(3, "X5", "");
  Clasificar("D");
  EXPECT_EQ(C(12), "R4");
  EXPECT_EQ(C(13), "I");
  EXPECT_EQ(Lista(kAvisos), aviso);
  EXPECT_EQ(C(16), "");
  EXPECT_EQ(C(17), "");
  EXPECT_EQ(C(18), "E5");
  EXPECT_EQ(C(14), "01");
  EXPECT_EQ(C(33), "17");
  EXPECT_EQ(C(34), "");
  // Marca ER: REAGYP; OB: 09; una clave que era R: arrendamiento.
  Preparar();
  ElPrograma().EsEmpresaIVA = true;
  Tipo(3, "er", "S");
  Clasificar("D");
  EXPECT_EQ(C(14), "02");
  Preparar();
  Tipo(3, "OB", "S");
  Clasificar("D");
  EXPECT_EQ(C(14), "09");
  Preparar();
  Tipo(3, "", "S");
  Clasificar("D", [&](LineaRecibida& l) { l.ClaveEraR = true; });
  EXPECT_EQ(C(14), "12");
}

TEST_F(ClavesOperacion, ImportacionNifYRecargoMinorista) {
  const std::string grave =
      kIdentificacion +
      "ERROR GRAVE: EL NIF DEL REGISTRO DEBE COINCIDIR CON EL NIF DEL PRESENTADOR CUANDO ES UNA IMPORTACIÓN "
      "DECLARADA, AEAT DENEGARÁ EL REGISTRO\r\n";
  // NIF de otro: grave; la columna 29 sólo en desatendido.
  rejilla.TextMatrix(fila, 1, "b12345678");
  Clasificar("EI");
  EXPECT_EQ(Lista(kGraves), grave);
  EXPECT_EQ(C(29), X);
  Preparar();
  rejilla.TextMatrix(fila, 1, "B99999999");
  ElPrograma().ModoAutomatico = true;
  Clasificar("EM");
  EXPECT_EQ(Lista(kGraves), grave);
  EXPECT_EQ(C(29), "ERROR");
  ElPrograma().ModoAutomatico = false;

  // Recargo minorista en un libro de IVA: error; a cero, nada.
  libro.Close();
  libro2.Close();
  std::filesystem::remove(ElPrograma().CarpetaDatos + "iva0101.vxd");
  prueba::LineaRecibidaLibro linea;
  linea.recargoMinorista = 5;
  linea.letra = "T";
  Libro(linea);
  Preparar();
  Clasificar("EI");
  EXPECT_EQ(Lista(kErrores),
            kIdentificacion +
                "ERROR: EL LIBRO DE REGISTRO DE IVA TIENE RELLENO EL CAMPO DE RECARGO MINORISTA CUANDO ESTE ES SÓLO "
                "APLICABLE AL IGIC\r\n");
  // Con recargo y letra de IGIC: "01" y "15" (la letra T en IVA da "08" antes).
  EXPECT_EQ(C(14), "01");
  EXPECT_EQ(C(33), "15");

  // IGIC: "ED" con 01 y sin adicional se queda; "RD" igual pasa a 01/15.
  ElPrograma().EsEmpresaIVA = false;
  ElPrograma().RegimenSeleccionado = 2;
  Preparar();
  Clasificar("ED");
  EXPECT_EQ(C(14), "01");
  EXPECT_EQ(C(33), "15");  // la adicional no estaba vacía: con recargo y letra de IGIC, 01/15
  Preparar();
  rejilla.TextMatrix(fila, 33, "");
  Clasificar("ED");
  EXPECT_EQ(C(14), "01");
  EXPECT_EQ(C(33), "");
  Preparar();
  rejilla.TextMatrix(fila, 33, "");
  Clasificar("RD");
  EXPECT_EQ(C(14), "01");
  EXPECT_EQ(C(33), "15");
  EXPECT_EQ(Lista(kErrores), "") << "el error del recargo es sólo de los libros de IVA";
  // Comerciante minorista de IGIC: 15 y sin adicional, pase lo que pase antes.
  Preparar();
  ElPrograma().EsComercianteMinorista = true;
  Clasificar("ED");
  EXPECT_EQ(C(14), "15");
  EXPECT_EQ(C(33), "");
}

TEST_F(ClavesOperacion, RectificativaKNiegaLosImportesDeLasLetrasRectificativas) {
  struct Caso {
    const char* letra;
    double baseLibro;
    bool negados;
  };
  for (const Caso& c : {Caso{"G", 100, true}, Caso{"G", -100, true}, Caso{"L", 100, true}, Caso{"L", 0, false},
                        Caso{"L", -100, false}, Caso{"S", 100, false}}) {
    libro.Close();
    libro2.Close();
    std::filesystem::remove(ElPrograma().CarpetaDatos + "iva0101.vxd");
    prueba::LineaRecibidaLibro linea;
    linea.letra = c.letra;
    linea.base = c.baseLibro;
    Libro(linea);
    Preparar();
    Clasificar("K", [&](LineaRecibida& l) { l.totales = {c.baseLibro, 21, 4, 125, 0}; });
    const std::string e = std::string(c.letra) + " " + std::to_string(c.baseLibro);
    EXPECT_EQ(C(12), "R4") << e;
    EXPECT_EQ(C(13), "I") << e;
    if (c.negados) {
      EXPECT_EQ(C(5), c.baseLibro > 0 ? "-100,00" : "100,00") << e;
      EXPECT_EQ(C(6), "-21,00") << e << ": sin la compensación REAGYP";
      EXPECT_EQ(C(7), "-125,00") << e;
    } else {
      EXPECT_EQ(C(5), "100,00") << e;
      EXPECT_EQ(C(6), "21,00") << e;
    }
  }
}

TEST_F(ClavesOperacion, AdquisicionesPSegunElImpuesto) {
  Clasificar("P", [&](LineaRecibida& l) { l.pais = "es"; });
  EXPECT_EQ(C(15), "02");
  Preparar();
  Clasificar("PI", [&](LineaRecibida& l) { l.pais = "FR"; });
  EXPECT_EQ(C(14), "09");
  EXPECT_EQ(C(15), X);
  // IGIC: "01" y error sin referencia en el campo 37.
  ElPrograma().EsEmpresaIVA = false;
  Preparar();
  Clasificar("PS");
  EXPECT_EQ(C(14), "01");
  EXPECT_EQ(C(12), "F1");
  EXPECT_EQ(Lista(kErrores),
            kIdentificacion + "ERROR: LA CLAVE P ES EXCLUSIVA DEL RÉGIMEN DE IVA, SE HA CLASIFICADO COMO RECIBIDA NORMAL\r\n");
}

TEST_F(ClavesOperacion, RegimenesForzadosVuelvenComoEstaban) {
  Programa& p = ElPrograma();
  // G con la bandera de IVA puesta: la de IGIC sigue apagada.
  p.EsEntidadesIVA = true;
  Clasificar("G");
  EXPECT_EQ(C(14), "06");
  EXPECT_TRUE(p.EsEntidadesIVA);
  EXPECT_FALSE(p.EsEntidadesIGIC);
  p.EsEntidadesIVA = false;
  for (const char* clave : {"G", "H", "Q", "V"}) {
    Preparar();
    Clasificar(clave);
    EXPECT_FALSE(p.EsEntidadesIVA || p.EsEntidadesIGIC || p.EsOroInversion || p.EsArteAntiguedades ||
                 p.EsAgenciaViajes)
        << clave;
  }
  // Aunque el clasificador falle (fila fuera de la rejilla), el paso siguiente devuelve la bandera.
  fila = 40;
  Clasificar("Q");
  EXPECT_FALSE(p.EsArteAntiguedades);
  EXPECT_FALSE(fallos.empty());
  fila = 1;
  // RG: el criterio de caja no llega al clasificador.
  p.CriterioCaja2 = true;
  Preparar();
  Clasificar("RG");
  EXPECT_EQ(C(14), "01");
  Preparar();
  Clasificar("N");
  EXPECT_EQ(C(14), "07");
}

TEST_F(ClavesOperacion, ComprobacionesDeIgicDeLaClaveI) {
  Programa& p = ElPrograma();
  int llamadas = 0;
  const auto clasificar = [&] {
    Clasificar("I", [&](LineaRecibida& l) { l.comprobarIGIC = [&](LineaRecibida&) { ++llamadas; }; });
  };
  clasificar();
  p.DesdeOctubre2025 = true;
  clasificar();  // régimen 1
  p.RegimenSeleccionado = 2;
  p.DesdeOctubre2025 = false;
  clasificar();
  EXPECT_EQ(llamadas, 0);
  p.DesdeOctubre2025 = true;
  clasificar();
  EXPECT_EQ(llamadas, 1);
}

TEST_F(ClavesOperacion, ExentasPorEmpresa) {
  struct Caso {
    const char* clave;
    const char* causaIVA;
    const char* causaIGIC;
  };
  const Caso casos[] = {{"X0", "E1", "E1"}, {"X1", "E2", "E2"}, {"X2", "E3", "E3"}, {"X3", X, X},       {"X4", "E4", "E4"},
                        {"X5", "E5", "E5"}, {"X6", "E6", "E8"}, {"X7", X, "E6"},    {"X8", X, "E7"}};
  for (const Caso& c : casos) {
    ElPrograma().EsEmpresaIVA = true;
    Preparar();
    Clasificar(c.clave);
    EXPECT_EQ(C(18), c.causaIVA) << c.clave << " IVA";
    EXPECT_EQ(C(6), "21,00") << c.clave << " IVA";
    ElPrograma().EsEmpresaIVA = false;
    Preparar();
    Clasificar(c.clave);
    EXPECT_EQ(C(18), c.causaIGIC) << c.clave << " IGIC";
    EXPECT_EQ(C(6), "0,00") << c.clave << " IGIC";
    EXPECT_EQ(C(17), "") << c.clave << " IGIC";
    EXPECT_EQ(Lista(kGraves), "") << c.clave << " IGIC";
  }
  // X5 en IGIC: 01, 17 y sin segunda adicional, diga lo que diga el clasificador.
  EXPECT_EQ(CasoDeClave("X5"), 40);
  Preparar();
  Clasificar("X5");
  EXPECT_EQ(C(14), "01");
  EXPECT_EQ(C(33), "17");
  EXPECT_EQ(C(34), "");
  // X7 de IVA en desatendido: la fila se marca.
  ElPrograma().EsEmpresaIVA = true;
  ElPrograma().ModoAutomatico = true;
  Preparar();
  Clasificar("X7");
  EXPECT_EQ(C(29), "ERROR");
}

TEST_F(ClavesOperacion, NoSujetasConVariasLineasYPais) {
  // Una línea: N2 y cuota 0,00.
  Clasificar("Y");
  EXPECT_EQ(C(16), "N2");
  EXPECT_EQ(C(6), "0,00");
  EXPECT_EQ(C(17), "");
  EXPECT_EQ(C(18), "");
  // Dos líneas con cuota: cuota + REAGYP y N3; con el país extranjero y la marca Y, total = base.
  libro.Close();
  libro2.Close();
  std::filesystem::remove(ElPrograma().CarpetaDatos + "iva0101.vxd");
  prueba::LineaRecibidaLibro a, b;
  a.pais = "FR";
  b.tipo = "04";
  Libro({a, b});
  Tipo(3, "Y");
  Preparar();
  Clasificar("Y", [&](LineaRecibida& l) { l.totales.cuota = 21; l.totales.cuotaReagyp = 1.5; });
  EXPECT_EQ(C(6), "22,50");
  EXPECT_EQ(C(16), "N3");
  EXPECT_EQ(C(7), "100,00");
  // Y2 con la misma marca Y también copia; con marca Y2 no.
  Tipo(3, "Y2");
  Preparar();
  Clasificar("Y2", [&](LineaRecibida& l) { l.totales.cuota = 21; });
  EXPECT_EQ(C(16), "N3");
  EXPECT_EQ(C(7), "121,00");
  // Cuota cero o negativa: como una línea.
  Preparar();
  Clasificar("Y1", [&](LineaRecibida& l) { l.totales.cuota = -3; });
  EXPECT_EQ(C(16), "N1");
  EXPECT_EQ(C(6), "0,00");
  Preparar();
  Clasificar("Y1", [&](LineaRecibida& l) { l.totales.cuota = 3; });
  EXPECT_EQ(C(16), "N4");
  EXPECT_EQ(C(6), "3,00");
  EXPECT_EQ(C(7), "121,00") << "Y1 no mira el país";
}

}  // namespace
