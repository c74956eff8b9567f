// Correos de informe y aviso de punta a punta contra un servidor SMTP de prueba en 127.0.0.1 con
// STARTTLS: conversación real, cuenta de los ajustes, adjuntos en su orden, cuerpos estándar,
// texto plano igual al HTML convertido, y fallos que dejan registro sin credenciales.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "common/CorreoInforme.h"
#include "common/CuentaCorreo.h"
#include "common/HtmlATexto.h"
#include "common/PlantillaCorreo.h"
#include "common/Programa.h"
#include "hostutilities/HostUtilities.h"
#include "log/LogApi.h"
#include "SIICollections/common/PruebaPrograma.h"
#include "support/LectorMime.h"
#include "support/ServidorSmtp.h"
#include "vb/Texto.h"

namespace {

const std::string kDestino = "cliente@empresa-demo.es";
const std::string kFechaHora = "15/01/2026 10:30:00";  // la del reloj falso

class CorreoInformeE2e : public prueba::PruebaConPrograma {
protected:
  void SetUp() override {
    PruebaConPrograma::SetUp();
    certificados_ = prueba::CrearCertificadosPrueba(Home().Unir("certs"));
  }

  // Servidor de prueba y ajustes de la cuenta apuntando a él (el resto, por omisión).
  prueba::ServidorSmtp& Servidor(prueba::ServidorSmtp::Opciones op = {}) {
    servidor_ = std::make_unique<prueba::ServidorSmtp>(certificados_, op);
    Ajuste(kAjusteSmtpServidor, "127.0.0.1");
    Ajuste(kAjusteSmtpPuerto, std::to_string(servidor_->Puerto()));
    Ajuste(kAjusteSmtpFicheroCA, certificados_.ficheroCA);
    return *servidor_;
  }

  void Ajuste(const char* clave, const std::string& valor) {
    UtilidadesHost().SaveSetting(clave, valor, kSeccionCorreo, "SII");
  }

  prueba::SesionSmtp UnaSesion() {
    auto sesiones = servidor_->Sesiones(1);
    EXPECT_EQ(sesiones.size(), 1u);
    return sesiones.empty() ? prueba::SesionSmtp{} : sesiones[0];
  }

  std::string Informe(const std::string& nombre, const std::string& contenido) {
    std::string ruta = Home().Unir("datos/SII/Informes/" + nombre);
    prueba::EscribirFichero(ruta, contenido);
    return ruta;
  }

  std::string Registros() { return prueba::LeerFichero(logapi::RutaRegistro()); }

  // Comprueba la sesión de un envío correcto y devuelve el correo leído.
  prueba::ParteMime CorreoEnviado(const prueba::SesionSmtp& s) {
    EXPECT_TRUE(s.tls);
    EXPECT_TRUE(s.authRecibido);
    EXPECT_FALSE(s.authSinTls);
    EXPECT_EQ(s.usuario, kSmtpUsuarioDefecto);
    EXPECT_EQ(s.remitente, kSmtpUsuarioDefecto);
    EXPECT_EQ(s.destinatarios, std::vector<std::string>{kDestino});
    prueba::ParteMime m = prueba::LeerMime(s.datos);
    EXPECT_EQ(m.Cabecera("From"), kSmtpUsuarioDefecto);
    EXPECT_EQ(m.Cabecera("To"), kDestino);
    EXPECT_EQ(prueba::DescodificarCabeceraMime(m.Cabecera("Subject")),
              "Informe Envio Automatico Velmorix SII " + kFechaHora);
    return m;
  }

  // La parte alternativa: texto plano igual a HTMLaTexto del HTML, que es el esperado.
  void ComprobarCuerpos(const prueba::ParteMime& alternativa, const std::string& htmlEsperado) {
    ASSERT_EQ(alternativa.tipo, "multipart/alternative");
    ASSERT_EQ(alternativa.partes.size(), 2u);
    const auto& texto = alternativa.partes[0];
    const auto& html = alternativa.partes[1];
    EXPECT_EQ(texto.tipo, "text/plain");
    EXPECT_EQ(html.tipo, "text/html");
    EXPECT_EQ(vb::LCase(html.parametros.at("charset")), "utf-8");
    EXPECT_EQ(html.cuerpo, htmlEsperado);
    EXPECT_EQ(texto.cuerpo, HTMLaTexto(html.cuerpo));
  }

