// Lado local de la conciliación: qué líneas del libro entran, cómo se agrupan en facturas y líneas
// por tipo, las claves, los importes y los avisos, sobre libros pequeños.
#include "reconciliation/ColeccionLibroConciliacion.h"

#include <filesystem>

#include "DLLGCol/EstadoLibreria.h"
#include "DLLGCol/transport/DetalleConciliacion.h"
#include "SIICollections/common/PruebaPrograma.h"
#include "SIICollections/host/LibroIvaPrueba.h"
#include "common/ConfiguracionTipos.h"
#include "common/Programa.h"
#include "common/TiposImpuesto.h"
#include "hostreports/HostReports.h"
#include "reconciliation/RegistrosConciliacion.h"

namespace {

using namespace libroiva;
using conciliacion::FinColeccion;
using conciliacion::ParametrosLibro;
using prueba::Emitida;
using prueba::LineaIva;
using VxSIIGCol::DetalleConciliacion;
using VxSIIGCol::DetalleConciliacionIVA;

class ColeccionLibroConciliacion : public prueba::PruebaConPrograma {
protected:
  void SetUp() override {
    PruebaConPrograma::SetUp();
    VxSIIGCol::ReiniciarEstado();
    AbrirEmpresa("01", "B12345674");
    libro_ = Ruta(ElPrograma().CarpetaDatos, "01");
    for (int i = 0; i < 300; ++i) tipos_.tiposigic(kListaExcluidos).AddItem("tipo");
  }
  void TearDown() override {
    VxSIIGCol::ReiniciarEstado();
    PruebaConPrograma::TearDown();
  }
  // Las clases de la librería, creadas aquí mismo (sin registro): la colección que llenan es la
  // de la librería enlazada con la prueba.
  static std::shared_ptr<vb::Dispatch> Crear(const std::string& nombre) {
    if (nombre == "VxSIIGCol.DetalleConciliacion") return std::make_shared<DetalleConciliacion>();
    return std::make_shared<DetalleConciliacionIVA>();
  }
  FinColeccion Leer(const std::vector<LineaIva>& lineas, bool emitidas = true, int regimen = 1,
                    const std::string& periodo = "03") {
    prueba::EscribirLibroIva(libro_, lineas);
    return conciliacion::CrearCollecionLibroIva(conciliacion::ParametrosLibroConciliacion(emitidas, regimen, periodo),
                                                &tipos_, Crear);
  }
  static vb::Collection& Libreria() { return VxSIIGCol::ColeccionConciliacion(); }
  static DetalleConciliacion& Factura(const std::string& clave) {
    return static_cast<DetalleConciliacion&>(*Libreria().Item(clave).ComoObjeto());
  }
  static DetalleConciliacionIVA& Tipo(DetalleConciliacion& f, long i) {
    return static_cast<DetalleConciliacionIVA&>(*f.DetallesConcIVA->Item(i).ComoObjeto());
  }
  static long Resumenes() { return ElPrograma().ColeccionIVA01 ? ElPrograma().ColeccionIVA01->Count() : 0; }

