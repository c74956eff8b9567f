// Ventana de consultas a la Agencia: la carga (listas, elecciones por omisión, países), el selector,
// las opciones de identificación, "Limpiar", el filtro de las cajas de fecha y la búsqueda (qué
// rechaza, qué pone en el registro de filtros, el régimen, y que nada se envía ni se lee tras un
// fallo de escritura o de envío).
#include "reconciliation/ConsultasAgencia.h"

#include <algorithm>
#include <filesystem>

#include "DLLGCol/EstadoLibreria.h"
#include "DLLGCol/transport/Endpoints.h"
#include "DLLGCol/transport/SiiConsultas.h"
#include "SIICollections/common/PruebaPrograma.h"
#include "ValidadorEsquemas.h"
#include "common/Programa.h"
#include "submission/EstadoEnvio.h"
#include "vb/VbError.h"

namespace {

using namespace conciliacion;

// El SiiUtil del programa: anota cada envío y devuelve la ruta que se le diga.
class UtilFalso final : public vb::Dispatch {
public:
  // Reports itself as class SiiUtil of VxSIIGCol through a function-local static, which is built
  // once and returned by reference on every call.
  const vb::ClaseInfo& Clase() const override {
    static const vb::ClaseInfo info("VxSIIGCol", "SiiUtil", {});
    return info;
  }
  // Only Enviar_SII is answered; any other member name raises error 438. Each send records
  // argument 0 as the message path and argument 1 as the send index, then returns whatever
  // respuesta holds.
  vb::Variant Llamar(std::string_view nombre, vb::Argumentos& a) override {
    if (nombre != "Enviar_SII") vb::Raise(438, "sin " + std::string(nombre));
    envios.push_back({a[0].ComoTexto(), a[1].ComoEntero()});
    return vb::Variant(respuesta);
  }
  std::string respuesta = "ERROR";
  std::vector<std::pair<std::string, int>> envios;
};

// El lector de la respuesta: anota sus argumentos.
class LectorFalso final : public vb::Dispatch {
public:
  // Claims to be SiiConsultas because the creation callback hands it out as the second
  // SiiConsultas object of a search, the one used to read the answer.
  const vb::ClaseInfo& Clase() const override {
    static const vb::ClaseInfo info("VxSIIGCol", "SiiConsultas", {});
    return info;
  }
  vb::Variant Llamar(std::string_view nombre, vb::Argumentos& a) override {
    lecturas.push_back(std::string(nombre) + "|" + a[0].ComoTexto() + "|" + a[1].ComoTexto() + "|" + a[2].ComoTexto() +
                       "|" + (a[3].ComoBooleano() ? "True" : "False"));
    return vb::Variant(std::string());
  }
  std::vector<std::string> lecturas;
};

class ConsultasAgencia : public prueba::PruebaConPrograma {
protected:
  // Library state is reset before the schema version, file version and work folder are set, so
  // values from an earlier test cannot leak in. The fixed clock decides the first ejercicio entry
  // and the default period "05" checked by the load test.
  void SetUp() override {
    PruebaConPrograma::SetUp();
    VxSIIGCol::ReiniciarEstado();
    VxSIIGCol::Estado().VersionEsquema = "1.1";
    VxSIIGCol::Estado().FicheroVersion = VxSIIGCol::FicheroVersionSii(1);
    VxSIIGCol::Estado().RutaSii = Home().Unir("sii") + "/";
    reloj->Poner(vb::Fecha::Desde(2026, 5, 14, 10, 0, 0));
    Programa& p = ElPrograma();
    p.NifEmpresa = "B12345674";
    p.NombreFiscalEmpresa = "EMPRESA DEMO SL";
    p.EsEmpresaIVA = true;
    // Sends go through the shared SiiUtil, so installing the stub here routes every Enviar_SII
    // into util->envios. TearDown removes it again.
    envio::ElEstadoEnvio().SiiUtilCompartido = util;
    // Within one search, the first SiiConsultas request builds a real object kept in consulta, and
    // any later request returns the reader stub. Buscar clears consulta so that each search starts
    // this cycle again. Any other unknown name raises 429, and the last test relies on this for
    // SiiUtil.
    c.crear = [this](const std::string& nombre) -> std::shared_ptr<vb::Dispatch> {
      if (nombre == "VxSIIGCol.SiiConsultas") {
        if (consulta) return lector;  // la segunda es la que lee la respuesta
        return consulta = std::make_shared<VxSIIGCol::SiiConsultas>();
      }
      if (nombre == "VxSIIGCol.DetalleConsultas") return detalle = std::make_shared<VxSIIGCol::DetalleConsultas>();
      vb::Raise(429, "No se puede crear " + nombre);
    };
    // Logs every pointer change, true for the wait cursor and false for the normal one. A search
    // that gets past the titular check is expected to log exactly {true, false}.
    c.alCambiarPuntero = [this](bool espera) { punteros.push_back(espera); };
    // Loading after the callbacks are assigned means every test starts with the lists filled and
    // the emitidas panel showing.
    c.Form_Load();
  }
  // The shared util is dropped before the library state is reset, so no later fixture finds this
  // test's stub installed.
  void TearDown() override {
    envio::ElEstadoEnvio().SiiUtilCompartido.reset();
    VxSIIGCol::ReiniciarEstado();
    PruebaConPrograma::TearDown();
  }
  // Una búsqueda nueva: objetos nuevos y otro segundo para el nombre del fichero.
  void Buscar(PanelConsulta& panel, Consultas* ventana = nullptr) {
    // Searches on the given window when there is one, otherwise on the fixture's window c.
    Consultas& v = ventana ? *ventana : c;
    // Clearing both pointers makes the next SiiConsultas request real again. Afterwards, consulta
    // and detalle hold only what this search created, or stay empty if the search stopped early.
    consulta.reset();
    detalle.reset();
    // Moving the clock forward gives the generated file a different name from the previous
    // search's file.
    reloj->Avanzar(1000);
    // The panel's emitidas flag decides which panel's search button is clicked.
    if (panel.emitidas) v.EMITIDASBUSCAR_Click();
    else v.RECIBIDABUSCAR_Click();
  }
  // Strips a leading UTF-8 byte-order mark and then validates the text against the ConsultaLR
  // schema. The Aeat regime is used for VAT and Atc otherwise; an empty result means the file is
  // valid.
  std::vector<std::string> Errores(const std::string& ruta, bool iva) {
    std::string texto = prueba::LeerFichero(ruta);
    if (texto.rfind("\xEF\xBB\xBF", 0) == 0) texto.erase(0, 3);
    return agencia::ValidadorEsquemas(VXSII_SCHEMAS_DIR)
        .ValidarTexto(iva ? agencia::Regimen::Aeat : agencia::Regimen::Atc, agencia::Esquema::ConsultaLR, texto);
  }
  // Feeds each character as a key code through the date box's key handler. The cast to unsigned
  // char keeps bytes above 127 from becoming negative codes. The handler may zero the code to
  // reject a key; that copy is simply discarded here.
  static void Teclear(Consultas& c, PanelConsulta& panel, int caja, const std::string& teclas) {
    for (char t : teclas) {
      int tecla = static_cast<unsigned char>(t);
      c.FECHA_KeyPress(panel, caja, tecla);
    }
  }

