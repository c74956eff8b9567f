// Generar y enviar (orden 48): elige el constructor del libro, decide entre enviar y sólo generar,
// prepara las carpetas de trabajo, registra las filas antes del envío, pasa el fichero al envío
// (que guarda la respuesta) y refresca la ventana. Un mensaje que no se escribió de verdad nunca
// se envía.
#pragma once
#include <functional>
#include <string>

#include "issued/ImportacionEmitidas.h"

namespace ventana {

class FrmSII;

// Comprobación previa, en el prólogo del despachador: la confirmación del retraso de registro y
// la prueba del certificado. false si el usuario dice que no (la orden acaba sin cola).
bool ComprobacionPreviaGenerar(FrmSII& v);

// El resto de la orden. trasEnvio corre tras un envío de verdad (no cuando sólo se escribe el
// fichero) y antes de recargar la pestaña; su error se avisa y la recarga sigue.
void GenerarYEnviar(FrmSII& v, const std::function<void()>& trasEnvio = {});

// Envíos empezados en este proceso (cuenta que sube justo antes de pasar un mensaje al envío).
// El despachador la mira para no repetir entera una orden 48 cuyo envío ya se hizo.
int EnviosEmpezados();
void AnotarEnvioEmpezado();

// Carpeta del mes del mensaje: la del año y mes de la primera fecha, o la del mes actual sin año
// si esa fecha no es válida; con barra final.
std::string CarpetaMesMensaje(const std::string& carpetaSII, const std::string& primeraFecha);

}  // namespace ventana
