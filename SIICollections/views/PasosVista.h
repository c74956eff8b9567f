// Pasos de las vistas: el error de un paso se dice con la caja de los servicios comunes y la
// vista sigue con el paso siguiente.
#pragma once
#include "common/AvisoErrorComun.h"
#include "vb/VbError.h"

namespace vistas {

inline vb::PasoAPaso PasosConAviso() {
  return vb::PasoAPaso([](int) {
    AvisarErrorServicioComun();
    vb::Err().Clear();
  });
}

}  // namespace vistas
