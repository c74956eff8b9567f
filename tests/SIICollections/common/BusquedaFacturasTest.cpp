// Búsqueda de facturas en el libro de la empresa abierta y en la cadena de ejercicios anteriores
// ("Empresa Anterior"), y del ID de un registro de la tabla de estado SII.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/BusquedaFacturas.h"
#include "common/FicheroEmpresa.h"
#include "common/Programa.h"
#include "host/LibroIva.h"
#include "hosttable/HostTable.h"
#include "receivedmessages/FacturasRectificadas.h"
#include "SIICollections/common/LibroPrueba.h"
#include "SIICollections/common/PruebaPrograma.h"

namespace fs = std::filesystem;
using hosttable::HostTable;
using prueba::LineaLibro;

namespace {

class BusquedaFacturas : public prueba::PruebaConPrograma {
protected:
  void SetUp() override {
    PruebaConPrograma::SetUp();
    AbrirEmpresa("05", "B12345678");
    datos = ElPrograma().CarpetaDatos;
    antiguos = Home().Unir("antiguos/");
    fs::create_directories(antiguos);
  }

  // Cadena de seis ejercicios: 05 (abierta) -> 04 -> 03 -> 02 -> 01 -> 00, con los ficheros de
  // empresa nombrados de formas distintas (nombre suelto, con extensión, ruta completa) y los de
  // 02 y 01 en otra carpeta. Cada libro tiene la factura "F-<número>" de la cuenta 4300001.
  void CrearCadena() {
    Empresa(datos + "EMP05.VXT", "05", "EMP04");
    Empresa(datos + "EMP04.VXT", "04", "emp03.vxt");
    Empresa(datos + "EMP03.VXT", "03", antiguos + "EMP02");
    Empresa(antiguos + "EMP02.VXT", "02", antiguos + "EMP01.VXT");
    Empresa(antiguos + "EMP01.VXT", "01", "EMP00");
    Empresa(datos + "EMP00.VXT", "00", "");
    ElPrograma().RutaEmpresaActiva = datos + "EMP05.VXT";
    Libro(datos, "05", {Linea("F-05", "01/03/24", 100, 7)});
    Libro(datos, "04", {Linea("F-04", "02/03/23", 40, 7)});
    Libro(datos, "03", {Linea("F-03", "03/03/22", 30, 7)});
    Libro(antiguos, "02", {Linea("F-02", "04/03/21", 20, 7)});
    Libro(antiguos, "01", {Linea("F-01", "05/03/20", 10, 7)});
    Libro(datos, "00", {Linea("F-00", "06/03/19", 5, 7)});
  }
  static void Empresa(const std::string& ruta, const std::string& numero, const std::string& anterior) {
    FicheroEmpresa f;
    f.Numero(numero);
    if (!anterior.empty()) f.Entrada("Empresa Anterior", anterior);
    f.Escribir(ruta);
  }
  static void Libro(const std::string& carpeta, const std::string& numero, const std::vector<LineaLibro>& lineas) {
    prueba::EscribirLibro(carpeta + "iva01" + numero + ".vxd", lineas);
  }
  static LineaLibro Linea(const std::string& factura, const std::string& fecha, double base, double tipo,
                          const std::string& nif = "B11111111") {
    LineaLibro l;
    l.cuenta = "4300001";
    l.nif = nif;
    l.factura = factura;
    l.fecha = fecha;
    l.base = base;
    l.tipo = tipo;
    l.cuota = base * tipo / 100;
    return l;
  }
  std::string datos, antiguos;
};

TEST_F(BusquedaFacturas, NumeroEnBlancoNoAbreNada) {
  // Sin empresa, sin libro: ni cajas ni errores.
  EXPECT_EQ(SaberFechaFactura("4300001", "", "   ", false, ""), "");
  EXPECT_TRUE(ui->cajas.empty());
}

TEST_F(BusquedaFacturas, FacturaDelLibroDeLaEmpresaAbierta) {
  CrearCadena();
  fs::remove(datos + "iva0105.vxd");
  LineaLibro l = Linea("F-77", "15/03/24", 100, 21);
  l.cuotaRecargo = 5.2;
  Libro(datos, "05", {l, Linea("F-78", "16/03/24", 50, 7, "B22222222")});
  EXPECT_EQ(SaberFechaFactura(" 4300001 ", "", "F-77", false, ""), "15/03/24");
  EXPECT_EQ(SaberFechaFactura("4300001", "B11111111", "F-77", true, ""), "15/03/24|100|21|5,2");
  // El NIF, cuando se da, también selecciona.
  EXPECT_EQ(SaberFechaFactura("4300001", "B11111111", "F-78", false, ""), "");
  EXPECT_EQ(SaberFechaFactura("4300001", " B22222222 ", "F-78", false, ""), "16/03/24");
  // Los valores van literalmente: un número con " or " no selecciona otras facturas.
  EXPECT_EQ(SaberFechaFactura("4300001", "", "X or FACTURA No. = F-77", false, ""), "");
  EXPECT_TRUE(ui->cajas.empty());
}

TEST_F(BusquedaFacturas, VariasLineasConDetalleEligenPorTipo) {
  CrearCadena();
  fs::remove(datos + "iva0105.vxd");
  // La misma factura con dos líneas de tipos distintos (y la del 7 repetida con otra base).
  Libro(datos, "05", {Linea("F-9", "10/01/24", 100, 21), Linea("F-9", "10/01/24", 50, 7),
                      Linea("F-9", "11/01/24", 60, 7)});
  // La misma factura en el ejercicio anterior, con el tipo 4: nunca se llega a mirar.
  fs::remove(datos + "iva0104.vxd");
  Libro(datos, "04", {Linea("F-9", "09/01/23", 70, 4)});
  struct Caso {
    bool detalle;
    const char* tipo;
    const char* resultado;
  };
  const Caso casos[] = {
      {false, "", "10/01/24"},                 // sin detalle: la fecha de la primera
      {true, "21", "10/01/24|100|21|0"},
      {true, "7", "11/01/24|60|4,2|0"},        // la última con ese tipo
      {true, "7,00", "11/01/24|60|4,2|0"},     // el tipo se compara como número
      {true, "4", ""},                         // ninguna con ese tipo: vacío, sin ir al anterior
  };
  for (const Caso& c : casos) EXPECT_EQ(SaberFechaFactura("4300001", "", "F-9", c.detalle, c.tipo), c.resultado) << c.tipo;
}

TEST_F(BusquedaFacturas, EjerciciosAnterioresHastaCuatroLibros) {
  CrearCadena();
  struct Caso {
    const char* factura;
    const char* resultado;
  };
  const Caso casos[] = {
      {"F-05", "01/03/24"},  // la empresa abierta
      {"F-04", "02/03/23"},  // el ejercicio anterior
      {"F-03", "03/03/22"},  // nombre con extensión en minúsculas, en la carpeta de datos
      {"F-02", "04/03/21"},  // tres atrás, en otra carpeta
      {"F-01", "05/03/20"},  // cuatro atrás
      {"F-00", ""},          // cinco atrás: nunca se mira
      {"F-99", ""},
  };
  for (const Caso& c : casos) EXPECT_EQ(SaberFechaFactura("4300001", "", c.factura, false, ""), c.resultado) << c.factura;
  EXPECT_EQ(SaberFechaFactura("4300001", "B11111111", "F-02", true, "7"), "04/03/21|20|1,4|0");
  // Tras recorrer la cadena, las variables siguen describiendo el ejercicio anterior de la abierta.
  const Programa& p = ElPrograma();
  EXPECT_EQ(p.RutaEmpresaAnterior, datos + "EMP04.VXT");
  EXPECT_EQ(p.NumeroEmpresaAnterior, "04");
  EXPECT_EQ(p.CarpetaEmpresaAnterior, datos);
  EXPECT_TRUE(ui->cajas.empty());
}

// Un proveedor que empieza la numeración cada año: FV031/0001 está en los dos ejercicios. La
// rectificativa RV031/0003 del libro del ejercicio anterior (01/12/24) rectifica la de ese año,
// nunca la del abierto (08/01/25, posterior a ella); la del abierto sigue encontrando la suya.
TEST_F(BusquedaFacturas, LaRectificadaSeBuscaPrimeroEnElLibroDeLaLinea) {
  CrearCadena();
  fs::remove(datos + "iva0105.vxd");
  fs::remove(datos + "iva0104.vxd");
  LineaLibro rectificativa = Linea("RV031/0003", "01/12/24", -50, 21);
  Libro(datos, "05", {Linea("FV031/0001", "08/01/25", 300, 21), Linea("FV031/0002", "09/01/25", 80, 21)});
  Libro(datos, "04", {Linea("FV031/0001", "01/01/24", 100, 21), rectificativa});
  const std::string abierto = datos + "iva0105.vxd", anterior = datos + "iva0104.vxd";
  struct Caso {
    const char* numero;
    std::string libro;
    bool detalle;
    const char* resultado;
  };
  const Caso casos[] = {
      {"FV031/0001", anterior, false, "01/01/24"},
      {"FV031/0001", anterior, true, "01/01/24|100|21|0"},
      {"FV031/0001", abierto, false, "08/01/25"},
      {"FV031/0001", "", false, "08/01/25"},  // sin libro de la línea, como siempre
      {"FV031/0002", anterior, false, ""},    // sólo en el abierto: posterior a la línea, no se mira
      {"F-03", anterior, false, "03/03/22"},  // y de ahí hacia atrás
  };
  for (const Caso& c : casos)
    EXPECT_EQ(SaberFechaFactura("4300001", "B11111111", c.numero, c.detalle, "21", c.libro), c.resultado)
        << c.numero << " " << c.libro;

  // Lo que lee el constructor de recibidas del ejercicio anterior, con la tabla en la línea.
  HostTable t;
  ASSERT_TRUE(t.Open(anterior));
  t.SetFilter(hosttable::Filtro::Campo("FACTURA No.").Igual("RV031/0003"));
  t.MoveFirst();
  ASSERT_EQ(t.RecordCount(), 1);
  t.Edit();
  t.SetField(libroiva::kRectificadaDua, 0, vb::Variant(std::string("FV031/0001")));
  t.Update();
  std::string numero;
  EXPECT_EQ(recibidas::Lee_Facturas_Recibidas_Rectificadas(t, numero, false), "01/01/24");
  EXPECT_EQ(numero, "FV031/0001");
  t.Close();
  EXPECT_TRUE(ui->cajas.empty());
}

TEST_F(BusquedaFacturas, UnLibroQueFaltaAcabaLaCadenaSinAviso) {
  CrearCadena();
  fs::remove(datos + "iva0103.vxd");
  EXPECT_EQ(SaberFechaFactura("4300001", "", "F-04", false, ""), "02/03/23");
  EXPECT_EQ(SaberFechaFactura("4300001", "", "F-02", false, ""), "");
  EXPECT_TRUE(ui->cajas.empty());
}

TEST_F(BusquedaFacturas, EmpresaSinEjercicioAnterior) {
  Empresa(datos + "EMP05.VXT", "05", "");
  Libro(datos, "05", {Linea("F-05", "01/03/24", 100, 7)});
  Programa& p = ElPrograma();
  p.RutaEmpresaActiva = datos + "EMP05.VXT";
  p.RutaEmpresaAnterior = "viejo";
  p.NumeroEmpresaAnterior = "99";
  p.CarpetaEmpresaAnterior = "viejo/";
  EXPECT_EQ(SaberFechaFactura("4300001", "", "F-04", false, ""), "");
  EXPECT_EQ(p.RutaEmpresaAnterior, "");
  EXPECT_EQ(p.NumeroEmpresaAnterior, "");
  EXPECT_EQ(p.CarpetaEmpresaAnterior, "");
  EXPECT_TRUE(ui->cajas.empty());
}

TEST_F(BusquedaFacturas, NumerosLargosEnFacturaExtend) {
  CrearCadena();
  const std::string largo = "SERIE-2024-000000123";  // 20 caracteres
  LineaLibro actual = Linea(largo.substr(0, 16), "20/05/24", 100, 7);
  actual.extendida = largo;
  LineaLibro anterior = Linea(largo.substr(0, 16), "20/05/23", 100, 7);
  anterior.extendida = "SERIE-2023-000000777";
  fs::remove(datos + "iva0105.vxd");
  fs::remove(datos + "iva0104.vxd");
  Libro(datos, "05", {actual});
  Libro(datos, "04", {anterior});
  EXPECT_EQ(SaberFechaFactura("4300001", "", largo, false, ""), "20/05/24");
  // En los ejercicios anteriores también se busca en "FACTURA EXTEND".
  EXPECT_EQ(SaberFechaFactura("4300001", "", "SERIE-2023-000000777", false, ""), "20/05/23");
  // Los 16 primeros caracteres no bastan.
  EXPECT_EQ(SaberFechaFactura("4300001", "", largo.substr(0, 16) + "X", false, ""), "");
}

TEST_F(BusquedaFacturas, FalloDelLibroDeLaEmpresaAbiertaSeAvisaSalvoEnDesatendido) {
  CrearCadena();
  fs::remove(datos + "iva0105.vxd");
  ui->EsperarCaja(ui::vbOK, "53");
  EXPECT_EQ(SaberFechaFactura("4300001", "", "F-04", false, ""), "");
  ASSERT_EQ(ui->cajas.size(), 1u);
  EXPECT_EQ(ui->cajas[0].titulo, "Velmorix SII");
  EXPECT_EQ(ui->cajas[0].icono, ui::vbCritical);
  // El ejercicio anterior se refresca igualmente.
  EXPECT_EQ(ElPrograma().NumeroEmpresaAnterior, "04");
  ElPrograma().ModoAutomatico = true;
  EXPECT_EQ(SaberFechaFactura("4300001", "", "F-04", false, ""), "");
  EXPECT_EQ(ui->cajas.size(), 1u);
}

TEST_F(BusquedaFacturas, SufijoDeUnFicheroDeEmpresa) {
  Empresa(datos + "EMPRESA7.VXT", "A7", "");
  prueba::EscribirFichero(datos + "CORTO.VXT", "X");
  EXPECT_EQ(SufijoEmpresaAnterior("EMPRESA7"), "A7");        // nombre suelto: carpeta de datos y ".VXT"
  EXPECT_EQ(SufijoEmpresaAnterior("empresa7.vxt"), "A7");
  EXPECT_EQ(SufijoEmpresaAnterior(datos + "EMPRESA7"), "A7");
  EXPECT_EQ(SufijoEmpresaAnterior("NOEXISTE"), "");
  EXPECT_EQ(SufijoEmpresaAnterior(""), "");
  EXPECT_EQ(SufijoEmpresaAnterior("CORTO"), "X ");
}

TEST_F(BusquedaFacturas, IdDeUnRegistroDeLaTablaDeEstado) {
  const std::string tabla = datos + "VXSII05.VXD";
  HostTable::Crear(tabla, hosttable::TipoTabla::Vxsii);
  {
    HostTable t;
    t.Open(tabla);
    auto anadir = [&](const char* estado, const char* nif, const char* fecha, const char* numero, const char* id) {
      t.AddNew();
      t.SetField(95, 0, estado);
      t.SetField(1, 0, nif);
      t.SetField(4, 0, fecha);
      t.SetField(8, 0, numero);
      t.SetField(99, 0, id);
      t.Update();
    };
    anadir("CORRECTO", "B11111111", "01/03/24", "F-1", " 0301120000310001 ");
    anadir("CORRECTO", "B11111111", "01/03/24", "F-1", "0301120000310002");
    anadir("INCORRECTO", "B11111111", "01/03/24", "F-2", "0301120000310003");
  }
  EXPECT_EQ(SaberIdSII("CORRECTO", "B11111111", "01/03/24", "F-1"), "0301120000310001");
  EXPECT_EQ(SaberIdSII("INCORRECTO", "B11111111", "01/03/24", "F-2"), "0301120000310003");
  EXPECT_EQ(SaberIdSII("CORRECTO", "B11111111", "02/03/24", "F-1"), "");
  EXPECT_EQ(SaberIdSII("CORRECTO", "B11111111 OR ESTADO = INCORRECTO", "01/03/24", "F-2"), "");
  EXPECT_TRUE(ui->cajas.empty());
  // Sin tabla: caja de error y "".
  ElPrograma().NumeroEmpresa = "06";
  ui->EsperarCaja(ui::vbOK);
  EXPECT_EQ(SaberIdSII("CORRECTO", "B11111111", "01/03/24", "F-1"), "");
}

}  // namespace
