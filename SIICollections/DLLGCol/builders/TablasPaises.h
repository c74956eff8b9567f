// Tablas de códigos de país que llena leer_paises en SiiBienesInversion y SiiDetOperacionesIntra:
// las de los estados miembros (posiciones 1 a 28) y de los países (1 a 257), con los dos primeros
// caracteres del nombre de cada miembro de EstadosMiembros y CodigoPaises en el orden de su
// valor. Ninguna operación las lee; se conservan porque forman parte de la interfaz publicada.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "DLLGCol/builders/ConstructorMensaje.h"

namespace VxSIIGCol {

struct TablasPaises {
  std::array<std::string, 31> estadosMiembros;  // posiciones 0 a 30; la 0 y las 29 a 30 vacías
  std::array<std::string, 301> paises;          // posiciones 0 a 300; la 0 y las 258 a 300 vacías

  void Llenar();
};

// Código de dos letras del estado miembro de número "numero" (1 a 28 de EstadosMiembros); vacío
// si el número no es de ninguno (0: nunca se puso).
std::string CodigoEstadoMiembro(int32_t numero);
// Si "codigo" es un código de país que admiten los esquemas de la Agencia (los de CodigoPaises
// salvo los que el esquema ya no tiene: AN, CS, GP, MQ, RE, SJ y los X* de territorios).
bool EsPaisDelEsquema(std::string_view codigo);
// Si "codigo" es el de un estado miembro (EstadosMiembros).
bool EsEstadoMiembro(std::string_view codigo);

// Constructor de libro que publica además leer_paises (tras AñadirDetalle).
class ConstructorLibroConPaises : public ConstructorLibro {
public:
  void leer_paises() { tablas.Llenar(); }
  TablasPaises tablas;

protected:
  using ConstructorLibro::ConstructorLibro;

  template <class C>
  static vb::Definicion<C> DefinicionLibroConPaises(const char* nombre) {
    auto d = DefinicionLibro<C>(nombre);
    d.Metodo("leer_paises", 0, 0, [](C& o, vb::Argumentos&) {
      o.leer_paises();
      return vb::Variant();
    });
    return d;
  }
};

#define VXSII_DEFINIR_CONSTRUCTOR_LIBRO_CON_PAISES(Clase)                                  \
  const ::vb::ClaseInfo& Clase::Info() {                                                   \
    static const ::vb::ClaseInfo info = DefinicionLibroConPaises<Clase>(#Clase).Crear();  \
    return info;                                                                           \
  }

}  // namespace VxSIIGCol
