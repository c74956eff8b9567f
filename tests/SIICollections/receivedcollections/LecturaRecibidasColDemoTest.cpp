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

// Diferencias queridas entre las dos rejillas; la comparación las salta y las comprueba aparte.
enum class Aspecto { OrdenFilas, ColumnasIgicYAsiento, NumeroAnteriorAlSii };
struct Diferencia {
  Aspecto aspecto;
  const char* porque;
};
constexpr Diferencia kDiferencias[] = {
    {Aspecto::OrdenFilas,
     "las filas van en el orden de las facturas de la colección del libro (por número), no en el del "
     "recorrido del libro por fechas: se comparan por su Id (columna 30)"},
    {Aspecto::ColumnasIgicYAsiento,
     "la rejilla por colecciones tiene 36 columnas: sin la del asiento (36) ni las de AIEM e impuestos "
     "especiales de IGIC (36 a 43)"},
    {Aspecto::NumeroAnteriorAlSii,
     "una factura anterior al SII (clave 14) lleva en la columna 8 su serie y número, no el número corto; "
     "las de la demostración son todas de su año, y la diferencia se prueba en LectorRecibidasColeccionesTest"},
};
constexpr int kColumnaId = 30;
constexpr int kColumnas = 36;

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
      for (int c = 0; c < kColumnas; ++c) f.back().push_back(v.FX1.TextMatrix(r, c));
    if (colecciones) EXPECT_EQ(v.FX1.Cols(), kColumnas);
    }
    return f;
  }
  // Las dos lecturas del mes, celda a celda salvo las diferencias queridas.
  void Comparar(int mes) {
    Filas rejilla = LeerMes(mes, false);
    Filas colecciones = LeerMes(mes, true);
    for (const Diferencia& d : kDiferencias)
      if (d.aspecto == Aspecto::OrdenFilas) {
        const auto porId = [](const auto& a, const auto& b) { return a[kColumnaId] < b[kColumnaId]; };
        std::sort(rejilla.begin(), rejilla.end(), porId);
        std::sort(colecciones.begin(), colecciones.end(), porId);
      }
    ASSERT_EQ(colecciones.size(), rejilla.size());
    ASSERT_FALSE(rejilla.empty());
    for (size_t r = 0; r < rejilla.size(); ++r)
      for (int c = 0; c < kColumnas; ++c)
        EXPECT_EQ(colecciones[r][c], rejilla[r][c]) << "fila " << r + 1 << " columna " << c;
    // Cada fila lleva el ID SII que la factura tiene en el libro.
    for (const auto& fila : colecciones) EXPECT_EQ(fila[32], IdEnLibro(fila[8])) << fila[8];
  }
  // ID SII de las líneas del libro, por el de la fila (columna 30).
  std::string IdEnLibro(const std::string& numero) {
    hosttable::HostTable t;
    t.Open(libroiva::Ruta(ElPrograma().CarpetaDatos, ElPrograma().NumeroEmpresa));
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
    Comparar(mes);
    // Un registro pendiente por factura leída, y la barra lo dice.
    EXPECT_GE(recibidascol::PendientesRecibidas(), ventana_->FX1.Rows() - 1);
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
    Comparar(mes);
  }
}

}  // namespace
