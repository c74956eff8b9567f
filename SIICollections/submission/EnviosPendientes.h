// Fichas de los envíos cuya respuesta aún no está guardada. Cada envío al que se le va a guardar la
// respuesta deja antes una ficha en la carpeta de trabajo ("EnviosSII/"), escrita y llevada al disco
// antes de enviar; la ruta de la respuesta se anota en cuanto está en el disco y la ficha se borra
// cuando sus veredictos están confirmados. Una ficha que queda es un envío cuya respuesta puede
// estar sin guardar: la siguiente carga del libro la guarda antes de leer o enviar nada.
#pragma once
#include <string>
#include <vector>

namespace envio {

struct EnvioPendiente {
  std::string ficha;          // ruta de la ficha
  std::string nif;
  int libro = 0;
  std::string peticion;       // el mensaje enviado
  std::string respuesta;      // "" mientras no se sabe dónde quedó la respuesta
  std::string comunicacion;   // tipo de comunicación de la ventana ("A0 …")
  std::string desde, hasta;   // periodo de la ventana
  // Libros por rejilla: los ids que este envío registró antes de enviar (cada uno y CR LF), para
  // deshacer su registro si la Agencia no llegó a contestar.
  std::string ids;
};

// Escribe la ficha antes de enviar; error 75 si no se puede (entonces no se envía).
EnvioPendiente AbrirEnvioPendiente(const std::string& nif, int libro, const std::string& peticion,
                                   const std::string& comunicacion, const std::string& desde, const std::string& hasta,
                                   const std::string& ids = {});
// Anota dónde quedó la respuesta (la ficha se reescribe entera).
void AnotarRespuesta(EnvioPendiente& envio, const std::string& respuesta);
// Borra la ficha: la respuesta está guardada o no la hubo.
void CerrarEnvioPendiente(const EnvioPendiente& envio);
// Las fichas de una empresa y un libro, de la más antigua a la más nueva.
std::vector<EnvioPendiente> EnviosPendientes(const std::string& nif, int libro);

// La respuesta de un envío: la anotada en su ficha o, si un corte llegó antes de anotarla, la de
// su nombre junto a la petición o en la carpeta de reserva. Un provisional que dejó un corte antes
// de darle su nombre se recupera si la respuesta está entera y se borra si no. "" si no hay.
std::string BuscarRespuesta(const EnvioPendiente& envio);

}  // namespace envio
