// Comprobación de actualizaciones (ver ComprobacionActualizacion.h).
#include "mainwindow/ComprobacionActualizacion.h"

#include <cctype>
#include <vector>

#include "DLLGCol/transport/AjustesTransporte.h"
#include "common/CodificacionClaves.h"
#include "hostreports/HostReports.h"
#include "hostutilities/HostUtilities.h"
#include "net/ClienteSoapActualizacion.h"
#include "ui/UiPort.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace ventana {

namespace {

// Componentes numéricos de una versión; false si alguno no es un número.
bool Componentes(const std::string& version, std::vector<unsigned long long>& salida) {
  // Pieces must be 1 to 18 digits, so std::stoull cannot overflow; "6..1", "6.a" or a blank string
  // fail. On failure salida may already hold some numbers, which callers discard.
  const std::string t = vb::Trim(version);
  if (t.empty()) return false;
  for (const std::string& p : vb::Split(t, ".")) {
    if (p.empty() || p.size() > 18) return false;
    for (char c : p)
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    salida.push_back(std::stoull(p));
  }
  return true;
}

}  // namespace

bool VersionMasNueva(const std::string& instalada, const std::string& ofrecida) {
  std::vector<unsigned long long> a, b;
  if (!Componentes(instalada, a) || !Componentes(ofrecida, b)) return false;
  // Padding the shorter list with zeros makes "6.2" and "6.2.0" equal, so neither counts as newer.
  // The vectors then compare element by element: [6,1,452] < [6,2,1].
  const size_t n = std::max(a.size(), b.size());
  a.resize(n, 0);
  b.resize(n, 0);
  return a < b;
}

ConsultaServicio ConsultaPorHttps() {
  return [](const std::string& peticion) {
    // The server setting is read each time the returned function is called, not when it is
    // created, so a changed setting applies to the next check.
    const std::string servidor = vb::Trim(UtilidadesHost().GetSetting(
        VxSIIGCol::kAjusteServidorActualizaciones, VxSIIGCol::kSeccionTransporte,
        VxSIIGCol::kDefectoServidorActualizaciones, VxSIIGCol::kProgramaAjustes));
    if (servidor.empty()) vb::Raise(vb::errLlamadaNoValida, "No hay servidor de actualizaciones configurado");
    red::ClienteSoapActualizacion cliente;
    cliente.InitFromWsdl("https://" + servidor + red::ClienteSoapActualizacion::kRuta + "?wsdl");
    return cliente.ConsultaActualizacion(peticion);
  };
}

bool CompruebaActualizacion(const ConsultaServicio& consulta) {
  // Cada paso que falla deja la comprobación sin pregunta, como el original.
  std::vector<std::string> piezas;
  try {
    // Any std::exception from the query or the decoding ends the check with false.
    piezas = vb::Split(DecodificarSecuencia(consulta(kPeticionActualizacion)), "|");
  } catch (const std::exception&) {
    return false;
  }
  std::string instalada;
  try {
    // The directory setting and the program file name are joined without adding a separator.
    instalada = HostReports().FileVersion(UtilidadesHost().GetSetting("directory", "", "", "") + kProgramaInstalado);
  } catch (const std::exception&) {
    return false;
  }
  // The decoded reply must have exactly three "|" pieces; the third holds the offered version.
  if (piezas.size() != 3 || vb::Trim(instalada).empty()) return false;
  const std::string ofrecida = vb::Trim(piezas[2]);
  if (!VersionMasNueva(instalada, ofrecida)) return false;
  const std::string texto = "Su versión de VelmorixSII es: " + instalada + "\r\nLa actualización es: " + ofrecida +
                            "\r\n\r\n¿DESEA ACTUALIZAR?";
  return ui::MsgBox(texto, ui::vbYesNo + ui::vbInformation, "VelmorixSII") == ui::vbYes;
}

}  // namespace ventana
