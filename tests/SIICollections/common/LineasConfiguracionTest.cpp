// Pares clave=valor de la línea GENERAL (DatCg00) y de las líneas CONFIG (Model00).
#include <gtest/gtest.h>

#include <string>

#include "common/DatosGlobales.h"
#include "common/LineasConfiguracion.h"
#include "common/Programa.h"
#include "hosttable/HostTable.h"
#include "SIICollections/common/PruebaPrograma.h"
#include "vb/VbError.h"

using hosttable::HostTable;

namespace {

const std::string T = "\t";

TEST(LineaConfiguracion, ValorDeUnPar) {
  struct Caso {
    std::string linea, clave;
    bool sinMayusculas;
    std::string valor;
  };
  const Caso casos[] = {
      {"A=1" + T + "Modelo340Igic0.vxg=03|" + T + "B=2" + T, "Modelo340Igic0.vxg", false, "03|"},
      {"Modelo340Igic0.vxg=03|05|" + T, "Modelo340Igic0.vxg", false, "03|05|"},
      {"A=1" + T, "Modelo340Igic0.vxg", false, ""},
      {"", "CTA0", true, ""},
      // GENERAL distingue mayúsculas; CONFIG no, y devuelve el valor como está.
      {"modelo340igic0.vxg=03|" + T, "Modelo340Igic0.vxg", false, ""},
      {"cta0=430,Ab" + T, "CTA0", true, "430,Ab"},
      {"X=1" + T + "cta0=572" + T, "CTA0", true, "572"},
      // Sólo la clave entera: "XCTA0=" no es "CTA0=".
      {"XCTA0=9" + T + "CTA0=430" + T, "CTA0", true, "430"},
      {"XCTA0=9" + T, "CTA0", true, ""},
      {"A=1" + T + "  CTA0=430" + T, "CTA0", true, "430"},
      {"CTA0=" + T, "CTA0", true, ""},
  };
  for (const Caso& c : casos) EXPECT_EQ(ValorDeLinea(c.linea, c.clave, c.sinMayusculas), c.valor) << c.linea;
  // Un valor que ningún TAB cierra es un error.
  try {
    ValorDeLinea("A=1" + T + "CTA0=430", "CTA0", true);
    ADD_FAILURE() << "sin error";
  } catch (const vb::VbError& e) {
    EXPECT_EQ(e.Numero(), vb::errLlamadaNoValida);
  }
}

TEST(LineaConfiguracion, PonerElValorDeUnPar) {
  struct Caso {
    std::string linea, clave, valor;
    bool sinMayusculas;
    std::string resultado;
  };
  const Caso casos[] = {
      // Sólo cambia el valor; el resto de la línea se queda.
      {"A=1" + T + "Modelo340Igic0.vxg=03|" + T + "B=2" + T, "Modelo340Igic0.vxg", "05|", false,
       "A=1" + T + "Modelo340Igic0.vxg=05|" + T + "B=2" + T},
      {"A=1" + T, "CTA0", "430", true, "A=1" + T + "CTA0=430" + T},
      {"", "CTA0", "430", true, "CTA0=430" + T},
      {"CTA0=430" + T, "CTA0", "", true, "CTA0=" + T},
      // CONFIG encuentra la clave sin distinguir mayúsculas (como la lectura) y no la repite.
      {"cta0=430" + T + "B=2" + T, "CTA0", "572", true, "cta0=572" + T + "B=2" + T},
      // GENERAL distingue mayúsculas: otra clave.
      {"modelo340igic0.vxg=03|" + T, "Modelo340Igic0.vxg", "05|", false,
       "modelo340igic0.vxg=03|" + T + "Modelo340Igic0.vxg=05|" + T},
      {"XCTA0=9" + T, "CTA0", "430", true, "XCTA0=9" + T + "CTA0=430" + T},
      // Un último valor sin cerrar se cierra antes de añadir, o se sustituye hasta el final.
      {"A=1", "CTA0", "430", true, "A=1" + T + "CTA0=430" + T},
      {"A=1" + T + "CTA0=4", "CTA0", "430", true, "A=1" + T + "CTA0=430" + T},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(PonerValorEnLinea(c.linea, c.clave, c.valor, c.sinMayusculas), c.resultado) << c.linea;
}

class LineasConfiguracion : public prueba::PruebaConPrograma {
protected:
  void SetUp() override {
    PruebaConPrograma::SetUp();
    AbrirEmpresa("01", "B12345678");
    carpeta = CrearDatosGlobales();
    AbrirDatosGlobales();
  }
  // Registros de la tabla (campos 1 a "campos") en orden.
  std::vector<std::vector<std::string>> Registros(const std::string& fichero, int16_t campos, int16_t linea) {
    HostTable t;
    t.Open(carpeta + fichero);
    std::vector<std::vector<std::string>> r;
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
      std::vector<std::string> campo;
      for (int16_t n = 1; n <= campos; ++n) campo.push_back(t.Field(n).ComoTexto());
      campo.push_back(t.Field(linea).ComoTexto());
      r.push_back(campo);
    }
    return r;
  }
  std::string carpeta;
};

TEST_F(LineasConfiguracion, LineaGeneralSeCreaYLuegoSeEdita) {
  EXPECT_EQ(LeerValorLineaGeneral("Modelo340Igic0.vxg"), "");
  GrabarValorLineaGeneral("Modelo340Igic0.vxg", "03|");
  GrabarValorLineaGeneral("Modelo340Igic1.vxg", "07|");
  GrabarValorLineaGeneral("Modelo340Igic0.vxg", "05|");
  using V = std::vector<std::vector<std::string>>;
  EXPECT_EQ(Registros("DatCg00.vxd", 1, 37), (V{{"GENERAL", "Modelo340Igic0.vxg=05|" + T + "Modelo340Igic1.vxg=07|" + T}}));
  EXPECT_EQ(LeerValorLineaGeneral("Modelo340Igic0.vxg"), "05|");
  EXPECT_EQ(LeerValorLineaGeneral("Modelo340Igic1.vxg"), "07|");
}

TEST_F(LineasConfiguracion, LineaConfigPorEmpresaModeloEjercicioYPeriodo) {
  GrabarValorConfigModelo("Modelo340", "", "", "CTA0", "430");
  GrabarValorConfigModelo("Modelo340", "", "", "cta0", "430,572");  // la misma clave
  GrabarValorConfigModelo("Modelo340Igic2.vxg", "", "", "Igic2.vxg", "09|");
  ElPrograma().NifEmpresa = "A87654321";
  GrabarValorConfigModelo("Modelo340", "", "", "CTA0", "700");
  using V = std::vector<std::vector<std::string>>;
  EXPECT_EQ(Registros("Model00.vxd", 5, 6),
            (V{{"CONFIG", "B12345678", "Modelo340", "", "", "CTA0=430,572" + T},
               {"CONFIG", "B12345678", "Modelo340Igic2.vxg", "", "", "Igic2.vxg=09|" + T},
               {"CONFIG", "A87654321", "Modelo340", "", "", "CTA0=700" + T}}));
  EXPECT_EQ(LeerValorConfigModelo("Modelo340", "", "", "CTA0"), "700");
  ElPrograma().NifEmpresa = "B12345678";
  EXPECT_EQ(LeerValorConfigModelo("Modelo340", "", "", "CTA0"), "430,572");
  // Los valores de la selección se toman literalmente: un modelo con " OR " no alcanza otros.
  EXPECT_EQ(LeerValorConfigModelo("X OR MODELO = Modelo340", "", "", "CTA0"), "");
  EXPECT_EQ(LeerValorConfigModelo("Modelo340", "2024", "", "CTA0"), "");
}

TEST_F(LineasConfiguracion, SinTablasAbiertasElErrorLlegaAQuienLlama) {
  CerrarDatosGlobales();
  EXPECT_THROW(LeerValorLineaGeneral("Modelo340Igic0.vxg"), vb::VbError);
  EXPECT_THROW(GrabarValorConfigModelo("Modelo340", "", "", "CTA0", "430"), vb::VbError);
}

}  // namespace
