// vxsii-cert-install: prepara una instalación del anfitrión para enviar a un servidor propio
// (el simulador de la agencia en la demostración): instala un certificado de cliente en el almacén
// del programa, añade una autoridad de confianza y permite un servidor en el transporte.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "InstalacionPrograma.h"
#include "crypto/Secretos.h"
#include "host/Instalacion.h"
#include "hostutilities/HostUtilities.h"
#include "vb/VbError.h"

namespace {

// Usage text, printed to standard output for --help and to standard error after options that
// cannot be parsed.
const char* kAyuda =
    "Uso: vxsii-cert-install [--home CARPETA] [--store ALMACÉN] [--p12 FICHERO [--password-env VARIABLE]]\n"
    "                        [--ca FICHERO] [--local-ca FICHERO] [--allow-host SERVIDOR]...\n"
    "                        [--entorno produccion|pruebas]\n"
    "  --home CARPETA          instalación del anfitrión (por omisión VELMORIX_HOME o ~/.velmorix)\n"
    "  --store ALMACÉN         almacén de certificados (por omisión My, el personal)\n"
    "  --p12 FICHERO           instala ese PKCS#12 (certificado y clave) en el almacén\n"
    "  --password-env VARIABLE variable de entorno con la contraseña del PKCS#12 (sin ella: sin contraseña)\n"
    "  --ca FICHERO            añade sus certificados PEM a las autoridades de confianza (certs/ca.pem)\n"
    "  --local-ca FICHERO      confía en ellos sólo para 127.0.0.1 y [::1] (certs/ca-local.pem)\n"
    "  --allow-host SERVIDOR   añade el servidor a los permitidos para los envíos (se puede repetir)\n"
    "  --use-for NIF           con --p12: el certificado es el de la empresa de ese NIF (ajuste \"Certificado\",\n"
    "                          el que usa la ejecución desatendida; se puede repetir)\n"
    "  --entorno ENTORNO       servicios de las agencias a los que se presenta sin servicio de actualizaciones:\n"
    "                          produccion (por omisión) o pruebas\n";

// Empty strings mean the option was not given, except almacen, which starts as "My". A repeated
// single-value option keeps its last value, while --allow-host and --use-for accumulate every
// value.
struct Opciones {
  std::string home, almacen = "My", p12, variableContrasena, ca, caLocal, entorno;
  std::vector<std::string> servidores;
  std::vector<std::string> empresas;  // NIF de las empresas que presentan con el certificado instalado
};

// false si la línea de órdenes no se entiende.
bool Leer(int argc, char** argv, Opciones& o, bool& ayuda) {
  // Every option except --help takes exactly one value, so the index advances by two. --help
  // returns at once and ignores anything after it, even invalid options, but an error met earlier
  // still wins.
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      ayuda = true;
      return true;
    }
    // An option at the end without its value, such as a trailing "--ca", makes the whole line
    // invalid.
    if (i + 1 >= argc) return false;
    const std::string v = argv[++i];
    // An unknown option, or --entorno with a value other than produccion or pruebas, reaches the
    // final else and fails.
    if (a == "--home") o.home = v;
    else if (a == "--store") o.almacen = v;
    else if (a == "--p12") o.p12 = v;
    else if (a == "--password-env") o.variableContrasena = v;
    else if (a == "--ca") o.ca = v;
    else if (a == "--local-ca") o.caLocal = v;
    else if (a == "--allow-host") o.servidores.push_back(v);
    else if (a == "--use-for") o.empresas.push_back(v);
    else if (a == "--entorno" && (v == "produccion" || v == "pruebas")) o.entorno = v;
    else return false;
  }
  // --password-env and --use-for only qualify the import, so they are rejected without --p12.
  if ((!o.variableContrasena.empty() || !o.empresas.empty()) && o.p12.empty()) return false;
  // At least one action is required: a line with only --home or --store is reported as invalid and
  // exits with code 2.
  return !o.p12.empty() || !o.ca.empty() || !o.caLocal.empty() || !o.servidores.empty() || !o.entorno.empty();
}

}  // namespace

