// De extremo a extremo, con el programa mismo: una instalación copiada (guarda las rutas absolutas
// de la empresa) no puede correr a la vez que la original sobre la misma empresa, porque las dos
// presentarían las mismas facturas sobre el mismo libro y la misma tabla de estado. La segunda
// termina con el código 2 y deja su registro en su carpeta logs/ con el motivo.
#include <gtest/gtest.h>

#include <filesystem>

#include "InstalacionDemo.h"
#include "SIICollections/common/PruebaPrograma.h"
#include "host/InstanciaUnica.h"
#include "support/Pdf.h"

namespace prueba {
namespace {

namespace fs = std::filesystem;

class DosInstalacionesUnaEmpresa : public PruebaConPrograma {};

// "VelmorixSII AUTOMATICO" sobre la instalación dada, sin pantalla; stdout y stderr juntos.
std::string Automatico(const std::string& home, int* codigo) {
  return Ejecutar({"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM",
                   "VELMORIX_HOME=" + home, "sh", "-c", "exec \"$0\" \"$@\" 2>&1", VXSII_BINARY_DIR "/VelmorixSII",
                   "AUTOMATICO"},
                  codigo);
}

// Los registros de ejecución desatendida de una instalación, juntos.
std::string Registros(const std::string& home) {
  std::string todo;
  std::error_code ec;
  for (auto it = fs::directory_iterator(home + "/logs", ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    if (it->path().filename().string().rfind("automatico_", 0) == 0) todo += LeerFichero(it->path().string());
  return todo;
}

TEST_F(DosInstalacionesUnaEmpresa, LaCopiaTerminaConDosMientrasLaOriginalTieneLaEmpresa) {
  demo::OpcionesDemo o;
  o.home = Home().Ruta();
  o.facturasMes = 1;
  o.forzar = true;
  const demo::ResultadoDemo demo = demo::CrearInstalacion(o);
  const std::string copia = Home().Unir("copia");
  fs::create_directories(copia);
  // La instalación copiada a otra carpeta: sus ajustes apuntan a la misma empresa.
  for (const auto& e : fs::directory_iterator(Home().Ruta())) {
    const std::string nombre = e.path().filename().string();
    if (nombre == "copia") continue;
    fs::copy(e.path(), fs::path(copia) / nombre, fs::copy_options::recursive);
  }
  ASSERT_TRUE(fs::exists(copia + "/settings.db"));

  // La instalación original tiene la empresa abierta (su ejecución desatendida está en marcha).
  ASSERT_TRUE(TomarInstanciaUnica(demo.empresaIva));
  int codigo = -1;
  const std::string salida = Automatico(copia, &codigo);
  SoltarInstanciaUnica();
  EXPECT_EQ(codigo, 2) << salida;
  EXPECT_NE(salida.find("no se pudo abrir la empresa"), std::string::npos) << salida;
  // Su registro, en su carpeta logs/, con el motivo.
  const std::string registro = Registros(copia);
  EXPECT_NE(registro.find("Ya hay otro Módulo SII abierto con esta empresa"), std::string::npos) << registro;
  EXPECT_NE(registro.find("No se pudo abrir la empresa"), std::string::npos) << registro;
  EXPECT_NE(registro.find("Resumen: empresa sin abrir"), std::string::npos) << registro;
}

}  // namespace
}  // namespace prueba
