// De extremo a extremo contra el simulador de la agencia por HTTPS en 127.0.0.1: registrar, enviar
// con la librería compartida, leer y guardar el veredicto en la tabla de estado y en el libro, para
// emitidas y recibidas con IVA y con IGIC; y los fallos del simulador (conexión cortada, respuesta
// lenta pasado el tiempo, falta SOAP, página HTML, cuerpo vacío) y un corte del programa entre la
// llegada de la respuesta y su almacenamiento: ningún registro queda a medias y ningún veredicto
// de la agencia se pierde.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>

#include "DLLGCol/transport/AjustesTransporte.h"
#include "FacturaPrueba.h"
#include "PruebaEnvio.h"
#include "com/Dispatch.h"
#include "common/RegistroLibreria.h"
#include "crypto/AlmacenCertificados.h"
#include "common/CrearObjeto.h"
#include "hostutilities/HostUtilities.h"
#include "log/LogApi.h"
#include "submission/EnvioMensaje.h"
#include "submission/EnviosPendientes.h"
#include "submission/RegistroDocumentos.h"
#include "submission/RespuestaEmitidas.h"
#include "support/AgenciaPrueba.h"
#include "support/CarpetaMontada.h"
#include "support/MensajesPrueba.h"
#include "support/Pdf.h"

namespace {

namespace fs = std::filesystem;
using agencia::Regimen;
using envio::ElEstadoEnvio;

const std::string kContrasena = "p12-de-la-agencia-8Zq";

class EnvioRespuesta : public prueba::PruebaEnvio {
protected:
  static void SetUpTestSuite() {
    ahora_ = std::time(nullptr);
    agencia_ = new prueba::AgenciaEnMarcha(kContrasena, ahora_);
  }
  static void TearDownTestSuite() {
    delete agencia_;
    agencia_ = nullptr;
  }
  agencia::SimuladorAgencia& Simulador() { return agencia_->simulador; }

  void SetUp() override {
    PruebaEnvio::SetUp();
    Simulador().ProgramarFallo({});
    reloj->Poner(vb::FechaLocal(ahora_));
    const std::string libreria = FicheroLibreria("VxSIIGCol");
    fs::create_directories(fs::path(libreria).parent_path());
    fs::create_symlink(fs::path(VXSII_BINARY_DIR) / "libVxSIIGCol.so", libreria);
    RegistrarDLL("VxSIIGCol");
    certificados::Importar("My", prueba::LeerFichero(agencia_->pki.valido.pkcs12), kContrasena);
    prueba::EscribirFichero(Home().Unir("certs/ca.pem"), prueba::LeerFichero(agencia_->pki.caCertPem));
    auto& u = UtilidadesHost();
    u.SaveSetting(VxSIIGCol::kAjusteServidoresPermitidos,
                  std::string(VxSIIGCol::kDefectoServidoresPermitidos) + ",127.0.0.1", VxSIIGCol::kSeccionTransporte,
                  VxSIIGCol::kProgramaAjustes);
    u.SaveSetting(VxSIIGCol::kAjusteSegundosRespuesta, "2", VxSIIGCol::kSeccionTransporte, VxSIIGCol::kProgramaAjustes);
    prueba::EscribirFichero(Home().Unir("work/FICHEROSII/PROGRAMASII1_1.TXT"),
                            agencia::TextoFicheroEndpoints(1, Simulador().UrlBase()));
    prueba::EscribirFichero(Home().Unir("work/FICHEROSII/PROGRAMASIICANARIAS.txt"),
                            agencia::TextoFicheroEndpoints(2, Simulador().UrlBase()));
    carpeta = Home().Unir("datos/SII/03/");
    fs::create_directories(carpeta);
    ventana.textoComunicacion = "A0 Alta de facturas/registros";
  }
  void TearDown() override {
    ElEstadoEnvio().SiiUtilCompartido.reset();
    PruebaEnvio::TearDown();
  }

