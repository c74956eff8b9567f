// Lectura de un año entero del libro de la empresa de demostración (abierta con la apertura real)
// y de un periodo que empieza en el ejercicio anterior, comparada con los totales que se sacan
// aparte de las facturas con que la demostración escribió los libros.
#include <gtest/gtest.h>

#include <algorithm>

#include "Aleatorio.h"
#include "CasosDemo.h"
#include "Contrapartes.h"
#include "FacturasDemo.h"
#include "InstalacionDemo.h"
#include "SIICollections/common/PruebaPrograma.h"
#include "TiposDemo.h"
#include "common/ConfiguracionTipos.h"
#include "common/Programa.h"
#include "host/AperturaEmpresa.h"
#include "host/InstanciaUnica.h"
#include "host/LectorLibroIva.h"

namespace {

constexpr uint64_t kSemilla = 777;
constexpr int kFacturasMes = 6;
constexpr int kAnio = 2026;

struct Totales {
  long facturas = 0, lineas = 0;
  double base = 0, cuota = 0;
};

// Lo que deben dar las emitidas de IVA (letras R y F) de un libro con fecha contable en [desde, hasta].
void Sumar(const demo::LibroDemo& libro, vb::Fecha desde, vb::Fecha hasta, Totales& t) {
  for (const demo::FacturaDemo& f : libro.facturas) {
    if (!f.emitida || (f.letra != 'R' && f.letra != 'F')) continue;
    // El envío para trabajos (serie "E") lleva el tipo propio del libro de operaciones
    // intracomunitarias, que emitidas no lee.
    if (f.serie == "E") continue;
    if (f.fechaContable < desde || f.fechaContable > hasta) continue;
    const double signo = f.letra == 'F' ? -1 : 1;
    ++t.facturas;
    for (const auto& l : f.lineas) {
      ++t.lineas;
      t.base += signo * l.base;
      t.cuota += signo * l.cuota;
    }
  }
}

Totales Leidos() {
  Totales t;
  for (const auto& v : *ElPrograma().ColeccionLibroIVA) {
    const COLIVAIGIC& f = FacturaLibro(v);
    ++t.facturas;
    f.ParaCadaLinea([&](const DETIVAIGIC& l) {
      ++t.lineas;
      t.base += l.IVABASE;
      t.cuota += l.IVACUOTAIVAIGIC;
      EXPECT_EQ(l.IVAIDSII, f.IDSII);
    });
  }
  return t;
}

class LecturaLibroDemo : public prueba::PruebaConPrograma {
protected:
  void SetUp() override {
    PruebaConPrograma::SetUp();
    demo::OpcionesDemo o;
    o.home = Home().Ruta();
    o.anio = kAnio;
    o.semilla = kSemilla;
    o.facturasMes = kFacturasMes;
    o.forzar = true;
    demo::CrearInstalacion(o);
    UtilidadesHost().SaveSetting("TIPOS340", "1", "", "VMMF");
    ASSERT_EQ(LecturaInicialVelmorix(tipos_), ResultadoApertura::Abierta);
    ElPrograma().RegimenSeleccionado = 1;
    // Las facturas de la demostración, hechas otra vez aparte con su misma semilla.
    demo::Aleatorio a(kSemilla);
    const auto contrapartes = demo::CrearContrapartes(a, false);
    demo::PerfilEmpresa perfil{false, kAnio, demo::TiposIva(), demo::CodigosIva()};
    demo::PerfilEmpresa perfilAnterior = perfil;
    perfilAnterior.anio = kAnio - 1;
    anterior_ = demo::GenerarLibro(kSemilla + 1, contrapartes, perfilAnterior, std::max(1, kFacturasMes / 2), 0, nullptr);
    actual_ = demo::GenerarLibro(kSemilla + 2, contrapartes, perfil, kFacturasMes, 0, &anterior_);
    demo::AnadirCasosDemo(actual_, contrapartes, perfil);
  }
  void TearDown() override {
    SoltarInstanciaUnica();
    PruebaConPrograma::TearDown();
  }
  ConfiguracionTipos tipos_;
  IncidenciasLibro inc_;
  demo::LibroDemo anterior_, actual_;
};

TEST_F(LecturaLibroDemo, UnAnoEnteroDaLosTotalesDeLasFacturas) {
  ValoresLectorLibro v("01/01/26", "31/12/26", 1, &tipos_);
  LeerLibroPeriodo("EMITIDAS", "RF", inc_, v);
  Totales esperado;
  Sumar(actual_, vb::Fecha::Desde(kAnio, 1, 1), vb::Fecha::Desde(kAnio, 12, 31), esperado);
  ASSERT_GT(esperado.facturas, 50);
  const Totales leido = Leidos();
  EXPECT_EQ(leido.facturas, esperado.facturas);
  EXPECT_EQ(leido.lineas, esperado.lineas);
  EXPECT_NEAR(leido.base, esperado.base, 0.005);
  EXPECT_NEAR(leido.cuota, esperado.cuota, 0.005);
  for (const auto& i : inc_) EXPECT_EQ(i.Text(), "");
  EXPECT_EQ(ElPrograma().RegistroEjecucion.Text(), "");
}

TEST_F(LecturaLibroDemo, UnPeriodoQueEmpiezaEnElEjercicioAnteriorLeeLosDosLibros) {
  ValoresLectorLibro v("01/11/25", "28/02/26", 1, &tipos_);
  LeerLibroPeriodo("EMITIDAS", "RF", inc_, v);
  Totales esperado;
  Sumar(anterior_, vb::Fecha::Desde(kAnio - 1, 11, 1), vb::Fecha::Desde(kAnio, 2, 28), esperado);
  const long delAnterior = esperado.facturas;
  Sumar(actual_, vb::Fecha::Desde(kAnio - 1, 11, 1), vb::Fecha::Desde(kAnio, 2, 28), esperado);
  ASSERT_GT(delAnterior, 0);
  ASSERT_GT(esperado.facturas, delAnterior);
  const Totales leido = Leidos();
  EXPECT_EQ(leido.facturas, esperado.facturas);
  EXPECT_EQ(leido.lineas, esperado.lineas);
  EXPECT_NEAR(leido.base, esperado.base, 0.005);
  // Las del anterior van primero.
  EXPECT_NE(FacturaLibro(ElPrograma().ColeccionLibroIVA->Item(1)).IMPUESTONUMSERIEFACTURAEMISOR.find("2025-"),
            std::string::npos);
}

}  // namespace
