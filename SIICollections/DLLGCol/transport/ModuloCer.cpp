// Listado de certificados y envío HTTPS de un fichero de mensaje, con sus cajas de diagnóstico y
// su informe de fallos paso a paso.
#include "DLLGCol/transport/ModuloCer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <vector>

#include "DLLGCol/EstadoLibreria.h"
#include "DLLGCol/transport/AjustesTransporte.h"
#include "shared/LogControl.h"
#include "shared/CrearDirectorio.h"
#include "files/FicheroAtomico.h"
#include "crypto/AlmacenCertificados.h"
#include "files/Rutas.h"
#include "host/Instalacion.h"
#include "hostutilities/HostUtilities.h"
#include "net/ClienteHttps.h"
#include "net/Direcciones.h"
#include "ui/UiPort.h"
#include "vb/Cp1252.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace VxSIIGCol {

namespace {

constexpr const char* kOrigen = "ModuloCer";
constexpr const char* kMarcaRespuesta = "xmlhttp.responseText =";
constexpr const char* kBom = "\xEF\xBB\xBF";
// Errores propios del envío, con los números del cliente HTTP del sistema.
constexpr long kParametroIncorrecto = -2147024809;
constexpr long kDatosNoDisponibles = -2147483638;
constexpr unsigned kFaltaCertificadoCliente = 12044;
// Carpeta de la carpeta de trabajo donde quedan las respuestas que no cupieron junto a la petición.
constexpr const char* kCarpetaRespuestasGuardadas = "RespuestasSII/";

const char* Booleano(bool v) { return v ? "True" : "False"; }

// Cajas del modo de diagnóstico: el ajuste se lee otra vez antes de cada una.
void Diagnostico(const std::string& texto) {
  if (UtilidadesHost().GetSetting("ModoComprobacionSII", "", "0", "") == "1")
    ui::MsgBox(texto, ui::vbOKOnly, kTituloLibreria);
}

// Lee el fichero de la petición sin crearlo: una ruta que no nombra un fichero es un error.
std::string LeerPeticion(const std::string& ruta) {
  std::string resuelta = rutas::Resolver(ruta);
  if (!rutas::EsFichero(resuelta)) vb::Raise(vb::errFicheroNoEncontrado, {}, kOrigen);
  int fd = ::open(resuelta.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) vb::Raise(errno == EACCES ? vb::errPermisoDenegado : vb::errFicheroNoEncontrado, {}, kOrigen);
  std::string r;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      vb::Raise(vb::errES, {}, kOrigen);
    }
    if (n == 0) break;
    r.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return r;
}

// Quita los CR LF y todo lo que haya antes del primer "<" (la marca de orden de bytes).
std::string LimpiarCuerpo(const std::string& bytes) {
  std::string r = vb::Replace(bytes, "\r\n", "");
  size_t p = r.find('<');
  if (p != std::string::npos) r.erase(0, p);
  return r;
}

// El texto de la respuesta: UTF-8 salvo que el servidor declare Latin-1/Windows-1252; sin la
// marca de orden de bytes si la trae.
std::string TextoRespuesta(const red::RespuestaHttps& r) {
  std::string tipo = vb::LCase(r.tipoContenido);
  std::string texto = r.cuerpo;
  if (tipo.find("charset=iso-8859-1") != std::string::npos || tipo.find("charset=windows-1252") != std::string::npos ||
      tipo.find("charset=latin1") != std::string::npos)
    texto = vb::Cp1252AUtf8(texto);
  if (texto.compare(0, 3, kBom) == 0) texto.erase(0, 3);
  return texto;
}

