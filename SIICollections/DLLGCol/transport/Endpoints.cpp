// Carga de la tabla de direcciones de envío y de la versión del esquema desde el servicio de
// actualizaciones, con la copia guardada como respaldo silencioso.
#include "DLLGCol/transport/Endpoints.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "DLLGCol/EstadoLibreria.h"
#include "DLLGCol/transport/AjustesTransporte.h"
#include "DLLGCol/transport/DireccionesAgencias.h"
#include "shared/CrearDirectorio.h"
#include "crypto/AlmacenCertificados.h"
#include "files/FicheroAtomico.h"
#include "files/Rutas.h"
#include "host/Instalacion.h"
#include "hostutilities/HostUtilities.h"
#include "net/ClienteSoapActualizacion.h"
#include "vb/Cp1252.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace VxSIIGCol {

namespace {

constexpr const char* kOrigen = "Varios";
constexpr const char* kCarpetaCopias = "FICHEROSII/";

// Pide un fichero al servicio de actualizaciones (un cliente nuevo en cada carga).
std::string ConsultarServicio(const std::string& fichero) {
  AjustesTransporte ajustes = LeerAjustesTransporte();
  if (ajustes.servidorActualizaciones.empty())
    vb::Raise(vb::errLlamadaNoValida, "No hay servidor de actualizaciones configurado", kOrigen);
  red::ClienteSoapActualizacion cliente;
  cliente.ficheroCa = certificados::RutaFicheroCa();
  cliente.segundosConexion = ajustes.segundosConexion;
  cliente.segundosTotal = ajustes.segundosRespuesta;
  cliente.InitFromWsdl("https://" + ajustes.servidorActualizaciones + red::ClienteSoapActualizacion::kRuta + "?wsdl", "",
                       "", "");
  return cliente.ConsultaActualizacion("SII\\" + fichero);
}

std::string SinSaltos(const std::string& texto) { return vb::Replace(vb::Replace(texto, "\n", ""), "\r", ""); }

// Guarda en la tabla cada trozo menos el último, desde el índice 0; la tabla no se vacía antes.
// Un duodécimo trozo da el error de subíndice (la tabla tiene 11 entradas).
void GuardarEnTabla(const std::string& respuesta) {
  std::vector<std::string> trozos = vb::Split(SinSaltos(respuesta), "|");
  auto& urls = Estado().Urls;
  for (size_t i = 0; i + 1 < trozos.size(); ++i) {
    if (i >= urls.size()) vb::Raise(vb::errSubindice, {}, kOrigen);
    urls[i] = vb::Trim(trozos[i]);
  }
}

// Las copias guardan la respuesta tal cual, un byte por carácter de la página de códigos.
void EscribirCopia(const std::string& ruta, const std::string& respuesta) {
  // Escrita aparte y renombrada: un corte a medias deja la copia anterior, nunca una vacía.
  try {
    const std::string resuelta = rutas::Resolver(ruta);
    rutas::EscribirFicheroAtomico(resuelta, vb::Utf8ACp1252(respuesta));
    // Una copia de una versión anterior que la creó con la máscara de quien la arrancó: sólo del usuario.
    rutas::FicheroPrivado(resuelta);
  } catch (const vb::VbError&) {
    vb::Raise(vb::errAccesoRuta, {}, kOrigen);
  }
}

// Lee una copia entera; si no existe se crea vacía.
std::string LeerCopia(const std::string& ruta) {
  std::string resuelta = rutas::Resolver(ruta);
  if (!rutas::Existe(resuelta)) {
    if (!rutas::FicheroPrivado(resuelta)) vb::Raise(vb::errRutaNoEncontrada, {}, kOrigen);
    return {};
  }
  std::ifstream f(resuelta, std::ios::binary);
  if (!f) vb::Raise(vb::errPermisoDenegado, {}, kOrigen);
  std::stringstream ss;
  ss << f.rdbuf();
  if (f.bad()) vb::Raise(vb::errES, {}, kOrigen);
  return vb::Cp1252AUtf8(ss.str());
}

// Instalación real sin servicio de actualizaciones: una copia que falta o está en blanco recibe la
// tabla publicada por la agencia del régimen, en el entorno elegido; una copia que es la tabla
// publicada del otro entorno se cambia por la de éste. Cualquier otra copia (la que dio el
// servicio, la del simulador) se deja como está. Una instalación de demostración nunca recibe las
// direcciones de las agencias: sin simulador, sus envíos no salen.
void PonerTablaPublicada(const std::string& ruta, int32_t regimen) {
  if (rutas::Existe(instalacion::Ruta(instalacion::kMarcaDemostracion))) return;
  const bool pruebas = EntornoDePruebas();
  const std::string elegida = TablaPublicada(regimen, pruebas);
  if (elegida.empty()) return;
  const std::string resuelta = rutas::Resolver(ruta);
  if (rutas::Existe(resuelta)) {
    const std::string actual = SinSaltos(LeerCopia(ruta));
    if (!vb::Trim(actual).empty() && actual != TablaPublicada(regimen, !pruebas)) return;
  }
  EscribirCopia(ruta, elegida);
}

}  // namespace

void CargarUrlsEnvio(int32_t regimenImpositivo) { Varios_CargarUrlsEnvio(regimenImpositivo); }

void Varios_CargarUrlsEnvio(int32_t regimen) {
  const std::string fichero = FicheroUrlsEnvio(regimen);
  auto& host = UtilidadesHost();
  const std::string copia = host.WorkFilePath(kCarpetaCopias + fichero);
  // 2-4. Servicio, tabla y copia. Cualquier fallo lleva a la copia guardada sin caja ni registro:
  // es el respaldo previsto para cuando el servicio no responde.
  try {
    std::string respuesta = ConsultarServicio(fichero);
    GuardarEnTabla(respuesta);
    CrearDirectorio(host.WorkFilePath(kCarpetaCopias));
    EscribirCopia(copia, respuesta);
    return;
  } catch (const vb::VbError&) {
  } catch (const std::exception&) {
  }
  // 5. La copia; un fallo aquí llega a quien llama.
  CrearDirectorio(host.WorkFilePath(kCarpetaCopias));
  PonerTablaPublicada(copia, regimen);
  GuardarEnTabla(LeerCopia(copia));
}

void Varios_CargarVersionSii(int32_t regimen) {
  const std::string fichero = FicheroVersionSii(regimen);
  auto& host = UtilidadesHost();
  const std::string copia = host.WorkFilePath(fichero);
  // 2-4. Como la tabla: cualquier fallo lleva a la copia sin caja ni registro. La carpeta de
  // trabajo se crea si falta (en el anfitrión original siempre existe).
  Estado().FicheroVersion = fichero;
  try {
    std::string respuesta = ConsultarServicio(fichero);
    Estado().VersionEsquema = SinSaltos(respuesta);
    CrearDirectorio(host.WorkFilePath(""));
    EscribirCopia(copia, respuesta);
    return;
  } catch (const vb::VbError&) {
  } catch (const std::exception&) {
  }
  // 5. La copia; vacía, la versión que admite el esquema del régimen: la ATC sólo admite "1.0".
  CrearDirectorio(host.WorkFilePath(""));
  std::string version = SinSaltos(LeerCopia(copia));
  if (vb::Trim(version).empty()) version = VersionPorDefecto(regimen);
  Estado().VersionEsquema = version;
}

}  // namespace VxSIIGCol
