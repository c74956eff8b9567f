// Descripciones de los códigos SII. Los textos van tal cual (también los "[...]", la raya del
// "LC" y el "enderecho" de la lista 2). Las listas 5 a 8 empiezan por un elemento vacío.
#include "common/DescripcionesSII.h"

#include <array>
#include <string_view>
#include <vector>

#include "common/Programa.h"

namespace {

using Lista = std::vector<std::string_view>;

// The eight lists are built on the first call as a function-local static, and every later call
// returns the same array. The string_views point at string literals, so they stay valid for the
// whole run. Index 0 holds list 1, which is why callers subtract one.
const std::array<Lista, 8>& Listas() {
  static const std::array<Lista, 8> listas = {
      // 1. Tipos de factura emitida.
      Lista{"F1 Factura", "F2 Factura Simplificada (ticket)",
            "R1 Factura Rectificativa (Art 80.1 y 80.2 y error fundado en derecho)",
            "R2 Factura Rectificativa (Art. 80.3)", "R3 Factura Rectificativa (Art. 80.4)",
            "R4 Factura Rectificativa (Resto)", "R5 Factura Rectificativa en facturas simplificadas",
            "F3 Factura Emitida en sustitución de facturas simplificadas[...]", "F4 Asiento resumen de facturas"},
      // 2. Tipos de factura recibida.
      Lista{"F1 Factura", "F2 Factura Simplificada (ticket)",
            "R1 Factura Rectificativa (Art 80.1 y 80.2 y error fundado enderecho)",
            "R2 Factura Rectificativa (Art. 80.3)", "R3 Factura Rectificativa (Art. 80.4)",
            "R4 Factura Rectificativa (Resto)", "R5 Factura Rectificativa en facturas simplificadas",
            "F3 Factura emitida en sustitución de facturas simplificadas[...]", "F4 Asiento resumen de facturas",
            "F5 Importaciones (DUA)", "F6 Otros justificantes contables", "LC Aduana – Liquidación complementaria"},
      // 3. Claves de régimen especial de emitidas.
      Lista{"01 Operación de régimen general", "02 Exportación", "03 RE bienes usados objetos de arte[...]",
            "04 RE oro de inversión", "05 RE agencias de viajes", "06 RE grupo de entidades en IVA (Nivel Avanzado)",
            "07 RE criterio de caja", "08 Operaciones sujetas al IPSI / IGIC",
            "09 Facturación de las prestaciones de servicios de agencias de viaje [...]",
            "10 Cobros por cuenta de terceros de honorarios profesionales[...]",
            "11 Arrendamiento de local de negocio sujetas a retención",
            "12 Arrendamiento de local de negocio no sujetos a retención",
            "13 Arrendamiento de local de negocio sujetas y no sujetas a retención",
            "14 Factura con IVA pendiente de devengo (certificaciones de obra Administración Pública)",
            "15 Factura con IVA pendiente de devengo - operaciones de tracto sucesivo", "16 Primer semestre 2017"},
      // 4. Claves de régimen especial de recibidas.
      Lista{"01 Operación de régimen general",
            "02 Operaciones por las que los empresarios satisfacen compensaciones REAGYP",
            "03 Operaciones a las que se aplique el régimen especial de bienes usados[...]",
            "04 RE oro de inversión", "05 RE agencias de viajes",
            "06 RE especial grupo de entidades en IVA (Nivel Avanzado)", "07 RE especial criterio de caja",
            "08 Operaciones sujetas al IPSI / IGIC",
            "09 Adquisiciones intracomunitarias de bienes y prestaciones de servicios",
            "12 Operaciones de arrendamiento de local de negocio",
            "13 Factura correspondiente a una importación (informada sin asociar a un DUA)",
            "14 Primer semestre 2017"},
      // 5. Tipos de operación sujeta no exenta.
      Lista{",S1 Sujeta No Exenta", "S2 Sujeta No Exenta ISP", "S3 Sujeta No Exenta con ISP y sin ISP"},
      // 6. Causas de exención.
      Lista{",E1 Exenta por el artículo 20", "E2 Exenta por el artículo 21", "E3 Exenta por el artículo 22",
            "E4 Exenta por el artículo 24", "E5 Exenta por el artículo 25", "E6 Exenta por Otros"},
      // 7. Tipos de identificación.
      Lista{",02 Nif-IVA", "03 PASAPORTE",
            "04 DOCUMENTO OFICIAL DE IDENTIFICACIÓN EXPEDIDO POR EL PAIS O TERRITORIO DE RESIDENCIA",
            "05 CERTIFICADO DE RESIDENCIA", "06 OTRO DOCUMENTO PROBATORIO", "07 NO CENSADO"},
      // 8. Clases de rectificación.
      Lista{",S Por Sustitución", "I Por Diferencias"},
  };
  return listas;
}

}  // namespace

// Each accumulator is cleared before it is filled, so calling this again gives the same text
// instead of adding to the old one. For example, list 8 becomes ",S Por Sustitución,I Por
// Diferencias,": the leading comma is part of the first literal, and the other two come from the
// append after each element.
void CargarDescripcionesSII() {
  Programa& p = ElPrograma();
  // k runs from 1 to 8 because ListasDescripcionSII is called here with indices starting at 1.
  // Listas() is indexed from 0, hence the k - 1 below.
  for (long k = 1; k <= 8; ++k) {
    vb::StringBuilder& acumulador = p.ListasDescripcionSII(k);
    acumulador.Clear();
    // Every element, the last one included, is followed by a comma. Apart from the leading comma
    // of lists 5 to 8, no element contains a comma, so splitting the text on commas gives the
    // elements back.
    for (std::string_view elemento : Listas()[static_cast<size_t>(k - 1)]) acumulador.Append(elemento).Append(",");
  }
}
