// La ventana principal sin toolkit (ver FrmSII.h): arranque, activación, cierre, selectores,
// pestañas y libro, barra de botones, columnas, rejilla, botones laterales y menú de la rejilla.
#include "mainwindow/FrmSII.h"

#include <algorithm>

#include "shared/LogControl.h"
#include "common/CarpetasSII.h"
#include "common/Configuracion.h"
#include "common/DatosGlobales.h"
#include "common/DescripcionesSII.h"
#include "common/Documentos.h"
#include "common/IdentidadEquipo.h"
#include "common/Programa.h"
#include "common/RegistroLibreria.h"
#include "hosttable/Filtro.h"
#include "hosttable/HostTable.h"
#include "hostutilities/HostUtilities.h"
#include "mainwindow/ColumnasRejilla.h"
#include "mainwindow/DeclaracionVeriFactu.h"
#include "submission/ImportarRespuesta.h"
#include "submission/RevisionRespuestas.h"
#include "ui/Formularios.h"
#include "ui/Teclado.h"
#include "ui/UiPort.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace ventana {

// Tab captions indexed by the value kept in pestana. SSTab1_Click builds the status text from them
// and ReSize copies them back into rotulosPestanas, so index 0 must stay the pending tab and index
// 5 the last one.
const char* const kPestanas[6] = {"Pendientes", "Correcto", "Incorrecto", "Aceptado con Errores", "Anulado", "Todas"};
// Books in the order they are loaded into Libroregistro. Code tests Libroregistro.indice by
// position (0 Emitidas, 1 Recibidas, 4 cash collections), so reordering changes which book
// CabeceraFecha and ReSize treat specially.
const char* const kLibros[9] = {"Emitidas",
                                "Recibidas",
                                "B. de Inversión (No Disponible)",
                                "Det. Op. Intracomun.",
                                "Cobros en Metalico",
                                "Cobros Criterio Caja",
                                "Pagos Criterio Caja",
                                "Op. de Seguros (No Disponible)",
                                "Ag. Viajes (No Disponible)"};
// Loaded into cbcomunicacion in Form_Load, which selects the first entry by default.
const char* const kComunicaciones[5] = {
    "A0 Alta de facturas/registros", "A1 Modificación de facturas/registros (errores registrales)",
    "A4 Modificación factura Régimen de Viajeros", "A5 Alta de las devoluciones del IVA de viajeros",
    "A6 Modificacion de las devoluciones del IVA de viajeros"};

// Opened by AbrirDocumento when side entry 13 is clicked.
const char* const kWebPrograma = "https://www.velmorix.es";

namespace {

constexpr const char* kTitulo = "Velmorix SII";
// AtenderEvento turns standard exceptions and unknown throws into this number, so InformarError
// can report them like numbered errors.
constexpr long kErrorInterno = 51;  // el "Error interno" de VB: lo que no es un error numerado
// Tabs 1, 4 and 5 show already submitted records. They get the submitted column set and the
// consultation toolbar with a month selector, and Form_QueryUnload does not save their column
// widths.
bool EsPestanaPresentados(int t) { return t == 1 || t == 4 || t == 5; }

// Two-digit year, so 9 March 2025 becomes "09/03/25"; every value written into the period fields
// Text1 goes through here.
std::string FechaCorta(vb::Fecha f) { return vb::FormatoFecha(f, "dd/mm/yy"); }

// La ventana tal como está, para los almacenes y lectores que la leen mientras trabajan.
class LecturaFrmSII : public LecturaVentana {
public:
  // Holds references, not copies, so it always reads the live window state; it must not outlive
  // the FrmSII, and the destructor unregisters it. panel1 is the window's panel[0].
  explicit LecturaFrmSII(FrmSII& v, std::string& panel1) : v_(v), panel1_(panel1) {}
  int IndiceLibro() const override { return v_.Libroregistro.indice; }
  std::string TextoLibro() const override { return v_.Libroregistro.texto; }
  std::string TextoComunicacion() const override { return v_.cbcomunicacion.texto; }
  int Pestana() const override { return v_.pestana; }
  std::string InicioPeriodo() const override { return v_.Text1[0]; }
  std::string FinPeriodo() const override { return v_.Text1[1]; }
  long Filas() const override { return v_.FX1.Rows(); }
  // Out-of-range rows or columns give empty text instead of reaching the grid, so readers may
  // probe past the last row or column.
  std::string Celda(long fila, int columna) const override {
    if (fila < 0 || fila >= v_.FX1.Rows() || columna < 0 || columna >= v_.FX1.Cols()) return "";
    return v_.FX1.TextMatrix(static_cast<int>(fila), columna);
  }
  // El texto se pinta en el acto: el último ("Correcto 12/12") lo deja el almacén justo antes de
  // abrir el listado o una caja, sin otro repintado del progreso que lo lleve a la barra.
  void TextoEstado(const std::string& texto) override {
    // panel[0] is changed directly here; RecogerTextoEstado later notices the change by comparing
    // it with the last text it saw.
    panel1_ = texto;
    v_.Picture1.Repintar();
  }
  const ConfiguracionTipos* TiposConfiguracion() const override { return &TiposVentanaConfiguracion(); }

private:
  FrmSII& v_;
  std::string& panel1_;
};

}  // namespace

namespace {
// A function-local static, so one completer set by CompletarPuertosCon is applied by every FrmSII
// constructed afterwards; it stays empty until that call.
std::function<void(PuertosFrmSII&)>& Completar() {
  static std::function<void(PuertosFrmSII&)> f;
  return f;
}

}  // namespace

// Only the FrmSII constructor reads the completer, so this must be called before a window is built
// to have any effect on it.
void CompletarPuertosCon(std::function<void(PuertosFrmSII&)> completar) { Completar() = std::move(completar); }

// apertura and libreria get defaults before the completer runs, so it can use or replace them. The
// remaining ports get fallbacks only when the completer left them empty.
FrmSII::FrmSII(PuertosFrmSII puertos) : puertos_(std::move(puertos)) {
  if (!puertos_.apertura) puertos_.apertura = std::make_shared<AperturaAnfitrion>();
  if (!puertos_.libreria) puertos_.libreria = std::make_shared<LibreriaRegistrada>();
  if (Completar()) Completar()(puertos_);
  // Sin las capas de encima, la ventana dice que la carga y las órdenes no están disponibles.
  if (!puertos_.carga) puertos_.carga = std::make_shared<CargaNoDisponible>();
  if (!puertos_.ordenes) puertos_.ordenes = std::make_shared<OrdenesNoDisponibles>();
  if (!puertos_.actualizaciones) puertos_.actualizaciones = ConsultaPorHttps();
  if (!puertos_.bloqueoNumerico) puertos_.bloqueoNumerico = [] { return ui::EstadoBloqueoNumerico(); };
  for (int i = 0; i < 6; ++i) rotulosPestanas[static_cast<size_t>(i)] = kPestanas[i];
  LbCab = {"Comunicación", "Regimen", "Libro Registro", "Certificado", "Desde Fecha", "Hasta Fecha", "Periodo"};
  SoloUnRegimen.elementos = {"IVA", "IGIC"};
  Cbmeses.visible = false;
  menuLateralHabilitado.fill(true);
  botonesHabilitados.fill(true);
  // Same width string that the comboWidth default of Disposicion records as 4000.1.
  Toolbar1.ComboWidth("4000,1000");
  FX1.Cols(kColumnasPresentados);
  // The reader is registered as the open window at construction, so stores can already report
  // status through panel[0] before Form_Load runs.
  lectura_ = std::make_unique<LecturaFrmSII>(*this, panel[0]);
  PonerVentanaAbierta(lectura_.get());
}

