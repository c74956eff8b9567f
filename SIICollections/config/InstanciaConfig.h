// La instancia única de la ventana de configuración: se crea y se carga en su primer uso, se
// muestre o no (la apertura de la empresa la usa al arrancar, también en desatendido), y la orden
// de configuración la suelta al cerrarla, así que el siguiente uso carga una nueva.
#pragma once
#include <functional>

#include "config/FrmConfig.h"

namespace config {

// La instancia; la crea y corre su carga si no hay ninguna. Los puertos sólo cuentan al crearla.
FrmConfig& InstanciaConfiguracion(ConfiguracionTipos& tipos, PuertosConfig puertos = {});
bool HayInstanciaConfiguracion();
// Suelta la instancia (la ventana se cerró).
void LiberarConfiguracion();

// Cómo muestra la interfaz la ventana, modal (vuelve al cerrarla); la pone la interfaz Qt.
void EstablecerVistaConfiguracion(std::function<void(FrmConfig&)> mostrar);
const std::function<void(FrmConfig&)>& VistaConfiguracion();

}  // namespace config
