// Identidad del puesto para el registro de auditoría: usuario del proceso, nombre del equipo y
// la dirección MAC de su primer adaptador de red real. Se fija una vez al cargar la ventana
// principal y la lee cada registro de auditoría.
#pragma once
#include <functional>
#include <string>
#include <vector>

// Un adaptador de red como lo ve el sistema.
struct AdaptadorRed {
  std::string nombre;
  int indice = 0;           // orden del sistema
  bool ipActiva = false;    // levantado y con alguna dirección IP
  bool bucleLocal = false;
  std::string mac;          // "00:1A:2B:3C:4D:5E" (mayúsculas, con ":"), "" si no tiene
};

// Adaptadores del equipo en el orden del sistema (getifaddrs).
std::vector<AdaptadorRed> AdaptadoresDelSistema();
// Las pruebas ponen aquí su lista; nullptr vuelve a la del sistema.
void EstablecerFuenteAdaptadores(std::function<std::vector<AdaptadorRed>()> fuente);

// Fija UsuarioEquipo, NombreEquipo y DireccionesMAC del programa. No informa de ningún fallo: lo
// que no se pueda saber queda vacío.
void IdentificacionEquipo();
// Cada dirección MAC no vacía de los adaptadores reales (sin bucle local ni todo ceros), cada
// una seguida de " | "; "" si no hay ninguna.
std::string ListaDireccionesMAC();