FrmSII::~FrmSII() {
  // Unregistered first, while the members the reader points to are still alive.
  QuitarVentanaAbierta(lectura_.get());
  // El indicador de progreso del programa deja de ser el de esta ventana.
  if (ElPrograma().PictureProgreso == &Picture1) ElPrograma().PictureProgreso = nullptr;
}

// In automatic mode the error is appended to the run log as label, tab, number and description.
// Otherwise a critical box shows the number, the description and, with conSource, the source. Err
// is cleared in both cases, so the next handler starts with no pending error.
void FrmSII::InformarError(const std::string& etiqueta, bool conSource) {
  const vb::ErrObjeto& e = vb::Err();
  if (ElPrograma().ModoAutomatico) {
    ElPrograma().RegistroEjecucion.Append(etiqueta + "\t" + std::to_string(e.Number) + ". " + e.Description + "\r\n");
  } else {
    std::string texto = std::to_string(e.Number) + "\r\n\r\n" + e.Description;
    if (conSource) texto += "\r\n\r\n" + e.Source;
    ui::MsgBox(texto, ui::vbCritical, kTitulo);
  }
  vb::Err().Clear();
}

// Returns true only when f finished. A VbError keeps its number; any other std::exception or
// unknown throw is recorded as error 51 before being logged and reported.
bool FrmSII::AtenderEvento(const std::string& procedimiento, const std::function<void()>& f) {
  try {
    f();
    return true;
  } catch (const vb::VbError& e) {
    vb::Err().Desde(e);
  } catch (const std::exception& e) {
    vb::Err().Desde(vb::VbError(kErrorInterno, e.what()));
  } catch (...) {
    vb::Err().Desde(vb::VbError(kErrorInterno, "Error desconocido"));
  }
  // Nadie lo atendió antes: queda registrado y dicho, y la ventana vuelve a aceptar órdenes.
  Programa& p = ElPrograma();
  LogControl_RegistrarError("app.main_form.event.failed", "ui", "FrmSII", procedimiento, "handle-window-event", 0,
                            std::string("automatico=") + (p.ModoAutomatico ? "true" : "false") +
                                "; regimen_impositivo=" + std::to_string(p.RegimenSeleccionado));
  InformarError("Formulario Principal " + procedimiento);
  // Undoes the busy and disabled state a failed handler may have left, so the window is not stuck
  // with a disabled toolbar, tabs or buttons.
  esperando = false;
  Toolbar1.habilitada = true;
  pestanasHabilitadas = true;
  Habilitabotones();
  return false;
}

// Only the Recibidas book (index 1) can change the header. When the company's Fechapresentacion
// setting (default "3") is 4 it reads "Fecha Reg.", otherwise "Fecha As.".
std::string FrmSII::CabeceraFecha() {
  if (Libroregistro.indice != 1) return "Fecha As.";
  const std::string v = LeerConfiguracion("Fechapresentacion", ElPrograma().NifEmpresa, "3", "SII");
  return vb::Val(vb::Trim(v)) == 4 ? "Fecha Reg." : "Fecha As.";
}

// ---------------------------------------------------------------- arranque

