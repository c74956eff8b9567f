// Certificados y envío HTTPS de la librería: lista los certificados de un almacén y envía un
// fichero de mensaje a la dirección de la tabla de envíos con el certificado activo, guardando la
// respuesta al lado de la petición. Informa de sus propios fallos (registro estructurado y caja
// "Conexión SII", también en ejecuciones desatendidas) y devuelve "" cuando no guardó respuesta
// (si la hubo y ninguna carpeta la admitió, se puede tomar de la memoria).
#pragma once
#include <cstdint>
#include <string>

namespace VxSIIGCol {

// Ubicaciones de almacén (las del objeto de certificados del sistema original): sólo la del usuario
// actual tiene almacenes en esta instalación (<instalación>/certs/<almacén>/).
inline constexpr int32_t kUbicacionUsuarioActual = 2;
inline constexpr int32_t kAbrirSoloLectura = 0;
// Almacén personal, el que usan los envíos.
inline constexpr const char* kAlmacenPersonal = "My";
// Título de las cajas de diagnóstico (el de la librería).
inline constexpr const char* kTituloLibreria = "VxSIIGCol";
inline constexpr const char* kTituloConexion = "Conexión SII";

std::string ModuloCer_ListarCertificados(const std::string& almacen, int32_t ubicacion, int32_t modo);

// Envía el fichero "rutaXml" a la dirección de índice "tipoDeEnvio" (0 a 10) y devuelve la ruta de
// la respuesta guardada o "".
std::string Enviar_SII(const std::string& rutaXml, int16_t tipoDeEnvio);

// El envío. "esConsulta" y "esAnulado" sólo entran en el contexto del registro de error.
std::string M_Enviar_Xml(const std::string& ruta, int16_t tipoDeEnvio, bool esConsulta, bool esAnulado);

// La respuesta del último envío que no se pudo guardar en ninguna carpeta (el texto que habría
// tenido su fichero), o "". Quien la toma se la queda: la librería la olvida.
std::string TomarRespuestaSinGuardar();

// Por qué el último envío no trajo respuesta ("" si la trajo o no hubo envío): dice si los datos no
// salieron o si la Agencia puede tenerlos. Quien lo toma se lo queda.
std::string TomarFalloEnvio();
// El último envío fallido no llegó a sacar los datos (sin conexión completa, dirección no permitida…).
bool UltimoEnvioSinSalir();

// Texto de la caja "Conexión SII" para un error (número y descripción). "conexionCompleta": el fallo
// llegó con la conexión TLS hecha (sólo entonces un tiempo agotado o un corte pudo dejar los datos en
// la Agencia).
std::string TextoCajaConexion(long numero, const std::string& descripcion, bool respondida = false,
                              bool conexionCompleta = true);

}  // namespace VxSIIGCol
