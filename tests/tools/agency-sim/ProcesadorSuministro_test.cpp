// Pruebas del procesado de envíos sin red: respuestas de cada libro y régimen contra su esquema y
// con los prefijos que buscan los lectores, duplicados, bajas, reglas y envíos rechazados enteros.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <functional>

#include "AlmacenAgencia.h"
#include "support/MensajesPrueba.h"
#include "support/SemillasFuzz.h"
#include "ProcesadorSuministro.h"
#include "ReglasAgencia.h"
#include "ValidadorEsquemas.h"

using namespace agencia;
using namespace mensajes;

namespace {

// Builds a time point from local calendar fields through mktime, so the fixed clock reads 12:00 in
// the machine's own zone. Setting tm_isdst to -1 lets mktime decide daylight saving itself, which
// keeps the hour at 12 instead of shifting it by one. The expected TimestampPresentacion of
// 01-06-2024 12:00:00 relies on this.
std::chrono::system_clock::time_point Local(int anio, int mes, int dia, int hora) {
  struct tm tm {};
  tm.tm_year = anio - 1900;
  tm.tm_mon = mes - 1;
  tm.tm_mday = dia;
  tm.tm_hour = hora;
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(mktime(&tm));
}

// One validator serves every test here. It is built on first use from the schema directory and
// kept as a function-local static, so the schemas are loaded once. A test that needs a broken
// schema builds its own validator instead.
const ValidadorEsquemas& Validador() {
  static ValidadorEsquemas v(VXSII_SCHEMAS_DIR);
  return v;
}

// Each test gets a fresh in-memory store and a processor whose clock always returns 1 June 2024 at
// 12:00 local. almacen must stay declared before procesador, because members are built in
// declaration order and the processor is handed a reference to the store in its initializer.
class Procesador : public ::testing::Test {
protected:
  Procesador() : procesador(Validador(), almacen, [] { return Local(2024, 6, 1, 12); }) {}

  // Resolves the route for the regime and service code, then processes the message with an empty
  // third argument. The clock never advances between sends, so every response carries the same
  // presentation time.
  ResultadoPeticion Enviar(Regimen r, CodigoServicio s, const std::string& mensaje) {
    const Servicio* servicio = BuscarServicio(RutaServicio(r, s));
    EXPECT_NE(servicio, nullptr);
    return procesador.Procesar(*servicio, mensaje, "");
  }

  AlmacenAgencia almacen{":memory:"};
  ProcesadorSuministro procesador;
};

// Prefijo de RespuestaSuministro que buscan los lectores para cada régimen y libro.
struct CasoLibro {
  const char* nombre;
  Regimen regimen;
  CodigoServicio servicio;
  std::function<std::string()> alta;
  std::function<std::string()> baja;  // vacío si el libro no tiene baja
  const char* prefijo;
  bool facturas;  // la línea lleva NumSerieFacturaEmisor
};

// The table is built once by an immediately invoked lambda: eight books for each of the two
// regimes, then three that only the AEAT has, 19 cases in all. The builders capture r by value,
// since the loop variable is gone by the time a case is run.
const std::vector<CasoLibro>& CasosLibros() {
  using enum CodigoServicio;
  static const std::vector<CasoLibro> casos = [] {
    std::vector<CasoLibro> c;
    for (Regimen r : {Regimen::Aeat, Regimen::Atc}) {
      // For the AEAT every response uses siiR. For the ATC the prefix depends on the book: ns4 for
      // emitidas, bienes, metálico, agencias and inmuebles, ns5 for recibidas and pagos, and ns3
      // for cobros.
      const bool iva = r == Regimen::Aeat;
      const char* p4 = iva ? "siiR" : "ns4";
      const char* p5 = iva ? "siiR" : "ns5";
      const char* p3 = iva ? "siiR" : "ns3";
      c.push_back({"emitidas", r, FE, [r] { return Emitidas(r, {Factura{}}); },
                   [r] { return BajaEmitidas(r, {Factura{}}); }, p4, true});
      c.push_back({"recibidas", r, FR, [r] { return Recibidas(r, {Factura{}}); },
                   [r] { return BajaRecibidas(r, {Factura{}}); }, p5, true});
      c.push_back({"bienes de inversión", r, BI, [r] { return BienesInversion(r, false); },
                   [r] { return BienesInversion(r, true); }, p4, true});
      c.push_back({"cobros en metálico", r, CM, [r] { return CobrosMetalico(r); },
                   [r] { return CobrosMetalico(r, kNifCliente, true); }, p4, false});
      c.push_back({"agencias de viajes", r, CM, [r] { return PorContraparte(r, "AgenciasViajes", kNifCliente, false); },
                   [r] { return PorContraparte(r, "AgenciasViajes", kNifCliente, true); }, p4, false});
      c.push_back({"cobros de criterio de caja", r, COB, [r] { return CobrosEmitidas(r); }, {}, p3, true});
      c.push_back({"pagos de criterio de caja", r, PAG, [r] { return PagosRecibidas(r); }, {}, p5, true});
      c.push_back({"inmuebles adicionales", r, INM, [r] { return Inmuebles(r); }, {}, p4, true});
    }
    c.push_back({"intracomunitarias", Regimen::Aeat, OI, [] { return Intracomunitarias(false); },
                 [] { return Intracomunitarias(true); }, "siiR", true});
    c.push_back({"seguros", Regimen::Aeat, CM,
                 [] { return PorContraparte(Regimen::Aeat, "OperacionesSeguros", kNifCliente, false, "A"); },
                 [] { return PorContraparte(Regimen::Aeat, "OperacionesSeguros", kNifCliente, true, "A"); }, "siiR",
                 false});
    c.push_back({"venta de bienes en consigna", Regimen::Aeat, VB, [] { return VentaBienesConsigna(false); },
                 [] { return VentaBienesConsigna(true); }, "siiR", false});
    return c;
  }();
  return casos;
}

// Returns what ValorEtiqueta gives for the prefixed RespuestaLinea. The later checks on
// EstadoRegistro or on invoice fields then look only at that line's text, not at the whole
// envelope.
std::string Linea(const std::string& respuesta, const std::string& prefijo) {
  return ValorEtiqueta(respuesta, prefijo + ":RespuestaLinea");
}

}  // namespace