void FrmSII::Form_Load(const std::string& lineaOrdenes) {
  Programa& p = ElPrograma();
  HostUtilities& u = UtilidadesHost();
  // Each numbered step runs through paso, and its failure handler receives that step number as
  // linea. It logs it, shows number, description, step and source unless in automatic mode, and
  // clears Err. Several calls share a number (21, 22), so the number identifies a group of steps.
  vb::PasoAPaso paso([&](int linea) {
    const vb::ErrObjeto e = vb::Err();
    LogControl_RegistrarError("app.main_form.load.failed", "startup", "FrmSII", "Form_Load", "initialize-main-form",
                              linea,
                              std::string("automatico=") + (p.ModoAutomatico ? "true" : "false") +
                                  "; regimen_impositivo=" + std::to_string(p.RegimenSeleccionado));
    if (!p.ModoAutomatico)
      ui::MsgBox(std::to_string(e.Number) + "\r\n\r\n" + e.Description + "\r\n" + std::to_string(linea) + "\r\n" +
                     e.Source,
                 ui::vbCritical, kTitulo);
    vb::Err().Clear();
  });

  // 1. Conmutador de desarrollo.
  paso(1, [&] {
    // Val of an empty or missing setting is 0, so only a nonzero Desarrollo value selects the
    // development caption.
    const double z = vb::Val(u.GetSetting("Zuvek", "Desarrollo", "", "SII"));
    CmdColecciones = z == 0 ? "Usuarios" : "Zuvek T.";
  });
  // 2. Meses.
  paso(2, [&] {
    // While CargandoDatos is true, Cbmeses_Click and SoloUnRegimen_Click return at once, so
    // filling the list triggers no reload.
    p.CargandoDatos = true;
    Cbmeses.visible = false;
    Cbmeses.Vaciar();
    for (int m = 1; m <= 12; ++m) Cbmeses.Anadir(vb::FormatoNumero(m, "00"));
    // The index is month minus one: in March index 2, "03", is selected.
    Cbmeses.Elegir(vb::Date().Mes() - 1);
    p.CargandoDatos = false;
  });
  // 3. Actualización: con un Sí se lanza el actualizador y se acaba.
  bool actualizar = false;
  paso(3, [&] { actualizar = CompruebaActualizacion(puertos_.actualizaciones); });
  if (actualizar) {
    paso(3, [&] { Toolbar1_ButtonClick(92); });
    // terminar is skipped when order 92 already closed the window, so it is called at most once
    // from here.
    if (!cerrado && puertos_.terminar) puertos_.terminar();
    cerrado = true;
    return;
  }
  paso(4, [&] { p.CargandoDatos = true; });
  // Only the command line "AUTOMATICO", in any case and with surrounding spaces trimmed, turns on
  // unattended mode.
  paso(5, [&] { p.ModoAutomatico = vb::UCase(vb::Trim(lineaOrdenes)) == "AUTOMATICO"; });
  paso(6, [&] {
    // The size at load, rounded half to even (100.5 gives 100, 101.5 gives 102), is the base that
    // Redisponer scales from on later resizes.
    AnchoInicial = static_cast<int16_t>(RedondeoPar(anchoVentana));
    AltoInicial = static_cast<int16_t>(RedondeoPar(altoVentana));
  });
  paso(7, [&] {
    pestana = 0;
    AUTOMATICOL.clear();
  });
  paso(8, [&] {
    if (u.GetSetting("ModoComprobacion", "", "0", "") == "1") ui::MsgBox("Registro dll", ui::vbOKOnly, "VelmorixSII");
  });
  paso(9, [&] { ClasesTipoEspeciales = "|I|II|IE|P|PI|PS|"; });
  paso(10, [&] {
    // Never active in automatic mode, because its message boxes would wait for a user.
    ModoComprobacionActivo = !p.ModoAutomatico && vb::Val(u.GetSetting("ModoComprobacion", "", "0", "")) == 1;
    if (ModoComprobacionActivo) ui::MsgBox("0", ui::vbOKOnly, "VelmorixSII");
  });
  paso(11, [&] { AñadeToolbar(false, 0); });
  paso(12, [&] { apertura = puertos_.apertura->LecturaInicialVelmorix(); });
  // Contraseña cancelada u otra copia abierta: el programa acaba aquí.
  if (apertura == ResultadoApertura::Terminar) {
    cerrado = true;
    if (puertos_.terminar) puertos_.terminar();
    return;
  }
  paso(13, [&] {
    // El registro aquí no muestra nada ni hace esperar: también en la ejecución desatendida, que en
    // una instalación nueva no podría crear ningún objeto de la librería sin él.
    RegistrarDLL("VxSIIGCol");
    if (ModoComprobacionActivo) ui::MsgBox("1", ui::vbOKOnly, "VelmorixSII");
  });
  paso(14, [&] {
    // Foral territories get regime 3, companies not under IVA get 2 (the IGIC value used by
    // SoloUnRegimen_Click), and all others get 1. The submission URLs are then loaded for that
    // regime.
    if (p.EsForal31 || p.EsForal20) p.RegimenSeleccionado = 3;
    else if (!p.EsEmpresaIVA) p.RegimenSeleccionado = 2;
    else p.RegimenSeleccionado = 1;
    puertos_.libreria->CargarUrlsEnvio(p.RegimenSeleccionado);
  });
  paso(15, [&] {
    if (p.EsEstablecimientoPermanente) {
      SoloUnRegimen.visible = true;
      disposicion["SoloUnRegimen"].visible = true;
      disposicion["LbCab(1)"].visible = true;
      // The list is {"IVA","IGIC"}, so regime 2 selects index 1.
      SoloUnRegimen.Elegir(p.RegimenSeleccionado == 2 ? 1 : 0);
    } else {
      SoloUnRegimen.visible = false;
      disposicion["SoloUnRegimen"].visible = false;
      disposicion["LbCab(1)"].visible = false;
    }
  });
  paso(16, [&] {
    const double a = vb::Val(LeerConfiguracion("Cantidad Facturas", "", "", "SII"));
    const double b = vb::Val(LeerConfiguracion("Cantidad Facturas", "SII", "", ""));
    // If either stored location exceeds MaximoSistema, only the first location is rewritten with
    // the cap. MaximoSistema is whatever it holds at this point; Configura_Flex sets it to 7800.
    if (a > p.MaximoSistema || b > p.MaximoSistema)
      GrabarConfiguracion("Cantidad Facturas", std::to_string(p.MaximoSistema), "", "SII");
  });
  // The destructor clears this pointer only while it still refers to this window's Picture1.
  paso(17, [&] { p.PictureProgreso = &Picture1; });
  paso(18, [&] {
    cbcomunicacion.Vaciar();
    for (const char* c : kComunicaciones) cbcomunicacion.Anadir(c);
    cbcomunicacion.Elegir(0);
  });
  // Indexed by tab and by the option picked in modificar_Estado: option 1 writes "CORRECTO" and
  // option 2 writes "INCORRECTO".
  paso(19, [&] { EstadosPestanas = {"", "CORRECTO", "INCORRECTO", "ACEPTADOCONERRORES", "ANULADO", "", ""}; });
  paso(20, [&] { PeriodoPorDefecto(); });
  paso(21, [&] {
    Libroregistro.Vaciar();
    for (const char* l : kLibros) Libroregistro.Anadir(l);
  });
  paso(21, [&] { CargarCertificados(); });
  // Runs after the book list and certificates are filled, because choosing Emitidas immediately
  // loads the grid through Libroregistro_Click.
  paso(21, [&] { ElegirLibro(0); });
  paso(22, [&] {
    const vb::Fecha ahora = vb::Now();
    // Panels are status, date, time, NUM and caps lock. Form_Activate replaces panel 4 with the
    // program version, and PanelesReloj refreshes panels 1 to 3.
    panel = {"", vb::FormatoFecha(ahora, "dd/mm/yyyy"), vb::FormatoFecha(ahora, "hh:nn"), "NUM", "MAYÚS"};
  });
  paso(22, [&] { CargarDescripcionesSII(); });
  paso(22, [&] { p.CargandoDatos = false; });
  paso(23, [&] {
    CmdImportarRespVisible = false;
    TbUtilidadesVisible = vb::Val(u.GetSetting("MODOCOMPROBACION", "", "", "")) == 1;
    disposicion["TbUtilidades"].visible = TbUtilidadesVisible;
  });
  paso(24, [&] { IdentificacionEquipo(); });
  paso(25, [&] {
    // Hides headers 0, 2 and 3. Header 1 was set in step 15 by whether the company is a permanent
    // establishment.
    for (int i : {0, 2, 3}) disposicion[Clave("LbCab", i)].visible = false;
  });
  paso(26, [&] {
    ImageCompVisible = u.GetSetting("DepDesarrollo", "", "0", "SII") == "1";
    disposicion["ImageComp"].visible = ImageCompVisible;
    // El conmutador de desarrollo, a la vista en modo desarrollo o cuando ya está puesto (así se
    // ve que el lector no es el habitual y se puede volver a él).
    CmdColeccionesVisible = ImageCompVisible || vb::Val(u.GetSetting("Zuvek", "Desarrollo", "", "SII")) != 0;
    disposicion["CmdColecciones"].visible = CmdColeccionesVisible;
  });
}