  // Lo que hace el arranque: tabla de direcciones del régimen, certificado activo y carpeta.
  void Regimen(int regimen) {
    auto& e = ElEstadoEnvio();
    ElPrograma().RegimenSeleccionado = regimen;
    ElPrograma().EsEmpresaIVA = regimen != 2;
    e.SiiUtilCompartido = CrearObjeto("VxSIIGCol.SiiUtil");
    e.SiiUtilCompartido->Invocar("CargarUrlsEnvio", {vb::Variant(regimen)});
    e.SiiUtilCompartido->Escribir("CertificadoActivo", vb::Variant(agencia_->pki.valido.nombre));
    e.SiiUtilCompartido->Escribir("RutaSii", vb::Variant(""));
  }
  // El mensaje como lo deja un constructor, y su ruta como último mensaje generado.
  void Mensaje(const std::string& nombre, const std::string& xml) {
    ElEstadoEnvio().RutaXmlGenerado() = carpeta + nombre;
    prueba::EscribirFichero(carpeta + nombre, "\xEF\xBB\xBF" + xml);
  }
  // Numeración única por prueba: el simulador guarda lo presentado durante todo el proceso.
  std::string Num(const std::string& base) {
    static int serie = 0;
    return base + "-" + std::to_string(ahora_ % 100000) + "-" + std::to_string(++serie);
  }
  // Facturas emitidas importadas, con una línea en el libro cada una.
  std::vector<mensajes::Factura> Emitidas(std::vector<std::pair<std::string, std::string>> numerosNif) {
    ElPrograma().ColeccionEmitidas = vb::NuevaColeccion();
    std::vector<mensajes::Factura> r;
    for (auto& [numero, nif] : numerosNif) {
      auto f = prueba::FacturaEmitida(numero, "ID-" + numero);
      f->Poner("COLEM42FACTURAEXPEDIDACONTRAPARTENIF", vb::Variant(nif));
      ElPrograma().ColeccionEmitidas->Add(vb::Variant(std::static_pointer_cast<vb::Dispatch>(f)), numero);
      Anadir(envio::RutaLibro(), {{envio::kLibroIdSii, "ID-" + numero}, {5, numero}});
      mensajes::Factura m;
      m.numSerie = numero;
      m.nifContraparte = nif;
      r.push_back(m);
    }
    return r;
  }
  // Facturas recibidas en la rejilla, con su línea en el libro.
  std::vector<mensajes::Factura> Recibidas(const std::vector<std::string>& numeros) {
    auto& v = ventana;
    v.indiceLibro = 1;
    v.textoLibro = "Recibidas";
    v.rejilla = {std::vector<std::string>(33)};
    std::vector<mensajes::Factura> r;
    for (const auto& numero : numeros) {
      std::vector<std::string> fila(33);
      fila[1] = mensajes::kNifCliente;
      fila[2] = "20/03/2024";
      fila[4] = "15/03/2024";
      fila[8] = numero;
      fila[10] = "A0";
      fila[11] = "03";
      fila[32] = "ID-" + numero;
      v.rejilla.push_back(fila);
      Anadir(envio::RutaLibro(), {{envio::kLibroIdSii, "ID-" + numero}, {5, numero}});
      mensajes::Factura m;
      m.numSerie = numero;
      r.push_back(m);
    }
    return r;
  }
  std::string Estado(const std::string& numero, int16_t campo) {
    return Uno(envio::RutaTablaEstado(), "ID-" + numero, campo);
  }
  std::string Periodo(const std::string& numero) {
    auto v = Leer(envio::RutaLibro(), "FACTURA No.", numero, envio::kLibroPresentacion);
    return v.empty() ? "<sin línea>" : v.front();
  }
  // La petición siguiente falla de ese modo; se esperan sus cajas. Devuelve los envíos que la
  // agencia tenía guardados antes.
  int FallarUnaVez(agencia::ModoFallo modo, const std::vector<const char*>& cajas) {
    const int antes = Simulador().Almacen().ContarEnvios();
    agencia::FalloProgramado f;
    f.modo = modo;
    f.veces = 1;
    Simulador().ProgramarFallo(f);
    for (const char* caja : cajas) ui->EsperarCaja(ui::vbOK, caja);
    return antes;
  }
  // Espera a que el simulador termine de guardar un envío que el programa ya dio por perdido.
  void EsperarEnviosEnAgencia(int cuantos) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Simulador().Almacen().ContarEnvios() < cuantos && std::chrono::steady_clock::now() < limite)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  static prueba::AgenciaEnMarcha* agencia_;
  static std::time_t ahora_;
  std::string carpeta;
};
prueba::AgenciaEnMarcha* EnvioRespuesta::agencia_ = nullptr;
std::time_t EnvioRespuesta::ahora_ = 0;

