// Lectura de la respuesta de la agencia a un envío, común a los libros por rejilla y al de
// emitidas: con el lector de respuestas de la plataforma (sin red, sin DTD ni entidades), buscando
// cada elemento por su nombre con prefijo tal como lo escribe la agencia en cada régimen y libro.
// Un texto que no es XML (una página de error, un fichero vacío) se lee como una respuesta sin
// ningún elemento.
#pragma once
#include <string>
#include <vector>

namespace envio {

// Textos comunes de los avisos de los almacenes de respuestas.
inline const std::string kTitulo = "Velmorix SII";
// Página de ayuda del programa sobre los errores que devuelve la agencia.
inline const std::string kPaginaAyudaErrores = "https://www.velmorix.es/ayudas/programa/sii";
inline const std::string kPieAsistencia = "\r\nSi el error persiste, contacte asistencia técnica ";
// Sin respuesta de la Agencia (tiempo agotado, conexión cortada, cuerpo vacío) no se sabe si recibió
// el envío: nada queda grabado y las facturas siguen pendientes; reenviarlas es lo correcto, y lo
// que ya tenga vuelve como duplicada y se da por presentado con su CSV. Nunca "no se ha presentado".
inline const std::string kSinRespuestaAgencia =
    "No ha llegado la respuesta de la Agencia a este envío, así que no se sabe si recibió los datos. Sus facturas "
    "siguen pendientes: el próximo envío de este libro las incluye, y las que la Agencia ya tenga vuelven como "
    "«Factura duplicada» y quedan presentadas con su CSV.";
// Sin conexión completa (sin red, dirección no permitida, certificado del servidor que no es de
// confianza) los datos no salieron: se dice así, no que no se sabe.
inline const std::string kDatosSinEnviar =
    "No se han enviado los datos a la Agencia: la conexión no llegó a hacerse. Sus facturas siguen pendientes: el "
    "próximo envío de este libro las incluye.";
inline const std::string kCorte = "Remote host closed connection during handshake";  // tal cual, mayúsculas incluidas

// Nombres con prefijo de los elementos de una respuesta ("" = no se busca).
struct EtiquetasRespuesta {
  std::string linea;             // RespuestaLinea
  std::string numSerie;          // NumSerieFacturaEmisor
  std::string fechaExpedicion;   // FechaExpedicionFacturaEmisor
  std::string estado;            // EstadoRegistro
  std::string codigoError;       // CodigoErrorRegistro
  std::string descripcionError;  // DescripcionErrorRegistro
  std::string csv;               // CSV del envío
  std::string falta = "faultstring";
  std::string nif;               // primer NIF de la línea
  std::string idEmisor;          // bloque del emisor (recibidas)
  std::string idOtro;            // identificador extranjero del emisor
  std::string timestamp;         // TimestampPresentacion
  std::string estadoEnvio;       // EstadoEnvio
  std::string nombre;            // NombreRazon de la línea (cobros en metálico)
};

struct LineaRespuesta {
  std::string numSerie, fechaExpedicion, estado, codigo, descripcion;
  std::string nif, nifEmisor, idOtro;
  std::string nombre;
  // CSV de la factura que la Agencia ya tenía registrada: sólo lo trae la línea de una duplicada.
  std::string csvDuplicada;
  // Elementos obligatorios que faltan en la línea (su valor queda vacío): número, fecha, estado
  // y, con un estado que no es "Correcto", código y descripción del error. Quien guarda lo informa.
  std::vector<std::string> faltan;
};

// "La línea n de la respuesta no tiene …": el texto del error de una línea incompleta.
std::string TextoLineaIncompleta(long numeroLinea, const LineaRespuesta& linea);

struct RespuestaAgencia {
  std::string texto;        // el fichero tal cual (para los mensajes de una respuesta no reconocida)
  bool hayCsv = false;      // lleva CSV del envío
  bool hayCodigo = false;   // lleva códigos de error de registro (envío rechazado entero o en parte)
  bool hayFalta = false;    // lleva faultstring
  std::string csv;          // CSV del envío: nunca el de un registro duplicado de una línea
  std::string estadoEnvio;
  std::string timestamp;
  std::string textoFalta;
  std::string codigoFalta;  // faultcode tal como viene ("soap:Server", "env:Server"…)
  std::vector<LineaRespuesta> lineas;
};

// Lee el fichero (uno que falta se lee vacío; una respuesta en memoria, de la memoria). "conEmisor": se buscan el bloque del emisor y su
// NIF o identificador extranjero en cada línea. El estado "Correcto" no lleva código ni descripción.
RespuestaAgencia LeerRespuestaAgencia(const std::string& ruta, const EtiquetasRespuesta& etiquetas, bool conEmisor);

// El código de falta es el de un error del servidor, con cualquier prefijo ("soap:Server",
// "env:Server", "SOAP-ENV:Server").
bool EsFaltaDelServidor(const std::string& codigoFalta);

// Etiquetas de la respuesta de emitidas por el impuesto de la empresa.
EtiquetasRespuesta EtiquetasEmitidas(bool esEmpresaIVA);
// Etiquetas de la respuesta de cobros en metálico (alta y baja): además, nombre, NIF e
// identificador de la contraparte de cada línea.
EtiquetasRespuesta EtiquetasCobrosMetalico(bool esEmpresaIVA);
// Etiquetas de los libros por rejilla por régimen y nombre del fichero de respuesta (sin carpeta);
// "esBajaRecibida" sale verdadero para las bajas de recibidas.
EtiquetasRespuesta EtiquetasLibros(int32_t regimen, const std::string& nombreFichero, bool& esBajaRecibida);

}  // namespace envio
