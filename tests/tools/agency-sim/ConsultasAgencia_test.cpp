// Consultas del simulador sin red: la historia de cada registro (primer alta y último cambio), la
// respuesta de emitidas y recibidas en los dos regímenes contra su esquema y con los prefijos de
// los lectores, y la página que sigue a la clave de paginación.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <regex>

#include "AlmacenAgencia.h"
#include "ConsultasAgencia.h"
#include "ProcesadorSuministro.h"
#include "ValidadorEsquemas.h"
#include "support/MensajesPrueba.h"
#include "support/SemillasFuzz.h"

using namespace agencia;
using namespace mensajes;

namespace {

const ValidadorEsquemas& Validador() {
  static ValidadorEsquemas v(VXSII_SCHEMAS_DIR);
  return v;
}

std::string Consulta(Regimen r, bool emitidas, const std::string& periodo = "03", const std::string& clave = "") {
  const auto& ns = Espacios(r);
  const std::string raiz = emitidas ? "con:ConsultaLRFacturasEmitidas" : "con:ConsultaLRFacturasRecibidas";
  return Sobre("<" + raiz + " xmlns:con=\"" + ns.consulta + "\" xmlns:sum=\"" + ns.informacion + "\"><sum:Cabecera>" +
               Hoja("sum:IDVersionSii", r == Regimen::Aeat ? "1.1" : "1.0") + "<sum:Titular>" +
               Hoja("sum:NombreRazon", "EMPRESA DE PRUEBAS SL") + Hoja("sum:NIF", kTitular) +
               "</sum:Titular></sum:Cabecera><con:FiltroConsulta><sum:PeriodoLiquidacion>" +
               Hoja("sum:Ejercicio", "2024") + Hoja("sum:Periodo", periodo) + "</sum:PeriodoLiquidacion>" + clave +
               "</con:FiltroConsulta></" + raiz + ">");
}

// Consulta de lo que informan los clientes (recibidas de otros con este emisor) o los proveedores
// (emitidas de otros con esta contraparte).
std::string ConsultaInformadas(Regimen r, bool clientes, const std::string& titular) {
  const auto& ns = Espacios(r);
  const std::string raiz = clientes ? "con:ConsultaLRFactInformadasCliente" : "con:ConsultaLRFactInformadasProveedor";
  const std::string t = clientes ? "sum:TitularLRFE" : "sum:TitularLRFR";
  return Sobre("<" + raiz + " xmlns:con=\"" + ns.consulta + "\" xmlns:sum=\"" + ns.informacion + "\"><sum:Cabecera>" +
               Hoja("sum:IDVersionSii", r == Regimen::Aeat ? "1.1" : "1.0") + "<" + t + ">" +
               Hoja("sum:NombreRazon", "CLIENTE SA") + Hoja("sum:NIF", titular) + "</" + t +
               "></sum:Cabecera><con:FiltroConsulta><sum:PeriodoImputacion>" + Hoja("sum:EjercicioImputacion", "2024") +
               Hoja("sum:PeriodoImputacion", "03") + "</sum:PeriodoImputacion></con:FiltroConsulta></" + raiz + ">");
}

using prueba::GuardarSemilla;

class Consultas : public ::testing::Test {
protected:
  Consultas() : procesador(Validador(), almacen, [this] { return ahora; }) {}
  ResultadoPeticion Enviar(Regimen r, CodigoServicio s, const std::string& mensaje) {
    const Servicio* servicio = BuscarServicio(RutaServicio(r, s));
    EXPECT_NE(servicio, nullptr);
    auto resultado = procesador.Procesar(*servicio, mensaje, "");
    ahora += std::chrono::hours(1);
    return resultado;
  }
  std::chrono::system_clock::time_point ahora = std::chrono::system_clock::from_time_t(1717243200);
  AlmacenAgencia almacen{":memory:"};
  ProcesadorSuministro procesador;
};

// Alta, modificación, baja y alta de nuevo: el primer alta se conserva hasta la baja y la historia
// tiene cada paso con su CSV.
TEST_F(Consultas, LaHistoriaDeUnRegistro) {
  Factura f;
  const std::string clave = kTitular + "|" + f.numSerie + "|" + f.fecha;
  const std::string csv1 = ValorEtiqueta(Enviar(Regimen::Aeat, CodigoServicio::FE, Emitidas(Regimen::Aeat, {f})).cuerpo, "siiR:CSV");
  f.base = "200.00";
  f.cuota = "42.00";
  f.total = "242.00";
  const std::string csv2 =
      ValorEtiqueta(Enviar(Regimen::Aeat, CodigoServicio::FE, Emitidas(Regimen::Aeat, {f}, "A1")).cuerpo, "siiR:CSV");
  auto r = almacen.Buscar("aeat", "FacturasEmitidas", kTitular, clave);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->csvAlta, csv1);
  EXPECT_EQ(r->csv, csv2);
  EXPECT_NE(r->timestampAlta, r->timestamp);
  EXPECT_NE(r->xml.find("200.00"), std::string::npos);
  const std::string csv3 = ValorEtiqueta(Enviar(Regimen::Aeat, CodigoServicio::FE, BajaEmitidas(Regimen::Aeat, {f})).cuerpo, "siiR:CSV");
  r = almacen.Buscar("aeat", "FacturasEmitidas", kTitular, clave);
  EXPECT_EQ(r->estado, "Anulada");
  EXPECT_EQ(r->csvAlta, csv1);
  EXPECT_EQ(r->csv, csv3);
  const std::string csv4 = ValorEtiqueta(Enviar(Regimen::Aeat, CodigoServicio::FE, Emitidas(Regimen::Aeat, {f})).cuerpo, "siiR:CSV");
  r = almacen.Buscar("aeat", "FacturasEmitidas", kTitular, clave);
  EXPECT_EQ(r->csvAlta, csv4);  // un alta tras la baja es un alta nueva
  const auto historia = almacen.Historial("aeat", "FacturasEmitidas", kTitular, clave);
  ASSERT_EQ(historia.size(), 4u);
  const char* operaciones[] = {"alta", "modificacion", "baja", "alta"};
  const std::string csvs[] = {csv1, csv2, csv3, csv4};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(historia[i].operacion, operaciones[i]);
    EXPECT_EQ(historia[i].csv, csvs[i]);
  }
}

