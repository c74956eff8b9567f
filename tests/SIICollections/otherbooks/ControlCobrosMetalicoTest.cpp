// Registros de control de los cobros en metálico por cuenta: sólo los del libro COBROSMETALICO con
// la cuenta entera; CSV y histórico del primero; el borrado quita todos los del cliente y nada más.
#include "otherbooks/ControlCobrosMetalico.h"

#include <gtest/gtest.h>

#include "SIICollections/common/PruebaPrograma.h"
#include "hosttable/HostTable.h"
#include "submission/EstadoEnvio.h"
#include "vb/Variant.h"

namespace {

using namespace cobrosmetalico;

class ControlCobrosMetalicoTest : public prueba::PruebaConPrograma {
protected:
  void SetUp() override {
    PruebaConPrograma::SetUp();
    AbrirEmpresa("01");
    ElPrograma().EmpresaAbierta = true;
    hosttable::HostTable::Crear(envio::RutaTablaEstado(), hosttable::TipoTabla::Vxsii);
    Registro("C1", "COBROSMETALICO", "4300001", "  CSV-1  ", "  alta 2025  ");
    Registro("C2", "COBROSMETALICO", "4300001", "CSV-2", "baja");
    Registro("C3", "COBROSMETALICO", "43000011", "CSV-3", "");  // otra cuenta que empieza igual
    Registro("R1", "RECIBIDAS", "4300001", "CSV-R", "recibida");  // otra libro con esa serie
  }
  static void Registro(const std::string& id, const std::string& libro, const std::string& cuenta,
                       const std::string& csv, const std::string& historico) {
    hosttable::HostTable t;
    ASSERT_TRUE(t.Open(envio::RutaTablaEstado()));
    t.AddNew();
    t.SetField(envio::kId, 0, vb::Variant(id));
    t.SetField(envio::kLibroRegistro, 0, vb::Variant(libro));
    t.SetField(envio::kSerieFactura, 0, vb::Variant(cuenta));
    t.SetField(envio::kCsv, 0, vb::Variant(csv));
    t.SetField(envio::kHistorico, 0, vb::Variant(historico));
    t.Update();
    t.Close();
  }
  static std::vector<std::string> Ids() {
    hosttable::HostTable t;
    std::vector<std::string> v;
    EXPECT_TRUE(t.Open(envio::RutaTablaEstado()));
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) v.push_back(vb::CStr(t.Field(envio::kId, 0)));
    t.Close();
    return v;
  }
};

TEST_F(ControlCobrosMetalicoTest, LecturasDelPrimerRegistroDeLaCuenta) {
  EXPECT_TRUE(ExisteCobroMetalicoEnControl("4300001"));
  EXPECT_EQ(CSVCobroMetalicoEnControl("4300001"), "CSV-1");                // sin blancos
  EXPECT_EQ(HistoricoCobroMetalicoEnControl("4300001"), "  alta 2025  ");  // tal cual
  EXPECT_EQ(CSVCobroMetalicoEnControl("43000011"), "CSV-3");
  // Cliente sin registro (también uno que sólo existe en otro libro o con otra forma de la cuenta).
  for (const char* cuenta : {"4300009", "430000", "4300001 OR 1=1"}) {
    SCOPED_TRACE(cuenta);
    EXPECT_FALSE(ExisteCobroMetalicoEnControl(cuenta));
    EXPECT_EQ(CSVCobroMetalicoEnControl(cuenta), "");
    EXPECT_EQ(HistoricoCobroMetalicoEnControl(cuenta), "");
  }
}

TEST_F(ControlCobrosMetalicoTest, ElBorradoQuitaTodosLosDelClienteYNadaMas) {
  BorrarCobroMetalicoDeControl("4300009");  // sin registros: nada
  EXPECT_EQ(Ids(), (std::vector<std::string>{"C1", "C2", "C3", "R1"}));
  BorrarCobroMetalicoDeControl("4300001");
  EXPECT_EQ(Ids(), (std::vector<std::string>{"C3", "R1"}));
  EXPECT_FALSE(ExisteCobroMetalicoEnControl("4300001"));
}

TEST_F(ControlCobrosMetalicoTest, SinTablaDeEstadosElErrorLlegaAQuienLlama) {
  ElPrograma().NumeroEmpresa = "02";
  EXPECT_THROW(BorrarCobroMetalicoDeControl("4300001"), vb::VbError);
  EXPECT_THROW(ExisteCobroMetalicoEnControl("4300001"), vb::VbError);
}

}  // namespace
