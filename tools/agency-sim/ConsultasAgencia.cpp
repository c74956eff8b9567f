// Consultas del simulador: filtro, página, clave de paginación y respuesta de cada libro.
#include "ConsultasAgencia.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>

#include "RespuestaSoap.h"
#include "XmlLectura.h"

namespace agencia {

namespace {

using L = Libro;

ResultadoPeticion Falta(Regimen regimen, const std::string& codigo, const std::string& texto) {
  return {500, EscribirFalta(regimen, codigo, texto)};
}

// Posición tras el registro de la clave de paginación; una clave que no es de ningún registro no
// vuelve a dar la primera página: da una vacía.
size_t TrasLaClave(const std::vector<RegistroAgencia>& registros, const std::string& clave) {
  for (size_t i = 0; i < registros.size(); ++i)
    if (registros[i].clave == clave) return i + 1;
  return registros.size();
}

// Lo que toman de la consulta las respuestas de cada libro, y los documentos de lo presentado que
// repiten (viven hasta que la respuesta se escribe).
struct Consulta {
  AlmacenAgencia& almacen;
  Regimen regimen;
  const Operacion& op;
  const xmlNode* peticion;
  std::string titular;
  std::vector<DocumentoXml> documentos;

  // Elemento raíz de un registro tal como se presentó (nullptr si no se lee).
  const xmlNode* Leer(const std::string& xml) {
    documentos.push_back(LeerXml(xml));
    return documentos.back().Valido() ? xmlDocGetRootElement(documentos.back().Doc()) : nullptr;
  }
};

// Lo que otros titulares presentaron con el NIF del que consulta: como emisor de sus recibidas (lo
// que informan los clientes) o como contraparte de sus emitidas (los proveedores).
std::vector<RegistroAgencia> InformadasPorOtros(const Consulta& q, bool clientes) {
  const std::string reg = NombreRegimen(q.regimen);
  return clientes ? q.almacen.RegistrosDeOtros(reg, NombreLibro(L::FacturasRecibidas), AlmacenAgencia::Papel::Emisor,
                                               q.titular)
                  : q.almacen.RegistrosDeOtros(reg, NombreLibro(L::FacturasEmitidas), AlmacenAgencia::Papel::Contraparte,
                                               q.titular);
}

// Facturas emitidas y recibidas propias, y las que informan clientes y proveedores: lo presentado en
// el periodo pedido con la historia de cada registro.
std::string ResponderFacturas(Consulta& q, TipoRespuestaConsulta tipo) {
  using T = TipoRespuestaConsulta;
  const bool propias = tipo == T::Emitidas || tipo == T::Recibidas;
  const xmlNode* cabecera = Ruta(q.peticion, "Cabecera");
  const std::string& titular = q.titular;
  AlmacenAgencia& almacen = q.almacen;
  const Regimen regimen = q.regimen;

  // El periodo pedido: el de liquidación de lo propio, el de imputación de lo que informan otros.
  const xmlNode* filtro = Ruta(q.peticion, "FiltroConsulta");
  DatosConsulta datos;
  datos.regimen = regimen;
  datos.tipo = tipo;
  datos.cabecera = cabecera;
  datos.ejercicio = TextoRuta(filtro, propias ? "PeriodoLiquidacion/Ejercicio" : "PeriodoImputacion/EjercicioImputacion");
  datos.periodo = TextoRuta(filtro, propias ? "PeriodoLiquidacion/Periodo" : "PeriodoImputacion/PeriodoImputacion");
  // Lo propio, o lo que otros informan con el NIF del que consulta.
  const std::string reg = NombreRegimen(regimen);
  std::vector<RegistroAgencia> todos = propias ? almacen.Registros(reg, NombreLibro(q.op.libro), titular)
                                               : InformadasPorOtros(q, tipo == T::InformadasCliente);
  std::vector<RegistroAgencia> periodo;
  for (RegistroAgencia& r : todos)
    if (r.ejercicio == datos.ejercicio && r.periodo == datos.periodo && (propias || r.estado != "Anulada"))
      periodo.push_back(std::move(r));

  // La página: tras el registro de la clave (emisor, número y fecha), si la hay.
  size_t desde = 0;
  if (const xmlNode* clave = Ruta(filtro, "ClavePaginacion")) desde = TrasLaClave(periodo, ClaveFactura(clave));
  const size_t hasta = std::min(periodo.size(), desde + kRegistrosPorPagina);
  datos.masPaginas = hasta < periodo.size();

  // Facturas con cobros o pagos de criterio de caja (su clave va delante del "#" del apunte).
  std::set<std::string> conCobros;
  if (propias)
    for (const RegistroAgencia& r :
         almacen.Registros(reg, NombreLibro(tipo == T::Emitidas ? Libro::CobrosEmitidas : Libro::PagosRecibidas), titular))
      conCobros.insert(r.clave.substr(0, r.clave.find('#')));

  // Cada registro con lo que se presentó la última vez y su historia.
  q.documentos.reserve(hasta - desde);
  const bool ladoEmitidas = tipo == T::Emitidas || tipo == T::InformadasProveedor;
  for (size_t i = desde; i < hasta; ++i) {
    const RegistroAgencia& r = periodo[i];
    const xmlNode* raiz = q.Leer(r.xml);
    RegistroConsultado c;
    c.idFactura = Ruta(raiz, "IDFactura");
    c.factura = Ruta(raiz, ladoEmitidas ? "FacturaExpedida" : "FacturaRecibida");
    c.nifPresentador = titular;
    c.csvAlta = r.csvAlta;
    c.timestampAlta = r.timestampAlta;
    c.timestampUltima = r.timestamp;
    c.estado = r.estado;
    if (r.estado == "AceptadaConErrores") {
      c.codigo = r.codigoError;
      c.descripcion = r.descripcionError;
    }
    c.conCobrosOPagos = conCobros.count(r.clave) > 0;
    if (!propias) {
      c.ejercicio = r.ejercicio;
      c.periodo = r.periodo;
      c.numSerie = r.numSerie;
      c.fecha = r.fechaExpedicion;
      c.nombreInformante = r.nombreTitular;
      c.nifInformante = r.titular;
      // El emisor: quien consulta (lo informan sus clientes) o quien presentó (sus proveedores).
      c.nifEmisor = tipo == T::InformadasCliente ? titular : r.titular;
      c.nombreEmisor = tipo == T::InformadasCliente ? NombreTitular(cabecera) : r.nombreTitular;
    }
    datos.registros.push_back(c);
  }
  return EscribirRespuestaConsulta(datos);
}

// Los demás libros: cómo se busca lo presentado y qué repite cada registro de la respuesta.
enum class Forma {
  Periodo,  // por ejercicio y periodo, un registro por apunte (bienes, intracomunitarias, anuales)
  Factura,  // por factura, un registro por cobro, pago o inmueble de sus apuntes
};

struct ConsultaLibro {
  const char* consulta;  // elemento de la consulta
  Forma forma;
  const char* registro;  // elemento de cada registro de la respuesta
  const char* datos;     // bloque con lo presentado
  const char* estado;    // bloque del estado del registro ("": no lo lleva)
  const char* prefijoAtc;
};

// En la ATC, RespuestaConsultaLR lleva "ns5" en los libros del lado de las emitidas y "ns3" en los
// del de las recibidas, como en las consultas de facturas.
const ConsultaLibro kLibros[] = {
    {"ConsultaLRBienesInversion", Forma::Periodo, "RegistroRespuestaConsultaLRBienesInversion", "DatosBienInversion",
     "EstadoFactura", "ns3"},
    {"ConsultaLRDetOperIntracomunitarias", Forma::Periodo, "RegistroRespuestaConsultaLRDetOperIntracomunitarias",
     "DatosDetOperIntracomunitarias", "EstadoFactura", "ns5"},
    {"ConsultaLRCobrosMetalico", Forma::Periodo, "RegistroRespuestaConsultaLRCobrosMetalico", "DatosCobroMetalico",
     "EstadoCobroMetalico", "ns5"},
    {"ConsultaLRAgenciasViajes", Forma::Periodo, "RegistroRespuestaConsultaLRAgenciasViajes", "DatosAgenciasViajes",
     "EstadoAgenciasViajes", "ns5"},
    {"ConsultaLROperacionesSeguros", Forma::Periodo, "RegistroRespuestaConsultaLROperacionesSeguros",
     "DatosOperacionesSeguros", "EstadoOperacionesSeguros", "ns5"},
    {"ConsultaLRConsultaVentaBienesConsigna", Forma::Periodo,
     "RegistroRespuestaConsultaLRDetOperacionIntracomunitariaVentasEnConsigna", "DatosVentaBienesConsigna",
     "EstadoVentaBienesConsigna", "ns5"},
    {"ConsultaCobros", Forma::Factura, "RegistroRespuestaConsultaCobros", "DatosCobro", "", "ns5"},
    {"ConsultaPagos", Forma::Factura, "RegistroRespuestaConsultaPagos", "DatosPago", "", "ns3"},
    {"ConsultaInmueblesAdicionales", Forma::Factura, "RegistroRespuestaConsultaInmueblesAdicionales",
     "DatosInmueblesAdicionales", "", "ns5"},
};

const ConsultaLibro* BuscarLibro(const std::string& consulta) {
  for (const ConsultaLibro& k : kLibros)
    if (consulta == k.consulta) return &k;
  return nullptr;
}

// Compone los elementos de la respuesta en los espacios de nombres de un régimen.
class Cuerpo {
public:
  explicit Cuerpo(Regimen regimen) : R(Espacios(regimen).respuestaConsulta), I(Espacios(regimen).informacion) {}

