// Fichas de los envíos sin respuesta grabada: dónde se busca la respuesta de una ficha, y qué se
// hace con el provisional que un corte dejó antes de darle su nombre (entero: se recupera; a
// medias: se borra). Los ficheros y la carpeta son sólo del usuario.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "SIICollections/common/PruebaPrograma.h"
#include "submission/EnviosPendientes.h"

namespace {

namespace fs = std::filesystem;
using namespace envio;

const std::string kEntera =
    "\xEF\xBB\xBF<env:Envelope xmlns:env=\"http://schemas.xmlsoap.org/soap/envelope/\"><env:Body><siiR:EstadoEnvio>"
    "Correcto</siiR:EstadoEnvio></env:Body></env:Envelope>\r\n";

class EnviosPendientesTest : public prueba::PruebaConPrograma {
protected:
  void SetUp() override {
    PruebaConPrograma::SetUp();
    carpeta = Home().Unir("datos/SII/2025/03/");
    fs::create_directories(carpeta);
    peticion = carpeta + "B12345678_EMITIDAS_A0_X1.xml";
    prueba::EscribirFichero(peticion, "<peticion/>");
  }
  std::string carpeta, peticion;
};

TEST_F(EnviosPendientesTest, LaFichaSeEscribeSeAnotaSeListaPorEmpresaYLibroYSeBorra) {
  const mode_t mascara = ::umask(022);  // la de un programador de tareas
  EnvioPendiente e = AbrirEnvioPendiente("B12345678", 0, peticion, "A0 Alta", "01/03/25", "31/03/25");
  AbrirEnvioPendiente("B12345678", 1, peticion, "A0 Alta", "", "", "ID-1\r\nID-2\r\n");
  AbrirEnvioPendiente("A58818501", 0, peticion, "A0 Alta", "", "");
  ::umask(mascara);
  struct stat st {};
  ASSERT_EQ(::stat(e.ficha.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(fs::path(e.ficha).parent_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  AnotarRespuesta(e, carpeta + "Respuesta_X1.xml");
  const auto fichas = EnviosPendientes("B12345678", 0);
  ASSERT_EQ(fichas.size(), 1u);
  EXPECT_EQ(fichas[0].peticion, peticion);
  EXPECT_EQ(fichas[0].respuesta, carpeta + "Respuesta_X1.xml");
  EXPECT_EQ(fichas[0].comunicacion, "A0 Alta");
  EXPECT_EQ(fichas[0].desde, "01/03/25");
  CerrarEnvioPendiente(fichas[0]);
  EXPECT_TRUE(EnviosPendientes("B12345678", 0).empty());
  ASSERT_EQ(EnviosPendientes("B12345678", 1).size(), 1u);
  EXPECT_EQ(EnviosPendientes("B12345678", 1)[0].ids, "ID-1\r\nID-2\r\n");
  // Un NIF que no sirve para nombrar un fichero no deja ficha (y entonces no se envía).
  EXPECT_THROW(AbrirEnvioPendiente("../X", 0, peticion, "", "", ""), vb::VbError);
}

TEST_F(EnviosPendientesTest, LaRespuestaDeUnaFichaSinAnotar) {
  const std::string nombre = "Respuesta_B12345678_EMITIDAS_A0_X1";
  struct Caso {
    const char* que;
    std::string provisional;  // contenido del provisional "nombre.XXXXXX" ("" = no hay)
    bool conNombre;           // la respuesta ya tiene su nombre junto a la petición
    bool enReserva;           // o está en la carpeta de reserva
    bool encontrada;
  };
  const Caso casos[] = {
      {"sin nada: la agencia no contestó", "", false, false, false},
      {"con su nombre junto a la petición", "", true, false, true},
      {"en la carpeta de reserva", "", false, true, true},
      {"provisional entero: se le da su nombre", kEntera, false, false, true},
      {"provisional a medias: se borra", kEntera.substr(0, 60), false, false, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    fs::remove_all(carpeta);
    fs::remove_all(Home().Unir("work/RespuestasSII"));
    fs::create_directories(carpeta);
    prueba::EscribirFichero(peticion, "<peticion/>");
    if (!c.provisional.empty()) prueba::EscribirFichero(carpeta + nombre + ".a1B2c3", c.provisional);
    if (c.conNombre) prueba::EscribirFichero(carpeta + nombre + ".xml", kEntera);
    if (c.enReserva) prueba::EscribirFichero(Home().Unir("work/RespuestasSII/" + nombre + ".xml"), kEntera);
    EnvioPendiente e = AbrirEnvioPendiente("B12345678", 0, peticion, "", "", "");
    const std::string r = BuscarRespuesta(e);
    EXPECT_EQ(!r.empty(), c.encontrada) << r;
    if (c.encontrada) EXPECT_EQ(prueba::LeerFichero(r), kEntera);
    if (!c.provisional.empty()) {
      // Ningún provisional queda: el entero pasa a llamarse como la respuesta.
      EXPECT_FALSE(fs::exists(carpeta + nombre + ".a1B2c3"));
      EXPECT_EQ(r.empty() ? "" : r, c.encontrada ? carpeta + nombre + ".xml" : "");
    }
    CerrarEnvioPendiente(e);
  }
}

// Un corte entre el enlace de la respuesta con su nombre y el borrado de su provisional deja los dos
// nombres del mismo fichero: la búsqueda devuelve la respuesta y quita el provisional, no otro fichero.
TEST_F(EnviosPendientesTest, ElProvisionalQueQuedoEnlazadoConLaRespuestaSeQuita) {
  for (const bool anotada : {false, true}) {
    const std::string respuesta = carpeta + (anotada ? "Respuesta_B12345678_EMITIDAS_A0_X1_2.xml"
                                                     : "Respuesta_B12345678_EMITIDAS_A0_X1.xml");
    const std::string enlace = carpeta + "Respuesta_B12345678_EMITIDAS_A0_X1.Zx9Yw8";
    const std::string ajeno = carpeta + "Respuesta_B12345678_EMITIDAS_A0_X1.Qq1Ww2";
    prueba::EscribirFichero(respuesta, kEntera);
    ASSERT_EQ(::link(respuesta.c_str(), enlace.c_str()), 0);
    prueba::EscribirFichero(ajeno, kEntera);
    EnvioPendiente e = AbrirEnvioPendiente("B12345678", 0, peticion, "A0 Alta", "", "");
    if (anotada) AnotarRespuesta(e, respuesta);
    EXPECT_EQ(BuscarRespuesta(e), respuesta);
    EXPECT_FALSE(fs::exists(enlace)) << anotada;
    EXPECT_EQ(prueba::LeerFichero(respuesta), kEntera);
    EXPECT_TRUE(fs::exists(ajeno)) << anotada;  // otro fichero, aunque parezca un provisional
    CerrarEnvioPendiente(e);
    fs::remove(respuesta);
    fs::remove(ajeno);
  }
}

}  // namespace
