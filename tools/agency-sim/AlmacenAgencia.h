// Lo que el simulador tiene presentado, en su propio fichero SQLite: un registro por factura o
// apunte (clave por régimen, libro, titular e identificación del registro) y un apunte por envío.
// No es seguro entre hilos: quien lo usa lo protege (el procesador serializa los envíos).
#pragma once
#include <optional>
#include <string>
#include <vector>

typedef struct sqlite3 sqlite3;

namespace agencia {

struct RegistroAgencia {
  std::string regimen, libro, titular, clave;  // identificación
  std::string ejercicio, periodo;
  std::string emisor, numSerie, fechaExpedicion;  // facturas (vacíos en los demás libros)
  std::string contraparte, nombreContraparte;
  std::string estado;  // Correcta, AceptadaConErrores o Anulada (como los da la consulta)
  std::string codigoError, descripcionError;
  std::string csv, timestamp;
  std::string xml;  // el registro tal como llegó, para las consultas
};

struct EnvioAgencia {
  std::string regimen, ruta, operacion, titular, csv, timestamp, estadoEnvio;
  int lineas = 0;
};

class AlmacenAgencia {
public:
  // Abre o crea el fichero (":memory:" para uno en memoria).
  explicit AlmacenAgencia(const std::string& ruta);
  ~AlmacenAgencia();
  AlmacenAgencia(const AlmacenAgencia&) = delete;
  AlmacenAgencia& operator=(const AlmacenAgencia&) = delete;

  // Transacción: se confirma con Confirmar(); si no, se deshace al destruirse.
  class Transaccion {
  public:
    explicit Transaccion(AlmacenAgencia& almacen);
    ~Transaccion();
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;
    void Confirmar();

  private:
    AlmacenAgencia& almacen_;
    bool hecha_ = false;
  };

  std::optional<RegistroAgencia> Buscar(const std::string& regimen, const std::string& libro,
                                        const std::string& titular, const std::string& clave);
  void Guardar(const RegistroAgencia& registro);  // alta o sustitución
  void CambiarEstado(const std::string& regimen, const std::string& libro, const std::string& titular,
                     const std::string& clave, const std::string& estado, const std::string& csv,
                     const std::string& timestamp);
  void AnotarEnvio(const EnvioAgencia& envio);

  // Registros de un titular y libro, en orden de alta (para pruebas y consultas).
  std::vector<RegistroAgencia> Registros(const std::string& regimen, const std::string& libro,
                                         const std::string& titular);
  int ContarEnvios();

private:
  void Ejecutar(const std::string& sql);
  sqlite3* db_ = nullptr;
};

}  // namespace agencia
