// Lectura de la respuesta a una consulta de facturas emitidas o recibidas: carga del fichero,
// recorrido hasta cada registro, avance (Progress), páginas siguientes e informe final.
#include <cmath>

#include "DLLGCol/EstadoLibreria.h"
#include "DLLGCol/queries/AnalizadoresRespuesta.h"
#include "shared/LogControl.h"
#include "DLLGCol/transport/ModuloCer.h"
#include "DLLGCol/transport/SiiConsultas.h"
#include "files/Rutas.h"
#include "ui/UiPort.h"
#include "vb/Reloj.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace VxSIIGCol {

namespace {

const char* const kRespuestas[] = {
    "siiLRRC:RespuestaConsultaLRFacturasEmitidas",
    "ns5:RespuestaConsultaLRFacturasEmitidas",
    "siiLRRC:RespuestaConsultaLRFacturasRecibidas",
    "ns3:RespuestaConsultaLRFacturasRecibidas",
};

bool EsRespuesta(const std::string& nombre) {
  for (const char* r : kRespuestas)
    if (nombre == r) return true;
  return false;
}

// Redondeo a 2 decimales y a entero, los dos a la par más próxima (el modo por omisión).
int32_t Porcentaje(double leidos, double totales) {
  const double dos = std::nearbyint(leidos / totales * 100.0) / 100.0;
  return static_cast<int32_t>(std::nearbyint(dos * 100.0));
}

// Primer descendiente con ese nombre sin prefijo y texto no en blanco (sin mirar prefijos: la
// clave de paginación se toma también de registros que el analizador no acepta).
std::string TextoBase(const xml::Nodo& desde, const char* base) {
  for (const xml::Nodo& n : desde.Descendientes(base)) {
    std::string t = vb::Trim(n.Texto());
    if (!t.empty()) return t;
  }
  return {};
}

SiiConsultas::ClaveRegistro ClaveDe(const xml::Nodo& registro) {
  SiiConsultas::ClaveRegistro k;
  k.numSerie = TextoBase(registro, "NumSerieFacturaEmisor");
  k.fecha = TextoBase(registro, "FechaExpedicionFacturaEmisor");
  const std::vector<xml::Nodo> contrapartes = registro.Descendientes("Contraparte");
  if (!contrapartes.empty()) {
    const xml::Nodo& c = contrapartes.front();
    k.nif = TextoBase(c, "NIF");
    if (k.nif.empty()) k.nif = TextoBase(c, "ID");
    k.nombre = TextoBase(c, "NombreRazon");
  }
  return k;
}

}  // namespace

void SiiConsultas::AnadirResultado(vb::Variant v) {
  if (!Resultados) Resultados = vb::NuevaColeccion();
  Resultados->Add(std::move(v));
}

void SiiConsultas::LeerRegistro(const xml::Nodo& registro, bool emitida) {
  EstadoLibreria& e = Estado();
  LanzarProgress(Porcentaje(e.RegistrosLeidos, e.RegistrosTotales > 0 ? e.RegistrosTotales : 1));
  ++e.RegistrosLeidos;
  UltimaClave = ClaveDe(registro);
  const bool atc = NodoInicial == (emitida ? "ns5:" : "ns3:");
  try {
    std::shared_ptr<ConsultasClass> r;
    if (!atc)
      r = Varios_LeerRegistroAeat(registro);
    else if (emitida)
      r = Varios_LeerRegistroEmitidaAtc(registro);
    else
      r = Varios_LeerRegistroRecibidaAtc(registro);
    AnadirResultado(r ? vb::Variant(r) : vb::Variant());
  } catch (const vb::VbError& err) {
    // Un valor ilegible cuesta su registro, no el resto de la respuesta: ocupa su hueco (las
    // páginas se cuentan igual), queda anotado para el informe y deja un registro de error.
    AnadirResultado(vb::Variant());
    RegistroIlegible m;
    m.posicion = Resultados->Count();
    m.numSerie = UltimaClave.numSerie;
    m.nif = UltimaClave.nif;
    m.nombre = UltimaClave.nombre;
    m.fecha = UltimaClave.fecha;
    m.motivo = err.Descripcion();
    Ilegibles.push_back(m);
    // El registro estructurado informa del error en tratamiento: éste lo es mientras se anota, y
    // queda tratado después (la lectura sigue con el registro siguiente).
    vb::Err().Desde(err);
    LogControl_EnviarLogError("sii.query.record.unreadable", "sii.query", "SiiConsultas", "Leer_xml_Respuesta",
                              "parse-record", err.Numero(), err.Descripcion(), err.Origen(), 0,
                              "registro=" + std::to_string(m.posicion) + "; factura=" + m.numSerie);
    vb::Err().Clear();
  }
}

void SiiConsultas::RecorrerRespuesta(const xml::Nodo& elemento) {
  const std::vector<xml::Nodo> hijos = elemento.Hijos();
  if (hijos.empty()) return;
  const std::string nombre = elemento.Nombre();
  if (EsRespuesta(nombre)) Estado().RegistrosTotales = static_cast<int32_t>(hijos.size()) - 4;
  const std::string prefijo = elemento.Prefijo();
  const std::string nombreMayusculas = vb::UCase(vb::Trim(nombre));
  NodoInicial = prefijo;
  if (nombreMayusculas == vb::UCase(prefijo + "RegistroRespuestaConsultaLRFacturasEmitidas")) {
    LeerRegistro(elemento, true);
    return;
  }
  if (nombreMayusculas == vb::UCase(prefijo + "RegistroRespuestaConsultaLRFacturasRecibidas")) {
    LeerRegistro(elemento, false);
    return;
  }
  for (const xml::Nodo& h : hijos) {
    NodoInicial = prefijo;
    RecorrerRespuesta(h);
    NodoInicial.clear();
  }
}

