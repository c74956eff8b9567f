// Tablas de miembros de los registros del libro de IVA/IGIC y el alta de una factura en
// ColeccionLibroIVA.
#include "host/RegistrosLibroIva.h"

#include "common/AvisoErrorComun.h"
#include "common/ColeccionesRegistros.h"
#include "common/Programa.h"
#include "ui/UiPort.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

namespace {
constexpr const char* kProgramaTipos = "VelmorixSII";
}

VB_DEFINIR_REGISTRO(DETIVAIGIC, kProgramaTipos, VXSII_CAMPOS_DETIVAIGIC)

const vb::ClaseInfo& COLIVAIGIC::Info() {
  using Clase_ = COLIVAIGIC;
  static const vb::ClaseInfo info =
      vb::Definicion<Clase_>(kProgramaTipos, "COLIVAIGIC") VXSII_CAMPOS_COLIVAIGIC(VB_PROPIEDAD_CAMPO).Crear();
  return info;
}

COLIVAIGIC& FacturaLibro(const vb::Variant& elemento) { return static_cast<COLIVAIGIC&>(*elemento.ComoObjeto()); }

int16_t COLIVAIGIC::IMPUESTOADDFACTURA(const std::shared_ptr<COLIVAIGIC>& factura, const std::string& clave,
                                       IncidenciasLibro& incidencias, int16_t) {
  Programa& p = ElPrograma();
  try {
    const std::string normalizada = vb::Replace(clave, "/", "-");
    if (colecciones::AñadirAnulandoRepetidos(p.ColeccionLibroIVA, vb::Variant(factura), normalizada)) return 0;
    // El mismo número en dos facturas (dos clientes distintos, o dos tramos del libro): ninguna
    // de las dos se presenta y cada línea de la rechazada queda anotada.
    const std::string mensaje = "ERROR GRAVE: Nº FACTURA EXTENDIDA " + factura->IMPUESTONUMSERIEFACTURAEMISOR +
                                " EMITIDA REPETIDO EN CLIENTES DIFERENTES, NO SE HA PROCESADO PARA EL SII\r\n";
    const std::string fecha = vb::FormatoFecha(factura->IMPUESTOFECHAFACTURA, "dd/mm/yyyy");
    factura->ParaCadaLinea([&](const DETIVAIGIC& l) {
      if (p.ModoAutomatico) {
        // En desatendido la incidencia va al informe de la ejecución: si no, nadie la vería.
        p.RegistroEjecucion.Append("Leer Emitidas\t457. \t").Append(mensaje);
        sinpresentar::AnotarFacturaApartada({"Emitidas", vb::Trim(factura->IMPUESTONUMSERIEFACTURAEMISOR),
                                             vb::Trim(l.IVACLIENTEPROVEEDOR), vb::Trim(factura->IMPUESTONOMBRE), fecha,
                                             vb::Trim(l.IVAASIENTODOCCONTABLE), {vb::Trim(mensaje)}});
      } else {
        incidencias[3]
            .Append(l.IVACLIENTEPROVEEDOR).Append("\t").Append(factura->IMPUESTONOMBRE).Append("\t").Append(fecha)
            .Append("\t").Append(l.IVANUMERODEORDEN).Append("\t").Append(l.IVAASIENTODOCCONTABLE).Append("\t")
            .Append(mensaje);
      }
    });
  } catch (const vb::VbError& e) {
    vb::Err().Desde(e);
    if (p.ModoAutomatico) {
      p.RegistroEjecucion.Append("Leer Emitidas\t").Append(std::to_string(e.Numero())).Append(". ")
          .Append(e.Descripcion()).Append("\r\n");
    } else {
      AvisarErrorServicioComun();
    }
    vb::Err().Clear();
  }
  return 0;
}
