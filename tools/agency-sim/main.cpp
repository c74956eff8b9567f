// vxsii-agency: el simulador HTTPS de la agencia para las pruebas y la demostración. Atiende hasta
// recibir SIGTERM o SIGINT. Con --pki crea (o reutiliza) la PKI de pruebas y usa sus ficheros.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>

#include "PkiPruebas.h"
#include "SimuladorAgencia.h"

#ifndef VXSII_AGENCY_SCHEMAS_DIR
#define VXSII_AGENCY_SCHEMAS_DIR "schemas"
#endif

namespace {

// Los esquemas instalados junto al ejecutable (carpeta "schemas" a su lado) o, si no, los del
// repositorio en el que se compiló.
std::string CarpetaEsquemasPorOmision() {
  std::error_code ec;
  // /proc/self/exe names the running executable on Linux. If it cannot be read, or there is no
  // schemas folder beside it that contains aeat/, the compile-time folder is used.
  const auto ejecutable = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const auto junto = ejecutable.parent_path() / "schemas";
    if (std::filesystem::is_directory(junto / "aeat", ec)) return junto.string();
  }
  return VXSII_AGENCY_SCHEMAS_DIR;
}

const char* kAyuda =
    "Uso: vxsii-agency [opciones]\n"
    "  --port N            puerto (0: uno libre; por omisión 0)\n"
    "  --prefer-port N     intenta N y, si está ocupado, uno libre\n"
    "  --host H            127.0.0.1 (por omisión), ::1 o localhost\n"
    "  --db FICHERO        base SQLite de lo presentado (por omisión, en memoria)\n"
    "  --cert, --key, --ca certificado y clave del servidor, CA de los clientes (PEM)\n"
    "  --pki CARPETA       crea o reutiliza la PKI de pruebas y toma de ella lo que falte\n"
    "  --p12-password P    contraseña de los PKCS#12 de --pki (o la variable VXSII_PKI_PASSWORD)\n"
    "  --endpoint-cache C  escribe en C los ficheros de direcciones del programa hacia el simulador\n"
    "  --schemas CARPETA   esquemas (con aeat/ y atc/)\n"
    "  --fault MODO        none, soap, html, empty, slow o drop para todas las peticiones\n"
    "  --fault-text TEXTO  faultstring del modo soap\n"
    "  --slow-ms N         retardo del modo slow en milisegundos (por omisión 30000)\n"
    "  --ready-file F      escribe el puerto en F cuando ya escucha\n";

// Writes to ruta + ".tmp" and renames it over ruta, so a reader sees either the old file or the
// complete new one. The inner block closes and flushes the stream before the rename.
void EscribirAtomico(const std::string& ruta, const std::string& texto) {
  const std::string temporal = ruta + ".tmp";
  {
    std::ofstream f(temporal, std::ios::binary | std::ios::trunc);
    if (!f) throw std::runtime_error("no se puede escribir " + temporal);
    f << texto;
  }
  std::filesystem::rename(temporal, ruta);
}

}  // namespace

