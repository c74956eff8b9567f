// Ventana de conciliación: carga, barra, teclas y la conciliación con la Agencia.
#include "reconciliation/CambiosFra.h"

#include "common/AvisoErrorComun.h"
#include "common/Configuracion.h"
#include "common/CrearObjeto.h"
#include "common/Programa.h"
#include "common/SeleccionesTiposImpuesto.h"
#include "hosttable/HostTable.h"
#include "hostutilities/HostUtilities.h"
#include "reconciliation/ConsultaConciliacion.h"
#include "reconciliation/CorreccionesConciliacion.h"
#include "reconciliation/ListadosConciliacion.h"
#include "shared/CrearDirectorio.h"
#include "submission/EstadoEnvio.h"
#include "ui/UiPort.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

using hosttable::Filtro;
using hosttable::HostTable;

namespace conciliacion {

const char* const kTituloCambiosFra = "Conciliación de Facturas";
const char* const kRotuloListView1 =
    "Documentos en Velmorix que no concilian con los documentos presentados en la Agencia Tributaria";
const char* const kRotuloListView2 =
    "Documentos presentados en la Agencia Tributaria que no se concilian con los documentos en Velmorix";

namespace {

constexpr const char* kTitulo = "Velmorix SII";
constexpr int kTeclaF12 = 123;
constexpr int kPrimerEjercicio = 2017;

MostrarCambiosFra& Mostrador() {
  static MostrarCambiosFra m;
  return m;
}

}  // namespace

CambiosFra::CambiosFra(ConfiguracionTipos* tipos, bool modoComprobacion, CrearObjetoLibreria crear)
    : tipos_(tipos),
      modoComprobacion_(modoComprobacion),
      crear_(crear ? std::move(crear) : CrearObjetoLibreria(CrearObjeto)),
      progresoAnterior_(ElPrograma().PictureProgreso) {}

CambiosFra::~CambiosFra() {
  // El indicador de esta ventana deja de existir con ella.
  Programa& p = ElPrograma();
  if (p.PictureProgreso == &Picture1) p.PictureProgreso = progresoAnterior_;
}

void CambiosFra::Repintar() {
  if (alRepintar) alRepintar();
  vb::DoEvents();
}

// ---------------------------------------------------------------- carga

void CambiosFra::Form_Load() {
  // 1. Barras; con "DepDesarrollo" la de conciliar lleva también la importación manual.
  Toolbar1[0] = {{17, "Marcar/Desmarcar todo"}, {76, "Ajustar periodo con lo que esta presentado en la Agencia Tributaria"}};
  if (UtilidadesHost().GetSetting("DepDesarrollo", "", "0", "SII") == "1")
    Toolbar1[1] = {{90, "Conciliar"}, {25, "Imprimir resultado"}, {13, "Importar Manualmente"}};
  else
    Toolbar1[1] = {{90, "Conciliar"}, {25, "Imprimir Resultado"}};
  // 2-4.
  relojDeArena = false;
  Tipo = 0;
  // 5. Listas: periodo (el mes en curso), libro y ejercicio (el año en curso).
  const vb::Fecha hoy = vb::Date();
  for (auto& c : Combo1) c.Vaciar();
  for (int m = 1; m <= 12; ++m) Combo1[1].Anadir(vb::FormatoNumero(m, "00"));
  Combo1[1].Elegir(hoy.Mes() - 1);
  Combo1[0].Anadir("Emitidas");
  Combo1[0].Anadir("Recibidas");
  Combo1[0].Elegir(0);
  for (int a = kPrimerEjercicio; a <= hoy.Anio(); ++a) Combo1[2].Anadir(std::to_string(a));
  Combo1[2].Elegir(hoy.Anio() - kPrimerEjercicio);
  // 7. Los tipos del anfitrión, una vez por ejecución (la lectura del libro los necesita).
  if (tipos_) CargarTiposImpuesto(*tipos_);
}

std::vector<double> CambiosFra::AnchosListView1(double W) {
  std::vector<double> a = {0.04 * W, 0.08 * W, 0.1 * W, 0.2 * W, 0.1 * W, 0.2 * W};
  double resto = W;
  for (double x : a) resto -= x;
  a.push_back(resto);
  a.push_back(0);  // IDSSI, oculta
  return a;
}

std::vector<double> CambiosFra::AnchosListView2(double W) {
  std::vector<double> a = {0.04 * W, 0.08 * W, 0.3 * W, 0.1 * W, 0.2 * W};
  // Como en la ventana original: a la última se le restan las cuatro primeras y 1250 twips.
  a.push_back(W - a[0] - a[1] - a[2] - a[3] - 1250);
  return a;
}

namespace {
std::string LetrasDe(const std::string& libro) {
  const bool emitidas = vb::UCase(vb::Trim(libro)) == "EMITIDAS";
  return ParametrosLibroConciliacion(emitidas, ElPrograma().RegimenSeleccionado, "").LetrasBuscadas;
}
}  // namespace

std::string CambiosFra::LetrasLibro() const { return LetrasDe(Combo1[0].texto); }

// ---------------------------------------------------------------- barra

void CambiosFra::Toolbar1_ButtonClick(int, int16_t Button) {
  Programa& p = ElPrograma();
  vb::PasoAPaso paso([](int) { AvisarErrorServicioComun(); });

  // 1-2. Incorrectos del libro y periodo: se pregunta antes de seguir. La tabla guarda el libro en
  // mayúsculas y la lista lo muestra en minúsculas: el filtro compara sin distinguirlas.
  long n = 0;
  paso(1, [&] {
    HostTable t;
    if (!t.Open(envio::RutaTablaEstado(), "")) return;  // sin tabla no hay incorrectos
    t.SetFilter(Filtro::Campo(envio::kLibroRegistro)
                    .Igual(Combo1[0].texto)
                    .Y(Filtro::Campo(envio::kPeriodo).Igual(Combo1[1].texto))
                    .Y(Filtro::Campo(envio::kEstado).Igual("INCORRECTO")));
    t.MoveFirst();
    n = t.RecordCount();
    t.Close();
  });
  if (n > 0 &&
      ui::MsgBox("Hay " + std::to_string(n) +
                     " registros como incorrectos en este periodo y libro que puede consultar en la penstaña "
                     "principal de 'Incorrecto'." +
                     vb::vbCrLf + vb::vbCrLf +
                     "Esto puede hacer que lo que tenga en el informe de acumulados de Velmorix no coincidan con los "
                     "acumulados de lo presentado en hacienda. " +
                     vb::vbCrLf + vb::vbCrLf + "¿Deasea continuar con la conciliación?",
                 ui::vbYesNo + ui::vbInformation, kTitulo) != ui::vbYes)
    return;

  // 3. Una consulta nueva cuyo avance se pinta en el rótulo y el indicador.
  paso(3, [&] {
    progreso_.Cancelar();
    Respxml_1 = crear_("VxSIIGCol.SiiConsultas");
    progreso_ = Respxml_1->Conectar("Progress", [this](vb::Argumentos& a) {
      Conciliando = Respxml_1_progress(a.empty() ? 0 : static_cast<int32_t>(vb::CLng(a[0])));
      if (alRepintar) alRepintar();
    });
  });

  // 4. La acción del botón.
  switch (Button) {
    case 90:
    case 13:
      Reconciliar(Button);
      break;
    case 25:
      paso(25, [&] { ImprimirResultado(ListView1, ListView2); });
      break;
    case 17:
      for (size_t i = 0; i < ListView1.marcadas.size(); ++i) ListView1.marcadas[i] = !ListView1.marcadas[i];
      break;
    case 76:
      paso(76, [&] {
        p.PictureProgreso = &Picture1;
        AjustarPeriodos(ListView2, LetrasDe(libroConciliado_));
      });
      break;
    default:
      break;
  }
}

void CambiosFra::FalloConsulta() {
  GaugeBas_Dibujar(0);
  relojDeArena = false;
  ui::MsgBox("Ha ocurrido un error al consultar el fichero de Hacienda, intentelo de nuevo", ui::vbCritical, kTitulo);
  Conciliando.clear();
}

void CambiosFra::Reconciliar(int16_t boton) {
  Programa& p = ElPrograma();
  vb::PasoAPaso paso([](int) { AvisarErrorServicioComun(); });
  // R1-R3.
  ListView1.filas.clear();
  ListView1.marcadas.clear();
  ListView2.filas.clear();
  ListView2.marcadas.clear();
  libroConciliado_ = Combo1[0].texto;
  const std::string periodo = Combo1[1].texto;
  const std::string ejercicio = Combo1[2].texto;
  RutaRespuesta.clear();
  paso(3, [&] { CrearDirectorio(p.CarpetaSII + "Conciliacion/" + ejercicio + "/" + periodo + "/"); });
  p.PictureProgreso = &Picture1;
  GaugeBas_Dibujar(-1);

  if (boton == 90) {
    // R4. La consulta se escribe y se envía. Sin mensaje nuevo no se envía nada (ni un nombre
    // provisional ni el mensaje de otra orden).
    relojDeArena = true;
    bool escrita = false;
    paso(4, [&] {
      escrita = Consultar_Hacienda({Combo1[0].texto, Text1[1], Text1[2], Text1[0]}, periodo, ejercicio, crear_);
    });
    if (!escrita) return FalloConsulta();
    Conciliando = "Esperando el Fichero de Respuesta de la Agencia Tributaria";
    Repintar();
    paso(5, [&] { Enviar_Xml(static_cast<int16_t>(Combo1[0].indice), true, false); });
  } else {
    // R4'. Un fichero de respuesta elegido por el usuario; nada se envía.
    std::string ruta;
    paso(4, [&] { ruta = UtilidadesHost().PromptValue(Combo1[0].texto, 27, 99, "", "", 0); });
    p.RutaXmlGenerado = ruta;
    if (vb::Trim(ruta).empty()) return FalloConsulta();
    RutaRespuesta = ruta;
  }
  if (vb::UCase(vb::Right(RutaRespuesta, 3)) != "XML") return FalloConsulta();

  // R5-R6. El libro del periodo y la respuesta de la Agencia conciliada con él.
  const std::string libro = vb::UCase(vb::Trim(Combo1[0].texto));
  const std::string periodo2 = vb::FormatoNumero(vb::Val(periodo), "00");
  std::string informe;
  if (libro == "EMITIDAS" || libro == "RECIBIDAS") {
    const bool emitidas = libro == "EMITIDAS";
    if (!emitidas)
      paso(61, [&] {
        // Mismo indicador que los lectores del libro: true es el modo de fecha de grabación.
        p.FechaGrabacionActiva = vb::Val(LeerConfiguracion("Fechapresentacion", p.NifEmpresa, "3", "SII")) == 4;
      });
    const ParametrosLibro parametros = ParametrosLibroConciliacion(emitidas, p.RegimenSeleccionado, periodo2);
    Conciliando = "Recopilando datos del Libro de IVA/IGIC";
    Repintar();
    // Una lectura que se paró en un tipo en blanco ya lo ha dicho; la conciliación sigue con lo
    // leído y la librería vacía su colección al acabar el informe.
    paso(52, [&] { CrearCollecionLibroIva(parametros, tipos_, crear_); });
    Conciliando = "Conciliando datos del Libro de IVA/IGIC con la Agencia Tributaria";
    Repintar();
    paso(53, [&] {
      if (!Respxml_1) vb::Raise(vb::errObjetoNoEstablecido);
      informe = Respxml_1
                    ->Invocar("Leer_xml_Respuesta_maximo_facturas",
                              {vb::Variant(RutaRespuesta), vb::Variant(periodo), vb::Variant(ejercicio),
                               vb::Variant(p.NifEmpresa), vb::Variant(p.NombreFiscalEmpresa),
                               vb::Variant(std::string(emitidas ? "0" : "1")), vb::Variant(false),
                               vb::Variant(parametros.ConcatenarFraNIF)})
                    .ComoTexto();
    });
  }
  // R7. Las dos listas y lo presentado que falta en la tabla de estado.
  Conciliando = "Revisando Incidencias";
  paso(71, [&] { DesglosarIncidencias(informe, ListView1, ListView2); });
  Conciliando = "Conciliando Libro de impuestos con datos SII buscando incongruencias";
  paso(72, [&] { CrearcoleccionVXSII(libro); });
  paso(73, [&] { CompararColeccionIVA01yVXSII(ListView1); });
  // R8.
  p.ColeccionIVA01.reset();
  p.ColeccionVXSII.reset();
  GaugeBas_Dibujar(0);
  relojDeArena = false;
  // Las listas se ven llenas detrás del aviso, no al cerrarlo.
  Repintar();
  ui::MsgBox("Conciliación finalizada", ui::vbInformation, kTitulo);
  // R9. El momento de la última conciliación de este libro y periodo.
  paso(9, [&] {
    GrabarConfiguracion(vb::UCase(Combo1[0].texto), vb::Variant(vb::Now()).ComoTexto(),
                        p.NifEmpresa + "\\Conciliacion\\" + periodo2 + "\\", "SII", "1", "1");
  });
  // R10.
  Conciliando.clear();
}

void CambiosFra::Enviar_Xml(int16_t TIPOENVIO, bool, bool) {
  envio::EstadoEnvio& e = envio::ElEstadoEnvio();
  if (modoComprobacion_) ui::MsgBox("48.06.01.00", ui::vbOKOnly, "VelmorixSII");
  if (!e.SiiUtilCompartido) e.SiiUtilCompartido = crear_("VxSIIGCol.SiiUtil");
  RutaRespuesta = e.SiiUtilCompartido
                      ->Invocar("Enviar_SII", {vb::Variant(ElPrograma().RutaXmlGenerado), vb::Variant(TIPOENVIO)})
                      .ComoTexto();
}

// ---------------------------------------------------------------- teclas y botones

void CambiosFra::Form_KeyDown(int KeyCode, int Shift) {
  if (KeyCode == kTeclaF12 && Shift == 0) Toolbar1_ButtonClick(1, 13);
}

void CambiosFra::Command1_Click(int Index) {
  if (Index == 1) {
    cerrada = true;
    return;
  }
  if (Index != 0) return;
  vb::PasoAPaso paso([](int) { AvisarErrorServicioComun(); });
  paso(1, [&] { preparardoc(ListView1, vb::UCase(vb::Trim(libroConciliado_))); });
}

void CambiosFra::Command2_Click() { Text1[1] = UtilidadesHost().PickDate(""); }

void CambiosFra::Text1_KeyPress(int Index, CajaConMascara& caja, int& KeyAscii) {
  if (Index != 1) return;
  UtilidadesHost().FilterKey(caja, 8, mascaraFecha, KeyAscii);
}

// ---------------------------------------------------------------- apertura

void InstalarVentanaConciliacion(MostrarCambiosFra mostrar) { Mostrador() = std::move(mostrar); }

bool AbrirCambiosFra(ConfiguracionTipos* tipos, bool modoComprobacion) {
  if (!Mostrador()) return false;
  CambiosFra ventana(tipos, modoComprobacion);
  vb::PasoAPaso paso([](int) { AvisarErrorServicioComun(); });
  if (!paso(1, [&] { ventana.Form_Load(); })) return true;
  Mostrador()(ventana);
  return true;
}

}  // namespace conciliacion
