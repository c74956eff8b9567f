// Colección indexada por posición y por clave sin distinguir mayúsculas.
#include "vb/Collection.h"

#include "vb/Texto.h"
#include "vb/VbError.h"

namespace vb {

std::shared_ptr<Collection> NuevaColeccion() { return std::make_shared<Collection>(); }

Collection::Collection(const Collection& otra)
    : elementos_(otra.elementos_), claves_(otra.claves_ ? std::make_unique<Claves>(*otra.claves_) : nullptr) {}

Collection& Collection::operator=(const Collection& otra) {
  // Copies into a temporary and moves it in, so a failed copy leaves this collection unchanged.
  if (this != &otra) *this = Collection(otra);
  return *this;
}

long Collection::PosicionDe(const std::string& clave) const {
  if (!claves_) return -1;
  auto it = claves_->indice.find(Plegar(clave));
  return it == claves_->indice.end() ? -1 : static_cast<long>(it->second);
}

void Collection::Reindexar(size_t desde) {
  if (!claves_) return;
  // After an insert or removal each key at or after desde has shifted by one, so its index entry
  // is rewritten; unkeyed slots are skipped.
  for (size_t i = desde; i < claves_->claves.size(); ++i)
    if (!claves_->claves[i].empty()) claves_->indice[claves_->claves[i]] = i;
}

void Collection::Add(Variant elemento, const std::string& clave, std::optional<long> antes, std::optional<long> despues) {
  std::string k = clave.empty() ? std::string() : Plegar(clave);
  // The duplicate check runs before any change, so errClaveRepetida leaves the collection intact.
  if (!k.empty() && claves_ && claves_->indice.count(k)) Raise(errClaveRepetida);
  if (antes && despues) Raise(errLlamadaNoValida);
  size_t pos = elementos_.size();
  if (antes) {
    // antes inserts in front of an existing position and despues behind it: with 3 elements antes
    // 1 gives pos 0 and despues 3 gives pos 3, the end; on an empty collection either one fails.
    if (*antes < 1 || *antes > Count()) Raise(errLlamadaNoValida);
    pos = static_cast<size_t>(*antes - 1);
  } else if (despues) {
    if (*despues < 1 || *despues > Count()) Raise(errLlamadaNoValida);
    pos = static_cast<size_t>(*despues);
  }
  if (!k.empty() && !claves_) {
    claves_ = std::make_unique<Claves>();
    // The first key creates the table with an empty key for each element already present, keeping
    // claves parallel to elementos_.
    claves_->claves.resize(elementos_.size());
  }
  elementos_.insert(elementos_.begin() + static_cast<long>(pos), std::move(elemento));
  if (!claves_) return;
  // Once the table exists, unkeyed elements also get a slot holding the empty string.
  claves_->claves.insert(claves_->claves.begin() + static_cast<long>(pos), k);
  if (!k.empty()) claves_->indice[k] = pos;
  // Needed only when the insert was not at the end, since later positions shift.
  if (pos + 1 < claves_->claves.size()) Reindexar(pos + 1);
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
  elementos_.erase(elementos_.begin() + static_cast<long>(p));
  if (!claves_) return;
  // The key is read from slot p before that slot is erased; the following keys are then reindexed
  // down by one.
  if (!claves_->claves[p].empty()) claves_->indice.erase(claves_->claves[p]);
  claves_->claves.erase(claves_->claves.begin() + static_cast<long>(p));
  Reindexar(p);
}

void Collection::Remove(const std::string& clave) {
  long p = PosicionDe(clave);
  if (p < 0) Raise(errLlamadaNoValida);
  // PosicionDe is 0-based and Remove(long) is 1-based, hence the +1.
  Remove(p + 1);
}

void Collection::Clear() {
  elementos_.clear();
  // Dropping the table keeps later adds keyless until a key is used again.
  claves_.reset();
}

}  // namespace vb
