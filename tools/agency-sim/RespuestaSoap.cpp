// Escritor de respuestas: el texto se compone a mano para fijar los prefijos exactos; los
// elementos que se repiten de la petición se reescriben con los prefijos de la respuesta.
#include "RespuestaSoap.h"

#include <libxml/tree.h>

#include <map>

#include "XmlLectura.h"

namespace agencia {
namespace {

bool EnBlanco(const char* t) {
  for (; *t; ++t)
    if (*t != ' ' && *t != '\t' && *t != '\r' && *t != '\n') return false;
  return true;
}

// Compone el XML con un mapa de espacio de nombres -> prefijo.
class Escritor {
public:
  explicit Escritor(std::map<std::string, std::string> prefijos) : prefijos_(std::move(prefijos)) {}

  std::string Nombre(const std::string& ns, const std::string& local) const {
    auto it = prefijos_.find(ns);
    if (it == prefijos_.end() || it->second.empty()) return local;
    return it->second + ":" + local;
  }
  void Abrir(const std::string& ns, const std::string& local, const std::string& atributos = {}) {
    texto_ += "<" + Nombre(ns, local) + atributos + ">";
  }
  void Cerrar(const std::string& ns, const std::string& local) { texto_ += "</" + Nombre(ns, local) + ">"; }
  void Hoja(const std::string& ns, const std::string& local, const std::string& valor) {
    Abrir(ns, local);
    texto_ += EscaparXml(valor);
    Cerrar(ns, local);
  }
  void Crudo(const std::string& t) { texto_ += t; }

  // Reescribe los hijos de `origen` (elementos con su espacio de nombres, y el texto). Con
  // `nsHijos` no vacío los hijos directos toman ese espacio.
  void CopiarHijos(const xmlNode* origen, const std::string& nsHijos = {}) {
    const bool conElementos = !HijosElemento(origen).empty();
    for (const xmlNode* h = origen->children; h; h = h->next) {
      if (h->type == XML_TEXT_NODE || h->type == XML_CDATA_SECTION_NODE) {
        // La sangría del mensaje presentado entre elementos no pasa a la respuesta (una línea).
        if (h->content && !(conElementos && EnBlanco(reinterpret_cast<const char*>(h->content))))
          texto_ += EscaparXml(reinterpret_cast<const char*>(h->content));
      } else if (h->type == XML_ELEMENT_NODE) {
        const std::string ns = nsHijos.empty() ? EspacioNombres(h) : nsHijos;
        Abrir(ns, NombreLocal(h));
        CopiarHijos(h);
        Cerrar(ns, NombreLocal(h));
      }
    }
  }
  const std::string& Texto() const { return texto_; }

private:
  std::map<std::string, std::string> prefijos_;
  std::string texto_;
};

std::string Declaraciones(const Prefijos& p) {
  std::string r;
  for (const auto& [prefijo, uri] : p.declaraciones)
    r += (prefijo.empty() ? " xmlns" : " xmlns:" + prefijo) + "=\"" + EscaparXml(uri) + "\"";
  return r;
}

std::string PrefijoSobre(Regimen regimen) { return regimen == Regimen::Aeat ? "env" : "soap"; }

}  // namespace

Prefijos PrefijosRespuesta(Regimen regimen, Libro libro) {
  const EspaciosNombres& ns = Espacios(regimen);
  if (regimen == Regimen::Aeat)
    return {"env", "siiR", "sii", {{"siiR", ns.respuesta}, {"sii", ns.informacion}}};
  // La ATC responde como un servicio JAX-WS: SuministroInformacion como espacio por omisión y
  // prefijos ns2… para los demás; RespuestaSuministro cae en ns5 en recibidas y pagos, en ns3 en
  // los cobros de criterio de caja y en ns4 en el resto, que es lo que buscan los lectores.
  std::string prefijo = "ns4";
  if (libro == Libro::FacturasRecibidas || libro == Libro::PagosRecibidas) prefijo = "ns5";
  if (libro == Libro::CobrosEmitidas) prefijo = "ns3";
  Prefijos p{"soap", prefijo, "", {{"", ns.informacion}, {"ns2", ns.suministroLR}}};
  const std::string relleno[] = {ns.consulta, ns.respuestaConsulta};
  int n = 3;
  for (const std::string& uri : relleno) {
    if ("ns" + std::to_string(n) == prefijo) break;
    p.declaraciones.push_back({"ns" + std::to_string(n), uri});
    ++n;
  }
  p.declaraciones.push_back({prefijo, ns.respuesta});
  return p;
}

std::string EscaparXml(const std::string& texto) {
  std::string r;
  r.reserve(texto.size());
  for (char c : texto) {
    switch (c) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      case '"': r += "&quot;"; break;
      default: r += c;
    }
  }
  return r;
}

