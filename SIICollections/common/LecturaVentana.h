// Lo que los almacenes de respuestas, el envío y sus lectores leen de la ventana principal: el
// libro, la comunicación, la pestaña, el periodo, la rejilla y las listas de tipos de la
// configuración tal como están en el momento en que los leen, y el texto que dejan en la barra de
// estado. Es un puerto que la ventana (mainwindow/FrmSII) implementa y da de alta una vez, al
// crearse; está aquí, debajo de los almacenes, para que éstos no dependan de la ventana. Sin
// ventana (herramientas, pruebas de los almacenes) responde una ventana vacía.
#pragma once
#include <string>

struct ConfiguracionTipos;

namespace ventana {

class LecturaVentana {
public:
  virtual ~LecturaVentana() = default;
  virtual int IndiceLibro() const = 0;                // Libroregistro.ListIndex
  virtual std::string TextoLibro() const = 0;         // Libroregistro.Text, tal como lo muestra la lista
  virtual std::string TextoComunicacion() const = 0;  // cbcomunicacion.Text ("A0 Alta de facturas/registros")
  virtual int Pestana() const = 0;                    // SSTab1.Tab (0 "Pendientes")
  virtual std::string InicioPeriodo() const = 0;      // Text1(0): primera fecha del periodo
  virtual std::string FinPeriodo() const = 0;         // Text1(1)
  virtual long Filas() const = 0;                     // FX1.Rows, la fila 0 de títulos incluida
  // Texto de una celda de FX1; "" fuera de la rejilla.
  virtual std::string Celda(long fila, int columna) const = 0;
  virtual void TextoEstado(const std::string& texto) = 0;  // panel 1 de StatusBar1
  // Listas de tipos de la ventana de configuración (la de excluidos la leen los lectores del
  // libro); nullptr sin ventana.
  virtual const ConfiguracionTipos* TiposConfiguracion() const { return nullptr; }
};

// La ventana abierta (o la vacía cuando no hay ninguna).
LecturaVentana& VentanaAbierta();
// Da de alta la ventana; nullptr la da de baja. Quien se da de alta se da de baja al morir.
void PonerVentanaAbierta(LecturaVentana* ventana);
// Da de baja la ventana sólo si es la que está de alta.
void QuitarVentanaAbierta(const LecturaVentana* ventana);

}  // namespace ventana
