// Fechas de grabación vacías del libro tomadas del diario, una búsqueda por pareja exacta.
#include "host/FechasGrabacion.h"

#include "SIICollections/common/PruebaPrograma.h"
#include "SIICollections/host/LibroIvaPrueba.h"
#include "common/Programa.h"

namespace {

using namespace libroiva;

class FechasGrabacion : public prueba::PruebaConPrograma {
protected:
  void SetUp() override {
    PruebaConPrograma::SetUp();
    AbrirEmpresa("01");
    ElPrograma().EmpresaAbierta = true;
    libro_ = Ruta(ElPrograma().CarpetaDatos, "01");
    diario_ = ElPrograma().CarpetaDatos + "extra01.vxd";
    hosttable::HostTable::Crear(diario_, hosttable::TipoTabla::Extra);
  }
  void Apunte(const std::string& fecha, const std::string& asiento, const std::string& grabacion) {
    hosttable::HostTable t;
    t.Open(diario_);
    t.AddNew();
    t.SetField(1, 0, fecha);
    t.SetField(3, 0, asiento);
    t.SetField(20, 0, grabacion);
    t.Update();
    t.Close();
  }
  static prueba::LineaIva Linea(const std::string& asiento, const std::string& contable, const std::string& grabacion) {
    prueba::LineaIva l;
    l.Con(kAsiento, asiento).Con(kFechaContable, contable).Con(kGrupo, kFechaGrabacion, grabacion);
    return l;
  }
  std::string libro_, diario_;
};

TEST_F(FechasGrabacion, RellenaLasVaciasConLaDeSuAsientoExacto) {
  Apunte("05/03/26", "1", "06/03/26");
  Apunte("05/03/26", "11", "07/03/26");
  Apunte("05/03/26", "11", "09/03/26");  // repetido: vale el primero
  Apunte("01/02/26", "5", "02/02/26");
  prueba::EscribirLibroIva(libro_, {
      Linea("11", "05/03/26", ""),
      Linea("1", "05/03/26", ""),          // "1"+fecha no es trozo de "11"+fecha
      Linea("5", "01/02/26", "28/02/26"),  // ya tiene: no se toca
      Linea("99", "05/03/26", ""),         // sin asiento en el diario: queda vacía
      Linea("11", "05/03/26", ""),
  });
  RellenarFechaGrabacion();
  EXPECT_EQ(prueba::ColumnaLibro(libro_, kGrupo, kFechaGrabacion),
            (std::vector<std::string>{"07/03/26", "06/03/26", "28/02/26", "", "07/03/26"}));
  // Una segunda pasada no cambia nada.
  RellenarFechaGrabacion();
  EXPECT_EQ(prueba::ColumnaLibro(libro_, kGrupo, kFechaGrabacion)[1], "06/03/26");
  EXPECT_EQ(LeerExtraAsiento("05/03/26", "11"), "07/03/26");
  EXPECT_EQ(LeerExtraAsiento("05/03/26", "11 OR asiento = 1"), "");
}

}  // namespace