TEST_F(EnvioRespuesta, EmitidasConIvaEIgicQuedanConElVeredictoDeLaAgencia) {
  for (int regimen : {1, 2}) {
    Regimen(regimen);
    const auto r = regimen == 1 ? Regimen::Aeat : Regimen::Atc;
    const std::string bien = Num("E-BIEN"), mal = Num("E-MAL");
    auto facturas = Emitidas({{bien, mensajes::kNifCliente}, {mal, mensajes::kNifErroneo}});
    ventana.indiceLibro = 0;
    Mensaje("B12345674_Emitidas_A0_" + std::to_string(regimen) + ".xml", mensajes::Emitidas(r, facturas));
    ui->EsperarCaja(ui::vbOK, "Revise el informe de envio.");
    envio::Enviar_Xml(0, false, false);
    EXPECT_EQ(Estado(bien, envio::kEstado), "CORRECTO") << regimen;
    EXPECT_EQ(Estado(bien, envio::kCsv).size(), 16u) << regimen;
    EXPECT_EQ(Estado(mal, envio::kEstado), "INCORRECTO") << regimen;
    EXPECT_FALSE(Estado(mal, envio::kCausaEstado).empty()) << regimen;
    EXPECT_EQ(Periodo(bien), "03");
    EXPECT_EQ(Periodo(mal), "03");  // el libro recibe el periodo con cualquier veredicto

    // Reenviar la correcta: "Factura duplicada" la deja correcta.
    facturas.pop_back();
    Mensaje("B12345674_Emitidas_A0_" + std::to_string(regimen) + "_bis.xml", mensajes::Emitidas(r, facturas));
    ui->EsperarCaja(ui::vbOK, "Revise el informe de envio.");
    envio::Enviar_Xml(0, false, false);
    EXPECT_EQ(Estado(bien, envio::kEstado), "CORRECTO");
    EXPECT_NE(Estado(bien, envio::kCausaEstado).find("Factura duplicada"), std::string::npos);
  }
  // Cada respuesta aparece entera con su nombre: no queda ningún provisional en la carpeta.
  for (const auto& f : fs::directory_iterator(carpeta))
    EXPECT_EQ(f.path().extension(), ".xml") << f.path();
}

TEST_F(EnvioRespuesta, RecibidasConIvaEIgicSeRegistranSeEnvianYQuedanCorrectas) {
  for (int regimen : {1, 2}) {
    Regimen(regimen);
    const auto r = regimen == 1 ? Regimen::Aeat : Regimen::Atc;
    const std::string a = Num("R-A"), b = Num("R-B");
    auto facturas = Recibidas({a, b});
    ElEstadoEnvio().ListaIdsPendientes.Clear();
    envio::Graba_documentos("", 0);
    EXPECT_EQ(Estado(a, envio::kEstado), "INCORRECTO");
    Mensaje("B12345674_Recibidas_A0_" + std::to_string(regimen) + ".xml", mensajes::Recibidas(r, facturas));
    ui->EsperarCaja(ui::vbOK, "Revise el informe de envio.");
    envio::Enviar_Xml(1, false, false);
    for (const auto& n : {a, b}) {
      EXPECT_EQ(Estado(n, envio::kEstado), "CORRECTO") << regimen << " " << n;
      EXPECT_EQ(Estado(n, envio::kCsv).size(), 16u) << regimen;
      EXPECT_EQ(Periodo(n), "03") << regimen;
    }
    // Los ids del envío acaban con él: una baja que falla después (aquí sin mensaje que enviar,
    // con "Pendientes" a la vista) no borra lo que registró este envío.
    EXPECT_EQ(ElEstadoEnvio().ListaIdsPendientes.Text(), "") << regimen;
    ElPrograma().RutaXmlGenerado.clear();
    envio::Enviar_Xml(1, false, true);
    for (const auto& n : {a, b}) EXPECT_EQ(Estado(n, envio::kEstado), "CORRECTO") << regimen << " " << n;
  }
}

