// La ventana principal sin toolkit: todo su estado (pestañas, libro, periodo, páginas, barra,
// rejilla, barra de estado, botones laterales, menú de la rejilla, disposición) y sus reglas:
// carga y activación, cierre, selectores, cambio de pestaña y de libro, cambio de estado de
// registros, columnas, barra de botones, interacción con la rejilla y redisposición. La ventana
// Qt (ui/qt) la pinta y le pasa los eventos.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/LecturaVentana.h"
#include "common/MedidorProgreso.h"
#include "mainwindow/BarraHerramientas.h"
#include "mainwindow/ComprobacionActualizacion.h"
#include "mainwindow/DisposicionVentana.h"
#include "mainwindow/MenuContextual.h"
#include "mainwindow/PuertosVentana.h"
#include "mainwindow/Rejilla.h"

namespace ventana {

extern const char* const kPestanas[6];
extern const char* const kLibros[9];
extern const char* const kComunicaciones[5];
constexpr int kTamanoPagina = 13000;
constexpr const char* kSinCertificado = "Sin Certificado";
constexpr int kTeclaSupr = 46;
constexpr int kTeclaIntro = 13;
// La web del programa (el menú lateral y las órdenes de ayuda).
extern const char* const kWebPrograma;

// Puertos de la ventana; los que faltan toman la versión de esta compilación.
struct PuertosFrmSII {
  std::shared_ptr<AperturaEmpresa> apertura;
  std::shared_ptr<LibreriaSii> libreria;
  std::shared_ptr<CargaRejilla> carga;
  std::shared_ptr<ReceptorOrdenes> ordenes;
  ConsultaServicio actualizaciones;
  // Fin del proceso (el original hace End): la interfaz cierra la aplicación.
  std::function<void()> terminar;
  // Ventana modal de la declaración VeriFactu (la pone la interfaz; la activación vuelve después).
  std::function<void()> mostrarDeclaracion;
  // Ejecución desatendida (la pone el despachador de órdenes); sin ella no se hace nada.
  std::function<void(FrmSII&)> ejecucionAutomatica;
  // Columnas de las rejillas propias de "Pendientes" (las ponen las vistas de esos libros): las
  // de emitidas y las de cobros en metálico.
  std::function<void(FrmSII&)> columnasEmitidas;
  std::function<void(FrmSII&)> columnasCobrosMetalico;
  // Página de cotejo de un CSV en la sede de la Agencia.
  std::function<std::string(const std::string&)> direccionCotejoCSV;
  // Estado del bloqueo numérico tal como está (la interfaz pone el de su servidor gráfico, con
  // los LED del núcleo de respaldo); sin él, los LED. Nada que leer: el panel queda en blanco.
  std::function<std::optional<bool>()> bloqueoNumerico;
};

// Quien está encima de la ventana (vistas, despachador, ejecución desatendida) pone aquí los
// puertos que toda ventana toma cuando no los trae: la ventana no incluye las capas de encima.
// Sin ellas, la carga y las órdenes avisan de que no están disponibles.
void CompletarPuertosCon(std::function<void(PuertosFrmSII&)> completar);

class FrmSII {
public:
  explicit FrmSII(PuertosFrmSII puertos = {});
  ~FrmSII();
  FrmSII(const FrmSII&) = delete;
  FrmSII& operator=(const FrmSII&) = delete;

  // --- Arranque, activación, cierre
  void Form_Load(const std::string& lineaOrdenes);
  void Form_Activate();
  void Form_QueryUnload();
  void CmdColecciones_Click();
  void lbResponsable_Click();

  // --- Selectores y fechas
  void Cbcertificados_Click();
  void Toolbar1_ComboClick(int combo);
  void Cbmeses_Click();
  void SoloUnRegimen_Click();
  void Command1_Click(int i);
  void Text1_GotFocus(int i);
  // Filtro de teclas de fecha; Intro pasa el foco a la otra caja (devuelve la caja con foco).
  int Text1_KeyPress(int i, int& tecla);
  // Listas de sólo elegir: toda tecla se descarta.
  static void ListaKeyPress(int& tecla) { tecla = 0; }
  void Toolbarmov_ButtonClick(int boton);
  // Cambio de fecha tecleado en una caja (la interfaz lo pasa al salir de la caja).
  void CambiarFecha(int i, const std::string& texto);

  // --- Pestañas y libro
  void SSTab1_Click(int anterior);
  void SeleccionarPestana(int t);  // como un clic en la pestaña t
  void Libroregistro_Click();
  void ElegirLibro(int libro);     // elige en la lista y corre el cambio de libro

  // --- Órdenes y cambio de estado
  void Toolbar1_ButtonClick(int orden);
  void modificar_Estado();

  // --- Rejilla
  void Configura_Flex(bool igualarAnchoFecha, bool vistaPresentados, bool conservarContenido);
  void FX1_Click();
  void FX1_DblClick();
  void FX1_KeyDown(int tecla);
  void FX1_MouseMove();
  // Botón 2 (derecho): aplica la regla de visibilidad; true si hay que mostrar el menú.
  bool FX1_MouseDown(int boton);
  void mnopcion_Click(int entrada);
  std::array<bool, 13> menuVisible{};  // Visible de mnopcion(1..12)