// Within the company's fiscal year the period is the last eight days up to today, clipped to 1
// January: on 5 January it is 01/01 to 05/01, on 20 March it is 12/03 to 20/03. In any other year
// it is 22 to 31 December of the fiscal year.
void FrmSII::PeriodoPorDefecto() {
  const vb::Fecha hoy = vb::Date();
  const int ejercicio = static_cast<int>(vb::Val(ElPrograma().EjercicioEmpresa));
  if (hoy.Anio() == ejercicio) {
    if (hoy.Mes() == 1 && hoy.Dia() < 9) {
      Text1[0] = FechaCorta(vb::Fecha::Desde(hoy.Anio(), 1, 1));
    } else {
      Text1[0] = FechaCorta(vb::DateAdd("d", -8, hoy));
    }
    Text1[1] = FechaCorta(hoy);
  } else {
    Text1[0] = FechaCorta(vb::Fecha::Desde(ejercicio, 12, 22));
    Text1[1] = FechaCorta(vb::Fecha::Desde(ejercicio, 12, 31));
  }
}

void FrmSII::CargarCertificados() {
  // Both certificate lists are rebuilt and always start with kSinCertificado.
  Lista& combo = Toolbar1.combo[0];
  combo.Vaciar();
  combo.Anadir(kSinCertificado);
  Cbcertificados.Vaciar();
  Cbcertificados.Anadir(kSinCertificado);
  std::string lista;
  try {
    lista = puertos_.libreria->LeerCertificados("My", 2);
  } catch (const vb::VbError& e) {
    // Un almacén que falla deja sólo "Sin Certificado".
    vb::Err().Desde(e);
    InformarError("Formulario Principal");
  }
  // The loop stops before the last piece: "A\r\nB\r\n" splits into A, B and "", and only A and B
  // are added. Blank names are skipped.
  std::vector<std::string> piezas = vb::Split(lista, "\r\n");
  for (size_t i = 0; i + 1 < piezas.size(); ++i) {
    const std::string c = vb::Trim(piezas[i]);
    if (c.empty()) continue;
    combo.Anadir(c);
    Cbcertificados.Anadir(c);
  }
  // The saved certificate for the company NIF becomes active even when it is not in the list; in
  // that case both lists get index -1.
  combo.texto = LeerConfiguracion("Certificado", ElPrograma().NifEmpresa, kSinCertificado, "SII");
  puertos_.libreria->CertificadoActivo(combo.texto);
  Cbcertificados.texto = combo.texto;
  auto it = std::find(Cbcertificados.elementos.begin(), Cbcertificados.elementos.end(), combo.texto);
  Cbcertificados.indice = it == Cbcertificados.elementos.end() ? -1 : static_cast<int>(it - Cbcertificados.elementos.begin());
  combo.indice = Cbcertificados.indice;
  puertos_.libreria->RutaSii("");
}

void FrmSII::Form_Activate() {
  Programa& p = ElPrograma();
  // La activación pasa por alto sus errores y sigue.
  auto seguir = [](const std::function<void()>& f) {
    try {
      f();
    } catch (const vb::VbError& e) {
      vb::Err().Desde(e);
    }
  };
  seguir([&] { panel[4] = VersionPrograma(); });
  // An automatic run covers the whole current year by two-digit year, e.g. 01/01/25 to 31/12/25.
  // When the run returns normally activation stops here; if it throws a VbError, the normal layout
  // below still runs.
  if (p.ModoAutomatico) {
    bool terminada = false;
    seguir([&] {
      p.ModoAutomatico = true;
      ventanaHabilitada = false;
      const std::string aa = vb::FormatoFecha(vb::Date(), "yy");
      Text1[0] = "01/01/" + aa;
      Text1[1] = "31/12/" + aa;
      if (puertos_.ejecucionAutomatica) puertos_.ejecucionAutomatica(*this);
      terminada = true;
    });
    if (terminada) return;
  }
  seguir([&] {
    for (int i = 0; i <= 13; ++i) {
      // Puts each of the 14 highlighted side images exactly over its plain image, so switching
      // visibility in MarcarMenuLateral swaps them in place.
      disposicion[Clave("ImageOn", i)].izquierda = disposicion[Clave("ImageOff", i)].izquierda;
      disposicion[Clave("ImageOn", i)].arriba = disposicion[Clave("ImageOff", i)].arriba;
    }
  });
  seguir([&] { disposicion["FX1"].izquierda = disposicion["ImageBtn(0)"].izquierda; });
  // Selects side entry 0, which highlights it, switches to tab 0 and lays out its buttons.
  seguir([&] { ImageOff_Click(0); });
  seguir([&] { CrearCarpetasSII(std::to_string(vb::Date().Anio())); });
}

void FrmSII::Form_QueryUnload() {
  try {
    if (!EsPestanaPresentados(pestana)) {
      std::string anchos;
      // Widths are saved as "w|w|...|" with a trailing bar, one per column; this is done only for
      // working tabs.
      for (int c = 0; c < FX1.Cols(); ++c) anchos += std::to_string(FX1.ColWidth(c)) + "|";
      GrabarConfiguracion("FlexWidth", anchos, "", "SII", "", "1");
    }
  } catch (const vb::VbError& e) {
    vb::Err().Desde(e);
    InformarError("Formulario Principal");
  }
  // Se cierran los datos globales que abrió el programa, también si falló lo anterior.
  CerrarDatosGlobales();
  cerrado = true;
  if (puertos_.terminar) puertos_.terminar();
}

void FrmSII::CmdColecciones_Click() {
  HostUtilities& u = UtilidadesHost();
  try {
    // El conmutador cambia el lector de las facturas recibidas de todo el programa: no se cambia
    // sin decir qué cambia y sin un Sí.
    const bool encender = vb::Val(u.GetSetting("Zuvek", "Desarrollo", "", "SII")) != 1;
    const std::string pregunta =
        encender ? "Las facturas recibidas se leerán con el lector de desarrollo (por colecciones) en lugar del "
                   "habitual.\r\n\r\n¿Desea cambiar de lector?"
                 : "Las facturas recibidas se volverán a leer con el lector habitual.\r\n\r\n¿Desea cambiar de lector?";
    if (ui::MsgBox(pregunta, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, kTitulo) != ui::vbYes) return;
    if (encender) {
      u.SaveSetting("Zuvek", "1", "Desarrollo", "SII");
      CmdColecciones = "Zuvek T.";
    } else {
      u.SaveSetting("Zuvek", "0", "Desarrollo", "SII");
      CmdColecciones = "Usuarios";
    }
  } catch (const vb::VbError& e) {
    vb::Err().Desde(e);
    InformarError("Formulario Principal");
  }
}

void FrmSII::lbResponsable_Click() {
  if (puertos_.mostrarDeclaracion) puertos_.mostrarDeclaracion();
}

// ---------------------------------------------------------------- selectores

void FrmSII::AplicarCertificado(const std::string& nombre) {
  GrabarConfiguracion("Certificado", nombre, ElPrograma().NifEmpresa, "SII");
  puertos_.libreria->CertificadoActivo(nombre);
}