bool SiiConsultas::LeerPaginaRespuesta(const std::string& ruta) {
  // 1. "ERROR" es la ruta que deja un envío fallido: no hay nada que leer.
  if (vb::UCase(ruta) == "ERROR") return false;
  // 2-3. Un fichero que no se lee se avisa con el motivo, la línea y el texto de la línea.
  const xml::DocumentoXml doc = xml::DocumentoXml::LeerFichero(ruta);
  if (!doc.Valido()) {
    const xml::ErrorLectura& err = doc.Error();
    ui::MsgBox(err.razon + "\r\n" + std::to_string(err.linea) + "\r\n" + err.textoFuente, ui::vbOKOnly,
               kTituloLibreria);
    return false;
  }
  // 4. Recorrido desde el elemento raíz, con el avance desde el principio en cada fichero.
  Estado().RegistrosLeidos = 1;
  Estado().RegistrosTotales = 1;
  RecorrerRespuesta(doc.Raiz());
  return true;
}

std::string SiiConsultas::Leer_xml_Respuesta(const std::string& Elfichero, const std::string& ElPeriodo,
                                             const std::string& ElEjercicio, bool Visualizar) {
  if (!LeerPaginaRespuesta(Elfichero)) return {};
  return InformeConciliacion(ElPeriodo, ElEjercicio, Visualizar, false);
}

std::string SiiConsultas::Leer_xml_Respuesta_maximo_facturas(const std::string& Elfichero,
                                                             const std::string& ElPeriodo,
                                                             const std::string& ElEjercicio,
                                                             const std::string& NIFEmisor,
                                                             const std::string& NombreEmpresa,
                                                             const std::string& TipodeEnvio, bool Visualizar,
                                                             bool ConcatenarFraNIF) {
  if (!LeerPaginaRespuesta(Elfichero)) return {};
  // Páginas siguientes: la Agencia da páginas de 10000; una página llena pide la siguiente.
  for (long n = 10000; n <= 90000; n += 10000) {
    if (!Resultados || Resultados->Count() != n) continue;
    // La clave es la del último registro de la página tal como vino (también si estaba anulado).
    const ClaveRegistro clave = UltimaClave;
    const std::string nombre = clave.nombre.empty() ? NombreEmpresa : clave.nombre;
    const int32_t tipo = static_cast<int32_t>(vb::Variant(TipodeEnvio).ComoLargo());
    const std::string respuesta = ConsultarPaginaSiguiente(NIFEmisor, NombreEmpresa, ElEjercicio, ElPeriodo,
                                                           clave.fecha, clave.nif, clave.numSerie, nombre, tipo);
    LeerPaginaRespuesta(respuesta);
  }
  return InformeConciliacion(ElPeriodo, ElEjercicio, Visualizar, ConcatenarFraNIF);
}

std::string SiiConsultas::ConsultarPaginaSiguiente(const std::string& NIFEmisor, const std::string& NombreEmpresa,
                                                   const std::string& ElEjercicio, const std::string& ElPeriodo,
                                                   const std::string& fechaExpedicion,
                                                   const std::string& nifEmisorFactura, const std::string& numSerie,
                                                   const std::string& nombreEmisor, int32_t tipo) {
  // 1. La cabecera es la de la empresa consultada.
  Emisor()->SiiNIF = NIFEmisor;
  Emisor()->SiiNombreRazon = NombreEmpresa;
  // 2. El único registro de una petición anterior se sustituye; con varios, se quedan todos.
  if (Detalles() && Detalles()->Count() == 1) Detalles()->Remove(1);
  // 3. El registro con el periodo y la clave de paginación.
  std::string ruta;
  if (tipo == 0 || tipo == 1) {
    auto d = std::make_shared<DetalleConsultas>();
    d->Ejercicio = ElEjercicio;
    d->Periodo = ElPeriodo;
    const vb::Fecha fecha = vb::Variant(fechaExpedicion).ComoFecha();
    if (tipo == 0) {
      d->zOPT_Emitidas_ClavePaginacion_FechaExpedicionFacturaEmisor_dd_mm_yyyy = fecha;
      d->zOPT_Emitidas_ClavePaginacion_IDEmisorFactura_NIF = NIFEmisor;
      d->zOPT_Emitidas_ClavePaginacion_NumSerieFacturaEmisor = numSerie;
    } else {
      d->zOPT_Recibidas_ClavePaginacion_FechaExpedicionFacturaEmisor_dd_mm_yyyy = fecha;
      d->zOPT_Recibidas_ClavePaginacion_IDEmisorFactura_NIF = nifEmisorFactura;
      d->zOPT_Recibidas_ClavePaginacion_NumSerieFacturaEmisor = numSerie;
      d->zOPT_Recibidas_ClavePaginacion_IDEmisorFactura_NombreRazon = nombreEmisor;
    }
    AñadirDetalle(vb::Variant(d));
    // La página siguiente suele pedirse en el mismo segundo que la anterior, cuyo fichero tiene
    // entonces el mismo nombre: se espera al segundo siguiente en vez de fallar.
    const int32_t regimen = Estado().RespuestaAEAT ? 1 : 2;
    TextoConsulta(tipo, regimen == 1);
    for (int i = 0; i < 20 && rutas::Existe(RutaGenerada(tipo, regimen == 1)); ++i) vb::Sleep(100);
    ruta = ToXML("", tipo, regimen).ComoTexto();
  }
  // 4. El envío informa de sus propios fallos y devuelve "" cuando no hay respuesta.
  return M_Enviar_Xml(ruta, static_cast<int16_t>(tipo), true, false);
}

}  // namespace VxSIIGCol
