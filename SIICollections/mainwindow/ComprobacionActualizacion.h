// Comprobación de actualizaciones al arrancar: pide al servicio de actualizaciones del paquete la
// versión vigente del programa, la compara con la del programa instalado y, si hay una más nueva,
// pregunta si se actualiza. Todo fallo se pasa por alto: el arranque sigue sin preguntar.
#pragma once
#include <functional>
#include <string>

namespace ventana {

// Petición al servicio y nombre del programa en la carpeta de instalación.
constexpr const char* kPeticionActualizacion = "ACTUALIZAR_VELMORIXSII.PWD";
constexpr const char* kProgramaInstalado = "VelmorixSII.exe";

// true si "ofrecida" es más nueva que "instalada": componente a componente, cada uno como número
// ("6.1.452" es anterior a "6.2.1"); un componente que falta vale 0 y uno que no es número hace
// que no se pueda comparar (false).
bool VersionMasNueva(const std::string& instalada, const std::string& ofrecida);

// Consulta al servicio: petición -> respuesta codificada; lanza vb::VbError si falla.
using ConsultaServicio = std::function<std::string(const std::string& peticion)>;

// Consulta por HTTPS comprobado al servidor del ajuste "ServidorActualizaciones" (el de la tabla
// de direcciones de la librería); sin servidor configurado, error.
ConsultaServicio ConsultaPorHttps();

// FrmSII.CompruebaActualizacion: true sólo si hay una versión más nueva y el usuario dice Sí.
bool CompruebaActualizacion(const ConsultaServicio& consulta);

}  // namespace ventana
