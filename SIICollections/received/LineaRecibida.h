// La línea del libro de recibidas que se está clasificando, tal como la ven la clasificación por
// clave de operación, el ID SII y el mes de presentación, el aviso de modelos presentados y el
// informe: la línea del libro, su fila de la rejilla, las tres listas de incidencias del lector,
// los datos que dejaron los pasos anteriores y el ejecutor de pasos del lector, con cuyo manejador
// un paso que falla se informa y la lectura sigue con el paso siguiente.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "host/IdentidadFactura.h"
#include "received/LectorRecibidas.h"
#include "vb/StringBuilder.h"

namespace hosttable {
class HostTable;
}
namespace ventana {
class Rejilla;
}
namespace vb {
class PasoAPaso;
}

namespace recibidas {

// Las tres listas de incidencias de una lectura (graves, errores, avisos: ListaIncidencias); la
// lista, no el prefijo del mensaje, decide bajo qué título se imprime.
using ListasRecibidas = std::array<vb::StringBuilder, 3>;

// Sumas de la factura sobre todas sus líneas del libro (las deja el reparto de importes).
class IdsSiiPendientes;

struct TotalesRecibida {
  double base = 0;
  double cuota = 0;        // del campo 17
  double cuotaReagyp = 0;  // compensación REAGYP (campo 20, subíndice 5)
  double total = 0;        // el total de la fila (columna 7)
  double noDeducible = 0;
};

struct LineaRecibida {
  LineaRecibida(hosttable::HostTable& libro_, ventana::Rejilla& fx1, int32_t fila_, ListasRecibidas& listas_,
                vb::PasoAPaso& paso_)
      : libro(libro_), FX1(fx1), fila(fila_), listas(listas_), paso(paso_) {}

  hosttable::HostTable& libro;  // recorrido del libro, parado en la línea
  ventana::Rejilla& FX1;
  int32_t fila;                 // fila de la rejilla de la línea
  ListasRecibidas& listas;
  vb::PasoAPaso& paso;
  // Segundo manejador del libro: trae seleccionadas las líneas de la factura y escribe el ID SII.
  hosttable::HostTable* libro2 = nullptr;
  bool* libroOcupado = nullptr;  // el de la lectura: el libro no admite el ID SII en esta lectura
  // ID nuevos que la lectura escribe al acabar; sin él, el ID se escribe en el acto.
  IdsSiiPendientes* idsPendientes = nullptr;
  // ID SII que ya tiene una factura de la lectura, con la clave de esa factura (ClaveFactura):
  // otra factura que llegue con el mismo estrena uno propio.
  std::unordered_map<std::string, std::string>* idsTomados = nullptr;
  // ID SII que llevan las líneas del periodo al empezar la lectura: uno nuevo no repite ninguno.
  const std::unordered_set<std::string>* idsDelPeriodo = nullptr;
  // La factura de la línea con todas sus líneas: todas reciben su ID. Sin ella, las de su
  // selección.
  const libroiva::FacturaReunida* factura = nullptr;

  std::string clave;         // clave de operación (dos caracteres; se compara sin blancos)
  std::string pais = "ES";   // país de la contraparte (dos caracteres)
  bool ClaveEraP = false;    // la clave era "P", "PS" o "PI" antes de rehacerla
  bool ClaveEraR = false;    // la clave era "R"
  TotalesRecibida totales;
  std::string idSii;         // ID SII de la línea (campo 35 sin blancos) o "" si no tiene
  std::string fechaPeriodo;  // fecha que decide el periodo de la línea
  // Comprobaciones de tipo y cuota de IGIC de la clave "I" (las pone el lector).
  std::function<void(LineaRecibida&)> comprobarIGIC;
  // Ajuste "Presentapormes" = 1, leído al empezar la lectura; sin él se lee en cada línea.
  const bool* presentaPorMes = nullptr;
  // La lectura por colecciones: algunos casos de la clave tienen en ella su regla propia.
  bool porColecciones = false;
};

// Paso numerado de la lectura: un error va al manejador del lector y se sigue con el siguiente.
void Paso(LineaRecibida& l, int numero, const std::function<void()>& cuerpo);

// Identificación de la línea para una incidencia: campos 1, 2, 11, 12 y 8 tal como se leen, cada
// uno seguido de un tabulador.
std::string IdentificacionLinea(hosttable::HostTable& libro);
// Añade a la lista la identificación, el mensaje (en mayúsculas si se pide) y CR LF.
void AnotarIncidencia(LineaRecibida& l, ListaIncidencias lista, const std::string& mensaje, bool enMayusculas = true);

// Texto de un campo de la línea tal como se lee (subíndice dado).
std::string CampoLibro(hosttable::HostTable& libro, int16_t campo, int16_t sub = 0);

}  // namespace recibidas
