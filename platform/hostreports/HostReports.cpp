// Informes del anfitrión: un único camino para todos los listados (pantalla, texto y PDF).
#include "hostreports/HostReports.h"

#include <filesystem>

#include "files/FicheroAtomico.h"
#include "files/Rutas.h"
#include "hostreports/ArmadoListado.h"
#include "hostreports/ListadoPdf.h"
#include "hostreports/ListadoTexto.h"
#include "hostreports/VersionFichero.h"
#include "hostutilities/HostUtilities.h"
#include "ui/UiPort.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

std::string HostReports::PrintListing(int modo, const std::string& titulo, const std::string& cuerpo,
                                      const std::string& fecha, const std::string& cabeceras,
                                      const std::string& formatos, const std::string& anchos,
                                      const std::string& subtitulo, int salida, const std::string&) {
  if (salida != salidaPantalla && salida != salidaPdf)
    vb::Raise(vb::errLlamadaNoValida, "Salida de listado no válida: " + std::to_string(salida), "HostReports");
  ui::Listado listado = listados::ArmarListado(titulo, cuerpo, fecha, cabeceras, formatos, anchos, subtitulo);
  if (salida == salidaPdf) {
    std::string ruta = ReportFilePath(titulo + ".pdf");
    listados::EscribirListadoPdf(listado, ruta);
    return ruta;
  }
  if (modo == modoFicheroTexto) {
    std::string ruta = ReportFilePath(titulo + ".txt");
    listados::EscribirListadoTexto(listado, ruta);
    if (ui::Ui().AbrirDocumento(ruta)) return ruta;
    // Sin programa que lo abra el usuario no lo vería: se muestra en el visor.
  }
  ui::Ui().VerListado(listado);
  return {};
}

// HostUtilities.PrintListing es este mismo camino; vive aquí para que las utilidades no arrastren
// las librerías de los listados a quien nunca lista.
std::string HostUtilities::PrintListing(int modo, const std::string& titulo, const std::string& cuerpo,
                                        const std::string& fecha, const std::string& cabeceras,
                                        const std::string& formatos, const std::string& anchos,
                                        const std::string& subtitulo, int salida, const std::string& extra) {
  return HostReports().PrintListing(modo, titulo, cuerpo, fecha, cabeceras, formatos, anchos, subtitulo, salida, extra);
}

std::string HostReports::CarpetaPdf() {
  HostUtilities& u = UtilidadesHost();
  std::string carpeta = u.DataFolder("") + "PDF";
  if (u.GetSetting("POREMPRESA", "PDF", "0", "") == "0") {
    // El nombre del fichero de la empresa sin su extensión de tres letras, como lo buscan los llamadores.
    std::string nombre = rutas::Nombre(u.GetSetting("ACTIVE", "", "", ""));
    if (vb::Len(nombre) > 4) {
      std::string empresa = vb::Left(nombre, vb::Len(nombre) - 4);
      if (!rutas::EsNombreSeguro(empresa))
        vb::Raise(vb::errNombreFichero, "Nombre de empresa no válido para la carpeta PDF: " + empresa, "HostReports");
      carpeta = rutas::Unir(carpeta, empresa);
    }
  }
  return rutas::ConBarraFinal(carpeta);
}

std::string HostReports::ReportFilePath(const std::string& nombre) {
  if (!rutas::EsNombreSeguro(nombre))
    vb::Raise(vb::errNombreFichero, "Nombre de fichero de informe no válido: " + nombre, "HostReports");
  std::string carpeta = rutas::Resolver(CarpetaPdf());
  std::error_code ec;
  if (!rutas::CrearCarpetaPrivada(carpeta, ec))
    vb::Raise(vb::errAccesoRuta, "No se puede crear la carpeta " + carpeta + ": " + ec.message(), "HostReports");
  return rutas::Resolver(rutas::Unir(carpeta, nombre));
}

std::string HostReports::FileVersion(const std::string& ruta) { return versiones::VersionDeFichero(ruta); }
