// Reglas de alta de las colecciones de registros (ver la cabecera).
#include "common/ColeccionesRegistros.h"

#include "vb/VbError.h"

namespace colecciones {

vb::Collection& Creada(std::shared_ptr<vb::Collection>& coleccion) {
  if (!coleccion) coleccion = vb::NuevaColeccion();
  return *coleccion;
}

void Añadir(std::shared_ptr<vb::Collection>& coleccion, const vb::Variant& registro, const std::string& clave) {
  Creada(coleccion).Add(registro, clave);
}

bool AñadirSiNoEsta(std::shared_ptr<vb::Collection>& coleccion, const vb::Variant& registro,
                    const std::string& clave) {
  vb::Collection& c = Creada(coleccion);
  if (c.Contiene(clave)) return false;
  c.Add(registro, clave);
  return true;
}

bool AñadirAnulandoRepetidos(std::shared_ptr<vb::Collection>& coleccion, const vb::Variant& registro,
                             const std::string& clave) {
  vb::Collection& c = Creada(coleccion);
  // El alta directa busca la clave una sola vez; la repetida es la excepción.
  try {
    c.Add(registro, clave);
    return true;
  } catch (const vb::VbError& e) {
    if (e.Numero() != vb::errClaveRepetida) throw;
  }
  c.Remove(clave);
  return false;
}

}  // namespace colecciones