// Emitidas y recibidas en los dos regímenes: la respuesta cumple su esquema, lleva los prefijos de
// los lectores, el CSV del primer alta, la hora del último cambio y los cobros o pagos.
TEST_F(Consultas, RespuestasDeCadaLibroYRegimen) {
  for (Regimen r : {Regimen::Aeat, Regimen::Atc})
    for (bool emitidas : {true, false}) {
      SCOPED_TRACE(std::string(NombreRegimen(r)) + (emitidas ? " emitidas" : " recibidas"));
      AlmacenAgencia otro(":memory:");
      ProcesadorSuministro p(Validador(), otro, [this] { return ahora; });
      const auto servicio = emitidas ? CodigoServicio::FE : CodigoServicio::FR;
      auto enviar = [&](CodigoServicio s, const std::string& m) {
        ahora += std::chrono::hours(1);
        return p.Procesar(*BuscarServicio(RutaServicio(r, s)), m, "");
      };
      const std::string alta = enviar(servicio, emitidas ? Emitidas(r, {Factura{}}) : Recibidas(r, {Factura{}})).cuerpo;
      enviar(emitidas ? CodigoServicio::COB : CodigoServicio::PAG, emitidas ? CobrosEmitidas(r) : PagosRecibidas(r));
      const auto resp = enviar(servicio, Consulta(r, emitidas));
      ASSERT_EQ(resp.estadoHttp, 200) << resp.cuerpo;
      GuardarSemilla(std::string(NombreRegimen(r)) + (emitidas ? "_emitidas.xml" : "_recibidas.xml"), resp.cuerpo);
      EXPECT_TRUE(Validador().ValidarTexto(r, Esquema::RespuestaConsultaLR, resp.cuerpo).empty());
      const bool aeat = r == Regimen::Aeat;
      const std::string rc = aeat ? "siiLRRC:" : (emitidas ? "ns5:" : "ns3:");
      const std::string i = aeat ? "sii:" : "";
      EXPECT_NE(resp.cuerpo.find("<" + rc + "RegistroRespuestaConsultaLRFacturas" + (emitidas ? "Emitidas>" : "Recibidas>")),
                std::string::npos);
      EXPECT_EQ(ValorEtiqueta(resp.cuerpo, i + "NumSerieFacturaEmisor"), Factura{}.numSerie);
      EXPECT_EQ(ValorEtiqueta(resp.cuerpo, i + "CSV"), ValorEtiqueta(alta, (aeat ? "siiR:" : (emitidas ? "ns4:" : "ns5:")) + std::string("CSV")));
      EXPECT_EQ(ValorEtiqueta(resp.cuerpo, rc + (emitidas ? "Cobros" : "Pagos")), "S");
      EXPECT_EQ(ValorEtiqueta(resp.cuerpo, rc + "EstadoRegistro"), "Correcta");
      EXPECT_EQ(ValorEtiqueta(resp.cuerpo, rc + "IndicadorPaginacion"), "N");
      EXPECT_EQ(ValorEtiqueta(resp.cuerpo, rc + "ResultadoConsulta"), "ConDatos");
      // Otro periodo: sin datos.
      const auto vacia = enviar(servicio, Consulta(r, emitidas, "04"));
      EXPECT_EQ(ValorEtiqueta(vacia.cuerpo, rc + "ResultadoConsulta"), "SinDatos");
      GuardarSemilla(std::string(NombreRegimen(r)) + (emitidas ? "_emitidas_vacia.xml" : "_recibidas_vacia.xml"),
                     vacia.cuerpo);
    }
}

