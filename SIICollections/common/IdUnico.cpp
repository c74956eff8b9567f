// Identificadores únicos de registro y nombres de ficheros provisionales.
#include "common/IdUnico.h"

#include <cmath>

#include "common/Programa.h"
#include "files/Rutas.h"
#include "hostutilities/HostUtilities.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"

std::string GenerarIdUnico(const std::string&) {
  int16_t& contador = ElPrograma().ContadorIdUnico;
  contador = static_cast<int16_t>(contador + 1);
  if (contador == 9999) contador = 0;
  return vb::FormatoFecha(vb::Now(), "MMddhhmmssms") + vb::FormatoNumero(contador, "0000");
}

std::string GenerarIdUnicoLibre(const std::function<bool(const std::string&)>& tomado) {
  for (int intentos = 1;; ++intentos) {
    std::string id = GenerarIdUnico();
    if (!tomado(id)) return id;
    if (intentos % 9999 == 0) {
      const double t = vb::Timer();
      vb::Sleep(static_cast<int>((std::floor(t) + 1 - t) * 1000) + 1);
    }
  }
}

std::string NombreFicheroTemporal() {
  for (;;) {
    std::string ruta = UtilidadesHost().WorkFilePath("VM~" + vb::FormatoFecha(vb::Now(), "yyyyMMddhhmmssms") + ".TMP");
    if (!rutas::Existe(ruta)) return ruta;
    // El nombre cambia con el segundo: se cede el paso en lugar de girar en vacío.
    vb::Sleep(50);
  }
}
