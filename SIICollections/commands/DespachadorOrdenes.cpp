/*
 * Dispatches the main window's numbered commands and its named grid-menu operations.
 * Toolbar1_ButtonClick runs a common prologue, looks the order number up in the static Tabla, runs
 * its handler and then the common tail, unless the handler returns false. Each handler wraps its
 * work in numbered steps run through Pasos. In interactive mode a failed step shows a box; in
 * unattended mode it is logged and retried up to kIntentosDesatendido times. Operations from other
 * layers arrive through OperacionesOrdenes, which CrearDespachadorOrdenes fills. Llamar turns an
 * empty one into a NoDisponible notice.
 */
#include "commands/DespachadorOrdenes.h"

#include "common/Configuracion.h"
#include "common/DatosGlobales.h"
#include "common/Documentos.h"
#include "common/BusquedaFacturas.h"
#include "common/MedidorProgreso.h"
#include "common/Programa.h"
#include "hostutilities/HostUtilities.h"
#include "mainwindow/FrmSII.h"
#include "commands/GeneracionEnvio.h"
#include "commands/PeticionSoporte.h"
#include "common/ProgramasHermanos.h"
#include "otherbooks/AnulacionCobroMetalico.h"
#include "otherbooks/CalculoCobrosMetalico.h"
#include "otherbooks/CobroMetalico.h"
#include "otherbooks/ControlCobrosMetalico.h"
#include "otherbooks/EdicionCobroMetalico.h"
#include "otherbooks/RespuestaCobrosMetalico.h"
#include "reconciliation/CambiosFra.h"
#include "reconciliation/ConsultasAgencia.h"
#include "submission/EstadoEnvio.h"
#include "ui/UiPort.h"
#include "vb/Collection.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "vb/VbError.h"
#include "views/AnulacionFactura.h"
#include "views/AsientosDobles.h"
#include "views/BorradoDatosSII.h"
#include "views/BusquedaRejilla.h"
#include "views/CambioPeriodo.h"
#include "otherbooks/LectorCriterioCaja.h"
#include "otherbooks/LectorIntracomunitarias.h"
#include "views/CargaLibro.h"
#include "views/ConsultasRegistro.h"
#include "views/DetalleEmitida.h"
#include "views/DetallesFila.h"
#include "views/InformeSII.h"
#include "views/ListadoRejilla.h"
#include "views/OrdenesFila.h"
#include "views/ReinicioPeriodo.h"

