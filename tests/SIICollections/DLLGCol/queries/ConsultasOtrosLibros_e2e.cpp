// Consultas de los demás libros de extremo a extremo: lo presentado con el constructor de cada libro
// al simulador (HTTPS en 127.0.0.1), la consulta que escribe SiiConsultas enviada al servicio del
// libro, la respuesta contra su esquema, lo que repite de lo presentado y lo que hacen con ella los
// lectores de la librería (que sólo leen las de facturas emitidas y recibidas: ningún registro).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "../builders/LibrosRepresentativos.h"
#include "../builders/OtrosLibrosConAgencia.h"
#include "DLLGCol/EstadoLibreria.h"
#include "DLLGCol/transport/Endpoints.h"
#include "DLLGCol/transport/ModuloCer.h"
#include "DLLGCol/transport/SiiConsultas.h"
#include "xml/LectorXml.h"

namespace {

namespace fs = std::filesystem;
using namespace VxSIIGCol;

struct Caso {
  const char* libro;  // el de LibrosRepresentativos
  int tipo;           // TipoDeConsulta
  int indice;         // dirección del servicio del libro
  std::function<void(DetalleConsultas&, bool conDatos)> filtro;
  const char* registro;             // elemento de cada registro de la respuesta
  const char* etiqueta;             // un valor de lo presentado que repite la respuesta…
  std::vector<std::string> valores;  // …en cada registro, en orden de alta
};

void PorPeriodo(DetalleConsultas& d, bool conDatos, const char* periodo) {
  d.Ejercicio = conDatos ? "2025" : "2024";
  d.Periodo = periodo;
}

const std::vector<Caso>& Casos() {
  using F = FacturaModificada;
  static const std::vector<Caso> casos = {
      {"BienesInversion", 3, 2, [](DetalleConsultas& d, bool con) { PorPeriodo(d, con, "0A"); },
       "RegistroRespuestaConsultaLRBienesInversion", "IdentificacionBien", {"NAVE-1", "TORNO"}},
      {"AdicionalInmuebles", 2, 7,
       [](DetalleConsultas& d, bool con) {
         d.InmueblesAdicionales_IDFactura_IDEmisorFactura_NIF = prueba::kNifTitular;
         d.InmueblesAdicionales_IDFactura_NumSerieFacturaEmisor = con ? "A-1" : "A-3";
         d.InmueblesAdicionales_IDFactura_FechaExpedicionFacturaEmisor_dd_mm_yyyy = vb::Fecha::Desde(2025, 4, 30);
       },
       "RegistroRespuestaConsultaInmueblesAdicionales", "ReferenciaCatastral", {"9872023VH5797S0001WX"}},
      {"CobrosCriterioCaja", 4, 5,
       [](DetalleConsultas& d, bool con) {
         d.CobrosCriterioCaja_IDFactura_IDEmisorFactura_NIF = prueba::kNifTitular;
         d.CobrosCriterioCaja_IDFactura_NumSerieFacturaEmisor = con ? "E-1" : "E-2";
         d.CobrosCriterioCaja_IDFactura_FechaExpedicion_dd_mm_yyyy = vb::Fecha::Desde(2025, 2, 15);
       },
       "RegistroRespuestaConsultaCobros", "Cuenta_O_Medio", {"ES9121000418450200051332"}},
      {"PagosCriterioCaja", 9, 6,
       [](DetalleConsultas& d, bool con) {
         d.PagosCriterioCaja_IDFactura_IDEmisorFactura__NombreRazon = "Proveedor, S.A.";
         d.zOPT_PagosCriterioCaja_IDFactura_IDEmisorFactura_NIF = prueba::kNifCliente;
         d.PagosCriterioCaja_IDFactura_NumSerieFacturaEmisor = con ? "P-1" : "P-3";
         d.PagosCriterioCaja_IDFactura_FechaExpedicionFacturaEmisor_dd_mm_yyyy = vb::Fecha::Desde(2025, 2, 15);
       },
       "RegistroRespuestaConsultaPagos", "Medio", {"02"}},
      {"DetOperacionesIntra", 5, 3, [](DetalleConsultas& d, bool con) { PorPeriodo(d, true, con ? "03" : "04"); },
       "RegistroRespuestaConsultaLRDetOperIntracomunitarias", "NumSerieFacturaEmisor", {"FI-1", "FI-2"}},
      {"OperacionesAgenciasViajes", 6, 4,
       [](DetalleConsultas& d, bool con) {
         PorPeriodo(d, con, "0A");
         d.zOPT_AgenciasViajes_RegistroModificado = F::NoConsultar;
       },
       "RegistroRespuestaConsultaLRAgenciasViajes", "ImporteTotal", {"6000.00", "6001.00", "6002.00"}},
      {"OperacionesMetalico", 7, 4,
       [](DetalleConsultas& d, bool con) {
         PorPeriodo(d, con, "0A");
         d.zOPT_CobrosMetalico_CobroModificado = F::NoConsultar;
       },
       "RegistroRespuestaConsultaLRCobrosMetalico", "ImporteTotal", {"6000.00", "6001.00", "6002.00"}},
      // La clave de operación se escribe siempre: sin poner, indemnizaciones (A), la 1.ª y la 3.ª.
      {"OperacionesSeguro", 8, 4,
       [](DetalleConsultas& d, bool con) {
         PorPeriodo(d, con, "0A");
         d.zOPT_OperacionesSeguros_OperacionModificada = F::NoConsultar;
       },
       "RegistroRespuestaConsultaLROperacionesSeguros", "ImporteTotal", {"6000.00", "6002.00"}},
  };
  return casos;
}

class ConsultasOtrosLibros : public prueba::PruebaOtrosLibrosConAgencia {
protected:
  // Escribe la consulta con la librería y la envía al servicio del libro; el texto de la respuesta.
  std::string Consultar(const Caso& caso, int regimen, const std::function<void(DetalleConsultas&)>& filtro,
                        std::string& ruta, const std::string& titular = prueba::kNifTitular) {
    auto c = std::make_shared<SiiConsultas>();
    c->Emisor()->SiiNIF = titular;
    c->Emisor()->SiiNombreRazon = "Empresa de Pruebas, S.L.";
    auto d = std::make_shared<DetalleConsultas>();
    filtro(*d);
    c->AñadirDetalle(vb::Variant(d));
    const std::string consulta = c->ToXML("", caso.tipo, regimen).ComoTexto();
    reloj->Avanzar(1000);  // el fichero de la consulta siguiente lleva otro segundo
    ruta = Enviar_SII(consulta, static_cast<int16_t>(caso.indice));
    EXPECT_FALSE(ruta.empty());
    std::string texto = prueba::LeerFichero(ruta);
    if (texto.rfind(prueba::kBomUtf8, 0) == 0) texto.erase(0, prueba::kBomUtf8.size());
    return texto;
  }
};

// Los textos de los elementos con ese nombre (sin prefijo) dentro de cada registro.
std::vector<std::string> Valores(const xml::Nodo& raiz, const std::string& registro, const std::string& etiqueta) {
  std::vector<std::string> r;
  for (const xml::Nodo& reg : raiz.Descendientes(registro))
    for (const xml::Nodo& n : reg.Descendientes(etiqueta)) r.push_back(n.Texto());
  return r;
}

// Cada libro en cada régimen que lo tiene: presentado con su constructor, consultado con la
// librería; con lo presentado la respuesta lo repite, sin ello dice SinDatos (no es una falta), y
// los lectores de la librería no sacan registros de ninguna de las dos ni anotan errores.
TEST_F(ConsultasOtrosLibros, CadaLibroSeConsultaEnSuServicio) {
  for (int regimen : {1, 2}) {
    Direcciones(regimen);
    const agencia::Regimen r = regimen == 1 ? agencia::Regimen::Aeat : agencia::Regimen::Atc;
    for (const Caso& caso : Casos()) {
      const auto& libro = *std::find_if(prueba::LibrosRepresentativos().begin(), prueba::LibrosRepresentativos().end(),
                                        [&](const prueba::LibroRepresentativo& l) { return caso.libro == std::string(l.nombre); });
      if (regimen == 2 && !libro.enIgic) continue;
      SCOPED_TRACE(std::string(caso.libro) + " en el régimen " + std::to_string(regimen));
      auto b = libro.crear();
      Version(regimen);
      const std::string alta = prueba::LeerFichero(b->ToXML("", true, regimen).ComoTexto());
      reloj->Avanzar(1000);
      ASSERT_NE(alta.find("EstadoEnvio>Correcto<"), std::string::npos) << alta;

      for (bool conDatos : {true, false}) {
        std::string ruta;
        const std::string texto = Consultar(caso, regimen, [&](DetalleConsultas& d) { caso.filtro(d, conDatos); }, ruta);
        const auto errores = agencia_->simulador.Validador().ValidarTexto(r, agencia::Esquema::RespuestaConsultaLR, texto);
        EXPECT_TRUE(errores.empty()) << (errores.empty() ? "" : errores.front()) << "\n" << texto;
        const xml::DocumentoXml doc = xml::DocumentoXml::LeerTexto(texto);
        ASSERT_TRUE(doc.Valido()) << texto;
        EXPECT_TRUE(doc.Raiz().Descendientes("Fault").empty()) << texto;
        EXPECT_EQ(Valores(doc.Raiz(), "Body", "ResultadoConsulta"),
                  std::vector<std::string>{conDatos ? "ConDatos" : "SinDatos"});
        const std::vector<std::string> esperados = conDatos ? caso.valores : std::vector<std::string>{};
        EXPECT_EQ(Valores(doc.Raiz(), caso.registro, caso.etiqueta), esperados) << texto;
        // Cada registro con los datos de presentación de su alta: el NIF del titular y un CSV.
        for (const xml::Nodo& reg : doc.Raiz().Descendientes(caso.registro)) {
          EXPECT_EQ(reg.Descendientes("NIFPresentador").at(0).Texto(), prueba::kNifTitular);
          EXPECT_EQ(reg.Descendientes("CSV").at(0).Texto().size(), 16u);
        }

        auto lector = std::make_shared<SiiConsultas>();
        EXPECT_EQ(lector->Leer_xml_Respuesta(ruta, "0A", "2025"), "||");
        EXPECT_TRUE(!lector->Resultados || lector->Resultados->Count() == 0);
        EXPECT_TRUE(lector->Ilegibles.empty());
      }
    }
  }
  EXPECT_TRUE(ui->cajas.empty());
  EXPECT_FALSE(fs::exists(Home().Unir("logs/errors.jsonl")));
}

// La clave de paginación que escribe la librería llega a la Agencia y la página sigue tras ella: la
// de bienes de inversión (factura y bien), la de cobros en metálico (contraparte) y la de cobros de
// criterio de caja (cuántos se dieron). Lo presenta un titular sólo de esta prueba.
TEST_F(ConsultasOtrosLibros, LaClaveDePaginacionDeLaLibreriaDaLoQueSigue) {
  const std::string titular = "11111111H";
  struct ConClave {
    const char* libro;
    int veces;  // envíos del libro
    std::function<void(DetalleConsultas&)> clave;
    std::vector<std::string> siguen;  // lo que da la página tras la clave
  };
  const std::vector<ConClave> casos = {
      {"BienesInversion", 1,
       [](DetalleConsultas& d) {
         d.zOPT_BienesInversion_ClavePaginacion_IDEmisorFactura_NombreRazon = "Naves del Norte, S.A.";
         d.zOPT_BienesInversion_ClavePaginacion_IDEmisorFactura_NIF = prueba::kNifCliente;
         d.zOPT_BienesInversion_ClavePaginacion_NumSerieFacturaEmisor = "NV-2025-1";
         d.zOPT_BienesInversion_ClavePaginacion_FechaExpedicionFacturaEmisor_dd_mm_yyyy = vb::Fecha::Desde(2025, 2, 10);
         d.zOPT_BienesInversion_ClavePaginacion_IdentificacionBien = "NAVE-1";
       },
       {"TORNO"}},
      {"OperacionesMetalico", 1,
       [](DetalleConsultas& d) {
         d.zOPT_CobrosMetalico_ClavePaginacion_Contraparte_NombreRazon = "Contraparte 1";
         d.zOPT_CobrosMetalico_ClavePaginacion_Contraparte_NIF = prueba::kNifCliente;
       },
       {"6001.00", "6002.00"}},
      {"CobrosCriterioCaja", 3, [](DetalleConsultas& d) { d.zOPT_CobrosCriterioCaja_ClavePaginacion = 1; },
       {"ES9121000418450200051332", "ES9121000418450200051332"}},
  };
  for (int regimen : {1, 2}) {
    Direcciones(regimen);
    for (const ConClave& k : casos) {
      SCOPED_TRACE(std::string(k.libro) + " en el régimen " + std::to_string(regimen));
      const Caso& caso = *std::find_if(Casos().begin(), Casos().end(), [&](const Caso& c) { return k.libro == std::string(c.libro); });
      const auto& libro = *std::find_if(prueba::LibrosRepresentativos().begin(), prueba::LibrosRepresentativos().end(),
                                        [&](const prueba::LibroRepresentativo& l) { return k.libro == std::string(l.nombre); });
      for (int i = 0; i < k.veces; ++i) {
        auto b = libro.crear();
        b->Emisor()->SiiNIF = titular;
        Version(regimen);
        const std::string alta = prueba::LeerFichero(b->ToXML("", true, regimen).ComoTexto());
        reloj->Avanzar(1000);
        ASSERT_NE(alta.find("EstadoEnvio>Correcto<"), std::string::npos) << alta;
      }
      std::string ruta;
      const std::string texto = Consultar(caso, regimen,
                                          [&](DetalleConsultas& d) {
                                            caso.filtro(d, true);
                                            k.clave(d);
                                          },
                                          ruta, titular);
      const agencia::Regimen r = regimen == 1 ? agencia::Regimen::Aeat : agencia::Regimen::Atc;
      EXPECT_TRUE(agencia_->simulador.Validador().ValidarTexto(r, agencia::Esquema::RespuestaConsultaLR, texto).empty())
          << texto;
      const xml::DocumentoXml doc = xml::DocumentoXml::LeerTexto(texto);
      ASSERT_TRUE(doc.Valido()) << texto;
      EXPECT_EQ(Valores(doc.Raiz(), caso.registro, caso.etiqueta), k.siguen) << texto;
    }
  }
}

}  // namespace
