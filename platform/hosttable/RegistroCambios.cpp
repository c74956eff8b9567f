// Registro de cambios por fichero de tabla.
#include "hosttable/RegistroCambios.h"

#include <filesystem>
#include <map>

namespace hosttable {

// The new generation is computed under m_ but stored with release only after the deque is updated,
// so a reader that sees it through Generacion() also finds its entry.
void CambiosFichero::Registrar(int64_t rowid) {
  std::lock_guard<std::mutex> g(m_);
  uint64_t gen = generacion_.load(std::memory_order_relaxed) + 1;
  cambios_.emplace_back(gen, rowid);
  // When the entry count goes past kMaximo, the oldest entry is dropped and completoDesde_ rises
  // to its generation, so asking since an older generation returns false.
  if (cambios_.size() > kMaximo) {
    completoDesde_ = cambios_.front().first;
    cambios_.pop_front();
  }
  generacion_.store(gen, std::memory_order_release);
}

void CambiosFichero::RegistrarTodo() {
  std::lock_guard<std::mutex> g(m_);
  uint64_t gen = generacion_.load(std::memory_order_relaxed) + 1;
  cambios_.clear();
  completoDesde_ = gen;
  generacion_.store(gen, std::memory_order_release);
}

bool CambiosFichero::CambiosDesde(uint64_t generacion, std::vector<int64_t>& rowids) const {
  std::lock_guard<std::mutex> g(m_);
  // Example: with completoDesde_ = 10, asking since 9 fails because change 10 may be gone. Asking
  // since 10 walks from newest to oldest and stops at the first entry at or below 10; rowids may
  // repeat.
  if (generacion < completoDesde_) return false;
  for (auto it = cambios_.rbegin(); it != cambios_.rend() && it->first > generacion; ++it) rowids.push_back(it->second);
  return true;
}

std::shared_ptr<CambiosFichero> CambiosDe(const std::string& ruta) {
  static std::mutex m;
  static std::map<std::string, std::weak_ptr<CambiosFichero>> registro;
  std::error_code ec;
  // Different spellings of one path share an entry; if canonicalising fails, the raw path is the
  // key.
  std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::path(ruta), ec);
  std::string clave = ec ? ruta : p.string();
  std::lock_guard<std::mutex> g(m);
  // Expired entries are swept on every call, so the map only holds files still in use.
  for (auto it = registro.begin(); it != registro.end();) it = it->second.expired() ? registro.erase(it) : std::next(it);
  auto& w = registro[clave];
  if (auto s = w.lock()) return s;
  auto s = std::make_shared<CambiosFichero>();
  w = s;
  return s;
}

}  // namespace hosttable