// Cada modo de fallo del simulador: el envío de recibidas se deshace (nada queda "INCORRECTO" sin
// enviar ni con un veredicto inventado) y el de emitidas no guarda nada; reenviado, todo acaba con
// el veredicto de la agencia, también lo que la agencia tomó sin que llegara su respuesta.
TEST_F(EnvioRespuesta, LosFallosDeLaAgenciaNoDejanRegistrosAMediasNiPierdenVeredictos) {
  Regimen(1);
  Simulador().CambiarRetardoLento(std::chrono::milliseconds(3000));
  struct Caso {
    agencia::ModoFallo modo;
    std::vector<const char*> cajas;  // del programa o de la librería (envío y lectura sin respuesta)
    bool agenciaLoGuarda;            // la agencia tomó la presentación aunque la respuesta no llegó
  } casos[] = {
      // Cortada o sin respuesta a tiempo tras salir la petición: una sola caja de la librería.
      {agencia::ModoFallo::Corte, {"Esto podría ser resultado de"}, false},
      {agencia::ModoFallo::Lento, {"Esto podría ser resultado de"}, true},
      {agencia::ModoFallo::FaltaSoap, {"no está disponible"}, false},
      {agencia::ModoFallo::Html, {}, false},
      {agencia::ModoFallo::Vacio, {}, false},
  };
  int resumenPerdidos = 0;
  for (const auto& c : casos) {
    const std::string n = Num(std::string("F-") + agencia::NombreModoFallo(c.modo));
    auto facturas = Recibidas({n});
    ElEstadoEnvio().ListaIdsPendientes.Clear();
    envio::Graba_documentos("", 0);
    const int antes = FallarUnaVez(c.modo, c.cajas);
    const std::string nombre = std::string("B12345674_Recibidas_A0_") + agencia::NombreModoFallo(c.modo) + ".xml";
    Mensaje(nombre, mensajes::Recibidas(Regimen::Aeat, facturas));
    envio::Enviar_Xml(1, false, false);
    // Deshecho: sin registro y sin ID SII en el libro (pendiente otra vez).
    EXPECT_EQ(Estado(n, envio::kEstado), "<ninguno>") << nombre;
    EXPECT_EQ(Leer(envio::RutaLibro(), "FACTURA No.", n, envio::kLibroIdSii), (std::vector<std::string>{""})) << nombre;
    if (c.agenciaLoGuarda) EsperarEnviosEnAgencia(antes + 1);

    // La lectura siguiente del libro le da su id otra vez; se registra y se reenvía.
    hosttable::HostTable libro;
    libro.Open(envio::RutaLibro());
    libro.SetFilter(hosttable::Filtro::Campo("FACTURA No.").Igual(vb::Variant(n)));
    libro.Edit();
    libro.SetField(envio::kLibroIdSii, 0, vb::Variant("ID-" + n));
    libro.Update();
    libro.Close();
    ElEstadoEnvio().ListaIdsPendientes.Clear();
    envio::Graba_documentos("", 0);
    Mensaje("Reenvio_" + nombre, mensajes::Recibidas(Regimen::Aeat, facturas));
    ui->EsperarCaja(ui::vbOK, "Revise el informe de envio.");
    envio::Enviar_Xml(1, false, false);
    EXPECT_EQ(Estado(n, envio::kEstado), "CORRECTO") << nombre;
    EXPECT_EQ(Periodo(n), "03") << nombre;
    if (c.agenciaLoGuarda) {
      EXPECT_EQ(Estado(n, envio::kCausaEstado), "Factura duplicada") << nombre;
    }
    if (Estado(n, envio::kEstado) != "CORRECTO") ++resumenPerdidos;
  }
  EXPECT_EQ(resumenPerdidos, 0);
}