std::string EscribirRespuesta(const DatosRespuesta& d) {
  const EspaciosNombres& ns = Espacios(d.regimen);
  const Prefijos p = PrefijosRespuesta(d.regimen, d.libro);
  Escritor e({{kNsSoap, p.sobre}, {ns.respuesta, p.respuesta}, {ns.informacion, p.informacion}});
  const std::string& R = ns.respuesta;
  const std::string& I = ns.informacion;
  e.Crudo("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  e.Abrir(kNsSoap, "Envelope", " xmlns:" + p.sobre + "=\"" + kNsSoap + "\"");
  e.Crudo("<" + e.Nombre(kNsSoap, "Header") + "/>");
  e.Abrir(kNsSoap, "Body");
  e.Abrir(R, d.elemento, Declaraciones(p));
  if (!d.csv.empty()) {
    e.Hoja(R, "CSV", d.csv);
    e.Abrir(R, "DatosPresentacion");
    e.Hoja(I, "NIFPresentador", d.nifPresentador);
    e.Hoja(I, "TimestampPresentacion", d.timestamp);
    e.Cerrar(R, "DatosPresentacion");
  }
  e.Abrir(R, "Cabecera");
  if (d.cabecera) e.CopiarHijos(d.cabecera);
  e.Cerrar(R, "Cabecera");
  e.Hoja(R, "EstadoEnvio", d.estadoEnvio);
  for (const LineaRespuesta& l : d.lineas) {
    e.Abrir(R, "RespuestaLinea");
    for (const CopiaElemento& c : l.identificacion) {
      if (!c.origen) continue;
      e.Abrir(R, c.nombre);
      e.CopiarHijos(c.origen, c.hijosEnRespuesta ? R : std::string());
      e.Cerrar(R, c.nombre);
    }
    e.Hoja(R, "EstadoRegistro", l.estado);
    if (!l.codigo.empty()) e.Hoja(R, "CodigoErrorRegistro", l.codigo);
    if (!l.descripcion.empty()) e.Hoja(R, "DescripcionErrorRegistro", l.descripcion);
    if (!l.csvDuplicado.empty()) e.Hoja(R, "CSV", l.csvDuplicado);
    if (l.conDuplicado) {
      e.Abrir(R, "RegistroDuplicado");
      e.Hoja(I, "EstadoRegistro", l.duplicado.estado);
      if (!l.duplicado.codigo.empty()) e.Hoja(I, "CodigoErrorRegistro", l.duplicado.codigo);
      if (!l.duplicado.descripcion.empty()) e.Hoja(I, "DescripcionErrorRegistro", l.duplicado.descripcion);
      e.Cerrar(R, "RegistroDuplicado");
    }
    e.Cerrar(R, "RespuestaLinea");
  }
  e.Cerrar(R, d.elemento);
  e.Cerrar(kNsSoap, "Body");
  e.Cerrar(kNsSoap, "Envelope");
  return e.Texto();
}

