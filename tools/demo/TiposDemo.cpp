// Tablas de tipos impositivos de la instalación de demostración.
#include "TiposDemo.h"

#include <stdexcept>

#include "common/TiposImpuesto.h"

namespace demo {

// Builds the table once on first call and hands out the same static vector, so the returned
// reference stays valid for the rest of the program. The codes need not be consecutive (14, 17 and
// 18 are absent) because EscribirTipos puts each record at its own index.
const std::vector<TipoDemo>& TiposIva() {
  static const std::vector<TipoDemo> t = {
      {"01", "IVA GENERAL 21%", "", "", 21, 5.2},
      {"02", "IVA REDUCIDO 10%", "", "", 10, 1.4},
      {"03", "IVA SUPERREDUCIDO 4%", "", "", 4, 0.5},
      {"04", "EXENTO ART.20", "X0", "", 0, 0},
      {"05", "EXPORTACION", "E", "", 0, 0},
      {"06", "ENTREGA INTRACOMUN.", "P", "", 0, 0},
      {"07", "ADQ.INTRACOMUN. 21%", "P", "", 21, 0},
      {"08", "ISP EMITIDAS", "IB", "", 0, 0},
      {"09", "ISP RECIBIDAS 21%", "I", "", 21, 0},
      {"10", "ARRENDAMIENTO 21%", "R", "", 21, 0},
      {"11", "SIMPLIFICADA 21%", "J", "", 21, 0},
      {"12", "SIMPLIFICADA 10%", "J", "", 10, 0},
      {"13", "RESUMEN TICKETS 21%", "A", "", 21, 0},
      {"15", "IMPORTACION DUA 21%", "ED", "", 21, 0},
      {"16", "REAGYP 12%", "ER", "", 12, 0},
      // Sólo del libro de operaciones intracomunitarias (CasosDemo.h).
      {"19", "ENVIO UE TRABAJOS", "", "", 0, 0},
      {"20", "RECEP.UE TRABAJOS", "", "", 0, 0},
  };
  return t;
}

// Same shape as TiposIva but with the IGIC rates. Code 14 (9.5 %) takes the place of the
// incremented rate, and there are no intracommunity codes.
const std::vector<TipoDemo>& TiposIgic() {
  static const std::vector<TipoDemo> t = {
      {"01", "IGIC GENERAL 7%", "", "", 7, 0},
      {"02", "IGIC REDUCIDO 3%", "", "", 3, 0},
      {"03", "IGIC TIPO CERO", "", "", 0, 0},
      {"04", "IGIC INCREMENTADO 15%", "", "", 15, 0},
      {"05", "IGIC EXENTO", "X0", "", 0, 0},
      {"06", "EXPORTACION", "E", "", 0, 0},
      {"08", "ISP EMITIDAS", "IB", "", 0, 0},
      {"09", "ISP RECIBIDAS 7%", "I", "", 7, 0},
      {"10", "ARRENDAMIENTO 7%", "R", "", 7, 0},
      {"11", "SIMPLIFICADA 7%", "J", "", 7, 0},
      {"13", "RESUMEN TICKETS 7%", "A", "", 7, 0},
      {"14", "IGIC INCREMENT. 9,5%", "", "", 9.5, 0},
      {"15", "IMPORTACION DUA 7%", "ED", "", 7, 0},
      {"16", "AIEM 5%", "", "", 5, 0},
      {"17", "REAGYP 5%", "ER", "", 5, 0},
      // Impuesto especial (combustibles), no exento, con su cuota en el campo 42.
      {"18", "COMBUSTIBLE IIEE", "TN", "", 7, 0},
  };
  return t;
}

// Positional initialisation in the field order of CodigosTipos (general, reducido, superreducido,
// incrementado, exento…). For IVA, incrementado reuses "01", the general 21 % code.
const CodigosTipos& CodigosIva() {
  static const CodigosTipos c{"01", "02", "03", "01", "04", "05", "06", "07", "08", "09", "10", "11", "13"};
  return c;
}

// The entregaUe and adquisicionUe slots are empty strings. Passing them to TipoDeCodigo would
// throw, because no TipoDemo has an empty code.
const CodigosTipos& CodigosIgic() {
  // Sin entregas intracomunitarias en Canarias: esos códigos quedan en blanco.
  static const CodigosTipos c{"01", "02", "03", "14", "05", "06", "", "", "08", "09", "10", "11", "13"};
  return c;
}

// Linear search in which the first matching code wins. An unknown code throws std::logic_error, so
// a generator that asks for a code missing from its table stops the run.
const TipoDemo& TipoDeCodigo(const std::vector<TipoDemo>& tipos, const std::string& codigo) {
  for (const TipoDemo& t : tipos)
    if (t.codigo == codigo) return t;
  throw std::logic_error("tipo de demostración desconocido: " + codigo);
}

void EscribirTipos(const std::string& ruta, const std::vector<TipoDemo>& tipos) {
  // Starts with kMaximoTiposImpuesto default records. Every slot that no TipoDemo fills is written
  // out as a blank record.
  std::vector<RegistroTipoImpuesto> registros(static_cast<size_t>(kMaximoTiposImpuesto));
  for (const TipoDemo& t : tipos) {
    // The index is 1-based, as the n - 1 below shows. Two TipoDemo entries with the same index
    // would leave only the later one in the file.
    long n = IndiceTipoImpuesto(t.codigo);
    RegistroTipoImpuesto& r = registros[static_cast<size_t>(n - 1)];
    r.Descripcion = t.descripcion;
    r.Marca = t.marca;
    r.Clase = t.clase;
    // Narrowed from double to float. 21 and 9.5 are stored exactly, but 5.2 only approximately.
    r.Porcentaje = static_cast<float>(t.porcentaje);
    r.Recargo = static_cast<float>(t.recargo);
  }
  EscribirFicheroTiposImpuesto(ruta, registros);
}

}  // namespace demo
