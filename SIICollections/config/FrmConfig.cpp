// Ventana de configuración: el marco (carga, pestañas, enlaces de la cabecera) y las opciones del
// panel general. El presentador automático está en PresentadorAutomatico.cpp y las cuentas de
// contado y listas de tipos en CuentasContadoConfig.cpp.
#include "config/FrmConfig.h"

#include <algorithm>

#include "common/Auditoria.h"
#include "common/Configuracion.h"
#include "common/ConversionesTexto.h"
#include "common/Documentos.h"
#include "common/Programa.h"
#include "config/CopiaSeguridadTablas.h"
#include "host/AperturaEmpresa.h"
#include "host/FechasGrabacion.h"
#include "hostutilities/FiltroTeclas.h"
#include "hostutilities/HostUtilities.h"
#include "ui/UiPort.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace config {

namespace {

// Title of the message boxes raised in this file, except the one that closes the program after too
// many password attempts, which passes its own title.
constexpr const char* kTitulo = "Velmorix SII";
// Two audit prefixes that differ only in the accent of the word for configuration. Each handler is
// tied to one of them, so entries for a given option are always written with the same spelling,
// and a change here changes how existing audit entries are matched by text.
constexpr const char* kConAcento = "Procesos\\Configuración: Se ";
constexpr const char* kSinAcento = "Procesos\\Configuracion: Se ";

// Page opened by Ayuda_Click through AbrirDocumento with an empty second argument.
const char* const kAyudaWeb = "https://www.velmorix.es/ayudas/doc/configuracion-sii";
const char* const kBoeArticulo6 = "https://www.boe.es/buscar/act.php?id=BOE-A-2012-14696&tn=1&p=20181229#a6";

// Paragraphs shown by Label18_Click, one per entry. The loop there runs over exactly seven, so
// adding or removing one means changing both the array size and that loop.
const char* const kTextoLegal[7] = {
    "Real Decreto 1619/2012",
    "Artículo 6. Contenido de la factura.",
    "1.d) Número de Identificación Fiscal atribuido por la Administración tributaria española o, en su caso, por "
    "la de otro Estado miembro de la Unión Europea, con el que ha realizado la operación el obligado a expedir la "
    "factura.",
    "Asimismo, será obligatoria la consignación del Número de Identificación Fiscal del destinatario en los "
    "siguientes casos:",
    "1.º Que se trate de una entrega de bienes destinados a otro Estado miembro que se encuentre exenta conforme al "
    "artículo 25 de la Ley del Impuesto.",
    "2.º Que se trate de una operación cuyo destinatario sea el sujeto pasivo del Impuesto correspondiente a "
    "aquélla.",
    "3.º Que se trate de operaciones que se entiendan realizadas en el territorio de aplicación del Impuesto y el "
    "empresario o profesional obligado a la expedición de la factura haya de considerarse establecido en dicho "
    "territorio."};

// Pads to four digits with leading zeros, for example 25 becomes "0025" and 9999 stays "9999". The
// limit boxes and Programa::MaximoEmitidas get this form, while the stored settings get the
// unpadded EnteroComoTexto form.
std::string Cuatro(double n) { return vb::FormatoNumero(n, "0000"); }

// Valor entero de un texto como lo guarda la caja (sin ceros delante; una caja vacía, 0).
std::string EnteroComoTexto(double n) { return vb::FormatoNumero(n, "0"); }

}  // namespace

// Reads an option stored as text. Leading blanks are dropped, and a text that is empty or starts
// with anything other than a digit, point or sign is false without being read. Otherwise the
// leading number read by Val must equal exactly 1: " 1", "1.0" and "1x" are true, while "12", "0"
// and "x1" are false.
bool EmpiezaPorUno(const std::string& valor) {
  const std::string t = vb::LTrim(valor);
  if (t.empty() || !(std::isdigit(static_cast<unsigned char>(t[0])) || t[0] == '.' || t[0] == '-' || t[0] == '+'))
    return false;
  return vb::Val(t) == 1;
}

