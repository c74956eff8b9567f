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

struct EstadoLibreria {
  std::string CertificadoActivo;          // nombre del certificado de cliente, "" o "Sin Certificado"
  std::string RutaSii;                    // carpeta de trabajo (prefijo al que se añaden carpetas y nombres)
  std::string VersionEsquema;             // IDVersionSii de la cabecera de cada mensaje
  std::array<std::string, 11> Urls;       // tabla de direcciones de envío, índices 0 a 10
  // Lectura de respuestas de consultas.
  int32_t RegistrosLeidos = 0;
  int32_t RegistrosTotales = 0;
  bool RespuestaAEAT = false;
  std::shared_ptr<vb::Collection> ColeccionConciliacion;  // registros locales para la conciliación
};

EstadoLibreria& Estado();
void ReiniciarEstado();

}  // namespace VxSIIGCol
