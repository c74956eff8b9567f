// Mensaje de facturas emitidas: comprueba que el declarante se puede identificar, toma las
// facturas de ColeccionEmitidas por debajo del umbral de incidencias, llena la cabecera y un
// DetallesEmitidas por factura del constructor SiiEmitidas de la librería y deja la ruta del
// fichero escrito en RutaXmlGenerado para el envío. Nunca envía.
#pragma once
#include <cstdint>
#include <string>

// Número TFactura de la librería del tipo de factura ("F1".."F4", "R1".."R5"; exacto) según la
// empresa sea de IVA o de IGIC; 0 para cualquier otro texto.
int32_t IndiceTipoFactura(const std::string& tipoFactura);

// Nivel de incidencia a partir del cual una factura no se envía (1, 2 o 3).
int32_t UmbralEmitidas();

// true si el NIF del declarante (y, para un menor, el de su representante) sirven y hay facturas.
bool GenerarEmitidasXML01Inicial();

// Escribe el mensaje; "libroRegistro" y "tipoComunicacion" son los textos de las listas de la
// ventana ("Emitidas", "A0 Alta de facturas/registros"…: el tipo son sus dos primeros caracteres
// y la auditoría lleva el texto entero). true si se escribió un fichero (su ruta queda en
// RutaXmlGenerado); false si faltan requisitos, ninguna factura pasa el umbral o la librería no
// pudo escribirlo (entonces no hay registro de auditoría ni nada que enviar).
bool GenerarEmitidasXML(const std::string& libroRegistro, const std::string& tipoComunicacion);