// Builds the window's fixed texts and hidden controls, then attaches the handlers last. Until
// ConectarEventos runs, no control has a Click or Change handler.
FrmConfig::FrmConfig(ConfiguracionTipos& t, PuertosConfig puertos) : tipos(t), puertos_(std::move(puertos)) {
  // The four tab headers take their captions from kPestanas. CambiarLabel_Click and Form_Load rely
  // on there being exactly four.
  for (int i = 0; i < 4; ++i) CambiarLabel[static_cast<size_t>(i)].Caption = kPestanas[i];
  Label18.Caption =
      "Cuentas exclusivas de 'Facturas Sin Identificación Del Destinatario' Emitidas Tipo F2 Art. 6.1.d) RD "
      "1619/2012";
  BorrarCuentaContado.Caption = "Borrar Cuentas de Contado";
  Ayuda.Caption = "Ayuda en la Web";
  Checkmes.Caption = "Trabajar por mes de factura";
  CheckPant.Caption = "Salida alternativa a pantalla errores";
  CheckRevision.Caption =
      "No validar caracteres especiales (podría haber problemas al validar la respuesta de hacienda)";
  CheckSTXT.Caption = "Salida alternativa a fichero TXT (recomendado para Sistemas Windows 11)";
  RegPrevioGGEEoREDEME.Caption =
      "Marcar todos los enviós como registros de facturación con dificultades para enviarse en plazo por no tener "
      "constancia del cambio de condición a GGEE, de la inclusión en REDEME o de un cambio en la competencia "
      "inspectora. ";
  IncluirAsiento.Caption = "Incluir Nº asiento en el registro enviado a la Agencia Tributaria";
  SoloelFichero.Caption = "Sólo generar fichero";
  VERCOLUMNEXTRAEMITIDAS.Caption =
      "Ver las columnas de clave reg, tipo ID, pais, sujección fra (Ralentiza la carga de datos)";
  InformeErrores.Caption =
      "No abrir informe de avisos y errores al importar los datos de Velmorix (Los errores de procesado siempre se "
      "abrirán)";
  EmitidasErrores.Caption = "Excluir del fichero de envío facturas con errores";
  EmitidasAvisos.Caption = "Excluir del fichero de envío facturas con avisos";
  Check2.Caption =
      "Deseo que, en las operaciones de exportación, si el cliente no tiene Identificador, utilizar:";
  Label2.Caption =
      "Nota: Al tener esta opción activada, el cliente se declara UNICO RESPONSABLE ante la Agencia Tributaria de "
      "las consecuencias de identificar a su cliente con la opción elegida.";
  const char* opciones[5] = {"Poner el nombre del cliente sin espacios", "Poner el código contable",
                             "Generar un código aleatorio con fecha y hora", "Por fecha asiento",
                             "Por fecha registro contable"};
  // The first three options form the export identification group, and the last two choose the date
  // used for received invoices. ElegirOpcion and Option1_Click split them at index 3.
  for (size_t i = 0; i < 5; ++i) Option1[i].Caption = opciones[i];
  Label1_11.Caption = "Limitar Nº Documentos importados de Velmorix  (Máximo 9999)";
  Label1_8.Caption = "Limitar Nº documentos importados de Velmorix  (Máximo 8100)";
  Label1_10.Caption = "Nº Registro Autorización Ag. Trib. Facturación Especial";
  Label4.Caption = "NIF representante legal de un menor";
  Label1_5.Caption = "RUTA SII";

  const char* libros[2] = {"Emitidas", "Recibidas"};
  for (size_t i = 0; i < 2; ++i) Libro[i].Caption = libros[i];
  const char* dias[7] = {"Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado", "Domingo"};
  // All seven day boxes start disabled, whatever is stored.
  for (size_t i = 0; i < 7; ++i) {
    Dias[i].Caption = dias[i];
    Dias[i].Enabled = false;
  }
  Consentimiento.Caption = "Acepto los Términos y Condiciones de Uso ";
  // Both password boxes hide what is typed.
  CONTRASENAVELMORIX.Oculta = PASSWORDCERTIFICATE.Oculta = true;
  // Ocultos en el diseño: nadie los muestra, pero se llenan y guardan igual.
  NDias.Visible = Combo1.Visible = PASSWORDCERTIFICATE.Visible = false;
  for (auto& e : EstadoResidente) e.Visible = false;
  const char* textos7[13] = {
      "Registros a generar", "Frequencia de envios", "Hora de envio", "N.º Días a importar",
      "Correo electrónico que recibirá notificación de incidencias",
      "El envío de ficheros deberá hacerse desde un único Ordenador que deberá estar encendido, con la sesión "
      "iniciada y conectado a Internet. Si una de las condiciones no se reuniera, el envío no ocurrirá.",
      "Al utilizar esta configuración, el usuario es consciente que los procesos para la generación de los ficheros "
      "enviados a hacienda se realizan automáticamente, sin supervisión del usuario. Al marcar la casilla de "
      "consentimiento, es conocedor de que Dravon Kelmara S.L. no es responsable de la información enviada por "
      "este medio a la hacienda. Las respuestas de la hacienda estarán disponibles en el módulo SII de Velmorix, en "
      "la sección informes. Esta presentación automática no es compatible con certificados digitales que necesitan "
      "una contraseña para ser usados.",
      "", "", "Certificado Digital a Usar", "Contraseña Certificado", "Contraseña Empresa Velmorix",
      "Dias de Envio"};
  for (size_t i = 0; i < 13; ++i) Label7[i].Caption = textos7[i];
  // Labels 3 and 9 go with the hidden NDias and PASSWORDCERTIFICATE boxes. Label 10 is hidden too,
  // although CONTRASENAVELMORIX itself stays visible.
  Label7[3].Visible = Label7[9].Visible = Label7[10].Visible = false;
  ConectarEventos();
}

