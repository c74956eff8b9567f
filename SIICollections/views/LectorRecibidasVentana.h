// El lector de recibidas visto desde la ventana principal: la ventana le da la rejilla, el
// periodo, el selector de régimen, el tipo de comunicación y la barra de estado en el momento en
// que los pide. Registra el lector en Lectores().
#pragma once

namespace vistas {

struct LectoresLibros;

void RegistrarLectorRecibidas(LectoresLibros& lectores);

}  // namespace vistas
