// Tabla de direcciones y versión del esquema contra un servicio de actualizaciones SOAP local
// (HTTPS en 127.0.0.1): respuestas, copias guardadas y respaldo cuando el servicio falla.
#include "DLLGCol/transport/Endpoints.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "DLLGCol/EstadoLibreria.h"
#include "DLLGCol/transport/DireccionesAgencias.h"
#include "DLLGCol/transport/ModuloCer.h"
#include "net/Direcciones.h"
#include "EntornoTransporte.h"
#include "ServidorPrueba.h"
#include "files/Rutas.h"
#include "host/Instalacion.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace {

using VxSIIGCol::Estado;

std::string EscaparXml(const std::string& s) {
  std::string r;
  for (char c : s) {
    if (c == '&') r += "&amp;";
    else if (c == '<') r += "&lt;";
    else if (c == '>') r += "&gt;";
    else if (c == '\r') r += "&#13;";
    else r.push_back(c);
  }
  return r;
}

std::string Pedido(const std::string& cuerpo) {
  size_t a = cuerpo.find("<fichero>"), b = cuerpo.find("</fichero>");
  if (a == std::string::npos || b == std::string::npos) return {};
  return cuerpo.substr(a + 9, b - a - 9);
}

class ActualizacionPrueba : public prueba::PruebaTransporte {
protected:
  void SetUp() override {
    PruebaTransporte::SetUp();
    servicio = std::make_unique<prueba::ServidorHttps>(ServidorLocal(), nullptr);
    Configurar("127.0.0.1:" + std::to_string(servicio->Puerto()));
    for (size_t i = 0; i < Estado().Urls.size(); ++i) Estado().Urls[i] = "VIEJA" + std::to_string(i);
  }
  void TearDown() override {
    servicio.reset();
    PruebaTransporte::TearDown();
  }
  void Configurar(const std::string& servidor) {
    UtilidadesHost().SaveSetting(VxSIIGCol::kAjusteServidorActualizaciones, servidor, VxSIIGCol::kSeccionTransporte,
                                 VxSIIGCol::kProgramaAjustes);
  }
  // El servicio responde a cada fichero pedido ("SII\" + nombre) su texto.
  void Servir(std::map<std::string, std::string> ficheros) {
    servicio->Responder([ficheros](const httplib::Request& req, httplib::Response& res) {
      auto it = ficheros.find(Pedido(req.body));
      if (it == ficheros.end()) {
        res.status = 500;
        res.set_content("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
                        "<faultcode>soap:Server</faultcode><faultstring>No existe</faultstring></soap:Fault>"
                        "</soap:Body></soap:Envelope>",
                        "text/xml; charset=utf-8");
        return;
      }
      res.set_content("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                      "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><ConsultaActualizacionResponse "
                      "xmlns=\"http://tempuri.org/\"><ConsultaActualizacionResult>" +
                          EscaparXml(it->second) +
                          "</ConsultaActualizacionResult></ConsultaActualizacionResponse></soap:Body></soap:Envelope>",
                      "text/xml; charset=utf-8");
    });
  }
  std::string CopiaUrls(const std::string& fichero = "PROGRAMASII1_1.TXT") {
    return Home().Unir("work/FICHEROSII/" + fichero);
  }
  std::vector<std::string> Tabla() const { return {Estado().Urls.begin(), Estado().Urls.end()}; }
  static std::vector<std::string> Viejas(std::vector<std::string> primeras) {
    for (size_t i = primeras.size(); i < 11; ++i) primeras.push_back("VIEJA" + std::to_string(i));
    return primeras;
  }
  std::vector<std::string> Pedidos() {
    std::vector<std::string> r;
    for (const auto& p : servicio->Recibidas()) r.push_back(Pedido(p.cuerpo));
    return r;
  }

  std::unique_ptr<prueba::ServidorHttps> servicio;
};

