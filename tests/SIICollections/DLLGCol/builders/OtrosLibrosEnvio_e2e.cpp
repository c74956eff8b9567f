// Cada mensaje de bienes de inversión, inmuebles adicionales, operaciones intracomunitarias,
// criterio de caja y operaciones anuales enviado por su propio ToXML al simulador de la agencia
// (HTTPS en 127.0.0.1, certificado de cliente de la PKI de pruebas), en IVA y en IGIC: cada libro
// llega al servicio de su libro y régimen, y la agencia acepta el envío y guarda cada registro.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>

#include "LibrosRepresentativos.h"
#include "OtrosLibrosConAgencia.h"

namespace {

namespace fs = std::filesystem;

// El libro de cada mensaje en el almacén del simulador.
const std::map<std::string, std::string> kLibroAgencia = {
    {"BienesInversion", "BienesInversion"},       {"AdicionalInmuebles", "InmueblesAdicionales"},
    {"DetOperacionesIntra", "OperacionesIntracomunitarias"}, {"CobrosCriterioCaja", "CobrosEmitidas"},
    {"PagosCriterioCaja", "PagosRecibidas"},      {"OperacionesMetalico", "CobrosMetalico"},
    {"OperacionesSeguro", "OperacionesSeguros"},  {"OperacionesAgenciasViajes", "AgenciasViajes"},
};

// Textos de un elemento de la respuesta, con el prefijo que sea ("siiR:", "ns4:"…).
std::vector<std::string> Valores(const std::string& texto, const std::string& local) {
  std::vector<std::string> r;
  const std::regex e("<(?:[A-Za-z0-9]+:)?" + local + ">([^<]*)</");
  for (auto i = std::sregex_iterator(texto.begin(), texto.end(), e); i != std::sregex_iterator(); ++i)
    r.push_back((*i)[1].str());
  return r;
}

class EnvioOtrosLibros : public prueba::PruebaOtrosLibrosConAgencia {};

TEST_F(EnvioOtrosLibros, CadaLibroLlegaAlServicioDeSuLibroYLaAgenciaLoAcepta) {
  for (int regimen : {1, 2}) {
    Direcciones(regimen);
    for (const auto& libro : prueba::LibrosRepresentativos()) {
      if (regimen == 2 && !libro.enIgic) continue;
      SCOPED_TRACE(std::string(libro.nombre) + " en el régimen " + std::to_string(regimen));
      auto b = libro.crear();
      Version(regimen);
      const std::string respuesta = b->ToXML("", true, regimen).ComoTexto();
      ASSERT_FALSE(respuesta.empty());
      EXPECT_EQ(fs::path(respuesta).filename().string().rfind("Respuesta_" + prueba::kNifTitular, 0), 0u) << respuesta;
      const std::string r = prueba::LeerFichero(respuesta);
      EXPECT_EQ(Valores(r, "EstadoEnvio"), std::vector<std::string>{"Correcto"}) << r;
      const auto estados = Valores(r, "EstadoRegistro");
      EXPECT_EQ(estados, std::vector<std::string>(static_cast<size_t>(b->NumeroDetalles()), "Correcto")) << r;
      // La agencia los guardó en el libro del mensaje, del titular.
      EXPECT_EQ(agencia_->simulador.Almacen()
                    .Registros(regimen == 2 ? "atc" : "aeat", kLibroAgencia.at(libro.nombre), prueba::kNifTitular)
                    .size(),
                static_cast<size_t>(b->NumeroDetalles()));
      reloj->Avanzar(1000);
    }
  }
  EXPECT_TRUE(ui->cajas.empty());
}

}  // namespace
