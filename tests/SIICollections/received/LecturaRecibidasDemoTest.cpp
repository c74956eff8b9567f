// La carga del libro de recibidas en la ventana sobre la instalación de demostración: las dos
// empresas (IVA e IGIC), sus recibidas especiales de noviembre y las incidencias a propósito.
#include <gtest/gtest.h>

#include <algorithm>

#include "SIICollections/mainwindow/VentanaPrueba.h"
#include "RecibidasDemo.h"
#include "views/CargaLibro.h"

namespace {

class LecturaRecibidasDemo : public prueba::PruebaVentana {
protected:
  void SetUp() override {
    PruebaVentana::SetUp();
    reloj->Poner(vb::Fecha::Desde(prueba::kAnioDemo, 12, 10, 12, 0, 0));  // noviembre aún abierto
  }
  // Orden 19 (leer el libro) sobre el libro de recibidas y el mes dado.
  void LeerMes(int mes) {
    ventana::FrmSII& v = *ventana_;
    v.Libroregistro.Elegir(1);
    const std::string m = (mes < 10 ? "0" : "") + std::to_string(mes);
    v.Text1 = {"01/" + m + "/26", std::to_string(vb::Fecha::DiasDelMes(prueba::kAnioDemo, mes)) + "/" + m + "/26"};
    vistas::Leer_Datos_Libro(v);
  }
  int Fila(const std::string& numero) {
    const ventana::Rejilla& g = ventana_->FX1;
    for (int r = 1; r < g.Rows(); ++r)
      if (g.TextMatrix(r, 8) == numero) return r;
    return -1;
  }
  std::string C(int fila, int col) { return ventana_->FX1.TextMatrix(fila, col); }
};

TEST_F(LecturaRecibidasDemo, EmpresaDeIvaNoviembre) {
  Abrir(false);
  LeerMes(demo::kMesRecibidasEspeciales);
  ASSERT_GT(ventana_->FX1.Rows(), 3);
  EXPECT_EQ(ventana_->FX1.Cols(), 37);
  const int dua = Fila("DUA26ES0001");
  ASSERT_GT(dua, 0);
  EXPECT_EQ(C(dua, 1), demo_.nifIva);
  EXPECT_EQ(C(dua, 5), "4.200,00");
  EXPECT_EQ(C(dua, 6), "882,00");
  // El justificante de compensación REAGYP (clave ER) va como F6 sin cuota: base y compensación.
  const int reagyp = Fila("AG/0001");
  ASSERT_GT(reagyp, 0);
  EXPECT_EQ(C(reagyp, 12), "F6");
  EXPECT_EQ(C(reagyp, 14), "02");
  EXPECT_EQ(C(reagyp, 6), "0,00");
  EXPECT_EQ(C(reagyp, 7), "952,00");
  // Las tres con incidencias no llegan a la rejilla y el informe en pantalla las cuenta.
  EXPECT_EQ(Fila("FÑ/0001"), -1);
  EXPECT_EQ(Fila("HG/0001"), -1);
  EXPECT_EQ(Fila("SN/0001"), -1);
  ASSERT_FALSE(ui->listados.empty());
  std::string informe;
  for (const auto& fila : ui->listados.back().filas)
    for (const std::string& celda : fila) informe += celda + "\n";
  for (const char* m : {"NÚMERO DE FACTURA CON CARACTERES NO VÁLIDOS", "NOMBRE CON CARACTERES NO VÁLIDOS",
                        "REGISTRO SIN NIF"})
    EXPECT_NE(informe.find(m), std::string::npos) << m;
  // Cada fila con su mes, su asiento y el nombre del proveedor una vez (la tabla global lleva la
  // razón social en sus dos partes).
  for (int r = 1; r < ventana_->FX1.Rows(); ++r) {
    EXPECT_EQ(C(r, 11), "11") << r;
    EXPECT_FALSE(C(r, 36).empty()) << r;
    const std::string nombre = C(r, 3);
    const size_t mitad = nombre.size() / 2;
    EXPECT_FALSE(nombre.size() % 2 == 1 && nombre[mitad] == ' ' && nombre.substr(0, mitad) == nombre.substr(mitad + 1))
        << nombre;
  }
}

TEST_F(LecturaRecibidasDemo, ElProveedorNoIdentificadoEnOctubre) {
  Abrir(false);
  LeerMes(demo::kMesProveedorNoIdentificado);
  const int f = Fila("SC/0001");
  ASSERT_GT(f, 0);
  EXPECT_EQ(C(f, 1), demo::kNifProveedorNoIdentificado);
  EXPECT_EQ(C(f, 15), "02");
  EXPECT_GT(Fila("SC/0002"), 0);
}

TEST_F(LecturaRecibidasDemo, EmpresaDeIgicConAiem) {
  Abrir(true);
  ElPrograma().RegimenSeleccionado = 2;
  LeerMes(demo::kMesRecibidasEspeciales);
  EXPECT_EQ(ventana_->FX1.Cols(), 44);
  const int aiem = Fila("AI/0001");
  ASSERT_GT(aiem, 0);
  EXPECT_EQ(C(aiem, 38), "60,00");
  EXPECT_EQ(C(aiem, 5), "1.200,00");
  EXPECT_EQ(C(aiem, 6), "84,00");
  EXPECT_EQ(C(aiem, 7), "1.344,00");  // base + cuota + AIEM
  EXPECT_EQ(C(aiem, 17), "S1");
  EXPECT_FALSE(C(aiem, 43).empty());
  EXPECT_EQ(C(aiem, 36), "");
}

}  // namespace
