// Estado del envío y de las respuestas: las variables de todo el programa propias de este
// subsistema (lo que necesitan de la ventana principal lo leen en el momento, por
// common/LecturaVentana.h). También las rutas de la tabla de estado SII y del libro de cada
// ejercicio, sus campos y sus estados.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "submission/EnviosPendientes.h"
#include "vb/Collection.h"
#include "vb/StringBuilder.h"

namespace vb {
class Dispatch;
}
namespace hosttable {
class HostTable;
}

namespace envio {

struct ResultadoRespuesta;

// Campos de la tabla de estado SII (VXSII) que se escriben por número.
enum CampoEstado : int16_t {
  kNif = 1,
  kFechaDocumento = 2,
  kNombre = 3,
  kFechaOperacion = 4,
  kBase = 5,
  kCuota = 6,
  kTotal = 7,
  kNumeroFactura = 8,
  kSerieFactura = 9,
  kTipoComunicacion = 10,
  kPeriodo = 11,
  kFechaRespuesta = 91,
  kAnulada = 92,
  kCsv = 93,
  kCausaEstado = 94,
  kEstado = 95,
  kHistorico = 96,
  kNotaAnulacion = 97,
  kLibroRegistro = 98,
  kId = 99,
};

// Campos del libro de IVA/IGIC que toca este subsistema.
inline constexpr int16_t kLibroIdSii = 35;
inline constexpr int16_t kLibroPresentacion = 38;
inline constexpr int16_t kLibroGrupo20 = 20;
inline constexpr int16_t kLibroSubTipoFactura = 14;

// Índices de la lista de libros de la ventana principal.
inline constexpr int kLibroEmitidas = 0;
inline constexpr int kLibroRecibidas = 1;
inline constexpr int kLibroCobrosMetalico = 4;

// Los valores de la empresa (ejercicio, carpetas, impuesto, régimen, umbral de emitidas) y las
// colecciones de registros, el último mensaje generado y los colectores de la ejecución desatendida
// están en Programa; aquí, lo propio del envío.
struct EstadoEnvio {
  bool ModoComprobacionActivo = false;  // "ModoComprobacion" = "1": cajas de diagnóstico

  // Lo que la ejecución desatendida cuenta para su código de salida.
  int enviosSinVeredicto = 0;   // envíos sin ningún veredicto grabado (sin respuesta, rechazo entero, sin registrar)
  int respuestasSinGrabar = 0;  // respuestas guardadas cuyos veredictos quedaron pendientes
  int respuestasEnMemoria = 0;  // respuestas grabadas desde la memoria: ninguna carpeta admitió su fichero
  int registrosSinLinea = 0;     // documentos enviados que la respuesta no nombró: vuelven a pendientes
  int consultasCsvFallidas = 0;  // consultas del CSV de duplicadas que fallaron (se vuelven a pedir)
  // El último envío sin respuesta: por qué (lo dice la librería) y si sus datos no llegaron a salir.
  std::string falloEnvio;
  bool envioSinSalir = false;

  // Variables de todo el programa de este subsistema.
  vb::StringBuilder ListaIdsPendientes;       // ids registrados por la orden en curso, cada uno y CR LF
  // Ficha del envío que escribió el registro de sus documentos antes de confirmarlo; Enviar_Xml la
  // toma en lugar de escribir otra.
  std::optional<EnvioPendiente> fichaRegistrada;
  // Último mensaje escrito por un constructor: el de Programa, que es el único.
  std::string& RutaXmlGenerado() const;
  std::shared_ptr<vb::Dispatch> SiiUtilCompartido;
  std::shared_ptr<vb::Dispatch> ConsultaRespuesta;  // ConsultasClass de todo el programa (su CSV)
  // Almacén de las respuestas de cobros en metálico (lo pone el libro de cobros en metálico):
  // ruta de la respuesta y si es una baja.
  std::function<ResultadoRespuesta(const std::string& respuesta, bool esAnulado)> GrabarRespuestaHaciendaCobrosMetalicoXML;
  // Sólo pruebas de cortes: se llama al llegar la respuesta, antes de guardar nada, y tras guardar
  // cada línea de una respuesta, antes de confirmar.
  void (*alLlegarRespuesta)(const std::string& ruta) = nullptr;
  void (*alGuardarLinea)(long indice) = nullptr;
};

EstadoEnvio& ElEstadoEnvio();
void ReiniciarEstadoEnvio();

// Rutas de las tablas de la empresa abierta y del ejercicio anterior ("" si no hay anterior).
std::string RutaTablaEstado();
std::string RutaLibro();
std::string RutaTablaEstadoAnterior();
std::string RutaLibroAnterior();
bool HayEjercicioAnterior();  // hay carpeta de datos y número de empresa del ejercicio anterior

// "True"/"False" de los contextos de los registros de error.
const char* TextoBooleano(bool valor);
// Escribe el valor en un campo de cada registro de la selección de la tabla; cuántos tocó.
long PonerCampoLineas(hosttable::HostTable& tabla, int16_t campo, const std::string& valor);
// Año de un texto de fecha ("dd/mm/aa", "dd-mm-aaaa"…); 0 si no es una fecha.
int AnoDe(const std::string& fecha);
// Año del ejercicio de la empresa abierta; 0 si no empieza por cifras.
int AnoEjercicio();

}  // namespace envio
