// Carga de la rejilla principal desde la tabla de estados SII: por libro, pestaña y periodo, con
// la búsqueda en todos los campos, el histórico de cobros en metálico y la vista de emitidas en
// "Pendientes". Es la carga que la ventana principal usa en esta compilación.
#pragma once
#include <string>

#include "mainwindow/PuertosVentana.h"
#include "mainwindow/Rejilla.h"

namespace vistas {

constexpr int kMaximoFilas = 13000;         // límite de la rejilla y tamaño de página
constexpr int kMaximoFilasCompletas = 9990;  // con las 29 columnas

class CargaVistas : public ventana::CargaRejilla {
public:
  void Leer_Facturas(ventana::FrmSII& v, int estado, bool buscando) override;
};

// ID del registro de estado de una fila de la rejilla: la columna 32 con las 29 columnas; con 19
// columnas no existe y el ID está en la columna 0 mientras no lo tape "ANULADO" o el estado
// ("" si no se puede saber).
std::string IdDeFila(const ventana::Rejilla& g, int fila);

// Letras S/R/T/C de los libros del régimen elegido (IVA: "RSFGVW"; IGIC e IVA foral: "CTIAKLXY").
std::string LetrasDelRegimen(int regimen);

}  // namespace vistas
