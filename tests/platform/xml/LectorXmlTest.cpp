// Lector de respuestas: lectura segura, hijos como los ve un lector y búsqueda por nombre con prefijo.
#include "xml/LectorXml.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// The reply mixes prefixes, a comment, a blank-only element, an escaped ampersand, the same names
// under different parents, and CDATA next to text.
const char* kRespuesta = R"(<?xml version="1.0" encoding="UTF-8"?>
<env:Envelope xmlns:env="http://schemas.xmlsoap.org/soap/envelope/" xmlns:siiLRRC="urn:a" xmlns:sii="urn:b">
  <env:Body>
    <siiLRRC:Registro>
      <!-- nota -->
      <sii:NombreRazon>   </sii:NombreRazon>
      <sii:Contraparte><sii:NombreRazon>CLIENTE &amp; HIJOS</sii:NombreRazon><sii:NIF>B1</sii:NIF></sii:Contraparte>
      <sii:Otro><sii:NIF>A9</sii:NIF></sii:Otro>
      <siiLRRC:Total><![CDATA[12]]>1.50</siiLRRC:Total>
    </siiLRRC:Registro>
  </env:Body>
</env:Envelope>)";

// Nombre keeps the prefix as written, NombreBase drops it, and Prefijo keeps the colon. Hijo
// matches names ignoring case. Texto joins all descendant text with CDATA and entities resolved,
// so "12" plus "1.50" gives "121.50".
TEST(LectorXml, NombresHijosYTexto) {
  auto doc = xml::DocumentoXml::LeerTexto(kRespuesta);
  ASSERT_TRUE(doc.Valido()) << doc.Error().razon;
  xml::Nodo raiz = doc.Raiz();
  EXPECT_EQ(raiz.Nombre(), "env:Envelope");
  EXPECT_EQ(raiz.NombreBase(), "Envelope");
  EXPECT_EQ(raiz.Prefijo(), "env:");
  xml::Nodo reg = raiz.Hijo("env:Body").Hijo("SIILRRC:REGISTRO");
  ASSERT_TRUE(reg);
  // El espacio entre etiquetas no cuenta; el comentario sí, como en un DOM.
  ASSERT_EQ(reg.NumeroHijos(), 5u);
  // The comment node is named "#comment" and is the first of the five children.
  EXPECT_EQ(reg.Hijos()[0].Nombre(), "#comment");
  EXPECT_EQ(reg.Hijo("siiLRRC:Total").Texto(), "121.50");
  EXPECT_EQ(reg.Hijo("sii:Contraparte").Texto(), "CLIENTE & HIJOSB1");
  // Two Nodo values compare equal when they refer to the same element.
  EXPECT_EQ(reg.Hijo("sii:Contraparte").Padre(), reg);
}