void FrmSII::Cbcertificados_Click() {
  try {
    const std::string t = vb::Trim(Cbcertificados.texto);
    AplicarCertificado(t);
    Toolbar1.combo[0].texto = t;
    auto& e = Toolbar1.combo[0].elementos;
    auto it = std::find(e.begin(), e.end(), t);
    // Keeps the toolbar combo in step with the window list; a name not found in the toolbar list
    // leaves index -1.
    Toolbar1.combo[0].indice = it == e.end() ? -1 : static_cast<int>(it - e.begin());
  } catch (const vb::VbError& e) {
    vb::Err().Desde(e);
    InformarError("Formulario Principal");
  }
}

void FrmSII::Toolbar1_ComboClick(int combo) {
  // The toolbar stays disabled while the month path runs. SSTab1_Click re-enables it at its end,
  // and the certificate path and the error path re-enable it here.
  Toolbar1.habilitada = false;
  try {
    if (combo == 0) {
      AplicarCertificado(vb::Trim(Toolbar1.combo[0].texto));
      Toolbar1.habilitada = true;
    } else if (!ocupado) {
      // Los dos selectores de mes dicen lo mismo (el de la ventana sólo tiene los doce meses).
      const auto& meses = Cbmeses.elementos;
      const auto m = std::find(meses.begin(), meses.end(), Toolbar1.combo[1].texto);
      if (m != meses.end()) Cbmeses.Elegir(static_cast<int>(m - meses.begin()));
      // El mes es parte del periodo: la nueva selección empieza en su primera página.
      InicioPagina = 0;
      // Passing the current tab as the previous one makes SSTab1_Click skip toolbar
      // reconfiguration and only reload the grid.
      SSTab1_Click(pestana);
    }
  } catch (const vb::VbError& e) {
    Toolbar1.habilitada = true;
    vb::Err().Desde(e);
    InformarError("Formulario Principal");
  }
}

void FrmSII::Cbmeses_Click() {
  if (ElPrograma().CargandoDatos) return;
  // La lista de la barra de cobros en metálico sólo tiene "0A", que no es un mes: se queda.
  if (Toolbar1.combo[1].elementos.size() != 12) return;
  // Cambiar el mes de la barra es como elegirlo en ella: recarga la rejilla.
  Toolbar1.combo[1].Elegir(static_cast<int>(vb::Val(Cbmeses.texto)) - 1);
  if (Toolbar1.combo[1].indice >= 0) Toolbar1_ComboClick(1);
}

void FrmSII::ElegirMesActual() {
  // La lista de cobros en metálico sólo tiene "0A": se queda elegido (no es un mes).
  if (Toolbar1.combo[1].elementos.size() == 12) Toolbar1.combo[1].Elegir(vb::Date().Mes() - 1);
  PeriodoComoLaBarra();
}

void FrmSII::PeriodoComoLaBarra() {
  // El selector "Periodo" dice el mes de la barra, que es el de la rejilla.
  const auto& meses = Cbmeses.elementos;
  const auto m = std::find(meses.begin(), meses.end(), Toolbar1.combo[1].texto);
  if (m != meses.end()) Cbmeses.Elegir(static_cast<int>(m - meses.begin()));
}

void FrmSII::PanelesReloj() {
  const vb::Fecha ahora = vb::Now();
  panel[1] = vb::FormatoFecha(ahora, "dd/mm/yyyy");
  panel[2] = vb::FormatoFecha(ahora, "hh:nn");
  // An unknown lock state (no value) shows the same empty panel as lock off.
  panel[3] = puertos_.bloqueoNumerico().value_or(false) ? "NUM" : "";
}

bool FrmSII::RecogerTextoEstado() {
  // Los almacenes escriben el panel 1 por el puerto de lectura de la ventana mientras trabajan.
  if (panel[0] == textoEstadoVisto_) return false;
  textoEstadoVisto_ = panel[0];
  return true;
}

void FrmSII::SoloUnRegimen_Click() {
  if (ElPrograma().CargandoDatos) return;
  const std::string t = vb::UCase(SoloUnRegimen.texto);
  Programa& p = ElPrograma();
  if (t == "IVA") p.RegimenSeleccionado = 1;
  else if (t == "IGIC") p.RegimenSeleccionado = 2;
  else return;
  puertos_.libreria->CargarUrlsEnvio(p.RegimenSeleccionado);
}

void FrmSII::Command1_Click(int i) {
  const std::string f = UtilidadesHost().PickDate("");
  // Choosing a date in tab 0 also refreshes its toolbar even when the picker was cancelled.
  if (!f.empty()) CambiarFecha(i, f);  // cancelar deja la fecha que había
  if (pestana == 0) AñadeToolbar(false, 1);
}

void FrmSII::CambiarFecha(int i, const std::string& texto) {
  // Rewriting the same date keeps the current page; only a real change resets paging to the first
  // page.
  if (Text1[static_cast<size_t>(i)] == texto) return;
  Text1[static_cast<size_t>(i)] = texto;
  InicioPagina = 0;
}

void FrmSII::Text1_GotFocus(int i) {
  (void)i;
  if (pestana == 0) AñadeToolbar(false, 1);
}

int FrmSII::Text1_KeyPress(int i, int& tecla) {
  try {
    CajaConMascara caja{Text1[static_cast<size_t>(i)], 0, 0};
    const std::string antes = caja.texto;
    // The length of 8 and mascaraFecha match the dd/mm/yy form of the period fields. CambiarFecha
    // runs only if the filter changed the text.
    UtilidadesHost().FilterKey(caja, 8, mascaraFecha, tecla);
    if (caja.texto != antes) CambiarFecha(i, caja.texto);
    // Enter moves between the two date fields: field 0 returns 1 and field 1 returns 0. Any other
    // key returns the field's own index.
    if (tecla == kTeclaIntro) return i == 0 ? 1 : 0;
  } catch (const vb::VbError& e) {
    vb::Err().Desde(e);
    InformarError("Formulario Principal");
  }
  return i;
}

void FrmSII::Toolbarmov_ButtonClick(int boton) {
  // Button 82 pages back and 84 pages forward by kTamanoPagina. With 250 records and a page size
  // of 100, starts 0, 100 and 200 are reachable, and a fourth press shows the message.
  if (boton == 82) {
    if (InicioPagina != 0) {
      InicioPagina -= kTamanoPagina;
      puertos_.carga->Leer_Facturas(*this, pestana, false);
    } else {
      ui::MsgBox("Usted está en las primeras facturas", ui::vbOKOnly, "");
    }
  } else if (boton == 84) {
    if (InicioPagina + kTamanoPagina < TotalRegistros) {
      InicioPagina += kTamanoPagina;
      puertos_.carga->Leer_Facturas(*this, pestana, false);
    } else {
      ui::MsgBox("No hay mas elementos que mostrar.", ui::vbOKOnly, "");
    }
  }
}

// ---------------------------------------------------------------- pestañas y libro