// Lo mismo para emitidas: un fallo no guarda nada (no hay registro previo que deshacer) y el
// reenvío deja el veredicto, también "Factura duplicada" cuando la agencia tomó la primera.
TEST_F(EnvioRespuesta, LosFallosDeLaAgenciaEnEmitidasNoGuardanNadaYElReenvioGuardaElVeredicto) {
  Regimen(1);
  Simulador().CambiarRetardoLento(std::chrono::milliseconds(3000));
  ventana.indiceLibro = 0;
  const char* kSinRespuesta = "No ha llegado la respuesta de la Agencia";
  struct Caso {
    agencia::ModoFallo modo;
    std::vector<const char*> cajas;
    bool agenciaLoGuarda;
  } casos[] = {
      {agencia::ModoFallo::Corte, {"Esto podría ser resultado de", kSinRespuesta}, false},
      {agencia::ModoFallo::Lento, {"Esto podría ser resultado de", kSinRespuesta}, true},
      {agencia::ModoFallo::FaltaSoap, {"no está disponible", "Al ser un error interno del servidor"}, false},
      {agencia::ModoFallo::Html, {"No se consigue procesar el fichero"}, false},
      {agencia::ModoFallo::Vacio, {kSinRespuesta}, false},
  };
  for (const auto& c : casos) {
    const std::string n = Num(std::string("EF-") + agencia::NombreModoFallo(c.modo));
    auto facturas = Emitidas({{n, mensajes::kNifCliente}});
    const int antes = FallarUnaVez(c.modo, c.cajas);
    const std::string nombre = std::string("B12345674_Emitidas_A0_") + agencia::NombreModoFallo(c.modo) + ".xml";
    Mensaje(nombre, mensajes::Emitidas(Regimen::Aeat, facturas));
    envio::Enviar_Xml(0, false, false);
    EXPECT_EQ(Estado(n, envio::kEstado), "<ninguno>") << nombre;
    EXPECT_EQ(Periodo(n), "") << nombre;
    if (c.agenciaLoGuarda) EsperarEnviosEnAgencia(antes + 1);
    Mensaje("Reenvio_" + nombre, mensajes::Emitidas(Regimen::Aeat, facturas));
    ui->EsperarCaja(ui::vbOK, "Revise el informe de envio.");
    envio::Enviar_Xml(0, false, false);
    EXPECT_EQ(Estado(n, envio::kEstado), "CORRECTO") << nombre;
    EXPECT_EQ(Periodo(n), "03") << nombre;
    if (c.agenciaLoGuarda) {
      EXPECT_EQ(Estado(n, envio::kCausaEstado), "3000 Factura duplicada") << nombre;
    }
  }
}

// El programa se cae entre la llegada de la respuesta y su almacenamiento: la respuesta quedó en
// su fichero y, guardada después, cada factura recibe su veredicto.
TEST_F(EnvioRespuesta, UnCorteTrasLlegarLaRespuestaSeRecuperaGuardandoElFicheroGuardado) {
  Regimen(1);
  const std::string n = Num("CORTE");
  auto facturas = Emitidas({{n, mensajes::kNifCliente}});
  ventana.indiceLibro = 0;
  Mensaje("B12345674_Emitidas_A0_corte.xml", mensajes::Emitidas(Regimen::Aeat, facturas));
  ElEstadoEnvio().alLlegarRespuesta = [](const std::string&) { std::abort(); };
  EXPECT_DEATH(envio::Enviar_Xml(0, false, false), "");
  ElEstadoEnvio().alLlegarRespuesta = nullptr;
  EXPECT_EQ(Estado(n, envio::kEstado), "<ninguno>");
  const std::string guardada = carpeta + "Respuesta_B12345674_Emitidas_A0_corte.xml";
  ASSERT_TRUE(fs::exists(guardada));
  ui->EsperarCaja(ui::vbOK, "Revise el informe de envio.");
  EXPECT_EQ(envio::GrabaRespuestaXML(guardada).guardadas, 1);
  EXPECT_EQ(Estado(n, envio::kEstado), "CORRECTO");
  EXPECT_EQ(Periodo(n), "03");
}

