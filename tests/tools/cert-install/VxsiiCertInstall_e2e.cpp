// El ejecutable vxsii-cert-install: la contraseña sólo llega por una variable de entorno y nunca
// aparece en lo que escribe; las opciones que no se entienden no tocan la instalación.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>

#include "PkiPruebas.h"
#include "support/AgenciaPrueba.h"
#include "support/Entorno.h"
#include "DLLGCol/transport/AjustesTransporte.h"
#include "DLLGCol/transport/DireccionesAgencias.h"
#include "host/Instalacion.h"
#include "hostutilities/HostUtilities.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
const std::string kContrasena = "secreto-de-la-demo-8Hn";

struct Resultado {
  int codigo = -1;
  std::string salida;  // stdout y stderr juntos
};

// Lanza el ejecutable con las variables de entorno del proceso más las dadas.
Resultado Ejecutar(std::vector<std::string> args, const std::vector<std::string>& entorno,
                   const prueba::CarpetaTemporal& tmp) {
  args.insert(args.begin(), std::string(VXSII_BINARY_DIR) + "/tools/cert-install/vxsii-cert-install");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> variables(entorno);
  for (char** e = environ; *e; ++e) variables.emplace_back(*e);
  std::vector<char*> envp;
  for (auto& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);

  const std::string salida = tmp.Unir("salida.txt");
  posix_spawn_file_actions_t acciones;
  posix_spawn_file_actions_init(&acciones);
  posix_spawn_file_actions_addopen(&acciones, 1, salida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&acciones, 1, 2);
  Resultado r;
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &acciones, nullptr, argv.data(), envp.data()) == 0) {
    int estado = 0;
    waitpid(pid, &estado, 0);
    r.codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
  }
  posix_spawn_file_actions_destroy(&acciones);
  r.salida = prueba::LeerFichero(salida);
  return r;
}

int Ficheros(const std::string& carpeta) {
  int n = 0;
  std::error_code ec;
  for (auto it = fs::directory_iterator(carpeta, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) ++n;
  return n;
}

TEST(VxsiiCertInstall, LaContrasenaLlegaPorElEntornoYNoSeEscribeNunca) {
  prueba::CarpetaTemporal tmp;
  const auto pki = pkipruebas::CrearPkiPruebas(tmp.Unir("pki"), prueba::OpcionesPki(kContrasena, 0));
  const std::string home = tmp.Unir("home");

  // Opciones que no se entienden: código 2 y la instalación sin tocar.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--home", home},
           {"--home", home, "--password-env", "VXSII_PRUEBA_CLAVE"},
           {"--home", home, "--p12"},
           {"--home", home, "--password", kContrasena, "--p12", pki.valido.pkcs12}}) {
    const Resultado r = Ejecutar(args, {}, tmp);
    EXPECT_EQ(r.codigo, 2) << r.salida;
    EXPECT_EQ(r.salida.find(kContrasena), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(home));

  const std::vector<std::string> instalar = {"--home", home, "--p12", pki.valido.pkcs12, "--password-env",
                                             "VXSII_PRUEBA_CLAVE"};
  // La variable no existe, o la contraseña no abre el PKCS#12: código 1, nada instalado.
  Resultado r = Ejecutar(instalar, {}, tmp);
  EXPECT_EQ(r.codigo, 1) << r.salida;
  EXPECT_NE(r.salida.find("VXSII_PRUEBA_CLAVE"), std::string::npos);
  r = Ejecutar(instalar, {"VXSII_PRUEBA_CLAVE=" + kContrasena + "-mal"}, tmp);
  EXPECT_EQ(r.codigo, 1) << r.salida;
  EXPECT_EQ(r.salida.find(kContrasena), std::string::npos) << r.salida;
  EXPECT_EQ(Ficheros(home + "/certs/My"), 0);

  // Bien: certificado, autoridad y servidor de una vez.
  std::vector<std::string> todo = instalar;
  todo.insert(todo.end(), {"--ca", pki.caCertPem, "--allow-host", "127.0.0.1"});
  r = Ejecutar(todo, {"VXSII_PRUEBA_CLAVE=" + kContrasena}, tmp);
  EXPECT_EQ(r.codigo, 0) << r.salida;
  EXPECT_NE(r.salida.find("\"" + pki.valido.nombre + "\""), std::string::npos) << r.salida;
  EXPECT_NE(r.salida.find("Servidor permitido: 127.0.0.1"), std::string::npos) << r.salida;
  EXPECT_EQ(r.salida.find(kContrasena), std::string::npos) << r.salida;
  EXPECT_EQ(prueba::LeerFichero(home + "/certs/ca.pem"), prueba::LeerFichero(pki.caCertPem));
  EXPECT_EQ(Ficheros(home + "/certs/My"), 3);
  // Con la máscara habitual (022) todo lo instalado es sólo del usuario: el PEM lleva el NIF y el
  // nombre del titular.
  const mode_t mascara = ::umask(022);
  r = Ejecutar(todo, {"VXSII_PRUEBA_CLAVE=" + kContrasena}, tmp);
  ::umask(mascara);
  EXPECT_EQ(r.codigo, 0) << r.salida;
  for (const auto& e : fs::recursive_directory_iterator(home)) {
    struct stat st {};
    ASSERT_EQ(::lstat(e.path().c_str(), &st), 0) << e.path();
    EXPECT_EQ(st.st_mode & 0777, S_ISDIR(st.st_mode) ? 0700u : 0600u) << e.path();
  }
}

// El entorno de las agencias se elige con --entorno; un valor que no es uno de los dos no toca nada.
TEST(VxsiiCertInstall, ElEntornoDeLasAgencias) {
  prueba::CarpetaTemporal tmp;
  const std::string home = tmp.Unir("home");
  auto entorno = [&] {
    instalacion::Establecer(home);
    ReiniciarUtilidadesHost();
    const std::string e = UtilidadesHost().GetSetting(VxSIIGCol::kAjusteEntorno, VxSIIGCol::kSeccionTransporte, "",
                                                      VxSIIGCol::kProgramaAjustes);
    ReiniciarUtilidadesHost();
    return e;
  };
  Resultado r = Ejecutar({"--home", home, "--entorno", "ensayo"}, {}, tmp);
  EXPECT_EQ(r.codigo, 2) << r.salida;
  r = Ejecutar({"--home", home, "--entorno", "pruebas"}, {}, tmp);
  EXPECT_EQ(r.codigo, 0) << r.salida;
  EXPECT_EQ(entorno(), "Pruebas");
  r = Ejecutar({"--home", home, "--entorno", "produccion"}, {}, tmp);
  EXPECT_EQ(r.codigo, 0) << r.salida;
  EXPECT_EQ(entorno(), "Produccion");
}

}  // namespace
