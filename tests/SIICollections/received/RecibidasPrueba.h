// Base de las pruebas de la clasificación de recibidas: empresa abierta, un libro pequeño de
// IVA/IGIC con las líneas que pide la prueba, la rejilla de recibidas (37 columnas) y la línea
// que se clasifica, con un ejecutor de pasos que anota los pasos fallidos.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "SIICollections/common/PruebaPrograma.h"
#include "common/Programa.h"
#include "hosttable/HostTable.h"
#include "mainwindow/Rejilla.h"
#include "received/LineaRecibida.h"
#include "vb/VbError.h"

namespace prueba {

struct LineaRecibidaLibro {
  std::string cuenta = "40000001";  // 1
  std::string nombre = "PROVEEDOR UNO SL";  // 2
  std::string nif = "B11111111";    // 3
  std::string factura = "F-1";      // 5
  double base = 100;                // 6
  std::string tipo = "03";          // 7
  std::string asiento = "12";       // 8
  std::string letra = "S";          // 10
  std::string fecha = "10/03/2026"; // 11
  std::string orden = "7";          // 12
  double porcentaje = 21;           // 13
  double cuota = 21;                // 17
  std::string pais;                 // 20.0
  std::string fechaGrabacion;       // 20.1
  double recargoMinorista = 0;      // 20.3
  std::string idSii;                // 35
  std::string extendida;            // 36
  std::string rectificada;          // 37
};

class PruebaClavesRecibidas : public PruebaConPrograma {
protected:
  void SetUp() override {
    PruebaConPrograma::SetUp();
    AbrirEmpresa("01", "B12345678");
    Programa& p = ElPrograma();
    p.EsEmpresaIVA = true;
    p.RegimenSeleccionado = 1;
    p.EjercicioEmpresa = "2026";
    rejilla.Cols(37);
    rejilla.Rows(6);
  }
  void TearDown() override {
    libro.Close();
    libro2.Close();
    PruebaConPrograma::TearDown();
  }

  // Escribe el libro de la empresa abierta (o en la carpeta dada) con esas líneas.
  static void EscribirLibro(const std::string& ruta, const std::vector<LineaRecibidaLibro>& lineas) {
    hosttable::HostTable::Crear(ruta, hosttable::TipoTabla::Iva01);
    hosttable::HostTable t;
    t.Open(ruta);
    for (const LineaRecibidaLibro& l : lineas) {
      t.AddNew();
      t.SetField(1, 0, l.cuenta);
      t.SetField(2, 0, l.nombre);
      t.SetField(3, 0, l.nif);
      t.SetField(5, 0, l.factura);
      t.SetField(6, 0, l.base);
      t.SetField(7, 0, l.tipo);
      t.SetField(8, 0, l.asiento);
      t.SetField(10, 0, l.letra);
      t.SetField(11, 0, l.fecha);
      t.SetField(12, 0, l.orden);
      t.SetField(13, 0, l.porcentaje);
      t.SetField(17, 0, l.cuota);
      t.SetField(20, 0, l.pais);
      if (!l.fechaGrabacion.empty()) t.SetField(20, 1, l.fechaGrabacion);
      t.SetField(20, 3, l.recargoMinorista);
      t.SetField(35, 0, l.idSii);
      t.SetField(36, 0, l.extendida);
      t.SetField(37, 0, l.rectificada);
      t.Update();
    }
    t.Close();
  }

  // Libro de la empresa con esas líneas; el recorrido queda en la primera y el segundo manejador
  // con todas seleccionadas.
  void Libro(const std::vector<LineaRecibidaLibro>& lineas) {
    const std::string ruta = ElPrograma().CarpetaDatos + "iva0101.vxd";
    EscribirLibro(ruta, lineas);
    libro.Open(ruta);
    libro.MoveFirst();
    libro2.Open(ruta);
    libro2.MoveFirst();
  }
  void Libro(const LineaRecibidaLibro& linea) { Libro(std::vector<LineaRecibidaLibro>{linea}); }

  // Marca y clase del tipo impositivo de código "codigo" (dos cifras).
  static void Tipo(long indice, const std::string& marca, const std::string& clase = "") {
    ElPrograma().TablaMarcasTipo(indice) = marca;
    ElPrograma().TablaClasesTipo(indice) = clase;
  }

  // La línea que se clasifica: la actual del libro en la fila 1, con esa clave.
  recibidas::LineaRecibida Linea(const std::string& clave = "") {
    recibidas::LineaRecibida l{libro, rejilla, fila, listas, paso};
    l.libro2 = &libro2;
    l.clave = clave;
    return l;
  }

  std::string C(int col) const { return rejilla.TextMatrix(fila, col); }
  std::string Lista(int i) const { return listas.at(static_cast<size_t>(i)).Text(); }

  hosttable::HostTable libro, libro2;
  ventana::Rejilla rejilla;
  int32_t fila = 1;
  recibidas::ListasRecibidas listas;
  std::vector<int> fallos;  // pasos que fallaron
  vb::PasoAPaso paso{[this](int n) { fallos.push_back(n); }};
};

}  // namespace prueba
