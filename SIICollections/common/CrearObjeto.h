// Creación de los objetos de la librería por su nombre programático ("VxSIIGCol.SiiUtil"): se
// busca la clase registrada, se carga su librería y se pide la instancia a su fábrica. El programa
// usa esos objetos sólo por nombre (vb::Dispatch).
#pragma once
#include <memory>
#include <string>

#include "com/Dispatch.h"

// Error 429 si la clase no está registrada, no se puede crear o su librería no se carga.
std::shared_ptr<vb::Dispatch> CrearObjeto(const std::string& nombreProgramatico);
