// Base de las pruebas de la ventana de configuración: una empresa abierta con su tabla de
// auditoría, su plan de cuentas y los datos globales, y lecturas de lo guardado y auditado.
#pragma once
#include <string>
#include <vector>

#include "SIICollections/common/PruebaPrograma.h"
#include "common/Auditoria.h"
#include "common/Configuracion.h"
#include "common/DatosGlobales.h"
#include "config/FrmConfig.h"
#include "hosttable/Filtro.h"
#include "vb/Formato.h"

namespace prueba {

class PruebaConfig : public PruebaConPrograma {
protected:
  void SetUp() override {
    PruebaConPrograma::SetUp();
    AbrirEmpresa("01", "B12345678");
    Programa& p = ElPrograma();
    hosttable::HostTable::Crear(RutaTablaAuditoria(), hosttable::TipoTabla::Vxtra);
    hosttable::HostTable::Crear(p.CarpetaDatos + "PLANC01.vxd", hosttable::TipoTabla::Planc);
    CrearDatosGlobales();
    AbrirDatosGlobales();
    p.ClaveEmpresa = "ab12";
  }

  static std::string Ajuste(const std::string& clave, const std::string& seccion = "B12345678",
                            const std::string& defecto = "<sin valor>") {
    return LeerConfiguracion(clave, seccion, defecto, "SII");
  }
  static void Poner(const std::string& clave, const std::string& valor, const std::string& seccion = "B12345678") {
    GrabarConfiguracion(clave, valor, seccion, "SII");
  }
  // Textos auditados, en orden ("Área\resto").
  static std::vector<std::string> Auditados() {
    std::vector<std::string> textos;
    hosttable::HostTable t;
    t.Open(RutaTablaAuditoria());
    for (t.MoveFirst(); !t.Eof(); t.MoveNext())
      textos.push_back(t.Field(4).ComoTexto() + "\\" + t.Field(6).ComoTexto());
    t.Close();
    return textos;
  }
  // Cuenta del plan con su marca de contado.
  static void Cuenta(const std::string& codigo, int contado) {
    hosttable::HostTable t;
    t.Open(ElPrograma().CarpetaDatos + "PLANC01.vxd");
    t.AddNew();
    t.SetField(1, 0, vb::Variant(codigo));
    t.SetField(28, 0, vb::Variant(contado));
    t.Update();
    t.Close();
  }
  static int MarcaContado(const std::string& codigo) {
    hosttable::HostTable t;
    t.Open(ElPrograma().CarpetaDatos + "PLANC01.vxd");
    t.SetFilter(hosttable::Filtro::Campo("Cuenta").Igual(vb::Variant(codigo)));
    t.MoveFirst();
    const int v = t.Eof() ? -1 : static_cast<int>(vb::Val(t.Field(28).ComoTexto()));
    t.Close();
    return v;
  }

  ConfiguracionTipos tipos;
};

}  // namespace prueba
