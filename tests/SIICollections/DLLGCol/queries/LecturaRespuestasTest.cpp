// Lectura de respuestas y su informe: avance, texto de tres partes de la conciliación, listado,
// las dos formas de prefijos, respuestas sin registros y registros ilegibles.
#include <gtest/gtest.h>

#include "DLLGCol/EstadoLibreria.h"
#include "DLLGCol/queries/AnalizadoresRespuesta.h"
#include "DLLGCol/transport/DetalleConciliacion.h"
#include "DLLGCol/transport/SiiConsultas.h"
#include "RespuestasPrueba.h"
#include "log/LogApi.h"
#include "support/Entorno.h"
#include "vb/Texto.h"

namespace {

using namespace VxSIIGCol;
using respuestas::Registro;

const char* const kEspaciosAeat = " xmlns:siiLRRC=\"urn:r\" xmlns:sii=\"urn:s\"";
// Un registro suelto como documento: las declaraciones en su primera etiqueta.
std::string ConEspacios(std::string registro, const char* declaraciones) {
  registro.insert(registro.find('>'), declaraciones);
  return registro;
}

class Lectura : public prueba::PruebaConEntorno {
protected:
  void SetUp() override {
    PruebaConEntorno::SetUp();
    ReiniciarEstado();
    c = std::make_shared<SiiConsultas>();
    sus = c->Progress.Conectar([this](vb::Argumentos& a) { avance.push_back(a[0].ComoLargo()); });
  }
  void TearDown() override {
    sus.Cancelar();
    ReiniciarEstado();
    PruebaConEntorno::TearDown();
  }
  std::string Fichero(const std::string& texto) {
    const std::string ruta = Home().Unir("respuesta" + std::to_string(++ficheros) + ".xml");
    prueba::EscribirFichero(ruta, texto);
    return ruta;
  }
  // Una factura local con una línea, bajo la clave dada.
  static std::shared_ptr<DetalleConciliacion> Local(const std::string& clave, const std::string& numero, double base,
                                                    double cuota, const std::string& periodo,
                                                    const std::string& porcentaje = "21") {
    auto d = std::make_shared<DetalleConciliacion>();
    d->FACTURANo = numero;
    d->FACTURAEXTEND = numero;
    d->NOMBRE = "CLIENTE " + numero;
    d->Nif = "A58818501";
    d->ASIENTODOCCONTABLE = "77";
    d->IDSII = "ID" + numero;
    d->FechaContable = vb::Fecha::Desde(2024, 3, 16);
    d->PRESENTACION = periodo;
    auto l = std::make_shared<DetalleConciliacionIVA>();
    l->Base = base;
    l->CUOTAIVAIGIC = cuota;
    l->PORCIVAIGIC = porcentaje;
    d->DetallesConcIVA->Add(vb::Variant(l));
    d->AñadirDetalle(d, clave);
    return d;
  }
  static std::vector<std::string> Partes(const std::string& texto) { return vb::Split(texto, "|"); }

