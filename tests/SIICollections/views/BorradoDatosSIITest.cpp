// Quitar los datos SII de una selección: registros borrados por factura, libro y tipo de
// comunicación; serie entera; facturas ya liquidadas; inversión del sujeto pasivo sin NIF.
#include "views/BorradoDatosSII.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "VistasPrueba.h"
#include "hosttable/HostTable.h"
#include "submission/EstadoEnvio.h"
#include "submission/RespuestaEmitidas.h"
#include "views/CargaLibro.h"
#include "views/RejillaEmitidas.h"
#include "vb/Texto.h"

namespace {

class BorradoDatosSIITest : public prueba::PruebaVistas {
protected:
  long Registros(const std::string& id) {
    hosttable::HostTable t;
    EXPECT_TRUE(t.Open(TablaEstados()));
    t.SetFilter(hosttable::Filtro::Campo("ID").Igual(id));
    const long n = t.RecordCount();
    t.Close();
    return n;
  }
  // Apunte del libro con su NIF, ID SII, factura extendida y marca de liquidación.
  void Apunte(const std::string& asiento, const std::string& nif, const std::string& id, const std::string& factura,
              const std::string& marca = "") {
    ApunteLibro(id, "R", asiento,
                {{libroiva::kNif, nif}, {libroiva::kFacturaExtendida, factura}, {libroiva::kMarcaLinea, marca}});
  }
  std::string Presentacion(const std::string& asiento) {
    hosttable::HostTable l;
    EXPECT_TRUE(l.Open(libroiva::Ruta(ElPrograma().CarpetaDatos, ElPrograma().NumeroEmpresa)));
    l.SetFilter(hosttable::Filtro::Campo(libroiva::kAsiento).Igual(asiento));
    const std::string v = vb::CStr(l.Field(libroiva::kPresentacion));
    l.Close();
    return v;
  }
  void Factura(const std::string& id, const std::string& numero, const std::string& tipo, prueba::Campos mas = {}) {
    mas[8] = numero;
    mas[10] = tipo;
    Anadir(id, "RECIBIDAS", "CORRECTO", "05", mas);
  }
};

TEST_F(BorradoDatosSIITest, SeleccionHaciaArribaConLaUltimaFila) {
  Factura("R1", "F-1", "A0", {{9, "A"}});
  Factura("R1B", "F-1", "A0", {{9, "AB"}});  // otra serie que contiene la buscada: se queda
  Factura("R2", "F-2", "A1");                // otro tipo de comunicación: no se borra
  Factura("R3", "F-3", "A0");
  Apunte("99001", "Q9999999X", "R1", "F-1");
  Apunte("99003", "Q9999999X", "R3", "F-3");
  ventana::FrmSII& v = *ventana_;
  v.cbcomunicacion.texto = "A0 Alta";
  ASSERT_EQ(Cargar(1, 1, "05"), (std::vector<std::string>{"R1", "R1B", "R2", "R3"}));
  // R1B queda fuera de la selección; se elige de la última fila hacia arriba.
  v.FX1.TextMatrix(2, 8, "");
  v.FX1.Row = 4;
  v.FX1.RowSel = 3;
  ui->EsperarCaja(ui::vbOK, "La factura F-2 no fué encontrada con el tipo de comunicación A0, no se ha borrado");
  vistas::BorrarDatosSII(v);
  EXPECT_EQ(Registros("R2"), 1);
  EXPECT_EQ(Registros("R3"), 0);
  EXPECT_EQ(Registros("R1"), 1);
  EXPECT_EQ(Presentacion("99003"), "");
  EXPECT_EQ(Presentacion("99001"), "05");
  EXPECT_EQ(Cargar(1, 1, "05"), (std::vector<std::string>{"R1", "R1B", "R2"}));

  v.FX1.Row = v.FX1.RowSel = 1;  // serie "A": sólo la de serie "A"
  vistas::BorrarDatosSII(v);
  EXPECT_EQ(Registros("R1"), 0);
  EXPECT_EQ(Registros("R1B"), 1);
  EXPECT_EQ(Presentacion("99001"), "");
}

TEST_F(BorradoDatosSIITest, FacturaLiquidadaNoSeTocaEInversionSinNifSoloLaSuya) {
  Factura("L1", "F-9", "A0", {{1, ""}});
  Apunte("99009", "", "L1", "F-9", "3");
  Factura("S1", "F-7", "A0", {{1, ""}, {17, "S2"}});
  Apunte("99007", "", "S1", "F-7");
  Apunte("990070", "B22222222", "OTRA", "F-7");  // otro proveedor con el mismo número
  ventana::FrmSII& v = *ventana_;
  v.cbcomunicacion.texto = "A0";
  ASSERT_EQ(Cargar(1, 1, "05"), (std::vector<std::string>{"L1", "S1"}));
  v.FX1.Row = 1;
  v.FX1.RowSel = 2;
  ui->EsperarCaja(ui::vbOK, "La factura F-9 ha sido presentada en el modelo de liquidación de IVA/IGIC");
  vistas::BorrarDatosSII(v);
  EXPECT_EQ(Registros("L1"), 1);
  EXPECT_EQ(Presentacion("99009"), "05");
  EXPECT_EQ(Registros("S1"), 0);
  EXPECT_EQ(Presentacion("99007"), "");
  EXPECT_EQ(Presentacion("990070"), "05");
}

}  // namespace

