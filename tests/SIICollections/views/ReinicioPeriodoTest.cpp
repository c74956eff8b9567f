// Borrado del periodo y del ID SII: registros quitados con su copia, apuntes del libro pendientes
// otra vez, filas marcadas en "Incorrecto", auditoría y "Pendientes" sin tocar las tablas.
#include "views/ReinicioPeriodo.h"

#include <gtest/gtest.h>

#include "VistasPrueba.h"
#include <filesystem>

#include "common/Auditoria.h"
#include "hosttable/HostTable.h"

namespace {

class ReinicioPeriodoTest : public prueba::PruebaVistas {
protected:
  long Registros(const std::string& ruta, const std::string& id) {
    hosttable::HostTable t;
    if (!t.Open(ruta)) return -1;
    t.SetFilter(hosttable::Filtro::Campo("ID").Igual(id));
    const long n = t.RecordCount();
    t.Close();
    return n;
  }
  // Campos 35 y 38 de los apuntes del libro con ese asiento.
  std::vector<std::string> Apuntes(const std::string& asiento) {
    hosttable::HostTable l;
    std::vector<std::string> v;
    EXPECT_TRUE(l.Open(libroiva::Ruta(ElPrograma().CarpetaDatos, ElPrograma().NumeroEmpresa)));
    l.SetFilter(hosttable::Filtro::Campo(libroiva::kAsiento).Igual(asiento));
    for (l.MoveFirst(); !l.Eof(); l.MoveNext())
      v.push_back(vb::CStr(l.Field(libroiva::kIdSii)) + "|" + vb::CStr(l.Field(libroiva::kPresentacion)));
    l.Close();
    return v;
  }
  std::string UltimaAuditoria() {
    hosttable::HostTable a;
    std::string texto;
    if (!a.Open(RutaTablaAuditoria())) return texto;
    for (a.MoveFirst(); !a.Eof(); a.MoveNext())
      for (int16_t n = 1; n <= a.FieldCount(); ++n) {
        const std::string f = vb::CStr(a.Field(n));
        if (f.find("Se borra periodo") != std::string::npos) texto = f;
      }
    a.Close();
    return texto;
  }
  std::string CopiaCreada() {
    for (const auto& e : std::filesystem::directory_iterator(ElPrograma().CarpetaDatos))
      if (e.path().filename().string().find("-Borrados-") != std::string::npos) return e.path().string();
    return {};
  }
};

TEST_F(ReinicioPeriodoTest, CorrectoQuitaRegistrosGuardaCopiaYDejaLosApuntesPendientes) {
  Anadir("ID1", "RECIBIDAS", "CORRECTO", "05", {{8, "F-1"}, {3, "Cliente Uno"}, {5, "10,5"}});
  Anadir("ID2", "RECIBIDAS", "CORRECTO", "05", {{8, "F-2"}});
  Anadir("ID3", "RECIBIDAS", "CORRECTO", "06", {{8, "F-3"}});  // otro periodo: no está en la rejilla
  for (int i = 0; i < 3; ++i) ApunteLibro("ID1", "R", "7001");
  ApunteLibro("ID3", "R", "7003");
  ventana::FrmSII& v = *ventana_;
  Cargar(1, 1, "05");
  ASSERT_EQ(Columna(0), (std::vector<std::string>{"ID1", "ID2"}));
  vistas::BorrarPeriodoIdSIISeleccion(v);

  EXPECT_EQ(Registros(TablaEstados(), "ID1"), 0);
  EXPECT_EQ(Registros(TablaEstados(), "ID2"), 0);
  EXPECT_EQ(Registros(TablaEstados(), "ID3"), 1);
  EXPECT_EQ(Apuntes("7001"), (std::vector<std::string>{"|", "|", "|"}));
  EXPECT_EQ(Apuntes("7003"), (std::vector<std::string>{"ID3|05"}));
  EXPECT_TRUE(Columna(0).empty());  // la rejilla se recarga

  // La copia tiene los registros quitados enteros, para poder devolverlos.
  const std::string copia = CopiaCreada();
  ASSERT_FALSE(copia.empty());
  EXPECT_EQ(Registros(copia, "ID1"), 1);
  EXPECT_EQ(Registros(copia, "ID2"), 1);
  hosttable::HostTable c;
  ASSERT_TRUE(c.Open(copia));
  c.SetFilter(hosttable::Filtro::Campo("ID").Igual(std::string("ID1")));
  EXPECT_EQ(vb::CStr(c.Field(3)), "Cliente Uno");
  EXPECT_EQ(vb::CStr(c.Field(5)), "10,5");
  EXPECT_EQ(vb::CStr(c.Field(95)), "CORRECTO");
  c.Close();

  const std::string auditoria = UltimaAuditoria();
  EXPECT_NE(auditoria.find("Recibidas: Apartado Correcto. Se borra periodo y el Idsii de los siguientes documentos: '"
                           "Asiento: 7001 Nº Factura: F-1,Asiento: 7001 Nº Factura: F-1,Asiento: 7001 Nº Factura: F-1,'"),
            std::string::npos)
      << auditoria;
}

TEST_F(ReinicioPeriodoTest, IncorrectoSoloLasFilasMarcadas) {
  Anadir("M1", "RECIBIDAS", "INCORRECTO", "05", {{4, "01/05/2026"}});
  Anadir("M2", "RECIBIDAS", "INCORRECTO", "05", {{4, "02/05/2026"}});
  Anadir("M3", "RECIBIDAS", "INCORRECTO", "05", {{4, "03/05/2026"}});
  ventana::FrmSII& v = *ventana_;
  Cargar(1, 2, "05");
  ASSERT_EQ(Columna(0).size(), 3u);
  for (int c = 0; c < v.FX1.Cols(); ++c) v.FX1.CellBackColor(2, c, ventana::kColorMarca);
  v.FX1.CellBackColor(3, 2, 0xFFFFFF);  // desmarcada
  vistas::BorrarPeriodoIdSIISeleccion(v);
  EXPECT_EQ(Registros(TablaEstados(), "M1"), 1);
  EXPECT_EQ(Registros(TablaEstados(), "M2"), 0);
  EXPECT_EQ(Registros(TablaEstados(), "M3"), 1);

  // Sin filas marcadas: nada cambia, pero la auditoría se escribe con la lista vacía.
  vistas::BorrarPeriodoIdSIISeleccion(v);
  EXPECT_EQ(Registros(TablaEstados(), "M1"), 1);
  EXPECT_NE(UltimaAuditoria().find("documentos: ''"), std::string::npos) << UltimaAuditoria();
}

TEST_F(ReinicioPeriodoTest, PendientesNoTocaLasTablas) {
  Anadir("P1", "RECIBIDAS", "CORRECTO", "05");
  ventana::FrmSII& v = *ventana_;
  v.pestana = 0;
  v.FX1.Rows(1);
  ui->EsperarCaja(ui::vbNo, "eliminar");  // la pregunta de la tecla Supr de la rejilla
  vistas::BorrarPeriodoIdSIISeleccion(v);
  EXPECT_EQ(Registros(TablaEstados(), "P1"), 1);
  EXPECT_TRUE(CopiaCreada().empty());
}

}  // namespace

