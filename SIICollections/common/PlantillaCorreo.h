// Maqueta HTML común de los correos del programa: la cabecera abre las tablas de la maqueta y un
// párrafo en la celda del contenido; el pie cierra ese párrafo y añade firma, enlaces y aviso legal.
#pragma once
#include <string>

// Cabecera HTML: documento, estilos, texto previo oculto (puede ir vacío) y tablas hasta el "<p>"
// abierto donde va el mensaje.
std::string CabeceraCorreoHTML(const std::string& textoPrevio);

// Pie HTML: cierra el contenido y añade regla, firma, barra de enlaces, aviso de confidencialidad
// (español e inglés) y línea de derechos con el año actual; cierra el documento.
std::string PieCorreoHTML();
