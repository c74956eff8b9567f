// Registro de las clases de un servidor en el almacén de ajustes del anfitrión (programa "COM"),
// compartido por el servidor, que se registra, y por el cliente, que busca la clase por su nombre
// programático:
//   sección "<Librería>.<Clase>":  CLSID, InprocServer32 (ruta de la librería), ThreadingModel,
//                                   Creable ("1"/"0"), ObjetoAplicacion ("1"/"0")
//   sección "CLSID\{guid}":        ProgID, InprocServer32, ThreadingModel
//   sección "TypeLib\{guid}":      Nombre, Version, InprocServer32
// Desregistrar deja vacíos esos valores: una clase con CLSID vacío no está registrada.
#pragma once
#include <optional>
#include <string>

#include "com/Identidad.h"

namespace com {

inline constexpr const char* kProgramaRegistro = "COM";

struct ClaseRegistrada {
  Guid clsid;
  std::string libreria;  // ruta del fichero
  bool creable = true;
};

void RegistrarClase(const std::string& nombreProgramatico, const Guid& clsid, const std::string& libreria, bool creable,
                    bool objetoAplicacion);
void DesregistrarClase(const std::string& nombreProgramatico, const Guid& clsid);
void RegistrarLibreriaTipos(const std::string& nombre, const Guid& libid, const std::string& version,
                            const std::string& libreria);
void DesregistrarLibreriaTipos(const Guid& libid);

// La clase registrada con ese nombre programático (sin distinguir mayúsculas); nullopt si no lo está.
std::optional<ClaseRegistrada> BuscarClase(const std::string& nombreProgramatico);

}  // namespace com