namespace {

// Cobros en metálico en "Incorrecto": las filas marcadas quitan los registros de control de su
// cuenta (todos, en cualquier estado); las no marcadas no tocan nada.
TEST_F(ReinicioPeriodoTest, CobrosEnMetalicoMarcadosQuitanElControlDeSuCuenta) {
  Anadir("M1", "COBROSMETALICO", "INCORRECTO", "0A", {{9, "4300001"}});
  Anadir("M1B", "COBROSMETALICO", "CORRECTO", "0A", {{9, "4300001"}});
  Anadir("M2", "COBROSMETALICO", "INCORRECTO", "0A", {{9, "4300002"}});
  ventana::FrmSII& v = *ventana_;
  Cargar(4, 2, "0A");
  ASSERT_EQ(v.FX1.TextMatrix(1, 2), "4300001");
  for (int c = 0; c < v.FX1.Cols(); ++c) v.FX1.CellBackColor(1, c, ventana::kColorMarca);
  vistas::BorrarPeriodoIdSIISeleccion(v);
  EXPECT_EQ(Registros(TablaEstados(), "M1"), 0);
  EXPECT_EQ(Registros(TablaEstados(), "M1B"), 0);
  EXPECT_EQ(Registros(TablaEstados(), "M2"), 1);
  EXPECT_TRUE(CopiaCreada().empty());  // el control no lleva copia: se vuelve a declarar

  // En "Correcto" la columna 0 es el ejercicio, no un ID: no se borra el registro que se llame así.
  Anadir("M3", "COBROSMETALICO", "CORRECTO", "0A", {{2, "2025"}, {9, "4300003"}});
  Anadir("2025", "RECIBIDAS", "CORRECTO", "05");
  ASSERT_EQ(Cargar(4, 1, "0A").front(), "2025");
  vistas::BorrarPeriodoIdSIISeleccion(v);
  EXPECT_EQ(Registros(TablaEstados(), "2025"), 1);
  EXPECT_EQ(Registros(TablaEstados(), "M3"), 1);
}

}  // namespace
