// Apertura de la empresa del anfitrión al arrancar (ver la cabecera). Los pasos van numerados
// como en el procedimiento; un paso que falla se registra, se avisa y se sigue con el siguiente.
#include "host/AperturaEmpresa.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "shared/LogControl.h"
#include "common/CodificacionClaves.h"
#include "common/ConfiguracionTipos.h"
#include "common/Configuracion.h"
#include "common/ConversionesTexto.h"
#include "common/CorreoInforme.h"
#include "shared/CrearDirectorio.h"
#include "common/DatosGlobales.h"
#include "common/FicheroEmpresa.h"
#include "common/Ficheros.h"
#include "common/Programa.h"
#include "common/SeleccionesTiposImpuesto.h"
#include "common/ValorEmpresa.h"
#include "crypto/Secretos.h"
#include "host/InstanciaUnica.h"
#include "hostutilities/HostUtilities.h"
#include "ui/Formularios.h"
#include "ui/UiPort.h"
#include "vb/Cp1252.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace {

// Area label that starts each line written to the execution log in automatic mode. It is followed
// by a tab and the message.
constexpr const char* kArea = "Apertura Programa";
constexpr const char* kCrLf = "\r\n";
// Number of wrong passwords allowed at the interactive prompt. The count is kept in
// Programa::IntentosClave, not in the dialog.
constexpr int kMaximoIntentos = 5;
// CifrarClavePresentador and LeerClavePresentador share this context, so what one stores the other
// can read back.
constexpr const char* kContextoPass = "PASS";

// Each warning comes in two forms: the text for a message box and the text for the unattended log
// line. Avisar picks one.
const char* const kNoLocalizada =
    "Ha ocurrido un error al intentar localizar la empresa de Velmorix. Debe cerrar el Modulo SII y abrir la "
    "empresa en Velmorix e intentarlo de nuevo.";
const char* const kNoLocalizadaDesatendida =
    "Ha ocurrido un error al intentar localizar la empresa de Velmorix, la presentación automática puede no "
    "haberse realizado.";
const char* const kAnteriorNoLocalizada =
    "Ha ocurrido un error al intentar localizar la empresa del año anterior de Velmorix. Debe cerrar el Modulo "
    "SII y abrir la empresa en Velmorix e intentarlo de nuevo.";
const char* const kAnteriorNoLocalizadaDesatendida =
    "Ha ocurrido un error al intentar localizar la empresa del año anterior de Velmorix, la presentación "
    "automática de apuntes en el limite de ejercicios puede no haberse realizado.";
const char* const kSufijoAnterior =
    ", la presentación automática de apuntes en el limite de ejercicios puede no haberse realizado.";
const char* const kSinContrasena = "No se puede abrir el módulo SII sin la contraseña de la empresa de Velmorix";
const char* const kCorreoContrasena =
    "La contraseña de acceso a la empresa de la configuración del SII Presentación automatica no coincide con la "
    "contraseña actual de la empresa, no se ha podido realizar la presentación automática.";

// Only the exact text "1" counts as set. " 1", "01" or "S" give false.
bool EsUno(const std::string& v) { return v == "1"; }

// Un aviso de la apertura: caja crítica con pantalla, línea del colector en desatendido.
void Avisar(const std::string& interactivo, const std::string& desatendido, const char* titulo = "Velmorix SII") {
  Programa& p = ElPrograma();
  // ModoAutomatico picks the channel, so an unattended run is never blocked waiting on a dialog.
  if (p.ModoAutomatico) {
    p.RegistroEjecucion.Append(kArea).Append("\t").Append(desatendido).Append(kCrLf);
  } else {
    ui::MsgBox(interactivo, ui::vbCritical, titulo);
  }
}

// Campo de la cabecera (posición desde 1) como texto UTF-8; lo que no llega se queda corto.
std::string CampoCabecera(const std::string& bytes, size_t posicion, size_t largo) {
  // Offsets are 1-based and the field is clipped. With a 700-byte header, field (621, 15) gives
  // bytes 621 to 635, while field (726, 20) gives nothing because 700 < 726. A field cut off by
  // the end gives only the bytes present.
  if (bytes.size() < posicion) return {};
  // The slice is converted from Windows-1252 to UTF-8 before any comparison or display.
  return vb::Cp1252AUtf8(bytes.substr(posicion - 1, largo));
}