FrmConfig::~FrmConfig() {
  // Clears the shared progress pointer only if it still points at this window's Auditoria. A
  // pointer set later by another window is left alone, and without this check the program would
  // keep a pointer to a destroyed control.
  if (ElPrograma().PictureProgreso == &Auditoria) ElPrograma().PictureProgreso = nullptr;
}

// Each handler is a lambda that captures this, so the window must stay at the same address for as
// long as its controls can fire events.
void FrmConfig::ConectarEventos() {
  Checkmes.Click = [this] { Checkmes_Click(); };
  CheckPant.Click = [this] { CheckPant_Click(); };
  CheckRevision.Click = [this] { CheckRevision_Click(); };
  CheckSTXT.Click = [this] { CheckSTXT_Click(); };
  RegPrevioGGEEoREDEME.Click = [this] { RegPrevioGGEEoREDEME_Click(); };
  IncluirAsiento.Click = [this] { IncluirAsiento_Click(); };
  SoloelFichero.Click = [this] { SoloelFichero_Click(); };
  VERCOLUMNEXTRAEMITIDAS.Click = [this] { VERCOLUMNEXTRAEMITIDAS_Click(); };
  InformeErrores.Click = [this] { InformeErrores_Click(); };
  EmitidasErrores.Click = [this] { EmitidasErrores_Click(); };
  EmitidasAvisos.Click = [this] { EmitidasAvisos_Click(); };
  Check2.Click = [this] { Check2_Click(); };
  // The index is captured by value, so each option button reports its own position to
  // Option1_Click.
  for (int i = 0; i < 5; ++i) Option1[static_cast<size_t>(i)].Click = [this, i] { Option1_Click(i); };
  NumRegistroAutorizacionFacturacion.Change = [this] { NumRegistroAutorizacionFacturacion_Change(); };
  CONTRASENAVELMORIX.Change = [this] { CONTRASENAVELMORIX_Change(); };
  Consentimiento.Click = [this] { Consentimiento_Click(); };
  for (int i = 0; i < 2; ++i) Libro[static_cast<size_t>(i)].Click = [this, i] { Libro_Click(i); };
  for (int i = 0; i < 7; ++i) Dias[static_cast<size_t>(i)].Click = [this, i] { Dias_Click(i); };
  DiasEnvio.Change = [this] { DiasEnvio_Change(); };
  DiasEnvio.Click = [this] { DiasEnvio_Click(); };
  // The chained assignment gives Click and Change the same handler, so either event on the hour
  // box runs Horas_Click; the minute box below works the same way.
  Horas.Click = Horas.Change = [this] { Horas_Click(); };
  Minutos.Click = Minutos.Change = [this] { Minutos_Click(); };
  NDias.Click = [this] { NDias_Click(); };
  CorreoAviso.Change = [this] { CorreoAviso_Change(); };
  Combo1.Change = [this] { Combo1_Change(); };
  PASSWORDCERTIFICATE.Change = [this] { PASSWORDCERTIFICATE_Change(); };
}

void FrmConfig::Auditar(const std::string& texto) { GrabarAuditoria(texto, 0, ""); }

// Every per-company setting of this window is stored under the company NIF in the "SII" section.
// Leer reads from the same place and returns defecto when nothing is stored.
void FrmConfig::Grabar(const std::string& clave, const std::string& valor) {
  GrabarConfiguracion(clave, valor, ElPrograma().NifEmpresa, "SII");
}

std::string FrmConfig::Leer(const std::string& clave, const std::string& defecto) {
  return LeerConfiguracion(clave, ElPrograma().NifEmpresa, defecto, "SII");
}

// ---------------------------------------------------------------- marco

