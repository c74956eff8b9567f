// Comprobaciones de fecha, número de factura, nombre de cliente e identificador de emitidas.
#include <gtest/gtest.h>

#include "SIICollections/common/PruebaPrograma.h"
#include "common/Configuracion.h"
#include "issued/ComprobacionesCampos.h"
#include "vb/Fecha.h"

namespace {

using prueba::PruebaConPrograma;

// Expected messages are compared as whole strings, so any change to the wording must be made both
// here and in the code under test.
const std::string kNumeroNoValido =
    "ERROR GRAVE: NÚMERO DE FACTURA CON CARÁCTERES NO VÁLIDOS. EDITAR LIBRO DE IVA/IGIC CORRESPONDIENTE A ESA "
    "FACTURA, REESCRIBIENDO POR COMPLETO EL NÚMERO DE DOCUMENTO.";
const std::string kResumenNoValido =
    "ERROR GRAVE: NÚMERO DE FACTURA RESUMEN FIN CON CARÁCTERES NO VÁLIDOS. EDITAR LIBRO DE IVA/IGIC CORRESPONDIENTE "
    "A ESA FACTURA, REESCRIBIENDO POR COMPLETO EL NÚMERO DE DOCUMENTO.";
const std::string kControl =
    "ERROR GRAVE: NÚMERO DE FACTURA CON CARÁCTERES DE CONTROL NO VÁLIDOS. EDITAR LIBRO DE IVA/IGIC CORRESPONDIENTE A "
    "ESA FACTURA, REESCRIBIENDO POR COMPLETO EL NÚMERO DE DOCUMENTO.";
const std::string kNombreNoValido =
    "ERROR GRAVE: NOMBRE DE CLIENTE CON CARÁCTERES NO VÁLIDOS. EDITAR EN DATOS DE LA FICHA DEL CLIENTE Y EDITAR LIBRO "
    "DE IVA/IGIC CORRESPONDIENTE A ESA FACTURA, REESCRIBIENDO EL NOMBRE DEL CLIENTE.";
const std::string kNombreControl =
    "ERROR GRAVE: NOMBRE DE CLIENTE CON CARÁCTERES DE CONTROL NO VÁLIDOS. EDITAR EN DATOS DE LA FICHA DEL CLIENTE Y "
    "EDITAR LIBRO DE IVA/IGIC CORRESPONDIENTE A ESA FACTURA, REESCRIBIENDO EL NOMBRE DEL CLIENTE.";

class ComprobacionesCampos : public PruebaConPrograma {
protected:
  void SetUp() override {
    PruebaConPrograma::SetUp();
    AbrirEmpresa();
  }
};

// ValidarFechaEmision returns true when the date is rejected. It sets the level to 3 and writes
// the message only in that case.
TEST_F(ComprobacionesCampos, FechaDeEmision) {
  // El reloj de pruebas marca el 15/01/2026 a las 10:30.
  struct Caso {
    const char* fecha;
    const char* mensaje;  // "" si pasa
  };
  // The limits are tested on both sides. The test clock's day with no time passes, but the same
  // day at 23:59:59 is already in the future. Exactly twenty years back to the day passes, and one
  // day earlier fails. An empty date and an impossible day of the month both get the invalid-date
  // message.
  const Caso casos[] = {
      {"15/01/2026", ""},
      {"15/01/2026 23:59:59", "ERROR GRAVE: REGISTRO CON FECHA EMISIÓN SUPERIOR A LA FECHA ACTUAL, HACIENDA DENEGARÁ LA FACTURA."},
      {"16/01/2026", "ERROR GRAVE: REGISTRO CON FECHA EMISIÓN SUPERIOR A LA FECHA ACTUAL, HACIENDA DENEGARÁ LA FACTURA."},
      {"15/01/2006", ""},
      {"14/01/2006", "ERROR GRAVE: REGISTRO CON FECHA EMISIÓN ANTERIOR A 20 AÑOS A DÍA DE HOY, HACIENDA DENEGARÁ LA FACTURA."},
      {"", "ERROR GRAVE: FECHA DE EMISIÓN NO VÁLIDA, DEBE CORREGIR EN LA CONTABILIDAD, HACIENDA DENEGARÁ LA FACTURA."},
      {"31/02/2025", "ERROR GRAVE: FECHA DE EMISIÓN NO VÁLIDA, DEBE CORREGIR EN LA CONTABILIDAD, HACIENDA DENEGARÁ LA FACTURA."},
  };
  for (const Caso& c : casos) {
    int32_t nivel = 0;
    // A sentinel value: a passing date must leave the message exactly as it was.
    std::string mensaje = "sin tocar";
    const bool mal = ValidarFechaEmision(c.fecha, nivel, mensaje);
    EXPECT_EQ(mal, *c.mensaje != 0) << c.fecha;
    EXPECT_EQ(nivel, mal ? 3 : 0) << c.fecha;
    EXPECT_EQ(mensaje, mal ? std::string(c.mensaje) : "sin tocar") << c.fecha;
  }
}

TEST_F(ComprobacionesCampos, NumeroDeFacturaYNumeroFinDeResumen) {
  struct Caso {
    std::string numero, resumen;
    std::string mensaje;
  };
  // The invoice number is checked before the summary-end number. The first offending character
  // decides which message is used: "Ñ\t" gets the not-valid text and "\tÑ" the control text. Codes
  // 30 and 31 pass, while tab, code 1 and code 0 count as control characters. "º" is rejected in
  // the number but accepted in the summary-end number.
  const Caso casos[] = {
      {"A/2025-001 (1).,':?", "", ""},
      {"", "", ""},
      {"F1!$=;", "", ""},                     // en ningún conjunto y código alto: pasa
      {std::string("F") + "\x1e" + "\x1f", "", ""},  // códigos 30 y 31
      {"Nº 7", "", kNumeroNoValido},
      {"7", "Nº 9", ""},                      // "º" se admite en el número final
      {"7", "9€", kResumenNoValido},
      {"F\t1", "", kControl},
      {"7", "9\t", kControl},
      {"Ñ\t", "", kNumeroNoValido},           // el primero que decide
      {"\tÑ", "", kControl},
      {"F-1\x01", "", kControl},              // el último carácter también se mira
      {std::string("F1") + '\0', "", kControl},
      {"ñ", "", kNumeroNoValido},             // "9€" ni se mira si el número ya falla
  };
  for (const Caso& c : casos) {
    int32_t nivel = 0;
    std::string mensaje;
    const bool mal = ValidarNumeroFactura(c.numero, c.resumen, nivel, mensaje);
    EXPECT_EQ(mal, !c.mensaje.empty()) << c.numero << "|" << c.resumen;
    EXPECT_EQ(mensaje, c.mensaje) << c.numero << "|" << c.resumen;
    EXPECT_EQ(nivel, mal ? 3 : 0);
  }
}

TEST_F(ComprobacionesCampos, NombreDeCliente) {
  struct Caso {
    std::string nombre;
    std::string mensaje;
  };
  // Unlike the invoice number, a name may contain code 0. In "A@B\t" the '@' comes before the tab,
  // so the not-valid message is used rather than the control one.
  const Caso casos[] = {
      {"PEÑA Y CÍA_ÁÜ º", ""},
      {std::string("NUL") + '\0' + "X", ""},  // el código 0 pasa en un nombre
      {"BAR €", kNombreNoValido},
      {"BAR\x01", kNombreControl},
      {"A@B\t", kNombreNoValido},
  };
  for (const Caso& c : casos) {
    int32_t nivel = 0;
    std::string mensaje;
    EXPECT_EQ(ValidarNombreCliente(c.nombre, nivel, mensaje), !c.mensaje.empty()) << c.nombre;
    EXPECT_EQ(mensaje, c.mensaje) << c.nombre;
  }
}

// With "RevisarEspeciales" saved as "1" for the company's NIF under "SII", the number and name
// checks accept text that fails above. The date check still rejects a future date.
TEST_F(ComprobacionesCampos, SinRevisarEspecialesPasaTodoSalvoLaFecha) {
  GrabarConfiguracion("RevisarEspeciales", "1", ElPrograma().NifEmpresa, "SII");
  int32_t nivel = 0;
  std::string mensaje;
  EXPECT_FALSE(ValidarNumeroFactura("Nº\t", "€", nivel, mensaje));
  EXPECT_FALSE(ValidarNombreCliente("€\x01", nivel, mensaje));
  EXPECT_TRUE(ValidarFechaEmision("16/01/2026", nivel, mensaje));
}

TEST_F(ComprobacionesCampos, CaracteresDeUnIdentificador) {
  struct Caso {
    std::string texto;
    bool mal;
  };
  // Letters, digits, '-', space, ';', '[' and tab pass. 'Ñ', '/', '.', '!' and '·' fail, and the
  // level becomes 3 only on failure.
  const Caso casos[] = {
      {"B12345678", false}, {"ES-B1 2", false}, {"B1;", false}, {"B1[", false}, {"B1\t", false},
      {"Ñ1", true},         {"B1/2", true},     {"B.1", true},  {"B1!", true},  {"12345678Z·", true},
  };
  for (const Caso& c : casos) {
    int32_t nivel = 0;
    EXPECT_EQ(ValidarCaracteresNumeroFactura(c.texto, nivel), c.mal) << c.texto;
    EXPECT_EQ(nivel, c.mal ? 3 : 0) << c.texto;
  }
}

}  // namespace
