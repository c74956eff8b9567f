// Textos descriptivos de las listas de códigos SII (tipos de factura, claves de régimen, tipos
// no exentos, causas de exención, tipos de identificación y clases de rectificación), cada lista
// en un acumulador de ListasDescripcionSII como texto separado por comas.
#pragma once

// Vacía las ocho listas y las vuelve a llenar; cada elemento va seguido de ",".
void CargarDescripcionesSII();