  ElementoRespuesta Hoja(const std::string& nombre, const std::string& texto, bool informacion = false) const {
    ElementoRespuesta e = Vacio(nombre);
    if (informacion) e.ns = I;
    e.texto = texto;
    return e;
  }
  ElementoRespuesta Copia(const std::string& nombre, const xmlNode* origen) const {
    ElementoRespuesta e = Vacio(nombre);
    e.copia = origen;
    return e;
  }
  ElementoRespuesta Grupo(const std::string& nombre, std::vector<ElementoRespuesta> hijos) const {
    ElementoRespuesta e = Vacio(nombre);
    e.hijos = std::move(hijos);
    return e;
  }
  ElementoRespuesta Periodo(const std::string& ejercicio, const std::string& periodo) const {
    return Grupo("PeriodoLiquidacion", {Hoja("Ejercicio", ejercicio), Hoja("Periodo", periodo)});
  }
  // El primer alta del registro: quién, cuándo y su CSV.
  ElementoRespuesta Presentacion(const std::string& nif, const RegistroAgencia& r) const {
    return Grupo("DatosPresentacion", {Hoja("NIFPresentador", nif, true), Hoja("TimestampPresentacion", r.timestampAlta, true),
                                       Hoja("CSV", r.csvAlta, true)});
  }
  // Estado del registro y hora de su último cambio.
  ElementoRespuesta Estado(const std::string& nombre, const RegistroAgencia& r) const {
    std::vector<ElementoRespuesta> h = {Hoja("TimestampUltimaModificacion", r.timestamp), Hoja("EstadoRegistro", r.estado)};
    if (r.estado == "AceptadaConErrores") {
      h.push_back(Hoja("CodigoErrorRegistro", r.codigoError));
      h.push_back(Hoja("DescripcionErrorRegistro", r.descripcionError));
    }
    return Grupo(nombre, std::move(h));
  }

