// Almacén de ajustes: el valor del almacén del anfitrión y el reflejo de cada clave en las tablas
// SIICG de la empresa (lecturas) y de la plantilla (escrituras).
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "common/Configuracion.h"
#include "common/Programa.h"
#include "hosttable/HostTable.h"
#include "hostutilities/HostUtilities.h"
#include "SIICollections/common/PruebaPrograma.h"

using hosttable::HostTable;
using hosttable::TipoTabla;

namespace {

struct RegistroAjuste {
  std::string campo, tipo, valor, valorTipo, fecha;
  bool operator==(const RegistroAjuste&) const = default;
};

std::ostream& operator<<(std::ostream& os, const RegistroAjuste& r) {
  return os << "{" << r.campo << "|" << r.tipo << "|" << r.valor << "|" << r.valorTipo << "|" << r.fecha << "}";
}

class ConfiguracionTest : public prueba::PruebaConPrograma {
protected:
  // Opens company "01" and creates an empty Siicg table for both the company file (SIICG01) and
  // the template (SIICG99), so every test starts with both tables present and empty.
  void SetUp() override {
    PruebaConPrograma::SetUp();
    AbrirEmpresa("01", "B12345678");
    empresa = ElPrograma().CarpetaDatos + "SIICG01.VXD";
    plantilla = ElPrograma().CarpetaDatos + "SIICG99.VXD";
    HostTable::Crear(empresa, TipoTabla::Siicg);
    HostTable::Crear(plantilla, TipoTabla::Siicg);
  }

  // Registros de la tabla en el orden en que se añadieron.
  static std::vector<RegistroAjuste> Registros(const std::string& ruta) {
    // Reads fields 1 to 5 of every row as text, which lets a test compare the whole table,
    // duplicate or renamed rows included.
    HostTable t;
    t.Open(ruta);
    std::vector<RegistroAjuste> r;
    for (t.MoveFirst(); !t.Eof(); t.MoveNext())
      r.push_back({t.Field(1).ComoTexto(), t.Field(2).ComoTexto(), t.Field(3).ComoTexto(), t.Field(4).ComoTexto(),
                   t.Field(5).ComoTexto()});
    t.Close();
    return r;
  }
  // Writes a row directly, bypassing the settings functions, to seed duplicates or rows with
  // chosen dates.
  static void Anadir(const std::string& ruta, const RegistroAjuste& r) {
    HostTable t;
    t.Open(ruta);
    t.AddNew();
    t.SetField(1, 0, r.campo);
    t.SetField(2, 0, r.tipo);
    t.SetField(3, 0, r.valor);
    t.SetField(4, 0, r.valorTipo);
    t.SetField(5, 0, r.fecha);
    t.Update();
    t.Close();
  }

