// Escritura de las consultas a la Agencia (SiiConsultas.ToXML): el marco SOAP común, el filtro de
// cada uno de los catorce tipos, el nombre y la carpeta del fichero. No envía nada.
#include "DLLGCol/EstadoLibreria.h"
#include "DLLGCol/builders/EscritorXml.h"
#include "DLLGCol/builders/FormatoMensaje.h"
#include "DLLGCol/transport/Certificados.h"
#include "DLLGCol/transport/Endpoints.h"
#include "DLLGCol/transport/SiiConsultas.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/StringBuilder.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace VxSIIGCol {

namespace {

// El mensaje por niveles de sangría sobre el escritor de los mensajes (una línea por elemento,
// CR LF, valores escapados).
class Mensaje {
public:
  // nivel counts indentation steps of two: Mensaje(2) writes its first element at indentation 4.
  // That is the depth of the filter inside the envelope once Body and the root element are open.
  explicit Mensaje(int nivel = 0) : nivel_(nivel) {}
  void Linea(std::string_view s) { x_.Linea(nivel_ * 2, s); }
  // Abre writes at the current depth and then goes one deeper; Cierra steps back before writing. A
  // matched pair therefore lines up, and the leaves between them sit one step in.
  void Abre(std::string_view tag) {
    x_.Abrir(nivel_ * 2, tag);
    ++nivel_;
  }
  void Cierra(std::string_view tag) {
    --nivel_;
    x_.Cerrar(nivel_ * 2, tag);
  }
  void Valor(std::string_view tag, std::string_view v) { x_.Hoja(nivel_ * 2, tag, v); }
  // Appends the other message's finished text. Its level does not carry over, so it must have been
  // built at the right depth.
  void Anadir(const Mensaje& otro) { x_.Anadir(otro.x_); }
  const std::string& Texto() const { return x_.Texto(); }

private:
  EscritorXml x_;
  int nivel_ = 0;
};

// A zero date means the field was not set; every optional date filter tests this before writing.
bool FechaPuesta(const vb::Fecha& f) { return !f.EsCero(); }
// Keeps the first four characters of the fiscal year, so anything after them is cut.
std::string Cuatro(const std::string& s) { return vb::Left(s, 4); }

// Writes the year cut to four characters and the period as given; the filters of types 0, 1, 3, 5,
// 6, 7 and 8 use it.
void Periodo(Mensaje& m, const std::string& ejercicio, const std::string& periodo) {
  m.Abre("sum:PeriodoLiquidacion");
  m.Valor("sum:Ejercicio", Cuatro(ejercicio));
  m.Valor("sum:Periodo", periodo);
  m.Cierra("sum:PeriodoLiquidacion");
}

// Regla del rango: el elemento va si está puesta alguna de las dos fechas.
void Rango(Mensaje& m, std::string_view tag, const vb::Fecha& desde, const vb::Fecha& hasta) {
  // With only one date set, the element holds just that bound; with neither, nothing is written.
  if (!FechaPuesta(desde) && !FechaPuesta(hasta)) return;
  m.Abre(tag);
  if (FechaPuesta(desde)) m.Valor("sum:Desde", FechaMensaje(desde));
  if (FechaPuesta(hasta)) m.Valor("sum:Hasta", FechaMensaje(hasta));
  m.Cierra(tag);
}

void Modificada(Mensaje& m, std::string_view tag, FacturaModificada v) {
  // NoConsultar leaves the filter out; Modificada writes S and any other value writes N.
  if (v == FacturaModificada::NoConsultar) return;
  m.Valor(tag, v == FacturaModificada::Modificada ? "S" : "N");
}

void Cuadre(Mensaje& m, EstadoCuadre v) {
  // Only 1 to 5 are written, as a single digit; any other value leaves the filter out.
  const int32_t n = Valor(v);
  if (n >= 1 && n <= 5) m.Valor("con:EstadoCuadre", std::to_string(n));
}

// Holds references into a DetalleConsultas, so it must not outlive the record it was built from.
// VXSII_ID builds one from the four fields that share a prefix.
struct Identificacion {
  const std::string& nif;
  const std::string& pais;
  TIdentificacion tipo;
  const std::string& id;
};

void IdOtro(Mensaje& m, const Identificacion& p, bool paisRecortado) {
  m.Abre("sum:IDOtro");
  // With a blank country, the first two characters of the ID are used as the country code, so ID
  // "FR123" gives "FR". paisRecortado trims a country that is given.
  m.Valor("sum:CodigoPais", !EnBlanco(p.pais) ? (paisRecortado ? vb::Trim(p.pais) : p.pais) : vb::Left(p.id, 2));
  m.Valor("sum:IDType", DosCifras(Valor(p.tipo)));
  m.Valor("sum:ID", p.id);
  m.Cierra("sum:IDOtro");
}

// Forma A: NIF si lo hay; si no, IDOtro.
void FormaA(Mensaje& m, const Identificacion& p, bool nifRecortado) {
  // nifRecortado trims the NIF; the IDOtro branch always writes a given country untrimmed.
  if (!EnBlanco(p.nif))
    m.Valor("sum:NIF", nifRecortado ? vb::Trim(p.nif) : p.nif);
  else
    IdOtro(m, p, false);
}

// Forma B: NIF salvo pasaporte o no censado; IDOtro si hay identificación o país. El esquema sólo
// admite uno de los dos: con los datos extranjeros puestos va sólo IDOtro.
void FormaB(Mensaje& m, const Identificacion& p) {
  const int32_t tipo = Valor(p.tipo);
  // The ID counts as present when it is non-empty, the country only when it is not blank. With
  // either one, only IDOtro is written. Without them, types 4 and 7 write no NIF, so the block
  // holds neither element.
  const bool otro = !p.id.empty() || !EnBlanco(p.pais);
  if (tipo != 4 && tipo != 7 && !otro) m.Valor("sum:NIF", p.nif);
  if (otro) IdOtro(m, p, true);
}

// Expands to the NIF, country, type and ID fields of d that share the given prefix, so a
// DetalleConsultas named d must be in scope.
#define VXSII_ID(pref) Identificacion{d.pref##NIF, d.pref##IdOtro_CodigoPais, d.pref##IdOtro_IdType, d.pref##IdOtro_ID}

}  // namespace