  const std::string R, I;

private:
  ElementoRespuesta Vacio(const std::string& nombre) const {
    ElementoRespuesta e;
    e.ns = R;
    e.nombre = nombre;
    return e;
  }
};

// Lo que repite de un apunte la respuesta por periodo: su identificación y sus datos.
std::vector<ElementoRespuesta> DatosPorPeriodo(const Cuerpo& c, const ConsultaLibro& k, L libro, const xmlNode* raiz) {
  std::vector<ElementoRespuesta> r;
  switch (libro) {
    case L::BienesInversion:
      r.push_back(c.Copia("IDFactura", Ruta(raiz, "IDFactura")));
      r.push_back(c.Copia(k.datos, Ruta(raiz, "BienesInversion")));
      break;
    case L::OperacionesIntracomunitarias:
      r.push_back(c.Copia("IDFactura", Ruta(raiz, "IDFactura")));
      r.push_back(c.Grupo(k.datos, {c.Copia("Contraparte", Ruta(raiz, "Contraparte")),
                                    c.Copia("DetOperIntracomunitarias", Ruta(raiz, "OperacionIntracomunitaria"))}));
      break;
    default: {
      // Cobros en metálico, agencias de viajes, seguros y venta de bienes en consigna: lo presentado
      // salvo el periodo, tal cual (la venta en consigna lleva antes su identificación).
      if (libro == L::VentaBienesConsigna) r.push_back(c.Copia("IdRegistroDeclarado", Ruta(raiz, "IdRegistroDeclarado")));
      std::vector<ElementoRespuesta> datos;
      for (const xmlNode* h : HijosElemento(raiz))
        if (NombreLocal(h) != "PeriodoLiquidacion" && NombreLocal(h) != "IdRegistroDeclarado")
          datos.push_back(c.Copia(NombreLocal(h), h));
      r.push_back(c.Grupo(k.datos, std::move(datos)));
    }
  }
  return r;
}

// La clave de paginación de un libro por periodo como la clave del registro en el almacén.
std::string ClavePorPeriodo(L libro, const std::string& ejercicio, const std::string& periodo, const xmlNode* clave) {
  switch (libro) {
    case L::VentaBienesConsigna:
      return ejercicio + "|" + periodo + "|" + TextoRuta(clave, "IdRegistro");
    case L::BienesInversion:
      return ClaveFactura(clave) + "|" + TextoRuta(clave, "IdentificacionBien");
    case L::OperacionesIntracomunitarias:
      return ClaveFactura(clave);
    case L::OperacionesSeguros:
      return ejercicio + "|" + IdPersona(Ruta(clave, "Contraparte")) + "|" + TextoRuta(clave, "ClaveOperacion");
    default:
      return ejercicio + "|" + IdPersona(Ruta(clave, "Contraparte"));
  }
}

// Los filtros de un libro por periodo que el simulador aplica: la factura (emisor, número y fecha,
// los que vengan), el bien, la contraparte, la clave de operación de seguros y el registro de la
// venta en consigna.
bool PasaElFiltro(L libro, const xmlNode* filtro, const RegistroAgencia& r) {
  if (const xmlNode* id = Ruta(filtro, "IdRegistro"); id && r.clave != r.ejercicio + "|" + r.periodo + "|" + Texto(id))
    return false;
  if (const xmlNode* f = Ruta(filtro, "IDFactura")) {
    if (const xmlNode* emisor = Ruta(f, "IDEmisorFactura"); emisor && IdPersona(emisor) != r.emisor) return false;
    if (const xmlNode* n = Ruta(f, "NumSerieFacturaEmisor"); n && Texto(n) != r.numSerie) return false;
    if (const xmlNode* n = Ruta(f, "FechaExpedicionFacturaEmisor"); n && Texto(n) != r.fechaExpedicion) return false;
  }
  const std::string factura = r.emisor + "|" + r.numSerie + "|" + r.fechaExpedicion;
  if (const xmlNode* bien = Ruta(filtro, "IdentificacionBien"); bien && r.clave != factura + "|" + Texto(bien))
    return false;
  if (const xmlNode* c = Ruta(filtro, "Contraparte"); c && IdPersona(c) != r.contraparte) return false;
  if (const xmlNode* clave = Ruta(filtro, "ClaveOperacion");
      clave && libro == L::OperacionesSeguros && r.clave != r.ejercicio + "|" + r.contraparte + "|" + Texto(clave))
    return false;
  return true;
}

// Bienes de inversión, intracomunitarias, operaciones anuales y venta de bienes en consigna: lo
// presentado en el ejercicio y periodo del filtro, en orden de alta, anulados incluidos.
std::vector<ElementoRespuesta> ResponderPorPeriodo(Consulta& q, const ConsultaLibro& k) {
  const Cuerpo c(q.regimen);
  const L libro = q.op.libro;
  const xmlNode* filtro = Ruta(q.peticion, "FiltroConsulta");
  // La venta en consigna lleva el ejercicio y el periodo sueltos en el filtro y en la respuesta.
  const bool sueltos = libro == L::VentaBienesConsigna;
  const std::string ejercicio = TextoRuta(filtro, sueltos ? "Ejercicio" : "PeriodoLiquidacion/Ejercicio");
  const std::string periodo = TextoRuta(filtro, sueltos ? "Periodo" : "PeriodoLiquidacion/Periodo");
  std::vector<RegistroAgencia> seleccion;
  for (RegistroAgencia& r : q.almacen.Registros(NombreRegimen(q.regimen), NombreLibro(libro), q.titular))
    if (r.ejercicio == ejercicio && r.periodo == periodo && PasaElFiltro(libro, filtro, r))
      seleccion.push_back(std::move(r));
  size_t desde = 0;
  if (const xmlNode* clave = Ruta(filtro, "ClavePaginacion"))
    desde = TrasLaClave(seleccion, ClavePorPeriodo(libro, ejercicio, periodo, clave));
  const size_t hasta = std::min(seleccion.size(), desde + kRegistrosPorPagina);

  std::vector<ElementoRespuesta> cuerpo;
  if (sueltos) {
    cuerpo = {c.Hoja("Ejercicio", ejercicio), c.Hoja("Periodo", periodo)};
  } else {
    cuerpo = {c.Periodo(ejercicio, periodo)};
  }
  cuerpo.push_back(c.Hoja("IndicadorPaginacion", hasta < seleccion.size() ? "S" : "N"));
  cuerpo.push_back(c.Hoja("ResultadoConsulta", hasta > desde ? "ConDatos" : "SinDatos"));
  for (size_t i = desde; i < hasta; ++i) {
    const RegistroAgencia& r = seleccion[i];
    std::vector<ElementoRespuesta> registro = DatosPorPeriodo(c, k, libro, q.Leer(r.xml));
    registro.push_back(c.Presentacion(q.titular, r));
    registro.push_back(c.Estado(k.estado, r));
    cuerpo.push_back(c.Grupo(k.registro, std::move(registro)));
  }
  return cuerpo;
}

// Cobros y pagos de criterio de caja e inmuebles adicionales de una factura: un registro por cada
// cobro, pago o inmueble de sus apuntes, cada uno con los datos de presentación de su apunte. Los
// cobros y pagos van en páginas; su clave de paginación es el número de los ya dados.
std::vector<ElementoRespuesta> ResponderPorFactura(Consulta& q, const ConsultaLibro& k) {
  const Cuerpo c(q.regimen);
  const L libro = q.op.libro;
  const xmlNode* filtro = nullptr;
  for (const xmlNode* h : HijosElemento(q.peticion))
    if (NombreLocal(h).rfind("FiltroConsulta", 0) == 0) filtro = h;
  const xmlNode* idFactura = Ruta(filtro, "IDFactura");
  const std::string factura = ClaveFactura(idFactura);
  const bool paginas = libro != L::InmueblesAdicionales;
  const char* lista = libro == L::CobrosEmitidas ? "Cobros" : libro == L::PagosRecibidas ? "Pagos" : "DatosInmueble";

  struct Apunte {
    const xmlNode* datos;
    const RegistroAgencia* registro;
  };
  std::vector<RegistroAgencia> registros;
  for (RegistroAgencia& r : q.almacen.Registros(NombreRegimen(q.regimen), NombreLibro(libro), q.titular))
    if (r.clave.substr(0, r.clave.find('#')) == factura) registros.push_back(std::move(r));
  std::vector<Apunte> apuntes;
  for (const RegistroAgencia& r : registros)
    for (const xmlNode* d : HijosElemento(Ruta(q.Leer(r.xml), lista))) apuntes.push_back({d, &r});
  size_t desde = 0;
  if (paginas) {
    // Un número fuera de lo dado (negativo, enorme, no número) no es un error: nada o todo.
    const double clave = std::strtod(TextoRuta(filtro, "ClavePaginacion").c_str(), nullptr);
    if (clave >= static_cast<double>(apuntes.size()))
      desde = apuntes.size();
    else if (clave > 0)
      desde = static_cast<size_t>(clave);
  }
  const size_t hasta = std::min(apuntes.size(), desde + kRegistrosPorPagina);

  std::vector<ElementoRespuesta> cuerpo = {c.Copia("IDFactura", idFactura)};
  if (paginas) cuerpo.push_back(c.Hoja("IndicadorPaginacion", hasta < apuntes.size() ? "S" : "N"));
  cuerpo.push_back(c.Hoja("ResultadoConsulta", hasta > desde ? "ConDatos" : "SinDatos"));
  for (size_t i = desde; i < hasta; ++i)
    cuerpo.push_back(
        c.Grupo(k.registro, {c.Copia(k.datos, apuntes[i].datos), c.Presentacion(q.titular, *apuntes[i].registro)}));
  if (paginas && hasta < apuntes.size()) cuerpo.push_back(c.Hoja("ClavePaginacion", std::to_string(hasta)));
  return cuerpo;
}

// Las facturas que informan otros agrupadas por quien las informa: los clientes que las tienen entre
// sus recibidas con el NIF de quien consulta como emisor, o los proveedores que las tienen entre
// sus emitidas con él como contraparte, y cuántas en el periodo de imputación (sin las anuladas).
std::vector<ElementoRespuesta> ResponderAgrupadas(Consulta& q, bool clientes) {
  const Cuerpo c(q.regimen);
  const xmlNode* filtro = Ruta(q.peticion, "FiltroConsulta");
  const std::string ejercicio = TextoRuta(filtro, "PeriodoImputacion/EjercicioImputacion");
  const std::string periodo = TextoRuta(filtro, "PeriodoImputacion/PeriodoImputacion");
  const std::string quien = clientes ? "Cliente" : "Proveedor";
  const xmlNode* soloDe = Ruta(filtro, quien);
  const auto registros = InformadasPorOtros(q, clientes);
  struct Grupo {
    std::string nif, nombre;
    long facturas = 0;
  };
  std::vector<Grupo> grupos;  // en el orden en que aparece cada uno
  std::map<std::string, size_t> posicion;
  for (const RegistroAgencia& r : registros) {
    if (r.ejercicio != ejercicio || r.periodo != periodo || r.estado == "Anulada") continue;
    if (soloDe && TextoRuta(soloDe, "NIF") != r.titular) continue;
    const auto [p, nuevo] = posicion.try_emplace(r.titular, grupos.size());
    if (nuevo) grupos.push_back({r.titular, r.nombreTitular});
    ++grupos[p->second].facturas;
  }
  if (grupos.size() > kRegistrosPorPagina) grupos.resize(kRegistrosPorPagina);
  std::vector<ElementoRespuesta> cuerpo = {c.Hoja("ResultadoConsulta", grupos.empty() ? "SinDatos" : "ConDatos")};
  const std::string registro = "RegistroRespuestaConsultaLRFactInformadasAgrupadas" + quien;
  for (const Grupo& g : grupos)
    cuerpo.push_back(c.Grupo(registro, {c.Grupo(quien, {c.Hoja("NombreRazon", g.nombre, true), c.Hoja("NIF", g.nif, true)}),
                                        c.Hoja("NumeroFacturas", std::to_string(g.facturas))}));
  return cuerpo;
}

}  // namespace

ResultadoPeticion ResponderConsulta(const ValidadorEsquemas& validador, AlmacenAgencia& almacen, Regimen regimen,
                                    const Operacion& op, xmlNode* peticion) {
  using T = TipoRespuestaConsulta;
  const std::string elemento = NombreLocal(peticion);
  std::optional<T> tipo;
  if (elemento == "ConsultaLRFacturasEmitidas") tipo = T::Emitidas;
  if (elemento == "ConsultaLRFacturasRecibidas") tipo = T::Recibidas;
  if (elemento == "ConsultaLRFactInformadasCliente") tipo = T::InformadasCliente;
  if (elemento == "ConsultaLRFactInformadasProveedor") tipo = T::InformadasProveedor;
  const bool agrupadaCliente = elemento == "ConsultaLRFactInformadasAgrupadasCliente";
  const bool agrupada = agrupadaCliente || elemento == "ConsultaLRFactInformadasAgrupadasProveedor";
  const ConsultaLibro* libro = BuscarLibro(elemento);
  if (!tipo && !agrupada && !libro)
    return Falta(regimen, "Server", "Codigo[-1].La operación " + elemento + " no está disponible en el simulador.");

  // 1. Esquema y titular.
  if (auto falta = ComprobarPeticion(validador, regimen, Esquema::ConsultaLR, peticion)) return *falta;

  // 2. La respuesta del libro.
  Consulta q{almacen, regimen, op, peticion, NifTitular(Ruta(peticion, "Cabecera")), {}};
  ResultadoPeticion resultado;
  if (tipo) {
    resultado.cuerpo = ResponderFacturas(q, *tipo);
  } else {
    DatosConsultaLibro datos;
    datos.regimen = regimen;
    datos.elemento = op.elementoRespuesta;
    datos.cabecera = Ruta(peticion, "Cabecera");
    if (agrupada) {
      datos.prefijoAtc = agrupadaCliente ? "ns5" : "ns3";
      datos.cuerpo = ResponderAgrupadas(q, agrupadaCliente);
    } else {
      datos.prefijoAtc = libro->prefijoAtc;
      datos.cuerpo = libro->forma == Forma::Periodo ? ResponderPorPeriodo(q, *libro) : ResponderPorFactura(q, *libro);
    }
    resultado.cuerpo = EscribirRespuestaConsultaLibro(datos);
  }

  // 3. La respuesta ha de cumplir su esquema.
  const auto erroresRespuesta = validador.ValidarTexto(regimen, Esquema::RespuestaConsultaLR, resultado.cuerpo);
  if (!erroresRespuesta.empty())
    return Falta(regimen, "Server",
                 "Error interno del simulador: la respuesta no cumple RespuestaConsultaLR.xsd: " + erroresRespuesta.front());
  return resultado;
}

}  // namespace agencia