// Crea el fichero de la respuesta sin pisar nunca otro: si el nombre ya existe se usa
// "<nombre>_2.<ext>", "_3"… y se devuelve la ruta que se escribió. La respuesta se escribe entera
// en un provisional de la misma carpeta, se lleva al disco y sólo entonces aparece con su nombre
// (un enlace, que nunca sustituye otro fichero), y la carpeta se sincroniza antes de volver: quien
// la lee nunca ve una respuesta a medias y un corte de luz no se lleva la única prueba de lo que la
// Agencia registró. Es sólo del usuario (0600).
std::string EscribirRespuestaNueva(const std::string& base, const std::string& extension, const std::string& contenido) {
  std::string provisional = base + ".XXXXXX";
  int fd = ::mkostemp(provisional.data(), O_CLOEXEC);
  if (fd < 0) vb::Raise(errno == EACCES || errno == EROFS ? vb::errPermisoDenegado : vb::errAccesoRuta, {}, kOrigen);
  auto fallo = [&](long numero) {
    if (fd >= 0) ::close(fd);
    ::unlink(provisional.c_str());
    vb::Raise(numero, {}, kOrigen);
  };
  ::fchmod(fd, 0600);
  size_t escrito = 0;
  while (escrito < contenido.size()) {
    ssize_t k = ::write(fd, contenido.data() + escrito, contenido.size() - escrito);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) fallo(k < 0 && errno == ENOSPC ? vb::errDiscoLleno : vb::errES);
    escrito += static_cast<size_t>(k);
  }
  if (::fsync(fd) != 0) fallo(errno == ENOSPC ? vb::errDiscoLleno : vb::errES);
  if (::close(fd) != 0) {
    fd = -1;
    fallo(vb::errES);
  }
  fd = -1;
  for (int n = 1; n <= 9999; ++n) {
    std::string ruta = base + (n == 1 ? std::string() : "_" + std::to_string(n)) + "." + extension;
    if (::link(provisional.c_str(), ruta.c_str()) != 0) {
      if (errno == EEXIST) continue;
      fallo(errno == EACCES || errno == EROFS ? vb::errPermisoDenegado
                                              : (errno == ENOSPC ? vb::errDiscoLleno : vb::errAccesoRuta));
    }
    ::unlink(provisional.c_str());
    // La entrada de la carpeta también al disco. Si no se puede, la respuesta ya está con su
    // nombre (no se escribe otra), pero queda registrado que un corte de luz podría llevársela.
    if (!rutas::SincronizarCarpeta(rutas::Carpeta(ruta))) {
      vb::Err().Desde(vb::VbError(vb::errES, "No se pudo llevar al disco la carpeta de la respuesta " + ruta, kOrigen));
      LogControl_RegistrarError("sii.transport.send.failed", "sii.transport", "ModuloCer", "M_Enviar_Xml",
                                "sync-response-folder", 11, "respuesta_guardada=" + ruta);
      vb::Err().Clear();
    }
    return ruta;
  }
  fallo(58);
  return {};
}

// Valor del primer elemento con ese nombre local (cualquier prefijo), o "".
std::string ValorElemento(const std::string& xml, const std::string& nombre) {
  for (size_t p = xml.find(nombre + ">"); p != std::string::npos; p = xml.find(nombre + ">", p + 1)) {
    size_t inicio = xml.rfind('<', p);
    if (inicio == std::string::npos || xml[inicio + 1] == '/') continue;
    const std::string abierta = xml.substr(inicio + 1, p - inicio - 1);
    if (!abierta.empty() && abierta.back() != ':') continue;
    size_t fin = xml.find('<', p + nombre.size() + 1);
    if (fin == std::string::npos) return {};
    return vb::Trim(xml.substr(p + nombre.size() + 1, fin - p - nombre.size() - 1));
  }
  return {};
}

// Un sobre SOAP (con cualquier prefijo): lo único que los lectores de respuestas entienden.
bool EsSobreSoap(const std::string& texto) {
  for (size_t p = texto.find("Envelope"); p != std::string::npos; p = texto.find("Envelope", p + 1)) {
    size_t inicio = texto.rfind('<', p);
    if (inicio == std::string::npos) continue;
    const std::string antes = texto.substr(inicio + 1, p - inicio - 1);
    if (antes.empty() || (antes.back() == ':' && antes.find_first_of(" />") == std::string::npos)) return true;
  }
  return false;
}

