// Envío del informe de la ejecución desatendida y del aviso por correo. Cada paso que falla deja
// un registro de error estructurado y el envío sigue con el paso siguiente; nada llega a quien
// llama, que continúa su ejecución.
#include "common/CorreoInforme.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "shared/LogControl.h"
#include "common/CuentaCorreo.h"
#include "common/Ficheros.h"
#include "common/HtmlATexto.h"
#include "common/PlantillaCorreo.h"
#include "common/Programa.h"
#include "files/Rutas.h"
#include "mail/ClienteSmtp.h"
#include "mail/MensajeCorreo.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace {

const char* const kComponente = "ModuloCorreo";
const char* const kCategoria = "sii.mail";
const char* const kEventoEnvio = "sii.mail.send.failed";
const char* const kEventoComposicion = "sii.mail.compose.failed";
const char* const kTextoPrevioInforme = "Correo automatizado de Velmorix SII";

std::string LeerBytes(const std::string& ruta) {
  std::ifstream f(rutas::Resolver(ruta), std::ios::binary);
  if (!f) vb::Raise(vb::errFicheroNoEncontrado, "No se pudo abrir el informe " + rutas::Nombre(rutas::Normalizar(ruta)));
  std::ostringstream ss;
  ss << f.rdbuf();
  if (f.bad()) vb::Raise(vb::errES, "No se pudo leer el informe " + rutas::Nombre(rutas::Normalizar(ruta)));
  return ss.str();
}

// Un envío en curso: el mensaje, la cuenta y el registro de cada paso que falla.
class EnvioCorreo {
public:
  EnvioCorreo(const char* operacion, const std::string& destinatario)
      : operacion_(operacion), paso_([this](int linea) { Registrar(linea); }) {
    mensaje_.para = destinatario;
  }

  // Ejecuta un paso; si falla, queda su registro y se sigue.
  bool Paso(int linea, const char* evento, const char* accion, const std::function<void()>& cuerpo) {
    evento_ = evento;
    accion_ = accion;
    return paso_(linea, cuerpo);
  }

  void LeerCuenta(int linea) {
    cuentaLista_ = Paso(linea, kEventoEnvio, "configure-smtp-account", [&] { cuenta_ = LeerCuentaCorreo(); });
  }

  void Adjuntar(int linea, const std::string& ruta) {
    Paso(linea, kEventoComposicion, "attach-report", [&] {
      const std::string normalizada = rutas::Normalizar(ruta);
      correo::Adjunto a;
      a.nombre = rutas::Nombre(normalizada);
      a.tipo = correo::TipoPorNombre(a.nombre);
      a.contenido = LeerBytes(ruta);
      mensaje_.adjuntos.push_back(std::move(a));
    });
  }

  // Cuerpo HTML y su alternativa en texto; sin texto si la conversión falla.
  void PonerCuerpo(int linea, const std::string& html) {
    mensaje_.html = html;
    Paso(linea, kEventoComposicion, "build-text-body", [&] { mensaje_.texto = HTMLaTexto(html); });
  }

  // Cuerpo HTML con su texto plano ya escrito.
  void PonerCuerpo(const std::string& html, const std::string& texto) {
    mensaje_.html = html;
    mensaje_.texto = texto;
  }

  // true si el servidor aceptó el mensaje.
  bool Enviar(int linea, const std::string& asunto) {
    // Sin cuenta no hay envío: su fallo ya quedó registrado.
    if (!cuentaLista_) return false;
    return Paso(linea, kEventoEnvio, "send-smtp-message", [&] {
      mensaje_.de = cuenta_.usuario;
      mensaje_.asunto = asunto;
      const std::string mime = correo::ComponerMime(mensaje_, vb::Now());
      correo::EnviarSmtp(cuenta_, cuenta_.usuario, correo::Direcciones(mensaje_.para), mime);
    });
  }

private:
  void Registrar(int linea) {
    // Contexto sin datos personales ni credenciales.
    std::string contexto = "destinatarios=" + std::to_string(correo::Direcciones(mensaje_.para).size()) +
                           "; servidor=" + cuenta_.servidor + "; puerto=" + std::to_string(cuenta_.puerto) +
                           "; adjuntos=" + std::to_string(mensaje_.adjuntos.size()) +
                           "; automatico=" + (ElPrograma().ModoAutomatico ? "1" : "0");
    LogControl_RegistrarError(evento_, kCategoria, kComponente, operacion_, accion_, linea, contexto);
    vb::Err().Clear();
  }

