// Los dos lectores del libro de recibidas sobre la demostración: para cada mes, la rejilla del
// lector por colecciones es la del lector por rejilla, celda a celda, salvo las diferencias
// queridas de la tabla.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "RecibidasDemo.h"
#include "SIICollections/mainwindow/VentanaPrueba.h"
#include "common/Programa.h"
#include "host/LibroIva.h"
#include "hosttable/HostTable.h"
#include "hostutilities/HostUtilities.h"
#include "receivedcollections/RegistrosRecibidas.h"
#include "vb/Texto.h"
#include "views/CargaLibro.h"

namespace {

using Filas = std::vector<std::vector<std::string>>;

// Diferencias queridas entre las dos rejillas, por columna.
struct Diferencia {
  int columna;
  const char* porque;
};
constexpr Diferencia kDiferencias[] = {
    // El lector del libro da a cada factura un ID SII nuevo en cada lectura y lo escribe en
    // todas sus líneas; el de rejilla sólo da uno a las líneas que no lo tienen.
    {32, "idcontrol: el ID SII nuevo de la lectura del libro"},
};
// Además, el orden de las filas: el de las facturas en la colección del libro (por número), no
// el del recorrido del libro por fechas. Las filas se comparan por su Id (columna 30).
constexpr int kColumnaId = 30;

bool Querida(int col) {
  for (const Diferencia& d : kDiferencias)
    if (d.columna == col) return true;
  return false;
}

class LecturaRecibidasColDemo : public prueba::PruebaVentana {
protected:
  void SetUp() override {
    PruebaVentana::SetUp();
    reloj->Poner(vb::Fecha::Desde(prueba::kAnioDemo, 12, 31, 12, 0, 0));
  }
  // Lee el mes con uno u otro lector y devuelve las filas (columnas 0 a 35).
  Filas LeerMes(int mes, bool colecciones) {
    UtilidadesHost().SaveSetting("Zuvek", colecciones ? "1" : "0", "Desarrollo", "SII");
    ventana::FrmSII& v = *ventana_;
    v.Libroregistro.Elegir(1);
    const std::string m = (mes < 10 ? "0" : "") + std::to_string(mes);
    v.Text1 = {"01/" + m + "/26", std::to_string(vb::Fecha::DiasDelMes(prueba::kAnioDemo, mes)) + "/" + m + "/26"};
    vistas::Leer_Datos_Libro(v);
    Filas f;
    for (int r = 1; r < v.FX1.Rows(); ++r) {
      f.emplace_back();
      for (int c = 0; c < 36; ++c) f.back().push_back(v.FX1.TextMatrix(r, c));
    }
    return f;
  }
  // ID SII de las líneas del libro, por el de la fila (columna 30).
  std::string IdEnLibro(const std::string& numero) {
    hosttable::HostTable t;
    t.Open(Home().Unir("datos/iva0101.vxd"));
    t.SetFilter(hosttable::Filtro::Campo(libroiva::kFactura).Igual(numero));
    t.MoveFirst();
    return t.Eof() ? std::string() : vb::Trim(t.Field(libroiva::kIdSii).ComoTexto());
  }
};

TEST_F(LecturaRecibidasColDemo, CadaMesLaMismaRejillaQueElLectorPorRejilla) {
  Abrir(false);
  ElPrograma().ModoAutomatico = true;  // las incidencias, al registro de la ejecución
  for (int mes = 1; mes <= 12; ++mes) {
    SCOPED_TRACE("mes " + std::to_string(mes));
    Filas rejilla = LeerMes(mes, false);
    Filas colecciones = LeerMes(mes, true);
    const auto porId = [](const auto& a, const auto& b) { return a[kColumnaId] < b[kColumnaId]; };
    std::sort(rejilla.begin(), rejilla.end(), porId);
    std::sort(colecciones.begin(), colecciones.end(), porId);
    ASSERT_EQ(colecciones.size(), rejilla.size());
    ASSERT_FALSE(rejilla.empty());
    for (size_t r = 0; r < rejilla.size(); ++r)
      for (int c = 0; c < 36; ++c) {
        if (Querida(c)) continue;
        EXPECT_EQ(colecciones[r][c], rejilla[r][c]) << "fila " << r + 1 << " columna " << c;
      }
    // La diferencia querida: cada fila lleva el ID que el libro tiene ahora.
    for (size_t r = 0; r < colecciones.size(); ++r) {
      EXPECT_FALSE(colecciones[r][32].empty());
      EXPECT_EQ(colecciones[r][32], IdEnLibro(colecciones[r][8])) << colecciones[r][8];
    }
    // Un registro pendiente por factura leída, y la barra lo dice.
    EXPECT_GE(recibidascol::PendientesRecibidas(), static_cast<long>(colecciones.size()));
    EXPECT_EQ(ventana_->panel[0], std::to_string(recibidascol::PendientesRecibidas()) + " Documentos Pendientes de Enviar");
  }
}

TEST_F(LecturaRecibidasColDemo, EmpresaDeIgic) {
  Abrir(true);
  ElPrograma().RegimenSeleccionado = 2;
  ElPrograma().ModoAutomatico = true;
  ElPrograma().MaximoEmitidas = "9999";  // la apertura de prueba de la de IGIC no lee sus ajustes
  for (int mes : {1, demo::kMesRecibidasEspeciales}) {
    SCOPED_TRACE("mes " + std::to_string(mes));
    Filas rejilla = LeerMes(mes, false);
    Filas colecciones = LeerMes(mes, true);
    const auto porId = [](const auto& a, const auto& b) { return a[kColumnaId] < b[kColumnaId]; };
    std::sort(rejilla.begin(), rejilla.end(), porId);
    std::sort(colecciones.begin(), colecciones.end(), porId);
    ASSERT_EQ(colecciones.size(), rejilla.size());
    for (size_t r = 0; r < rejilla.size(); ++r)
      for (int c = 0; c < 36; ++c) {
        if (Querida(c)) continue;
        EXPECT_EQ(colecciones[r][c], rejilla[r][c]) << "fila " << r + 1 << " columna " << c;
      }
  }
}

}  // namespace
