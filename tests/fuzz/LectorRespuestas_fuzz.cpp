// Fuzzing de los lectores de respuestas (libFuzzer): cada entrada es el fichero de respuesta que
// lee SiiConsultas, que después concilia con dos facturas locales o lista, y también la respuesta
// de un envío que leen los almacenes de respuestas (emitidas, libros por rejilla y cobros en
// metálico, IVA e IGIC), la respuesta a la consulta del CSV de las duplicadas y la del servicio de
// actualizaciones. Un error de la llamada (VbError) es un resultado admitido; cualquier otra cosa
// que escape es un fallo.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "DLLGCol/EstadoLibreria.h"
#include "DLLGCol/transport/DetalleConciliacion.h"
#include "DLLGCol/transport/SiiConsultas.h"
#include "host/Instalacion.h"
#include "net/ClienteSoapActualizacion.h"
#include "submission/CsvDuplicadas.h"
#include "submission/LecturaRespuesta.h"
#include "ui/UiDesatendida.h"
#include "vb/VbError.h"

namespace {

struct Entorno {
  std::filesystem::path home;
  std::string fichero;
  std::shared_ptr<ui::UiDesatendida> ui = std::make_shared<ui::UiDesatendida>();
  Entorno() {
    char plantilla[] = "/tmp/vxsii-fuzz-XXXXXX";
    home = mkdtemp(plantilla);
    instalacion::Establecer(home.string());
    ui::EstablecerUi(ui);
    fichero = (home / "respuesta.xml").string();
  }
};

void Local(const std::string& clave, const std::string& numero, double base, double cuota, const char* periodo) {
  auto d = std::make_shared<VxSIIGCol::DetalleConciliacion>();
  d->FACTURANo = numero;
  d->PRESENTACION = periodo;
  d->FacturasResumen = "R|" + numero;
  auto l = std::make_shared<VxSIIGCol::DetalleConciliacionIVA>();
  l->Base = base;
  l->CUOTAIVAIGIC = cuota;
  l->PORCIVAIGIC = "21";
  d->DetallesConcIVA->Add(vb::Variant(l));
  d->AñadirDetalle(d, clave);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tam) {
  static Entorno entorno;
  VxSIIGCol::ReiniciarEstado();
  entorno.ui->Limpiar();
  // El registro de errores crecería sin fin: cada entrada empieza sin él.
  std::error_code ec;
  std::filesystem::remove(entorno.home / "logs" / "errors.jsonl", ec);
  {
    std::ofstream f(entorno.fichero, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(datos), static_cast<std::streamsize>(tam));
  }
  Local("F-1", "F-1", 100, 21, "03");
  Local("F-2|A58818501", "F-2", 50, 0, "");
  const bool listado = tam > 0 && (datos[tam - 1] & 1);
  auto c = std::make_shared<VxSIIGCol::SiiConsultas>();
  try {
    c->Leer_xml_Respuesta(entorno.fichero, "03", "2024", listado);
  } catch (const vb::VbError&) {
    // Un error de la llamada es una salida prevista de los lectores.
  }
  // La respuesta de un envío, con las etiquetas de emitidas y las de un libro por rejilla (con el
  // bloque del emisor) del régimen que elige el primer byte.
  const int32_t regimen = tam > 0 && (datos[0] & 1) ? 2 : 1;
  const char* nombres[] = {"Respuesta_RECIBIDAS.xml", "Respuesta_COBROSCRITERIOCAJA.xml", "Respuesta_BAJARECIBIDA.xml"};
  try {
    envio::LeerRespuestaAgencia(entorno.fichero, envio::EtiquetasEmitidas(regimen == 1), false);
    bool baja = false;
    const char* nombre = nombres[tam % 3];
    envio::LeerRespuestaAgencia(entorno.fichero, envio::EtiquetasLibros(regimen, nombre, baja), true);
  } catch (const vb::VbError&) {
  }
  // La de una declaración de cobros en metálico (contraparte de cada línea).
  try {
    envio::LeerRespuestaAgencia(entorno.fichero, envio::EtiquetasCobrosMetalico(regimen == 1), true);
  } catch (const vb::VbError&) {
  }
  // La de la consulta del CSV de las duplicadas de emitidas, recibidas u operaciones intracomunitarias.
  try {
    const int libros[] = {0, 1, 3};
    envio::LeerConsultaPresentadas(entorno.fichero, libros[(tam / 3) % 3]);
  } catch (const vb::VbError&) {
  }
  // La del servicio de actualizaciones (direcciones y versión del esquema).
  try {
    red::ClienteSoapActualizacion::LeerResultado(200, std::string(reinterpret_cast<const char*>(datos), tam));
  } catch (const vb::VbError&) {
  }
  return 0;
}
