// El objeto de utilidades del paquete anfitrión (uno por proceso): almacén de ajustes, carpetas
// de la instalación, partición de rutas, redondeo, listados y los diálogos de un valor, carpeta,
// fecha y registro (a través del puerto de interfaz).
#pragma once
#include <memory>
#include <string>

#include "vb/Variant.h"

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

private:
  std::unique_ptr<AlmacenAjustes> ajustes_;
};

// La instancia del proceso, creada al primer uso. Reiniciar la descarta (p. ej. al cambiar de instalación).
HostUtilities& UtilidadesHost();
void ReiniciarUtilidadesHost();
