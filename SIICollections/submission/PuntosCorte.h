// Puntos de corte de las pruebas de fallos: cada frontera de confirmación de un envío y de la guarda
// de su respuesta llama a PuntoCorte con su nombre y el libro del envío (emitidas y los libros por
// rejilla pasan los mismos puntos, así que una prueba elige también el libro en el que cortar). En
// una ejecución normal no hay ninguna función puesta y la llamada no hace nada; sólo una prueba la
// pone (la que mata su proceso hijo ahí).
#pragma once

namespace envio {

// libro: índice del libro de la ventana (kLibroEmitidas, kLibroRecibidas…).
using FuncionCorte = void (*)(const char* punto, int libro);

// nullptr la quita. No la lee ningún ajuste ni ninguna variable de entorno.
void FijarPuntoCorte(FuncionCorte funcion);
void PuntoCorte(const char* punto, int libro);

// Los puntos, en el orden en que los pasa un envío.
// Sólo los libros por rejilla registran sus documentos en la tabla de estado antes de enviar.
inline constexpr const char* kCorteDocumentosRegistrados = "documentos-registrados";  // registro confirmado, sin enviar
inline constexpr const char* kCorteAntesDeEnviar = "antes-de-enviar";          // ficha escrita, nada enviado
inline constexpr const char* kCorteRespuestaEnDisco = "respuesta-en-disco";    // respuesta escrita, sin anotar
inline constexpr const char* kCorteRespuestaAnotada = "respuesta-anotada";     // anotada, sin guardar
inline constexpr const char* kCorteEntreEstadoYLibro = "entre-estado-y-libro"; // estado confirmado, libro no
inline constexpr const char* kCorteGuardada = "guardada";                      // todo confirmado, ficha sin borrar

}  // namespace envio
