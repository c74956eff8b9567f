// Consultas de extremo a extremo contra el simulador por HTTPS en 127.0.0.1: la consulta que
// escribe la librería, la respuesta del simulador (esquema, prefijos, historia del registro) y su
// lectura, conciliación y páginas siguientes.
#include <gtest/gtest.h>

#include <ctime>
#include <set>

#include "DLLGCol/EstadoLibreria.h"
#include "DLLGCol/transport/Certificados.h"
#include "DLLGCol/transport/DetalleConciliacion.h"
#include "DLLGCol/transport/Endpoints.h"
#include "DLLGCol/transport/ModuloCer.h"
#include "DLLGCol/transport/SiiConsultas.h"
#include "support/AgenciaPrueba.h"
#include "support/LibreriaConAgencia.h"
#include "support/MensajesPrueba.h"
#include "vb/Texto.h"

namespace {

using namespace VxSIIGCol;
using agencia::Regimen;
using mensajes::ValorEtiqueta;

const std::string kContrasena = "p12-de-consultas-4Rt";
const std::string kBom = "\xEF\xBB\xBF";

class ConsultasConAgencia : public prueba::PruebaConEntorno {
protected:
  static void SetUpTestSuite() {
    ahora_ = std::time(nullptr);
    agencia_ = new prueba::AgenciaEnMarcha(kContrasena, ahora_);
  }
  static void TearDownTestSuite() {
    delete agencia_;
    agencia_ = nullptr;
  }
  void SetUp() override {
    PruebaConEntorno::SetUp();
    ReiniciarEstado();
    reloj->Poner(vb::FechaLocal(ahora_));
    prueba::ConectarLibreriaConAgencia(*agencia_, Home(), kContrasena);
    prueba::EscribirFichero(Home().Unir("work/FICHEROSII/PROGRAMASII1_1.TXT"),
                            agencia::TextoFicheroEndpoints(1, Simulador().UrlBase()));
    prueba::EscribirFichero(Home().Unir("work/FICHEROSII/PROGRAMASIICANARIAS.txt"),
                            agencia::TextoFicheroEndpoints(2, Simulador().UrlBase()));
    Varios_EstablecerRutaSii("");
  }
  void TearDown() override {
    ReiniciarEstado();
    PruebaConEntorno::TearDown();
  }
  static agencia::SimuladorAgencia& Simulador() { return agencia_->simulador; }

  void Regimen_(Regimen r) {
    CargarUrlsEnvio(r == Regimen::Aeat ? 1 : 2);
    Estado().VersionEsquema = r == Regimen::Aeat ? "1.1" : "1.0";
    Estado().FicheroVersion = FicheroVersionSii(r == Regimen::Aeat ? 1 : 2);
  }
  // Envía un mensaje de suministro escrito en un fichero; devuelve la respuesta guardada.
  std::string Presentar(const std::string& mensaje, int indice) {
    const std::string ruta = Home().Unir("datos/SII/03/envio" + std::to_string(++envios) + ".xml");
    prueba::EscribirFichero(ruta, kBom + mensaje);
    const std::string respuesta = Enviar_SII(ruta, static_cast<int16_t>(indice));
    EXPECT_FALSE(respuesta.empty());
    return prueba::LeerFichero(respuesta);
  }
  // Escribe con la librería la consulta del periodo y la envía; devuelve la ruta de la respuesta.
  std::string Consultar(int tipo, int regimen, const std::string& periodo = "03") {
    auto c = std::make_shared<SiiConsultas>();
    c->Emisor()->SiiNIF = mensajes::kTitular;
    c->Emisor()->SiiNombreRazon = "EMPRESA DE PRUEBAS SL";
    auto d = std::make_shared<DetalleConsultas>();
    d->Ejercicio = "2024";
    d->Periodo = periodo;
    c->AñadirDetalle(vb::Variant(d));
    const std::string ruta = c->ToXML("", tipo, regimen).ComoTexto();
    return Enviar_SII(ruta, static_cast<int16_t>(tipo));
  }
  static void Local(const std::string& numero, double base, double cuota) {
    auto d = std::make_shared<DetalleConciliacion>();
    d->FACTURANo = numero;
    d->PRESENTACION = "03";
    auto l = std::make_shared<DetalleConciliacionIVA>();
    l->Base = base;
    l->CUOTAIVAIGIC = cuota;
    l->PORCIVAIGIC = "21";
    d->DetallesConcIVA->Add(vb::Variant(l));
    d->AñadirDetalle(d, numero);
  }

