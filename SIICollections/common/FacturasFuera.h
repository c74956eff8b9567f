// Facturas que quedan fuera del mensaje de su libro y libros que no se presentan, fuera de lo que
// cuentan los envíos: una factura que la Agencia no admitiría (un valor que su esquema rechaza) no
// detiene su libro; sale del mensaje, se marca y se dice, y el resto se presenta. La ejecución
// desatendida las cuenta en su código de salida y su registro las nombra.
#pragma once
#include <string>

namespace sinpresentar {

// Texto de la incidencia de una factura que la Agencia no admitiría.
inline constexpr const char* kNoAdmitida = "ERROR GRAVE: LA AGENCIA NO ADMITE LA FACTURA, NO SE PRESENTA";
// Texto de la incidencia de una factura cuyo ID SII no se pudo escribir en el libro.
inline constexpr const char* kSinIdEnElLibro =
    "ERROR GRAVE: NO SE HA PODIDO ESCRIBIR EL ID SII EN EL LIBRO, LA FACTURA NO SE PRESENTA";

// Una factura del libro queda fuera de su mensaje por "motivo" ("la Agencia no la admitiría (…)"):
// cuenta y deja su línea (libro, factura y motivo) en el registro de la ejecución.
void AnotarFacturaFuera(const std::string& libro, const std::string& factura, const std::string& motivo);
// El mensaje de un libro que tenía facturas no se escribió o no se envió por "motivo".
void AnotarLibroSinPresentar(const std::string& libro, const std::string& motivo);
// Cuántas facturas quedaron fuera desde que empezó el proceso (o la última puesta a cero).
int FacturasFuera();

// Las facturas que quedaron fuera de la última generación, para quien la pidió con pantalla: una
// caja con la lista. Sin pantalla no hace nada (ya están en el registro de la ejecución).
void AvisarFacturasFuera(const std::string& libro, const std::string& lista, int cuantas);

}  // namespace sinpresentar
