// Lectura y escritura del registro de clases en el almacén de ajustes.
#include "com/RegistroClases.h"

#include "hostutilities/HostUtilities.h"
#include "vb/Texto.h"

namespace com {

namespace {
const char* const kModelo = "Apartment";  // un solo hilo: el de la interfaz del programa

void Grabar(const std::string& seccion, const std::string& clave, const std::string& valor) {
  // Argument order is key, value, section, program; every entry lands under the kProgramaRegistro
  // program that client and server share.
  UtilidadesHost().SaveSetting(clave, valor, seccion, kProgramaRegistro);
}
std::string Leer(const std::string& seccion, const std::string& clave) {
  // A missing key reads as the empty default.
  return UtilidadesHost().GetSetting(clave, seccion, "", kProgramaRegistro);
}
// Section name built from the braced uppercase GUID text, matching the layout described in the
// header.
std::string SeccionClsid(const Guid& clsid) { return "CLSID\\" + clsid.Texto(); }
}  // namespace

// Writes both directions: the ProgID section points to the CLSID and the CLSID section points back
// to the ProgID, each with the library path.
void RegistrarClase(const std::string& nombreProgramatico, const Guid& clsid, const std::string& libreria, bool creable,
                    bool objetoAplicacion) {
  Grabar(nombreProgramatico, "CLSID", clsid.Texto());
  Grabar(nombreProgramatico, "InprocServer32", libreria);
  Grabar(nombreProgramatico, "ThreadingModel", kModelo);
  Grabar(nombreProgramatico, "Creable", creable ? "1" : "0");
  Grabar(nombreProgramatico, "ObjetoAplicacion", objetoAplicacion ? "1" : "0");
  Grabar(SeccionClsid(clsid), "ProgID", nombreProgramatico);
  Grabar(SeccionClsid(clsid), "InprocServer32", libreria);
  Grabar(SeccionClsid(clsid), "ThreadingModel", kModelo);
}

void DesregistrarClase(const std::string& nombreProgramatico, const Guid& clsid) {
  // Values are blanked, not removed; a blank CLSID no longer parses in BuscarClase, so the class
  // reads as unregistered.
  for (const char* clave : {"CLSID", "InprocServer32", "ThreadingModel", "Creable", "ObjetoAplicacion"})
    Grabar(nombreProgramatico, clave, "");
  for (const char* clave : {"ProgID", "InprocServer32", "ThreadingModel"}) Grabar(SeccionClsid(clsid), clave, "");
}

void RegistrarLibreriaTipos(const std::string& nombre, const Guid& libid, const std::string& version,
                            const std::string& libreria) {
  const std::string seccion = "TypeLib\\" + libid.Texto();
  Grabar(seccion, "Nombre", nombre);
  Grabar(seccion, "Version", version);
  Grabar(seccion, "InprocServer32", libreria);
}

void DesregistrarLibreriaTipos(const Guid& libid) {
  const std::string seccion = "TypeLib\\" + libid.Texto();
  for (const char* clave : {"Nombre", "Version", "InprocServer32"}) Grabar(seccion, clave, "");
}

std::optional<ClaseRegistrada> BuscarClase(const std::string& nombreProgramatico) {
  // Trimmed before parsing so stray spaces around a stored GUID don't hide the class.
  auto clsid = Guid::DesdeTexto(vb::Trim(Leer(nombreProgramatico, "CLSID")));
  if (!clsid) return std::nullopt;
  ClaseRegistrada c;
  c.clsid = *clsid;
  c.libreria = Leer(nombreProgramatico, "InprocServer32");
  // Anything but "0", including a missing value, counts as creatable.
  c.creable = Leer(nombreProgramatico, "Creable") != "0";
  // A class with a valid CLSID but a blank library path is treated as unregistered too.
  if (vb::Trim(c.libreria).empty()) return std::nullopt;
  return c;
}

}  // namespace com