void FrmConfig::Form_Load() {
  Programa& p = ElPrograma();
  // Un fallo de un paso se avisa (salvo en desatendido) y la carga sigue con el siguiente.
  vb::PasoAPaso paso([&](int linea) {
    if (p.ModoAutomatico) {
      p.RegistroEjecucion.Append("Configuración\tError " + std::to_string(vb::Err().Number) + ": " +
                                 vb::Err().Description + "\r\n");
      return;
    }
    ui::MsgBox(std::to_string(vb::Err().Number) + "\r\n\r\n" + vb::Err().Description + "\r\n\r\n" +
                   vb::Err().Source + "\r\n" + p.RutaXmlGenerado + " " + std::to_string(linea),
               ui::vbCritical, kTitulo);
  });
  // 1-2. El indicador es el de esta ventana mientras se carga; luego vuelve al que había (la
  // carga a menudo no muestra la ventana: no debe quedarse con el de la ventana principal).
  ProgresoPrestado progreso(*this);
  // While this is true, the option handlers that check it return at once, so loading values into
  // the controls neither saves them nor writes audit entries.
  CargandoFormulario = true;
  // revisar_condiciones sets this to true only at its very end. If step 3 fails partway,
  // Form_Activate runs the check again when the window is shown.
  CondicionesRevisadas = false;
  // 3.
  paso(3, [&] { revisar_condiciones(); });
  // 4. Carpeta de trabajo SII (ajuste de toda la instalación).
  paso(4, [&] {
    // The SII folder is read with an empty NIF, so it is shared by every company. When nothing is
    // stored, it defaults to the host data folder followed by "SII/".
    Text2_10.Poner(LeerConfiguracion("CLSII", "", UtilidadesHost().DataFolder("") + "SII/", "SII", "1"));
  });
  // 5-9. Tamaño, panel general a la vista y cabeceras de pestaña.
  PanelVisible = kPanelGeneral;
  // Only tab 0 starts with the selection grey, matching the general panel shown.
  for (size_t i = 0; i < 4; ++i) CambiarLabel[i].BackColor = i == 0 ? kGrisSeleccion : kColorBoton;
  // 10.
  paso(10, [&] { LoadConfiguracionGeneral(); });
  // The numbers given to paso are the ones that appear in the error box, so the tracked steps 10,
  // 11 and 12 identify which loader failed.
  paso(11, [&] { LoadConfiguracionAutomatica(); });
  // This runs after revisar_condiciones, so it lists the CONTADO marks that step just wrote to the
  // accounts plan.
  paso(12, [&] { LoadConfiguracionTipos(); });
  // 11.
  CargandoFormulario = false;
}

void FrmConfig::Form_Activate() {
  // Runs the account check only if it has not yet finished successfully, for example when it
  // failed during Form_Load.
  if (!CondicionesRevisadas) revisar_condiciones();
}

void FrmConfig::LoadConfiguracionGeneral() {
  Programa& p = ElPrograma();
  // 1.
  for (size_t i = 0; i < 4; ++i) CambiarLabel[i].Resaltada = i == 0;
  // 2. Un límite de recibidas vacío o cero se repara con el tope del sistema.
  if (TextoANumero(Leer("Cantidad Facturas")) == 0)
    GrabarConfiguracion("Cantidad Facturas", std::to_string(p.MaximoSistema), p.NifEmpresa, "SII", "", "1");
  // By this point a stored limit of 0 or empty has been replaced by MaximoSistema. The box then
  // shows the stored value padded to four digits, for example "0" becomes MaximoSistema and "25"
  // shows as "0025".
  CantidadFacturas.Poner(Cuatro(TextoANumero(Leer("Cantidad Facturas"))));
  // 3.
  CantidadFacturasEmitidas.Poner(Cuatro(TextoANumero(Leer("CantidadFacturasEmitidas", "9999"))));
  // 4-5.
  const std::string nif = vb::Trim(Leer("NIFRepresentante"));
  // An empty stored NIF leaves the box as it was; the same applies to the authorization number
  // below.
  if (!nif.empty()) NIFRepresentante.Poner(nif);
  const std::string registro = vb::Trim(Leer("NumRegistroAutorizacionFacturacion"));
  if (!registro.empty()) NumRegistroAutorizacionFacturacion.Poner(registro);
  // 6. Dos reglas: "1" exacto (sin blancos alrededor) o un número que empieza por 1.
  IncluirAsiento.Poner(vb::Trim(Leer("IncluirAsiento", "0")) == "1" ? 1 : 0);
  // Only the trimmed text "1" counts here: " 1 " is true but "1.0" is false, unlike the
  // EmpiezaPorUno options below.
  RegPrevioGGEEoREDEME.Poner(vb::Trim(Leer("RegPrevioGGEEoREDEME", "0")) == "1" ? 1 : 0);
  CheckRevision.Poner(EmpiezaPorUno(Leer("RevisarEspeciales")) ? 1 : 0);
  VERCOLUMNEXTRAEMITIDAS.Poner(EmpiezaPorUno(Leer("VERCOLUMNEXTRAEMITIDAS")) ? 1 : 0);
  Checkmes.Poner(EmpiezaPorUno(Leer("Presentapormes")) ? 1 : 0);
  CheckSTXT.Poner(EmpiezaPorUno(Leer("CheckSTXT")) ? 1 : 0);
  CheckPant.Poner(EmpiezaPorUno(Leer("CheckPant")) ? 1 : 0);
}