  std::string empresa, plantilla;
  // Field 5 stores dates in this dd/mm/yyyy form, so reflected rows written without a clock change
  // carry this value.
  const std::string hoy = "15/01/2026";  // el reloj falso
};

TEST_F(ConfiguracionTest, PrimeraLecturaDeUnaClaveQueFalta) {
  // A missing key returns the default and mirrors it into the company table as one row: type "0",
  // value "3", empty field 4, today's date.
  EXPECT_EQ(LeerConfiguracion("EmitidasAvisos", "B12345678", "3", "SII"), "3");
  EXPECT_EQ(Registros(empresa), (std::vector<RegistroAjuste>{{"EmitidasAvisos", "0", "3", "", hoy}}));
  EXPECT_TRUE(Registros(plantilla).empty()) << "la lectura no toca la plantilla";

  // Una segunda lectura deja el registro como estaba aunque el almacén haya cambiado.
  UtilidadesHost().SaveSetting("EmitidasAvisos", "5", "B12345678", "SII");
  // The clock moves so that a rewrite of the row would show up as a new date in field 5.
  reloj->Poner(vb::Fecha::Desde(2026, 2, 1));
  EXPECT_EQ(LeerConfiguracion("EMITIDASAVISOS", "B12345678", "3", "SII"), "5");
  EXPECT_EQ(Registros(empresa), (std::vector<RegistroAjuste>{{"EmitidasAvisos", "0", "3", "", hoy}}));
}

TEST_F(ConfiguracionTest, EscribirYLeerConOtrasMayusculas) {
  GrabarConfiguracion("SoloFichero", "1", "B12345678", "SII");
  EXPECT_EQ(LeerConfiguracion("Solofichero", "B12345678", "0", "SII"), "1");
  // The section is part of the key, so nothing is found and the default comes back; no second
  // company row appears for this spelling.
  EXPECT_EQ(LeerConfiguracion("solofichero", "OTRA", "0", "SII"), "0") << "otra sección es otro ajuste";
  EXPECT_EQ(Registros(plantilla), (std::vector<RegistroAjuste>{{"SoloFichero", "0", "1", "", hoy}}));
  EXPECT_EQ(Registros(empresa), (std::vector<RegistroAjuste>{{"Solofichero", "0", "1", "", hoy}}))
      << "un solo registro para las dos grafías";
}

TEST_F(ConfiguracionTest, EscrituraAnadeYLuegoActualizaElMismoRegistro) {
  GrabarConfiguracion("CLSII", "/datos/SII/", "", "SII");
  reloj->Poner(vb::Fecha::Desde(2026, 3, 2));
  GrabarConfiguracion("Clsii", "/otra/SII/", "", "SII", "1");
  // El campo 1 no cambia; el tipo 1 lleva el valor al campo 4 y deja el viejo en el 3.
  EXPECT_EQ(Registros(plantilla), (std::vector<RegistroAjuste>{{"CLSII", "1", "/datos/SII/", "/otra/SII/", "02/03/2026"}}));
  // The lookup with lowercase key and application name still finds the value written in the store,
  // so the store ignores case here.
  EXPECT_EQ(UtilidadesHost().GetSetting("clsii", "", "", "sii"), "/otra/SII/");
}

TEST_F(ConfiguracionTest, VariosRegistrosDeUnaClaveQuedaSoloElUltimoPorFecha) {
  // Each table gets three rows for the same key, one of them lowercase and one dated earliest,
  // plus an unrelated row that must stay untouched.
  for (const auto& ruta : {empresa, plantilla}) {
    Anadir(ruta, {"Certificado", "0", "A", "", "01/01/2025"});
    Anadir(ruta, {"Certificado", "0", "B", "", "01/06/2025"});
    Anadir(ruta, {"certificado", "0", "C", "", "01/01/2024"});
    Anadir(ruta, {"Otra", "0", "x", "", "01/01/2020"});
  }
  // The read keeps only the row with the latest date ("B", 01/06/2025) and renames the others to
  // "ANULADO" in place. Row order and their other fields do not change.
  LeerConfiguracion("CERTIFICADO", "B12345678", "", "SII");
  EXPECT_EQ(Registros(empresa), (std::vector<RegistroAjuste>{{"ANULADO", "0", "A", "", "01/01/2025"},
                                                             {"Certificado", "0", "B", "", "01/06/2025"},
                                                             {"ANULADO", "0", "C", "", "01/01/2024"},
                                                             {"Otra", "0", "x", "", "01/01/2020"}}));
  // The write cleans the template's duplicates the same way, then updates the surviving row's
  // value to "D" and its date to today.
  GrabarConfiguracion("Certificado", "D", "B12345678", "SII");
  EXPECT_EQ(Registros(plantilla), (std::vector<RegistroAjuste>{{"ANULADO", "0", "A", "", "01/01/2025"},
                                                               {"Certificado", "0", "D", "", hoy},
                                                               {"ANULADO", "0", "C", "", "01/01/2024"},
                                                               {"Otra", "0", "x", "", "01/01/2020"}}));
}

TEST_F(ConfiguracionTest, SinTablasElValorSigueEnElAlmacen) {
  // With both tables gone, the write and the read still go through the host store. Neither call
  // creates a table or shows a message box.
  std::filesystem::remove(empresa);
  std::filesystem::remove(plantilla);
  GrabarConfiguracion("CorreoAviso", "a@b.es", "B12345678", "SII");
  EXPECT_EQ(LeerConfiguracion("CorreoAviso", "B12345678", "", "SII"), "a@b.es");
  EXPECT_FALSE(std::filesystem::exists(empresa)) << "la tabla no se crea";
  EXPECT_TRUE(ui->cajas.empty());
}

TEST_F(ConfiguracionTest, UnValorConSignosDeSeleccionSoloEncuentraSuClave) {
  Anadir(empresa, {"A", "0", "1", "", "01/01/2025"});
  Anadir(empresa, {"B", "0", "2", "", "01/01/2025"});
  // The key contains filter syntax; the read adds a third row with that literal key and leaves "A"
  // and "B" alone, so the key is matched as plain text.
  LeerConfiguracion("A OR CAMPO = B", "", "", "SII");
  auto r = Registros(empresa);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].campo, "A");
  EXPECT_EQ(r[1].campo, "B");
  EXPECT_EQ(r[2].campo, "A OR CAMPO = B");
}

// Con la tabla de la empresa abierta para un recorrido, las lecturas la reflejan igual: la clave
// que falta se añade una vez, un registro repetido que otro manejador añade después se anula, y
// las escrituras siguen yendo a la plantilla. Al cerrarse no retiene el fichero: uno nuevo en su
// lugar recibe las claves siguientes.
TEST_F(ConfiguracionTest, ConLaTablaAbiertaParaUnRecorridoElReflejoEsElMismo) {
  {
    // While this object lives the company table stays open, yet three reads of a missing key still
    // add exactly one row.
    AjustesAbiertos abiertos;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(LeerConfiguracion("Presentapormes", "B12345678", "0", "SII"), "0");
    EXPECT_EQ(Registros(empresa), (std::vector<RegistroAjuste>{{"Presentapormes", "0", "0", "", hoy}}));
    // A duplicate with an older date is added outside the settings functions. The next read
    // renames it to "ANULADO" and keeps today's row.
    Anadir(empresa, {"Presentapormes", "0", "1", "", "01/01/2020"});
    LeerConfiguracion("PRESENTAPORMES", "B12345678", "0", "SII");
    EXPECT_EQ(Registros(empresa), (std::vector<RegistroAjuste>{{"Presentapormes", "0", "0", "", hoy},
                                                               {"ANULADO", "0", "1", "", "01/01/2020"}}));
    GrabarConfiguracion("CorreoAviso", "a@b.es", "B12345678", "SII");
    EXPECT_EQ(Registros(plantilla), (std::vector<RegistroAjuste>{{"CorreoAviso", "0", "a@b.es", "", hoy}}));
    abiertos.Cerrar();
    // The table file and its "-wal" and "-shm" companions are deleted and recreated, which checks
    // that closing released them; the next read must land in the new file.
    for (const char* sufijo : {"", "-wal", "-shm"}) std::filesystem::remove(empresa + sufijo);
    HostTable::Crear(empresa, TipoTabla::Siicg);
    LeerConfiguracion("EmitidasAvisos", "B12345678", "3", "SII");
  }
  EXPECT_EQ(Registros(empresa), (std::vector<RegistroAjuste>{{"EmitidasAvisos", "0", "3", "", hoy}}));
}

}  // namespace