TEST_F(ActualizacionPrueba, LaPeticionEsUnPostSoapDeConsultaActualizacion) {
  Servir({{"SII\\PROGRAMASII1_1.TXT", "U0|"}});
  VxSIIGCol::CargarUrlsEnvio(1);
  auto r = servicio->Recibidas();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].ruta, "/WebSerReg/dareduz.asmx");
  EXPECT_EQ(r[0].soapAction, "\"http://tempuri.org/ConsultaActualizacion\"");
  EXPECT_EQ(r[0].tipoContenido, "text/xml; charset=utf-8");
  EXPECT_NE(r[0].cuerpo.find("<ConsultaActualizacion xmlns=\"http://tempuri.org/\"><fichero>SII\\PROGRAMASII1_1.TXT"
                             "</fichero></ConsultaActualizacion>"),
            std::string::npos);
}

TEST_F(ActualizacionPrueba, LaTablaTomaCadaTrozoMenosElUltimoYGuardaLaRespuestaTalCual) {
  struct Caso {
    std::string respuesta;
    std::vector<std::string> tabla;
  } casos[] = {
      {"https://u0/x|https://u1/y|", Viejas({"https://u0/x", "https://u1/y"})},
      {"https://u0/x|https://u1/y", Viejas({"https://u0/x"})},
      {" https://u0/x |\r\n", Viejas({"https://u0/x"})},
      {"https://u0/\r\nx|\nhttps://u1/y\r|", Viejas({"https://u0/x", "https://u1/y"})},
      {"|https://u1/y|", Viejas({"", "https://u1/y"})},
      {"", Viejas({})},  // nada cambia, y la copia queda vacía
  };
  for (const auto& c : casos) {
    prueba::EscribirFichero(CopiaUrls(), "copia anterior|");
    for (size_t i = 0; i < 11; ++i) Estado().Urls[i] = "VIEJA" + std::to_string(i);
    Servir({{"SII\\PROGRAMASII1_1.TXT", c.respuesta}});
    VxSIIGCol::CargarUrlsEnvio(1);
    EXPECT_EQ(Tabla(), c.tabla) << c.respuesta;
    EXPECT_EQ(prueba::LeerFichero(CopiaUrls()), c.respuesta);
  }
}

TEST_F(ActualizacionPrueba, MasDeOnceEntradasLlevaALaCopiaSobreLasOnceYaTomadas) {
  std::string doce;
  for (int i = 0; i < 12; ++i) doce += "https://n" + std::to_string(i) + "/|";
  prueba::EscribirFichero(CopiaUrls(), "https://c0/|https://c1/|");
  Servir({{"SII\\PROGRAMASII1_1.TXT", doce}});
  VxSIIGCol::CargarUrlsEnvio(1);
  std::vector<std::string> esperada = {"https://c0/", "https://c1/"};
  for (int i = 2; i < 11; ++i) esperada.push_back("https://n" + std::to_string(i) + "/");
  EXPECT_EQ(Tabla(), esperada);
  EXPECT_EQ(prueba::LeerFichero(CopiaUrls()), "https://c0/|https://c1/|");  // la copia no cambia
  // Una copia de más de once entradas es un error para quien llama.
  prueba::EscribirFichero(CopiaUrls(), doce);
  EXPECT_THROW(VxSIIGCol::CargarUrlsEnvio(1), vb::VbError);
}

