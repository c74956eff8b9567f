// Registros estructurados de error: forma exacta, cortes, escapes, guarda y el error en
// tratamiento intacto.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "shared/LogControl.h"
#include "log/LogApi.h"
#include "support/Entorno.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace {

// One captured call to the log client: the arguments of SendErrorLog, plus the client's Aplicacion
// and TimeoutMilliseconds at the moment of the call.
struct Envio {
  std::string nivel, componente, operacion, mensaje, json;
  long numero = 0;
  std::string aplicacion;
  int timeout = 0;
};
// Shared by all tests in this file; SetUp clears it so each test sees only its own sends.
std::vector<Envio> envios;

// A client that records each SendErrorLog call into envios instead of sending it anywhere.
class LogApiAnotador : public logapi::LogApi {
public:
  void SendErrorLog(const std::string& nivel, const std::string& componente, const std::string& operacion, long numero,
                    const std::string& mensaje, const std::string& json) override {
    envios.push_back({nivel, componente, operacion, mensaje, json, numero, Aplicacion, TimeoutMilliseconds});
  }
};
// Factory for the recording client, installed with logapi::EstablecerFabrica.
std::shared_ptr<logapi::LogApi> CrearAnotador() { return std::make_shared<LogApiAnotador>(); }
// Factory that always throws, used to check that a failing client never reaches the caller.
std::shared_ptr<logapi::LogApi> CrearFallido() { throw std::runtime_error("sin cliente"); }

class LogControlTest : public prueba::PruebaConEntorno {
protected:
  void SetUp() override {
    PruebaConEntorno::SetUp();
    // A fixed clock keeps the timestamp inside correlation IDs predictable.
    reloj->Poner(vb::Fecha::Desde(2026, 1, 15, 10, 30, 0), 250);
    envios.clear();
  }
  void TearDown() override {
    // Clears any factory a test installed so it does not carry over into the next test.
    logapi::EstablecerFabrica(nullptr);
    PruebaConEntorno::TearDown();
  }
};

}  // namespace

