// Generación de las facturas de los libros de demostración (ver la cabecera).
#include "FacturasDemo.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>

#include "Aleatorio.h"
#include "vb/Formato.h"

namespace demo {

namespace {

using C = ClaseFactura;

// Emitted classes in rotation order: GenerarLibro gives turn t the class at t % size. With IGIC,
// EntregaUe is filtered out, so the cycle shrinks from 13 classes to 12 and every later turn lands
// on a different class.
constexpr std::array kEmitidas = {C::Interior,    C::VariosTipos,  C::TipoReducido,  C::Exenta,
                                  C::Exportacion, C::EntregaUe,    C::IspEmitida,    C::Rectificativa,
                                  C::Simplificada, C::Resumen,     C::ArrendamientoRetencion,
                                  C::ArrendamientoSinRetencion,    C::CriterioCaja};
// Received classes, rotated the same way as the emitted ones. With IGIC, AdquisicionUe is dropped,
// leaving 8 of the 9.
constexpr std::array kRecibidas = {C::RecibidaInterior, C::RecibidaVariosTipos,  C::AdquisicionUe,
                                   C::IspRecibida,      C::RectificativaRecibida, C::ArrendamientoRecibido,
                                   C::RecibidaCaja,     C::RecibidaExenta,       C::RecibidaSimplificada};

// Withholding percentage for the rent lines of ArrendamientoRetencion and ArrendamientoRecibido.
// At 19 %, a base of 1200.00 withholds 228.00.
constexpr double kRetencionAlquiler = 19.0;

// Zero-pads n to at least ancho digits, so Cifras(12, 6) gives "000012". A wider number is kept
// whole, not cut.
std::string Cifras(long n, int ancho) {
  char b[32];
  std::snprintf(b, sizeof b, "%0*ld", ancho, n);
  return b;
}

// Under IGIC, only the intra-EU delivery and acquisition classes are left out of the rotation.
bool ClaseIgicValida(C c) { return c != C::EntregaUe && c != C::AdquisicionUe; }

// Role whose counterparties a class draws from. TipoReducido and Exenta consume one extra random
// draw here, so changing which classes draw shifts every later value in the book. The final return
// is reached only by a value outside the enum.
Papel PapelDe(C c, Aleatorio& a) {
  switch (c) {
    case C::Interior:
    case C::VariosTipos:
    case C::Rectificativa: return Papel::ClienteNacional;
    case C::TipoReducido:
    case C::Exenta: return a.Probabilidad(50) ? Papel::ClienteNacional : Papel::ClienteParticular;
    case C::Exportacion: return Papel::ClienteExportacion;
    case C::EntregaUe: return Papel::ClienteUe;
    case C::IspEmitida: return Papel::ClienteIsp;
    case C::Simplificada: return Papel::ClienteParticular;
    case C::Resumen: return Papel::ClienteMostrador;
    case C::ArrendamientoRetencion:
    case C::ArrendamientoSinRetencion: return Papel::Arrendatario;
    case C::CriterioCaja: return Papel::ClienteCaja;
    case C::RecibidaInterior:
    case C::RecibidaVariosTipos:
    case C::RectificativaRecibida:
    case C::RecibidaExenta:
    case C::RecibidaSimplificada: return Papel::ProveedorNacional;
    case C::AdquisicionUe: return Papel::ProveedorUe;
    case C::IspRecibida: return Papel::ProveedorIsp;
    case C::ArrendamientoRecibido: return Papel::Arrendador;
    case C::RecibidaCaja: return Papel::ProveedorCaja;
  }
  return Papel::ClienteNacional;
}

// Fixed concept text for each class. Both emitted rental classes share one text.
const char* Descripcion(C c) {
  switch (c) {
    case C::Interior: return "VENTA DE MERCADERÍAS";
    case C::VariosTipos: return "VENTA DE MERCADERÍAS A VARIOS TIPOS";
    case C::TipoReducido: return "VENTA DE PRODUCTOS DE PRIMERA NECESIDAD";
    case C::Exenta: return "SERVICIOS DE FORMACIÓN EXENTOS";
    case C::Exportacion: return "EXPORTACIÓN DE MAQUINARIA";
    case C::EntregaUe: return "ENTREGA INTRACOMUNITARIA DE BIENES";
    case C::IspEmitida: return "ENTREGA DE MATERIAL CON INVERSIÓN DEL SUJETO PASIVO";
    case C::Rectificativa: return "ABONO POR DEVOLUCIÓN DE MERCADERÍAS";
    case C::Simplificada: return "VENTA AL POR MENOR";
    case C::Resumen: return "RESUMEN DIARIO DE TICKETS";
    case C::ArrendamientoRetencion:
    case C::ArrendamientoSinRetencion: return "ALQUILER DE LOCAL COMERCIAL";
    case C::CriterioCaja: return "SERVICIOS DE ASESORAMIENTO";
    case C::RecibidaInterior: return "COMPRA DE MERCADERÍAS";
    case C::RecibidaVariosTipos: return "COMPRA DE MERCADERÍAS A VARIOS TIPOS";
    case C::AdquisicionUe: return "ADQUISICIÓN INTRACOMUNITARIA DE COMPONENTES";
    case C::IspRecibida: return "OBRA DE REFORMA CON INVERSIÓN DEL SUJETO PASIVO";
    case C::RectificativaRecibida: return "ABONO DE PROVEEDOR POR DEVOLUCIÓN";
    case C::ArrendamientoRecibido: return "ALQUILER DE LAS OFICINAS";
    case C::RecibidaCaja: return "SERVICIOS JURÍDICOS";
    case C::RecibidaExenta: return "PRIMA DE SEGURO";
    case C::RecibidaSimplificada: return "COMPRA DE MATERIAL DE OFICINA";
  }
  return "";
}


// Estado de una generación: numeración por serie y proveedor, y facturas ya emitidas a las que
// puede remitir una rectificativa.
class Generador {
public:
  // Keeps references to the counterparties and the profile, so both must outlive the generator.
  // Every draw comes from a_, so the same seed and the same sequence of Nueva calls rebuild the
  // same book.
  Generador(uint64_t semilla, const std::vector<Contraparte>& c, const PerfilEmpresa& p)
      : a_(semilla), c_(c), p_(p) {}

