// vxsii-demo: crea una instalación de demostración del anfitrión.
//   vxsii-demo [--home CARPETA] [--lines N] [--year AAAA] [--seed N] [--force]
// Por omisión la carpeta es VELMORIX_HOME (o ~/.velmorix) y el ejercicio el año en curso.
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "InstalacionDemo.h"
#include "host/Instalacion.h"
#include "vb/VbError.h"

namespace {

// Goes to stderr. Every caller then ends main with exit code 2.
void Uso() {
  std::fprintf(stderr,
               "Uso: vxsii-demo [--home CARPETA] [--lines N] [--year AAAA] [--seed N] [--force]\n"
               "  --home   carpeta de la instalación (por omisión VELMORIX_HOME o ~/.velmorix)\n"
               "  --lines  el libro de la empresa 01 tendrá exactamente N líneas (bancos de medida)\n"
               "  --year   ejercicio de las empresas (por omisión el año en curso)\n"
               "  --seed   semilla de los datos (los mismos datos para la misma semilla)\n"
               "  --force  rehace la instalación aunque ya exista\n");
}

// Accepts only whole base-10 text. "" fails on !*texto and "12a" fails because fin stops at 'a'. A
// value outside [desde, hasta] also fails, and valor is written only on success.
bool Numero(const char* texto, long long desde, long long hasta, long long& valor) {
  char* fin = nullptr;
  long long v = std::strtoll(texto, &fin, 10);
  if (!*texto || *fin || v < desde || v > hasta) return false;
  valor = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Todo lo que crea es sólo del usuario (carpetas 0700, ficheros 0600).
  ::umask(077);
  demo::OpcionesDemo o;
  try {
    // This is only the default. If Carpeta throws, home stays empty and the check after the loop
    // reports it, unless --home supplied a folder.
    o.home = instalacion::Carpeta();
  } catch (const vb::VbError&) {
    // Sin VELMORIX_HOME ni HOME hace falta --home.
  }
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Checking for a following argument before any argv[++i] keeps the read inside argv. "--year"
    // as the last word prints usage and exits with 2.
    bool conValor = a == "--home" || a == "--lines" || a == "--year" || a == "--seed";
    if (conValor && i + 1 >= argc) {
      Uso();
      return 2;
    }
    long long v = 0;
    if (a == "--home") {
      o.home = argv[++i];
    } else if (a == "--lines") {
      // The comma expression prints usage and then returns 2.
      if (!Numero(argv[++i], 1, 50'000'000, v)) return Uso(), 2;
      o.lineas = static_cast<long>(v);
    } else if (a == "--year") {
      if (!Numero(argv[++i], 2001, 2099, v)) return Uso(), 2;
      o.anio = static_cast<int>(v);
    } else if (a == "--seed") {
      // The lower bound of 0 keeps the value non-negative, so the cast to uint64_t does not change
      // it.
      if (!Numero(argv[++i], 0, INT64_MAX, v)) return Uso(), 2;
      o.semilla = static_cast<uint64_t>(v);
    } else if (a == "--force") {
      o.forzar = true;
    } else {
      Uso();
      return 2;
    }
  }
  // This catches both a failed instalacion::Carpeta() and an explicit --home "".
  if (o.home.empty()) {
    std::fprintf(stderr, "vxsii-demo: no se sabe dónde crear la instalación (defina VELMORIX_HOME o HOME, o use --home)\n");
    return 2;
  }
  try {
    // steady_clock is monotonic, so the reported seconds are not affected by changes to the wall
    // clock during the build.
    auto inicio = std::chrono::steady_clock::now();
    demo::ResultadoDemo r = demo::CrearInstalacion(o);
    double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    std::printf("Instalación de demostración creada en %s (%.1f s)\n", o.home.c_str(), segundos);
    std::printf("  empresa de IVA:      %s (NIF %s), %ld líneas en el libro, %ld apuntes\n", r.empresaIva.c_str(),
                r.nifIva.c_str(), r.lineasLibro, r.apuntesDiario);
    std::printf("  ejercicio anterior:  %s\n", r.empresaAnterior.c_str());
    std::printf("  empresa de IGIC:     %s (NIF %s)\n", r.empresaIgic.c_str(), r.nifIgic.c_str());
    std::printf("  criterio de caja:    %s (NIF %s)\n", r.empresaCaja.c_str(), r.nifCaja.c_str());
    return 0;
  } catch (const vb::VbError& e) {
    std::fprintf(stderr, "vxsii-demo: error %ld: %s\n", e.Numero(), e.Descripcion().c_str());
    return 1;
  }
}
