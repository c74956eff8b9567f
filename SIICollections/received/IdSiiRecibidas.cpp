// ID SII y mes de presentación de una recibida.
#include "received/IdSiiRecibidas.h"

#include "received/ContraparteRecibida.h"
#include "received/IdsSiiPendientes.h"
#include "host/IdentidadFactura.h"

#include "common/Configuracion.h"
#include "common/IdUnico.h"
#include "common/Programa.h"
#include "host/LibroIva.h"
#include "hosttable/Errores.h"
#include "hosttable/Filtro.h"
#include "hosttable/HostTable.h"
#include "mainwindow/Rejilla.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace recibidas {

namespace {

vb::Fecha FechaCelda(ventana::Rejilla& g, int32_t fila, int col) { return vb::CDate(vb::Variant(g.TextMatrix(fila, col))); }

std::string DosCifras(long mes) { return vb::FormatoNumero(static_cast<double>(mes), "00"); }

void PonerMes(ventana::Rejilla& g, int32_t fila, long mes) {
  g.TextMatrix(fila, 0, DosCifras(mes));
  g.TextMatrix(fila, 11, DosCifras(mes));
}

}  // namespace

void IdYPeriodoRecibida(LineaRecibida& l) {
  Paso(l, 501, [&] { PaisContraparte(l); });
  Paso(l, 502, [&] { ClaveAnteriorSII(l); });
  Paso(l, 503, [&] { AsignarIdSII(l); });
  Paso(l, 504, [&] { MesPresentacion(l); });
  Paso(l, 505, [&] { AjustarMesAHoy(l); });
}

void PaisContraparte(LineaRecibida& l) {
  const std::string tipoId = l.FX1.TextMatrix(l.fila, 15);
  if (vb::Val(tipoId) == 2 && vb::UCase(vb::Trim(l.pais)) == "ES") return;
  l.FX1.TextMatrix(l.fila, 23, CodigoPaisSii(l.pais));
  l.FX1.TextMatrix(l.fila, 24, tipoId);
}

void ClaveAnteriorSII(LineaRecibida& l) {
  if (vb::Trim(l.clave) == "R") return;
  const std::string texto = l.fechaPeriodo.empty() ? l.FX1.TextMatrix(l.fila, 2) : l.fechaPeriodo;
  const vb::Fecha fecha = vb::CDate(vb::Variant(texto));
  const bool anterior =
      ElPrograma().EsEmpresaIVA ? (fecha.Anio() == 2017 && fecha.Mes() <= 6) : fecha.Anio() < 2019;
  if (!anterior) return;
  l.FX1.TextMatrix(l.fila, 14, "14");
  // El número por el que el mensaje busca la factura en el libro, también en el lector por
  // colecciones: con la serie y el número extendido no la encontraría y no se presentaría.
  l.FX1.TextMatrix(l.fila, 8, vb::Trim(CampoLibro(l.libro, libroiva::kFactura)));
}

