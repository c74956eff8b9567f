// Una factura del libro: su identidad, sus selecciones y la reunión de sus líneas en un recorrido.
#include "host/IdentidadFactura.h"

#include <algorithm>

#include "host/LibroIva.h"
#include "host/NumeroFactura.h"
#include "hosttable/HostTable.h"
#include "hosttable/Valores.h"
#include "vb/Texto.h"

namespace libroiva {

using hosttable::Filtro;

IdentidadFactura IdentidadFactura::De(hosttable::HostTable& linea) {
  IdentidadFactura f;
  // Each field is only trimmed here; case folding is left to Clave.
  f.cuenta = vb::Trim(linea.FieldText(kCliente));
  f.nif = vb::Trim(linea.FieldText(kNif));
  f.asiento = vb::Trim(linea.FieldText(kAsiento));
  f.serie = vb::Trim(linea.FieldText(kSerie));
  f.numero = vb::Trim(linea.FieldText(kFactura));
  f.extendido = vb::Trim(linea.FieldText(kFacturaExtendida));
  return f;
}

std::string IdentidadFactura::Clave() const {
  using hosttable::ClavePlegada;
  // Each field is folded by ClavePlegada before joining, so lines whose six fields differ only in
  // case or surrounding blanks share one key.
  return ClaveUnida({ClavePlegada(cuenta), ClavePlegada(nif), ClavePlegada(asiento), ClavePlegada(serie),
                     ClavePlegada(numero), ClavePlegada(extendido)});
}

Filtro IdentidadFactura::Lineas() const {
  // Se busca por el asiento: el número, el extendido o el ID en blanco los comparten muchas líneas
  // (en un libro aún sin leer, todas), y por su índice cada factura recorrería medio libro.
  return Filtro::Campo("ASIENTO (DOC) CONTABLE")
      .Igual(asiento)
      .Y(Filtro::Campo("CLIENTE/PROVEEDOR").SinIndice().Igual(cuenta))
      .Y(Filtro::Campo("N.I.F.").Igual(nif))
      .Y(Filtro::Campo("SERIE FACTURAS").Igual(serie))
      .Y(Filtro::Campo("FACTURA No.").SinIndice().Igual(numero))
      .Y(Filtro::Campo("FACTURA EXTEND").SinIndice().Igual(extendido));
}

// An empty ID selects the lines whose ID SII field is blank.
Filtro IdentidadFactura::LineasSinId() const { return LineasConId(std::string()); }

Filtro IdentidadFactura::LineasConId(const std::string& id) const {
  // The given ID is trimmed before comparing, matching how IDs are read into LineaReunida.
  return Lineas().Y(Filtro::Campo("ID SII").SinIndice().Igual(vb::Trim(id)));
}

bool RegistroDescribeFactura(const std::string& nifRegistro, const std::string& numeroRegistro,
                             const IdentidadFactura& f, std::initializer_list<std::string> otrosNumeros) {
  using hosttable::ClavePlegada;
  const std::string numero = ClavePlegada(numeroRegistro);
  const std::string nif = ClavePlegada(nifRegistro);
  // A record with no NIF or no number cannot point to another invoice, so it is accepted and its
  // ID kept.
  if (numero.empty() || nif.empty()) return true;
  // A NIF mismatch rejects the record whatever its number.
  if (nif != ClavePlegada(f.nif)) return false;
  // A blank candidate never matches, so an invoice without an extended number cannot match through
  // that field.
  auto es = [&](const std::string& n) { return !vb::Trim(n).empty() && ClavePlegada(n) == numero; };
  // Candidates are tried in turn: short number, extended number, the long received number built
  // from both, then the caller's extra numbers.
  if (es(f.numero) || es(f.extendido) || es(NumeroLargoRecibida(f.numero, f.extendido))) return true;
  return std::any_of(otrosNumeros.begin(), otrosNumeros.end(), es);
}

std::string IdentidadFactura::Texto() const {
  // The extended number replaces the short one when present, and the trim drops the space when the
  // series is blank. Serie "A", numero "10" and nif "X1" give "A 10 (X1)"; without a series, "10
  // (X1)".
  std::string n = vb::Trim(serie + " " + (extendido.empty() ? numero : extendido));
  return n + " (" + nif + ")";
}

std::string ClaveFactura(hosttable::HostTable& linea) { return IdentidadFactura::De(linea).Clave(); }

std::vector<int64_t> FacturaReunida::Registros() const {
  std::vector<int64_t> r;
  r.reserve(lineas.size());
  for (const LineaReunida& l : lineas) r.push_back(l.registro);
  return r;
}

std::vector<std::string> FacturaReunida::Ids() const {
  std::vector<std::string> r;
  for (const LineaReunida& l : lineas) {
    // Lines with a blank ID are skipped, so an invoice whose lines all lack an ID gives an empty
    // list.
    if (l.idSii.empty()) continue;
    bool visto = false;
    // A linear check against the IDs already kept preserves the order of first appearance.
    for (const std::string& id : r) visto = visto || id == l.idSii;
    if (!visto) r.push_back(l.idSii);
  }
  return r;
}

bool FacturaReunida::TodasCon(const std::string& id) const {
  // An invoice with no lines gives true. TodasCon("") is true only when every line has a blank ID.
  for (const LineaReunida& l : lineas)
    if (l.idSii != id) return false;
  return true;
}

std::vector<int64_t> FacturaReunida::RegistrosSin(const std::string& id) const {
  std::vector<int64_t> r;
  for (const LineaReunida& l : lineas)
    if (l.idSii != id) r.push_back(l.registro);
  return r;
}

FacturaReunida& LineasPorFactura::Anotar(hosttable::HostTable& linea) {
  IdentidadFactura identidad = IdentidadFactura::De(linea);
  std::string clave = identidad.Clave();
  // The index is the size before push_back, which is the position the new invoice will take. For a
  // known key, emplace leaves the existing index untouched.
  const auto [it, nueva] = porClave_.emplace(clave, facturas_.size());
  if (nueva) facturas_.push_back(FacturaReunida{std::move(identidad), {}, std::move(clave)});
  // The reference points into facturas_, so it stays valid only until a later Anotar adds a new
  // invoice.
  FacturaReunida& f = facturas_[it->second];
  const int64_t registro = linea.RecordId();
  f.lineas.push_back(LineaReunida{registro, vb::Trim(linea.FieldText(kIdSii))});
  // A record annotated twice keeps its first mapping, though lineas_ still counts both.
  porRegistro_.emplace(registro, it->second);
  ++lineas_;
  return f;
}

void LineasPorFactura::Reunir(hosttable::HostTable& t, const std::function<bool(hosttable::HostTable&)>& admite,
                              const std::vector<int16_t>& camposAdmite) {
  // El libro es ancho y aquí se miran ocho campos: leer sólo ésos era la mitad de la lectura de un mes.
  std::vector<int16_t> campos = {kCliente, kNif, kAsiento, kSerie, kFactura, kFacturaExtendida, kIdSii};
  // The caller's filter fields are appended, so the filter can read them during the pass.
  campos.insert(campos.end(), camposAdmite.begin(), camposAdmite.end());
  // Restores reading of all fields when Reunir leaves, including when admite throws. The
  // destructor swallows any error.
  struct Todos {
    hosttable::HostTable& t;
    ~Todos() {
      try {
        t.SetFieldsRead({});
      } catch (...) {  // sólo sin tabla abierta, y entonces no queda nada que leer
      }
    }
  } todos{t};
  t.SetFieldsRead(campos);
  for (t.MoveFirst(); !t.Eof(); t.MoveNext())
    if (!admite || admite(t)) Anotar(t);
  t.MoveFirst();
}

const FacturaReunida* LineasPorFactura::Buscar(const std::string& clave) const {
  const auto it = porClave_.find(clave);
  // The pointer points into facturas_ and is valid only until the next Anotar adds an invoice.
  return it == porClave_.end() ? nullptr : &facturas_[it->second];
}

const FacturaReunida* LineasPorFactura::DeRegistro(int64_t registro) const {
  const auto it = porRegistro_.find(registro);
  return it == porRegistro_.end() ? nullptr : &facturas_[it->second];
}

void EscribirIdSii(hosttable::HostTable& t, const std::vector<int64_t>& registros, const std::string& id) {
  // An empty list returns before SelectRecords, so the table's current selection is left as it
  // was.
  if (registros.empty()) return;
  t.SelectRecords(registros);
  for (; !t.Eof(); t.MoveNext()) {
    t.Edit();
    t.SetField(kIdSii, 0, id);
    t.Update();
  }
}

void EscribirIdsSii(hosttable::HostTable& t, std::vector<std::pair<int64_t, std::string>> escrituras) {
  // En el orden de los registros el libro se escribe página tras página; un registro que otro ha
  // borrado se salta.
  std::sort(escrituras.begin(), escrituras.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  // std::sort is not stable, so when two pairs name the same record, which ID is written last is
  // unspecified.
  for (const auto& [registro, id] : escrituras) t.UpdateRecord(registro, kIdSii, 0, id);
}

}  // namespace libroiva
