// Copias de seguridad automáticas de tablas (ver la cabecera).
#include "config/CopiaSeguridadTablas.h"

#include <sys/stat.h>
#include <zip.h>

#include <filesystem>

#include "common/Programa.h"
#include "hosttable/HostTable.h"
#include "hostutilities/HostUtilities.h"
#include "shared/CrearDirectorio.h"
#include "ui/UiPort.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"

namespace config {

namespace fs = std::filesystem;

std::string SelloCopia() { return vb::FormatoFecha(vb::Now(), "ddmmyyhhnnss"); }

namespace {

// Ficheros de la tabla que existen ahora, por extensión y en su orden; el nombre se resuelve sin
// distinguir mayúsculas, como al abrir la tabla.
std::vector<fs::path> FicherosTabla(const std::string& tabla, const std::string& carpeta) {
  std::vector<fs::path> ficheros;
  std::error_code ec;
  for (const char* ext : {".VXD", ".VXW", ".VXY"}) {
    const std::string buscado = vb::UCase(tabla + ext);
    for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec))
      if (it->is_regular_file() && vb::UCase(it->path().filename().string()) == buscado) {
        ficheros.push_back(it->path());
        break;
      }
  }
  return ficheros;
}

void Avisar(const std::string& error) {
  const std::string texto = "Al hacer la copia de seguridad: " + error;
  if (ElPrograma().ModoAutomatico) ElPrograma().RegistroEjecucion.Append("Copia de seguridad\t" + texto + "\r\n");
  else ui::MsgBox(texto, ui::vbOKOnly + ui::vbCritical, "Velmorix SII");
}

std::string HacerCopiaSinGuarda(const std::string& tabla, const std::string& carpeta, std::string& error) {
  // 1-2. Carpeta de copias y nombre, con el sello tomado una vez antes de leer nada.
  const std::string copias = UtilidadesHost().DataFolder("") + kCarpetaCopias;
  CrearDirectorio(copias);
  const std::string base = copias + tabla + SelloCopia();
  std::string destino = base + ".ZIP";
  for (int n = 2; fs::exists(destino); ++n) destino = base + "-" + std::to_string(n) + ".ZIP";
  const std::string provisional = destino + ".tmp";

  // 3-7. El zip con los ficheros de la tabla tal como están ahora.
  int codigo = 0;
  zip_t* z = zip_open(provisional.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
  if (!z) {
    error = "no se puede crear " + destino;
    return "";
  }
  for (const fs::path& f : FicherosTabla(tabla, carpeta)) {
    try {
      // El diario de la tabla abierta se vuelca antes, para copiar la tabla entera.
      if (vb::UCase(f.extension().string()) == ".VXD") hosttable::HostTable::Consolidar(f.string());
    } catch (const std::exception& e) {
      error = e.what();
      break;
    }
    zip_source_t* fuente = zip_source_file(z, f.c_str(), 0, -1);
    if (!fuente || zip_file_add(z, f.filename().c_str(), fuente, ZIP_FL_OVERWRITE) < 0) {
      if (fuente) zip_source_free(fuente);
      error = zip_strerror(z);
      break;
    }
  }
  if (!error.empty()) {
    zip_discard(z);
  } else if (zip_close(z) != 0) {
    error = zip_strerror(z);
    zip_discard(z);
  }
  std::error_code ec;
  if (error.empty()) {
    ::chmod(provisional.c_str(), 0600);
    fs::rename(provisional, destino, ec);
    if (ec) error = ec.message();
  }
  if (error.empty()) return destino;
  fs::remove(provisional, ec);
  return "";
}

// La copia; "" y el motivo en `error` si no se pudo (también si falla la carpeta o el disco).
std::string HacerCopia(const std::string& tabla, const std::string& carpeta, std::string& error) {
  try {
    return HacerCopiaSinGuarda(tabla, carpeta, error);
  } catch (const std::exception& e) {
    error = e.what();
    return "";
  }
}

}  // namespace

std::string CopiaSeguridadTabla(const std::string& tabla, const std::string& carpeta) {
  std::string error;
  const std::string zip = HacerCopia(tabla, carpeta, error);
  if (zip.empty()) Avisar(error);
  return zip;
}

bool CopiaAntesDeCambiar(const std::string& tabla, const std::string& carpeta) {
  std::string error;
  if (!HacerCopia(tabla, carpeta, error).empty()) return true;
  const std::string texto = "No se ha podido hacer la copia de seguridad de " + tabla + ": " + error;
  Programa& p = ElPrograma();
  if (p.ModoAutomatico) {
    p.RegistroEjecucion.Append("Copia de seguridad\t" + texto + ". No se han cambiado sus registros.\r\n");
    return false;
  }
  return ui::MsgBox(texto + "\r\n\r\n¿Desea cambiar los registros sin copia de seguridad?",
                    ui::vbYesNo + ui::vbExclamation + ui::vbDefaultButton2, "Velmorix SII") == ui::vbYes;
}

}  // namespace config
