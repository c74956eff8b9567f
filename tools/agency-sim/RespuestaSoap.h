// Escritura de las respuestas del simulador como las de la agencia: sobre SOAP 1.1 en una sola
// línea, con los prefijos que esperan los lectores del programa en cada régimen y libro (AEAT:
// "env", "siiR" y "sii"; ATC: "soap", "ns3"/"ns4"/"ns5" y SuministroInformacion sin prefijo),
// faltas SOAP y la página HTML de servicio no disponible.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "TablaServicios.h"

typedef struct _xmlNode xmlNode;

namespace agencia {

// Prefijos de una respuesta: el sobre, el de RespuestaSuministro y el de SuministroInformacion
// ("" = espacio de nombres por omisión), y las declaraciones que lleva el elemento de respuesta.
struct Prefijos {
  std::string sobre;
  std::string respuesta;
  std::string informacion;
  std::vector<std::pair<std::string, std::string>> declaraciones;  // prefijo ("" por omisión), URI
};

Prefijos PrefijosRespuesta(Regimen regimen, Libro libro);

// Elemento de la petición que se repite en la línea de respuesta con otro nombre (p. ej. el
// IDFactura del registro). Con `hijosEnRespuesta` los hijos pasan al espacio de la respuesta
// (PeriodoLiquidacion de la respuesta declara Ejercicio y Periodo en su propio esquema).
struct CopiaElemento {
  const xmlNode* origen = nullptr;
  std::string nombre;
  bool hijosEnRespuesta = false;
};

struct RegistroDuplicado {
  std::string estado;  // Correcta, AceptadaConErrores o Anulada
  std::string codigo;
  std::string descripcion;
};

struct LineaRespuesta {
  std::vector<CopiaElemento> identificacion;  // lo que va antes de EstadoRegistro
  std::string estado;                         // Correcto, AceptadoConErrores o Incorrecto
  std::string codigo;
  std::string descripcion;
  bool conDuplicado = false;
  RegistroDuplicado duplicado;
  std::string csvDuplicado;  // el CSV de la factura ya registrada (duplicada): vacío, no se escribe
};

struct DatosRespuesta {
  Regimen regimen = Regimen::Aeat;
  Libro libro = Libro::FacturasEmitidas;
  std::string elemento;         // RespuestaLRFacturasEmitidas…
  std::string csv;              // vacío: no se escribe (envío rechazado entero)
  std::string nifPresentador;
  std::string timestamp;        // dd-MM-yyyy HH:mm:ss
  const xmlNode* cabecera = nullptr;  // la Cabecera de la petición (se repite)
  std::string estadoEnvio;      // Correcto, ParcialmenteCorrecto o Incorrecto
  std::vector<LineaRespuesta> lineas;
};

// Un registro en la respuesta a una consulta de facturas: lo presentado y su historia.
struct RegistroConsultado {
  const xmlNode* idFactura = nullptr;  // IDFactura del último alta o modificación
  const xmlNode* factura = nullptr;    // su FacturaExpedida o FacturaRecibida
  std::string nifPresentador;
  std::string csvAlta, timestampAlta;  // el primer alta
  std::string timestampUltima;         // el último cambio (modificación o baja)
  std::string estado;                  // Correcta, AceptadaConErrores o Anulada
  std::string codigo, descripcion;
  bool conCobrosOPagos = false;        // hay cobros (emitidas) o pagos (recibidas) de criterio de caja
  // Sólo en las facturas que informan otros: el periodo del que la presentó, el emisor y el número
  // de la factura, y quien la presentó (el cliente o el proveedor).
  std::string ejercicio, periodo;
  std::string nombreEmisor, nifEmisor, numSerie, fecha;
  std::string nombreInformante, nifInformante;
};

// Qué consulta se responde: las facturas propias o las que informan los clientes o proveedores.
enum class TipoRespuestaConsulta { Emitidas, Recibidas, InformadasCliente, InformadasProveedor };

struct DatosConsulta {
  Regimen regimen = Regimen::Aeat;
  TipoRespuestaConsulta tipo = TipoRespuestaConsulta::Emitidas;
  const xmlNode* cabecera = nullptr;  // la Cabecera de la consulta (se repite)
  std::string ejercicio, periodo;
  bool masPaginas = false;
  std::vector<RegistroConsultado> registros;
};

// Respuesta a una consulta de facturas, con los prefijos que esperan los lectores: AEAT "env",
// "siiLRRC" y "sii"; ATC "soap", "ns5" (emitidas y las que informan los clientes) o "ns3"
// (recibidas y las que informan los proveedores) y SuministroInformacion sin prefijo.
std::string EscribirRespuestaConsulta(const DatosConsulta& datos);

// Un elemento de una respuesta compuesta por quien consulta: con `copia`, los hijos de ese nodo
// de lo presentado (con su espacio de nombres); si no, `texto` o los `hijos`.
struct ElementoRespuesta {
  std::string ns, nombre;
  const xmlNode* copia = nullptr;
  std::string texto;
  std::vector<ElementoRespuesta> hijos;
};

// Respuesta a la consulta de otro libro (bienes de inversión, cobros y pagos, inmuebles,
// intracomunitarias, operaciones anuales) o de las facturas que informan otros agrupadas: el sobre,
// el elemento `elemento` de RespuestaConsultaLR con la Cabecera de la consulta y el `cuerpo`. El
// prefijo de RespuestaConsultaLR es "siiLRRC" en la AEAT y `prefijoAtc` en la ATC.
struct DatosConsultaLibro {
  Regimen regimen = Regimen::Aeat;
  std::string elemento;
  std::string prefijoAtc;
  const xmlNode* cabecera = nullptr;
  std::vector<ElementoRespuesta> cuerpo;
};
std::string EscribirRespuestaConsultaLibro(const DatosConsultaLibro& datos);

// Sobre completo de una respuesta de suministro o baja.
std::string EscribirRespuesta(const DatosRespuesta& datos);

// Falta SOAP: `codigo` "Client" o "Server" (con el prefijo del sobre del régimen salvo que ya
// lleve uno, como "soap:Server").
std::string EscribirFalta(Regimen regimen, const std::string& codigo, const std::string& texto);

// Página HTML de error como la que sirve un servidor intermedio.
std::string PaginaHtmlNoDisponible();

// Escapa & < > y comillas para texto y atributos XML.
std::string EscaparXml(const std::string& texto);

}  // namespace agencia
