// Colección de un campo de registro que no se crea hasta que alguien la pide para añadir o la lee
// por nombre (el "As New" del original): un registro nuevo con varias colecciones de desglose
// vacías no reserva ninguna. Admite además Nothing, que es lo que ven los lectores tipados como
// "sin colección" (error 91), igual que con un puntero vacío.
#pragma once
#include <cstddef>
#include <memory>

#include "vb/Collection.h"
#include "vb/VbError.h"

namespace vb {

class ColeccionPerezosa {
public:
  ColeccionPerezosa() = default;  // vacía, aún sin crear
  // Por referencia, como una colección asignada con Set; un puntero vacío es Nothing.
  ColeccionPerezosa(std::shared_ptr<Collection> c) : c_(c ? std::move(c) : Nada()) {}
  ColeccionPerezosa(std::nullptr_t) : c_(Nada()) {}

  // Nothing (como shared_ptr::reset).
  void reset() { c_ = Nada(); }
  // Falso sólo con Nothing: una colección sin crear cuenta como puesta y vacía.
  explicit operator bool() const { return !EsNada(); }
  bool Creada() const { return c_ != nullptr; }
  long Count() const { return c_ ? c_->Count() : 0; }

  // La colección compartida, creada si aún no existía; nullptr con Nothing. Es lo que se entrega
  // al leerla por nombre, para que quien la reciba añada en la misma.
  const std::shared_ptr<Collection>& Ptr() const {
    if (!c_ && !EsNada()) c_ = NuevaColeccion();
    return c_;
  }

  // Lectura sin crear nada: una sin crear se lee como una colección vacía; Nothing da el 91.
  const Collection& operator*() const {
    if (c_) return *c_;
    if (EsNada()) Raise(errObjetoNoEstablecido);
    static const Collection vacia;
    return vacia;
  }
  const Collection* operator->() const { return &**this; }
  // Para añadir o quitar: se crea si hace falta; Nothing da el 91.
  Collection& operator*() {
    if (EsNada()) Raise(errObjetoNoEstablecido);
    return *Ptr();
  }
  Collection* operator->() { return &**this; }

private:
  // Nothing es un puntero nulo que comparte la cuenta de una marca (sin crear: ni puntero ni
  // cuenta); así el campo ocupa lo que un shared_ptr, sin una marca aparte.
  static std::shared_ptr<Collection> Nada() {
    static const std::shared_ptr<char> marca = std::make_shared<char>();
    return std::shared_ptr<Collection>(marca, nullptr);
  }
  bool EsNada() const { return !c_ && c_.use_count() != 0; }

  mutable std::shared_ptr<Collection> c_;
};

}  // namespace vb
