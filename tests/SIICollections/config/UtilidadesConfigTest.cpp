// Auditoría de la tabla de estados: los estados con causa, los registros sin enlace borrados, la
// copia antes de tocar nada y nada cambiado si el usuario no sigue.
#include <gtest/gtest.h>

#include <filesystem>

#include "SIICollections/config/PruebaConfig.h"
#include "hostutilities/HostUtilities.h"

namespace {

class UtilidadesConfigTest : public prueba::PruebaConfig {
protected:
  void SetUp() override {
    PruebaConfig::SetUp();
    tabla = ElPrograma().CarpetaDatos + "VXSII01.VXD";
    hosttable::HostTable::Crear(tabla, hosttable::TipoTabla::Vxsii);
    struct {
      const char* id;
      const char* estado;
      const char* causa;
    } registros[] = {
        {"A", "CORRECTO", "1100 NIF no identificado"},  // pasa a INCORRECTO
        {"B", "CORRECTO", "factura duplicada"},         // se queda
        {"C", "ACEPTADOCONERRORES", "2011 aviso"},      // nunca cambia
        {"D", "CORRECTO", ""},                          // sin causa: se queda
        {"", "CORRECTO", ""},                           // sin enlace: se borra
        {"E", "BORRAR", ""},                            // de una auditoría cortada: se borra
    };
    hosttable::HostTable t;
    t.Open(tabla);
    for (const auto& r : registros) {
      t.AddNew();
      t.SetField(99, 0, vb::Variant(std::string(r.id)));
      t.SetField(95, 0, vb::Variant(std::string(r.estado)));
      t.SetField(94, 0, vb::Variant(std::string(r.causa)));
      t.Update();
    }
    t.Close();
    f = std::make_unique<config::FrmConfig>(tipos);
    f->Form_Load();
  }
  std::vector<std::string> Estados() {
    std::vector<std::string> v;
    hosttable::HostTable t;
    t.Open(tabla);
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) v.push_back(t.Field(99).ComoTexto() + "=" + t.Field(95).ComoTexto());
    t.Close();
    return v;
  }
  std::string tabla;
  std::unique_ptr<config::FrmConfig> f;
};

TEST_F(UtilidadesConfigTest, AuditaLosEstadosYBorraLoQueNoTieneEnlaceTrasUnaCopia) {
  const std::vector<std::string> antes = Estados();
  ui->EsperarCaja(ui::vbNo, "Se va a auditar la tabla del SII");
  f->Toolbar3_ButtonClick(59);
  EXPECT_EQ(Estados(), antes);

  ui->EsperarCaja(ui::vbYes, "¿Está seguro que desea continuar?").EsperarCaja(ui::vbOK, "Auditoría y Reindexación Finalizada");
  f->Toolbar3_ButtonClick(59);
  EXPECT_EQ(Estados(), (std::vector<std::string>{"A=INCORRECTO", "B=CORRECTO", "C=ACEPTADOCONERRORES", "D=CORRECTO"}));
  EXPECT_TRUE(f->Habilitada);
  const std::string copias = UtilidadesHost().DataFolder() + "Copia Seguridad Automatica";
  ASSERT_TRUE(std::filesystem::exists(copias));
  EXPECT_FALSE(std::filesystem::is_empty(copias));
  EXPECT_TRUE(Auditados().empty());
}

// Sin copia de seguridad, la auditoría no toca la tabla salvo que el usuario lo quiera.
TEST_F(UtilidadesConfigTest, SinCopiaNoSeAuditaSiElUsuarioNoLoQuiere) {
  prueba::EscribirFichero(UtilidadesHost().DataFolder() + "Copia Seguridad Automatica", "x");
  const std::vector<std::string> antes = Estados();
  ui->EsperarCaja(ui::vbYes, "Se va a auditar la tabla del SII");
  ui->EsperarCaja(ui::vbNo, "No se ha podido hacer la copia de seguridad de VXSII01");
  f->Toolbar3_ButtonClick(59);
  EXPECT_EQ(Estados(), antes);
  EXPECT_TRUE(f->Habilitada);
}

}  // namespace
