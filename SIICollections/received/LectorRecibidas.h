// Lectura del libro de facturas recibidas de un periodo a la rejilla de la ventana principal: una
// fila por factura, con sus comprobaciones, contraparte, importes y clases, y las incidencias en
// tres listas por gravedad. La carga del libro la llama para el ejercicio anterior y para la
// empresa abierta; cada paso de una línea es una función propia que lee la línea del libro y
// escribe su fila (FilasRecibidas.h), en el orden de PasosLinea().
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "common/Configuracion.h"
#include "host/FacturasOtroLibro.h"
#include "host/IdentidadFactura.h"
#include "hosttable/HostTable.h"
#include "received/ContraparteRecibida.h"
#include "received/IdsSiiPendientes.h"
#include "vb/StringBuilder.h"
#include "vb/VbError.h"

struct ConfiguracionTipos;

namespace ventana {
class Rejilla;
}

namespace recibidas {

// Lo que el lector lee de la ventana principal, en el momento en que lo necesita.
class VentanaRecibidas {
public:
  virtual ~VentanaRecibidas() = default;
  virtual ventana::Rejilla& Rejilla() = 0;              // FX1
  virtual std::string PeriodoDesde() const = 0;         // Text1(0), tal como se tecleó
  virtual std::string PeriodoHasta() const = 0;         // Text1(1)
  virtual bool SoloUnRegimenVisible() const = 0;        // el selector de régimen se ve
  virtual std::string TipoComunicacion() const = 0;     // texto de cbcomunicacion ("A0 ...")
  virtual void PanelEstado(const std::string& texto) = 0;  // panel 1 de la barra de estado
};

// Listas de incidencias de una lectura, por gravedad.
enum ListaIncidencias : size_t { kGraves = 0, kErrores = 1, kAvisos = 2 };

// Importes de una factura, sumados sobre sus líneas del libro.
struct ImportesFactura {
  double base = 0, cuota = 0, cuotaReagyp = 0, total = 0, noDeducible = 0, cuotaAiem = 0, cuotaIiee = 0,
         recargoMinorista = 0;
  // Alguna línea suma una compensación del régimen agrario (campo 20.5) sin su porcentaje (20.4): el
  // total la llevaría y el mensaje no la presenta (sin porcentaje no hay compensación que presentar).
  bool compensacionSinPorcentaje = false;
};

// Factura en curso: los dos textos de ancho fijo del registro del lector.
struct FacturaEnCurso {
  std::string pais = "  ";          // dos caracteres
  std::string claveOperacion = "  ";  // dos caracteres
  void Pais(const std::string& s);
  void Clave(const std::string& s);
  // Comparados sin blancos.
  std::string PaisRecortado() const;
  std::string ClaveRecortada() const;
};

// Estado de una lectura (una llamada del lector): tablas, listas, la fila y lo de la línea actual.
struct LecturaRecibidas {
  LecturaRecibidas(VentanaRecibidas& ventana, ConfiguracionTipos& tipos, std::string periodoInicial,
                   std::string periodoFinal, bool ejercicioAnterior);

  VentanaRecibidas& ventana;
  ConfiguracionTipos& configuracion;
  const std::string periodo_inicial, periodo_final;
  const bool ejercicio_anterior;
  // Ejecutor de los pasos: un paso que falla pasa por el manejador único y se sigue con el
  // siguiente.
  vb::PasoAPaso paso;
  void ManejarError(int linea);

  // Tablas de la empresa leída (la anterior o la abierta).
  hosttable::HostTable estados;  // VXSII
  hosttable::HostTable FicheroLibroIVA, FicheroLibroIVA2;
  hosttable::HostTable FicheroDatos, FicheroDatos2;
  // Los ajustes que se leen por factura ("Presentapormes") reflejan su clave por una sola tabla
  // abierta durante la lectura (se cierra con las demás).
  AjustesAbiertos ajustes;

  std::array<vb::StringBuilder, 3> incidencias;
  // Lector que recorre: la rejilla (el libro por periodo) o las colecciones del libro ya leído,
  // cuya rejilla tiene 36 columnas y ninguna para el asiento.
  enum class Variante { Rejilla, Colecciones } variante = Variante::Rejilla;
  // Claves de las facturas ya llevadas a la rejilla. Se comparan enteras: la búsqueda de texto
  // del original daba por leída una factura cuya clave era parte de la de otra.
  std::unordered_set<std::string> procesadas;
  std::string letras = "STGL";  // letras de recibidas de la lectura (LetrasRegimen)
  std::string mesesVistos;      // meses de presentación ya mirados en los modelos, cada uno tras "|"
  bool porFechaGrabacion = false;
  bool sinRevisarEspeciales = false;  // ajuste "RevisarEspeciales" = 1, leído al empezar
  bool presentaPorMes = false;        // ajuste "Presentapormes" = 1, leído al empezar
  // Contrapartes ya buscadas en esta lectura, por NIF (las tablas no cambian mientras se lee).
  std::unordered_map<std::string, ContraparteRecibida> contrapartes;