// Lo que otros titulares presentaron con este NIF se encuentra por ese NIF: como contraparte de sus
// emitidas (informan los proveedores) o como emisor de sus recibidas (informan los clientes).
TEST_F(Consultas, FacturasQueInformanClientesYProveedores) {
  for (Regimen r : {Regimen::Aeat, Regimen::Atc}) {
    SCOPED_TRACE(NombreRegimen(r));
    AlmacenAgencia otro(":memory:");
    ProcesadorSuministro p(Validador(), otro, [this] { return ahora; });
    auto enviar = [&](CodigoServicio s, const std::string& m) { return p.Procesar(*BuscarServicio(RutaServicio(r, s)), m, ""); };
    // kTitular emite a kNifCliente y recibe de kNifCliente.
    enviar(CodigoServicio::FE, Emitidas(r, {Factura{}}));
    Factura recibida;
    recibida.numSerie = "PROV-1";
    enviar(CodigoServicio::FR, Recibidas(r, {recibida}));
    const std::string pr = r == Regimen::Aeat ? "siiLRRC:" : "ns3:";
    const std::string pc = r == Regimen::Aeat ? "siiLRRC:" : "ns5:";
    const std::string i = r == Regimen::Aeat ? "sii:" : "";
    const auto proveedores = enviar(CodigoServicio::FR, ConsultaInformadas(r, false, kNifCliente));
    ASSERT_EQ(proveedores.estadoHttp, 200) << proveedores.cuerpo;
    EXPECT_TRUE(Validador().ValidarTexto(r, Esquema::RespuestaConsultaLR, proveedores.cuerpo).empty());
    EXPECT_EQ(ValorEtiqueta(proveedores.cuerpo, i + "NumSerieFacturaEmisor"), Factura{}.numSerie);
    EXPECT_NE(proveedores.cuerpo.find("<" + pr + "Proveedor><" + i + "NombreRazon>EMPRESA DE PRUEBAS SL</" + i +
                                      "NombreRazon><" + i + "NIF>" + kTitular + "<"),
              std::string::npos)
        << proveedores.cuerpo;
    const auto clientes = enviar(CodigoServicio::FE, ConsultaInformadas(r, true, kNifCliente));
    ASSERT_EQ(clientes.estadoHttp, 200) << clientes.cuerpo;
    EXPECT_TRUE(Validador().ValidarTexto(r, Esquema::RespuestaConsultaLR, clientes.cuerpo).empty());
    EXPECT_EQ(ValorEtiqueta(clientes.cuerpo, i + "NumSerieFacturaEmisor"), "PROV-1");
    EXPECT_NE(clientes.cuerpo.find("<" + pc + "Cliente>"), std::string::npos);
    // El propio titular no se ve a sí mismo informado, y lo de kNifCliente como titular está vacío.
    const auto nada = enviar(CodigoServicio::FR, ConsultaInformadas(r, false, kTitular));
    EXPECT_EQ(ValorEtiqueta(nada.cuerpo, pr + "ResultadoConsulta"), "SinDatos");
  }
}