namespace {

// Cobros en metálico: cada fila quita los registros de control de su cuenta (columna "Cuenta"),
// para que el cliente se declare otra vez; las cuentas fuera de la selección se quedan.
TEST_F(BorradoDatosSIITest, CobrosEnMetalicoQuitanElControlDeLaCuentaDeCadaFila) {
  Anadir("M1", "COBROSMETALICO", "CORRECTO", "0A", {{9, "4300001"}});
  Anadir("M2", "COBROSMETALICO", "CORRECTO", "0A", {{9, "4300002"}});
  Anadir("M2B", "COBROSMETALICO", "ANULADO", "0A", {{9, "4300002"}});
  Anadir("M3", "COBROSMETALICO", "CORRECTO", "0A", {{9, "4300003"}});
  ventana::FrmSII& v = *ventana_;
  ASSERT_EQ(Cargar(4, 1, "0A").size(), 3u);
  ASSERT_EQ(v.FX1.TextMatrix(2, 2), "4300002");
  v.FX1.Row = 2;
  v.FX1.RowSel = 1;
  vistas::BorrarDatosSII(v);
  EXPECT_EQ(Registros("M1"), 0);
  EXPECT_EQ(Registros("M2"), 0);
  EXPECT_EQ(Registros("M2B"), 0);
  EXPECT_EQ(Registros("M3"), 1);
  EXPECT_EQ(Columna(2), std::vector<std::string>{"4300003"});  // la pestaña se recarga
}

}  // namespace