// Lo esencial de una respuesta para el registro de error: estado del envío y CSV.
std::string ResumenRespuesta(const std::string& texto) {
  return "; estado_envio=" + ValorElemento(texto, "EstadoEnvio") + "; csv=" + ValorElemento(texto, "CSV");
}

}  // namespace

std::string ModuloCer_ListarCertificados(const std::string& almacen, int32_t ubicacion, int32_t) {
  // 1-2. Cualquier fallo al abrir o leer el almacén se pasa por alto: la lista queda vacía.
  std::vector<certificados::Certificado> lista;
  vb::PasoAPaso paso(nullptr);
  paso(2, [&] {
    if (ubicacion != kUbicacionUsuarioActual) vb::Raise(vb::errRutaNoEncontrada, {}, kOrigen);
    lista = certificados::Listar(almacen);
  });
  vb::Err().Clear();
  // 3-4. Los que caducan después de hoy a las 00:00, en el orden del almacén.
  const vb::Fecha hoy = vb::Date();
  std::string r;
  for (const auto& c : lista) {
    if (c.caducidad <= hoy) continue;
    r += c.nombreSimple + "\r\n";
  }
  return r;
}

static bool PuedeHaberLlegado(long numero, bool conexionCompleta) {
  return conexionCompleta &&
         (numero == red::NumeroErrorRed(red::kTiempoAgotado) || numero == red::NumeroErrorRed(red::kConexionCortada));
}

std::string TextoCajaConexion(long numero, const std::string& descripcion, bool respondida, bool conexionCompleta) {
  std::string t = std::to_string(numero) + " " + descripcion;
  // Lo que se sabe: con respuesta, la Agencia tiene los datos; sin ella tras un tiempo agotado o una
  // conexión cortada con la conexión ya hecha, puede tenerlos. Nunca se pide reenviar a mano lo que
  // ya puede estar presentado. Sin conexión completa (ni TLS) la petición no salió.
  if (respondida)
    return t + "\r\n" + "La Agencia ha respondido al envío: los datos están enviados y sus veredictos se graban con su "
                        "respuesta. No los reenvíe.";
  if (PuedeHaberLlegado(numero, conexionCompleta))
    return t + "\r\n" + "Esto podría ser resultado de: " + "\r\n" +
           "1.- El servidor de Hacienda no responde temporalmente. No ha llegado su respuesta: no se sabe si recibió "
           "los datos. No los reenvíe a mano: el próximo envío de este libro los incluye y lo que la Agencia ya tenga "
           "vuelve como «Factura duplicada», que el programa da por presentado con el CSV de la Agencia." +
           "\r\n\r\n" + "2.- El certificado que ha elegido puede no ser el correcto.";
  if (vb::Trim(descripcion) == "Acceso denegado.")
    return t + "\r\n" +
           "Esto podría ser resultado de  cancelar la contraseña del certificado digital o de dengarle acceso al "
           "programa a dicho certificado. No se han enviado los datos." +
           "\r\n\r\n" + "Por favor intente reenviar el fichero.";
  return t + "\r\n" + "Esto podría ser resultado de: " + "\r\n" +
         "1.- El servidor de Hacienda no responde temporalmente. No se han enviado los datos." + "\r\n" +
         "Por favor intente reenviar el fichero de nuevo pasados unos minutos." + "\r\n\r\n" +
         "2.- El certificado que ha elegido puede no ser el correcto.";
}

std::string TomarRespuestaSinGuardar() {
  std::string r;
  r.swap(Estado().RespuestaSinGuardar);
  return r;
}

std::string TomarFalloEnvio() {
  std::string r;
  r.swap(Estado().FalloEnvio);
  return r;
}

