// Reglas comunes de las operaciones de alta de las colecciones de registros del programa (las
// facturas del libro de IVA/IGIC, las emitidas clasificadas y los resúmenes de la conciliación):
// cada colección se crea vacía al primer uso y cada clave vale una vez por colección. Lo que
// cambia entre colecciones es qué pasa con una clave repetida; las tres reglas están aquí.
#pragma once
#include <string>

#include "vb/Collection.h"
#include "vb/Variant.h"

namespace colecciones {

// La colección, creada vacía si aún no existe.
vb::Collection& Creada(std::shared_ptr<vb::Collection>& coleccion);

// Alta que no admite repetidos: el error 457 de la colección llega a quien llama.
void Añadir(std::shared_ptr<vb::Collection>& coleccion, const vb::Variant& registro, const std::string& clave);

// Alta que pasa por alto una clave repetida sin aviso: se queda el primero. true si se añadió.
bool AñadirSiNoEsta(std::shared_ptr<vb::Collection>& coleccion, const vb::Variant& registro,
                    const std::string& clave);

// Alta que anula las dos: con la clave libre se añade (true); repetida, no se añade y se quita el
// que estaba (false), de modo que ninguno de los dos queda y un tercero con esa clave entra.
bool AñadirAnulandoRepetidos(std::shared_ptr<vb::Collection>& coleccion, const vb::Variant& registro,
                             const std::string& clave);

}  // namespace colecciones
