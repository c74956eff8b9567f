// Identidades de clase, de interfaz y de librería (GUID) y los códigos de resultado de las
// exportaciones del servidor, con los valores de siempre para que se reconozcan en los registros.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace com {

// 16 octetos; en texto "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" en mayúsculas. Estructura simple:
// cruza la frontera entre el programa y la librería por puntero.
struct Guid {
  std::array<uint8_t, 16> octetos{};

  // Admite el texto con o sin llaves, en mayúsculas o minúsculas; nullopt si no es un GUID.
  static std::optional<Guid> DesdeTexto(std::string_view texto);
  // Para constantes del código: un texto mal escrito es un fallo de programación.
  static Guid De(std::string_view texto);
  std::string Texto() const;
  bool operator==(const Guid&) const = default;
};

// Códigos de resultado (HRESULT).
using Resultado = int32_t;
inline constexpr Resultado S_OK = 0;
inline constexpr Resultado S_FALSE = 1;
inline constexpr Resultado E_POINTER = static_cast<Resultado>(0x80004003u);
inline constexpr Resultado E_NOINTERFACE = static_cast<Resultado>(0x80004002u);
inline constexpr Resultado E_FAIL = static_cast<Resultado>(0x80004005u);
inline constexpr Resultado CLASS_E_CLASSNOTAVAILABLE = static_cast<Resultado>(0x80040111u);
inline constexpr Resultado SELFREG_E_CLASS = static_cast<Resultado>(0x80040201u);

}  // namespace com
