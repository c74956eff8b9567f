// Tipos de factura del SII y el número con que los toma la librería en IVA y en IGIC.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

struct TipoFacturaSii {
  const char* codigo;
  int32_t iva;
  int32_t igic;
};

// En este orden: los nueve primeros son los de las emitidas; F5, F6 y LC sólo van en recibidas
// (LC no existe en IVA).
inline constexpr std::array<TipoFacturaSii, 12> kTiposFacturaSii = {{{"F1", 1, 31},
                                                                     {"F2", 2, 32},
                                                                     {"R1", 3, 33},
                                                                     {"R2", 4, 34},
                                                                     {"R3", 5, 35},
                                                                     {"R4", 6, 36},
                                                                     {"R5", 7, 37},
                                                                     {"F3", 8, 38},
                                                                     {"F4", 9, 39},
                                                                     {"F5", 10, 40},
                                                                     {"F6", 11, 41},
                                                                     {"LC", 0, 42}}};
inline constexpr std::size_t kTiposFacturaEmitidas = 9;

// Número del código entre los `cuantos` primeros tipos; 0 si no está.
inline int32_t NumeroTipoFacturaSii(std::string_view codigo, bool igic, std::size_t cuantos = kTiposFacturaSii.size()) {
  for (std::size_t i = 0; i < cuantos && i < kTiposFacturaSii.size(); ++i)
    if (codigo == kTiposFacturaSii[i].codigo) return igic ? kTiposFacturaSii[i].igic : kTiposFacturaSii[i].iva;
  return 0;
}
