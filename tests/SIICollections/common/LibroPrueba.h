// Libros de IVA/IGIC pequeños para las pruebas de los servicios comunes: cada línea con los
// campos que leen las búsquedas de facturas y la prueba de cuenta de contado.
#pragma once
#include <string>
#include <vector>

#include "hosttable/HostTable.h"

namespace prueba {

struct LineaLibro {
  std::string cuenta;          // 1 CLIENTE/PROVEEDOR
  std::string nif;             // 3 N.I.F.
  std::string factura;         // 5 FACTURA No.
  double base = 0;             // 6
  std::string fecha;           // 11 FECHA FACTURA
  double tipo = 0;             // 13 %IVA/IGIC
  double cuota = 0;            // 17
  double cuotaRecargo = 0;     // 18
  std::string asiento;         // 8 ASIENTO (DOC) CONTABLE
  std::string letra = "R";     // 10 S/R/T/C
  std::string extendida;       // 36 FACTURA EXTEND
};

// Crea el libro (que no debe existir) con esas líneas.
inline void EscribirLibro(const std::string& ruta, const std::vector<LineaLibro>& lineas) {
  hosttable::HostTable::Crear(ruta, hosttable::TipoTabla::Iva01);
  hosttable::HostTable t;
  t.Open(ruta);
  for (const LineaLibro& l : lineas) {
    t.AddNew();
    t.SetField(1, 0, l.cuenta);
    t.SetField(3, 0, l.nif);
    t.SetField(5, 0, l.factura);
    t.SetField(6, 0, l.base);
    t.SetField(8, 0, l.asiento);
    t.SetField(10, 0, l.letra);
    t.SetField(11, 0, l.fecha);
    t.SetField(13, 0, l.tipo);
    t.SetField(17, 0, l.cuota);
    t.SetField(18, 0, l.cuotaRecargo);
    t.SetField(36, 0, l.extendida);
    t.Update();
  }
  t.Close();
}

}  // namespace prueba
