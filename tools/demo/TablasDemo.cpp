// Escritura de las tablas del anfitrión de las empresas de demostración.
#include "TablasDemo.h"

#include <cmath>
#include <set>

#include "Aleatorio.h"
#include "CasosDemo.h"
#include "TiposDemo.h"
#include "files/Rutas.h"
#include "hosttable/HostTable.h"
#include "vb/Formato.h"

namespace demo {

using hosttable::HostTable;
using hosttable::TipoTabla;
using vb::Variant;

namespace {

// Campos del libro de IVA/IGIC (iva01).
namespace iva {
constexpr int16_t kCuenta = 1, kNombre = 2, kNif = 3, kFactura = 5, kBase = 6, kTipo = 7, kAsiento = 8,
                  kCuentaIva = 9, kLetra = 10, kFechaFactura = 11, kOrden = 12, kPorcentaje = 13, kRecargo = 14,
                  kTotal = 15, kCuota = 17, kCuotaRecargo = 18, kGrupo20 = 20, kFechaContable = 21, kSerie = 24,
                  kClaveOperacion = 25, kFechaCobro = 26, kMedioCobro = 27, kDescripcionCobro = 28,
                  kRetencion = 29, kLiquido = 31, kDescripcion = 34, kIdSii = 35, kExtendido = 36,
                  kRectificada = 37, kPresentacion = 38, kCuotaIiee = 42, kMarca99 = 99;
constexpr int16_t kSubPais = 0, kSubFechaGrabacion = 1, kSubPorcentajeReagyp = 4, kSubReagyp = 5, kSubResumen = 6;
}  // namespace iva

// Campos del diario (extra).
namespace diario {
constexpr int16_t kFecha = 1, kCuenta = 2, kAsiento = 3, kConcepto = 4, kLado = 5, kImporte = 6,
                  kContrapartida = 7, kDocumento = 8, kFechaGrabacion = 20;
}

// Tabla abierta en un lote: se crea, se llena y se confirma de una vez.
class Volcado {
public:
  Volcado(const std::string& ruta, TipoTabla tipo) {
    HostTable::Crear(ruta, tipo);
    if (!tabla_.Open(ruta)) tabla_.RecordCount();  // da el error de la apertura
    lote_ = std::make_unique<HostTable::Lote>(tabla_);
  }
  HostTable& Tabla() { return tabla_; }
  void Terminar() {
    lote_->Confirmar();
    lote_.reset();
    tabla_.Close();
  }

private:
  HostTable tabla_;
  std::unique_ptr<HostTable::Lote> lote_;
};

// Las líneas de la factura en su asiento o, con asientoCobro, las de su cobro o pago por caja: otro
// asiento, con la fecha del cobro como fecha contable y de grabación. Así ningún lector que junta
// las líneas de una factura por su asiento toma el cobro por parte de la factura.
void LineasFactura(HostTable& t, const FacturaDemo& f, const Contraparte& c, long asientoCobro = 0) {
  const bool caja = asientoCobro != 0;
  const vb::Fecha fechaContable = caja ? f.fechaCobro : f.fechaContable;
  for (size_t i = 0; i < f.lineas.size(); ++i) {
    const LineaDemo& l = f.lineas[i];
    t.AddNew();
    t.SetField(iva::kCuenta, 0, c.cuenta);
    t.SetField(iva::kNombre, 0, f.nombreLibro.value_or(c.nombre));
    t.SetField(iva::kNif, 0, f.nifLibro.value_or(c.nif));
    t.SetField(iva::kFactura, 0, f.numero);
    t.SetField(iva::kBase, 0, l.base);
    t.SetField(iva::kTipo, 0, l.tipo->codigo);
    t.SetField(iva::kAsiento, 0, std::to_string(caja ? asientoCobro : f.asiento));
    t.SetField(iva::kCuentaIva, 0,
               f.emitida ? cuentas::Repercutido(l.tipo->porcentaje) : cuentas::Soportado(l.tipo->porcentaje));
    t.SetField(iva::kLetra, 0, std::string(1, caja ? f.letraCaja : (l.letra ? l.letra : f.letra)));
    t.SetField(iva::kFechaFactura, 0, f.fecha);
    t.SetField(iva::kOrden, 0, std::to_string(i + 2));  // la 1 es la de la contraparte
    t.SetField(iva::kPorcentaje, 0, l.tipo->porcentaje);
    t.SetField(iva::kRecargo, 0, 0.0);
    double total = vb::Round(l.base + l.cuota + l.cuotaRecargo + l.reagyp, 2);
    t.SetField(iva::kTotal, 0, total);
    t.SetField(iva::kCuota, 0, l.cuota);
    t.SetField(iva::kCuotaRecargo, 0, l.cuotaRecargo);
    if (l.cuotaIiee != 0) t.SetField(iva::kCuotaIiee, 0, l.cuotaIiee);
    t.SetField(iva::kGrupo20, iva::kSubPais, c.pais);
    t.SetField(iva::kGrupo20, iva::kSubFechaGrabacion, fechaContable);
    t.SetField(iva::kGrupo20, iva::kSubResumen, f.resumen);
    if (l.reagyp != 0) {
      t.SetField(iva::kGrupo20, iva::kSubPorcentajeReagyp, l.porcentajeReagyp);
      t.SetField(iva::kGrupo20, iva::kSubReagyp, l.reagyp);
    }
    t.SetField(iva::kFechaContable, 0, fechaContable);
    t.SetField(iva::kSerie, 0, f.serie);
    t.SetField(iva::kRetencion, 0, l.retencion);
    t.SetField(iva::kLiquido, 0, vb::Round(total - l.retencion, 2));
    t.SetField(iva::kDescripcion, 0, std::string(f.descripcion));
    t.SetField(iva::kIdSii, 0, std::string());
    t.SetField(iva::kExtendido, 0, f.extendido);
    t.SetField(iva::kRectificada, 0, f.rectificada);
    t.SetField(iva::kPresentacion, 0, std::string());
    if (caja) {
      // Línea del cobro o pago: clave "Z", fecha de cobro como texto y su medio.
      t.SetField(iva::kClaveOperacion, 0, std::string("Z"));
      t.SetField(iva::kFechaCobro, 0, vb::FormatoFecha(f.fechaCobro, "dd/mm/yyyy"));
      t.SetField(iva::kMedioCobro, 0, f.medioCobro);
      t.SetField(iva::kDescripcionCobro, 0,
                 std::string(f.emitida ? "COBRO FACTURA " : "PAGO FACTURA ") + f.numero);
    }
    // Línea completa del anfitrión: los lectores de los libros por rejilla sólo toman estas.
    t.SetField(iva::kMarca99, 0, std::string("99"));
    t.Update();
  }
}

// Apunte del diario.
struct Apunte {
  vb::Fecha fecha;
  std::string cuenta;
  long asiento;
  std::string concepto;
  bool haber;
  double importe;
  std::string contrapartida;
  std::string documento;
};

// El importe se guarda con signo: positivo al debe, negativo al haber (el lado va además en el
// campo 5). Así lo suma el cálculo de los cobros en metálico: la caja tal cual, el cliente negado.
void Escribir(HostTable& t, const Apunte& a) {
  t.AddNew();
  t.SetField(diario::kFecha, 0, a.fecha);
  t.SetField(diario::kCuenta, 0, a.cuenta);
  t.SetField(diario::kAsiento, 0, std::to_string(a.asiento));
  t.SetField(diario::kConcepto, 0, a.concepto);
  t.SetField(diario::kLado, 0, std::string(a.haber ? "2" : "1"));
  t.SetField(diario::kImporte, 0, vb::Round(a.haber ? -a.importe : a.importe, 2));
  t.SetField(diario::kContrapartida, 0, a.contrapartida);
  t.SetField(diario::kDocumento, 0, a.documento);
  t.SetField(diario::kFechaGrabacion, 0, a.fecha);
  t.Update();
}

const char* CuentaIngresoGasto(const FacturaDemo& f) {
  switch (f.clase) {
    case ClaseFactura::ArrendamientoRetencion:
    case ClaseFactura::ArrendamientoSinRetencion: return cuentas::kIngresosAlquiler;
    case ClaseFactura::Exenta:
    case ClaseFactura::CriterioCaja: return cuentas::kServicios;
    case ClaseFactura::ArrendamientoRecibido: return cuentas::kArrendamientos;
    case ClaseFactura::RecibidaCaja:
    case ClaseFactura::IspRecibida: return cuentas::kServiciosProfesionales;
    case ClaseFactura::RecibidaExenta: return cuentas::kSeguros;
    default: return f.emitida ? cuentas::kVentas : cuentas::kCompras;
  }
}

// Asiento de la factura. Las rectificativas van con importes negativos (abono).
void AsientoFactura(HostTable& t, const FacturaDemo& f, const Contraparte& c) {
  bool abono = f.clase == ClaseFactura::Rectificativa || f.clase == ClaseFactura::RectificativaRecibida;
  double signo = abono ? -1.0 : 1.0;
  // Adquisiciones intracomunitarias e inversión del sujeto pasivo: el IVA se autorrepercute y el
  // proveedor sólo cobra la base.
  bool autorrepercutida = f.clase == ClaseFactura::AdquisicionUe || f.clase == ClaseFactura::IspRecibida;
  std::string concepto = std::string(f.emitida ? "N/FRA. " : "S/FRA. ") + f.numero + " " + c.nombre;
  double retencion = f.Retencion();
  double contraparte = autorrepercutida ? f.Base() : f.Total() - retencion;
  const char* ingresoGasto = CuentaIngresoGasto(f);
  auto apunte = [&](const std::string& cuenta, bool haber, double importe) {
    Escribir(t, Apunte{f.fechaContable, cuenta, f.asiento, concepto, haber, signo * importe,
                       cuenta == c.cuenta ? std::string(ingresoGasto) : c.cuenta, f.numero});
  };
  bool emitida = f.emitida;
  apunte(c.cuenta, !emitida, contraparte);
  if (retencion != 0)
    apunte(emitida ? cuentas::kRetencionesSoportadas : cuentas::kRetencionesPracticadas, !emitida, retencion);
  for (const LineaDemo& l : f.lineas) {
    if (!l.letra) apunte(ingresoGasto, emitida, l.base);  // la del AIEM sólo lleva su cuota
    // La compensación pagada al agricultor se deduce como IVA soportado.
    if (l.reagyp != 0) apunte(cuentas::Soportado(l.tipo->porcentaje), false, l.reagyp);
    if (l.cuota == 0) continue;
    if (emitida) {
      apunte(cuentas::Repercutido(l.tipo->porcentaje), true, l.cuota);
    } else {
      apunte(cuentas::Soportado(l.tipo->porcentaje), false, l.cuota);
      if (autorrepercutida) apunte(cuentas::Repercutido(l.tipo->porcentaje), true, l.cuota);
    }
  }
}

}  // namespace

namespace cuentas {
namespace {
// Subcuenta del tipo: las décimas en las tres últimas cifras (21 % -> 210, 9,5 % -> 095).
std::string DelTipo(const char* prefijo, double porcentaje) {
  std::string n = std::to_string(std::lround(porcentaje * 10));
  return prefijo + std::string(3 - std::min<size_t>(3, n.size()), '0') + n;
}
}  // namespace
std::string Repercutido(double porcentaje) { return DelTipo("47700", porcentaje); }
std::string Soportado(double porcentaje) { return DelTipo("47200", porcentaje); }
}  // namespace cuentas

long EscribirLibroIva(const std::string& ruta, const EmpresaDemo& e, const LibroDemo& libro, uint64_t semilla) {
  Volcado v(ruta, TipoTabla::Iva01);
  HostTable& t = v.Tabla();
  const std::vector<Contraparte>& c = *e.contrapartes;
  long lineas = 0;
  long asiento = 0;
  for (const FacturaDemo& f : libro.facturas) {
    LineasFactura(t, f, c[f.contraparte]);
    lineas += f.LineasLibro();
    asiento = std::max(asiento, f.asiento);
  }
  const long primerAsiento = asiento + 1;
  for (long k = 0; k < libro.relleno; ++k) {
    FacturaDemo f = FacturaRelleno(semilla, c, e.perfil, k, libro.relleno, primerAsiento);
    LineasFactura(t, f, c[f.contraparte]);
    lineas += f.LineasLibro();
  }
  // Los cobros y pagos por caja, cada uno en su asiento (el mismo que en el diario).
  const std::vector<long> cobros = AsientosCobro(libro);
  for (size_t i = 0; i < libro.facturas.size(); ++i)
    if (cobros[i] != 0) LineasFactura(t, libro.facturas[i], c[libro.facturas[i].contraparte], cobros[i]);
  v.Terminar();
  return lineas;
}

// Más cobros por caja para la declaración de cobros en metálico, con su propio generador (lo de
// antes no cambia): una devolución del cliente de los cobros mensuales; un cobro de dos clientes
// en un asiento (mezclado), que al primero lo lleva por encima del umbral y al segundo no; un
// cliente con 6.000,00 justos, que no se declara; y el cliente que la agencia no identifica, por
// encima del umbral, cuya declaración rechaza.
namespace {
void CobrosMetalicoDemo(HostTable& t, const EmpresaDemo& e, long& asiento, uint64_t semilla) {
  const std::vector<Contraparte>& c = *e.contrapartes;
  const std::vector<size_t> nacionales = DelPapel(c, Papel::ClienteNacional);
  const std::vector<size_t> particulares = DelPapel(c, Papel::ClienteParticular);
  const std::vector<size_t> sinCenso = DelPapel(c, Papel::ClienteNoIdentificado);
  Aleatorio a(semilla ^ 0x4d45ull);
  auto fecha = [&](int mes) { return vb::Fecha::Desde(e.perfil.anio, mes, 25); };
  auto cobro = [&](const Contraparte& cliente, int mes, double importe) {
    ++asiento;
    const std::string documento = std::to_string(9100 + asiento % 900);
    const std::string concepto = "COBRO EN EFECTIVO " + cliente.nombre;
    Escribir(t, Apunte{fecha(mes), cuentas::kCaja, asiento, concepto, false, importe, cliente.cuenta, documento});
    Escribir(t, Apunte{fecha(mes), cliente.cuenta, asiento, concepto, true, importe, cuentas::kCaja, documento});
  };
  // Devolución en efectivo al cliente de los cobros mensuales.
  const Contraparte& mensual = c[nacionales.front()];
  ++asiento;
  const double devuelto = a.Importe(50, 200);
  Escribir(t, Apunte{fecha(11), cuentas::kDevoluciones, asiento, "DEVOLUCIÓN EN EFECTIVO " + mensual.nombre, false,
                     devuelto, mensual.cuenta, "9099"});
  Escribir(t, Apunte{fecha(11), mensual.cuenta, asiento, "DEVOLUCIÓN EN EFECTIVO " + mensual.nombre, true, devuelto,
                     cuentas::kDevoluciones, "9099"});
  // Cobro de dos clientes a la vez: 2.500 y 1.500 en un solo asiento de caja.
  const Contraparte& uno = c[nacionales[1]];
  const Contraparte& otro = c[nacionales[2]];
  for (int mes = 2; mes <= 5; ++mes) cobro(uno, mes, 1000);
  for (int mes = 2; mes <= 3; ++mes) cobro(otro, mes, 1000);
  ++asiento;
  Escribir(t, Apunte{fecha(6), cuentas::kCaja, asiento, "COBRO EN EFECTIVO VARIOS", false, 4000, uno.cuenta, "9098"});
  Escribir(t, Apunte{fecha(6), uno.cuenta, asiento, "COBRO EN EFECTIVO VARIOS", true, 2500, cuentas::kCaja, "9098"});
  Escribir(t, Apunte{fecha(6), otro.cuenta, asiento, "COBRO EN EFECTIVO VARIOS", true, 1500, cuentas::kCaja, "9098"});
  // 6.000,00 justos en tres cobros.
  if (!particulares.empty())
    for (int mes = 7; mes <= 9; ++mes) cobro(c[particulares.front()], mes, 2000);
  // El cliente que la agencia no identifica.
  if (!sinCenso.empty())
    for (int mes = 1; mes <= 6; ++mes) cobro(c[sinCenso.front()], mes, 1250);
}
}  // namespace

long EscribirDiario(const std::string& ruta, const EmpresaDemo& e, const LibroDemo& libro, uint64_t semilla) {
  Volcado v(ruta, TipoTabla::Extra);
  HostTable& t = v.Tabla();
  const std::vector<Contraparte>& c = *e.contrapartes;
  long apuntes = 0;
  long asiento = 0;
  for (const FacturaDemo& f : libro.facturas) {
    AsientoFactura(t, f, c[f.contraparte]);
    asiento = std::max(asiento, f.asiento);
  }
  long primerAsiento = asiento + 1;
  for (long k = 0; k < libro.relleno; ++k) {
    FacturaDemo f = FacturaRelleno(semilla, c, e.perfil, k, libro.relleno, primerAsiento);
    AsientoFactura(t, f, c[f.contraparte]);
    asiento = std::max(asiento, f.asiento);
  }
  // Cobros y pagos por banco de las facturas acogidas al criterio de caja, con los asientos de sus
  // líneas del libro.
  const std::vector<long> cobros = AsientosCobro(libro);
  for (size_t i = 0; i < libro.facturas.size(); ++i) {
    const FacturaDemo& f = libro.facturas[i];
    if (!f.letraCaja) continue;
    const Contraparte& cp = c[f.contraparte];
    std::string concepto = std::string(f.emitida ? "COBRO N/FRA. " : "PAGO S/FRA. ") + f.numero;
    asiento = cobros[i];
    double importe = f.Total() - f.Retencion();
    Escribir(t, Apunte{f.fechaCobro, cuentas::kBanco, asiento, concepto, !f.emitida, importe, cp.cuenta, f.numero});
    Escribir(t, Apunte{f.fechaCobro, cp.cuenta, asiento, concepto, f.emitida, importe, cuentas::kBanco, f.numero});
  }
  // Cobros en metálico de un cliente a lo largo del año (suman más de 6.000 euros); el
  // documento es numérico, como lo quiere el cálculo de los cobros en metálico.
  Aleatorio a(semilla ^ 0x5151ull);
  std::vector<size_t> nacionales = DelPapel(c, Papel::ClienteNacional);
  const Contraparte& cliente = c[nacionales.front()];
  for (int mes = 1; mes <= 12; ++mes) {
    ++asiento;
    vb::Fecha fecha = vb::Fecha::Desde(e.perfil.anio, mes, 20);
    double importe = a.Importe(600, 1100);
    std::string documento = std::to_string(9000 + mes);
    std::string concepto = "COBRO EN EFECTIVO " + cliente.nombre;
    Escribir(t, Apunte{fecha, cuentas::kCaja, asiento, concepto, false, importe, cliente.cuenta, documento});
    Escribir(t, Apunte{fecha, cliente.cuenta, asiento, concepto, true, importe, cuentas::kCaja, documento});
  }
  CobrosMetalicoDemo(t, e, asiento, semilla);
  apuntes = t.RecordCount();
  v.Terminar();
  return apuntes;
}

void EscribirClientesProveedores(const std::string& ruta, const std::vector<Contraparte>& c) {
  Volcado v(ruta, TipoTabla::Datos);
  HostTable& t = v.Tabla();
  for (const Contraparte& x : c) {
    t.AddNew();
    t.SetField(1, 0, x.cuenta);
    t.SetField(2, 0, x.nombre);
    t.SetField(3, 0, x.nif);
    t.SetField(4, 0, x.domicilio);
    t.SetField(5, 0, x.codigoPostal);
    t.SetField(6, 0, x.poblacion);
    t.SetField(7, 0, x.provincia);
    t.SetField(15, 0, x.pais);
    t.SetField(26, 0, x.criterioCaja ? 1.0 : 0.0);
    t.SetField(27, 0, x.tipoId);
    t.Update();
  }
  v.Terminar();
}

void EscribirPlanCuentas(const std::string& ruta, const EmpresaDemo& e) {
  Volcado v(ruta, TipoTabla::Planc);
  HostTable& t = v.Tabla();
  auto cuenta = [&](const std::string& numero, const std::string& nombre, const std::string& nif) {
    t.AddNew();
    t.SetField(1, 0, numero);
    t.SetField(2, 0, nombre);
    t.SetField(14, 0, nif);
    t.SetField(28, 0, 0.0);
    t.Update();
  };
  std::string impuesto = e.perfil.igic ? "IGIC" : "IVA";
  std::set<double> porcentajes;
  for (const TipoDemo& tipo : e.perfil.tipos) porcentajes.insert(tipo.porcentaje);
  cuenta(cuentas::kCompras, "COMPRAS DE MERCADERÍAS", "");
  cuenta(cuentas::kArrendamientos, "ARRENDAMIENTOS Y CÁNONES", "");
  cuenta(cuentas::kServiciosProfesionales, "SERVICIOS DE PROFESIONALES INDEPENDIENTES", "");
  cuenta(cuentas::kSeguros, "PRIMAS DE SEGUROS", "");
  cuenta(cuentas::kVentas, "VENTAS DE MERCADERÍAS", "");
  cuenta(cuentas::kServicios, "PRESTACIONES DE SERVICIOS", "");
  cuenta(cuentas::kIngresosAlquiler, "INGRESOS POR ARRENDAMIENTOS", "");
  cuenta(cuentas::kRetencionesSoportadas, "HP RETENCIONES Y PAGOS A CUENTA", "");
  cuenta(cuentas::kRetencionesPracticadas, "HP ACREEDORA POR RETENCIONES PRACTICADAS", "");
  cuenta(cuentas::kCaja, "CAJA, EUROS", "");
  cuenta(cuentas::kDevoluciones, "PÉRDIDAS DE CRÉDITOS COMERCIALES INCOBRABLES", "");
  cuenta(cuentas::kBanco, "BANCOS E INSTITUCIONES DE CRÉDITO", "");
  for (double p : porcentajes) {
    std::string tipo = vb::NumeroATexto(p) + "%";
    cuenta(cuentas::Soportado(p), "HP " + impuesto + " SOPORTADO " + tipo, "");
    cuenta(cuentas::Repercutido(p), "HP " + impuesto + " REPERCUTIDO " + tipo, "");
  }
  for (const Contraparte& c : *e.contrapartes) cuenta(c.cuenta, c.nombre, c.nif);
  v.Terminar();
}

void CrearTablaVacia(const std::string& ruta, TipoTabla tipo) { HostTable::Crear(ruta, tipo); }

void EscribirDatosGlobales(const std::string& carpeta, const std::vector<const EmpresaDemo*>& empresas) {
  {
    Volcado v(rutas::Unir(carpeta, "DATGL00.vxd"), TipoTabla::Datgl00);
    HostTable& t = v.Tabla();
    std::set<std::string> vistos;
    for (const EmpresaDemo* e : empresas)
      for (const Contraparte& x : *e->contrapartes) {
        if (!vistos.insert(x.nif).second) continue;
        t.AddNew();
        t.SetField(2, 0, x.nombre);
        t.SetField(3, 0, x.nif);
        t.SetField(4, 0, x.domicilio);
        t.SetField(5, 0, x.codigoPostal);
        t.SetField(6, 0, x.poblacion);
        t.SetField(15, 0, x.pais);
        t.SetField(26, 0, x.criterioCaja ? 1.0 : 0.0);
        // Las dos partes del nombre con el mismo texto: el anfitrión puede guardarlas así y los
        // lectores (emitidas y recibidas) toman entonces el nombre una vez.
        t.SetField(27, 0, x.nombre);
        t.SetField(77, 0, x.tipoId);
        t.Update();
      }
    v.Terminar();
  }
  {
    Volcado v(rutas::Unir(carpeta, "DatCg00.vxd"), TipoTabla::DatCg00);
    HostTable& t = v.Tabla();
    t.AddNew();
    t.SetField(1, 0, std::string("GENERAL"));
    // Los tipos de las operaciones intracomunitarias (lista 0 de la configuración): los propios del
    // libro de operaciones intracomunitarias de la empresa de IVA (envío y recepción para trabajos).
    // Las entregas y adquisiciones ordinarias no van en ella: son de emitidas y recibidas.
    t.SetField(37, 0, std::string("Modelo340Igic0.vxg=") + kTipoEnvioTrabajosUe + "|" + kTipoRecepcionTrabajosUe + "|\t");
    t.Update();
    v.Terminar();
  }
  {
    // El 303 de enero de la empresa de IVA del ejercicio, ya liquidado en el módulo fiscal: las
    // recibidas de enero avisan de que presentarlas pediría una complementaria.
    Volcado v(rutas::Unir(carpeta, "Model00.vxd"), TipoTabla::Model00);
    HostTable& t = v.Tabla();
    const EmpresaDemo* iva = empresas.empty() || empresas.front()->perfil.igic ? nullptr : empresas.front();
    if (iva) {
      t.AddNew();
      t.SetField(1, 0, std::string("MODELO"));
      t.SetField(2, 0, iva->nif);
      t.SetField(3, 0, std::string("MODELO303"));
      t.SetField(4, 0, std::to_string(iva->perfil.anio));
      t.SetField(5, 0, std::string("01"));
      t.SetField(9, 0, std::string("3"));
      t.Update();
      // Los tipos propios del libro de operaciones intracomunitarias en la lista de tipos que
      // emitidas y recibidas no leen (lista 2, por empresa): sólo los presenta ese libro.
      t.AddNew();
      t.SetField(1, 0, std::string("CONFIG"));
      t.SetField(2, 0, iva->nif);
      t.SetField(3, 0, std::string("Modelo340Igic2.vxg"));
      t.SetField(4, 0, std::string());
      t.SetField(5, 0, std::string());
      t.SetField(6, 0, std::string("Igic2.vxg=") + kTipoEnvioTrabajosUe + "|" + kTipoRecepcionTrabajosUe + "|\t");
      t.Update();
    }
    v.Terminar();
  }
  {
    Volcado v(rutas::Unir(carpeta, "Inmue00.vxd"), TipoTabla::Inmue00);
    HostTable& t = v.Tabla();
    for (const EmpresaDemo* e : empresas) {
      if (e->perfil.igic) continue;
      for (const char* r : kReferenciasCatastrales) {
        t.AddNew();
        t.SetField(1, 0, e->nif);
        t.SetField(2, 0, std::string(r));
        t.SetField(3, 0, std::string("1"));
        t.SetField(4, 0, std::string("CALLE MAYOR, 10"));
        t.SetField(5, 0, std::string("MADRID"));
        t.SetField(6, 0, std::string("MADRID"));
        t.Update();
      }
    }
    v.Terminar();
  }
}

}  // namespace demo
