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

TEST_F(AsientosDoblesTest, SoloSeGuardanLasUltimasCopiasDelLibro) {
  const std::string carpeta = ElPrograma().CarpetaDatos;
  for (int i = 0; i < 7; ++i) {
    const std::string ruta = vistas::RutaCopiaLibro(carpeta, "0101202512000" + std::to_string(i));
    prueba::EscribirFichero(ruta, "x");
    std::filesystem::last_write_time(ruta, std::filesystem::file_time_type::clock::now() - std::chrono::hours(10 - i));
  }
  vistas::CompletarAsientosDobles();
  int copias = 0;
  for (const auto& e : std::filesystem::directory_iterator(carpeta)) {
    const std::string n = e.path().filename().string();
    if (n.size() == 23 && n.rfind("iva01", 0) == 0) ++copias;
  }
  EXPECT_EQ(copias, vistas::kCopiasLibroGuardadas);
  EXPECT_FALSE(std::filesystem::exists(vistas::RutaCopiaLibro(carpeta, "01012025120000")));  // la más antigua
  EXPECT_TRUE(std::filesystem::exists(libroiva::Ruta(carpeta, ElPrograma().NumeroEmpresa)));  // el libro, nunca
}

}  // namespace
