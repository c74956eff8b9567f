// Tabla de despacho del simulador: qué servicio atiende cada ruta (la parte de ruta de las URL
// reales de la AEAT y de la ATC), qué operaciones admite cada servicio y, por operación, el libro,
// el elemento de cada registro y el de la respuesta. Las consultas tienen su sitio en la tabla.
#pragma once
#include <string>
#include <vector>

namespace agencia {

enum class Regimen { Aeat, Atc };  // IVA (AEAT) o IGIC (Agencia Tributaria Canaria)

enum class Libro {
  FacturasEmitidas,
  FacturasRecibidas,
  BienesInversion,
  OperacionesIntracomunitarias,
  CobrosMetalico,
  OperacionesSeguros,
  AgenciasViajes,
  CobrosEmitidas,
  PagosRecibidas,
  InmueblesAdicionales,
  VentaBienesConsigna,
  Consultas,  // servicio sólo de consulta (LLAA)
};

enum class TipoOperacion { Alta, Baja, Consulta };

// Servicios: uno por punto de acceso del WSDL.
enum class CodigoServicio { FE, FR, BI, OI, CM, COB, PAG, INM, VB, LLAA };

struct Operacion {
  const char* elemento;           // nombre local del primer hijo de soapenv:Body
  TipoOperacion tipo;
  Libro libro;
  CodigoServicio servicio;        // el servicio que la atiende
  bool soloAeat;                  // la ATC no la publica
  const char* elementoRegistro;   // hijo repetido con cada registro (vacío en las consultas)
  const char* elementoRespuesta;  // elemento de la respuesta
};

struct Servicio {
  Regimen regimen;
  CodigoServicio codigo;
  std::string ruta;
};

// Espacios de nombres de los esquemas de un régimen.
struct EspaciosNombres {
  std::string suministroLR;
  std::string informacion;         // SuministroInformacion.xsd
  std::string respuesta;           // RespuestaSuministro.xsd
  std::string consulta;            // ConsultaLR.xsd
  std::string respuestaConsulta;   // RespuestaConsultaLR.xsd
};

inline constexpr const char* kNsSoap = "http://schemas.xmlsoap.org/soap/envelope/";

const EspaciosNombres& Espacios(Regimen regimen);
const char* NombreRegimen(Regimen regimen);  // "aeat" o "atc": también la carpeta de sus esquemas
const char* NombreLibro(Libro libro);

// Todos los servicios (cada ruta una vez).
const std::vector<Servicio>& Servicios();
const Servicio* BuscarServicio(const std::string& ruta);
// La operación de un régimen por su elemento; nullptr si el régimen no la tiene.
const Operacion* BuscarOperacion(Regimen regimen, const std::string& elemento);
// Ruta del servicio de un régimen (la primera, la de producción).
std::string RutaServicio(Regimen regimen, CodigoServicio codigo);

// Texto del fichero de direcciones del programa (URL de cada índice seguida de "|") apuntando a
// `base` (p. ej. "https://127.0.0.1:8443") para el régimen del programa: 1 IVA, 2 IGIC, 3 foral
// (el foral usa las rutas de la AEAT).
std::string TextoFicheroEndpoints(int regimenPrograma, const std::string& base);
// Nombre de ese fichero en la caché del programa ("PROGRAMASII1_1.TXT"…).
std::string NombreFicheroEndpoints(int regimenPrograma);

}  // namespace agencia