// Sends every alta into the one store of this test. It checks the response against
// RespuestaSuministro, then the envelope fields, then the line. Books with a baja then annul what
// was just presented, and that baja must also come back Correcto and valid.
TEST_F(Procesador, CadaLibroDeCadaRegimenRespondeConSuEsquemaYLosPrefijosDeLosLectores) {
  for (const CasoLibro& c : CasosLibros()) {
    SCOPED_TRACE(std::string(c.nombre) + (c.regimen == Regimen::Aeat ? " IVA" : " IGIC"));
    const std::string prefijo = c.prefijo;
    const std::string info = c.regimen == Regimen::Aeat ? "sii:" : "";
    ResultadoPeticion r = Enviar(c.regimen, c.servicio, c.alta());
    ASSERT_EQ(r.estadoHttp, 200) << r.cuerpo;
    // Seed file names are kept ASCII: spaces become underscores and the two accented letters are
    // replaced. For example, "bienes de inversión" under the AEAT becomes
    // envio_aeat_bienes_de_inversion.xml.
    std::string semilla = std::string("envio_") + (c.regimen == Regimen::Aeat ? "aeat_" : "atc_") + c.nombre;
    std::replace(semilla.begin(), semilla.end(), ' ', '_');
    // Each of ó and á takes two bytes in UTF-8, which is why replace removes 2 bytes at each hit
    // and puts one ASCII letter in their place.
    for (const auto& [con, sin] : {std::pair{"ó", "o"}, std::pair{"á", "a"}})  // nombres de fichero en ASCII
      for (auto p = semilla.find(con); p != std::string::npos; p = semilla.find(con)) semilla.replace(p, 2, sin);
    prueba::GuardarSemilla(semilla + ".xml", r.cuerpo);
    // With VXSII_SEMILLAS_FUZZ set, the same alta is sent a second time only to save the duplicate
    // response. That send goes into the same store, which already holds the first alta, so the
    // baja that follows still finds its record.
    if (std::getenv("VXSII_SEMILLAS_FUZZ"))  // la duplicada, sólo al sacar semillas
      prueba::GuardarSemilla(semilla + "_duplicada.xml", Enviar(c.regimen, c.servicio, c.alta()).cuerpo);
    EXPECT_EQ(Validador().ValidarTexto(c.regimen, Esquema::RespuestaSuministro, r.cuerpo),
              std::vector<std::string>{});
    // The envelope CSV must be 16 characters long. The presentation timestamp comes straight from
    // the fixture's fixed clock.
    EXPECT_EQ(ValorEtiqueta(r.cuerpo, prefijo + ":CSV").size(), 16u);
    EXPECT_EQ(ValorEtiqueta(r.cuerpo, prefijo + ":EstadoEnvio"), "Correcto");
    EXPECT_EQ(ValorEtiqueta(r.cuerpo, info + "TimestampPresentacion"), "01-06-2024 12:00:00");
    const std::string linea = Linea(r.cuerpo, prefijo);
    ASSERT_FALSE(linea.empty()) << r.cuerpo;
    EXPECT_EQ(ValorEtiqueta(linea, prefijo + ":EstadoRegistro"), "Correcto");
    // Only invoice books echo the number and date. F-0001 and 15-03-2024 are what a default
    // Factura is sent with.
    if (c.facturas) {
      EXPECT_EQ(ValorEtiqueta(linea, info + "NumSerieFacturaEmisor"), "F-0001");
      EXPECT_EQ(ValorEtiqueta(linea, info + "FechaExpedicionFacturaEmisor"), "15-03-2024");
    }
    if (!c.baja) continue;
    ResultadoPeticion b = Enviar(c.regimen, c.servicio, c.baja());
    ASSERT_EQ(b.estadoHttp, 200) << b.cuerpo;
    prueba::GuardarSemilla(semilla + "_baja.xml", b.cuerpo);
    EXPECT_EQ(Validador().ValidarTexto(c.regimen, Esquema::RespuestaSuministro, b.cuerpo),
              std::vector<std::string>{});
    EXPECT_EQ(ValorEtiqueta(Linea(b.cuerpo, prefijo), prefijo + ":EstadoRegistro"), "Correcto") << b.cuerpo;
  }
}

