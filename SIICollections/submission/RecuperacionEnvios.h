// Antes de leer o enviar un libro, lo que un corte o una tabla ocupada dejaron a medias
// se pone en orden: el libro recibe las marcas de los veredictos ya confirmados en la tabla de
// estado, y cada respuesta guardada en el disco y nunca grabada (las fichas de EnviosPendientes) se
// graba. Así una factura aceptada nunca vuelve a pendientes ni se presenta dos veces.
#pragma once
#include <functional>
#include <string>

namespace envio {

// Pone el periodo y el tipo de factura de su registro de estado en las líneas del libro (de los dos
// ejercicios) cuyo id tiene registro de estado de emitidas y que no llevan marca de presentación.
// Devuelve cuántas líneas marcó.
long ConciliarMarcasEmitidas();

struct ResultadoRecuperacion {
  long marcas = 0;      // líneas del libro marcadas por la conciliación
  long grabadas = 0;    // respuestas pendientes grabadas
  long sinRespuesta = 0;  // fichas sin respuesta en el disco (la Agencia no llegó a contestar)
  long pendientes = 0;  // respuestas que siguen sin poder grabarse
};

// Si hay fichas de envíos de la empresa (un corte o un fallo dejó algo a medias), concilia y graba
// sus respuestas. "importar" lee el libro con el periodo
// de la ventana (la colección de la que se graba una respuesta); sólo se llama si hay alguna.
ResultadoRecuperacion RecuperarEnviosEmitidas(const std::function<void()>& importar);

// Lo mismo para un libro por rejilla (recibidas, intracomunitarias, criterio de caja), antes de
// leerlo: sus registros de estado existen desde antes del envío, así que cada respuesta guardada se
// graba sin leer el libro. Emitidas y cobros en metálico no pasan por aquí.
ResultadoRecuperacion RecuperarEnviosLibro(int libro);

// Lo mismo para los cobros en metálico, antes de calcular la declaración: "grabar" graba una
// respuesta guardada con el almacén del libro (true si quedó grabada entera) y ha de preparar antes
// la declaración de la que es la respuesta. Sin respuesta en el disco no hay nada que deshacer.
ResultadoRecuperacion RecuperarEnviosCobrosMetalico(const std::function<bool(const std::string& respuesta)>& grabar);

}  // namespace envio