// Número que empieza el texto (lo que no es cifra vale 0, como en el fichero del anfitrión).
double ValorNumerico(const std::string& texto) { return vb::Val(texto); }

// Runs the numbered opening steps against the shared Programa. Each step passed to paso_ carries
// the number that Registrar reports if that step fails.
class Apertura {
public:
  // The step runner is bound to Registrar here, so each failed step goes through the same
  // log-and-warning path.
  explicit Apertura(ConfiguracionTipos& tipos)
      : tipos_(tipos), paso_([this](int linea) { Registrar(linea); }) {}

  ResultadoApertura Ejecutar();

private:
  void Registrar(int linea);
  bool PedirContrasena();       // interactivo; false si el programa debe acabar
  bool ComprobarPresentador();  // desatendido; false si el programa debe acabar
  void EmpresaAnterior();
  void MarcasYAjustes();

  ConfiguracionTipos& tipos_;
  vb::PasoAPaso paso_;
  // Bound to the program-wide Programa at construction. Each step writes its results there, which
  // is how the rest of the program sees them.
  Programa& p_ = ElPrograma();
};

// Called by paso_ with the step number. It writes a structured log entry, then shows the pending
// VB error either as a log line (automatic mode) or as a critical box with number, description,
// source and step.
void Apertura::Registrar(int linea) {
  const auto& e = vb::Err();
  // Context attached to the log entry, for example "automatico=false; regimen_impositivo=0;
  // empresa_configurada=true". The last part is false only while the active company path is blank.
  const std::string contexto = std::string("automatico=") + (p_.ModoAutomatico ? "true" : "false") +
                               "; regimen_impositivo=" + std::to_string(p_.RegimenSeleccionado) +
                               "; empresa_configurada=" +
                               (vb::Trim(p_.RutaEmpresaActiva).empty() ? "false" : "true");
  LogControl_RegistrarError("app.startup.failed", "startup", "AInicial", "LecturaInicialVelmorix",
                            "load-company-configuration", linea, contexto);
  if (p_.ModoAutomatico) {
    p_.RegistroEjecucion.Append(kArea).Append("\t").Append(std::to_string(e.Number)).Append(". ")
        .Append(e.Description).Append(kCrLf);
  } else {
    ui::MsgBox(std::to_string(e.Number) + "\r\n\r\n" + e.Description + "\r\n\r\n" + e.Source + " " +
                   std::to_string(linea),
               ui::vbCritical, "Velmorix SII");
  }
  // Clearing the error stops one step's failure from being seen again by the next step or reported
  // twice.
  vb::Err().Clear();
}

// Loops until the typed text equals ClaveEmpresa, the dialog is cancelled, or the shared attempt
// count reaches the limit. A false return makes Ejecutar end the program.
bool Apertura::PedirContrasena() {
  ui::FormularioOpciones dialogo;
  for (;;) {
    // The dialog is rebuilt on every round, so the previous wrong entry is not shown again.
    dialogo.Reset();
    dialogo.SetTitle("Velmorix Control De Acceso");
    dialogo.AddField("Contraseña ", 21, 4, "");
    if (!dialogo.Show()) {
      ui::MsgBox(kSinContrasena, ui::vbCritical, "Velmorix sii");
      return false;
    }
    // Field 1 is the only field added above.
    std::string escrita = dialogo.FieldText(1);
    const bool aceptada = escrita == p_.ClaveEmpresa;
    // The typed copy goes to secretos::Olvidar right after the comparison and before any branch,
    // so both outcomes dispose of it the same way.
    secretos::Olvidar(escrita);
    if (aceptada) {
      // A correct password resets the shared counter, so a later prompt starts with the full
      // number of tries.
      p_.IntentosClave = 0;
      return true;
    }
    // ">=": el límite no se salta aunque otro sitio haya contado antes.
    if (++p_.IntentosClave >= kMaximoIntentos) {
      // The counter is incremented before the test. Starting from 0, the fifth wrong entry makes
      // it 5 and ends here; starting from 3, two more wrong entries do.
      ui::MsgBox(kSinContrasena, ui::vbCritical, "Velmorix sii");
      return false;
    }
  }
}