namespace {

// El libro de la demostración leído por el lector de emitidas (que pone el ID SII en sus líneas) y
// dos facturas aceptadas por la agencia: al quitar sus datos SII, la primera vuelve a pendientes;
// la segunda, ya en una liquidación presentada (marca "3" del anfitrión), no se toca.
class BorradoDatosSIILectorTest : public BorradoDatosSIITest {
protected:
  // Claves de las emitidas pendientes del año, leídas del libro por su lector.
  std::vector<std::string> Pendientes() {
    ventana::FrmSII& v = *ventana_;
    v.Libroregistro.Elegir(0);
    v.pestana = 0;
    v.Text1 = {"01/01/26", "31/12/26"};
    vistas::Leer_Datos_Libro(v);
    std::vector<std::string> claves;
    for (int r = 1; r < v.FX1.Rows(); ++r)
      if (!v.FX1.TextMatrix(r, vistas::kColumnaClaveEmitida).empty())
        claves.push_back(v.FX1.TextMatrix(r, vistas::kColumnaClaveEmitida));
    return claves;
  }
  std::string CampoEstado(const std::string& id, int16_t campo) {
    hosttable::HostTable t;
    EXPECT_TRUE(t.Open(TablaEstados()));
    t.SetFilter(hosttable::Filtro::Campo("ID").Igual(id));
    const std::string v = t.RecordCount() > 0 ? vb::Trim(vb::CStr(t.Field(campo))) : "";
    t.Close();
    return v;
  }
  // Campo de las líneas del libro de ese ID SII.
  std::vector<std::string> Lineas(const std::string& id, int16_t campo) {
    hosttable::HostTable l;
    std::vector<std::string> v;
    EXPECT_TRUE(l.Open(libroiva::Ruta(ElPrograma().CarpetaDatos, ElPrograma().NumeroEmpresa)));
    l.SetFilter(hosttable::Filtro::Campo(libroiva::kIdSii).Igual(id));
    for (l.MoveFirst(); !l.Eof(); l.MoveNext()) v.push_back(vb::Trim(vb::CStr(l.Field(campo))));
    l.Close();
    return v;
  }
  void MarcarLiquidada(const std::string& id) {
    hosttable::HostTable l;
    ASSERT_TRUE(l.Open(libroiva::Ruta(ElPrograma().CarpetaDatos, ElPrograma().NumeroEmpresa)));
    l.SetFilter(hosttable::Filtro::Campo(libroiva::kIdSii).Igual(id));
    for (l.MoveFirst(); !l.Eof(); l.MoveNext()) {
      l.Edit();
      l.SetField(libroiva::kMarcaLinea, 0, std::string("3"));
      l.Update();
    }
    l.Close();
  }
  // Fila de la pestaña "Correcto" con ese ID.
  int Fila(const std::string& id) {
    const std::vector<std::string> ids = Columna(0);
    for (size_t i = 0; i < ids.size(); ++i)
      if (ids[i] == id) return static_cast<int>(i) + 1;
    return -1;
  }
};

TEST_F(BorradoDatosSIILectorTest, LaFacturaAceptadaVuelveAPendientesYLaLiquidadaNo) {
  hosttable::HostTable t;
  ASSERT_TRUE(t.Open(TablaEstados()));
  t.DeleteAll();
  t.Close();
  const std::vector<std::string> antes = Pendientes();
  ASSERT_GE(antes.size(), 2u);
  const std::string libre = antes[0], liquidada = antes[1];
  std::string estado;
  ASSERT_TRUE(envio::GrabaRespuestaXMLEmitidas(libre, estado, "12", 1));
  ASSERT_TRUE(envio::GrabaRespuestaXMLEmitidas(liquidada, estado, "12", 2));
  auto id = [&](const std::string& numero) {
    hosttable::HostTable e;
    EXPECT_TRUE(e.Open(TablaEstados()));
    e.SetFilter(hosttable::Filtro::Campo(envio::kNumeroFactura).Igual(numero));
    const std::string r = e.RecordCount() > 0 ? vb::Trim(vb::CStr(e.Field(envio::kId))) : "";
    e.Close();
    return r;
  };
  const std::string idLibre = id(libre), idLiquidada = id(liquidada);
  ASSERT_FALSE(idLibre.empty());
  ASSERT_FALSE(Lineas(idLibre, libroiva::kPresentacion).empty());
  ASSERT_EQ(Lineas(idLibre, libroiva::kPresentacion).front(), "12");
  MarcarLiquidada(idLiquidada);
  const std::vector<std::string> sinLasDos = Pendientes();
  ASSERT_EQ(std::count(sinLasDos.begin(), sinLasDos.end(), libre), 0);

  // Cada una desde la pestaña "Correcto" de su periodo.
  ventana::FrmSII& v = *ventana_;
  v.cbcomunicacion.texto = "A0 Alta de facturas/registros";
  Cargar(0, 1, CampoEstado(idLibre, envio::kPeriodo));
  ASSERT_GT(Fila(idLibre), 0);
  v.FX1.Row = v.FX1.RowSel = Fila(idLibre);
  vistas::BorrarDatosSII(v);
  Cargar(0, 1, CampoEstado(idLiquidada, envio::kPeriodo));
  ASSERT_GT(Fila(idLiquidada), 0);
  v.FX1.Row = v.FX1.RowSel = Fila(idLiquidada);
  ui->EsperarCaja(ui::vbOK, "La factura " + liquidada + " ha sido presentada en el modelo de liquidación de IVA/IGIC, no puede ser modificada.");
  vistas::BorrarDatosSII(v);

  EXPECT_EQ(CampoEstado(idLibre, envio::kId), "");
  for (const std::string& p : Lineas(idLibre, libroiva::kPresentacion)) EXPECT_EQ(p, "");
  EXPECT_EQ(CampoEstado(idLiquidada, envio::kId), idLiquidada);
  for (const std::string& p : Lineas(idLiquidada, libroiva::kPresentacion)) EXPECT_EQ(p, "12");
  const std::vector<std::string> despues = Pendientes();
  EXPECT_EQ(std::count(despues.begin(), despues.end(), libre), 1);
  EXPECT_EQ(std::count(despues.begin(), despues.end(), liquidada), 0);
}

}  // namespace