// El IVA foral no tiene tabla publicada: sin servicio ni copia, la tabla queda como estaba.
TEST_F(ActualizacionPrueba, ServicioCaidoSinCopiaDejaLaTablaYDaLaVersionUnoUno) {
  Configurar("127.0.0.1:" + std::to_string(prueba::PuertoCerrado()));
  VxSIIGCol::CargarUrlsEnvio(3);
  EXPECT_EQ(Tabla(), Viejas({}));
  EXPECT_TRUE(rutas::EsFichero(CopiaUrls("PROGRAMASIINAVARRA1_1.TXT")));
  EXPECT_EQ(prueba::LeerFichero(CopiaUrls("PROGRAMASIINAVARRA1_1.TXT")), "");
  VxSIIGCol::Varios_CargarVersionSii(1);
  EXPECT_EQ(Estado().VersionEsquema, "1.1");
  EXPECT_TRUE(rutas::EsFichero(Home().Unir("work/VersionActual1_1.txt")));
  EXPECT_TRUE(ui->cajas.empty());
  EXPECT_TRUE(Registros().empty());
}

// Cualquier fallo del servicio (caído, sin configurar, certificado no fiable, fallo SOAP) lleva a
// la copia guardada, sin cajas ni registros.
TEST_F(ActualizacionPrueba, UnServicioQueFallaLlevaALaCopia) {
  pkipruebas::AutoridadPruebas ajena("Autoridad ajena");
  pkipruebas::DatosCertificado d;
  d.cn = "localhost";
  d.servidor = true;
  prueba::ServidorHttps impostor(ajena.Emitir(d), nullptr);
  impostor.Responder(200, "<x/>");
  Servir({});  // el servicio real responde un fallo SOAP con HTTP 500
  const std::string servidores[] = {"127.0.0.1:" + std::to_string(prueba::PuertoCerrado()), "",
                                    "127.0.0.1:" + std::to_string(impostor.Puerto()),
                                    "127.0.0.1:" + std::to_string(servicio->Puerto())};
  for (const auto& s : servidores) {
    Configurar(s);
    Estado().Urls[0] = "VIEJA0";
    prueba::EscribirFichero(CopiaUrls("PROGRAMASIICANARIAS.txt"), "https://c0/|");
    prueba::EscribirFichero(Home().Unir("work/VersionActualIGIC.txt"), "1.0\r\n");
    VxSIIGCol::CargarUrlsEnvio(2);
    VxSIIGCol::Varios_CargarVersionSii(2);
    EXPECT_EQ(Estado().Urls[0], "https://c0/") << s;
    EXPECT_EQ(Estado().VersionEsquema, "1.0") << s;
  }
  EXPECT_TRUE(impostor.Recibidas().empty());
  EXPECT_EQ(Pedidos(), (std::vector<std::string>{"SII\\PROGRAMASIICANARIAS.txt", "SII\\VersionActualIGIC.txt"}));
  EXPECT_TRUE(ui->cajas.empty());
  EXPECT_TRUE(Registros().empty());
}

TEST_F(ActualizacionPrueba, VersionDelEsquema) {
  Servir({{"SII\\VersionActual1_1.txt", "1.1\r\n"}, {"SII\\VersionActualIGIC.txt", ""}});
  VxSIIGCol::Varios_CargarVersionSii(3);
  EXPECT_EQ(Estado().VersionEsquema, "1.1");
  EXPECT_EQ(prueba::LeerFichero(Home().Unir("work/VersionActual1_1.txt")), "1.1\r\n");
  // Una respuesta vacía deja la versión en blanco (se volverá a pedir) y vacía la copia.
  prueba::EscribirFichero(Home().Unir("work/VersionActualIGIC.txt"), "1.0");
  VxSIIGCol::Varios_CargarVersionSii(2);
  EXPECT_EQ(Estado().VersionEsquema, "");
  EXPECT_EQ(prueba::LeerFichero(Home().Unir("work/VersionActualIGIC.txt")), "");
  // Sin servicio, una copia en blanco o que falta da la versión que admite el esquema de la agencia
  // del régimen: la ATC (IGIC, y el régimen 0, que usa su fichero) sólo admite "1.0".
  Configurar("");
  struct Caso {
    int32_t regimen;
    const char* fichero;
    const char* copia;  // nullptr: no hay copia
    const char* version;
  } casos[] = {{2, "VersionActualIGIC.txt", "   \r\n", "1.0"}, {2, "VersionActualIGIC.txt", nullptr, "1.0"},
               {0, "VersionActualIGIC.txt", nullptr, "1.0"},    {1, "VersionActual1_1.txt", "", "1.1"},
               {3, "VersionActual1_1.txt", nullptr, "1.1"},     {2, "VersionActualIGIC.txt", "1.0\r\n", "1.0"}};
  for (const Caso& c : casos) {
    const std::string copia = Home().Unir(std::string("work/") + c.fichero);
    std::filesystem::remove(copia);
    if (c.copia) prueba::EscribirFichero(copia, c.copia);
    VxSIIGCol::Varios_CargarVersionSii(c.regimen);
    EXPECT_EQ(Estado().VersionEsquema, c.version) << c.regimen << " " << (c.copia ? c.copia : "(sin copia)");
  }
}

