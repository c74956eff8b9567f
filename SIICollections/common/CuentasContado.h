// Prueba de cuenta de contado: si la cuenta de la contraparte de una línea del libro es una de
// las cuentas de venta al contado de la empresa (listas de prefijos de clientes y proveedores
// de la cabecera del fichero de la empresa, CuentasContadoClientes y CuentasContadoProveedores).
#pragma once
#include <string>
#include <vector>

namespace hosttable {
class HostTable;
}

// Lo que la prueba necesita del libro de IVA/IGIC abierto por quien llama: la letra (campo 10,
// S/R/T/C…) de cada línea de esa cuenta, NIF y asiento, en el orden del libro y tal como se lee.
// La selección toma los tres valores literalmente (nunca como texto de un filtro).
class LineasCuentaLibro {
public:
  virtual ~LineasCuentaLibro() = default;
  virtual std::vector<std::string> LetrasDeLineas(const std::string& cuenta, const std::string& nif,
                                                  const std::string& asiento) = 0;
};

// El libro de IVA/IGIC abierto por quien llama: selecciona por "CLIENTE/PROVEEDOR", "N.I.F." y
// "ASIENTO (DOC) CONTABLE" con los valores tomados literalmente y lee el campo 10 (S/R/T/C) de
// cada línea. Cambia la selección y la posición del libro.
class LibroCuentaContado : public LineasCuentaLibro {
public:
  explicit LibroCuentaContado(hosttable::HostTable& libro) : libro_(libro) {}
  std::vector<std::string> LetrasDeLineas(const std::string& cuenta, const std::string& nif,
                                          const std::string& asiento) override;

private:
  hosttable::HostTable& libro_;
};

// true si alguna línea de la cuenta, NIF y asiento (todos recortados) cuya letra aparece en
// "letras" tiene la cuenta en la lista de contado (la de proveedores si "letras" es "S", "T",
// "G" o "L"; la de clientes si no). Un error se avisa (salvo en desatendido) y se sigue.
bool EsCuentaContado(LineasCuentaLibro& libro, const std::string& cuenta, const std::string& nif,
                     const std::string& asiento, const std::string& letras);
// Lo mismo sobre el libro abierto (LibroCuentaContado).
bool EsCuentaContado(hosttable::HostTable& libro, const std::string& cuenta, const std::string& nif,
                     const std::string& asiento, const std::string& letras);

// La cuenta empieza por alguno de los prefijos de la lista (separados por comas): el valor
// numérico de sus primeros caracteres, tantos como tiene el prefijo, es el del prefijo (43 vale
// para 430). Un prefijo vacío, como el que deja una coma final, no vale para ninguna cuenta.
bool CuentaEnListaContado(const std::string& lista, const std::string& cuenta);
