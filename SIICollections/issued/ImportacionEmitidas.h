// Importación de emitidas (orden de importar con el libro "Emitidas"): lee las facturas emitidas
// del periodo del libro de IVA/IGIC (y del ejercicio anterior si el periodo empieza en él), las
// clasifica en ColeccionEmitidas con su informe de incidencias y las muestra en la rejilla.
#pragma once
#include <string>

#include "host/LectorLibroIva.h"

struct ConfiguracionTipos;

// Lo que la importación usa de la ventana principal (y, para los tipos, de la de configuración).
class VentanaEmitidas : public VentanaLectorLibro {
public:
  virtual bool SoloUnRegimenVisible() const = 0;       // la lista de régimen se ve
  virtual void VaciarRejilla() = 0;                     // sólo la fila de cabeceras; se repinta
  virtual void MostrarEmitidasEnRejilla() = 0;          // columnas de emitidas
  virtual void MostrarFilasEmitidas(long registros) = 0;  // filas = registros + 1, llenas desde la colección
  virtual void PanelEstado(const std::string& texto) = 0;  // panel 1 de la barra de estado
  virtual ConfiguracionTipos* TiposConfiguracion() = 0;  // listas de tipos de la configuración (puede faltar)
};

// Una ejecución que informa y sigue: un error de un paso queda en el registro de errores (y en
// una caja, o en el colector desatendido) y la importación sigue con el paso siguiente.
void LeerEmitidasCol(VentanaEmitidas& ventana);
