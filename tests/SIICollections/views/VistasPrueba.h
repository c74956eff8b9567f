// Base de las pruebas de las vistas: la ventana principal con la carga de las vistas, una tabla de
// estados vacía a la que se añaden registros a medida y apuntes del libro con su ID SII.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "SIICollections/mainwindow/VentanaPrueba.h"
#include "host/LibroIva.h"
#include "views/RejillaEstados.h"

namespace prueba {

using Campos = std::map<int16_t, std::string>;

class PruebaVistas : public PruebaVentana {
protected:
  void SetUp() override {
    PruebaVentana::SetUp();
    ventana::PuertosFrmSII p = Puertos();
    p.carga = carga;
    Abrir(false, p);
    ElPrograma().RegimenSeleccionado = 1;
    // Tabla de estados de prueba: sólo lo que aquí se pone.
    hosttable::HostTable t;
    ASSERT_TRUE(t.Open(TablaEstados()));
    t.DeleteAll();
    t.Close();
  }
  void Anadir(const std::string& id, const std::string& libro, const std::string& estado, const std::string& periodo,
              Campos mas = {}) {
    hosttable::HostTable t;
    ASSERT_TRUE(t.Open(TablaEstados()));
    t.AddNew();
    mas[99] = id;
    mas[98] = libro;
    mas[95] = estado;
    mas[11] = periodo;
    if (!mas.count(92)) mas[92] = "0";
    if (!mas.count(1)) mas[1] = "Q9999999X";
    for (const auto& [n, valor] : mas) t.SetField(n, 0, valor);
    t.Update();
    t.Close();
  }
  // Carga la pestaña del libro con el periodo dado y devuelve la columna 0 de las filas.
  std::vector<std::string> Cargar(int libro, int pestana, const std::string& periodo, bool buscando = false) {
    ventana::FrmSII& v = *ventana_;
    v.Libroregistro.Elegir(libro);
    v.pestana = pestana;
    v.Toolbar1.combo[1].texto = periodo;
    carga->Leer_Facturas(v, pestana, buscando);
    return Columna(0);
  }
  std::vector<std::string> Columna(int c) {
    std::vector<std::string> col;
    for (int r = 1; r < ventana_->FX1.Rows(); ++r) col.push_back(ventana_->FX1.TextMatrix(r, c));
    return col;
  }
  // Libro de la empresa con un apunte de ese ID SII y esa letra, presentado en el periodo 05.
  void ApunteLibro(const std::string& id, const std::string& letra, const std::string& asiento = "", Campos mas = {}) {
    hosttable::HostTable l;
    ASSERT_TRUE(l.Open(libroiva::Ruta(ElPrograma().CarpetaDatos, ElPrograma().NumeroEmpresa)));
    l.AddNew();
    mas[libroiva::kIdSii] = id;
    mas[libroiva::kLetra] = letra;
    mas[libroiva::kAsiento] = asiento;
    if (!mas.count(libroiva::kPresentacion)) mas[libroiva::kPresentacion] = "05";
    for (const auto& [n, valor] : mas) l.SetField(n, 0, valor);
    l.Update();
    l.Close();
  }
  std::shared_ptr<vistas::CargaVistas> carga = std::make_shared<vistas::CargaVistas>();
};

}  // namespace prueba