  // Builds one invoice. The order of draws (counterparty, accounting delay, lines, rectification,
  // tickets, payment date) is what makes books reproducible, so inserting a draw anywhere changes
  // every later invoice.
  FacturaDemo Nueva(C clase, vb::Fecha fecha, const LibroDemo* anterior) {
    FacturaDemo f;
    f.clase = clase;
    // Relies on enum order: every class declared before RecibidaInterior is emitted.
    f.emitida = clase < C::RecibidaInterior;
    f.letra = f.emitida ? LetraEmitida(p_.igic) : LetraRecibida(p_.igic);
    // Rectifying invoices replace the regime letter just chosen with their own letter.
    if (clase == C::Rectificativa) f.letra = p_.igic ? 'K' : 'F';
    if (clase == C::RectificativaRecibida) f.letra = p_.igic ? 'L' : 'G';
    f.fecha = fecha;
    f.descripcion = Descripcion(clase);
    // The counterparty is drawn even for classes that overwrite it later, which keeps the draw
    // count per class stable.
    std::vector<size_t> candidatos = DelPapel(c_, PapelDe(clase, a_));
    f.contraparte = static_cast<uint32_t>(a_.Uno(candidatos));
    // Las recibidas se contabilizan unos días después de su fecha, sin salir del año.
    f.fechaContable = fecha;
    if (!f.emitida) {
      // Received invoices are booked 0 to 6 days after their date. If that would cross into the
      // next year, the invoice date is kept: 29 December plus 5 days lands in January, so
      // fechaContable stays 29 December.
      vb::Fecha c = vb::DateAdd("d", static_cast<double>(a_.Entre(0, 6)), fecha);
      if (c.Anio() == fecha.Anio()) f.fechaContable = c;
    }
    const CodigosTipos& k = p_.codigos;
    // Adds each class's lines. VariosTipos adds a third, super-reduced line only 40 % of the time,
    // and under IGIC TipoReducido also adds a line at the increased rate.
    switch (clase) {
      case C::Interior:
      case C::RecibidaInterior: f.lineas.push_back(NuevaLinea(p_, k.general, a_.Importe(80, 6000))); break;
      case C::VariosTipos:
      case C::RecibidaVariosTipos:
        f.lineas.push_back(NuevaLinea(p_, k.general, a_.Importe(50, 3000)));
        f.lineas.push_back(NuevaLinea(p_, k.reducido, a_.Importe(50, 2000)));
        if (a_.Probabilidad(40)) f.lineas.push_back(NuevaLinea(p_, k.superreducido, a_.Importe(20, 500)));
        break;
      case C::TipoReducido:
        f.lineas.push_back(NuevaLinea(p_, a_.Probabilidad(50) ? k.reducido : k.superreducido, a_.Importe(30, 1500)));
        if (p_.igic) f.lineas.push_back(NuevaLinea(p_, k.incrementado, a_.Importe(30, 800)));
        break;
      case C::Exenta:
      case C::RecibidaExenta: f.lineas.push_back(NuevaLinea(p_, k.exento, a_.Importe(100, 2500))); break;
      case C::Exportacion: f.lineas.push_back(NuevaLinea(p_, k.exportacion, a_.Importe(2000, 40000))); break;
      case C::EntregaUe: f.lineas.push_back(NuevaLinea(p_, k.entregaUe, a_.Importe(1500, 30000))); break;
      case C::AdquisicionUe: f.lineas.push_back(NuevaLinea(p_, k.adquisicionUe, a_.Importe(1500, 25000))); break;
      case C::IspEmitida: f.lineas.push_back(NuevaLinea(p_, k.ispEmitida, a_.Importe(1000, 15000))); break;
      case C::IspRecibida: f.lineas.push_back(NuevaLinea(p_, k.ispRecibida, a_.Importe(1000, 12000))); break;
      case C::Simplificada:
      case C::RecibidaSimplificada: f.lineas.push_back(NuevaLinea(p_, k.simplificada, a_.Importe(5, 390))); break;
      case C::Resumen: f.lineas.push_back(NuevaLinea(p_, k.resumen, a_.Importe(300, 4000))); break;
      case C::ArrendamientoRetencion:
        // Overrides the counterparty drawn above. That draw still happened, so the random sequence
        // stays aligned with the other classes.
        f.contraparte = static_cast<uint32_t>(candidatos.front());  // la sociedad inquilina
        f.lineas.push_back(NuevaLinea(p_, k.arrendamiento, 1200.00, kRetencionAlquiler));
        break;
      case C::ArrendamientoSinRetencion:
        // Takes the last candidate of the Arrendatario role instead of the first.
        f.contraparte = static_cast<uint32_t>(candidatos.back());  // el inquilino particular
        f.lineas.push_back(NuevaLinea(p_, k.arrendamiento, 650.00));
        break;
      // A fixed 1500.00 base with 19 % withholding gives a retention of 285.00.
      case C::ArrendamientoRecibido: f.lineas.push_back(NuevaLinea(p_, k.arrendamiento, 1500.00, kRetencionAlquiler)); break;
      case C::CriterioCaja:
      case C::RecibidaCaja: f.lineas.push_back(NuevaLinea(p_, k.general, a_.Importe(300, 3000))); break;
      case C::Rectificativa:
      // These lines are added by Rectificar, which needs the invoice being credited.
      case C::RectificativaRecibida: break;  // abajo
    }

    // Numeración.
    if (f.emitida) {
      // Each series keeps its own counter in secuencias_, starting at 1 because the map creates
      // missing keys at 0 before ++. So A, R, T and Z are numbered independently.
      f.serie = clase == C::Rectificativa ? "R" : clase == C::Simplificada ? "T" : clase == C::Resumen ? "Z" : "A";
      NumerarEmitida(f, ++secuencias_[f.serie]);
    }

    // Datos especiales (la rectificativa recibida toma antes el proveedor de la factura que abona).
    if (clase == C::Rectificativa || clase == C::RectificativaRecibida) Rectificar(f, anterior);
    // Received rectifying invoices use the "RV" prefix and all others "FV", each with its own
    // counter per provider.
    if (!f.emitida) NumerarRecibida(f, clase == C::RectificativaRecibida ? "RV" : "FV");
    // Ticket ranges chain across the year. If the first summary draws 35, it covers
    // "TK000001|TK000035" and the next one starts at TK000036.
    if (clase == C::Resumen) {
      long primero = ultimoTicket_ + 1;
      ultimoTicket_ += a_.Entre(20, 90);
      f.resumen = "TK" + Cifras(primero, 6) + "|TK" + Cifras(ultimoTicket_, 6);
    }
    // The withholding rental points to the first cadastral reference and the one without
    // withholding to the second, each prefixed with "1|".
    if (clase == C::ArrendamientoRetencion || clase == C::ArrendamientoSinRetencion)
      f.rectificada = std::string("1|") + kReferenciasCatastrales[clase == C::ArrendamientoRetencion ? 0 : 1];
    if (clase == C::CriterioCaja || clase == C::RecibidaCaja) {
      // The letter for the separate collection or payment entry: W or Y for emitted invoices, V or
      // X for received ones, depending on the regime.
      f.letraCaja = f.emitida ? (p_.igic ? 'Y' : 'W') : (p_.igic ? 'X' : 'V');
      // Por transferencia y por talón, por turnos en cobros y en pagos (sin tocar el azar: el resto
      // del libro no cambia).
      f.medioCobro = cobrosCaja_[f.emitida ? 0 : 1]++ % 2 == 0 ? "C" : "T";
      // Collection falls 15 to 60 days after the invoice date and is clamped to 31 December of the
      // same year. For example, 20 December plus 30 days becomes 31 December.
      vb::Fecha cobro = vb::DateAdd("d", static_cast<double>(a_.Entre(15, 60)), fecha);
      if (cobro.Anio() != fecha.Anio()) cobro = vb::Fecha::Desde(fecha.Anio(), 12, 31);
      f.fechaCobro = cobro;
    }

    // Only emitted Interior and VariosTipos invoices, and received RecibidaInterior ones, can
    // later be credited. Copies are stored, so a rectification can only point to an invoice
    // generated earlier in the call sequence.
    if (f.emitida && (clase == C::Interior || clase == C::VariosTipos)) rectificables_.push_back(f);
    if (!f.emitida && clase == C::RecibidaInterior) rectificablesRecibidas_.push_back(f);
    return f;
  }

