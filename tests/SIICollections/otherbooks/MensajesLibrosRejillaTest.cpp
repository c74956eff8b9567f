// Mensajes de los libros por rejilla con la librería real: cada clase de mensaje es válida con los
// esquemas de la Agencia; qué filas se toman; las conversiones que fallan se avisan y el registro
// sigue; un mensaje sin registros no se escribe; y las bajas toman su tipo del libro.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "LibroRejillaPrueba.h"
#include "files/Rutas.h"
#include "otherbooks/LectorIntracomunitarias.h"
#include "otherbooks/MensajesLibrosRejilla.h"
#include "support/EsquemasMensaje.h"
#include "support/XPathMensaje.h"

namespace {

using prueba::LineaRejilla;

std::string Leer(const std::string& ruta) {
  std::ifstream f(rutas::Resolver(ruta), std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string Campo(const std::string& nombre) { return "//*[local-name()='" + nombre + "']"; }

class MensajesLibrosRejilla : public prueba::PruebaLibroRejilla {
protected:
  void SetUp() override {
    PruebaLibroRejilla::SetUp();
    RegistrarLibreria();
    ElPrograma().RutaXmlGenerado = "ANTERIOR";
  }
  // Una fila de los libros del criterio de caja como la deja el lector.
  void Fila(int fila, const std::string& nif, const std::string& numero, const std::string& total,
            const std::string& medio, const std::string& tipoId = "", const std::string& pais = "") {
    ventana->FX1.Rows(std::max(ventana->FX1.Rows(), fila + 1));
    auto& g = ventana->FX1;
    g.TextMatrix(fila, 1, nif);
    g.TextMatrix(fila, 2, "15/03/2024");
    g.TextMatrix(fila, 3, "PROVEEDOR " + numero + " SL");
    g.TextMatrix(fila, 4, "10/01/2024");
    g.TextMatrix(fila, 7, total);
    g.TextMatrix(fila, 8, numero);
    g.TextMatrix(fila, 15, tipoId);
    g.TextMatrix(fila, 20, medio);
    g.TextMatrix(fila, 21, pais);
  }
  std::string Mensaje() const { return Leer(ElPrograma().RutaXmlGenerado); }
  void Valido() const {
    const auto errores = prueba::ErroresEsquema(Mensaje(), true);
    EXPECT_TRUE(errores.empty()) << errores.front() << "\n" << Mensaje();
  }
};

TEST_F(MensajesLibrosRejilla, CobrosConSusFechasImporteYMedio) {
  ventana->FX1.Rows(1);
  Fila(1, "B12345674", "A-1", "1.234,56", "02");
  Fila(2, "B12345674", "A-2", "10,00", "05");
  ASSERT_TRUE(otroslibros::Generar_XML_Cobros_Criterio_Caja(*ventana));
  ASSERT_NE(ElPrograma().RutaXmlGenerado, "ANTERIOR");
  EXPECT_NE(ElPrograma().RutaXmlGenerado.find("_CobrosCriterioCaja_"), std::string::npos);
  Valido();
  prueba::XPathMensaje x(Mensaje(), true);
  EXPECT_EQ(x.Valores(Campo("FechaExpedicionFacturaEmisor")), (std::vector<std::string>{"10-01-2024", "10-01-2024"}));
  EXPECT_EQ(x.Valores(Campo("Fecha")), (std::vector<std::string>{"15-03-2024", "15-03-2024"}));
  EXPECT_EQ(x.Valores(Campo("Importe")), (std::vector<std::string>{"1234.56", "10.00"}));
  EXPECT_EQ(x.Valores(Campo("Medio")), (std::vector<std::string>{"02", "05"}));
}

// Un medio que no es número se avisa y el registro sigue con medio 0; uno fuera de 01 a 05 se
// queda como se leyó. Ninguno de los dos llega a la Agencia: la librería no escribe el mensaje.
TEST_F(MensajesLibrosRejilla, UnMedioDeCobroNoValidoSeAvisaYNoSeEnvia) {
  for (const char* medio : {"", "06"}) {
    SCOPED_TRACE(medio);
    ventana->FX1.Rows(1);
    Fila(1, "B12345674", "A-1", "121,00", medio);
    if (!*medio) ui->EsperarCaja(ui::vbOK, "medio de cobro");
    ui->EsperarCaja(ui::vbOK, std::string("el medio ") + (*medio ? "06" : "00") + " no es de 01 a 05");
    EXPECT_FALSE(otroslibros::Generar_XML_Cobros_Criterio_Caja(*ventana));
    EXPECT_EQ(ElPrograma().RutaXmlGenerado, "ANTERIOR");
  }
}

TEST_F(MensajesLibrosRejilla, PagosDeProveedoresEspanolesYExtranjeros) {
  ventana->FX1.Rows(1);
  Fila(1, "B12345674", "F-1", "1.234,56", "02", "02", "Es-España");
  Fila(2, "FR12345678901", "F-2", "50,00", "01", "04", "FR");
  Fila(3, "B12345674", "F-3", "10,00", "05");
  ASSERT_TRUE(otroslibros::Generar_XML_Pagos_Criterio_Caja(*ventana));
  Valido();
  prueba::XPathMensaje x(Mensaje(), true);
  // El tipo 02 lleva el NIF: sin él el registro iría sin identificar al proveedor.
  EXPECT_EQ(x.Valores(Campo("IDEmisorFactura") + "/*[local-name()='NIF']"),
            (std::vector<std::string>{"B12345674", "B12345674"}));
  EXPECT_EQ(x.Valor(Campo("IDOtro") + "/*[local-name()='CodigoPais']"), "FR");
  EXPECT_EQ(x.Valor(Campo("IDOtro") + "/*[local-name()='IDType']"), "04");
  EXPECT_EQ(x.Valor(Campo("IDOtro") + "/*[local-name()='ID']"), "FR12345678901");
  EXPECT_EQ(x.Valores(Campo("Importe")), (std::vector<std::string>{"1234.56", "50.00", "10.00"}));
}

// Filas que no se toman: sin registros no hay mensaje ni se cambia la ruta del último.
TEST_F(MensajesLibrosRejilla, SinFilasTomadasNoHayMensaje) {
  struct Caso {
    const char* nombre;
    int pestana;
    bool conFila;
  };
  for (const Caso& c : {Caso{"rejilla vacía", 0, false}, Caso{"incorrectas sin marcar", 2, true}}) {
    SCOPED_TRACE(c.nombre);
    ventana->FX1.Rows(1);
    ventana->pestana = c.pestana;
    if (c.conFila) Fila(1, "B12345674", "A-1", "121,00", "02");
    EXPECT_FALSE(otroslibros::Generar_XML_Cobros_Criterio_Caja(*ventana));
    EXPECT_FALSE(otroslibros::Generar_XML_Pagos_Criterio_Caja(*ventana));
    EXPECT_EQ(ElPrograma().RutaXmlGenerado, "ANTERIOR");
  }
  // Marcada en la columna 2, la fila se toma.
  ventana->FX1.CellBackColor(1, 2, ventana::kColorMarca);
  EXPECT_TRUE(otroslibros::Generar_XML_Cobros_Criterio_Caja(*ventana));
  EXPECT_FALSE(std::filesystem::exists(Home().Unir("sii/ANTERIOR")));
}

TEST_F(MensajesLibrosRejilla, SinNifDelEmisorNoSeGeneraNada) {
  ElPrograma().NifEmpresa = "";
  ventana->FX1.Rows(1);
  Fila(1, "B12345674", "A-1", "121,00", "02");
  ui->EsperarCaja(ui::vbOK, "Falta NIF del Emisor");
  EXPECT_FALSE(otroslibros::Generar_XML_Cobros_Criterio_Caja(*ventana));
  EXPECT_EQ(ElPrograma().RutaXmlGenerado, "ANTERIOR");
}

// Intracomunitarias y bienes de inversión desde las filas del lector: un registro por factura del
// asiento de cada fila, aunque dos filas lleven a la misma.
TEST_F(MensajesLibrosRejilla, IntracomunitariasYBienesDeInversionDesdeElLibro) {
  tipos.tiposigic(kListaIntracomunitarias).SetSelected(5, true);
  ElPrograma().TablaMarcasTipo(6) = "P";
  LineaRejilla fr;
  fr.cuenta = "43000010";
  fr.nif = "FR12345678901";
  fr.nombre = "CLIENT SARL";
  fr.factura = "E1";
  fr.asiento = "30";
  fr.tipo = "06";
  fr.letra = "E";
  fr.fechaFactura = "05/03/2025";
  LineaRejilla es = fr;
  es.cuenta = "43000016";
  es.nif = "B12345674";
  es.nombre = "CLIENTE UNO SL";
  es.factura = "E7";
  es.asiento = "36";
  // Otra factura del asiento de la primera, de un tipo que no es de este libro: no va en su mensaje.
  LineaRejilla nacional = fr;
  nacional.cuenta = "43000099";
  nacional.nif = "B12345674";
  nacional.factura = "N1";
  nacional.tipo = "01";
  EscribirLibro({fr, es, nacional});
  EscribirContrapartes({{"43000010", "CLIENT SARL", "FR12345678901", "1 RUE DE LA PAIX", "75002", "PARIS", "FR", "02"},
                        {"43000016", "CLIENTE UNO SL", "B12345674", "CALLE MAYOR 1", "28013", "MADRID", "ES", ""}});
  otroslibros::LeeOperacionesIntracomunitarias(*ventana, tipos, "03", "03");
  ASSERT_EQ(ventana->FX1.Rows(), 3);
  // Una tercera fila que lleva a la misma factura que la primera no añade registro.
  ventana->FX1.Rows(4);
  for (int c = 0; c < ventana->FX1.Cols(); ++c) ventana->FX1.TextMatrix(3, c, Celda(1, c));

  ASSERT_TRUE(otroslibros::Generar_XML_DetOperacionesIntra_IVA(*ventana));
  Valido();
  {
    prueba::XPathMensaje x(Mensaje(), true);
    EXPECT_EQ(x.Valores(Campo("NumSerieFacturaEmisor")), (std::vector<std::string>{"E1", "E7"}));
    EXPECT_EQ(x.Valor(Campo("Contraparte") + "/*[local-name()='IDOtro']/*[local-name()='ID']"), "FR12345678901");
    EXPECT_EQ(x.Valor(Campo("Contraparte") + "/*[local-name()='NIF']"), "B12345674");
    EXPECT_EQ(x.Valores(Campo("EstadoMiembro")), (std::vector<std::string>{"FR", "ES"}));
    EXPECT_EQ(x.Valores(Campo("Periodo")), (std::vector<std::string>{"03", "03"}));
  }
  // Bienes de inversión: el emisor es el proveedor, con su NIF (la fila española).
  for (int c = 0; c < ventana->FX1.Cols(); ++c) ventana->FX1.TextMatrix(1, c, Celda(2, c));
  ventana->FX1.Rows(2);
  ASSERT_TRUE(otroslibros::Generar_XML_BienesInversion_IVA(*ventana));
  Valido();
  prueba::XPathMensaje x(Mensaje(), true);
  EXPECT_EQ(x.Cuenta(Campo("RegistroLRBienesInversion")), 1u);
  EXPECT_EQ(x.Valor(Campo("IDEmisorFactura") + "/*[local-name()='NIF']"), "B12345674");
}

// La baja de las filas marcadas (columna 1) lleva el tipo de su libro; los cobros y pagos del
// criterio de caja no tienen baja en la Agencia y no dan mensaje.
TEST_F(MensajesLibrosRejilla, LasBajasTomanSuTipoDelLibro) {
  struct Caso {
    int libro;
    const char* elemento;  // "" sin mensaje
  };
  for (const Caso& c : {Caso{0, "RegistroLRBajaExpedidas"}, Caso{1, "RegistroLRBajaRecibidas"},
                        Caso{3, "RegistroLRBajaDetOperacionIntracomunitaria"}, Caso{5, ""}, Caso{6, ""}}) {
    SCOPED_TRACE(c.libro);
    ElPrograma().RutaXmlGenerado = "ANTERIOR";
    ventana->Libroregistro.indice = c.libro;
    ventana->FX1.Rows(1);
    Fila(1, "B12345674", "", "121,00", "02");
    Fila(2, "B12345674", "A-2", "121,00", "02");
    ventana->FX1.CellBackColor(1, 1, ventana::kColorMarca);
    ventana->FX1.CellBackColor(2, 2, ventana::kColorMarca);  // marcada en otra columna: no cuenta
    const bool generado = otroslibros::Generar_XML_Borradas(*ventana);
    ASSERT_EQ(generado, *c.elemento != '\0');
    if (!generado) {
      EXPECT_EQ(ElPrograma().RutaXmlGenerado, "ANTERIOR");
      continue;
    }
    Valido();
    prueba::XPathMensaje x(Mensaje(), true);
    EXPECT_EQ(x.Cuenta(Campo(c.elemento)), 1u);
    EXPECT_EQ(x.Valor(Campo("NumSerieFacturaEmisor")), "F");  // número en blanco
  }
}

}  // namespace
