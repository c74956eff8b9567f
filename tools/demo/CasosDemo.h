// Casos fijos de la demostración que el generador del año no trae, con valores fijos, al final del
// libro y con los asientos siguientes (el resto del libro es el mismo que sin ellos):
//   - Emitidas de noviembre (kMesCasosFijos): dos asientos resumen de tickets (F4, serie "Z") en la
//     empresa de IVA, y en la de IGIC una venta con su línea de AIEM repercutido (letra "I").
//   - Operaciones que sólo lleva el libro de operaciones intracomunitarias (empresa de IVA, con sus
//     propios tipos, ver TiposDemo.h), a primeros de diciembre: un envío de bienes a otro estado
//     miembro para trabajos y su recepción de vuelta. Los tipos de entregas y adquisiciones
//     intracomunitarias ordinarias no están en esa lista: se presentan en emitidas y recibidas, en
//     cualquier orden de los libros.
//   - Dos recibidas de un proveedor en un asiento numeradas sólo por su número extendido (campo 5
//     en blanco, el número en el 36), en las dos empresas.
//   - Empresa del criterio de caja: una serie que vuelve a numerar desde 1, con dos facturas del
//     mismo número ("A 10" y "B 10") de un cliente cobradas en un solo asiento.
#pragma once
#include <vector>

#include "Contrapartes.h"
#include "FacturasDemo.h"

namespace demo {

inline constexpr int kMesCasosFijos = 11;
// Las operaciones del libro 3, el 1 y el 2 de diciembre: el último mes del año es el que se ve en sus
// pestañas de presentados.
inline constexpr int kMesOperacionesLibro3 = 12;

// Tipos propios del libro de operaciones intracomunitarias (empresa de IVA): envío y recepción de
// bienes para trabajos. Van en la lista de ese libro (común a las empresas: la de IGIC no tiene
// estos códigos) y en la de tipos que emitidas y recibidas de la empresa no leen.
inline constexpr const char* kTipoEnvioTrabajosUe = "19";
inline constexpr const char* kTipoRecepcionTrabajosUe = "20";

// Empresa del criterio de caja: una venta de noviembre cobrada por talón (campo 27 "T"); las demás
// cobradas del año, por transferencia.
void AnadirCobroPorTalon(LibroDemo& libro, const std::vector<Contraparte>& contrapartes, const PerfilEmpresa& perfil);

// Los casos de emitidas y los del libro 3 de la empresa.
void AnadirCasosDemo(LibroDemo& libro, const std::vector<Contraparte>& contrapartes, const PerfilEmpresa& perfil);

// Las dos recibidas de un proveedor en un asiento numeradas sólo por su número extendido.
void AnadirRecibidasPorExtension(LibroDemo& libro, const std::vector<Contraparte>& contrapartes,
                                 const PerfilEmpresa& perfil);

// Las dos facturas "A 10" y "B 10" de la empresa del criterio de caja, cobradas en un asiento.
void AnadirSerieReiniciadaCaja(LibroDemo& libro, const std::vector<Contraparte>& contrapartes,
                               const PerfilEmpresa& perfil);

}  // namespace demo