TEST_F(Procesador, LasLineasDeIgicDejanLosDatosDeSuministroInformacionSinPrefijo) {
  // Los lectores de IGIC buscan "NIF", "IDEmisorFactura", "ID>" y "NombreRazon" sin prefijo y con
  // su cierre: han de estar en el espacio por omisión.
  Factura f;
  ResultadoPeticion r = Enviar(Regimen::Atc, CodigoServicio::FR, Recibidas(Regimen::Atc, {f}));
  const std::string linea = Linea(r.cuerpo, "ns5");
  EXPECT_EQ(ValorEtiqueta(linea, "NIF"), kNifCliente);
  EXPECT_NE(linea.find("<IDEmisorFactura><NIF>"), std::string::npos) << linea;
  // The ATC information namespace must be declared as default exactly once in the whole body. The
  // count must be 1, not merely at least 1.
  EXPECT_EQ(Apariciones(r.cuerpo, "xmlns=\"" + Espacios(Regimen::Atc).informacion + "\""), 1);

  // The metálico line under ns4 must also give NombreRazon and NIF unprefixed.
  ResultadoPeticion m = Enviar(Regimen::Atc, CodigoServicio::CM, CobrosMetalico(Regimen::Atc));
  EXPECT_EQ(ValorEtiqueta(Linea(m.cuerpo, "ns4"), "NombreRazon"), "CLIENTE SA");
  EXPECT_EQ(ValorEtiqueta(Linea(m.cuerpo, "ns4"), "NIF"), kNifCliente);
}

// A second alta of the same invoice is still answered with HTTP 200. The fault sits in the line,
// with 3000 and "Factura duplicada", next to the already registered record echoed as Correcta.
TEST_F(Procesador, UnaFacturaYaPresentadaEsDuplicadaConSuRegistroPrevio) {
  ResultadoPeticion primero = Enviar(Regimen::Aeat, CodigoServicio::FE, Emitidas(Regimen::Aeat, {Factura{}}));
  ASSERT_EQ(ValorEtiqueta(primero.cuerpo, "siiR:EstadoRegistro"), "Correcto");

  ResultadoPeticion segundo = Enviar(Regimen::Aeat, CodigoServicio::FE, Emitidas(Regimen::Aeat, {Factura{}}));
  ASSERT_EQ(segundo.estadoHttp, 200);
  EXPECT_EQ(ValorEtiqueta(segundo.cuerpo, "siiR:EstadoRegistro"), "Incorrecto");
  EXPECT_EQ(ValorEtiqueta(segundo.cuerpo, "siiR:CodigoErrorRegistro"), "3000");
  EXPECT_EQ(ValorEtiqueta(segundo.cuerpo, "siiR:DescripcionErrorRegistro"), "Factura duplicada");
  EXPECT_EQ(ValorEtiqueta(segundo.cuerpo, "sii:EstadoRegistro"), "Correcta");  // el registro que ya estaba
  // Envío rechazado entero: sin CSV del envío ni datos de presentación, estado Incorrecto. Como la
  // Agencia, la línea de la duplicada trae el CSV de la factura ya registrada.
  EXPECT_EQ(Apariciones(segundo.cuerpo, "<siiR:CSV>"), 1);
  // The only CSV must come after the start of RespuestaLinea, so it belongs to the line, and it
  // must equal the CSV the first send received.
  EXPECT_GT(segundo.cuerpo.find("<siiR:CSV>"), segundo.cuerpo.find("<siiR:RespuestaLinea>"));
  EXPECT_EQ(ValorEtiqueta(segundo.cuerpo, "siiR:CSV"), ValorEtiqueta(primero.cuerpo, "siiR:CSV"));
  EXPECT_EQ(ValorEtiqueta(segundo.cuerpo, "siiR:EstadoEnvio"), "Incorrecto");
  EXPECT_TRUE(Validador().ValidarTexto(Regimen::Aeat, Esquema::RespuestaSuministro, segundo.cuerpo).empty());

  // La misma factura dos veces en un envío: la segunda es la duplicada y el envío, parcial.
  Factura otra;
  otra.numSerie = "F-0002";
  // Two copies of one new invoice go in a single send. One line fails with 3000 and the other
  // passes, so the send is ParcialmenteCorrecto. Unlike the fully rejected send above, it carries
  // its own 16-character CSV.
  ResultadoPeticion doble = Enviar(Regimen::Aeat, CodigoServicio::FE, Emitidas(Regimen::Aeat, {otra, otra}));
  EXPECT_EQ(Apariciones(doble.cuerpo, "<siiR:CodigoErrorRegistro>3000<"), 1);
  EXPECT_EQ(ValorEtiqueta(doble.cuerpo, "siiR:EstadoEnvio"), "ParcialmenteCorrecto");
  EXPECT_EQ(ValorEtiqueta(doble.cuerpo, "siiR:CSV").size(), 16u);

  // En cobros en metálico el duplicado lleva el texto que el programa reconoce.
  Enviar(Regimen::Aeat, CodigoServicio::CM, CobrosMetalico(Regimen::Aeat));
  ResultadoPeticion metalico = Enviar(Regimen::Aeat, CodigoServicio::CM, CobrosMetalico(Regimen::Aeat));
  EXPECT_EQ(ValorEtiqueta(metalico.cuerpo, "siiR:DescripcionErrorRegistro"),
            "Ya existe un cobro en metalico con esta contraparte");

  // Lo mismo para IGIC, con su prefijo.
  Enviar(Regimen::Atc, CodigoServicio::FE, Emitidas(Regimen::Atc, {Factura{}}));
  // The same duplicate under the ATC. Its emitidas responses use ns4, and the response must still
  // meet the ATC schema.
  ResultadoPeticion igic = Enviar(Regimen::Atc, CodigoServicio::FE, Emitidas(Regimen::Atc, {Factura{}}));
  EXPECT_EQ(ValorEtiqueta(igic.cuerpo, "ns4:CodigoErrorRegistro"), "3000");
  EXPECT_TRUE(Validador().ValidarTexto(Regimen::Atc, Esquema::RespuestaSuministro, igic.cuerpo).empty());
}

