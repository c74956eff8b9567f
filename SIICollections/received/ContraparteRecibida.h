// Identificación de la contraparte de una línea por su NIF: en la tabla global de contrapartes
// (DATGL00) si el anfitrión tiene datos globales, si no en la de la empresa, y, si no está en
// ninguna, el país y el tipo de identificación deducidos del propio identificador. La usan el
// lector de recibidas y los de otros libros por rejilla.
#pragma once
#include <optional>
#include <string>

namespace hosttable {
class HostTable;
}

namespace recibidas {

struct ContraparteRecibida {
  std::string direccion, poblacion, codigoPostal;
  std::string pais;    // en mayúsculas, o "Es-España" para España
  std::string nombre;  // "" si no se encontró
  std::string otro;    // campo 10 del registro
  std::string tipoId;  // el guardado, o "02", "04", "06"
  bool encontrada = false;
  // Sólo cuando se encontró un registro (si no, quien llama deja su indicador como estaba).
  std::optional<bool> criterioCaja;
};

// Código de país como lo admiten los esquemas: sin blancos, en mayúsculas, y "PO" (Portugal en
// muchas tablas antiguas) es "PT".
std::string CodigoPaisSii(const std::string& codigo);

// "pais" y "tipoId" entran con lo que quien llama tenía: un identificador vacío que no se
// encuentra los deja así. Los fallos de la búsqueda se dicen en una caja "DatosGLOBALES" y se
// sigue.
ContraparteRecibida BuscarDatosContraparte(const std::string& nif, hosttable::HostTable& datosEmpresa,
                                           const std::string& cuenta, bool esEmpresaIva,
                                           const std::string& pais = {}, const std::string& tipoId = {});

}  // namespace recibidas
