// Conversiones de número y texto: lectura de importes, campos de ancho fijo, "&" en campos de
// tabla, acentos UTF-8 leídos como ANSI y listas separadas por "|".
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

#include "common/ConversionesTexto.h"
#include "common/Programa.h"
#include "SIICollections/common/PruebaPrograma.h"
#include "ui/UiPort.h"
#include "vb/VbError.h"

namespace {

class Conversiones : public prueba::PruebaConPrograma {};

TEST_F(Conversiones, TextoANumero) {
  struct Caso {
    const char* texto;
    double valor;
    const char* queda;  // lo que queda en la variable del que llama
  };
  const Caso casos[] = {
      {"", 0, ""},
      {"   ", 0, "   "},                 // en blanco: no se toca
      {"  12,5  ", 12.5, "12,5"},
      {"1,23456", 1.23456, "1,23456"},   // sin exponente: todos los decimales
      {"1,23456E0", 1.23, "1,23456E0"},  // con exponente: a céntimos
      {"1,5E+3", 1500, "1,5E+3"},
      {"1E+20", 0, "1E+20"},             // aun redondeado se escribiría con exponente
      {"1,1E-13", 0, "1,1E-13"},         // resto de un cálculo
      {"1e-3", 0.001, "1e-3"},           // "e" minúscula: no se redondea
      {"1.234,56", 1234.56, "1.234,56"},
      {"-3,75", -3.75, "-3,75"},
      {"ABC", 0, "ABC"},                 // no es un número: 0 sin aviso
      {"ENERO", 0, "ENERO"},
  };
  for (const Caso& c : casos) {
    std::string texto = c.texto;
    EXPECT_DOUBLE_EQ(TextoANumero(texto), c.valor) << c.texto;
    EXPECT_EQ(texto, c.queda) << c.texto;
  }
  EXPECT_DOUBLE_EQ(TextoANumero(std::string_view(" 7,5 ")), 7.5);
}

TEST_F(Conversiones, UnDesbordamientoSeAvisaTambienEnDesatendidoYDa0) {
  ui->EsperarCaja(ui::vbOK, "6\tDesbordamiento");
  std::string texto = "1E+400";
  EXPECT_EQ(TextoANumero(texto), 0.0);
  ElPrograma().ModoAutomatico = true;
  ui->EsperarCaja(ui::vbOK, "6\t");
  EXPECT_EQ(TextoANumero(std::string_view("-1,5E999")), 0.0);
  ASSERT_EQ(ui->cajas.size(), 2u);
  EXPECT_EQ(ui->cajas[0].titulo, "Velmorix SII");
  EXPECT_EQ(ui->cajas[0].icono, ui::vbCritical);
}

// Genera la configuración regional es_ES.UTF-8 en una carpeta (sin intérprete de órdenes).
bool GenerarLocale(const std::string& destino) {
  std::vector<std::string> args = {"localedef", "-i", "es_ES", "-f", "UTF-8", destino};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t acciones;
  posix_spawn_file_actions_init(&acciones);
  posix_spawn_file_actions_addopen(&acciones, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&acciones, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int r = posix_spawnp(&pid, "localedef", &acciones, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&acciones);
  if (r != 0) return false;
  int estado = 0;
  if (waitpid(pid, &estado, 0) < 0) return false;
  return std::filesystem::exists(destino + "/LC_NUMERIC");
}

// La interfaz Qt toma la configuración regional del entorno: con una española el "C" de strtod
// leería "12.5" como 12. La conversión no debe depender de ella.
TEST_F(Conversiones, NoDependeDeLaConfiguracionRegionalDelProceso) {
  prueba::CarpetaTemporal locales;
  if (!GenerarLocale(locales.Ruta() + "/es_ES.UTF-8")) GTEST_SKIP() << "no se puede generar la configuración es_ES";
  setenv("LOCPATH", locales.Ruta().c_str(), 1);
  ASSERT_NE(std::setlocale(LC_ALL, "es_ES.UTF-8"), nullptr);
  std::string importe = "12,5", negativo = "-12,34";
  double leido = TextoANumero(importe);
  double exponente = TextoANumero(std::string_view("1,23456E0"));
  std::string ancho = FormatearImporteAncho(negativo, 9, "0", 0, "");
  std::setlocale(LC_ALL, "C");
  unsetenv("LOCPATH");
  EXPECT_DOUBLE_EQ(leido, 12.5);
  EXPECT_DOUBLE_EQ(exponente, 1.23);
  EXPECT_EQ(ancho, "N00001234");
}

TEST_F(Conversiones, FormatearImporteAncho) {
  struct Caso {
    const char* texto;
    int signo;
    const char* marca;
    const char* resultado;
    const char* queda;
  };
  const Caso casos[] = {
      {"12345678", 0, "S", "012345678", "12345678"},     // campo de texto numérico
      {"B1234567X", 0, "S", "B1234567X", "B1234567X"},   // texto con letras: tal cual
      {"1234567890", 0, "S", "1234567890", "1234567890"},  // más cifras que el ancho: enteras
      {"12,34", 0, "", "000001234", "12,34"},            // importe sin signo, en céntimos
      {"-12,34", 0, "", "N00001234", "12,34"},           // negativo: "N" y el valor absoluto
      {"12,34", 1, "", " 00001234", "12,34"},            // con una posición de signo
      {"-12,34", 1, "", "-00001234", "12,34"},
      {"0,005", 0, "", "000000001", "0,005"},            // céntimos redondeados
  };
  for (const Caso& c : casos) {
    std::string texto = c.texto;
    EXPECT_EQ(FormatearImporteAncho(texto, 9, "0", c.signo, c.marca, 2), c.resultado) << c.texto;
    EXPECT_EQ(texto, c.queda) << c.texto;
  }
  // Sin manejador propio: un texto con "-" que no es un número llega al que llama.
  std::string malo = "A-B";
  EXPECT_THROW(FormatearImporteAncho(malo, 9, "0", 0, ""), vb::VbError);
}

// Tabla en memoria con la forma de la del anfitrión: anota cada escritura.
struct TablaFalsa {
  std::map<int, std::string> campos;
  std::vector<std::string> llamadas;
  vb::Variant Field(int16_t campo, int16_t) { return vb::Variant(campos[campo]); }
  void Edit() { llamadas.push_back("Edit"); }
  void SetField(int16_t campo, int16_t, const std::string& valor) {
    llamadas.push_back("SetField");
    campos[campo] = valor;
  }
  void Update() { llamadas.push_back("Update"); }
};

TEST(SustituirAmpersand, UnaSolaReglaPorLlamadaYSoloSiHayAmpersand) {
  const std::pair<const char*, const char*> casos[] = {
      {"A&AMP;B", "AYB"},
      {"A & B", "A Y B"},
      {"A&AMP;B&C", "AYB&C"},   // sólo la primera regla
      {"a&amp;b", "aYamp;b"},   // en minúsculas cae en la segunda
  };
  for (const auto& [antes, despues] : casos) {
    TablaFalsa t;
    t.campos[5] = antes;
    SustituirAmpersand(t, 5);
    EXPECT_EQ(t.campos[5], despues) << antes;
    EXPECT_EQ(t.llamadas, (std::vector<std::string>{"Edit", "SetField", "Update"})) << antes;
  }
  TablaFalsa sin;
  sin.campos[2] = "SIN NADA";
  SustituirAmpersand(sin, 2);
  EXPECT_TRUE(sin.llamadas.empty());
}

TEST(CorregirAcentosUTF8, RecuperaLasLetrasDeSusSecuencias) {
  const std::pair<const char*, const char*> casos[] = {
      {"Sin acentos ni nada", "Sin acentos ni nada"},
      {"C\u00C3\u00B3digo err\u00C3\u00B3neo", "Código erróneo"},
      {"A\u00C3\u2018O espa\u00C3\u00B1ol", "AÑO español"},
      {"N\u00C3\u00BAmero V\u00C3\u00A1lido", "Número Válido"},
      {"FACTURACI\u00C3\u201CN", "FACTURACIÓN"},
      {"Doble:\u00C3\u0192\u00C2\u00B3", "Doble:ó"},  // la doble antes que la sencilla
      {"x \u00C3\u00A1", "xÁ\u00A1"},  // blanco delante de Ã: Á, se come el blanco y deja lo que sigue
      {"\u00C3\u00A7a \u00C3\u2021", "ça\u00C1\u2021"},
  };
  for (const auto& [antes, despues] : casos) EXPECT_EQ(CorregirAcentosUTF8(antes), despues) << antes;
}

TEST(EstaEnLista, ElementosExactosConVacios) {
  vb::StringBuilder lista;
  lista.Append("A|B|");
  EXPECT_TRUE(EstaEnLista(lista, "B"));
  EXPECT_TRUE(EstaEnLista(lista, "A"));
  EXPECT_FALSE(EstaEnLista(lista, "b"));
  EXPECT_FALSE(EstaEnLista(lista, "A|B"));
  EXPECT_TRUE(EstaEnLista(lista, ""));  // el trozo vacío tras el último "|"
  vb::StringBuilder vacia;
  EXPECT_FALSE(EstaEnLista(vacia, ""));
  EXPECT_FALSE(EstaEnLista(vacia, "A"));
}

}  // namespace