  // --- Línea actual
  const libroiva::FacturaReunida* reunida = nullptr;  // su factura, con todas sus líneas
  std::string fechaPeriodo;  // fecha que decide el periodo
  std::string idSii;         // campo 35 recortado, o vacío
  std::string claveRegistro;
  bool sinErrorGrave = true;
  FacturaEnCurso factura;
  std::string tipoId;             // tipo de identificación que da la contraparte
  std::string nombreContraparte;  // "" si no se encontró
  bool ClaveEraR = false, ClaveEraP = false;
  ImportesFactura importes;
  double totalFactura = 0;
  long lineasFactura = 0;  // líneas del libro de la factura (selección de FicheroLibroIVA2)
  bool fallo = false;      // un paso de la línea falló
  bool falloAnotado = false;  // su incidencia ya está en la lista 0
  bool filaEscrita = false;   // la línea ha escrito alguna celda de la fila
  // Otro proceso tiene el libro cogido: visto en un ID SII que no se pudo escribir, las demás líneas
  // sin ID no lo intentan (cada intento esperaría otra vez al otro proceso).
  bool libroOcupado = false;
  // ID SII nuevos del recorrido por rejilla, escritos juntos al acabarlo (EscribirIdsNuevos). El
  // lector por colecciones no los usa: sus líneas traen el ID que les dio el lector del libro.
  IdsSiiPendientes idsNuevos;
  bool idsAlFinal = false;
  // ID SII de las facturas ya llevadas a la rejilla, con la clave de cada factura: dos facturas de
  // una lectura nunca salen con el mismo (el veredicto de una marcaría las líneas de la otra).
  std::unordered_map<std::string, std::string> idsTomados;
  // ID SII que llevan las líneas reunidas del periodo: un ID nuevo de la lectura no repite ninguno.
  std::unordered_set<std::string> idsDelPeriodo;
  // Facturas que tiene otro libro (su registro de estado es de otro): se nombran, una vez cada una.
  libroiva::FacturasOtroLibro otroLibro{"RECIBIDAS"};
  // Las líneas de cada factura, reunidas al empezar en un recorrido del periodo (el lector por
  // colecciones las reúne de la selección de cada factura): los importes, el ID y sus líneas
  // salen de ahí, sin una selección del libro por factura.
  libroiva::LineasPorFactura reunidas;
  // ID con que se presenta cada factura ya mirada, por su clave (IdFacturaRecibida).
  struct IdFactura {
    std::string id;           // el de sus líneas que conserva; vacío: estrena uno
    bool presentada = false;  // un registro de estado con uno de sus ID la describe
    std::string libro;        // el libro de ese registro ("LIBRO REGISTRO"), que puede ser otro
  };
  std::unordered_map<std::string, IdFactura> idsFacturas;

  // Fila de la rejilla que se llena (FilaLectura).
  int32_t Fila() const;
  // Texto de una celda de la fila actual; escribirla hace crecer la rejilla si hace falta.
  std::string Celda(int col) const;
  void Celda(int col, const std::string& texto);
  // Vacía las celdas de la fila actual (la de una línea que no llega a ser factura de la rejilla).
  void VaciarFila();
  // La rejilla tiene las columnas de IGIC (36 a 43).
  bool DisposicionIgic() const;
  int ColumnaAsiento() const { return DisposicionIgic() ? 43 : 36; }

  // Campo de la línea actual del recorrido, tal como se lee.
  std::string Campo(int16_t numero, int16_t sub = 0);
  // Línea de incidencia con los campos 1, 2, 11, 12 y 8 como se leen y el mensaje (tal cual).
  std::string LineaIncidencia(const std::string& mensaje);
  void Anotar(ListaIncidencias lista, const std::string& mensaje);  // mensaje tal cual
  void AnotarMayusculas(ListaIncidencias lista, const std::string& mensaje);
};

// Importe con el patrón "###,###,##0.00" y los separadores españoles.
std::string TextoImporte(double valor);

// Letras de las líneas de recibidas según el selector de régimen (ver el .cpp).
std::string LetrasRegimen(bool visible, bool& esEmpresaIva, const std::string& regimen);

// El lector. Escribe desde la fila FilaLectura del programa y la avanza por factura aceptada.
void Lee_Facturas_Recibidas(VentanaRecibidas& ventana, ConfiguracionTipos& configuracion,
                            const std::string& periodo_inicial, const std::string& periodo_final,
                            bool ejercicio_anterior);
// La misma lectura sobre un estado ya creado (las pruebas miran después sus listas).
void LeerRecibidas(LecturaRecibidas& l);

// Piezas de la lectura para quien recorre el libro por su cuenta (el lector por colecciones):
// el inicio (declaraciones, cabecera del mes, modo de fecha, tablas abiertas y contador), una
// línea con FicheroLibroIVA parado en ella (true si llegó a fila de la rejilla) y el cierre.
void EmpezarLectura(LecturaRecibidas& l);
bool LeerLineaRecibida(LecturaRecibidas& l);
void CerrarTablas(LecturaRecibidas& l);

}  // namespace recibidas