// estadoBaja joins EstadoRegistro and CodigoErrorRegistro with a slash, so a success with no code
// reads "Correcto/". The sequence works like this: a baja of an unknown invoice gives 3001, a baja
// after the alta succeeds and marks the stored record Anulada, and a second baja of the annulled
// record gives 3001 again.
TEST_F(Procesador, LaBajaAnulaLoPresentadoYLoQueNoExisteDa3001) {
  Factura f;
  f.numSerie = "B-1";
  auto estadoBaja = [&] {
    ResultadoPeticion r = Enviar(Regimen::Aeat, CodigoServicio::FE, BajaEmitidas(Regimen::Aeat, {f}));
    return ValorEtiqueta(r.cuerpo, "siiR:EstadoRegistro") + "/" + ValorEtiqueta(r.cuerpo, "siiR:CodigoErrorRegistro");
  };
  EXPECT_EQ(estadoBaja(), "Incorrecto/3001");
  Enviar(Regimen::Aeat, CodigoServicio::FE, Emitidas(Regimen::Aeat, {f}));
  EXPECT_EQ(estadoBaja(), "Correcto/");
  // Registros holds only B-1 at this point, so front() is that record.
  EXPECT_EQ(almacen.Registros("aeat", "FacturasEmitidas", kTitular).front().estado, "Anulada");
  EXPECT_EQ(estadoBaja(), "Incorrecto/3001");
  // Anulada, se puede volver a presentar.
  ResultadoPeticion otra = Enviar(Regimen::Aeat, CodigoServicio::FE, Emitidas(Regimen::Aeat, {f}));
  EXPECT_EQ(ValorEtiqueta(otra.cuerpo, "siiR:EstadoRegistro"), "Correcto");
}

// Emitidas with "A1" as its extra argument must give 3001 while M-1 has no alta. After the alta it
// succeeds with new amounts that still add up (200.00 + 42.00 = 242.00). The store keeps one
// record carrying the new total rather than adding a second one.
TEST_F(Procesador, LaModificacionExigeElRegistroPresentado) {
  Factura f;
  f.numSerie = "M-1";
  ResultadoPeticion sinAlta = Enviar(Regimen::Aeat, CodigoServicio::FE, Emitidas(Regimen::Aeat, {f}, "A1"));
  EXPECT_EQ(ValorEtiqueta(sinAlta.cuerpo, "siiR:CodigoErrorRegistro"), "3001");
  Enviar(Regimen::Aeat, CodigoServicio::FE, Emitidas(Regimen::Aeat, {f}));
  f.total = "242.00";
  f.base = "200.00";
  f.cuota = "42.00";
  ResultadoPeticion modificada = Enviar(Regimen::Aeat, CodigoServicio::FE, Emitidas(Regimen::Aeat, {f}, "A1"));
  EXPECT_EQ(ValorEtiqueta(modificada.cuerpo, "siiR:EstadoRegistro"), "Correcto");
  const auto registros = almacen.Registros("aeat", "FacturasEmitidas", kTitular);
  ASSERT_EQ(registros.size(), 1u);
  EXPECT_NE(registros.front().xml.find("242.00"), std::string::npos);
}