  const char* operacion_;
  const char* evento_ = kEventoEnvio;
  const char* accion_ = "";
  vb::PasoAPaso paso_;
  correo::CuentaSmtp cuenta_;
  bool cuentaLista_ = false;
  correo::Mensaje mensaje_;
};

// Cabeza y pie de la maqueta; si falta alguno, el cuerpo va sin ellos.
std::string Maquetar(EnvioCorreo& envio, int linea, const std::string& textoPrevio, const std::string& contenido) {
  std::string cabecera, pie;
  envio.Paso(linea, kEventoComposicion, "build-html-head", [&] { cabecera = CabeceraCorreoHTML(textoPrevio); });
  envio.Paso(linea + 1, kEventoComposicion, "build-html-foot", [&] { pie = PieCorreoHTML(); });
  if (!vb::Trim(cabecera).empty() && !vb::Trim(pie).empty()) return cabecera + contenido + pie;
  return contenido;
}

}  // namespace

std::string AsuntoCorreoInforme(const std::string& fechaHora) {
  return "Informe Envio Automatico Velmorix SII " + fechaHora;
}

void EnviarCorreoInformeAutomatico(const std::string& destinatario, std::string& mensaje) {
  EnvioCorreo envio("EnviarCorreoInformeAutomatico", destinatario);
  // 1. Cuenta SMTP.
  envio.LeerCuenta(10);
  // 2-3. Asunto con la fecha y la hora; remitente y destinatario.
  const std::string fechaHora = vb::FechaATexto(vb::Now());
  // 4. Informes en su orden: uno con ruta cuenta aunque su fichero falte; sólo se adjunta si existe.
  const Programa& p = ElPrograma();
  bool hayInformes = false;
  for (const std::string* ruta : {&p.InformeAdjunto4, &p.InformeAdjunto3, &p.InformeAdjunto2,
                                  &p.InformeAdjunto2Anterior, &p.InformeAdjunto1, &p.InformeAdjunto5}) {
    if (ruta->empty()) continue;
    hayInformes = true;
    if (ExisteFichero(*ruta)) envio.Adjuntar(40, *ruta);
  }
  // 5-6. Texto estándar cuando no se da uno.
  if (mensaje.empty() && !hayInformes)
    mensaje = "Estimado Cliente,<p> No se han encontrado datos en la contabilidad para realizar la presentación "
              "automática del Velmorix SII del " + fechaHora + ".<p> Atentamente,";
  if (mensaje.empty())
    mensaje = "Estimado Cliente,<p> Adjunto encontrará los informes relacionados a la presentación automática del "
              "Velmorix SII del " + fechaHora + ".<p> Atentamente,";
  // 7-8. Cuerpo HTML, texto plano y envío.
  envio.PonerCuerpo(80, Maquetar(envio, 70, kTextoPrevioInforme, mensaje));
  envio.Enviar(90, AsuntoCorreoInforme(fechaHora));
}

bool EnviarCorreoPeticionSoporte(const std::string& destinatario, const std::string& asunto, const std::string& texto) {
  EnvioCorreo envio("EnviarCorreoPeticionSoporte", destinatario);
  envio.LeerCuenta(10);
  // El texto del usuario va tal cual: en el HTML, escapado y con sus saltos de línea.
  std::string html = "<p>";
  for (size_t i = 0; i < texto.size(); ++i) {
    const char c = texto[i];
    if (c == '&') html += "&amp;";
    else if (c == '<') html += "&lt;";
    else if (c == '>') html += "&gt;";
    else if (c == '\n') html += "<br>";
    else if (c != '\r') html += c;
  }
  html += "</p>";
  envio.PonerCuerpo(Maquetar(envio, 20, "", html), texto);
  return envio.Enviar(40, asunto);
}

void EnviarCorreoAviso(const std::string& destinatario, const std::string& mensaje) {
  EnvioCorreo envio("EnviarCorreoAviso", destinatario);
  // 1-2. Cuerpo: saludo, texto y despedida dentro de la maqueta.
  const std::string html =
      Maquetar(envio, 10, "", "Estimado Cliente,<p> " + mensaje + "<p> Atentamente,");
  // 3. Cuenta, asunto, cuerpo y envío; sin adjuntos.
  envio.LeerCuenta(30);
  const std::string fechaHora = vb::FechaATexto(vb::Now());
  envio.PonerCuerpo(50, html);
  envio.Enviar(60, AsuntoCorreoInforme(fechaHora));
}