namespace {

// Elementos de la factura presentada que la respuesta a la consulta repite, en el orden de los
// esquemas de respuesta de los dos regímenes (los demás, como la fecha de operación de las ATC o
// las referencias internas, no van en la respuesta).
bool EnRespuestaConsulta(const std::string& nombre) {
  static const char* const kNombres[] = {
      "TipoFactura", "TipoRectificativa", "FacturasAgrupadas", "FacturasRectificadas", "ImporteRectificacion",
      "FechaOperacion", "ClaveRegimenEspecialOTrascendencia", "ClaveRegimenEspecialOTrascendenciaAdicional1",
      "ClaveRegimenEspecialOTrascendenciaAdicional2", "NumRegistroAcuerdoFacturacion", "ImporteTotal",
      "BaseImponibleACoste", "DescripcionOperacion", "RefExterna", "FacturaSimplificadaArticulos7.2_7.3",
      "EntidadSucedida", "RegPrevioGGEEoREDEMEoCompetencia", "Macrodato", "DatosInmueble", "DatosArticulo25",
      "ImporteTransmisionInmueblesSujetoAIVA", "ImporteTransmisionInmueblesSujetoAIGIC",
      "EmitidaPorTercerosODestinatario", "FacturacionDispAdicionalTerceraYsextayDelMercadoOrganizadoDelGas",
      "VariosDestinatarios", "Cupon", "FacturaSinIdentifDestinatarioAritculo6.1.d", "Contraparte", "TipoDesglose",
      "DesgloseFactura", "FechaRegContable", "CuotaDeducible", "ADeducirEnPeriodoPosterior", "EjercicioDeduccion",
      "PeriodoDeduccion", "OperacionSujetaAIEM", "OperacionSujetaIIEEgestCAC"};
  for (const char* n : kNombres)
    if (nombre == n) return true;
  return false;
}

// Sobre y elemento de la respuesta a una consulta, con la Cabecera de la consulta repetida:
// RespuestaConsultaLR con `prefijo` y SuministroInformacion con "sii" (AEAT) o sin prefijo (ATC).
Escritor AbrirRespuestaConsulta(Regimen regimen, const std::string& prefijo, const std::string& elemento,
                                const xmlNode* cabecera) {
  const EspaciosNombres& ns = Espacios(regimen);
  const bool aeat = regimen == Regimen::Aeat;
  const std::string sobre = PrefijoSobre(regimen);
  Escritor e({{kNsSoap, sobre}, {ns.respuestaConsulta, prefijo}, {ns.informacion, aeat ? "sii" : ""}});
  const std::string declaraciones = (aeat ? " xmlns:sii=\"" : " xmlns=\"") + EscaparXml(ns.informacion) + "\" xmlns:" +
                                    prefijo + "=\"" + EscaparXml(ns.respuestaConsulta) + "\"";
  e.Crudo("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  e.Abrir(kNsSoap, "Envelope", " xmlns:" + sobre + "=\"" + kNsSoap + "\"");
  e.Crudo("<" + e.Nombre(kNsSoap, "Header") + "/>");
  e.Abrir(kNsSoap, "Body");
  e.Abrir(ns.respuestaConsulta, elemento, declaraciones);
  e.Abrir(ns.informacion, "Cabecera");
  if (cabecera) e.CopiarHijos(cabecera);
  e.Cerrar(ns.informacion, "Cabecera");
  return e;
}

std::string CerrarRespuestaConsulta(Escritor& e, Regimen regimen, const std::string& elemento) {
  e.Cerrar(Espacios(regimen).respuestaConsulta, elemento);
  e.Cerrar(kNsSoap, "Body");
  e.Cerrar(kNsSoap, "Envelope");
  return e.Texto();
}

void EscribirElemento(Escritor& e, const ElementoRespuesta& x) {
  e.Abrir(x.ns, x.nombre);
  if (x.copia)
    e.CopiarHijos(x.copia);
  else
    e.Crudo(EscaparXml(x.texto));
  for (const ElementoRespuesta& h : x.hijos) EscribirElemento(e, h);
  e.Cerrar(x.ns, x.nombre);
}

}  // namespace

