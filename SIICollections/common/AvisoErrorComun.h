// Caja de error de los manejadores de los servicios comunes: crítica, titulada "Velmorix SII",
// con el error en tratamiento (número, dos saltos, descripción, dos saltos, origen). Una
// ejecución desatendida no la muestra.
#pragma once

void AvisarErrorServicioComun();
