// Arranque del programa VelmorixSII: con "AUTOMATICO" corre desatendido y no necesita pantalla;
// si no, abre la ventana principal sobre la empresa activa del anfitrión.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "shared/LogControl.h"
#include "UiQt.h"
#include "VentanaConfiguracion.h"
#include "VentanaPrincipal.h"
#include "commands/CapasVentana.h"
#include "common/Programa.h"
#include "commands/EjecucionAutomatica.h"
#include "mainwindow/FrmSII.h"
#include "vb/Texto.h"

int main(int argc, char** argv) {
  LogControl_EstablecerAplicacion("VelmorixSII");
  ventana::InstalarCapasVentana();
  std::string linea;
  bool soloVersion = false;
  // All arguments are joined with single spaces into one command line for the core; "--version"
  // anywhere in it wins, printing the version and returning 0 before anything else runs.
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--version") soloVersion = true;
    if (!linea.empty()) linea += ' ';
    linea += a;
  }
  if (soloVersion) {
    std::printf("Velmorix SII %s\n", VXSII_VERSION);
    return 0;
  }
  // Ejecución desatendida: sin ventana ni pantalla; cada caja va al puerto desatendido.
  if (vb::UCase(vb::Trim(linea)) == "AUTOMATICO") {
    ventana::PuertosFrmSII puertos;
    bool terminado = false;
    // The terminate port only records that the core asked to finish, so the result of Form_Load
    // can be checked right after it returns.
    puertos.terminar = [&] { terminado = true; };
    ventana::FrmSII nucleo(std::move(puertos));
    nucleo.Form_Load(linea);
    if (terminado || nucleo.cerrado) {
      // La empresa no se abrió (otra copia en marcha, contraseña, empresa que no existe): el motivo
      // va al registro de la ejecución y aquí.
      std::fprintf(stderr, "Velmorix SII AUTOMATICO: no se pudo abrir la empresa.\n");
      std::fputs(ElPrograma().RegistroEjecucion.Text().c_str(), stderr);
      std::fputs(ElPrograma().RegistroErroresAutomatico.Text().c_str(), stderr);
      // If writing this record fails, that error is printed instead of the exit code and log path.
      ventana::RegistrarSinEmpresaAutomatico(nucleo);
      if (!ventana::ErrorRegistroAutomatico().empty())
        std::fprintf(stderr, "%s\n", ventana::ErrorRegistroAutomatico().c_str());
      else
        std::fprintf(stderr, "Velmorix SII AUTOMATICO termina con el código %d (registro: %s)\n",
                     ventana::kSalidaSinEmpresa, ventana::RutaRegistroAutomatico().c_str());
      return ventana::kSalidaSinEmpresa;
    }
    // Form_Activate does the unattended work; the exit code is read only after it returns.
    nucleo.Form_Activate();
    int codigo = ventana::CodigoSalidaAutomatico();
    // Without an unattended-execution port, the result is kSalidaError whatever code the core
    // left.
    if (!nucleo.Puertos().ejecucionAutomatica) {
      std::fprintf(stderr, "La ejecución desatendida aún no está disponible en esta compilación.\n");
      codigo = ventana::kSalidaError;
    }
    if (!ventana::ErrorRegistroAutomatico().empty())
      std::fprintf(stderr, "%s\n", ventana::ErrorRegistroAutomatico().c_str());
    if (codigo == ventana::kSalidaSinEmpresa)
      std::fprintf(stderr, "Velmorix SII AUTOMATICO: no se pudo abrir la empresa.\n");
    if (codigo != ventana::kSalidaBien)
      std::fprintf(stderr, "Velmorix SII AUTOMATICO termina con el código %d (registro: %s)\n", codigo,
                   ventana::RutaRegistroAutomatico().c_str());
    // The execution log always goes to stderr, after the messages above.
    std::fputs(ElPrograma().RegistroEjecucion.Text().c_str(), stderr);
    nucleo.Form_QueryUnload();
    return codigo;
  }
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  // The program stops only when DISPLAY and WAYLAND_DISPLAY are both unset or empty and
  // QT_QPA_PLATFORM is unset, and it exits with 0. For example, DISPLAY="" with
  // QT_QPA_PLATFORM=offscreen still continues.
  if ((!x || !*x) && (!w || !*w) && !std::getenv("QT_QPA_PLATFORM")) {
    std::fprintf(stderr,
                 "Velmorix SII %s: no hay pantalla (DISPLAY ni WAYLAND_DISPLAY), así que no puede abrir su ventana. "
                 "La ejecución desatendida es «VelmorixSII AUTOMATICO».\n",
                 VXSII_VERSION);
    return 0;
  }
  QApplication app(argc, argv);
  ui::InstalarTraduccionesQt();
  auto puerto = std::make_shared<ui::UiQt>();
  // The Qt UI port is installed before the window is built, because the constructor runs the core
  // load. The window becomes its parent only once it exists.
  ui::EstablecerUi(puerto);
  vistaqt::VentanaPrincipal ventana({}, linea);
  puerto->Padre(&ventana);
  vistaqt::InstalarVentanaConfiguracion(&ventana);
  // The load may already have closed the core; the window is then never shown.
  if (ventana.Nucleo().cerrado) return 0;  // actualización aceptada o empresa que no se abre
  ventana.show();
  const int codigo = app.exec();
  // The UI port is cleared once the event loop ends, while the window still exists.
  ui::EstablecerUi(nullptr);
  return codigo;
}
