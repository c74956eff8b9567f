// Ventana principal de prueba para los almacenes y lectores: valores puestos por la prueba, dada de
// alta como la ventana abierta mientras vive.
#pragma once
#include <string>
#include <vector>

#include "common/LecturaVentana.h"

namespace prueba {

struct VentanaFija : ventana::LecturaVentana {
  int indiceLibro = 0;
  std::string textoLibro, textoComunicacion;
  int pestana = 0;
  std::string inicioPeriodo, finPeriodo;
  std::vector<std::vector<std::string>> rejilla;  // fila 0 los títulos
  std::string textoEstado;                        // último texto del panel 1

  VentanaFija() { ventana::PonerVentanaAbierta(this); }
  ~VentanaFija() override { ventana::QuitarVentanaAbierta(this); }
  VentanaFija(const VentanaFija&) = delete;
  VentanaFija& operator=(const VentanaFija&) = delete;

  int IndiceLibro() const override { return indiceLibro; }
  std::string TextoLibro() const override { return textoLibro; }
  std::string TextoComunicacion() const override { return textoComunicacion; }
  int Pestana() const override { return pestana; }
  std::string InicioPeriodo() const override { return inicioPeriodo; }
  std::string FinPeriodo() const override { return finPeriodo; }
  long Filas() const override { return static_cast<long>(rejilla.size()); }
  std::string Celda(long fila, int columna) const override {
    if (fila < 0 || fila >= Filas() || columna < 0) return "";
    const auto& f = rejilla[static_cast<size_t>(fila)];
    return static_cast<size_t>(columna) < f.size() ? f[static_cast<size_t>(columna)] : "";
  }
  void TextoEstado(const std::string& texto) override { textoEstado = texto; }
};

}  // namespace prueba