// Unattended counterpart of PedirContrasena. It compares the presenter password stored under the
// company NIF with ClaveEmpresa; on a mismatch it sends a mail notice and stops the run.
bool Apertura::ComprobarPresentador() {
  const std::string correo = LeerConfiguracion("CorreoAviso", p_.NifEmpresa, "", "SII");
  const std::string guardada = LeerConfiguracion("PASS", p_.NifEmpresa, "", "SII");
  // A blank stored password skips the comparison and is handled as a mismatch.
  if (!vb::Trim(guardada).empty()) {
    // LeerClavePresentador accepts either stored format and returns empty for unreadable text.
    // Empty never equals ClaveEmpresa here, because this method is only called when ClaveEmpresa
    // is not empty.
    std::string clave = LeerClavePresentador(guardada);
    const bool coincide = clave == p_.ClaveEmpresa;
    secretos::Olvidar(clave);
    if (coincide) return true;
  }
  // InStr is 1-based, so > 0 means the address contains "@". Without one, no mail is sent but the
  // run still stops.
  if (vb::InStr(correo, "@") > 0) EnviarCorreoAviso(correo, kCorreoContrasena);
  return false;
}

void Apertura::EmpresaAnterior() {
  // 16. Empresa del ejercicio anterior.
  paso_(160, [&] { p_.RutaEmpresaAnterior = LeerValorEmpresa("Empresa Anterior"); });
  // No previous-year entry means nothing to locate and no warning.
  if (p_.RutaEmpresaAnterior.empty()) return;
  std::string& ruta = p_.RutaEmpresaAnterior;
  // Una ruta con carpeta (de Windows o de aquí) se completa en su sitio; un nombre suelto, con
  // extensión o sin ella, es un fichero de la carpeta de datos (nunca de la carpeta de trabajo).
  const bool conCarpeta = vb::InStr(ruta, "\\") > 0 || vb::InStr(ruta, "/") > 0;
  // The extension check is case-insensitive on the trimmed path. "emp23" becomes CarpetaDatos +
  // "emp23.VXT", "D:\data\emp23.vxt" is only trimmed, and "D:\data\emp23" gets ".VXT" appended in
  // place.
  if (vb::UCase(vb::Right(vb::Trim(ruta), 4)) != ".VXT") {
    ruta = conCarpeta ? vb::Trim(ruta + ".VXT") : p_.CarpetaDatos + vb::Trim(ruta) + ".VXT";
  } else {
    ruta = conCarpeta ? vb::Trim(ruta) : p_.CarpetaDatos + vb::Trim(ruta);
  }
  // A missing file clears the path so later code sees no previous company. Unlike an empty or
  // invalid file, this case gives no warning.
  if (!ExisteFichero(ruta)) {
    ruta.clear();
    return;
  }
  paso_(163, [&] {
    const std::string bytes = LeerBytesFichero(ruta);
    // Both checks run and each can warn. Only a file that passes both sets the folders.
    bool valida = true;
    if (bytes.empty()) {
      Avisar(kAnteriorNoLocalizada, kAnteriorNoLocalizadaDesatendida);
      valida = false;
    }
    // Same header layout as the current company: the number is the first two bytes. An empty file
    // gives an empty number, which also fails the next check.
    p_.NumeroEmpresaAnterior = CampoCabecera(bytes, 1, 2);
    if (ValorNumerico(p_.NumeroEmpresaAnterior) == 0) {
      const std::string texto = "Número Empresa Velmorix año anterior no válido: \n" + ruta;
      Avisar(texto, texto + kSufijoAnterior);
      valida = false;
    }
    if (valida) {
      std::string carpeta, nombre, extension, libre;
      // SplitPath gives the file's folder. Both the data folder and the company folder of the
      // previous year point there.
      UtilidadesHost().SplitPath(ruta, carpeta, nombre, extension, libre);
      p_.CarpetaDatosAnterior = carpeta;
      p_.CarpetaEmpresaAnterior = carpeta;
    }
  });
}

