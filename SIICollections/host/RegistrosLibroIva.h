// Registros del libro de IVA/IGIC del anfitrión: COLIVAIGIC es una factura del libro y DETIVAIGIC
// una línea del libro de esa factura. Los lectores del libro los llenan y los dejan en
// ColeccionLibroIVA (Programa), de donde los toman la clasificación de emitidas, el lector de
// recibidas por colecciones y la importación de respuestas. Los miembros, su orden y sus tipos
// son contrato: el resto del programa los lee y escribe por nombre.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "com/Miembros.h"
#include "vb/StringBuilder.h"

// Acumuladores de incidencias de quien llama a los lectores del libro (índices 0 a 3): el 1
// recibe las facturas con líneas de asientos distintos, el 2 los tipos de IGIC no permitidos y el
// 3 las facturas rechazadas por número repetido. Cada línea: cuenta, TAB, nombre, TAB, fecha,
// TAB, orden, TAB, asiento, TAB, mensaje, CR LF.
using IncidenciasLibro = std::array<vb::StringBuilder, 4>;

#define VXSII_CAMPOS_DETIVAIGIC(X)                                                     \
  X(std::string, IVACLIENTEPROVEEDOR)                                                  \
  X(double, IVABASE)                                                                   \
  X(std::string, IVATIPOIVAIGIC) /* tal como se escribió: "" y "00" se quedan */       \
  X(std::string, IVAPRORRATA)                                                          \
  X(std::string, IVAASIENTODOCCONTABLE) /* "anterior,propio" si cambia el asiento */   \
  X(std::string, IVACUENTAIVA)                                                         \
  X(std::string, IVASRTC) /* en mayúsculas */                                          \
  X(std::string, IVANUMERODEORDEN)                                                     \
  X(std::string, IVAPORCIVAIGIC)                                                       \
  X(std::string, IVARE)                                                                \
  X(double, IVATOTAL)                                                                  \
  X(double, IVACUOTAIVAIGIC)                                                           \
  X(double, IVACUOTARE)                                                                \
  X(std::string, IVAPUNTEO)                                                            \
  X(vb::Fecha, IVAFECHACONTABLE)                                                       \
  X(std::string, IVAREFERENCIA)                                                        \
  X(double, IVACUOTAPRORATA)                                                           \
  X(std::string, IVASERIEFACTURAS)                                                     \
  X(std::string, IVACLAVEOPERACION)                                                    \
  X(std::string, IVAFECHACOBRO)                                                        \
  X(std::string, IVAMEDIODECOBRO)                                                      \
  X(std::string, IVADESCRIPCIONCOBRO)                                                  \
  X(double, IVARETENCION)                                                              \
  X(std::string, IVAESPECIAL)                                                          \
  X(double, IVALIQUIDO)                                                                \
  X(std::string, IVAORIGENPRORRATA)                                                    \
  X(std::string, IVACODIGOSII)                                                         \
  X(std::string, IVADESCDOCUMENTO)                                                     \
  X(std::string, IVAIDSII) /* siempre el IDSII de su factura */                        \
  X(std::string, IVAFACTURARECTDUA)                                                    \
  X(std::string, IVAPRESENTACION)                                                      \
  X(std::string, IVAPAIS)                                                              \
  X(vb::Fecha, IVAFECHAGRABACION) /* fecha cero si el campo está en blanco */          \
  X(double, IVACARGAIMPOSITIVA)                                                        \
  X(double, IVACUOTARECARGOMINORISTA)                                                  \
  X(std::string, IVAPORCENTAJEREAGYP)                                                  \
  X(double, IVAIMPORTEREAGYP)                                                          \
  X(std::string, IVAFACTURASRESUMEN)                                                   \
  X(std::string, IVAMARCA)                                                             \
  X(std::string, IVAPAGOANTICIPADOART25)                                               \
  X(std::string, IVATIPOBIENART25)                                                     \
  X(std::string, IVAFECHAMF)                                                           \
  X(std::string, IVATIPODOCART25)                                                      \
  X(std::string, IVANUMPROTOCOLO)                                                      \
  X(std::string, IVAAPENOMNOTARIO)                                                     \
  X(double, IVAIIEECAC)                                                                \
  X(double, IGICAIEM) /* cuota AIEM de la factura; 0 si ninguna línea "I" la da */

#define VXSII_CAMPOS_COLIVAIGIC(X)                                                            \
  X(std::string, IMPUESTONOMBRE) /* campo 2 tal cual */                                       \
  X(std::string, IMPUESTONIF)                                                                 \
  X(std::string, IMPUESTONUMSERIEFACTURAEMISOR) /* la clave de la factura */                  \
  X(std::string, IMPUESTONUMSERIEFACTURAEMISORRESUMENFIN)                                     \
  X(vb::Fecha, IMPUESTOFECHAFACTURA)                                                          \
  X(vb::ColeccionPtr, IMPUESTODETALLES) /* DETIVAIGIC en el orden del recorrido */            \
  X(std::string, IDSII) /* nuevo en cada lectura */

class DETIVAIGIC final : public vb::Dispatch {
public:
  VXSII_CAMPOS_DETIVAIGIC(VB_CAMPO)
  VB_CLASE_DISPATCH
};

class COLIVAIGIC final : public vb::Dispatch {
public:
  VXSII_CAMPOS_COLIVAIGIC(VB_CAMPO)
  COLIVAIGIC() { IMPUESTODETALLES = vb::NuevaColeccion(); }  // una factura nueva tiene la colección, vacía

  // Guarda "factura" en ColeccionLibroIVA bajo la clave con "/" cambiada por "-". Con la clave
  // ya guardada no entra, se quita también la que estaba y cada línea de la rechazada deja una
  // incidencia "ERROR GRAVE" (en el acumulador 3; en desatendido, en el colector de la ejecución).
  // Ningún fallo llega a quien llama. Devuelve siempre 0; la bandera no tiene efecto.
  int16_t IMPUESTOADDFACTURA(const std::shared_ptr<COLIVAIGIC>& factura, const std::string& clave,
                             IncidenciasLibro& incidencias, int16_t bandera = 0);

  // Las líneas, con su clase (el recorrido tipado de IMPUESTODETALLES).
  template <class F>
  void ParaCadaLinea(F&& f) const {
    if (!IMPUESTODETALLES) return;
    for (const vb::Variant& v : *IMPUESTODETALLES) f(static_cast<DETIVAIGIC&>(*v.ComoObjeto()));
  }
  long NumeroLineas() const { return IMPUESTODETALLES ? IMPUESTODETALLES->Count() : 0; }

  VB_CLASE_DISPATCH
};

// La factura guardada en una posición (1-based) de una colección de facturas del libro.
COLIVAIGIC& FacturaLibro(const vb::Variant& elemento);