std::string EscribirRespuestaConsultaLibro(const DatosConsultaLibro& d) {
  Escritor e = AbrirRespuestaConsulta(d.regimen, d.regimen == Regimen::Aeat ? "siiLRRC" : d.prefijoAtc, d.elemento,
                                      d.cabecera);
  for (const ElementoRespuesta& x : d.cuerpo) EscribirElemento(e, x);
  return CerrarRespuestaConsulta(e, d.regimen, d.elemento);
}

std::string EscribirRespuestaConsulta(const DatosConsulta& d) {
  using T = TipoRespuestaConsulta;
  const EspaciosNombres& ns = Espacios(d.regimen);
  const bool aeat = d.regimen == Regimen::Aeat;
  const bool propias = d.tipo == T::Emitidas || d.tipo == T::Recibidas;
  // Del lado de las emitidas: las propias emitidas y las que los proveedores informan (emitidas por
  // ellos); del de las recibidas, lo contrario.
  const bool ladoEmitidas = d.tipo == T::Emitidas || d.tipo == T::InformadasProveedor;
  const std::string pr = aeat ? "siiLRRC" : (d.tipo == T::Emitidas || d.tipo == T::InformadasCliente ? "ns5" : "ns3");
  const std::string& R = ns.respuestaConsulta;
  const std::string& I = ns.informacion;
  const char* sufijos[] = {"LRFacturasEmitidas", "LRFacturasRecibidas", "LRFactInformadasCliente",
                           "LRFactInformadasProveedor"};
  const std::string sufijo = sufijos[static_cast<int>(d.tipo)];
  const std::string elemento = "RespuestaConsulta" + sufijo;
  const std::string registro = "RegistroRespuestaConsulta" + sufijo;
  Escritor e = AbrirRespuestaConsulta(d.regimen, pr, elemento, d.cabecera);
  if (propias) {
    e.Abrir(R, "PeriodoLiquidacion");
    e.Hoja(R, "Ejercicio", d.ejercicio);
    e.Hoja(R, "Periodo", d.periodo);
    e.Cerrar(R, "PeriodoLiquidacion");
  }
  e.Hoja(R, "IndicadorPaginacion", d.masPaginas ? "S" : "N");
  e.Hoja(R, "ResultadoConsulta", d.registros.empty() ? "SinDatos" : "ConDatos");
  for (const RegistroConsultado& r : d.registros) {
    e.Abrir(R, registro);
    e.Abrir(R, "IDFactura");
    if (propias) {
      if (r.idFactura) e.CopiarHijos(r.idFactura);
    } else {
      e.Abrir(I, "IDEmisorFactura");
      e.Hoja(I, "NombreRazon", r.nombreEmisor);
      e.Hoja(I, "NIF", r.nifEmisor);
      e.Cerrar(I, "IDEmisorFactura");
      e.Hoja(I, "NumSerieFacturaEmisor", r.numSerie);
      e.Hoja(I, "FechaExpedicionFacturaEmisor", r.fecha);
    }
    e.Cerrar(R, "IDFactura");
    if (!propias) {
      e.Abrir(R, "PeriodoLiquidacion");
      e.Hoja(R, "Ejercicio", r.ejercicio);
      e.Hoja(R, "Periodo", r.periodo);
      e.Cerrar(R, "PeriodoLiquidacion");
    }
    const char* datosNombres[] = {"DatosFacturaEmitida", "DatosFacturaRecibida", "DatosFacturaInformadaCliente",
                                  "DatosFacturaInformadaProveedor"};
    const std::string datos = datosNombres[static_cast<int>(d.tipo)];
    e.Abrir(R, datos);
    if (r.factura)
      for (const xmlNode* h = r.factura->children; h; h = h->next) {
        if (h->type != XML_ELEMENT_NODE || !EnRespuestaConsulta(NombreLocal(h))) continue;
        const std::string nombre = NombreLocal(h);
        // En las que informan otros no va la contraparte (es quien consulta) ni lo que sólo
        // cuenta para quien deduce.
        if (!propias && (nombre == "Contraparte" || nombre == "CuotaDeducible")) continue;
        if (!propias && aeat &&
            (nombre == "ADeducirEnPeriodoPosterior" || nombre == "EjercicioDeduccion" || nombre == "PeriodoDeduccion"))
          continue;
        // Estos llevan en la respuesta sus hijos en el espacio de la respuesta (las facturas
        // rectificadas y agrupadas también: sin ellas, la consulta de un periodo con una
        // rectificativa no cumplía su esquema y se contestaba con una falta).
        const bool hijosEnRespuesta = nombre == "TipoDesglose" || nombre == "DatosInmueble" ||
                                      nombre == "DatosArticulo25" || nombre == "FacturasRectificadas" ||
                                      nombre == "FacturasAgrupadas";
        e.Abrir(R, nombre);
        e.CopiarHijos(h, hijosEnRespuesta ? R : std::string());
        e.Cerrar(R, nombre);
        // Si tiene cobros (lado de las emitidas) o pagos (de las recibidas) de criterio de caja,
        // tras su desglose o su cuota deducible (su fecha de registro en las informadas).
        if (ladoEmitidas && nombre == "TipoDesglose") e.Hoja(R, "Cobros", r.conCobrosOPagos ? "S" : "N");
        if (!ladoEmitidas && nombre == (propias ? "CuotaDeducible" : "FechaRegContable"))
          e.Hoja(R, "Pagos", r.conCobrosOPagos ? "S" : "N");
      }
    e.Cerrar(R, datos);
    if (propias) {
      e.Abrir(R, "DatosPresentacion");
      e.Hoja(I, "NIFPresentador", r.nifPresentador);
      e.Hoja(I, "TimestampPresentacion", r.timestampAlta);
      e.Hoja(I, "CSV", r.csvAlta);
      e.Cerrar(R, "DatosPresentacion");
      e.Abrir(R, "EstadoFactura");
      e.Hoja(R, "TimestampUltimaModificacion", r.timestampUltima);
      e.Hoja(R, "EstadoRegistro", r.estado);
      if (!r.codigo.empty()) e.Hoja(R, "CodigoErrorRegistro", r.codigo);
      if (!r.descripcion.empty()) e.Hoja(R, "DescripcionErrorRegistro", r.descripcion);
      e.Cerrar(R, "EstadoFactura");
    } else {
      const std::string quien = d.tipo == T::InformadasCliente ? "Cliente" : "Proveedor";
      e.Abrir(R, quien);
      e.Hoja(I, "NombreRazon", r.nombreInformante);
      e.Hoja(I, "NIF", r.nifInformante);
      e.Cerrar(R, quien);
      e.Crudo("<" + e.Nombre(R, "EstadoFactura") + "/>");
    }
    e.Cerrar(R, registro);
  }
  return CerrarRespuestaConsulta(e, d.regimen, elemento);
}