// BuscarTexto matches the full prefixed name ignoring case and skips matches with blank text. A
// parent name is compared ignoring case against the parent's unprefixed name ("otro" for
// sii:Otro). An absent name yields "".
TEST(LectorXml, BuscarSaltaElBlancoYMiraElPadre) {
  auto doc = xml::DocumentoXml::LeerTexto(kRespuesta);
  xml::Nodo reg = doc.Raiz().Hijo("env:Body").Hijo("siiLRRC:Registro");
  struct Caso {
    const char* nombre;
    const char* padre;
    const char* esperado;
  } casos[] = {
      {"sii:NombreRazon", "", "CLIENTE & HIJOS"},  // el primero está en blanco y se salta
      {"SII:NIF", "", "B1"},
      {"sii:NIF", "otro", "A9"},
      {"sii:NIF", "Contraparte", "B1"},
      {"NIF", "", ""},  // otro prefijo: no es el mismo nombre
      {"siiLRRC:Total", "registro", "121.50"},
      {"sii:Falta", "", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(reg.BuscarTexto(c.nombre, c.padre), c.esperado) << c.nombre << " " << c.padre;
  // Unlike BuscarTexto, Descendientes matches "NIF" by base name, finding both sii:NIF elements.
  EXPECT_EQ(doc.Raiz().Descendientes("NIF").size(), 2u);
}

// An undeclared prefix is not an error; the name is kept exactly as written.
TEST(LectorXml, PrefijoNoDeclaradoSeLeeComoEscrito) {
  auto doc = xml::DocumentoXml::LeerTexto("<ns5:Resp><ns5:Estado>Correcto</ns5:Estado></ns5:Resp>");
  ASSERT_TRUE(doc.Valido()) << doc.Error().razon;
  EXPECT_EQ(doc.Raiz().Nombre(), "ns5:Resp");
  EXPECT_EQ(doc.Raiz().NombreBase(), "Resp");
  EXPECT_EQ(doc.Raiz().BuscarTexto("ns5:Estado"), "Correcto");
}

// Each malformed input gives an invalid document with a nonzero code and a reason. Where a line is
// given, the error carries that 1-based line and its source text. A missing file and an empty path
// also fail.
TEST(LectorXml, ErroresDeLectura) {
  struct Caso {
    const char* texto;
    int linea;
    const char* fuente;
  } casos[] = {
      {"<a>\n<b></a>", 2, "<b></a>"},
      {"", 0, ""},
      {"<a>sin cerrar", 1, "<a>sin cerrar"},
  };
  for (const auto& c : casos) {
    auto doc = xml::DocumentoXml::LeerTexto(c.texto);
    EXPECT_FALSE(doc.Valido()) << c.texto;
    EXPECT_NE(doc.Error().codigo, 0);
    EXPECT_FALSE(doc.Error().razon.empty());
    if (c.linea) {
      EXPECT_EQ(doc.Error().linea, c.linea);
      EXPECT_EQ(doc.Error().textoFuente, c.fuente);
    }
  }
  auto falta = xml::DocumentoXml::LeerFichero("/nonexistent/respuesta.xml");
  EXPECT_FALSE(falta.Valido());
  EXPECT_FALSE(xml::DocumentoXml::LeerFichero("").Valido());
}

// Ni DTD, ni entidades, ni red: una respuesta que los declara no se lee.
TEST(LectorXml, RechazaDtdYEntidades) {
  // A real file is written so that an external entity would have something to read.
  const auto dir = std::filesystem::temp_directory_path() / "vxsii_lectorxml";
  std::filesystem::create_directories(dir);
  const auto secreto = dir / "secreto.txt";
  std::ofstream(secreto) << "CLAVE";
  const std::string externa = "<!DOCTYPE a [<!ENTITY x SYSTEM \"file://" + secreto.string() + "\">]><a>&x;</a>";
  const std::string risa =
      "<!DOCTYPE a [<!ENTITY l \"ja\"><!ENTITY l2 \"&l;&l;&l;&l;&l;&l;&l;&l;&l;&l;\">]><a>&l2;</a>";
  // The cases are an external file entity, an entity expanding another ten times, and a remote
  // DTD; each one must leave the document invalid.
  for (const std::string& t : {externa, risa, std::string("<!DOCTYPE a SYSTEM \"http://127.0.0.1:9/a.dtd\"><a/>")}) {
    auto doc = xml::DocumentoXml::LeerTexto(t);
    EXPECT_FALSE(doc.Valido()) << t;
  }
  // Una entidad sin declarar tampoco se resuelve.
  auto doc = xml::DocumentoXml::LeerTexto("<a>&x;</a>");
  EXPECT_FALSE(doc.Valido());
  std::filesystem::remove_all(dir);
}

// The byte order mark before the root is skipped, and the UTF-8 text inside is read unchanged.
TEST(LectorXml, LeeUnFicheroConMarcaDeOrden) {
  const auto ruta = std::filesystem::temp_directory_path() / "vxsii_lectorxml_bom.xml";
  std::ofstream(ruta, std::ios::binary) << "\xEF\xBB\xBF<a><b>ÑANDÚ</b></a>";
  auto doc = xml::DocumentoXml::LeerFichero(ruta.string());
  ASSERT_TRUE(doc.Valido()) << doc.Error().razon;
  EXPECT_EQ(doc.Raiz().BuscarTexto("b"), "ÑANDÚ");
  std::filesystem::remove(ruta);
}

}  // namespace
