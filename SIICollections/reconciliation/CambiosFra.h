// Ventana de conciliación ("Conciliación de Facturas") sin toolkit: lo que la Agencia tiene de un
// libro (emitidas o recibidas) y un periodo frente al libro de IVA/IGIC de la empresa, con las
// diferencias de cada lado en dos listas. La interfaz la dibuja y le pasa los eventos; la orden
// de la ventana principal crea una nueva cada vez y la descarta al cerrarse.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "com/Evento.h"
#include "common/MedidorProgreso.h"
#include "hostutilities/FiltroTeclas.h"
#include "mainwindow/BarraHerramientas.h"
#include "reconciliation/ColeccionLibroConciliacion.h"
#include "reconciliation/IncidenciasConciliacion.h"

struct ConfiguracionTipos;

namespace conciliacion {

// Un botón de una de las dos barras: su identificador y su texto de ayuda.
struct BotonConciliacion {
  int16_t id = 0;
  std::string consejo;
};

// Rótulos de la ventana.
extern const char* const kTituloCambiosFra;   // "Conciliación de Facturas"
extern const char* const kRotuloListView1;
extern const char* const kRotuloListView2;

class CambiosFra {
public:
  // "tipos": las listas de la ventana de configuración (la de tipos excluidos la lee la lectura
  // del libro). "crear": objetos de la librería por nombre (por omisión, su registro).
  // "modoComprobacion": el de la ventana principal (cajas de diagnóstico).
  explicit CambiosFra(ConfiguracionTipos* tipos, bool modoComprobacion = false, CrearObjetoLibreria crear = {});
  ~CambiosFra();  // devuelve el indicador de progreso a quien lo tenía
  CambiosFra(const CambiosFra&) = delete;
  CambiosFra& operator=(const CambiosFra&) = delete;

  // --- Eventos
  void Form_Load();
  // Índice de la barra (no se usa) y botón: primero la pregunta de los incorrectos del periodo,
  // luego la acción del botón. Un error se avisa (salvo en desatendido) y se sigue.
  void Toolbar1_ButtonClick(int Index, int16_t Button);
  // F12 (123) sin modificadores: conciliar con un fichero de respuesta elegido.
  void Form_KeyDown(int KeyCode, int Shift);
  // 0: vuelta a pendientes de las filas marcadas; 1: cerrar.
  void Command1_Click(int Index);
  // "?": la fecha elegida va a la caja "Fecha Factura".
  void Command2_Click();
  // Máscara de fecha de "Fecha Factura" (las otras cajas toman la tecla tal cual). La interfaz
  // pasa el estado de la caja; si la tecla sigue (no 0) la escribe con AplicarTecla.
  void Text1_KeyPress(int Index, CajaConMascara& caja, int& KeyAscii);

  // Anchos (twips) de las columnas de cada lista para el ancho W de la lista.
  static std::vector<double> AnchosListView1(double W);
  static std::vector<double> AnchosListView2(double W);

  // Letras del libro de IVA/IGIC del libro elegido en la lista y el régimen en uso.
  std::string LetrasLibro() const;
  // El libro de la última conciliación ("Emitidas" o "Recibidas"), del que son las filas de las
  // listas; vacío antes de la primera. Los ajustes y la preparación actúan sobre él, no sobre el
  // que muestre la lista al pulsar.
  const std::string& LibroConciliado() const { return libroConciliado_; }

  // --- Controles (estado que pinta la interfaz)
  std::array<ventana::Lista, 4> Combo1;     // 0 libro, 1 periodo, 2 ejercicio, 3 comunicación (vacía)
  std::array<std::string, 3> Text1;         // 0 "N Factura Emisor", 1 "Fecha Factura", 2 "NIF Emisor"
  std::array<std::vector<BotonConciliacion>, 2> Toolbar1;
  ListaIncidencias ListView1 = NuevaListaLibro();
  ListaIncidencias ListView2 = NuevaListaAgencia();
  std::string Conciliando;                  // paso en curso; vacío en reposo
  MedidorProgreso Picture1;
  int Tipo = 0;                             // 0 "Por Nº Factura Extendida" (no lo lee nada)
  int Conciliar = 0;                        // "A Conciliar:" (no lo lee nada)
  bool Check1 = false;                      // "Comprobar Cuotas" (no lo lee nada)
  bool relojDeArena = false;                // puntero de espera
  bool cerrada = false;                     // "&Salir sin cambios" o el cierre de la ventana

  // Estado de la ventana.
  std::string RutaRespuesta;                // respuesta de la Agencia de la última conciliación
  std::shared_ptr<vb::Dispatch> Respxml_1;  // consulta con cuyo evento Progress se pinta la lectura

  // La interfaz lo conecta para repintarse en los puntos en que la ventana deja pasar los eventos.
  std::function<void()> alRepintar;

private:
  void Reconciliar(int16_t boton);
  void FalloConsulta();
  void Enviar_Xml(int16_t TIPOENVIO, bool Esconsulta, bool Esanulado);
  void Repintar();

  ConfiguracionTipos* tipos_;
  std::string libroConciliado_;
  bool modoComprobacion_;
  CrearObjetoLibreria crear_;
  MedidorProgreso* progresoAnterior_;
  vb::Suscripcion progreso_;
};

// La interfaz que dibuja la ventana la instala aquí: recibe la ventana ya cargada y vuelve al
// cerrarse (modal). Sin ella no hay ventana que mostrar.
using MostrarCambiosFra = std::function<void(CambiosFra&)>;
void InstalarVentanaConciliacion(MostrarCambiosFra mostrar);

// Lo que hace la orden de la ventana principal: una ventana nueva, cargada y mostrada; false si
// no hay interfaz que la dibuje.
bool AbrirCambiosFra(ConfiguracionTipos* tipos, bool modoComprobacion);

}  // namespace conciliacion