  Consultas c;
  std::shared_ptr<UtilFalso> util = std::make_shared<UtilFalso>();
  std::shared_ptr<LectorFalso> lector = std::make_shared<LectorFalso>();
  std::shared_ptr<VxSIIGCol::SiiConsultas> consulta;
  std::shared_ptr<VxSIIGCol::DetalleConsultas> detalle;
  std::vector<bool> punteros;
};

TEST_F(ConsultasAgencia, LaCargaLlenaLasListasConElAnoYElMesEnCurso) {
  EXPECT_EQ(c.ancho, 7425);
  EXPECT_EQ(c.alto, 9045);
  EXPECT_EQ(c.selector.elementos, (std::vector<std::string>{"Emitidas", "Recibidas"}));
  EXPECT_EQ(c.selector.texto, "Emitidas");
  EXPECT_TRUE(c.emitidas.visible);
  EXPECT_FALSE(c.recibidas.visible);
  for (const PanelConsulta* p : {&c.emitidas, &c.recibidas}) {
    EXPECT_EQ(p->nifTitular, "B12345674");
    // The year list runs from the clock's year down to 2007 inclusive, so this clock gives 20
    // entries.
    ASSERT_EQ(p->ejercicio.elementos.size(), 20u);  // 2026 a 2007
    EXPECT_EQ(p->ejercicio.elementos.front(), "2026");
    EXPECT_EQ(p->ejercicio.elementos.back(), "2007");
    EXPECT_EQ(p->ejercicio.texto, "2026");
    // The twelve months "01" to "12" sit at indices 0 to 11, followed by the quarters "1T" to "4T"
    // at indices 12 to 15.
    ASSERT_EQ(p->periodo.elementos.size(), 16u);
    EXPECT_EQ(p->periodo.elementos[11], "12");
    EXPECT_EQ(p->periodo.elementos[12], "1T");
    EXPECT_EQ(p->periodo.elementos[15], "4T");
    EXPECT_EQ(p->periodo.texto, "05");
    EXPECT_EQ(p->tipo, 0);
    EXPECT_TRUE(p->nifVisible);
    EXPECT_FALSE(p->otroVisible);
    EXPECT_EQ(p->tiposIdentificacion.elementos.front(), "NIF-IVA ");
    EXPECT_EQ(p->tiposIdentificacion.elementos.size(), 6u);
    EXPECT_EQ(p->facturaModificada.elementos, (std::vector<std::string>{"Si", "No"}));
    EXPECT_EQ(p->estadoCuadre.elementos.back(), "Contrastada");
    // Every optional list starts with nothing chosen, which is index -1.
    for (const Lista* l : {&p->paises, &p->tiposIdentificacion, &p->facturaModificada, &p->estadoCuadre})
      EXPECT_EQ(l->indice, -1);
    EXPECT_EQ(p->paises.elementos.size(), 242u);
  }
  // Enero y diciembre eligen su mes, nunca un trimestre; el año en curso siempre.
  for (auto [mes, periodo] : {std::pair{1, "01"}, std::pair{12, "12"}}) {
    reloj->Poner(vb::Fecha::Desde(2007, mes, 3));
    Consultas otra;
    otra.Form_Load();
    EXPECT_EQ(otra.recibidas.periodo.texto, periodo);
    EXPECT_EQ(otra.recibidas.ejercicio.elementos, std::vector<std::string>{"2007"});
  }
}

TEST_F(ConsultasAgencia, ListaDePaises) {
  const std::vector<std::string> paises = GetPaises();
  ASSERT_EQ(paises.size(), 242u);
  EXPECT_EQ(paises.front(), "AF-AFGANISTÁN");
  EXPECT_EQ(paises.back(), "XN-ORG.INTER.DISTINTOS DE LAS INST. DE LA UE Y DEL BCO.CENT.EU");
  std::vector<std::string> conComa;
  for (const std::string& p : paises) {
    // The characters are cast to unsigned char because passing a negative char to std::isupper is
    // undefined behaviour.
    EXPECT_TRUE(p.size() > 3 && std::isupper(static_cast<unsigned char>(p[0])) &&
                std::isupper(static_cast<unsigned char>(p[1])) && p[2] == '-')
        << p;
    if (p.find(',') != std::string::npos) conComa.push_back(p);
  }
  EXPECT_EQ(conComa, (std::vector<std::string>{"CZ-CHECA,REPÚBLICA", "DO-DOMINICANA,REPÚBLICA",
                                               "IO-OCÉANO ÍNDICO,TERRITORIO BRITÁNICO DEL",
                                               "VA-VATICANO,CIUDAD DEL (Santa Sede)"}));
  for (const char* p : {"ES-ESPAÑA", "FR-FRANCIA", "CN-CHINA", "AN-ANTILLAS NEERLANDESAS", "TP-TIMOR ESTE",
                        "XG-LUXEMBURGO (Rtas. Soc. párrafo 1 prot. anexo Conv"})
    EXPECT_EQ(std::count(paises.begin(), paises.end(), p), 1) << p;
}

TEST_F(ConsultasAgencia, SelectorOpcionesYLimpiar) {
  // Lowercase "recibidas" still selects the Recibidas panel, so the match on the list text ignores
  // case.
  c.SELECTORCONSULTA_Click("recibidas");
  EXPECT_TRUE(c.recibidas.visible);
  EXPECT_FALSE(c.emitidas.visible);
  c.SELECTORCONSULTA_Click("Otras");  // texto escrito que no es de la lista: nada cambia
  EXPECT_TRUE(c.recibidas.visible);

  PanelConsulta& r = c.recibidas;
  r.nif = "A58818501";
  r.nombre = "PROVEEDOR";
  // Option 1 ("Otro") hides the NIF boxes and shows the foreign-identifier ones; option 0 swaps
  // them back.
  c.TIPO_Click(r, 1);
  EXPECT_FALSE(r.nifVisible);
  EXPECT_TRUE(r.otroVisible);
  r.identificador = "FR123";
  r.paises.Elegir(3);
  r.tiposIdentificacion.Elegir(1);
  c.TIPO_Click(r, 0);
  EXPECT_TRUE(r.nifVisible);
  EXPECT_FALSE(r.otroVisible);
  EXPECT_EQ(r.identificador, "FR123");  // cambiar de opción no vacía nada
  EXPECT_EQ(r.nif, "A58818501");
  r.serieFactura = "F-1";
  Teclear(c, r, kCuadreHasta, "1");
  r.facturaModificada.Elegir(0);
  r.estadoCuadre.Elegir(2);
  r.periodo.Elegir(13);
  c.emitidas.nombre = "OTRO PANEL";

  // Limpiar clears only this panel's party fields, date boxes and optional lists. It keeps the
  // titular NIF, the period and the identification option, and leaves the other panel untouched.
  c.LIMPIAR_Click(r);
  for (const std::string* s : {&r.nif, &r.nombre, &r.identificador, &r.serieFactura}) EXPECT_EQ(*s, "");
  for (const CajaConMascara& f : r.fechas) EXPECT_EQ(f.texto, "");
  for (const Lista* l : {&r.paises, &r.tiposIdentificacion, &r.facturaModificada, &r.estadoCuadre}) {
    EXPECT_EQ(l->indice, -1);
    EXPECT_EQ(l->texto, "");
  }
  EXPECT_EQ(r.nifTitular, "B12345674");
  EXPECT_EQ(r.periodo.texto, "2T");
  EXPECT_EQ(r.tipo, 0);
  EXPECT_EQ(c.emitidas.nombre, "OTRO PANEL");
}

TEST_F(ConsultasAgencia, LasCajasDeFechaSoloAdmitenCifrasYRetroceso) {
  PanelConsulta& e = c.emitidas;
  int letra = 'a';
  // A rejected key is reported by setting the caller's key code to 0; the slash is rejected too,
  // because the mask inserts it.
  c.FECHA_KeyPress(e, kFechaExpedicion, letra);
  EXPECT_EQ(letra, 0);
  int barra = '/';
  c.FECHA_KeyPress(e, kFechaExpedicion, barra);
  EXPECT_EQ(barra, 0);
  // The digits 150126 fill the masked box as "15/01/26", and the trailing "x" is dropped.
  Teclear(c, e, kFechaExpedicion, "150126x");
  EXPECT_EQ(e.fechas[kFechaExpedicion].texto, "15/01/26");
  // Each backspace removes one digit, so two of them remove "26" and leave the slashes already
  // typed.
  Teclear(c, e, kFechaExpedicion, "\b\b");
  EXPECT_EQ(e.fechas[kFechaExpedicion].texto, "15/01/");
  // La caja de expedición de recibidas tiene el mismo filtro.
  Teclear(c, c.recibidas, kFechaExpedicion, "3a1");
  EXPECT_EQ(c.recibidas.fechas[kFechaExpedicion].texto, "31");
}

// Las tres comprobaciones que paran la búsqueda: caja, foco y puntero; nada se escribe ni se envía.
TEST_F(ConsultasAgencia, ComprobacionesQueParanLaBusqueda) {
  // Each case names the panel, titular text, identification option, NIF and country index, plus
  // the expected critical message, focused control and pointer log.
  struct Caso {
    bool emitidas;
    const char* titular;
    int tipo;
    const char* nif;
    int pais;
    const char* mensaje;
    const char* foco;
    std::vector<bool> punteros;
  } casos[] = {
      {true, "   ", 0, "", -1, "Falta rellenar el campo oligatorio del NIF Titular", "EMITIDASNIFTITULAR", {}},
      {false, "", 0, "", -1, "Falta rellenar el campo oligatorio del NIF Titular", "RECIBIDASNIFTITULAR", {}},
      {true, "B12345674", 0, "A58818501", -1,
       "Falta rellenar el Nombre o Razón Social del destinatario, que es obligatorio cuando se marca la opción 'NIF' "
       "en 'Tipo de identificación'",
       "EMITIDASNOMBREDESTINATARIO", {true, false}},
      {false, "B12345674", 0, "A58818501", -1,
       "Falta rellenar el Nombre o Razón Social del emisor, que es obligatorio cuando se marca la opción 'NIF' en "
       "'Tipo de identificación'",
       "RECIBIDASNOMBREEMISOR", {true, false}},
      // Sin país bajo "Otro", aunque haya identificador y tipo.
      {false, "B12345674", 1, "", -1,
       "Falta seleccionar el Pais, que es obligatorio cuando se marca la opción 'Otro' en 'Tipo de identificación'",
       "RECIBIDASPAISES", {true, false}},
  };
  // Each case gets a fresh window sharing the fixture's callbacks. It sets an identifier and an
  // identification type, so the "Otro" case is missing only the country.
  for (const Caso& k : casos) {
    Consultas v;
    v.crear = c.crear;
    v.alCambiarPuntero = c.alCambiarPuntero;
    v.Form_Load();
    PanelConsulta& p = k.emitidas ? v.emitidas : v.recibidas;
    // Case one uses only spaces, which shows that a blank titular counts as empty. The titular
    // check runs before the wait pointer, so those cases log no pointer change.
    p.nifTitular = k.titular;
    v.TIPO_Click(p, k.tipo);
    p.nif = k.nif;
    p.identificador = "FR999";
    p.tiposIdentificacion.Elegir(2);
    punteros.clear();
    ui->EsperarCaja(ui::vbOK, k.mensaje);
    Buscar(p, &v);
    EXPECT_EQ(ui->cajas.back().texto, k.mensaje);
    EXPECT_EQ(ui->cajas.back().icono, ui::vbCritical);
    EXPECT_EQ(ui->cajas.back().titulo, "Velmorix SII");
    EXPECT_EQ(v.foco, k.foco);
    EXPECT_EQ(punteros, k.punteros) << k.foco;
    EXPECT_FALSE(v.esperando);
    EXPECT_TRUE(util->envios.empty());
    // A search stopped by a check creates no Conciliacion folder and sends nothing.
    EXPECT_FALSE(std::filesystem::exists(Home().Unir("sii/Conciliacion")));
  }
}

// Lo que llega al registro de filtros de cada panel, y los avisos de fechas (seguidos del periodo).
TEST_F(ConsultasAgencia, RegistroDeFiltrosYAvisosDeFechas) {
  PanelConsulta& e = c.emitidas;
  e.nifTitular = " B12345674 ";
  e.periodo.Elegir(4);  // "05"
  e.nif = " A58818501 ";
  e.nombre = " CLIENTE UNO ";
  e.serieFactura = " F-7 ";
  // An impossible date in the expedition box is dropped with no warning.
  e.fechas[kFechaExpedicion].texto = "31/02/26";  // no es fecha: se deja fuera sin aviso
  e.fechas[kPresentacionDesde].texto = "01/05/26";
  // A valid desde paired with an invalid hasta gives one combined cuadre warning, and both cuadre
  // dates are sent as zero.
  e.fechas[kCuadreDesde].texto = "01/05/26";
  e.fechas[kCuadreHasta].texto = "31/02/26";
  ui->EsperarCaja(ui::vbOK, "presentación hasta");
  ui->EsperarCaja(ui::vbOK, "cuadre desde o hasta");
  Buscar(e);
  ASSERT_TRUE(detalle);
  // Each date warning ends with the chosen period, because the query falls back to that period.
  EXPECT_EQ(ui->cajas[0].texto, "Hay algo incorrecto en la fecha presentación hasta, la consulta se hará por periodo 05");
  EXPECT_EQ(ui->cajas[0].icono, ui::vbInformation);
  EXPECT_EQ(ui->cajas[1].texto, "Hay algo incorrecto en la fecha cuadre desde o hasta, la consulta se hará por periodo 05");
  // The issuer comes from the program's company data, not from the panel.
  EXPECT_EQ(consulta->Emisor()->SiiNIF, "B12345674");
  EXPECT_EQ(consulta->Emisor()->SiiNombreRazon, "EMPRESA DEMO SL");
  const VxSIIGCol::DetalleConsultas& d = *detalle;
  EXPECT_EQ(d.Ejercicio, "2026");
  EXPECT_EQ(d.Periodo, "05");
  EXPECT_EQ(d.zOPT_Emitidas_Contraparte_NIF, "A58818501");
  EXPECT_EQ(d.zOPT_Emitidas_Contraparte_NombreRazon, "CLIENTE UNO");
  EXPECT_EQ(d.zOPT_Emitidas_IDFactura_NumSerieFacturaEmisor, "F-7");
  EXPECT_TRUE(d.zOPT_Emitidas_IDFactura_FechaExpedicion_dd_mm_yyyy.EsCero());
  EXPECT_TRUE(d.zOPT_Emitidas_FechaPesentacion_Desde_dd_mm_yyyy.EsCero());
  EXPECT_TRUE(d.zOPT_Emitidas_FechaCuadre_Desde_dd_mm_yyyy.EsCero());
  EXPECT_TRUE(d.zOPT_Emitidas_FechaCuadre_Hasta_dd_mm_yyyy.EsCero());
  EXPECT_EQ(d.zOPT_Emitidas_FacturaModificada, VxSIIGCol::FacturaModificada::NoConsultar);
  // No cuadre state chosen (index -1) is stored as 0.
  EXPECT_EQ(VxSIIGCol::Valor(d.zOPT_Emitidas_EstadoCuadre), 0);
  // El mensaje va a la consulta de emitidas de IVA, índice de envío 0, y valida.
  ASSERT_EQ(util->envios.size(), 1u);
  // Emitidas under VAT is sent with index 0. The path is the program's last generated XML, stored
  // under Conciliacion/<ejercicio>/<periodo>/ and named after the titular.
  EXPECT_EQ(util->envios[0].second, 0);
  EXPECT_EQ(util->envios[0].first, ElPrograma().RutaXmlGenerado);
  EXPECT_NE(util->envios[0].first.find("/Conciliacion/2026/05/B12345674_ConsultaEmitidasIVA_0_"), std::string::npos);
  EXPECT_TRUE(Errores(util->envios[0].first, true).empty());
  EXPECT_EQ(punteros, (std::vector<bool>{true, false}));

  // Recibidas de una empresa de IGIC con "Otro": país "FR", tipo 2 + posición, fechas válidas.
  ElPrograma().EsEmpresaIVA = false;
  VxSIIGCol::Estado().VersionEsquema = "1.0";
  VxSIIGCol::Estado().FicheroVersion = VxSIIGCol::FicheroVersionSii(2);
  PanelConsulta& r = c.recibidas;
  r.nif = "A58818501";  // oculto bajo "Otro": no se lee
  c.TIPO_Click(r, 1);
  r.identificador = " FR12345678901 ";
  // Type index 1 is sent as IdType 3, which is the list position plus 2.
  r.tiposIdentificacion.Elegir(1);
  r.paises.Elegir(static_cast<int>(std::find(r.paises.elementos.begin(), r.paises.elementos.end(), "FR-FRANCIA") -
                                   r.paises.elementos.begin()));
  r.fechas[kFechaExpedicion].texto = "07/01/26";
  r.fechas[kPresentacionDesde].texto = "01/05/26";
  r.fechas[kPresentacionHasta].texto = "31/05/26";
  // Only cuadre hasta is filled, so the warning names cuadre desde alone and the hasta date is
  // still sent as zero.
  r.fechas[kCuadreHasta].texto = "31/05/26";
  r.facturaModificada.Elegir(0);
  // Index 4 is sent as cuadre state 5, which is the list index plus one.
  r.estadoCuadre.Elegir(4);
  ui->EsperarCaja(ui::vbOK, "cuadre desde, la consulta se hará por periodo 05");
  Buscar(r);
  const VxSIIGCol::DetalleConsultas& dr = *detalle;
  EXPECT_EQ(dr.zOPT_Recibidas_IDFactura_IDEmisorFactura_NIF, "");
  EXPECT_EQ(dr.zOPT_Recibidas_IDFactura_IDEmisorFactura_NombreRazon, "");
  EXPECT_EQ(dr.zOPT_Recibidas_IDFactura_IDEmisorFactura_IdOtro_ID, "FR12345678901");
  EXPECT_EQ(VxSIIGCol::Valor(dr.zOPT_Recibidas_IDFactura_IDEmisorFactura_IdOtro_IdType), 3);
  EXPECT_EQ(dr.zOPT_Recibidas_IDFactura_IDEmisorFactura_IdOtro_CodigoPais, "FR");
  EXPECT_EQ(dr.zOPT_Recibidas_IDFactura_FechaExpedicion_dd_mm_yyyy, vb::Fecha::Desde(2026, 1, 7));
  EXPECT_EQ(dr.zOPT_Recibidas_FechaPesentacion_Desde_dd_mm_yyyy, vb::Fecha::Desde(2026, 5, 1));
  EXPECT_EQ(dr.zOPT_Recibidas_FechaPesentacion_Hasta_dd_mm_yyyy, vb::Fecha::Desde(2026, 5, 31));
  EXPECT_TRUE(dr.zOPT_Recibidas_FechaCuadre_Hasta_dd_mm_yyyy.EsCero());
  EXPECT_EQ(dr.zOPT_Recibidas_FacturaModificada, VxSIIGCol::FacturaModificada::Modificada);
  EXPECT_EQ(VxSIIGCol::Valor(dr.zOPT_Recibidas_EstadoCuadre), 5);
  ASSERT_EQ(util->envios.size(), 2u);
  // Recibidas under IGIC is sent with index 1.
  EXPECT_EQ(util->envios[1].second, 1);
  EXPECT_NE(util->envios[1].first.find("_ConsultaRecibidasIGIC_0_"), std::string::npos);
  EXPECT_TRUE(Errores(util->envios[1].first, false).empty());

  // "Otro" sólo con el país: el registro lleva sólo el código; "No" es NoModificada.
  r.identificador.clear();
  // With no identifier and no type, only the country code is recorded, and IdType stays 0.
  r.tiposIdentificacion.Elegir(-1);
  for (auto& f : r.fechas) f.texto.clear();
  // Index 1 ("No") is sent as NoModificada, and index 0 ("Si") as Modificada.
  r.facturaModificada.Elegir(1);
  Buscar(r);
  EXPECT_EQ(detalle->zOPT_Recibidas_IDFactura_IDEmisorFactura_IdOtro_CodigoPais, "FR");
  EXPECT_EQ(detalle->zOPT_Recibidas_IDFactura_IDEmisorFactura_IdOtro_ID, "");
  EXPECT_EQ(VxSIIGCol::Valor(detalle->zOPT_Recibidas_IDFactura_IDEmisorFactura_IdOtro_IdType), 0);
  EXPECT_EQ(detalle->zOPT_Recibidas_FacturaModificada, VxSIIGCol::FacturaModificada::NoModificada);

  // "NIF" sin NIF ni nombre: ninguna identificación.
  PanelConsulta& e2 = c.emitidas;
  e2.nif.clear();
  e2.nombre = "SOLO NOMBRE";
  for (auto& f : e2.fechas) f.texto.clear();
  ElPrograma().EsEmpresaIVA = true;
  Buscar(e2);
  EXPECT_EQ(detalle->zOPT_Emitidas_Contraparte_NombreRazon, "");
  EXPECT_EQ(detalle->zOPT_Emitidas_Contraparte_NIF, "");
  EXPECT_TRUE(lector->lecturas.empty());  // la Agencia contestó "ERROR": nada que leer
}

TEST_F(ConsultasAgencia, LaRespuestaSeLeeConElPeriodoYElEjercicio) {
  // When the send returns a path, the window keeps it in rutaRespuesta and hands it to the reader.
  // Here the reader also gets period "2T" from index 13 and ejercicio "2024" from index 2.
  util->respuesta = Home().Unir("sii/Respuesta_consulta.xml");
  c.recibidas.periodo.Elegir(13);
  c.recibidas.ejercicio.Elegir(2);
  Buscar(c.recibidas);
  EXPECT_EQ(c.rutaRespuesta, util->respuesta);
  EXPECT_EQ(lector->lecturas,
            std::vector<std::string>{"Leer_xml_Respuesta|" + util->respuesta + "|2T|2024|True"});
}

// Un fallo al escribir la consulta no envía nada (el último mensaje generado puede ser de otra
// orden), y un envío fallido no presenta la respuesta de la búsqueda anterior.
TEST_F(ConsultasAgencia, SinEnvioTrasUnaEscrituraFallidaNiLecturaTrasUnEnvioFallido) {
  // The preset path shows that a failed write neither sends this older message nor replaces it.
  ElPrograma().RutaXmlGenerado = "emitidas_anterior.xml";
  // The file name is built from the titular, so a value with characters other than letters and
  // digits is refused before anything is written. No file appears outside the work folder.
  c.emitidas.nifTitular = "../../x";  // sólo letras y cifras en el nombre del fichero
  ui->EsperarCaja(ui::vbOK, "letras y cifras");
  Buscar(c.emitidas);
  EXPECT_EQ(ui->cajas.back().icono, ui::vbCritical);
  EXPECT_TRUE(util->envios.empty());
  EXPECT_EQ(ElPrograma().RutaXmlGenerado, "emitidas_anterior.xml");
  EXPECT_FALSE(std::filesystem::exists(Home().Unir("x")));
  EXPECT_FALSE(c.esperando);

  // La carpeta de trabajo es un fichero: la librería no escribe.
  c.emitidas.nifTitular = "B12345674";
  // A plain file takes the place of the work folder, so the library cannot write there. A message
  // box appears and nothing is sent.
  prueba::EscribirFichero(Home().Unir("bloqueo"), "x");
  VxSIIGCol::Estado().RutaSii = Home().Unir("bloqueo") + "/";
  ui->EsperarCaja(ui::vbOK);
  Buscar(c.emitidas);
  EXPECT_TRUE(util->envios.empty());
  VxSIIGCol::Estado().RutaSii = Home().Unir("sii") + "/";

  // Una búsqueda con respuesta y otra cuyo envío falla: la segunda no lee nada.
  util->respuesta = Home().Unir("sii/Respuesta_primera.xml");
  Buscar(c.emitidas);
  ASSERT_EQ(lector->lecturas.size(), 1u);
  // With the shared util gone, the send asks the creation callback for SiiUtil, which raises 429.
  // That error is shown with its number, two line breaks and the text, and with no title.
  envio::ElEstadoEnvio().SiiUtilCompartido.reset();  // se crea al enviar y no se puede
  ui->EsperarCaja(ui::vbOK, "429");
  Buscar(c.emitidas);
  EXPECT_EQ(ui->cajas.back().texto, "429\r\n\r\nNo se puede crear VxSIIGCol.SiiUtil");
  EXPECT_EQ(ui->cajas.back().titulo, "");
  // The failed send leaves the previous rutaRespuesta in place and triggers no new reading.
  EXPECT_EQ(c.rutaRespuesta, util->respuesta);
  EXPECT_EQ(lector->lecturas.size(), 1u);
  EXPECT_FALSE(c.esperando);
}

// La orden de la ventana principal abre una sola ventana; cerrarla la descarga y abrirla la
// carga otra vez.
TEST_F(ConsultasAgencia, UnaSolaVentanaPorEjecucion) {
  int mostradas = 0;
  // The show callback runs on every call to AbrirConsultas, so it counts two here even though only
  // one window exists.
  AlMostrarConsultas([&](Consultas&) { ++mostradas; });
  Consultas& a = AbrirConsultas();
  a.emitidas.nombre = "ESCRITO";
  Consultas& b = AbrirConsultas();
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(b.emitidas.nombre, "ESCRITO");
  EXPECT_EQ(mostradas, 2);
  // Closing unloads the window, so the next AbrirConsultas loads a new one with empty boxes.
  CerrarConsultas();
  EXPECT_EQ(ConsultasAbierta(), nullptr);
  EXPECT_EQ(AbrirConsultas().emitidas.nombre, "");
  CerrarConsultas();
  // The show callback is cleared so later tests do not count their windows here.
  AlMostrarConsultas({});
}

}  // namespace