  // Returns the generator's own engine, so any draw taken through it also shifts what later Nueva
  // calls produce.
  Aleatorio& Azar() { return a_; }

private:
  // For n = 12 in series A, numero is "A000012" and extendido is the profile year, a dash and
  // "000012".
  void NumerarEmitida(FacturaDemo& f, long n) {
    f.numero = f.serie + Cifras(n, 6);
    f.extendido = std::to_string(p_.anio) + "-" + Cifras(n, 6);
  }

  // Counters are keyed by prefix plus full account, so each provider has its own sequence per
  // prefix. The account must have at least three characters. For an account ending in "042", the
  // third FV invoice becomes "FV042/0003".
  void NumerarRecibida(FacturaDemo& f, const std::string& prefijo) {
    const std::string& cuenta = c_[f.contraparte].cuenta;
    long n = ++secuencias_[prefijo + cuenta];
    f.numero = prefijo + cuenta.substr(cuenta.size() - 3) + "/" + Cifras(n, 4);
    f.extendido = f.numero;
  }

  // Abono de parte de una factura anterior del mismo cliente o proveedor, al mismo tipo.
  void Rectificar(FacturaDemo& f, const LibroDemo* anterior) {
    const FacturaDemo* origen = nullptr;
    if (f.emitida) {
      // La primera rectificativa emitida del año remite, si lo hay, a una factura del ejercicio anterior.
      if (!usadaAnterior_ && anterior) {
        // The loop does not stop at the first match, so the last eligible invoice of the previous
        // book is the one credited. Invoices of the unidentified client are skipped.
        for (const FacturaDemo& o : anterior->facturas)
          if (o.emitida && (o.clase == C::Interior || o.clase == C::VariosTipos) &&
              c_[o.contraparte].papel != Papel::ClienteNoIdentificado)
            origen = &o;
        // Set only when a match was found. With no match, every later emitted rectification scans
        // the previous book again.
        usadaAnterior_ = origen != nullptr;
      }
      // Otherwise credits a random invoice of this year. The pointer stays valid because
      // rectificables_ is not grown until after Rectificar returns.
      if (!origen && !rectificables_.empty()) origen = &a_.Uno(rectificables_);
    } else if (!rectificablesRecibidas_.empty()) {
      origen = &a_.Uno(rectificablesRecibidas_);
    }
    // Without an origin, the invoice keeps the counterparty drawn in Nueva and leaves rectificada
    // empty.
    if (!origen) {
      // Sin factura previa (primer mes): se abona una venta de la propia contraparte sin remitir a nada.
      f.lineas.push_back(NuevaLinea(p_, p_.codigos.general, a_.Importe(20, 300)));
      return;
    }
    f.contraparte = origen->contraparte;
    f.rectificada = origen->numero;
    const LineaDemo& l = origen->lineas.front();
    // Credits 10 % to 50 % of the origin's first line, at the same rate, rounded to cents. A base
    // of 2000.00 with a draw of 25 gives 500.00.
    double base = vb::Round(l.base * static_cast<double>(a_.Entre(10, 50)) / 100.0, 2);
    f.lineas.push_back(NuevaLinea(p_, l.tipo->codigo, base));
  }

