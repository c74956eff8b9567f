// Asientos de dos lados: periodo de la línea presentada para las demás, copia del registro de
// estado para el otro libro con la palabra guardada, y sólo las últimas copias del libro.
#include "views/AsientosDobles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "VistasPrueba.h"

namespace {

class AsientosDoblesTest : public prueba::PruebaVistas {
protected:
  void Linea(const std::string& asiento, const std::string& tipo, const std::string& id, const std::string& periodo) {
    ApunteLibro(id, "R", asiento, {{libroiva::kTipoImpuesto, tipo}, {libroiva::kPresentacion, periodo}});
  }
  std::vector<std::string> Periodos(const std::string& asiento) {
    hosttable::HostTable l;
    std::vector<std::string> v;
    EXPECT_TRUE(l.Open(libroiva::Ruta(ElPrograma().CarpetaDatos, ElPrograma().NumeroEmpresa)));
    l.SetFilter(hosttable::Filtro::Campo(libroiva::kAsiento).Igual(asiento));
    for (l.MoveFirst(); !l.Eof(); l.MoveNext()) v.push_back(vb::CStr(l.Field(libroiva::kPresentacion)));
    l.Close();
    return v;
  }
  std::vector<std::string> LibrosDe(const std::string& id) {
    hosttable::HostTable t;
    std::vector<std::string> v;
    EXPECT_TRUE(t.Open(TablaEstados()));
    t.SetFilter(hosttable::Filtro::Campo("ID").Igual(id));
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) v.push_back(vb::CStr(t.Field(98)) + "/" + vb::CStr(t.Field(8)));
    t.Close();
    return v;
  }
};

TEST_F(AsientosDoblesTest, CompletaElAsientoYCopiaElRegistroParaElOtroLibro) {
  ElPrograma().TablaTiposImpuesto(77).Marca = "i ";
  // Asiento 880012: primera línea sin periodo; otra línea (de otro tipo) presentada en 02.
  Linea("880012", "77", "D1", "");
  Linea("880012", "77", "D1", "00");
  Linea("880012", "01", "D1", "02");
  // Asiento 88001: el primero ya presentado en 03; la otra línea lo toma; sin copia.
  Linea("88001", "77", "D2", "03");
  Linea("88001", "77", "D2", "");
  Anadir("D1", "EMITIDAS", "CORRECTO", "02", {{8, "F-1"}});
  Anadir("D2", "RECIBIDAS", "CORRECTO", "03", {{8, "F-2"}});
  vistas::CompletarAsientosDobles();
  EXPECT_EQ(Periodos("880012"), (std::vector<std::string>{"02", "02", "02"}));
  EXPECT_EQ(Periodos("88001"), (std::vector<std::string>{"03", "03"}));
  EXPECT_EQ(LibrosDe("D1"), (std::vector<std::string>{"EMITIDAS/F-1", "RECIBIDAS/F-1"}));
  EXPECT_EQ(LibrosDe("D2"), (std::vector<std::string>{"RECIBIDAS/F-2"}));
  // La copia está en la rejilla del otro libro.
  EXPECT_EQ(Cargar(1, 1, "02"), std::vector<std::string>{"D1"});
}

// Un tipo desde el 100 va en el libro con letra y cifra ("A0"): sus asientos se completan igual.
TEST_F(AsientosDoblesTest, UnTipoDesde100SeBuscaPorSuCodigo) {
  ElPrograma().TablaTiposImpuesto(100).Marca = "II";
  Linea("770001", "A0", "D3", "");
  Linea("770001", "01", "D3", "04");
  Anadir("D3", "RECIBIDAS", "CORRECTO", "04", {{8, "F-3"}});
  vistas::CompletarAsientosDobles();
  EXPECT_EQ(Periodos("770001"), (std::vector<std::string>{"04", "04"}));
  EXPECT_EQ(LibrosDe("D3"), (std::vector<std::string>{"RECIBIDAS/F-3", "EMITIDAS/F-3"}));
}

// Sólo se guardan las últimas copias del libro de la empresa: las de otra empresa de la misma
// carpeta, y las que no dicen de qué empresa son, no se tocan.
TEST_F(AsientosDoblesTest, SoloSeGuardanLasUltimasCopiasDelLibroDeLaEmpresa) {
  const std::string carpeta = ElPrograma().CarpetaDatos;
  auto escribir = [](const std::string& ruta, int horasAtras) {
    prueba::EscribirFichero(ruta, "x");
    std::filesystem::last_write_time(ruta, std::filesystem::file_time_type::clock::now() - std::chrono::hours(horasAtras));
  };
  std::vector<std::string> ajenas;
  for (int i = 0; i < 3; ++i) {
    ajenas.push_back(vistas::RutaCopiaLibro(carpeta, "02", "0101202511000" + std::to_string(i)));
    ajenas.push_back(carpeta + "iva010101202510000" + std::to_string(i) + ".vxd");  // sin empresa
  }
  for (size_t i = 0; i < ajenas.size(); ++i) escribir(ajenas[i], 30 - static_cast<int>(i));
  for (int i = 0; i < 7; ++i) escribir(vistas::RutaCopiaLibro(carpeta, "01", "0101202512000" + std::to_string(i)), 10 - i);
  vistas::CompletarAsientosDobles();
  int propias = 0;
  for (const auto& e : std::filesystem::directory_iterator(carpeta))
    if (e.path().filename().string().rfind("iva0101_", 0) == 0) ++propias;
  EXPECT_EQ(propias, vistas::kCopiasLibroGuardadas);
  EXPECT_FALSE(std::filesystem::exists(vistas::RutaCopiaLibro(carpeta, "01", "01012025120000")));  // la más antigua
  for (const std::string& r : ajenas) EXPECT_TRUE(std::filesystem::exists(r)) << r;
  EXPECT_TRUE(std::filesystem::exists(libroiva::Ruta(carpeta, ElPrograma().NumeroEmpresa)));  // el libro, nunca
}

}  // namespace
