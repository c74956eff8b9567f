// De extremo a extremo: "VelmorixSII AUTOMATICO" con cada empresa de la demostración activa (la de
// IVA y la de IGIC), sobre una instalación recién creada a la que la prueba no añade nada del
// servicio de actualizaciones (ni la versión del esquema): las emitidas y las recibidas del año
// llegan a su agencia, que valida cada mensaje con su esquema. El registro nombra cada factura leída
// que no presentó, con su motivo, y la ejecución termina con 6 si alguna hay que corregirla.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <tuple>

#include "Contrapartes.h"
#include "RecibidasDemo.h"
#include "SIICollections/mainwindow/PruebaAgenciaVentana.h"
#include "commands/EjecucionAutomatica.h"
#include "host/LibroIva.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"

namespace {

struct CasoEmpresa {
  bool igic;
  const char* agencia;
};

class EjecucionAutomaticaEmpresasE2e : public prueba::PruebaAgenciaVentana,
                                       public ::testing::WithParamInterface<CasoEmpresa> {
protected:
  void SetUp() override {
    PruebaAgenciaVentana::SetUp();
    Preparar(0, 4);
    Activar(GetParam().igic);
  }
  std::string Nif() const { return GetParam().igic ? demo_.nifIgic : demo_.nifIva; }
};

TEST_P(EjecucionAutomaticaEmpresasE2e, PresentaSusDosLibrosYNombraLoQueNoPresento) {
  // Nada escrito de antemano: sin versión del esquema en la carpeta de trabajo.
  for (const char* f : {"work/VersionActualIGIC.txt", "work/VersionActual1_1.txt"})
    ASSERT_FALSE(std::filesystem::exists(Home().Unir(f))) << f;
  EjecutarAutomatico();
  const std::string log = prueba::LeerFichero(ventana::RutaRegistroAutomatico());
  for (const std::string& linea : vb::Split(log, "\n"))
    if (linea.rfind("Resumen:", 0) == 0 || linea.find("\tLa factura ") != std::string::npos)
      std::cout << (GetParam().igic ? "IGIC " : "IVA ") << linea << "\n";
  // Lo que la lectura apartó, cada factura con su número y su motivo: las tres recibidas que la
  // demostración pone para corregir (si su día ya llegó) hacen que la ejecución no acabe bien (6);
  // las fechadas después de hoy sólo esperan.
  const vb::Fecha hoy = vb::Date();
  bool aCorregir = false;
  for (const auto& [numero, dia, motivo] :
       {std::tuple{"FÑ/0001", 12, "NÚMERO DE FACTURA CON CARACTERES NO VÁLIDOS"},
        std::tuple{"HG/0001", 13, "NOMBRE CON CARACTERES NO VÁLIDOS"}, std::tuple{"SN/0001", 16, "REGISTRO SIN NIF"}}) {
    const size_t i = log.find(std::string("Recibidas\tLa factura ") + numero + " (");
    if (vb::Fecha::Desde(hoy.Anio(), demo::kMesRecibidasEspeciales, dia) > hoy) {
      EXPECT_EQ(log.find(std::string("La factura ") + numero + " ("), std::string::npos) << log;
      continue;
    }
    aCorregir = true;
    ASSERT_NE(i, std::string::npos) << numero << "\n" << log;
    const std::string linea = log.substr(i, log.find('\n', i) - i);
    EXPECT_NE(linea.find("no se presenta: corrija el libro"), std::string::npos) << linea;
    EXPECT_NE(linea.find(motivo), std::string::npos) << linea;
  }
  for (const std::string& linea : vb::Split(log, "\n"))
    if (linea.find("espera a su fecha") != std::string::npos)
      EXPECT_NE(linea.find("FECHA EMISIÓN SUPERIOR A LA FECHA ACTUAL"), std::string::npos) << linea;
  EXPECT_EQ(ventana::CodigoSalidaAutomatico(), aCorregir ? ventana::kSalidaFacturasSinPresentar : 0) << log;
  if (aCorregir) EXPECT_NE(log.find("facturas sin presentar: 3 a corregir"), std::string::npos) << log;
  // Un envío por libro, cada uno admitido por el esquema de su agencia, y sus registros guardados.
  EXPECT_EQ(agencia_->simulador.Almacen().ContarEnvios(), 2) << log;
  for (const char* libro : {"FacturasEmitidas", "FacturasRecibidas"})
    EXPECT_GT(agencia_->simulador.Almacen().Registros(GetParam().agencia, libro, Nif()).size(), 0u) << libro;
  const auto estados = Estados();
  EXPECT_GT(Total(estados), 0);
  EXPECT_EQ(estados.count(""), 0u);
  EXPECT_NE(log.find("Resumen:"), std::string::npos) << log;
  // Sólo rechaza lo que la demostración pone a propósito (el cliente y el proveedor sin censo). Las
  // recibidas de IGIC con fecha posterior a hoy, que el lector de IGIC no aparta, la agencia canaria
  // las admite.
  hosttable::HostTable t;
  ASSERT_TRUE(t.Open(envio::RutaTablaEstado()));
  for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
    auto campo = [&](int16_t n) { return vb::Trim(vb::CStr(t.Field(n, 0))); };
    if (campo(envio::kEstado) == "CORRECTO") continue;
    const std::string nif = campo(envio::kNif), causa = campo(envio::kCausaEstado);
    EXPECT_EQ(campo(envio::kEstado), "INCORRECTO") << campo(envio::kNumeroFactura) << " " << causa;
    EXPECT_TRUE(nif == demo::kNifNoIdentificado || nif == demo::kNifProveedorNoIdentificado) << nif << " " << causa;
  }
}

