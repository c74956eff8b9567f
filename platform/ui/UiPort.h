// Puerto único de la interfaz: cajas de mensaje, diálogos de opciones y de edición, selectores,
// visor de listados y apertura de documentos y programas. La lógica nunca habla con un toolkit:
// la interfaz Qt, la ejecución desatendida y las pruebas implementan este puerto.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace ui {

// Valores del original: botones, iconos, botón por omisión y respuestas.
// Banderas que se combinan con "+" como en el original (vbYesNo + vbQuestion + vbDefaultButton2).
enum : int {
  vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
  vbSinIcono = 0, vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
  vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512
};
enum Respuesta { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

struct Caja {
  std::string texto;
  std::string titulo;
  int botones = vbOKOnly;  // 0..5
  int icono = vbSinIcono;  // 0, 16, 32, 48, 64
  int botonDefecto = 1;  // 1..3
  // Caja a partir de las banderas combinadas del original (vbYesNo + vbQuestion + vbDefaultButton2).
  static Caja Desde(std::string texto, int banderas, std::string titulo);
  // Respuesta del botón por omisión.
  Respuesta RespuestaPorDefecto() const;
};

// Un campo de un diálogo de opciones o de edición. El tipo es el código del paquete anfitrión
// (5 fecha, 10 texto, 21 contraseña, 25 lista, 31 opción, 69 texto largo…); el diálogo lo pinta
// según el tipo y deja el texto resultante en "valor".
struct Campo {
  std::string etiqueta;
  int tipo = 10;
  int longitud = 0;
  std::string valor;  // por omisión al añadir; el resultado tras mostrar
  bool editable = true;
  std::string extra;  // lista de elementos, máscara…
  int opcion = 0;
  int ancho = 0;
  int alto = 0;
};

struct Formulario {
  std::string titulo;
  std::vector<Campo> campos;
  int codigoResultado = 0;  // cómo se cerró (lo fija el puerto)
  // Texto de un botón más que acepta el diálogo con el código 2 ("a todos"); vacío: no lo hay.
  std::string botonCodigo2;
};

// Un listado para el visor: filas de celdas, cabeceras, formatos (0 texto, 3 importe, 5 fecha) y anchos.
struct Listado {
  std::string titulo;
  std::string subtitulo;
  std::string fecha;
  std::vector<std::string> cabeceras;
  std::vector<int> formatos;
  std::vector<int> anchos;
  std::vector<std::vector<std::string>> filas;
};

// Petición al servicio de soporte del paquete: de qué producto, versión y empresa, con el código
// de la petición ("AS" soporte, "99" control de calidad). El diálogo deja en "texto" lo que el
// usuario escribe; puede copiarla entera (TextoPeticionSoporte) o pedir que se envíe por correo.
struct PeticionSoporte {
  std::string titulo;  // del diálogo
  std::string codigo;
  std::string producto;
  std::string version;
  std::string empresa;
  std::string destinatario;  // dirección del servicio de soporte
  std::string texto;         // el resultado: lo que pide el usuario
};
enum class AccionSoporte { Cancelar, Enviar };

// La petición entera como texto (el cuerpo del correo y lo que se copia), líneas con CR LF.
std::string TextoPeticionSoporte(const PeticionSoporte& peticion);

class UiPort {
public:
  virtual ~UiPort() = default;
  virtual Respuesta MsgBox(const Caja& caja) = 0;
  // Muestra el diálogo; true si se aceptó. Deja los valores en los campos.
  virtual bool MostrarFormulario(Formulario& formulario) = 0;
  // Diálogo de un campo; "" si se cancela.
  virtual std::string PromptValue(const std::string& etiqueta, int tipo, int longitud, const std::string& defecto,
                                  const std::string& extra, int bandera) = 0;
  virtual std::string PickFolder(const std::string& titulo) = 0;
  virtual std::string PickDate(const std::string& inicial) = 0;
  virtual std::string PickRecord(const std::string& tabla, const std::string& carpeta, const std::string& empresa,
                                 int campoCodigo, int campoNombre, const std::string& inicial, int bandera) = 0;
  virtual void VerListado(const Listado& listado) = 0;
  // Abre un documento, carpeta o dirección con el programa del escritorio; false si no se pudo.
  virtual bool AbrirDocumento(const std::string& rutaODireccion) = 0;
  // Arranca un programa con sus argumentos (sin intérprete de órdenes); false si no se pudo.
  virtual bool IniciarPrograma(const std::string& programa, const std::vector<std::string>& argumentos) = 0;
  // Diálogo de la petición al servicio de soporte; deja el texto del usuario en la petición.
  virtual AccionSoporte MostrarPeticionSoporte(PeticionSoporte& peticion) = 0;
};

// El puerto en uso (por omisión, el desatendido, que nunca bloquea).
UiPort& Ui();
void EstablecerUi(std::shared_ptr<UiPort> puerto);
std::shared_ptr<UiPort> UiActual();

// Atajo con la firma del original: MsgBox(texto, banderas, título).
Respuesta MsgBox(const std::string& texto, int banderas = vbOKOnly, const std::string& titulo = "Velmorix SII");

}  // namespace ui