// La clave de paginación da lo que sigue al registro de la clave; una clave desconocida, nada.
TEST_F(Consultas, LaClaveDePaginacionDaLoQueSigue) {
  std::vector<Factura> facturas(3);
  for (int i = 0; i < 3; ++i) facturas[static_cast<size_t>(i)].numSerie = "K-" + std::to_string(i + 1);
  Enviar(Regimen::Aeat, CodigoServicio::FE, Emitidas(Regimen::Aeat, facturas));
  auto clave = [](const std::string& num) {
    return "<con:ClavePaginacion><sum:IDEmisorFactura>" + Hoja("sum:NIF", kTitular) + "</sum:IDEmisorFactura>" +
           Hoja("sum:NumSerieFacturaEmisor", num) + Hoja("sum:FechaExpedicionFacturaEmisor", Factura{}.fecha) +
           "</con:ClavePaginacion>";
  };
  const auto r = Enviar(Regimen::Aeat, CodigoServicio::FE, Consulta(Regimen::Aeat, true, "03", clave("K-1")));
  ASSERT_EQ(r.estadoHttp, 200) << r.cuerpo;
  EXPECT_EQ(r.cuerpo.find(">K-1<"), std::string::npos);
  EXPECT_NE(r.cuerpo.find(">K-2<"), std::string::npos);
  EXPECT_NE(r.cuerpo.find(">K-3<"), std::string::npos);
  GuardarSemilla("aeat_emitidas_pagina.xml", r.cuerpo);
  const auto nada = Enviar(Regimen::Aeat, CodigoServicio::FE, Consulta(Regimen::Aeat, true, "03", clave("K-9")));
  EXPECT_EQ(ValorEtiqueta(nada.cuerpo, "siiLRRC:ResultadoConsulta"), "SinDatos");
}

}  // namespace

