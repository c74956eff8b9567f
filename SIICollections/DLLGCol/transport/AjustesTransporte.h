// Ajustes de red de la librería (programa "SII", sección "Transporte" del almacén de ajustes del
// anfitrión): tiempos de espera, servidores permitidos para los envíos y servidor del servicio de
// actualizaciones. Se leen en cada uso, así que un cambio vale para el envío siguiente.
#pragma once
#include <string>
#include <vector>

namespace VxSIIGCol {

inline constexpr const char* kProgramaAjustes = "SII";
inline constexpr const char* kSeccionTransporte = "Transporte";
// Segundos hasta tener la conexión segura.
inline constexpr const char* kAjusteSegundosConexion = "SegundosConexion";
inline constexpr const char* kDefectoSegundosConexion = "30";
// Segundos de la operación entera: un envío de 10.000 registros tarda en responderse.
inline constexpr const char* kAjusteSegundosRespuesta = "SegundosRespuesta";
inline constexpr const char* kDefectoSegundosRespuesta = "900";
// Servidores a los que se envía (separados por comas; cada uno vale con sus subdominios).
inline constexpr const char* kAjusteServidoresPermitidos = "ServidoresPermitidos";
inline constexpr const char* kDefectoServidoresPermitidos =
    "agenciatributaria.gob.es,aeat.es,gobiernodecanarias.org,navarra.es";
// Servidor (y puerto, si no es el 443) del servicio de actualizaciones; vacío: sin servicio, se
// usan las copias guardadas.
inline constexpr const char* kAjusteServidorActualizaciones = "ServidorActualizaciones";
inline constexpr const char* kDefectoServidorActualizaciones = "";

struct AjustesTransporte {
  long segundosConexion = 30;
  long segundosRespuesta = 900;
  std::vector<std::string> permitidos;
  std::string servidorActualizaciones;
};

AjustesTransporte LeerAjustesTransporte();

}  // namespace VxSIIGCol
