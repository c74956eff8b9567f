// Copia de seguridad automática de una tabla (ver la cabecera).
#include "submission/CopiaSeguridad.h"

#include <zip.h>

#include <filesystem>

#include "shared/CrearDirectorio.h"
#include "hosttable/HostTable.h"
#include "hostutilities/HostUtilities.h"
#include "ui/UiPort.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"

namespace envio {

namespace fs = std::filesystem;

std::string CopiaSeguridadAutomatica(const std::string& nombreBase, const std::string& carpetaDatos) {
  const std::string carpeta = UtilidadesHost().DataFolder() + "Copia Seguridad Automatica/";
  CrearDirectorio(carpeta);
  // "ddmmyymmss": día, mes, año de dos cifras, otra vez el mes y el segundo (así es el nombre).
  const vb::Fecha ahora = vb::Now();
  const std::string sello = vb::FormatoFecha(ahora, "ddmmyy") + vb::FormatoFecha(ahora, "mm") +
                            vb::FormatoNumero(ahora.Segundo(), "00");
  const std::string destino = carpeta + nombreBase + sello + ".ZIP";
  std::string error;
  int codigo = 0;
  zip_t* z = zip_open(destino.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
  if (!z) {
    error = "no se puede crear " + destino;
  } else {
    for (const char* ext : {".VXD", ".VXW", ".VXY"}) {
      // Los nombres se resuelven sin distinguir mayúsculas, como al abrir la tabla.
      for (const auto& entrada : fs::directory_iterator(carpetaDatos)) {
        const std::string nombre = entrada.path().filename().string();
        std::string plegado = nombre, buscado = nombreBase + ext;
        for (auto* s : {&plegado, &buscado})
          for (auto& c : *s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (plegado != buscado) continue;
        if (std::string(ext) == ".VXD") hosttable::HostTable::Consolidar(entrada.path().string());
        zip_source_t* fuente = zip_source_file(z, entrada.path().c_str(), 0, -1);
        if (!fuente || zip_file_add(z, nombre.c_str(), fuente, ZIP_FL_OVERWRITE) < 0) {
          if (fuente) zip_source_free(fuente);
          error = zip_strerror(z);
        }
      }
    }
    if (zip_close(z) != 0) {
      error = zip_strerror(z);
      zip_discard(z);
    }
  }
  if (error.empty()) return destino;
  ui::MsgBox("Al hacer la copia de seguridad: " + error, ui::vbOKOnly + ui::vbCritical, "Velmorix SII");
  return "";
}

}  // namespace envio
