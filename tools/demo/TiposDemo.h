// Tipos impositivos de la instalación de demostración: los códigos que llevan los libros, con la
// clave de operación (marca) y la clase que leen los clasificadores, y la escritura de los
// ficheros de tipos (el común de IVA y el propio de la empresa de IGIC).
//
// Marcas elegidas (los lectores las interpretan así):
//   ""  operación interior sujeta y no exenta (F1, desglose S1, régimen 01)
//   X0  exenta (causa E1)            E   exportación (régimen 02, causa E2)
//   P   intracomunitaria: entrega exenta E5 en emitidas, adquisición (régimen 09) en recibidas
//   IB  emitida con inversión del sujeto pasivo (entrega de bienes, S2, tipo 0)
//   I   recibida con inversión del sujeto pasivo (cuentas de proveedor de la cabecera)
//   R   arrendamiento de local (régimen 11 con retención, 12 sin ella)
//   J   factura simplificada (F2)    A   asiento resumen de tickets (F4)
//   ED  importación con documento de aduanas (F5)   ER  compensación REAGYP (régimen 02)
//   TN  impuesto especial de IGIC no exento (clave 01), su cuota en el campo 42
#pragma once
#include <string>
#include <vector>

namespace demo {

struct TipoDemo {
  std::string codigo;       // dos caracteres, el del libro (campo 7)
  std::string descripcion;  // hasta 21 caracteres
  std::string marca;        // clave de operación
  std::string clase;
  double porcentaje = 0;
  double recargo = 0;
};

// Códigos con nombre que usan los generadores de facturas.
struct CodigosTipos {
  std::string general, reducido, superreducido, incrementado;  // operación interior
  std::string exento, exportacion, entregaUe, adquisicionUe, ispEmitida, ispRecibida;
  std::string arrendamiento, simplificada, resumen;
};

const std::vector<TipoDemo>& TiposIva();   // fichero común "IVA03.VXF"
const std::vector<TipoDemo>& TiposIgic();  // fichero propio de la empresa de IGIC
const CodigosTipos& CodigosIva();
const CodigosTipos& CodigosIgic();
const TipoDemo& TipoDeCodigo(const std::vector<TipoDemo>& tipos, const std::string& codigo);

// Escribe el fichero de tipos: el registro n es el tipo de índice n; los demás en blanco.
void EscribirTipos(const std::string& ruta, const std::vector<TipoDemo>& tipos);

}  // namespace demo