void Apertura::MarcasYAjustes() {
  // 17. Marcas del régimen de la empresa: sólo un "1" exacto las pone.
  paso_(170, [&] {
    // All flags are cleared first. If reading fails partway through the steps below, the flags not
    // yet read stay false instead of keeping whatever Programa held before.
    p_.IvaPorEmpresa = p_.CriterioCaja = p_.CriterioCaja2 = p_.EsAgenciaViajes = p_.EsArteAntiguedades =
        p_.EsPequenoEmpresario = p_.EsEntidadesIGIC = p_.EsEntidadesIVA = p_.EsOroInversion =
            p_.EsComercianteMinorista = p_.EsEstablecimientoPermanente = false;
    p_.IvaPorEmpresa = EsUno(LeerValorEmpresa("IvaporEmpresa"));
  });
  paso_(171, [&] {
    // The default is "3". The recording-date mode is on only when the setting reads exactly 4 as a
    // number.
    p_.FechaGrabacionActiva = vb::Val(LeerConfiguracion("Fechapresentacion", p_.NifEmpresa, "3", "SII")) == 4;
  });
  paso_(172, [&] {
    // Both cash-basis flags come from the single company value.
    p_.CriterioCaja = p_.CriterioCaja2 = EsUno(LeerValorEmpresa("CriteriodeCaja"));
    p_.EsAgenciaViajes = EsUno(LeerValorEmpresa("EMPRESASAGENCIAVIAJES"));
    p_.EsArteAntiguedades = EsUno(LeerValorEmpresa("ARTEANTIGUEDADES"));
    p_.EsPequenoEmpresario = EsUno(LeerValorEmpresa("PEQUEÑOEMPRESARIO"));
    p_.EsEntidadesIGIC = EsUno(LeerValorEmpresa("ENTIDADESIGIC"));
    p_.EsEntidadesIVA = EsUno(LeerValorEmpresa("ENTIDADESIVA"));
    p_.EsOroInversion = EsUno(LeerValorEmpresa("OROINVERSION"));
    p_.EsComercianteMinorista = EsUno(LeerValorEmpresa("COMERCIANTEMINORISTA"));
    p_.EsEstablecimientoPermanente = EsUno(LeerValorEmpresa("ESTABLECIMIENTOPERMANENTE"));
  });
  // 18. Ajustes del módulo.
  paso_(180, [&] {
    // Val reads the leading number, so "1" and "1abc" turn the option on. Any other value, or a
    // missing setting (default "0"), leaves it off.
    p_.ExcluirErrores = vb::Val(LeerConfiguracion("EmitidasErrores", p_.NifEmpresa, "0", "SII")) == 1;
    p_.ExcluirAvisos = vb::Val(LeerConfiguracion("EmitidasAvisos", p_.NifEmpresa, "0", "SII")) == 1;
    p_.NoAbrirInformeErrores = vb::Val(LeerConfiguracion("InformeErrores", p_.NifEmpresa, "0", "SII")) == 1;
  });
  paso_(181, [&] {
    // Defaults to 9999 when this NIF has no setting.
    std::string cantidad = LeerConfiguracion("CantidadFacturasEmitidas", p_.NifEmpresa, "9999", "SII");
    // Un mensaje admite 10.000 registros: un ajuste mayor dejaría el envío sin escribir.
    p_.MaximoEmitidas = vb::FormatoNumero(std::min(TextoANumero(cantidad), 10000.0), "0000");
    // With the cap above and the "0000" format, "500" is stored as "0500" and "25000" as "10000".
    // The system maximum is fixed here, not read from settings.
    p_.MaximoSistema = 8100;
  });
  // Copies the name found in step 10 into the module settings of this NIF.
  paso_(182, [&] { GrabarConfiguracion("Empresa", vb::Trim(p_.NombreFiscalEmpresa), p_.NifEmpresa, "SII"); });
  // 19-20. Carpeta de trabajo SII.
  paso_(190, [&] {
    // Read with an empty NIF argument, unlike the per-company settings. A blank value falls back
    // to the host data folder plus "SII/".
    p_.CarpetaSII = LeerConfiguracion("CLSII", "", "", "SII", "1");
    if (vb::Trim(p_.CarpetaSII).empty()) p_.CarpetaSII = UtilidadesHost().DataFolder() + "SII/";
  });
  paso_(200, [&] {
    // The folder is created before the trailing separator is normalized. The normalized value is
    // then saved, so later runs read it as is.
    CrearDirectorio(p_.CarpetaSII);
    const std::string t = vb::Trim(p_.CarpetaSII);
    // Adds "/" only when the trimmed value has no trailing separator: "D:\SII" becomes "D:\SII/",
    // while "D:\SII\" is kept.
    if (!t.empty() && t.back() != '/' && t.back() != '\\') p_.CarpetaSII += "/";
    GrabarConfiguracion("CLSII", p_.CarpetaSII, "", "SII", "1");
  });
  // 21. Tablas globales, abiertas hasta el cierre.
  paso_(210, [&] { AbrirDatosGlobales(); });
  // 22. Ajustes que antes se guardaban en la sección "SII" sin programa.
  struct Antiguo {
    const char* clave;
    const char* defecto;
  };
  // Settings moved from the old "SII" section to the per-company section. Each carries the default
  // used when the old value is missing too.
  static constexpr Antiguo kAntiguos[] = {
      {"FechaPresentacion", "3"}, {"PonerIdExportaciones", ""}, {"OpcionExportaciones", "0"}};
  // Each moved setting runs as its own step, numbered 220, 221 and 222, so one failure does not
  // stop the others.
  int linea = 220;
  for (const auto& a : kAntiguos) {
    paso_(linea++, [&] {
      // A value already present for this NIF wins, and the old one is never copied over it.
      if (!LeerConfiguracion(a.clave, p_.NifEmpresa, "", "SII").empty()) return;
      const std::string antiguo = LeerConfiguracion(a.clave, "SII", a.defecto, "");
      // The old text is parsed as a Spanish-format number. Unparseable text, including the empty
      // default of PonerIdExportaciones, is written as the text of 0.
      const double valor = vb::TextoANumeroEs(antiguo).value_or(0);
      GrabarConfiguracion(a.clave, vb::NumeroATexto(valor), p_.NifEmpresa, "SII");
    });
  }
  // 23. Identificación de exportaciones.
  paso_(230, [&] {
    // Only the exact text "1" turns export identification on.
    p_.PonerIdExportacionesActivo = LeerConfiguracion("PonerIdExportaciones", p_.NifEmpresa, "", "SII") == "1";
    if (p_.PonerIdExportacionesActivo) {
      // The option is rounded to the nearest integer with halves to even: 2.5 gives 2 and 3.5
      // gives 4.
      std::string opcion = LeerConfiguracion("OpcionExportaciones", p_.NifEmpresa, "0", "SII");
      // Redondeo bancario (las mitades al par), como el original.
      p_.OpcionIdExportaciones = static_cast<int32_t>(std::nearbyint(TextoANumero(opcion)));
    } else {
      // -1 marks the option as unused while identification is off.
      p_.OpcionIdExportaciones = -1;
    }
  });
  // 24.
  paso_(240, [&] {
    // Extra columns for issued invoices show only when the setting reads 1 as a number; a blank
    // setting gives 0.
    p_.VerColumnasExtraEmitidas = vb::Val(LeerConfiguracion("VERCOLUMNEXTRAEMITIDAS", p_.NifEmpresa, "", "SII")) == 1;
  });
  // 25. Listas de tipos de la ventana de configuración.
  paso_(250, [&] { CargarTiposImpuesto(tipos_); });
}

