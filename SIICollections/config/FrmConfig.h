// Ventana de configuración (FrmConfig) sin toolkit: sus cuatro paneles, los controles como datos y
// el manejador de cada control. No hay aceptar ni cancelar: cada opción se guarda en cuanto cambia
// (y casi todas dejan un registro de auditoría). Una sola instancia por programa, creada y cargada
// en su primer uso aunque no se muestre (InstanciaConfig.h): su carga publica las cuentas de venta
// al contado y la opción de identificador de exportaciones antes de leer ningún libro.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "common/ConfiguracionTipos.h"
#include "common/MedidorProgreso.h"
#include "config/ControlesConfig.h"

namespace hosttable {
class HostTable;
}

namespace config {

// Paneles (y pestañas), en el orden de sus cabeceras.
enum Panel : int { kPanelGeneral = 0, kPanelAutomatica = 1, kPanelTipos = 2, kPanelTrazabilidad = 3 };

inline constexpr const char* kTituloVentana = "Configuración";
inline constexpr const char* kPestanas[4] = {"Configuración General", "Configuración Automática",
                                             "Configuración Tipos Impositivos", "Trazabilidad"};
// Tamaño de la ventana y de los paneles, en twips.
inline constexpr int kAnchoVentana = 19170, kAltoVentana = 10380, kAltoPanel = 6855;

// Lo que la ventana pide fuera: la lista de certificados de la librería y el fin del programa.
struct PuertosConfig {
  // Nombres separados por CR LF. Sin él (la carga al arrancar, que no muestra la ventana y no debe
  // crear la librería) la lista se llena al mostrarla.
  std::function<std::string()> leerCertificados;
  std::function<void()> terminar;                 // acaba el programa sin los pasos de cierre
};

class FrmConfig {
public:
  // Las listas de tipos y las etiquetas de cuentas son las del programa (las llena la apertura).
  FrmConfig(ConfiguracionTipos& tipos, PuertosConfig puertos = {});
  ~FrmConfig();
  FrmConfig(const FrmConfig&) = delete;
  FrmConfig& operator=(const FrmConfig&) = delete;

  // --- Marco
  void Form_Load();
  void Form_Activate();
  void LoadConfiguracionGeneral();
  void CambiarLabel_Click(int indice);
  void Pbbt_Click(int indice);
  void Ayuda_Click();
  void Label18_Click();

  // --- Opciones generales
  void Checkmes_Click();
  void CheckPant_Click();
  void CheckRevision_Click();
  void CheckSTXT_Click();
  void RegPrevioGGEEoREDEME_Click();
  void IncluirAsiento_Click();
  void SoloelFichero_Click();
  void VERCOLUMNEXTRAEMITIDAS_Click();
  void InformeErrores_Click();
  void EmitidasErrores_Click();
  void EmitidasAvisos_Click();
  void Check2_Click();
  void Option1_Click(int indice);
  // Teclas de las cajas de límites y del número de registro: la tecla se aplica aquí (la caja ya
  // la lleva al guardar) y sale en 0, así que la interfaz sólo vuelve a pintar el texto.
  void CantidadFacturasEmitidas_KeyPress(int& tecla);
  void CantidadFacturas_KeyPress(int& tecla);
  // La caja cambió sin una tecla de carácter (Supr, pegar, cortar, deshacer): su texto nuevo y el
  // cursor. Se guarda y se audita igual que una tecla, para que lo guardado sea lo que se ve.
  void CantidadFacturasEmitidas_Editada(const std::string& texto, long cursor);
  void CantidadFacturas_Editada(const std::string& texto, long cursor);
  void NumRegistroAutorizacionFacturacion_Change();
  void AddNIFRepresentante_Click();
  void Command3_Click(int indice);
  void CONTRASENAVELMORIX_Change();
  void CONTRASENAVELMORIX_LostFocus();
  // El usuario elige un botón de opción (quita los demás de su grupo y corre su evento).
  void ElegirOpcion(int indice);

  // --- Presentador automático
  void LoadConfiguracionAutomatica();
  void Consentimiento_Click();
  void Libro_Click(int indice);
  void Dias_Click(int indice);
  void DiasEnvio_Change();
  void DiasEnvio_Click();
  void DiasEnvio_LostFocus();
  void Horas_Click();
  void Minutos_Click();
  void NDias_Click();
  void CorreoAviso_Change();
  void Combo1_Change();
  void PASSWORDCERTIFICATE_Change();
  void EstadoResidente_Click(int indice);
  // Lista de certificados (Combo1) con los del almacén personal del usuario.
  void LlenarCertificados();
  PuertosConfig& Puertos() { return puertos_; }

  // --- Cuentas de venta al contado y listas de tipos especiales
  void revisar_condiciones();
  void LoadConfiguracionTipos();
  void BorrarCuentaContado_Click();
  void cuentas_Click(int indice);
  void tiposigic_Click(int indice);

  // --- Visor de la auditoría y su exportación
  void LeerDatosTrazabilidad();
  void BtnTraza_Click(int indice);
  void TbTraza_KeyPress(int indice);
  void TbCnf_ButtonClick(int boton);
  // 25 en pantalla, 60 en PDF, 104 hoja de cálculo; devuelve la ruta del fichero escrito ("" si no).
  std::string InformeTraza(int boton);

