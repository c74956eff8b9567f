// Estado de proceso de la librería VxSIIGCol: lo ven igual todos los objetos que crea; vive desde
// el primer uso hasta el final del proceso. Un solo objeto, que las pruebas reinician.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace vb {
class Collection;
}

namespace VxSIIGCol {

// Ranuras de desglose de un registro de respuesta mientras se analiza: once tablas con las
// posiciones 0 a 10 (la 0 nunca se llena; sólo las 1 a 6 llegan a un registro).
using Ranuras = std::array<std::string, 11>;
struct TablasDesglose {
  Ranuras TipoImpositivo;
  Ranuras BaseImponible;
  Ranuras BaseImponibleExencion;  // bases exentas o importes no sujetos
  Ranuras CuotaRepercutida;
  Ranuras CuotaSoportada;
  Ranuras TipoRecargoEquivalencia;
  Ranuras CuotaRecargoEquivalencia;
  Ranuras CargaImpositivaImplicita;
  Ranuras CuotaRecargoMinorista;
  Ranuras PorcentCompensacionREAGYP;
  Ranuras ImporteCompensacionREAGYP;
};

struct EstadoLibreria {
  std::string CertificadoActivo;          // nombre del certificado de cliente, "" o "Sin Certificado"
  std::string RutaSii;                    // carpeta de trabajo (prefijo al que se añaden carpetas y nombres)
  std::string VersionEsquema;             // IDVersionSii de la cabecera de cada mensaje
  std::string FicheroVersion;             // fichero de versión del que se cargó: IVA e IGIC tienen la suya
  std::array<std::string, 11> Urls;       // tabla de direcciones de envío, índices 0 a 10
  // La respuesta del último envío cuando ninguna carpeta admitió su fichero (su texto, tal como se
  // habría escrito); "" en cuanto empieza otro envío o el programa la toma.
  std::string RespuestaSinGuardar;
  // El motivo del último envío sin respuesta y si sus datos no llegaron a salir.
  std::string FalloEnvio;
  bool EnvioSinSalir = false;
  // Lectura de respuestas de consultas.
  int32_t RegistrosLeidos = 0;
  int32_t RegistrosTotales = 0;
  bool RespuestaAEAT = false;
  std::shared_ptr<vb::Collection> ColeccionConciliacion;  // registros locales para la conciliación
  TablasDesglose Desglose;                                 // ranuras de los analizadores de respuestas
};

EstadoLibreria& Estado();
// Vuelve al estado de carga de la librería, también la guarda y el contador del registro de errores.
void ReiniciarEstado();

// La colección de conciliación, creada vacía al primer uso.
vb::Collection& ColeccionConciliacion();

}  // namespace VxSIIGCol