  std::string libro_;
  ConfiguracionTipos tipos_;
};

TEST_F(ColeccionLibroConciliacion, AgrupaLasLineasDeCadaFacturaPorTipoConSusImportesYValores) {
  ASSERT_EQ(Leer({
                Emitida("001").Con(kIdSii, "ID1").Con(kPresentacion, "03"),
                Emitida("001").Con(kPorcentaje, 10.0).Con(kBase, 50.0).Con(kCuota, 5.0).Con(kTipoImpuesto, "02")
                    .Con(kTotal, 176.0).Con(kIdSii, "ID1").Con(kPresentacion, "03"),
                Emitida("001").Con(kBase, 0.333).Con(kCuota, 0.07).Con(kRetencion, 2.0).Con(kIdSii, "ID1")
                    .Con(kPresentacion, "03"),
                // Rectificativa emitida: importes de impuesto en negativo, retención en positivo.
                Emitida("002").Con(kLetra, "F").Con(kRetencion, 3.0).Con(kGrupo, kImporteReagyp, 4.0).Con(kIdSii, "ID2"),
                // Recibida: no es de este libro.
                Emitida("003").Con(kLetra, "S"),
            }),
            FinColeccion::Completa);
  ASSERT_EQ(Libreria().Count(), 2);
  DetalleConciliacion& f = Factura("A 001");
  ASSERT_EQ(f.DetallesConcIVA->Count(), 2);
  EXPECT_EQ(Tipo(f, 1).PORCIVAIGIC, "10");
  EXPECT_DOUBLE_EQ(Tipo(f, 1).Base, 50);
  EXPECT_EQ(Tipo(f, 2).PORCIVAIGIC, "21");
  EXPECT_DOUBLE_EQ(Tipo(f, 2).Base, 100.33);  // redondeado a cada suma
  EXPECT_DOUBLE_EQ(Tipo(f, 2).CUOTAIVAIGIC, 21.07);
  EXPECT_DOUBLE_EQ(Tipo(f, 2).RETENCION, 2);
  EXPECT_DOUBLE_EQ(f.TOTAL, 121);  // el de la última línea, no la suma
  EXPECT_EQ(f.FECHAGRABACION, vb::Fecha::Desde(2026, 3, 10));

  DetalleConciliacionIVA& r = Tipo(Factura("A 002"), 1);
  EXPECT_DOUBLE_EQ(r.Base, -100);
  EXPECT_DOUBLE_EQ(r.CUOTAIVAIGIC, -21);
  EXPECT_DOUBLE_EQ(r.RETENCION, 3);
  EXPECT_DOUBLE_EQ(r.ImporteREAGYP, 4);

  ASSERT_EQ(Resumenes(), 2);
  IVA01COL& c = ResumenLibro(ElPrograma().ColeccionIVA01->Item("ID1"));
  EXPECT_EQ(c.IVAFACTURANOCOL, "A 001");
  EXPECT_EQ(c.IVAPRESENTACIONCOL, "03");
  EXPECT_EQ(c.IVAASIENTODOCCONTABLECOL, "10");
  EXPECT_EQ(c.IVAFECHACOL, vb::Fecha::Desde(2026, 3, 10));
}

// Claves de la librería y del resumen según la factura y el libro.
TEST_F(ColeccionLibroConciliacion, ClavesDeFacturaSegunSerieResumenYLibro) {
  struct Caso {
    const char* nombre;
    LineaIva linea;
    bool emitidas;
    std::string claveLibreria;
    std::string claveResumen;
  };
  const std::vector<Caso> casos = {
      {"emitida", Emitida("001"), true, "A 001", "A 001"},
      {"sin serie", Emitida("001").Con(kSerie, ""), true, "001", "001"},
      // Emitidas: el número con que se presentó, el del primer tique del resumen (el que tiene la Agencia).
      {"resumen con barra", Emitida("001").Con(kGrupo, kFacturasResumen, "001|009"), true, "A 001 001", "A 001 001"},
      {"recibida resumen con barra", Emitida("001").Con(kLetra, "S").Con(kGrupo, kFacturasResumen, "001|009"), false,
       "A 001 009|B11111111", "A 001 009"},
      {"resumen sin barra", Emitida("001").Con(kGrupo, kFacturasResumen, " 009 "), true, "A 001 009", "A 001 009"},
      {"recibida con NIF", Emitida("001", " B111 ").Con(kLetra, "S"), false, "A 001|B111", "A 001"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    VxSIIGCol::ReiniciarEstado();
    ElPrograma().ColeccionIVA01.reset();
    std::filesystem::remove(libro_);
    ASSERT_EQ(Leer({LineaIva(c.linea).Con(kIdSii, "ID")}, c.emitidas), FinColeccion::Completa);
    EXPECT_EQ(Libreria().Count(), 1);
    EXPECT_TRUE(Libreria().Contiene(c.claveLibreria));
    ASSERT_EQ(Resumenes(), 1);
    EXPECT_EQ(ResumenLibro(ElPrograma().ColeccionIVA01->Item("ID")).IVAFACTURANOCOL, c.claveResumen);
  }
}

TEST_F(ColeccionLibroConciliacion, SoloEntranLasLineasDelPeriodoYDelLibroQueNoEstanExcluidas) {
  tipos_.tiposigic(kListaExcluidos).SetSelected(IndiceTipoImpuesto("05") - 1, true);
  ElPrograma().TablaMarcasTipo(IndiceTipoImpuesto("06")) = "I ";
  ASSERT_EQ(Leer({
                Emitida("001").Con(kPresentacion, "03"),  // presentada en el periodo
                Emitida("002"),                           // pendiente
                Emitida("003").Con(kPresentacion, "00"),
                Emitida("004").Con(kPresentacion, "02"),
                Emitida("005").Con(kTipoImpuesto, "05"),  // tipo excluido
                Emitida("006").Con(kTipoImpuesto, "06").Con(kCliente, "70000001"),  // intracomunitaria
                Emitida("007").Con(kTipoImpuesto, "06"),                            // intracomunitaria de cliente 43
                Emitida("008").Con(kLetra, "C"),                                    // letra de IGIC
                Emitida("009").Con(kMarcaLinea, "").Con(99, "x"),                   // pendiente marcada: fuera
                Emitida("010").Con(99, "X").Con(kPresentacion, "03"),               // presentada y marcada: entra
            }),
            FinColeccion::Completa);
  for (const char* clave : {"A 001", "A 002", "A 007", "A 010"}) EXPECT_TRUE(Libreria().Contiene(clave)) << clave;
  EXPECT_EQ(Libreria().Count(), 4);
}

// Antes se perdían los importes de una factura sin número extendido y una factura cuyas líneas
// no iban seguidas se quedaba sólo con la primera parte.
TEST_F(ColeccionLibroConciliacion, NingunaFacturaPierdeLineas) {
  ASSERT_EQ(Leer({
                Emitida("").Con(kSerie, "B").Con(kFactura, "B").Con(kBase, 40.0).Con(kIdSii, "IDB"),
                // En el orden del número corto y el tipo, la C queda entre las dos líneas de la A.
                Emitida("001").Con(kFactura, "1").Con(kPorcentaje, 7.0).Con(kBase, 30.0).Con(kIdSii, "ID1"),
                Emitida("001").Con(kFactura, "1").Con(kSerie, "C").Con(kPorcentaje, 10.0).Con(kBase, 7.0)
                    .Con(kIdSii, "IDC"),
                Emitida("001").Con(kFactura, "1").Con(kIdSii, "ID1"),
            }),
            FinColeccion::Completa);
  ASSERT_EQ(Libreria().Count(), 3);
  EXPECT_DOUBLE_EQ(Tipo(Factura("B"), 1).Base, 40);
  DetalleConciliacion& a = Factura("A 001");
  ASSERT_EQ(a.DetallesConcIVA->Count(), 2);
  EXPECT_DOUBLE_EQ(Tipo(a, 1).Base, 30);
  EXPECT_DOUBLE_EQ(Tipo(a, 2).Base, 100);
  EXPECT_DOUBLE_EQ(Tipo(Factura("C 001"), 1).Base, 7);
  EXPECT_EQ(Resumenes(), 3);
}

TEST_F(ColeccionLibroConciliacion, LosTiposNoValidosVanAlFicheroDeErroresQueSeAbre) {
  ASSERT_EQ(Leer({
                Emitida("001").Con(kTipoImpuesto, "00").Con(kOrden, "7"),
                Emitida("002").Con(kTipoImpuesto, "").Con(kLetra, "S"),
                Emitida("003").Con(kTipoImpuesto, "00").Con(99, "X"),  // marcada: sin aviso
                Emitida("004"),
            }),
            FinColeccion::Completa);
  EXPECT_EQ(Libreria().Count(), 1);
  const std::string ruta = HostReports().ReportFilePath("Errores Libro IVA IGIC.text");
  EXPECT_EQ(prueba::LeerFichero(ruta),
            "El registro de IVA/IGIC con factura 001 asociado al asiento 10, con número de orden 7, del libro IVA "
            "Repercutido, no tiene un tipo de IVA/IGIC válido, revisar y corregir en Velmorix\r\n"
            "El registro de IVA/IGIC con factura 002 asociado al asiento 10, con número de orden 2, del libro IVA "
            "Soportado, no tiene un tipo de IVA/IGIC válido, revisar y corregir en Velmorix\r\n");
  EXPECT_EQ(ui->abiertos, std::vector<std::string>{ruta});
}

TEST_F(ColeccionLibroConciliacion, UnLibroSinErroresNoEscribeNiAbreNada) {
  ASSERT_EQ(Leer({Emitida("001")}), FinColeccion::Completa);
  EXPECT_FALSE(std::filesystem::exists(HostReports().ReportFilePath("Errores Libro IVA IGIC.text")));
  EXPECT_TRUE(ui->abiertos.empty());
}

// Un tipo de blancos para la lectura con aviso y lo dice a quien llama, que no debe conciliar.
TEST_F(ColeccionLibroConciliacion, UnTipoEnBlancoParaLaLecturaConAvisoYCierraElLibro) {
  ui->EsperarCaja(ui::vbOK, "Factura A002 asiento 10 con tipo de iva incorrecto.");
  EXPECT_EQ(Leer({Emitida("001"), Emitida("002").Con(kTipoImpuesto, "  "), Emitida("003")}),
            FinColeccion::TipoEnBlanco);
  EXPECT_EQ(Libreria().Count(), 0);  // la 001 seguía en curso
  // El libro quedó cerrado: se puede sustituir.
  EXPECT_TRUE(std::filesystem::remove(libro_));
}

TEST_F(ColeccionLibroConciliacion, AvisaDeLineasSinFechaDeGrabacion) {
  ui->EsperarCaja(ui::vbOK, "sin fecha de grabación");
  ASSERT_EQ(Leer({Emitida("001").Con(kGrupo, kFechaGrabacion, "")}), FinColeccion::Completa);
  ASSERT_EQ(ui->cajas.size(), 1u);
  EXPECT_EQ(ui->cajas[0].titulo, "Velmorix SII");
  EXPECT_EQ(Libreria().Count(), 1);
}

TEST_F(ColeccionLibroConciliacion, LetrasDeCadaLibroYRegimen) {
  using conciliacion::ParametrosLibroConciliacion;
  // Sólo letras de facturas: los cobros y pagos por caja (W/Y/V/X) no son facturas de estos libros.
  EXPECT_EQ(ParametrosLibroConciliacion(true, 1, "03").LetrasBuscadas, "RIF");
  EXPECT_EQ(ParametrosLibroConciliacion(true, 2, "03").LetrasBuscadas, "CIK");
  EXPECT_EQ(ParametrosLibroConciliacion(true, 3, "03").LetrasBuscadas, "RCIFK");
  EXPECT_EQ(ParametrosLibroConciliacion(false, 1, "03").LetrasBuscadas, "SG");
  EXPECT_EQ(ParametrosLibroConciliacion(false, 2, "03").LetrasBuscadas, "TLG");
  EXPECT_EQ(ParametrosLibroConciliacion(false, 3, "03").LetrasBuscadas, "STGL");
  EXPECT_TRUE(ParametrosLibroConciliacion(false, 1, "03").ConcatenarFraNIF);
  EXPECT_EQ(ParametrosLibroConciliacion(true, 1, "03").ClavesOmitidas, "|I|II|IE|P|PI|PS|");
}

}  // namespace
