// El camino real de un envío, de extremo a extremo: el programa registra la librería compartida en
// una instalación temporal, crea SiiUtil por su nombre y, sólo por nombre, carga la tabla de
// direcciones, lista los certificados de su almacén, elige el activo y envía ficheros de mensaje al
// simulador de la agencia por HTTPS en 127.0.0.1 (PKI de pruebas nueva, certificado de cliente
// exigido). Se comprueban las respuestas guardadas, los registros de error y las cajas.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <set>
#include <sstream>

#include "DLLGCol/transport/AjustesTransporte.h"
#include "PruebaPrograma.h"
#include "support/CarpetaMontada.h"
#include "common/CrearObjeto.h"
#include "common/RegistroLibreria.h"
#include "crypto/AlmacenCertificados.h"
#include "hostutilities/HostUtilities.h"
#include "log/LogApi.h"
#include "net/ClienteHttps.h"
#include "support/AgenciaPrueba.h"
#include "support/MensajesPrueba.h"
#include "vb/Texto.h"

namespace {

namespace fs = std::filesystem;
using agencia::Regimen;
using mensajes::ValorEtiqueta;

const std::string kBom = "\xEF\xBB\xBF";
const std::string kContrasena = "p12-de-la-agencia-7Yw";
const std::string kPieCaja =
    "\r\nEsto podría ser resultado de: \r\n"
    "1.- El servidor de Hacienda no responde temporalmente. No se han enviado los datos.\r\n"
    "Por favor intente reenviar el fichero de nuevo pasados unos minutos.\r\n\r\n"
    "2.- El certificado que ha elegido puede no ser el correcto.";
// Con tiempo agotado o conexión cortada la Agencia puede tener los datos: no se pide reenviarlos.
const std::string kPieCajaSinRespuesta =
    "No ha llegado su respuesta: no se sabe si recibió los datos. No los reenvíe a mano: el próximo envío de este "
    "libro los incluye y lo que la Agencia ya tenga vuelve como «Factura duplicada», que el programa da por "
    "presentado con el CSV de la Agencia.\r\n\r\n2.- El certificado que ha elegido puede no ser el correcto.";

mensajes::Factura Factura(const std::string& numero) {
  mensajes::Factura f;
  f.numSerie = numero;
  return f;
}

// Una PKI y un simulador por proceso; cada prueba, su instalación del anfitrión.
class EnvioConAgencia : public prueba::PruebaConPrograma {
protected:
  static void SetUpTestSuite() {
    ahora_ = std::time(nullptr);
    agencia_ = new prueba::AgenciaEnMarcha(kContrasena, ahora_);
    pki_ = &agencia_->pki;
    simulador_ = &agencia_->simulador;
  }
  static void TearDownTestSuite() {
    delete agencia_;
    agencia_ = nullptr;
  }

  void SetUp() override {
    PruebaConPrograma::SetUp();
    simulador_->ProgramarFallo({});
    // El reloj falso en el instante de la PKI: los certificados de cliente valen ahora.
    reloj->Poner(vb::FechaLocal(ahora_));

    // La librería compilada, en la carpeta de ficheros comunes, registrada como en el arranque.
    const std::string libreria = FicheroLibreria("VxSIIGCol");
    fs::create_directories(fs::path(libreria).parent_path());
    fs::create_symlink(fs::path(VXSII_BINARY_DIR) / "libVxSIIGCol.so", libreria);
    RegistrarDLL("VxSIIGCol");

    // Lo que el programa necesita para hablar con el simulador.
    Importar(pki_->valido);
    prueba::EscribirFichero(Home().Unir("certs/ca.pem"), prueba::LeerFichero(pki_->caCertPem));
    UtilidadesHost().SaveSetting(VxSIIGCol::kAjusteServidoresPermitidos,
                                 std::string(VxSIIGCol::kDefectoServidoresPermitidos) + ",127.0.0.1",
                                 VxSIIGCol::kSeccionTransporte, VxSIIGCol::kProgramaAjustes);
    // Las copias de la tabla de direcciones que lee CargarUrlsEnvio (sin servicio de actualizaciones).
    prueba::EscribirFichero(Home().Unir("work/FICHEROSII/PROGRAMASII1_1.TXT"),
                            agencia::TextoFicheroEndpoints(1, simulador_->UrlBase()));
    prueba::EscribirFichero(Home().Unir("work/FICHEROSII/PROGRAMASIICANARIAS.txt"),
                            agencia::TextoFicheroEndpoints(2, simulador_->UrlBase()));

    util = CrearObjeto("VxSIIGCol.SiiUtil");
    carpeta = Home().Unir("datos/SII/03/");
  }