std::string EscribirFalta(Regimen regimen, const std::string& codigo, const std::string& texto) {
  std::string sobre = PrefijoSobre(regimen);
  std::string codigoCompleto = codigo;
  const auto dos = codigo.find(':');
  if (dos == std::string::npos) {
    codigoCompleto = sobre + ":" + codigo;
  } else {
    sobre = codigo.substr(0, dos);  // el código nombra el prefijo del sobre
  }
  if (sobre.empty()) sobre = PrefijoSobre(regimen);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + sobre + ":Envelope xmlns:" + sobre + "=\"" + kNsSoap +
         "\"><" + sobre + ":Body><" + sobre + ":Fault><faultcode>" + EscaparXml(codigoCompleto) +
         "</faultcode><faultstring>" + EscaparXml(texto) + "</faultstring><detail><callstack>" +
         EscaparXml(texto) + "</callstack></detail></" + sobre + ":Fault></" + sobre + ":Body></" + sobre +
         ":Envelope>";
}

std::string PaginaHtmlNoDisponible() {
  return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Servicio no disponible</title></head>"
         "<body><h1>Servicio no disponible</h1><p>El servicio no está disponible en este momento. "
         "Inténtelo de nuevo más tarde.</p><hr><address>Agencia Tributaria</address></body></html>";
}

}  // namespace agencia
