// El simulador de la agencia dentro de una prueba: su configuración con los ficheros de la PKI de
// pruebas y los esquemas de las agencias, y una agencia completa (PKI nueva y simulador en marcha
// en 127.0.0.1) en su propia carpeta temporal. Quien lo usa enlaza vxsii_agency_lib.
#pragma once
#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>

#include "PkiPruebas.h"
#include "SimuladorAgencia.h"
#include "support/Entorno.h"
#include "support/PkiCompartida.h"

namespace prueba {

// Servidor con el certificado de la PKI, clientes de su CA y lo presentado en "baseDatos"
// (vacío: en memoria); puerto libre en 127.0.0.1.
inline agencia::ConfigSimulador ConfigSimulador(const pkipruebas::PkiPruebas& pki, const std::string& baseDatos) {
  agencia::ConfigSimulador c;
  c.baseDatos = baseDatos;
  c.certServidor = pki.servidorCertPem;
  c.claveServidor = pki.servidorClavePem;
  c.caClientes = pki.caCertPem;
  c.carpetaEsquemas = VXSII_SCHEMAS_DIR;
  return c;
}

inline pkipruebas::OpcionesPki OpcionesPki(const std::string& contrasenaPkcs12, std::time_t ahora) {
  pkipruebas::OpcionesPki o;
  o.contrasenaPkcs12 = contrasenaPkcs12;
  o.ahora = ahora;
  return o;
}

// PKI creada en "ahora" (0: la hora del sistema; la CA, el servidor y el cliente válido, de la PKI
// compartida de ese día) y simulador ya escuchando, con lo presentado en un fichero SQLite de la
// carpeta. Se detiene y se borra todo al destruirse.
// Su reloj es el del sistema hasta que la prueba lo pone en otro momento (PonerReloj).
struct AgenciaEnMarcha {
  explicit AgenciaEnMarcha(const std::string& contrasenaPkcs12, std::time_t ahora = 0)
      : pki(PkiCompartida(carpeta.Unir("pki"), OpcionesPki(contrasenaPkcs12, ahora))),
        simulador(ConfigConReloj()) {
    simulador.Iniciar();
  }
  // El reloj de la agencia (el de sus reglas de fechas) en ese instante; 0 vuelve al del sistema.
  void PonerReloj(std::time_t instante) { relojPuesto->store(instante); }

  CarpetaTemporal carpeta;  // la primera: se crea antes y se borra después que lo demás
  std::shared_ptr<std::atomic<std::time_t>> relojPuesto = std::make_shared<std::atomic<std::time_t>>(0);
  pkipruebas::PkiPruebas pki;
  agencia::SimuladorAgencia simulador;

private:
  agencia::ConfigSimulador ConfigConReloj() {
    agencia::ConfigSimulador c = ConfigSimulador(pki, carpeta.Unir("agencia.db"));
    c.reloj = [r = relojPuesto] {
      const std::time_t t = r->load();
      return t == 0 ? std::chrono::system_clock::now() : std::chrono::system_clock::from_time_t(t);
    };
    return c;
  }
};

}  // namespace prueba
