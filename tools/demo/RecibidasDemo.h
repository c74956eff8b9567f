// Recibidas de la demostración que el generador del año no trae: una importación con documento de
// aduanas, una compensación REAGYP, una factura con AIEM (IGIC), tres facturas con incidencias a
// propósito (número con "Ñ", nombre con "&", sin NIF) y un proveedor que la agencia no identifica.
// Todas con valores fijos, al final del libro y con los asientos siguientes: el resto del libro es
// el mismo que sin ellas.
//
// Meses elegidos: las especiales van en noviembre; las del proveedor no identificado (NIF
// "99999999R", del censo de NIF no identificados del simulador) en octubre, un mes que no leen las
// demás pruebas, porque al presentarlas la agencia las rechaza.
#pragma once
#include <string>
#include <vector>

#include "Contrapartes.h"
#include "FacturasDemo.h"

namespace demo {

inline constexpr const char* kNifProveedorNoIdentificado = "99999999R";
inline constexpr int kMesRecibidasEspeciales = 11;
inline constexpr int kMesProveedorNoIdentificado = 10;

// Añade al final de "contrapartes" el proveedor no identificado y al libro sus facturas y las
// especiales; descuenta sus líneas del relleno, si lo hay, para que el libro siga teniendo las
// líneas pedidas. "nifEmpresa": el de la empresa, que es el de sus importaciones.
void AnadirRecibidasDemo(LibroDemo& libro, std::vector<Contraparte>& contrapartes, const PerfilEmpresa& perfil,
                         const std::string& nifEmpresa, const std::string& nombreEmpresa);

}  // namespace demo
