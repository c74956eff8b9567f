// Preparación de una instalación del anfitrión para enviar a un servidor propio (la demostración
// con el simulador de la agencia, las pruebas): certificado de cliente en el almacén del programa,
// autoridad de confianza añadida y servidor en la lista de permitidos del transporte. Todo con las
// mismas rutinas que usa el programa, así que lo instalado es lo que el programa lee.
#pragma once
#include <string>

namespace instalar {

struct CertificadoInstalado {
  std::string huella;  // SHA-1 en mayúsculas: nombre de sus ficheros en el almacén
  std::string nombre;  // nombre sencillo, el que lista el programa
};

// Importa el PKCS#12 del fichero al almacén (.p12, .pem y la contraseña cifrada en .clave).
// Importar otra vez el mismo certificado lo deja igual. Un fichero que no se puede leer o que no
// abre con la contraseña lanza vb::VbError, sin la contraseña en el texto.
CertificadoInstalado ImportarCertificado(const std::string& almacen, const std::string& rutaPkcs12,
                                         const std::string& contrasena);

// Añade al fichero de autoridades "destino" (por omisión el general, certs/ca.pem) los
// certificados PEM del fichero dado que aún no tenga; los que ya tenía se conservan. Devuelve
// cuántos añadió. Un fichero sin ningún certificado PEM lanza vb::VbError.
int AnadirAutoridades(const std::string& rutaPem, const std::string& destino = {});

// Confía en las autoridades del fichero sólo para servidores de bucle local (certs/ca-local.pem) y
// las quita del fichero general si una versión anterior las había puesto allí. Devuelve cuántas
// añadió al fichero local.
int AnadirAutoridadesLocales(const std::string& rutaPem);

// Añade un servidor (nombre o dirección IP, sin esquema ni puerto) a "ServidoresPermitidos" del
// transporte; si el ajuste no existe, parte de la lista por omisión. Devuelve false si ya estaba.
// Un texto que no es un único servidor lanza vb::VbError.
bool PermitirServidor(const std::string& servidor);

// Entorno de las agencias al que se presenta cuando no hay servicio de actualizaciones que dé la
// tabla de direcciones: el de pruebas o el de producción (ajuste "Entorno" del transporte).
void ElegirEntorno(bool pruebas);

}  // namespace instalar
