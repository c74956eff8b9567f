// Arreglo de límites fijos al modo del original (Dim t(0 To 300)): cada acceso comprueba el
// índice y uno fuera de los límites es el error 9, nunca una lectura fuera de la memoria.
#pragma once
#include <cstddef>
#include <vector>

#include "vb/VbError.h"

namespace vb {

template <class T>
class Arreglo {
public:
  Arreglo(long inferior, long superior)
      : inferior_(inferior), datos_(static_cast<size_t>(superior >= inferior ? superior - inferior + 1 : 0)) {}

  T& operator()(long i) { return datos_[Posicion(i)]; }
  const T& operator()(long i) const { return datos_[Posicion(i)]; }

  long LBound() const { return inferior_; }
  long UBound() const { return inferior_ + static_cast<long>(datos_.size()) - 1; }
  // Erase de un arreglo fijo: cada elemento vuelve a su valor inicial.
  void Borrar() {
    for (T& x : datos_) x = T{};
  }

  auto begin() { return datos_.begin(); }
  auto end() { return datos_.end(); }
  auto begin() const { return datos_.begin(); }
  auto end() const { return datos_.end(); }

private:
  size_t Posicion(long i) const {
    if (i < inferior_ || i > UBound()) Raise(errSubindice);
    return static_cast<size_t>(i - inferior_);
  }
  long inferior_;
  std::vector<T> datos_;
};

}  // namespace vb
