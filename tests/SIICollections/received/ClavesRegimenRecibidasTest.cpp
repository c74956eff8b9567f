// Clasificadores de claves de régimen de recibidas: cada uno como tabla de casos con el lado (IVA
// o IGIC), la letra y las banderas; las celdas que el camino no nombra conservan lo que tenían.
#include <gtest/gtest.h>

#include <string>

#include "common/Programa.h"
#include "mainwindow/Rejilla.h"
#include "received/ClavesRegimenRecibidas.h"
#include "vb/VbError.h"
#include "SIICollections/common/PruebaPrograma.h"

namespace {

using recibidas::ArgumentosClavesRegimen;
constexpr const char* X = "xx";  // lo que la celda tenía antes

// Banderas por letras: C caja, V agencia de viajes, A arte, O oro, E entidades IVA, G entidades
// IGIC, R REAGYP, M comerciante minorista, P pequeño empresario.
ArgumentosClavesRegimen Args(bool empresaIVA, const std::string& letra, const std::string& banderas) {
  ArgumentosClavesRegimen a;
  a.Letra = letra;
  a.EmpresaIVA = empresaIVA;
  const auto tiene = [&](char c) { return banderas.find(c) != std::string::npos; };
  a.RegCriterioCaja = tiene('C');
  a.RegAgenciaViajes = tiene('V');
  a.RegArteAntiguedades = tiene('A');
  a.RegOroInversion = tiene('O');
  a.RegEntidadesIVA = tiene('E');
  a.RegEntidadesIGIC = tiene('G');
  a.RegREAGYP = tiene('R');
  a.RegComercianteMinorista = tiene('M');
  a.RegPequenoEmpresario = tiene('P');
  return a;
}

struct Caso {
  bool empresaIVA;
  int regimen;
  const char* letra;
  const char* banderas;
  const char* marca;  // marca del tipo "03" de la línea
  const char* c16;
  const char* c14;
  const char* c33;
  const char* c34;
};

class ClavesRegimen : public prueba::PruebaConPrograma {
protected:
  void SetUp() override {
    PruebaConPrograma::SetUp();
    g.Cols(37);
    g.Rows(3);
    Limpiar();
  }
  void Limpiar() {
    for (int c : {14, 16, 33, 34}) g.TextMatrix(1, c, X);
  }
  void Comprobar(const Caso& c, const std::string& etiqueta) {
    EXPECT_EQ(g.TextMatrix(1, 16), c.c16) << etiqueta;
    EXPECT_EQ(g.TextMatrix(1, 14), c.c14) << etiqueta;
    EXPECT_EQ(g.TextMatrix(1, 33), c.c33) << etiqueta;
    EXPECT_EQ(g.TextMatrix(1, 34), c.c34) << etiqueta;
  }
  template <typename F>
  void Pasar(std::initializer_list<Caso> casos, F clasificar) {
    for (const Caso& c : casos) {
      Limpiar();
      ElPrograma().RegimenSeleccionado = c.regimen;
      ElPrograma().TablaMarcasTipo(3) = c.marca;
      clasificar(Args(c.empresaIVA, c.letra, c.banderas));
      Comprobar(c, std::string(c.empresaIVA ? "IVA" : "IGIC") + " régimen " + std::to_string(c.regimen) + " letra '" +
                       c.letra + "' banderas '" + c.banderas + "' marca '" + c.marca + "'");
    }
  }
  ventana::Rejilla g;
};

TEST_F(ClavesRegimen, GeneralAmbosLados) {
  Pasar(
      {
          // Lado de IVA.
          {true, 1, "S", "", "", X, "01", X, X},
          {true, 1, "S", "", " p", X, X, X, X},  // marca P (sin blancos, en mayúsculas): nada
          {true, 1, "T", "", "P", X, "08", "01", X},
          {true, 1, "", "", "", X, "08", "01", X},  // letra vacía: del otro impuesto
          {true, 1, "S", "CA", "", X, "07", "03", X},
          {true, 1, "S", "CV", "", X, "07", "05", X},
          {true, 1, "S", "CM", "", X, "07", X, X},  // el "15" es sólo del lado de IGIC
          {true, 1, "T", "C", "", X, "07", X, X},
          {true, 1, "S", "VE", "", X, "05", "06", X},
          {true, 1, "T", "V", "", X, "05", "08", X},
          {true, 1, "S", "V", "", X, "05", X, X},
          {true, 1, "T", "AE", "", X, "03", X, X},
          {true, 1, "T", "ER", "", X, "06", X, X},
          {true, 1, "T", "RO", "", X, "02", X, X},
          {true, 1, "T", "O", "", X, "04", X, X},
          {true, 1, "S", "GP", "", X, "01", X, X},  // banderas de IGIC: no cuentan
          {false, 1, "T", "", "", X, "08", "01", X},  // régimen 1: lado de IVA sin empresa de IVA
          // Lado de IGIC (también el régimen foral 3 sin empresa de IVA).
          {false, 2, "S", "", "", X, "08", "01", X},
          {false, 3, "S", "", "", X, "08", "01", X},
          {false, 2, "T", "", "", X, "01", X, X},
          {false, 2, "", "", "", X, "01", X, X},  // letra vacía: de su impuesto
          {false, 2, "T", "", "P", X, X, X, X},
          {false, 2, "S", "C", "", X, "07", X, X},
          {false, 2, "T", "CM", "", X, "07", "15", X},
          {false, 2, "T", "CAM", "", X, "07", "03", X},
          {false, 2, "T", "VG", "", X, "05", "06", X},
          {false, 2, "S", "V", "", X, "05", "08", X},
          {false, 2, "T", "GM", "", X, "06", "15", X},
          {false, 2, "T", "E", "", X, "01", X, X},  // entidades de IVA: no cuentan
          {false, 2, "T", "RP", "", X, "02", X, X},
          {false, 2, "T", "OP", "", X, "04", X, X},
          {false, 2, "T", "PM", "", X, "16", "15", X},
          {false, 2, "T", "P", "", X, "16", X, X},
          {false, 2, "S", "M", "", X, "15", X, X},
      },
      [&](const ArgumentosClavesRegimen& a) { recibidas::ClasificarClavesRegimenA(g, 1, a, "03"); });
}

TEST_F(ClavesRegimen, GeneralConTipoFueraDeLaTablaFallaSinEscribir) {
  ElPrograma().RegimenSeleccionado = 1;
  try {
    recibidas::ClasificarClavesRegimenA(g, 1, Args(true, "S", ""), "U1");
    FAIL() << "debía fallar";
  } catch (const vb::VbError& e) {
    EXPECT_EQ(e.Numero(), vb::errSubindice);
  }
  EXPECT_EQ(g.TextMatrix(1, 14), X);
  // Una regla anterior a la marca no llega a mirarla.
  recibidas::ClasificarClavesRegimenA(g, 1, Args(true, "T", ""), "U1");
  EXPECT_EQ(g.TextMatrix(1, 14), "08");
  // Una fila fuera de la rejilla falla en la primera escritura.
  EXPECT_THROW(recibidas::ClasificarClavesRegimenA(g, 9, Args(true, "T", ""), "03"), vb::VbError);
}

TEST_F(ClavesRegimen, ArrendamientoTerminaEnDoce) {
  Pasar(
      {
          {true, 2, "S", "CV", "", X, "07", "05", "12"},
          {true, 2, "T", "C", "", X, "07", "12", X},
          {true, 2, "T", "VE", "", X, "05", "06", "12"},
          {true, 2, "T", "V", "", X, "05", "12", X},
          {true, 2, "T", "E", "", X, "06", "12", X},
          {true, 2, "T", "", "", X, "08", "12", X},
          {true, 2, "S", "", "", X, "12", X, X},
          {true, 2, "S", "GP", "", X, "12", X, X},
          {false, 1, "S", "CV", "", X, "07", "05", "12"},  // B no mira el régimen de la ejecución
          {false, 1, "S", "C", "", X, "07", "08", "12"},
          {false, 1, "T", "C", "", X, "07", "12", X},
          {false, 1, "T", "VG", "", X, "05", "06", "12"},
          {false, 1, "S", "V", "", X, "05", "08", "12"},
          {false, 1, "T", "V", "", X, "05", "12", X},
          {false, 1, "S", "G", "", X, "06", "12", X},
          {false, 1, "S", "P", "", X, "16", "12", X},
          {false, 1, "S", "", "", X, "08", "12", X},
          {false, 1, "T", "", "", X, "12", X, X},
      },
      [&](const ArgumentosClavesRegimen& a) { recibidas::ClasificarClavesRegimenB(g, 1, a); });
}

TEST_F(ClavesRegimen, OtroImpuestoSiempreOcho) {
  Pasar(
      {
          {true, 1, "S", "CV", "", X, "07", "05", "08"},
          {false, 2, "T", "C", "", X, "07", "08", X},
          {false, 2, "", "V", "", X, "05", "08", X},
          {true, 1, "T", "", "P", X, "08", "01", X},
          {false, 2, "S", "AEGMOPR", "", X, "08", "01", X},
      },
      [&](const ArgumentosClavesRegimen& a) { recibidas::ClasificarClavesRegimenC(g, 1, a); });
}

TEST_F(ClavesRegimen, NoSujetasConTipoDeNoSujecion) {
  Pasar(
      {
          // IGIC.
          {false, 2, "T", "CVM", "", "N1", "07", "05", "15"},
          {false, 2, "S", "CV", "", "N2", "07", "05", "08"},
          {false, 2, "T", "CV", "", "N1", "07", "05", X},
          {false, 2, "S", "CM", "", "N1", "07", "15", X},
          {false, 2, "S", "CA", "", "N1", "07", "03", X},
          {false, 2, "S", "C", "", "N2", "07", "08", X},
          {false, 2, "T", "C", "", "N1", "07", X, X},
          {false, 2, "S", "VM", "", "N1", "05", "15", X},
          {false, 2, "S", "V", "", "N1", "05", X, X},
          {false, 2, "S", "M", "", "N2", "08", "01", X},
          {false, 2, "T", "M", "", "N1", "01", "15", X},
          {false, 2, "S", "A", "", "N1", "03", X, X},
          {false, 2, "S", "", "", "N2", "08", "01", X},
          {false, 2, "T", "", "", "N1", "01", X, X},
          // IVA.
          {true, 1, "T", "V", "", "N2", "05", "08", X},
          {true, 1, "S", "V", "", "N1", "05", "01", X},
          {true, 1, "T", "", "", "N2", "08", "01", X},
          {true, 1, "S", "AM", "", "N1", "01", X, X},
          // IVA con criterio de caja: "07", "05" si es agencia, y la clave de la letra al final.
          {true, 1, "S", "C", "", "N1", "07", "01", X},
          {true, 1, "T", "C", "", "N2", "07", "08", X},
          {true, 1, "S", "CV", "", "N1", "07", "05", "01"},
          {true, 1, "T", "CV", "", "N2", "07", "05", "08"},
      },
      [&](const ArgumentosClavesRegimen& a) { recibidas::ClasificarClavesRegimenD(g, 1, a); });
}

}  // namespace
