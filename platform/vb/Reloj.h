// Reloj, espera y bombeo de eventos inyectados: el programa los pide aquí y las pruebas ponen uno
// falso que nunca espera.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "vb/Fecha.h"

namespace vb {

class Reloj {
public:
  virtual ~Reloj() = default;
  virtual Fecha Ahora() = 0;              // Now: fecha y hora local, al segundo
  virtual double Timer() = 0;             // segundos desde medianoche con fracción
  virtual void Dormir(int milisegundos) = 0;
  virtual void DoEvents() = 0;            // deja que la interfaz se repinte
};

class RelojSistema : public Reloj {
public:
  Fecha Ahora() override;
  double Timer() override;
  void Dormir(int milisegundos) override;
  void DoEvents() override;
  // La interfaz instala aquí su bombeo de eventos.
  std::function<void()> bombeo;
};

// Reloj de pruebas: la hora sólo avanza cuando se le pide (o al dormir).
class RelojFalso : public Reloj {
public:
  explicit RelojFalso(Fecha inicio = Fecha::Desde(2026, 1, 15, 10, 30, 0), int milisegundos = 0);
  Fecha Ahora() override;
  double Timer() override;
  void Dormir(int milisegundos) override;
  void DoEvents() override { ++eventos; }
  void Avanzar(int64_t milisegundos) { ms_ += milisegundos; }
  void Poner(Fecha f, int milisegundos = 0);
  int64_t dormidoMs = 0;
  int eventos = 0;

private:
  int64_t ms_;  // milisegundos desde el 30/12/1899
};

Reloj& ElReloj();
void EstablecerReloj(std::shared_ptr<Reloj> reloj);  // nullptr vuelve al del sistema

// Atajos con los nombres del original.
inline Fecha Now() { return ElReloj().Ahora(); }
inline Fecha Date() { return ElReloj().Ahora().SoloFecha(); }
inline double Timer() { return ElReloj().Timer(); }
inline void Sleep(int ms) { ElReloj().Dormir(ms); }
inline void DoEvents() { ElReloj().DoEvents(); }

}  // namespace vb
