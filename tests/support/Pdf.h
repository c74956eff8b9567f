// Comprobación de PDF en las pruebas con las herramientas de poppler (pdftotext, pdfinfo).
#pragma once
#include <string>
#include <vector>

namespace prueba {

// Ejecuta un programa con sus argumentos (sin intérprete) y devuelve lo que escribe; el código de
// salida queda en "codigo".
std::string Ejecutar(const std::vector<std::string>& argumentos, int* codigo = nullptr);
// Texto de un PDF, con la disposición de las columnas; las páginas van separadas por "\f".
std::string TextoDePdf(const std::string& ruta);
// Páginas según pdfinfo (-1 si no se pudo leer).
int PaginasDePdf(const std::string& ruta);
// Tamaño de página según pdfinfo ("595.276 x 841.89").
std::string TamanoPaginaPdf(const std::string& ruta);

}  // namespace prueba
