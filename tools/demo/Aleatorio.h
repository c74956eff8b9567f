// Generador pseudoaleatorio de la instalación de demostración: splitmix64 con sus propias
// distribuciones, para que una semilla dé los mismos datos en cualquier máquina y compilador
// (las distribuciones de <random> no están fijadas por el estándar).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace demo {

class Aleatorio {
public:
  explicit Aleatorio(uint64_t semilla) : estado_(semilla) {}

  uint64_t Siguiente() {
    uint64_t z = (estado_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Entero en [desde, hasta], ambos incluidos.
  long Entre(long desde, long hasta) {
    uint64_t ancho = static_cast<uint64_t>(hasta - desde) + 1;
    return desde + static_cast<long>(Siguiente() % ancho);
  }
  // Importe en céntimos exactos entre dos valores en euros.
  double Importe(double desde, double hasta) {
    long c = Entre(static_cast<long>(desde * 100), static_cast<long>(hasta * 100));
    return static_cast<double>(c) / 100.0;
  }
  bool Probabilidad(int porCien) { return Entre(1, 100) <= porCien; }
  template <class T>
  const T& Uno(const std::vector<T>& v) {
    return v[static_cast<size_t>(Entre(0, static_cast<long>(v.size()) - 1))];
  }

private:
  uint64_t estado_;
};

}  // namespace demo
