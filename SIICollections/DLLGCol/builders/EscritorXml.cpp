// Escapado de los valores de un mensaje.
#include "DLLGCol/builders/EscritorXml.h"

namespace VxSIIGCol {

void AnadirEscapado(std::string& destino, std::string_view valor) {
  size_t desde = 0;
  for (size_t i = 0; i < valor.size(); ++i) {
    const char c = valor[i];
    if (c != '&' && c != '<' && c != '>') continue;
    destino.append(valor.substr(desde, i - desde));
    destino.append(c == '&' ? "&amp;" : c == '<' ? "&lt;" : "&gt;");
    desde = i + 1;
  }
  destino.append(valor.substr(desde));
}

}  // namespace VxSIIGCol
