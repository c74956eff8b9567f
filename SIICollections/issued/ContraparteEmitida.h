// Identificación de la contraparte de una factura emitida: NIF español, identificador de otro
// tipo con país y tipo de identificación, o un identificador sustituto para el cliente sin
// identificar según la opción de exportaciones; con la búsqueda en los datos de clientes del
// anfitrión (global y de la empresa) y las incidencias de cada caso.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "issued/IncidenciasEmitidas.h"

class COLEMITIDAS;
class COLIVAIGIC;
class DETIVAIGIC;

// Mientras vive, cada identificador se busca en las tablas de clientes una sola vez (la
// clasificación de un libro entero: las tablas no cambian entretanto).
class CacheContrapartes {
public:
  CacheContrapartes();
  ~CacheContrapartes();
  CacheContrapartes(const CacheContrapartes&) = delete;
  CacheContrapartes& operator=(const CacheContrapartes&) = delete;

  using Busquedas = std::unordered_map<std::string, struct DatosClienteContraparte>;

private:
  Busquedas* anterior_;
  std::unique_ptr<Busquedas> propio_;
};

// Escribe los campos 40 a 45 del registro y anota sus incidencias. Puede cambiar el NIF de la
// factura del libro (identificador sustituto).
void AsignarContraparteEmitida(COLEMITIDAS& registro, COLIVAIGIC& factura, const DETIVAIGIC& linea,
                               std::string& nombre, std::string& pais, std::string& tipoId, bool& marca,
                               ListasIncidencias& listas, const std::string& cabecera, std::string& incidencia,
                               int32_t& nivel, bool& tipoIdAsignado);

// Datos del cliente de ese identificador (tabla global DATGL00 y, si no está, la de la empresa) o
// deducidos de la forma del identificador. true si se encontró o es un NIF español de 9
// caracteres. Los parámetros que ninguna regla toca quedan como estaban. Informa de sus errores
// (caja "DatosGLOBALES" o el colector desatendido) y sigue.
bool DatosGlobalesContraparte(const std::string& identificador, std::string& nombre, std::string& pais,
                              std::string& tipoId, bool& marca, bool& tipoIdAsignado);
