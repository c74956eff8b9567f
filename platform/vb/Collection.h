// Colección del programa original: posiciones desde 1, claves opcionales comparadas sin
// distinguir mayúsculas, error 457 con una clave repetida, 5 con una clave que no está y 9 con
// una posición fuera del intervalo.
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
  std::vector<Variant> elementos_;
  std::vector<std::string> claves_;                 // paralela a elementos_
  std::unordered_map<std::string, size_t> indice_;  // clave plegada -> posición 0-based
};

std::shared_ptr<Collection> NuevaColeccion();

}  // namespace vb
