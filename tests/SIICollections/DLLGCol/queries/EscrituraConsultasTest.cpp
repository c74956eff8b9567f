// Escritura de consultas: cada tipo en IVA y en IGIC contra ConsultaLR.xsd, un fichero de referencia
// byte a byte, nombre y carpeta del fichero, la clave de paginación y los errores de escritura.
#include <gtest/gtest.h>

#include "DLLGCol/EstadoLibreria.h"
#include "DLLGCol/transport/Endpoints.h"
#include "DLLGCol/transport/SiiConsultas.h"
#include "ValidadorEsquemas.h"
#include "files/Rutas.h"
#include "support/Entorno.h"
#include "vb/VbError.h"
#include "xml/LectorXml.h"

namespace {

using namespace VxSIIGCol;

class Consultas : public prueba::PruebaConEntorno {
protected:
  void SetUp() override {
    PruebaConEntorno::SetUp();
    ReiniciarEstado();
    Estado().VersionEsquema = "1.1";
    Estado().FicheroVersion = FicheroVersionSii(1);
    Estado().RutaSii = Home().Unir("sii") + "/";
    reloj->Poner(vb::Fecha::Desde(2024, 3, 5, 9, 7, 3));
    c = std::make_shared<SiiConsultas>();
    c->Emisor()->SiiNIF = " B12345674 ";
    c->Emisor()->SiiNombreRazon = "CAÑAS & BARRO_S.L.";
  }
  void TearDown() override {
    ReiniciarEstado();
    PruebaConEntorno::TearDown();
  }
  std::shared_ptr<DetalleConsultas> Nuevo(const std::string& ejercicio = "2024", const std::string& periodo = "03") {
    auto d = std::make_shared<DetalleConsultas>();
    d->Ejercicio = ejercicio;
    d->Periodo = periodo;
    c->AñadirDetalle(vb::Variant(d));
    return d;
  }
  DetalleConsultas& Detalle0() { return c->Detalle<DetalleConsultas>(1); }
  std::shared_ptr<SiiConsultas> c;
};

// Valor válido para el esquema según el nombre de la propiedad.
void Poner(std::string& v, std::string_view nombre, bool extranjero) {
  if (nombre.find("CodigoPais") != std::string_view::npos)
    v = extranjero ? "FR" : "";
  else if (nombre.ends_with("_ID"))
    v = extranjero ? "FR12345678901" : "";
  else if (nombre.find("NombreRazon") != std::string_view::npos)
    v = "PROVEEDOR <UNO> & CIA";
  else if (nombre.find("NumSerie") != std::string_view::npos)
    v = "F-2024/001";
  else if (nombre.find("IdentificacionBien") != std::string_view::npos)
    v = "BIEN-1";
  else
    v = "A58818501";
}
void Poner(vb::Fecha& v, std::string_view, bool) { v = vb::Fecha::Desde(2024, 1, 7); }
void Poner(int16_t& v, std::string_view, bool) { v = 3; }
void Poner(TIdentificacion& v, std::string_view, bool) { v = static_cast<TIdentificacion>(3); }
void Poner(FacturaModificada& v, std::string_view, bool) { v = FacturaModificada::Modificada; }
void Poner(EstadoCuadre& v, std::string_view, bool) { v = EstadoCuadre::Contrastada; }
void Poner(ClaveOperacionSeguros& v, std::string_view, bool) { v = static_cast<ClaveOperacionSeguros>(1); }

void Lleno(DetalleConsultas& d, bool extranjero) {
#define PONER(tipo, nombre) Poner(d.nombre, #nombre, extranjero);
  VXSII_CAMPOS_DetalleConsultas(PONER)
#undef PONER
  d.Ejercicio = "2024";
  d.Periodo = "03";
}

// Todos los tipos que tienen constructor, con un registro lleno de datos extranjeros, otro con
// NIF y otro con sólo el periodo, validan contra el esquema de su régimen.
TEST_F(Consultas, CadaTipoValidaContraElEsquema) {
  agencia::ValidadorEsquemas validador(VXSII_SCHEMAS_DIR);
  for (int tipo = 0; tipo <= 13; ++tipo)
    for (bool iva : {true, false})
      for (int variante = 0; variante < 3; ++variante) {
        Estado().VersionEsquema = iva ? "1.1" : "1.0";
        c = std::make_shared<SiiConsultas>();
        c->Emisor()->SiiNIF = "B12345674";
        c->Emisor()->SiiNombreRazon = "EMPRESA";
        // Sin datos, los tipos que piden una factura concreta no tienen mensaje válido posible.
        if (variante == 2 && (tipo == 2 || tipo == 4 || tipo == 9)) continue;
        if (variante < 2)
          Lleno(*Nuevo(), variante == 0);
        else
          Nuevo();
        const std::string texto = c->TextoConsulta(tipo, iva);
        if (!iva && (tipo == 5 || tipo == 8)) {
          EXPECT_EQ(texto, "") << tipo;
          continue;
        }
        const auto errores = validador.ValidarTexto(iva ? agencia::Regimen::Aeat : agencia::Regimen::Atc,
                                                    agencia::Esquema::ConsultaLR, texto);
        EXPECT_TRUE(errores.empty()) << "tipo " << tipo << (iva ? " IVA" : " IGIC") << " variante " << variante
                                     << ": " << errores.front() << "\n" << texto;
      }
}

// El fichero de referencia: marca de orden, CR LF, nombre limpio; de los filtros del registro sólo
// va el periodo.
TEST_F(Consultas, FicheroDeReferenciaDeEmitidasIva) {
  Lleno(*Nuevo(), false);
  Detalle0().zOPT_Emitidas_ClavePaginacion_NumSerieFacturaEmisor = "";
  const std::string ruta = c->ToXML("", 0, 1).ComoTexto();
  EXPECT_EQ(ruta, Estado().RutaSii + "Conciliacion/2024/03/B12345674_ConsultaEmitidasIVA_0_050324090703.xml");
  const std::string ns = "https://www2.agenciatributaria.gob.es/static_files/common/internet/dep/aplicaciones/es/aeat/ssii/fact/ws/";
  const std::string esperado =
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
      "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"\r\n"
      "  xmlns:con=\"" + ns + "ConsultaLR.xsd\"\r\n"
      "  xmlns:sum=\"" + ns + "SuministroInformacion.xsd\">\r\n"
      "<soapenv:Header/>\r\n"
      "<soapenv:Body>\r\n"
      "  <con:ConsultaLRFacturasEmitidas>\r\n"
      "    <sum:Cabecera>\r\n"
      "      <sum:IDVersionSii>1.1</sum:IDVersionSii>\r\n"
      "      <sum:Titular>\r\n"
      "        <sum:NombreRazon>CANAS + BARRO-S.L.</sum:NombreRazon>\r\n"
      "        <sum:NIF>B12345674</sum:NIF>\r\n"
      "      </sum:Titular>\r\n"
      "    </sum:Cabecera>\r\n"
      "    <con:FiltroConsulta>\r\n"
      "      <sum:PeriodoLiquidacion>\r\n"
      "        <sum:Ejercicio>2024</sum:Ejercicio>\r\n"
      "        <sum:Periodo>03</sum:Periodo>\r\n"
      "      </sum:PeriodoLiquidacion>\r\n"
      "    </con:FiltroConsulta>\r\n"
      "  </con:ConsultaLRFacturasEmitidas>\r\n"
      "</soapenv:Body>\r\n"
      "</soapenv:Envelope>\r\n";
  EXPECT_EQ(prueba::LeerFichero(ruta), esperado);
}

// Nombre y carpeta del fichero por tipo y régimen; la carpeta de las fechas sin cero delante.
TEST_F(Consultas, NombreYCarpetaDelFichero) {
  struct Caso {
    int tipo;
    int regimen;
    int comunicacion;
    const char* ejercicio;
    const char* esperado;
  } casos[] = {
      {1, 0, 0, "2024", "Conciliacion/2024/03/B12345674_ConsultaRecibidasIGIC_0_050324090703.xml"},
      {1, 3, 1, "2024", "Conciliacion/2024/03/B12345674_ConsultaRecibidasIVA_1_050324090703.xml"},
      {3, 2, 0, "2024", "Conciliacion/2024/0A/B12345674_ConsultaBienesInversionIGIC_0_050324090703.xml"},
      {4, 1, 0, "2024", "Conciliacion/2024/1/B12345674_ConsultaCobrosCriterioCajaIVA_0_050324090703.xml"},
      {10, 1, 0, "202400", "Conciliacion/202400/03/B12345674_ConsultaFacturasInformadasClienteIVA_0_050324090703.xml"},
      {11, 2, 0, "202400", "Conciliacion/2024/03/B12345674_ConsultaFacturasInformadasProveedorIGIC_0_050324090703.xml"},
  };
  for (const auto& k : casos) {
    c = std::make_shared<SiiConsultas>();
    c->Emisor()->SiiNIF = "B12345674";
    c->Emisor()->SiiTipoComunicacion = static_cast<TComunicacion>(k.comunicacion);
    auto d = Nuevo(k.ejercicio, "03");
    d->CobrosCriterioCaja_IDFactura_FechaExpedicion_dd_mm_yyyy = vb::Fecha::Desde(2024, 1, 7);
    EXPECT_EQ(c->ToXML("", k.tipo, k.regimen).ComoTexto(), Estado().RutaSii + k.esperado) << k.tipo;
  }
  // El ejercicio largo se corta a cuatro en el mensaje y no en la carpeta (tipo 10).
  EXPECT_NE(c->TextoConsulta(11, true).find("<sum:EjercicioImputacion>2024<"), std::string::npos);
}

// La petición de página siguiente lleva la clave: sin ella la Agencia volvería a dar la primera.
TEST_F(Consultas, LaClaveDePaginacionVaEnElMensaje) {
  auto d = Nuevo();
  d->zOPT_Emitidas_ClavePaginacion_IDEmisorFactura_NIF = "B12345674";
  d->zOPT_Emitidas_ClavePaginacion_NumSerieFacturaEmisor = "F-9999";
  d->zOPT_Emitidas_ClavePaginacion_FechaExpedicionFacturaEmisor_dd_mm_yyyy = vb::Fecha::Desde(2024, 3, 31);
  const std::string t = c->TextoConsulta(0, true);
  EXPECT_NE(t.find("<con:ClavePaginacion>\r\n"), std::string::npos) << t;
  EXPECT_NE(t.find("<sum:NumSerieFacturaEmisor>F-9999</sum:NumSerieFacturaEmisor>"), std::string::npos);
  EXPECT_NE(t.find("<sum:FechaExpedicionFacturaEmisor>31-03-2024</sum:FechaExpedicionFacturaEmisor>"),
            std::string::npos);
  auto r = std::make_shared<SiiConsultas>();
  auto e = std::make_shared<DetalleConsultas>();
  e->zOPT_Recibidas_ClavePaginacion_IDEmisorFactura_NombreRazon = "PROVEEDOR";
  e->zOPT_Recibidas_ClavePaginacion_IDEmisorFactura_NIF = "A58818501";
  e->zOPT_Recibidas_ClavePaginacion_NumSerieFacturaEmisor = "R-1";
  r->AñadirDetalle(vb::Variant(e));
  EXPECT_NE(r->TextoConsulta(1, false).find("<sum:NombreRazon>PROVEEDOR</sum:NombreRazon>"), std::string::npos);
}

TEST_F(Consultas, LimpiarTexto) {
  struct Caso {
    const char* entrada;
    const char* salida;
  } casos[] = {
      {"Muñoz & Cía_S.L.@x", "Munoz + Cia-S.L.(at)x"},
      {"FRANÇOIS", "FRAN OIS"},
      {"  a<b  ", "a b"},
      {"1.000€", "1.000E"},
      {"", ""},
  };
  for (const auto& k : casos) EXPECT_EQ(SiiConsultas::LimpiarTexto(k.entrada), k.salida) << k.entrada;
}

// Errores de escritura: un fichero que ya existe no se pisa; un tipo sin constructor no escribe.
TEST_F(Consultas, ErroresDeEscritura) {
  Nuevo();
  const std::string ruta = c->ToXML("", 0, 1).ComoTexto();
  const std::string antes = prueba::LeerFichero(ruta);
  // Otra consulta en el mismo segundo toma el nombre siguiente: ni pisa la primera ni falla (antes,
  // error 58 y ninguna consulta).
  const std::string base = ruta.substr(0, ruta.size() - 4);
  EXPECT_EQ(c->ToXML("", 0, 1).ComoTexto(), base + "_2.xml");
  EXPECT_EQ(c->ToXML("", 0, 1).ComoTexto(), base + "_3.xml");
  EXPECT_EQ(prueba::LeerFichero(ruta), antes);
  EXPECT_EQ(prueba::LeerFichero(base + "_2.xml"), antes);
  // Una ruta dada que ya existe no se pisa.
  EXPECT_THROW(c->ToXML(ruta, 0, 1), vb::VbError);
  EXPECT_EQ(prueba::LeerFichero(ruta), antes);
  EXPECT_THROW(c->ToXML("", 5, 2), vb::VbError);
  EXPECT_THROW(c->ToXML("", 14, 1), vb::VbError);
  const std::string dada = Home().Unir("sin_xml.xml");
  EXPECT_EQ(c->ToXML(dada, 8, 2).ComoTexto(), dada);
  EXPECT_EQ(prueba::LeerFichero(dada), "\xEF\xBB\xBF");
  // Un periodo con separadores no saca el fichero de su carpeta.
  auto malo = std::make_shared<SiiConsultas>();
  auto d = std::make_shared<DetalleConsultas>();
  d->Ejercicio = "2024";
  d->Periodo = "../../x";
  malo->AñadirDetalle(vb::Variant(d));
  EXPECT_THROW(malo->ToXML("", 0, 1), vb::VbError);
  // El NIF del titular, que puede venir tecleado, sólo admite letras y cifras en el nombre: nada
  // sale de la carpeta y no queda fichero.
  for (const char* nif : {"../../x", "..", "B1/2", "B1\\2", "B1 2", "B1.2", "Ñ1234567"}) {
    auto t = std::make_shared<SiiConsultas>();
    t->Emisor()->SiiNIF = nif;
    t->AñadirDetalle(vb::Variant(d));
    d->Periodo = "03";
    try {
      t->ToXML("", 1, 1);
      ADD_FAILURE() << nif;
    } catch (const vb::VbError& e) {
      EXPECT_EQ(e.Numero(), vb::errNombreFichero) << nif;
    }
  }
  EXPECT_FALSE(rutas::Existe(Home().Unir("x")));
  EXPECT_FALSE(rutas::Existe(Estado().RutaSii + "Conciliacion/2024/03/B1"));
  auto bueno = std::make_shared<SiiConsultas>();
  bueno->Emisor()->SiiNIF = " b1234567z ";
  bueno->AñadirDetalle(vb::Variant(d));
  EXPECT_NE(bueno->ToXML("", 1, 1).ComoTexto().find("/03/b1234567z_ConsultaRecibidasIVA_0_"), std::string::npos);
}

// Los registros se acumulan y todos cuentan para la carpeta, pero el esquema sólo admite un
// filtro: va el del último registro.
TEST_F(Consultas, ConVariosRegistrosVaElFiltroDelUltimo) {
  Nuevo("2023", "01");
  Nuevo("2024", "02");
  const std::string t = c->TextoConsulta(0, true);
  size_t n = 0;
  for (size_t p = t.find("<con:FiltroConsulta>"); p != std::string::npos; p = t.find("<con:FiltroConsulta>", p + 1)) ++n;
  EXPECT_EQ(n, 1u);
  EXPECT_NE(t.find("<sum:Periodo>02</sum:Periodo>"), std::string::npos);
  EXPECT_EQ(c->EjercicioFichero, "2024");
  EXPECT_EQ(c->PeriodoFichero, "02");
  Nuevo("2025", "");
  c->TextoConsulta(0, true);
  EXPECT_EQ(c->EjercicioFichero, "2025");
  EXPECT_EQ(c->PeriodoFichero, "02");
}

// La versión del esquema es la del régimen de cada consulta: una de IGIC tras una de IVA en el
// mismo proceso no lleva la de IVA.
TEST_F(Consultas, LaVersionDelEsquemaEsLaDelRegimenDeCadaConsulta) {
  // Copias guardadas de las dos versiones; sin servicio de actualizaciones se leen de ellas.
  prueba::EscribirFichero(Home().Unir("work/" + FicheroVersionSii(1)), "1.1");
  prueba::EscribirFichero(Home().Unir("work/" + FicheroVersionSii(2)), "1.0");
  Estado().VersionEsquema.clear();
  Estado().FicheroVersion.clear();
  Nuevo();
  const std::string iva = prueba::LeerFichero(c->ToXML(Home().Unir("iva.xml"), 0, 1).ComoTexto());
  const std::string igic = prueba::LeerFichero(c->ToXML(Home().Unir("igic.xml"), 0, 2).ComoTexto());
  EXPECT_NE(iva.find("<sum:IDVersionSii>1.1</sum:IDVersionSii>"), std::string::npos) << iva;
  EXPECT_NE(igic.find("<sum:IDVersionSii>1.0</sum:IDVersionSii>"), std::string::npos) << igic;
}

}  // namespace