  void TearDown() override {
    util.reset();
    PruebaConPrograma::TearDown();
  }

  static void Importar(const pkipruebas::CertificadoCliente& c) {
    certificados::Importar("My", prueba::LeerFichero(c.pkcs12), kContrasena);
  }

  // Lo que hace el programa al arrancar: tabla del régimen, certificado activo y carpeta de trabajo.
  void Preparar(int regimen, const std::string& certificado) {
    util->Invocar("CargarUrlsEnvio", {vb::Variant(regimen)});
    util->Escribir("CertificadoActivo", vb::Variant(certificado));
    util->Escribir("RutaSii", vb::Variant(""));
  }

  // Un fichero de mensaje como lo escribe un constructor: UTF-8 con marca y CR LF entre elementos.
  std::string Peticion(const std::string& nombre, const std::string& mensaje) {
    const std::string ruta = carpeta + nombre;
    prueba::EscribirFichero(ruta, kBom + vb::Replace(mensaje, "><", ">\r\n<"));
    return ruta;
  }

  std::string Enviar(const std::string& ruta, int indice) {
    return util->Invocar("Enviar_SII", {vb::Variant(ruta), vb::Variant(static_cast<int16_t>(indice))}).ComoTexto();
  }

  // La respuesta guardada sin su marca de orden de bytes (que ha de llevar).
  static std::string Respuesta(const std::string& ruta) {
    const std::string t = prueba::LeerFichero(ruta);
    EXPECT_EQ(t.compare(0, 3, kBom), 0) << ruta;
    return t.size() >= 3 ? t.substr(3) : t;
  }

  static std::vector<nlohmann::json> Registros() {
    std::vector<nlohmann::json> r;
    std::istringstream lineas(prueba::LeerFichero(logapi::RutaRegistro()));
    for (std::string l; std::getline(lineas, l);)
      if (!l.empty()) r.push_back(nlohmann::json::parse(l));
    return r;
  }

  static prueba::AgenciaEnMarcha* agencia_;
  static pkipruebas::PkiPruebas* pki_;
  static agencia::SimuladorAgencia* simulador_;
  static std::time_t ahora_;

