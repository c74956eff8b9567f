// Prueba de scripts/start-agency.sh con el ejecutable real: arranca en segundo plano sobre una
// instalación temporal, deja puerto, pid, PKI, certificado en el almacén y direcciones del
// programa, atiende con ese certificado y no arranca un segundo simulador.
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <thread>

#include "MensajesPrueba.h"
#include "support/Entorno.h"

extern char** environ;

namespace {

int EjecutarScript(const std::string& home) {
  const std::string script = std::string(VXSII_SOURCE_DIR) + "/scripts/start-agency.sh";
  std::vector<std::string> args = {"/bin/bash", script, VXSII_BINARY_DIR, home};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int estado = 0;
  waitpid(pid, &estado, 0);
  return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

size_t Acumular(char* datos, size_t tam, size_t n, void* destino) {
  static_cast<std::string*>(destino)->append(datos, tam * n);
  return tam * n;
}

std::string Linea(const std::string& ruta) {
  std::string t = prueba::LeerFichero(ruta);
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
  return t;
}

// Vivo y no zombi (al no ser hijo nuestro, lo recoge otro proceso cuando puede).
bool Vivo(pid_t pid) {
  if (kill(pid, 0) != 0) return false;
  const std::string estado = prueba::LeerFichero("/proc/" + std::to_string(pid) + "/stat");
  const auto cierre = estado.rfind(')');
  return cierre == std::string::npos || cierre + 2 >= estado.size() || estado[cierre + 2] != 'Z';
}

}  // namespace

TEST(ArranqueDemo, ElScriptArrancaUnSoloSimuladorListoParaLaDemostracion) {
  if (!std::filesystem::exists(std::string(VXSII_BINARY_DIR) + "/tools/agency-sim/vxsii-agency"))
    GTEST_SKIP() << "sin el ejecutable del simulador";
  prueba::CarpetaTemporal home;
  ASSERT_EQ(EjecutarScript(home.Ruta()), 0) << prueba::LeerFichero(home.Unir("logs/agency.log"));
  const pid_t pid = std::stoi(Linea(home.Unir("agency/agency.pid")));
  const std::string puerto = Linea(home.Unir("agency/agency.port"));
  ASSERT_TRUE(Vivo(pid));

  // Idempotente: la segunda vez no arranca otro.
  EXPECT_EQ(EjecutarScript(home.Ruta()), 0);
  EXPECT_EQ(std::stoi(Linea(home.Unir("agency/agency.pid"))), pid);

  // El programa encontraría la dirección de emitidas en su caché y el certificado en su almacén.
  const std::string direcciones = Linea(home.Unir("work/FICHEROSII/PROGRAMASII1_1.TXT"));
  const std::string url = direcciones.substr(0, direcciones.find('|'));
  EXPECT_EQ(url, "https://127.0.0.1:" + puerto + "/wlpl/SSII-FACT/ws/fe/SiiFactFEV1SOAP");
  const std::string p12 = home.Unir("certs/My/B12345674 EMPRESA DE PRUEBAS SL.p12");
  ASSERT_TRUE(std::filesystem::exists(p12));

  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  const std::string cuerpo = mensajes::Emitidas(agencia::Regimen::Aeat, {mensajes::Factura{}});
  const std::string ca = home.Unir("certs/agency/ca.pem");
  std::string respuesta;
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_CAINFO, ca.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_SSLCERTTYPE, "P12");
  curl_easy_setopt(curl.get(), CURLOPT_SSLCERT, p12.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_KEYPASSWD, "velmorix");
  curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, cuerpo.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, 10000L);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, Acumular);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &respuesta);
  EXPECT_EQ(curl_easy_perform(curl.get()), CURLE_OK);
  EXPECT_EQ(mensajes::ValorEtiqueta(respuesta, "siiR:EstadoRegistro"), "Correcto") << respuesta;

  // Se detiene con SIGTERM (no es hijo nuestro: se espera a que desaparezca).
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  curl.reset();
  for (int i = 0; i < 400 && Vivo(pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  EXPECT_FALSE(Vivo(pid));
  EXPECT_TRUE(std::filesystem::exists(home.Unir("agency/agency.db")));
}
