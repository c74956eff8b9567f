// Cambios hechos en cada fichero de tabla por los objetos HostTable de este proceso: un contador
// que sube con cada escritura y la lista de los últimos registros cambiados, con la que un objeto
// sabe qué registros leídos antes ya no valen (las lecturas de campos son al día).
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace hosttable {

class CambiosFichero {
public:
  uint64_t Generacion() const { return generacion_.load(std::memory_order_acquire); }
  void Registrar(int64_t rowid);  // un registro cambiado o borrado
  void RegistrarTodo();           // cambios sin detalle (vaciado, lote deshecho…)
  // Registros cambiados después de la generación dada; false si no se conocen todos.
  bool CambiosDesde(uint64_t generacion, std::vector<int64_t>& rowids) const;

private:
  static constexpr size_t kMaximo = 4096;
  std::atomic<uint64_t> generacion_{0};
  mutable std::mutex m_;
  std::deque<std::pair<uint64_t, int64_t>> cambios_;  // generación tras el cambio, registro
  uint64_t completoDesde_ = 0;  // los cambios de generación mayor están todos en cambios_
};

// El registro compartido de un fichero (por su ruta canónica); vive mientras algún objeto lo use.
std::shared_ptr<CambiosFichero> CambiosDe(const std::string& ruta);

}  // namespace hosttable