void FrmSII::SSTab1_Click(int anterior) {
  // pestana already holds the new tab and anterior the previous one; SeleccionarPestana sets them
  // in that order.
  const int t = pestana;
  // Every failed step is appended to the run log, also outside automatic mode, and then shown
  // unless automatic.
  vb::PasoAPaso paso([&](int) {
    ElPrograma().RegistroEjecucion.Append("Formulario Principal SSTAB 1 Click\t" + std::to_string(vb::Err().Number) +
                                          ". " + vb::Err().Description + "\r\n");
    if (!ElPrograma().ModoAutomatico) {
      const vb::ErrObjeto& e = vb::Err();
      ui::MsgBox(std::to_string(e.Number) + "\r\n\r\n" + e.Description + "\r\n\r\n" + e.Source, ui::vbCritical, kTitulo);
    }
    vb::Err().Clear();
  });
  paso(1, [&] {
    Toolbar1.habilitada = false;
    pestanasHabilitadas = false;
    ToolbarmovVisible = false;
  });
  // Staying on the same tab skips all toolbar reconfiguration and goes straight to the reload.
  if (t != anterior) {
    paso(2, [&] {
      PestañasConfiguradas.fill(false);
      // Otra pestaña es otra selección: empieza en su primera página.
      InicioPagina = 0;
    });
    if (EsPestanaPresentados(t)) {
      // Both blocks install the consultation toolbar and, with ocupado set so Toolbar1_ComboClick
      // ignores it, may reset to the current month. bloqueA does so when either certificate text
      // is blank; bloqueB when either has text.
      auto bloqueA = [&] {
        ocupado = true;
        AñadeToolbar(false, 3);
        if (vb::Trim(Toolbar1.combo[0].texto).empty() || vb::Trim(Cbcertificados.texto).empty()) ElegirMesActual();
        ocupado = false;
      };
      auto bloqueB = [&] {
        AñadeToolbar(false, 3);
        ocupado = true;
        if (!vb::Trim(Toolbar1.combo[0].texto).empty() || !vb::Trim(Cbcertificados.texto).empty()) ElegirMesActual();
        ocupado = false;
      };
      // The previous tab was a working tab: 0, 2 or 3.
      const bool desdeTrabajo = anterior == 0 || anterior == 2 || anterior == 3;
      paso(2, [&] {
        if (t == 1) {
          if (desdeTrabajo) {
            bloqueA();
            bloqueB();
          } else if (anterior == 4) {
            bloqueA();
          } else if (anterior == 5) {
            bloqueB();
          }
        } else if (t == 4) {
          if (desdeTrabajo || anterior == 5) bloqueB();
        } else if (t == 5) {
          if (desdeTrabajo || anterior == 4) bloqueA();
        }
      });
    }
    paso(3, [&] {
      // Tab 2 gets the edit toolbar; tabs 0 and 3 get the import or state-change toolbar.
      if (t == 2) AñadeToolbar(true, 2);
      else if (t == 0 || t == 3) AñadeToolbar(false, 1);
    });
  }
  paso(4, [&] {
    esperando = true;
    puertos_.carga->Leer_Facturas(*this, t, false);
    esperando = false;
  });
  esperando = false;
  paso(5, [&] {
    // Tab 0 always reports 0 documents. Other tabs count grid rows minus the header row: 13 rows
    // give "12 Documentos Correcto".
    if (t == 0) panel[0] = std::string("0 Documentos ") + kPestanas[0];
    else panel[0] = std::to_string(FX1.Rows() - 1) + " Documentos " + kPestanas[t];
  });
  pestanasHabilitadas = true;
  Toolbar1.habilitada = true;
}

void FrmSII::SeleccionarPestana(int t) {
  // Values outside 0 to 5 are ignored, leaving the current tab untouched.
  if (t < 0 || t > 5) return;
  const int anterior = pestana;
  pestana = t;
  SSTab1_Click(anterior);
}

void FrmSII::Libroregistro_Click() {
  // Otro libro es otra selección: empieza en su primera página.
  InicioPagina = 0;
  puertos_.carga->Leer_Facturas(*this, pestana, false);
  if (pestana == 0) AñadeToolbar(false, 1);
  Label5Visible = false;
  // The side buttons are laid out for the current tab even though the book changed, since their
  // layout depends only on the tab.
  configuraImagenBTN(pestana, false);
}

void FrmSII::ElegirLibro(int libro) {
  Libroregistro.Elegir(libro);
  Libroregistro_Click();
}

// ---------------------------------------------------------------- órdenes y cambio de estado

void FrmSII::Toolbar1_ButtonClick(int orden) { puertos_.ordenes->Toolbar1_ButtonClick(*this, orden); }

void FrmSII::modificar_Estado() {
  Programa& p = ElPrograma();
  // Path is CarpetaDatos + "VXSII" + NumeroEmpresa + ".VXD". If it cannot be opened, step 1 raises
  // and is reported through the paso handler.
  hosttable::HostTable tabla;
  ui::FormularioOpciones f;
  bool aceptado = false, cambiada = false;
  int opcion = 0;
  vb::PasoAPaso paso([&](int) {
    const vb::ErrObjeto& e = vb::Err();
    if (p.ModoAutomatico)
      p.RegistroEjecucion.Append("Formulario Principal Modificar Estado\t" + std::to_string(e.Number) + ". " +
                                 e.Description + "\r\n");
    else
      ui::MsgBox(std::to_string(e.Number) + "\r\n\r\n" + e.Description + "\r\n\r\n" + e.Source, ui::vbCritical, kTitulo);
    vb::Err().Clear();
  });
  paso(1, [&] {
    if (!tabla.Open(p.CarpetaDatos + "VXSII" + p.NumeroEmpresa + ".VXD"))
      vb::Raise(vb::errFicheroNoEncontrado, "No se puede abrir la tabla de estados SII");
  });
  paso(2, [&] {
    f.SetTitle("Seleccione Nuevo estado");
    f.AddField("CORRECTO", 31, 0, "1");
    f.AddField("INCORRECTO", 31, 0, "0");
    aceptado = f.Show();
    opcion = f.SelectedOption();
  });
  // Nothing is written when the dialog is cancelled or no option is chosen (option 0).
  if (aceptado && opcion > 0) {
    for (int r = 1; r < FX1.Rows(); ++r) {
      paso(3, [&] {
        FX1.Row = r;
        FX1.Col = 2;
        // Only rows whose column 2 has a nonzero background, the marked rows, are changed. Row 0
        // is the header and is never visited.
        if (FX1.CellBackColor(r, 2) == 0) return;
        cambiada = true;
        // The record ID comes from column 32. A grid with 32 or fewer columns gives an empty ID,
        // which is filtered on as it is.
        const std::string id = FX1.Cols() > 32 ? vb::Trim(FX1.TextMatrix(r, 32)) : std::string();
        tabla.SetFilter(hosttable::Filtro::Campo("ID").Igual(id));
        if (tabla.RecordCount() <= 0) return;
        tabla.MoveFirst();
        while (!tabla.Eof()) {
          tabla.Edit();
          // Every record matching the ID gets field 95 set, not only the first one.
          tabla.SetField(95, 0, EstadosPestanas[static_cast<size_t>(opcion)]);
          tabla.Update();
          tabla.MoveNext();
        }
      });
    }
  }
  // Closed even after failed steps, and before the reload so the reader sees the new states.
  tabla.Close();
  if (cambiada) paso(5, [&] { puertos_.carga->Leer_Facturas(*this, pestana, false); });
}

