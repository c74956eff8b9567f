// Cuenta SMTP con la que el programa envía sus correos de informe y aviso: ajustes del programa
// "SII", sección "Correo" (leídos con LeerConfiguracion), con los valores de la cuenta del paquete
// por omisión. La clave guardada va cifrada en reposo y sólo vive en el almacén del anfitrión; sin
// clave guardada se usa la de la cuenta del paquete.
#pragma once
#include <string>

#include "mail/ClienteSmtp.h"

// Nombres de los ajustes (programa "SII", sección "Correo").
inline constexpr const char* kAjusteSmtpServidor = "SmtpServidor";
inline constexpr const char* kAjusteSmtpPuerto = "SmtpPuerto";
inline constexpr const char* kAjusteSmtpUsuario = "SmtpUsuario";
inline constexpr const char* kAjusteSmtpClave = "SmtpClave";           // cifrada
inline constexpr const char* kAjusteSmtpFicheroCA = "SmtpFicheroCA";   // ruta; relativa a la instalación
inline constexpr const char* kAjusteSmtpTiempoConexion = "SmtpTiempoConexion";  // segundos
inline constexpr const char* kSeccionCorreo = "Correo";

// Valores por omisión de la cuenta del paquete.
inline constexpr const char* kSmtpServidorDefecto = "smtp.velmorix.es";
inline constexpr int kSmtpPuertoDefecto = 25;
inline constexpr const char* kSmtpUsuarioDefecto = "avisos.sii@velmorix.es";
inline constexpr long kSmtpTiempoConexionDefecto = 60;

// Lee la cuenta de los ajustes. Un puerto o tiempo no numérico, o una clave guardada que no se
// puede descifrar (manipulada, de otra clave de usuario o guardada en claro), lanza vb::VbError
// sin la clave en el texto (el envío no se intenta).
correo::CuentaSmtp LeerCuentaCorreo();

// Guarda la clave de la cuenta cifrada en "SmtpClave"; una clave vacía vuelve a la del paquete.
void GrabarClaveCorreo(const std::string& clave);
