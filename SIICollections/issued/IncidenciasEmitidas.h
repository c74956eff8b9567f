// Incidencias de la importación de emitidas: las cuatro listas (0 avisos "AVISO: ", 1 errores
// "ERROR: ", 2 errores graves "ERROR GRAVE: ", 3 líneas de la lectura del libro) y las formas de
// anotar una incidencia y de cambiar el nivel de un registro.
#pragma once
#include <cstdint>
#include <string>

#include "host/RegistrosLibroIva.h"
#include "issued/RegistrosEmitidas.h"
#include "vb/Texto.h"

// Las mismas listas que reciben los lectores del libro.
using ListasIncidencias = IncidenciasLibro;

namespace emitidas {

enum IndiceLista : int { kListaAvisos = 0, kListaErrores = 1, kListaGraves = 2, kListaLectura = 3 };

// "Subir a N": el nivel pasa a N si es menor (subir a 1 deja el 4 como está).
inline void SubirNivel(COLEMITIDAS& r, int32_t n) {
  if (r.COLEM00ESTADOFACTURA < n) r.COLEM00ESTADOFACTURA = n;
}
// "Subir a 2 salvo 3": el nivel pasa a 2 salvo que sea 3 (un 4 pasa a 2).
inline void SubirAErrorSalvoGrave(COLEMITIDAS& r) {
  if (r.COLEM00ESTADOFACTURA != kNivelErrorGrave) r.COLEM00ESTADOFACTURA = kNivelError;
}

// El texto (que ya termina en CR LF) con el prefijo de la línea a la lista y, si se pide, a las
// incidencias del registro.
inline void Anotar(ListasIncidencias& listas, int lista, COLEMITIDAS* registro, const std::string& prefijo,
                   const std::string& texto) {
  listas.at(static_cast<size_t>(lista)).Append(prefijo).Append(texto);
  if (registro) registro->COLEM50INCIDENCIASFRA += prefijo + texto;
}

// Incidencia completa: el texto del mensaje más CR LF queda en "incidencia" y se anota en la
// lista y en el registro.
inline void AnotarMensaje(ListasIncidencias& listas, int lista, COLEMITIDAS& registro, const std::string& prefijo,
                          const std::string& mensaje, std::string& incidencia) {
  incidencia = mensaje + vb::vbCrLf;
  Anotar(listas, lista, &registro, prefijo, incidencia);
}

}  // namespace emitidas
