// Marco de las pruebas de los mensajes de bienes de inversión, inmuebles adicionales, operaciones
// intracomunitarias, criterio de caja y operaciones anuales: instalación temporal con la carpeta de
// trabajo y la versión del esquema ya puestas, reloj fijo, declarante de pruebas, lectura del
// fichero escrito, consultas XPath sobre el mensaje y comparación con los mensajes esperados.
#pragma once
#include <gtest/gtest.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DLLGCol/EstadoLibreria.h"
#include "DLLGCol/builders/ConstructorMensaje.h"
#include "XmlLectura.h"
#include "support/Entorno.h"

namespace prueba {

inline const std::string kNifTitular = "B12345674";
inline const std::string kNifCliente = "A58818501";
inline const std::string kNifOtro = "12345678Z";

// El reloj de los nombres de fichero: 5 de marzo de 2026 a las 14:07:09.
inline vb::Fecha RelojMensajes() { return vb::Fecha::Desde(2026, 3, 5, 14, 7, 9); }

// El declarante de todos los mensajes de prueba.
inline void Declarante(VxSIIGCol::ConstructorMensaje& b, int tipoComunicacion = 0) {
  auto e = b.Emisor();
  e->SiiNombreRazon = "Empresa de Pruebas, S.L.";
  e->SiiNIF = kNifTitular;
  e->SiiTipoComunicacion = static_cast<VxSIIGCol::TComunicacion>(tipoComunicacion);
}

class PruebaOtrosLibros : public PruebaConEntorno {
protected:
  void SetUp() override {
    PruebaConEntorno::SetUp();
    VxSIIGCol::ReiniciarEstado();
    reloj->Poner(RelojMensajes());
    carpetaSii = Home().Unir("SII") + "/";
    std::filesystem::create_directories(carpetaSii);
    VxSIIGCol::Estado().RutaSii = carpetaSii;
  }
  void TearDown() override {
    VxSIIGCol::ReiniciarEstado();
    PruebaConEntorno::TearDown();
  }

  static void Declarante(VxSIIGCol::ConstructorMensaje& b, int tipoComunicacion = 0) {
    prueba::Declarante(b, tipoComunicacion);
  }

  // La versión del esquema del régimen, como la deja su cargador (sin ir al servicio).
  static void Version(int regimen) { VxSIIGCol::Estado().VersionEsquema = regimen == 2 ? "1.0" : "1.1"; }

  // ToXML sin envío con el régimen dado; devuelve la ruta escrita.
  static std::string Escribir(VxSIIGCol::ConstructorLibro& b, int regimen, const std::string& rutaXml = "") {
    Version(regimen);
    return b.ToXML(rutaXml, false, regimen).ComoTexto();
  }
  // Lo mismo y devuelve el contenido del fichero (con su marca UTF-8).
  static std::string Mensaje(VxSIIGCol::ConstructorLibro& b, int regimen) { return LeerFichero(Escribir(b, regimen)); }

  std::string carpetaSii;
};

// Mensajes esperados, byte a byte, en tests/SIICollections/DLLGCol/builders/esperados/. Con la
// variable VXSII_ACTUALIZAR_ESPERADOS se reescriben (hay que revisarlos antes de guardarlos).
inline void CompararConEsperado(const std::string& nombre, const std::string& mensaje) {
  const std::string ruta = std::string(VXSII_SOURCE_DIR) + "/tests/SIICollections/DLLGCol/builders/esperados/" + nombre;
  if (std::getenv("VXSII_ACTUALIZAR_ESPERADOS")) {
    EscribirFichero(ruta, mensaje);
    return;
  }
  ASSERT_TRUE(std::filesystem::exists(ruta)) << ruta;
  EXPECT_EQ(mensaje, LeerFichero(ruta)) << nombre;
}

// Consultas XPath sobre un mensaje con los prefijos de siempre: soapenv, siiLR y sii (del juego de
// esquemas dado), sum y sum1 (los de IVA).
class ConsultaXml {
public:
  ConsultaXml(std::string mensaje, bool iva) {
    if (mensaje.rfind("\xEF\xBB\xBF", 0) == 0) mensaje.erase(0, 3);
    doc_ = agencia::LeerXml(mensaje);
    EXPECT_TRUE(doc_.Valido()) << doc_.Error();
    if (!doc_.Valido()) return;
    ctx_.reset(xmlXPathNewContext(doc_.Doc()));
    const std::string base = "https://www2.agenciatributaria.gob.es/static_files/common/internet/dep/aplicaciones/es/aeat/ssii/";
    const std::string juego = base + (iva ? "fact" : "igic") + "/ws/";
    Registrar("soapenv", "http://schemas.xmlsoap.org/soap/envelope/");
    Registrar("siiLR", juego + "SuministroLR.xsd");
    Registrar("sii", juego + "SuministroInformacion.xsd");
    Registrar("sum", base + "fact/ws/SuministroLR.xsd");
    Registrar("sum1", base + "fact/ws/SuministroInformacion.xsd");
  }

  // Textos de los nodos que selecciona la expresión, en orden de documento.
  std::vector<std::string> Textos(const std::string& xpath) const {
    std::vector<std::string> r;
    if (!ctx_) return r;
    std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)> o(
        xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(xpath.c_str()), ctx_.get()), xmlXPathFreeObject);
    EXPECT_TRUE(o) << "XPath no válido: " << xpath;
    if (!o || !o->nodesetval) return r;
    for (int i = 0; i < o->nodesetval->nodeNr; ++i) r.push_back(agencia::Texto(o->nodesetval->nodeTab[i]));
    return r;
  }
  size_t Cuantos(const std::string& xpath) const { return Textos(xpath).size(); }
  // El texto del único nodo; "<ninguno>" o "<varios>" si no hay exactamente uno.
  std::string Uno(const std::string& xpath) const {
    auto t = Textos(xpath);
    return t.size() == 1 ? t[0] : t.empty() ? "<ninguno>" : "<varios>";
  }

private:
  void Registrar(const char* prefijo, const std::string& uri) {
    xmlXPathRegisterNs(ctx_.get(), reinterpret_cast<const xmlChar*>(prefijo), reinterpret_cast<const xmlChar*>(uri.c_str()));
  }
  agencia::DocumentoXml doc_;
  std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)> ctx_{nullptr, xmlXPathFreeContext};
};

}  // namespace prueba
