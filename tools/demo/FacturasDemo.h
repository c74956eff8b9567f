// Facturas de los libros de demostración: qué clases de factura se emiten y reciben cada mes, con
// qué contraparte, tipos, importes, numeración, fechas y datos especiales (factura rectificada,
// tickets resumidos, retención del alquiler, cobro por caja). No escribe nada: TablasDemo vuelca
// estas facturas en el libro de IVA/IGIC y en el diario.
//
// Valores que los lectores del libro no fijan y que se han elegido aquí:
//   - Emitidas: serie (campo 24) "A" ordinarias, "R" rectificativas, "T" simplificadas, "Z" asientos
//     resumen, "B" las de relleno de --lines; campo 5 = serie + 6 cifras (único en el libro);
//     campo 36 = año + "-" + las 6 cifras, de modo que el número SII es "A 2026-000012".
//   - Recibidas: sin serie; campos 5 y 36 = "FV" + 3 cifras del proveedor + "/" + secuencia.
//   - Las rectificativas van con importes positivos y su letra (F, G, K, L): el lector las niega.
//     El campo 37 lleva el campo 5 de la factura rectificada (del ejercicio o del anterior).
//   - Resumen: campo 20.6 = "primer ticket|último ticket".
//   - Arrendamiento: campo 37 = "situación|referencia catastral"; retención del 19 % en el campo
//     29 cuando el inquilino es una sociedad; campo 31 = total - retención.
//   - Criterio de caja: la factura va con sus letras de siempre (R/S, C/T) en su asiento; su cobro o
//     pago es otro asiento, fechado el día del cobro (campos 21 y 20.1), con una línea W/V (Y/X en
//     IGIC) por línea de la factura: los mismos importes y campos 1-5, 11, 24 y 36, el campo 25 "Z",
//     26 la fecha de cobro "dd/mm/aaaa", 27 el medio (una "C" de transferencia, otra "T" de talón,
//     por turnos), 28 el concepto y 99 "99". Varias facturas pueden cobrarse en un asiento.
//   - AIEM: una línea más de la factura, con sus mismos campos de identificación y su letra ("A"
//     recibida, "I" repercutida); su base no suma a la de la factura (es la misma mercancía).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Contrapartes.h"
#include "TiposDemo.h"
#include "vb/Fecha.h"

namespace demo {

class Aleatorio;

// Locales arrendados por la empresa de IVA (referencias catastrales de 20 caracteres); van también
// a la tabla global de inmuebles.
inline constexpr const char* kReferenciasCatastrales[2] = {"9872023VH5797S0001WX", "9872023VH5797S0002EM"};

enum class ClaseFactura {
  // emitidas
  Interior, VariosTipos, TipoReducido, Exenta, Exportacion, EntregaUe, IspEmitida, Rectificativa, Simplificada,
  Resumen, ArrendamientoRetencion, ArrendamientoSinRetencion, CriterioCaja,
  // recibidas
  RecibidaInterior, RecibidaVariosTipos, AdquisicionUe, IspRecibida, RectificativaRecibida, ArrendamientoRecibido,
  RecibidaCaja, RecibidaExenta, RecibidaSimplificada,
};

const char* NombreClase(ClaseFactura c);

struct LineaDemo {
  const TipoDemo* tipo = nullptr;
  double base = 0;
  double cuota = 0;         // base x tipo, redondeada a céntimos
  double cuotaRecargo = 0;
  double retencion = 0;
  // Justificante de compensación del régimen agrario: porcentaje (campo 20.4) y compensación (20.5);
  // la línea no lleva cuota de IVA (campo 17 a cero), como la escribe el anfitrión.
  double porcentajeReagyp = 0;
  double reagyp = 0;
  double cuotaIiee = 0;  // cuota del impuesto especial de IGIC (campo 42)
  char letra = 0;     // letra propia de la línea (el AIEM: "A" recibido, "I" repercutido); 0: la de la factura
};

struct FacturaDemo {
  ClaseFactura clase = ClaseFactura::Interior;
  bool emitida = true;
  char letra = 'R';       // campo 10 de las líneas de la factura
  char letraCaja = 0;     // W/V (Y/X) si su cobro o pago por caja va al libro (en su propio asiento)
  std::string medioCobro = "C";  // campo 27 del cobro o pago: "C" transferencia, "T" talón (cheque)
  int grupoCobro = 0;     // > 0: su cobro va en el mismo asiento que el de las demás del grupo
  uint32_t contraparte = 0;
  std::string serie;      // campo 24
  std::string numero;     // campo 5
  std::string extendido;  // campo 36
  vb::Fecha fecha, fechaContable, fechaCobro;
  long asiento = 0;
  std::string rectificada;  // campo 37
  std::string resumen;      // campo 20.6
  const char* descripcion = "";
  // NIF y nombre del libro cuando no son los de la contraparte (incidencias a propósito).
  std::optional<std::string> nifLibro, nombreLibro;
  std::vector<LineaDemo> lineas;

  double Base() const;
  double Cuota() const;
  double Total() const;  // base + cuotas + compensación REAGYP: lo que se paga
  double Retencion() const;
  // Líneas que ocupa en el libro, con las de su cobro o pago.
  long LineasLibro() const { return static_cast<long>(lineas.size()) * (letraCaja ? 2 : 1); }
};

struct PerfilEmpresa {
  bool igic = false;
  int anio = 0;
  std::vector<TipoDemo> tipos;
  CodigosTipos codigos;
};

struct LibroDemo {
  // En orden de fecha contable, con su asiento; al final, las del cliente que la agencia no
  // identifica (ver GenerarLibro).
  std::vector<FacturaDemo> facturas;
  long relleno = 0;                   // facturas de una línea que se añaden para llegar a --lines
  long LineasNormales() const;
};

// Las facturas de un ejercicio: "facturasMes" emitidas y otras tantas recibidas cada mes, de clases
// que se van turnando. "anterior" (puede ser nulo) da las facturas del ejercicio anterior, a las
// que remite la primera rectificativa emitida. "lineasObjetivo" > 0 añade facturas de relleno
// hasta que el libro tenga exactamente ese número de líneas (si las normales no lo pasan ya).
// Si entre las contrapartes está el cliente que la agencia no identifica, sus tres facturas emitidas
// de febrero (serie "N", tipo general, importes fijos) van al final con los asientos siguientes: no
// usan el generador, así que el resto del libro es el mismo que sin ellas.
LibroDemo GenerarLibro(uint64_t semilla, const std::vector<Contraparte>& contrapartes, const PerfilEmpresa& perfil,
                       int facturasMes, long lineasObjetivo, const LibroDemo* anterior);

// Factura de relleno número k (0 ...): de una línea, alterna emitida y recibida, fechas repartidas
// por el año. La misma para la misma semilla y k.
FacturaDemo FacturaRelleno(uint64_t semilla, const std::vector<Contraparte>& contrapartes,
                           const PerfilEmpresa& perfil, long k, long total, long primerAsiento);

// Asiento del cobro o pago de cada factura acogida al criterio de caja (0 las demás), en el orden
// de las facturas: uno por cobro, tras los de las facturas y los de relleno. El diario y el libro
// usan los mismos.
std::vector<long> AsientosCobro(const LibroDemo& libro);

// Línea de una factura a un tipo del perfil: su cuota (base x tipo, a céntimos) y la retención al
// porcentaje dado.
LineaDemo NuevaLinea(const PerfilEmpresa& perfil, const std::string& codigo, double base, double retencionPorc = 0);

// Letras del libro por régimen.
char LetraEmitida(bool igic);
char LetraRecibida(bool igic);

}  // namespace demo
