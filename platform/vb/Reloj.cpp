// Reloj del sistema y reloj de pruebas.
#include "vb/Reloj.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>

namespace vb {

// Ahora reads the calendar time in whole seconds, so the result never carries milliseconds.
Fecha RelojSistema::Ahora() { return FechaLocal(std::time(nullptr)); }

double RelojSistema::Timer() {
  auto ahora = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(ahora);
  std::tm tm{};
  localtime_r(&t, &tm);
  // The milliseconds come from the same instant as t, so 10:30:05 plus 250 ms gives 37805.25.
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(ahora.time_since_epoch()).count() % 1000;
  return tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec + ms / 1000.0;
}

void RelojSistema::Dormir(int milisegundos) {
  if (milisegundos > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milisegundos));
}

void RelojSistema::DoEvents() {
  if (bombeo) bombeo();
}

RelojFalso::RelojFalso(Fecha inicio, int milisegundos) { Poner(inicio, milisegundos); }

void RelojFalso::Poner(Fecha f, int milisegundos) {
  // The serial day count is rounded to whole seconds and then the milliseconds are added; for
  // example, serial 1.5 gives 129600 s, which is 129600000 ms plus milisegundos.
  ms_ = static_cast<int64_t>(std::llround(f.Serial() * 86400.0)) * 1000 + milisegundos;
}

// The integer division drops the milliseconds first, so Ahora stays at whole seconds like the
// system clock.
Fecha RelojFalso::Ahora() { return Fecha(static_cast<double>(ms_ / 1000) / 86400.0); }

double RelojFalso::Timer() { return static_cast<double>(ms_ % 86400000) / 1000.0; }

void RelojFalso::Dormir(int milisegundos) {
  if (milisegundos > 0) {
    dormidoMs += milisegundos;
    ms_ += milisegundos;
  }
}

static std::shared_ptr<Reloj>& RelojActual() {
  // Built on first use, so ElReloj works even from other static initializers.
  static std::shared_ptr<Reloj> reloj = std::make_shared<RelojSistema>();
  return reloj;
}

Reloj& ElReloj() { return *RelojActual(); }

void EstablecerReloj(std::shared_ptr<Reloj> reloj) {
  // A null pointer installs a fresh RelojSistema, whose bombeo is empty until the interface sets
  // it again.
  RelojActual() = reloj ? std::move(reloj) : std::make_shared<RelojSistema>();
}

}  // namespace vb
