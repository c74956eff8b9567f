// Lectura de la cuenta SMTP de los ajustes, con la cuenta del paquete por omisión.
#include "common/CuentaCorreo.h"

#include "common/Configuracion.h"
#include "crypto/Secretos.h"
#include "platform/host/Instalacion.h"
#include "hostutilities/HostUtilities.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace {

// Clave de la cuenta del paquete: sólo se usa si no hay otra guardada; nunca se muestra ni se
// registra.
constexpr const char* kSmtpClaveDefecto = "vqmtrlexzo47";

// Un ajuste del correo, como todos los del programa: programa "SII", sección "Correo" (la cuenta
// es de la instalación, no de una empresa), valor de texto.
std::string LeerAjusteCorreo(const char* clave, const std::string& defecto) {
  return LeerConfiguracion(clave, kSeccionCorreo, defecto, "SII");
}

long LeerNumero(const char* clave, long defecto, long minimo, long maximo) {
  const std::string texto = vb::Trim(LeerAjusteCorreo(clave, std::to_string(defecto)));
  if (texto.empty()) return defecto;
  auto v = vb::TextoANumeroEs(texto);
  if (!v || *v != static_cast<double>(static_cast<long>(*v)) || *v < minimo || *v > maximo)
    vb::Raise(vb::errLlamadaNoValida, std::string("El ajuste de correo ") + clave + " no es válido: " + texto,
              "LeerCuentaCorreo");
  return static_cast<long>(*v);
}

}  // namespace

void GrabarClaveCorreo(const std::string& clave) {
  UtilidadesHost().SaveSetting(kAjusteSmtpClave, clave.empty() ? std::string() : secretos::Cifrar(clave, kAjusteSmtpClave),
                               kSeccionCorreo, "SII");
}

correo::CuentaSmtp LeerCuentaCorreo() {
  correo::CuentaSmtp c;
  c.servidor = vb::Trim(LeerAjusteCorreo(kAjusteSmtpServidor, kSmtpServidorDefecto));
  c.puerto = static_cast<int>(LeerNumero(kAjusteSmtpPuerto, kSmtpPuertoDefecto, 1, 65535));
  c.usuario = vb::Trim(LeerAjusteCorreo(kAjusteSmtpUsuario, kSmtpUsuarioDefecto));
  c.segundosConexion = LeerNumero(kAjusteSmtpTiempoConexion, kSmtpTiempoConexionDefecto, 1, 3600);
  std::string ca = vb::Trim(LeerAjusteCorreo(kAjusteSmtpFicheroCA, ""));
  if (!ca.empty() && ca.front() != '/') ca = instalacion::Ruta(ca);
  c.ficheroCA = ca;
  // La clave, aun cifrada, sólo se lee del almacén: no se refleja en las tablas de ajustes de la
  // carpeta de datos, que se copian y se guardan con los datos de la empresa.
  const std::string guardada = UtilidadesHost().GetSetting(kAjusteSmtpClave, kSeccionCorreo, "", "SII");
  if (guardada.empty()) {
    c.clave = kSmtpClaveDefecto;
  } else {
    c.clave = secretos::Descifrar(guardada, kAjusteSmtpClave);
  }
  return c;
}
