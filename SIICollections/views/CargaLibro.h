// Carga de los documentos pendientes del libro elegido para el periodo de las dos cajas de fecha:
// prepara la rejilla, llena las listas de tipos y pasa al lector del libro. Emitidas se lee con su
// lector; los lectores de los demás libros son de otros módulos, que los registran en `Lectores()`
// al arrancar. Mientras uno no está registrado, la carga de su libro dice que no está disponible.
#pragma once
#include <functional>
#include <string>

struct ConfiguracionTipos;

namespace hosttable {
class HostTable;
}

namespace ventana {
class FrmSII;
}

namespace vistas {

// Puntos de entrada de los lectores que escriben en la rejilla de la ventana. Reciben la ventana,
// las listas de tipos de la configuración (recién llenadas) y los meses inicial y final con dos
// cifras; leen las fechas completas de las cajas si las necesitan.
struct LectoresLibros {
  using LectorPeriodo = std::function<void(ventana::FrmSII& v, ConfiguracionTipos& tipos,
                                           const std::string& periodo_inicial, const std::string& periodo_final)>;
  // Recibidas: con `ejercicio_anterior` lee la empresa del ejercicio anterior. Escribe desde la
  // fila `LecturaColeccionRecibidas` y la avanza, así que dos pasadas llenan filas seguidas.
  std::function<void(ventana::FrmSII& v, ConfiguracionTipos& tipos, const std::string& periodo_inicial,
                     const std::string& periodo_final, bool ejercicio_anterior)>
      Lee_Facturas_Recibidas;
  // Recibidas por colecciones (interruptor de desarrollo), desde la misma fila.
  std::function<void(ventana::FrmSII& v)> LeerRecibidasCol;
  LectorPeriodo LeeOperacionesIntracomunitarias;
  LectorPeriodo LeeCobrosCriterioCaja;
  LectorPeriodo LeePagosCriterioCaja;
};

// Registro de lectores de todo el programa.
LectoresLibros& Lectores();

// Importación de las emitidas del periodo de la ventana: rejilla de emitidas con sus filas.
void ImportarEmitidas(ventana::FrmSII& v);
// Mes de una fecha "dd/mm/aa" de las cajas, con dos cifras.
std::string MesDeCaja(const std::string& fecha);
void Leer_Datos_Libro(ventana::FrmSII& v);
// Letra S/R/T/C (campo 10) de la primera línea del libro abierto con ese ID SII; "" si no hay.
std::string TipodeImpuesto(hosttable::HostTable& tabla, const std::string& id);

}  // namespace vistas