namespace {

struct Constructor {
  const char* etiqueta;  // nombre en la etiqueta del fichero
  const char* raiz;      // elemento raíz sin prefijo
  bool hayIgic;
};

// Indexed directly by query type 0 to 13. Types 5 and 8 have hayIgic false, so they have no IGIC
// query and TextoConsulta returns an empty text for them.
const Constructor kConstructores[14] = {
    {"Emitidas", "ConsultaLRFacturasEmitidas", true},
    {"Recibidas", "ConsultaLRFacturasRecibidas", true},
    {"AdicionalesInmuebles", "ConsultaInmueblesAdicionales", true},
    {"BienesInversion", "ConsultaLRBienesInversion", true},
    {"CobrosCriterioCaja", "ConsultaCobros", true},
    {"DetOperIntracomunitarias", "ConsultaLRDetOperIntracomunitarias", false},
    {"AgenciasViajes", "ConsultaLRAgenciasViajes", true},
    {"CobrosMetalico", "ConsultaLRCobrosMetalico", true},
    {"OperacionesSeguros", "ConsultaLROperacionesSeguros", false},
    {"PagosCriterioCaja", "ConsultaPagos", true},
    {"FacturasInformadasCliente", "ConsultaLRFactInformadasCliente", true},
    {"FacturasInformadasProveedor", "ConsultaLRFactInformadasProveedor", true},
    {"FacturasInformadasAgrupadasCliente", "ConsultaLRFactInformadasAgrupadasCliente", true},
    {"FacturasInformadasAgrupadasProveedor", "ConsultaLRFactInformadasAgrupadasProveedor", true},
};


// Carpeta del fichero a partir de una fecha de expedición (tipos 2, 4 y 9): año y mes sin cero.
void CarpetaPorFecha(SiiConsultas& c, const vb::Fecha& f) {
  // The year and month are written without leading zeros, so month 3 gives the folder 3.
  c.EjercicioFichero = std::to_string(f.Anio());
  c.PeriodoFichero = std::to_string(f.Mes());
}

void SiEjercicioPeriodo(SiiConsultas& c, const DetalleConsultas& d, bool cuatro = false) {
  // Only non-empty values change the folder, so with several records the last non-empty value
  // wins; cuatro cuts the year to four characters.
  if (!d.Periodo.empty()) c.PeriodoFichero = d.Periodo;
  if (!d.Ejercicio.empty()) c.EjercicioFichero = cuatro ? Cuatro(d.Ejercicio) : d.Ejercicio;
}

// Tipos 0 y 1: el periodo y, si la hay, la clave de paginación. Los demás filtros del registro no
// se escriben (nadie los escribía y una página siguiente no los conoce, así que cambiaría el
// filtro a media lectura); la clave sí: sin ella la Agencia contesta a la petición de página
// siguiente con la primera otra vez.
void FiltroEmitidas(Mensaje& m, const DetalleConsultas& d) {
  // A blank key number means the first page: nothing is written here and the query filters only by
  // period.
  const std::string& numClave = d.zOPT_Emitidas_ClavePaginacion_NumSerieFacturaEmisor;
  if (EnBlanco(numClave)) return;
  m.Abre("con:ClavePaginacion");
  m.Abre("sum:IDEmisorFactura");
  // The NIF is trimmed, but the number and date are written as given.
  m.Valor("sum:NIF", vb::Trim(d.zOPT_Emitidas_ClavePaginacion_IDEmisorFactura_NIF));
  m.Cierra("sum:IDEmisorFactura");
  m.Valor("sum:NumSerieFacturaEmisor", numClave);
  m.Valor("sum:FechaExpedicionFacturaEmisor",
          FechaMensaje(d.zOPT_Emitidas_ClavePaginacion_FechaExpedicionFacturaEmisor_dd_mm_yyyy));
  m.Cierra("con:ClavePaginacion");
}

void FiltroRecibidas(Mensaje& m, const DetalleConsultas& d) {
  const std::string& numClave = d.zOPT_Recibidas_ClavePaginacion_NumSerieFacturaEmisor;
  if (EnBlanco(numClave)) return;
  m.Abre("con:ClavePaginacion");
  m.Abre("sum:IDEmisorFactura");
  m.Valor("sum:NombreRazon", vb::Trim(d.zOPT_Recibidas_ClavePaginacion_IDEmisorFactura_NombreRazon));
  // The issuer is identified by a trimmed NIF or, when there is none, by IDOtro.
  FormaA(m, VXSII_ID(zOPT_Recibidas_ClavePaginacion_IDEmisorFactura_), true);
  m.Cierra("sum:IDEmisorFactura");
  m.Valor("sum:NumSerieFacturaEmisor", numClave);
  m.Valor("sum:FechaExpedicionFacturaEmisor",
          FechaMensaje(d.zOPT_Recibidas_ClavePaginacion_FechaExpedicionFacturaEmisor_dd_mm_yyyy));
  m.Cierra("con:ClavePaginacion");
}

void FiltroInmuebles(Mensaje& m, const DetalleConsultas& d) {
  m.Abre("con:FiltroConsultaInmueblesAdicionales");
  m.Abre("con:IDFactura");
  m.Abre("sum:IDEmisorFactura");
  // Every part of this filter is written unconditionally, so empty fields still produce their
  // elements.
  m.Valor("sum:NIF", d.InmueblesAdicionales_IDFactura_IDEmisorFactura_NIF);
  m.Cierra("sum:IDEmisorFactura");
  m.Valor("sum:NumSerieFacturaEmisor", SiiConsultas::LimpiarTexto(d.InmueblesAdicionales_IDFactura_NumSerieFacturaEmisor));
  m.Valor("sum:FechaExpedicionFacturaEmisor",
          FechaMensaje(d.InmueblesAdicionales_IDFactura_FechaExpedicionFacturaEmisor_dd_mm_yyyy));
  m.Cierra("con:IDFactura");
  m.Cierra("con:FiltroConsultaInmueblesAdicionales");
}

void FiltroBienesInversion(Mensaje& m, const DetalleConsultas& d) {
  m.Abre("con:FiltroConsulta");
  // The period is always the yearly 0A, whatever period the record holds, which matches the folder
  // the caller sets for this type.
  Periodo(m, d.Ejercicio, "0A");
  const bool nombre = !EnBlanco(d.zOPT_BienesInversion_IDFactura_IDEmisorFactura_NombreRazon);
  const std::string& num = d.zOPT_BienesInversion_IDFactura_NumSerieFacturaEmisor;
  const vb::Fecha& fecha = d.zOPT_BienesInversion_IDFactura_FechaExpedicionFacturaEmisor_dd_mm_yyyy;
  // Any one of name, number or date opens IDFactura. The issuer block needs the name, and each of
  // the other parts appears only when it is set.
  if (nombre || !EnBlanco(num) || FechaPuesta(fecha)) {
    m.Abre("con:IDFactura");
    if (nombre) {
      m.Abre("sum:IDEmisorFactura");
      m.Valor("sum:NombreRazon", vb::Trim(d.zOPT_BienesInversion_IDFactura_IDEmisorFactura_NombreRazon));
      FormaA(m, VXSII_ID(zOPT_BienesInversion_IDFactura_IDEmisorFactura_), false);
      m.Cierra("sum:IDEmisorFactura");
    }
    if (!EnBlanco(num)) m.Valor("sum:NumSerieFacturaEmisor", SiiConsultas::LimpiarTexto(num));
    if (FechaPuesta(fecha)) m.Valor("sum:FechaExpedicionFacturaEmisor", FechaMensaje(fecha));
    m.Cierra("con:IDFactura");
  }
  Rango(m, "con:FechaPresentacion", d.zOPT_BienesInversion_FechaPesentacion_Desde_dd_mm_yyyy,
        d.zOPT_BienesInversion_FechaPesentacion_Hasta_dd_mm_yyyy);
  Modificada(m, "con:FacturaModificada", d.zOPT_BienesInversion_FacturaModificada);
  if (!EnBlanco(d.zOPT_BienesInversion_IdentificacionBien))
    m.Valor("con:IdentificacionBien", d.zOPT_BienesInversion_IdentificacionBien);
  const bool nombreClave = !EnBlanco(d.zOPT_BienesInversion_ClavePaginacion_IDEmisorFactura_NombreRazon);
  const std::string& numClave = d.zOPT_BienesInversion_ClavePaginacion_NumSerieFacturaEmisor;
  const vb::Fecha& fechaClave = d.zOPT_BienesInversion_ClavePaginacion_FechaExpedicionFacturaEmisor_dd_mm_yyyy;
  const std::string& bienClave = d.zOPT_BienesInversion_ClavePaginacion_IdentificacionBien;
  // Any single part of the key makes the whole key be written, including the parts that are not
  // set; those go out as their fields hold them.
  if (nombreClave || !EnBlanco(numClave) || FechaPuesta(fechaClave) || !EnBlanco(bienClave)) {
    // El esquema pide la clave entera (emisor con su nombre, número, fecha y bien).
    m.Abre("con:ClavePaginacion");
    m.Abre("sum:IDEmisorFactura");
    m.Valor("sum:NombreRazon", vb::Trim(d.zOPT_BienesInversion_ClavePaginacion_IDEmisorFactura_NombreRazon));
    FormaA(m, VXSII_ID(zOPT_BienesInversion_ClavePaginacion_IDEmisorFactura_), false);
    m.Cierra("sum:IDEmisorFactura");
    m.Valor("sum:NumSerieFacturaEmisor", SiiConsultas::LimpiarTexto(numClave));
    m.Valor("sum:FechaExpedicionFacturaEmisor", FechaMensaje(fechaClave));
    m.Valor("sum:IdentificacionBien", vb::Trim(bienClave));
    m.Cierra("con:ClavePaginacion");
  }
  m.Cierra("con:FiltroConsulta");
}

void FiltroCobrosCaja(Mensaje& m, const DetalleConsultas& d) {
  m.Abre("con:FiltroConsultaCobros");
  m.Abre("con:IDFactura");
  m.Abre("sum:IDEmisorFactura");
  m.Valor("sum:NIF", vb::Trim(d.CobrosCriterioCaja_IDFactura_IDEmisorFactura_NIF));
  m.Cierra("sum:IDEmisorFactura");
  m.Valor("sum:NumSerieFacturaEmisor", vb::Trim(d.CobrosCriterioCaja_IDFactura_NumSerieFacturaEmisor));
  m.Valor("sum:FechaExpedicionFacturaEmisor", FechaMensaje(d.CobrosCriterioCaja_IDFactura_FechaExpedicion_dd_mm_yyyy));
  m.Cierra("con:IDFactura");
  // The numeric key is written only when it is nonzero, so 0 leaves the query on its first page.
  if (d.zOPT_CobrosCriterioCaja_ClavePaginacion != 0)
    m.Valor("con:ClavePaginacion", std::to_string(d.zOPT_CobrosCriterioCaja_ClavePaginacion));
  m.Cierra("con:FiltroConsultaCobros");
}

void FiltroIntracomunitarias(Mensaje& m, const DetalleConsultas& d) {
  m.Abre("con:FiltroConsulta");
  Periodo(m, d.Ejercicio, d.Periodo);
  // Here IDFactura depends only on the issuer's name; a number or date without the name is not
  // written.
  if (!EnBlanco(d.zOPT_DetOperIntracomunitarias_IDFactura_IDEmisorFactura_NombreRazon)) {
    m.Abre("con:IDFactura");
    m.Abre("sum:IDEmisorFactura");
    m.Valor("sum:NombreRazon", vb::Trim(d.zOPT_DetOperIntracomunitarias_IDFactura_IDEmisorFactura_NombreRazon));
    FormaA(m, VXSII_ID(zOPT_DetOperIntracomunitarias_IDFactura_IDEmisorFactura_), true);
    m.Cierra("sum:IDEmisorFactura");
    m.Valor("sum:NumSerieFacturaEmisor",
            SiiConsultas::LimpiarTexto(d.zOPT_DetOperIntracomunitarias_IDFactura_NumSerieFacturaEmisor));
    m.Valor("sum:FechaExpedicionFacturaEmisor",
            FechaMensaje(d.zOPT_DetOperIntracomunitarias_IDFactura_FechaExpedicion_dd_mm_yyyy));
    m.Cierra("con:IDFactura");
  }
  Rango(m, "con:FechaPresentacion", d.zOPT_DetOperIntracomunitarias_FechaPesentacion_Desde_dd_mm_yyyy,
        d.zOPT_DetOperIntracomunitarias_FechaPesentacion_Hasta_dd_mm_yyyy);
  Modificada(m, "con:FacturaModificada", d.zOPT_DetOperIntracomunitarias_FacturaModificada);
  const bool nombreClave = !EnBlanco(d.zOPT_DetOperIntracomunitarias_ClavePaginacion_IDEmisorFactura_NombreRazon);
  const std::string& numClave = d.zOPT_DetOperIntracomunitarias_ClavePaginacion_NumSerieFacturaEmisor;
  const vb::Fecha& fechaClave = d.zOPT_DetOperIntracomunitarias_ClavePaginacion_FechaExpedicionFacturaEmisor_dd_mm_yyyy;
  if (nombreClave || !EnBlanco(numClave) || FechaPuesta(fechaClave)) {
    m.Abre("con:ClavePaginacion");
    if (nombreClave) {
      m.Abre("sum:IDEmisorFactura");
      m.Valor("sum:NombreRazon", vb::Trim(d.zOPT_DetOperIntracomunitarias_ClavePaginacion_IDEmisorFactura_NombreRazon));
      // The key identifies its issuer with FormaB, while the invoice filter above uses FormaA.
      FormaB(m, VXSII_ID(zOPT_DetOperIntracomunitarias_ClavePaginacion_IDEmisorFactura_));
      m.Cierra("sum:IDEmisorFactura");
    }
    if (!EnBlanco(numClave)) m.Valor("sum:NumSerieFacturaEmisor", SiiConsultas::LimpiarTexto(numClave));
    if (FechaPuesta(fechaClave)) m.Valor("sum:FechaExpedicionFacturaEmisor", FechaMensaje(fechaClave));
    m.Cierra("con:ClavePaginacion");
  }
  m.Cierra("con:FiltroConsulta");
}

// Tipos 6, 7 y 8: periodo, contraparte, filtros propios y clave de paginación por contraparte.
struct Contraparte {
  const std::string& nombre;
  Identificacion id;
};
struct ContraparteClave {
  const std::string& nombre;
  const std::string& representante;
  Identificacion id;
};

// Clave de operación de seguros con las letras del esquema: A indemnizaciones (0), B primas (1).
const char* ClaveSeguros(ClaveOperacionSeguros v) { return Valor(v) != 0 ? "B" : "A"; }

void ContraparteB(Mensaje& m, std::string_view tag, const Contraparte& c) {
  m.Abre(tag);
  m.Valor("sum:NombreRazon", vb::Trim(c.nombre));
  FormaB(m, c.id);
  m.Cierra(tag);
}

// Shared by types 6, 7 and 8: tipo picks the name of the modified-record element and whether the
// insurance operation key is added.
void FiltroPorContraparte(Mensaje& m, const DetalleConsultas& d, int32_t tipo, const Contraparte& contraparte,
                          const vb::Fecha& desde, const vb::Fecha& hasta, FacturaModificada modificada,
                          const ContraparteClave& clave) {
  m.Abre("con:FiltroConsulta");
  Periodo(m, d.Ejercicio, d.Periodo);
  // The elements follow the schema order: period, counterparty, operation key, presentation dates,
  // modified flag and pagination key.
  if (!EnBlanco(contraparte.nombre)) ContraparteB(m, "con:Contraparte", contraparte);
  // For insurance the operation key is always written: A when the stored value is 0, B for any
  // other value.
  if (tipo == 8) m.Valor("con:ClaveOperacion", ClaveSeguros(d.zOPT_OperacionesSeguros_ClaveOperacion));
  Rango(m, "con:FechaPresentacion", desde, hasta);
  // El esquema no tiene el envoltorio de agencias de viajes: su filtro es RegistroModificado.
  Modificada(m, tipo == 6 ? "con:RegistroModificado" : tipo == 7 ? "con:CobroModificado" : "con:OperacionModificada",
             modificada);
  // La clave pide siempre su contraparte: sólo va cuando la hay (también en seguros).
  if (!EnBlanco(clave.nombre)) {
    m.Abre("con:ClavePaginacion");
    m.Abre("con:Contraparte");
    m.Valor("sum:NombreRazon", vb::Trim(clave.nombre));
    // The representative's NIF goes out only when it is not blank, and it comes before the
    // identification.
    if (!EnBlanco(clave.representante)) m.Valor("sum:NIFRepresentante", vb::Trim(clave.representante));
    FormaB(m, clave.id);
    m.Cierra("con:Contraparte");
    if (tipo == 8)
      m.Valor("con:ClaveOperacion", ClaveSeguros(d.zOPT_OperacionesSeguros_ClavePaginacion_ClaveOperacion));
    m.Cierra("con:ClavePaginacion");
  }
  m.Cierra("con:FiltroConsulta");
}

// Both macros read the zOPT fields of the register kind named by k from d, which must be in scope.
#define VXSII_CONTRAPARTE(k) Contraparte{d.zOPT_##k##_Contraparte_NombreRazon, VXSII_ID(zOPT_##k##_Contraparte_)}
#define VXSII_CLAVE(k)                                                                     \
  ContraparteClave{d.zOPT_##k##_ClavePaginacion_Contraparte_NombreRazon,                   \
                   d.zOPT_##k##_ClavePaginacion_Contraparte_NIFRepresentante,              \
                   VXSII_ID(zOPT_##k##_ClavePaginacion_Contraparte_)}

void FiltroPagosCaja(Mensaje& m, const DetalleConsultas& d) {
  m.Abre("con:FiltroConsultaPagos");
  m.Abre("con:IDFactura");
  // El esquema pide el emisor dentro de IDEmisorFactura, con el nombre y una sola identificación.
  m.Abre("sum:IDEmisorFactura");
  m.Valor("sum:NombreRazon", vb::Trim(d.PagosCriterioCaja_IDFactura_IDEmisorFactura__NombreRazon));
  // The name comes from a field without the zOPT prefix, while the identification comes from zOPT
  // fields; FormaB chooses between NIF and IDOtro.
  FormaB(m, Identificacion{d.zOPT_PagosCriterioCaja_IDFactura_IDEmisorFactura_NIF,
                           d.zOPT_PagosCriterioCaja_IDFactura_IDEmisorFactura_IDOtro_CodigoPais,
                           d.zOPT_PagosCriterioCaja_IDFactura_IDEmisorFactura_IDOtro_IdType,
                           d.zOPT_PagosCriterioCaja_IDFactura_IDEmisorFactura_IDOtro_ID});
  m.Cierra("sum:IDEmisorFactura");
  m.Valor("sum:NumSerieFacturaEmisor", SiiConsultas::LimpiarTexto(d.PagosCriterioCaja_IDFactura_NumSerieFacturaEmisor));
  m.Valor("sum:FechaExpedicionFacturaEmisor",
          FechaMensaje(d.PagosCriterioCaja_IDFactura_FechaExpedicionFacturaEmisor_dd_mm_yyyy));
  m.Cierra("con:IDFactura");
  if (d.zOPT_PagosCriterioCaja_ClavePaginacion != 0)
    m.Valor("con:ClavePaginacion", std::to_string(d.zOPT_PagosCriterioCaja_ClavePaginacion));
  m.Cierra("con:FiltroConsultaPagos");
}

void PeriodoImputacion(Mensaje& m, const DetalleConsultas& d) {
  m.Abre("sum:PeriodoImputacion");
  // The year is cut to four characters for every informed-invoice type, including type 10, whose
  // folder keeps the whole value.
  m.Valor("sum:EjercicioImputacion", Cuatro(d.Ejercicio));
  m.Valor("sum:PeriodoImputacion", d.Periodo);
  m.Cierra("sum:PeriodoImputacion");
}

// Both values are trimmed. Used for the filter's client or supplier and for the client inside the
// type 10 key.
void NombreNif(Mensaje& m, std::string_view tag, const std::string& nombre, const std::string& nif) {
  m.Abre(tag);
  m.Valor("sum:NombreRazon", vb::Trim(nombre));
  m.Valor("sum:NIF", vb::Trim(nif));
  m.Cierra(tag);
}

// Clave de paginación de las facturas informadas: va cuando trae el nombre del emisor; "resto"
// añade lo propio del tipo tras la factura (el cliente en las de clientes).
struct ClaveInformadas {
  const std::string& nombre;
  const std::string& nif;
  const std::string& numero;
  const vb::Fecha& fecha;
};
#define VXSII_CLAVE_INFORMADAS(k)                                                                  \
  ClaveInformadas{d.zOPT_FacturasInformadas##k##_ClavePaginacion_IDEmisorFactura_NombreRazon,      \
                  d.zOPT_FacturasInformadas##k##_ClavePaginacion_IDEmisorFactura_NIF,              \
                  d.zOPT_FacturasInformadas##k##_ClavePaginacion_NumSerieFacturaEmisor,            \
                  d.zOPT_FacturasInformadas##k##_ClavePaginacion_FechaExpedicionFacturaEmisor_dd_mm_yyyy}

template <class Resto>
void ClavePaginacionInformadas(Mensaje& m, const ClaveInformadas& k, Resto resto) {
  // The key depends on the issuer's name alone: without it, no key goes out, whatever the other
  // fields hold.
  if (k.nombre.empty()) return;
  m.Abre("con:ClavePaginacion");
  m.Abre("sum:IDEmisorFactura");
  m.Valor("sum:NombreRazon", vb::Trim(k.nombre));
  m.Valor("sum:NIF", k.nif);
  m.Cierra("sum:IDEmisorFactura");
  m.Valor("sum:NumSerieFacturaEmisor", SiiConsultas::LimpiarTexto(k.numero));
  m.Valor("sum:FechaExpedicionFacturaEmisor", FechaMensaje(k.fecha));
  // resto writes inside the key, after the invoice fields and before the key is closed.
  resto();
  m.Cierra("con:ClavePaginacion");
}

void FiltroInformadas(Mensaje& m, const DetalleConsultas& d, int32_t tipo) {
  m.Abre("con:FiltroConsulta");
  PeriodoImputacion(m, d);
  switch (tipo) {
    case 10: {
      if (!EnBlanco(d.zOPT_FacturasInformadasCliente_Cliente_NombreRazon))
        NombreNif(m, "con:Cliente", d.zOPT_FacturasInformadasCliente_Cliente_NombreRazon,
                  d.zOPT_FacturasInformadasCliente_Cliente_NIF);
      if (!EnBlanco(d.zOPT_FacturasInformadasCliente_NumSerieFacturaEmisor))
        m.Valor("con:NumSerieFacturaEmisor", SiiConsultas::LimpiarTexto(d.zOPT_FacturasInformadasCliente_NumSerieFacturaEmisor));
      Cuadre(m, d.zOPT_FacturasInformadasCliente_EstadoCuadre);
      Rango(m, "con:FechaExpedicion", d.zOPT_FacturasInformadasCliente_FechaExpedicion_Desde_dd_mm_yyyy,
            d.zOPT_FacturasInformadasCliente_FechaExpedicion_Hasta_dd_mm_yyyy);
      Rango(m, "con:FechaOperacion", d.zOPT_FacturasInformadasCliente_FechaOperacion_Desde_dd_mm_yyyy,
            d.zOPT_FacturasInformadasCliente_FechaOperacion_Hasta_dd_mm_yyyy);
      // Inside the key, the client block is always written, even when its fields are empty.
      ClavePaginacionInformadas(m, VXSII_CLAVE_INFORMADAS(Cliente), [&] {
        NombreNif(m, "sum:Cliente", d.zOPT_FacturasInformadasCliente_ClavePaginacion_Cliente_NombreRazon,
                  d.zOPT_FacturasInformadasCliente_ClavePaginacion_Cliente_NIF);
      });
      break;
    }
    case 11: {
      if (!EnBlanco(d.zOPT_FacturasInformadasProveedor_Proveedor_NombreRazon))
        NombreNif(m, "con:Proveedor", d.zOPT_FacturasInformadasProveedor_Proveedor_NombreRazon,
                  d.zOPT_FacturasInformadasProveedor_Proveedor_NIF);
      if (!EnBlanco(d.zOPT_FacturasInformadasProveedor_NumSerieFacturaEmisor))
        m.Valor("con:NumSerieFacturaEmisor",
                SiiConsultas::LimpiarTexto(d.zOPT_FacturasInformadasProveedor_NumSerieFacturaEmisor));
      Cuadre(m, d.zOPT_FacturasInformadasProveedor_EstadoCuadre);
      // The supplier type reads its dates from the _dd_mm_yy fields, not the _dd_mm_yyyy ones.
      Rango(m, "con:FechaExpedicion", d.zOPT_FacturasInformadasProveedor_FechaExpedicion_Desde_dd_mm_yy,
            d.zOPT_FacturasInformadasProveedor_FechaExpedicion_Hasta_dd_mm_yy);
      Rango(m, "con:FechaOperacion", d.zOPT_FacturasInformadasProveedor_FechaOperacion_Desde_dd_mm_yy,
            d.zOPT_FacturasInformadasProveedor_FechaOperacion_Hasta_dd_mm_yy);
      ClavePaginacionInformadas(m, VXSII_CLAVE_INFORMADAS(Proveedor), [] {});
      break;
    }
    // The grouped types filter only by counterparty and reconciliation state; they have no dates
    // and no pagination key.
    case 12:
      if (!EnBlanco(d.zOPT_FacturasInformadasAgrupadasCliente_NombreRazon))
        NombreNif(m, "con:Cliente", d.zOPT_FacturasInformadasAgrupadasCliente_NombreRazon,
                  d.zOPT_FacturasInformadasAgrupadasCliente_NIF);
      Cuadre(m, d.zOPT_FacturasInformadasAgrupadasCliente_EstadoCuadre);
      break;
    case 13:
      if (!EnBlanco(d.zOPT_FacturasInformadasAgrupadasProveedor_Proveedor_NombreRazon))
        NombreNif(m, "con:Proveedor", d.zOPT_FacturasInformadasAgrupadasProveedor_Proveedor_NombreRazon,
                  d.zOPT_FacturasInformadasAgrupadasProveedor_Proveedor_NIF);
      Cuadre(m, d.zOPT_FacturasInformadasAgrupadasProveedor_EstadoCuadre);
      break;
  }
  m.Cierra("con:FiltroConsulta");
}

}  // namespace

std::string SiiConsultas::TextoConsulta(int32_t tipo, bool iva) {
  // Out-of-range types, and types with no IGIC query, give an empty text. ToXML raises on it only
  // when it has to generate the file name.
  if (tipo < 0 || tipo > 13) return {};
  const Constructor& k = kConstructores[tipo];
  if (!iva && !k.hayIgic) return {};
  Mensaje m;
  m.Linea("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  m.Linea("<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"");
  // The con and sum namespaces depend on the regime, through EspacioNombres.
  m.Linea("  xmlns:con=\"" + EspacioNombres(iva, "ConsultaLR") + "\"");
  m.Linea("  xmlns:sum=\"" + EspacioNombres(iva, "SuministroInformacion") + "\">");
  m.Linea("<soapenv:Header/>");
  m.Abre("soapenv:Body");
  const std::string raiz = std::string("con:") + k.raiz;
  m.Abre(raiz);
  m.Abre("sum:Cabecera");
  // The schema version is read from the shared state; ToXML calls PrepararEstado before building
  // the text.
  m.Valor("sum:IDVersionSii", Estado().VersionEsquema);
  // Los esquemas de los dos regímenes piden TitularLRFE en las de clientes y TitularLRFR en las de
  // proveedores.
  const char* titular = "sum:Titular";
  // Types 10 and 12 are client queries and 11 and 13 supplier queries; every other type keeps
  // sum:Titular.
  if (tipo == 10 || tipo == 12) titular = "sum:TitularLRFE";
  if (tipo == 11 || tipo == 13) titular = "sum:TitularLRFR";
  auto emisor = Emisor();
  m.Abre(titular);
  // The holder's name is trimmed and then cleaned, while its NIF is only trimmed.
  m.Valor("sum:NombreRazon", LimpiarTexto(vb::Trim(emisor->SiiNombreRazon)));
  m.Valor("sum:NIF", vb::Trim(emisor->SiiNIF));
  m.Cierra(titular);
  m.Cierra("sum:Cabecera");
  // El esquema admite un solo filtro por consulta: con varios registros va el del último (el de
  // la página siguiente cuando la hay); todos cuentan para la carpeta del fichero.
  Mensaje ultimo;
  // Each record builds its filter into its own m, which hides the envelope's m inside the loop.
  // Only the last filter is kept, but every record can update EjercicioFichero and PeriodoFichero.
  // With no records, the root closes with no filter.
  for (long i = 1; i <= NumeroDetalles(); ++i) {
    const DetalleConsultas& d = Detalle<DetalleConsultas>(i);
    Mensaje m(2);
    switch (tipo) {
      case 0:
      case 1:
        // Types 0 and 1 share the period filter and differ only in their pagination key.
        SiEjercicioPeriodo(*this, d);
        m.Abre("con:FiltroConsulta");
        Periodo(m, d.Ejercicio, d.Periodo);
        if (tipo == 0)
          FiltroEmitidas(m, d);
        else
          FiltroRecibidas(m, d);
        m.Cierra("con:FiltroConsulta");
        break;
      case 2:
        // Types 2, 4 and 9 take their folder from the invoice date instead of the year and period.
        CarpetaPorFecha(*this, d.InmueblesAdicionales_IDFactura_FechaExpedicionFacturaEmisor_dd_mm_yyyy);
        FiltroInmuebles(m, d);
        break;
      case 3:
        // Bienes de inversión always use the yearly folder 0A; the year changes only when the
        // record has one.
        if (!d.Ejercicio.empty()) EjercicioFichero = d.Ejercicio;
        PeriodoFichero = "0A";
        FiltroBienesInversion(m, d);
        break;
      case 4:
        CarpetaPorFecha(*this, d.CobrosCriterioCaja_IDFactura_FechaExpedicion_dd_mm_yyyy);
        FiltroCobrosCaja(m, d);
        break;
      case 5:
        SiEjercicioPeriodo(*this, d);
        FiltroIntracomunitarias(m, d);
        break;
      case 6:
        SiEjercicioPeriodo(*this, d);
        FiltroPorContraparte(m, d, 6, VXSII_CONTRAPARTE(AgenciasViajes), d.zOPT_AgenciasViajes_FechaPesentacion_Desde_dd_mm_yyyy,
                             d.zOPT_AgenciasViajes_FechaPesentacion_Hasta_dd_mm_yyyy,
                             d.zOPT_AgenciasViajes_RegistroModificado, VXSII_CLAVE(AgenciasViajes));
        break;
      case 7:
        SiEjercicioPeriodo(*this, d);
        FiltroPorContraparte(m, d, 7, VXSII_CONTRAPARTE(CobrosMetalico), d.zOPT_CobrosMetalico_FechaPesentacion_Desde_dd_mm_yyyy,
                             d.zOPT_CobrosMetalico_FechaPesentacion_Hasta_dd_mm_yyyy,
                             d.zOPT_CobrosMetalico_CobroModificado, VXSII_CLAVE(CobrosMetalico));
        break;
      case 8:
        SiEjercicioPeriodo(*this, d);
        FiltroPorContraparte(m, d, 8, VXSII_CONTRAPARTE(OperacionesSeguros),
                             d.zOPT_OperacionesSeguros_FechaPesentacion_Desde_dd_mm_yyyy,
                             d.zOPT_OperacionesSeguros_FechaPesentacion_Hasta_dd_mm_yyyy,
                             d.zOPT_OperacionesSeguros_OperacionModificada, VXSII_CLAVE(OperacionesSeguros));
        break;
      case 9:
        CarpetaPorFecha(*this, d.PagosCriterioCaja_IDFactura_FechaExpedicionFacturaEmisor_dd_mm_yyyy);
        FiltroPagosCaja(m, d);
        break;
      default:
        // cuatro is true for 11 to 13, so only type 10 keeps the whole year in the folder name.
        SiEjercicioPeriodo(*this, d, tipo != 10);
        FiltroInformadas(m, d, tipo);
        break;
    }
    // Replaces the previous record's filter, so only the last record's filter is sent.
    ultimo = std::move(m);
  }
  // Appended at level 2, between the opening and closing of the root element, after the header.
  m.Anadir(ultimo);
  m.Cierra(raiz);
  m.Cierra("soapenv:Body");
  m.Linea("</soapenv:Envelope>");
  return m.Texto();
}

vb::Variant SiiConsultas::ToXML(const std::string& RutaXML, int32_t TipodeConsultaOperacion, int32_t RegimenImpositivo) {
  // 1-2. Versión del esquema del régimen y carpeta de trabajo, como en los mensajes de los libros.
  PrepararEstado(RegimenImpositivo);
  // 3. El texto del tipo y régimen (1 y 3: IVA; cualquier otro: IGIC).
  const bool iva = EsRegimenIva(RegimenImpositivo);
  // The text is built before the path because building it sets the folder fields that the
  // generated path uses.
  const std::string texto = TextoConsulta(TipodeConsultaOperacion, iva);
  // 4. La ruta.
  std::string ruta = RutaXML;
  std::vector<std::string> carpetas;
  // Only a blank path leads to the generated folder and name. A given path goes straight to
  // EntregarMensaje, without the empty-text check.
  if (vb::Trim(RutaXML).empty()) {
    // El ejercicio y el periodo vienen de los registros: no pueden sacar el fichero de la carpeta.
    TrozoRuta(EjercicioFichero, "El ejercicio");
    TrozoRuta(PeriodoFichero, "El periodo");
    // The folder goes in the list handed to EntregarMensaje along with the text.
    carpetas.push_back(Estado().RutaSii + "Conciliacion/" + EjercicioFichero + "/" + PeriodoFichero + "/");
    // Sin constructor no hay nombre: la escritura falla como en el original.
    if (texto.empty()) vb::Raise(vb::errAccesoRuta, "No hay consulta de ese tipo en ese régimen", kLibreria);
    // The raise above guarantees a non-empty text, so tipo is within 0 to 13 when RutaGenerada
    // indexes the table.
    ruta = RutaGenerada(TipodeConsultaOperacion, iva);
  }
  // 5. UTF-8 con marca de orden, fichero nuevo: nunca se escribe encima de otro. El nombre que se
  // forma lleva la hora al segundo: dos consultas del mismo segundo toman el siguiente libre.
  if (!vb::Trim(RutaXML).empty()) return EntregarMensaje(ruta, texto, carpetas, false, 0);
  // Drops the last four characters, the ".xml" that RutaGenerada always adds, so retries become
  // name_2.xml, name_3.xml and so on.
  const std::string base = ruta.substr(0, ruta.size() - 4);
  for (int n = 1;; ++n) {
    try {
      return EntregarMensaje(n == 1 ? ruta : base + "_" + std::to_string(n) + ".xml", texto, carpetas, false, 0);
    } catch (const vb::VbError& e) {
      // Only a file-exists error moves on to the next name. Any other error, or the one at n 1000,
      // is rethrown, so at most 1000 names are tried.
      if (e.Numero() != vb::errFicheroExiste || n >= 1000) throw;
    }
  }
}

std::string SiiConsultas::RutaGenerada(int32_t tipo, bool iva) {
  auto emisor = Emisor();
  // El NIF del titular puede venir tecleado: en el nombre del fichero sólo se admiten letras y
  // cifras, para que nada escrito saque el fichero de la carpeta de trabajo.
  const std::string nif = vb::Trim(emisor->SiiNIF);
  // Any character outside the ASCII letters and digits raises, accented letters included. An empty
  // NIF passes the check, and the name then starts with the label.
  for (const unsigned char c : nif)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
      vb::Raise(vb::errNombreFichero, "El NIF del titular \"" + nif + "\" sólo puede llevar letras y cifras", kLibreria);
  // For example, type 1 under IVA gives "_ConsultaRecibidasIVA_".
  const std::string etiqueta = std::string("_Consulta") + kConstructores[tipo].etiqueta + (iva ? "IVA" : "IGIC") + "_";
  // The file sits under RutaSii in Conciliacion/ejercicio/periodo. Its name joins the NIF, the
  // label, the communication type number and the current time to the second as ddmmyyhhnnss.
  return Estado().RutaSii + "Conciliacion/" + EjercicioFichero + "/" + PeriodoFichero + "/" + nif +
         etiqueta + std::to_string(Valor(emisor->SiiTipoComunicacion)) + "_" +
         vb::FormatoFecha(vb::Now(), "ddmmyyhhnnss") + ".xml";
}

}  // namespace VxSIIGCol