  std::shared_ptr<vb::Dispatch> util;
  std::string carpeta;  // la del mes de los mensajes, bajo la carpeta de trabajo por omisión
};
prueba::AgenciaEnMarcha* EnvioConAgencia::agencia_ = nullptr;
pkipruebas::PkiPruebas* EnvioConAgencia::pki_ = nullptr;
agencia::SimuladorAgencia* EnvioConAgencia::simulador_ = nullptr;
std::time_t EnvioConAgencia::ahora_ = 0;

TEST_F(EnvioConAgencia, LaAgenciaAceptaUnaEmitidaYLaRespuestaQuedaJuntoALaPeticion) {
  // El nombre de la copia de la tabla es el que da el simulador para la demostración.
  EXPECT_EQ(agencia::NombreFicheroEndpoints(1), "PROGRAMASII1_1.TXT");
  EXPECT_EQ(agencia::NombreFicheroEndpoints(2), "PROGRAMASIICANARIAS.txt");

  EXPECT_EQ(util->Invocar("LeerCertificados", {vb::Variant("My"), vb::Variant(2)}).ComoTexto(),
            pki_->valido.nombre + "\r\n");
  Preparar(1, pki_->valido.nombre);
  EXPECT_TRUE(fs::is_directory(Home().Unir("datos/SII")));

  const std::string nombre = "B12345674_Emitidas_A0_150324101500.xml";
  const std::string mensaje = mensajes::Emitidas(Regimen::Aeat, {Factura("E2E-ACEPTADA-1")});
  const std::string ruta = Enviar(Peticion(nombre, mensaje), 0);

  ASSERT_EQ(ruta, carpeta + "Respuesta_" + nombre);
  const std::string r = Respuesta(ruta);
  EXPECT_EQ(ValorEtiqueta(r, "siiR:EstadoEnvio"), "Correcto") << r;
  EXPECT_EQ(ValorEtiqueta(r, "siiR:EstadoRegistro"), "Correcto");
  EXPECT_EQ(ValorEtiqueta(r, "sii:NumSerieFacturaEmisor"), "E2E-ACEPTADA-1");
  const std::string csv = ValorEtiqueta(r, "siiR:CSV");
  EXPECT_EQ(csv.size(), 16u);
  // Guardada tal como llegó: sigue cumpliendo el esquema de respuesta de la agencia.
  EXPECT_EQ(simulador_->Validador().ValidarTexto(Regimen::Aeat, agencia::Esquema::RespuestaSuministro, r),
            std::vector<std::string>{});

  // La agencia tiene la factura con el mismo CSV, presentada con el certificado del titular.
  bool encontrada = false;
  for (const auto& reg : simulador_->Almacen().Registros("aeat", "FacturasEmitidas", mensajes::kTitular))
    if (reg.numSerie == "E2E-ACEPTADA-1") encontrada = reg.csv == csv;
  EXPECT_TRUE(encontrada);
  EXPECT_EQ(ValorEtiqueta(r, "sii:NIFPresentador"), mensajes::kTitular);
  EXPECT_TRUE(ui->cajas.empty());
  EXPECT_TRUE(Registros().empty());
}

// Reenviar el mismo fichero: la agencia lo da por duplicado y esa respuesta se guarda aparte; la
// primera (con el CSV de la presentación) no se toca ni se devuelve.
TEST_F(EnvioConAgencia, ReenviarLaMismaPeticionGuardaLaRespuestaDelDuplicadoAparte) {
  Preparar(1, pki_->valido.nombre);
  const std::string peticion = Peticion("B12345674_Emitidas_A0_150324101600.xml",
                                        mensajes::Emitidas(Regimen::Aeat, {Factura("E2E-DUPLICADA-1")}));
  const std::string primera = Enviar(peticion, 0);
  ASSERT_EQ(primera, carpeta + "Respuesta_B12345674_Emitidas_A0_150324101600.xml");
  const std::string contenidoPrimera = prueba::LeerFichero(primera);

  const std::string segunda = Enviar(peticion, 0);
  ASSERT_FALSE(segunda.empty());
  EXPECT_NE(segunda, primera);
  EXPECT_EQ(segunda, carpeta + "Respuesta_B12345674_Emitidas_A0_150324101600_2.xml");
  const std::string r = Respuesta(segunda);
  EXPECT_EQ(ValorEtiqueta(r, "siiR:EstadoEnvio"), "Incorrecto") << r;
  EXPECT_EQ(ValorEtiqueta(r, "siiR:EstadoRegistro"), "Incorrecto");
  EXPECT_EQ(ValorEtiqueta(r, "siiR:CodigoErrorRegistro"), "3000");
  EXPECT_EQ(ValorEtiqueta(r, "siiR:DescripcionErrorRegistro"), "Factura duplicada");
  EXPECT_EQ(prueba::LeerFichero(primera), contenidoPrimera);
  EXPECT_EQ(ValorEtiqueta(Respuesta(primera), "siiR:EstadoRegistro"), "Correcto");
  EXPECT_TRUE(ui->cajas.empty());
  EXPECT_TRUE(Registros().empty());
}

// El programa lista los vigentes de su almacén (también el que caduca hoy y el que aún no vale),
// no el caducado.
TEST_F(EnvioConAgencia, LaListaDeCertificadosEsLaDeLosVigentes) {
  Importar(pki_->caducado);
  Importar(pki_->caducaHoy);
  Importar(pki_->pendiente);
  const std::string lista = util->Invocar("LeerCertificados", {vb::Variant("My"), vb::Variant(2)}).ComoTexto();
  ASSERT_TRUE(lista.ends_with("\r\n"));
  std::set<std::string> nombres;
  for (const auto& n : vb::Split(lista.substr(0, lista.size() - 2), "\r\n")) nombres.insert(n);
  EXPECT_EQ(nombres, (std::set<std::string>{pki_->valido.nombre, pki_->caducaHoy.nombre, pki_->pendiente.nombre}));
}

// "Sin Certificado": la conexión sale sin certificado de cliente y el simulador, que lo exige, la
// corta. Sin respuesta no hay fichero; el envío y la lectura de la respuesta fallan, cada uno con
// su registro y su caja.
TEST_F(EnvioConAgencia, SinCertificadoLaAgenciaCortaLaConexion) {
  Preparar(1, "Sin Certificado");
  const std::string mensaje = mensajes::Emitidas(Regimen::Aeat, {Factura("E2E-SINCERT-1")});
  const std::string peticion = Peticion("B12345674_Emitidas_A0_150324101700.xml", mensaje);
  const int antes = simulador_->PeticionesAtendidas();
  ui->EsperarCaja(ui::vbOK, "Esto podría ser resultado de");
  ui->EsperarCaja(ui::vbOK, "Esto podría ser resultado de");

  EXPECT_EQ(Enviar(peticion, 0), "");
  EXPECT_EQ(simulador_->PeticionesAtendidas(), antes);
  EXPECT_FALSE(fs::exists(carpeta + "Respuesta_B12345674_Emitidas_A0_150324101700.xml"));

  const auto registros = Registros();
  ASSERT_EQ(registros.size(), 2u);
  const int lineas[] = {9, 10};
  for (size_t i = 0; i < registros.size(); ++i) {
    const auto& j = registros[i];
    EXPECT_EQ(j["event_code"], "sii.transport.send.failed");
    EXPECT_EQ(j["category"], "sii.transport");
    EXPECT_EQ(j["application"]["name"], "VxSIIGCol");  // lo escribe la librería
    EXPECT_EQ(j["location"]["component"], "ModuloCer");
    EXPECT_EQ(j["location"]["operation"], "M_Enviar_Xml");
    EXPECT_EQ(j["location"]["line"], lineas[i]);
    EXPECT_EQ(j["operation"]["step"], "send-http-request");
    // payload_bytes: el cuerpo que salió es el mensaje exacto, sin marca ni CR LF.
    EXPECT_EQ(j["context"]["safe_state"],
              "tipo_envio=0; es_consulta=False; es_anulado=False; xml_disponible=True; payload_bytes=" +
                  std::to_string(mensaje.size()) + "; endpoint_disponible=True");
  }
  ASSERT_EQ(ui->cajas.size(), 2u);
  for (const auto& c : ui->cajas) {
    EXPECT_EQ(c.titulo, "Conexión SII");
    EXPECT_EQ(c.icono, ui::vbCritical);
  }
  // Sin certificado la Agencia corta al pedirlo: los datos no llegaron a su aplicación.
  EXPECT_TRUE(ui->cajas[0].texto.ends_with(kPieCaja)) << ui->cajas[0].texto;
  EXPECT_EQ(ui->cajas[1].texto,
            "-2147483638 Los datos necesarios para completar esta operación todavía no están disponibles." + kPieCaja);
}

// Cada libro va al servicio de su índice en la tabla del régimen cargado, también al cambiar de
// IVA a IGIC (rutas de la ATC y sus prefijos en la respuesta).
TEST_F(EnvioConAgencia, CadaRegimenYLibroVaASuServicio) {
  struct Caso {
    int regimen;
    int indice;
    Regimen agencia;
    std::string mensaje;
    const char* libro;
    const char* estado;  // etiqueta del estado del registro en la respuesta
  };
  const Caso casos[] = {
      {1, 0, Regimen::Aeat, mensajes::Emitidas(Regimen::Aeat, {Factura("E2E-IVA-E")}), "FacturasEmitidas",
       "siiR:EstadoRegistro"},
      {1, 1, Regimen::Aeat, mensajes::Recibidas(Regimen::Aeat, {Factura("E2E-IVA-R")}), "FacturasRecibidas",
       "siiR:EstadoRegistro"},
      {2, 0, Regimen::Atc, mensajes::Emitidas(Regimen::Atc, {Factura("E2E-IGIC-E")}), "FacturasEmitidas",
       "ns4:EstadoRegistro"},
      {2, 1, Regimen::Atc, mensajes::Recibidas(Regimen::Atc, {Factura("E2E-IGIC-R")}), "FacturasRecibidas",
       "ns5:EstadoRegistro"},
  };
  int n = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.regimen) + "/" + std::to_string(c.indice));
    Preparar(c.regimen, pki_->valido.nombre);
    const std::string nombre = "B12345674_Libro_A0_15032410180" + std::to_string(n++) + ".xml";
    const std::string ruta = Enviar(Peticion(nombre, c.mensaje), c.indice);
    ASSERT_EQ(ruta, carpeta + "Respuesta_" + nombre);
    const std::string r = Respuesta(ruta);
    EXPECT_EQ(ValorEtiqueta(r, c.estado), "Correcto") << r;
    EXPECT_EQ(simulador_->Validador().ValidarTexto(c.agencia, agencia::Esquema::RespuestaSuministro, r),
              std::vector<std::string>{});
    const std::string numero = ValorEtiqueta(c.mensaje, "sii:NumSerieFacturaEmisor");
    bool presentada = false;
    for (const auto& reg :
         simulador_->Almacen().Registros(agencia::NombreRegimen(c.agencia), c.libro, mensajes::kTitular))
      presentada = presentada || reg.numSerie == numero;
    EXPECT_TRUE(presentada) << numero;
  }
  EXPECT_TRUE(ui->cajas.empty());
  EXPECT_TRUE(Registros().empty());
}

