// Informes "Datos Presentados" de la ejecución desatendida (ver la cabecera).
#include "submission/InformeDatosPresentados.h"

#include <filesystem>

#include "common/ConversionesTexto.h"
#include "shared/CrearDirectorio.h"
#include "common/Ficheros.h"
#include "common/Programa.h"
#include "hostreports/HostReports.h"
#include "submission/EstadoEnvio.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"

namespace envio {

std::string GuardarInformePdf(const std::string& titulo, const std::string& cuerpo, const std::string& cabeceras,
                              const std::string& formatos, std::string& adjunto, const std::string& nombreCopia) {
  HostReports informes;
  const std::string hoy = vb::FechaATexto(vb::Date());
  const std::string pdf = informes.PrintListing(5, titulo, cuerpo, hoy, cabeceras, formatos, "", "", 99, "");
  vb::Sleep(10000);
  if (pdf.empty() || !ExisteFichero(pdf)) return "";
  const vb::Fecha ahora = vb::Now();
  const std::string carpeta = ElPrograma().CarpetaSII + "Informes/" + vb::FormatoFecha(ahora, "yyyy") + "/" +
                              vb::FormatoFecha(ahora, "mm") + "/";
  CrearDirectorio(carpeta);
  const std::string copia = carpeta + (nombreCopia.empty() ? titulo : nombreCopia) + " " + vb::FormatoFecha(ahora, "ddmmyy") + ".pdf";
  // El adjunto sólo apunta a una copia completa: una copia fallida dejaría un PDF roto en el correo.
  if (!CopiarFichero(pdf, copia)) return "";
  adjunto = copia;
  vb::Sleep(10000);
  std::error_code ec;
  std::filesystem::remove(pdf, ec);
  return copia;
}

std::string FilasDeCinco(const std::string& listado) {
  std::string r;
  const auto filas = vb::Split(listado, "\r\n");
  for (size_t i = 0; i + 1 < filas.size(); ++i) {
    auto c = vb::Split(filas[i], "\t");
    if (c.size() == 8) c = {c[0], c[1], c[2], c[6], c[7]};
    r += vb::Join(c, "\t") + "\r\n";
  }
  return r;
}

void InformeDatosPresentadosEmitidas(const std::string& mensaje) {
  GuardarInformePdf("Datos Presentados Emitidas", mensaje, "Desc. Error", "0", ElPrograma().InformeAdjunto3);
}

std::string ImporteListado(double valor) { return vb::Trim(vb::NumeroATexto(valor)); }

std::string ImporteListado(const std::string& texto) {
  std::string t = vb::Trim(texto);
  // Con punto y sin coma es la forma de la agencia: el punto es el decimal, nunca los millares.
  if (t.find('.') != std::string::npos && t.find(',') == std::string::npos) t = vb::Replace(t, ".", ",");
  return ImporteListado(TextoANumero(t));
}

}  // namespace envio
