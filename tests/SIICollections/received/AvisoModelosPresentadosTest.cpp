// Aviso de recibidas en un mes ya liquidado en el módulo fiscal (tabla global Model00): una vez por
// mes y lectura, un aviso por declaración liquidada de la empresa, el año y el mes.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/Programa.h"
#include "received/AvisoModelosPresentados.h"
#include "SIICollections/received/RecibidasPrueba.h"

namespace {

using namespace recibidas;
using prueba::LineaRecibidaLibro;

struct Modelo {
  const char* nif;
  const char* modelo;
  const char* ejercicio;
  const char* periodo;
  const char* estado;
};

class AvisoModelos : public prueba::PruebaClavesRecibidas {
protected:
  void SetUp() override {
    PruebaClavesRecibidas::SetUp();
    carpeta = CrearDatosGlobales();
    ElPrograma().CarpetaDatosGlobales = carpeta;
    LineaRecibidaLibro l;
    l.fechaGrabacion = "05/04/2026";
    l.fecha = "28/03/2025";  // la de factura: el año de IGIC
    Libro(l);
  }
  void Modelos(std::initializer_list<Modelo> modelos) {
    hosttable::HostTable t;
    t.Open(carpeta + "Model00.vxd");
    for (const Modelo& m : modelos) {
      t.AddNew();
      t.SetField(1, 0, std::string("MODELO"));
      t.SetField(2, 0, std::string(m.nif));
      t.SetField(3, 0, std::string(m.modelo));
      t.SetField(4, 0, std::string(m.ejercicio));
      t.SetField(5, 0, std::string(m.periodo));
      t.SetField(9, 0, std::string(m.estado));
      t.Update();
    }
    t.Close();
    ElPrograma().FicheroModelos.Open(carpeta + "Model00.vxd");
  }
  int Avisos() const {
    int n = 0;
    for (size_t p = Lista(kAvisos).find("AVISO:"); p != std::string::npos;
         p = Lista(kAvisos).find("AVISO:", p + 1))
      ++n;
    return n;
  }
  void Mes(const std::string& mes) {
    rejilla.TextMatrix(fila, 0, mes);
    LineaRecibida l = Linea();
    AvisoModelosPresentados(l, vistos);
  }
  std::string carpeta, vistos;
};

TEST_F(AvisoModelos, UnAvisoPorDeclaracionLiquidadaYMes) {
  Modelos({{"B12345678", "MODELO303 T1", "2026", "04", "3"},
           {"B12345678", "MODELO303", "2026", "04", "3"},
           {"B12345678", "MODELO303", "2026", "05", "1"},   // presentada sin liquidar
           {"B99999999", "MODELO303", "2026", "06", "3"},   // otra empresa
           {"B12345678", "MODELO417", "2026", "07", "3"},   // de IGIC
           {"B12345678", "MODELO303", "2025", "08", "3"}}); // otro año
  Mes("04");
  EXPECT_EQ(Lista(kAvisos),
            "40000001\tPROVEEDOR UNO SL\t28/03/25\t7\t12\tAVISO: LAS FACTURAS ESTÁN EN UN PERIODO 04 YA LIQUIDADO EN "
            "MÓDULO FISCAL, SI LAS PRESENTAN, DEBERÁ REALIZAR LIQUIDACIÓN COMPLEMENTARIA\r\n"
            "40000001\tPROVEEDOR UNO SL\t28/03/25\t7\t12\tAVISO: LAS FACTURAS ESTÁN EN UN PERIODO 04 YA LIQUIDADO EN "
            "MÓDULO FISCAL, SI LAS PRESENTAN, DEBERÁ REALIZAR LIQUIDACIÓN COMPLEMENTARIA\r\n");
  Mes("04");  // segunda factura del mes: ya visto
  EXPECT_EQ(Avisos(), 2);
  for (const char* mes : {"05", "06", "07", "08", ""}) Mes(mes);
  EXPECT_EQ(Avisos(), 2);
  EXPECT_EQ(vistos, "|04|05|06|07|08");
}

TEST_F(AvisoModelos, IgicPorElAnioDeLaFacturaYSinFechaDeGrabacion) {
  Modelos({{"B12345678", "MODELO417", "2025", "04", "3"}, {"B12345678", "MODELO303", "2026", "04", "3"}});
  ElPrograma().EsEmpresaIVA = false;
  Mes("04");
  EXPECT_EQ(Avisos(), 1);
  EXPECT_NE(Lista(kAvisos).find("PERIODO 04 YA"), std::string::npos);
  // IVA con una línea sin fecha de grabación: el año es "20" y nada casa.
  libro.Close();
  libro2.Close();
  std::filesystem::remove(ElPrograma().CarpetaDatos + "iva0101.vxd");
  Libro(LineaRecibidaLibro{});
  ElPrograma().EsEmpresaIVA = true;
  vistos.clear();
  listas[kAvisos].Clear();
  Mes("04");
  EXPECT_EQ(Avisos(), 0);
}

TEST_F(AvisoModelos, SinDatosGlobalesNoHayModelos) {
  ElPrograma().CarpetaDatosGlobales.clear();
  Mes("04");
  EXPECT_TRUE(fallos.empty());
  EXPECT_EQ(Avisos(), 0);
  EXPECT_EQ(vistos, "|04");
}

}  // namespace
