// Casos fijos de la demostración (ver CasosDemo.h).
#include "CasosDemo.h"

#include <algorithm>
#include <string>

#include "vb/Formato.h"

namespace demo {

namespace {

// Añade las facturas al libro con asientos seguidos (las de "mismoAsiento" comparten el primero) y
// descuenta sus líneas del relleno.
class Anadidor {
public:
  // The count starts from the highest asiento already in the book, so added invoices continue its
  // numbering: if the last is 812, the first Anadir gives 813.
  explicit Anadidor(LibroDemo& libro) : libro_(libro) {
    for (const FacturaDemo& f : libro.facturas) asiento_ = std::max(asiento_, f.asiento);
  }
  void Anadir(FacturaDemo f, bool mismoAsiento = false) {
    // With mismoAsiento, the invoice reuses the last number handed out instead of taking the next
    // one.
    f.asiento = mismoAsiento ? asiento_ : ++asiento_;
    // Fixed invoices take the place of filler lines, clamped at zero: relleno 1 with an invoice of
    // 2 lines leaves 0.
    libro_.relleno = std::max(0L, libro_.relleno - f.LineasLibro());
    libro_.facturas.push_back(std::move(f));
  }

private:
  LibroDemo& libro_;
  long asiento_ = 0;
};

// The issue and accounting dates start as the same day. The letter depends on whether the invoice
// is issued and whether the company uses IGIC.
FacturaDemo Nueva(const PerfilEmpresa& p, ClaseFactura clase, bool emitida, uint32_t contraparte, int dia,
                  const char* descripcion, int mes = kMesCasosFijos) {
  FacturaDemo f;
  f.clase = clase;
  f.emitida = emitida;
  f.letra = emitida ? LetraEmitida(p.igic) : LetraRecibida(p.igic);
  f.contraparte = contraparte;
  f.fecha = f.fechaContable = vb::Fecha::Desde(p.anio, mes, dia);
  f.descripcion = descripcion;
  return f;
}

// Emitida de una serie con el número extendido del año ("A 2026-000901").
void Numerar(FacturaDemo& f, const std::string& serie, long n, int anio) {
  // "%06ld" pads to six digits: serie "A", n 950 and anio 2026 give numero "A000950" and extendido
  // "2026-000950".
  char b[16];
  std::snprintf(b, sizeof b, "%06ld", n);
  f.serie = serie;
  f.numero = serie + b;
  f.extendido = std::to_string(anio) + "-" + b;
}

// front() requires at least one contraparte with that role in c.
uint32_t Primera(const std::vector<Contraparte>& c, Papel papel) {
  return static_cast<uint32_t>(DelPapel(c, papel).front());
}

}  // namespace

void AnadirCobroPorTalon(LibroDemo& libro, const std::vector<Contraparte>& c, const PerfilEmpresa& p) {
  Anadidor a(libro);
  FacturaDemo f = Nueva(p, ClaseFactura::CriterioCaja, true, Primera(c, Papel::ClienteCaja), 12,
                        "SERVICIOS DE ASESORAMIENTO");
  Numerar(f, "A", 950, p.anio);
  // The cash-basis letter is 'Y' with IGIC and 'W' otherwise; medioCobro "T" marks payment by
  // cheque.
  f.letraCaja = p.igic ? 'Y' : 'W';
  f.medioCobro = "T";
  f.fechaCobro = vb::Fecha::Desde(p.anio, kMesCasosFijos, 26);
  f.lineas.push_back(NuevaLinea(p, p.codigos.general, 2150.00));
  a.Anadir(std::move(f));
}

void AnadirCasosDemo(LibroDemo& libro, const std::vector<Contraparte>& c, const PerfilEmpresa& p) {
  Anadidor a(libro);
  using C = ClaseFactura;
  if (!p.igic) {
    // Dos asientos resumen de tickets de noviembre, el mes que concilian las pruebas.
    const double kBases[] = {1830.40, 945.15};
    // Two invoices on days 14 and 15: i 0 gives Z000901 with range "TK910001|TK910060", and i 1
    // gives Z000902 with "TK910101|TK910160".
    for (long i = 0; i < 2; ++i) {
      FacturaDemo f = Nueva(p, C::Resumen, true, Primera(c, Papel::ClienteMostrador), 14 + static_cast<int>(i),
                            "RESUMEN DIARIO DE TICKETS");
      Numerar(f, "Z", 901 + i, p.anio);
      f.resumen = "TK9" + std::to_string(10001 + i * 100) + "|TK9" + std::to_string(10060 + i * 100);
      f.lineas.push_back(NuevaLinea(p, p.codigos.resumen, kBases[i]));
      a.Anadir(std::move(f));
    }
    // Lo que sólo lleva el libro de operaciones intracomunitarias: el envío de unas piezas a un
    // taller de otro estado miembro y su vuelta, cada uno con su tipo.
    {
      // Both intra-community operations fall in kMesOperacionesLibro3 and share the same base,
      // 6400.00, for the shipment and its return.
      FacturaDemo f = Nueva(p, C::EntregaUe, true, Primera(c, Papel::ClienteUe), 1,
                            "ENVÍO DE PIEZAS PARA SU TRANSFORMACIÓN", kMesOperacionesLibro3);
      Numerar(f, "E", 1, p.anio);
      f.lineas.push_back(NuevaLinea(p, kTipoEnvioTrabajosUe, 6400.00));
      a.Anadir(std::move(f));
    }
    {
      FacturaDemo f = Nueva(p, C::AdquisicionUe, false, Primera(c, Papel::ProveedorUe), 2,
                            "RECEPCIÓN DE PIEZAS TRANSFORMADAS", kMesOperacionesLibro3);
      // Received invoices keep the supplier's number, so Numerar is not used; numero and extendido
      // are both "TR-2026/0001" when anio is 2026.
      f.numero = f.extendido = "TR-" + std::to_string(p.anio) + "/0001";
      f.lineas.push_back(NuevaLinea(p, kTipoRecepcionTrabajosUe, 6400.00));
      a.Anadir(std::move(f));
    }
  } else {
    // Venta de productos sujetos al AIEM: su línea "I" lleva los campos de la factura.
    FacturaDemo f = Nueva(p, C::Interior, true, Primera(c, Papel::ClienteNacional), 19,
                          "VENTA DE PRODUCTOS CON AIEM");
    Numerar(f, "A", 901, p.anio);
    f.lineas.push_back(NuevaLinea(p, p.codigos.general, 1500.00));
    // The AIEM line repeats the 1500.00 base of the general line, and only its letter changes to
    // 'I'.
    LineaDemo aiem = NuevaLinea(p, "16", 1500.00);
    aiem.letra = 'I';
    f.lineas.push_back(aiem);
    a.Anadir(std::move(f));
  }
}

void AnadirRecibidasPorExtension(LibroDemo& libro, const std::vector<Contraparte>& c, const PerfilEmpresa& p) {
  Anadidor a(libro);
  using C = ClaseFactura;
  // This takes the last national supplier in catalog order, not the first.
  const uint32_t proveedor = static_cast<uint32_t>(DelPapel(c, Papel::ProveedorNacional).back());
  const double kBases[] = {149.98, 1914.72};
  for (long i = 0; i < 2; ++i) {
    FacturaDemo f = Nueva(p, C::RecibidaInterior, false, proveedor, 20, "COMPRA DE MERCADERÍAS");
    // Issued on day 20 and booked on day 21 of the same month.
    f.fechaContable = vb::Fecha::Desde(p.anio, kMesCasosFijos, 21);
    // With numero empty, only extendido tells the two invoices apart: "FVEXT-2026-0000000A" and
    // its "B" counterpart.
    f.numero.clear();
    f.extendido = std::string("FVEXT-") + std::to_string(p.anio) + "-0000000" + (i == 0 ? "A" : "B");
    f.lineas.push_back(NuevaLinea(p, p.codigos.general, kBases[i]));
    // The second call passes true, so both invoices share the asiento of the first.
    a.Anadir(std::move(f), i == 1);
  }
}

void AnadirSerieReiniciadaCaja(LibroDemo& libro, const std::vector<Contraparte>& c, const PerfilEmpresa& p) {
  Anadidor a(libro);
  const uint32_t cliente = Primera(c, Papel::ClienteCaja);
  const char* kSeries[] = {"A", "B"};
  const double kBases[] = {400.00, 1250.00};
  for (int i = 0; i < 2; ++i) {
    // The invoices fall on days 3 and 8 and both carry number "10", in series A and B. grupoCobro
    // 1 and the same collection date, day 24, tie them into one collection, while each keeps its
    // own asiento.
    FacturaDemo f = Nueva(p, ClaseFactura::CriterioCaja, true, cliente, 3 + i * 5, "SERVICIOS DE ASESORAMIENTO");
    f.serie = kSeries[i];
    f.numero = f.extendido = "10";
    f.letraCaja = p.igic ? 'Y' : 'W';
    f.medioCobro = "C";
    f.grupoCobro = 1;
    f.fechaCobro = vb::Fecha::Desde(p.anio, kMesCasosFijos, 24);
    f.lineas.push_back(NuevaLinea(p, p.codigos.general, kBases[i]));
    a.Anadir(std::move(f));
  }
}

}  // namespace demo
