// Reserva de los objetos pequeños: bloques de 2 MiB (página grande si el sistema la da) cortados
// en huecos de tamaño fijo, con una lista de huecos libres por tamaño.
#include "vb/ReservaObjetos.h"

#include <sys/mman.h>

#include <array>
#include <cstdint>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
#define VXSII_RESERVA_EN_MONTON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VXSII_RESERVA_EN_MONTON 1
#endif
#endif

namespace vb {

namespace {

constexpr size_t kMayorHueco = 4096;  // más grande: al montón

#ifndef VXSII_RESERVA_EN_MONTON
constexpr size_t kAlineacion = 16;
constexpr size_t kBloque = size_t{2} << 20;  // una página grande

size_t Clase(size_t bytes) { return (bytes + kAlineacion - 1) / kAlineacion; }

class Reserva {
public:
  void* Tomar(size_t bytes) {
    const size_t clase = Clase(bytes);
    std::lock_guard<std::mutex> cerrojo(m_);
    ++enUso_;
    if (Libre* l = libres_[clase]) {
      libres_[clase] = l->siguiente;
      return l;
    }
    const size_t tamano = clase * kAlineacion;
    if (restante_ < tamano) NuevoBloque();
    void* p = actual_;
    actual_ += tamano;
    restante_ -= tamano;
    return p;
  }

  void Devolver(void* p, size_t bytes) noexcept {
    const size_t clase = Clase(bytes);
    std::lock_guard<std::mutex> cerrojo(m_);
    --enUso_;
    auto* l = static_cast<Libre*>(p);
    l->siguiente = libres_[clase];
    libres_[clase] = l;
  }

  EstadoReserva Estado() {
    std::lock_guard<std::mutex> cerrojo(m_);
    return {bloques_, enUso_, true};
  }

private:
  struct Libre {
    Libre* siguiente;
  };

  // Un bloque alineado a su tamaño (así el sistema puede darlo como una sola página grande); lo
  // que quedaba del anterior se pierde (menos de kMayorHueco).
  void NuevoBloque() {
    void* crudo = mmap(nullptr, 2 * kBloque, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (crudo == MAP_FAILED) throw std::bad_alloc();
    const auto inicio = reinterpret_cast<uintptr_t>(crudo);
    const uintptr_t alineado = (inicio + kBloque - 1) & ~(kBloque - 1);
    if (alineado > inicio) munmap(crudo, alineado - inicio);
    const uintptr_t fin = alineado + kBloque;
    const uintptr_t finCrudo = inicio + 2 * kBloque;
    if (finCrudo > fin) munmap(reinterpret_cast<void*>(fin), finCrudo - fin);
    // Sin páginas grandes (o si el sistema no las admite) queda un bloque de páginas normales.
    madvise(reinterpret_cast<void*>(alineado), kBloque, MADV_HUGEPAGE);
    actual_ = reinterpret_cast<char*>(alineado);
    restante_ = kBloque;
    ++bloques_;
  }

  std::mutex m_;
  std::array<Libre*, kMayorHueco / kAlineacion + 1> libres_{};
  char* actual_ = nullptr;
  size_t restante_ = 0;
  size_t bloques_ = 0;
  size_t enUso_ = 0;
};

// Nunca se destruye: hay objetos que se liberan al salir, después de los estáticos.
Reserva& LaReserva() {
  static Reserva* r = new Reserva;
  return *r;
}
#endif

}  // namespace

void* ReservarHueco(size_t bytes) {
#ifndef VXSII_RESERVA_EN_MONTON
  if (bytes <= kMayorHueco) return LaReserva().Tomar(bytes);
#endif
  return ::operator new(bytes);
}

void LiberarHueco(void* p, [[maybe_unused]] size_t bytes) noexcept {
  if (!p) return;
#ifndef VXSII_RESERVA_EN_MONTON
  if (bytes <= kMayorHueco) return LaReserva().Devolver(p, bytes);
#endif
  ::operator delete(p);
}

EstadoReserva LeerEstadoReserva() {
#ifndef VXSII_RESERVA_EN_MONTON
  return LaReserva().Estado();
#else
  return {};
#endif
}

}  // namespace vb
