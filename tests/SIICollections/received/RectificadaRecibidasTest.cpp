// Factura rectificada de las recibidas por sustitución: búsqueda por la referencia del campo 37
// en el libro del ejercicio y en el del anterior, y el aviso cuando no aparece.
#include <gtest/gtest.h>

#include "common/FicheroEmpresa.h"
#include "common/Programa.h"
#include "received/ClavesOperacionRecibidas.h"
#include "received/RectificadaRecibidas.h"
#include "vb/Texto.h"
#include "SIICollections/received/RecibidasPrueba.h"

namespace {

using namespace recibidas;
using prueba::LineaRecibidaLibro;

class Rectificada : public prueba::PruebaClavesRecibidas {
protected:
  void SetUp() override {
    PruebaClavesRecibidas::SetUp();
    Programa& p = ElPrograma();
    // Empresa 01 con su ejercicio anterior 00, que tiene la factura F-0.
    FicheroEmpresa actual;
    actual.Numero("01");
    actual.Entrada("Empresa Anterior", "EMP00");
    actual.Escribir(p.CarpetaDatos + "EMP01.VXT");
    FicheroEmpresa anterior;
    anterior.Numero("00");
    anterior.Escribir(p.CarpetaDatos + "EMP00.VXT");
    p.RutaEmpresaActiva = p.CarpetaDatos + "EMP01.VXT";
    LineaRecibidaLibro f0 = Original("F-0", 21, 80);
    f0.fecha = "20/12/2025";
    EscribirLibro(p.CarpetaDatos + "iva0100.vxd", {f0});
  }
  static LineaRecibidaLibro Original(const std::string& numero, double porcentaje, double base) {
    LineaRecibidaLibro l;
    l.factura = numero;
    l.porcentaje = porcentaje;
    l.base = base;
    l.cuota = base * porcentaje / 100;
    l.fecha = "10/01/2026";
    return l;
  }
  // El libro con la rectificativa (primera línea) y la factura F-1 a dos tipos.
  void LibroCon(const std::string& referencia, double porcentaje = 21) {
    LineaRecibidaLibro r;
    r.factura = "R-1";
    r.rectificada = referencia;
    r.porcentaje = porcentaje;
    Libro({r, Original("F-1", 21, 100), Original("F-1", 10, 50)});
  }
  std::string Aviso(const std::string& referencia) const {
    return "40000001\tPROVEEDOR UNO SL\t10/03/26\t7\t12\tAVISO: NO SE HA ENCONTRADO LA FACTURA RECTIFICATIVA: " +
           referencia + " NO SE PUEDE CONTRASTAR LA BASE Y CUOTA RECTIFICADA\r\n";
  }
};

TEST_F(Rectificada, LineaDeLaRectificadaConElTipoDeLaRectificativa) {
  LibroCon("F-1");
  EXPECT_EQ(FechaFacturaRectificada(libro), "10/01/26|100|21|");
  EXPECT_EQ(CampoLibro(libro, 5), "R-1") << "la tabla no se mueve";
  // Con más partes tras el carácter 11 sólo cuenta el número, sin blancos.
  libro.Close();
  libro2.Close();
  std::filesystem::remove(ElPrograma().CarpetaDatos + "iva0101.vxd");
  LibroCon(" F-1 " + vb::Chr(11) + "2026-01-10", 10);
  EXPECT_EQ(FechaFacturaRectificada(libro), "10/01/26|50|5|");
}

TEST_F(Rectificada, EnElEjercicioAnterior) {
  LibroCon("F-0");
  EXPECT_EQ(FechaFacturaRectificada(libro), "20/12/25|80|16,8|");
}

TEST_F(Rectificada, AvisoEnMayusculasCuandoNoAparece) {
  struct Caso {
    std::string referencia;
    double porcentaje;
    std::string aviso;
  };
  const Caso casos[] = {
      {"F-1", 4, Aviso("F-1")},          // ninguna línea con el tipo de la rectificativa
      {"f-9 bis", 21, Aviso("F-9 BIS")},  // no existe; la referencia va en mayúsculas
      {"", 21, Aviso("")},                // sin referencia: los dos textos con dos blancos
      {"F-1", 21, ""},
  };
  for (const Caso& c : casos) {
    libro.Close();
    libro2.Close();
    std::filesystem::remove(ElPrograma().CarpetaDatos + "iva0101.vxd");
    LibroCon(c.referencia, c.porcentaje);
    listas[kAvisos].Clear();
    LineaRecibida l = Linea("S1");
    ClasificarClaveOperacion(l);
    EXPECT_EQ(Lista(kAvisos), c.aviso) << c.referencia;
    // El caso conserva su tipo aunque falte la rectificada.
    EXPECT_EQ(C(12), "R1");
    EXPECT_EQ(C(13), "S");
    EXPECT_EQ(Lista(kGraves) + Lista(kErrores), "");
  }
}

}  // namespace