// Ninguna carpeta admite la respuesta (ni la de la petición ni las de reserva: trabajo, datos y
// registros, sólo lectura de verdad): sus veredictos se graban desde la memoria como desde el
// fichero, en emitidas, en recibidas y en la baja de recibidas, con el CSV que guardó la agencia;
// el registro de error dice que no hay fichero y ninguna ficha de envío queda pendiente. Si además
// la tabla de estado está ocupada no se graba nada y, sin fichero que grabar después, el envío
// cuenta como sin veredictos; su ficha se queda sin respuesta, como la de un envío sin contestar.
// Una página de error que sólo está en memoria se enseña (no hay fichero que abrir) y el registro
// del envío se deshace.
TEST_F(EnvioRespuesta, SinCarpetaParaLaRespuestaSusVeredictosSeGrabanDesdeLaMemoria) {
  Regimen(1);
  std::vector<std::string> carpetas;  // las de la respuesta
  const std::string e1 = Num("M-E-BIEN"), e2 = Num("M-E-MAL"), r1 = Num("M-R-A"), r2 = Num("M-R-B");
  const std::string e3 = Num("M-E-OCUPADA"), r3 = Num("M-R-HTML");
  std::vector<mensajes::Factura> recibidas;
  struct Caso {
    const char* nombre;
    int libro;
    bool anulado;
    std::function<std::string()> preparar;  // facturas y su mensaje
    bool tablaCogida;
    agencia::ModoFallo modo;
    std::vector<const char*> cajas;
    std::vector<std::pair<std::string, std::string>> estados;  // número -> estado guardado
    bool grabada;     // veredictos grabados desde la memoria (si no, envío sin veredictos)
    bool fichaQueda;  // la ficha del envío, sin respuesta, para la próxima carga del libro
  };
  const auto kBien = agencia::ModoFallo::Ninguno;
  const char* kSinCarpeta = "No se pudo guardar la respuesta de la Agencia en ninguna carpeta";
  const Caso casos[] = {
      {"Emitidas", 0, false,
       [&] { return mensajes::Emitidas(Regimen::Aeat, Emitidas({{e1, mensajes::kNifCliente}, {e2, mensajes::kNifErroneo}})); },
       false, kBien, {kSinCarpeta, "Revise el informe de envio."}, {{e1, "CORRECTO"}, {e2, "INCORRECTO"}}, true,
       false},
      {"Recibidas", 1, false,
       [&] {
         recibidas = Recibidas({r1, r2});
         return mensajes::Recibidas(Regimen::Aeat, recibidas);
       },
       false, kBien, {kSinCarpeta, "Revise el informe de envio."}, {{r1, "CORRECTO"}, {r2, "CORRECTO"}}, true, false},
      {"BajaRecibida", 1, true, [&] { return mensajes::BajaRecibidas(Regimen::Aeat, {recibidas.front()}); }, false,
       kBien, {kSinCarpeta, "Revise el informe de envio."}, {{r1, "ANULADO"}, {r2, "CORRECTO"}}, true, false},
      {"EmitidasConLaTablaOcupada", 0, false,
       [&] { return mensajes::Emitidas(Regimen::Aeat, Emitidas({{e3, mensajes::kNifCliente}})); }, true, kBien,
       {kSinCarpeta, "", "no se pudo guardar en ninguna carpeta y sus resultados no se han podido grabar"},
       {{e3, "<ninguno>"}}, false, true},
      {"RecibidasPaginaHtml", 1, false,
       [&] { return mensajes::Recibidas(Regimen::Aeat, Recibidas({r3})); },
       false, agencia::ModoFallo::Html, {kSinCarpeta, "Respuesta no reconocida de la agencia, sin guardar"},
       {{r3, "<ninguno>"}}, false, false},
  };
  int enMemoria = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    ventana.indiceLibro = c.libro;
    ventana.textoLibro = c.libro == 0 ? "Emitidas" : "Recibidas";
    const std::string nombre = std::string("B12345674_") + (c.anulado ? "BajaRecibida" : c.libro == 0 ? "Emitidas" : "Recibidas") +
                               "_A0_memoria_" + c.nombre + ".xml";
    Mensaje(nombre, c.preparar());
    // Un envío de recibidas registra sus documentos con el mensaje ya escrito, como el programa.
    if (c.libro != 0 && !c.anulado) {
      ElEstadoEnvio().ListaIdsPendientes.Clear();
      envio::Graba_documentos("", 0);
    }
    // La petición ya escrita; desde ahora nada se puede escribir en ninguna de las cuatro carpetas.
    auto sinEscritura = std::make_unique<prueba::CarpetasRespuestaSoloLectura>(ElEstadoEnvio().RutaXmlGenerado());
    if (!sinEscritura->Montadas()) GTEST_SKIP() << "Sin carpetas de sólo lectura: " << sinEscritura->Motivo();
    carpetas = sinEscritura->Rutas();
    for (const char* caja : c.cajas) ui->EsperarCaja(ui::vbOK, caja);
    agencia::FalloProgramado fallo;
    fallo.modo = c.modo;
    fallo.veces = c.modo == kBien ? 0 : 1;
    Simulador().ProgramarFallo(fallo);
    const int sinVeredicto = ElEstadoEnvio().enviosSinVeredicto;
    {
      std::unique_ptr<prueba::TablaCogida> cogida;
      if (c.tablaCogida) cogida = std::make_unique<prueba::TablaCogida>(envio::RutaTablaEstado());
      envio::Enviar_Xml(static_cast<int16_t>(c.libro), false, c.anulado);
    }
    sinEscritura.reset();
    EXPECT_FALSE(ui->Pendientes());

    // Los veredictos, con el CSV que la agencia guardó para cada aceptada.
    const auto enAgencia = Simulador().Almacen().Registros("aeat", c.libro == 0 ? "FacturasEmitidas" : "FacturasRecibidas",
                                                           mensajes::kTitular);
    for (const auto& [numero, estado] : c.estados) {
      EXPECT_EQ(Estado(numero, envio::kEstado), estado) << numero;
      if (estado != "CORRECTO") continue;
      std::string csv;
      for (const auto& r : enAgencia)
        if (vb::Trim(r.numSerie) == numero) csv = r.csvAlta;
      ASSERT_FALSE(csv.empty()) << numero;
      EXPECT_EQ(Estado(numero, envio::kCsv), csv) << numero;
      EXPECT_EQ(Periodo(numero), "03") << numero;
    }
    if (c.anulado) {
      for (const auto& r : enAgencia)
        if (vb::Trim(r.numSerie) == r1) EXPECT_EQ(r.estado, "Anulada");
      EXPECT_EQ(Periodo(r1), "");
    }
    // El registro de la librería dice que la respuesta no tiene fichero, con su estado y su CSV.
    const std::string errores = prueba::LeerFichero(logapi::RutaRegistro());
    EXPECT_NE(errores.find("respuesta_guardada=; respuesta_en_memoria=True; estado_envio="), std::string::npos)
        << errores;

    EXPECT_EQ(ElEstadoEnvio().enviosSinVeredicto, sinVeredicto + (c.grabada ? 0 : 1));
    EXPECT_EQ(ElEstadoEnvio().respuestasEnMemoria, enMemoria += c.grabada);
    EXPECT_EQ(ElEstadoEnvio().respuestasSinGrabar, 0);
    const auto fichas = envio::EnviosPendientes(ElPrograma().NifEmpresa, c.libro);
    ASSERT_EQ(fichas.size(), c.fichaQueda ? 1u : 0u);
    for (const auto& f : fichas) {
      EXPECT_EQ(f.respuesta, "");
      envio::CerrarEnvioPendiente(f);
    }
  }
  // Ningún fichero de respuesta en ninguna parte: todo salió de la memoria.
  ASSERT_EQ(carpetas.size(), 4u);
  for (const std::string& ruta : carpetas) {
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(ruta, ec))
      EXPECT_NE(f.path().filename().string().rfind("Respuesta_", 0), 0u) << f.path();
  }
}