  Aleatorio a_;
  const std::vector<Contraparte>& c_;
  const PerfilEmpresa& p_;
  // Keys are series letters for emitted invoices and prefix plus account for received ones.
  std::map<std::string, long> secuencias_;
  std::vector<FacturaDemo> rectificables_, rectificablesRecibidas_;
  // Last ticket number already covered by a summary. Next summary starts one above it.
  long ultimoTicket_ = 0;
  long cobrosCaja_[2] = {0, 0};  // cobros y pagos por caja generados
  // True once an emitted rectification has pointed to the previous year's book.
  bool usadaAnterior_ = false;
};

// Las facturas del cliente que la agencia no identifica (si está entre las contrapartes).
void AnadirFacturasNoIdentificado(LibroDemo& libro, const std::vector<Contraparte>& c, const PerfilEmpresa& p) {
  // Only the first counterparty with this role gets invoices. Without one, the book is left as it
  // is.
  const std::vector<size_t> cliente = DelPapel(c, Papel::ClienteNoIdentificado);
  if (cliente.empty()) return;
  struct Fija {
    int dia;
    double base;
  };
  constexpr Fija kFacturas[] = {{6, 1250.00}, {13, 480.50}, {20, 2310.00}};
  // Continues numbering after the last invoice, which is the highest because GenerarLibro has just
  // numbered in order. These invoices are appended after the sort, so the book is no longer in
  // date order at its end.
  long asiento = libro.facturas.empty() ? 0 : libro.facturas.back().asiento;
  long n = 0;
  for (const Fija& x : kFacturas) {
    FacturaDemo f;
    f.clase = C::Interior;
    f.emitida = true;
    f.letra = LetraEmitida(p.igic);
    f.contraparte = static_cast<uint32_t>(cliente.front());
    f.serie = "N";
    // Series "N" has its own counter here, giving N000001 to N000003, apart from Generador's
    // series.
    f.numero = f.serie + Cifras(++n, 6);
    f.extendido = std::to_string(p.anio) + "-" + Cifras(n, 6);
    f.fecha = f.fechaContable = vb::Fecha::Desde(p.anio, 2, x.dia);
    f.asiento = ++asiento;
    f.descripcion = Descripcion(f.clase);
    f.lineas.push_back(NuevaLinea(p, p.codigos.general, x.base));
    libro.facturas.push_back(std::move(f));
  }
}

}  // namespace

// Enum identifier as text, one case per class.
const char* NombreClase(ClaseFactura c) {
  switch (c) {
    case C::Interior: return "Interior";
    case C::VariosTipos: return "VariosTipos";
    case C::TipoReducido: return "TipoReducido";
    case C::Exenta: return "Exenta";
    case C::Exportacion: return "Exportacion";
    case C::EntregaUe: return "EntregaUe";
    case C::IspEmitida: return "IspEmitida";
    case C::Rectificativa: return "Rectificativa";
    case C::Simplificada: return "Simplificada";
    case C::Resumen: return "Resumen";
    case C::ArrendamientoRetencion: return "ArrendamientoRetencion";
    case C::ArrendamientoSinRetencion: return "ArrendamientoSinRetencion";
    case C::CriterioCaja: return "CriterioCaja";
    case C::RecibidaInterior: return "RecibidaInterior";
    case C::RecibidaVariosTipos: return "RecibidaVariosTipos";
    case C::AdquisicionUe: return "AdquisicionUe";
    case C::IspRecibida: return "IspRecibida";
    case C::RectificativaRecibida: return "RectificativaRecibida";
    case C::ArrendamientoRecibido: return "ArrendamientoRecibido";
    case C::RecibidaCaja: return "RecibidaCaja";
    case C::RecibidaExenta: return "RecibidaExenta";
    case C::RecibidaSimplificada: return "RecibidaSimplificada";
  }
  return "";
}

LineaDemo NuevaLinea(const PerfilEmpresa& p, const std::string& codigo, double base, double retencionPorc) {
  LineaDemo l;
  l.tipo = &TipoDeCodigo(p.tipos, codigo);
  l.base = base;
  l.cuota = vb::Round(base * l.tipo->porcentaje / 100.0, 2);
  l.retencion = vb::Round(base * retencionPorc / 100.0, 2);
  return l;
}

char LetraEmitida(bool igic) { return igic ? 'C' : 'R'; }
char LetraRecibida(bool igic) { return igic ? 'T' : 'S'; }

// Sums unrounded line bases and rounds only once at the end.
double FacturaDemo::Base() const {
  double s = 0;
  for (const LineaDemo& l : lineas)
    if (!l.letra) s += l.base;  // la del AIEM es la base de la misma mercancía
  return vb::Round(s, 2);
}

// Adds each line's tax and surcharge. Lines with their own letter, whose base Base() skips, still
// count here.
double FacturaDemo::Cuota() const {
  double s = 0;
  for (const LineaDemo& l : lineas) s += l.cuota + l.cuotaRecargo;
  return vb::Round(s, 2);
}

// Retention is not subtracted: the total is base plus taxes plus the REAGYP compensation.
double FacturaDemo::Total() const {
  double reagyp = 0;
  for (const LineaDemo& l : lineas) reagyp += l.reagyp;
  return vb::Round(Base() + Cuota() + reagyp, 2);
}

double FacturaDemo::Retencion() const {
  double s = 0;
  for (const LineaDemo& l : lineas) s += l.retencion;
  return vb::Round(s, 2);
}

// Collection entries start after the highest invoice entry and all filler entries. With a maximum
// of 100 and 5 fillers, the first collection gets 106. Invoices sharing a non-zero grupoCobro
// reuse the entry of the first one met.
std::vector<long> AsientosCobro(const LibroDemo& libro) {
  long asiento = 0;
  for (const FacturaDemo& f : libro.facturas) asiento = std::max(asiento, f.asiento);
  asiento += libro.relleno;
  std::vector<long> r(libro.facturas.size(), 0);
  std::map<int, long> grupos;  // asiento de cada grupo de cobro
  for (size_t i = 0; i < libro.facturas.size(); ++i) {
    const FacturaDemo& f = libro.facturas[i];
    if (!f.letraCaja) continue;
    if (f.grupoCobro == 0) r[i] = ++asiento;
    else if (auto [it, nuevo] = grupos.emplace(f.grupoCobro, 0); nuevo) r[i] = it->second = ++asiento;
    else r[i] = it->second;
  }
  return r;
}

// Counts cash-criterion invoices twice, once for the invoice and once for its collection or
// payment.
long LibroDemo::LineasNormales() const {
  long n = 0;
  for (const FacturaDemo& f : facturas) n += f.LineasLibro();
  return n;
}

// Classes are filtered by regime first, so the rotation length depends on the regime.
LibroDemo GenerarLibro(uint64_t semilla, const std::vector<Contraparte>& contrapartes, const PerfilEmpresa& perfil,
                       int facturasMes, long lineasObjetivo, const LibroDemo* anterior) {
  Generador g(semilla, contrapartes, perfil);
  std::vector<C> emitidas, recibidas;
  for (C c : kEmitidas)
    if (!perfil.igic || ClaseIgicValida(c)) emitidas.push_back(c);
  for (C c : kRecibidas)
    if (!perfil.igic || ClaseIgicValida(c)) recibidas.push_back(c);

  LibroDemo libro;
  for (int mes = 1; mes <= 12; ++mes) {
    int dias = vb::Fecha::DiasDelMes(perfil.anio, mes);
    for (int i = 0; i < facturasMes; ++i) {
      // A global turn index, so the class rotation carries on across months instead of restarting
      // each January.
      size_t turno = static_cast<size_t>((mes - 1) * facturasMes + i);
      // Las facturas de cada mes se reparten por sus días, en orden.
      int dia = 1 + static_cast<int>((static_cast<long>(i) * dias) / facturasMes);
      vb::Fecha fecha = vb::Fecha::Desde(perfil.anio, mes, dia);
      // Each turn generates one emitted then one received invoice on the same date. This call
      // order fixes the random sequence.
      libro.facturas.push_back(g.Nueva(emitidas[turno % emitidas.size()], fecha, anterior));
      libro.facturas.push_back(g.Nueva(recibidas[turno % recibidas.size()], fecha, anterior));
    }
  }
  // The stable sort keeps generation order among equal accounting dates, so entry numbers are
  // reproducible. Delayed received invoices move later in the book.
  std::stable_sort(libro.facturas.begin(), libro.facturas.end(),
                   [](const FacturaDemo& x, const FacturaDemo& y) { return x.fechaContable < y.fechaContable; });
  long asiento = 0;
  for (FacturaDemo& f : libro.facturas) f.asiento = ++asiento;
  // Called after numbering, so these invoices take the entries that follow.
  AnadirFacturasNoIdentificado(libro, contrapartes, perfil);

  long normales = libro.LineasNormales();
  // Includes the unidentified client's invoices in the count. A target of 0, or one already
  // reached, adds no filler.
  if (lineasObjetivo > normales) libro.relleno = lineasObjetivo - normales;
  return libro;
}

FacturaDemo FacturaRelleno(uint64_t semilla, const std::vector<Contraparte>& contrapartes,
                           const PerfilEmpresa& perfil, long k, long total, long primerAsiento) {
  // Each filler gets its own stream from semilla and k, so any k can be built without generating
  // the fillers before it.
  Aleatorio a(semilla ^ (0xA5A5A5A5ull + static_cast<uint64_t>(k) * 0x9E3779B97F4A7C15ull));
  FacturaDemo f;
  f.emitida = k % 2 == 0;
  f.clase = f.emitida ? C::Interior : C::RecibidaInterior;
  f.letra = f.emitida ? LetraEmitida(perfil.igic) : LetraRecibida(perfil.igic);
  f.descripcion = Descripcion(f.clase);
  // 365 or 366, counting both ends of the year.
  long diasAnio = vb::DateDiff("d", vb::Fecha::Desde(perfil.anio, 1, 1), vb::Fecha::Desde(perfil.anio, 12, 31)) + 1;
  // Spreads fillers over the year: with 365 days and total 10, k = 3 falls 109 days after 1
  // January. A total of 0 puts everything on 1 January.
  long dia = total > 0 ? (k * diasAnio) / total : 0;
  f.fecha = vb::DateAdd("d", static_cast<double>(dia), vb::Fecha::Desde(perfil.anio, 1, 1));
  f.fechaContable = f.fecha;
  f.asiento = primerAsiento + k;
  std::vector<size_t> candidatos =
      DelPapel(contrapartes, f.emitida ? Papel::ClienteNacional : Papel::ProveedorNacional);
  f.contraparte = static_cast<uint32_t>(a.Uno(candidatos));
  if (f.emitida) {
    f.serie = "B";
    // Even k values are emitted and odd ones received, so k = 0 and k = 1 both use number 1:
    // B0000001 and FRxxx/0000001.
    f.numero = "B" + Cifras(k / 2 + 1, 7);
    f.extendido = std::to_string(perfil.anio) + "-" + Cifras(k / 2 + 1, 7);
  } else {
    const std::string& cuenta = contrapartes[f.contraparte].cuenta;
    f.numero = "FR" + cuenta.substr(cuenta.size() - 3) + "/" + Cifras(k / 2 + 1, 7);
    f.extendido = f.numero;
  }
  // 80 % of fillers use the general rate and the rest the reduced rate.
  f.lineas.push_back(NuevaLinea(perfil, a.Probabilidad(80) ? perfil.codigos.general : perfil.codigos.reducido,
                           a.Importe(20, 4000)));
  return f;
}

}  // namespace demo