namespace {

// Texto del primer elemento de ese nombre, con el prefijo que lleve.
std::string Valor(const std::string& texto, const std::string& local) {
  std::smatch m;
  if (std::regex_search(texto, m, std::regex("<(?:[A-Za-z0-9]+:)?" + local + ">([^<]*)</"))) return m[1].str();
  return {};
}

// Consulta de otro libro con la cabecera del titular y el filtro dado (ya con su elemento).
std::string ConsultaDeLibro(Regimen r, const std::string& raiz, const std::string& filtro,
                            const std::string& titular = kTitular, const std::string& elementoTitular = "sum:Titular") {
  const auto& ns = Espacios(r);
  return Sobre("<con:" + raiz + " xmlns:con=\"" + ns.consulta + "\" xmlns:sum=\"" + ns.informacion + "\"><sum:Cabecera>" +
               Hoja("sum:IDVersionSii", r == Regimen::Aeat ? "1.1" : "1.0") + "<" + elementoTitular + ">" +
               Hoja("sum:NombreRazon", "EMPRESA DE PRUEBAS SL") + Hoja("sum:NIF", titular) + "</" + elementoTitular +
               "></sum:Cabecera>" + filtro + "</con:" + raiz + ">");
}

std::string FiltroPeriodo(const std::string& ejercicio, const std::string& periodo, const std::string& mas = "") {
  return "<con:FiltroConsulta><sum:PeriodoLiquidacion>" + Hoja("sum:Ejercicio", ejercicio) + Hoja("sum:Periodo", periodo) +
         "</sum:PeriodoLiquidacion>" + mas + "</con:FiltroConsulta>";
}

// Filtro de una factura (cobros, pagos e inmuebles); con nombre, el del emisor de una recibida.
std::string FiltroFactura(const std::string& elemento, const std::string& numero, bool conNombre,
                          const std::string& clave = "") {
  const Factura f;
  return "<con:" + elemento + "><con:IDFactura><sum:IDEmisorFactura>" +
         (conNombre ? Hoja("sum:NombreRazon", "PROVEEDOR SA") : std::string()) +
         Hoja("sum:NIF", conNombre ? f.nifContraparte : kTitular) + "</sum:IDEmisorFactura>" +
         Hoja("sum:NumSerieFacturaEmisor", numero) + Hoja("sum:FechaExpedicionFacturaEmisor", f.fecha) +
         "</con:IDFactura>" + clave + "</con:" + elemento + ">";
}

struct CasoLibro {
  const char* nombre;
  bool enAtc;
  CodigoServicio servicio;
  std::function<std::string(Regimen)> presentar;  // el envío de alta
  const char* consulta;                           // elemento raíz de la consulta
  std::string filtro, filtroVacio;                // con datos y sin ellos
  const char* registro;                           // elemento de cada registro de la respuesta
  const char* etiqueta;                           // un valor de lo presentado…
  const char* valor;                              // …que la respuesta repite
};

const std::vector<CasoLibro>& CasosLibros() {
  static const std::vector<CasoLibro> casos = {
      {"bienes", true, CodigoServicio::BI, [](Regimen r) { return BienesInversion(r, false); },
       "ConsultaLRBienesInversion", FiltroPeriodo("2024", "0A"), FiltroPeriodo("2023", "0A"),
       "RegistroRespuestaConsultaLRBienesInversion", "IdentificacionBien", "NAVE-1"},
      {"intracomunitarias", false, CodigoServicio::OI, [](Regimen) { return Intracomunitarias(false); },
       "ConsultaLRDetOperIntracomunitarias", FiltroPeriodo("2024", "03"), FiltroPeriodo("2024", "04"),
       "RegistroRespuestaConsultaLRDetOperIntracomunitarias", "DescripcionBienes", "Maquinaria"},
      {"metalico", true, CodigoServicio::CM, [](Regimen r) { return CobrosMetalico(r); }, "ConsultaLRCobrosMetalico",
       FiltroPeriodo("2024", "0A"), FiltroPeriodo("2025", "0A"), "RegistroRespuestaConsultaLRCobrosMetalico",
       "ImporteTotal", "7500.00"},
      {"agencias", true, CodigoServicio::CM,
       [](Regimen r) { return PorContraparte(r, "AgenciasViajes", kNifCliente, false); }, "ConsultaLRAgenciasViajes",
       FiltroPeriodo("2024", "0A"), FiltroPeriodo("2025", "0A"), "RegistroRespuestaConsultaLRAgenciasViajes",
       "ImporteTotal", "7500.00"},
      {"seguros", false, CodigoServicio::CM,
       [](Regimen r) { return PorContraparte(r, "OperacionesSeguros", kNifCliente, false, "B"); },
       "ConsultaLROperacionesSeguros", FiltroPeriodo("2024", "0A", Hoja("con:ClaveOperacion", "B")),
       FiltroPeriodo("2024", "0A", Hoja("con:ClaveOperacion", "A")), "RegistroRespuestaConsultaLROperacionesSeguros",
       "ClaveOperacion", "B"},
      // Ejercicio y periodo sueltos en el filtro; el registro declarado filtra.
      {"consigna", false, CodigoServicio::VB, [](Regimen) { return VentaBienesConsigna(false); },
       "ConsultaLRConsultaVentaBienesConsigna",
       "<con:FiltroConsulta>" + Hoja("con:Ejercicio", "2024") + Hoja("con:Periodo", "03") + "</con:FiltroConsulta>",
       "<con:FiltroConsulta>" + Hoja("con:Ejercicio", "2024") + Hoja("con:Periodo", "03") +
           Hoja("con:IdRegistro", "VBC-2") + "</con:FiltroConsulta>",
       "RegistroRespuestaConsultaLRDetOperacionIntracomunitariaVentasEnConsigna", "DescripBienes", "Piezas"},
      {"cobros", true, CodigoServicio::COB, [](Regimen r) { return CobrosEmitidas(r); }, "ConsultaCobros",
       FiltroFactura("FiltroConsultaCobros", "F-0001", false), FiltroFactura("FiltroConsultaCobros", "F-0002", false),
       "RegistroRespuestaConsultaCobros", "Importe", "121.00"},
      {"pagos", true, CodigoServicio::PAG, [](Regimen r) { return PagosRecibidas(r); }, "ConsultaPagos",
       FiltroFactura("FiltroConsultaPagos", "F-0001", true), FiltroFactura("FiltroConsultaPagos", "F-0002", true),
       "RegistroRespuestaConsultaPagos", "Medio", "01"},
      {"inmuebles", true, CodigoServicio::INM, [](Regimen r) { return Inmuebles(r); }, "ConsultaInmueblesAdicionales",
       FiltroFactura("FiltroConsultaInmueblesAdicionales", "F-0001", false),
       FiltroFactura("FiltroConsultaInmueblesAdicionales", "F-0002", false),
       "RegistroRespuestaConsultaInmueblesAdicionales", "ReferenciaCatastral", "9872023VH5797S0001WX"},
  };
  return casos;
}

}  // namespace

