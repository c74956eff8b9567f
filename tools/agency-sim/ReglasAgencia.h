// Reglas con las que el simulador rechaza o acepta con errores un registro, como lo hace la
// agencia con códigos y descripciones propios de ella. Cada regla es una fila de una tabla; la
// primera que se cumple da el veredicto del registro.
#pragma once
#include <chrono>
#include <string>
#include <vector>

#include "TablaServicios.h"

typedef struct _xmlNode xmlNode;

namespace agencia {

enum class Veredicto { Correcto, AceptadoConErrores, Incorrecto };

struct ResultadoRegla {
  Veredicto veredicto = Veredicto::Correcto;
  std::string codigo;
  std::string descripcion;
};

// Lo que una regla mira de un registro.
struct ContextoRegla {
  Regimen regimen;
  Libro libro;
  const xmlNode* registro;  // el RegistroLR… de la petición
  std::chrono::system_clock::time_point ahora;
};

// Documentación de la tabla: código, veredicto, libros a los que se aplica y qué comprueba.
struct DescripcionRegla {
  std::string codigo;
  Veredicto veredicto;
  std::string descripcion;
  std::string comprueba;
};

// Aplica las reglas de alta a un registro; Correcto si ninguna se cumple.
ResultadoRegla AplicarReglasAlta(const ContextoRegla& contexto);
const std::vector<DescripcionRegla>& TablaReglas();

// Comprueba el carácter de control de un NIF español (DNI, NIE, CIF y NIF de letra K/L/M).
bool NifValido(const std::string& nif);

// NIF bien formados (carácter de control correcto) que la agencia no identifica: no están en su
// censo y el alta que los lleva como contraparte se rechaza (1117). Fijos y sólo estos; la
// demostración da uno a un cliente para que la agencia le rechace unas facturas.
const std::vector<std::string>& NifsNoIdentificados();
bool NifNoIdentificado(const std::string& nif);

// "dd-MM-yyyy" que es una fecha del calendario.
bool FechaValida(const std::string& fecha);

}  // namespace agencia
