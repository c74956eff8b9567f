// Informe al final de la lectura de una respuesta: la conciliación de lo que tiene la Agencia con
// el libro local (tres partes unidas por "|") o el listado de la respuesta.
#include <charconv>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "DLLGCol/EstadoLibreria.h"
#include "DLLGCol/transport/DetalleConciliacion.h"
#include "DLLGCol/transport/SiiConsultas.h"
#include "hostutilities/HostUtilities.h"
#include "vb/Collection.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"

namespace VxSIIGCol {

namespace {

const char* const kNoEncontrada = "NO ENCONTRADA EN EL LIBRO IVA/IGIC DE VELMORIX";
const char* const kNoEnHacienda = "NO está en Hacienda pero tiene periodo en el libro de IVA/IGIC";
const char* const kIlegible = "REGISTRO ILEGIBLE EN LA RESPUESTA DE HACIENDA: ";

// El registro de una entrada de los resultados; nullptr en un hueco.
std::shared_ptr<ConsultasClass> RegistroDe(const vb::Variant& v) {
  return v.EsObjeto() ? std::dynamic_pointer_cast<ConsultasClass>(v.ComoObjeto()) : nullptr;
}

// Redondeo a 2 decimales, la mitad a la par.
double R(double x) { return std::nearbyint(x * 100.0) / 100.0; }

// Importe de la Agencia: número con "." decimal; lo que no se lee vale 0.
double LeerImporte(const std::string& texto) {
  const std::string t = vb::Trim(texto);
  if (t.empty()) return 0;
  double v = 0;
  const char* inicio = t.data() + (t[0] == '+' ? 1 : 0);
  auto [p, ec] = std::from_chars(inicio, t.data() + t.size(), v);
  if (ec != std::errc() || p != t.data() + t.size()) return 0;
  return v;
}

// Una celda no puede partir el texto: "|" separa las partes, TAB las celdas y CR LF las filas.
std::string Celda(std::string_view v) {
  std::string r;
  r.reserve(v.size());
  for (char c : v) {
    if (c == '|')
      r += "¦";
    else if (c == '\t' || c == '\r' || c == '\n')
      r += ' ';
    else
      r += c;
  }
  return r;
}

void Fila(std::string& parte, std::initializer_list<std::string_view> celdas) {
  bool primera = true;
  for (std::string_view c : celdas) {
    if (!primera) parte += '\t';
    parte += Celda(c);
    primera = false;
  }
  parte += "\r\n";
}

// Fecha de un registro de la respuesta ("dd/MM/yy" o "dd-MM-yy") como dd/mm/yy; tal cual si no se lee.
std::string FechaCorta(const std::string& texto) {
  auto f = vb::TextoAFecha(vb::Trim(texto));
  return f ? vb::FormatoFecha(*f, "dd/mm/yy") : texto;
}

std::string DosCifras(const std::string& periodo) {
  auto n = vb::TextoANumeroEs(vb::Trim(periodo));
  return n ? vb::FormatoNumero(*n, "00") : periodo;
}

struct Importes {
  double b[7] = {};
  double q[7] = {};
};

Importes ImportesAgencia(const ConsultasClass& r) {
  const auto bases = VXSII_COLUMNAS(r, BaseImponible);
  const auto exentas = VXSII_COLUMNAS(r, BaseImponibleExencion);
  const auto repercutidas = VXSII_COLUMNAS(r, CuotaRepercutida);
  const auto soportadas = VXSII_COLUMNAS(r, CuotaSoportada);
  Importes a;
  for (int k = 1; k <= 6; ++k) {
    const std::string& b = !vb::Trim(*bases[k - 1]).empty() ? *bases[k - 1] : *exentas[k - 1];
    a.b[k] = LeerImporte(b);
    const std::string& q = !vb::Trim(*repercutidas[k - 1]).empty() ? *repercutidas[k - 1] : *soportadas[k - 1];
    a.q[k] = LeerImporte(q);
  }
  return a;
}

bool BaseCoincide(const Importes& a, double base) {
  const double local = std::fabs(R(base));
  if (std::fabs(R(a.b[1])) == local) return true;
  for (int k = 2; k <= 6; ++k)
    if (a.b[k] != 0 && std::fabs(R(a.b[k])) == local) return true;
  double s = 0, t = 0;
  for (int k = 1; k <= 6; ++k) {
    s += std::fabs(R(a.b[k]));
    t += R(a.b[k]);
  }
  return std::fabs(R(s)) == local || R(t) == R(base);
}

// La cuota; `agencia` queda con la suma de las cuotas de la Agencia para el mensaje.
bool CuotaCoincide(const Importes& a, const DetalleConciliacionIVA& l, double& agencia) {
  const double local = std::fabs(R(l.CUOTAIVAIGIC));
  double q = 0, u = 0;
  for (int k = 1; k <= 6; ++k) {
    q += std::fabs(R(a.q[k]));
    u += R(a.q[k]);
  }
  agencia = q;
  if (std::fabs(R(a.q[1])) == local) return true;
  for (int k = 2; k <= 6; ++k)
    if (a.q[k] != 0 && std::fabs(R(a.q[k])) == local) return true;
  if (R(l.CUOTAIVAIGIC) == 0) {
    // Un tipo que no es un número no puede dar por buena la cuota: es un error de la prueba y un
    // error cuenta como diferencia, nunca como coincidencia.
    if (auto tipo = vb::TextoANumeroEs(vb::Trim(l.PORCIVAIGIC)))
      if (std::nearbyint(l.Base) * std::nearbyint(*tipo) / 100.0 == 0) return true;
  }
  // La suma de cuotas redondeadas se vuelve a redondear antes de compararla (0,1 + 0,2).
  if (R(q) == local) return true;
  return R(u) == R(l.CUOTAIVAIGIC);
}

// Las filas del lado local de una factura encontrada (base y cuota; la última línea decide).
void CompararLineas(const DetalleConciliacion& loc, const ConsultasClass& r, std::string& local) {
  const Importes a = ImportesAgencia(r);
  bool base = false, cuota = false;
  double cuotaAgencia = 0, cuotaLocal = 0;
  if (loc.DetallesConcIVA)
    for (const vb::Variant& v : *loc.DetallesConcIVA) {
      auto linea = std::dynamic_pointer_cast<DetalleConciliacionIVA>(v.ComoObjeto());
      if (!linea) {
        base = cuota = false;
        continue;
      }
      base = BaseCoincide(a, linea->Base);
      cuota = CuotaCoincide(a, *linea, cuotaAgencia);
      cuotaLocal = std::fabs(R(linea->CUOTAIVAIGIC));
    }
  const std::string fecha = loc.FechaContable.EsCero() ? std::string() : vb::FormatoFecha(loc.FechaContable, "dd/mm/yyyy");
  auto fila = [&](const std::string& mensaje) {
    Fila(local, {fecha, loc.ASIENTODOCCONTABLE, loc.FACTURAEXTEND, loc.Nif, loc.NOMBRE, mensaje, loc.IDSII});
  };
  if (!base) fila("BASE NO COINCIDE CON LAS DE HACIENDA ");
  if (!cuota) {
    if (r.TipoFactura == "F1") {
      if (cuotaAgencia != 0)
        fila("LA CUOTA EN HACIENDA " + vb::NumeroATexto(cuotaAgencia) + " NO CON COINCIDE CON LA CUOTA " +
             vb::NumeroATexto(cuotaLocal) + " EN VELMORIX");
      else
        fila(std::string("LA FACTURA ESTÁ EN HACIENDA COMO EXENTA PERO TIENE TIPO Y CUOTA ") + " EN VELMORIX");
    } else if (r.TipoFactura == "F2") {
      fila(std::string("LA FACTURA SIMPLIFICADA ESTÁ EN HACIENDA COMO EXENTA PERO TIENE TIPO Y CUOTAS ") + " EN VELMORIX");
    } else {
      fila(std::string("CUOTA ") + " NO COINCIDE CON LAS DE HACIENDA ");
    }
  }
}

void FilaAgencia(std::string& agencia, const ConsultasClass& r, const std::string& mensaje) {
  Fila(agencia, {FechaCorta(r.FechaExpedicionFacturaEmisor), r.NumSerieFacturaEmisor, r.Nif, r.NombreRazon, mensaje});
}

}  // namespace

std::string SiiConsultas::InformeConciliacion(const std::string& ElPeriodo, const std::string& Ejercicio,
                                              bool Visualizar, bool ConcatenarFraNIF) {
  return Visualizar ? Listar(ElPeriodo, Ejercicio) : Conciliar(ElPeriodo, ConcatenarFraNIF);
}

std::string SiiConsultas::Conciliar(const std::string& ElPeriodo, bool ConcatenarFraNIF) {
  vb::Collection& coleccion = ColeccionConciliacion();
  // Los registros locales ya conciliados se marcan en vez de quitarse uno a uno: quitar de una
  // colección con clave la reindexa entera, y al final se sustituye por una vacía de todos modos.
  std::unordered_set<const void*> quitados;
  auto presente = [&](const std::string& clave) -> std::shared_ptr<DetalleConciliacion> {
    if (!coleccion.Contiene(clave)) return nullptr;
    auto d = std::dynamic_pointer_cast<DetalleConciliacion>(coleccion.Item(clave).ComoObjeto());
    return d && !quitados.count(d.get()) ? d : nullptr;
  };
  // Las facturas locales por su número recortado, en el orden de la colección: se agrupan la
  // primera vez que un registro no se encuentra por clave, no se recorre la colección por cada uno.
  std::unordered_map<std::string, std::vector<std::shared_ptr<DetalleConciliacion>>> porNumero;
  bool agrupadas = false;
  auto primeraConNumero = [&](const std::string& numero) -> std::shared_ptr<DetalleConciliacion> {
    if (!agrupadas) {
      for (const vb::Variant& v : coleccion)
        if (auto d = std::dynamic_pointer_cast<DetalleConciliacion>(v.ComoObjeto()))
          porNumero[vb::Trim(d->FACTURANo)].push_back(std::move(d));
      agrupadas = true;
    }
    auto it = porNumero.find(numero);
    if (it == porNumero.end()) return nullptr;
    for (const auto& d : it->second)
      if (!quitados.count(d.get())) return d;
    return nullptr;
  };

  std::string local, agencia;
  const long n = Resultados ? Resultados->Count() : 0;
  size_t ilegible = 0;
  for (long p = 1; p <= n; ++p) {
    // 1. Avance, salvo en las posiciones múltiplo de 100.
    if (p % 100 != 0) LanzarProgress(static_cast<int32_t>(std::nearbyint(100.0 * R(static_cast<double>(p) / n))));
    auto r = RegistroDe(Resultados->Item(p));
    if (!r) {
      // Un hueco es un registro anulado o uno que no se pudo leer: éste se cuenta.
      while (ilegible < Ilegibles.size() && Ilegibles[ilegible].posicion < p) ++ilegible;
      if (ilegible < Ilegibles.size() && Ilegibles[ilegible].posicion == p) {
        const RegistroIlegible& m = Ilegibles[ilegible];
        Fila(agencia, {FechaCorta(m.fecha), m.numSerie, m.nif, m.nombre, kIlegible + m.motivo});
      }
      continue;
    }
    // 2. La factura local: por clave y, si no, recorriendo las facturas resumen.
    std::shared_ptr<DetalleConciliacion> loc;
    std::string clave;
    // El libro forma sus claves recortadas: el número de la Agencia, también.
    const std::string num = vb::Trim(r->NumSerieFacturaEmisor);
    std::vector<std::string> claves;
    if (ConcatenarFraNIF)
      claves = {num + "|" + vb::Trim(r->Nif), num, num + "|"};
    else
      claves = {num};
    for (const std::string& k : claves) {
      clave = k;
      if ((loc = presente(k))) break;
    }
    if (!loc) {
      if (auto d = primeraConNumero(vb::Trim(num))) {
        auto barra = d->FacturasResumen.find('|');
        if (barra != std::string::npos) {
          loc = d;
          clave = d->FacturasResumen.substr(0, barra) + " " + vb::Trim(d->FACTURANo);
        }
      }
    }
    if (!loc) {
      // 3. No encontrada (las anuladas no se cuentan).
      if (vb::UCase(r->EstadoRegistro) != "ANULADA") FilaAgencia(agencia, *r, kNoEncontrada);
    } else {
      // 4. Encontrada: bases y cuotas, después el periodo.
      CompararLineas(*loc, *r, local);
      const std::string periodo = DosCifras(loc->PRESENTACION);
      if (ElPeriodo != periodo) {
        if (vb::Trim(loc->PRESENTACION).empty())
          FilaAgencia(agencia, *r,
                      "LA FACTURA ESTÁ EN HACIENDA CON PERIODO " + ElPeriodo +
                          " PERO EN VELMORIX ESTA SIN PERIODO DE PRESENTACIÓN");
        else
          FilaAgencia(agencia, *r, "LA FACTURA ESTÁ EN HACIENDA CON PERIODO " + ElPeriodo + " PERO EN VELMORIX CON " + periodo);
      }
    }
    // 5. Se quita la factura local que está bajo la clave actual.
    if (auto d = presente(clave)) quitados.insert(d.get());
  }
  // Facturas locales que quedan con periodo de presentación.
  for (const vb::Variant& v : coleccion) {
    auto d = std::dynamic_pointer_cast<DetalleConciliacion>(v.ComoObjeto());
    if (!d || quitados.count(d.get()) || vb::Trim(d->PRESENTACION).empty()) continue;
    const std::string fecha = d->FechaContable.EsCero() ? std::string() : vb::FormatoFecha(d->FechaContable, "dd/mm/yyyy");
    Fila(local, {fecha, d->ASIENTODOCCONTABLE, d->FACTURAEXTEND, d->Nif, d->NOMBRE, kNoEnHacienda, d->IDSII});
  }
  Estado().ColeccionConciliacion = vb::NuevaColeccion();
  Resultados = vb::NuevaColeccion();
  Ilegibles.clear();
  return local + "|" + agencia + "|";
}

namespace {

// Celda tomada como número: "." -> ",", leída con coma decimal y escrita en la forma general.
struct CeldaNumero {
  std::string texto;
  double valor = 0;
};
CeldaNumero Numero(const std::string& texto, const char* siVacio) {
  if (vb::Trim(texto).empty()) return {siVacio, 0};
  const std::string coma = vb::Replace(texto, ".", ",");
  auto v = vb::TextoANumeroEs(coma);
  if (!v) return {texto, 0};
  return {vb::NumeroATexto(*v), *v};
}

}  // namespace

std::string SiiConsultas::Listar(const std::string& ElPeriodo, const std::string& Ejercicio) {
  const bool aeat = Estado().RespuestaAEAT;
  std::string cuerpo;
  long registros = 0;
  double sumaBase = 0, sumaCuota = 0, sumaRecargo = 0, sumaTotal = 0;
  const long n = Resultados ? Resultados->Count() : 0;
  for (long p = 1; p <= n; ++p) {
    auto r = RegistroDe(Resultados->Item(p));
    if (!r) continue;
    ++registros;
    const auto bases = VXSII_COLUMNAS(*r, BaseImponible);
    const auto exentas = VXSII_COLUMNAS(*r, BaseImponibleExencion);
    const auto tipos = VXSII_COLUMNAS(*r, TipoImpositivo);
    const auto repercutidas = VXSII_COLUMNAS(*r, CuotaRepercutida);
    const auto soportadas = VXSII_COLUMNAS(*r, CuotaSoportada);
    const auto recargos = VXSII_COLUMNAS(*r, CuotaRecargoEquivalencia);
    auto fecha = vb::TextoAFecha(vb::Trim(r->FechaExpedicionFacturaEmisor));
    const std::string expedicion = fecha ? vb::FormatoFecha(*fecha, "dd/mm/yy") : r->FechaExpedicionFacturaEmisor;
    const std::string presentacion = vb::FormatoFecha(r->TimestampPresentacion, "dd/mm/yy");
    bool primera = true;
    for (int k = 0; k < 6; ++k) {
      if (k > 0 && vb::Trim(*bases[k]).empty() && vb::Trim(*exentas[k]).empty()) continue;
      const CeldaNumero base = Numero(!vb::Trim(*bases[k]).empty() ? *bases[k] : *exentas[k], "0,00");
      const std::string tipo = vb::Trim(*tipos[k]).empty() ? " " : vb::Replace(*tipos[k], ".", ",");
      const CeldaNumero cuota =
          Numero(!vb::Trim(*repercutidas[k]).empty() ? *repercutidas[k] : *soportadas[k], "0,00");
      const CeldaNumero recargo = Numero(*recargos[k], "");
      const CeldaNumero total = Numero(r->ImporteTotal, "0,00");
      sumaBase += base.valor;
      sumaCuota += cuota.valor;
      sumaRecargo += recargo.valor;
      // El total es de la factura: se suma una vez aunque salga en cada una de sus filas.
      if (primera) sumaTotal += total.valor;
      primera = false;
      if (aeat)
        Fila(cuerpo, {r->Nif, r->NombreRazon, expedicion, r->NumSerieFacturaEmisor, base.texto, tipo, cuota.texto,
                      recargo.texto, total.texto, presentacion, r->EstadoRegistro});
      else
        Fila(cuerpo, {r->Nif, r->NombreRazon, expedicion, r->NumSerieFacturaEmisor, base.texto, tipo, cuota.texto,
                      total.texto, presentacion, r->EstadoRegistro});
    }
  }
  Resultados = vb::NuevaColeccion();
  Ilegibles.clear();
  cuerpo += "\r\n";
  const std::string cuenta = std::to_string(registros) + " Registros";
  if (aeat)
    Fila(cuerpo, {"Totales ", cuenta, "", "", vb::NumeroATexto(sumaBase), "", vb::NumeroATexto(sumaCuota),
                  vb::NumeroATexto(sumaRecargo), vb::NumeroATexto(sumaTotal), "", ""});
  else
    Fila(cuerpo, {"Totales ", cuenta, "", "", vb::NumeroATexto(sumaBase), "", vb::NumeroATexto(sumaCuota),
                  vb::NumeroATexto(sumaTotal), "", ""});
  const char* cabeceras = aeat ? "Nif,Nombre Razón,Expedición,Factura,Base,%,Cuota,C. Recrg. Eq.,Total Factura,Present.,Estado"
                               : "Nif,Nombre Razón,Expedición,Factura,Base,%,Cuota,Total Factura,Present.,Estado";
  const char* formatos = aeat ? "0,0,5,0,3,3,3,3,3,5,0" : "0,0,5,0,3,3,3,3,5,0";
  UtilidadesHost().PrintListing(1, "Consulta Periodo: " + ElPeriodo + " Ejercicio: " + Ejercicio, cuerpo,
                                vb::FormatoFecha(vb::Date(), "dd/mm/yyyy"), cabeceras, formatos, "", "", 1, "");
  return {};
}

}  // namespace VxSIIGCol
