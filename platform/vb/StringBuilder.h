// Acumulador de texto con el que se construyen mensajes, listados e informes.
#pragma once
#include <string>
#include <string_view>

namespace vb {

class StringBuilder {
public:
  StringBuilder& Append(std::string_view texto) {
    texto_.append(texto);
    return *this;
  }
  const std::string& Text() const { return texto_; }
  void Clear() { texto_.clear(); }
  bool Contains(std::string_view buscado) const { return texto_.find(buscado) != std::string::npos; }
  size_t Length() const { return texto_.size(); }

private:
  std::string texto_;
};

}  // namespace vb
