// Consultas del simulador sin red: la historia de cada registro (primer alta y último cambio), la
// respuesta de emitidas y recibidas en los dos regímenes contra su esquema y con los prefijos de
// los lectores, y la página que sigue a la clave de paginación.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>

#include "AlmacenAgencia.h"
#include "ConsultasAgencia.h"
#include "ProcesadorSuministro.h"
#include "ValidadorEsquemas.h"
#include "support/MensajesPrueba.h"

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

// Con VXSII_SEMILLAS_FUZZ las respuestas reales se guardan como semillas del fuzzer de los lectores.
void GuardarSemilla(const std::string& nombre, const std::string& cuerpo) {
  const char* carpeta = std::getenv("VXSII_SEMILLAS_FUZZ");
  if (!carpeta) return;
  std::ofstream(std::string(carpeta) + "/" + nombre, std::ios::binary) << cuerpo;
}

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
