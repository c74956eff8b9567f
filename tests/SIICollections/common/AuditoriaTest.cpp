// Registro de auditoría: campos del registro, interruptor global y lo que encuentra el filtro de
// fechas del visor.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/Auditoria.h"
#include "common/Programa.h"
#include "hosttable/HostTable.h"
#include "hostutilities/HostUtilities.h"
#include "SIICollections/common/PruebaPrograma.h"
#include "vb/Formato.h"

using hosttable::HostTable;
using hosttable::TipoTabla;

namespace {

// Each test opens company 07 and sets the user, machine name and MAC address that every audit
// record copies, then creates an empty audit table so records have somewhere to go.
class AuditoriaTest : public prueba::PruebaConPrograma {
protected:
  void SetUp() override {
    PruebaConPrograma::SetUp();
    AbrirEmpresa("07");
    Programa& p = ElPrograma();
    p.UsuarioEquipo = "contable";
    p.NombreEquipo = "PUESTO-3";
    p.DireccionesMAC = "52:54:00:12:34:56";
    // Without this table nothing is written at all, as SinTablaNoPasaNada shows, so the other
    // tests need it.
    HostTable::Crear(RutaTablaAuditoria(), TipoTabla::Vxtra);
  }
  // Opens and closes the table on each call, so each count includes every record written before
  // it.
  long Registros() {
    HostTable t;
    t.Open(RutaTablaAuditoria());
    long n = t.RecordCount();
    t.Close();
    return n;
  }
};

TEST_F(AuditoriaTest, CamposDelRegistro) {
  // The audit table name is the data folder plus "vxtra" and the open company number, here 07.
  EXPECT_EQ(RutaTablaAuditoria(), ElPrograma().CarpetaDatos + "vxtra07.vxd");
  reloj->Poner(vb::Fecha::Desde(2026, 3, 7, 9, 5, 4));
  // The text after the first backslash is far longer than 95 characters, so field 5 keeps its
  // first 95 while field 6 keeps it whole; "Procesos" goes to field 4 as the area, and the date is
  // stored as dd/mm/yy, 07/03/26.
  const std::string resto = "Configuracion: Se cambia la ruta SII. Ruta anterior: C:\\Viejo\\SII\\ - Ruta Nueva:" +
                            std::string(150, 'x');
  GrabarAuditoria("Procesos\\" + resto, 0, "");

  HostTable t;
  t.Open(RutaTablaAuditoria());
  ASSERT_EQ(t.RecordCount(), 1);
  EXPECT_EQ(t.Field(1).ComoTexto(), "07/03/26");
  EXPECT_EQ(t.Field(2).ComoTexto(), "09:05:04");
  EXPECT_EQ(t.Field(3).ComoTexto(), "VXSII");
  EXPECT_EQ(t.Field(4).ComoTexto(), "Procesos");
  EXPECT_EQ(t.Field(5).ComoTexto(), resto.substr(0, 95));
  EXPECT_EQ(t.Field(6).ComoTexto(), resto) << "el texto entero, con sus otras barras";
  EXPECT_EQ(t.Field(15).ComoTexto(), "contable");
  EXPECT_EQ(t.Field(16).ComoTexto(), "PUESTO-3");
  EXPECT_EQ(t.Field(17).ComoTexto(), "52:54:00:12:34:56");
  // Field 25 holds the clock's serial date-time as a number written in Spanish format.
  EXPECT_NEAR(*vb::TextoANumeroEs(t.Field(25).ComoTexto()), vb::Fecha::Desde(2026, 3, 7, 9, 5, 4).Serial(), 1e-9);
}

TEST_F(AuditoriaTest, TextoSinBarraEsTodoArea) {
  // With no backslash, the whole text is the area, and fields 5 and 6 stay empty.
  GrabarAuditoria("Borrado de registros");
  HostTable t;
  t.Open(RutaTablaAuditoria());
  EXPECT_EQ(t.Field(4).ComoTexto(), "Borrado de registros");
  EXPECT_EQ(t.Field(5).ComoTexto(), "");
  EXPECT_EQ(t.Field(6).ComoTexto(), "");
}

TEST_F(AuditoriaTest, FicheroAuditoriaDosApagaElRegistro) {
  struct {
    const char* ajuste;
    long registros;
  } casos[] = {{"2", 0}, {"2.0", 0}, {"0", 1}, {"1", 1}, {"", 1}};
  long antes = 0;
  for (const auto& c : casos) {
    UtilidadesHost().SaveSetting("FicheroAuditoria", c.ajuste, "", "");
    GrabarAuditoria("Procesos\\prueba");
    // Subtracting the previous count makes each case check only its own write.
    EXPECT_EQ(Registros() - antes, c.registros) << "FicheroAuditoria=" << c.ajuste;
    antes = Registros();
  }
}

TEST_F(AuditoriaTest, ElFiltroDeFechasDelVisorLoEncuentra) {
  reloj->Poner(vb::Fecha::Desde(2026, 1, 14, 18, 0, 0));
  GrabarAuditoria("Procesos\\ayer");
  reloj->Poner(vb::Fecha::Desde(2026, 1, 15, 9, 0, 0));
  GrabarAuditoria("Procesos\\primero");
  reloj->Poner(vb::Fecha::Desde(2026, 1, 15, 12, 0, 0));
  GrabarAuditoria("Procesos\\segundo");
  {
    // Un registro de otro módulo el mismo día.
    HostTable t;
    t.Open(RutaTablaAuditoria());
    // A record for another module on the same day; the filter must drop it through the Tabla
    // condition.
    t.AddNew();
    t.SetField(1, 0, "15/01/26");
    t.SetField(3, 0, "CONTAB");
    t.Update();
  }
  HostTable t;
  t.Open(RutaTablaAuditoria());
  t.SetFilter("Tabla = VXSII and fecha >=15/01/2026 and fecha <=15/01/2026");
  // The DateTimeStampDESC index gives newest first, so the 12:00 record comes before the 9:00 one,
  // and the previous day's record is left out.
  t.SetIndex("DateTimeStampDESC");
  std::vector<std::string> textos;
  for (; !t.Eof(); t.MoveNext()) textos.push_back(t.Field(6).ComoTexto());
  EXPECT_EQ(textos, (std::vector<std::string>{"segundo", "primero"}));
}

TEST_F(AuditoriaTest, SinTablaNoPasaNada) {
  // With the table gone, the call must not recreate the file, leave an error pending or show a
  // box.
  std::filesystem::remove(RutaTablaAuditoria());
  vb::Err().Clear();
  GrabarAuditoria("Procesos\\sin tabla");
  EXPECT_EQ(vb::Err().Number, 0) << "ningún error queda pendiente para quien llama";
  EXPECT_FALSE(std::filesystem::exists(RutaTablaAuditoria()));
  EXPECT_TRUE(ui->cajas.empty());
}

}  // namespace
