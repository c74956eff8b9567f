// Fila de la rejilla de una factura de los libros del criterio de caja: identificación, importes de
// todas sus líneas, clave de operación y medio de cobro o pago, y el ID SII que enlaza sus líneas
// del libro con su registro de estado.
#include <array>

#include "host/LibroIva.h"
#include "mainwindow/FrmSII.h"
#include "otherbooks/LectorCriterioCaja.h"
#include "otherbooks/LibroRejilla.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace otroslibros {

namespace {

struct MedioCobro {
  const char* letra;
  const char* codigo;
};
// Campo 27, con mayúsculas y minúsculas exactas.
constexpr std::array<MedioCobro, 5> kMedios = {{{"C", "01"}, {"T", "02"}, {"N", "03"}, {"O", "04"}, {"D", "05"}}};

constexpr const char* kSinDatosCaja =
    "REGISTRO EN EL LIBRO DE CRITERIO DE CAJA SIN ASIGNAR DATOS NECESARIOS, AEAT DENEGARÁ EL REGISTRO";

}  // namespace

std::string FilaCriterioCaja(ventana::FrmSII& v, int32_t fila, hosttable::HostTable& l, hosttable::HostTable& libro2,
                             const libroiva::FacturaReunida& factura, const std::string& idSii, bool pagos,
                             const ContraparteFila& contraparte, std::string& incidencias, vb::PasoAPaso& paso) {
  auto celda = [&](int col, const std::string& texto) { paso(1000 + col, [&] { v.FX1.TextMatrix(fila, col, texto); }); };
  const std::string cuenta = CampoRecortado(l, libroiva::kCliente);
  const std::string nif = CampoRecortado(l, libroiva::kNif);
  const std::string asiento = CampoRecortado(l, libroiva::kAsiento);
  const std::string numero = CampoRecortado(l, libroiva::kFactura);
  const std::string fechaContable = CampoRecortado(l, libroiva::kFechaContable);

  // 1. Identificación.
  celda(kColNif, nif);
  celda(kColFechaAsiento, fechaContable);
  celda(kColNombre, CampoRecortado(l, libroiva::kNombre));
  celda(kColFechaOperacion, CampoRecortado(l, libroiva::kFechaFactura));
  // 2. Importes de la factura: los de sus líneas (las de su identidad en el asiento del cobro o
  // pago), nunca los de otra factura del asiento.
  Importes imp;
  paso(1100, [&] { imp = SumarImportes(libro2, factura); });
  celda(kColBase, FormatoImporte(imp.base));
  celda(kColCuota, FormatoImporte(imp.cuota));
  celda(kColTotal, FormatoImporte(imp.total));
  // 3. Número, serie, comunicación y periodo.
  // El número con que se presentó la factura del cobro o pago (la agencia la identifica por él): el
  // de emitidas en los cobros, el de recibidas en los pagos.
  celda(kColFactura, NumeroPresentado(l));
  celda(kColSerie, CampoRecortado(l, libroiva::kSerie));
  celda(kColComunicacion, vb::Left(v.cbcomunicacion.texto, 2));
  paso(1111, [&] { v.FX1.TextMatrix(fila, kColPeriodo, vb::FormatoNumero(vb::CDate(vb::Variant(fechaContable)).Mes(), "00")); });
  if (pagos) paso(1112, [&] {
    // Un pago de un mes anterior registrado desde el día 15 se declara en el mes en curso.
    const vb::Fecha hoy = vb::Date();
    if (hoy.Mes() > vb::Val(v.FX1.TextMatrix(fila, kColPeriodo)) && hoy.Dia() >= 15) {
      celda(0, vb::FormatoNumero(hoy.Mes(), "00"));
      celda(kColPeriodo, vb::FormatoNumero(hoy.Mes(), "00"));
    }
  });
  for (int c = 12; c <= 19; ++c) celda(c, c == kColTipoId && pagos ? contraparte.tipoId : "");
  // 4. Clave de operación y medio.
  if (vb::UCase(CampoRecortado(l, libroiva::kClaveOperacion)) == "Z") {
    celda(kColClaveRegimen, "01");
    const std::string medio = CampoRecortado(l, libroiva::kMedioCobro);
    std::string codigo;
    for (const MedioCobro& m : kMedios)
      if (medio == m.letra) codigo = m.codigo;
    if (codigo.empty())
      incidencias += LineaIncidencia(l, pagos ? "REGISTRO SIN CAMPO OBLIGATORIO 'MEDIO DE PAGO ASIGNADO', AEAT DENEGARÁ "
                                                "EL REGISTRO"
                                              : "REGISTRO SIN CAMPO OBLIGATORIO 'MEDIO DE COBRO ASIGNADO', AEAT "
                                                "DENEGARÁ EL REGISTRO");
    celda(kColMedioCobro, codigo);
  } else {
    incidencias += LineaIncidencia(l, kSinDatosCaja);
    celda(kColMedioCobro, "");
  }
  for (int c = 21; c <= 29; ++c) celda(c, c == kColPais && pagos ? contraparte.pais : "");
  celda(kColId, asiento + fechaContable + cuenta + nif + numero);
  // 5. ID SII: el de la factura, o uno nuevo, en todas sus líneas.
  std::string id;
  paso(1200, [&] { id = AnotarIdSii(libro2, factura, idSii); });
  // 6.
  celda(31, "");
  celda(kColIdControl, id);
  for (int c = 33; c <= 35 && c < v.FX1.Cols(); ++c) celda(c, "");
  return id;
}

}  // namespace otroslibros