// An index outside 0 to 3 changes nothing. Otherwise the chosen tab is highlighted, coloured and
// its panel shown, while the others are reset.
void FrmConfig::CambiarLabel_Click(int indice) {
  if (indice < 0 || indice > 3) return;
  for (int i = 0; i < 4; ++i) {
    CambiarLabel[static_cast<size_t>(i)].Resaltada = i == indice;
    CambiarLabel[static_cast<size_t>(i)].BackColor = i == indice ? kGrisSeleccion : kColorBoton;
  }
  PanelVisible = indice;
  // Only the traceability panel loads data when its tab is chosen.
  if (indice != kPanelTrazabilidad) return;
  // Del primer día del mes a hoy, y se carga ese periodo.
  const vb::Fecha hoy = vb::Date();
  // The period runs from the first day of the current month to today in dd/mm/yy form; on the 17th
  // of a month, for example, it covers days 1 to 17.
  TbTraza[0].Poner(vb::FormatoFecha(vb::Fecha::Desde(hoy.Anio(), hoy.Mes(), 1), "dd/mm/yy"));
  TbTraza[1].Poner(vb::FormatoFecha(hoy, "dd/mm/yy"));
  BtnTraza_Click(99);
}

// Index 0 removes cash accounts and index 1 opens the help page; any other index does nothing.
void FrmConfig::Pbbt_Click(int indice) {
  if (indice == 0) BorrarCuentaContado_Click();
  else if (indice == 1) Ayuda_Click();
}

void FrmConfig::Ayuda_Click() { AbrirDocumento(kAyudaWeb, ""); }

void FrmConfig::Label18_Click() {
  std::string texto;
  // Paragraphs are separated by a blank line, with none before the first.
  for (int i = 0; i < 7; ++i) texto += (i ? "\r\n\r\n" : "") + std::string(kTextoLegal[i]);
  ui::MsgBox(texto, ui::vbOKOnly + ui::vbInformation, kTitulo);
  AbrirDocumento(kBoeArticulo6, "");
}

void FrmConfig::Toolbar4_ButtonClick(int boton) {
  // Any button other than 13 is ignored.
  if (boton != 13) return;
  const Programa& p = ElPrograma();
  // Reescribe todo el libro: antes, su copia de seguridad (sin ella, sólo si el usuario lo quiere).
  if (!CopiaAntesDeCambiar("iva01" + p.NumeroEmpresa, p.CarpetaDatos)) return;
  ReescribirFechasGrabacion();
  Auditar("Procesos\\Configuracion: Se actualiza fecha registro contable en libro de impuestos en Velmorix");
}

void FrmConfig::CopiaSeguridadAutomatica(const std::string& tabla, const std::string& carpeta) {
  // The returned path is discarded. A failure has already been reported inside
  // CopiaSeguridadTabla.
  CopiaSeguridadTabla(tabla, carpeta);
}

// ---------------------------------------------------------------- opciones generales

void FrmConfig::OpcionMarcada(Casilla& c, const char* clave, bool* bandera, const char* prefijo, const char* marca,
                              const char* desmarca) {
  // Shared body of the checkbox handlers. It does nothing while loading. Value 1 stores "1", and
  // any other value stores "0". The optional flag mirrors the result in Programa. The audit text
  // is prefix, word, " la opcion " and caption, for example the accented prefix plus "marca" and
  // the caption.
  if (CargandoFormulario) return;
  const bool marcada = c.Value == 1;
  Grabar(clave, marcada ? "1" : "0");
  if (bandera) *bandera = marcada;
  Auditar(std::string(prefijo) + (marcada ? marca : desmarca) + " la opcion " + c.Caption);
}

