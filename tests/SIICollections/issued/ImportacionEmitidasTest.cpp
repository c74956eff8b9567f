// Importación de emitidas sin libro: la elección de letras por régimen y un paso que falla, que
// deja su registro de error y su caja y no impide los pasos siguientes.
#include <gtest/gtest.h>

#include "SIICollections/common/PruebaPrograma.h"
#include "VentanaEmitidasPrueba.h"
#include "log/LogApi.h"
#include "vb/VbError.h"

namespace {

class VentanaQueFalla : public prueba::VentanaEmitidasPrueba {
public:
  using VentanaEmitidasPrueba::VentanaEmitidasPrueba;
  void MostrarEmitidasEnRejilla() override { vb::Raise(vb::errSubindice, "rejilla rota", "FX1"); }
};

class ImportacionEmitidas : public prueba::PruebaConPrograma {};

TEST_F(ImportacionEmitidas, UnPasoQueFallaSeRegistraYLaImportacionSigue) {
  ElPrograma().RegimenSeleccionado = 2;
  ElPrograma().TiposCargados = true;  // sin empresa: las listas de tipos no se releen
  VentanaQueFalla ventana("01/01/26", "31/01/26", 2);
  ventana.soloUnRegimen = true;
  ElPrograma().EsEmpresaIVA = true;
  ui->EsperarCaja(ui::vbOK, "rejilla rota");
  ui->EsperarCaja(ui::vbOK, "localizar la empresa");  // el lector del libro, sin empresa abierta
  LeerEmitidasCol(ventana);
  EXPECT_FALSE(ElPrograma().EsEmpresaIVA);  // régimen IGIC con la lista de régimen visible
  EXPECT_EQ(ventana.filas, 1);
  ASSERT_FALSE(ventana.estados.empty());
  EXPECT_EQ(ventana.estados.back(), "0 Documentos Pendientes de Enviar");
  const std::string registro = prueba::LeerFichero(logapi::RutaRegistro());
  EXPECT_NE(registro.find("sii.data.emitidas_collection.load.failed"), std::string::npos);
  EXPECT_NE(registro.find("regimen_impositivo=2"), std::string::npos);

  // En desatendido, la línea va al registro de la ejecución.
  ElPrograma().ModoAutomatico = true;
  LeerEmitidasCol(ventana);
  EXPECT_NE(ElPrograma().RegistroEjecucion.Text().find("Leer Emitidas\t20. rejilla rota\r\n"), std::string::npos)
      << ElPrograma().RegistroEjecucion.Text();
}

}  // namespace
