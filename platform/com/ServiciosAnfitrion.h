// Servicios del programa prestados a la librería: el programa los entrega con la fábrica y la
// librería los instala en sus propias capas (ver FabricaClase.h).
#pragma once
#include "com/FabricaClase.h"

namespace com {

// Lado del programa: un puerto de interfaz y un reloj que reenvían cada llamada a los que este
// binario tenga en uso en ese momento.
ServiciosAnfitrion ServiciosDelProceso();

// Lado de la librería: instala los servicios recibidos (nada si vienen de este mismo binario) y
// vuelve a leer la instalación.
void InstalarServicios(const ServiciosAnfitrion& servicios);

// Lado de la librería: si la instalación cambió desde la última llamada, olvida el almacén de
// ajustes abierto para abrir el de la instalación nueva.
void SincronizarInstalacion();

// Lado del programa: fija VELMORIX_HOME con la instalación en uso, antes de llamar a la librería.
void PublicarInstalacion();

}  // namespace com
