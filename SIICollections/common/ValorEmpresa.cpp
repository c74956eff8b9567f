// Lectura y escritura de entradas del fichero de empresa.
#include "common/ValorEmpresa.h"

#include "common/ErrorFichero.h"
#include "common/FicheroEmpresa.h"
#include "common/Ficheros.h"
#include "common/Programa.h"
#include "files/FicheroAtomico.h"
#include "files/Rutas.h"
#include "ui/UiPort.h"
#include "vb/Cp1252.h"
#include "vb/Texto.h"

namespace {

// Intentos de un paso que falla por estar el fichero ocupado por el anfitrión.
constexpr int kIntentos = 1000;

void AvisarEmpresaNoLocalizada() {
  Programa& p = ElPrograma();
  if (p.ModoAutomatico) {
    p.RegistroEjecucion.Append("Apertura Programa\t")
        .Append("Ha ocurrido un error al intentar localizar la empresa de Velmorix, la presentación automática puede "
                "no haberse realizado.\r\n");
    return;
  }
  ui::MsgBox(
      "Ha ocurrido un error al intentar localizar la empresa de Velmorix. Debe cerrar el Modulo SII y abrir la "
      "empresa en Velmorix e intentarlo de nuevo.",
      ui::vbCritical, "Velmorix SII");
}

// Ruta del fichero de empresa que se usará, o "" (tras avisar) si no lo hay.
std::string Localizar(std::string& ruta) {
  if (ruta.empty()) ruta = ElPrograma().RutaEmpresaActiva;
  if (ruta.empty() || !ExisteFichero(ruta)) {
    AvisarEmpresaNoLocalizada();
    return {};
  }
  return rutas::Resolver(ruta);
}

// Repite la acción mientras el fichero esté ocupado, hasta kIntentos veces; false si no salió.
// Un fallo que no se aclara reintentando (falta el fichero, no hay permiso) no se repite. Ningún
// fallo se informa: quien llama sigue con el valor por omisión o sin escribir.
template <class F>
bool ConReintentos(F&& accion) {
  for (int intento = 1;; ++intento) {
    try {
      accion();
      return true;
    } catch (const ErrorFichero& e) {
      if (!e.Ocupado() || intento >= kIntentos) return false;
    } catch (const vb::VbError&) {
      return false;
    }
  }
}

}  // namespace

std::string LeerValorEmpresa(const std::string& clave, const std::string& defecto, const std::string& rutaEmpresa) {
  std::string ruta = rutaEmpresa;
  const std::string real = Localizar(ruta);
  if (real.empty()) return {};
  std::string bytes;
  if (!ConReintentos([&] { bytes = LeerBytesFichero(real); })) return defecto;
  std::string valor;
  if (bytes.size() > kCabeceraEmpresa) {
    valor = BuscarEntradaEmpresa(std::string_view(bytes).substr(kCabeceraEmpresa), vb::Utf8ACp1252(vb::UCase(clave)));
  }
  if (valor.empty()) return defecto;
  return vb::Cp1252AUtf8(valor);
}

void GrabarValorEmpresa(const std::string& clave, const std::string& valor, std::string& rutaEmpresa) {
  const std::string real = Localizar(rutaEmpresa);
  if (real.empty()) return;
  const std::string claveAnsi = vb::Utf8ACp1252(vb::UCase(clave));
  const std::string valorAnsi = vb::Utf8ACp1252(valor);
  // Una clave con "=" o un salto de línea en la clave o el valor rompería la estructura del
  // fichero del anfitrión: no se escribe.
  if (claveAnsi.empty() || claveAnsi.find_first_of("=\r\n") != std::string::npos ||
      valorAnsi.find_first_of("\r\n") != std::string::npos)
    return;
  ConReintentos([&] {
    std::string nuevo = PonerEntradaEmpresa(LeerBytesFichero(real), claveAnsi, valorAnsi);
    rutas::FicheroAtomico f(RutaDestino(real));
    f.Escribir(nuevo);
    f.Confirmar();
  });
}

void GrabarValorEmpresa(const std::string& clave, const std::string& valor, const std::string& rutaEmpresa) {
  std::string ruta = rutaEmpresa;
  GrabarValorEmpresa(clave, valor, ruta);
}
