// Copias de seguridad de tablas: el zip se lee de vuelta y la tabla restaurada es la misma; el
// nombre lleva la hora; un fallo lo dice y no toca la tabla.
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <set>

#include "SIICollections/config/PruebaConfig.h"
#include "config/CopiaSeguridadTablas.h"
#include "config/InstanciaConfig.h"

namespace {

namespace fs = std::filesystem;

class CopiaSeguridadTablasTest : public prueba::PruebaConfig {
protected:
  void SetUp() override {
    PruebaConfig::SetUp();
    tabla = ElPrograma().CarpetaDatos + "VXSII01.VXD";
    hosttable::HostTable::Crear(tabla, hosttable::TipoTabla::Vxsii);
    hosttable::HostTable t;
    t.Open(tabla);
    for (const char* id : {"ID-1", "ID-2", "ID-3"}) {
      t.AddNew();
      t.SetField(99, 0, vb::Variant(std::string(id)));
      t.SetField(95, 0, vb::Variant(std::string("CORRECTO")));
      t.Update();
    }
    t.Close();
  }
  static std::vector<std::string> Ids(const std::string& ruta) {
    std::vector<std::string> ids;
    hosttable::HostTable t;
    t.Open(ruta);
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) ids.push_back(t.Field(99).ComoTexto() + "/" + t.Field(95).ComoTexto());
    t.Close();
    return ids;
  }
  // Extrae el zip en una carpeta y devuelve los nombres de lo que llevaba.
  static std::vector<std::string> Extraer(const std::string& zipRuta, const std::string& carpeta) {
    std::vector<std::string> nombres;
    int error = 0;
    zip_t* z = zip_open(zipRuta.c_str(), ZIP_RDONLY, &error);
    EXPECT_NE(z, nullptr);
    if (!z) return nombres;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
      zip_stat_t st;
      zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st);
      std::string datos(st.size, '\0');
      zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
      zip_fread(f, datos.data(), st.size);
      zip_fclose(f);
      nombres.push_back(st.name);
      prueba::EscribirFichero(carpeta + st.name, datos);
    }
    zip_close(z);
    return nombres;
  }
  std::string tabla;
};

TEST_F(CopiaSeguridadTablasTest, ElZipDevuelveLaTablaEntera) {
  reloj->Poner(vb::Fecha::Desde(2026, 3, 5, 14, 7, 9));
  // Con la tabla abierta por otro (el borrado que la pide la tiene abierta).
  hosttable::HostTable abierta;
  abierta.Open(tabla);
  // Por la instancia de la ventana, como la piden los borrados masivos.
  config::InstanciaConfiguracion(tipos).CopiaSeguridadAutomatica("VXSII01", ElPrograma().CarpetaDatos);
  config::LiberarConfiguracion();
  const std::string zip = UtilidadesHost().DataFolder() + "Copia Seguridad Automatica/VXSII01050326140709.ZIP";
  ASSERT_TRUE(fs::exists(zip));
  const std::string destino = Home().Unir("restaurada/");
  fs::create_directories(destino);
  EXPECT_EQ(Extraer(zip, destino), std::vector<std::string>{"VXSII01.VXD"}) << "sólo lo que existe, sin copias viejas";
  EXPECT_EQ(Ids(destino + "VXSII01.VXD"), Ids(tabla));
  EXPECT_EQ(Ids(tabla).size(), 3u);
  EXPECT_EQ(fs::status(zip).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(CopiaSeguridadTablasTest, NombresDistintosEnOtroMinutoOEnElMismoSegundo) {
  std::set<std::string> nombres;
  for (auto hora : {vb::Fecha::Desde(2026, 3, 5, 10, 15, 7), vb::Fecha::Desde(2026, 3, 5, 11, 40, 7),
                    vb::Fecha::Desde(2026, 3, 5, 11, 40, 7)}) {
    reloj->Poner(hora);
    nombres.insert(config::CopiaSeguridadTabla("VXSII01", ElPrograma().CarpetaDatos));
  }
  EXPECT_EQ(nombres.size(), 3u);
  EXPECT_TRUE(nombres.count(UtilidadesHost().DataFolder() + "Copia Seguridad Automatica/VXSII01050326114007-2.ZIP"));
}

TEST_F(CopiaSeguridadTablasTest, UnFalloLoDiceYNoTocaLaTabla) {
  // Un fichero donde debería estar la carpeta de copias.
  prueba::EscribirFichero(UtilidadesHost().DataFolder() + "Copia Seguridad Automatica", "x");
  ui->EsperarCaja(ui::vbOK, "Al hacer la copia de seguridad: ");
  EXPECT_EQ(config::CopiaSeguridadTabla("VXSII01", ElPrograma().CarpetaDatos), "");
  EXPECT_EQ(Ids(tabla).size(), 3u);
  // En desatendido no hay caja: va al registro de la ejecución.
  ElPrograma().ModoAutomatico = true;
  EXPECT_EQ(config::CopiaSeguridadTabla("VXSII01", ElPrograma().CarpetaDatos), "");
  EXPECT_NE(ElPrograma().RegistroEjecucion.Text().find("Al hacer la copia de seguridad"), std::string::npos);
}

}  // namespace