// Runs the steps in order. It returns early only when no usable company is found or the program
// must quit; failures in other steps only warn.
ResultadoApertura Apertura::Ejecutar() {
  Programa& p = p_;
  // 2-3.
  p.ContadorIdUnico = 0;
  // Set once from the current date against a fixed start date. A run that continues past midnight
  // keeps this value.
  p.DesdeOctubre2025 = vb::Date() >= vb::Fecha::Desde(2025, 10, 1);
  // Stays false on every early return before the header number is validated. This is the flag
  // ComprobarEmpresaAbierta checks later.
  p.EmpresaAbierta = false;

  // 4. Dónde está la empresa abierta en el anfitrión.
  paso_(40, [&] {
    // Both values come from host settings. The data folder becomes the prefix of every company
    // file built below.
    p.CarpetaDatos = UtilidadesHost().GetSetting("datos_dir", "", "", "");
    p.RutaEmpresaActiva = UtilidadesHost().GetSetting("Active", "", "", "");
  });
  // 5. Sin empresa: el programa sigue sin ella y no abre ni escribe ninguna tabla.
  if (vb::Trim(p.RutaEmpresaActiva).empty() || !ExisteFichero(p.RutaEmpresaActiva)) {
    // Nothing has been opened or locked yet, so this return leaves no table open and no instance
    // held.
    Avisar(kNoLocalizada, kNoLocalizadaDesatendida);
    return ResultadoApertura::SinEmpresa;
  }
  // 6.
  if (vb::UCase(vb::Right(vb::Trim(p.RutaEmpresaActiva), 4)) != ".VXT") {
    // Normalized before the lock below, so the single-instance check uses the same path whether
    // the host stored it with or without ".VXT".
    p.RutaEmpresaActiva = vb::Trim(p.RutaEmpresaActiva) + ".VXT";
  } else {
    p.RutaEmpresaActiva = vb::Trim(p.RutaEmpresaActiva);
  }
  // 1. Una sola copia por usuario y empresa (en lugar de terminar las demás copias).
  if (!TomarInstanciaUnica(p.RutaEmpresaActiva)) {
    // Another copy already holds this company for this user. The same text serves both channels,
    // and the run must end.
    Avisar(kTextoOtraInstancia, kTextoOtraInstancia);
    return ResultadoApertura::Terminar;
  }
  // 7. Cabecera del fichero de la empresa.
  std::string bytes;
  // A failed read was already reported by Registrar through paso_, so this return adds no warning
  // of its own.
  if (!paso_(70, [&] { bytes = LeerBytesFichero(p.RutaEmpresaActiva); })) return ResultadoApertura::SinEmpresa;
  if (bytes.empty()) {
    Avisar(kNoLocalizada, kNoLocalizadaDesatendida);
    return ResultadoApertura::SinEmpresa;
  }
  // 8.
  p.NumeroEmpresa = CampoCabecera(bytes, 1, 2);
  // The company number is the first two header bytes as text. "07" passes; "  " or "AB" give 0 and
  // are rejected.
  if (ValorNumerico(p.NumeroEmpresa) == 0) {
    const std::string texto = "Número Empresa Velmorix no válido: \n" + p.RutaEmpresaActiva;
    Avisar(texto, texto + ", la presentación automática puede no haberse realizado.");
    // Cleared so no invalid number is left for code that builds file names from it.
    p.NumeroEmpresa.clear();
    return ResultadoApertura::SinEmpresa;
  }
  // From here on the company counts as open, even if later steps fail.
  p.EmpresaAbierta = true;
  // 9. Tablas de ajustes de la empresa desde sus plantillas.
  paso_(90, [&] {
    const std::string base = p.CarpetaDatos + "SIICG";
    // Templates are copied only when the company's main table is missing, so existing tables are
    // never overwritten. For number "07", SIICG99.VXD is copied to SIICG07.VXD.
    if (ExisteFichero(base + p.NumeroEmpresa + ".VXD")) return;
    static constexpr std::pair<const char*, const char*> kPlantillas[] = {
        {"99.VXD", ".VXD"}, {"99.VXC", ".VXC"}, {"99.VXW", ".VXw"}};
    for (const auto& [origen, destino] : kPlantillas) {
      // A missing template is skipped without a warning.
      if (ExisteFichero(base + origen)) CopiarFichero(base + origen, base + p.NumeroEmpresa + destino);
    }
  });
  // 10. Nombre de la empresa.
  paso_(100, [&] {
    // The name falls back in turn: fiscal name, then surname or company name, then the bare file
    // name of the active path.
    p.NombreFiscalEmpresa = LeerValorEmpresa("NombreFiscal");
    if (vb::Trim(p.NombreFiscalEmpresa).empty()) p.NombreFiscalEmpresa = LeerValorEmpresa("ApellidoRazonSocial");
    if (vb::Trim(p.NombreFiscalEmpresa).empty()) {
      std::string carpeta, nombre, extension, libre;
      UtilidadesHost().SplitPath(p.RutaEmpresaActiva, carpeta, nombre, extension, libre);
      p.NombreFiscalEmpresa = nombre;
    }
  });
  // 11.
  p.NifEmpresa = vb::Trim(CampoCabecera(bytes, 621, 15));
  // 12. Contraseña de la empresa.
  paso_(120, [&] { p.ClaveEmpresa = DescifrarClaveEmpresa(CampoCabecera(bytes, 96, 4)); });
  // DescifrarClaveEmpresa returns empty for a blank header field; in that case no password is
  // asked for or checked.
  if (!p.ClaveEmpresa.empty()) {
    // Interactive runs ask the user, and automatic runs compare the stored presenter password.
    // Either one returning false ends the program.
    const bool seguir = p.ModoAutomatico ? ComprobarPresentador() : PedirContrasena();
    if (!seguir) return ResultadoApertura::Terminar;
  }
  // 13-14.
  p.EjercicioEmpresa = std::to_string(2000 + static_cast<int>(ValorNumerico(CampoCabecera(bytes, 92, 2))));
  // The year above is 2000 plus the two-byte field at offset 92: "07" gives "2007", and
  // non-numeric text gives "2000".
  p.CampoContadoProveedores = CampoCabecera(bytes, 666, 20);
  p.CampoContadoClientes = CampoCabecera(bytes, 726, 20);
  // Byte 35 is read as a number. 0, blank or a non-digit means an IVA company; any other leading
  // digit means not.
  p.EsEmpresaIVA = ValorNumerico(CampoCabecera(bytes, 35, 1)) == 0;
  // Both regional flags are cleared first, so at most the matching one gets set.
  p.EsForal31 = p.EsForal20 = false;
  const std::string postal = vb::Trim(CampoCabecera(bytes, 548, 5));
  // The province is the first two characters of the trimmed postal code. "31500" sets EsForal31,
  // "20010" sets EsForal20, and others set neither.
  const double provincia = ValorNumerico(vb::Left(postal, 2));
  if (provincia == 31) p.EsForal31 = true;
  if (provincia == 20) p.EsForal20 = true;
  // The trimmed copies are kept apart from the raw 20-byte fields read above.
  p.CuentasContadoProveedores = vb::Trim(p.CampoContadoProveedores);
  p.CuentasContadoClientes = vb::Trim(p.CampoContadoClientes);
  // 15-25.
  EmpresaAnterior();
  // Steps 15 to 25 only warn on failure, so Abierta is returned whatever they reported.
  MarcasYAjustes();
  return ResultadoApertura::Abierta;
}

}  // namespace

