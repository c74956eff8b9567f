// Casos de la clave de operación M, N, ND, O, OT, Q, R y S, y el de la clave normal que también
// toman U y toda clave sin caso propio.
#include "common/Programa.h"
#include "received/CasosClaveOperacion.h"

namespace recibidas::casos {

// Steps 201 to 203 go through Paso in order. The regime key in column 14 is written directly as
// "01" and no classifier runs. The warning is recorded after column 12 already holds "F1".
void ClaveM(LineaRecibida& l) {
  Paso(l, 201, [&] { Celda(l, 14, "01"); });
  Paso(l, 202, [&] { Celda(l, 12, "F1"); });
  Paso(l, 203, [&] {
    AnotarIncidencia(l, kAvisos,
                     "AVISO: REGISTRO CON CLAVE 'M' EXCLUSIVA DE EMITIDAS/COBRO POR TERCEROS EN RECIBIDAS");
  });
}

void ClaveNormal(LineaRecibida& l) {
  Paso(l, 211, [&] { Celda(l, 12, "F1"); });
  Paso(l, 212, [&] { ClasificadorA(l, ArgumentosNormales(l)); });
}

void NoDeducible(LineaRecibida& l) {
  Paso(l, 221, [&] { Celda(l, 12, "F1"); });
  // The non-deductible total is written to column 35, as text from TextoImporte, before the
  // classifier runs.
  Paso(l, 222, [&] { Celda(l, 35, TextoImporte(l.totales.noDeducible)); });
  Paso(l, 223, [&] { ClasificadorA(l, ArgumentosNormales(l)); });
}

void ClaveO(LineaRecibida& l) {
  Paso(l, 231, [&] { Celda(l, 12, "F3"); });
  Paso(l, 232, [&] { ClasificadorA(l, ArgumentosNormales(l)); });
}

void ClaveOT(LineaRecibida& l) {
  Paso(l, 241, [&] { Celda(l, 12, "F1"); });
  Paso(l, 242, [&] { ClasificadorA(l, ArgumentosNormales(l)); });
  Paso(l, 243, [&] {
    AnotarIncidencia(l, kErrores,
                     "ERROR: LA CLAVE OT ES EXCLUSIVA DE EMITIDAS, SE HA CLASIFICADO COMO RECIBIDA NORMAL", false);
  });
}

void ArteAntiguedades(LineaRecibida& l) {
  Programa& p = ElPrograma();
  // Keeps the flag's value from before this case. Step 264 then turns it off only if it was off on
  // entry, so a flag that was already on stays on.
  const bool antes = p.EsArteAntiguedades;
  Paso(l, 261, [&] { p.EsArteAntiguedades = true; });
  Paso(l, 262, [&] { Celda(l, 12, "F1"); });
  Paso(l, 263, [&] {
    ArgumentosClavesRegimen a = ArgumentosNormales(l);
    // Step 261 has just set this flag, so the general classifier sees arte y antigüedades. Without
    // criterio de caja it writes "03". With RegCriterioCaja it writes "07" and then "03" in column
    // 33.
    a.RegArteAntiguedades = p.EsArteAntiguedades;
    ClasificadorA(l, a);
  });
  Paso(l, 264, [&] {
    if (!antes) p.EsArteAntiguedades = false;
  });
}

void Arrendamiento(LineaRecibida& l) {
  // The arrendamiento classifier runs before column 12 is written, and its table always ends with
  // "12" in some key column.
  Paso(l, 271, [&] { ClasificarClavesRegimenB(l.FX1, l.fila, ArgumentosNormales(l)); });
  Paso(l, 272, [&] { Celda(l, 12, "F1"); });
}

}  // namespace recibidas::casos