int main(int argc, char** argv) {
  ::umask(077);  // la base, el registro y la PKI de pruebas son sólo del usuario
  std::map<std::string, std::string> op;
  // Every option takes exactly one value. An argument not starting with "--", or a final option
  // with no value, ends the program with status 2. Option names not used below are accepted
  // without complaint, and a repeated option keeps its last value.
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::cout << kAyuda;
      return 0;
    }
    if (a.rfind("--", 0) != 0 || i + 1 >= argc) {
      std::cerr << "vxsii-agency: opción no válida o sin valor: " << a << "\n" << kAyuda;
      return 2;
    }
    op[a.substr(2)] = argv[++i];
  }
  try {
    agencia::ConfigSimulador c;
    if (op.count("host")) c.host = op["host"];
    // Options that were not given read as empty strings through operator[], which also inserts
    // them into the map.
    c.baseDatos = op["db"];
    c.certServidor = op["cert"];
    c.claveServidor = op["key"];
    c.caClientes = op["ca"];
    c.carpetaEsquemas = op.count("schemas") ? op["schemas"] : CarpetaEsquemasPorOmision();
    // Sin esquemas cada presentación se contestaría con un error de esquema: mejor no arrancar.
    for (const char* agencia : {"aeat", "atc"})
      if (!std::filesystem::is_directory(std::filesystem::path(c.carpetaEsquemas) / agencia))
        throw std::runtime_error("no están los esquemas de las agencias en " + c.carpetaEsquemas + " (falta " +
                                 agencia + "/; use --schemas)");
    // fault-text is read only together with --fault.
    if (op.count("fault")) {
      const auto modo = agencia::LeerModoFallo(op["fault"]);
      if (!modo) throw std::runtime_error("modo de fallo desconocido: " + op["fault"]);
      c.fallo.modo = *modo;
      c.fallo.textoFalta = op["fault-text"];
    }
    // A value that is not a number makes stoll throw, and the outer catch turns that into exit
    // status 1.
    if (op.count("slow-ms")) c.retardoLento = std::chrono::milliseconds(std::stoll(op["slow-ms"]));

    pkipruebas::PkiPruebas pki;
    // The password comes from --p12-password, or else from the environment variable. A
    // certificate, key or CA given explicitly takes precedence; the test PKI only fills the empty
    // ones.
    if (op.count("pki")) {
      std::string contrasena = op["p12-password"];
      if (contrasena.empty() && std::getenv("VXSII_PKI_PASSWORD")) contrasena = std::getenv("VXSII_PKI_PASSWORD");
      if (contrasena.empty()) throw std::runtime_error("--pki necesita --p12-password o VXSII_PKI_PASSWORD");
      pkipruebas::OpcionesPki opciones;
      opciones.contrasenaPkcs12 = contrasena;
      pki = pkipruebas::CrearPkiPruebas(op["pki"], opciones);
      if (c.certServidor.empty()) c.certServidor = pki.servidorCertPem;
      if (c.claveServidor.empty()) c.claveServidor = pki.servidorClavePem;
      if (c.caClientes.empty()) c.caClientes = pki.caCertPem;
    }

    // Las señales de parada se esperan en este hilo: se bloquean antes de crear el del servidor.
    sigset_t senales;
    sigemptyset(&senales);
    sigaddset(&senales, SIGTERM);
    sigaddset(&senales, SIGINT);
    // Threads started after this inherit the blocked mask, so SIGTERM and SIGINT stay pending for
    // sigwait below instead of ending the process.
    pthread_sigmask(SIG_BLOCK, &senales, nullptr);

    c.puerto = op.count("port") ? std::stoi(op["port"]) : 0;
    const int preferido = op.count("prefer-port") ? std::stoi(op["prefer-port"]) : 0;
    std::unique_ptr<agencia::SimuladorAgencia> simulador;
    // With a preferred port, a std::runtime_error from Iniciar drops that simulator, and a new one
    // is started on port 0, a free port. Other exception types end the program.
    if (preferido > 0) {
      c.puerto = preferido;
      simulador = std::make_unique<agencia::SimuladorAgencia>(c);
      try {
        simulador->Iniciar();
      } catch (const std::runtime_error& e) {
        std::cerr << "vxsii-agency: " << e.what() << "; se usa un puerto libre\n";
        c.puerto = 0;
        simulador.reset();
      }
    }
    if (!simulador) {
      simulador = std::make_unique<agencia::SimuladorAgencia>(c);
      simulador->Iniciar();
    }
    // Read after starting, so with port 0 this is the port actually bound.
    const int puerto = simulador->Puerto();
    if (op.count("endpoint-cache")) {
      std::filesystem::create_directories(op["endpoint-cache"]);
      // Writes one file per program regime, 1 IVA, 2 IGIC and 3 foral, each pointing the program's
      // service URLs at this simulator.
      for (int regimen : {1, 2, 3})
        EscribirAtomico(op["endpoint-cache"] + "/" + agencia::NombreFicheroEndpoints(regimen),
                        agencia::TextoFicheroEndpoints(regimen, simulador->UrlBase()));
    }
    // Written only once the server listens, so a process waiting for this file can connect as soon
    // as it appears.
    if (op.count("ready-file")) EscribirAtomico(op["ready-file"], std::to_string(puerto) + "\n");
    std::cout << "vxsii-agency: escuchando en " << simulador->UrlBase() << std::endl;

    int senal = 0;
    // Waits for either blocked signal, then stops the simulator and exits with 0.
    sigwait(&senales, &senal);
    simulador->Detener();
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "vxsii-agency: " << e.what() << "\n";
    return 1;
  }
}