  std::shared_ptr<SiiConsultas> c;
  vb::Suscripcion sus;
  std::vector<int32_t> avance;
  int ficheros = 0;
};

// Tres registros (uno coincide, otro con la base distinta, otro anulado) frente al libro local:
// el avance exacto y el texto de las tres partes.
TEST_F(Lectura, ConciliacionDeTresRegistros) {
  Local("F-1", "F-1", 100, 21, "");
  Local("F-2", "F-2", 90, 21, "3");
  Local("F-9", "F-9", 10, 2.1, "03");
  Registro uno;
  Registro dos;
  dos.numSerie = "F-2";
  Registro anulada;
  anulada.numSerie = "F-3";
  anulada.estado = "Anulada";
  const std::string texto = c->Leer_xml_Respuesta(Fichero(respuestas::RespuestaAeat({uno, dos, anulada})), "03", "2024");
  EXPECT_EQ(avance, (std::vector<int32_t>{33, 67, 100, 33, 67, 100}));
  EXPECT_EQ(texto,
            "16/03/2024\t77\tF-2\tA58818501\tCLIENTE F-2\tBASE NO COINCIDE CON LAS DE HACIENDA \tIDF-2\r\n"
            "16/03/2024\t77\tF-9\tA58818501\tCLIENTE F-9\tNO está en Hacienda pero tiene periodo en el libro de IVA/IGIC\tIDF-9\r\n"
            "|15/03/24\tF-1\tA58818501\tCLIENTE UNO SL\tLA FACTURA ESTÁ EN HACIENDA CON PERIODO 03 PERO EN VELMORIX "
            "ESTA SIN PERIODO DE PRESENTACIÓN\r\n|");
  // Todo consumido: la colección local y los resultados quedan vacíos para la siguiente.
  EXPECT_EQ(ColeccionConciliacion().Count(), 0);
  EXPECT_EQ(c->Resultados->Count(), 0);
}

// Sin clave, el registro se busca por su número entre las facturas locales que quedan: la primera
// con ese número vale si es una factura resumen (con "|"); si no, no se encuentra.
TEST_F(Lectura, FacturaResumenPorSuNumero) {
  Local("5", "5", 100, 21, "03");
  Local("S 5 R9", "5", 90, 21, "02")->FacturasResumen = "R1|R9";
  Local("X 6", "6", 100, 21, "03");
  Registro directa;
  directa.numSerie = "5";
  Registro resumen = directa;  // la clave "5" ya se consumió: va por el número
  Registro sinResumen;
  sinResumen.numSerie = "6";
  const std::string texto =
      c->Leer_xml_Respuesta(Fichero(respuestas::RespuestaAeat({directa, resumen, sinResumen})), "03", "2024");
  EXPECT_EQ(texto,
            "16/03/2024\t77\t5\tA58818501\tCLIENTE 5\tBASE NO COINCIDE CON LAS DE HACIENDA \tID5\r\n"
            "16/03/2024\t77\t5\tA58818501\tCLIENTE 5\tNO está en Hacienda pero tiene periodo en el libro de IVA/IGIC\tID5\r\n"
            "16/03/2024\t77\t6\tA58818501\tCLIENTE 6\tNO está en Hacienda pero tiene periodo en el libro de IVA/IGIC\tID6\r\n"
            "|15/03/24\t5\tA58818501\tCLIENTE UNO SL\tLA FACTURA ESTÁ EN HACIENDA CON PERIODO 03 PERO EN VELMORIX CON 02\r\n"
            "15/03/24\t6\tA58818501\tCLIENTE UNO SL\tNO ENCONTRADA EN EL LIBRO IVA/IGIC DE VELMORIX\r\n|");
}

// El libro forma sus claves recortadas; el número de la Agencia, con un blanco delante (como lo
// presentaba la unión de serie vacía y número), también se recorta: casa con su factura y no sale
// en los dos lados.
TEST_F(Lectura, ElNumeroDeLaAgenciaSeRecortaComoLaClaveDelLibro) {
  Local("FV030/0001", "FV030/0001", 100, 21, "03");
  Registro r;
  r.numSerie = " FV030/0001";
  EXPECT_EQ(c->Leer_xml_Respuesta(Fichero(respuestas::RespuestaAeat({r})), "03", "2024"), "||");
}

// Mensajes de cuota por tipo de factura, y una prueba que no se puede evaluar (un porcentaje que no
// es un número) cuenta como diferencia, nunca como coincidencia.
TEST_F(Lectura, MensajesDeCuota) {
  struct Caso {
    const char* tipoFactura;
    std::string cuotaAgencia;
    double cuotaLocal;
    const char* porcentaje;
    std::string mensaje;  // "" = coincide
  } casos[] = {
      {"F1", "21.00", 10, "21", "LA CUOTA EN HACIENDA 21 NO CON COINCIDE CON LA CUOTA 10 EN VELMORIX"},
      {"F1", "", 21, "21", "LA FACTURA ESTÁ EN HACIENDA COMO EXENTA PERO TIENE TIPO Y CUOTA  EN VELMORIX"},
      {"F2", "", 21, "21", "LA FACTURA SIMPLIFICADA ESTÁ EN HACIENDA COMO EXENTA PERO TIENE TIPO Y CUOTAS  EN VELMORIX"},
      {"R1", "5.00", 21, "21", "CUOTA  NO COINCIDE CON LAS DE HACIENDA "},
      {"F1", "21.00", 0, "0", ""},     // cuota y tipo 0: cualquier cuota vale
      {"F1", "21.00", 0, "21", "LA CUOTA EN HACIENDA 21 NO CON COINCIDE CON LA CUOTA 0 EN VELMORIX"},
      {"F1", "21.00", 0, "xx", "LA CUOTA EN HACIENDA 21 NO CON COINCIDE CON LA CUOTA 0 EN VELMORIX"},
      {"F1", "21.004", 21, "21", ""},
  };
  for (const auto& k : casos) {
    Local("F-1", "F-1", 100, k.cuotaLocal, "03", k.porcentaje);
    Registro r;
    r.tipoFactura = k.tipoFactura;
    r.cuota = k.cuotaAgencia;
    const auto partes = Partes(c->Leer_xml_Respuesta(Fichero(respuestas::RespuestaAeat({r})), "03", "2024"));
    ASSERT_EQ(partes.size(), 3u);
    if (k.mensaje.empty())
      EXPECT_EQ(partes[0], "") << k.tipoFactura << " " << k.porcentaje;
    else
      EXPECT_NE(partes[0].find("\t" + k.mensaje + "\t"), std::string::npos) << partes[0];
  }
}

// Bases: por la suma de las líneas de la Agencia y en valor absoluto; la última línea local decide.
TEST_F(Lectura, ComparacionDeBases) {
  auto d = Local("F-1", "F-1", -121, 21, "03");
  Registro r;
  r.base = "100.00";
  r.extraDesglose = "";
  r.cuota = "21.00";
  // Segunda línea de la Agencia de 21,00 dentro de DesgloseIVA: 100 + 21 = 121.
  std::string texto = respuestas::RespuestaAeat({r});
  const std::string linea = "</sii:DetalleIVA></sii:DesgloseIVA>";
  texto.replace(texto.find(linea), linea.size(),
                "</sii:DetalleIVA><sii:DetalleIVA><sii:TipoImpositivo>0</sii:TipoImpositivo><sii:BaseImponible>21.00"
                "</sii:BaseImponible></sii:DetalleIVA></sii:DesgloseIVA>");
  EXPECT_EQ(Partes(c->Leer_xml_Respuesta(Fichero(texto), "03", "2024"))[0], "");
  // Sin líneas locales: fila de base y fila de cuota (sin línea no hay cuota de Hacienda sumada).
  auto sin = std::make_shared<DetalleConciliacion>();
  sin->FACTURANo = "F-1";
  sin->AñadirDetalle(sin, "F-1");
  const auto partes = Partes(c->Leer_xml_Respuesta(Fichero(respuestas::RespuestaAeat({Registro{}})), "03", "2024"));
  EXPECT_NE(partes[0].find("BASE NO COINCIDE"), std::string::npos);
  EXPECT_NE(partes[0].find("LA FACTURA ESTÁ EN HACIENDA COMO EXENTA"), std::string::npos);
}

// Cuotas: la suma de las cuotas de la Agencia en valor absoluto se compara redondeada (0,10 y
// -0,20 suman 0,30000000000000004, que es la cuota local de 0,30).
TEST_F(Lectura, SumaDeCuotasEnValorAbsoluto) {
  Local("F-1", "F-1", 3, 0.3, "03", "10");
  Registro r;
  r.base = "1.00";
  r.cuota = "0.10";
  std::string texto = respuestas::RespuestaAeat({r});
  const std::string linea = "</sii:DetalleIVA></sii:DesgloseIVA>";
  texto.replace(texto.find(linea), linea.size(),
                "</sii:DetalleIVA><sii:DetalleIVA><sii:TipoImpositivo>10</sii:TipoImpositivo><sii:BaseImponible>2.00"
                "</sii:BaseImponible><sii:CuotaRepercutida>-0.20</sii:CuotaRepercutida></sii:DetalleIVA>"
                "</sii:DesgloseIVA>");
  EXPECT_EQ(Partes(c->Leer_xml_Respuesta(Fichero(texto), "03", "2024"))[0], "");
}

// Un "|" en un valor no parte el texto del resultado; un registro dos veces: la segunda no se encuentra.
TEST_F(Lectura, BarraEnUnValorYRegistroRepetido) {
  Local("F|7", "F|7", 100, 21, "03");
  Registro r;
  r.numSerie = "F|7";
  r.nombre = "A|B";
  Registro otro;
  otro.numSerie = "X|Y";
  const auto partes = Partes(c->Leer_xml_Respuesta(Fichero(respuestas::RespuestaAeat({r, r, otro})), "03", "2024"));
  ASSERT_EQ(partes.size(), 3u);
  EXPECT_EQ(partes[0], "");
  EXPECT_EQ(partes[1],
            "15/03/24\tF¦7\tA58818501\tA¦B\tNO ENCONTRADA EN EL LIBRO IVA/IGIC DE VELMORIX\r\n"
            "15/03/24\tX¦Y\tA58818501\tCLIENTE UNO SL\tNO ENCONTRADA EN EL LIBRO IVA/IGIC DE VELMORIX\r\n");
}

// Con número y NIF: la clave con el NIF, el número solo o el número con "|".
TEST_F(Lectura, ClavesConNif) {
  Local("F-1|A58818501", "F-1", 100, 21, "03");
  Local("F-2", "F-2", 100, 21, "03");
  Local("F-3|", "F-3", 100, 21, "03");
  Registro a, b, k;
  b.numSerie = "F-2";
  k.numSerie = "F-3";
  k.nif = "B00000000";
  const std::string f = Fichero(respuestas::RespuestaAeat({a, b, k}, false));
  EXPECT_EQ(c->Leer_xml_Respuesta_maximo_facturas(f, "03", "2024", "B12345674", "EMPRESA", "1", false, true), "||");
}

// Una falta SOAP se lee sin error y sin registros: cada factura local con periodo falta en Hacienda.
TEST_F(Lectura, FaltaSoapYFicherosQueNoSeLeen) {
  Local("F-1", "F-1", 100, 21, "03");
  Local("F-2", "F-2", 100, 21, "");
  const auto partes = Partes(c->Leer_xml_Respuesta(Fichero(respuestas::kFaltaSoap), "03", "2024"));
  ASSERT_EQ(partes.size(), 3u);
  EXPECT_EQ(vb::Split(partes[0], "\r\n").size(), 2u);  // una fila y el final
  EXPECT_EQ(partes[1], "");
  EXPECT_TRUE(avance.empty());
  // "ERROR" (en cualquier caja) no carga nada; un fichero mal formado avisa con línea y texto.
  EXPECT_EQ(c->Leer_xml_Respuesta("Error", "03", "2024"), "");
  ui->EsperarCaja(ui::vbOK, "<b></a>");
  EXPECT_EQ(c->Leer_xml_Respuesta(Fichero("<a>\n<b></a>"), "03", "2024"), "");
  ui->EsperarCaja(ui::vbOK);
  EXPECT_EQ(c->Leer_xml_Respuesta(Home().Unir("no_existe.xml"), "03", "2024"), "");
}

// Las dos formas de prefijos, escritas a mano, dan los mismos valores.
TEST_F(Lectura, LasDosFormasDePrefijos) {
  Registro r;
  r.timestamp = "15-01-2018 10:20:30";
  xml::DocumentoXml aeat = xml::DocumentoXml::LeerTexto(ConEspacios(respuestas::RegistroAeat(r), kEspaciosAeat));
  ASSERT_TRUE(aeat.Valido()) << aeat.Error().razon;
  auto a = Varios_LeerRegistroAeat(aeat.Raiz());
  EXPECT_TRUE(Estado().RespuestaAEAT);
  xml::DocumentoXml atc = xml::DocumentoXml::LeerTexto(ConEspacios(respuestas::RegistroAtc(r), " xmlns:ns5=\"urn:r\""));
  ASSERT_TRUE(atc.Valido()) << atc.Error().razon;
  auto b = Varios_LeerRegistroEmitidaAtc(atc.Raiz());
  EXPECT_FALSE(Estado().RespuestaAEAT);
  for (const auto& x : {a, b}) {
    ASSERT_TRUE(x);
    EXPECT_EQ(x->NumSerieFacturaEmisor, "F-1");
    EXPECT_EQ(x->TipoFactura, "F1");
    EXPECT_EQ(x->ImporteTotal, "121");
    EXPECT_EQ(x->Nif, "A58818501");
    EXPECT_EQ(x->NombreRazon, "CLIENTE UNO SL");
    EXPECT_EQ(x->BaseImponible1, "100.00");
    EXPECT_EQ(x->CuotaRepercutida1, "21.00");
    EXPECT_EQ(x->TipoImpositivo1, "21");
    EXPECT_EQ(x->CSV, "CSVF-1");
    EXPECT_EQ(x->EstadoRegistro, "Correcta");
    EXPECT_EQ(x->TimestampPresentacion, vb::Fecha::Desde(2018, 1, 15));
  }
  EXPECT_EQ(a->FechaExpedicionFacturaEmisor, "15/03/24");
  EXPECT_EQ(b->FechaExpedicionFacturaEmisor, "15-03-24");
  EXPECT_EQ(a->NombreRazonContraparte, "CLIENTE UNO SL");
  EXPECT_EQ(a->TipoNoExenta, "S1");
}

// Exentas y no sujetas se colocan tras la primera base sujeta a cero.
TEST_F(Lectura, ColocacionDeExentasYNoSujetas) {
  auto leer = [](const Registro& r) {
    xml::DocumentoXml d = xml::DocumentoXml::LeerTexto(ConEspacios(respuestas::RegistroAeat(r), kEspaciosAeat));
    return Varios_LeerRegistroAeat(d.Raiz());
  };
  Registro exentas;
  exentas.extraDesglose =
      "<sii:Sujeta><sii:Exenta><sii:DetalleExenta><sii:CausaExencion>E1</sii:CausaExencion><sii:BaseImponible>50.00"
      "</sii:BaseImponible></sii:DetalleExenta><sii:DetalleExenta><sii:CausaExencion>E2</sii:CausaExencion>"
      "<sii:BaseImponible>30.00</sii:BaseImponible></sii:DetalleExenta></sii:Exenta></sii:Sujeta>";
  auto a = leer(exentas);
  EXPECT_EQ(a->BaseImponible1, "100.00");
  EXPECT_EQ(a->BaseImponibleExencion1, "");
  EXPECT_EQ(a->BaseImponibleExencion2, "50.00");
  EXPECT_EQ(a->BaseImponibleExencion3, "30.00");
  EXPECT_EQ(a->CausaExencion, "E1");
  Registro noSujeta;
  noSujeta.base = "0.00";
  noSujeta.extraDesglose =
      "<sii:NoSujeta><sii:ImportePorArticulos7_14_Otros>100.00</sii:ImportePorArticulos7_14_Otros>"
      "<sii:ImporteTAIReglasLocalizacion>40.00</sii:ImporteTAIReglasLocalizacion></sii:NoSujeta>";
  auto b = leer(noSujeta);
  EXPECT_EQ(b->BaseImponibleExencion1, "100.00");
  EXPECT_EQ(b->BaseImponibleExencion2, "40.00");
  Registro anulada;
  anulada.estado = "AnUlAdA";
  EXPECT_EQ(leer(anulada), nullptr);
}

// Un valor ilegible cuesta sólo su registro: se informa, los demás se concilian y nada de su
// desglose pasa al registro siguiente.
TEST_F(Lectura, UnRegistroIlegibleNoSeLlevaLaRespuesta) {
  Local("F-1", "F-1", 100, 21, "03");
  Local("F-3", "F-3", 0, 0, "03", "0");
  Registro uno;
  Registro malo;
  malo.numSerie = "F-2";
  malo.extraDesglose = "<sii:Sujeta><sii:Exenta>";  // once detalles: no caben en las ranuras
  for (int i = 0; i < 11; ++i) malo.extraDesglose += "<sii:DetalleExenta><sii:BaseImponible>1</sii:BaseImponible></sii:DetalleExenta>";
  malo.extraDesglose += "</sii:Exenta></sii:Sujeta>";
  Registro fecha;
  fecha.numSerie = "F-4";
  fecha.fecha = "31-02-2024";
  // Sin desglose propio: lo que quedara del registro fallido daría una base de 100.
  Registro tres;
  tres.numSerie = "F-3";
  std::string texto = respuestas::RespuestaAeat({uno, malo, fecha, tres});
  const std::string desglose = texto.substr(texto.rfind("<sii:DesgloseFactura>"),
                                            texto.rfind("</sii:DesgloseFactura>") - texto.rfind("<sii:DesgloseFactura>"));
  texto.replace(texto.rfind(desglose), desglose.size(), "<sii:DesgloseFactura>");
  const auto partes = Partes(c->Leer_xml_Respuesta(Fichero(texto), "03", "2024"));
  ASSERT_EQ(partes.size(), 3u);
  EXPECT_EQ(partes[0], "");  // F-1 y F-3 coinciden
  const auto filas = vb::Split(partes[1], "\r\n");
  ASSERT_EQ(filas.size(), 3u);
  EXPECT_EQ(filas[0].rfind("15/03/24\tF-2\tA58818501\tCLIENTE UNO SL\tREGISTRO ILEGIBLE EN LA RESPUESTA DE HACIENDA: ", 0), 0u)
      << filas[0];
  EXPECT_NE(filas[1].find("\tF-4\t"), std::string::npos);
  EXPECT_NE(filas[1].find("REGISTRO ILEGIBLE"), std::string::npos);
  EXPECT_NE(prueba::LeerFichero(logapi::RutaRegistro()).find("sii.query.record.unreadable"), std::string::npos);
}

// El listado: una fila por línea, la fila vacía y los totales, por el puerto de listados.
TEST_F(Lectura, ListadoDeLaRespuesta) {
  Registro uno;
  uno.extraDesglose = "<sii:Sujeta><sii:Exenta><sii:DetalleExenta><sii:BaseImponible>50.50</sii:BaseImponible>"
                      "</sii:DetalleExenta></sii:Exenta></sii:Sujeta>";
  Registro anulada;
  anulada.estado = "Anulada";
  reloj->Poner(vb::Fecha::Desde(2024, 4, 2, 12, 0, 0));
  EXPECT_EQ(c->Leer_xml_Respuesta(Fichero(respuestas::RespuestaAeat({uno, anulada})), "03", "2024", true), "");
  ASSERT_EQ(ui->listados.size(), 1u);
  const auto& l = ui->listados[0];
  EXPECT_EQ(l.titulo, "Consulta Periodo: 03 Ejercicio: 2024");
  EXPECT_EQ(l.fecha, "02/04/2024");
  EXPECT_EQ(l.cabeceras.size(), 11u);
  using F = std::vector<std::string>;
  ASSERT_EQ(l.filas.size(), 4u);
  // Las filas como las muestra el listado (importes con dos decimales, fechas completas).
  EXPECT_EQ(l.filas[0], (F{"A58818501", "CLIENTE UNO SL", "15/03/2024", "F-1", "100,00", "21,00", "21,00", "", "121,00",
                           "20/03/2024", "Correcta"}));
  EXPECT_EQ(l.filas[1], (F{"A58818501", "CLIENTE UNO SL", "15/03/2024", "F-1", "50,50", " ", "0,00", "", "121,00",
                           "20/03/2024", "Correcta"}));
  // El total de la factura cuenta una vez aunque salga en sus dos filas (antes sumaba 242,00).
  EXPECT_EQ(l.filas[3], (F{"Totales ", "1 Registros", "", "", "150,50", "", "21,00", "0,00", "121,00", "", ""}));
  // En la forma de IGIC, diez columnas.
  c->Leer_xml_Respuesta(Fichero(respuestas::RespuestaAtc({uno})), "03", "2024", true);
  ASSERT_EQ(ui->listados.size(), 2u);
  EXPECT_EQ(ui->listados[1].cabeceras.size(), 10u);
  EXPECT_EQ(ui->listados[1].filas.back().size(), 10u);
}

}  // namespace
