// Servidor HTTPS del simulador de la agencia, sólo en loopback: exige un certificado de cliente de
// la CA de pruebas, atiende en las rutas de los servicios SII de la AEAT y de la ATC y puede
// fallar a propósito (falta SOAP, página HTML, cuerpo vacío, respuesta lenta, conexión cortada),
// elegido al arrancar, para las siguientes peticiones o por petición.
#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "ProcesadorSuministro.h"

namespace agencia {

enum class ModoFallo { Ninguno, FaltaSoap, Html, Vacio, Lento, Corte };

// Nombres de los modos en la línea de órdenes, la cabecera y el punto de control:
// "none", "soap", "html", "empty", "slow", "drop".
std::optional<ModoFallo> LeerModoFallo(const std::string& nombre);
const char* NombreModoFallo(ModoFallo modo);

// Cabecera con la que una petición elige su propio fallo (gana a todo lo demás).
inline constexpr const char* kCabeceraFallo = "X-Vxsii-Fallo";
// Punto de control (POST, mismas exigencias TLS): ?modo=…&veces=N&texto=…&codigo=…
inline constexpr const char* kRutaControlFallo = "/control/fallo";

struct FalloProgramado {
  ModoFallo modo = ModoFallo::Ninguno;
  int veces = 0;              // peticiones SOAP a las que se aplica; 0: hasta que se cambie
  std::string textoFalta;     // faultstring del modo "soap" (vacío: uno por omisión)
  std::string codigoFalta;    // faultcode del modo "soap" (vacío: "soap:Server")
};

struct ConfigSimulador {
  std::string host = "127.0.0.1";  // sólo se admite loopback
  int puerto = 0;                  // 0: uno libre
  std::string baseDatos;           // fichero SQLite; vacío: en memoria
  std::string certServidor, claveServidor;
  std::string caClientes;          // CA que ha de firmar los certificados de cliente
  std::string carpetaEsquemas;     // con aeat/ y atc/
  FalloProgramado fallo;           // el fallo de arranque (veces 0: para siempre)
  std::chrono::milliseconds retardoLento{30000};
  Reloj reloj;                     // vacío: la hora del sistema
};

class SimuladorAgencia {
public:
  explicit SimuladorAgencia(ConfigSimulador config);
  ~SimuladorAgencia();  // detiene el servidor
  SimuladorAgencia(const SimuladorAgencia&) = delete;
  SimuladorAgencia& operator=(const SimuladorAgencia&) = delete;

  // Enlaza el puerto y atiende en un hilo propio; devuelve el puerto. Lanza std::runtime_error si
  // el host no es loopback, los certificados no cargan o el puerto no se puede enlazar.
  int Iniciar();
  void Detener();
  int Puerto() const;
  std::string UrlBase() const;  // "https://127.0.0.1:PUERTO" ("https://[::1]:PUERTO" en IPv6)

  void ProgramarFallo(const FalloProgramado& fallo);
  void CambiarRetardoLento(std::chrono::milliseconds retardo);

  AlmacenAgencia& Almacen();
  const ValidadorEsquemas& Validador() const;
  int PeticionesAtendidas() const;  // peticiones SOAP recibidas (con fallo o sin él)

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace agencia
