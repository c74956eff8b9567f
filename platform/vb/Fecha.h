// Fecha de automatización: días desde el 30/12/1899 con la hora como fracción; 0 es "sin fecha".
#pragma once
#include <compare>
#include <ctime>
#include <string>

namespace vb {

class Fecha {
public:
  Fecha() = default;
  explicit Fecha(double serial) : serial_(serial) {}

  // DateSerial + TimeSerial, con el desbordamiento normalizado (mes 13, día 0…); años de dos
  // cifras: 0-29 -> 20xx, 30-99 -> 19xx.
  static Fecha Desde(int anio, int mes, int dia, int hora = 0, int minuto = 0, int segundo = 0);
  static bool EsFechaValida(int anio, int mes, int dia);
  static int DiasDelMes(int anio, int mes);

  double Serial() const { return serial_; }
  bool EsCero() const { return serial_ == 0.0; }

  int Anio() const;
  int Mes() const;
  int Dia() const;
  int Hora() const;
  int Minuto() const;
  int Segundo() const;
  int DiaSemana() const;  // 1 domingo … 7 sábado
  int DiaDelAnio() const;
  Fecha SoloFecha() const;
  double SoloHora() const;  // fracción del día

  auto operator<=>(const Fecha& o) const { return serial_ <=> o.serial_; }
  bool operator==(const Fecha& o) const { return serial_ == o.serial_; }

private:
  struct Partes {
    int anio, mes, dia, hora, minuto, segundo;
  };
  Partes Descomponer() const;
  double serial_ = 0.0;
};

// Hora local de un instante del sistema, al segundo.
Fecha FechaLocal(std::time_t instante);
// Instante del sistema de una fecha y hora locales (mktime: la hora de verano la decide el sistema).
std::time_t InstanteLocal(Fecha fecha);

// DateAdd con los intervalos "yyyy", "q", "m", "y", "d", "w", "ww", "h", "n", "s".
Fecha DateAdd(const std::string& intervalo, double numero, Fecha f);
// DateDiff con "d", "m", "yyyy", "h", "n", "s", "ww" (semanas de 7 días).
long DateDiff(const std::string& intervalo, Fecha desde, Fecha hasta);

}  // namespace vb
