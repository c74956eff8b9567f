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
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "views/CargaLibro.h"

namespace {

using Filas = std::vector<std::vector<std::string>>;

// Diferencias queridas entre las dos lecturas; la comparación las salta y las comprueba aparte.
enum class Aspecto { OrdenFilas, ColumnasIgicYAsiento, IgicFechaFutura };
struct Diferencia {
  Aspecto aspecto;
  const char* porque;
};
constexpr Diferencia kDiferencias[] = {
    {Aspecto::OrdenFilas,
     "las filas van en el orden de las facturas de la colección del libro (por número), no en el del "
     "recorrido del libro por fechas: se comparan por su Id (columna 30); las incidencias, ordenadas"},
    {Aspecto::ColumnasIgicYAsiento,
     "la rejilla por colecciones no lleva el asiento: en IVA tiene 36 columnas (sin la 36); en IGIC, 44, con "
     "las del AIEM y el impuesto especial (38 a 42) iguales a las del otro lector y la del asiento (43) vacía"},
    {Aspecto::IgicFechaFutura,
     "en IGIC la factura de fecha futura no se lleva por colecciones: en su lugar, su incidencia grave"},
};
constexpr int kColumnaId = 30;
// Columnas que se comparan: las de la rejilla por colecciones salvo la del asiento.
int Columnas(bool igic) { return igic ? 43 : 36; }
const char* const kFutura =
    "ERROR GRAVE: REGISTRO CON FECHA EMISIÓN SUPERIOR A LA FECHA ACTUAL, AEAT DENEGARÁ LA FACTURA";

struct Lectura {
  Filas filas;
  std::vector<std::string> incidencias;  // filas del informe, ordenadas
};

class LecturaRecibidasColDemo : public prueba::PruebaVentana {
protected:
  // A mitad de mes: el mes de presentación de cada fila depende del día de hoy, y las facturas
  // de diciembre posteriores son futuras.
  static vb::Fecha Hoy() { return vb::Fecha::Desde(prueba::kAnioDemo, 12, 15, 12, 0, 0); }
  void SetUp() override {
    PruebaVentana::SetUp();
    reloj->Poner(Hoy());
  }
  // Lee el mes con uno u otro lector: las filas (columnas 0 a 35) y el informe de incidencias.
  Lectura LeerMes(int mes, bool colecciones, bool igic) {
    UtilidadesHost().SaveSetting("Zuvek", colecciones ? "1" : "0", "Desarrollo", "SII");
    ventana::FrmSII& v = *ventana_;
    v.Libroregistro.Elegir(1);
    const std::string m = (mes < 10 ? "0" : "") + std::to_string(mes);
    v.Text1 = {"01/" + m + "/26", std::to_string(vb::Fecha::DiasDelMes(prueba::kAnioDemo, mes)) + "/" + m + "/26"};
    const size_t listados = ui->listados.size();
    vistas::Leer_Datos_Libro(v);
    Lectura l;
    for (int r = 1; r < v.FX1.Rows(); ++r) {
      l.filas.emplace_back();
      for (int c = 0; c < Columnas(igic); ++c) l.filas.back().push_back(v.FX1.TextMatrix(r, c));
      if (colecciones && igic) EXPECT_EQ(v.FX1.TextMatrix(r, 43), "") << r;
    }
    if (colecciones) EXPECT_EQ(v.FX1.Cols(), igic ? 44 : 36);
    EXPECT_LE(ui->listados.size(), listados + 1);
    if (ui->listados.size() > listados)
      for (const auto& fila : ui->listados.back().filas) {
        std::string texto;
        for (const std::string& celda : fila) texto += celda + "\t";
        l.incidencias.push_back(texto);
      }
    std::sort(l.incidencias.begin(), l.incidencias.end());
    return l;
  }
  static bool Futura(const std::vector<std::string>& fila) {
    const auto f = vb::TextoAFecha(fila[4]);
    return f && *f > Hoy();
  }
  // Las dos lecturas del mes, celda a celda e incidencia a incidencia, salvo las diferencias
  // queridas.
  void Comparar(int mes, bool igic) {
    Lectura rejilla = LeerMes(mes, false, igic);
    Lectura colecciones = LeerMes(mes, true, igic);
    for (const Diferencia& d : kDiferencias) {
      if (d.aspecto == Aspecto::OrdenFilas) {
        const auto porId = [](const auto& a, const auto& b) { return a[kColumnaId] < b[kColumnaId]; };
        std::sort(rejilla.filas.begin(), rejilla.filas.end(), porId);
        std::sort(colecciones.filas.begin(), colecciones.filas.end(), porId);
      }
      if (d.aspecto == Aspecto::IgicFechaFutura && igic) {
        const auto futuras = std::count_if(rejilla.filas.begin(), rejilla.filas.end(), Futura);
        std::erase_if(rejilla.filas, Futura);
        const auto n = std::erase_if(colecciones.incidencias,
                                     [](const std::string& i) { return i.find(kFutura) != std::string::npos; });
        EXPECT_EQ(static_cast<long>(n), static_cast<long>(futuras));
      }
    }
    EXPECT_EQ(colecciones.incidencias, rejilla.incidencias);
    ASSERT_EQ(colecciones.filas.size(), rejilla.filas.size());
    filas += rejilla.filas.size();
    for (size_t r = 0; r < rejilla.filas.size(); ++r)
      for (int c = 0; c < Columnas(igic); ++c)
        EXPECT_EQ(colecciones.filas[r][c], rejilla.filas[r][c]) << "fila " << r + 1 << " columna " << c;
    // Cada fila lleva el ID SII que la factura tiene en el libro.
    for (const auto& fila : colecciones.filas) EXPECT_EQ(fila[32], IdEnLibro(fila[8])) << fila[8];
    // El mes de presentación depende del día de hoy: antes de noviembre pasa a noviembre.
    if (mes < 11)
      for (const auto& fila : colecciones.filas) EXPECT_EQ(fila[11], "11") << fila[8];
  }
  // El fichero de la empresa abierta (la búsqueda de rectificadas lo lee).
  void AbrirDemo(bool igic) {
    Abrir(igic);
    ElPrograma().RutaEmpresaActiva = ElPrograma().CarpetaDatos + (igic ? "DEMO03.VXT" : "DEMO01.VXT");
  }
  size_t filas = 0;  // filas comparadas
  // ID SII de las líneas del libro de la factura del número de la fila (columna 8: el número, o el
  // extendido cuando pasa de 16 caracteres).
  std::string IdEnLibro(const std::string& numero) {
    hosttable::HostTable t;
    t.Open(libroiva::Ruta(ElPrograma().CarpetaDatos, ElPrograma().NumeroEmpresa));
    t.SetFilter(hosttable::Filtro::Campo(libroiva::kFactura).Igual(numero));
    t.MoveFirst();
    if (t.Eof()) {
      t.SetFilter(hosttable::Filtro::Campo(libroiva::kFacturaExtendida).Igual(numero));
      t.MoveFirst();
    }
    return t.Eof() ? std::string() : vb::Trim(t.Field(libroiva::kIdSii).ComoTexto());
  }
};

TEST_F(LecturaRecibidasColDemo, CadaMesLaMismaRejillaQueElLectorPorRejilla) {
  AbrirDemo(false);
  for (int mes = 1; mes <= 12; ++mes) {
    SCOPED_TRACE("mes " + std::to_string(mes));
    Comparar(mes, false);
    // Un registro pendiente por factura leída, y la barra lo dice.
    EXPECT_GE(recibidascol::PendientesRecibidas(), ventana_->FX1.Rows() - 1);
    EXPECT_EQ(ventana_->panel[0], std::to_string(recibidascol::PendientesRecibidas()) + " Documentos Pendientes de Enviar");
  }
  EXPECT_GT(filas, 0u);
}

TEST_F(LecturaRecibidasColDemo, EmpresaDeIgic) {
  AbrirDemo(true);
  ElPrograma().RegimenSeleccionado = 2;
  ElPrograma().MaximoEmitidas = "9999";  // la apertura de prueba de la de IGIC no lee sus ajustes
  for (int mes = 1; mes <= 12; ++mes) {
    SCOPED_TRACE("mes " + std::to_string(mes));
    Comparar(mes, true);
  }
  EXPECT_GT(filas, 0u);
}

}  // namespace