// Cada libro en cada régimen que lo tiene: la respuesta cumple su esquema, repite lo presentado con
// el CSV de su alta y, sin nada presentado que cumpla el filtro, dice SinDatos (no es una falta).
TEST_F(Consultas, RespuestasDeLosDemasLibros) {
  for (Regimen r : {Regimen::Aeat, Regimen::Atc})
    for (const CasoLibro& caso : CasosLibros()) {
      if (r == Regimen::Atc && !caso.enAtc) continue;
      SCOPED_TRACE(std::string(NombreRegimen(r)) + " " + caso.nombre);
      const std::string csv = Valor(Enviar(r, caso.servicio, caso.presentar(r)).cuerpo, "CSV");
      ASSERT_EQ(csv.size(), 16u);
      const auto resp = Enviar(r, caso.servicio, ConsultaDeLibro(r, caso.consulta, caso.filtro));
      ASSERT_EQ(resp.estadoHttp, 200) << resp.cuerpo;
      const auto errores = Validador().ValidarTexto(r, Esquema::RespuestaConsultaLR, resp.cuerpo);
      EXPECT_TRUE(errores.empty()) << (errores.empty() ? "" : errores.front()) << "\n" << resp.cuerpo;
      GuardarSemilla(std::string(NombreRegimen(r)) + "_" + caso.nombre + ".xml", resp.cuerpo);
      const bool aeat = r == Regimen::Aeat;
      const std::string rc = aeat ? "siiLRRC:" : (std::string(caso.nombre) == "bienes" || std::string(caso.nombre) == "pagos" ? "ns3:" : "ns5:");
      EXPECT_EQ(Apariciones(resp.cuerpo, "<" + rc + caso.registro + ">"), 1) << resp.cuerpo;
      EXPECT_EQ(Valor(resp.cuerpo, caso.etiqueta), caso.valor) << resp.cuerpo;
      EXPECT_EQ(Valor(resp.cuerpo, "CSV"), csv);
      EXPECT_EQ(ValorEtiqueta(resp.cuerpo, rc + "ResultadoConsulta"), "ConDatos");
      const auto vacia = Enviar(r, caso.servicio, ConsultaDeLibro(r, caso.consulta, caso.filtroVacio));
      ASSERT_EQ(vacia.estadoHttp, 200) << vacia.cuerpo;
      EXPECT_TRUE(Validador().ValidarTexto(r, Esquema::RespuestaConsultaLR, vacia.cuerpo).empty()) << vacia.cuerpo;
      EXPECT_EQ(ValorEtiqueta(vacia.cuerpo, rc + "ResultadoConsulta"), "SinDatos");
      EXPECT_EQ(Apariciones(vacia.cuerpo, caso.registro), 0);
    }
}