void FrmConfig::Checkmes_Click() { OpcionMarcada(Checkmes, "Presentapormes", nullptr, kConAcento, "marca", "desmarca"); }
void FrmConfig::CheckPant_Click() { OpcionMarcada(CheckPant, "CheckPant", nullptr, kConAcento, "marca", "desmarca"); }
void FrmConfig::CheckRevision_Click() {
  OpcionMarcada(CheckRevision, "RevisarEspeciales", nullptr, kConAcento, "marca", "desmarca");
}
void FrmConfig::CheckSTXT_Click() { OpcionMarcada(CheckSTXT, "CheckSTXT", nullptr, kConAcento, "marca", "desmarca"); }
void FrmConfig::RegPrevioGGEEoREDEME_Click() {
  OpcionMarcada(RegPrevioGGEEoREDEME, "RegPrevioGGEEoREDEME", nullptr, kConAcento, " marca", " desmarca");
}
void FrmConfig::IncluirAsiento_Click() {
  OpcionMarcada(IncluirAsiento, "IncluirAsiento", nullptr, kConAcento, "marca", "desmarca");
}
void FrmConfig::SoloelFichero_Click() {
  OpcionMarcada(SoloelFichero, "SoloFichero", nullptr, kConAcento, "marca", "desmarca");
}
void FrmConfig::VERCOLUMNEXTRAEMITIDAS_Click() {
  OpcionMarcada(VERCOLUMNEXTRAEMITIDAS, "VERCOLUMNEXTRAEMITIDAS", &ElPrograma().VerColumnasExtraEmitidas, kConAcento,
                "marca", "desmarca");
}
void FrmConfig::InformeErrores_Click() {
  // This option and the two exclusion options below use the unaccented prefix in the audit.
  OpcionMarcada(InformeErrores, "InformeErrores", &ElPrograma().NoAbrirInformeErrores, kSinAcento, "marca",
                "desmarca");
}

// Keeps the rule that excluding warnings implies excluding errors. Unchecking errors also stores
// "0" for warnings, clears its flag and unchecks its box, and checking warnings does the reverse
// in EmitidasAvisos_Click.
void FrmConfig::EmitidasErrores_Click() {
  if (CargandoFormulario) return;
  Programa& p = ElPrograma();
  const char* palabra = "marca";
  if (EmitidasErrores.Value == 1) {
    Grabar("EmitidasErrores", "1");
    p.ExcluirErrores = true;
  } else {
    Grabar("EmitidasErrores", "0");
    p.ExcluirErrores = false;
    Grabar("EmitidasAvisos", "0");
    p.ExcluirAvisos = false;
    EmitidasAvisos.Poner(0);  // su registro va antes que el de éste
    palabra = "desmarca";
  }
  Auditar(std::string(kSinAcento) + palabra + " la opcion " + EmitidasErrores.Caption);
}

void FrmConfig::EmitidasAvisos_Click() {
  if (CargandoFormulario) return;
  Programa& p = ElPrograma();
  const char* palabra = "marca";
  if (EmitidasAvisos.Value == 1) {
    Grabar("EmitidasAvisos", "1");
    p.ExcluirAvisos = true;
    p.ExcluirErrores = true;
    // Checking warnings also checks errors and sets its flag, so ExcluirAvisos never holds without
    // ExcluirErrores being set too.
    EmitidasErrores.Poner(1);
  } else {
    Grabar("EmitidasAvisos", "0");
    p.ExcluirAvisos = false;
    palabra = "desmarca";
  }
  Auditar(std::string(kSinAcento) + palabra + " la opcion " + EmitidasAvisos.Caption);
}

// The note, the picture and the frame follow the checkbox. Only the first three options belong to
// this choice, and the date options are never touched.
void FrmConfig::Check2_Click() {
  if (CargandoFormulario) return;
  Programa& p = ElPrograma();
  const bool marcada = Check2.Value == 1;
  Label2.Visible = Picture1.Visible = marcada;
  Frame4.Enabled = marcada;
  if (marcada) {
    for (size_t i = 0; i < 3; ++i) Option1[i].Enabled = true;
  } else {
    // The options are cleared with the loading flag raised, so Option1_Click returns without
    // saving or auditing if the change runs it. The flag is lowered again right after.
    CargandoFormulario = true;
    for (size_t i = 0; i < 3; ++i) {
      Option1[i].Enabled = false;
      Option1[i].Value = false;
    }
    CargandoFormulario = false;
  }
  // The Programa flag, the stored setting and the audit entry all follow the checkbox state at the
  // moment of the click.
  p.PonerIdExportacionesActivo = marcada;
  Grabar("PonerIdExportaciones", marcada ? "1" : "0");
  Auditar(std::string(kConAcento) + (marcada ? "marca" : "desmarca") + " la opcion " + Check2.Caption);
}

