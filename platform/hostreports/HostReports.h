// El objeto de informes del paquete anfitrión: listados a PDF en la carpeta PDF del paquete,
// rutas de ficheros de informe y versiones de ficheros de programa. Todos los listados del
// sistema (también los de HostUtilities.PrintListing) pasan por PrintListing de aquí.
#pragma once
#include <string>

class HostReports {
public:
  // Salidas y modos de PrintListing con significado propio.
  enum : int {
    salidaPantalla = 1,  // el visor de listados (ui::Ui().VerListado)
    salidaPdf = 99,      // un PDF con el nombre del título en la carpeta PDF; vuelve cuando está completo
    modoFicheroTexto = 4 // con salida 1: fichero de texto en la carpeta PDF, abierto en el escritorio
  };

  // Listado tabular: filas del cuerpo separadas por CR LF y celdas por TAB; cabeceras, formatos
  // (0 texto, 3 importe, 5 fecha; otro código, texto) y anchos (caracteres; vacío o 0,
  // automático) separados por comas. Devuelve la ruta del fichero escrito ("" en pantalla).
  // Los demás modos sólo distinguen el listado para quien lo llama; "extra" no se usa.
  // Error 5 con otra salida; 52 si el título no sirve como nombre de fichero (salida a fichero).
  std::string PrintListing(int modo, const std::string& titulo, const std::string& cuerpo, const std::string& fecha,
                           const std::string& cabeceras, const std::string& formatos, const std::string& anchos,
                           const std::string& subtitulo, int salida, const std::string& extra);

  // Carpeta PDF del paquete, con barra final: DataFolder + "PDF", y dentro la subcarpeta con el
  // nombre del fichero de la empresa activa (ajuste "ACTIVE" sin sus cuatro últimos caracteres)
  // cuando el ajuste "POREMPRESA" de la sección "PDF" vale "0" (su valor por omisión).
  std::string CarpetaPdf();
  // Ruta de un fichero de informe en la carpeta PDF (que se crea si falta). El nombre se resuelve
  // sin distinguir mayúsculas, para reutilizar un fichero que sólo difiere en ellas. Error 52 si
  // el nombre lleva separadores o "..".
  std::string ReportFilePath(const std::string& nombre);
  // Versión de un fichero de programa ("" si no existe o no lleva versión).
  std::string FileVersion(const std::string& ruta);
};
