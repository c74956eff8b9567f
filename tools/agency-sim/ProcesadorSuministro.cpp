// Procesado de un envío de suministro o baja: estructura, cabecera, cada registro contra las
// reglas y lo presentado, y la respuesta, que se valida antes de confirmar lo guardado.
#include "ProcesadorSuministro.h"

#include <libxml/tree.h>
#include <openssl/rand.h>

#include <ctime>
#include <stdexcept>

#include "ConsultasAgencia.h"
#include "ReglasAgencia.h"
#include "RespuestaSoap.h"
#include "XmlLectura.h"

namespace agencia {
namespace {

using L = Libro;

// Every fault is answered as HTTP 500 with a SOAP fault body. The codigo argument says which side
// is blamed ("Client" or "Server").
ResultadoPeticion Falta(Regimen regimen, const std::string& codigo, const std::string& texto) {
  return {500, EscribirFalta(regimen, codigo, texto)};
}

// Identificación del registro dentro de su libro.
std::string ClaveRegistro(L libro, TipoOperacion tipo, const xmlNode* r) {
  // Parts are joined with '|'. Invoice-based books use the issuer, number and issue date. Assets
  // add the asset identifier, which an alta carries under BienesInversion and a baja carries
  // directly. Cash and travel records key on year and counterparty, so only one per counterparty
  // per year can be active.
  switch (libro) {
    case L::BienesInversion:
      return ClaveFactura(Ruta(r, "IDFactura")) + "|" +
             TextoRuta(r, tipo == TipoOperacion::Alta ? "BienesInversion/IdentificacionBien" : "IdentificacionBien");
    case L::CobrosMetalico:
    case L::AgenciasViajes:
      return TextoRuta(r, "PeriodoLiquidacion/Ejercicio") + "|" + IdPersona(Ruta(r, "Contraparte"));
    case L::OperacionesSeguros:
      return TextoRuta(r, "PeriodoLiquidacion/Ejercicio") + "|" + IdPersona(Ruta(r, "Contraparte")) + "|" +
             TextoRuta(r, "ClaveOperacion");
    case L::VentaBienesConsigna:
      return TextoRuta(r, "IdRegistroDeclarado/Ejercicio") + "|" + TextoRuta(r, "IdRegistroDeclarado/Periodo") + "|" +
             TextoRuta(r, "IdRegistroDeclarado/IdRegistro");
    default:
      return ClaveFactura(Ruta(r, "IDFactura"));
  }
}

// Lo que repite la línea de respuesta antes de EstadoRegistro, por libro y operación.
std::vector<CopiaElemento> Identificacion(L libro, TipoOperacion tipo, const xmlNode* r) {
  const bool alta = tipo == TipoOperacion::Alta;
  // hijosEnRespuesta is only set for PeriodoLiquidacion, whose children are repeated in the
  // response line.
  auto copia = [&](const char* nombre, const std::string& ruta, bool hijosEnRespuesta = false) {
    return CopiaElemento{Ruta(r, ruta), nombre, hijosEnRespuesta};
  };
  switch (libro) {
    case L::FacturasEmitidas:
      return {copia("IDFactura", "IDFactura"), copia("RefExterna", alta ? "FacturaExpedida/RefExterna" : "RefExterna")};
    case L::FacturasRecibidas:
      return {copia("IDFactura", "IDFactura"), copia("RefExterna", alta ? "FacturaRecibida/RefExterna" : "RefExterna")};
    case L::BienesInversion:
      return {copia("PeriodoLiquidacion", "PeriodoLiquidacion", true), copia("IDFactura", "IDFactura"),
              copia("IdentificacionBien", alta ? "BienesInversion/IdentificacionBien" : "IdentificacionBien"),
              copia("RefExterna", alta ? "BienesInversion/RefExterna" : "RefExterna")};
    case L::OperacionesIntracomunitarias:
      return {copia("IDFactura", "IDFactura"), copia("RefExterna", alta ? "" : "RefExterna")};
    case L::CobrosMetalico:
    case L::AgenciasViajes:
      return {copia("PeriodoLiquidacion", "PeriodoLiquidacion", true), copia("Contraparte", "Contraparte")};
    case L::OperacionesSeguros:
      return {copia("PeriodoLiquidacion", "PeriodoLiquidacion", true), copia("Contraparte", "Contraparte"),
              copia("ClaveOperacion", "ClaveOperacion")};
    case L::VentaBienesConsigna:
      return {copia("IdRegistroDeclarado", "IdRegistroDeclarado"), copia("RefExterna", alta ? "" : "RefExterna")};
    case L::CobrosEmitidas:
    case L::PagosRecibidas:
    case L::InmueblesAdicionales:
      return {copia("IDFactura", "IDFactura")};
    case L::Consultas:
      break;
  }
  return {};
}

// Los tipos de línea de alta de estos libros llevan RegistroDuplicado.
bool LineaConDuplicado(L libro, TipoOperacion tipo) {
  // Only alta lines can carry RegistroDuplicado. Bajas never do.
  if (tipo != TipoOperacion::Alta) return false;
  return libro != L::CobrosEmitidas && libro != L::PagosRecibidas && libro != L::InmueblesAdicionales;
}

// Las líneas de estos libros llevan el CSV de la factura ya registrada cuando la rechazan por duplicada.
bool LineaConCsvDuplicado(L libro) {
  return libro == L::FacturasEmitidas || libro == L::FacturasRecibidas || libro == L::OperacionesIntracomunitarias ||
         libro == L::VentaBienesConsigna;
}

// Los cobros y pagos se acumulan sobre la factura: cada uno es un apunte nuevo.
bool Acumula(L libro) { return libro == L::CobrosEmitidas || libro == L::PagosRecibidas; }

// These are the descriptions used with code 3000. The default covers the invoice-based books.
std::string DescripcionDuplicado(L libro) {
  switch (libro) {
    case L::CobrosMetalico: return "Ya existe un cobro en metalico con esta contraparte";
    case L::AgenciasViajes:
    case L::OperacionesSeguros:
    case L::VentaBienesConsigna: return "Registro duplicado";
    default: return "Factura duplicada";
  }
}

const char* TextoVeredicto(Veredicto v) {
  switch (v) {
    case Veredicto::Correcto: return "Correcto";
    case Veredicto::AceptadoConErrores: return "AceptadoConErrores";
    case Veredicto::Incorrecto: return "Incorrecto";
  }
  // Reached only if the enum holds a value outside the three cases.
  return "";
}

// One CSV is drawn per envío and shared by every record in it. Each of the 16 random bytes is
// reduced modulo 36 to choose a character; for example, byte 200 gives 200 % 36 = 20, which is
// 'U'.
std::string NuevoCsv() {
  static const char kAlfabeto[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned char bytes[16];
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("sin aleatoriedad para el CSV");
  std::string csv;
  for (unsigned char b : bytes) csv += kAlfabeto[b % 36];
  return csv;
}

// Formats local time as day-month-year with a 24-hour clock and seconds.
std::string FormatoTimestamp(std::chrono::system_clock::time_point t) {
  const std::time_t tt = std::chrono::system_clock::to_time_t(t);
  struct tm tm {};
  localtime_r(&tt, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%d-%m-%Y %H:%M:%S", &tm);
  return buf;
}

// Copia autónoma del registro (con sus declaraciones de espacios de nombres) para las consultas.
std::string TextoRegistro(const xmlNode* registro) {
  // The copy goes into a new document so that xmlReconciliateNs can declare there the namespaces
  // the record inherited from its ancestors. The stored text then parses on its own. A failed copy
  // yields an empty string.
  xmlDocPtr doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
  xmlNodePtr copia = xmlDocCopyNode(const_cast<xmlNode*>(registro), doc, 1);
  std::string texto;
  if (copia) {
    xmlDocSetRootElement(doc, copia);
    xmlReconciliateNs(doc, copia);
    xmlChar* mem = nullptr;
    int n = 0;
    xmlDocDumpMemoryEnc(doc, &mem, &n, "UTF-8");
    if (mem) texto.assign(reinterpret_cast<const char*>(mem), static_cast<size_t>(n));
    xmlFree(mem);
  }
  xmlFreeDoc(doc);
  return texto;
}

const char* EstadoGuardado(Veredicto v) {
  // Only accepted records are stored, so Incorrecto never reaches this function.
  return v == Veredicto::AceptadoConErrores ? "AceptadaConErrores" : "Correcta";
}

}  // namespace

// The NIF is preferred. Otherwise the key is "country/type/id" from IDOtro. It is empty when
// neither is present or persona is null.
std::string IdPersona(const xmlNode* persona) {
  if (!persona) return {};
  const std::string nif = TextoRuta(persona, "NIF");
  if (!nif.empty()) return nif;
  const xmlNode* otro = Ruta(persona, "IDOtro");
  if (!otro) return {};
  return TextoRuta(otro, "CodigoPais") + "/" + TextoRuta(otro, "IDType") + "/" + TextoRuta(otro, "ID");
}

std::string ClaveFactura(const xmlNode* idFactura) {
  return IdPersona(Ruta(idFactura, "IDEmisorFactura")) + "|" + TextoRuta(idFactura, "NumSerieFacturaEmisor") + "|" +
         TextoRuta(idFactura, "FechaExpedicionFacturaEmisor");
}

namespace {
// El titular de una cabecera: Titular en los envíos y consultas propias; TitularLRFE o TitularLRFR
// en las consultas de lo que informan clientes y proveedores.
const xmlNode* Titular(const xmlNode* cabecera) {
  // The first of the three elements present wins, in this order.
  for (const char* nombre : {"Titular", "TitularLRFE", "TitularLRFR"})
    if (const xmlNode* t = Ruta(cabecera, nombre)) return t;
  return nullptr;
}
}  // namespace

std::string NifTitular(const xmlNode* cabecera) { return TextoRuta(Titular(cabecera), "NIF"); }
std::string NombreTitular(const xmlNode* cabecera) { return TextoRuta(Titular(cabecera), "NombreRazon"); }

std::optional<ResultadoPeticion> ComprobarPeticion(const ValidadorEsquemas& validador, Regimen regimen, Esquema esquema,
                                                   xmlNode* peticion) {
  // Only the first schema error is reported. The NIF check runs only on schema-valid requests.
  // nullopt means the request may go on.
  const auto errores = validador.Validar(regimen, esquema, peticion);
  if (!errores.empty()) return Falta(regimen, "Client", TextoFaltaEsquema(errores.front()));
  if (!NifValido(NifTitular(Ruta(peticion, "Cabecera"))))
    return Falta(regimen, "Client",
                 "Codigo[4104].Error en la cabecera. El valor del campo NIF del bloque Titular no está identificado.");
  return std::nullopt;
}

std::string TextoFaltaEsquema(const std::string& detalle) {
  return "Codigo[4102].El XML no cumple con el esquema. " + detalle;
}

ProcesadorSuministro::ProcesadorSuministro(const ValidadorEsquemas& validador, AlmacenAgencia& almacen, Reloj reloj)
    : validador_(validador), almacen_(almacen), reloj_(std::move(reloj)) {}

std::chrono::system_clock::time_point ProcesadorSuministro::Ahora() const {
  // Uses the clock given at construction when one is set, otherwise the system clock.
  return reloj_ ? reloj_() : std::chrono::system_clock::now();
}

ResultadoPeticion ProcesadorSuministro::Procesar(const Servicio& servicio, const std::string& cuerpo,
                                                 const std::string& nifPresentador) {
  const Regimen regimen = servicio.regimen;
  const EspaciosNombres& ns = Espacios(regimen);

  // 1. Estructura: XML, sobre SOAP y operación de este servicio.
  DocumentoXml doc = LeerXml(cuerpo);
  if (!doc.Valido()) return Falta(regimen, "Client", TextoFaltaEsquema("XML mal formado: " + doc.Error()));
  // Un mensaje SOAP no puede llevar DTD (y así ninguna entidad declarada en él llega a leerse).
  if (doc.Doc()->intSubset || doc.Doc()->extSubset)
    return Falta(regimen, "Client", TextoFaltaEsquema("El mensaje SOAP no puede llevar declaración de tipo (DTD)."));
  xmlNode* sobre = xmlDocGetRootElement(doc.Doc());
  xmlNode* body = EsElemento(sobre, kNsSoap, "Envelope") ? PrimerHijo(sobre, kNsSoap, "Body") : nullptr;
  // peticion stays null when the root is not a SOAP Envelope, there is no Body, or the Body has no
  // element child.
  xmlNode* peticion = PrimerElemento(body);
  if (!peticion) return Falta(regimen, "Client", TextoFaltaEsquema("El mensaje no es un sobre SOAP 1.1 con cuerpo."));
  const std::string elemento = NombreLocal(peticion);
  const std::string espacio = EspacioNombres(peticion);
  const Operacion* op = BuscarOperacion(regimen, elemento);
  // The operation must exist for this regime, and its element must be in either the supply or the
  // consultation namespace.
  if (!op || (espacio != ns.suministroLR && espacio != ns.consulta))
    return Falta(regimen, "Client",
                 TextoFaltaEsquema("Elemento no esperado en este servicio: {" + espacio + "}" + elemento + "."));
  // A known operation sent to another service's address is rejected as if it broke the schema.
  if (op->servicio != servicio.codigo)
    return Falta(regimen, "Client",
                 TextoFaltaEsquema("La operación " + elemento + " no se atiende en esta dirección."));
  if (op->tipo == TipoOperacion::Consulta) {
    // Consultations take the same mutex as envíos, so they never read the store while an envío's
    // transaction is open.
    std::lock_guard<std::mutex> bloqueo(mutex_);
    return ResponderConsulta(validador_, almacen_, regimen, *op, peticion);
  }

  // 2-3. Esquema y cabecera: el titular ha de ser un NIF válido.
  if (auto falta = ComprobarPeticion(validador_, regimen, Esquema::SuministroLR, peticion)) return *falta;
  const xmlNode* cabecera = Ruta(peticion, "Cabecera");
  const std::string titular = NifTitular(cabecera);
  const std::string tipoComunicacion = TextoRuta(cabecera, "TipoComunicacion");
  // The code treats A1, A4 and A6 as modifications. These require an active record and skip the
  // duplicate check.
  const bool modificacion = tipoComunicacion == "A1" || tipoComunicacion == "A4" || tipoComunicacion == "A6";

  // 4. Cada registro, con lo ya presentado, en una transacción.
  std::lock_guard<std::mutex> bloqueo(mutex_);
  const auto ahora = Ahora();
  const std::string timestamp = FormatoTimestamp(ahora);
  const std::string csv = NuevoCsv();
  const std::string reg = NombreRegimen(regimen);
  const std::string libro = NombreLibro(op->libro);
  // Opened before any write so that saved records, state changes and the envío note are confirmed
  // together by Confirmar.
  AlmacenAgencia::Transaccion transaccion(almacen_);

  DatosRespuesta respuesta;
  respuesta.regimen = regimen;
  respuesta.libro = op->libro;
  respuesta.elemento = op->elementoRespuesta;
  respuesta.cabecera = cabecera;
  int correctos = 0, incorrectos = 0, conErrores = 0;
  int indice = 0;
  for (xmlNode* r : HijosElemento(peticion)) {
    // Children with other names are ignored. indice counts only matching records, starting at 1.
    if (NombreLocal(r) != op->elementoRegistro) continue;
    ++indice;
    LineaRespuesta linea;
    linea.identificacion = Identificacion(op->libro, op->tipo, r);
    std::string clave = ClaveRegistro(op->libro, op->tipo, r);
    // Appending the CSV and the position makes every cobro or pago a new entry that never matches
    // an earlier one. For example, the third record gets "...#CSV#3".
    if (Acumula(op->libro)) clave += "#" + csv + "#" + std::to_string(indice);
    const auto previo = almacen_.Buscar(reg, libro, titular, clave);
    // An Anulada record counts as absent, so it can be submitted again, and a baja of it gets
    // 3001.
    const bool vigente = previo && previo->estado != "Anulada";
    ResultadoRegla veredicto;
    if (op->tipo == TipoOperacion::Baja) {
      if (vigente) {
        // A successful baja only marks the record Anulada with this envío's CSV and timestamp.
        // veredicto keeps its default value.
        almacen_.CambiarEstado(reg, libro, titular, clave, "Anulada", csv, timestamp);
      } else {
        veredicto = {Veredicto::Incorrecto, "3001", "El registro no existe"};
      }
    } else if (vigente && !modificacion && !Acumula(op->libro) && op->libro != L::InmueblesAdicionales) {
      veredicto = {Veredicto::Incorrecto, "3000", DescripcionDuplicado(op->libro)};
      if (LineaConDuplicado(op->libro, op->tipo)) {
        linea.conDuplicado = true;
        linea.duplicado = {previo->estado, previo->codigoError, previo->descripcionError};
        // Como la Agencia: la línea de una factura duplicada trae el CSV de la ya registrada.
        if (LineaConCsvDuplicado(op->libro)) linea.csvDuplicado = previo->csvAlta;
      }
    } else if (modificacion && !vigente) {
      veredicto = {Veredicto::Incorrecto, "3001", "El registro que se pretende modificar no existe"};
    } else {
      // Rules run only for altas that are neither duplicates nor modifications of absent records.
      // Incorrecto results are not stored.
      veredicto = AplicarReglasAlta({regimen, op->libro, r, ahora});
      if (veredicto.veredicto != Veredicto::Incorrecto) {
        RegistroAgencia nuevo;
        nuevo.regimen = reg;
        nuevo.libro = libro;
        nuevo.titular = titular;
        nuevo.nombreTitular = NombreTitular(cabecera);
        nuevo.clave = clave;
        // La venta en consigna no tiene periodo de liquidación: el de su registro declarado.
        const std::string periodo = op->libro == L::VentaBienesConsigna ? "IdRegistroDeclarado/" : "PeriodoLiquidacion/";
        nuevo.ejercicio = TextoRuta(r, periodo + "Ejercicio");
        nuevo.periodo = TextoRuta(r, periodo + "Periodo");
        nuevo.emisor = IdPersona(Ruta(r, "IDFactura/IDEmisorFactura"));
        nuevo.numSerie = TextoRuta(r, "IDFactura/NumSerieFacturaEmisor");
        nuevo.fechaExpedicion = TextoRuta(r, "IDFactura/FechaExpedicionFacturaEmisor");
        const auto contrapartes = Descendientes(r, "Contraparte");
        // The first Contraparte found anywhere in the record is used. Without one, the invoice
        // issuer stands as counterparty.
        const xmlNode* contraparte = contrapartes.empty() ? Ruta(r, "IDFactura/IDEmisorFactura") : contrapartes.front();
        nuevo.contraparte = IdPersona(contraparte);
        nuevo.nombreContraparte = TextoRuta(contraparte, "NombreRazon");
        nuevo.estado = EstadoGuardado(veredicto.veredicto);
        nuevo.codigoError = veredicto.codigo;
        nuevo.descripcionError = veredicto.descripcion;
        nuevo.csv = csv;
        nuevo.timestamp = timestamp;
        // The stored XML is what the consultations return later.
        nuevo.xml = TextoRegistro(r);
        almacen_.Guardar(nuevo);
      }
    }
    linea.estado = TextoVeredicto(veredicto.veredicto);
    linea.codigo = veredicto.codigo;
    linea.descripcion = veredicto.descripcion;
    switch (veredicto.veredicto) {
      case Veredicto::Correcto: ++correctos; break;
      case Veredicto::AceptadoConErrores: ++conErrores; break;
      case Veredicto::Incorrecto: ++incorrectos; break;
    }
    respuesta.lineas.push_back(std::move(linea));
  }

  // 5. Estado del envío; el CSV y los datos de presentación sólo si algo se aceptó.
  const int total = correctos + conErrores + incorrectos;
  // Example: two Correcto and one AceptadoConErrores gives ParcialmenteCorrecto, as does an envío
  // where every line is AceptadoConErrores. An envío with no matching records has total 0, so it
  // reads Correcto and carries no CSV.
  respuesta.estadoEnvio = correctos == total ? "Correcto" : (incorrectos == total ? "Incorrecto" : "ParcialmenteCorrecto");
  if (incorrectos < total) {
    respuesta.csv = csv;
    // When no presenter NIF was passed, the holder's NIF is used.
    respuesta.nifPresentador = nifPresentador.empty() ? titular : nifPresentador;
    respuesta.timestamp = timestamp;
  }
  ResultadoPeticion resultado{200, EscribirRespuesta(respuesta)};

  // 6. La respuesta ha de cumplir su esquema; si no, es un fallo del simulador y no se guarda nada.
  const auto erroresRespuesta = validador_.ValidarTexto(regimen, Esquema::RespuestaSuministro, resultado.cuerpo);
  // Returning here skips Confirmar, so none of the writes above are confirmed.
  if (!erroresRespuesta.empty())
    return Falta(regimen, "Server",
                 "Error interno del simulador: la respuesta no cumple RespuestaSuministro.xsd: " + erroresRespuesta.front());
  // The envío is noted even when every line failed. In that case its CSV is empty.
  almacen_.AnotarEnvio({reg, servicio.ruta, elemento, titular, respuesta.csv, timestamp, respuesta.estadoEnvio, total});
  transaccion.Confirmar();
  return resultado;
}

}  // namespace agencia
