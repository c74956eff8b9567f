// PKI de pruebas con las claves fijas guardadas una vez por compilación, contraseña y día.
#include "support/PkiCompartida.h"

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <system_error>

namespace prueba {

namespace fs = std::filesystem;

pkipruebas::PkiPruebas PkiCompartida(const std::string& carpeta, const pkipruebas::OpcionesPki& opciones) {
  const std::time_t ahora = opciones.ahora ? opciones.ahora : std::time(nullptr);
  // Una por contraseña (el .p12 del cliente válido se abre con ella), titular y día de "ahora": los
  // certificados guardados empiezan a valer el día anterior, como los recién hechos.
  const std::string clave = opciones.contrasenaPkcs12 + "|" + opciones.nifTitular + "|" + opciones.nombreTitular +
                            "|" + std::to_string(pkipruebas::MedianocheLocal(ahora, 0));
  const fs::path guardada =
      fs::path(VXSII_BINARY_DIR) / "pruebas-pki" / std::to_string(std::hash<std::string>{}(clave));
  std::error_code ec;
  if (!fs::exists(guardada / "clientes" / "valido.p12", ec)) {
    // Otra prueba en paralelo puede estar haciéndola: cada una la hace aparte y la primera en
    // renombrarla la deja; las demás usan esa.
    const fs::path temporal = guardada.string() + ".tmp" + std::to_string(::getpid());
    fs::remove_all(temporal, ec);
    pkipruebas::CrearPkiPruebas(temporal.string(), opciones);
    fs::rename(temporal, guardada, ec);
    if (ec) fs::remove_all(temporal, ec);
  }
  fs::create_directories(carpeta, ec);
  fs::copy(guardada, carpeta, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  // Si no se pudo copiar, CrearPkiPruebas la hace entera.
  pkipruebas::OpcionesPki reutilizar = opciones;
  reutilizar.reutilizar = true;
  return pkipruebas::CrearPkiPruebas(carpeta, reutilizar);
}

}  // namespace prueba