using prueba::CarpetaMontada;

// Lo que la agencia contesta, sea como sea, sobrevive en algún sitio: cada modo de fallo del
// simulador y cada carpeta de mensajes que no admite la respuesta (sin permiso de escritura,
// llena). Todo cuerpo no vacío se guarda (la falta SOAP con su HTTP 500, la página HTML, cuyo
// código y tipo quedan en un registro); sin cuerpo no hay fichero ni aviso; una conexión cortada
// es un fallo del envío. Si la carpeta de la petición no admite la respuesta, ésta queda en la
// carpeta de trabajo de la instalación y el registro dice dónde, con el estado y el CSV.
TEST_F(EnvioConAgencia, CadaRespuestaDeLaAgenciaSobreviveEnAlgunSitio) {
  enum class Carpeta { Normal, SoloLectura, Llena };
  struct Caso {
    const char* nombre;
    agencia::ModoFallo modo;
    std::string texto;     // faultstring de la falta SOAP
    Carpeta carpeta;
    const char* contiene;  // en la respuesta guardada ("": no hay ninguna)
    bool junto;            // guardada junto a la petición (si no, en la carpeta de trabajo)
    int cajas;
    std::vector<std::string> contexto;  // en el último registro
  };
  const Caso casos[] = {
      {"falta SOAP", agencia::ModoFallo::FaltaSoap, "xmlhttp.responseText =Error interno (obtiene NIF)",
       Carpeta::Normal, "<faultstring>Error interno (obtiene NIF)</faultstring>", true, 0, {}},
      {"página HTML", agencia::ModoFallo::Html, "", Carpeta::Normal, "<html>", true, 0,
       {"http_estado=503", "tipo_contenido=text/html; charset=UTF-8", "respuesta_guardada=/"}},
      {"cuerpo vacío", agencia::ModoFallo::Vacio, "", Carpeta::Normal, "", false, 0, {}},
      // Cortada tras salir la petición: una caja (la Agencia puede tenerlos), ninguna que lo contradiga.
      {"conexión cortada", agencia::ModoFallo::Corte, "", Carpeta::Normal, "", false, 1, {}},
      {"carpeta sin escritura", agencia::ModoFallo::Ninguno, "", Carpeta::SoloLectura, "Correcto", false, 1,
       {"respuesta_guardada=/", "estado_envio=Correcto", "csv="}},
      {"carpeta llena", agencia::ModoFallo::Ninguno, "", Carpeta::Llena, "Correcto", false, 1,
       {"respuesta_guardada=/", "estado_envio=Correcto", "csv="}},
  };
  Preparar(1, pki_->valido.nombre);
  int n = 0;
  size_t registros = 0;
  std::string sinMontar;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const std::string numero = "E2E-SOBREVIVE-" + std::to_string(n);
    const std::string nombre = "B12345674_Emitidas_A0_15032410190" + std::to_string(n++) + ".xml";
    std::unique_ptr<CarpetaMontada> montada;
    if (c.carpeta != Carpeta::Normal) {
      carpeta = Home().Unir("datos/SII/04/" + std::string(c.carpeta == Carpeta::Llena ? "llena" : "ro") + "/");
      montada = std::make_unique<CarpetaMontada>(carpeta);
      if (!montada->Montada()) {
        sinMontar = montada->Motivo();
        carpeta = Home().Unir("datos/SII/03/");
        continue;
      }
    }
    const std::string peticion = Peticion(nombre, mensajes::Emitidas(Regimen::Aeat, {Factura(numero)}));
    if (c.carpeta == Carpeta::SoloLectura) {
      ASSERT_TRUE(montada->SoloLectura());
    }
    if (c.carpeta == Carpeta::Llena) {
      ASSERT_TRUE(montada->Llenar());
    }
    agencia::FalloProgramado f;
    f.modo = c.modo;
    f.veces = 1;
    f.textoFalta = c.texto;
    simulador_->ProgramarFallo(f);
    // Con la respuesta de la Agencia en la mano, la caja dice que los datos están enviados.
    for (int i = 0; i < c.cajas; ++i)
      ui->EsperarCaja(ui::vbOK, c.carpeta == Carpeta::Normal ? "Esto podría ser resultado de"
                                                             : "La Agencia ha respondido al envío: los datos están enviados");
    const size_t cajas = ui->cajas.size();

    const std::string ruta = Enviar(peticion, 0);

    if (*c.contiene) {
      const std::string esperada = c.junto ? carpeta + "Respuesta_" + nombre
                                           : Home().Unir("work/RespuestasSII/Respuesta_" + nombre);
      ASSERT_EQ(ruta, esperada);
      const std::string r = Respuesta(ruta);
      EXPECT_NE(r.find(c.contiene), std::string::npos) << r;
      EXPECT_EQ(r.find("xmlhttp.responseText ="), std::string::npos) << r;
      struct stat st {};
      ASSERT_EQ(::stat(ruta.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0600u) << "una respuesta es sólo del usuario";
    } else {
      EXPECT_EQ(ruta, "");
      EXPECT_FALSE(fs::exists(carpeta + "Respuesta_" + nombre));
    }
    EXPECT_EQ(ui->cajas.size() - cajas, static_cast<size_t>(c.cajas));
    const auto todos = Registros();
    const size_t nuevos = todos.size() - registros;
    EXPECT_EQ(nuevos, static_cast<size_t>(std::max(c.cajas, c.contexto.empty() ? 0 : 1)));
    if (!c.contexto.empty() && nuevos > 0) {
      const std::string contexto = todos.back()["context"]["safe_state"].get<std::string>();
      for (const auto& t : c.contexto) EXPECT_NE(contexto.find(t), std::string::npos) << t << " en " << contexto;
      EXPECT_NE(contexto.find(ruta), std::string::npos) << contexto;
      if (c.modo == agencia::ModoFallo::Ninguno) {
        // El CSV del registro es el que la agencia guardó para la factura.
        std::string csv;
        for (const auto& reg : simulador_->Almacen().Registros("aeat", "FacturasEmitidas", mensajes::kTitular))
          if (reg.numSerie == numero) csv = reg.csv;
        ASSERT_FALSE(csv.empty());
        EXPECT_NE(contexto.find("csv=" + csv), std::string::npos) << contexto;
        EXPECT_EQ(todos.back()["location"]["line"], 11);
      }
    }
    registros = todos.size();
    montada.reset();
    carpeta = Home().Unir("datos/SII/03/");
  }
  // Nada de lo que falló en la agencia quedó presentado.
  for (const auto& reg : simulador_->Almacen().Registros("aeat", "FacturasEmitidas", mensajes::kTitular)) {
    if (reg.numSerie.rfind("E2E-SOBREVIVE-", 0) == 0) {
      EXPECT_GE(std::stoi(reg.numSerie.substr(14)), 4) << reg.numSerie;
    }
  }
  if (!sinMontar.empty()) GTEST_SKIP() << "Sin las carpetas sin escritura y llena: " << sinMontar;
}