// Selects one option within its own group and clears the rest of that group only. For example,
// index 4 clears 3 and sets 4, leaving 0 to 2 as they were. The option's Click handler is then
// called directly, which during loading returns without saving. An index outside 0 to 4 is
// ignored.
void FrmConfig::ElegirOpcion(int indice) {
  if (indice < 0 || indice > 4) return;
  // Dos grupos: la identificación de exportaciones (0-2) y la fecha de las recibidas (3-4).
  const int desde = indice < 3 ? 0 : 3, hasta = indice < 3 ? 2 : 4;
  for (int i = desde; i <= hasta; ++i) Option1[static_cast<size_t>(i)].Value = i == indice;
  if (Option1[static_cast<size_t>(indice)].Click) Option1[static_cast<size_t>(indice)].Click();
}

void FrmConfig::Option1_Click(int indice) {
  if (CargandoFormulario || indice < 0 || indice > 4) return;
  // The stored value is the option's own index: "3" or "4" for the date, "0" to "2" for exports.
  // Form_Load reads it back through ElegirOpcion.
  if (indice >= 3) Grabar("FechaPresentacion", std::to_string(indice));
  else Grabar("OpcionExportaciones", std::to_string(indice));
  Auditar(std::string(kSinAcento) + "marca la opcion " + Option1[static_cast<size_t>(indice)].Caption);
}

void FrmConfig::LimiteKeyPress(CajaTexto& caja, int& tecla, bool emitidas) {
  // 1. La tecla pasa por el filtro (cuatro cifras) y se aplica antes de guardar, en el cursor y
  //    sobre la selección de la caja: lo guardado y lo auditado son lo que el usuario ve en ella,
  //    no el texto de la tecla anterior.
  const long largo = vb::Len(caja.Text);
  // A cursor outside the text counts as the end of the text, and the selection is clamped to what
  // follows it. For example, text "12" with start 5 and length 3 becomes start 2 and length 0.
  const long inicio = caja.SelStart < 0 || caja.SelStart > largo ? largo : caja.SelStart;
  CajaConMascara m{caja.Text, inicio, std::clamp(caja.SelLength, 0L, largo - inicio)};
  // If the filter rejects the key, it is left as 0 and nothing is applied.
  UtilidadesHost().FilterKey(m, 4, mascaraCifras, tecla);
  if (tecla != 0) AplicarTecla(m, tecla);
  // The key is consumed here so the box does not apply it a second time.
  tecla = 0;
  caja.Poner(m.texto);
  caja.SelStart = m.selInicio;
  caja.SelLength = 0;
  GuardarLimite(caja, emitidas);
}

void FrmConfig::LimiteEditado(CajaTexto& caja, const std::string& texto, long cursor, bool emitidas) {
  // Lo que deja la caja, con la regla del filtro: sólo cifras y cuatro como mucho.
  std::string cifras;
  // For example, "12a345" keeps "1234": letters are dropped, and digits past the fourth are
  // dropped too.
  for (char c : texto)
    if (c >= '0' && c <= '9' && cifras.size() < 4) cifras += c;
  caja.Poner(cifras);
  // The cursor is clamped into the shortened text, so it never points past its end.
  caja.SelStart = std::clamp(cursor, 0L, static_cast<long>(cifras.size()));
  caja.SelLength = 0;
  GuardarLimite(caja, emitidas);
}

void FrmConfig::GuardarLimite(CajaTexto& caja, bool emitidas) {
  Programa& p = ElPrograma();
  // 2. Tope (el cursor va detrás del número que lo sustituye).
  const long tope = emitidas ? 9999 : p.MaximoSistema;
  if (vb::Val(caja.Text) > tope) {
    caja.Poner(std::to_string(tope));
    caja.SelStart = -1;
  }
  // 3-5.
  const double n = TextoANumero(caja.Text);
  // The stored value has no leading zeros and an empty box stores "0". For example, "0042" is
  // saved as "42", while MaximoEmitidas gets "0042".
  Grabar(emitidas ? "CantidadFacturasEmitidas" : "Cantidad Facturas", EnteroComoTexto(n));
  if (emitidas) p.MaximoEmitidas = Cuatro(n);
  const Etiqueta& etiqueta = emitidas ? Label1_11 : Label1_8;
  // The received-invoice limit is audited with the accented prefix and the issued one without. The
  // audit shows the box text as it now stands.
  Auditar(std::string(emitidas ? "Procesos\\Configuracion: Se cambia " : "Procesos\\Configuración: Se cambia ") +
          etiqueta.Caption + ". Valor Actual: " + caja.Text);
}

