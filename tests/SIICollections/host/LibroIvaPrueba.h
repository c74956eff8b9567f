// Libros de IVA/IGIC pequeños para las pruebas de los lectores: cada línea con valores por
// omisión razonables (una emitida "R" de marzo de 2026) que cada caso cambia campo a campo.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/LibroIva.h"
#include "hosttable/HostTable.h"
#include "vb/Variant.h"

namespace prueba {

using CampoSub = std::pair<int16_t, int16_t>;

struct LineaIva {
  std::map<CampoSub, vb::Variant> campos;
  LineaIva& Con(int16_t campo, vb::Variant valor) { return Con(campo, 0, std::move(valor)); }
  LineaIva& Con(int16_t campo, int16_t sub, vb::Variant valor) {
    campos[{campo, sub}] = std::move(valor);
    return *this;
  }
};

// Emitida "R" del 10/03/26: serie A, número extendido dado, asiento 10, base 100 al 21 %.
inline LineaIva Emitida(const std::string& extendida, const std::string& nif = "B11111111") {
  using namespace libroiva;
  LineaIva l;
  l.Con(kCliente, "43000001").Con(kNombre, "Cliente Uno").Con(kNif, nif).Con(kFactura, "A" + extendida)
      .Con(kBase, 100.0).Con(kTipoImpuesto, "03").Con(kAsiento, "10").Con(kLetra, "R")
      .Con(kFechaFactura, "10/03/26").Con(kOrden, "2").Con(kPorcentaje, 21.0).Con(kTotal, 121.0)
      .Con(kCuota, 21.0).Con(kGrupo, kFechaGrabacion, "10/03/26").Con(kFechaContable, "10/03/26")
      .Con(kSerie, "A").Con(kFacturaExtendida, extendida);
  return l;
}

inline void EscribirLibroIva(const std::string& ruta, const std::vector<LineaIva>& lineas) {
  hosttable::HostTable::Crear(ruta, hosttable::TipoTabla::Iva01);
  hosttable::HostTable t;
  t.Open(ruta);
  for (const LineaIva& l : lineas) {
    t.AddNew();
    for (const auto& [clave, valor] : l.campos) t.SetField(clave.first, clave.second, valor);
    t.Update();
  }
  t.Close();
}

// Las líneas del libro en el orden en que se escribieron: el valor de un campo de cada una.
inline std::vector<std::string> ColumnaLibro(const std::string& ruta, int16_t campo, int16_t sub = 0) {
  hosttable::HostTable t;
  t.Open(ruta);
  t.MoveFirst();
  std::vector<std::string> r;
  for (; !t.Eof(); t.MoveNext()) r.push_back(t.Field(campo, sub).ComoTexto());
  t.Close();
  return r;
}

}  // namespace prueba
