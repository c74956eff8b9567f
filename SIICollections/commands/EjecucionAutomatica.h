// Ejecución desatendida ("AUTOMATICO"): importa y presenta los libros habilitados del año en
// curso con las mismas órdenes que pulsaría el usuario, deja el registro de la ejecución en la
// carpeta logs/ de la instalación, manda el informe por correo y acaba el proceso. Nunca espera
// a nadie: cada caja es una línea del registro. Esperas y repintados van por el reloj inyectado.
#pragma once
#include <string>

namespace ventana {

class FrmSII;

// FrmSII.AUTOMAT_Click.
void AUTOMAT_Click(FrmSII& v);

// La empresa no se abrió (otra copia en marcha, contraseña, empresa que no existe): el registro de
// la ejecución queda igual en logs/ con el motivo, y el código de salida es kSalidaSinEmpresa.
void RegistrarSinEmpresaAutomatico(FrmSII& v);

// Ruta del registro de la última ejecución desatendida ("" si aún no hubo ninguna).
std::string RutaRegistroAutomatico();

// Códigos de salida de "VelmorixSII AUTOMATICO", para que un programador de tareas sepa qué pasó
// (el motivo queda en el registro de la ejecución y en la salida de error).
inline constexpr int kSalidaBien = 0;               // presentó lo que tenía que presentar
inline constexpr int kSalidaError = 1;              // un error detuvo la ejecución
inline constexpr int kSalidaSinEmpresa = 2;         // no pudo abrir la empresa (ni dejar su registro)
inline constexpr int kSalidaLibroSinPresentar = 3;  // un libro no se presentó (o un envío no obtuvo veredictos)
inline constexpr int kSalidaRespuestaSinGrabar = 4; // una respuesta quedó guardada sin grabar
// Presentó y grabó los veredictos, pero alguna respuesta no se pudo guardar en ninguna carpeta (se
// grabó desde la memoria): falta su fichero y las carpetas de la instalación no admiten escritura.
inline constexpr int kSalidaRespuestaSinFichero = 5;
// Presentó sus libros salvo alguna factura que quedó fuera de su mensaje (la Agencia no la
// admitiría, o su ID SII no se pudo escribir en el libro): sigue pendiente y el registro la nombra.
inline constexpr int kSalidaFacturasSinPresentar = 6;
// Presentó y grabó los veredictos, pero el CSV de alguna factura que la Agencia ya tenía (duplicada)
// no se pudo consultar: se vuelve a pedir al cargar el libro en la próxima ejecución.
inline constexpr int kSalidaCsvSinConsultar = 7;
// El de la última ejecución desatendida.
int CodigoSalidaAutomatico();
// Por qué no se pudo escribir su registro ("" si se escribió).
std::string ErrorRegistroAutomatico();

}  // namespace ventana
