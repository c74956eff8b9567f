// Reescritura de las fechas de grabación del libro desde el diario (botón 13): copia antes, una
// búsqueda por pareja exacta, y un asiento sin fecha no borra la del libro.
#include <gtest/gtest.h>

#include <filesystem>

#include "SIICollections/config/PruebaConfig.h"
#include "SIICollections/host/LibroIvaPrueba.h"
#include "hostutilities/HostUtilities.h"

namespace {

using namespace libroiva;

class FechaRegistroContableTest : public prueba::PruebaConfig {
protected:
  void SetUp() override {
    PruebaConfig::SetUp();
    ElPrograma().EmpresaAbierta = true;
    libro = Ruta(ElPrograma().CarpetaDatos, "01");
    const std::string diario = ElPrograma().CarpetaDatos + "extra01.vxd";
    hosttable::HostTable::Crear(diario, hosttable::TipoTabla::Extra);
    hosttable::HostTable t;
    t.Open(diario);
    for (auto [fecha, asiento, grabacion] : {std::tuple{"05/03/26", "1", "06/03/26"}, {"05/03/26", "11", "07/03/26"},
                                             {"05/03/26", "12", ""}}) {
      t.AddNew();
      t.SetField(1, 0, vb::Variant(std::string(fecha)));
      t.SetField(3, 0, vb::Variant(std::string(asiento)));
      t.SetField(20, 0, vb::Variant(std::string(grabacion)));
      t.Update();
    }
    t.Close();
  }
  static prueba::LineaIva Linea(const std::string& asiento, const std::string& contable, const std::string& grabacion) {
    prueba::LineaIva l;
    l.Con(kAsiento, asiento).Con(kFechaContable, contable).Con(kGrupo, kFechaGrabacion, grabacion);
    return l;
  }
  std::string libro;
};

TEST_F(FechaRegistroContableTest, ReescribeTodasDesdeSuAsientoExactoTrasUnaCopia) {
  prueba::EscribirLibroIva(libro, {
      Linea("11", "05/03/26", "01/01/26"),  // otra fecha: se reescribe
      Linea("1", "05/03/26", ""),           // "1" no es trozo de "11"
      Linea("12", "05/03/26", "20/03/26"),  // el asiento no tiene fecha: queda la suya
      Linea("99", "05/03/26", "21/03/26"),  // el diario no tiene el asiento: queda la suya
  });
  config::FrmConfig f(tipos);
  f.Form_Load();
  f.Toolbar4_ButtonClick(12);  // otro botón: nada
  EXPECT_TRUE(Auditados().empty());
  f.Toolbar4_ButtonClick(13);
  const std::vector<std::string> esperadas{"07/03/26", "06/03/26", "20/03/26", "21/03/26"};
  EXPECT_EQ(prueba::ColumnaLibro(libro, kGrupo, kFechaGrabacion), esperadas);
  EXPECT_EQ(Auditados(), std::vector<std::string>{
                             "Procesos\\Configuracion: Se actualiza fecha registro contable en libro de impuestos en "
                             "Velmorix"});
  EXPECT_TRUE(std::filesystem::exists(UtilidadesHost().DataFolder() + "Copia Seguridad Automatica"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(UtilidadesHost().DataFolder() + "Copia Seguridad Automatica"),
                          std::filesystem::directory_iterator()),
            1);
  // Otra vez con el mismo diario: el mismo libro.
  f.Toolbar4_ButtonClick(13);
  EXPECT_EQ(prueba::ColumnaLibro(libro, kGrupo, kFechaGrabacion), esperadas);
}

// Sin copia de seguridad (la carpeta de copias no se puede crear) el libro sólo se reescribe si el
// usuario lo quiere; en desatendido no se reescribe y queda dicho en el registro.
TEST_F(FechaRegistroContableTest, SinCopiaSoloSiElUsuarioLoQuiere) {
  struct Caso {
    bool desatendido;
    ui::Respuesta respuesta;
    bool reescrito;
  } casos[] = {{false, ui::vbNo, false}, {false, ui::vbYes, true}, {true, ui::vbOK, false}};
  prueba::EscribirFichero(UtilidadesHost().DataFolder() + "Copia Seguridad Automatica", "x");
  for (const Caso& c : casos) {
    std::filesystem::remove(libro);
    prueba::EscribirLibroIva(libro, {Linea("11", "05/03/26", "01/01/26")});
    config::FrmConfig f(tipos);
    f.Form_Load();
    ElPrograma().ModoAutomatico = c.desatendido;
    ElPrograma().RegistroEjecucion.Clear();
    if (!c.desatendido) ui->EsperarCaja(c.respuesta, "No se ha podido hacer la copia de seguridad de iva0101");
    f.Toolbar4_ButtonClick(13);
    EXPECT_EQ(prueba::ColumnaLibro(libro, kGrupo, kFechaGrabacion),
              std::vector<std::string>{c.reescrito ? "07/03/26" : "01/01/26"})
        << c.desatendido << " " << c.respuesta;
    if (c.desatendido)
      EXPECT_NE(ElPrograma().RegistroEjecucion.Text().find("No se han cambiado sus registros"), std::string::npos);
  }
}

}  // namespace
