// Generación del mensaje de recibidas con la librería compartida real: los cuatro tipos de
// mensaje (IVA e IGIC, del ejercicio y del anterior) válidos con los esquemas, el NIF del
// declarante, una factura por clave, las filas de "Incorrecto" y un fallo de la librería.
#include <gtest/gtest.h>

#include <set>

#include <filesystem>
#include <map>
#include <fstream>
#include <sstream>

#include "RecibidasPrueba.h"
#include "common/Configuracion.h"
#include "common/ConfiguracionTipos.h"
#include "common/TiposImpuesto.h"
#include "received/LectorRecibidas.h"
#include "files/Rutas.h"
#include "support/EsquemasMensaje.h"

namespace {

namespace fs = std::filesystem;
using namespace recibidas;
using namespace libroiva;
using prueba::LineaIva;
using prueba::Recibida;

class GeneracionRecibidas : public prueba::PruebaRecibidas {
protected:
  bool Generar(int pestana = kPestanaPendientes, const std::string& inicio = "01/03/25") {
    VentanaMensajeRecibidas v{rejilla, pestana, "A0 Alta de facturas/registros", "Recibidas",
                       [this](const std::string& id, int fila) { registradas.emplace_back(id, fila); }};
    return GenerarMensajeRecibidas(v, inicio, false);
  }
  std::string Mensaje() {
    std::ifstream f(rutas::Resolver(ElPrograma().RutaXmlGenerado), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  static int Cuenta(const std::string& texto, const std::string& trozo) {
    int n = 0;
    for (size_t i = texto.find(trozo); i != std::string::npos; i = texto.find(trozo, i + 1)) ++n;
    return n;
  }
  // Empresa de IGIC desde octubre de 2025 (rejilla de 44 columnas).
  void Igic() {
    Programa& p = ElPrograma();
    p.EsEmpresaIVA = false;
    p.RegimenSeleccionado = 2;
    p.DesdeOctubre2025 = true;
  }
  // Libro del ejercicio anterior (empresa 02 en su carpeta).
  void LibroAnterior(const std::vector<LineaIva>& l) {
    Programa& p = ElPrograma();
    p.CarpetaDatosAnterior = Home().Unir("anterior/");
    p.NumeroEmpresaAnterior = "02";
    fs::create_directories(p.CarpetaDatosAnterior);
    prueba::EscribirLibroIva(Ruta(p.CarpetaDatosAnterior, "02"), l);
  }
  void Valido(bool iva) {
    const std::string m = Mensaje();
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(prueba::ErroresEsquema(m, iva), std::vector<std::string>{}) << m;
  }
  std::vector<std::pair<std::string, int>> registradas;
};

// Un mes variado de IVA: ordinaria, rectificativa por sustitución, inversión del sujeto pasivo,
// régimen agrario, proveedor de la UE, importación (DUA), no censado y un resumen.
TEST_F(GeneracionRecibidas, MensajeDeIvaDelEjercicioValido) {
  Libro({Recibida("F-1", "10"), Recibida("F-1", "10").Con(kPorcentaje, 10.0).Con(kBase, 40.0).Con(kCuota, 4.0),
         Recibida("R-1", "11").Con(kLetra, "G").Con(kRectificadaDua, "F-1").Con(kBase, 10.0).Con(kCuota, 2.1),
         Recibida("S-1", "12"), Recibida("A-1", "13").Con(kGrupo, kPorcentajeReagyp, 12.0).Con(kGrupo, kImporteReagyp, 12.0)
             .Con(kPorcentaje, 0.0).Con(kCuota, 0.0),
         Recibida("U-1", "14").Con(kNif, "FR12345678901").Con(kGrupo, kPais, "FR"),
         Recibida("D-1", "15").Con(kNif, "B12345674"), Recibida("N-1", "16").Con(kNif, "X1234567L"),
         Recibida("Z-1", "17").Con(kGrupo, kFacturasResumen, "1|20")});
  Fila(1, {}, "F-1", "10");
  Fila(2, {{12, "R4"}, {13, "S"}, {6, "-2,10"}}, "R-1", "11");
  Fila(3, {{17, "S2"}}, "S-1", "12");
  Fila(4, {{14, "02"}, {6, "12,00"}}, "A-1", "13");
  Fila(5, {{1, "FR12345678901"}, {15, "02"}}, "U-1", "14");
  Fila(6, {{1, "B12345674"}, {12, "F5"}, {14, "01"}}, "D-1", "15");
  Fila(7, {{1, "X1234567L"}, {15, "07"}}, "N-1", "16");
  Fila(8, {{12, "F4"}}, "Z-1", "17");
  ASSERT_TRUE(Generar());
  EXPECT_EQ(Cuenta(Mensaje(), "<siiLR:RegistroLRFacturasRecibidas>"), 8);
  Valido(true);
  EXPECT_NE(Mensaje().find("<sii:PorcentCompensacionREAGYP>12.00</sii:PorcentCompensacionREAGYP>"), std::string::npos);
}

TEST_F(GeneracionRecibidas, MensajeDeIvaDelEjercicioAnteriorValido) {
  LibroAnterior({Recibida("F-9", "90").Con(kFechaContable, "20/12/24").Con(kFechaFactura, "15/12/24")});
  Libro({});
  Fila(1, {{2, "20/12/24"}, {11, "12"}, {30, "00009020/12/2440000001B11111111F-9"}}, "F-9", "90");
  ASSERT_TRUE(Generar(kPestanaPendientes, "01/12/24"));
  Valido(true);
  EXPECT_NE(Mensaje().find("<sii:Ejercicio>2024</sii:Ejercicio>"), std::string::npos);
}

// Los dos ejercicios en un mensaje.
TEST_F(GeneracionRecibidas, MensajesDeIgicDeLosDosEjerciciosValidos) {
  Igic();
  LibroAnterior({Recibida("F-9", "90").Con(kLetra, "T").Con(kPorcentaje, 7.0).Con(kCuota, 7.0)
                     .Con(kFechaContable, "20/12/24").Con(kFechaFactura, "15/12/24")});
  Libro({Recibida().Con(kLetra, "T").Con(kPorcentaje, 7.0).Con(kCuota, 7.0),
         Recibida("M-1", "11").Con(kLetra, "T").Con(kPorcentaje, 3.0).Con(kCuota, 3.0),
         Recibida("M-1", "11").Con(kLetra, "A").Con(kPorcentaje, 5.0).Con(kCuota, 5.0)});
  Fila(1, {{2, "20/12/24"}, {11, "12"}, {30, "00009020/12/2440000001B11111111F-9"}}, "F-9", "90");
  Fila(2, {{6, "7,00"}, {18, "JA"}, {38, "5,00"}, {39, "01"}, {40, "S"}, {42, "2,00"}}, "F-1", "10");
  Fila(3, {{17, "S3"}}, "M-1", "11");
  ASSERT_TRUE(Generar(kPestanaPendientes, "01/12/24"));
  EXPECT_EQ(Cuenta(Mensaje(), "<siiLR:RegistroLRFacturasRecibidas>"), 3);
  Valido(false);
}

TEST_F(GeneracionRecibidas, MensajeDeIgicSoloDelEjercicioAnteriorLoEscribeLaOrden) {
  Igic();
  LibroAnterior({Recibida("F-9", "90").Con(kLetra, "T").Con(kPorcentaje, 7.0).Con(kCuota, 7.0)
                     .Con(kFechaContable, "20/12/24").Con(kFechaFactura, "15/12/24")});
  Libro({});
  Fila(1, {{2, "20/12/24"}, {11, "12"}, {30, "00009020/12/2440000001B11111111F-9"}}, "F-9", "90");
  ASSERT_TRUE(Generar(kPestanaPendientes, "01/12/24"));
  Valido(false);
}

// Dos filas con la misma factura, una factura de tres líneas, dos claves de las que una empieza
// como la otra (factura 12 del asiento 3 y factura 1 del asiento 2) y dos facturas cuyos número
// y asiento unidos dicen lo mismo ("FV030/0002" del 18 y "FV030/000" del 218): una factura por
// clave, y cada una la suya.
TEST_F(GeneracionRecibidas, UnaFacturaPorClave) {
  Libro({Recibida("12", "3"), Recibida("12", "3").Con(kPorcentaje, 10.0), Recibida("12", "3").Con(kPorcentaje, 4.0),
         Recibida("1", "2"), Recibida("FV030/0002", "18"), Recibida("FV030/000", "218")});
  Fila(1, {}, "12", "3");
  Fila(2, {}, "12", "3");
  Fila(3, {}, "1", "2");
  Fila(4, {}, "FV030/0002", "18");
  Fila(5, {}, "FV030/000", "218");
  ASSERT_TRUE(Generar());
  const std::string m = Mensaje();
  EXPECT_EQ(Cuenta(m, "<siiLR:RegistroLRFacturasRecibidas>"), 4);
  EXPECT_EQ(Cuenta(m, "<sii:DetalleIVA>"), 6);
  for (const char* numero : {"A FV030/0002", "A FV030/000"})
    EXPECT_EQ(Cuenta(m, "<sii:NumSerieFacturaEmisor>" + std::string(numero) + "</sii:NumSerieFacturaEmisor>"), 1)
        << numero;
}

// Ventana del lector: la rejilla del mensaje y el periodo de marzo de 2025.
class VentanaLectura : public recibidas::VentanaRecibidas {
public:
  explicit VentanaLectura(ventana::Rejilla& r) : rejilla_(r) {}
  ventana::Rejilla& Rejilla() override { return rejilla_; }
  std::string PeriodoDesde() const override { return "01/03/25"; }
  std::string PeriodoHasta() const override { return "31/03/25"; }
  bool SoloUnRegimenVisible() const override { return false; }
  std::string TipoComunicacion() const override { return "A0 Alta de facturas/registros"; }
  void PanelEstado(const std::string&) override {}

private:
  ventana::Rejilla& rejilla_;
};

// Proveedores que el emisor y la contraparte identificaban de dos modos distintos, leídos por el
// lector y llevados al mensaje: un proveedor español con la clave P (régimen 09), un NIF-IVA de la
// UE cuya línea no tiene país, un identificador de fuera de la UE que no está en la tabla de
// proveedores y un NIF corriente. Cada uno da un registro válido para el esquema, con el mismo
// documento como emisor y como contraparte. Un proveedor de la tabla de la empresa con el país "po"
// va con el código que admite el esquema, "PT".
TEST_F(GeneracionRecibidas, ProveedoresDelLectorAlMensajeValido) {
  Programa& p = ElPrograma();
  p.EmpresaAbierta = true;
  p.LecturaColeccionRecibidas = 1;
  hosttable::HostTable::Crear(p.CarpetaDatos + "VXSII01.vxd", hosttable::TipoTabla::Vxsii);
  hosttable::HostTable::Crear(p.CarpetaDatos + "datos01.vxd", hosttable::TipoTabla::Datos);
  ConfiguracionTipos tipos;
  for (long lista = 0; lista <= 4; ++lista)
    for (int i = 0; i < 300; ++i) tipos.tiposigic(lista).AddItem("tipo");
  tipos.tiposigic(kListaMarcaP).SetSelected(IndiceTipoImpuesto("09") - 1, true);
  // Un proveedor portugués de la tabla de la empresa con el país "po".
  {
    hosttable::HostTable datos;
    ASSERT_TRUE(datos.Open(p.CarpetaDatos + "datos01.vxd"));
    datos.AddNew();
    for (const auto& [campo, valor] : std::map<int16_t, std::string>{
             {1, "40000009"}, {2, "Luso Lda"}, {3, "PT507000000"}, {15, "po"}, {27, "02"}})
      datos.SetField(campo, 0, vb::Variant(valor));
    datos.Update();
  }
  Libro({Recibida("P-1", "20").Con(kNif, "A58818501").Con(kTipoImpuesto, "09"),
         Recibida("U-1", "21").Con(kNif, "FR12345678901"), Recibida("E-1", "22").Con(kNif, "US123456"),
         Recibida("N-1", "23").Con(kNif, "A58818501"),
         Recibida("L-1", "24").Con(kNif, "PT507000000").Con(kCliente, "40000009")});
  rejilla.Cols(37);
  rejilla.Rows(10);
  VentanaLectura v(rejilla);
  recibidas::Lee_Facturas_Recibidas(v, tipos, "03", "03", false);
  ASSERT_EQ(rejilla.Rows(), 6);
  std::map<std::string, int> fila;
  for (int f = 1; f <= 5; ++f) fila[rejilla.TextMatrix(f, 8)] = f;
  ASSERT_EQ(fila.size(), 5u);
  EXPECT_EQ(rejilla.TextMatrix(fila["P-1"], 14), "09") << "la clave P";
  ASSERT_TRUE(Generar());
  const std::string m = Mensaje();
  EXPECT_EQ(Cuenta(m, "<siiLR:RegistroLRFacturasRecibidas>"), 5);
  Valido(true);
  // Cada identificación dos veces: emisor y contraparte.
  EXPECT_EQ(Cuenta(m, "<sii:CodigoPais>PT</sii:CodigoPais>"), 2);
  EXPECT_EQ(Cuenta(m, "<sii:NIF>A58818501</sii:NIF>"), 4);
  EXPECT_EQ(Cuenta(m, "<sii:CodigoPais>FR</sii:CodigoPais>"), 2);
  EXPECT_EQ(Cuenta(m, "<sii:ID>FR12345678901</sii:ID>"), 2);
  EXPECT_EQ(Cuenta(m, "<sii:CodigoPais>US</sii:CodigoPais>"), 2);
  EXPECT_EQ(Cuenta(m, "<sii:ID>US123456</sii:ID>"), 2);
}

// El modo de fecha queda en el indicador con el sentido de todo el programa (true: fecha de
// grabación): el lector y la importación de respuestas que vienen después lo leen así.
TEST_F(GeneracionRecibidas, ElModoDeFechaQuedaConElSentidoDelPrograma) {
  Libro({Recibida("12", "3")});
  for (const auto& [modo, porGrabacion] : {std::pair{"4", true}, std::pair{"3", false}}) {
    SCOPED_TRACE(modo);
    GrabarConfiguracion("Fechapresentacion", modo, ElPrograma().NifEmpresa, "SII");
    ElPrograma().FechaGrabacionActiva = !porGrabacion;
    Fila(1, {}, "12", "3");
    Generar();  // el modo se fija al empezar, haya o no mensaje
    EXPECT_EQ(ElPrograma().FechaGrabacionActiva, porGrabacion);
    reloj->Avanzar(1000);  // el mensaje siguiente, con otro nombre
  }
}

TEST_F(GeneracionRecibidas, NifDelDeclarante) {
  struct Caso {
    std::string nif;
    std::string representante;
    const char* caja;
  } casos[] = {
      {"", "", "Falta NIF del Emisor"},
      {std::string("B1\0", 3) + "345674", "", "El NIF del Emisor tiene un error"},
      {"k1234567L", "", "Falta NIF del representate"},
      {"K1234567L", std::string("1\0", 2) + "2", "El NIF del representante tiene un error"},
  };
  Libro({Recibida()});
  Fila(1);
  for (const Caso& c : casos) {
    ElPrograma().NifEmpresa = c.nif;
    UtilidadesHost().SaveSetting("NIFRepresentante", c.representante, c.nif, "SII");
    ui->EsperarCaja(ui::vbOK, c.caja);
    ElPrograma().RutaXmlGenerado = "ANTES";
    EXPECT_FALSE(Generar()) << c.caja;
    EXPECT_EQ(ElPrograma().RutaXmlGenerado, "ANTES");
  }
  // Un representante va a la cabecera sin blancos.
  ElPrograma().NifEmpresa = "K1234567L";
  UtilidadesHost().SaveSetting("NIFRepresentante", " 00000000T ", ElPrograma().NifEmpresa, "SII");
  ASSERT_TRUE(Generar());
  EXPECT_NE(Mensaje().find("<sii:NIFRepresentante>00000000T</sii:NIFRepresentante>"), std::string::npos);
}

// En "Incorrecto" sólo van las filas marcadas (cian o desmarcadas en blanco), y cada una se
// registra al entrar su factura, con las celdas del libro.
TEST_F(GeneracionRecibidas, FilasDeIncorrecto) {
  Libro({Recibida("F-1", "10").Con(kNombre, "  Nombre Del Libro "), Recibida("F-2", "11"), Recibida("F-3", "12")});
  for (int i = 1; i <= 3; ++i) Fila(i, {{3, "otro"}, {4, ""}, {30, "IDF-" + std::to_string(i)}}, "F-" + std::to_string(i));
  rejilla.CellBackColor(1, 2, ventana::kColorMarca);
  rejilla.CellBackColor(3, 2, 0xFFFFFF);
  ASSERT_TRUE(Generar(kPestanaIncorrecto));
  EXPECT_EQ(registradas, (std::vector<std::pair<std::string, int>>{{"IDF-1", 1}, {"IDF-3", 3}}));
  EXPECT_EQ(rejilla.TextMatrix(1, 3), "Nombre Del Libro");
  EXPECT_EQ(rejilla.TextMatrix(1, 4), "05/03/25");
  EXPECT_EQ(Cuenta(Mensaje(), "<siiLR:RegistroLRFacturasRecibidas>"), 2);
}

// Fuera de "Pendientes" una fila sin id no busca nada (casaría con todas las líneas sin id).
TEST_F(GeneracionRecibidas, UnaFilaSinIdFueraDePendientesNoSeleccionaNada) {
  Libro({Recibida().Con(kIdSii, ""), Recibida("F-2", "11").Con(kIdSii, "")});
  Fila(1, {{30, ""}});
  ElPrograma().RutaXmlGenerado = "ANTES";
  EXPECT_FALSE(Generar(5));
  EXPECT_EQ(ElPrograma().RutaXmlGenerado, "ANTES");
}

// Un mensaje que la librería no escribe no es un mensaje: sin ruta (ni la provisional), sin
// auditoría.
// Una factura que la Agencia no admitiría (sin clave de régimen: la librería rechaza el registro) no
// va en el mensaje: su fila queda en rojo y fuera del registro de documentos, una caja la lista y
// cuenta. Sola, no hay mensaje.
TEST_F(GeneracionRecibidas, UnaFacturaQueLaAgenciaNoAdmitiriaQuedaFueraDelMensaje) {
  Libro({Recibida()});
  Fila(1, {{14, ""}});
  ElPrograma().RutaXmlGenerado = "PROVISIONAL";
  ui->EsperarCaja(ui::vbOK, "ClaveRegimenEspecialOTrascendencia");
  EXPECT_FALSE(Generar());
  EXPECT_EQ(ElPrograma().RutaXmlGenerado, "PROVISIONAL");
  EXPECT_EQ(ElPrograma().FilasFueraDelMensaje, (std::set<long>{1}));
  EXPECT_EQ(ElPrograma().FacturasFueraDelMensaje, 1);
  // En desatendido, una línea en el colector que nombra la factura, y ninguna caja.
  ElPrograma().ModoAutomatico = true;
  EXPECT_FALSE(Generar());
  EXPECT_NE(ElPrograma().RegistroErroresAutomatico.Text().find("no se presenta: la Agencia no la admitiría"),
            std::string::npos)
      << ElPrograma().RegistroErroresAutomatico.Text();
}

}  // namespace