// La ejecución desatendida deja el listado de lo presentado como PDF adjunto al correo.
TEST_F(EnvioRespuesta, LaEjecucionDesatendidaDejaElInformePdfDeEmitidas) {
  Regimen(1);
  ElPrograma().ModoAutomatico = true;
  UtilidadesHost().SaveSetting("ACTIVE", Home().Unir("datos/EMPRESA01.VXT"), "", "");
  const std::string bien = Num("PDF-BIEN"), mal = Num("PDF-MAL");
  auto facturas = Emitidas({{bien, mensajes::kNifCliente}, {mal, mensajes::kNifErroneo}});
  ventana.indiceLibro = 0;
  Mensaje("B12345674_Emitidas_A0_pdf.xml", mensajes::Emitidas(Regimen::Aeat, facturas));
  envio::Enviar_Xml(0, false, false);
  const std::string pdf = ElPrograma().InformeAdjunto3;
  ASSERT_FALSE(pdf.empty());
  ASSERT_TRUE(fs::exists(pdf));
  const std::string texto = prueba::TextoDePdf(pdf);
  EXPECT_NE(texto.find(bien), std::string::npos);
  EXPECT_NE(texto.find("Incorrecto"), std::string::npos);
  if (const char* copia = std::getenv("VXSII_COPIA_PDF")) fs::copy_file(pdf, copia, fs::copy_options::overwrite_existing);
}

}  // namespace