// Las facturas de IGIC con fecha posterior a hoy: las recibidas se presentan (la agencia canaria
// las admite) y las emitidas esperan a su fecha. Con los dos relojes pasada esa fecha, otra
// ejecución presenta las emitidas: cada factura está en la agencia una vez, con un registro de
// estado correcto, y ninguna se rechazó por su fecha ni por duplicada.
class FechaFuturaIgicE2e : public prueba::PruebaAgenciaVentana {
protected:
  void SetUp() override {
    PruebaAgenciaVentana::SetUp();
    Preparar(0, 4);
    Activar(true);
  }
  // Números de las facturas del libro con fecha posterior a "hoy", emitidas o recibidas.
  std::set<std::string> Futuras(bool emitidas, const vb::Fecha& hoy) {
    hosttable::HostTable t;
    EXPECT_TRUE(t.Open(Home().Unir("datos/iva0103.vxd")));
    std::set<std::string> r;
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
      auto campo = [&](int16_t n) { return vb::Trim(t.Field(n, 0).ComoTexto()); };
      const std::string letra = campo(libroiva::kLetra);
      if (letra != (emitidas ? "C" : "T")) continue;
      const auto fecha = vb::TextoAFecha(campo(libroiva::kFechaFactura));
      if (!fecha || !(*fecha > hoy)) continue;
      r.insert(emitidas ? campo(libroiva::kSerie) + " " + campo(libroiva::kFacturaExtendida) : campo(libroiva::kFactura));
    }
    return r;
  }
  // Cuántas veces guarda la agencia cada número del libro.
  std::map<std::string, int> EnLaAgencia(const char* libro) {
    std::map<std::string, int> r;
    for (const auto& x : agencia_->simulador.Almacen().Registros("atc", libro, demo_.nifIgic)) ++r[vb::Trim(x.numSerie)];
    return r;
  }
};

TEST_F(FechaFuturaIgicE2e, LasRecibidasSePresentanYLasEmitidasCuandoLlegaSuFecha) {
  const vb::Fecha hoy = vb::Now();
  const std::set<std::string> recibidas = Futuras(false, hoy), emitidas = Futuras(true, hoy);
  if (hoy.Mes() == 12 && hoy.Dia() < 28) {
    ASSERT_FALSE(recibidas.empty());  // la demostración las tiene en diciembre
    ASSERT_FALSE(emitidas.empty());
  }
  EjecutarAutomatico();
  std::string log = prueba::LeerFichero(ventana::RutaRegistroAutomatico());
  for (const std::string& n : recibidas) EXPECT_EQ(EnLaAgencia("FacturasRecibidas")[n], 1) << n << "\n" << log;
  for (const std::string& n : emitidas) EXPECT_EQ(EnLaAgencia("FacturasEmitidas")[n], 0) << n;

  // Los dos relojes, pasado el último día del año.
  const vb::Fecha despues = vb::Fecha::Desde(hoy.Anio(), 12, 31, 23, 0, 0);
  reloj->Poner(despues);
  agencia_->PonerReloj(vb::InstanteLocal(despues));
  EjecutarAutomatico();
  log = prueba::LeerFichero(ventana::RutaRegistroAutomatico());
  for (const std::string& n : recibidas) EXPECT_EQ(EnLaAgencia("FacturasRecibidas")[n], 1) << n;
  for (const std::string& n : emitidas) EXPECT_EQ(EnLaAgencia("FacturasEmitidas")[n], 1) << n << "\n" << log;
  // Un registro de estado por factura, correcto; nada rechazado por la fecha ni por duplicado.
  std::map<std::string, int> estados;
  hosttable::HostTable t;
  ASSERT_TRUE(t.Open(envio::RutaTablaEstado()));
  for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
    auto campo = [&](int16_t n) { return vb::Trim(vb::CStr(t.Field(n, 0))); };
    const std::string causa = campo(envio::kCausaEstado);
    EXPECT_EQ(causa.find("posterior a la fecha actual"), std::string::npos) << causa;
    EXPECT_EQ(causa.find("duplicada"), std::string::npos) << causa;
    if (campo(envio::kEstado) == "CORRECTO") ++estados[campo(envio::kNumeroFactura)];
  }
  for (const std::set<std::string>* s : {&recibidas, &emitidas})
    for (const std::string& n : *s) EXPECT_EQ(estados[n], 1) << n;
}

INSTANTIATE_TEST_SUITE_P(Empresas, EjecucionAutomaticaEmpresasE2e,
                         ::testing::Values(CasoEmpresa{false, "aeat"}, CasoEmpresa{true, "atc"}),
                         [](const auto& i) { return std::string(i.param.igic ? "Igic" : "Iva"); });

}  // namespace
