// Quitar los datos SII de las facturas seleccionadas para corregirlas y subirlas otra vez como A1:
// borra sus registros de estado y deja sin periodo de presentación sus apuntes del libro.
#pragma once
#include <string>

namespace ventana {
class FrmSII;
}

namespace vistas {

// Una factura: registros de estado del libro y tipo de comunicación, y periodo de sus apuntes.
void BuscarFacturaAnular(const std::string& nif, const std::string& id, const std::string& serie,
                         const std::string& numero, const std::string& libro, const std::string& tipoComunicacion,
                         const std::string& sujetaNoExenta);
// Las filas seleccionadas de la rejilla, de arriba abajo; al final recarga la pestaña.
void BorrarDatosSII(ventana::FrmSII& v);

}  // namespace vistas
