// Líneas de una factura recibida e importes de su fila (ver ImportesRecibida.h).
#include "received/ImportesRecibida.h"

#include "common/ConfiguracionTipos.h"
#include "common/ConversionesTexto.h"
#include "common/Programa.h"
#include "common/TiposImpuesto.h"
#include "host/LibroIva.h"
#include "hosttable/HostTable.h"
#include "received/ComprobacionesRecibidas.h"
#include "received/IdFacturaRecibida.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

namespace recibidas {

using hosttable::Filtro;
using hosttable::HostTable;
using namespace libroiva;

namespace {

double Importe(HostTable& t, int16_t campo, int16_t sub = 0) {
  return TextoANumero(std::string_view(t.FieldText(campo, sub)));
}
double RecargoMinorista(HostTable& t) {
  return TextoANumero(std::string_view(t.FieldByName("Cuota Recargo Minorista").ComoTexto()));
}

// Marcas de impuesto especial de una línea de IGIC: columna 39, columna 40 y campo de la cuota.
struct MarcaEspecial {
  const char* marca;
  const char* clase;
  const char* exento;
  int16_t campoCuota;
};
constexpr MarcaEspecial kEspeciales[] = {
    {"TE", "01", "S", kCuota}, {"TN", "01", "N", kCuotaIiee}, {"CE", "02", "S", kCuotaIiee},
    {"CN", "02", "N", kCuotaIiee}, {"RE", "03", "S", kCuotaIiee}, {"RN", "03", "N", kCuotaIiee},
};

const MarcaEspecial* Especial(const std::string& marcaMayusculas) {
  for (const MarcaEspecial& e : kEspeciales)
    if (marcaMayusculas == e.marca) return &e;
  return nullptr;
}

// Las líneas de la factura en FicheroLibroIVA2: las reunidas para ella, por su número de registro.
// (Seleccionarlas por cuenta, asiento y número juntaba las facturas de un asiento sin número, con
// el número sólo en el extendido; y era una consulta por factura.)
void SeleccionarLineasFactura(LecturaRecibidas& l) {
  if (!l.reunida) l.reunida = &FacturaDeLinea(l);
  l.FicheroLibroIVA2.SelectRecords(l.reunida->Registros());
}

}  // namespace

void ImportesFacturaRecibida(LecturaRecibidas& l) {
  // 1. Celdas de identificación.
  l.paso(230, [&] {
    l.Celda(30, vb::FormatoNumero(vb::Val(vb::Trim(l.Campo(kAsiento))), "000000") + vb::Trim(l.fechaPeriodo) +
                    vb::Trim(l.Campo(kCliente)) + vb::Trim(l.Campo(kNif)) + vb::Trim(l.Campo(kFactura)));
    l.Celda(1, vb::Trim(l.Campo(kNif)));
    l.Celda(2, vb::Trim(l.fechaPeriodo));
    l.Celda(3, !vb::Trim(l.nombreContraparte).empty() ? l.nombreContraparte : vb::Trim(l.Campo(kNombre)));
  });
  // 3. Totales a cero (antes de la selección: un fallo de ésta no deja los de otra factura).
  l.importes = ImportesFactura{};
  l.totalFactura = 0;
  l.lineasFactura = 0;
  l.ClaveEraR = false;
  l.ClaveEraP = false;
  // 2. Líneas de la factura.
  l.paso(231, [&] {
    SeleccionarLineasFactura(l);
    l.lineasFactura = l.FicheroLibroIVA2.RecordCount();
    if (l.lineasFactura == 0)
      l.AnotarMayusculas(kErrores, "ERROR: EL PROGRAMA NO HA SIDO CAPAZ DE ENCONTRAR LAS BASES ASOCIADAS AL Nº DE "
                                   "FACTURA, REVISAR REGISTRO IMPUESTO EN VELMORIX");
  });
  // 4. Importes de cada línea.
  l.paso(232, [&] {
    HostTable& t = l.FicheroLibroIVA2;
    const auto sumar = [&](HostTable& linea) {
      std::string aviso;
      DesglosarImportesRecibida(l, linea, l.importes, aviso);
      if (!aviso.empty()) l.incidencias[kAvisos].Append(aviso);
    };
    // Una factura de una sola línea es la línea del recorrido (cumple su propia selección): se
    // lee de ahí, sin volver a leer el registro por la segunda tabla.
    if (l.lineasFactura == 1) {
      sumar(l.FicheroLibroIVA);
      return;
    }
    for (; l.lineasFactura > 0 && !t.Eof(); t.MoveNext()) sumar(t);
  });
  // 5-6. Total de la factura y no deducible.
  const ImportesFactura& i = l.importes;
  l.totalFactura = i.base + i.cuota + i.cuotaReagyp + i.cuotaAiem + i.recargoMinorista;
  l.paso(233, [&] { l.Celda(35, TextoImporte(i.noDeducible)); });
  // 7. Ajuste de la clave de operación con el total.
  l.paso(234, [&] { AjustarClaveOperacion(l); });
  // 8. Fecha e importes.
  l.paso(235, [&] {
    l.Celda(4, vb::Trim(l.Campo(kFechaFactura)));
    l.Celda(5, TextoImporte(i.base));
    l.Celda(6, TextoImporte(i.cuota + i.cuotaReagyp));
    l.Celda(7, TextoImporte(l.totalFactura));
  });
}

void DesglosarImportesRecibida(LecturaRecibidas& l, HostTable& lineas, ImportesFactura& t, std::string& aviso) {
  Programa& p = ElPrograma();
  const std::string letra = vb::Trim(lineas.FieldText(kLetra));
  const std::string codigo = lineas.FieldText(kTipoImpuesto);
  const long indice = IndiceTipoImpuesto(codigo);
  // 1. Letras de recibidas y tipo no excluido (un índice sin entrada en la lista es un error).
  if (vb::InStr("ASTGLVX", letra) == 0) return;
  if (l.configuracion.tiposigic(kListaExcluidos).Selected(indice - 1)) return;
  const std::string marcaLeida = vb::Trim(p.TablaMarcasTipo(indice));
  const std::string marca = vb::UCase(marcaLeida);
  const std::string clase = vb::UCase(vb::Trim(p.TablaClasesTipo(indice)));
  const bool noDeducible = marcaLeida == "ND" || clase == "ND";
  const double base = Importe(lineas, kBase), cuota = Importe(lineas, kCuota),
               reagyp = Importe(lineas, kGrupo, kImporteReagyp), total = Importe(lineas, kTotal);
  const auto sumar = [&](double signo) {
    if (reagyp != 0 && vb::Trim(lineas.FieldText(kGrupo, kPorcentajeReagyp)).empty())
      t.compensacionSinPorcentaje = true;
    t.base += signo * base;
    t.cuota += signo * cuota;
    t.cuotaReagyp += signo * reagyp;
    t.total += signo * total;
  };
  // Las columnas del AIEM y del impuesto especial sólo están en la disposición de IGIC: en la otra
  // no se escriben (el original las escribía fuera de la rejilla).
  const bool columnasIgic = l.DisposicionIgic();
  // 2. Rectificativas: sólo "G" y "L". Una línea sin letra es una línea más de la factura y
  // suma como las demás (así la toma también el mensaje).
  if (letra == "G" || letra == "L") {
    sumar(-1);
    if (noDeducible) t.noDeducible -= cuota;
    return;
  }
  // 3. IGIC.
  if (letra == "T") {
    const MarcaEspecial* especial = Especial(marca);
    if (especial) {
      t.cuotaIiee += Importe(lineas, especial->campoCuota);
      if (columnasIgic) {
        l.Celda(39, especial->clase);
        l.Celda(40, especial->exento);
      }
    } else {
      sumar(1);
      if (noDeducible) t.noDeducible += cuota;
      else if (const double prorrata = Importe(lineas, kCuotaProrrata); prorrata != 0) t.noDeducible += cuota - prorrata;
      t.recargoMinorista += RecargoMinorista(lineas);
    }
    if (marca == "I") l.Celda(17, "S2");
    else if (l.Celda(17) == "S2") l.Celda(17, "S3");
    if (especial) {
      if (columnasIgic) l.Celda(42, TextoImporte(t.cuotaIiee));
      if (clase == "RS") {
        if (columnasIgic) l.Celda(41, "S");
        // La cuota como la escribe el libro ("0,5"): leída hasta la coma, una de menos de un
        // euro se daba por cero y el aviso se perdía.
        if (Importe(lineas, kCuotaIiee) != 0)
          aviso = lineas.FieldText(kCliente) + "\t" + lineas.FieldText(kNombre) + "\t" +
                  lineas.FieldText(kFechaFactura) + "\t" + lineas.FieldText(kOrden) + "\t" +
                  lineas.FieldText(kAsiento) +
                  "\tAVISO: FACTURA CON IIEE EN REGIMEN SUSPENSIVO CON CUOTA. SE PRESENTA A CERO LA CUOTA\r\n";
      } else if (columnasIgic) {
        l.Celda(41, "N");
      }
      sumar(1);
      if (noDeducible) t.noDeducible += cuota;
      t.recargoMinorista += RecargoMinorista(lineas);
    }
    return;
  }
  // 4. AIEM.
  if (letra == "A") {
    t.cuotaAiem += cuota;
    if (columnasIgic) l.Celda(38, TextoImporte(t.cuotaAiem));
    return;
  }
  // 5. Las demás (S, V, X y la línea sin letra).
  sumar(1);
  if (noDeducible) t.noDeducible += cuota;
  t.recargoMinorista += RecargoMinorista(lineas);
}

void LimpiarImportesFila(LecturaRecibidas& l, const std::string& codigo) {
  l.Celda(16, codigo);
  l.Celda(17, "");
  l.Celda(18, "");
  l.Celda(6, "0,00");
}

}  // namespace recibidas
