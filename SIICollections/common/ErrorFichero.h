// Fallos de las operaciones de ficheros como errores del programa: el número de error que el
// resto del código espera (53, 70, 75, 76…) y si el fallo puede aclararse reintentando (fichero
// ocupado por otro proceso) o no (fichero que falta, permiso que no se tiene).
#pragma once
#include <string>

#include "vb/VbError.h"

class ErrorFichero : public vb::VbError {
public:
  ErrorFichero(int codigoSistema, const std::string& ruta);
  int CodigoSistema() const { return codigo_; }
  // Fichero ocupado o cerrojo de otro proceso: un reintento puede salir bien.
  bool Ocupado() const { return ocupado_; }

private:
  int codigo_;
  bool ocupado_;
};

// Número de error del programa de un código errno.
long NumeroErrorFichero(int codigoSistema);
bool EsFicheroOcupado(int codigoSistema);

// Lanza el ErrorFichero del errno actual.
[[noreturn]] void LanzarErrorFichero(const std::string& ruta);
[[noreturn]] void LanzarErrorFichero(int codigoSistema, const std::string& ruta);