int main(int argc, char** argv) {
  Opciones o;
  bool ayuda = false;
  // Exit codes are 2 for unusable options, 0 for help and 1 for any failure while installing.
  if (!Leer(argc, argv, o, ayuda)) {
    std::cerr << "vxsii-cert-install: opciones no válidas\n" << kAyuda;
    return 2;
  }
  if (ayuda) {
    std::cout << kAyuda;
    return 0;
  }
  ::umask(077);  // lo que se crea en la instalación es sólo del usuario
  try {
    if (!o.home.empty()) {
      std::filesystem::create_directories(o.home);
      // The folder is created first so that absolute() and Establecer get a real path. A relative
      // --home is resolved against the current directory. This must run before the steps below,
      // which work on the installation it selects.
      instalacion::Establecer(std::filesystem::absolute(o.home).string());
    }
    if (!o.p12.empty()) {
      // La contraseña nunca va en la línea de órdenes (la vería cualquiera con ps).
      std::string contrasena;
      if (!o.variableContrasena.empty()) {
        const char* v = std::getenv(o.variableContrasena.c_str());
        // An unset variable stops the tool before any change, while a variable defined as empty
        // gives an empty password. With no --password-env the password is simply empty.
        if (!v) {
          std::cerr << "vxsii-cert-install: la variable " << o.variableContrasena << " no está definida\n";
          return 1;
        }
        contrasena = v;
      }
      // The guard is declared after contrasena, so it is destroyed first. It calls
      // secretos::Olvidar on the password when the block ends, including when ImportarCertificado
      // throws.
      struct Olvido {
        std::string& secreto;
        ~Olvido() { secretos::Olvidar(secreto); }
      } olvido{contrasena};
      const instalar::CertificadoInstalado c = instalar::ImportarCertificado(o.almacen, o.p12, contrasena);
      std::cout << "Certificado \"" << c.nombre << "\" en el almacén " << o.almacen << " (huella " << c.huella << ").\n";
      for (const auto& nif : o.empresas) {
        // The setting stores the certificate's simple name, not its thumbprint, once per NIF under
        // the "SII" section.
        UtilidadesHost().SaveSetting("Certificado", c.nombre, nif, "SII");
        std::cout << "Certificado de la empresa " << nif << ".\n";
      }
    }
    // Steps run in a fixed order: certificate, authorities, loopback authorities, servers,
    // environment. An exception stops the remaining steps, and those already done stay done.
    if (!o.ca.empty()) {
      const int n = instalar::AnadirAutoridades(o.ca);
      std::cout << (n == 0 ? "Las autoridades ya eran de confianza." : "Autoridades añadidas: " + std::to_string(n) + ".")
                << "\n";
    }
    if (!o.caLocal.empty()) {
      const int n = instalar::AnadirAutoridadesLocales(o.caLocal);
      std::cout << (n == 0 ? "Las autoridades locales ya eran de confianza."
                           : "Autoridades sólo para bucle local: " + std::to_string(n) + ".")
                << "\n";
    }
    // Each server is added on its own; one that throws leaves the later servers unprocessed.
    for (const auto& s : o.servidores)
      std::cout << (instalar::PermitirServidor(s) ? "Servidor permitido: " : "El servidor ya estaba permitido: ") << s
                << "\n";
    if (!o.entorno.empty()) {
      const bool pruebas = o.entorno == "pruebas";
      instalar::ElegirEntorno(pruebas);
      std::cout << "Entorno de las agencias: " << (pruebas ? "pruebas" : "producción") << ".\n";
    }
    return 0;
  } catch (const vb::VbError& e) {
    // Both handlers fall through to return 1; the VbError message also shows its number.
    std::cerr << "vxsii-cert-install: " << e.Descripcion() << " (" << e.Numero() << ")\n";
  } catch (const std::exception& e) {
    std::cerr << "vxsii-cert-install: " << e.what() << "\n";
  }
  return 1;
}
