// PKI de pruebas en disco, la del simulador de la agencia y la demostración: una CA RSA, el
// certificado del servidor para localhost/127.0.0.1 y certificados de cliente firmados por la CA,
// cada uno como PKCS#12 con su PEM público al lado. El almacén del programa no los lee así: se
// instalan en él con vxsii-cert-install (tools/cert-install), que usa las rutinas del programa.
#pragma once
#include <ctime>
#include <string>

#include "AutoridadPruebas.h"

namespace pkipruebas {

// Ficheros de un certificado de cliente.
struct CertificadoCliente {
  std::string nombre;        // CN del sujeto: el nombre sencillo que lista el almacén
  std::string certPem;       // certificado público en PEM
  std::string clavePem;      // clave privada sin cifrar (PEM, modo 0600), para clientes de prueba
  std::string pkcs12;        // certificado, clave y CA, cifrado con la contraseña dada
  std::time_t validoDesde = 0;
  std::time_t validoHasta = 0;
};

// Ficheros de la PKI completa, todos bajo `carpeta`.
struct PkiPruebas {
  std::string carpeta;
  std::string caCertPem;          // ca.pem: la CA que el simulador exige a los clientes
  std::string caClavePem;         // ca.key (0600): para emitir más certificados de cliente
  std::string servidorCertPem;    // servidor.pem: CN localhost, SAN DNS:localhost, IP:127.0.0.1 e IP:::1
  std::string servidorClavePem;   // servidor.key (0600)
  CertificadoCliente valido;      // vigente dos años
  CertificadoCliente caducado;    // caducó ayer a las 23:59:59 (hora local)
  CertificadoCliente caducaHoy;   // caduca hoy a las 23:59:59 (hora local)
  CertificadoCliente pendiente;   // aún no válido: empieza mañana a las 00:00:00
};

struct OpcionesPki {
  std::string contrasenaPkcs12;                     // obligatoria: cifra los .p12
  std::string nifTitular = "B12345674";             // NIF de la empresa de pruebas (válido)
  std::string nombreTitular = "EMPRESA DE PRUEBAS SL";
  std::time_t ahora = 0;                            // 0: la hora del sistema
  // Con una PKI completa ya en la carpeta, se conservan la CA, el servidor y el cliente válido
  // (si siguen vigentes y el .p12 abre con la contraseña); los de fecha se rehacen siempre.
  bool reutilizar = true;
};

// Crea (o completa) la PKI en `carpeta`, que se crea si falta. Lanza std::runtime_error con el
// error de OpenSSL o del sistema de ficheros.
PkiPruebas CrearPkiPruebas(const std::string& carpeta, const OpcionesPki& opciones);

// Datos de un certificado de cliente a medida (p. ej. sin CN, para el nombre sencillo por OU).
struct DatosCertificadoCliente : DatosCertificado {
  std::string base;  // nombre de los ficheros: base.p12, base.pem, base.key
};

// Emite un certificado de cliente más, firmado por la CA de `pki`, en su carpeta "clientes".
CertificadoCliente EmitirCertificadoCliente(const PkiPruebas& pki, const DatosCertificadoCliente& datos,
                                            const std::string& contrasenaPkcs12);

// Medianoche local del día de `t` desplazada `dias` días (0: hoy a las 00:00:00).
std::time_t MedianocheLocal(std::time_t t, int dias);

}  // namespace pkipruebas
