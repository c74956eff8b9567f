// Lectura de la respuesta de la agencia a un envío (ver la cabecera).
#include "submission/LecturaRespuesta.h"

#include <cstdint>

#include "common/ConversionesTexto.h"
#include "common/Ficheros.h"
#include "submission/RespuestaEnMemoria.h"
#include "vb/Texto.h"
#include "xml/LectorXml.h"

namespace envio {

namespace {

// Only one trailing '>' is removed, so the tag "sii:ID>" is looked up as the element "sii:ID".
std::string SinMayor(const std::string& nombre) {
  return !nombre.empty() && nombre.back() == '>' ? nombre.substr(0, nombre.size() - 1) : nombre;
}

// Returns the text after the first ':', so "siiR:RespuestaLinea" gives "RespuestaLinea". A name
// with no colon comes back whole.
std::string Base(const std::string& nombre) {
  const auto p = nombre.find(':');
  return p == std::string::npos ? nombre : nombre.substr(p + 1);
}

// Elementos por debajo de "nodo" cuyo nombre con prefijo es "nombre" (sin distinguir mayúsculas).
std::vector<xml::Nodo> Elementos(const xml::Nodo& nodo, const std::string& etiqueta) {
  // Candidates are found by local name and then kept only if the full prefixed name matches.
  // "ns4:CSV" therefore never picks up a "siiR:CSV". An empty tag or a null node yields no
  // elements.
  std::vector<xml::Nodo> r;
  const std::string nombre = SinMayor(etiqueta);
  if (nombre.empty() || !nodo) return r;
  for (const auto& n : nodo.Descendientes(Base(nombre)))
    if (xml::IgualesSinCaso(n.Nombre(), nombre)) r.push_back(n);
  return r;
}

// Returns the first match in the order Descendientes gives, or a null Nodo when there is none.
xml::Nodo Primero(const xml::Nodo& nodo, const std::string& etiqueta) {
  auto v = Elementos(nodo, etiqueta);
  return v.empty() ? xml::Nodo() : v.front();
}

// A missing element and an empty one both give "".
std::string Valor(const xml::Nodo& nodo, const std::string& etiqueta) {
  auto n = Primero(nodo, etiqueta);
  return n ? n.Texto() : "";
}

// Valor de un elemento que la línea debe llevar; si falta, queda anotado.
std::string Obligatorio(const xml::Nodo& linea, const std::string& etiqueta, LineaRespuesta& lr) {
  // An empty tag returns "" without adding anything to faltan.
  if (etiqueta.empty()) return "";  // un elemento que esta respuesta no lee
  auto n = Primero(linea, etiqueta);
  if (!n) {
    // Records the local name without the '>', so "sii:NumSerieFacturaEmisor" is listed as
    // "NumSerieFacturaEmisor".
    lr.faltan.push_back(Base(SinMayor(etiqueta)));
    return "";
  }
  return n.Texto();
}

// Dentro de una línea de respuesta (el CSV de un registro duplicado va dentro de su línea).
bool DentroDeLinea(xml::Nodo n, const std::string& etiquetaLinea) {
  // Ancestors are compared by local name only, whatever their prefix.
  for (n = n.Padre(); n; n = n.Padre())
    if (xml::IgualesSinCaso(n.NombreBase(), Base(etiquetaLinea))) return true;
  return false;
}

// Los elementos de RespuestaSuministro llevan todos el mismo prefijo.
void ConPrefijoRespuesta(EtiquetasRespuesta& e, const std::string& p) {
  // Sets only these six fields; callers fill numSerie, nif and the rest, before or after this
  // call.
  e.linea = p + "RespuestaLinea";
  e.estado = p + "EstadoRegistro";
  e.codigoError = p + "CodigoErrorRegistro";
  e.descripcionError = p + "DescripcionErrorRegistro";
  e.csv = p + "CSV";
  e.estadoEnvio = p + "EstadoEnvio";
}

}  // namespace

std::string TextoLineaIncompleta(long numeroLinea, const LineaRespuesta& linea) {
  std::string faltan;
  for (const auto& f : linea.faltan) faltan += (faltan.empty() ? "" : ", ") + f;
  return "La línea " + std::to_string(numeroLinea) + " de la respuesta" +
         (linea.numSerie.empty() ? std::string() : " (factura " + linea.numSerie + ")") + " no tiene " + faltan;
}

bool EsFaltaDelServidor(const std::string& codigoFalta) {
  // Takes the text after the colon, then trims and uppercases it: "soap:Server" becomes "SERVER".
  // A bare "Server" also matches.
  return vb::UCase(vb::Trim(Base(vb::Trim(codigoFalta)))) == "SERVER";
}

RespuestaAgencia LeerRespuestaAgencia(const std::string& ruta, const EtiquetasRespuesta& et, bool conEmisor) {
  RespuestaAgencia r;
  // La que ninguna carpeta admitió se lee de la memoria, igual que si fuera su fichero.
  if (const std::string* enMemoria = TextoEnMemoria(ruta)) r.texto = *enMemoria;
  else r.texto = ExisteFichero(ruta) ? LeerBytesFichero(ruta) : std::string();
  // A text that is not valid XML returns r with only texto set: no flags and no lines.
  const xml::DocumentoXml doc = xml::DocumentoXml::LeerTexto(r.texto, ruta);
  if (!doc.Valido()) return r;
  const xml::Nodo raiz = doc.Raiz();

  // Takes the first CSV outside every RespuestaLinea, so a duplicate's CSV inside its line is
  // never taken as the envío's CSV.
  for (const auto& n : Elementos(raiz, et.csv)) {
    if (DentroDeLinea(n, et.linea)) continue;
    r.hayCsv = true;
    r.csv = n.Texto();
    break;
  }
  // Counts error codes anywhere in the document, including those inside lines.
  r.hayCodigo = !Elementos(raiz, et.codigoError).empty();
  if (auto f = Primero(raiz, et.falta)) {
    r.hayFalta = true;
    r.textoFalta = f.Texto();
  }
  r.codigoFalta = Valor(raiz, "faultcode");
  r.estadoEnvio = Valor(raiz, et.estadoEnvio);
  r.timestamp = Valor(raiz, et.timestamp);

  for (const auto& l : Elementos(raiz, et.linea)) {
    LineaRespuesta lr;
    lr.numSerie = Obligatorio(l, et.numSerie, lr);
    lr.fechaExpedicion = Obligatorio(l, et.fechaExpedicion, lr);
    lr.estado = Obligatorio(l, et.estado, lr);
    // The comparison is trimmed and case-insensitive. A line in the "Correcto" state neither reads
    // nor reports the error code and description.
    if (vb::UCase(vb::Trim(lr.estado)) != "CORRECTO") {
      lr.codigo = Obligatorio(l, et.codigoError, lr);
      lr.descripcion = CorregirAcentosUTF8(Obligatorio(l, et.descripcionError, lr));
    }
    lr.nif = Valor(l, et.nif);
    lr.nombre = Valor(l, et.nombre);
    lr.csvDuplicada = vb::Trim(Valor(l, et.csv));
    if (conEmisor) {
      // A NIF in the emisor block wins; idOtro is read only when that block has no NIF.
      if (auto emisor = Primero(l, et.idEmisor)) {
        if (auto nif = Primero(emisor, et.nif)) lr.nifEmisor = vb::Trim(nif.Texto());
        else if (auto otro = Primero(emisor, et.idOtro)) lr.idOtro = vb::Trim(otro.Texto());
      }
    }
    r.lineas.push_back(std::move(lr));
  }
  return r;
}

EtiquetasRespuesta EtiquetasEmitidas(bool esEmpresaIVA) {
  EtiquetasRespuesta e;
  // Companies under IVA get the "siiR:" prefix, all others "ns4:".
  ConPrefijoRespuesta(e, esEmpresaIVA ? "siiR:" : "ns4:");
  e.numSerie = esEmpresaIVA ? "sii:NumSerieFacturaEmisor" : "NumSerieFacturaEmisor";
  return e;
}

EtiquetasRespuesta EtiquetasCobrosMetalico(bool esEmpresaIVA) {
  EtiquetasRespuesta e;
  const std::string r = esEmpresaIVA ? "siiR:" : "ns4:";
  const std::string s = esEmpresaIVA ? "sii:" : "";  // la ATC escribe la contraparte sin prefijo
  ConPrefijoRespuesta(e, r);
  e.nombre = s + "NombreRazon";
  e.nif = s + "NIF";
  e.idEmisor = r + "Contraparte";
  e.idOtro = s + "ID";
  return e;
}

EtiquetasRespuesta EtiquetasLibros(int32_t regimen, const std::string& nombreFichero, bool& esBajaRecibida) {
  const std::string nombre = vb::UCase(nombreFichero);
  auto contiene = [&](const char* s) { return nombre.find(s) != std::string::npos; };
  EtiquetasRespuesta e;
  esBajaRecibida = false;
  std::string p;        // prefijo de RespuestaSuministro
  std::string nif = "NIF";
  bool conEmisor = false;
  // Under régimen 2 the first substring matched in the uppercased file name decides the prefix, in
  // the order tested; a name matching none gets "ns4:".
  if (regimen == 2) {
    if (contiene("RECIBIDAS")) p = "ns5:", conEmisor = true;
    else if (contiene("COBROSCRITERIOCAJA")) p = "ns3:", nif = ":NIF";
    else if (contiene("PAGOSCRITERIOCAJA")) p = "ns5:", nif = ":NIF";
    else if (contiene("BAJARECIBIDA")) p = "ns5:", conEmisor = true, esBajaRecibida = true;
    else p = "ns4:";
    e.numSerie = "NumSerieFacturaEmisor";
    e.fechaExpedicion = "FechaExpedicionFacturaEmisor";
    e.nif = nif;
    if (conEmisor) e.idEmisor = "IDEmisorFactura", e.idOtro = "ID>";
  } else {
    // Any other régimen uses the same prefixed names whatever the file is; only esBajaRecibida
    // depends on the name.
    p = "siiR:";
    e.numSerie = "sii:NumSerieFacturaEmisor";
    e.fechaExpedicion = "sii:FechaExpedicionFacturaEmisor";
    e.nif = "sii:NIF";
    e.idEmisor = "sii:IDEmisorFactura";
    e.idOtro = "sii:ID>";
    e.timestamp = "sii:TimestampPresentacion";
    esBajaRecibida = contiene("BAJARECIBIDA");
  }
  // Runs after the per-régimen branches and overwrites the six line and envío tags with prefix p.
  ConPrefijoRespuesta(e, p);
  return e;
}

}  // namespace envio