bool UltimoEnvioSinSalir() { return Estado().EnvioSinSalir; }

std::string Enviar_SII(const std::string& rutaXml, int16_t tipoDeEnvio) {
  return M_Enviar_Xml(rutaXml, tipoDeEnvio, false, false);
}

std::string M_Enviar_Xml(const std::string& ruta, int16_t tipoDeEnvio, bool esConsulta, bool esAnulado) {
  // 1. Sin ruta no se hace nada, ni siquiera en modo de diagnóstico.
  if (vb::Trim(ruta).empty()) return "";
  // La respuesta que no cupo en ninguna carpeta y el fallo son sólo los del último envío.
  Estado().RespuestaSinGuardar.clear();
  Estado().FalloEnvio.clear();
  Estado().EnvioSinSalir = false;
  bool quizaRecibidos = false;  // la petición pudo llegar: tiempo agotado o corte tras la conexión

  std::string cuerpo;
  std::string url;
  bool abierta = false;
  bool sinCertificado = true;
  red::PeticionHttps peticion;
  std::optional<red::RespuestaHttps> respuesta;
  std::string texto;
  std::string rutaRespuesta;
  std::string extraContexto;  // dónde quedó la respuesta cuando no pudo ir junto a la petición

  // Cada paso que falla deja un registro y una caja, y se sigue con el siguiente.
  vb::PasoAPaso paso([&](int linea) {
    std::string contexto = "tipo_envio=" + std::to_string(tipoDeEnvio) + "; es_consulta=" + Booleano(esConsulta) +
                           "; es_anulado=" + Booleano(esAnulado) +
                           "; xml_disponible=" + Booleano(!vb::Trim(ruta).empty()) +
                           "; payload_bytes=" + std::to_string(cuerpo.size()) +
                           "; endpoint_disponible=" + Booleano(!vb::Trim(url).empty()) + extraContexto;
    LogControl_RegistrarError("sii.transport.send.failed", "sii.transport", "ModuloCer", "M_Enviar_Xml",
                              "send-http-request", linea, contexto);
    const long numero = vb::Err().Number;
    // Sin certificado de cliente la Agencia corta la conexión al pedirlo (en TLS 1.3, tras el saludo):
    // su aplicación no llega a recibir nada.
    const bool conexionCompleta = linea == 9 && red::UltimoFalloTrasConectar() && !sinCertificado;
    if (linea == 9 && !respuesta) quizaRecibidos = PuedeHaberLlegado(numero, conexionCompleta);
    // El primer fallo es el motivo del envío; lo que se sabe de los datos, con él.
    if (Estado().FalloEnvio.empty() && !respuesta) {
      Estado().EnvioSinSalir = !quizaRecibidos;
      Estado().FalloEnvio = (quizaRecibidos ? "no llegó la respuesta de la Agencia, que puede haber recibido los datos ("
                                            : "no se enviaron los datos (") +
                            std::to_string(numero) + " " + vb::Err().Description + ")";
    }
    const int banderas = static_cast<int>(ui::vbOKOnly) + static_cast<int>(ui::vbCritical);
    ui::MsgBox(TextoCajaConexion(numero, vb::Err().Description, respuesta.has_value(), conexionCompleta), banderas,
               kTituloConexion);
    vb::Err().Clear();
  });

  // 2. El fichero, byte a byte. Sin fichero no hay nada que enviar: ni se crea uno vacío ni se
  // envía un cuerpo vacío.
  if (!paso(2, [&] { cuerpo = LeerPeticion(ruta); })) return "";

  // 3. La dirección de la tabla.
  paso(3, [&] {
    if (tipoDeEnvio < 0 || tipoDeEnvio >= static_cast<int16_t>(Estado().Urls.size())) vb::Raise(vb::errSubindice, {}, kOrigen);
    url = Estado().Urls[static_cast<size_t>(tipoDeEnvio)];
  });

  // 4. Sin CR LF y empezando en el primer "<". Los bytes del fichero salen tal cual (UTF-8).
  paso(4, [&] { cuerpo = LimpiarCuerpo(cuerpo); });

  // 5. Diagnóstico.
  paso(5, [&] {
    Diagnostico("error " + std::to_string(vb::Err().Number));
    Diagnostico("Contenido fichero: " + cuerpo);
    Diagnostico("Url: " + url);
    Diagnostico("Certificado:" + Estado().CertificadoActivo);
  });

  // 6. Abrir la petición: sólo direcciones https de servidores permitidos.
  paso(6, [&] {
    const AjustesTransporte ajustes = LeerAjustesTransporte();
    if (vb::Trim(url).empty()) vb::Raise(kParametroIncorrecto, "El parámetro no es correcto.", kOrigen);
    if (!red::EsPermitida(url, ajustes.permitidos))
      vb::Raise(red::NumeroErrorRed(red::kDireccionNoValida),
                "Dirección de envío no permitida (sólo https a servidores de la lista de permitidos): " + url, kOrigen);
    peticion.url = url;
    peticion.ficheroCa = certificados::RutaFicheroCa();
    peticion.ficheroCaLocal = certificados::RutaFicheroCaLocal();
    peticion.segundosConexion = ajustes.segundosConexion;
    peticion.segundosTotal = ajustes.segundosRespuesta;
    abierta = true;
  });

  // 7. La única cabecera.
  paso(7, [&] {
    if (!abierta) vb::Raise(vb::errLlamadaNoValida, "La petición no está abierta", kOrigen);
    peticion.cabeceras = {"Content-Type: text/xml"};
  });

  // 8. Certificado de cliente: ninguno si el activo está en blanco o es "Sin Certificado".
  const std::string activo = Estado().CertificadoActivo;
  paso(8, [&] { sinCertificado = vb::Trim(activo).empty() || vb::IgualesSinMayusculas(activo, "Sin Certificado"); });

  // 9. Envío.
  paso(9, [&] { Diagnostico("se envia"); });
  paso(9, [&] {
    if (!abierta) vb::Raise(vb::errLlamadaNoValida, "La petición no está abierta", kOrigen);
    red::PeticionHttps envio = peticion;
    std::optional<certificados::Identidad> identidad;
    if (!sinCertificado) {
      auto elegido = certificados::Elegir(kAlmacenPersonal, activo, vb::Now());
      if (!elegido)
        vb::Raise(red::NumeroErrorRed(kFaltaCertificadoCliente),
                  "No hay ningún certificado con el nombre \"" + activo + "\" en el almacén personal", kOrigen);
      identidad = certificados::AbrirIdentidad(*elegido);
      envio.identidad = &*identidad;
    }
    envio.cuerpo = cuerpo;
    respuesta = red::Post(envio);
  });
  paso(9, [&] { Diagnostico("Responde"); });

  // Su caja ya dijo que la Agencia puede tener los datos: ninguna otra dice lo contrario.
  if (!respuesta && quizaRecibidos) return "";

  // 10. La respuesta como texto (cualquier código HTTP: los fallos SOAP llegan con un 500).
  paso(10, [&] {
    if (!respuesta)
      vb::Raise(kDatosNoDisponibles, "Los datos necesarios para completar esta operación todavía no están disponibles.",
                kOrigen);
    texto = TextoRespuesta(*respuesta);
  });
  paso(10, [&] { Diagnostico("respuesta: " + texto); });

  if (vb::Trim(texto).empty()) {
    // Contestó sin nada: la petición llegó, pero no hay veredictos.
    if (respuesta && Estado().FalloEnvio.empty())
      Estado().FalloEnvio = "la Agencia respondió sin contenido (HTTP " + std::to_string(respuesta->estado) +
                            "), así que no se sabe si recibió los datos";
    return "";
  }

  // 11. "Respuesta_" + nombre al lado de la petición, UTF-8 con marca; nunca sobre una respuesta
  // anterior. Si ahí no se puede (carpeta sin permiso, disco lleno), la respuesta se guarda en la
  // carpeta de trabajo de la instalación: la Agencia ya ha registrado el envío y reenviar daría
  // "Factura duplicada". El registro del fallo dice dónde quedó, el estado y el CSV. Si ninguna
  // carpeta la admite, su texto queda en memoria (TomarRespuestaSinGuardar) para que el programa
  // grabe sus veredictos igualmente: la ruta devuelta sigue vacía, porque no hay fichero.
  const std::string contenido = kBom + vb::Replace(texto, kMarcaRespuesta, "");
  std::string carpeta, nombre, extension, libre;
  UtilidadesHost().SplitPath(rutas::Resolver(ruta), carpeta, nombre, extension, libre);
  if (!paso(11, [&] {
        try {
          rutaRespuesta = EscribirRespuestaNueva(carpeta + "Respuesta_" + nombre, extension, contenido);
        } catch (const vb::VbError& e) {
          // Donde la instalación pueda escribir: la carpeta de trabajo, la de datos o la de registros.
          std::string guardada;
          const std::string reservas[] = {UtilidadesHost().WorkFilePath(kCarpetaRespuestasGuardadas),
                                          rutas::ConBarraFinal(UtilidadesHost().DataFolder()) + kCarpetaRespuestasGuardadas,
                                          rutas::ConBarraFinal(instalacion::Ruta("logs")) + kCarpetaRespuestasGuardadas};
          for (const std::string& reserva : reservas) {
            try {
              CrearDirectorio(reserva);
              guardada = EscribirRespuestaNueva(reserva + "Respuesta_" + nombre, extension, contenido);
              break;
            } catch (const vb::VbError&) {
              // Tampoco allí: se prueba la siguiente; el registro conserva al menos el estado y el CSV.
            }
          }
          rutaRespuesta = guardada;
          if (guardada.empty()) Estado().RespuestaSinGuardar = contenido;
          extraContexto = "; respuesta_guardada=" + guardada + (guardada.empty() ? "; respuesta_en_memoria=True" : "") +
                          ResumenRespuesta(texto);
          vb::Raise(e.Numero(),
                    (guardada.empty() ? std::string("No se pudo guardar la respuesta de la Agencia en ninguna carpeta "
                                                    "(junto a la petición, trabajo, datos ni registros): queda sólo en "
                                                    "memoria, sin fichero")
                                      : "La respuesta de la Agencia no se pudo guardar junto a la petición y se "
                                        "ha guardado en " + guardada) +
                        " (" + e.Descripcion() + ")",
                    kOrigen);
        }
      }))
    return rutaRespuesta;

  // Una respuesta que no es un sobre SOAP (una página de error de un servidor intermedio) se guarda
  // igual, pero su código HTTP y su tipo se apuntan: en el fichero no constan.
  if (respuesta && !EsSobreSoap(texto)) {
    vb::PasoAPaso soloRegistro([&](int linea) {
      LogControl_RegistrarError("sii.transport.send.failed", "sii.transport", "ModuloCer", "M_Enviar_Xml",
                                "read-http-response", linea,
                                "http_estado=" + std::to_string(respuesta->estado) +
                                    "; tipo_contenido=" + respuesta->tipoContenido +
                                    "; respuesta_guardada=" + rutaRespuesta);
      vb::Err().Clear();
    });
    soloRegistro(11, [&] {
      vb::Raise(kDatosNoDisponibles,
                "La respuesta del servidor no es un mensaje SOAP (HTTP " + std::to_string(respuesta->estado) + ", " +
                    (respuesta->tipoContenido.empty() ? std::string("sin tipo") : respuesta->tipoContenido) + ")",
                kOrigen);
    });
  }

  // 12.
  return rutaRespuesta;
}

}  // namespace VxSIIGCol