namespace ventana {

const char* const kSedeAeat = "https://sede.agenciatributaria.gob.es";
const char* const kSedeAtc = "https://sede.gobiernodecanarias.org";

namespace {

constexpr const char* kTitulo = "Velmorix SII";

void Abrir(const std::string& destino) { AbrirDocumento(destino); }

// Regime 2 picks kSedeAtc with the first path; any other regime picks kSedeAeat with the second.
// For example, regime 2 with "/a" gives kSedeAtc + "/a".
std::string SedeRegimen(const std::string& rutaAtc, const std::string& rutaAeat) {
  return ElPrograma().RegimenSeleccionado == 2 ? std::string(kSedeAtc) + rutaAtc : std::string(kSedeAeat) + rutaAeat;
}

// Llama a la operación si está en esta compilación; si no, lo dice.
template <typename F, typename... A>
void Llamar(const F& f, const std::string& que, A&&... a) {
  // An empty std::function tests false, so a missing operation is reported instead of being
  // called.
  if (f) f(std::forward<A>(a)...);
  else DespachadorOrdenes::NoDisponible(que);
}

bool Configuracion(DespachadorOrdenes& d, FrmSII& v, DespachadorOrdenes::Pasos& paso) {
  paso(1, [&] { Llamar(d.Operaciones().configuracion, "la configuración", v); });
  // Runs after the configuration window returns, so the program no longer treats its types as
  // loaded once configuration may have changed them.
  paso(2, [&] { ElPrograma().TiposCargados = false; });
  return true;
}

bool Importar(DespachadorOrdenes& d, FrmSII& v, DespachadorOrdenes::Pasos& paso) {
  // La pestaña se elige sin correr su cambio: la lectura deja la rejilla de pendientes.
  paso(1, [&] { v.pestana = 0; });
  const int libro = v.Libroregistro.indice;
  // Books 0 and 4 have their own importers and skip the period-date check that the other books
  // need.
  if (libro == 0) {
    paso(2, [&] { Llamar(d.Operaciones().importarEmitidas, "la importación de facturas emitidas", v); });
    return true;
  }
  if (libro == 4) {
    paso(3, [&] { Llamar(d.Operaciones().cargarCobrosMetalico, "la importación de cobros en metálico", v); });
    return true;
  }
  // Una caja vacía o con una fecha a medias tampoco es un periodo: se dice, no se lee nada.
  auto fechaIncorrecta = [](const std::string& t) { return vb::Trim(t).empty() || !vb::IsDate(vb::Variant(vb::Trim(t))); };
  // Both date boxes must hold a non-blank valid date. Returning false skips the tail, so esperando
  // and the gauge are left as they were.
  if (fechaIncorrecta(v.Text1[0]) || fechaIncorrecta(v.Text1[1])) {
    ui::MsgBox("Fechas incorrectas", ui::vbCritical, kTitulo);
    return false;
  }
  // esperando is raised here and lowered at step 7. A failing step does not abort the handler, so
  // step 7 still runs after a failed read.
  paso(4, [&] { v.esperando = true; });
  paso(5, [&] { Llamar(d.Operaciones().leerDatosLibro, "la lectura de este libro", v); });
  // The count is the grid's row count minus one. For example, 11 rows give "10 Documentos
  // Pendientes de Enviar".
  paso(6, [&] { v.panel[0] = std::to_string(v.FX1.Rows() - 1) + " Documentos Pendientes de Enviar"; });
  paso(7, [&] { v.esperando = false; });
  return true;
}

bool Buscar(DespachadorOrdenes& d, FrmSII& v, DespachadorOrdenes::Pasos& paso) {
  paso(1, [&] {
    // Tab 0 is "Pendientes", which has its own search; every other tab uses the general one.
    if (v.pestana == 0) Llamar(d.Operaciones().buscarEnPendientes, "la búsqueda en pendientes", v);
    else Llamar(d.Operaciones().mostrarBuscar, "la búsqueda", v);
  });
  return true;
}

bool Detalle(DespachadorOrdenes& d, FrmSII& v, DespachadorOrdenes::Pasos& paso) {
  paso(1, [&] {
    // Only the issued-invoices book (0) on tab 0 uses the issued-invoice detail; every other case
    // shows the row details.
    if (v.Libroregistro.indice == 0 && v.pestana == 0)
      Llamar(d.Operaciones().detalleFacturaEmitida, "el detalle de la factura emitida", v);
    else Llamar(d.Operaciones().verDetallesFila, "el detalle del registro", v);
  });
  return true;
}

// Option i+1 in the switch below is the label at index i, so reordering these labels changes what
// each option does.
const char* const kOpcionesConsulta[8] = {
    "Consultar Documentos Presentados en la Agencia Tributaria",
    "Conciliar Libro Impuestos y la Agencia Tributaria",
    "Acceso a Libros Registro de Iva/Igic a traves de la Sede Electronica",
    "Verificacion de documentos mediante CSV",
    "Abrir Ayuda Opciones de Consulta en la Agencia Tributaria",
    "Ver carpeta con XML presentados",
    "Acumulado de Ventas (Emitidas) Presentadas",
    "Acumulado de Compras (Recibidas) Presentadas",
};

// Builds one field per option, each of type 31 and length 1, with only the first preset to "1".
// Cancelling the form returns false, so the tail is skipped.
bool OpcionesConsulta(DespachadorOrdenes& d, FrmSII& v, DespachadorOrdenes::Pasos& paso) {
  ui::Formulario f;
  f.titulo = "Seleccione opción";
  for (int i = 0; i < 8; ++i) {
    ui::Campo c;
    c.etiqueta = kOpcionesConsulta[i];
    c.tipo = 31;
    c.longitud = 1;
    c.valor = i == 0 ? "1" : "0";
    f.campos.push_back(c);
  }
  if (!ui::Ui().MostrarFormulario(f)) return false;
  int opcion = 0;
  // The first field whose trimmed value is "1" wins. If fields 3 and 5 are both "1", opcion is 3.
  // If none is, opcion stays 0 and the switch does nothing.
  for (int i = 0; i < 8; ++i)
    if (vb::Trim(f.campos[static_cast<size_t>(i)].valor) == "1") {
      opcion = i + 1;
      break;
    }
  OperacionesOrdenes& o = d.Operaciones();
  paso(3, [&] {
    switch (opcion) {
      case 1: Llamar(o.consultas, "la consulta de documentos presentados", v); break;
      case 2: Llamar(o.cambiosFra, "la conciliación del libro con la Agencia Tributaria", v); break;
      case 3: Abrir(SedeRegimen("/tributos/ov/seguro/sii/inicio.jsp", "/Sede/tramitacion/G417.shtml")); break;
      case 4:
        Abrir(std::string(kSedeAeat) + "/wlpl/inwinvoc/es.aeat.dit.adu.eeca.catalogo.vis.VisualizaSc?COMPLETA=NO&ORIGEN=J");
        break;
      case 5: Abrir(std::string(kWebPrograma) + "/ayudas/programa/sii"); break;
      // Opens the program's SII folder path as a document.
      case 6: Abrir(ElPrograma().CarpetaSII); break;
      case 7: Llamar(o.informePeriodoSII, "el acumulado de emitidas presentadas", std::string("EMITIDAS")); break;
      case 8: Llamar(o.informePeriodoSII, "el acumulado de recibidas presentadas", std::string("RECIBIDAS")); break;
      default: break;
    }
  });
  return true;
}

bool Soporte(DespachadorOrdenes& d, const std::string& codigo, const std::string& producto,
             DespachadorOrdenes::Pasos& paso) {
  paso(1, [&] { Llamar(d.Operaciones().peticionSoporte, "la petición al servicio de soporte", codigo, producto); });
  return true;
}

// Side-menu entries 1 to 5 stay disabled while the deletion runs. Step 3 re-enables them even when
// step 2 fails, because failing steps do not stop the handler.
bool BorrarSeleccionados(DespachadorOrdenes& d, FrmSII& v, DespachadorOrdenes::Pasos& paso) {
  paso(1, [&] {
    for (int i = 1; i <= 5; ++i) v.menuLateralHabilitado[static_cast<size_t>(i)] = false;
  });
  paso(2, [&] { Llamar(d.Operaciones().borrarPeriodoIdSIISeleccion, "el borrado de los documentos elegidos", v); });
  paso(3, [&] {
    for (int i = 1; i <= 5; ++i) v.menuLateralHabilitado[static_cast<size_t>(i)] = true;
  });
  return true;
}

bool Novedades(DespachadorOrdenes&, FrmSII&, DespachadorOrdenes::Pasos& paso) {
  paso(1, [&] {
    // Sin el programa de novedades se abre la página de novedades, sin caja.
    if (RutaProgramaHermano("Novedix").empty()) Abrir(std::string(kWebPrograma) + "/articulos");
    else LanzarProgramaHermano("Novedix", "el programa de novedades", {"VMCRM|2"});
  });
  return true;
}

bool Actualizar(DespachadorOrdenes&, FrmSII& v, DespachadorOrdenes::Pasos& paso) {
  // Se cierran las tablas antes de acabar: nada queda a medio escribir. Acaba arranque o no el
  // actualizador.
  // Sin caja: el programa acaba aunque el actualizador no arranque (ni esté).
  paso(1, [&] {
    const std::string ruta = RutaProgramaHermano("Novatar");
    // An empty path means the updater is not launched; the program still closes below.
    if (!ruta.empty()) AbrirDocumentoSinAviso(ruta, "actualizarsii,,Download");
  });
  paso(2, [&] { CerrarTablasPrograma(); });
  // Returning false skips the tail. By then the window is marked closed and, if a terminar port
  // exists, it has been called.
  v.cerrado = true;
  if (v.Puertos().terminar) v.Puertos().terminar();
  return false;
}

}  // namespace

// Built once on first call and shared afterwards. Orders 47 and 133 share OpcionesConsulta. A
// number that is not in the map runs only the prologue and the tail.
const std::map<int, DespachadorOrdenes::Orden>& DespachadorOrdenes::Tabla() {
  using P = Pasos;
  static const std::map<int, Orden> tabla = {
      {12, Configuracion},
      {13, [](DespachadorOrdenes&, FrmSII& v, P& paso) { paso(1, [&] { v.modificar_Estado(); }); return true; }},
      {19, Importar},
      {22, Buscar},
      {23, Detalle},
      {47, OpcionesConsulta},
      {48, [](DespachadorOrdenes& d, FrmSII& v, P& paso) {
         // Un reintento desatendido tras un envío ya hecho mandaría otro mensaje con los mismos
         // registros: queda dicho y la orden no se repite.
         const int envios = EnviosEmpezados();
         paso(1, [&] {
           if (EnviosEmpezados() != envios) {
             ElPrograma().RegistroErrores.Append("Orden 48, paso 1: el mensaje ya se envió; no se repite\r\n");
             return;
           }
           Llamar(d.Operaciones().generarYEnviar, "la generación y el envío de este libro", v);
         });
         return true;
       }},
      {65, [](DespachadorOrdenes& d, FrmSII&, P& paso) { return Soporte(d, "AS", "", paso); }},
      {76, [](DespachadorOrdenes&, FrmSII&, P& paso) {
         paso(1, [] { Abrir(std::string(kSedeAeat) + "/wlpl/AVAC-CALC/LanzadorCalculadoraPlazos"); });
         return true;
       }},
      {78, BorrarSeleccionados},
      {79, [](DespachadorOrdenes&, FrmSII&, P& paso) {
         paso(1, [] { LanzarProgramaHermano("Remotix24", "el programa de asistencia remota", {}); });
         return true;
       }},
      {91, Novedades},
      {92, Actualizar},
      {94, [](DespachadorOrdenes& d, FrmSII&, P& paso) { return Soporte(d, "99", "VelmorixSII", paso); }},
      {112, [](DespachadorOrdenes&, FrmSII&, P& paso) {
         paso(1, [] {
           Abrir(SedeRegimen("/tributos/atc/jsf/publico/asistenciaContribuyente/sii/inicio.jsp",
                             "/Sede/procedimientoini/G417.shtml"));
         });
         return true;
       }},
      {113, [](DespachadorOrdenes&, FrmSII&, P& paso) {
         paso(1, [] { Abrir(std::string(kWebPrograma) + "/ayudas/programa/sii"); });
         return true;
       }},
      {133, OpcionesConsulta},
  };
  return tabla;
}

DespachadorOrdenes::DespachadorOrdenes(OperacionesOrdenes operaciones) : ops_(std::move(operaciones)) {}

void DespachadorOrdenes::NoDisponible(const std::string& que) { AvisarNoDisponible(que, "Formulario Principal\t"); }

// Interactive mode returns false after the first failure, with no retry. In unattended mode each
// failure appends a line. Attempts 1 and 2 loop again. Attempt 3 logs the order, step, number and
// description, then returns false so the order continues.
bool DespachadorOrdenes::Pasos::operator()(int linea, const std::function<void()>& paso) {
  Programa& p = ElPrograma();
  for (int intento = 1;; ++intento) {
    vb::PasoAPaso uno([&](int) {});
    if (uno(linea, paso)) return true;
    // The error is copied before it is cleared, so the box and the log still report it.
    const vb::ErrObjeto e = vb::Err();
    vb::Err().Clear();
    if (!p.ModoAutomatico) {
      ui::MsgBox(std::to_string(e.Number) + "\r\n\r\n" + e.Description + "\r\n\r\n" + e.Source + "\r\n" +
                     p.RutaXmlGenerado + " " + std::to_string(linea),
                 ui::vbCritical, kTitulo);
      return false;  // sigue con el paso siguiente
    }
    p.RegistroErrores.Append("Un error al importar\r\n");
    if (intento >= kIntentosDesatendido) {
      // Reintentos agotados: queda dicho qué falló y la orden sigue con el paso siguiente.
      p.RegistroErrores.Append("Orden " + std::to_string(orden_) + ", paso " + std::to_string(linea) + ": error " +
                               std::to_string(e.Number) + ". " + e.Description + "\r\n");
      return false;
    }
  }
}

// Prologue steps 1 and 2 run for every order, including unknown ones.
void DespachadorOrdenes::Toolbar1_ButtonClick(FrmSII& v, int orden) {
  Programa& p = ElPrograma();
  Pasos paso(orden);
  // Prólogo: nada de una orden anterior llega a ésta.
  paso(1, [&] { envio::ElEstadoEnvio().ListaIdsPendientes.Clear(); });
  // Read per company NIF with a default of "0"; any value whose Val is nonzero turns file-only
  // mode on.
  paso(2, [&] { p.SoloFicheroActivo = vb::Val(LeerConfiguracion("Solofichero", p.NifEmpresa, "0", "SII")) != 0; });
  // Only order 48 with a check installed is asked. If step 3 itself fails, seguir stays true and
  // the order goes on.
  if (orden == 48 && comprobacionPrevia48) {
    bool seguir = true;
    paso(3, [&] { seguir = comprobacionPrevia48(v); });
    if (!seguir) return;
  }
  // Cleared only after the prologue, so an order rejected by its check keeps the previous path.
  p.RutaXmlGenerado.clear();

  const auto& tabla = Tabla();
  const auto it = tabla.find(orden);
  // The tail runs both for unknown orders and for handlers that return true.
  if (it != tabla.end() && !it->second(*this, v, paso)) return;

  // Cola.
  v.esperando = false;
  GaugeBas_Dibujar(0);
}

// uno adapts operations that take the first argument; fila adapts operations that take only the
// window. Both return "". The map is static and built on the first call only.
const std::map<std::string, DespachadorOrdenes::OperacionRegistro>& DespachadorOrdenes::OperacionesRegistro() {
  using A = std::vector<std::string>;
  // Sin el argumento que la operación necesita no se hace nada (el menú siempre lo pasa).
  auto uno = [](void (*f)(const std::string&)) {
    return [f](FrmSII&, const A& a) -> std::string {
      // With no argument, nothing is called and the result is "".
      if (!a.empty()) f(a[0]);
      return {};
    };
  };
  auto fila = [](void (*f)(FrmSII&)) {
    return [f](FrmSII& v, const A&) -> std::string {
      f(v);
      return {};
    };
  };
  static const std::map<std::string, OperacionRegistro> tabla = {
      {"SaberIdSII",
       [](FrmSII&, const A& a) { return a.size() >= 4 ? SaberIdSII(a[0], a[1], a[2], a[3]) : std::string(); }},
      {"ConsultarCSV", uno(vistas::ConsultarCSV)},
      {"ConsultarError", uno(vistas::ConsultarError)},
      {"ConsultarAnulacionEmitida", uno(vistas::ConsultarAnulacionEmitida)},
      {"ConsultarAnulacion",
       [](FrmSII&, const A& a) -> std::string {
         if (a.size() >= 4) vistas::ConsultarAnulacion(a[0], a[1], a[2], a[3]);
         return {};
       }},
      {"ImprimirListado", fila(vistas::ImprimirListado)},
      {"AnularFactura", fila(vistas::AnularFactura)},
      {"BorrarDatosSII", fila(vistas::BorrarDatosSII)},
      {"MenuCambiarPeriodo", fila(vistas::MenuCambiarPeriodo)},
      {"DetalleFacturaEmitida", fila(vistas::DetalleFacturaEmitida)},
      {"DetalleIncidenciaEmitida", fila(vistas::DetalleIncidenciaEmitida)},
      {"ModificarFechaOperacion", fila(vistas::ModificarFechaOperacion)},
      {"EditarDeduccionPosterior", fila(vistas::EditarDeduccionPosterior)},
      {"CSVCobroMetalicoEnControl",
       [](FrmSII&, const A& a) { return a.empty() ? std::string() : cobrosmetalico::CSVCobroMetalicoEnControl(a[0]); }},
      {"HistoricoCobroMetalicoEnControl",
       [](FrmSII&, const A& a) {
         return a.empty() ? std::string() : cobrosmetalico::HistoricoCobroMetalicoEnControl(a[0]);
       }},
      {"EditarCobroMetalico", fila(cobrosmetalico::EditarCobroMetalico)},
      {"VerIncidenciasCobroMetalico", fila(cobrosmetalico::VerIncidenciasCobroMetalico)},
      {"AnularCobroMetalico",
       [](FrmSII& v, const A& a) -> std::string {
         if (!a.empty()) cobrosmetalico::AnularCobroMetalico(v, a[0]);
         return {};
       }},
      // Supr en "Pendientes" de emitidas: la factura sale también de la colección de la que se
      // genera el mensaje (una clave que no está da su error, que la rejilla dice).
      {"QuitarEmitida",
       [](FrmSII&, const A& a) -> std::string {
         // Taken by reference so that Remove acts on the program's collection itself; a null
         // collection is skipped.
         std::shared_ptr<vb::Collection>& c = ElPrograma().ColeccionEmitidas;
         if (!a.empty() && c) c->Remove(a[0]);
         return {};
       }},
      {"VaciarEmitidas",
       [](FrmSII&, const A&) -> std::string {
         // Replaces the pointer with a new empty collection. Any other shared_ptr to the old
         // collection keeps its contents.
         ElPrograma().ColeccionEmitidas = vb::NuevaColeccion();
         return {};
       }},
      {"QuitarCobroMetalico", uno(cobrosmetalico::QuitarCobroMetalico)},
      {"VaciarCobrosMetalico",
       [](FrmSII&, const A&) -> std::string {
         cobrosmetalico::SoltarColeccionCobrosMetalico();
         return {};
       }},
  };
  return tabla;
}

std::string DespachadorOrdenes::Operacion(FrmSII& v, const AccionMenu& accion) {
  // Handled before the table and only when the operation is set; otherwise the name is not in the
  // table, and it falls through to OrdenesNoDisponibles.
  if (accion.operacion == "CambiosFra" && ops_.cambiosFra) {
    ops_.cambiosFra(v);
    return {};
  }
  const auto& tabla = OperacionesRegistro();
  if (const auto it = tabla.find(accion.operacion); it != tabla.end()) return it->second(v, accion.argumentos);
  return OrdenesNoDisponibles().Operacion(v, accion);
}

// Global data closes first, then the two program files.
void CerrarTablasPrograma() {
  CerrarDatosGlobales();
  ElPrograma().FicheroDatos.Close();
  ElPrograma().FicheroLibroIVA2.Close();
}

// Besides filling OperacionesOrdenes, this writes two global hooks: the cash-payment response
// recorder in ElEstadoEnvio and the book readers in Lectores(). Each call overwrites them.
std::shared_ptr<DespachadorOrdenes> CrearDespachadorOrdenes() {
  OperacionesOrdenes o;
  o.configuracion = MostrarConfiguracion;
  o.importarEmitidas = vistas::ImportarEmitidas;
  o.cargarCobrosMetalico = cobrosmetalico::CargarCobrosMetalico;
  // Las respuestas de cobros en metálico (envío y baja) van a su almacén.
  envio::ElEstadoEnvio().GrabarRespuestaHaciendaCobrosMetalicoXML = cobrosmetalico::GrabarRespuestaHaciendaCobrosMetalicoXML;
  o.leerDatosLibro = vistas::Leer_Datos_Libro;
  // Lectores de los libros por rejilla que toma la carga del libro.
  vistas::LectoresLibros& lectores = vistas::Lectores();
  lectores.LeeOperacionesIntracomunitarias = otroslibros::LeeOperacionesIntracomunitarias;
  lectores.LeeCobrosCriterioCaja = otroslibros::LeeCobrosCriterioCaja;
  lectores.LeePagosCriterioCaja = otroslibros::LeePagosCriterioCaja;
  o.buscarEnPendientes = vistas::BuscarEnPendientes;
  o.mostrarBuscar = vistas::MostrarBuscar;
  o.detalleFacturaEmitida = vistas::DetalleFacturaEmitida;
  o.verDetallesFila = vistas::VerDetallesFila;
  o.informePeriodoSII = vistas::InformePeriodoSII;
  o.borrarPeriodoIdSIISeleccion = vistas::BorrarPeriodoIdSIISeleccion;
  o.quitarFilasError = vistas::QuitarFilasError;
  o.peticionSoporte = AbrirPeticionSoporte;
  // 133, opción 2, y el botón lateral 10: una ventana de conciliación nueva, modal.
  o.cambiosFra = [](FrmSII& v) {
    // A false result from AbrirCambiosFra is reported as not available.
    if (!conciliacion::AbrirCambiosFra(&TiposVentanaConfiguracion(), v.ModoComprobacionActivo))
      DespachadorOrdenes::NoDisponible("la conciliación del libro con la Agencia Tributaria");
  };
  // Ventana de consultas a la Agencia: la única de la ejecución, sin esperar a que se cierre.
  o.consultas = [](FrmSII&) { conciliacion::AbrirConsultas(); };
  // Tras cada envío se completan los asientos de dos lados, sea cual sea el libro.
  o.generarYEnviar = [](FrmSII& v) { GenerarYEnviar(v, vistas::CompletarAsientosDobles); };
  auto d = std::make_shared<DespachadorOrdenes>(o);
  // Set after construction because it is a public member, not part of OperacionesOrdenes.
  d->comprobacionPrevia48 = ComprobacionPreviaGenerar;
  return d;
}

}  // namespace ventana