// La clave de paginación de los libros por periodo es la del registro (bien de la factura,
// contraparte); la de cobros y pagos, el número de los ya dados.
TEST_F(Consultas, ClavesDePaginacionDeLosDemasLibros) {
  for (const char* nif : {kNifCliente.c_str(), "12345678Z", "87654321X"})
    Enviar(Regimen::Aeat, CodigoServicio::CM, CobrosMetalico(Regimen::Aeat, nif));
  const std::string clave = "<con:ClavePaginacion><con:Contraparte>" + Hoja("sum:NombreRazon", "CLIENTE SA") +
                            Hoja("sum:NIF", "12345678Z") + "</con:Contraparte></con:ClavePaginacion>";
  const auto tras = Enviar(Regimen::Aeat, CodigoServicio::CM,
                           ConsultaDeLibro(Regimen::Aeat, "ConsultaLRCobrosMetalico", FiltroPeriodo("2024", "0A", clave)));
  ASSERT_EQ(tras.estadoHttp, 200) << tras.cuerpo;
  EXPECT_EQ(Apariciones(tras.cuerpo, "<sii:NIF>"), 2) << tras.cuerpo;  // el titular y 87654321X
  EXPECT_NE(tras.cuerpo.find("87654321X"), std::string::npos);
  // Un filtro por contraparte da sólo la suya.
  const auto una = Enviar(Regimen::Aeat, CodigoServicio::CM,
                          ConsultaDeLibro(Regimen::Aeat, "ConsultaLRCobrosMetalico",
                                          FiltroPeriodo("2024", "0A", "<con:Contraparte>" + Hoja("sum:NombreRazon", "X") +
                                                                          Hoja("sum:NIF", kNifCliente) + "</con:Contraparte>")));
  EXPECT_EQ(Apariciones(una.cuerpo, "<siiLRRC:RegistroRespuestaConsultaLRCobrosMetalico>"), 1) << una.cuerpo;

  // Tres envíos de cobros de una factura: la clave 1 da el segundo y el tercero.
  for (int i = 0; i < 3; ++i) Enviar(Regimen::Aeat, CodigoServicio::COB, CobrosEmitidas(Regimen::Aeat));
  const auto cobros = Enviar(Regimen::Aeat, CodigoServicio::COB,
                             ConsultaDeLibro(Regimen::Aeat, "ConsultaCobros",
                                             FiltroFactura("FiltroConsultaCobros", "F-0001", false,
                                                           Hoja("con:ClavePaginacion", "1"))));
  ASSERT_EQ(cobros.estadoHttp, 200) << cobros.cuerpo;
  EXPECT_EQ(Apariciones(cobros.cuerpo, "<siiLRRC:RegistroRespuestaConsultaCobros>"), 2) << cobros.cuerpo;
  EXPECT_EQ(ValorEtiqueta(cobros.cuerpo, "siiLRRC:IndicadorPaginacion"), "N");
  // Una clave más allá de lo que hay da una página vacía.
  for (const char* fuera : {"3", "1e300"}) {
    const auto nada = Enviar(Regimen::Aeat, CodigoServicio::COB,
                             ConsultaDeLibro(Regimen::Aeat, "ConsultaCobros",
                                             FiltroFactura("FiltroConsultaCobros", "F-0001", false,
                                                           Hoja("con:ClavePaginacion", fuera))));
    EXPECT_EQ(ValorEtiqueta(nada.cuerpo, "siiLRRC:ResultadoConsulta"), "SinDatos") << fuera << nada.cuerpo;
  }
  const auto csvs = almacen.Registros("aeat", "CobrosEmitidas", kTitular);
  ASSERT_EQ(csvs.size(), 3u);
  EXPECT_EQ(cobros.cuerpo.find(csvs[0].csvAlta), std::string::npos);
  EXPECT_NE(cobros.cuerpo.find(csvs[2].csvAlta), std::string::npos);
}

