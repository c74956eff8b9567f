// Ventana de consultas a la Agencia (Consultas): qué facturas emitidas o recibidas de un periodo
// tiene la Agencia de la empresa, con filtros opcionales. El núcleo lleva los dos paneles, sus
// listas y cajas, el filtro de las cajas de fecha y las dos búsquedas; la ventana Qt sólo los
// dibuja y le pasa los eventos. Una sola por ejecución (AbrirConsultas).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hostutilities/FiltroTeclas.h"
#include "mainwindow/BarraHerramientas.h"
#include "reconciliation/ColeccionLibroConciliacion.h"

namespace conciliacion {

using ventana::Lista;

// Tamaño de la ventana (twips).
constexpr int kAnchoConsultas = 7425, kAltoConsultas = 9045;

// Cajas de fecha de un panel, en el orden en que se muestran.
enum CajaFecha : int {
  kFechaExpedicion = 0,
  kPresentacionDesde,
  kPresentacionHasta,
  kCuadreDesde,
  kCuadreHasta,
  kCajasFecha
};

// Campos de un panel que pueden tomar el foco (cada uno con su nombre de control por panel).
enum class CampoPanel { NifTitular, Nombre, Paises };

struct PanelConsulta {
  explicit PanelConsulta(bool emitidas) : emitidas(emitidas) {}
  const bool emitidas;  // EMITIDAS (destinatario) o RECIBIDAS (emisor)
  bool visible = false;
  std::string nifTitular;  // "* NIF Titular", 9 caracteres
  Lista ejercicio, periodo;
  int tipo = 0;            // opción de identificación: 0 "NIF", 1 "Otro"
  std::string nif;         // NIF del destinatario o del emisor, 9
  std::string nombre;      // nombre o razón social, 120
  Lista paises, tiposIdentificacion;
  std::string identificador;  // 20
  std::string serieFactura;   // "Nº Serie + Nº Factura ", 60
  std::array<CajaConMascara, kCajasFecha> fechas;
  Lista facturaModificada, estadoCuadre;
  // Disposición de la opción: la caja del NIF con "NIF"; país, tipo e identificador con "Otro".
  bool nifVisible = true;
  bool otroVisible = false;
};

// Nombre del control de un campo en su panel ("EMITIDASNIFTITULAR", "RECIBIDASNOMBREEMISOR"…).
std::string NombreControl(const PanelConsulta& panel, CampoPanel campo);

// Las entradas fijas de las listas, en orden.
const std::vector<std::string>& TiposIdentificacionConsulta();
const std::vector<std::string>& EstadosCuadreConsulta();
// La lista de países de la Agencia: 242 entradas "código-NOMBRE".
std::vector<std::string> GetPaises();

class Consultas {
public:
  Consultas();

  // Form_Load: tamaño, selector, paneles, NIF de la empresa, años, periodos, opción "NIF" y listas.
  void Form_Load();

  // Elección en el selector: su texto en mayúsculas decide el panel visible.
  void SELECTORCONSULTA_Click(const std::string& texto);
  // Clic en una opción de identificación (0 "NIF", 1 "Otro") de un panel.
  void TIPO_Click(PanelConsulta& panel, int opcion);
  // Tecla en una caja de fecha: retroceso pasa, una cifra va al filtro de la caja con máscara de
  // fecha, cualquier otra se descarta (la tecla queda en 0). La caja cambia como lo haría con la
  // tecla que pasa.
  void FECHA_KeyPress(PanelConsulta& panel, int caja, int& tecla);
  // "Limpiar": vacía los filtros del panel (no el titular, el ejercicio, el periodo ni la opción).
  void LIMPIAR_Click(PanelConsulta& panel);
  // "Buscar" de cada panel: comprueba, escribe la consulta, la envía y muestra la respuesta.
  void EMITIDASBUSCAR_Click() { Buscar(emitidas); }
  void RECIBIDABUSCAR_Click() { Buscar(recibidas); }
  // Envío del último mensaje generado por el SiiUtil de todo el programa; deja la ruta de la
  // respuesta en rutaRespuesta. Un error se avisa y deja rutaRespuesta como estaba.
  void Enviar_Xml(int16_t indiceEnvio);

  Lista selector;  // SELECTORCONSULTA, lista con texto editable
  PanelConsulta emitidas{true}, recibidas{false};
  int ancho = 0, alto = 0;          // twips
  std::string foco;                 // control que debe tener el foco (nombre del control)
  bool esperando = false;           // puntero de reloj de arena
  std::string rutaRespuesta;        // respuesta de la última búsqueda

  // Creación de los objetos de la librería (por omisión, por su registro); las pruebas la cambian.
  CrearObjetoLibreria crear;
  // La interfaz repinta el puntero cuando cambia en mitad de una búsqueda.
  std::function<void(bool esperando)> alCambiarPuntero;

private:
  void Buscar(PanelConsulta& panel);
  void Puntero(bool espera);
  bool envioFallido_ = false;
};

// La ventana única de la ejecución: la crea y la carga si no está abierta y la muestra con lo que
// ponga la interfaz (sin interfaz, sólo queda abierta). Cerrarla la descarga; abrirla otra vez la
// carga de nuevo.
Consultas& AbrirConsultas();
void CerrarConsultas();
Consultas* ConsultasAbierta();
// La interfaz pone aquí cómo mostrar la ventana (no modal).
void AlMostrarConsultas(std::function<void(Consultas&)> mostrar);

}  // namespace conciliacion