// ---------------------------------------------------------------- columnas y barra

void FrmSII::Configura_Flex(bool igualarAnchoFecha, bool vistaPresentados, bool conservarContenido) {
  Programa& p = ElPrograma();
  // Set to 7800 on every call, and passed on as the number of working rows.
  p.MaximoSistema = 7800;
  try {
    OpcionesColumnas o;
    o.igualarAnchoFecha = igualarAnchoFecha;
    o.vistaPresentados = vistaPresentados;
    o.conservarContenido = conservarContenido;
    o.anchoVentana = anchoVentana;
    o.igicDesdeOctubre2025 = p.RegimenSeleccionado == 2 && p.DesdeOctubre2025;
    o.cabeceraFecha = CabeceraFecha();
    o.filasTrabajo = p.MaximoSistema;
    AplicarColumnas(FX1, o);
  } catch (const vb::VbError& e) {
    vb::Err().Desde(e);
    if (ElPrograma().ModoAutomatico) {
      InformarError("Formulario Principal");
    } else {
      // Outside automatic mode only the number and description are shown, without the source, and
      // Err is cleared here.
      ui::MsgBox(std::to_string(e.Numero()) + "\r\n\r\n" + e.Descripcion(), ui::vbOKOnly, "");
      vb::Err().Clear();
    }
  }
}

void FrmSII::AñadeToolbar(bool edicion, int modo) {
  try {
    // Mode 3 (consultation) uses "3500,800", mode 2 uses "2400,800", and any other mode uses
    // "2400".
    Toolbar1.ComboWidth(modo == 3 ? "3500,800" : (modo == 2 ? "2400,800" : "2400"));
    if (edicion) {
      if (pestana == 2) {
        // The edit set for tab 2 is installed once per tab change; SSTab1_Click resets
        // PestañasConfiguradas when the tab changes.
        if (PestañasConfiguradas[2]) return;
        Toolbar1.Instalar(kJuegoEdicionIncorrecto);
        Toolbar1.Consejos("Buscar");
        PestañasConfiguradas[2] = true;
      } else {
        Toolbar1.Instalar(kJuegoEdicion);
      }
    } else if (modo != 3) {
      Toolbar1.Instalar(pestana == 3 ? kJuegoCambioEstado : kJuegoImportar);
    } else if (!PestañasConfiguradas[static_cast<size_t>(pestana)]) {
      Toolbar1.Instalar(kJuegoSoloConsulta);
      Lista& meses = Toolbar1.combo[1];
      meses.Vaciar();
      // The cash collection book has a single "0A" entry instead of months. Otherwise the twelve
      // months are listed with the current one chosen and mirrored to the window's month list.
      if (LibroDeCobrosMetalico()) {
        meses.Anadir("0A");
        meses.Elegir(0);
      } else {
        for (int m = 1; m <= 12; ++m) meses.Anadir(vb::FormatoNumero(m, "00"));
        meses.Elegir(vb::Date().Mes() - 1);
        PeriodoComoLaBarra();
      }
      Toolbar1.Consejos("Buscar");
      PestañasConfiguradas[static_cast<size_t>(pestana)] = true;
    }
  } catch (const vb::VbError& e) {
    vb::Err().Desde(e);
    InformarError("Formulario Principal");
  }
}

void FrmSII::Form_Resize(double ancho, double alto) {
  // The new size is stored first because Redisponer, the column widths and button 10's width all
  // read anchoVentana.
  anchoVentana = ancho;
  altoVentana = alto;
  ReSize();
  if (pestana == 0) AñadeToolbar(false, 1);
}

void FrmSII::Form_Click() {
  if (pestana == 0) AñadeToolbar(false, 1);
}

void FrmSII::ReSize() {
  // La redisposición pasa por alto sus errores: un paso que falla deja sus controles donde están.
  try {
    // Only std::exception is absorbed; the fixed captions and columns below are still applied.
    Redisponer(disposicion, anchoVentana, altoVentana, AnchoInicial, AltoInicial);
  } catch (const std::exception&) {
  }
  for (int i = 0; i < 6; ++i) rotulosPestanas[static_cast<size_t>(i)] = kPestanas[i];
  const int libro = Libroregistro.indice;
  // Emitidas y cobros en metálico tienen en "Pendientes" rejilla propia, cuyas columnas pone su
  // vista con el ancho nuevo; los demás vuelven a tomar su juego de columnas con el contenido.
  if (pestana == 0 && libro == 0) {
    if (puertos_.columnasEmitidas) puertos_.columnasEmitidas(*this);
  } else if (pestana == 0 && libro == 4) {
    if (puertos_.columnasCobrosMetalico) puertos_.columnasCobrosMetalico(*this);
  } else if (libro != 4) {
    Configura_Flex(false, EsPestanaPresentados(pestana), true);
  }
  // Lays out the side buttons for the first highlighted side entry among 0 to 5, if any is
  // highlighted.
  for (int i = 0; i <= 5; ++i)
    if (disposicion[Clave("ImageOn", i)].visible) {
      configuraImagenBTN(i, false);
      break;
    }
  // Reapplied after the columns so the grid font stays at 12 points.
  FX1.FontSize = 12;
}

// ---------------------------------------------------------------- botones laterales

