// De extremo a extremo desde la ventana principal: importar (orden 19) y generar y enviar (orden
// 48) el libro de emitidas de la demostración al simulador de la agencia por HTTPS, con la
// librería compartida real; cada veredicto queda en la tabla de estado y una segunda vuelta no
// presenta nada nuevo. Con la agencia caída no se pierde nada y el reenvío lo presenta.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "SIICollections/mainwindow/PruebaAgenciaVentana.h"
#include "com/Dispatch.h"
#include "common/Auditoria.h"
#include "hosttable/HostTable.h"
#include "files/Rutas.h"
#include "vb/Collection.h"

namespace {

using namespace ventana;

class GeneracionEnvioE2e : public prueba::PruebaAgenciaVentana {
protected:
  void SetUp() override {
    PruebaAgenciaVentana::SetUp();
    Preparar(2025, 12);
  }

  void UnMesDosVueltas(bool igic);

  // Texto del último registro de auditoría de una presentación.
  static std::string AuditoriaPresentacion() {
    hosttable::HostTable a;
    std::string texto;
    if (!a.Open(RutaTablaAuditoria())) return texto;
    for (a.MoveFirst(); !a.Eof(); a.MoveNext()) {
      const std::string t = a.Field(6).ComoTexto();
      if (t.find("Presentacion de facturas") != std::string::npos) texto = t;
    }
    a.Close();
    return texto;
  }
  // Copias fechadas del libro de IVA/IGIC en la carpeta de datos.
  int CopiasLibro() {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(rutas::Resolver(ElPrograma().CarpetaDatos))) {
      const std::string nombre = e.path().filename().string();
      // Las copias fechadas del libro de la empresa: "iva01" + empresa + "_" + 14 cifras + ".vxd".
      const std::string prefijo = "iva01" + ElPrograma().NumeroEmpresa + "_";
      if (nombre.rfind(prefijo, 0) == 0 && nombre.size() == prefijo.size() + 14 + 4) ++n;
    }
    return n;
  }
};

// Un mes presentado desde la ventana; otra vuelta del mismo mes no presenta nada ni pierde nada.
void GeneracionEnvioE2e::UnMesDosVueltas(bool igic) {
  FrmSII& v = Abrir(igic);
  ui->EsperarCaja(ui::vbOK, "Revise el informe de envio");
  ImportarYPresentar(v);
  ASSERT_TRUE(ElPrograma().ColeccionEmitidas);
  EXPECT_EQ(agencia_->simulador.Almacen().ContarEnvios(), 1);
  const auto estados = Estados();
  EXPECT_GE(Total(estados), 5) << ElPrograma().RegistroEjecucion.Text();
  EXPECT_EQ(estados.count(""), 0u);  // cada registro con su veredicto
  // Tras el envío se completan los asientos de dos lados, que antes copian el libro.
  EXPECT_EQ(CopiasLibro(), 1);
  // La auditoría del mensaje lleva el tipo de comunicación tal como se ve en la lista.
  ASSERT_GT(v.cbcomunicacion.texto.size(), 2u);
  EXPECT_EQ(AuditoriaPresentacion(), "Emitidas Presentacion de facturas Tipo comunicación " + v.cbcomunicacion.texto);

  reloj->Avanzar(2000);
  ui->EsperarCaja(ui::vbOK, "No hay facturas emitidas a presentar");
  ImportarYPresentar(v);
  EXPECT_EQ(agencia_->simulador.Almacen().ContarEnvios(), 1);
  EXPECT_EQ(Estados(), estados);
  EXPECT_EQ(CopiasLibro(), 1);  // sin envío no se tocan los asientos
}

TEST_F(GeneracionEnvioE2e, EmitidasDeIvaDeLaVentanaALaAgencia) { UnMesDosVueltas(false); }

TEST_F(GeneracionEnvioE2e, EmitidasDeIgicDeLaVentanaALaAgencia) { UnMesDosVueltas(true); }

// Importar desde la barra deja en la rejilla las emitidas leídas, con sus columnas y sus celdas.
TEST_F(GeneracionEnvioE2e, LaImportacionDeLaBarraMuestraLasEmitidasEnLaRejilla) {
  FrmSII& v = Abrir(false);
  v.ElegirLibro(0);
  v.Text1 = {"01/01/25", "31/01/25"};
  v.Toolbar1_ButtonClick(19);
  ASSERT_TRUE(ElPrograma().ColeccionEmitidas);
  // Las de nivel 4 no se muestran: las demás, en orden, desde la primera fila.
  std::vector<std::string> numeros;
  for (const vb::Variant& f : *ElPrograma().ColeccionEmitidas)
    if (vb::CLng(f.ComoObjeto()->Leer("COLEM00ESTADOFACTURA")) != 4)
      numeros.push_back(vb::CStr(f.ComoObjeto()->Leer("COLEM04NUMSERIEFACTURAEMISOR")));
  ASSERT_FALSE(numeros.empty());
  EXPECT_EQ(v.FX1.TextMatrix(0, 7), "Nº Factura");
  for (size_t i = 0; i < numeros.size(); ++i) EXPECT_EQ(v.FX1.TextMatrix(static_cast<int>(i) + 1, 7), numeros[i]) << i;
}

TEST_F(GeneracionEnvioE2e, ConLaAgenciaCaidaNoSePierdeNadaYElReenvioPresenta) {
  FrmSII& v = Abrir(false);
  agencia::FalloProgramado f;
  f.modo = agencia::ModoFallo::FaltaSoap;
  f.veces = 1;
  agencia_->simulador.ProgramarFallo(f);
  ui->EsperarCaja(ui::vbOK, "la conexión con ella no está disponible").EsperarCaja(ui::vbOK, "Error interno");
  ImportarYPresentar(v);
  EXPECT_EQ(Total(Estados()), 0);
  // La agencia vuelve: el mismo mes se presenta entero.
  reloj->Avanzar(2000);
  ui->EsperarCaja(ui::vbOK, "Revise el informe de envio");
  ImportarYPresentar(v);
  const auto estados = Estados();
  EXPECT_GE(Total(estados), 10);
  EXPECT_EQ(estados.count(""), 0u);
}

}  // namespace
