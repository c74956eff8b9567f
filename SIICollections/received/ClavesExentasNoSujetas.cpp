// Casos de la clave de operación T, TS, V, W, las exentas X0 a X8 y las no sujetas Y, Y2 e Y1 (las
// rectificativas S4 y S5 son las de sustitución de la clasificación).
#include <map>

#include "common/Programa.h"
#include "host/LibroIva.h"
#include "hosttable/HostTable.h"
#include "received/CasosClaveOperacion.h"
#include "vb/Texto.h"

namespace recibidas::casos {

namespace {

// Deja la fila como no sujeta con esa marca: columna 16 la marca, 17 y 18 vacías, cuota 0,00.
void LimpiarImportesFila(LineaRecibida& l, const char* marca) {
  Celda(l, 16, marca);
  Celda(l, 17, "");
  Celda(l, 18, "");
  Celda(l, 6, "0,00");
}

// Y, Y2 (marcas N2/N3, con la prueba del país) e Y1 (N1/N4).
void NoSujeta(LineaRecibida& l, int base, const char* marca, const char* marcaConCuota, bool mirarPais) {
  Paso(l, base + 1, [&] { Celda(l, 12, "F1"); });
  Paso(l, base + 2, [&] { LimpiarImportesFila(l, marca); });
  Paso(l, base + 3, [&] { ClasificarClavesRegimenD(l.FX1, l.fila, ArgumentosNormales(l)); });
  Paso(l, base + 4, [&] { Celda(l, 16, marca); });
  Paso(l, base + 5, [&] {
    // Una factura de varias líneas con cuota conserva la cuota de las sujetas.
    const long lineas = l.libro2 ? l.libro2->RecordCount() : 1;
    if (lineas > 1 && l.totales.cuota > 0) {
      Celda(l, 6, TextoImporte(l.totales.cuota + l.totales.cuotaReagyp));
      Celda(l, 16, marcaConCuota);
    }
  });
  // La lectura por colecciones deja el total de la factura también a la extranjera.
  if (!mirarPais || l.porColecciones) return;
  Paso(l, base + 6, [&] {
    const std::string pais = vb::Trim(CampoLibro(l.libro, libroiva::kGrupo, 0));
    if (!pais.empty() && pais != "ES" && MarcaTipoLinea(l) == "Y") Celda(l, 7, LeerCelda(l, 5));
  });
}

}  // namespace

void ClaveT(LineaRecibida& l) {
  Paso(l, 351, [&] { Celda(l, 14, "01"); });
  Paso(l, 352, [&] { Celda(l, 12, "F1"); });
  Paso(l, 353, [&] {
    AnotarIncidencia(l, kErrores,
                     "ERROR: REGISTRO CON CLAVE 'T' EXCLUSIVA DE EMITIDAS/COBRO POR TERCEROS EN RECIBIDAS, SE HA "
                     "CLASIFICADO COMO FACTURA NORMAL");
  });
}

void ClaveTS(LineaRecibida& l) {
  Paso(l, 361, [&] { Celda(l, 14, "15"); });
  Paso(l, 362, [&] { Celda(l, 12, "F1"); });
}

void AgenciaViajesV(LineaRecibida& l) {
  Programa& p = ElPrograma();
  const bool antes = p.EsAgenciaViajes;
  Paso(l, 381, [&] { Celda(l, 12, "F1"); });
  Paso(l, 382, [&] { p.EsAgenciaViajes = true; });
  Paso(l, 383, [&] {
    ArgumentosClavesRegimen a = ArgumentosNormales(l);
    a.RegAgenciaViajes = p.EsAgenciaViajes;
    ClasificadorA(l, a);
  });
  Paso(l, 384, [&] {
    if (!antes) p.EsAgenciaViajes = false;
  });
}

void OtroImpuestoW(LineaRecibida& l) {
  Paso(l, 391, [&] { Celda(l, 12, "F1"); });
  Paso(l, 392, [&] { ClasificarClavesRegimenC(l.FX1, l.fila, ArgumentosNormales(l)); });
}

void Exenta(LineaRecibida& l) {
  const Programa& p = ElPrograma();
  const std::string clave = vb::UCase(Clave(l));
  if (p.EsEmpresaIVA) {
    static const std::map<std::string, const char*> kCausasIVA = {{"X0", "E1"}, {"X1", "E2"}, {"X2", "E3"},
                                                                  {"X4", "E4"}, {"X5", "E5"}, {"X6", "E6"}};
    Paso(l, 401, [&] { Celda(l, 12, "F1"); });
    Paso(l, 402, [&] { ClasificadorA(l, ArgumentosNormales(l)); });
    Paso(l, 403, [&] {
      if (auto c = kCausasIVA.find(clave); c != kCausasIVA.end()) return Celda(l, 18, c->second);
      // X7 y X8 son exenciones propias del IGIC.
      if (clave == "X7") AnotarIncidencia(l, kGraves, "ERROR GRAVE: LA CLAVE X7 ES EXCLUSIVA AL RÉGIMEN DE IGIC");
      else if (clave == "X8")
        AnotarIncidencia(l, kGraves, "ERROR GRAVVE: LA CLAVE X8 ES EXCLUSIVA AL RÉGIMEN DE IGIC");
      else return;
      if (p.ModoAutomatico) Celda(l, 29, "ERROR");
    });
    return;
  }
  static const std::map<std::string, const char*> kCausasIGIC = {{"X0", "E1"}, {"X1", "E2"}, {"X2", "E3"},
                                                                 {"X4", "E4"}, {"X5", "E5"}, {"X6", "E8"},
                                                                 {"X7", "E6"}, {"X8", "E7"}};
  Paso(l, 404, [&] { Celda(l, 12, "F1"); });
  Paso(l, 405, [&] { Celda(l, 6, "0,00"); });
  Paso(l, 406, [&] { Celda(l, 17, ""); });
  Paso(l, 407, [&] { ClasificadorA(l, ArgumentosNormales(l)); });
  Paso(l, 408, [&] {
    if (auto c = kCausasIGIC.find(clave); c != kCausasIGIC.end()) Celda(l, 18, c->second);
  });
  Paso(l, 409, [&] {
    if (clave != "X5") return;
    Celda(l, 14, "01");
    Celda(l, 33, "17");
    Celda(l, 34, "");
  });
}

void NoSujetaN2(LineaRecibida& l) { NoSujeta(l, 410, "N2", "N3", true); }

void NoSujetaN1(LineaRecibida& l) { NoSujeta(l, 420, "N1", "N4", false); }

}  // namespace recibidas::casos
