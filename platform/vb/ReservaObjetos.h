// Reserva de memoria de los objetos pequeños que se crean por miles (los registros que la librería
// lee por nombre y sus líneas): bloques grandes de los que se cortan huecos de
// tamaño fijo, en vez de una petición al montón por objeto.
//
// Por qué: crear 10.000 facturas tocaba unas 3.000 páginas nuevas de 4 KiB, y en las máquinas
// virtuales cada primera escritura en una página es una falta de página cara (más de la mitad del
// mensaje entero). Un bloque de 2 MiB pedido como página grande se estrena con una sola falta.
//
// Lo que se puede esperar:
//  - Un hueco liberado vuelve a su lista y lo toma el siguiente objeto de su tamaño: la reserva
//    crece hasta el mayor número de objetos vivos a la vez y no devuelve los bloques al sistema.
//  - Segura entre hilos (un cerrojo por petición).
//  - Con AddressSanitizer no hay reserva: cada objeto va al montón, para que el sanitizador vea
//    los accesos a objetos ya liberados.
#pragma once
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace vb {

// Un hueco de al menos "bytes" (alineado a 16) y su devolución con el mismo tamaño.
void* ReservarHueco(size_t bytes);
void LiberarHueco(void* p, size_t bytes) noexcept;

struct EstadoReserva {
  size_t bloques = 0;         // bloques pedidos al sistema
  size_t huecosEnUso = 0;     // huecos entregados y no devueltos
  bool activa = false;        // falso con AddressSanitizer: todo va al montón
};
EstadoReserva LeerEstadoReserva();

// Asignador de la reserva para std::allocate_shared: el objeto y su cuenta de referencias en un
// solo hueco.
template <class T>
struct AsignadorReserva {
  using value_type = T;
  AsignadorReserva() = default;
  template <class U>
  AsignadorReserva(const AsignadorReserva<U>&) noexcept {}
  T* allocate(size_t n) {
    static_assert(alignof(T) <= 16, "la reserva alinea a 16 bytes");
    if (n != 1) return static_cast<T*>(::operator new(n * sizeof(T)));
    return static_cast<T*>(ReservarHueco(sizeof(T)));
  }
  void deallocate(T* p, size_t n) noexcept {
    if (n != 1) return ::operator delete(p);
    LiberarHueco(p, sizeof(T));
  }
  template <class U>
  bool operator==(const AsignadorReserva<U>&) const noexcept {
    return true;
  }
};

// Un objeto nuevo en la reserva, compartido como con std::make_shared.
template <class T, class... A>
std::shared_ptr<T> Nuevo(A&&... argumentos) {
  return std::allocate_shared<T>(AsignadorReserva<T>{}, std::forward<A>(argumentos)...);
}

}  // namespace vb