// With no factory installed, the record is written as one JSON line to the log file and compared
// exactly. The message, code and source come from the pending error rather than from the
// arguments. The hex field is 53 as eight hex digits, and the file is created with mode 0600.
TEST_F(LogControlTest, RegistroCompletoByteAByte) {
  vb::Err().Desde(vb::VbError(53, "No se ha encontrado el archivo", "VxSIIGCol"));
  LogControl_RegistrarError("sii.transport.send.failed", "sii.transport", "ModuloCer", "M_Enviar_Xml",
                            "send-http-request", 120, "url=https://x; fichero=a.xml");
  const std::string esperado =
      "{\"schema_version\":1,\"severity\":\"error\",\"event_code\":\"sii.transport.send.failed\","
      "\"application\":{\"name\":\"VelmorixSII\",\"version\":\"" VXSII_VERSION "\",\"environment\":\"production\"},"
      "\"category\":\"sii.transport\",\"location\":{\"component\":\"ModuloCer\",\"operation\":\"M_Enviar_Xml\",\"line\":120},"
      "\"message\":\"No se ha encontrado el archivo\",\"correlation_id\":\"20260115103000-0039adb9-0001\","
      "\"operation\":{\"name\":\"M_Enviar_Xml\",\"step\":\"send-http-request\",\"outcome\":\"handled\"},"
      "\"error\":{\"type\":\"RuntimeError\",\"code\":53,\"hex\":\"&H00000035\",\"source\":\"VxSIIGCol\","
      "\"message\":\"No se ha encontrado el archivo\"},"
      "\"context\":{\"safe_state\":\"url=https://x; fichero=a.xml\",\"point\":\"ModuloCer.M_Enviar_Xml:120\"}}\n";
  EXPECT_EQ(prueba::LeerFichero(logapi::RutaRegistro()), esperado);
  struct stat st{};
  ASSERT_EQ(stat(logapi::RutaRegistro().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // El error en tratamiento sigue igual.
  EXPECT_EQ(vb::Err().Number, 53);
  EXPECT_EQ(vb::Err().Source, "VxSIIGCol");
}

TEST_F(LogControlTest, CorteDeDescripcionLargaYArgumentosDelCliente) {
  logapi::EstablecerFabrica(&CrearAnotador);
  // 2500 copies of a multibyte character. The expected text keeps 2000 whole characters and
  // reports a length of 2500, so the limit counts characters, not bytes.
  std::string larga = vb::Cadena(2500, U'ñ');
  // Sin error en tratamiento no se registra nada, aunque el número recibido no sea 0.
  vb::Err().Clear();
  // Nothing is sent unless an error is pending, whatever number is passed.
  LogControl_EnviarLogError("e", "c", "Comp", "Op", "paso", 5, larga, "src", 0, "");
  EXPECT_TRUE(envios.empty());
  // Con un error en tratamiento, el registro lleva los datos recibidos y el error queda igual.
  vb::Err().Desde(vb::VbError(91, "otro", "X"));
  LogControl_EnviarLogError("e", "c", "Comp", "Op", "paso", 5, larga, "src", 0, "");
  EXPECT_EQ(vb::Err().Number, 91);
  ASSERT_EQ(envios.size(), 1u);
  const std::string cortada = vb::Cadena(2000, U'ñ') + "...[TRUNCADO; longitud original=2500]";
  EXPECT_EQ(envios[0].mensaje, cortada);
  EXPECT_EQ(envios[0].nivel, "Error");
  EXPECT_EQ(envios[0].componente, "Comp");
  EXPECT_EQ(envios[0].numero, 5);
  EXPECT_EQ(envios[0].aplicacion, "Ravedo ZAD");
  EXPECT_EQ(envios[0].timeout, 3000);
  EXPECT_NE(envios[0].json.find("\"message\":\"" + cortada + "\""), std::string::npos);
  EXPECT_NE(envios[0].json.find("\"hex\":\"&H00000005\""), std::string::npos);
  EXPECT_NE(envios[0].json.find("\"point\":\"Comp.Op\"}"), std::string::npos);
  EXPECT_NE(envios[0].json.find("\"line\":0}"), std::string::npos);
}

// Quote and backslash are escaped, and a CRLF pair or a lone CR or LF becomes \n. Tab becomes \t,
// and other control bytes below 0x20 become a space. Byte 0x7f and UTF-8 sequences pass through
// unchanged.
TEST_F(LogControlTest, EscapesYHexadecimalNegativo) {
  struct Caso {
    std::string entrada, salida;
  } casos[] = {
      {"a\"b\\c\r\nd", "a\\\"b\\\\c\\nd"}, {"x\ry\nz", "x\\ny\\nz"}, {"\t\x01\x1f", "\\t  "}, {"ñ€\x7f", "ñ€\x7f"},
  };
  for (const auto& c : casos) EXPECT_EQ(LogControl_EscaparJson(c.entrada), c.salida);
  // A limit of 0 means no cut.
  EXPECT_EQ(LogControl_Truncar("abcdef", 3), "abc...[TRUNCADO; longitud original=6]");
  EXPECT_EQ(LogControl_Truncar("abc", 0), "abc");
  // A negative code prints in hex as its 32-bit two's complement: -2147024891 gives 80070005.
  std::string j = LogControl_ConstruirJson("e", "c", "K", "O", "s", -2147024891, "d", "r", 7, "");
  EXPECT_NE(j.find("\"code\":-2147024891,\"hex\":\"&H80070005\""), std::string::npos);
}

// None of these calls may throw or change the pending error. No send happens without a pending
// error or while the guard is set. LogControl_PonerGuarda(true) stands for a record already in
// progress.
TEST_F(LogControlTest, SinErrorConGuardaOSiFallaNoHayRegistroNiMolestia) {
  logapi::EstablecerFabrica(&CrearAnotador);
  vb::Err().Clear();
  LogControl_RegistrarError("e", "c", "K", "O", "s", 1, "");
  EXPECT_TRUE(envios.empty());

  vb::Err().Desde(vb::VbError(13, "No coinciden los tipos", "X"));
  LogControl_PonerGuarda(true);  // otro registro a medias
  LogControl_RegistrarError("e", "c", "K", "O", "s", 1, "");
  EXPECT_TRUE(envios.empty());
  LogControl_PonerGuarda(false);

  logapi::EstablecerFabrica(&CrearFallido);
  EXPECT_NO_THROW(LogControl_RegistrarError("e", "c", "K", "O", "s", 1, ""));
  EXPECT_EQ(vb::Err().Number, 13);
  EXPECT_EQ(vb::Err().Description, "No coinciden los tipos");

  // El fichero no se puede escribir (logs es un fichero): se traga sin más.
  logapi::EstablecerFabrica(nullptr);
  // A regular file named logs under home prevents the log folder from being created, so the write
  // fails.
  prueba::EscribirFichero(Home().Unir("logs"), "no soy una carpeta");
  EXPECT_NO_THROW(LogControl_RegistrarError("e", "c", "K", "O", "s", 1, ""));
  EXPECT_EQ(vb::Err().Number, 13);
  // Tras un fallo la guarda vuelve a quedar libre.
  logapi::EstablecerFabrica(&CrearAnotador);
  // A normal call sends again after the throwing factory and the failed write, so neither failure
  // left the guard set.
  LogControl_RegistrarError("e", "c", "K", "O", "s", 1, "");
  EXPECT_EQ(envios.size(), 1u);
}

// Both IDs share the clock timestamp and the same middle part, and end in a four-digit counter
// that rises by one per call.
TEST_F(LogControlTest, IdentificadoresDeCorrelacion) {
  std::string a = LogControl_NuevoCorrelationId();
  std::string b = LogControl_NuevoCorrelationId();
  EXPECT_EQ(a, "20260115103000-0039adb9-0001");
  EXPECT_EQ(b, "20260115103000-0039adb9-0002");
}
