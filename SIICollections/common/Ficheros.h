// Servicios de ficheros de todo el programa: si un fichero existe y se puede leer, la copia de un
// fichero sobre otro y la lectura de un fichero entero.
#pragma once
#include <string>

// True si la ruta es un fichero que se puede abrir para leer (compartido). Una carpeta o un
// fichero que falta dan false. El nombre se resuelve sin distinguir mayúsculas.
bool ExisteFichero(const std::string& ruta);

// Copia el origen sobre el destino; true si se copió entero. La copia se escribe junto al destino
// y sólo lo sustituye al acabar: un fallo nunca deja un destino a medias en lugar de uno bueno.
// Un origen ocupado se reintenta (hasta 2000 veces); cualquier otro fallo se informa en una caja
// "Velmorix" con la descripción del error, también en la ejecución desatendida.
bool CopiarFichero(const std::string& origen, const std::string& destino);

// Bytes de un fichero entero; lanza ErrorFichero si no se puede leer.
std::string LeerBytesFichero(const std::string& ruta);

// Ruta del fichero que se va a sustituir: resuelta sin distinguir mayúsculas y, si es un enlace,
// la de su fichero. Lanza ErrorFichero (76) si falta la carpeta.
std::string RutaDestino(const std::string& ruta);