  prueba::CertificadosPrueba certificados_;
  std::unique_ptr<prueba::ServidorSmtp> servidor_;
};

std::string HtmlInforme(const std::string& mensaje) {
  return CabeceraCorreoHTML("Correo automatizado de Velmorix SII") + mensaje + PieCorreoHTML();
}

const std::string kTextoConInformes =
    "Estimado Cliente,<p> Adjunto encontrará los informes relacionados a la presentación automática del "
    "Velmorix SII del " + kFechaHora + ".<p> Atentamente,";
const std::string kTextoSinDatos =
    "Estimado Cliente,<p> No se han encontrado datos en la contabilidad para realizar la presentación "
    "automática del Velmorix SII del " + kFechaHora + ".<p> Atentamente,";

// Cuatro informes presentes y uno con ruta pero sin fichero: se adjuntan los cuatro en el orden
// 4, 3, 2, 1, 5 (saltando el que falta) y el cuerpo es el de "adjunto encontrará".
TEST_F(CorreoInformeE2e, InformeConAdjuntosEnSuOrden) {
  Servidor();
  Programa& p = ElPrograma();
  p.ModoAutomatico = true;
  p.InformeAdjunto4 = Informe("Incidencias Emitidas 150126.pdf", "%PDF-1.4 emitidas\n");
  p.InformeAdjunto3 = Informe("Datos Presentados Cobros En Metálico 150126.pdf", std::string("%PDF\0\x01\xFF", 7));
  p.InformeAdjunto2 = Home().Unir("datos/SII/Informes/Incidencias Recibidas 150126.pdf");  // no existe
  p.InformeAdjunto1 = Informe("Datos Presentados Recibidas 150126.pdf", std::string(5000, 'r'));
  p.InformeAdjunto5 = Informe("Datos Presentados otras presentaciones 150126.pdf", "");

  std::string mensaje;
  EnviarCorreoInformeAutomatico(kDestino, mensaje);
  EXPECT_EQ(mensaje, kTextoConInformes);  // la variable de quien llama queda con el texto enviado

  prueba::ParteMime m = CorreoEnviado(UnaSesion());
  ASSERT_EQ(m.tipo, "multipart/mixed");
  ASSERT_EQ(m.partes.size(), 5u);
  ComprobarCuerpos(m.partes[0], HtmlInforme(kTextoConInformes));
  const struct {
    std::string nombre, contenido;
  } esperados[] = {
      {"Incidencias Emitidas 150126.pdf", "%PDF-1.4 emitidas\n"},
      {"Datos Presentados Cobros En Metálico 150126.pdf", std::string("%PDF\0\x01\xFF", 7)},
      {"Datos Presentados Recibidas 150126.pdf", std::string(5000, 'r')},
      {"Datos Presentados otras presentaciones 150126.pdf", ""},
  };
  for (size_t i = 0; i < 4; ++i) {
    const auto& adj = m.partes[i + 1];
    EXPECT_EQ(adj.tipo, "application/pdf");
    EXPECT_EQ(adj.NombreFichero(), esperados[i].nombre);
    EXPECT_EQ(adj.cuerpo, esperados[i].contenido) << esperados[i].nombre;
  }
  EXPECT_EQ(Registros(), "");  // nada falló
}

TEST_F(CorreoInformeE2e, SinInformesNiMensajeDiceQueNoHayDatos) {
  Servidor();
  std::string mensaje;
  EnviarCorreoInformeAutomatico(kDestino, mensaje);
  EXPECT_EQ(mensaje, kTextoSinDatos);
  prueba::ParteMime m = CorreoEnviado(UnaSesion());
  ComprobarCuerpos(m, HtmlInforme(kTextoSinDatos));  // sin adjuntos: la alternativa es el correo
}

TEST_F(CorreoInformeE2e, RutaSinFicheroNoAdjuntaPeroAnunciaInformes) {
  Servidor();
  ElPrograma().InformeAdjunto1 = Home().Unir("no-existe.pdf");
  ElPrograma().InformeAdjunto5 = Home().Ruta();  // una carpeta no es un fichero
  std::string mensaje;
  EnviarCorreoInformeAutomatico(kDestino, mensaje);
  EXPECT_EQ(mensaje, kTextoConInformes);
  ComprobarCuerpos(CorreoEnviado(UnaSesion()), HtmlInforme(kTextoConInformes));
}

TEST_F(CorreoInformeE2e, MensajeDeQuienLlamaVaTalCual) {
  Servidor();
  std::string mensaje = "Texto propio con <b>marcas</b> & acentos: áéí";
  const std::string original = mensaje;
  EnviarCorreoInformeAutomatico(kDestino, mensaje);
  EXPECT_EQ(mensaje, original);
  ComprobarCuerpos(CorreoEnviado(UnaSesion()), HtmlInforme(original));
}

TEST_F(CorreoInformeE2e, AvisoConSaludoYDespedida) {
  Servidor();
  const std::string aviso =
      "La contraseña de acceso a la empresa de la configuración del SII Presentación automatica no coincide con la "
      "contraseña actual de la empresa, no se ha podido realizar la presentación automática.";
  EnviarCorreoAviso(kDestino, aviso);
  prueba::ParteMime m = CorreoEnviado(UnaSesion());
  ComprobarCuerpos(m, CabeceraCorreoHTML("") + "Estimado Cliente,<p> " + aviso + "<p> Atentamente," + PieCorreoHTML());
}

// Un HTML que no se puede pasar a texto (entidad fuera de 0-255) deja su registro y el correo sale
// igual, sólo con la parte HTML. Varios destinatarios separados por ";" reciben el mismo envío.
TEST_F(CorreoInformeE2e, SinTextoPlanoSaleSoloElHtml) {
  Servidor();
  std::string mensaje = "Temperatura &#300;";
  EnviarCorreoInformeAutomatico("uno@empresa.es; dos@empresa.es", mensaje);
  prueba::SesionSmtp s = UnaSesion();
  EXPECT_EQ(s.destinatarios, (std::vector<std::string>{"uno@empresa.es", "dos@empresa.es"}));
  prueba::ParteMime m = prueba::LeerMime(s.datos);
  EXPECT_EQ(m.Cabecera("To"), "uno@empresa.es, dos@empresa.es");
  EXPECT_EQ(m.tipo, "text/html");
  EXPECT_EQ(m.cuerpo, HtmlInforme(mensaje));
  const std::string registros = Registros();
  EXPECT_NE(registros.find("\"event_code\":\"sii.mail.compose.failed\""), std::string::npos) << registros;
  EXPECT_NE(registros.find("\"step\":\"build-text-body\""), std::string::npos) << registros;
  EXPECT_NE(registros.find("destinatarios=2"), std::string::npos) << registros;
}

// Clave de la cuenta: la del paquete por omisión (doce caracteres: diez minúsculas y dos cifras);
// una grabada va cifrada en el ajuste y se descifra antes de usarla; una guardada en claro o
// manipulada no se usa: no hay conexión y queda un registro sin la clave.
TEST_F(CorreoInformeE2e, ClaveDeLaCuenta) {
  Servidor();
  std::string mensaje;
  EnviarCorreoInformeAutomatico(kDestino, mensaje);
  const std::string porOmision = UnaSesion().clave;
  EXPECT_TRUE(std::regex_match(porOmision, std::regex("(?=(.*[a-z]){10})(?=(.*[0-9]){2})[a-z0-9]{12}")));

  GrabarClaveCorreo("otra-clave-9");
  const std::string guardada = UtilidadesHost().GetSetting(kAjusteSmtpClave, kSeccionCorreo, "", "SII");
  EXPECT_EQ(guardada.find("otra-clave-9"), std::string::npos);
  mensaje.clear();
  EnviarCorreoInformeAutomatico(kDestino, mensaje);
  auto sesiones = servidor_->Sesiones(2);
  ASSERT_EQ(sesiones.size(), 2u);
  EXPECT_EQ(sesiones[1].clave, "otra-clave-9");

  Ajuste(kAjusteSmtpClave, "clave-en-claro");
  EnviarCorreoAviso(kDestino, "x");
  std::string manipulada = guardada;
  manipulada[manipulada.size() - 3] ^= 1;
  Ajuste(kAjusteSmtpClave, manipulada);
  EnviarCorreoAviso(kDestino, "x");
  const std::string registros = Registros();
  EXPECT_EQ(std::count(registros.begin(), registros.end(), '\n'), 2) << registros;
  EXPECT_NE(registros.find("\"step\":\"configure-smtp-account\""), std::string::npos) << registros;
  EXPECT_EQ(registros.find("clave-en-claro"), std::string::npos);
  EXPECT_EQ(registros.find("otra-clave-9"), std::string::npos);
  EXPECT_EQ(registros.find(porOmision), std::string::npos);
  EXPECT_EQ(servidor_->Sesiones(2).size(), 2u);  // ninguna conexión más

  GrabarClaveCorreo("");  // vuelve la del paquete
  EnviarCorreoAviso(kDestino, "x");
  EXPECT_EQ(servidor_->Sesiones(3).at(2).clave, porOmision);
}

// Un servidor que no ofrece STARTTLS (aunque anuncie AUTH en claro) no recibe credenciales ni
// correo; el fallo deja un registro y quien llama sigue.
TEST_F(CorreoInformeE2e, SinStartTlsNoSeEnvianCredenciales) {
  Servidor({.ofrecerStartTls = false});
  std::string mensaje;
  EnviarCorreoInformeAutomatico(kDestino, mensaje);
  prueba::SesionSmtp s = UnaSesion();
  EXPECT_FALSE(s.tls);
  EXPECT_FALSE(s.authRecibido);
  for (const auto& orden : s.ordenes) EXPECT_EQ(orden.find("AUTH"), std::string::npos) << orden;
  EXPECT_TRUE(s.remitente.empty());
  EXPECT_TRUE(s.datos.empty());

  const std::string registros = Registros();
  EXPECT_EQ(std::count(registros.begin(), registros.end(), '\n'), 1) << registros;
  for (const char* parte : {"\"event_code\":\"sii.mail.send.failed\"", "\"category\":\"sii.mail\"",
                            "\"component\":\"ModuloCorreo\"", "\"operation\":\"EnviarCorreoInformeAutomatico\"",
                            "\"step\":\"send-smtp-message\"", "STARTTLS", "\"code\":-2147220975",
                            "\"hex\":\"&H80040211\"", "servidor=127.0.0.1"})
    EXPECT_NE(registros.find(parte), std::string::npos) << parte << "\n" << registros;
}

// Credenciales rechazadas, servidor no disponible y certificado que no es de confianza: cada uno
// deja su registro, sin la clave, y la llamada vuelve con normalidad.
TEST_F(CorreoInformeE2e, FallosDejanRegistroSinClave) {
  Servidor({.rechazarAuth = true});
  std::string mensaje;
  EnviarCorreoInformeAutomatico(kDestino, mensaje);
  const std::string clave = UnaSesion().clave;
  ASSERT_FALSE(clave.empty());
  EXPECT_TRUE(UnaSesion().datos.empty());

  Ajuste(kAjusteSmtpPuerto, std::to_string(prueba::PuertoCerrado()));
  EnviarCorreoAviso(kDestino, "aviso");

  // Sin el fichero de CA de prueba el certificado del servidor no es de confianza: ni AUTH ni correo.
  prueba::ServidorSmtp otro(certificados_, {});
  Ajuste(kAjusteSmtpPuerto, std::to_string(otro.Puerto()));
  Ajuste(kAjusteSmtpFicheroCA, "");
  EnviarCorreoAviso(kDestino, "aviso");
  auto sesiones = otro.Sesiones(1);
  ASSERT_EQ(sesiones.size(), 1u);
  EXPECT_FALSE(sesiones[0].authRecibido);
  EXPECT_TRUE(sesiones[0].datos.empty());

  const std::string registros = Registros();
  EXPECT_EQ(std::count(registros.begin(), registros.end(), '\n'), 3) << registros;
  EXPECT_EQ(registros.find(clave), std::string::npos);
  EXPECT_NE(registros.find("usuario o la contraseña"), std::string::npos) << registros;
  EXPECT_NE(registros.find("No se pudo conectar"), std::string::npos) << registros;
  EXPECT_NE(registros.find("conexión segura"), std::string::npos) << registros;
}

}  // namespace