TEST_F(ActualizacionPrueba, ElRegimenEligeLosFicheros) {
  Servir({});
  struct Caso {
    int32_t regimen;
    const char* urls;
    const char* version;
  } casos[] = {{1, "PROGRAMASII1_1.TXT", "VersionActual1_1.txt"},
               {2, "PROGRAMASIICANARIAS.txt", "VersionActualIGIC.txt"},
               {3, "PROGRAMASIINAVARRA1_1.TXT", "VersionActual1_1.txt"},
               {0, "PROGRAMASIINAVARRA1_1.TXT", "VersionActualIGIC.txt"}};
  std::vector<std::string> esperados;
  for (const auto& c : casos) {
    VxSIIGCol::CargarUrlsEnvio(c.regimen);
    VxSIIGCol::Varios_CargarVersionSii(c.regimen);
    esperados.push_back(std::string("SII\\") + c.urls);
    esperados.push_back(std::string("SII\\") + c.version);
    EXPECT_TRUE(rutas::EsFichero(CopiaUrls(c.urls))) << c.regimen;
    EXPECT_TRUE(rutas::EsFichero(Home().Unir(std::string("work/") + c.version))) << c.regimen;
  }
  EXPECT_EQ(Pedidos(), esperados);
}

// Lo que llega en la tabla sólo se usa si es https de un servidor permitido: una dirección http o
// de otro servidor se rechaza al enviar, con su registro, y no sale nada.
TEST_F(ActualizacionPrueba, DireccionesDeLaTablaQueNoSonPermitidasNoSeUsan) {
  prueba::ServidorHttps agencia(ServidorLocal(), nullptr);
  const std::string puerto = std::to_string(agencia.Puerto());
  Servir({{"SII\\PROGRAMASII1_1.TXT",
           "http://127.0.0.1:" + puerto + "/sii|https://sii.ejemplo.com/sii|https://127.0.0.1:" + puerto + "/sii|"}});
  VxSIIGCol::CargarUrlsEnvio(1);
  agencia.Responder(200, "<ok/>");
  std::string peticion = Home().Unir("datos/SII/01/B1_Emitidas_A0_1.xml");
  prueba::EscribirFichero(peticion, "<?xml version=\"1.0\"?><a/>");
  VxSIIGCol::EstablecerCertificadoActivo("Sin Certificado");
  for (int16_t indice : {0, 1}) {
    for (int i = 0; i < 4; ++i) ui->EsperarCaja(ui::vbOK, "Esto podría ser resultado de");
    EXPECT_EQ(VxSIIGCol::Enviar_SII(peticion, indice), "");
  }
  EXPECT_TRUE(agencia.Recibidas().empty());
  auto registros = Registros();
  ASSERT_EQ(registros.size(), 8u);
  EXPECT_NE(registros[0]["message"].get<std::string>().find("Dirección de envío no permitida"), std::string::npos);
  EXPECT_NE(registros[4]["message"].get<std::string>().find("Dirección de envío no permitida"), std::string::npos);
  // La permitida sí se usa.
  EXPECT_EQ(VxSIIGCol::Enviar_SII(peticion, 2), Home().Unir("datos/SII/01/Respuesta_B1_Emitidas_A0_1.xml"));
  EXPECT_EQ(agencia.Recibidas().size(), 1u);
}

}  // namespace

