// De extremo a extremo: la presentación desatendida de las emitidas y las recibidas de la empresa de
// demostración bajo un fallo (tabla de estado o libro ocupados mientras se graba la respuesta,
// conexión caída, respuesta que no llega a tiempo, ninguna carpeta que admita la respuesta, y un
// corte del proceso en cada frontera de confirmación del envío de cada libro), y después otra
// ejecución normal. Tras las dos: cada registro que la agencia tiene aceptado está una sola vez en la
// tabla de estado como CORRECTO con el CSV de la agencia, ninguno queda registrado sin veredicto, las
// marcas del libro coinciden con la tabla y nada se ha presentado dos veces.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <thread>
#include <utility>

#include "com/RegistroClases.h"
#include "DLLGCol/transport/AjustesTransporte.h"
#include "SIICollections/mainwindow/PruebaAgenciaVentana.h"
#include "host/LibroIva.h"
#include "hosttable/HostTable.h"
#include "commands/EjecucionAutomatica.h"
#include "submission/EnviosPendientes.h"
#include "submission/PuntosCorte.h"
#include "support/CarpetaMontada.h"
#include "support/Pdf.h"
#include "ui/UiDesatendida.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"

namespace {

using namespace ventana;

// El punto en el que el proceso hijo se mata (como un kill -9), en el envío del libro elegido: la
// ejecución presenta emitidas y después recibidas, y las dos pasan los mismos puntos.
const char* g_puntoCorte = nullptr;
int g_libroCorte = envio::kLibroEmitidas;
void MatarEnElPunto(const char* punto, int libro) {
  if (g_puntoCorte && libro == g_libroCorte && std::strcmp(punto, g_puntoCorte) == 0) ::raise(SIGKILL);
}

// Otro proceso con la tabla cogida para escribir (más allá de la espera de 5 s del programa),
// desde que llega la respuesta hasta el final de la ejecución.
enum class Tabla { Ninguna, Estado, Libro };
Tabla g_tablaBloqueo = Tabla::Ninguna;
sqlite3* g_bloqueo = nullptr;
void BloquearAlLlegar(const std::string&) {
  if (g_tablaBloqueo == Tabla::Ninguna || g_bloqueo) return;
  const std::string ruta = g_tablaBloqueo == Tabla::Libro ? envio::RutaLibro() : envio::RutaTablaEstado();
  ASSERT_EQ(sqlite3_open(ruta.c_str(), &g_bloqueo), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(g_bloqueo, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
}
void SoltarBloqueo() {
  if (g_bloqueo) sqlite3_exec(g_bloqueo, "ROLLBACK;", nullptr, nullptr, nullptr), sqlite3_close(g_bloqueo);
  g_bloqueo = nullptr;
  g_tablaBloqueo = Tabla::Ninguna;
}

// Ninguna carpeta admite la respuesta (la de la petición y las de reserva) desde que la ficha del
// envío está escrita hasta que el envío vuelve: los veredictos se graban desde la memoria.
std::unique_ptr<prueba::CarpetasRespuestaSoloLectura> g_sinEscritura;
std::string g_sinMontar;
void CarpetasSinEscrituraAlEnviar(const char* punto, int /*libro*/) {
  if (std::strcmp(punto, envio::kCorteAntesDeEnviar) == 0) {
    g_sinEscritura = std::make_unique<prueba::CarpetasRespuestaSoloLectura>(ElPrograma().RutaXmlGenerado);
    if (!g_sinEscritura->Montadas()) g_sinMontar = g_sinEscritura->Motivo();
  } else if (std::strcmp(punto, envio::kCorteRespuestaEnDisco) == 0) {
    g_sinEscritura.reset();
  }
}

// El libro cogido por otro proceso desde que se grabó la respuesta de emitidas hasta el final de la
// ejecución: la lectura de recibidas no puede escribir los ID SII nuevos y ninguna fila queda.
void LibroOcupadoTrasEmitidas(const char* punto, int libro) {
  if (libro == envio::kLibroEmitidas && std::strcmp(punto, envio::kCorteGuardada) == 0) {
    g_tablaBloqueo = Tabla::Libro;
    BloquearAlLlegar("");
  }
}

// El libro cogido por otro proceso, o sin escritura, mientras se importan las emitidas: se suelta en la
// primera espera de la ejecución, la que sigue a la importación (antes de generar y de leer recibidas).
class RelojQueSueltaAlEsperar : public vb::RelojFalso {
public:
  RelojQueSueltaAlEsperar(vb::Fecha ahora, std::function<void()> soltar)
      : RelojFalso(ahora), soltar_(std::move(soltar)) {}
  void Dormir(int milisegundos) override {
    if (milisegundos >= 10000 && soltar_) std::exchange(soltar_, nullptr)();
    RelojFalso::Dormir(milisegundos);
  }

private:
  std::function<void()> soltar_;
};

// Líneas del libro de la primera factura del año con la letra dada ("R" emitidas, "S" recibidas de
// IVA): pone "texto" en su descripción y devuelve el número y la descripción que tenían.
std::pair<std::string, std::string> CambiarDescripcion(const std::string& rutaLibro, const std::string& letra,
                                                       const std::string& texto, std::string numero = {}) {
  hosttable::HostTable libro;
  EXPECT_TRUE(libro.Open(rutaLibro));
  std::string antes;
  for (libro.MoveFirst(); !libro.Eof(); libro.MoveNext()) {
    auto campo = [&](int16_t n) { return vb::Trim(vb::CStr(libro.Field(n, 0))); };
    if (campo(libroiva::kLetra) != letra || envio::AnoDe(campo(libroiva::kFechaFactura)) != vb::Date().Anio())
      continue;
    if (numero.empty()) numero = campo(libroiva::kFactura);
    if (campo(libroiva::kFactura) != numero) continue;
    if (antes.empty()) antes = campo(libroiva::kDescripcionDocumento);
    libro.Edit();
    libro.SetField(libroiva::kDescripcionDocumento, 0, vb::Variant(texto));
    libro.Update();
  }
  return {numero, antes};
}

// La consulta del CSV de las duplicadas recibe una página de error: al llegar la respuesta del
// reenvío, la siguiente petición a la Agencia (la consulta) falla una vez.
agencia::SimuladorAgencia* g_simulador = nullptr;
void ConsultaConPaginaDeError(const std::string&) {
  if (g_simulador) g_simulador->ProgramarFallo({agencia::ModoFallo::Html, 1, "", ""});
  g_simulador = nullptr;
}

enum class Fallo {
  ConsultaCsvFallida,
  TablaEstadoOcupada,
  LibroOcupado,
  ConexionCaida,
  SinRespuestaATiempo,
  Corte,
  CarpetasSinEscritura,
  DescripcionLarga,
  RecibidasSinIdEnElLibro,
  LibreriaSinRegistrar,
  LimiteDeFacturas,
  DireccionNoPermitida,
  RechazoEntero,
  RespuestaVacia,
  EmitidasLibroOcupadoAlImportar,
  EmitidasLibroSoloLecturaAlImportar,
};

struct Caso {
  const char* nombre;
  Fallo fallo;
  int salida = kSalidaBien;     // código de salida de la ejecución con el fallo (sin corte)
  const char* punto = nullptr;  // del corte
  // La respuesta se perdió en la red: el reenvío es inevitable y la agencia lo rechaza como
  // duplicada (lo que guarda sigue siendo un registro por factura con el CSV del primer envío).
  bool reenvioInevitable = false;
  int libro = envio::kLibroEmitidas;  // el envío en el que corta
  const char* lineaRegistro = nullptr;  // lo que el registro de la ejecución con el fallo dice
};
// Nombre estable en la lista de pruebas (sin esto se listan los bytes del caso, punteros incluidos,
// y ctest no encuentra la prueba que descubrió).
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

class FallosEjecucionAutomaticaE2e : public prueba::PruebaAgenciaVentana, public ::testing::WithParamInterface<Caso> {
protected:
  void SetUp() override {
    PruebaAgenciaVentana::SetUp();
    Preparar(0, 4);
    // Como el proceso "AUTOMATICO": ninguna caja espera a nadie, todas van al registro.
    ui::EstablecerUi(std::make_shared<ui::UiDesatendida>());
    UtilidadesHost().SaveSetting("Certificado", agencia_->pki.valido.nombre, demo_.nifIva, "SII");
    // Las recibidas que la demostración pone para corregir, corregidas (quitadas del libro): aquí
    // cuentan los fallos del envío, y esas harían acabar cada ejecución con 6.
    hosttable::HostTable libro;
    ASSERT_TRUE(libro.Open(Home().Unir("datos/iva0101.vxd")));
    for (const char* numero : {"FÑ/0001", "HG/0001", "SN/0001"}) {
      libro.SetFilter(hosttable::Filtro::Campo(libroiva::kFactura).Igual(std::string(numero)));
      libro.DeleteSelection();
    }
    libro.Close();
  }
  void TearDown() override {
    SoltarBloqueo();
    envio::FijarPuntoCorte(nullptr);
    g_sinEscritura.reset();
    g_sinMontar.clear();
    envio::ElEstadoEnvio().alLlegarRespuesta = nullptr;
    PruebaAgenciaVentana::TearDown();
  }

  void Ejecutar() {
    ventana_.reset();
    SoltarInstanciaUnica();
    ReiniciarPrograma();
    envio::ReiniciarEstadoEnvio();
    if (g_tablaBloqueo != Tabla::Ninguna) envio::ElEstadoEnvio().alLlegarRespuesta = BloquearAlLlegar;
    if (g_simulador) envio::ElEstadoEnvio().alLlegarRespuesta = ConsultaConPaginaDeError;
    ventana_ = std::make_unique<FrmSII>(PuertosReales());
    ventana_->Form_Load("AUTOMATICO");
    ventana_->Form_Activate();
    ventana_.reset();
    SoltarInstanciaUnica();
  }

  // La ejecución en un proceso hijo que muere en el punto dado; el simulador sigue en este.
  void EjecutarHastaElCorte(const char* punto, int libro) {
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
      g_puntoCorte = punto;
      g_libroCorte = libro;
      envio::FijarPuntoCorte(MatarEnElPunto);
      Ejecutar();
      ::_exit(3);  // no pasó por el punto
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL)
        << "el hijo no pasó por " << punto << " en el libro " << libro;
  }

  struct Registro {
    std::string id, numero, estado, causa, csv, libro, historia, fecha;
  };
  static std::vector<Registro> RegistrosEstado() {
    std::vector<Registro> v;
    hosttable::HostTable t;
    if (!t.Open(envio::RutaTablaEstado())) return v;
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
      auto c = [&](int16_t n) { return vb::Trim(vb::CStr(t.Field(n, 0))); };
      v.push_back({c(envio::kId), c(envio::kNumeroFactura), c(envio::kEstado), c(envio::kCausaEstado), c(envio::kCsv),
                   c(envio::kLibroRegistro), c(envio::kHistorico), c(envio::kFechaRespuesta)});
    }
    return v;
  }
};

TEST_P(FallosEjecucionAutomaticaE2e, TrasElFalloYOtraEjecucionNadaSePierdeNiSePresentaDosVeces) {
  const Caso& caso = GetParam();
  auto& simulador = agencia_->simulador;
  switch (caso.fallo) {
    case Fallo::TablaEstadoOcupada:
    case Fallo::LibroOcupado:
      g_tablaBloqueo = caso.fallo == Fallo::LibroOcupado ? Tabla::Libro : Tabla::Estado;
      Ejecutar();
      SoltarBloqueo();
      break;
    case Fallo::ConexionCaida:
    case Fallo::RechazoEntero:
    case Fallo::RespuestaVacia:
      // La agencia corta tras leer la petición, rechaza el envío entero o contesta sin nada.
      simulador.ProgramarFallo(
          caso.fallo == Fallo::ConexionCaida   ? agencia::FalloProgramado{agencia::ModoFallo::Corte, 1, "", ""}
          : caso.fallo == Fallo::RechazoEntero ? agencia::FalloProgramado{agencia::ModoFallo::FaltaSoap, 1,
                                                                          "Codigo[4102].El XML no cumple el esquema. "
                                                                          "Falta informar campo obligatorio.",
                                                                          ""}
                                               : agencia::FalloProgramado{agencia::ModoFallo::Vacio, 1, "", ""});
      Ejecutar();
      break;
    case Fallo::ConsultaCsvFallida:
    case Fallo::SinRespuestaATiempo:
      // La agencia registra el envío, pero contesta cuando el programa ya no espera.
      UtilidadesHost().SaveSetting(VxSIIGCol::kAjusteSegundosRespuesta, "1", VxSIIGCol::kSeccionTransporte,
                                   VxSIIGCol::kProgramaAjustes);
      simulador.CambiarRetardoLento(std::chrono::milliseconds(2500));
      simulador.ProgramarFallo({agencia::ModoFallo::Lento, 1, "", ""});
      Ejecutar();
      std::this_thread::sleep_for(std::chrono::milliseconds(2500));
      UtilidadesHost().SaveSetting(VxSIIGCol::kAjusteSegundosRespuesta, "", VxSIIGCol::kSeccionTransporte,
                                   VxSIIGCol::kProgramaAjustes);
      if (caso.fallo == Fallo::SinRespuestaATiempo) break;
      // El reenvío encuentra duplicadas (su CSV viene en la respuesta) y la consulta de la fecha de
      // su presentación falla: se dice, y la ejecución siguiente la vuelve a pedir al cargar el libro.
      EXPECT_EQ(CodigoSalidaAutomatico(), kSalidaLibroSinPresentar);
      reloj->Avanzar(60000);
      g_simulador = &simulador;
      Ejecutar();
      g_simulador = nullptr;
      break;
    case Fallo::Corte:
      EjecutarHastaElCorte(caso.punto, caso.libro);
      break;
    case Fallo::CarpetasSinEscritura:
      envio::FijarPuntoCorte(CarpetasSinEscrituraAlEnviar);
      Ejecutar();
      envio::FijarPuntoCorte(nullptr);
      g_sinEscritura.reset();
      if (!g_sinMontar.empty()) GTEST_SKIP() << "Sin carpetas de sólo lectura: " << g_sinMontar;
      break;
    case Fallo::DescripcionLarga: {
      // Una factura de cada libro con una descripción que el esquema de la Agencia no admite: sale
      // del mensaje, marcada y dicha, y el resto del libro se presenta. El usuario la corrige y la
      // ejecución siguiente la presenta.
      const std::string larga(10003, 'A');
      const std::string rutaLibro = Home().Unir("datos/iva0101.vxd");
      const auto emitida = CambiarDescripcion(rutaLibro, "R", larga);
      const auto recibida = CambiarDescripcion(rutaLibro, "S", larga);
      Ejecutar();
      const std::string registro = prueba::LeerFichero(RutaRegistroAutomatico());
      for (const auto& [libro, libroAgencia] :
           {std::pair{"Emitidas", "FacturasEmitidas"}, std::pair{"Recibidas", "FacturasRecibidas"}}) {
        // La línea del registro nombra la factura como se presenta (con su serie) y el motivo.
        const std::string cabeza = std::string(libro) + "\tLa factura ";
        const size_t i = registro.find(cabeza);
        ASSERT_NE(i, std::string::npos) << registro;
        const size_t fin = registro.find(" no se presenta: la Agencia no la admitiría", i);
        ASSERT_NE(fin, std::string::npos) << registro;
        std::string numero = registro.substr(i + cabeza.size(), fin - i - cabeza.size());
        numero = numero.substr(0, numero.find(" ("));  // sin el NIF del proveedor
        EXPECT_NE(numero.find(libro == std::string("Emitidas") ? emitida.first.substr(1) : recibida.first),
                  std::string::npos)
            << numero;
        EXPECT_NE(registro.find("DescripcionOperacion", fin), std::string::npos) << registro;
        const auto aceptadas = simulador.Almacen().Registros("aeat", libroAgencia, demo_.nifIva);
        EXPECT_FALSE(aceptadas.empty()) << "el resto del libro no se presentó: " << libroAgencia;
        for (const auto& a : aceptadas) EXPECT_EQ(vb::Trim(a.numSerie).find(numero), std::string::npos) << libroAgencia;
      }
      CambiarDescripcion(rutaLibro, "R", emitida.second, emitida.first);
      CambiarDescripcion(rutaLibro, "S", recibida.second, recibida.first);
      break;
    }
    case Fallo::RecibidasSinIdEnElLibro:
      envio::FijarPuntoCorte(LibroOcupadoTrasEmitidas);
      Ejecutar();
      envio::FijarPuntoCorte(nullptr);
      SoltarBloqueo();
      EXPECT_TRUE(simulador.Almacen().Registros("aeat", "FacturasRecibidas", demo_.nifIva).empty());
      break;
    case Fallo::LimiteDeFacturas:
      // Una lectura de emitidas admite 5 facturas: las demás no se presentan, y se dice. Con el
      // límite de siempre, la siguiente ejecución las presenta.
      UtilidadesHost().SaveSetting("CantidadFacturasEmitidas", "5", demo_.nifIva, "SII");
      Ejecutar();
      UtilidadesHost().SaveSetting("CantidadFacturasEmitidas", "9999", demo_.nifIva, "SII");
      EXPECT_LE(simulador.Almacen().Registros("aeat", "FacturasEmitidas", demo_.nifIva).size(), 5u);
      break;
    case Fallo::DireccionNoPermitida: {
      // El simulador fuera de la lista de servidores permitidos: nada sale. El informe de lo
      // presentado dice que los datos no se enviaron (no que no se sabe si llegaron).
      const auto permitidos = [&](const std::string& lista) {
        UtilidadesHost().SaveSetting(VxSIIGCol::kAjusteServidoresPermitidos, lista, VxSIIGCol::kSeccionTransporte,
                                     VxSIIGCol::kProgramaAjustes);
      };
      permitidos(VxSIIGCol::kDefectoServidoresPermitidos);
      Ejecutar();
      permitidos(std::string(VxSIIGCol::kDefectoServidoresPermitidos) + ",127.0.0.1");
      EXPECT_EQ(simulador.Almacen().ContarEnvios(), 0);
      ASSERT_FALSE(ElPrograma().InformeAdjunto3.empty());
      const std::string informe = prueba::TextoDePdf(ElPrograma().InformeAdjunto3);
      EXPECT_NE(informe.find("No se han enviado los datos"), std::string::npos) << informe;
      EXPECT_EQ(informe.find("no se sabe si"), std::string::npos) << informe;
      break;
    }
    case Fallo::LibreriaSinRegistrar: {
      // La librería sin registrar (la instalación no la registró): ninguna de sus clases se crea, no
      // sale ningún mensaje y la ejecución no puede terminar bien. Registrada otra vez, la siguiente
      // lo presenta todo.
      auto registro = [&](const char* orden) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(Home().Unir("settings.db").c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, orden, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
      };
      registro("UPDATE ajustes SET valor = '#' || valor WHERE programa = 'COM';");
      Ejecutar();
      registro("UPDATE ajustes SET valor = substr(valor, 2) WHERE programa = 'COM' AND valor LIKE '#%';");
      EXPECT_TRUE(simulador.Almacen().Registros("aeat", "FacturasEmitidas", demo_.nifIva).empty());
      EXPECT_TRUE(simulador.Almacen().Registros("aeat", "FacturasRecibidas", demo_.nifIva).empty());
      break;
    }
    case Fallo::EmitidasLibroOcupadoAlImportar:
    case Fallo::EmitidasLibroSoloLecturaAlImportar: {
      // Los ID SII nuevos de las emitidas no llegan al libro: ninguna se presenta bajo un ID que el
      // libro no tiene (se nombran), las recibidas se leen ya con el libro suelto. La siguiente
      // ejecución presenta cada emitida una vez.
      const std::string rutaLibro = Home().Unir("datos/iva0101.vxd");
      std::unique_ptr<prueba::FicheroSoloLectura> soloLectura;
      if (caso.fallo == Fallo::EmitidasLibroOcupadoAlImportar) {
        ASSERT_EQ(sqlite3_open_v2(rutaLibro.c_str(), &g_bloqueo, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(g_bloqueo, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
      } else {
        soloLectura = std::make_unique<prueba::FicheroSoloLectura>(rutaLibro);
        if (!soloLectura->Montado()) GTEST_SKIP() << "Sin libro de sólo lectura: " << soloLectura->Motivo();
      }
      auto mio = std::make_shared<RelojQueSueltaAlEsperar>(reloj->Ahora(), [&] {
        SoltarBloqueo();
        if (soloLectura) soloLectura->Soltar();
      });
      vb::EstablecerReloj(mio);
      Ejecutar();
      reloj->Poner(mio->Ahora());
      vb::EstablecerReloj(reloj);
      SoltarBloqueo();
      soloLectura.reset();
      EXPECT_TRUE(simulador.Almacen().Registros("aeat", "FacturasEmitidas", demo_.nifIva).empty());
      EXPECT_FALSE(simulador.Almacen().Registros("aeat", "FacturasRecibidas", demo_.nifIva).empty());
      const std::string registro = prueba::LeerFichero(RutaRegistroAutomatico());
      EXPECT_NE(registro.find("no se presenta: no se pudo escribir su ID SII en el libro"), std::string::npos)
          << registro;
      for (const Registro& r : RegistrosEstado()) EXPECT_NE(r.libro, "EMITIDAS") << r.numero;
      break;
    }
  }
  envio::ElEstadoEnvio().alLlegarRespuesta = nullptr;
  if (!caso.punto) {
    EXPECT_EQ(CodigoSalidaAutomatico(), caso.salida);
    // El motivo está en el registro de la ejecución: la caja que se habría mostrado, o la respuesta
    // que queda para la próxima.
    const std::string registro = prueba::LeerFichero(RutaRegistroAutomatico());
    if (caso.salida == kSalidaLibroSinPresentar && !caso.lineaRegistro)
      EXPECT_NE(registro.find("[Cajas]"), std::string::npos) << registro;
    if (caso.salida == kSalidaRespuestaSinGrabar)
      EXPECT_NE(registro.find("se grabarán en la próxima ejecución"), std::string::npos) << registro;
    if (caso.salida == kSalidaRespuestaSinFichero)
      EXPECT_NE(registro.find("grabadas desde la memoria: ninguna carpeta admitió su fichero"), std::string::npos)
          << registro;
    if (caso.lineaRegistro) EXPECT_NE(registro.find(caso.lineaRegistro), std::string::npos) << registro;
  }
  reloj->Avanzar(60000);
  Ejecutar();
  const std::string registro = prueba::LeerFichero(RutaRegistroAutomatico());
  EXPECT_EQ(CodigoSalidaAutomatico(), kSalidaBien) << registro;
  // Lo que está bien no se da por error: la respuesta guardada de un envío cuyas facturas ya se
  // grabaron antes del corte no las busca entre las importadas.
  EXPECT_EQ(registro.find("no está en las facturas importadas"), std::string::npos) << registro;

  // Cada aceptada por la agencia, de los dos libros que presenta la ejecución, una vez, CORRECTO, con
  // su CSV.
  const auto registros = RegistrosEstado();
  std::map<std::string, std::vector<Registro>> porNumero;
  for (const Registro& r : registros) porNumero[r.numero].push_back(r);
  for (const char* libroAgencia : {"FacturasEmitidas", "FacturasRecibidas"}) {
    const auto aceptadas = simulador.Almacen().Registros("aeat", libroAgencia, demo_.nifIva);
    ASSERT_FALSE(aceptadas.empty()) << libroAgencia;
    for (const auto& a : aceptadas) {
      // El número tal como se envió (en recibidas de IVA, la serie vacía deja un espacio delante);
      // la tabla de estado lo guarda sin espacios, y así casa la respuesta con su registro.
      const std::string numero = vb::Trim(a.numSerie);
      const auto it = porNumero.find(numero);
      ASSERT_NE(it, porNumero.end()) << "perdida: " << libroAgencia << " " << numero;
      ASSERT_EQ(it->second.size(), 1u) << "repetida: " << numero;
      EXPECT_EQ(it->second[0].estado, "CORRECTO") << numero << " " << it->second[0].causa;
      EXPECT_EQ(it->second[0].csv, a.csvAlta) << numero;
      // La fecha de la presentación de una duplicada, de la consulta del libro.
      if (it->second[0].causa.find("uplicada") != std::string::npos)
        EXPECT_FALSE(it->second[0].fecha.empty()) << numero << " " << it->second[0].causa;
    }
  }
  // Nada presentado dos veces: ningún veredicto de duplicada, un registro por factura.
  EXPECT_EQ(porNumero.size(), registros.size());
  for (const Registro& r : registros)
    if (!caso.reenvioInevitable) EXPECT_EQ(r.causa.find("uplicada"), std::string::npos) << r.numero << " " << r.causa;
  // Ningún registro sin veredicto de la agencia: uno registrado antes de un envío que no llegó a
  // salir deja su factura fuera de pendientes sin haberla presentado.
  for (const Registro& r : registros)
    EXPECT_FALSE(r.historia.empty()) << "registrada y sin presentar: " << r.libro << " " << r.numero << " " << r.estado;
  // Las marcas del libro coinciden con la tabla, con la regla de cada libro: en emitidas, marcada toda
  // línea con registro (sea cual sea el veredicto); en recibidas, sólo las de un registro aceptado
  // sin errores (la rechazada sigue pendiente de presentar). Ninguna marcada sin registro.
  std::map<std::string, Registro> porId;
  for (const Registro& r : registros) porId[r.id] = r;
  hosttable::HostTable libro;
  ASSERT_TRUE(libro.Open(envio::RutaLibro()));
  for (libro.MoveFirst(); !libro.Eof(); libro.MoveNext()) {
    const std::string id = vb::Trim(vb::CStr(libro.Field(envio::kLibroIdSii, 0)));
    const std::string marca = vb::Trim(vb::CStr(libro.Field(envio::kLibroPresentacion, 0)));
    if (id.empty()) continue;
    const auto r = porId.find(id);
    const bool debeMarcarse =
        r != porId.end() && (r->second.libro == "EMITIDAS" || r->second.estado == "CORRECTO");
    EXPECT_EQ(!marca.empty() && marca != "00", debeMarcarse)
        << "línea con id " << id << " marca " << marca
        << (r == porId.end() ? "" : " registro " + r->second.libro + " " + r->second.numero + " " + r->second.estado + " " + r->second.causa);
  }
  // Cada registro apunta a líneas del libro: su ID está en ellas.
  std::set<std::string> idsLibro;
  for (libro.MoveFirst(); !libro.Eof(); libro.MoveNext())
    idsLibro.insert(vb::Trim(vb::CStr(libro.Field(envio::kLibroIdSii, 0))));
  for (const Registro& r : registros) EXPECT_TRUE(idsLibro.count(r.id)) << "registro sin líneas: " << r.libro << " " << r.numero;
  // Ninguna respuesta queda sin grabar.
  for (int libroVentana : {envio::kLibroEmitidas, envio::kLibroRecibidas})
    EXPECT_TRUE(envio::EnviosPendientes(demo_.nifIva, libroVentana).empty()) << libroVentana;
}

INSTANTIATE_TEST_SUITE_P(
    Fallos, FallosEjecucionAutomaticaE2e,
    ::testing::Values(Caso{"TablaEstadoOcupada", Fallo::TablaEstadoOcupada, kSalidaRespuestaSinGrabar},
                      Caso{"LibroOcupado", Fallo::LibroOcupado, kSalidaRespuestaSinGrabar},
                      // El libro y el motivo, en su línea del registro: no sólo la cuenta de envíos.
                      Caso{"ConexionCaida", Fallo::ConexionCaida, kSalidaLibroSinPresentar, nullptr, false,
                           envio::kLibroEmitidas,
                           "Emitidas no se ha presentado: no llegó la respuesta de la Agencia, que puede haber "
                           "recibido los datos"},
                      Caso{"SinRespuestaATiempo", Fallo::SinRespuestaATiempo, kSalidaLibroSinPresentar, nullptr, true,
                           envio::kLibroEmitidas,
                           "Emitidas no se ha presentado: no llegó la respuesta de la Agencia, que puede haber "
                           "recibido los datos (-2147012894 Se agotó el tiempo"},
                      Caso{"ConsultaCsvFallida", Fallo::ConsultaCsvFallida, kSalidaCsvSinConsultar, nullptr, true,
                           envio::kLibroEmitidas, "se volverá a pedir"},
                      Caso{"CarpetasSinEscritura", Fallo::CarpetasSinEscritura, kSalidaRespuestaSinFichero},
                      Caso{"CorteAntesDeEnviar", Fallo::Corte, kSalidaBien, envio::kCorteAntesDeEnviar},
                      Caso{"CorteConLaRespuestaEnDisco", Fallo::Corte, kSalidaBien, envio::kCorteRespuestaEnDisco},
                      Caso{"CorteConLaRespuestaAnotada", Fallo::Corte, kSalidaBien, envio::kCorteRespuestaAnotada},
                      Caso{"CorteEntreEstadoYLibro", Fallo::Corte, kSalidaBien, envio::kCorteEntreEstadoYLibro},
                      Caso{"CorteTrasGuardar", Fallo::Corte, kSalidaBien, envio::kCorteGuardada},
                      // Los mismos cortes en el envío de recibidas, con las emitidas ya presentadas.
                      Caso{"RecibidasCorteConLosDocumentosRegistrados", Fallo::Corte, kSalidaBien,
                           envio::kCorteDocumentosRegistrados, false, envio::kLibroRecibidas},
                      Caso{"RecibidasCorteAntesDeEnviar", Fallo::Corte, kSalidaBien, envio::kCorteAntesDeEnviar,
                           false, envio::kLibroRecibidas},
                      Caso{"RecibidasCorteConLaRespuestaEnDisco", Fallo::Corte, kSalidaBien,
                           envio::kCorteRespuestaEnDisco, false, envio::kLibroRecibidas},
                      Caso{"RecibidasCorteConLaRespuestaAnotada", Fallo::Corte, kSalidaBien,
                           envio::kCorteRespuestaAnotada, false, envio::kLibroRecibidas},
                      Caso{"RecibidasCorteEntreEstadoYLibro", Fallo::Corte, kSalidaBien,
                           envio::kCorteEntreEstadoYLibro, false, envio::kLibroRecibidas},
                      Caso{"RecibidasCorteTrasGuardar", Fallo::Corte, kSalidaBien, envio::kCorteGuardada, false,
                           envio::kLibroRecibidas},
                      Caso{"DescripcionQueLaAgenciaNoAdmite", Fallo::DescripcionLarga, kSalidaFacturasSinPresentar,
                           nullptr, false, envio::kLibroEmitidas, "no se presenta: la Agencia no la admitiría"},
                      Caso{"RecibidasSinIdEnElLibro", Fallo::RecibidasSinIdEnElLibro, kSalidaLibroSinPresentar,
                           nullptr, false, envio::kLibroEmitidas, "Recibidas no se ha presentado"},
                      Caso{"LibreriaSinRegistrar", Fallo::LibreriaSinRegistrar, kSalidaLibroSinPresentar, nullptr,
                           false, envio::kLibroEmitidas, "Emitidas no se ha presentado: no se puede crear"},
                      Caso{"RechazoEntero", Fallo::RechazoEntero, kSalidaLibroSinPresentar, nullptr, false,
                           envio::kLibroEmitidas,
                           "Emitidas no se ha presentado: la Agencia rechazó el envío entero (Codigo[4102]"},
                      Caso{"RespuestaVacia", Fallo::RespuestaVacia, kSalidaLibroSinPresentar, nullptr, true,
                           envio::kLibroEmitidas,
                           "Emitidas no se ha presentado: la Agencia respondió sin contenido (HTTP "},
                      Caso{"DireccionNoPermitida", Fallo::DireccionNoPermitida, kSalidaLibroSinPresentar, nullptr,
                           false, envio::kLibroEmitidas,
                           "Emitidas no se ha presentado: no se enviaron los datos (-2147012891 Dirección de envío no "
                           "permitida"},
                      Caso{"LimiteDeFacturasDeUnaLectura", Fallo::LimiteDeFacturas, kSalidaFacturasSinPresentar,
                           nullptr, false, envio::kLibroEmitidas,
                           "FACTURAS LEÍDAS DEL LIBRO NO SE HAN PROCESADO"},
                      Caso{"EmitidasLibroOcupadoAlImportar", Fallo::EmitidasLibroOcupadoAlImportar,
                           kSalidaLibroSinPresentar, nullptr, false, envio::kLibroEmitidas,
                           "Emitidas no se ha presentado: ninguna de sus facturas quedó en el mensaje"},
                      Caso{"EmitidasLibroSoloLecturaAlImportar", Fallo::EmitidasLibroSoloLecturaAlImportar,
                           kSalidaLibroSinPresentar, nullptr, false, envio::kLibroEmitidas,
                           "Emitidas no se ha presentado: ninguna de sus facturas quedó en el mensaje"}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

}  // namespace
