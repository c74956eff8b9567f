// Disposición de la rejilla de cobros en metálico (ver la cabecera).
#include "otherbooks/RejillaCobrosMetalico.h"

#include <array>
#include <cmath>

#include "mainwindow/FrmSII.h"
#include "otherbooks/CobroMetalico.h"
#include "vb/Formato.h"

namespace cobrosmetalico {

namespace {

using ventana::Alineacion;

struct Columna {
  const char* titulo;
  Alineacion alineacion;
  double pendientes, historico;  // fracción del ancho de la ventana
};

constexpr std::array<Columna, 10> kColumnas = {{
    {"Ejercicio", Alineacion::Centro, 0.05, 0.05},
    {"Periodo", Alineacion::Centro, 0.05, 0.05},
    {"Cuenta", Alineacion::Izquierda, 0.078, 0.078},
    {"Nombre/Razón", Alineacion::Izquierda, 0.34, 0.15},
    {"NIF", Alineacion::Izquierda, 0.08, 0.08},
    {"Pais", Alineacion::Centro, 0.05, 0.05},
    {"ID Tipo", Alineacion::Centro, 0.05, 0.05},
    {"ID", Alineacion::Izquierda, 0.15, 0.15},
    {"Importe Total", Alineacion::Derecha, 0.11, 0.11},
    {"Historico", Alineacion::Izquierda, 0, 0.34},
}};

// Un error de la disposición la deja a medias, sin aviso: lo hecho se queda.
void Disponer(ventana::FrmSII& v, bool historico) {
  try {
    ventana::Rejilla& g = v.FX1;
    const int n = historico ? 10 : 9;
    g.Cols(n);
    for (int c = 0; c < n; ++c) g.TextMatrix(0, c, kColumnas[static_cast<size_t>(c)].titulo);
    for (int c = 0; c < n; ++c) g.ColAlignment(c, kColumnas[static_cast<size_t>(c)].alineacion);
    for (int c = 0; c < n; ++c) {
      const Columna& k = kColumnas[static_cast<size_t>(c)];
      g.ColWidth(c, static_cast<int>(std::lround(v.anchoVentana * (historico ? k.historico : k.pendientes))));
    }
  } catch (const std::exception&) {
  }
}

}  // namespace

void ConfigurarGridCobrosMetalico(ventana::FrmSII& v) { Disponer(v, false); }

void ConfigurarGridHistoricoCobrosMetalico(ventana::FrmSII& v) { Disponer(v, true); }

void PintarGridCobrosMetalico(ventana::FrmSII& v) {
  // Color de la fila por nivel (valor de la rejilla: rojo en el byte bajo); otro nivel no la toca.
  static constexpr std::array<uint32_t, 4> kColores = {0xFFFFFF, 0x00FFFF, 0x0080FF, 0x0000FF};
  ventana::Rejilla& g = v.FX1;
  vb::Collection& c = ColeccionCobrosMetalico();
  for (long n = 1; n <= c.Count(); ++n) {
    const COBROENMETALICOCOL& r = CobroEn(n);
    const int fila = static_cast<int>(n);
    const std::array<std::string, 9> celdas = {
        r.OM01PeriodoLiquidacionEjercicio, r.OM02PeriodoLiquidacionPeriodo, r.OM13CuentaContable,
        r.OM03ContraparteNombreRazon,      r.OM05ContraparteNombreNIF,      r.OM06ContraparteIDOtroCodigoPais,
        r.OM07ContraparteIDOtroIDType,     r.OM08ContraparteIDOtroID,       vb::NumeroATexto(r.OM09ImporteTotal)};
    for (int col = 0; col < 9; ++col) g.TextMatrix(fila, col, celdas[static_cast<size_t>(col)]);
    if (r.OM00EstadoRegistro < 0 || r.OM00EstadoRegistro > 3) continue;
    g.Row = fila;
    for (int col = 0; col < 9; ++col) {
      g.Col = col;
      g.CellBackColor(fila, col, kColores[static_cast<size_t>(r.OM00EstadoRegistro)]);
    }
  }
}

}  // namespace cobrosmetalico
