// Ventana de la declaración responsable VeriFactu: sus textos con la versión del programa y la
// fecha del día, y su impresión como PDF de una página en la carpeta de datos del anfitrión,
// que luego se abre. La ventana Qt sólo muestra los rótulos y el botón "Imprimir".
#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace ventana {

constexpr const char* kFicheroDeclaracion = "Declaracionresponsable_SII.pdf";

class DeclaracionVeriFactu {
public:
  // Form_Load: rótulos 11 (lugar y fecha) y 2 (versión).
  DeclaracionVeriFactu();

  // Rótulos 0 a 6, 11 y 12.
  std::map<int, std::string> LaDeclaracion;
  double altoVentana = 7200;  // twips; se pasa a cada área de texto como en el original

  // Imprimir_Click: escribe el PDF y lo abre. Un fallo se avisa con la caja de error y no abre nada.
  // Devuelve la ruta escrita o "".
  std::string Imprimir_Click();

  // Ruta del PDF: la carpeta de datos seguida del nombre, sin separador añadido.
  static std::string RutaSalida();
  // 1 fichero, 2 carpeta, 0 ninguno (o si la comprobación falla).
  static int16_t FileOrFolder(const std::string& ruta);
};

// Versión del programa: mayor, menor y revisión unidos por ".".
std::string VersionPrograma();

// Escribe el documento (lo usa Imprimir_Click); lanza vb::VbError si no puede.
void EscribirDeclaracionPdf(const std::map<int, std::string>& textos, double altoVentana, const std::string& ruta);

}  // namespace ventana