void AsignarIdSII(LineaRecibida& l) {
  // La factura entera: sus líneas reunidas en la lectura o, sin ellas, las de su selección.
  libroiva::LineasPorFactura sueltas;
  const libroiva::FacturaReunida* factura = l.factura;
  if (!factura) {
    if (!l.libro2) vb::Raise(vb::errObjetoNoEstablecido);
    l.libro2->SetFilter(libroiva::IdentidadFactura::De(l.libro).Lineas());
    sueltas.Reunir(*l.libro2);
    factura = sueltas.Buscar(libroiva::ClaveFactura(l.libro));
    if (!factura) factura = &sueltas.Anotar(l.libro);
  }
  const std::string clave = factura->clave;
  // Un ID que ya lleva otra factura de esta lectura (una línea copiada con su ID, un libro escrito
  // antes) no se comparte: esta factura estrena uno. La primera factura que llega con él lo
  // conserva.
  if (l.idsTomados && !vb::Trim(l.idSii).empty()) {
    const auto [tomado, nuevo] = l.idsTomados->emplace(vb::Trim(l.idSii), clave);
    if (!nuevo && tomado->second != clave) l.idSii.clear();
  }
  l.idSii = vb::Trim(l.idSii);
  // Uno nuevo no repite el de otra factura de la lectura ni el que lleva otra línea del periodo.
  if (l.idSii.empty())
    l.idSii = GenerarIdUnicoLibre([&](const std::string& id) {
      return (l.idsTomados && l.idsTomados->count(id)) || (l.idsDelPeriodo && l.idsDelPeriodo->count(id));
    });
  if (l.idsTomados) l.idsTomados->emplace(l.idSii, clave);
  // Todas sus líneas llevan el ID: las que no tienen ninguno y las que llevan otro (viejo, o de
  // otra factura) lo reciben. Sin su ID SII en el libro la factura no se presenta (su veredicto no
  // tendría a qué línea ir): si no se puede escribir, la línea falla y su fila no queda.
  std::vector<int64_t> registros = factura->RegistrosSin(l.idSii);
  if (!registros.empty()) {
    if (l.libroOcupado && *l.libroOcupado)
      vb::Raise(hosttable::errTablaBloqueada,
                "El libro no admite escritura en esta lectura (otro proceso lo tiene cogido o falló el disco): la "
                "factura no recibe su ID SII y no se presenta",
                hosttable::kOrigen);
    if (l.idsPendientes) {
      // La lectura lo escribe con los demás al acabar (y quita la fila si no puede).
      l.idsPendientes->Anotar(factura->identidad, l.idSii, l.fila, std::move(registros));
    } else {
      if (!l.libro2) vb::Raise(vb::errObjetoNoEstablecido);
      try {
        hosttable::HostTable::Lote lote(*l.libro2);
        libroiva::EscribirIdSii(*l.libro2, registros, l.idSii);
        lote.Confirmar();
      } catch (const vb::VbError& e) {
        if (l.libroOcupado && e.Origen() == hosttable::kOrigen) *l.libroOcupado = true;
        throw;
      }
    }
  }
  l.FX1.TextMatrix(l.fila, 32, l.idSii);
}

void MesPresentacion(LineaRecibida& l) {
  ventana::Rejilla& g = l.FX1;
  const vb::Fecha periodo = FechaCelda(g, l.fila, 2);
  g.TextMatrix(l.fila, 0, DosCifras(periodo.Mes()));
  if (g.TextMatrix(l.fila, 0) != "01") {
    // La lectura lo lee una vez al empezar (leerlo por línea era la mitad de su tiempo).
    if (l.presentaPorMes) return CalcularPeriodoPresentacion(g, l.fila, *l.presentaPorMes);
    return CalcularPeriodoPresentacion(g, l.fila);
  }
  // Enero del año siguiente al ejercicio, hasta el día 15: aún se presenta en diciembre.
  if (periodo.Anio() > vb::Val(ElPrograma().EjercicioEmpresa) && periodo.Dia() <= 15) PonerMes(g, l.fila, 12);
}

bool PresentaPorMesDeFactura() {
  return vb::Val(LeerConfiguracion("Presentapormes", ElPrograma().NifEmpresa, "", "SII")) == 1;
}

void CalcularPeriodoPresentacion(ventana::Rejilla& g, const int32_t& fila) {
  if (g.TextMatrix(fila, 4).empty()) return;
  CalcularPeriodoPresentacion(g, fila, PresentaPorMesDeFactura());
}

void CalcularPeriodoPresentacion(ventana::Rejilla& g, const int32_t& fila, bool porMesDeFactura) {
  if (g.TextMatrix(fila, 4).empty()) return;
  const vb::Fecha periodo = FechaCelda(g, fila, 2);
  const long b = periodo.Mes();
  const long o = FechaCelda(g, fila, 4).Mes();
  long mes = b;
  if (b > o) {
    const vb::Fecha dia15 = vb::CDate(
        vb::Variant("15/" + DosCifras(b) + "/" + vb::Right(vb::FormatoNumero(periodo.Anio(), "0000"), 2)));
    mes = periodo.Serial() > dia15.Serial() ? b : b - 1;
  }
  PonerMes(g, fila, mes);
  if (porMesDeFactura) PonerMes(g, fila, o);
}

void AjustarMesAHoy(LineaRecibida& l) {
  const vb::Fecha hoy = vb::Date();
  const long m = hoy.Mes(), d = hoy.Dia();
  const double p = vb::CDbl(vb::Variant(l.FX1.TextMatrix(l.fila, 11)));
  if (m <= p) return;
  if (d > 15) return PonerMes(l.FX1, l.fila, m);
  if (m - p != 1) PonerMes(l.FX1, l.fila, m - 1);
}

}  // namespace recibidas
