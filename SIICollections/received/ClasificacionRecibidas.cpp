// Desglose de la fila según la marca y la clase del tipo (ver ClasificacionRecibidas.h).
#include "received/ClasificacionRecibidas.h"

#include "common/Programa.h"
#include "common/TiposImpuesto.h"
#include "host/LibroIva.h"
#include "received/ImportesRecibida.h"
#include "vb/Texto.h"

namespace recibidas {

using namespace libroiva;

namespace {

// Causas de exención por código: IGIC e IVA. X3 no tiene; X7 y X8 no existen en IVA.
struct Exencion {
  const char* codigo;
  const char* igic;
  const char* iva;
};
constexpr Exencion kExenciones[] = {
    {"X0", "E1", "E1"}, {"X1", "E2", "E2"}, {"X2", "E3", "E3"}, {"X4", "E4", "E4"},
    {"X5", "E5", "E5"}, {"X6", "E8", "E6"}, {"X7", "E6", nullptr}, {"X8", "E7", nullptr},
};

struct AtributosTipo {
  std::string marca, clase;  // recortadas, tal como se guardan
};

AtributosTipo Atributos(LecturaRecibidas& l) {
  Programa& p = ElPrograma();
  const long i = IndiceTipoImpuesto(l.Campo(kTipoImpuesto));
  return {vb::Trim(p.TablaMarcasTipo(i)), vb::Trim(p.TablaClasesTipo(i))};
}

std::string Mayus(const std::string& s, long n) { return vb::UCase(vb::Left(s, n)); }

void Vaciar161718(LecturaRecibidas& l) {
  l.Celda(16, "");
  l.Celda(17, "");
  l.Celda(18, "");
}

// X5: clave de régimen 01 con la adicional 17.
void ClavesX5(LecturaRecibidas& l) {
  if (l.Celda(14) == "01") {
    l.Celda(33, "17");
  } else {
    l.Celda(14, "01");
    l.Celda(33, "17");
    l.Celda(34, "");
  }
}

// No sujeta: la fila con el código "a"; con varias líneas y cuota positiva, la cuota y "b".
void NoSujeta(LecturaRecibidas& l, const char* a, const char* b) {
  LimpiarImportesFila(l, a);
  if (l.lineasFactura > 1 && l.importes.cuota > 0) {
    l.Celda(6, TextoImporte(l.importes.cuota + l.importes.cuotaReagyp));
    l.Celda(16, b);
  }
}

void ExencionIgic(LecturaRecibidas& l, const std::string& codigo) {
  l.Celda(18, CausaExencion(codigo, true));
  if (codigo == "X5") ClavesX5(l);
}

// Exención de una empresa de IVA: X7 y X8 son sólo de IGIC.
void ExencionIva(LecturaRecibidas& l, const std::string& codigo) {
  Programa& p = ElPrograma();
  if (codigo == "X7" || codigo == "X8") {
    l.AnotarMayusculas(kGraves, "ERROR GRAVE: LA CLAVE " + codigo + " ES EXCLUSIVA AL RÉGIMEN DE IGIC");
    if (p.ModoAutomatico) l.Celda(29, "ERROR");
    return;
  }
  const std::string causa = CausaExencion(codigo, false);
  if (!causa.empty()) l.Celda(18, causa);
  if (codigo == "X5" && !p.EsEmpresaIVA) ClavesX5(l);
}

using ReglaExencion = void (*)(LecturaRecibidas&, const std::string&);

// Las reglas de la marca ND y de las clases Y que las dos variantes prueban en su primera pasada,
// tras las suyas propias. false si ninguna vale.
bool NoDeducibleONoSujeta(LecturaRecibidas& l, const AtributosTipo& a) {
  if (vb::UCase(a.marca) == "ND") l.Celda(35, TextoImporte(l.importes.noDeducible));
  else if (Mayus(a.clase, 2) == "Y1") NoSujeta(l, "N1", "N4");
  else if (Mayus(a.clase, 1) == "Y") NoSujeta(l, "N2", "N3");
  else return false;
  return true;
}

// Segunda pasada, por la clase sola: X (cuota a cero y causa), ND, Y1, Y.
void PasadaClase(LecturaRecibidas& l, const AtributosTipo& a, ReglaExencion exencion) {
  if (Mayus(a.clase, 1) == "X") {
    Vaciar161718(l);
    l.Celda(6, "0,00");
    exencion(l, vb::UCase(a.clase));
  } else if (vb::UCase(a.clase) == "ND") {
    l.Celda(35, TextoImporte(l.importes.noDeducible));
  } else if (Mayus(a.clase, 2) == "Y1") {
    NoSujeta(l, "N1", "N4");
  } else if (Mayus(a.clase, 1) == "Y") {
    NoSujeta(l, "N2", "N3");
  }
}

}  // namespace

std::string CausaExencion(const std::string& codigo, bool igic) {
  for (const Exencion& e : kExenciones)
    if (codigo == e.codigo) return (igic ? e.igic : e.iva) ? (igic ? e.igic : e.iva) : "";
  return "";
}

void ClasificacionTipoIgic(LecturaRecibidas& l) {
  // 1. Línea del otro impuesto.
  if (vb::InStr("SGV", l.Campo(kLetra)) > 0 && !l.Campo(kLetra).empty()) {
    l.Celda(16, "N2");
    l.Celda(17, "");
    l.Celda(18, "");
    return;
  }
  const AtributosTipo a = Atributos(l);
  // 2. Primera pasada, por la marca (las dos de Y miran la clase).
  if (a.marca == "E" || a.marca == "EI") {
    l.Celda(16, "");
    l.Celda(17, "");
    l.Celda(18, "E2");
  } else if (a.marca == "P") {
    l.Anotar(kAvisos, "AVISO: LA CLAVE P ES EXCLUSIVA DEL RÉGIMEN DE IVA, SE CONSIDERARÁ COMO NORMAL");
    l.Celda(12, "F1");
    Vaciar161718(l);
  } else if (Mayus(a.marca, 1) == "X") {
    LimpiarImportesFila(l, "");
    ExencionIgic(l, vb::UCase(a.marca));
  } else if (!NoDeducibleONoSujeta(l, a)) {
    l.Celda(16, "");
    if (l.Celda(17) != "S3") l.Celda(17, "S1");
    l.Celda(18, "");
  }
  // 3. Segunda pasada, por la clase.
  PasadaClase(l, a, ExencionIgic);
}

void MarcasLineaIva(LecturaRecibidas& l) {
  Programa& p = ElPrograma();
  // 1. Línea del otro impuesto (una letra vacía también cuenta).
  // La lectura por colecciones pone siempre N2.
  if (vb::InStr("TLX", l.Campo(kLetra)) > 0) {
    const bool n3 = p.RegimenSeleccionado == 2 && l.variante == LecturaRecibidas::Variante::Rejilla;
    l.Celda(16, n3 ? "N3" : "N2");
    l.Celda(17, "");
    l.Celda(18, "");
    return;
  }
  const AtributosTipo a = Atributos(l);
  // 2. Primera cadena: marca y clase.
  if (a.marca == "E") {
    l.Celda(16, "");
    l.Celda(17, "");
    l.Celda(18, "E2");
  } else if (a.marca == "P") {
    l.Celda(14, "09");
    l.Celda(16, "");
    l.Celda(17, "");
    l.Celda(18, "E5");
  } else if (Mayus(a.marca, 1) == "X") {
    Vaciar161718(l);
    ExencionIva(l, vb::UCase(a.marca));
  } else if (!NoDeducibleONoSujeta(l, a)) {
    l.Celda(16, "");
    l.Celda(17, "S1");
    l.Celda(18, "");
  }
  // 3. Segunda cadena: sólo la clase.
  PasadaClase(l, a, ExencionIva);
}

}  // namespace recibidas
