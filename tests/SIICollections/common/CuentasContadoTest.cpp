// Prueba de cuenta de contado sobre un libro falso.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "common/CuentasContado.h"
#include "common/Programa.h"
#include "hosttable/HostTable.h"
#include "SIICollections/common/LibroPrueba.h"
#include "SIICollections/common/PruebaPrograma.h"
#include "vb/VbError.h"

namespace {

// Libro con las letras de las líneas de la cuenta pedida; anota los valores de cada selección.
class LibroFalso : public LineasCuentaLibro {
public:
  std::vector<std::string> letras;
  std::vector<std::tuple<std::string, std::string, std::string>> selecciones;
  bool fallar = false;
  std::vector<std::string> LetrasDeLineas(const std::string& cuenta, const std::string& nif,
                                          const std::string& asiento) override {
    selecciones.emplace_back(cuenta, nif, asiento);
    if (fallar) vb::Raise(vb::errFicheroNoEncontrado, "Tabla no abierta", "iva01");
    return letras;
  }
};

class CuentasContado : public prueba::PruebaConPrograma {};

TEST(CuentaEnListaContado, PrefijosPorValorNumerico) {
  struct Caso {
    const char* lista;
    const char* cuenta;
    bool contado;
  };
  const Caso casos[] = {
      {"43", "430", true},   {"43", "  4300001 ", true}, {"4300", "43", false},
      {"430,572", "5720001", true}, {"430, 572 ", "5720001", true}, {"430,572", "4400001", false},
      {"", "430", false},    // lista vacía
      {"430,", "5720001", false},  // la coma final deja un prefijo vacío, que no vale para ninguna
      {",430", "5720001", false},
      {"430,,572", "572", true},
  };
  for (const Caso& c : casos) EXPECT_EQ(CuentaEnListaContado(c.lista, c.cuenta), c.contado) << c.lista << " / " << c.cuenta;
}

TEST_F(CuentasContado, ListaSegunLasLetrasYLineasCuyaLetraAparece) {
  Programa& p = ElPrograma();
  p.CuentasContadoClientes = "430";
  p.CuentasContadoProveedores = "400";
  LibroFalso libro;
  libro.letras = {"R"};
  // "R": lista de clientes.
  EXPECT_TRUE(EsCuentaContado(libro, " 4300001 ", " B12345678 ", " 17 ", "R"));
  EXPECT_EQ(libro.selecciones.back(), std::make_tuple(std::string("4300001"), std::string("B12345678"), std::string("17")));
  EXPECT_FALSE(EsCuentaContado(libro, "4000001", "B1", "1", "R"));
  // "S", "T", "G" y "L" exactamente: lista de proveedores.
  libro.letras = {"S"};
  EXPECT_TRUE(EsCuentaContado(libro, "4000001", "B1", "1", "S"));
  EXPECT_FALSE(EsCuentaContado(libro, "4300001", "B1", "1", "S"));
  libro.letras = {"T"};
  EXPECT_FALSE(EsCuentaContado(libro, "4000001", "B1", "1", "ST"));  // "ST" no es una de las cuatro
  // Ninguna línea cuya letra aparezca en las pedidas: false sea cual sea la cuenta.
  libro.letras = {"C", "X"};
  EXPECT_FALSE(EsCuentaContado(libro, "4300001", "B1", "1", "R"));
  libro.letras = {"C", "R"};
  EXPECT_TRUE(EsCuentaContado(libro, "4300001", "B1", "1", "R"));
  // Una letra vacía aparece en cualquier texto.
  libro.letras = {""};
  EXPECT_TRUE(EsCuentaContado(libro, "4300001", "B1", "1", "C"));
  libro.letras = {};
  EXPECT_FALSE(EsCuentaContado(libro, "4300001", "B1", "1", "R"));
}

TEST_F(CuentasContado, ComaFinalNoHaceDeContadoTodasLasCuentas) {
  ElPrograma().CuentasContadoClientes = "430,";
  LibroFalso libro;
  libro.letras = {"R"};
  EXPECT_FALSE(EsCuentaContado(libro, "7000001", "B1", "1", "R"));
  EXPECT_TRUE(EsCuentaContado(libro, "4300001", "B1", "1", "R"));
}

TEST_F(CuentasContado, UnErrorSeAvisaSalvoEnDesatendidoYDaFalse) {
  ElPrograma().CuentasContadoClientes = "430";
  LibroFalso libro;
  libro.fallar = true;
  ui->EsperarCaja(ui::vbOK, "Tabla no abierta");
  EXPECT_FALSE(EsCuentaContado(libro, "4300001", "B1", "1", "R"));
  ASSERT_EQ(ui->cajas.size(), 1u);
  EXPECT_EQ(ui->cajas[0].texto, "53\r\n\r\nTabla no abierta\r\n\r\niva01");
  EXPECT_EQ(ui->cajas[0].titulo, "Velmorix SII");
  EXPECT_EQ(ui->cajas[0].icono, ui::vbCritical);
  ElPrograma().ModoAutomatico = true;
  EXPECT_FALSE(EsCuentaContado(libro, "4300001", "B1", "1", "R"));  // sin caja
  EXPECT_EQ(ui->cajas.size(), 1u);
}

// Sobre un libro de verdad: la selección por cuenta, NIF y asiento toma los valores literalmente.
TEST_F(CuentasContado, LibroDeVerdadConValoresHostiles) {
  AbrirEmpresa();
  Programa& p = ElPrograma();
  p.CuentasContadoClientes = "430";
  const std::string ruta = p.CarpetaDatos + "iva0101.vxd";
  auto linea = [](const char* cuenta, const char* nif, const char* asiento, const char* letra) {
    prueba::LineaLibro l;
    l.cuenta = cuenta;
    l.nif = nif;
    l.asiento = asiento;
    l.letra = letra;
    return l;
  };
  prueba::EscribirLibro(ruta, {linea("4300001", "B11111111", "7", "C"), linea("4300001", "B11111111", "7", "R"),
                               linea("4300002", "B22222222", "8", "R")});
  hosttable::HostTable libro;
  libro.Open(ruta);
  LibroCuentaContado lineas(libro);
  EXPECT_EQ(lineas.LetrasDeLineas("4300001", "B11111111", "7"), (std::vector<std::string>{"C", "R"}));
  EXPECT_TRUE(EsCuentaContado(libro, " 4300001", "B11111111 ", " 7 ", "R"));
  EXPECT_FALSE(EsCuentaContado(libro, "4300001", "B11111111", "8", "R"));

  // Un NIF que, pegado en el texto de la selección, añadiría una condición: en la forma de texto
  // casaría con la línea de otro NIF; aquí sólo busca ese NIF tal cual.
  const std::string hostil = "B99999999 or CLIENTE/PROVEEDOR = 4300002";
  libro.SetFilter("CLIENTE/PROVEEDOR =4300002 and n.i.f. =" + hostil + " and ASIENTO (DOC) CONTABLE =8");
  EXPECT_EQ(libro.RecordCount(), 1);  // lo que haría el texto pegado
  EXPECT_FALSE(EsCuentaContado(libro, "4300002", hostil, "8", "R"));
  EXPECT_TRUE(lineas.LetrasDeLineas("4300002", hostil, "8").empty());
  for (const char* comodin : {"*", "B*"}) EXPECT_FALSE(EsCuentaContado(libro, "4300002", comodin, "8", "R")) << comodin;
  EXPECT_TRUE(EsCuentaContado(libro, "4300002", "B22222222", "8", "R"));
  EXPECT_TRUE(ui->cajas.empty());
}

}  // namespace