  // --- Utilidades: 17 el informe de comprobaciones de los libros, 59 la auditoría de la tabla de estados
  void Toolbar3_ButtonClick(int boton);
  void AuditarTablaEstados();
  // Informe "Informe SII" de las líneas del libro con faltas formales; devuelve el texto del informe.
  std::string ComprobacionesVariasSII();
  bool Habilitada = true;  // la ventana, mientras corre una utilidad

  // --- Barra de la fecha de registro contable: 13 reescribe las fechas de grabación del libro
  void Toolbar4_ButtonClick(int boton);

  // --- Copia de seguridad de una tabla (la piden los borrados masivos de otras partes)
  void CopiaSeguridadAutomatica(const std::string& tabla, const std::string& carpeta);

  // --- Estado de la ventana
  bool CargandoFormulario = false;
  bool CondicionesRevisadas = false;
  int PanelVisible = kPanelGeneral;
  std::string Foco;  // control que debe tener el foco (nombre del original); "" ninguno
  bool Cerrada = false;  // el programa debe acabar (intentos de contraseña agotados)
  MedidorProgreso Auditoria;  // indicador de progreso de la ventana

  // Cabecera.
  std::array<Etiqueta, 4> CambiarLabel;
  Etiqueta Label18, BorrarCuentaContado, Ayuda;
  ConfiguracionTipos& tipos;  // cuentas(0) y tiposigic(0..4)

  // Panel general.
  Casilla Checkmes, CheckPant, CheckRevision, CheckSTXT, RegPrevioGGEEoREDEME, IncluirAsiento, SoloelFichero,
      VERCOLUMNEXTRAEMITIDAS, InformeErrores, EmitidasErrores, EmitidasAvisos, Check2;
  std::array<Opcion, 5> Option1;
  Etiqueta Label2, Picture1, Frame4;
  CajaTexto CantidadFacturasEmitidas, CantidadFacturas, NumRegistroAutorizacionFacturacion, NIFRepresentante;
  Etiqueta Label1_8, Label1_10, Label1_11, Label4, Label1_5;
  CajaTexto Text2_10;  // carpeta de trabajo SII

  // Panel del presentador automático.
  std::array<Casilla, 2> Libro;
  std::array<Casilla, 7> Dias;
  Desplegable DiasEnvio, Horas, Minutos, NDias, Combo1;
  CajaTexto CorreoAviso, PASSWORDCERTIFICATE, CONTRASENAVELMORIX;
  Casilla Consentimiento;
  std::array<Etiqueta, 3> EstadoResidente;  // 0 iniciar, 1 parar, 2 sin consentimiento
  Etiqueta Label7_7;
  std::array<Etiqueta, 13> Label7;  // textos fijos del panel (los demás índices)

  // Panel de trazabilidad.
  std::array<CajaTexto, 3> TbTraza;  // desde, hasta (dd/MM/yy) y texto de búsqueda
  RejillaTraza CFFx1;

private:
  void ConectarEventos();
  // Mientras vive, el indicador de progreso del programa es el de esta ventana; al acabar vuelve
  // al que había (el de la ventana principal), que así nunca se queda apuntando a una ventana que
  // ya no está ni a una caja que no se ve.
  struct ProgresoPrestado {
    explicit ProgresoPrestado(FrmConfig& v);
    ~ProgresoPrestado();
    FrmConfig& v;
    MedidorProgreso* anterior;
  };
  // Mientras vive, una utilidad en curso: la ventana deshabilitada y el indicador en su caja; al
  // acabar (también tras un error) la ventana vuelve a estar habilitada y el indicador limpio.
  struct UtilidadEnCurso {
    explicit UtilidadEnCurso(FrmConfig& v);
    ~UtilidadEnCurso();
    FrmConfig& v;
    ProgresoPrestado progreso;
  };
  void Auditar(const std::string& texto);
  void Grabar(const std::string& clave, const std::string& valor);  // sección de la empresa
  std::string Leer(const std::string& clave, const std::string& defecto = {});
  void OpcionMarcada(Casilla& c, const char* clave, bool* bandera, const char* prefijo, const char* marca,
                     const char* desmarca);
  void LimiteKeyPress(CajaTexto& caja, int& tecla, bool emitidas);
  void LimiteEditado(CajaTexto& caja, const std::string& texto, long cursor, bool emitidas);
  void GuardarLimite(CajaTexto& caja, bool emitidas);
  void PresentadorSinConsentimiento(bool alCargar);
  void PresentadorConConsentimiento(bool alCargar);
  void MostrarEstado(bool enMarcha);

  PuertosConfig puertos_;
};

// Un texto "empieza por 1": se saltan los blancos y se toma el número más largo del principio.
bool EmpiezaPorUno(const std::string& valor);
// Lista de cuentas de contado ("(" + códigos separados por "," + ")") de las cuentas marcadas
// CONTADO = 1 del plan de cuentas abierto bajo cada prefijo de la lista.
std::string ListarCuentasContado(hosttable::HostTable& plan, const std::string& prefijos);

}  // namespace config
