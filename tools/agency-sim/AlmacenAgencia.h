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
  std::string nombreTitular;                   // NombreRazon del titular en la cabecera del envío
  std::string ejercicio, periodo;
  std::string emisor, numSerie, fechaExpedicion;  // facturas (vacíos en los demás libros)
  std::string contraparte, nombreContraparte;
  std::string estado;  // Correcta, AceptadaConErrores o Anulada (como los da la consulta)
  std::string codigoError, descripcionError;
  std::string csv, timestamp;          // los del último cambio (alta, modificación o baja)
  std::string csvAlta, timestampAlta;  // los del primer alta (o del alta tras una baja)
  std::string xml;  // el registro tal como llegó en su último alta o modificación, para las consultas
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
  // Alta o modificación: una modificación no borra el primer alta (su CSV y su hora se quedan);
  // cada cambio queda además en el historial.
  void Guardar(const RegistroAgencia& registro);
  void CambiarEstado(const std::string& regimen, const std::string& libro, const std::string& titular,
                     const std::string& clave, const std::string& estado, const std::string& csv,
                     const std::string& timestamp);
  void AnotarEnvio(const EnvioAgencia& envio);

  // Registros de un titular y libro, en orden de alta (para pruebas y consultas).
  std::vector<RegistroAgencia> Registros(const std::string& regimen, const std::string& libro,
                                         const std::string& titular);
  int ContarEnvios();
  // Registros de un libro presentados por cualquier titular en los que `nif` es el emisor de la
  // factura (IDEmisorFactura) o su contraparte, en orden de alta: las facturas que otros informan.
  enum class Papel { Emisor, Contraparte };
  std::vector<RegistroAgencia> RegistrosDeOtros(const std::string& regimen, const std::string& libro, Papel papel,
                                                const std::string& nif);
  // Cambios de un registro en orden: "alta", "modificacion" o "baja" con su CSV y su hora.
  struct Cambio {
    std::string operacion, csv, timestamp, estado;
  };
  std::vector<Cambio> Historial(const std::string& regimen, const std::string& libro, const std::string& titular,
                                const std::string& clave);

private:
  void Ejecutar(const std::string& sql);
  sqlite3* db_ = nullptr;
};

}  // namespace agencia