// Each case is checked on state, code and description, and the response must stay valid against
// its schema. Even a rejected record comes back with HTTP 200.
TEST_F(Procesador, LasReglasDanElVeredictoConCodigoYDescripcion) {
  struct Caso {
    const char* nombre;
    std::function<std::string()> mensaje;
    CodigoServicio servicio;
    const char* estado;
    const char* codigo;
    const char* descripcion;
  };
  int numero = 0;
  // emitida gives each case a fresh number (R-1, R-2 and so on), so no case is answered as a
  // duplicate (3000) instead of by the rule it tests. cambiar then alters one field of a default
  // invoice.
  auto emitida = [&numero](auto cambiar) {
    Factura f;
    f.numSerie = "R-" + std::to_string(++numero);
    cambiar(f);
    return Emitidas(Regimen::Aeat, {f});
  };
  // Worked limits against the fixed clock of 01-06-2024: 02-06-2024 is one day ahead and gives
  // 1108, and 31-02-2024 is not a real date and gives 1100. A register date of 10-03-2024 falls
  // before the default issue date of 15-03-2024 and gives 1111. A total of 150.00 is
  // AceptadoConErrores with 2011, while 121.01 is still Correcto.
  const Caso casos[] = {
      {"NIF de la contraparte erróneo", [&] { return emitida([](Factura& f) { f.nifContraparte = kNifErroneo; }); },
       CodigoServicio::FE, "Incorrecto", "1116", "El NIF no está identificado. NIF:A58818502"},
      {"NIF bien formado que la agencia no identifica",
       [&] { return emitida([](Factura& f) { f.nifContraparte = "B99999997"; }); }, CodigoServicio::FE, "Incorrecto",
       "1117", "El NIF no está identificado. NIF:B99999997. NOMBRE_RAZON:CLIENTE SA"},
      {"proveedor de una recibida que la agencia no identifica",
       [] {
         Factura f;
         f.numSerie = "RC-3";
         f.nifContraparte = "99999999r";
         return Recibidas(Regimen::Aeat, {f});
       },
       CodigoServicio::FR, "Incorrecto", "1117", "El NIF no está identificado. NIF:99999999r. NOMBRE_RAZON:CLIENTE SA"},
      {"fecha que no existe", [&] { return emitida([](Factura& f) { f.fecha = "31-02-2024"; }); }, CodigoServicio::FE,
       "Incorrecto", "1100", "Valor o tipo incorrecto del campo: FechaExpedicionFacturaEmisor"},
      {"fecha futura", [&] { return emitida([](Factura& f) { f.fecha = "02-06-2024"; }); }, CodigoServicio::FE,
       "Incorrecto", "1108", "La fecha de expedición de la factura no puede ser posterior a la fecha actual"},
      {"total que no cuadra", [&] { return emitida([](Factura& f) { f.total = "150.00"; }); }, CodigoServicio::FE,
       "AceptadoConErrores", "2011",
       "El campo ImporteTotal tiene un valor incorrecto para el valor de los campos BaseImponible + "
       "CuotaRepercutida + CuotaRecargoEquivalencia suministrados"},
      {"total con un céntimo de diferencia", [&] { return emitida([](Factura& f) { f.total = "121.01"; }); },
       CodigoServicio::FE, "Correcto", "", ""},
      {"registro contable anterior a la expedición",
       [] {
         Factura f;
         f.numSerie = "RC-1";
         f.fechaRegContable = "10-03-2024";
         return Recibidas(Regimen::Aeat, {f});
       },
       CodigoServicio::FR, "Incorrecto", "1111",
       "La fecha de registro contable no puede ser anterior a la fecha de expedición de la factura"},
      {"NIF erróneo del proveedor de una recibida",
       [] {
         Factura f;
         f.numSerie = "RC-2";
         f.nifContraparte = kNifErroneo;
         return Recibidas(Regimen::Aeat, {f});
       },
       CodigoServicio::FR, "Incorrecto", "1116", "El NIF no está identificado. NIF:A58818502"},
      {"NIF erróneo en cobros en metálico", [] { return CobrosMetalico(Regimen::Atc, kNifErroneo); },
       CodigoServicio::CM, "Incorrecto", "1116", "El NIF no está identificado. NIF:A58818502"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Only the metálico case uses CM; it is sent to the ATC and read with ns4. Every other case
    // goes to the AEAT and is read with siiR.
    const bool igic = c.servicio == CodigoServicio::CM;
    const Regimen r = igic ? Regimen::Atc : Regimen::Aeat;
    const std::string p = igic ? "ns4" : "siiR";
    ResultadoPeticion res = Enviar(r, c.servicio, c.mensaje());
    ASSERT_EQ(res.estadoHttp, 200) << res.cuerpo;
    EXPECT_EQ(ValorEtiqueta(res.cuerpo, p + ":EstadoRegistro"), c.estado);
    EXPECT_EQ(ValorEtiqueta(res.cuerpo, p + ":CodigoErrorRegistro"), c.codigo);
    EXPECT_EQ(ValorEtiqueta(res.cuerpo, p + ":DescripcionErrorRegistro"), c.descripcion);
    EXPECT_TRUE(Validador().ValidarTexto(r, Esquema::RespuestaSuministro, res.cuerpo).empty());
  }
}

// La fecha de expedición posterior a hoy: la agencia canaria admite así las recibidas (desde
// octubre de 2025 el programa no las aparta en IGIC) y rechaza las emitidas; la AEAT, las dos.
TEST_F(Procesador, LaAgenciaCanariaAdmiteRecibidasConFechaFutura) {
  // The issue date 02-06-2024 is one day after the fixed clock. The register date 03-06-2024 is
  // set after the issue date so that the 1111 rule does not reject the record first. Each of the
  // three cases goes to a different regime or book.
  Factura f;
  f.numSerie = "RF-1";
  f.fecha = "02-06-2024";
  f.fechaRegContable = "03-06-2024";
  struct Caso {
    Regimen regimen;
    CodigoServicio servicio;
    const char* estado;
  };
  for (const Caso& c : {Caso{Regimen::Atc, CodigoServicio::FR, "Correcto"},
                        Caso{Regimen::Aeat, CodigoServicio::FR, "Incorrecto"},
                        Caso{Regimen::Atc, CodigoServicio::FE, "Incorrecto"}}) {
    const bool recibidas = c.servicio == CodigoServicio::FR;
    // The prefix follows the regime and the book: siiR for the AEAT, ns5 for ATC recibidas and ns4
    // for ATC emitidas.
    const std::string p = c.regimen == Regimen::Aeat ? "siiR" : recibidas ? "ns5" : "ns4";
    ResultadoPeticion r = Enviar(c.regimen, c.servicio, recibidas ? Recibidas(c.regimen, {f}) : Emitidas(c.regimen, {f}));
    ASSERT_EQ(r.estadoHttp, 200) << r.cuerpo;
    EXPECT_EQ(ValorEtiqueta(r.cuerpo, p + ":EstadoRegistro"), c.estado) << r.cuerpo;
  }
}

// El censo de NIF no identificados: bien formados (si no, sería el 1116) y sólo esos; un NIF
// bien formado que no está en él se identifica.
TEST(CensoAgencia, LosNifNoIdentificadosSonBienFormadosYSoloEsos) {
  // The lowercase "x9999999j" must be flagged as well. The client NIF, other well-formed values,
  // one with a leading space and the empty string must not be flagged.
  ASSERT_FALSE(NifsNoIdentificados().empty());
  for (const std::string& nif : NifsNoIdentificados()) {
    EXPECT_TRUE(NifValido(nif)) << nif;
    EXPECT_TRUE(NifNoIdentificado(nif)) << nif;
  }
  EXPECT_TRUE(NifNoIdentificado("x9999999j"));
  for (const char* nif : {kNifCliente.c_str(), "B99999996", "99999998T", " B99999997", ""})
    EXPECT_FALSE(NifNoIdentificado(nif)) << nif;
}

// G-1 with a bad NIF is refused and leaves the store empty, so the same number sent again with the
// client NIF is a first alta, not a duplicate. G-2, with a total of 999.00, is kept: the second
// stored record carries AceptadaConErrores, code 2011 and its own 16-character CSV.
TEST_F(Procesador, UnRegistroIncorrectoNoSeGuardaYElAceptadoConErroresSi) {
  Factura mala;
  mala.numSerie = "G-1";
  mala.nifContraparte = kNifErroneo;
  Enviar(Regimen::Aeat, CodigoServicio::FE, Emitidas(Regimen::Aeat, {mala}));
  EXPECT_TRUE(almacen.Registros("aeat", "FacturasEmitidas", kTitular).empty());
  mala.nifContraparte = kNifCliente;  // corregida, se acepta: no era un duplicado
  ResultadoPeticion r = Enviar(Regimen::Aeat, CodigoServicio::FE, Emitidas(Regimen::Aeat, {mala}));
  EXPECT_EQ(ValorEtiqueta(r.cuerpo, "siiR:EstadoRegistro"), "Correcto");

  Factura descuadrada;
  descuadrada.numSerie = "G-2";
  descuadrada.total = "999.00";
  Enviar(Regimen::Aeat, CodigoServicio::FE, Emitidas(Regimen::Aeat, {descuadrada}));
  const auto registros = almacen.Registros("aeat", "FacturasEmitidas", kTitular);
  ASSERT_EQ(registros.size(), 2u);
  EXPECT_EQ(registros[1].estado, "AceptadaConErrores");
  EXPECT_EQ(registros[1].codigoError, "2011");
  EXPECT_EQ(registros[1].csv.size(), 16u);
}

// Every case must come back as HTTP 500 with the given faultcode and a faultstring that starts
// with the given text; rfind(prefix, 0) == 0 is the starts-with test. The ATC case expects
// soap:Client where the AEAT cases expect env:Client. After all of them, ContarEnvios must still
// be 0.
TEST_F(Procesador, LosEnviosRechazadosEnterosSonFaltasSoapSinGuardarNada) {
  struct Caso {
    const char* nombre;
    Regimen regimen;
    CodigoServicio servicio;
    std::string mensaje;
    const char* codigo;     // faultcode
    const char* comienzo;   // comienzo del faultstring
  };
  std::string sinFecha = Emitidas(Regimen::Aeat, {Factura{}});
  // Removes the whole issue-date element, including opening tag, value and closing tag. It erases
  // the length of the full element starting where its opening tag begins, which relies on the
  // default date 15-03-2024.
  sinFecha.replace(sinFecha.find("<sii:FechaExpedicionFacturaEmisor>"),
                   std::string("<sii:FechaExpedicionFacturaEmisor>15-03-2024</sii:FechaExpedicionFacturaEmisor>").size(),
                   "");
  std::string titularMalo = Emitidas(Regimen::Aeat, {Factura{}});
  // Replaces the first occurrence of kTitular in the message with B12345675, a value the NIF
  // control table marks invalid. The expected fault is 4104 and names the NIF of the Titular
  // block.
  titularMalo.replace(titularMalo.find(kTitular), kTitular.size(), "B12345675");
  // An empty ConsultaLRFacturasEmitidas element with no header or filter, so it fails its own
  // schema.
  std::string consulta = Sobre("<c:ConsultaLRFacturasEmitidas xmlns:c=\"" + Espacios(Regimen::Aeat).consulta +
                               "\"/>");
  const Caso casos[] = {
      {"XML mal formado", Regimen::Aeat, CodigoServicio::FE, "<soapenv:Envelope", "env:Client", "Codigo[4102]"},
      {"cuerpo vacío", Regimen::Aeat, CodigoServicio::FE, "", "env:Client", "Codigo[4102]"},
      {"no es SOAP", Regimen::Aeat, CodigoServicio::FE, "<a/>", "env:Client", "Codigo[4102]"},
      {"con DTD", Regimen::Aeat, CodigoServicio::FE,
       "<?xml version=\"1.0\"?><!DOCTYPE e [<!ENTITY x \"y\">]>" + Emitidas(Regimen::Aeat, {Factura{}}).substr(38),
       "env:Client", "Codigo[4102]"},
      {"falta un campo obligatorio", Regimen::Aeat, CodigoServicio::FE, sinFecha, "env:Client",
       "Codigo[4102].El XML no cumple con el esquema. "},
      {"mensaje de IGIC en la dirección de la AEAT", Regimen::Aeat, CodigoServicio::FE,
       Emitidas(Regimen::Atc, {Factura{}}), "env:Client", "Codigo[4102]"},
      {"recibidas en la dirección de emitidas", Regimen::Aeat, CodigoServicio::FE,
       Recibidas(Regimen::Aeat, {Factura{}}), "env:Client", "Codigo[4102]"},
      {"titular con NIF erróneo", Regimen::Aeat, CodigoServicio::FE, titularMalo, "env:Client",
       "Codigo[4104].Error en la cabecera. El valor del campo NIF del bloque Titular no está identificado."},
      {"intracomunitarias en la ATC", Regimen::Atc, CodigoServicio::FE, Intracomunitarias(false), "soap:Client",
       "Codigo[4102]"},
      {"consulta que no cumple su esquema", Regimen::Aeat, CodigoServicio::FE, consulta, "env:Client", "Codigo[4102]"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    ResultadoPeticion r = Enviar(c.regimen, c.servicio, c.mensaje);
    EXPECT_EQ(r.estadoHttp, 500);
    EXPECT_EQ(ValorEtiqueta(r.cuerpo, "faultcode"), c.codigo);
    EXPECT_EQ(ValorEtiqueta(r.cuerpo, "faultstring").rfind(c.comienzo, 0), 0u) << r.cuerpo;
  }
  EXPECT_EQ(almacen.ContarEnvios(), 0);
}

TEST(ReglasAgencia, ControlDeNif) {
  const struct {
    const char* nif;
    bool valido;
  } casos[] = {
      {"12345678Z", true},  {"12345678z", true},  {"12345678A", false}, {"X1234567L", true},  {"Y1234567X", true},
      {"Z1234567R", true},  {"X1234567A", false}, {"B12345674", true},  {"B12345675", false}, {"A58818501", true},
      {"P0800000B", true},  {"P08000002", false}, {"Q2826000H", true},  {"K1234567L", true},  {"1234567Z", false},
      {"", false},          {"I12345674", false}, {"B1234567", false},  {"ñ2345678Z", false},
  };
  for (const auto& c : casos) EXPECT_EQ(NifValido(c.nif), c.valido) << c.nif;
}

TEST(TablaServicios, ElFicheroDeDireccionesApuntaAlSimuladorConLasRutasReales) {
  // The endpoint text is a pipe-separated list. For regime 1 it must hold exactly 11 separators
  // and begin with the two routes shown under the given base. Regime 2 begins with its own route
  // and has a fixed file name.
  const std::string iva = TextoFicheroEndpoints(1, "https://127.0.0.1:8443");
  EXPECT_EQ(Apariciones(iva, "|"), 11);
  EXPECT_EQ(iva.rfind("https://127.0.0.1:8443/wlpl/SSII-FACT/ws/fe/SiiFactFEV1SOAP|"
                      "https://127.0.0.1:8443/wlpl/SSII-FACT/ws/fr/SiiFactFRV1SOAP|",
                      0),
            0u);
  const std::string igic = TextoFicheroEndpoints(2, "https://127.0.0.1:8443");
  EXPECT_EQ(igic.rfind("https://127.0.0.1:8443/tributos/middleware/services/sii/SiiFactFEV1SOAP|", 0), 0u);
  EXPECT_EQ(NombreFicheroEndpoints(2), "PROGRAMASIICANARIAS.txt");
  // Cada ruta de la tabla lleva a su servicio y régimen.
  for (const Servicio& s : Servicios()) EXPECT_EQ(BuscarServicio(s.ruta), &s);
  EXPECT_EQ(BuscarServicio("/tributos/middlewarecaut/services/sii/SiiFactFRV1SOAP")->regimen, Regimen::Atc);
  EXPECT_EQ(BuscarServicio("/otra"), nullptr);
}

// The response is first shown valid, then broken in one field. ">Correcto" and ">Aceptado" are
// both nine characters, so replace(pos, 9, ...) turns the ns3 EstadoRegistro into Aceptado, and
// the ATC schema must reject it. The untouched ATC response must also fail against the AEAT
// schema.
TEST_F(Procesador, LaValidacionDeLaRespuestaNoEsDeAdorno) {
  ResultadoPeticion r = Enviar(Regimen::Atc, CodigoServicio::COB, CobrosEmitidas(Regimen::Atc));
  ASSERT_TRUE(Validador().ValidarTexto(Regimen::Atc, Esquema::RespuestaSuministro, r.cuerpo).empty()) << r.cuerpo;
  std::string roto = r.cuerpo;
  roto.replace(roto.find(">Correcto</ns3:EstadoRegistro>"), 9, ">Aceptado");
  EXPECT_FALSE(Validador().ValidarTexto(Regimen::Atc, Esquema::RespuestaSuministro, roto).empty());
  EXPECT_FALSE(Validador().ValidarTexto(Regimen::Aeat, Esquema::RespuestaSuministro, r.cuerpo).empty());
}

// Una respuesta que no cumple su esquema no sale: el procesador contesta con una falta del
// servidor y no guarda nada, así que el mismo envío, repetido con un esquema bueno, es nuevo (no
// un duplicado). El esquema de respuesta se estropea en una copia: "Correcto" deja de ser un
// estado de envío válido.
TEST(ProcesadorRespuestaNoValida, UnaRespuestaFueraDeEsquemaEsUnaFaltaYNoSeGuarda) {
  namespace fs = std::filesystem;
  // mkdtemp needs a writable array ending in XXXXXX and fills in those characters. The schema copy
  // is made under the directory it creates.
  char plantilla[] = "/tmp/vxsii-esquemas-XXXXXX";
  ASSERT_NE(mkdtemp(plantilla), nullptr);
  const fs::path copia = plantilla;
  // Borrado removes the copy whenever the test leaves, including an early return from an ASSERT.
  // The error_code overload keeps remove_all from throwing out of a destructor.
  struct Borrado {
    fs::path p;
    ~Borrado() {
      std::error_code ec;
      fs::remove_all(p, ec);
    }
  } borrado{copia};
  fs::copy(VXSII_SCHEMAS_DIR, copia, fs::copy_options::recursive);
  const fs::path xsd = copia / "atc" / "RespuestaSuministro.xsd";
  std::string texto;
  {
    std::ifstream f(xsd, std::ios::binary);
    texto.assign(std::istreambuf_iterator<char>(f), {});
  }
  // The search starts at EstadoEnvioType, so only the first Correcto enumeration after that type
  // name becomes Correcta. A response whose EstadoEnvio is Correcto then no longer validates.
  const size_t tipo = texto.find("name=\"EstadoEnvioType\"");
  ASSERT_NE(tipo, std::string::npos);
  const size_t valor = texto.find("<enumeration value=\"Correcto\">", tipo);
  ASSERT_NE(valor, std::string::npos);
  texto.replace(valor, std::string("<enumeration value=\"Correcto\">").size(), "<enumeration value=\"Correcta\">");
  {
    std::ofstream f(xsd, std::ios::binary | std::ios::trunc);
    f << texto;
  }

  AlmacenAgencia almacen(":memory:");
  auto reloj = [] { return Local(2024, 6, 1, 12); };
  const Servicio* servicio = BuscarServicio(RutaServicio(Regimen::Atc, CodigoServicio::FE));
  ASSERT_NE(servicio, nullptr);
  const std::string mensaje = Emitidas(Regimen::Atc, {Factura{}});
  {
    ValidadorEsquemas estropeado(copia.string());
    ProcesadorSuministro procesador(estropeado, almacen, reloj);
    ResultadoPeticion r = procesador.Procesar(*servicio, mensaje, "");
    EXPECT_EQ(r.estadoHttp, 500);
    EXPECT_NE(r.cuerpo.find("Error interno del simulador: la respuesta no cumple RespuestaSuministro.xsd"),
              std::string::npos)
        << r.cuerpo;
    // The fault body must contain no EstadoEnvio element at all.
    EXPECT_EQ(r.cuerpo.find("EstadoEnvio>"), std::string::npos);
  }
  EXPECT_EQ(almacen.ContarEnvios(), 0);
  // With nothing stored, the same message sent through the good validator and the same store
  // counts as new. It is accepted as Correcto and becomes the first stored send.
  ProcesadorSuministro bueno(Validador(), almacen, reloj);
  ResultadoPeticion r = bueno.Procesar(*servicio, mensaje, "");
  ASSERT_EQ(r.estadoHttp, 200) << r.cuerpo;
  EXPECT_EQ(ValorEtiqueta(r.cuerpo, "ns4:EstadoEnvio"), "Correcto") << r.cuerpo;
  EXPECT_EQ(almacen.ContarEnvios(), 1);
}