void FrmConfig::CantidadFacturasEmitidas_KeyPress(int& tecla) { LimiteKeyPress(CantidadFacturasEmitidas, tecla, true); }
void FrmConfig::CantidadFacturas_KeyPress(int& tecla) { LimiteKeyPress(CantidadFacturas, tecla, false); }
void FrmConfig::CantidadFacturasEmitidas_Editada(const std::string& texto, long cursor) {
  LimiteEditado(CantidadFacturasEmitidas, texto, cursor, true);
}
void FrmConfig::CantidadFacturas_Editada(const std::string& texto, long cursor) {
  LimiteEditado(CantidadFacturas, texto, cursor, false);
}

void FrmConfig::NumRegistroAutorizacionFacturacion_Change() {
  // Every change is saved and audited as it is typed, except while the window is loading.
  if (CargandoFormulario) return;
  Grabar("NumRegistroAutorizacionFacturacion", NumRegistroAutorizacionFacturacion.Text);
  Auditar(std::string(kSinAcento) + "cambia " + Label1_10.Caption +
          ". Valor Actual: " + NumRegistroAutorizacionFacturacion.Text);
}

void FrmConfig::AddNIFRepresentante_Click() {
  const std::string anterior = NIFRepresentante.Text;
  const std::string leido = Leer("NIFRepresentante");
  // Un diálogo de un campo que dice si se aceptó: Cancelar deja el NIF guardado y la caja como
  // estaban; Aceptar con el campo vacío (o en blanco) lo borra, y queda en la auditoría.
  ui::Formulario dialogo{"NIF Representante", {ui::Campo{"NIF Representante:", 55, 15, leido}}, 0};
  if (!ui::Ui().MostrarFormulario(dialogo) || dialogo.campos.empty()) return;
  // The answer is cut to 15 characters and saved as it stands, so a blank answer is stored with
  // its blanks while the box is emptied.
  const std::string respuesta = vb::Left(dialogo.campos[0].valor, 15);
  Grabar("NIFRepresentante", respuesta);
  if (vb::Trim(respuesta).empty()) NIFRepresentante.Poner("");
  else NIFRepresentante.Poner(respuesta);
  Auditar(std::string(kSinAcento) + "cambia Nif representante Menor. Valor anterior: " + anterior +
          " - Valor Nuevo:" + NIFRepresentante.Text);
}

void FrmConfig::Command3_Click(int) {
  const std::string anterior = Text2_10.Text;
  // The box takes whatever the folder picker returns. A blank result is not saved, but the box
  // still shows it and the change is audited.
  Text2_10.Poner(ui::Ui().PickFolder("Ruta SII"));
  std::string carpeta = vb::Trim(Text2_10.Text);
  if (!carpeta.empty()) {
    // Only the saved value gets the trailing slash; the box keeps the text as picked. It is saved
    // with an empty NIF, as Form_Load reads it.
    if (carpeta.back() != '/') carpeta += "/";
    GrabarConfiguracion("CLSII", carpeta, "", "SII");
  }
  Auditar(std::string(kSinAcento) + "cambia la ruta SII. Ruta anterior: " + anterior +
          " - Ruta Nueva:" + Text2_10.Text);
}

void FrmConfig::CONTRASENAVELMORIX_Change() {
  // Nada se guarda mientras se teclea: la contraseña sólo se guarda cuando coincide con la de la
  // empresa (al salir de la caja).
}

void FrmConfig::CONTRASENAVELMORIX_LostFocus() {
  if (CargandoFormulario) return;
  Programa& p = ElPrograma();
  // The comparison is exact, including case and blanks. Only a matching password is stored, and it
  // is stored encrypted.
  if (CONTRASENAVELMORIX.Text == p.ClaveEmpresa) {
    Grabar("PASS", CifrarClavePresentador(CONTRASENAVELMORIX.Text));
  } else {
    ui::MsgBox("La contraseña de acceso a la contabilidad no coincide con la empresa de Velmorix.", ui::vbCritical,
               kTitulo);
    // The attempt count lives in Programa, so failures in earlier openings of this window add up
    // to the same limit.
    ++p.IntentosClave;
    CONTRASENAVELMORIX.Poner("");
    Foco = "CONTRASEÑAVELMORIX";
  }
  // Cuenta con ">= 5": un recuento que ya pasó de 5 (por otros intentos) también acaba.
  if (p.IntentosClave >= 5) {
    ui::MsgBox(
        "Ha superado el número de intentos para asignar la contraseña de la empresa de Velmorix, el programa se "
        "cerrará.",
        ui::vbCritical, "Velmorix sii");
    // The window is marked closed whether or not a terminate port was given. The program is ended
    // only when one was.
    Cerrada = true;
    if (puertos_.terminar) puertos_.terminar();
  }
}

}  // namespace config
