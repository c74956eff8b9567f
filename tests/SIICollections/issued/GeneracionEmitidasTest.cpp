// Mensaje de emitidas a través de la librería compartida real (registrada en la instalación de la
// prueba y creada por su nombre): ruta del fichero, validez con los esquemas, umbral de
// incidencias, requisitos del declarante y fallos de la librería.
#include <gtest/gtest.h>

#include <filesystem>

#include "SIICollections/common/PruebaPrograma.h"
#include "common/Auditoria.h"
#include "common/Configuracion.h"
#include "hosttable/HostTable.h"
#include "common/RegistroLibreria.h"
#include "issued/GeneracionEmitidas.h"
#include "issued/RegistrosEmitidas.h"
#include "log/LogApi.h"
#include "support/EsquemasMensaje.h"

namespace {

namespace fs = std::filesystem;
using prueba::PruebaConPrograma;

// Each test gets company 01 with NIF B12345674, the built shared library linked into the test
// installation and registered by name, an IVA company in regime 1, and a work folder saved as the
// CLSII setting.
class GeneracionEmitidas : public PruebaConPrograma {
protected:
  // Área y texto del último registro de auditoría.
  static std::string Auditoria() {
    hosttable::HostTable a;
    std::string texto;
    // If the table cannot be opened, the result is "sin tabla", which never equals an expected
    // audit text.
    if (!a.Open(RutaTablaAuditoria())) return "sin tabla";
    // Each row overwrites texto, so only the last row's fields 4 and 6 survive, joined by a
    // backslash. An empty table gives an empty string.
    for (a.MoveFirst(); !a.Eof(); a.MoveNext()) texto = a.Field(4).ComoTexto() + "\\" + a.Field(6).ComoTexto();
    a.Close();
    return texto;
  }
  void SetUp() override {
    PruebaConPrograma::SetUp();
    AbrirEmpresa("01", "B12345674");
    const std::string libreria = FicheroLibreria("VxSIIGCol");
    // create_symlink needs the parent folder to exist, and std::filesystem throws if it does not.
    fs::create_directories(fs::path(libreria).parent_path());
    // The link puts the real library at the path that FicheroLibreria returns, so RegistrarDLL
    // registers that binary.
    fs::create_symlink(fs::path(VXSII_BINARY_DIR) / "libVxSIIGCol.so", libreria);
    RegistrarDLL("VxSIIGCol");
    Programa& p = ElPrograma();
    p.NombreFiscalEmpresa = "EMPRESA DEMO SL";
    p.EsEmpresaIVA = true;
    p.RegimenSeleccionado = 1;
    // This marker lets tests prove that a failed generation leaves RutaXmlGenerado untouched.
    p.RutaXmlGenerado = "ANTERIOR";
    carpeta = Home().Unir("sii/");
    // The generator writes into this folder plus year/period, for example carpeta + "2025/01".
    UtilidadesHost().SaveSetting("CLSII", carpeta, "", "SII");
  }
  // Una factura F1 completa al 21 %.
  static std::shared_ptr<COLEMITIDAS> Registro(const std::string& numero, int32_t nivel = 0) {
    auto r = std::make_shared<COLEMITIDAS>();
    r->COLEM00ESTADOFACTURA = nivel;
    r->COLEM01PERIODOLIQUIDACIONEJERCICIO = "2025";
    r->COLEM02PERIODOLIQUIDACIONPERIODO = "01";
    r->COLEM03IDFACTURAIDEMISORFACTURANIF = "B12345674";
    r->COLEM04NUMSERIEFACTURAEMISOR = numero;
    r->COLEM06FECHAEXPEDICIONFACTURAEMISOR = "10/01/2025";
    r->COLEM07FACTURAEXPEDIDATIPOFACTURA = "F1";
    r->COLEM17FACTURAEXPEDIDACLAVEREGIMENESPECIALOTRANSCENDENCIA = "01";
    r->COLEM21FACTURAEXPEDIDAIMPORTETOTAL = 121;
    r->COLEM23FACTURAEXPEDIDADESCRIPCIONOPERACION = "VENTA";
    r->COLEM40FACTURAEXPEDIDACONTRAPARTENOMBRERAZON = "CLIENTE UNO SL";
    r->COLEM42FACTURAEXPEDIDACONTRAPARTENIF = "00000000T";
    auto d = std::make_shared<DETEMITIDAS>();
    // Desglose type 2 with a single non-exempt S1 line.
    d->DETEM01FACTURATIPODESGLOSE = 2;
    auto linea = AnadirNuevo<DETEMSUJNOEX>(*d->DETEM03DESGLOSEFACTURASUJETANOEXENTA);
    linea->DETEMSUJNOEX01TIPONOEXENTA = "S1";
    linea->DETEMSUJNOEX02DESGLOSEIMPUESTOTIPOIMPOSITIVO = 21;
    linea->DETEMSUJNOEX03DESGLOSEIMPUESTOBASEIMPONIBLE = 100;
    linea->DETEMSUJNOEX04DESGLOSEIMPUESTOCUOTAREPERCUTIDA = 21;
    // This detail becomes item 1 of the 1-based collection, which tests reach later with Item(1).
    r->COLEMITIDASDETALLES->Add(vb::Variant(d));
    return r;
  }
  static void Coleccion(const std::vector<std::shared_ptr<COLEMITIDAS>>& registros) {
    // The whole collection is replaced and each record is keyed by its invoice number.
    ElPrograma().ColeccionEmitidas = vb::NuevaColeccion();
    for (const auto& r : registros) ElPrograma().ColeccionEmitidas->Add(vb::Variant(r), r->COLEM04NUMSERIEFACTURAEMISOR);
  }
  // An absent folder gives an empty list, so "nothing written" can be asserted before the folder
  // exists.
  static std::vector<std::string> Ficheros(const std::string& carpeta) {
    std::vector<std::string> f;
    if (fs::exists(carpeta))
      for (const auto& e : fs::recursive_directory_iterator(carpeta))
        if (e.is_regular_file()) f.push_back(e.path().string());
    return f;
  }
  std::string carpeta;
};

// The IVA index maps to the IGIC index plus 30, for example R4 gives 6 and 36. Matching is exact:
// lowercase, a leading space or an empty type all give 0.
TEST(IndiceTipoFactura, PorTipoYEmpresa) {
  // This is a plain TEST without the fixture, so the global program state is reset before and
  // after.
  ReiniciarPrograma();
  struct Caso {
    const char* tipo;
    int32_t iva, igic;
  };
  const Caso casos[] = {{"F1", 1, 31}, {"F2", 2, 32}, {"R1", 3, 33}, {"R4", 6, 36}, {"R5", 7, 37},
                        {"F3", 8, 38}, {"F4", 9, 39}, {"f1", 0, 0},  {" F1", 0, 0}, {"", 0, 0}};
  for (const Caso& c : casos) {
    ElPrograma().EsEmpresaIVA = true;
    EXPECT_EQ(IndiceTipoFactura(c.tipo), c.iva) << c.tipo;
    ElPrograma().EsEmpresaIVA = false;
    EXPECT_EQ(IndiceTipoFactura(c.tipo), c.igic) << c.tipo;
  }
  ReiniciarPrograma();
}

TEST_F(GeneracionEmitidas, EscribeElMensajeValidoEnLaCarpetaDelPeriodo) {
  auto extranjero = Registro("A/2");
  extranjero->COLEM42FACTURAEXPEDIDACONTRAPARTENIF = "";
  extranjero->COLEM43FACTURAEXPEDIDACONTRAPARTEIDOTROCODIGOPAIS = "FR";
  extranjero->COLEM44FACTURAEXPEDIDACONTRAPARTEIDOTROIDTYPE = "04";
  extranjero->COLEM45FACTURAEXPEDIDACONTRAPARTEIDOTROID = "FR1234567";
  auto rectificativa = Registro("A/3");
  rectificativa->COLEM07FACTURAEXPEDIDATIPOFACTURA = "R1";
  rectificativa->COLEM08FACTURAEXPEDIDATIPORECTIVICATIVA = "S";
  rectificativa->COLEM11FACTURAEXPEDIDAFACTURASRECTIFICADASIDFACTURARECTIFICADANUMSERIEFACTURAEMISOR = "F-9";
  rectificativa->COLEM12FACTURAEXPEDIDAFACTURASRECTIFICADASIDFACTURARECTIFICADAFECHAEXPEDICIONFACTURAEMISOR = "03-12-2024";
  rectificativa->COLEM13FACTURAEXPEDIDAIMPORTERECTIFICACIONBASERECTIFICADA = 50;
  rectificativa->COLEM14FACTURAEXPEDIDAIMPORTERECTIFICACIONCUOTARECTIFICADA = 10.5;
  auto grave = Registro("A/4", 3);  // nunca se escribe
  // Venta y exportación en una factura, la exportación la última: van las dos líneas.
  auto mixta = Registro("A/5");
  // The only detail of A/5 switches to desglose type 9 and gains an exempt E2 line of 777 next to
  // its S1 line at 21 %.
  auto& desglose = *ElementoDe<DETEMITIDAS>(mixta->COLEMITIDASDETALLES->Item(1));
  desglose.DETEM01FACTURATIPODESGLOSE = 9;
  auto exportacion = AnadirNuevo<DETEMENSUEX>(*desglose.DETEM12DESGLOSETIPOOPERACIONENTREGASUJETAEXENTA);
  exportacion->DETEMENSUEX01DETALLEEXENTACAUSAEXENCION = "E2";
  exportacion->DETEMENSUEX02DETALLEEXENTABASEIMPONIBLE = 777;
  Coleccion({Registro("A/1"), extranjero, rectificativa, grave, mixta});

  // An empty audit table is created so that Auditoria reads the single row the generation appends.
  hosttable::HostTable::Crear(RutaTablaAuditoria(), hosttable::TipoTabla::Vxtra);
  ASSERT_TRUE(GenerarEmitidasXML("Emitidas", "A0 Alta de facturas/registros"));
  // La auditoría lleva el tipo de comunicación tal como se ve en la lista.
  EXPECT_EQ(Auditoria(), "Procesos\\Emitidas Presentacion de facturas Tipo comunicación A0 Alta de facturas/registros");
  const std::string ruta = ElPrograma().RutaXmlGenerado;
  EXPECT_EQ(fs::path(ruta).parent_path(), fs::path(carpeta + "2025/01"));
  // rfind at position 0 is a prefix check. "A0" is taken from the start of the communication text.
  EXPECT_EQ(fs::path(ruta).filename().string().rfind("B12345674_Emitidas_A0_", 0), 0u) << ruta;
  EXPECT_EQ(fs::path(ruta).extension(), ".xml");
  const std::string mensaje = prueba::LeerFichero(ruta);
  EXPECT_EQ(prueba::ErroresEsquema(mensaje, true), std::vector<std::string>{});
  EXPECT_NE(mensaje.find("A/1"), std::string::npos);
  EXPECT_NE(mensaje.find("FR1234567"), std::string::npos);
  EXPECT_NE(mensaje.find("F-9"), std::string::npos);
  EXPECT_EQ(mensaje.find("A/4"), std::string::npos);
  // Searching from the position of A/5 ties 777.00 and TipoImpositivo 21 to the mixed invoice or
  // to what follows it.
  const size_t factura5 = mensaje.find("A/5");
  ASSERT_NE(factura5, std::string::npos);
  EXPECT_NE(mensaje.find("777.00", factura5), std::string::npos);
  EXPECT_NE(mensaje.find("<sii:TipoImpositivo>21", factura5), std::string::npos) << mensaje.substr(factura5);
}

TEST_F(GeneracionEmitidas, UmbralDeIncidencias) {
  struct Caso {
    bool avisos, errores;
    int32_t umbral;
  };
  for (const Caso& c : {Caso{true, true, 1}, Caso{false, true, 2}, Caso{false, false, 3}}) {
    ElPrograma().ExcluirAvisos = c.avisos;
    ElPrograma().ExcluirErrores = c.errores;
    // Excluding both warnings and errors gives threshold 1, excluding only errors gives 2, and
    // excluding neither gives 3.
    EXPECT_EQ(UmbralEmitidas(), c.umbral);
  }
  // Todas por encima del umbral: falso, sin fichero ni auditoría.
  ElPrograma().ExcluirAvisos = true;
  // ExcluirErrores is still false from the last case. The records are at levels 1 and 4.
  Coleccion({Registro("A/1", 1), Registro("A/2", 4)});
  EXPECT_FALSE(GenerarEmitidasXML("Emitidas", "A0"));
  EXPECT_TRUE(Ficheros(carpeta).empty());
  // The SetUp marker is still there because no file was written.
  EXPECT_EQ(ElPrograma().RutaXmlGenerado, "ANTERIOR");
}

TEST_F(GeneracionEmitidas, RequisitosDelDeclarante) {
  Programa& p = ElPrograma();
  Coleccion({Registro("A/1")});
  struct Caso {
    std::string nif, representante;
    const char* caja;  // "" pasa
  };
  // The cases are a blank NIF, a blank representative, a representative with an embedded NUL, and
  // a NIF whose ninth character is NUL (the same length as the valid NIF). The last case passes.
  const Caso casos[] = {
      {" ", "", "Falta NIF del Emisor."},
      {"K1234567L", " ", "Falta NIF del representate del Emisor menor de edad."},
      {"K1234567L", std::string("123") + '\0' + "5", "El NIF del representante tiene un error."},
      // Un NUL en la última posición también es un NIF roto.
      {std::string("B1234567") + '\0', "", "El NIF del Emisor tiene un error."},
      {"B12345674", "", ""},
  };
  for (const Caso& c : casos) {
    p.NifEmpresa = c.nif;
    // The representative is saved under the case's NIF in the SII section, so every case starts
    // with its own value.
    GrabarConfiguracion("NIFRepresentante", c.representante, c.nif, "SII");
    // A nonempty caja means the vbOK box with that text is expected and the call must return
    // false. An empty caja means true.
    if (*c.caja) ui->EsperarCaja(ui::vbOK, c.caja);
    EXPECT_EQ(GenerarEmitidasXML01Inicial(), *c.caja == 0) << c.caja;
  }
  p.ColeccionEmitidas.reset();
  // With no collection, the check fails before any NIF is examined.
  ui->EsperarCaja(ui::vbOK, "No hay facturas emitidas a presentar");
  EXPECT_FALSE(GenerarEmitidasXML01Inicial());
  // En desatendido no hay cajas: la línea va al colector.
  p.ModoAutomatico = true;
  EXPECT_FALSE(GenerarEmitidasXML01Inicial());
  EXPECT_EQ(p.RegistroErroresAutomatico.Text(), "No hay facturas emitidas a presentar\r\n");
}

// Una factura que la Agencia no admitiría (sin desglose: la librería la rechaza) no detiene el libro:
// queda fuera del mensaje como error grave de su fila, la caja la lista y cuenta; el resto se presenta.
// Sola, no hay mensaje (ni auditoría).
TEST_F(GeneracionEmitidas, UnaFacturaQueLaAgenciaNoAdmitiriaQuedaFueraYElRestoVaEnElMensaje) {
  // Desglose type 0 makes the library reject the invoice.
  auto mala = [] {
    auto r = Registro("A/1");
    ElementoDe<DETEMITIDAS>(r->COLEMITIDASDETALLES->Item(1))->DETEM01FACTURATIPODESGLOSE = 0;
    return r;
  };
  auto sola = mala();
  Coleccion({sola});
  ui->EsperarCaja(ui::vbOK, "1 factura de Emitidas no van en el mensaje");
  EXPECT_FALSE(GenerarEmitidasXML("Emitidas", "A0"));
  EXPECT_EQ(ElPrograma().RutaXmlGenerado, "ANTERIOR");
  EXPECT_TRUE(Ficheros(carpeta).empty());
  EXPECT_EQ(sola->COLEM00ESTADOFACTURA, kNivelErrorGrave);
  EXPECT_NE(sola->COLEM50INCIDENCIASFRA.find("LA AGENCIA NO ADMITE LA FACTURA"), std::string::npos);
  EXPECT_NE(sola->COLEM50INCIDENCIASFRA.find("sii:TipoDesglose"), std::string::npos) << sola->COLEM50INCIDENCIASFRA;
  // When no message is written, no audit file is created in the data folder.
  EXPECT_FALSE(fs::exists(ElPrograma().CarpetaDatos + "vxtra01.vxd"));

  auto otra = mala();
  Coleccion({Registro("A/2"), otra, Registro("A/3")});
  // The box starts with the number of the rejected invoice.
  ui->EsperarCaja(ui::vbOK, "A/1: ");
  EXPECT_TRUE(GenerarEmitidasXML("Emitidas", "A0"));
  const std::string mensaje = prueba::LeerFichero(ElPrograma().RutaXmlGenerado);
  EXPECT_NE(mensaje.find(">A/2<"), std::string::npos);
  EXPECT_NE(mensaje.find(">A/3<"), std::string::npos);
  EXPECT_EQ(mensaje.find(">A/1<"), std::string::npos);
  EXPECT_EQ(otra->COLEM00ESTADOFACTURA, kNivelErrorGrave);
  EXPECT_NE(ElPrograma().RegistroErroresAutomatico.Text().find("Emitidas\tLa factura A/1 no se presenta"),
            std::string::npos);
  // The count is 2 after both runs, each of which left one invoice out.
  EXPECT_EQ(ElPrograma().FacturasFueraDelMensaje, 2);
}

}  // namespace