void FrmSII::configuraImagenBTN(int estado, bool trasImportar) {
  Disposicion& d = disposicion;
  auto B = [&](int i) -> Caja& { return d[Clave("ImageBtn", i)]; };
  auto On = [&](int i) -> Caja& { return d[Clave("ImageBtnON", i)]; };
  auto DerechaDe = [&](int i, int de) { B(i).izquierda = B(de).Derecha(); };
  const double arriba = B(0).arriba;
  for (int i = 0; i <= 4; ++i) {
    B(i).visible = false;
    On(i).visible = false;
    B(i).arriba = arriba;
    On(i).arriba = B(i).arriba;
    On(i).izquierda = B(i).izquierda;
  }
  for (int i = 8; i <= 10; ++i) {
    B(i).arriba = arriba;
    // Button 10 only takes the common top; it remains the background strip set up at the end.
    if (i == 10) continue;
    B(i).visible = false;
    On(i).arriba = B(i).arriba;
    On(i).visible = false;
    On(i).izquierda = B(i).izquierda;
  }
  B(7).visible = false;
  d["Cbmeses"].visible = false;
  d["LbCab(6)"].visible = false;
  const double izquierdaRejilla = d["FX1"].izquierda;
  switch (estado) {
    case 0:
      B(0).visible = B(1).visible = B(2).visible = true;
      B(0).izquierda = izquierdaRejilla;
      DerechaDe(1, 0);
      if (trasImportar) {
        B(3).visible = true;
        DerechaDe(3, 1);
      } else {
        DerechaDe(8, 1);
      }
      break;
    case 1:
    case 4:
    case 5:
      B(2).visible = B(7).visible = true;
      d["Cbmeses"].visible = true;
      d.AlFrente("Cbmeses");
      // Button 2 sits 50 twips in from the grid. The month list is placed over button 7, 350 twips
      // right of and below its corner, and brought to the front so it stays clickable.
      B(2).izquierda = izquierdaRejilla + 50;
      DerechaDe(7, 2);
      B(7).arriba = B(2).arriba;
      DerechaDe(8, 7);
      d["Cbmeses"].izquierda = B(7).izquierda + 350;
      d["Cbmeses"].arriba = B(7).arriba + 350;
      break;
    case 2:
      B(3).visible = B(2).visible = true;
      B(2).izquierda = izquierdaRejilla;
      DerechaDe(3, 2);
      break;
    case 3:
      B(4).visible = B(2).visible = true;
      B(2).izquierda = izquierdaRejilla;
      DerechaDe(4, 2);
      break;
    default:
      break;
  }
  DerechaDe(9, 8);
  B(8).visible = B(9).visible = false;
  // Without trasImportar, state 0 ends in the order 0, 1, 8, 9, 2, 3. With it, the order is 0, 1,
  // 9, 2, 3, with button 8 hidden.
  if (estado == 0) {
    // Tras importar, "Consultar plazo" sigue a "Generar" sin el hueco que dejaría "Borrar".
    if (trasImportar) DerechaDe(9, 1);
    else B(8).visible = true;
    B(9).visible = true;
    DerechaDe(2, 9);
    DerechaDe(3, 2);
    B(3).visible = true;
  }
  B(10).izquierda = izquierdaRejilla;
  // A strip as wide as the window, starting at the grid's left edge and sent to the back of the
  // stacking order, so every other button draws over it.
  B(10).ancho = anchoVentana;
  B(10).visible = true;
  d.AlFondo(Clave("ImageBtn", 10));
}

void FrmSII::ImageBtn_MouseMove(int n) {
  // All hover images are cleared and the layout redone first, so only the button under the pointer
  // shows its highlighted copy.
  for (int i : {0, 1, 2, 3, 4, 8, 9}) disposicion[Clave("ImageBtnON", i)].visible = false;
  configuraImagenBTN(EstadoSeleccionado, false);
  // Buttons 7 and 10 have no highlighted copy swapped in.
  if (n == 7 || n == 10) return;
  disposicion[Clave("ImageBtn", n)].visible = false;
  disposicion[Clave("ImageBtnON", n)].visible = true;
}

void FrmSII::Form_MouseMove() {
  for (int i : {0, 1, 2, 3, 4, 8, 9}) disposicion[Clave("ImageBtnON", i)].visible = false;
  configuraImagenBTN(EstadoSeleccionado, false);
}

void FrmSII::Deshabilitabotones() {
  // Side entry 0 is never disabled; only entries 1 to 5 and buttons 0 to 4 and 7 to 10 are.
  for (int i = 1; i <= 5; ++i) menuLateralHabilitado[static_cast<size_t>(i)] = false;
  for (int i : {0, 1, 2, 3, 4, 7, 8, 9, 10}) botonesHabilitados[static_cast<size_t>(i)] = false;
}

void FrmSII::Habilitabotones() {
  for (int i = 1; i <= 5; ++i) menuLateralHabilitado[static_cast<size_t>(i)] = true;
  for (int i : {0, 1, 2, 3, 4, 7, 8, 9, 10}) botonesHabilitados[static_cast<size_t>(i)] = true;
}

void FrmSII::MarcarMenuLateral(int i) {
  for (int k = 0; k <= 5; ++k) {
    disposicion[Clave("ImageOn", k)].visible = k == i;
    disposicion[Clave("ImageOff", k)].visible = k != i;
  }
}

void FrmSII::ImageOff_Click(int i) {
  // Disabled entries 1 to 5 ignore clicks. Entry 0 is always honoured, as is any entry above 5.
  if (i >= 1 && i <= 5 && !menuLateralHabilitado[static_cast<size_t>(i)]) return;
  if (i >= 0 && i <= 5) {
    EstadoSeleccionado = static_cast<int16_t>(i);
    MarcarMenuLateral(i);
    SeleccionarPestana(i);
    configuraImagenBTN(i, false);
    return;
  }
  // Entries 6 to 12 map in order to these toolbar orders: entry 6 sends 112 and entry 11 sends 92.
  static const int kOrdenes[] = {112, 65, 79, 94, 113, 92, 12};
  if (i >= 6 && i <= 12) {
    Toolbar1_ButtonClick(kOrdenes[i - 6]);
    return;
  }
  // 13: la página del programa; 14 y 15 (las franjas de sección): ninguna orden.
  if (i == 13) AbrirDocumento(kWebPrograma);
  if (i >= 13) Toolbar1_ButtonClick(0);
}

// The highlighted copy goes through the same enable check and order mapping as the plain button.
void FrmSII::ImageBtnON_Click(int i) { ImageBtn_Click(i); }

void FrmSII::TbUtilidades_ButtonClick(int boton) {
  if (boton == 13) envio::Revisarfacturasdesteañoconelanterior();
}

void FrmSII::CmdImportarResp_Click() { envio::CmdImportarResp_Click(); }

void FrmSII::ImageComp_Click() { envio::ImageComp_Click(); }

void FrmSII::AUTOMATICOL_Click() {
  if (pestana == 0) AñadeToolbar(false, 1);
}

void FrmSII::ImageBtn_Click(int i) {
  // Out-of-range or disabled buttons do nothing.
  if (i < 0 || i > 10 || !botonesHabilitados[static_cast<size_t>(i)]) return;
  // Indexed by button: 8 sends 133, 9 sends 76, and 5 to 7 send 0. Button 10 never reaches this
  // table because it returns earlier.
  static const int kOrdenes[] = {19, 48, 22, 78, 13, 0, 0, 0, 133, 76};
  // Button 0 first lays out state 0 as after import, then sends order 19.
  if (i == 0) configuraImagenBTN(0, true);
  if (i == 10) {
    puertos_.ordenes->Operacion(*this, {"CambiosFra", {}});
    return;
  }
  Toolbar1_ButtonClick(kOrdenes[i]);
}

}  // namespace ventana
