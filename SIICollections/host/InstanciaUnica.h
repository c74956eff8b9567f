// Una sola copia del módulo por usuario y empresa: un cerrojo de fichero que se toma al abrir la
// empresa y dura lo que el proceso. Nunca se termina otro proceso: una segunda copia para el mismo
// usuario y la misma empresa se niega a arrancar, de modo que una ejecución desatendida no se
// puede cortar entre el envío y el guardado de la respuesta.
#pragma once
#include <string>

// Toma el cerrojo de la empresa (ruta del fichero .VXT) para el usuario del proceso; false si
// otra copia lo tiene. El cerrojo queda tomado hasta que el proceso acaba (o SoltarInstanciaUnica).
// Sin escritura en la carpeta de la empresa, el cerrojo va a la carpeta run/ de la instalación; un
// fallo también allí no impide arrancar (se devuelve true).
bool TomarInstanciaUnica(const std::string& rutaEmpresa);
// Suelta el cerrojo tomado por este proceso (pruebas; el cierre del programa no lo necesita).
void SoltarInstanciaUnica();
// Ruta del fichero del cerrojo de una empresa: en la carpeta del fichero de la empresa, para que lo
// vea cualquier instalación que la abra.
std::string RutaCerrojoInstancia(const std::string& rutaEmpresa);
