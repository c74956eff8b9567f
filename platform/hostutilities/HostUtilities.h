// El objeto de utilidades del paquete anfitrión (uno por proceso): almacén de ajustes, carpetas
// de la instalación, partición de rutas, redondeo, listados y los diálogos de un valor, carpeta,
// fecha y registro (a través del puerto de interfaz).
#pragma once
#include <memory>
#include <string>

#include "hostutilities/FiltroTeclas.h"

class AlmacenAjustes;

class HostUtilities {
public:
  HostUtilities();
  ~HostUtilities();

  // Ajustes del paquete en settings.db de la instalación: programa, sección y clave sin
  // distinguir mayúsculas; el valor por omisión sólo cuando la clave no existe.
  std::string GetSetting(const std::string& clave, const std::string& seccion, const std::string& defecto,
                         const std::string& programa);
  void SaveSetting(const std::string& clave, const std::string& valor, const std::string& seccion,
                   const std::string& programa);

  // Carpetas de la instalación.
  std::string DataFolder(const std::string& vacio = {});    // datos/, con barra final
  std::string CommonFolder(const std::string& vacio = {});  // comun/, con barra final
  // 38 programas, 43 ficheros comunes: carpetas de esta instalación, sin barra final.
  std::string SpecialFolder(int numero, int = 0);
  // Ruta del nombre en la carpeta de trabajo; nombre vacío: la carpeta sin barra final.
  std::string WorkFilePath(const std::string& nombre);
  // Parte una ruta en carpeta (con barra final), nombre, extensión sin punto y un valor libre.
  void SplitPath(const std::string& ruta, std::string& carpeta, std::string& nombre, std::string& extension,
                 std::string& libre);
  double Round(double valor, int decimales);

  // Listado tabular en pantalla (salida 1) o en PDF (salida 99); lo hace HostReports.PrintListing,
  // el único camino de los listados (ver HostReports.h), y está definido con él: quien lo llama
  // enlaza el componente de listados. Devuelve la ruta del fichero o "".
  std::string PrintListing(int modo, const std::string& titulo, const std::string& cuerpo, const std::string& fecha,
                           const std::string& cabeceras, const std::string& formatos, const std::string& anchos,
                           const std::string& subtitulo, int salida, const std::string& extra);

  // Diálogos, a través del puerto de interfaz (ui::Ui()).
  // Un valor (tipo 27 nombre de fichero, 55 identificador fiscal…); "" si se cancela. Nunca
  // devuelve más de "largoMaximo" caracteres (0: sin límite).
  std::string PromptValue(const std::string& etiqueta, int tipo, int largoMaximo, const std::string& defecto,
                          const std::string& extra, int bandera);
  std::string PickFolder(const std::string& titulo);  // "" si se cancela
  // Fecha elegida como texto de una caja de fecha, "dd/mm/aa"; "" si se cancela.
  std::string PickDate(const std::string& inicial);
  // Código del registro elegido de una tabla del anfitrión ("PLANC": plan de cuentas); "" si se cancela.
  std::string PickRecord(const std::string& tabla, const std::string& carpetaDatos, const std::string& empresa,
                         int campoCodigo, int campoNombre, const std::string& inicial, int bandera);
  // Filtro de teclas de una caja con máscara (fechas: largo 8, tipo 5; cifras: tipo 8); puede
  // cambiar la caja y el código de la tecla (0: rechazada). Ver FiltroTeclas.h.
  void FilterKey(CajaConMascara& caja, int largo, int tipo, int& codigoTecla);

private:
  std::unique_ptr<AlmacenAjustes> ajustes_;
};

// La instancia del proceso, creada al primer uso. Reiniciar la descarta (p. ej. al cambiar de instalación).
HostUtilities& UtilidadesHost();
void ReiniciarUtilidadesHost();
