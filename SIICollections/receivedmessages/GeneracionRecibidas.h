// Mensaje del libro de facturas recibidas: los cuatro constructores (IVA e IGIC, del ejercicio y
// del ejercicio anterior) recorren las filas de la rejilla, buscan cada factura en el libro de
// IVA/IGIC de su empresa, llenan un DetalleRecibidas por factura en el SiiRecibidas compartido de
// la librería y, los del ejercicio, escriben el fichero y dejan su ruta para el envío. Nunca
// envían.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "com/Dispatch.h"
#include "mainwindow/Rejilla.h"
#include "receivedmessages/FacturaRecibida.h"

namespace recibidas {

// Lo que los constructores leen y escriben de la ventana, en el momento en que lo usan.
struct VentanaMensajeRecibidas {
  ventana::Rejilla& FX1;
  int pestana = 0;           // SSTab1.Tab
  std::string comunicacion;  // texto de cbcomunicacion ("A0 Alta de facturas/registros")
  std::string libro;         // texto de Libroregistro ("Recibidas")
  // Registro de una fila en la tabla de estado SII (pestaña "Incorrecto"): id de la columna 30
  // y fila.
  std::function<void(const std::string& id, int fila)> registrarFila;
};

// Resultado de un constructor: si añadió alguna factura y si el mensaje no se pudo escribir.
struct ResultadoRecibidas {
  bool encontradas = false;
  bool fallo = false;  // la librería no escribió el fichero: no hay mensaje ni nada que enviar
};

// TFactura del texto de la columna 12 ("F1"…; la de IGIC también en minúsculas, "LC", 24 y 25);
// 0 si no es ninguno.
int32_t TipoFacturaColumna(const std::string& texto, bool igic);

// El SiiRecibidas de la generación en curso (nulo hasta la primera).
std::shared_ptr<vb::Dispatch>& SiiRecibidasCompartido();

// Uno de los cuatro constructores. true si añadió alguna factura (y, el del ejercicio, escribió
// el fichero, cuya ruta queda en RutaXmlGenerado).
ResultadoRecibidas GenerarRecibidas(Constructor c, VentanaMensajeRecibidas& v);
bool Generar_XML_Recibidas_IVA(VentanaMensajeRecibidas& v);
bool Generar_XML_Recibidas_IVA_ANT(VentanaMensajeRecibidas& v);
bool Generar_XML_Recibidas_IGIC(VentanaMensajeRecibidas& v);
bool Generar_XML_Recibidas_IGIC_ANT(VentanaMensajeRecibidas& v);

// La generación de la orden de generar y enviar: un SiiRecibidas nuevo, la pareja de IVA o de
// IGIC, el del ejercicio anterior antes si el periodo (su primera fecha) empieza en él, y el
// fichero escrito por la orden si sólo el anterior encontró facturas. true si hay un mensaje
// escrito en RutaXmlGenerado.
bool GenerarMensajeRecibidas(VentanaMensajeRecibidas& v, const std::string& inicioPeriodo, bool soloUnRegimenVisible);

}  // namespace recibidas
