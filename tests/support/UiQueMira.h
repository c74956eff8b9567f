// Interfaz guionizada que deja mirar la ventana en el momento en que sale cada caja: para comprobar
// lo que el usuario tiene delante cuando la lee (por ejemplo, las listas ya pintadas).
#pragma once

#include <functional>

#include "ui/ScriptedUi.h"

namespace prueba {

class UiQueMira : public ui::ScriptedUi {
public:
  std::function<void(const ui::Caja&)> alMostrar;
  std::function<void(const ui::Listado&)> alVerListado;
  ui::Respuesta MsgBox(const ui::Caja& caja) override {
    if (alMostrar) alMostrar(caja);
    return ScriptedUi::MsgBox(caja);
  }
  void VerListado(const ui::Listado& listado) override {
    if (alVerListado) alVerListado(listado);
    ScriptedUi::VerListado(listado);
  }
};

}  // namespace prueba
