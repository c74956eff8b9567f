// Colección indexada por posición y por clave sin distinguir mayúsculas.
#include "vb/Collection.h"

#include "vb/Texto.h"
#include "vb/VbError.h"

namespace vb {

std::shared_ptr<Collection> NuevaColeccion() { return std::make_shared<Collection>(); }

long Collection::PosicionDe(const std::string& clave) const {
  auto it = indice_.find(Plegar(clave));
  return it == indice_.end() ? -1 : static_cast<long>(it->second);
}

void Collection::Reindexar(size_t desde) {
  for (size_t i = desde; i < claves_.size(); ++i)
    if (!claves_[i].empty()) indice_[claves_[i]] = i;
}

void Collection::Add(Variant elemento, const std::string& clave, std::optional<long> antes, std::optional<long> despues) {
  std::string k = clave.empty() ? std::string() : Plegar(clave);
  if (!k.empty() && indice_.count(k)) Raise(errClaveRepetida);
  if (antes && despues) Raise(errLlamadaNoValida);
  size_t pos = elementos_.size();
  if (antes) {
    if (*antes < 1 || *antes > Count()) Raise(errLlamadaNoValida);
    pos = static_cast<size_t>(*antes - 1);
  } else if (despues) {
    if (*despues < 1 || *despues > Count()) Raise(errLlamadaNoValida);
    pos = static_cast<size_t>(*despues);
  }
  elementos_.insert(elementos_.begin() + static_cast<long>(pos), std::move(elemento));
  claves_.insert(claves_.begin() + static_cast<long>(pos), k);
  if (!k.empty()) indice_[k] = pos;
  if (pos + 1 < claves_.size()) Reindexar(pos + 1);
}

Variant& Collection::Item(long indice) {
  if (indice < 1 || indice > Count()) Raise(errSubindice);
  return elementos_[static_cast<size_t>(indice - 1)];
}

const Variant& Collection::Item(long indice) const {
  if (indice < 1 || indice > Count()) Raise(errSubindice);
  return elementos_[static_cast<size_t>(indice - 1)];
}

Variant& Collection::Item(const std::string& clave) {
  long p = PosicionDe(clave);
  if (p < 0) Raise(errLlamadaNoValida);
  return elementos_[static_cast<size_t>(p)];
}

const Variant& Collection::Item(const std::string& clave) const {
  long p = PosicionDe(clave);
  if (p < 0) Raise(errLlamadaNoValida);
  return elementos_[static_cast<size_t>(p)];
}

bool Collection::Contiene(const std::string& clave) const { return PosicionDe(clave) >= 0; }

void Collection::Remove(long indice) {
  if (indice < 1 || indice > Count()) Raise(errSubindice);
  size_t p = static_cast<size_t>(indice - 1);
  if (!claves_[p].empty()) indice_.erase(claves_[p]);
  elementos_.erase(elementos_.begin() + static_cast<long>(p));
  claves_.erase(claves_.begin() + static_cast<long>(p));
  Reindexar(p);
}

void Collection::Remove(const std::string& clave) {
  long p = PosicionDe(clave);
  if (p < 0) Raise(errLlamadaNoValida);
  Remove(p + 1);
}

void Collection::Clear() {
  elementos_.clear();
  claves_.clear();
  indice_.clear();
}

}  // namespace vb