ResultadoApertura LecturaInicialVelmorix(ConfiguracionTipos& tiposConfig) {
  // A fresh Apertura per call. It keeps nothing between calls; every result lands in Programa.
  Apertura apertura(tiposConfig);
  return apertura.Ejecutar();
}

std::string DescifrarClaveEmpresa(const std::string& cifrada) {
  // Three cases count as no password: zero length, a leading NUL byte, or only blanks.
  if (cifrada.empty() || cifrada[0] == '\0' || vb::Trim(cifrada).empty()) return {};
  // Only the first four characters are decoded.
  return DecodificarClave(vb::Left(cifrada, 4));
}

std::string CifrarClavePresentador(const std::string& clave) {
  // An empty password is stored as empty text, not encrypted.
  if (clave.empty()) return {};
  return secretos::Cifrar(clave, kContextoPass);
}

std::string LeerClavePresentador(const std::string& guardada) {
  // The stored form decides the path. The module's encrypted form is decrypted with the PASS
  // context; anything else is read with the host's four-character encoding.
  if (secretos::EsCifrado(guardada)) {
    try {
      return secretos::Descifrar(guardada, kContextoPass);
    } catch (const vb::VbError&) {
      return {};  // manipulada o de otro usuario: no coincide con ninguna contraseña
    }
  }
  return DescifrarClaveEmpresa(guardada);
}

bool ComprobarEmpresaAbierta() {
  // Used by commands that need a company. The warning goes through Avisar, so automatic runs log a
  // line instead of showing a box.
  if (ElPrograma().EmpresaAbierta) return true;
  Avisar(kNoLocalizada, kNoLocalizadaDesatendida);
  return false;
}
