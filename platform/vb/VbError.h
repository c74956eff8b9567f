// Errores al modo del programa original: número, descripción y origen, el error "en tratamiento"
// (Err) y el ejecutor de pasos numerados con el que un procedimiento informa y sigue.
#pragma once
#include <functional>
#include <stdexcept>
#include <string>

namespace vb {

// Números de error de tiempo de ejecución que usa el código.
enum : long {
  errLlamadaNoValida = 5,
  errDesbordamiento = 6,
  errSubindice = 9,
  errDivisionPorCero = 11,
  errTipos = 13,
  errNombreFichero = 52,
  errFicheroNoEncontrado = 53,
  errES = 57,
  errFicheroExiste = 58,
  errPermisoDenegado = 70,
  errAccesoRuta = 75,
  errRutaNoEncontrada = 76,
  errObjetoNoEstablecido = 91,
  errMiembroInexistente = 438,
  errClaveRepetida = 457,
};

// Descripción en español de un número de error del tiempo de ejecución ("" si no se conoce).
std::string DescripcionError(long numero);

class VbError : public std::runtime_error {
public:
  VbError(long numero, std::string descripcion = {}, std::string origen = {});
  long Numero() const { return numero_; }
  const std::string& Descripcion() const { return descripcion_; }
  const std::string& Origen() const { return origen_; }

private:
  long numero_;
  std::string descripcion_;  // nunca vacía: se completa con la del número
  std::string origen_;
};

// Origen de los errores que no dicen el suyo: "VelmorixSII", o el nombre de la librería que los
// lanza (la librería lo fija al cargarse).
void EstablecerOrigenPorDefecto(std::string origen);

[[noreturn]] void Raise(long numero, std::string descripcion = {}, std::string origen = {});

// El error en tratamiento (el objeto Err): lo fija el ejecutor de pasos al atrapar un error y lo
// leen los manejadores (por ejemplo el registro estructurado de errores).
struct ErrObjeto {
  long Number = 0;
  std::string Description;
  std::string Source;
  void Clear() { *this = ErrObjeto{}; }
  void Desde(const VbError& e);
};
ErrObjeto& Err();

// Ejecutor de pasos numerados: cada paso se ejecuta; si lanza un error, éste queda en Err(), se
// llama al manejador con el número del paso y se sigue con el paso siguiente.
//   PasoAPaso paso([&](int linea) { informar(linea); });
//   paso(10, [&] { ... });
//   paso(20, [&] { ... });
// Un error que no es VbError (std::exception) se trata como error 5 con su texto; no se ocultan
// errores: el manejador siempre recibe el paso que falló.
class PasoAPaso {
public:
  using Manejador = std::function<void(int linea)>;
  explicit PasoAPaso(Manejador manejador) : manejador_(std::move(manejador)) {}
  // Devuelve false si el paso falló.
  bool operator()(int linea, const std::function<void()>& paso);
  int UltimoFallo() const { return ultimoFallo_; }

private:
  Manejador manejador_;
  int ultimoFallo_ = 0;
};

}  // namespace vb
