// Reserva de los objetos pequeños: huecos reutilizados, objetos grandes al montón, varios hilos.
#include "vb/ReservaObjetos.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

struct ObjetoGrandeReserva {
  std::array<char, 8000> datos{};
};
// Del tamaño de un registro de línea pequeño.
struct LineaReserva {
  double base = 0;
  long numero = 0;
  std::string texto;
};

// 20000 live lines raise huecosEnUso by exactly 20000. Freeing them restores the count, and a
// second batch of 20000 must reuse the freed slots without adding blocks.
TEST(ReservaObjetos, LosHuecosLiberadosSeReutilizanYLosGrandesVanAlMontón) {
  if (!vb::LeerEstadoReserva().activa) GTEST_SKIP() << "con AddressSanitizer todo va al montón";
  const auto antes = vb::LeerEstadoReserva();
  std::vector<std::shared_ptr<LineaReserva>> vivas;
  for (int i = 0; i < 20000; ++i) vivas.push_back(vb::Nuevo<LineaReserva>());
  const auto llenas = vb::LeerEstadoReserva();
  EXPECT_EQ(llenas.huecosEnUso, antes.huecosEnUso + 20000);
  // Every pointer the pool returns must be aligned for the type it holds.
  for (const auto& l : vivas) EXPECT_EQ(reinterpret_cast<uintptr_t>(l.get()) % alignof(LineaReserva), 0u);
  vivas.clear();
  // Dropping each last shared_ptr hands its slot back, so the count returns to its starting value.
  EXPECT_EQ(vb::LeerEstadoReserva().huecosEnUso, antes.huecosEnUso);
  // Las mismas otra vez: ningún bloque nuevo.
  for (int i = 0; i < 20000; ++i) vivas.push_back(vb::Nuevo<LineaReserva>());
  EXPECT_EQ(vb::LeerEstadoReserva().bloques, llenas.bloques);
  vivas.clear();

  auto grande = vb::Nuevo<ObjetoGrandeReserva>();
  // Writing the last byte touches the full 8000-byte extent of the object.
  grande->datos[7999] = 'x';
  EXPECT_EQ(vb::LeerEstadoReserva().huecosEnUso, antes.huecosEnUso);
}

// Each of four threads builds and drops 2000 lines twenty times. Each line must keep the number
// written to it, which would not hold if two live objects shared a slot. An ASSERT failure returns
// only from that thread's lambda.
TEST(ReservaObjetos, VariosHilosCreanYLiberanALaVez) {
  const auto antes = vb::LeerEstadoReserva();
  auto trabajo = [] {
    for (int vuelta = 0; vuelta < 20; ++vuelta) {
      std::vector<std::shared_ptr<LineaReserva>> mias;
      for (int i = 0; i < 2000; ++i) {
        mias.push_back(vb::Nuevo<LineaReserva>());
        mias.back()->numero = i;
        mias.back()->texto = "línea número " + std::to_string(i);
      }
      for (int i = 0; i < 2000; ++i) ASSERT_EQ(mias[i]->numero, i);
    }
  };
  std::vector<std::thread> hilos;
  for (int h = 0; h < 4; ++h) hilos.emplace_back(trabajo);
  for (auto& h : hilos) h.join();
  // After the joins every object is gone, so slots freed on any thread are counted back.
  EXPECT_EQ(vb::LeerEstadoReserva().huecosEnUso, antes.huecosEnUso);
}

}  // namespace
