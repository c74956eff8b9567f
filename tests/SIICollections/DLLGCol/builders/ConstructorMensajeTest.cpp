// Marco de los constructores de mensajes: importes, limpieza de textos, escapado, sobre y cabecera,
// nombre y carpeta del fichero, escritura que no pisa ni deja ficheros a medias.
#include "DLLGCol/builders/ConstructorMensaje.h"
#include "DLLGCol/transport/Endpoints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "DLLGCol/EstadoLibreria.h"
#include "DLLGCol/builders/EscritorXml.h"
#include "DLLGCol/builders/FormatoMensaje.h"
#include "DLLGCol/builders/ServiciosRed.h"
#include "support/Entorno.h"
#include "support/EsquemasMensaje.h"
#include "support/MensajesPrueba.h"
#include "vb/Texto.h"
#include "support/Errores.h"

namespace {

namespace fs = std::filesystem;
using namespace VxSIIGCol;
using prueba::NumeroError;

TEST(FormatoMensaje, FormatearImporte) {
  struct Caso {
    double valor;
    const char* texto;
  };
  const Caso casos[] = {{1234.5, "1234.50"}, {0.5, "0.50"},     {-0.004, "0"},      {0.005, "0.01"},
                        {0, "0"},            {0.001, "0"},      {-0.005, "-0.01"},  {2.675, "2.68"},
                        {-1234.567, "-1234.57"}, {1e11, "100000000000.00"}, {21, "21.00"},
                        {0.1 + 0.2, "0.30"}, {-0.0, "0"},  {1e-9, "0"},      {999999999999.99, "999999999999.99"},
                        {1e20, "100000000000000000000.00"}, {-7.005, "-7.01"},
                        // Medio céntimo lejos de cero también con importes grandes.
                        {49999.125, "49999.13"}, {50000.125, "50000.13"}, {-50000.625, "-50000.63"},
                        {100000.005, "100000.01"}, {123456.785, "123456.79"}, {-123456.785, "-123456.79"},
                        {50000.12, "50000.12"}, {9999999.995, "10000000.00"}};
  for (const auto& c : casos) EXPECT_EQ(FormatearImporte(c.valor), c.texto) << c.valor;

  // Importes guardados como texto: coma decimal, vacío o blancos valen cero, lo demás es el error 13.
  EXPECT_EQ(FormatearImporte(std::string_view("12,5")), "12.50");
  EXPECT_EQ(FormatearImporte(std::string_view("")), "0");
  EXPECT_EQ(FormatearImporte(std::string_view("   ")), "0");
  EXPECT_EQ(NumeroError([] { FormatearImporte(std::string_view("doce")); }), vb::errTipos);
}

TEST(FormatoMensaje, UnImporteQueNoCabeEnElEsquemaEsUnErrorQueNombraElCampo) {
  EXPECT_EQ(ImporteMensaje(-999999999999.99, "ImporteTotal"), "-999999999999.99");
  auto e = prueba::ErrorDe([] { ImporteMensaje(1e12, "ImporteTotal"); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Numero(), vb::errLlamadaNoValida);
  EXPECT_NE(e->Descripcion().find("ImporteTotal"), std::string::npos);
  EXPECT_EQ(NumeroError([] { TextoMaximo(std::string(121, 'A'), 120, "NombreRazon"); }), vb::errLlamadaNoValida);
  EXPECT_EQ(TextoMaximo("ÑANDÚ", 5, "x"), "ÑANDÚ");  // caracteres, no bytes
}

TEST(FormatoMensaje, LimpiarTexto) {
  struct Caso {
    const char* entrada;
    const char* salida;
  };
  const Caso casos[] = {
      {"Muñoz & Cía_S.L.@x", "Munoz + Cia-S.L.(at)x"},
      {"FRANÇOIS", "FRAN OIS"},
      {"  a<b  ", "a b"},
      {"€100", "E100"},
      {"ÁÉÍÓÚÜÑñáéíóúü", "AEIOUUNnaeiouu"},
      {"a  b\tc", "a  b c"},
      {"Dª \"ñ\" ; x=1 ¿?", "D   n    x 1  ?"},
      {"\t\t", ""},
      {"A/B-C?D:E(F).G,H'I+J", "A/B-C?D:E(F).G,H'I+J"},
  };
  for (const auto& c : casos) EXPECT_EQ(LimpiarTexto(c.entrada), c.salida) << c.entrada;
}

TEST(FormatoMensaje, FechasYCodigos) {
  EXPECT_EQ(FechaMensaje(vb::Fecha::Desde(2026, 3, 5)), "05-03-2026");
  EXPECT_EQ(FechaMensaje(vb::Fecha()), "30-12-1899");
  EXPECT_EQ(TextoComoFechaMensaje("5/3/2026"), "05-03-2026");
  EXPECT_EQ(NumeroError([] { TextoComoFechaMensaje("mañana"); }), vb::errTipos);
  EXPECT_EQ(DosCifras(7), "07");
  EXPECT_EQ(DosCifras(12), "12");
  EXPECT_EQ(EspacioNombres(false, "SuministroLR"),
            "https://www2.agenciatributaria.gob.es/static_files/common/internet/dep/aplicaciones/es/aeat/ssii/igic/ws/"
            "SuministroLR.xsd");
}

TEST(EscritorXml, LosValoresSeEscapanYUnTextoLimpioSaleIgual) {
  EscritorXml x;
  x.Hoja(4, "sii:NombreRazon", "A&B <c> \"d\"");
  x.Hoja(0, "sii:Descripcion", LimpiarTexto("Muñoz & <Cía>"));
  EXPECT_EQ(x.Texto(),
            "    <sii:NombreRazon>A&amp;B &lt;c&gt; \"d\"</sii:NombreRazon>\r\n"
            "<sii:Descripcion>Munoz +  Cia</sii:Descripcion>\r\n");
}

TEST(FormatoMensaje, UnTrozoDeRutaNoSaleDeLaCarpeta) {
  for (const char* malo : {"2026/..", "..", "a\\b", "../x", "x/y"})
    EXPECT_EQ(NumeroError([&] { TrozoRuta(malo, "Ejercicio"); }), vb::errNombreFichero) << malo;
  EXPECT_EQ(TrozoRuta("2026", "Ejercicio"), "2026");
  EXPECT_EQ(TrozoRuta("", "Periodo"), "");
}

// Un libro de prueba sobre el marco: un registro de un texto; el cuerpo lo da la prueba.
#define CAMPOS_RegistroMarco(X) X(std::string, Valor)
class RegistroMarco final : public ObjetoLibreria {
public:
  CAMPOS_RegistroMarco(VB_CAMPO)
  VB_CLASE_DISPATCH
};
VB_DEFINIR_REGISTRO(RegistroMarco, "Pruebas", CAMPOS_RegistroMarco)

class LibroMarco final : public ConstructorLibro {
public:
  LibroMarco() : ConstructorLibro(&RegistroMarco::Info) {}
  VB_CLASE_DISPATCH
  std::function<std::string(bool)> cuerpo;
  std::function<void(EscritorXml&, bool)> escribir;  // si está, en lugar de cuerpo
  DestinoMensaje destino;
  bool usarDestino = false;

  // El cuerpo en una línea (nada si la prueba da un texto vacío).
  void EscribirXml(EscritorXml& x, bool iva) override {
    if (escribir) return escribir(x, iva);
    const std::string t = cuerpo(iva);
    if (!t.empty()) x.Linea(0, t);
  }
  template <class F>
  static void PorRegistroPrueba(long i, F&& f) {
    PorRegistro(i, std::forward<F>(f));
  }

protected:
  DatosLibro Datos() const override { return {"_Marco_A", true, 7}; }
  DestinoMensaje Destino(const std::string& RutaXML) override {
    return usarDestino ? destino : ConstructorLibro::Destino(RutaXML);
  }
};
const vb::ClaseInfo& LibroMarco::Info() {
  static const vb::ClaseInfo info = DefinicionLibro<LibroMarco>("LibroMarco").Crear();
  return info;
}

class MarcoMensaje : public prueba::PruebaConEntorno {
protected:
  void SetUp() override {
    PruebaConEntorno::SetUp();
    ReiniciarEstado();
    Estado().VersionEsquema = "1.1";
    Estado().FicheroVersion = FicheroVersionSii(1);
    Estado().RutaSii = Home().Unir("SII") + "/";
    fs::create_directories(Estado().RutaSii);
    reloj->Poner(vb::Fecha::Desde(2026, 3, 5, 14, 7, 9));
    auto& e = *libro.Emisor();
    e.SiiNombreRazon = "  Cañas & Barro, S.L.  ";
    e.SiiNIF = " B12345674 ";
    e.SiiTipoComunicacion = TComunicacion::A1_Modificacion_de_facturas_registros;
    libro.cuerpo = [](bool iva) { return std::string(iva ? "IVA" : "IGIC"); };
  }
  void TearDown() override {
    PruebaConEntorno::TearDown();
    ReiniciarEstado();
  }
  void Añadir() { libro.AñadirDetalle(vb::Variant(std::make_shared<RegistroMarco>())); }
  static std::vector<std::string> Ficheros(const std::string& carpeta) {
    std::vector<std::string> r;
    if (!fs::exists(carpeta)) return r;
    for (const auto& f : fs::recursive_directory_iterator(carpeta))
      if (f.is_regular_file()) r.push_back(fs::relative(f.path(), carpeta).string());
    std::sort(r.begin(), r.end());
    return r;
  }
  LibroMarco libro;
};

TEST_F(MarcoMensaje, SobreYCabecera) {
  EscritorXml x;
  AbrirSobre(x, true);
  EscribirCabecera(x, *libro.Emisor());
  CerrarSobre(x);
  EXPECT_EQ(x.Texto(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\r\n"
            "  <soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"\r\n"
            "  xmlns:siiLR = \"https://www2.agenciatributaria.gob.es/static_files/common/internet/dep/aplicaciones/es/"
            "aeat/ssii/fact/ws/SuministroLR.xsd\"\r\n"
            "  xmlns:sii=\"https://www2.agenciatributaria.gob.es/static_files/common/internet/dep/aplicaciones/es/aeat/"
            "ssii/fact/ws/SuministroInformacion.xsd\">\r\n"
            "  <soapenv:Header/>\r\n"
            "     <soapenv:Body>\r\n"
            "         <sii:Cabecera>\r\n"
            "             <sii:IDVersionSii>1.1</sii:IDVersionSii>\r\n"
            "             <sii:Titular>\r\n"
            "                 <sii:NombreRazon>Canas + Barro, S.L.</sii:NombreRazon>\r\n"
            "                 <sii:NIF>B12345674</sii:NIF>\r\n"
            "             </sii:Titular>\r\n"
            "             <sii:TipoComunicacion>A1</sii:TipoComunicacion>\r\n"
            "         </sii:Cabecera>\r\n"
            "    </soapenv:Body>\r\n"
            "</soapenv:Envelope>\r\n");

  // Representante limpio o tal cual, sin tipo de comunicación, sin Header y con otro prefijo.
  libro.Emisor()->Sii_OPT_NifRepresentante = " x_1 ";
  EscritorXml y;
  EscribirCabecera(y, *libro.Emisor(), {.tipoComunicacion = false});
  EXPECT_NE(y.Texto().find("<sii:NIFRepresentante>x-1</sii:NIFRepresentante>"), std::string::npos);
  EXPECT_EQ(y.Texto().find("TipoComunicacion"), std::string::npos);
  EscritorXml z;
  EscribirCabecera(z, *libro.Emisor(), {.representanteLimpio = false, .prefijo = "sum1"});
  EXPECT_NE(z.Texto().find("<sum1:NIFRepresentante>x_1</sum1:NIFRepresentante>"), std::string::npos);
  EscritorXml w;
  AbrirSobre(w, false, false);
  EXPECT_EQ(w.Texto().find("Header"), std::string::npos);
  EXPECT_NE(w.Texto().find("/igic/ws/SuministroInformacion.xsd\">"), std::string::npos);
}

TEST_F(MarcoMensaje, EscribeElFicheroConMarcaEnLaCarpetaDeTrabajoYDevuelveSuRuta) {
  Añadir();
  const std::string ruta = libro.ToXML("", false, 2).ComoTexto();
  EXPECT_EQ(ruta, Estado().RutaSii + "B12345674_Marco_A1_050326140709.xml");
  EXPECT_EQ(prueba::LeerFichero(ruta), "\xEF\xBB\xBFIGIC\r\n");
  // Regímenes 1 y 3: el escritor de IVA; 0 y 2: el de IGIC.
  reloj->Avanzar(1000);
  EXPECT_EQ(prueba::LeerFichero(libro.ToXML("", false, 3).ComoTexto()), "\xEF\xBB\xBFIVA\r\n");
  reloj->Avanzar(1000);
  EXPECT_EQ(prueba::LeerFichero(libro.ToXML("", false, 0).ComoTexto()), "\xEF\xBB\xBFIGIC\r\n");
  // Con RutaXML, ésa es la ruta completa.
  const std::string dada = Home().Unir("otra.xml");
  EXPECT_EQ(libro.ToXML(dada, false, 1).ComoTexto(), dada);
  EXPECT_EQ(prueba::LeerFichero(dada), "\xEF\xBB\xBFIVA\r\n");
}

TEST_F(MarcoMensaje, ElMismoNombreEnElMismoSegundoEsUnErrorYNoTocaElPrimero) {
  Añadir();
  const std::string ruta = libro.ToXML("", false, 1).ComoTexto();
  libro.cuerpo = [](bool) { return std::string("OTRO"); };
  EXPECT_EQ(NumeroError([&] { libro.ToXML("", false, 1); }), vb::errFicheroExiste);
  EXPECT_EQ(prueba::LeerFichero(ruta), "\xEF\xBB\xBFIVA\r\n");
  // Ni provisionales ni nada más en la carpeta.
  EXPECT_EQ(Ficheros(Estado().RutaSii), std::vector<std::string>{"B12345674_Marco_A1_050326140709.xml"});
}

TEST_F(MarcoMensaje, SinRegistrosOConUnCuerpoQueFallaNoQuedaNingunFichero) {
  // Sin registros no se prepara ni se escribe nada.
  Estado().RutaSii.clear();
  Estado().VersionEsquema.clear();
  EXPECT_EQ(NumeroError([&] { libro.ToXML("", false, 1); }), vb::errLlamadaNoValida);
  EXPECT_TRUE(Estado().RutaSii.empty());
  Estado().VersionEsquema = "1.1";
  Estado().FicheroVersion = FicheroVersionSii(1);
  Estado().RutaSii = Home().Unir("SII") + "/";

  Añadir();
  libro.cuerpo = [](bool) -> std::string { vb::Raise(vb::errTipos); };
  EXPECT_EQ(NumeroError([&] { libro.ToXML("", false, 1); }), vb::errTipos);
  // Un libro que no existe en el régimen (cuerpo vacío) tampoco se escribe.
  libro.cuerpo = [](bool) { return std::string(); };
  EXPECT_EQ(NumeroError([&] { libro.ToXML("", false, 2); }), vb::errLlamadaNoValida);
  EXPECT_TRUE(Ficheros(Estado().RutaSii).empty());
}

TEST_F(MarcoMensaje, CarpetasCreadasYNombresQueNoSalenDeLaCarpeta) {
  Añadir();
  libro.usarDestino = true;
  libro.destino.carpeta = Estado().RutaSii + "2026/03/";
  libro.destino.carpetas = {Estado().RutaSii + "2026/", libro.destino.carpeta};
  EXPECT_EQ(libro.ToXML("", false, 1).ComoTexto(), Estado().RutaSii + "2026/03/B12345674_Marco_A1_050326140709.xml");

  // Una carpeta que no existe y nadie crea: el error llega a quien llama.
  libro.destino.carpeta = Estado().RutaSii + "no-existe/";
  libro.destino.carpetas.clear();
  EXPECT_NE(NumeroError([&] { libro.ToXML("", false, 1); }), 0);

  // Un NIF del declarante con separadores no forma un nombre.
  libro.destino.carpeta = Estado().RutaSii;
  libro.Emisor()->SiiNIF = "../B1";
  EXPECT_EQ(NumeroError([&] { libro.ToXML("", false, 1); }), vb::errNombreFichero);
  EXPECT_EQ(Ficheros(Estado().RutaSii), std::vector<std::string>{"2026/03/B12345674_Marco_A1_050326140709.xml"});
}

// Un mensaje grande sale por trozos: el fichero es el mismo texto que en memoria, y un registro que
// falla cuando ya se han volcado trozos no deja nada (ni el provisional).
TEST_F(MarcoMensaje, ElMensajeGrandeSalePorTrozosYUnFalloTardioNoDejaNada) {
  Añadir();
  int fallaEn = 0;  // línea en la que falla el cuerpo (0: ninguna)
  libro.escribir = [&](EscritorXml& x, bool) {
    for (int i = 1; i <= 80000; ++i) {
      if (i == fallaEn) vb::Raise(vb::errTipos, "Registro " + std::to_string(i));
      x.Hoja(4, "sii:Linea", "a&b <" + std::to_string(i) + ">");
    }
  };
  const std::string enMemoria = libro.GenerarXml(true);
  ASSERT_GT(enMemoria.size(), size_t{3} << 20);
  const std::string ruta = libro.ToXML("", false, 1).ComoTexto();
  EXPECT_TRUE(prueba::LeerFichero(ruta) == "\xEF\xBB\xBF" + enMemoria);
  fs::remove(ruta);

  fallaEn = 79000;
  reloj->Avanzar(1000);
  EXPECT_EQ(NumeroError([&] { libro.ToXML("", false, 1); }), vb::errTipos);
  EXPECT_TRUE(Ficheros(Estado().RutaSii).empty());
}

// El esquema admite 10.000 registros por mensaje: uno más es un error y no se escribe nada.
TEST_F(MarcoMensaje, MasRegistrosDeLosQueAdmiteElEsquemaNoSeEscriben) {
  for (long i = 0; i < kMaximoRegistrosMensaje; ++i) Añadir();
  EXPECT_NO_THROW(fs::remove(libro.ToXML("", false, 1).ComoTexto()));
  Añadir();
  reloj->Avanzar(1000);
  auto e = prueba::ErrorDe([&] { libro.ToXML("", false, 1); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Numero(), vb::errLlamadaNoValida);
  EXPECT_NE(e->Descripcion().find("10001 registros; un mensaje admite como máximo 10000"), std::string::npos);
  EXPECT_TRUE(Ficheros(Estado().RutaSii).empty());
}

// Los constructores piden la red por ServiciosRed: quien enlaza vxsiigcol_static la tiene instalada;
// un proceso sin transporte escribe el mensaje y pedir el envío o la versión es el error 5.
TEST_F(MarcoMensaje, SinTransporteSeEscribePeroNoSeEnviaNiSeCargaLaVersion) {
  ASSERT_TRUE(RedMensajes().enviar);
  ASSERT_TRUE(RedMensajes().cargarVersion);
  struct SinRed {
    ServiciosRed instalados = RedMensajes();
    SinRed() { RedMensajes() = {}; }
    ~SinRed() { RedMensajes() = instalados; }
  } sinRed;
  Añadir();
  auto e = prueba::ErrorDe([&] { libro.ToXML("", true, 1); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Numero(), vb::errLlamadaNoValida);
  EXPECT_NE(e->Descripcion().find("no puede enviar el mensaje"), std::string::npos);
  EXPECT_EQ(Ficheros(Estado().RutaSii), std::vector<std::string>{"B12345674_Marco_A1_050326140709.xml"});
  Estado().VersionEsquema.clear();
  reloj->Avanzar(1000);
  EXPECT_EQ(NumeroError([&] { libro.ToXML("", false, 1); }), vb::errLlamadaNoValida);
}

TEST_F(MarcoMensaje, UnErrorDeUnRegistroLlevaSuNumero) {
  auto e = prueba::ErrorDe([] {
    LibroMarco::PorRegistroPrueba(3, [] { ErrorValor("sii:ImporteTotal", "no cabe"); });
  });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Descripcion(), "Registro 3: sii:ImporteTotal: no cabe");
}

}  // namespace

namespace {

// La ayuda de validación que usan las pruebas de cada libro: acepta un mensaje válido (con o sin
// marca) y da los errores de uno que el esquema rechaza.
TEST(EsquemasMensaje, ValidaElPrimerHijoDelCuerpoConLosEsquemasDelRepositorio) {
  const std::string bueno = mensajes::Emitidas(agencia::Regimen::Aeat, {mensajes::Factura()});
  EXPECT_EQ(prueba::ErroresEsquema("\xEF\xBB\xBF" + bueno, true), std::vector<std::string>{});
  EXPECT_FALSE(prueba::ErroresEsquema(vb::Replace(bueno, "<sii:TipoFactura>F1<", "<sii:TipoFactura><"), true).empty());
  EXPECT_FALSE(prueba::ErroresEsquema(bueno, false).empty());  // espacios de nombres de IVA bajo IGIC
}

}  // namespace

TEST_F(MarcoMensaje, LaVersionDelEsquemaEsLaDelRegimenDeCadaMensaje) {
  // Copias guardadas de las dos versiones; sin servicio de actualizaciones se leen de ellas.
  prueba::EscribirFichero(Home().Unir("work/" + FicheroVersionSii(1)), "1.1");
  prueba::EscribirFichero(Home().Unir("work/" + FicheroVersionSii(2)), "1.0");
  Estado().VersionEsquema.clear();
  Estado().FicheroVersion.clear();
  Añadir();
  libro.cuerpo = [](bool) { return Estado().VersionEsquema; };
  const std::string iva = libro.ToXML(Home().Unir("SII/iva.xml"), false, 1).ComoTexto();
  const std::string igic = libro.ToXML(Home().Unir("SII/igic.xml"), false, 2).ComoTexto();
  EXPECT_EQ(prueba::LeerFichero(iva), "\xEF\xBB\xBF" "1.1\r\n");
  // Un mensaje de IGIC después de uno de IVA en el mismo proceso lleva la versión de IGIC.
  EXPECT_EQ(prueba::LeerFichero(igic), "\xEF\xBB\xBF" "1.0\r\n");
}
