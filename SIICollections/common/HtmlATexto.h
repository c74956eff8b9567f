// Paso de HTML a texto plano para la parte de texto de los correos de informe: quita las marcas,
// deja el título y el texto visible, convierte párrafos, filas, celdas y listas en saltos, blancos,
// números y viñetas, junta los blancos, corta las líneas largas y descodifica las entidades.
#pragma once
#include <string>

// Texto plano del HTML, con las líneas separadas por CR LF. Una entidad numérica fuera de 0-255
// lanza vb::VbError 5 (quien llama decide qué hacer).
std::string HTMLaTexto(const std::string& html);

// Carácter de una entidad (el texto entre "&" y ";"): numérica ("#176") o con nombre del juego
// Latin-1 ("deg", "Eacute"); un nombre desconocido da "". Código fuera de 0-255: error 5.
std::string ReemplazarEntidadesHTML(const std::string& nombre);

// Igualdad exacta, carácter a carácter y distinguiendo mayúsculas.
bool CadenasIguales(const std::string& a, const std::string& b);

// El texto sin ningún blanco (código 32).
std::string QuitarEspacios(const std::string& texto);
