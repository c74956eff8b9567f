// Cliente HTTPS sobre libcurl para los servicios web de las agencias y del paquete: POST con
// TLS 1.2 o superior, certificado y nombre del servidor siempre comprobados (autoridades del
// sistema más un fichero opcional), certificado de cliente opcional y tiempos de espera acotados.
// Sólo https; nunca sigue redirecciones.
#pragma once
#include <string>
#include <vector>

namespace certificados {
class Identidad;
}

namespace red {

struct PeticionHttps {
  std::string url;
  std::vector<std::string> cabeceras;  // "Nombre: valor"
  std::string cuerpo;
  const certificados::Identidad* identidad = nullptr;  // certificado de cliente; nulo: ninguno
  std::string ficheroCa;       // PEM de autoridades añadidas a las del sistema; "" o inexistente: ninguna
  // PEM de autoridades que sólo valen cuando el servidor es 127.0.0.1 o [::1] (la CA de pruebas de
  // un simulador local): nunca dan confianza a un servidor de fuera del equipo.
  std::string ficheroCaLocal;
  long segundosConexion = 30;  // hasta tener la conexión segura
  long segundosTotal = 900;    // la operación entera, respuesta incluida
};

struct RespuestaHttps {
  long estado = 0;            // código HTTP; cualquier código trae su cuerpo
  std::string tipoContenido;  // cabecera Content-Type ("" si no vino)
  std::string cuerpo;         // bytes tal como llegaron
};

// Envía la petición y espera la respuesta. Un fallo de red o de TLS lanza vb::VbError con el
// número del sistema para esa clase de fallo (negativo) y una descripción en español.
RespuestaHttps Post(const PeticionHttps& peticion);

// Si el último fallo de Post en este hilo llegó después de completar la conexión TLS: sólo entonces
// pudo salir la petición (un tiempo agotado o un corte antes no enviaron nada).
bool UltimoFalloTrasConectar();

// Números de los fallos (los mismos que daría el cliente HTTP del sistema).
long NumeroErrorRed(unsigned codigo);  // 0x80070000 | código, como entero con signo
enum : unsigned {
  kTiempoAgotado = 12002,
  kDireccionNoValida = 12005,
  kNombreNoResuelto = 12007,
  kSinConexion = 12029,
  kConexionCortada = 12030,
  kCertificadoServidorNoValido = 12045,
  kErrorSeguridad = 12175,
};

}  // namespace red