// Las copias de direcciones y de versión son sólo del usuario aunque lo arranque un programador de
// tareas con máscara 022: las que se crean vacías (servicio caído) y las que sustituyen a una copia
// que una versión anterior dejó legible por todos.
TEST_F(ActualizacionPrueba, LasCopiasSonSoloDelUsuarioConCualquierMascara) {
  namespace fs = std::filesystem;
  const mode_t mascara = ::umask(022);
  auto modo = [](const std::string& ruta) { return fs::status(ruta).permissions() & fs::perms::all; };
  Configurar("127.0.0.1:" + std::to_string(prueba::PuertoCerrado()));
  VxSIIGCol::CargarUrlsEnvio(1);
  VxSIIGCol::Varios_CargarVersionSii(1);
  const std::string version = Home().Unir("work/VersionActual1_1.txt");
  for (const std::string& ruta : {CopiaUrls(), version}) EXPECT_EQ(modo(ruta), fs::perms::owner_read | fs::perms::owner_write) << ruta;
  ::umask(mascara);
}

TEST_F(ActualizacionPrueba, UnaCopiaLegiblePorTodosQuedaSoloDelUsuarioAlSustituirse) {
  namespace fs = std::filesystem;
  const mode_t mascara = ::umask(022);
  prueba::EscribirFichero(CopiaUrls(), "https://c0/|");
  fs::permissions(CopiaUrls(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  Servir({{"SII\\PROGRAMASII1_1.TXT", "https://n0/|"}});
  VxSIIGCol::CargarUrlsEnvio(1);
  ::umask(mascara);
  EXPECT_EQ(prueba::LeerFichero(CopiaUrls()), "https://n0/|");
  EXPECT_EQ(fs::status(CopiaUrls()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

namespace {

// Direcciones SOAP de los WSDL de una agencia (carpeta de los esquemas).
std::set<std::string> DireccionesWsdl(const std::string& agencia) {
  std::set<std::string> r;
  const std::regex direccion("location=\"([^\"]+)\"");
  for (const auto& e : std::filesystem::directory_iterator(std::string(VXSII_SCHEMAS_DIR) + "/" + agencia)) {
    if (e.path().extension() != ".wsdl") continue;
    std::ifstream f(e.path());
    const std::string texto((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    for (std::sregex_iterator it(texto.begin(), texto.end(), direccion), fin; it != fin; ++it) r.insert((*it)[1]);
  }
  return r;
}

// Instalación real, sin servicio de actualizaciones: la tabla es la que publican las agencias en
// sus WSDL, de producción o de pruebas según el ajuste, y sus servidores están en la lista de
// permitidos por omisión. Una copia vacía de antes también la recibe; el cambio de entorno
// cambia la copia publicada, pero no una que dio el servicio.
TEST_F(ActualizacionPrueba, InstalacionRealSinServicioUsaLasDireccionesPublicadas) {
  Configurar("");
  const std::vector<std::string> permitidos = red::ListaServidores(VxSIIGCol::kDefectoServidoresPermitidos);
  struct Caso {
    int32_t regimen;
    const char* entorno;
    const char* fichero;
    const char* agencia;
    std::string emitidas, recibidas;
    size_t conDireccion;
  } casos[] = {
      {1, "", "PROGRAMASII1_1.TXT", "aeat",
       "https://www1.agenciatributaria.gob.es/wlpl/SSII-FACT/ws/fe/SiiFactFEV1SOAP",
       "https://www1.agenciatributaria.gob.es/wlpl/SSII-FACT/ws/fr/SiiFactFRV1SOAP", 11},
      {1, "Pruebas", "PROGRAMASII1_1.TXT", "aeat", "https://prewww1.aeat.es/wlpl/SSII-FACT/ws/fe/SiiFactFEV1SOAP",
       "https://prewww1.aeat.es/wlpl/SSII-FACT/ws/fr/SiiFactFRV1SOAP", 11},
      {1, "Produccion", "PROGRAMASII1_1.TXT", "aeat",
       "https://www1.agenciatributaria.gob.es/wlpl/SSII-FACT/ws/fe/SiiFactFEV1SOAP",
       "https://www1.agenciatributaria.gob.es/wlpl/SSII-FACT/ws/fr/SiiFactFRV1SOAP", 11},
      {2, "", "PROGRAMASIICANARIAS.txt", "atc",
       "https://sede.gobiernodecanarias.org/tributos/middleware/services/sii/SiiFactFEV1SOAP",
       "https://sede.gobiernodecanarias.org/tributos/middleware/services/sii/SiiFactFRV1SOAP", 2},
      {2, "pruebas", "PROGRAMASIICANARIAS.txt", "atc",
       "https://sede.gobiernodecanarias.org/tributos/middlewarecaut/services/sii/SiiFactFEV1SOAP",
       "https://sede.gobiernodecanarias.org/tributos/middlewarecaut/services/sii/SiiFactFRV1SOAP", 2},
  };
  prueba::EscribirFichero(CopiaUrls(), "");  // la copia vacía que dejaba una versión anterior
  for (const auto& c : casos) {
    UtilidadesHost().SaveSetting(VxSIIGCol::kAjusteEntorno, c.entorno, VxSIIGCol::kSeccionTransporte,
                                 VxSIIGCol::kProgramaAjustes);
    VxSIIGCol::CargarUrlsEnvio(c.regimen);
    const std::vector<std::string> tabla = Tabla();
    EXPECT_EQ(tabla[0], c.emitidas) << c.regimen << c.entorno;
    EXPECT_EQ(tabla[1], c.recibidas) << c.regimen << c.entorno;
    const std::set<std::string> publicadas = DireccionesWsdl(c.agencia);
    size_t conDireccion = 0;
    for (const std::string& u : tabla) {
      if (u.empty()) continue;
      ++conDireccion;
      EXPECT_TRUE(publicadas.count(u)) << u;
      EXPECT_TRUE(red::EsPermitida(u, permitidos)) << u;
    }
    EXPECT_EQ(conDireccion, c.conDireccion) << c.regimen << c.entorno;
    EXPECT_EQ(prueba::LeerFichero(CopiaUrls(c.fichero)), vb::Join(tabla, "|") + "|");
  }
  // Una copia propia (la del servicio o la de la demostración) no se toca al cambiar de entorno.
  prueba::EscribirFichero(CopiaUrls(), "https://127.0.0.1:8443/fe|");
  VxSIIGCol::CargarUrlsEnvio(1);
  EXPECT_EQ(Estado().Urls[0], "https://127.0.0.1:8443/fe");
  EXPECT_EQ(prueba::LeerFichero(CopiaUrls()), "https://127.0.0.1:8443/fe|");
  // Una instalación de demostración sin la copia del simulador no recibe las de las agencias.
  prueba::EscribirFichero(Home().Unir(instalacion::kMarcaDemostracion), "demo\n");
  std::filesystem::remove(CopiaUrls("PROGRAMASIICANARIAS.txt"));
  VxSIIGCol::CargarUrlsEnvio(2);
  EXPECT_EQ(Estado().Urls[0], "https://127.0.0.1:8443/fe");
  EXPECT_EQ(prueba::LeerFichero(CopiaUrls("PROGRAMASIICANARIAS.txt")), "");
  EXPECT_TRUE(ui->cajas.empty());
  EXPECT_TRUE(Registros().empty());
}

}  // namespace