  // --- Barra de botones y ventana
  void AñadeToolbar(bool edicion, int modo);
  void Form_Resize(double ancho, double alto);
  void ReSize();
  void Form_Click();

  // --- Botones laterales y menú lateral
  void configuraImagenBTN(int estado, bool trasImportar);
  void ImageBtn_MouseMove(int n);
  void Form_MouseMove();
  void Deshabilitabotones();
  void Habilitabotones();
  void ImageOff_Click(int i);
  void ImageBtn_Click(int i);
  void ImageBtnON_Click(int i);  // el dibujo resaltado: como el botón de debajo
  void TbUtilidades_ButtonClick(int boton);
  void CmdImportarResp_Click();  // importación de un fichero de respuesta
  void ImageComp_Click();        // revisión con la exportación CSV de la Agencia (o una respuesta)
  void AUTOMATICOL_Click();      // con "Pendientes" a la vista, rehace la barra de botones

  // --- Estado de la ejecución
  bool ModoComprobacionActivo = false;
  std::string ClasesTipoEspeciales;
  std::array<std::string, 7> EstadosPestanas;
  int16_t AnchoInicial = 0, AltoInicial = 0;
  std::array<bool, 6> PestañasConfiguradas{};
  int16_t EstadoSeleccionado = 0;
  int32_t InicioPagina = 0;
  int32_t TotalRegistros = 0;
  bool ocupado = false;  // cambio de pestaña en curso (el cambio de mes no recarga)
  ResultadoApertura apertura = ResultadoApertura::SinEmpresa;

  // --- Controles
  Rejilla FX1;
  MedidorProgreso Picture1;  // el indicador de progreso del programa mientras la ventana vive
  BarraHerramientas Toolbar1;
  Lista Cbmeses, cbcomunicacion, Libroregistro, SoloUnRegimen, Cbcertificados;
  std::array<std::string, 2> Text1;
  int pestana = 0;  // SSTab1.Tab
  bool pestanasHabilitadas = true;
  std::array<std::string, 6> rotulosPestanas;
  std::array<std::string, 5> panel;  // StatusBar1, paneles 1 a 5
  std::array<std::string, 7> LbCab;
  bool ToolbarmovVisible = false;
  bool Label5Visible = false;
  bool TbUtilidadesVisible = false;
  bool ImageCompVisible = false;
  bool CmdColeccionesVisible = false;  // conmutador de desarrollo (ver Form_Load, paso 26)
  bool CmdImportarRespVisible = true;
  bool ventanaHabilitada = true;
  bool esperando = false;  // puntero de reloj de arena
  std::string CmdColecciones;  // rótulo del conmutador de desarrollo
  std::string AUTOMATICOL;
  std::array<bool, 14> menuLateralHabilitado{};
  std::array<bool, 11> botonesHabilitados{};
  Disposicion disposicion = DisposicionInicial();
  double anchoVentana = kAnchoDiseno, altoVentana = kAltoDiseno;  // tamaño actual (twips)
  int filaPuntero = 0, colPuntero = 0;  // celda recordada del movimiento del puntero
  bool cerrado = false;

  // Acceso a los puertos (para la carga y el despachador).
  const PuertosFrmSII& Puertos() const { return puertos_; }
  // Un error de un manejador: caja crítica en interactivo; línea en RegistroEjecucion en desatendido.
  void InformarError(const std::string& etiqueta, bool conSource = true);
  // Entrada de un evento de la interfaz: corre f y ningún error sale de ella. El que llega hasta
  // aquí (nadie lo atendió) se registra con LogControl y se dice como en los demás manejadores;
  // la ventana queda habilitada. false si hubo error.
  bool AtenderEvento(const std::string& procedimiento, const std::function<void()>& f);
  // Texto de la cabecera de fecha (columna 2) según el libro y "Fechapresentacion".
  std::string CabeceraFecha();
  bool LibroDeCobrosMetalico() const { return Libroregistro.indice == 4; }
  // El texto que los almacenes dejan para el panel 1 mientras trabajan pasa al panel (la ventana
  // lo llama al repintar el progreso); true si cambió.
  bool RecogerTextoEstado();
  // Paneles 2 a 4 de la barra de estado: fecha, hora y bloqueo numérico ("NUM" si está puesto,
  // leído en el acto por su puerto). La ventana lo llama cada pocos segundos y al pulsar una tecla.
  void PanelesReloj();

private:
  void AplicarCertificado(const std::string& nombre);
  void PeriodoPorDefecto();
  void CargarCertificados();
  void MarcarMenuLateral(int i);
  void ElegirMesActual();
  void PeriodoComoLaBarra();
  std::string textoEstadoVisto_;
  PuertosFrmSII puertos_;
  std::unique_ptr<LecturaVentana> lectura_;  // lo que leen los almacenes, dado de alta al crearse
};

}  // namespace ventana
