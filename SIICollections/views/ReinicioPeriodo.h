// Borrado del periodo y del ID SII de los documentos de la rejilla (orden "Borrar Documentos
// Seleccionados"): quita sus registros de la tabla de estados y deja sus apuntes del libro como no
// enviados. Los registros quitados se guardan antes en una tabla aparte para poder deshacerlo.
#pragma once
#include <string>

#include "hosttable/HostTable.h"

namespace ventana {
class FrmSII;
}

namespace vistas {

// Tabla de los registros de estado quitados en una ejecución: "VXSII" + empresa + "-Borrados-" +
// fecha y hora + ".VXD" en la carpeta de datos, con el diseño de la tabla de estados. Se crea con
// el primer registro guardado.
class CopiaRegistrosBorrados {
public:
  // Copia los registros de la selección actual de la tabla (deja la tabla en su primer registro).
  void Guardar(hosttable::HostTable& estados);
  const std::string& Ruta() const { return ruta_; }
  ~CopiaRegistrosBorrados();

private:
  hosttable::HostTable copia_;
  std::string ruta_;
};

void BorrarPeriodoIdSIISeleccion(ventana::FrmSII& v);

}  // namespace vistas
