// Texto de 16 bytes para los campos de los registros que se crean por miles (las facturas de un
// mensaje): hasta 15 bytes caben dentro sin pedir memoria (años, periodos, NIF, números de factura,
// la mayoría de nombres); uno más largo va al montón. Se lee como std::string_view y se convierte
// a std::string; un std::string ocupa el doble y la mayoría de los campos se quedan vacíos.
#pragma once
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace vb {

class TextoCompacto {
public:
  TextoCompacto() noexcept { PonerCorto(0); }
  TextoCompacto(std::string_view s) { Copiar(s); }
  TextoCompacto(const std::string& s) : TextoCompacto(std::string_view(s)) {}
  TextoCompacto(const char* s) : TextoCompacto(std::string_view(s)) {}
  TextoCompacto(const TextoCompacto& o) { Copiar(o.Vista()); }
  TextoCompacto(TextoCompacto&& o) noexcept {
    std::memcpy(b_, o.b_, sizeof b_);
    o.PonerCorto(0);
  }
  TextoCompacto& operator=(const TextoCompacto& o) { return *this = o.Vista(); }
  TextoCompacto& operator=(TextoCompacto&& o) noexcept {
    if (this != &o) {
      Liberar();
      std::memcpy(b_, o.b_, sizeof b_);
      o.PonerCorto(0);
    }
    return *this;
  }
  TextoCompacto& operator=(std::string_view s) {
    // Copia aparte antes de soltar lo propio: s puede ser este mismo texto.
    TextoCompacto nuevo(s);
    return *this = std::move(nuevo);
  }
  TextoCompacto& operator=(const std::string& s) { return *this = std::string_view(s); }
  TextoCompacto& operator=(const char* s) { return *this = std::string_view(s); }
  ~TextoCompacto() { Liberar(); }

  std::string_view Vista() const noexcept {
    if (EsLargo()) return {Puntero(), Longitud()};
    return {b_, static_cast<size_t>(kCorto - static_cast<unsigned char>(b_[kCorto]))};
  }
  operator std::string_view() const noexcept { return Vista(); }
  operator std::string() const { return std::string(Vista()); }
  std::string Texto() const { return std::string(Vista()); }
  bool empty() const noexcept { return Vista().empty(); }
  size_t size() const noexcept { return Vista().size(); }

  friend bool operator==(const TextoCompacto& a, std::string_view b) noexcept { return a.Vista() == b; }
  friend bool operator==(const TextoCompacto& a, const TextoCompacto& b) noexcept { return a.Vista() == b.Vista(); }
  friend bool operator==(const TextoCompacto& a, const char* b) noexcept { return a.Vista() == std::string_view(b); }
  friend bool operator==(const TextoCompacto& a, const std::string& b) noexcept { return a.Vista() == b; }
  friend std::ostream& operator<<(std::ostream& o, const TextoCompacto& t) { return o << t.Vista(); }

private:
  static constexpr size_t kCorto = 15;            // bytes que caben dentro
  static constexpr unsigned char kLargo = 0xFF;  // marca del último byte: en el montón

  bool EsLargo() const noexcept { return static_cast<unsigned char>(b_[kCorto]) == kLargo; }
  char* Puntero() const noexcept {
    char* p;
    std::memcpy(&p, b_, sizeof p);
    return p;
  }
  size_t Longitud() const noexcept {
    uint32_t n;
    std::memcpy(&n, b_ + sizeof(char*), sizeof n);
    return n;
  }
  // Corto: el último byte guarda lo que falta hasta 15 (con 15 bytes es el cero final).
  void PonerCorto(size_t n) noexcept {
    b_[n] = '\0';
    b_[kCorto] = static_cast<char>(kCorto - n);
  }
  void Copiar(std::string_view s) {
    if (s.size() <= kCorto) {
      if (!s.empty()) std::memcpy(b_, s.data(), s.size());
      PonerCorto(s.size());
      return;
    }
    char* p = new char[s.size() + 1];
    std::memcpy(p, s.data(), s.size());
    p[s.size()] = '\0';
    const auto n = static_cast<uint32_t>(s.size());
    std::memcpy(b_, &p, sizeof p);
    std::memcpy(b_ + sizeof(char*), &n, sizeof n);
    b_[kCorto] = static_cast<char>(kLargo);
  }
  void Liberar() noexcept {
    if (EsLargo()) delete[] Puntero();
  }

  alignas(8) char b_[16];
};

}  // namespace vb
