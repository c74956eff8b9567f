// Informe de incidencias de emitidas: el cuerpo se arma con las cuatro listas y sale por el
// listado del anfitrión (pantalla o PDF).
#include "issued/InformeIncidenciasEmitidas.h"

#include "common/Configuracion.h"
#include "common/ConversionesTexto.h"
#include "shared/CrearDirectorio.h"
#include "common/FacturasFuera.h"
#include "common/Ficheros.h"
#include "common/Programa.h"
#include "hostreports/HostReports.h"
#include "issued/GeneracionEmitidas.h"
#include "hostutilities/HostUtilities.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"

namespace {

const char* const kCabeceras = "Cliente,Nombre,Fecha,Nº Orden,Asiento,Mensaje";
const char* const kFormatos = "20,0,5,0,0,0";
const char* const kTitulo = "Incidencias Emitidas";

bool EnBlanco(const vb::StringBuilder& lista) { return vb::Trim(lista.Text()).empty(); }

}  // namespace

std::string LeyendaIncidencias() {
  std::string cuerpo;
  for (const char* leyenda : {"*ERROR GRAVE: Incidencia que impedirá la presentación del Registro",
                              "*ERROR: Incidencia que posiblemente impida la correcta presentación del Registro",
                              "*AVISO: Incidencia a tener en cuenta que puede afectar a los datos presentados"})
    cuerpo += vb::Cadena(5, U'\t') + leyenda + vb::vbCrLf;
  return cuerpo + vb::vbCrLf;
}

std::string CuerpoIncidenciasEmitidas(const ListasIncidencias& listas) {
  std::string cuerpo = LeyendaIncidencias();
  if (!EnBlanco(listas[3])) cuerpo += listas[3].Text();
  if (!EnBlanco(listas[2])) cuerpo += listas[2].Text();
  if (!EnBlanco(listas[1])) cuerpo += "_" + vb::vbCrLf + listas[1].Text();
  if (!EnBlanco(listas[0])) cuerpo += "_" + vb::vbCrLf + listas[0].Text();
  return cuerpo;
}

void InformeIncidenciasEmitidas(const ListasIncidencias& listas) {
  // 1. Sin incidencias no hay informe.
  bool vacias = true;
  for (const vb::StringBuilder& l : listas) vacias = vacias && EnBlanco(l);
  if (vacias) return;
  Programa& p = ElPrograma();
  // Lo que no irá en el mensaje (la lectura del libro, los graves y lo que el umbral excluye), a la
  // ejecución desatendida.
  const int32_t umbral = UmbralEmitidas();
  sinpresentar::AnotarIncidenciasLectura(
      "Emitidas", listas[3].Text() + listas[2].Text() + (umbral <= 2 ? listas[1].Text() : "") +
                      (umbral <= 1 ? listas[0].Text() : ""),
      (umbral > 2 ? listas[1].Text() : "") + (umbral > 1 ? listas[0].Text() : ""));
  // 2. Modo del listado.
  const int modo =
      TextoANumero(std::string_view(LeerConfiguracion("CheckPant", p.NifEmpresa, "", "SII"))) == 1 ? 1 : 5;
  const std::string hoy = vb::FechaATexto(vb::Date());

  if (p.ModoAutomatico) {
    // 4. PDF en la carpeta PDF del anfitrión y copia fechada en la carpeta de informes SII.
    HostReports informes;
    informes.PrintListing(modo, kTitulo, CuerpoIncidenciasEmitidas(listas), hoy, kCabeceras, kFormatos,
                          "10,25,10,6,25,25", "", HostReports::salidaPdf, "");
    const std::string pdf = informes.CarpetaPdf() + kTitulo + ".pdf";
    vb::Sleep(10000);
    if (ExisteFichero(pdf)) {
      const vb::Fecha ahora = vb::Now();
      const std::string carpeta = p.CarpetaSII + "Informes/" + vb::FormatoFecha(ahora, "yyyy") + "/" +
                                  vb::FormatoFecha(ahora, "mm") + "/";
      CrearDirectorio(carpeta);
      const std::string copia = carpeta + kTitulo + " " + vb::FormatoFecha(ahora, "ddmmyy") + ".pdf";
      CopiarFichero(pdf, copia);
      p.InformeAdjunto4 = copia;
      vb::Sleep(10000);
    }
    return;
  }
  // 5, 6. En pantalla: todo, o sólo la lectura del libro si el usuario no quiere el informe.
  std::string cuerpo;
  if (!p.NoAbrirInformeErrores)
    cuerpo = CuerpoIncidenciasEmitidas(listas);
  else if (!EnBlanco(listas[3]))
    cuerpo = listas[3].Text();
  else
    return;
  UtilidadesHost().PrintListing(modo, "Revise los mensajes en la lectura de las facturas emitidas", cuerpo, hoy,
                                kCabeceras, kFormatos, "10,25,8,6,25,25", "", HostReports::salidaPantalla, "");
}
