// Almacén de ajustes del programa: cada ajuste con nombre (un texto bajo una clave) se lee con
// LeerConfiguracion y se escribe con GrabarConfiguracion. El valor vive siempre en el almacén de
// ajustes del anfitrión; además cada clave queda reflejada como registro de una tabla de ajustes
// de la carpeta de datos ("SIICG" + empresa + ".VXD" gana la clave en su primera lectura,
// "SIICG99.VXD" recibe cada escritura). Ningún valor se lee nunca de esas tablas.
#pragma once
#include <memory>
#include <string>

// Valor del almacén del anfitrión para clave, sección y programa, o el valor por omisión si no lo
// tiene; luego refleja la clave en la tabla de la empresa. El tipo elige el campo de valor de la
// tabla ("" o "0": campo 3; otro número: campo 4). La bandera no tiene efecto. Un fallo del
// almacén llega a quien llama; uno de la tabla se pasa por alto.
std::string LeerConfiguracion(const std::string& clave, const std::string& seccion, const std::string& defecto,
                              const std::string& programa, const std::string& tipo = {},
                              const std::string& bandera = {});

// Guarda el valor en el almacén del anfitrión y luego lo refleja en la tabla plantilla.
void GrabarConfiguracion(const std::string& clave, const std::string& valor, const std::string& seccion,
                         const std::string& programa, const std::string& tipo = {}, const std::string& bandera = {});

// Mientras vive (y hasta Cerrar), las lecturas de ajustes reflejan la clave en la tabla de la
// empresa por un solo manejador, abierto en la primera: un recorrido que lee un ajuste por factura
// no abre la tabla (una conexión nueva con su esquema) en cada una. Sin él, cada lectura la abre y
// la cierra, como siempre.
class AjustesAbiertos {
public:
  AjustesAbiertos();
  ~AjustesAbiertos();
  AjustesAbiertos(const AjustesAbiertos&) = delete;
  AjustesAbiertos& operator=(const AjustesAbiertos&) = delete;
  void Cerrar();

  struct Tabla;

private:
  std::unique_ptr<Tabla> tabla_;
};
