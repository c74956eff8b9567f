// Lectura de vuelta de una hoja de cálculo (ver HojaXlsx.h).
#include "support/HojaXlsx.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>

#include <vector>

namespace prueba {

// Opens the xlsx as a zip archive and reads the shared strings into a list in index order. It then
// walks sheetData, row and c in sheet1.xml and maps each cell's r attribute to its text. An
// archive that can't be opened fails the test through EXPECT_NE and gives an empty map.
std::map<std::string, std::string> LeerXlsx(const std::string& ruta) {
  std::map<std::string, std::string> celdas;
  int error = 0;
  zip_t* z = zip_open(ruta.c_str(), ZIP_RDONLY, &error);
  EXPECT_NE(z, nullptr) << ruta;
  if (!z) return celdas;
  // Returns the whole named entry, or an empty string when it doesn't exist; an empty result is
  // how a workbook without sharedStrings.xml is recognised below.
  auto leer = [&](const char* nombre) {
    std::string texto;
    zip_stat_t st;
    if (zip_stat(z, nombre, 0, &st) != 0) return texto;
    zip_file_t* f = zip_fopen(z, nombre, 0);
    texto.resize(st.size);
    zip_fread(f, texto.data(), st.size);
    zip_fclose(f);
    return texto;
  };
  // Only direct element children with that name, so whitespace and text nodes are skipped; a null
  // parent gives an empty list.
  auto hijos = [](xmlNode* n, const char* nombre) {
    std::vector<xmlNode*> v;
    for (xmlNode* h = n ? n->children : nullptr; h; h = h->next)
      if (h->type == XML_ELEMENT_NODE && std::string(reinterpret_cast<const char*>(h->name)) == nombre) v.push_back(h);
    return v;
  };
  auto texto = [](xmlNode* n) {
    xmlChar* c = xmlNodeGetContent(n);
    std::string s = c ? reinterpret_cast<const char*>(c) : "";
    xmlFree(c);
    return s;
  };
  std::vector<std::string> compartidas;
  const std::string ss = leer("xl/sharedStrings.xml");
  if (!ss.empty()) {
    xmlDoc* d = xmlReadMemory(ss.data(), static_cast<int>(ss.size()), "ss.xml", nullptr, XML_PARSE_NONET);
    // The full text content of each si, runs included, is stored at its position, which is the
    // index that cells of type s refer to.
    for (xmlNode* si : hijos(xmlDocGetRootElement(d), "si")) compartidas.push_back(texto(si));
    xmlFreeDoc(d);
  }
  const std::string hoja = leer("xl/worksheets/sheet1.xml");
  xmlDoc* d = xmlReadMemory(hoja.data(), static_cast<int>(hoja.size()), "hoja.xml", nullptr, XML_PARSE_NONET);
  for (xmlNode* datos : hijos(xmlDocGetRootElement(d), "sheetData"))
    for (xmlNode* fila : hijos(datos, "row"))
      for (xmlNode* c : hijos(fila, "c")) {
        xmlChar* r = xmlGetProp(c, BAD_CAST "r");
        xmlChar* t = xmlGetProp(c, BAD_CAST "t");
        const auto v = hijos(c, "v");
        std::string valor = v.empty() ? "" : texto(v[0]);
        // With t="s" the v holds an index, not text: a v of "2" becomes compartidas[2], the third
        // si.
        if (t && std::string(reinterpret_cast<const char*>(t)) == "s") valor = compartidas.at(std::stoul(valor));
        // Los caracteres de control van escritos como "_x000D_" (así los guarda el formato).
        for (size_t p = valor.find("_x000D_"); p != std::string::npos; p = valor.find("_x000D_", p))
          valor.replace(p, 7, "\r");
        // Cells without a v element are still recorded, with an empty string.
        celdas[reinterpret_cast<const char*>(r)] = valor;
        xmlFree(r);
        xmlFree(t);
      }
  xmlFreeDoc(d);
  zip_close(z);
  return celdas;
}

}  // namespace prueba
