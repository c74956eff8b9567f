// Selecciones especiales de tipos impositivos y listas de cuentas de venta al contado de la
// ventana de configuración: el llenado y marcado de las cinco listas de tipos (una vez por
// ejecución), el guardado de las marcas de las listas 0 a 2 tras cada cambio y el alta de una
// cuenta en una lista de cuentas de contado. Las marcas se guardan donde también las lee el
// programa de modelos fiscales del anfitrión: la línea GENERAL de DatCg00, líneas CONFIG de
// Model00 (LineasConfiguracion.h) y entradas del fichero de empresa.
#pragma once
#include <string>
#include <vector>

#include "common/ConfiguracionTipos.h"
#include "common/TiposImpuesto.h"

// Claves con que se guardan las marcas de las listas 0 a 2 (k = 0, 1, 2): "Modelo340Igic" + k +
// ".vxg" en el fichero de empresa y en la línea GENERAL (listas 0 y 1); la lista 2 en la línea
// CONFIG del modelo "Modelo340Igic2.vxg" con la clave "Igic2.vxg".
std::string ClaveSeleccionTipos(int lista);

// Texto de la entrada de un tipo: índice con dos cifras al menos, ",", descripción sin blancos,
// " (", tipo, "%+", recargo, "%)"; p. ej. "03,IGIC GENERAL (7%+0%)".
std::string TextoEntradaTipo(long indice, const RegistroTipoImpuesto& tipo);

// Selecciona en la lista las entradas de un texto guardado ("03|05|"): cada elemento no vacío
// menos el que sigue al último "|" marca la entrada IndiceTipoImpuesto(elemento) - 1. Sólo añade
// marcas. Un código fuera de la lista es el error 381.
void MarcarSeleccionGuardada(ListaSeleccionMultiple& lista, const std::string& seleccion);

// Carga los tipos, llena las cinco listas (si la 0 está vacía) y aplica las marcas guardadas y
// las del fichero de tipos. Una vez por ejecución (TiposCargados). Puede preguntar una vez por
// instalación si las claves de operación están en los tipos del anfitrión (ajuste "TIPOS340" del
// programa "VMMF"). Cualquier error acaba la carga sin aviso y deja CargandoDatos puesto y
// TiposCargados sin poner, así que la próxima llamada vuelve a cargar.
void CargarTiposImpuesto(ConfiguracionTipos& ventana);

// Guarda las marcas de las listas 0 a 2 (salvo mientras CargandoDatos). Cada paso que falla se
// pasa por alto sin aviso. Quien llama pasa siempre true.
void SeleccionarPlantillasIGIC(ConfiguracionTipos& ventana, bool guardar);

// Añade una cuenta del plan de cuentas, elegida por el usuario, a la lista de cuentas de contado
// de la etiqueta k; la guarda en la línea CONFIG del modelo "Modelo340" (clave "CTA" + k) y deja
// rastro en la auditoría. Un error se avisa (salvo en desatendido) y se sigue.
void AñadirCuentaContado(ConfiguracionTipos& ventana, int k);

// Quita la marca CONTADO del plan de cuentas de la empresa a esas cuentas (códigos enteros,
// tomados literalmente): una cuenta que sale de la lista no vuelve en la carga siguiente, que
// rehace la lista con las marcas.
void DesmarcarCuentasContado(const std::vector<std::string>& cuentas);
