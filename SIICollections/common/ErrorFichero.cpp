// Traducción de errno a los números de error del programa.
#include "common/ErrorFichero.h"

#include <cerrno>

#include "files/Rutas.h"

namespace {

// Un fichero que falta da 53; si falta su carpeta, 76.
long NumeroSegunRuta(int c, const std::string& ruta) {
  if (c == ENOENT) {
    std::string carpeta = rutas::Carpeta(ruta);
    if (!carpeta.empty() && !rutas::EsCarpeta(carpeta)) return vb::errRutaNoEncontrada;
  }
  return NumeroErrorFichero(c);
}

}  // namespace

long NumeroErrorFichero(int c) {
  switch (c) {
    case ENOENT: return vb::errFicheroNoEncontrado;  // 53
    case ENOTDIR: return vb::errRutaNoEncontrada;    // 76
    case EACCES:
    case EPERM:
    case EAGAIN:
    case EBUSY:
    case ETXTBSY: return vb::errPermisoDenegado;  // 70
    case EISDIR:
    case EROFS:
    case ENAMETOOLONG: return vb::errAccesoRuta;  // 75
    case ENOSPC:
    case EDQUOT: return 61;  // disco lleno
    default: return vb::errES;  // 57
  }
}

bool EsFicheroOcupado(int c) {
  // EACCES y EPERM no se aclaran solos en este sistema: el permiso falta de verdad.
  return c == EAGAIN || c == EWOULDBLOCK || c == EBUSY || c == ETXTBSY || c == EINTR;
}

ErrorFichero::ErrorFichero(int codigoSistema, const std::string& ruta)
    : vb::VbError(NumeroSegunRuta(codigoSistema, ruta)), codigo_(codigoSistema), ocupado_(EsFicheroOcupado(codigoSistema)) {}

void LanzarErrorFichero(const std::string& ruta) { LanzarErrorFichero(errno, ruta); }

void LanzarErrorFichero(int codigoSistema, const std::string& ruta) { throw ErrorFichero(codigoSistema, ruta); }
