// Colección del programa original: posiciones desde 1, claves opcionales comparadas sin
// distinguir mayúsculas, error 457 con una clave repetida, 5 con una clave que no está y 9 con
// una posición fuera del intervalo. Una colección nueva no reserva nada: los elementos al añadir
// el primero y las claves al añadir la primera (muchas colecciones de los registros se quedan vacías).
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "vb/Variant.h"

namespace vb {

class Collection {
public:
  Collection() = default;
  Collection(const Collection& otra);
  Collection& operator=(const Collection& otra);
  Collection(Collection&&) noexcept = default;
  Collection& operator=(Collection&&) noexcept = default;

  // Añade al final, o antes/después de la posición dada (1-based).
  void Add(Variant elemento, const std::string& clave = {}, std::optional<long> antes = std::nullopt,
           std::optional<long> despues = std::nullopt);
  Variant& Item(long indice);
  Variant& Item(const std::string& clave);
  const Variant& Item(long indice) const;
  const Variant& Item(const std::string& clave) const;
  void Remove(long indice);
  void Remove(const std::string& clave);
  long Count() const { return static_cast<long>(elementos_.size()); }
  bool Contiene(const std::string& clave) const;
  void Clear();

  // Recorrido en orden (For Each).
  auto begin() { return elementos_.begin(); }
  auto end() { return elementos_.end(); }
  auto begin() const { return elementos_.begin(); }
  auto end() const { return elementos_.end(); }

private:
  long PosicionDe(const std::string& clave) const;  // 0-based o -1
  void Reindexar(size_t desde);
  struct Claves {
    std::vector<std::string> claves;                 // paralela a elementos_
    std::unordered_map<std::string, size_t> indice;  // clave plegada -> posición 0-based
  };
  std::vector<Variant> elementos_;
  std::unique_ptr<Claves> claves_;  // nullptr mientras ningún elemento tenga clave
};

std::shared_ptr<Collection> NuevaColeccion();

}  // namespace vb