// Ninguna carpeta admite la respuesta (la de la petición ni las de reserva): no hay ruta, pero su
// texto, tal como habría quedado en el fichero, se puede tomar de la librería una sola vez, y sólo
// hasta el envío siguiente: un envío que no obtiene respuesta nunca entrega la de otro.
TEST_F(EnvioConAgencia, SinNingunaCarpetaLaRespuestaQuedaEnMemoriaSoloParaSuEnvio) {
  Preparar(1, pki_->valido.nombre);
  auto enviarSinCarpetas = [&](const std::string& numero, agencia::ModoFallo modo) {
    const std::string peticion = Peticion("B12345674_Emitidas_A0_memoria_" + numero + ".xml",
                                          mensajes::Emitidas(Regimen::Aeat, {Factura(numero)}));
    prueba::CarpetasRespuestaSoloLectura sinEscritura(peticion);
    if (!sinEscritura.Montadas()) return std::string("sin montar: ") + sinEscritura.Motivo();
    agencia::FalloProgramado f;
    f.modo = modo;
    f.veces = modo == agencia::ModoFallo::Ninguno ? 0 : 1;
    simulador_->ProgramarFallo(f);
    return Enviar(peticion, 0);
  };
  auto tomar = [&] { return util->Invocar("TomarRespuestaSinGuardar", {}).ComoTexto(); };
  auto csvEnAgencia = [&](const std::string& numero) {
    for (const auto& reg : simulador_->Almacen().Registros("aeat", "FacturasEmitidas", mensajes::kTitular))
      if (reg.numSerie == numero) return reg.csv;
    return std::string();
  };

  // 1. Una respuesta que nadie toma se olvida en el envío siguiente, aunque éste no tenga respuesta.
  ui->EsperarCaja(ui::vbOK, "No se pudo guardar la respuesta de la Agencia en ninguna carpeta");
  std::string ruta = enviarSinCarpetas("E2E-MEMORIA-1", agencia::ModoFallo::Ninguno);
  if (ruta.rfind("sin montar: ", 0) == 0) GTEST_SKIP() << ruta;
  EXPECT_EQ(ruta, "");
  ui->EsperarCaja(ui::vbOK, "Esto podría ser resultado de");
  EXPECT_EQ(enviarSinCarpetas("E2E-MEMORIA-2", agencia::ModoFallo::Corte), "");
  EXPECT_EQ(tomar(), "");

  // 2. La que se toma es la de su envío, con la marca de orden de bytes y sin la marca de la
  // respuesta, como su fichero; el registro de error dice que está en memoria, con su CSV.
  ui->EsperarCaja(ui::vbOK, "No se pudo guardar la respuesta de la Agencia en ninguna carpeta");
  EXPECT_EQ(enviarSinCarpetas("E2E-MEMORIA-3", agencia::ModoFallo::Ninguno), "");
  const std::string csv = csvEnAgencia("E2E-MEMORIA-3");
  ASSERT_FALSE(csv.empty());
  const std::string texto = tomar();
  EXPECT_EQ(texto.compare(0, 3, kBom), 0);
  EXPECT_NE(texto.find("E2E-MEMORIA-3"), std::string::npos) << texto;
  EXPECT_NE(texto.find(csv), std::string::npos) << texto;
  EXPECT_EQ(tomar(), "");
  const std::string contexto = Registros().back()["context"]["safe_state"].get<std::string>();
  EXPECT_NE(contexto.find("respuesta_guardada=; respuesta_en_memoria=True; estado_envio=Correcto; csv=" + csv),
            std::string::npos)
      << contexto;
}

