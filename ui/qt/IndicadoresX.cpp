// Indicadores del teclado del servidor X sobre el que corre la aplicación, por la conexión que Qt
// ya tiene abierta (Xlib con su extensión XKB): en una máquina virtual o una pantalla remota el
// bloqueo numérico que cambia el usuario es el del servidor, no un LED del equipo.
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <optional>

#include "VentanaPrincipal.h"

// Las cabeceras de X van al final: definen macros (None, Bool, KeyPress…) que chocan con las de Qt.
#include <X11/XKBlib.h>

namespace vistaqt {

std::optional<bool> BloqueoNumericoServidorX() {
  auto* app = qGuiApp;
  if (!app || QGuiApplication::platformName() != QLatin1String("xcb")) return std::nullopt;
  auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
  Display* pantalla = x11 ? x11->display() : nullptr;
  if (!pantalla) return std::nullopt;
  static const Atom kNumLock = XInternAtom(pantalla, "Num Lock", False);
  Bool encendido = False;
  if (kNumLock == 0 || !XkbGetNamedIndicator(pantalla, kNumLock, nullptr, &encendido, nullptr, nullptr))
    return std::nullopt;
  return encendido == True;
}

}  // namespace vistaqt
