// Despachador de las órdenes numeradas de la ventana principal (barra, botones y menú laterales,
// ejecución desatendida, actualización al arrancar): un prólogo común, una tabla de número de
// orden → operación y una cola común. Las operaciones que viven en otras partes del programa se
// enchufan en OperacionesOrdenes; las que faltan en esta compilación lo dicen en una caja (o en
// el registro de la ejecución desatendida), nunca en silencio.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mainwindow/PuertosVentana.h"

namespace ventana {

// Un fallo en desatendido se reintenta este número de veces en total antes de darlo por perdido
// y seguir con el paso siguiente (en desatendido nadie puede cortar una repetición sin fin).
constexpr int kIntentosDesatendido = 3;

// Direcciones fijas de las órdenes (el servidor es nuestro; la ruta, la de cada sede).
extern const char* const kSedeAeat;
extern const char* const kSedeAtc;

// Operaciones de otras partes que llaman las órdenes. Vacía = no disponible en esta compilación.
struct OperacionesOrdenes {
  std::function<void(FrmSII&)> configuracion;            // 12: ventana de configuración (modal)
  std::function<void(FrmSII&)> importarEmitidas;         // 19, libro 0
  std::function<void(FrmSII&)> cargarCobrosMetalico;     // 19, libro 4
  std::function<void(FrmSII&)> leerDatosLibro;           // 19, libros por rejilla
  std::function<void(FrmSII&)> buscarEnPendientes;       // 22 en "Pendientes"
  std::function<void(FrmSII&)> mostrarBuscar;            // 22 en las demás
  std::function<void(FrmSII&)> detalleFacturaEmitida;    // 23, emitidas en "Pendientes"
  std::function<void(FrmSII&)> verDetallesFila;          // 23, lo demás
  std::function<void(FrmSII&)> consultas;                // 133, opción 1 (no modal)
  std::function<void(FrmSII&)> cambiosFra;               // 133, opción 2 (modal)
  std::function<void(const std::string& libro)> informePeriodoSII;  // 133, opciones 7 y 8
  std::function<void(FrmSII&)> borrarPeriodoIdSIISeleccion;         // 78
  std::function<void(FrmSII&)> generarYEnviar;           // 48 tras su comprobación previa
  // 65 y 94: petición al servicio de soporte con su código ("AS" o "99") y el nombre del producto.
  std::function<void(const std::string& codigo, const std::string& producto)> peticionSoporte;
  // Ejecución desatendida: quita de la rejilla las filas cuyo estado dice "ERROR".
  std::function<void(FrmSII&)> quitarFilasError;
};

class DespachadorOrdenes : public ReceptorOrdenes {
public:
  explicit DespachadorOrdenes(OperacionesOrdenes operaciones = {});
  void Toolbar1_ButtonClick(FrmSII& v, int orden) override;
  std::string Operacion(FrmSII& v, const AccionMenu& accion) override;

  OperacionesOrdenes& Operaciones() { return ops_; }

  // Un paso de una orden: informa de su error (caja en interactivo; en desatendido, línea y
  // reintento acotado) y devuelve false si no se hizo.
  class Pasos {
  public:
    Pasos(int orden) : orden_(orden) {}
    bool operator()(int linea, const std::function<void()>& paso);

  private:
    int orden_;
  };
  // Una orden: devuelve false cuando acaba sin la cola (rechazos y cancelaciones).
  using Orden = std::function<bool(DespachadorOrdenes&, FrmSII&, Pasos&)>;
  static const std::map<int, Orden>& Tabla();

  // Operaciones de registro del menú de la rejilla por su nombre: reciben los argumentos de la
  // entrada y devuelven su texto ("" si no dan nada). Las que no están aquí lo dicen en una caja.
  using OperacionRegistro = std::function<std::string(FrmSII&, const std::vector<std::string>&)>;
  static const std::map<std::string, OperacionRegistro>& OperacionesRegistro();

  // La operación de la orden 48 (la generación y el envío) con su comprobación previa del prólogo;
  // false si la orden acaba ahí. La pone la generación; sin ella no se pregunta nada.
  std::function<bool(FrmSII&)> comprobacionPrevia48;

  // Pide al usuario o apunta en el registro que la operación no está en esta compilación.
  static void NoDisponible(const std::string& que);

private:
  OperacionesOrdenes ops_;
};

// Cierra las tablas que el programa tiene abiertas (antes de acabar el proceso).
void CerrarTablasPrograma();

// El despachador de esta compilación, con las operaciones que ya existen enchufadas.
std::shared_ptr<DespachadorOrdenes> CrearDespachadorOrdenes();

}  // namespace ventana