// Una agencia que no contesta: el envío se abandona al agotar el plazo de respuesta de los ajustes
// (aquí el mínimo, un segundo) en vez de dejar el programa esperando.
TEST_F(EnvioConAgencia, UnaAgenciaQueNoContestaAgotaElPlazoDeLosAjustes) {
  UtilidadesHost().SaveSetting(VxSIIGCol::kAjusteSegundosRespuesta, "1", VxSIIGCol::kSeccionTransporte,
                               VxSIIGCol::kProgramaAjustes);
  simulador_->CambiarRetardoLento(std::chrono::milliseconds(2500));
  agencia::FalloProgramado f;
  f.modo = agencia::ModoFallo::Lento;
  f.veces = 1;
  simulador_->ProgramarFallo(f);
  Preparar(1, pki_->valido.nombre);
  const std::string nombre = "B12345674_Emitidas_A0_150324102000.xml";
  // Una sola caja: la Agencia puede tener los datos, y ninguna otra dice que no se enviaron.
  ui->EsperarCaja(ui::vbOK, "Esto podría ser resultado de");

  EXPECT_EQ(Enviar(Peticion(nombre, mensajes::Emitidas(Regimen::Aeat, {Factura("E2E-LENTA-1")})), 0), "");
  EXPECT_FALSE(fs::exists(carpeta + "Respuesta_" + nombre));
  const auto registros = Registros();
  ASSERT_EQ(registros.size(), 1u);
  EXPECT_EQ(registros[0]["location"]["line"], 9);
  EXPECT_EQ(registros[0]["error"]["code"], red::NumeroErrorRed(red::kTiempoAgotado));
  ASSERT_EQ(ui->cajas.size(), 1u);
  EXPECT_TRUE(ui->cajas[0].texto.ends_with(kPieCajaSinRespuesta)) << ui->cajas[0].texto;
}

}  // namespace