// Lo que informan otros, agrupado: los clientes que tienen entre sus recibidas facturas de quien
// consulta, y los proveedores que se las emitieron, cada uno con cuántas en el periodo.
TEST_F(Consultas, FacturasInformadasAgrupadas) {
  for (Regimen r : {Regimen::Aeat, Regimen::Atc}) {
    SCOPED_TRACE(NombreRegimen(r));
    AlmacenAgencia otro(":memory:");
    ProcesadorSuministro p(Validador(), otro, [this] { return ahora; });
    auto enviar = [&](CodigoServicio s, const std::string& m) { return p.Procesar(*BuscarServicio(RutaServicio(r, s)), m, ""); };
    Factura a, b;
    b.numSerie = "F-0002";
    enviar(CodigoServicio::FE, Emitidas(r, {a, b}));  // kTitular emite dos a kNifCliente
    enviar(CodigoServicio::FR, Recibidas(r, {a}));    // y recibe una de kNifCliente
    auto agrupada = [&](bool clientes, const std::string& nif, const std::string& periodo) {
      const std::string raiz = clientes ? "ConsultaLRFactInformadasAgrupadasCliente" : "ConsultaLRFactInformadasAgrupadasProveedor";
      const std::string filtro = "<con:FiltroConsulta><sum:PeriodoImputacion>" + Hoja("sum:EjercicioImputacion", "2024") +
                                 Hoja("sum:PeriodoImputacion", periodo) + "</sum:PeriodoImputacion></con:FiltroConsulta>";
      return enviar(clientes ? CodigoServicio::FE : CodigoServicio::FR,
                    ConsultaDeLibro(r, raiz, filtro, nif, clientes ? "sum:TitularLRFE" : "sum:TitularLRFR"));
    };
    const std::string i = r == Regimen::Aeat ? "sii:" : "";
    // kNifCliente como receptor: su proveedor kTitular le emitió dos.
    const auto proveedores = agrupada(false, kNifCliente, "03");
    ASSERT_EQ(proveedores.estadoHttp, 200) << proveedores.cuerpo;
    EXPECT_TRUE(Validador().ValidarTexto(r, Esquema::RespuestaConsultaLR, proveedores.cuerpo).empty()) << proveedores.cuerpo;
    GuardarSemilla(std::string(NombreRegimen(r)) + "_agrupadas_proveedor.xml", proveedores.cuerpo);
    EXPECT_NE(proveedores.cuerpo.find(":Proveedor><" + i + "NombreRazon>EMPRESA DE PRUEBAS SL</" + i + "NombreRazon><" +
                                      i + "NIF>" + kTitular + "<"),
              std::string::npos)
        << proveedores.cuerpo;
    EXPECT_EQ(Valor(proveedores.cuerpo, "NumeroFacturas"), "2");
    // kNifCliente como emisor: su cliente kTitular tiene una de sus facturas entre las recibidas.
    const auto clientes = agrupada(true, kNifCliente, "03");
    ASSERT_EQ(clientes.estadoHttp, 200) << clientes.cuerpo;
    EXPECT_TRUE(Validador().ValidarTexto(r, Esquema::RespuestaConsultaLR, clientes.cuerpo).empty()) << clientes.cuerpo;
    GuardarSemilla(std::string(NombreRegimen(r)) + "_agrupadas_cliente.xml", clientes.cuerpo);
    EXPECT_EQ(Valor(clientes.cuerpo, "NumeroFacturas"), "1");
    EXPECT_NE(clientes.cuerpo.find(":Cliente><" + i + "NombreRazon>EMPRESA DE PRUEBAS SL<"), std::string::npos)
        << clientes.cuerpo;
    // Otro periodo, o el propio titular: nada.
    EXPECT_EQ(Apariciones(agrupada(false, kNifCliente, "04").cuerpo, "NumeroFacturas"), 0);
    EXPECT_EQ(Apariciones(agrupada(true, kTitular, "03").cuerpo, "NumeroFacturas"), 0);
  }
}

// El resumen de los libros (LLAA) no lo calcula el simulador: lo dice con una falta, no con una
// respuesta vacía que pasaría por un resumen en cero.
TEST_F(Consultas, ElResumenDeLosLibrosNoEstaDisponible) {
  const auto r = Enviar(Regimen::Aeat, CodigoServicio::LLAA, ConsultaDeLibro(Regimen::Aeat, "ConsultaLLAA", FiltroPeriodo("2024", "03")));
  EXPECT_EQ(r.estadoHttp, 500);
  EXPECT_NE(r.cuerpo.find("La operación ConsultaLLAA no está disponible en el simulador."), std::string::npos) << r.cuerpo;
}