  static prueba::AgenciaEnMarcha* agencia_;
  static std::time_t ahora_;
  int envios = 0;
};
prueba::AgenciaEnMarcha* ConsultasConAgencia::agencia_ = nullptr;
std::time_t ConsultasConAgencia::ahora_ = 0;

// Alta y modificación de una emitida; la consulta da el CSV y la hora del primer alta y la hora
// del último cambio, en el formato de la Agencia, y la conciliación no encuentra diferencias.
TEST_F(ConsultasConAgencia, EmitidaModificadaEnLosDosRegimenes) {
  for (Regimen r : {Regimen::Aeat, Regimen::Atc}) {
    Regimen_(r);
    mensajes::Factura f;
    f.numSerie = std::string("H-") + (r == Regimen::Aeat ? "IVA" : "IGIC");
    const std::string alta = Presentar(mensajes::Emitidas(r, {f}), 0);
    const std::string prefijo = r == Regimen::Aeat ? "siiR:" : "ns4:";
    const std::string csvAlta = ValorEtiqueta(alta, prefijo + "CSV");
    ASSERT_EQ(csvAlta.size(), 16u) << alta;
    f.base = "200.00";
    f.cuota = "42.00";
    f.total = "242.00";
    Presentar(mensajes::Emitidas(r, {f}, "A1"), 0);
    const auto historia = Simulador().Almacen().Historial(agencia::NombreRegimen(r), "FacturasEmitidas", mensajes::kTitular,
                                                          mensajes::kTitular + "|" + f.numSerie + "|" + f.fecha);
    ASSERT_EQ(historia.size(), 2u);
    EXPECT_EQ(historia[1].operacion, "modificacion");

    const std::string ruta = Consultar(0, r == Regimen::Aeat ? 1 : 2);
    ASSERT_FALSE(ruta.empty());
    const std::string respuesta = prueba::LeerFichero(ruta).substr(3);
    EXPECT_TRUE(Simulador().Validador().ValidarTexto(r, agencia::Esquema::RespuestaConsultaLR, respuesta).empty());
    const std::string i = r == Regimen::Aeat ? "sii:" : "";
    const std::string rc = r == Regimen::Aeat ? "siiLRRC:" : "ns5:";
    EXPECT_EQ(ValorEtiqueta(respuesta, i + "CSV"), csvAlta);
    EXPECT_EQ(ValorEtiqueta(respuesta, rc + "EstadoRegistro"), "Correcta");
    EXPECT_EQ(ValorEtiqueta(respuesta, rc + "TimestampUltimaModificacion").size(), 19u);

    // La modificación está en la respuesta: la factura local de 200 + 42 coincide.
    Local(f.numSerie, 200, 42);
    auto lector = std::make_shared<SiiConsultas>();
    EXPECT_EQ(lector->Leer_xml_Respuesta_maximo_facturas(ruta, "03", "2024", mensajes::kTitular, "EMPRESA", "0"), "||")
        << respuesta;
    EXPECT_EQ(Estado().RespuestaAEAT, r == Regimen::Aeat);
  }
}

// Una recibida de IGIC llega con "ns3:" y se concilia por número y NIF.
TEST_F(ConsultasConAgencia, RecibidaDeIgic) {
  Regimen_(Regimen::Atc);
  mensajes::Factura f;
  f.numSerie = "PROV-77";
  Presentar(mensajes::Recibidas(Regimen::Atc, {f}), 1);
  const std::string ruta = Consultar(1, 2);
  const std::string respuesta = prueba::LeerFichero(ruta).substr(3);
  EXPECT_NE(respuesta.find("<ns3:RespuestaConsultaLRFacturasRecibidas"), std::string::npos) << respuesta;
  Local("PROV-77|" + f.nifContraparte, 100, 21);
  Local("OTRA", 1, 0);
  auto lector = std::make_shared<SiiConsultas>();
  const auto partes = vb::Split(
      lector->Leer_xml_Respuesta_maximo_facturas(ruta, "03", "2024", mensajes::kTitular, "EMPRESA", "1", false, true), "|");
  ASSERT_EQ(partes.size(), 3u);
  EXPECT_NE(partes[0].find("NO está en Hacienda"), std::string::npos);  // OTRA
  EXPECT_EQ(vb::Split(partes[0], "\r\n").size(), 2u);
  EXPECT_EQ(partes[1], "");
}

// Una página llena (10000 registros) pide una página siguiente con la clave del último registro;
// la Agencia da el resto y ningún registro se lee dos veces. Las facturas van al periodo 02, que
// ninguna otra prueba de la serie consulta.
TEST_F(ConsultasConAgencia, PaginaLlenaPideLaSiguienteSinRepetir) {
  Regimen_(Regimen::Aeat);
  mensajes::Factura f;
  f.numSerie = "P-00000";
  Presentar(mensajes::Emitidas(Regimen::Aeat, {f}), 0);
  auto& almacen = Simulador().Almacen();
  auto modelo = almacen.Buscar("aeat", "FacturasEmitidas", mensajes::kTitular,
                               mensajes::kTitular + "|P-00000|" + f.fecha);
  ASSERT_TRUE(modelo);
  modelo->periodo = "02";
  {
    agencia::AlmacenAgencia::Transaccion t(almacen);
    almacen.Guardar(*modelo);
    for (int i = 1; i <= 10000; ++i) {
      char numero[16];
      std::snprintf(numero, sizeof numero, "P-%05d", i);
      agencia::RegistroAgencia r = *modelo;
      r.numSerie = numero;
      r.clave = mensajes::kTitular + "|" + numero + "|" + f.fecha;
      r.xml = vb::Replace(modelo->xml, ">P-00000<", std::string(">") + numero + "<");
      almacen.Guardar(r);
    }
    t.Confirmar();
  }
  const int antes = Simulador().PeticionesAtendidas();
  const std::string ruta = Consultar(0, 1, "02");
  ASSERT_FALSE(ruta.empty());
  auto lector = std::make_shared<SiiConsultas>();
  EXPECT_EQ(lector->Leer_xml_Respuesta_maximo_facturas(ruta, "02", "2024", mensajes::kTitular, "EMPRESA", "0", true), "");
  EXPECT_EQ(Simulador().PeticionesAtendidas() - antes, 2);  // la consulta y una página siguiente
  // Todo lo presentado en el periodo, cada factura una vez.
  size_t presentadas = 0;
  for (const auto& r : almacen.Registros("aeat", "FacturasEmitidas", mensajes::kTitular)) presentadas += r.periodo == "02";
  ASSERT_EQ(presentadas, 10001u);
  ASSERT_EQ(ui->listados.size(), 1u);
  const auto& filas = ui->listados[0].filas;
  EXPECT_EQ(filas.back()[1], std::to_string(presentadas) + " Registros");
  ASSERT_EQ(filas.size(), presentadas + 2);
  std::set<std::string> numeros;
  for (size_t i = 0; i < presentadas; ++i) numeros.insert(filas[i][3]);
  EXPECT_EQ(numeros.size(), presentadas);
  EXPECT_TRUE(numeros.count("P-10000"));
}

// Lo que otros titulares presentaron con un NIF, agrupado por quien lo presentó, consultado por
// ese NIF: sus proveedores (emitidas de otros con él como contraparte) y sus clientes (recibidas de
// otros con él como emisor), cada uno con cuántas facturas del periodo de imputación.
TEST_F(ConsultasConAgencia, InformadasAgrupadasPorElNifDeLaContraparte) {
  // Titular, receptor y emisor sólo de esta prueba: lo suyo no entra en las consultas de las demás.
  const std::string titular = "11111111H", receptor = "12345678Z", emisor = "87654321X";
  for (Regimen r : {Regimen::Aeat, Regimen::Atc}) {
    SCOPED_TRACE(agencia::NombreRegimen(r));
    Regimen_(r);
    const int regimen = r == Regimen::Aeat ? 1 : 2;
    mensajes::Factura a, b, c;
    a.numSerie = "AG-1";
    b.numSerie = "AG-2";
    a.nifContraparte = b.nifContraparte = receptor;
    Presentar(vb::Replace(mensajes::Emitidas(r, {a, b}), mensajes::kTitular, titular), 0);  // emite dos al receptor
    c.numSerie = "AG-3";
    c.nifContraparte = emisor;
    Presentar(vb::Replace(mensajes::Recibidas(r, {c}), mensajes::kTitular, titular), 1);  // y recibe una del emisor

    // Cada consulta la escribe la librería con el NIF de la contraparte como titular.
    auto consultar = [&](int tipo, const std::string& nif, const std::string& periodo, int indice) {
      auto q = std::make_shared<SiiConsultas>();
      q->Emisor()->SiiNIF = nif;
      q->Emisor()->SiiNombreRazon = "CONTRAPARTE SL";
      auto d = std::make_shared<DetalleConsultas>();
      d->Ejercicio = "2024";
      d->Periodo = periodo;
      q->AñadirDetalle(vb::Variant(d));
      const std::string ruta = Enviar_SII(q->ToXML("", tipo, regimen).ComoTexto(), static_cast<int16_t>(indice));
      reloj->Avanzar(1000);
      EXPECT_FALSE(ruta.empty());
      std::string texto = prueba::LeerFichero(ruta);
      if (texto.rfind(kBom, 0) == 0) texto.erase(0, kBom.size());
      const auto errores = Simulador().Validador().ValidarTexto(r, agencia::Esquema::RespuestaConsultaLR, texto);
      EXPECT_TRUE(errores.empty()) << (errores.empty() ? "" : errores.front()) << "\n" << texto;
      // Los lectores de la librería no leen estas respuestas: ningún registro, ningún error.
      auto lector = std::make_shared<SiiConsultas>();
      EXPECT_EQ(lector->Leer_xml_Respuesta(ruta, periodo, "2024"), "||");
      EXPECT_TRUE(!lector->Resultados || lector->Resultados->Count() == 0);
      return texto;
    };
    const std::string i = r == Regimen::Aeat ? "sii:" : "";
    const std::string proveedores = consultar(13, receptor, "03", 1);
    EXPECT_EQ(mensajes::Apariciones(proveedores, "RegistroRespuestaConsultaLRFactInformadasAgrupadasProveedor>"), 2)
        << proveedores;  // apertura y cierre de un solo registro
    EXPECT_NE(proveedores.find(":Proveedor><" + i + "NombreRazon>EMPRESA DE PRUEBAS SL</" + i + "NombreRazon><" + i +
                               "NIF>" + titular + "</"),
              std::string::npos)
        << proveedores;
    EXPECT_NE(proveedores.find("NumeroFacturas>2<"), std::string::npos) << proveedores;
    const std::string clientes = consultar(12, emisor, "03", 0);
    EXPECT_NE(clientes.find(":Cliente><" + i + "NombreRazon>EMPRESA DE PRUEBAS SL</" + i + "NombreRazon><" + i + "NIF>" +
                            titular + "</"),
              std::string::npos)
        << clientes;
    EXPECT_NE(clientes.find("NumeroFacturas>1<"), std::string::npos) << clientes;
    // En otro periodo no hay nada: la respuesta lo dice, no es una falta.
    const std::string nada = consultar(13, receptor, "04", 1);
    EXPECT_NE(nada.find("ResultadoConsulta>SinDatos<"), std::string::npos) << nada;
    EXPECT_EQ(mensajes::Apariciones(nada, "NumeroFacturas"), 0);
  }
  EXPECT_TRUE(ui->cajas.empty());
}

}  // namespace
