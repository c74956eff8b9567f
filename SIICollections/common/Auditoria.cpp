// Registros de la tabla de trazabilidad.
#include "common/Auditoria.h"

#include "common/Programa.h"
#include "hosttable/HostTable.h"
#include "hostutilities/HostUtilities.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

std::string RutaTablaAuditoria() {
  const Programa& p = ElPrograma();
  return p.CarpetaDatos + "vxtra" + p.NumeroEmpresa + ".vxd";
}

void GrabarAuditoria(const std::string& texto, int16_t, const std::string&) {
  // 1. "FicheroAuditoria" = 2 (por su valor numérico: también "2.0") apaga la auditoría.
  if (vb::Val(UtilidadesHost().GetSetting("FicheroAuditoria", "", "", "")) == 2) return;

  // 2. El área es lo que va antes de la primera "\"; el resto, lo que va detrás.
  std::string area = texto;
  std::string resto;
  const size_t barra = texto.find('\\');
  if (barra != std::string::npos) {
    area = texto.substr(0, barra);
    resto = texto.substr(barra + 1);
  }

  // 3. Un registro nuevo. Cada paso que falla se pasa por alto y se sigue con el siguiente: quien
  //    llama no se entera de una tabla que falta o está bloqueada.
  const Programa& p = ElPrograma();
  const vb::Fecha ahora = vb::Now();
  hosttable::HostTable t;
  const vb::ErrObjeto errorPrevio = vb::Err();  // los fallos de aquí no quedan pendientes para quien llama
  vb::PasoAPaso paso(nullptr);
  paso(1, [&] { t.Open(RutaTablaAuditoria()); });
  paso(2, [&] { t.MoveFirst(); });
  paso(3, [&] { t.AddNew(); });
  paso(4, [&] { t.SetField(1, 0, vb::FormatoFecha(ahora, "dd/mm/yy")); });
  paso(5, [&] { t.SetField(2, 0, vb::Fecha(ahora.SoloHora())); });
  paso(6, [&] { t.SetField(25, 0, ahora.Serial()); });
  paso(7, [&] { t.SetField(15, 0, p.UsuarioEquipo); });
  paso(8, [&] { t.SetField(16, 0, p.NombreEquipo); });
  paso(9, [&] { t.SetField(17, 0, p.DireccionesMAC); });
  paso(10, [&] { t.SetField(3, 0, kTablaAuditoriaSII); });
  paso(11, [&] { t.SetField(4, 0, area); });
  paso(12, [&] { t.SetField(5, 0, vb::Left(resto, 95)); });
  paso(13, [&] { t.SetField(6, 0, resto); });
  paso(14, [&] { t.Update(); });
  paso(15, [&] { t.Close(); });
  vb::Err() = errorPrevio;
}
