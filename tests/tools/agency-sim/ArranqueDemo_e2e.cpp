// Prueba de scripts/start-agency.sh con los ejecutables reales: rechaza una instalación que no es de
// demostración; sobre una que lo es arranca en segundo plano el simulador instalado con sus esquemas, deja puerto, pid, PKI y direcciones del programa, instala el certificado en
// el almacén del programa con su formato, la CA de pruebas y 127.0.0.1 como servidor permitido; el
// transporte del programa lista, abre y presenta ese certificado; no arranca un segundo simulador.
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "DLLGCol/EstadoLibreria.h"
#include "DLLGCol/transport/AjustesTransporte.h"
#include "DLLGCol/transport/Certificados.h"
#include "DLLGCol/transport/Endpoints.h"
#include "DLLGCol/transport/ModuloCer.h"
#include "crypto/AlmacenCertificados.h"
#include "files/Rutas.h"
#include "hostutilities/HostUtilities.h"
#include "net/ClienteHttps.h"
#include "support/Entorno.h"
#include "support/Errores.h"
#include "support/MensajesPrueba.h"
#include "vb/Texto.h"

extern char** environ;

namespace {

int EjecutarScript(const std::string& home, const char* nombre = "start-agency.sh") {
  const std::string script = std::string(VXSII_SOURCE_DIR) + "/scripts/" + nombre;
  std::vector<std::string> args = {"/bin/bash", script, VXSII_BINARY_DIR, home};
  if (std::string(nombre) == "stop-agency.sh") args = {"/bin/bash", script, home};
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

// La instalación temporal de la prueba es la que prepara el script.
class ArranqueDemo : public prueba::PruebaConEntorno {
protected:
  void SetUp() override {
    PruebaConEntorno::SetUp();
    VxSIIGCol::ReiniciarEstado();
    reloj->Poner(vb::FechaLocal(std::time(nullptr)));
  }
  void TearDown() override {
    PruebaConEntorno::TearDown();
    VxSIIGCol::ReiniciarEstado();
  }
};

const std::string kNombreCertificado = "B12345674 EMPRESA DE PRUEBAS SL";

}  // namespace

TEST_F(ArranqueDemo, ElScriptArrancaUnSoloSimuladorListoParaLaDemostracion) {
  for (const char* b : {"/tools/agency-sim/vxsii-agency", "/tools/cert-install/vxsii-cert-install"})
    if (!std::filesystem::exists(std::string(VXSII_BINARY_DIR) + b)) GTEST_SKIP() << "sin compilar: " << b;
  auto& home = Home();
  // Una instalación que no hizo vxsii-demo no se toca: ni direcciones, ni certificados, ni CA.
  EXPECT_EQ(EjecutarScript(home.Ruta()), 3);
  for (const char* c : {"agency", "certs", "work/FICHEROSII"})
    EXPECT_FALSE(std::filesystem::exists(home.Unir(c))) << c;
  prueba::EscribirFichero(home.Unir(".vxsii-demo"), "demo\n");
  // Lo que dejaban los arranques anteriores: la CA de pruebas en las autoridades generales.
  ASSERT_EQ(EjecutarScript(home.Ruta()), 0) << prueba::LeerFichero(home.Unir("logs/agency.log"));
  const pid_t pid = std::stoi(Linea(home.Unir("agency/agency.pid")));
  const std::string puerto = Linea(home.Unir("agency/agency.port"));
  ASSERT_TRUE(Vivo(pid));
  // Si la prueba se corta antes de tiempo, el simulador no se queda en marcha.
  struct Parada {
    pid_t pid;
    ~Parada() {
      if (Vivo(pid)) kill(pid, SIGTERM);
    }
  } parada{pid};

  // Idempotente: la segunda vez no arranca otro. Quita la copia del certificado que dejaban los
  // arranques anteriores (nombre sencillo, sin contraseña guardada: el programa no la abre).
  const std::string viejo = home.Unir("certs/My/B12345674 EMPRESA DE PRUEBAS SL");
  prueba::EscribirFichero(viejo + ".p12", prueba::LeerFichero(home.Unir("certs/agency/clientes/valido.p12")));
  prueba::EscribirFichero(viejo + ".pem", prueba::LeerFichero(home.Unir("certs/agency/clientes/valido.pem")));
  prueba::EscribirFichero(home.Unir("certs/ca.pem"), prueba::LeerFichero(home.Unir("certs/agency/ca.pem")));
  EXPECT_EQ(EjecutarScript(home.Ruta()), 0);
  EXPECT_FALSE(std::filesystem::exists(viejo + ".p12"));
  EXPECT_FALSE(std::filesystem::exists(viejo + ".pem"));
  EXPECT_EQ(std::stoi(Linea(home.Unir("agency/agency.pid"))), pid);

  // El programa encuentra la dirección de emitidas en su caché.
  const std::string direcciones = Linea(home.Unir("work/FICHEROSII/PROGRAMASII1_1.TXT"));
  const std::string url = direcciones.substr(0, direcciones.find('|'));
  EXPECT_EQ(url, "https://127.0.0.1:" + puerto + "/wlpl/SSII-FACT/ws/fe/SiiFactFEV1SOAP");

  // El certificado está en el almacén con el formato del programa (huella, contraseña cifrada), una
  // sola vez aunque el script se haya ejecutado dos, y el programa lo lista y lo abre.
  const auto almacen = certificados::Listar("My");
  ASSERT_EQ(almacen.size(), 1u);
  EXPECT_EQ(almacen[0].nombreSimple, kNombreCertificado);
  EXPECT_EQ(rutas::Nombre(almacen[0].rutaPkcs12), almacen[0].huella + ".p12");
  EXPECT_TRUE(rutas::EsFichero(almacen[0].rutaClave));
  EXPECT_EQ(prueba::LeerFichero(almacen[0].rutaClave).find("velmorix"), std::string::npos);
  EXPECT_NO_THROW(certificados::AbrirIdentidad(almacen[0]));
  EXPECT_EQ(VxSIIGCol::LeerCertificados("My", 2), kNombreCertificado + "\r\n");
  // La CA de pruebas es de confianza sólo para 127.0.0.1 (ya no en las generales) y 127.0.0.1 está
  // permitido, una vez.
  EXPECT_EQ(prueba::LeerFichero(home.Unir("certs/ca-local.pem")),
            prueba::LeerFichero(home.Unir("certs/agency/ca.pem")));
  EXPECT_FALSE(std::filesystem::exists(home.Unir("certs/ca.pem")));
  // El simulador que corre es el instalado, con sus esquemas al lado.
  EXPECT_EQ(std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe"),
            std::filesystem::path(home.Unir("agency/vxsii-agency")));
  EXPECT_TRUE(std::filesystem::exists(home.Unir("agency/schemas/aeat/SuministroLR.xsd")));
  EXPECT_EQ(UtilidadesHost().GetSetting(VxSIIGCol::kAjusteServidoresPermitidos, VxSIIGCol::kSeccionTransporte, "",
                                        VxSIIGCol::kProgramaAjustes),
            std::string(VxSIIGCol::kDefectoServidoresPermitidos) + ",127.0.0.1");

  // El transporte del programa envía al simulador con lo instalado, sin más preparación.
  VxSIIGCol::CargarUrlsEnvio(1);
  VxSIIGCol::EstablecerCertificadoActivo(kNombreCertificado);
  VxSIIGCol::Varios_EstablecerRutaSii("");
  const std::string peticion = home.Unir("datos/SII/03/B12345674_Emitidas_A0_150324120000.xml");
  mensajes::Factura demo;
  demo.numSerie = "DEMO-1";
  prueba::EscribirFichero(peticion, "\xEF\xBB\xBF" + mensajes::Emitidas(agencia::Regimen::Aeat, {demo}));
  const std::string rutaRespuesta = VxSIIGCol::Enviar_SII(peticion, 0);
  ASSERT_EQ(rutaRespuesta, home.Unir("datos/SII/03/Respuesta_B12345674_Emitidas_A0_150324120000.xml"));
  EXPECT_EQ(mensajes::ValorEtiqueta(prueba::LeerFichero(rutaRespuesta), "siiR:EstadoRegistro"), "Correcto");
  EXPECT_TRUE(ui->cajas.empty());

  // La CA de pruebas no vale para un nombre: el mismo servidor por "localhost" no es de confianza.
  red::PeticionHttps porNombre;
  porNombre.url = "https://localhost:" + puerto + "/wlpl/SSII-FACT/ws/fe/SiiFactFEV1SOAP";
  porNombre.ficheroCa = certificados::RutaFicheroCa();
  porNombre.ficheroCaLocal = certificados::RutaFicheroCaLocal();
  porNombre.segundosTotal = 10;
  auto rechazo = prueba::ErrorDe([&] { red::Post(porNombre); });
  ASSERT_TRUE(rechazo);
  EXPECT_EQ(rechazo->Numero(), red::NumeroErrorRed(red::kCertificadoServidorNoValido)) << rechazo->Descripcion();

  // Un cliente cualquiera con el PKCS#12 de la PKI también es atendido.
  const std::string p12 = home.Unir("certs/agency/clientes/valido.p12");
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

  // Una orden lo para (y espera a que termine).
  curl.reset();
  EXPECT_EQ(EjecutarScript(home.Ruta(), "stop-agency.sh"), 0);
  EXPECT_FALSE(std::filesystem::exists(home.Unir("agency/agency.pid")));
  EXPECT_FALSE(Vivo(pid));
  EXPECT_TRUE(std::filesystem::exists(home.Unir("agency/agency.db")));
}
