// Carga de la rejilla principal desde la tabla de estados SII: por libro, pestaña y periodo, con
// la búsqueda en todos los campos, el histórico de cobros en metálico y la vista de emitidas en
// "Pendientes". Es la carga que la ventana principal usa en esta compilación.
#pragma once
#include <string>

#include "mainwindow/PuertosVentana.h"

namespace vistas {

constexpr int kMaximoFilas = 13000;         // límite de la rejilla y tamaño de página
constexpr int kMaximoFilasCompletas = 9990;  // con las 29 columnas

class CargaVistas : public ventana::CargaRejilla {
public:
  void Leer_Facturas(ventana::FrmSII& v, int estado, bool buscando) override;
};

// Letras S/R/T/C de los libros del régimen elegido (IVA: "RSFGVW"; IGIC e IVA foral: "CTIAKLXY").
std::string LetrasDelRegimen(int regimen);

}  // namespace vistas
