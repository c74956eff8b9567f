// Almacén de la respuesta de cobros en metálico: una tabla de respuestas (envío fallido, faltas del
// servidor, página ajena, aceptado, rechazado, aceptado con errores, duplicado, baja aceptada o
// rechazada) con lo que cada una deja en los registros de control, en las cajas y en la colección.
#include "otherbooks/RespuestaCobrosMetalico.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "CobrosMetalicoPrueba.h"
#include "common/CrearObjeto.h"
#include "otherbooks/CobroMetalico.h"
#include "submission/RespuestaEnMemoria.h"

namespace {

using namespace cobrosmetalico;

struct LineaAgencia {
  std::string id;
  bool otro = false;  // identificador en IDOtro en lugar de NIF
  std::string estado = "Correcto", codigo = {}, descripcion = {};
};

// Respuesta como la escribe cada agencia: AEAT con siiR:/sii:, ATC con ns4: y la contraparte sin prefijo.
std::string Respuesta(bool iva, const std::string& csv, const std::vector<LineaAgencia>& lineas) {
  const std::string r = iva ? "siiR:" : "ns4:";
  const std::string s = iva ? "sii:" : "";
  std::string t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><env:Envelope "
                  "xmlns:env=\"http://schemas.xmlsoap.org/soap/envelope/\"><env:Body><" + r +
                  "RespuestaLRCobrosMetalico xmlns:" + r.substr(0, r.size() - 1) + "=\"urn:respuesta\"" +
                  (iva ? " xmlns:sii=\"urn:informacion\"" : " xmlns=\"urn:informacion\"") + ">";
  if (!csv.empty()) t += "<" + r + "CSV>" + csv + "</" + r + "CSV>";
  t += "<" + r + "EstadoEnvio>Correcto</" + r + "EstadoEnvio>";
  for (const auto& l : lineas) {
    t += "<" + r + "RespuestaLinea><" + r + "Contraparte><" + s + "NombreRazon>NOMBRE AGENCIA</" + s + "NombreRazon>";
    if (l.otro)
      t += "<" + s + "IDOtro><" + s + "CodigoPais>FR</" + s + "CodigoPais><" + s + "IDType>04</" + s + "IDType><" + s +
           "ID>" + l.id + "</" + s + "ID></" + s + "IDOtro>";
    else t += "<" + s + "NIF>" + l.id + "</" + s + "NIF>";
    t += "</" + r + "Contraparte><" + r + "EstadoRegistro>" + l.estado + "</" + r + "EstadoRegistro>";
    if (!l.codigo.empty())
      t += "<" + r + "CodigoErrorRegistro>" + l.codigo + "</" + r + "CodigoErrorRegistro><" + r +
           "DescripcionErrorRegistro>" + l.descripcion + "</" + r + "DescripcionErrorRegistro>";
    t += "</" + r + "RespuestaLinea>";
  }
  return t + "</" + r + "RespuestaLRCobrosMetalico></env:Body></env:Envelope>";
}

std::string Falta(const std::string& texto) {
  return "<env:Envelope xmlns:env=\"http://schemas.xmlsoap.org/soap/envelope/\"><env:Body><env:Fault>"
         "<faultcode>env:Server</faultcode><faultstring>" + texto + "</faultstring></env:Fault></env:Body></env:Envelope>";
}

class RespuestaCobrosMetalicoTest : public prueba::PruebaCobrosMetalico {
protected:
  void SetUp() override {
    PruebaCobrosMetalico::SetUp();
    Cobro("43000001", "B12345674", 6500.5);
    auto otro = Cobro("43000002", "", 7000);
    otro->OM06ContraparteIDOtroCodigoPais = "FR";
    otro->OM07ContraparteIDOtroIDType = "04";
    otro->OM08ContraparteIDOtroID = "FR123";
    otro->OM12IncidenciaRegistro = "43000002\tCLIENTE 43000002\tAVISO\r\n";
  }
  // Escribe la respuesta y la guarda como la entrega el envío; "enMemoria": la que ninguna carpeta
  // admitió, que el envío entrega sin fichero.
  envio::ResultadoRespuesta Grabar(const std::string& texto, bool baja = false, bool enMemoria = false) {
    if (enMemoria) {
      const envio::RespuestaEnMemoria respuesta(Home().Unir("sii/B12345674_CobrosMetalico.xml"), texto);
      return GrabarRespuestaHaciendaCobrosMetalicoXML(respuesta.Ruta(), baja);
    }
    const std::string ruta = Home().Unir("respuesta.xml");
    prueba::EscribirFichero(ruta, texto);
    return GrabarRespuestaHaciendaCobrosMetalicoXML(texto == "ERROR" || texto.empty() ? texto : ruta, baja);
  }
  static constexpr std::initializer_list<int16_t> kCampos = {envio::kId,      envio::kNif,     envio::kEstado,
                                                             envio::kCsv,     envio::kCausaEstado, envio::kAnulada,
                                                             envio::kHistorico, 22,            envio::kTotal};
};

// Respuestas que no traen veredictos: sólo cajas; nada escrito y la colección sigue para reenviar.
TEST_F(RespuestaCobrosMetalicoTest, SinVeredictosNadaSeEscribeYLaDeclaracionSigue) {
  struct Caso {
    std::string respuesta;
    std::vector<std::pair<int, std::string>> cajas;  // icono y texto
  };
  const std::string noPresentado = "El fichero no se ha presentado en Hacienda";
  const Caso casos[] = {
      {"ERROR", {{ui::vbCritical, "No ha llegado la respuesta de la Agencia"}}},
      {Falta("Remote host closed connection during handshake"), {{ui::vbInformation, "ha cortado la comunicación"}}},
      {Falta("remote host closed connection during handshake"),
       {{ui::vbCritical, "Error en el envio: remote host"}, {ui::vbCritical, noPresentado}}},
      {Falta("Conexion db2 no disponible"), {{ui::vbInformation, "la conexión con ella no está disponible"}}},
      {Falta("Error interno"), {{ui::vbCritical, "Error en el envio: Error interno"}, {ui::vbCritical, noPresentado}}},
      {"<html><body>Servicio no disponible</body></html>",
       {{ui::vbCritical, "este contiene lo siguiente:\r\n\r\n<html>"}, {ui::vbCritical, noPresentado}}},
      {Respuesta(true, "CSV1", {}), {{ui::vbCritical, "no trae el resultado de ningún registro"}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.respuesta);
    ui->cajas.clear();
    for (const auto& [icono, texto] : c.cajas) ui->EsperarCaja(ui::vbOK, texto);
    const envio::ResultadoRespuesta r = Grabar(c.respuesta);
    EXPECT_FALSE(r.aceptada);
    EXPECT_FALSE(r.pendiente);
    ASSERT_EQ(ui->cajas.size(), c.cajas.size());
    for (size_t i = 0; i < c.cajas.size(); ++i) EXPECT_EQ(ui->cajas[i].icono, c.cajas[i].first);
    EXPECT_TRUE(Control({envio::kEstado}).empty());
    EXPECT_EQ(ColeccionCobrosMetalico().Count(), 2);
  }
}

// Cada veredicto de un alta en el registro de control del cliente, en IVA y en IGIC, y desde la
// memoria cuando la respuesta no tiene fichero.
TEST_F(RespuestaCobrosMetalicoTest, CadaVeredictoQuedaEnElControlDelCliente) {
  struct Caso {
    LineaAgencia linea;
    std::string csv, estado, causa;
  };
  const Caso casos[] = {
      {{"B12345674"}, "CSV-A", "CORRECTO", ""},
      {{"B12345674", false, "Incorrecto", "1117", "El NIF no está identificado"}, "", "INCORRECTO",
       "1117 El NIF no está identificado"},
      {{"B12345674", false, "AceptadoConErrores", "2011", "Aviso"}, "CSV-C", "ACEPTADOCONERRORES", "2011 Aviso"},
      // Duplicado: la agencia ya lo tiene, así que queda como correcto.
      {{"B12345674", false, "Incorrecto", "3000", "  ya existe un cobro en metalico con esta contraparte "}, "",
       "CORRECTO", "3000   ya existe un cobro en metalico con esta contraparte"},
  };
  // Otra respuesta (de emitidas) dejó su CSV en el objeto de respuestas de todo el programa.
  RegistrarLibreria();
  auto consulta = CrearObjeto("VxSIIGCol.ConsultasClass");
  consulta->Escribir("CSV", vb::Variant(std::string("CSV-EMITIDAS")));
  envio::ElEstadoEnvio().ConsultaRespuesta = consulta;
  const std::pair<bool, bool> origenes[] = {{true, false}, {false, false}, {true, true}};  // IVA, en memoria
  for (const auto& [iva, enMemoria] : origenes) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.estado + (iva ? " IVA" : " IGIC") + (enMemoria ? " en memoria" : ""));
      Nueva(envio::RutaTablaEstado(), hosttable::TipoTabla::Vxsii);
      SoltarColeccionCobrosMetalico();
      Cobro("43000001", "B12345674", 6500.5);
      ElPrograma().EsEmpresaIVA = iva;
      ui->EsperarCaja(ui::vbOK, "Revise el informe de envio.");
      Grabar(Respuesta(iva, c.csv, {c.linea}), false, enMemoria);
      const auto m = Control(kCampos);
      ASSERT_EQ(m.size(), 1u);
      const auto& r = m.at("43000001");
      EXPECT_EQ(r[1], "B12345674");
      EXPECT_EQ(r[2], c.estado);
      EXPECT_EQ(r[3], c.csv);  // nunca el que dejó otra respuesta
      EXPECT_EQ(r[4], c.causa);
      EXPECT_EQ(r[5], "0");
      EXPECT_NE(r[6].find(" Estado: " + c.estado + ".  \r\n"), std::string::npos) << r[6];
      EXPECT_EQ(r[8], "6500,5");
      // El listado lleva el estado tal como lo escribió la agencia.
      ASSERT_FALSE(ui->listados.empty());
      EXPECT_EQ(ui->listados.back().filas.at(0).at(3), c.linea.estado);
      EXPECT_EQ(ColeccionCobrosMetalico().Count(), 0);  // se calcula de nuevo para otra declaración
    }
  }
}

TEST_F(RespuestaCobrosMetalicoTest, CadaLineaBuscaSuClienteYSoloLosControlesDeSuLibro) {
  Declarado("43000001");  // ya tenía registro de control: se pone al día, no se duplica
  // Otro libro con la misma serie: no es de los cobros en metálico y no se toca.
  hosttable::HostTable t;
  t.Open(envio::RutaTablaEstado());
  t.AddNew();
  t.SetField(envio::kId, 0, std::string("R-1"));
  t.SetField(envio::kSerieFactura, 0, std::string("43000002"));
  t.SetField(envio::kEstado, 0, std::string("CORRECTO"));
  t.SetField(envio::kLibroRegistro, 0, std::string("RECIBIDAS"));
  t.Update();
  t.Close();
  ui->EsperarCaja(ui::vbOK, "Revise el informe de envio.");
  Grabar(Respuesta(true, "CSV-X",
                   {{"B12345674"}, {"FR123", true, "AceptadoConErrores", "2011", "Aviso"}, {"B99999997"},
                    {"B12345674", false, "Incorrecto", "1100", "Segunda"}}));
  hosttable::HostTable e;
  e.Open(envio::RutaTablaEstado());
  e.SetFilter(hosttable::Filtro::Campo(envio::kLibroRegistro).Igual(std::string("COBROSMETALICO")));
  ASSERT_EQ(e.RecordCount(), 2);
  std::map<std::string, std::vector<std::string>> m;
  for (e.MoveFirst(); !e.Eof(); e.MoveNext())
    m[vb::CStr(e.Field(9))] = {vb::CStr(e.Field(envio::kId)), vb::CStr(e.Field(envio::kEstado)),
                               vb::CStr(e.Field(envio::kNombre)), vb::CStr(e.Field(envio::kHistorico)),
                               vb::CStr(e.Field(22)), vb::CStr(e.Field(23)), vb::CStr(e.Field(envio::kNif))};
  e.SetFilter(hosttable::Filtro::Campo(envio::kId).Igual(std::string("R-1")));
  EXPECT_EQ(vb::CStr(e.Field(envio::kLibroRegistro)), "RECIBIDAS");
  EXPECT_EQ(vb::CStr(e.Field(envio::kEstado)), "CORRECTO");
  e.Close();
  // Dos líneas del mismo cliente: gana la segunda; su id y sus datos de antes se quedan.
  EXPECT_EQ(m["43000001"][0], "ID-43000001");
  EXPECT_EQ(m["43000001"][1], "INCORRECTO");
  EXPECT_EQ(m["43000001"][3].find("alta anterior"), std::string::npos);  // el histórico se reemplaza
  // Encontrado por su otra identificación, con su tipo y país y sus incidencias en el histórico.
  EXPECT_EQ(m["43000002"][1], "ACEPTADOCONERRORES");
  EXPECT_EQ(m["43000002"][4], "04");
  EXPECT_EQ(m["43000002"][5], "FR");
  EXPECT_EQ(m["43000002"][6], "FR123");
  EXPECT_NE(m["43000002"][3].find("AVISO"), std::string::npos);
  // La línea sin cliente sólo deja su fila en el listado.
  const auto& filas = ui->listados.back().filas;
  ASSERT_EQ(filas.size(), 4u);
  EXPECT_EQ(filas[2], (std::vector<std::string>{"B99999997", "", "", "Correcto", ""}));
  EXPECT_EQ(filas[1], (std::vector<std::string>{"FR123", "CLIENTE 43000002", "7000", "AceptadoConErrores", "Aviso"}));
}

// Baja: aceptada (o 3001, la Agencia ya no lo tiene vigente) marca el registro; otro código no toca
// nada y el usuario ve lo que contestó la agencia, nunca un éxito que no hubo (tampoco con 3001).
TEST_F(RespuestaCobrosMetalicoTest, LaBajaSoloSeDaPorHechaSiLaAgenciaLaAcepta) {
  struct Caso {
    std::string cuenta;  // la de la fila de la baja ("" busca por NIF)
    LineaAgencia linea;
    bool anulada;
    std::string caja;
  };
  const Caso casos[] = {
      {"43000001", {"B12345674"}, true, "anulado con éxito"},
      {"", {"B12345674"}, true, "anulado con éxito"},
      {"43000001", {"B12345674", false, "Incorrecto", "3001", "El registro no existe"}, true,
       "no tiene ninguno vigente de este cliente con la identificación con que se declaró"},
      {"43000001", {"B12345674", false, "Incorrecto", "3002", "No existe el registro"}, false,
       "no ha anulado el registro de cobro en metálico.\r\n\r\nIncorrecto 3002 No existe el registro"},
      {"43000009", {"B12345674"}, false, "no se ha encontrado el registro de control"},
  };
  ElPrograma().UsuarioEquipo = "ana";
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caja);
    Nueva(envio::RutaTablaEstado(), hosttable::TipoTabla::Vxsii);
    Declarado("43000001");
    CuentaBajaEnCurso() = c.cuenta;
    ui->EsperarCaja(ui::vbOK, c.caja);
    Grabar(Respuesta(true, "CSV-B", {c.linea}), true);
    CuentaBajaEnCurso().clear();
    const auto r = Control(kCampos).at("43000001");
    EXPECT_EQ(r[2], c.anulada ? "ANULADO" : "CORRECTO");
    EXPECT_EQ(r[5], c.anulada ? "1" : "");
    if (c.anulada) {
      // Con 3001 la nota dice lo que contestó la Agencia.
      const std::string nota = "Factura anulada el 02/04/25 a las 10:00:00 por el usuario ana" +
                               (c.linea.codigo == "3001" ? " (la Agencia contestó: 3001 El registro no existe)" : std::string());
      EXPECT_EQ(r[6].rfind(nota + "\r\n\r\nalta anterior", 0), 0u) << r[6];
    }
  }
}

}  // namespace

namespace {

// En desatendido no hay cajas: el listado va a un PDF archivado en Informes/año/mes/ y adjunto
// al correo del informe; también el de una baja, con sus títulos y sin filas.
TEST_F(RespuestaCobrosMetalicoTest, EnDesatendidoElInformeEsUnPdfAdjunto) {
  Programa& p = ElPrograma();
  p.ModoAutomatico = true;
  p.CarpetaSII = Home().Unir("sii/");
  Grabar(Respuesta(true, "CSV-A",
                   {{"B12345674"}, {"FR123", true, "Incorrecto", "1104", "Valor del campo ID incorrecto"}}));
  const std::string esperado = Home().Unir("sii/Informes/2025/04/Datos Presentados Cobros En Metálico 020425.pdf");
  EXPECT_EQ(p.InformeAdjunto3, esperado);
  ASSERT_TRUE(std::filesystem::exists(esperado));
  EXPECT_TRUE(ui->cajas.empty());
  EXPECT_EQ(Control({envio::kEstado}).size(), 2u);
}

}  // namespace

// Dos registros con el mismo NIF en la declaración (dos cuentas que la edición dejó con un mismo
// cliente): cada línea de la respuesta es la de un registro, en su orden; ninguno se queda sin la
// suya ni recibe la del otro.
TEST_F(RespuestaCobrosMetalicoTest, CadaLineaEsLaDeUnRegistroAunqueCompartanNif) {
  SoltarColeccionCobrosMetalico();
  Cobro("43000001", "B12345674", 6500);
  Cobro("43000009", "B12345674", 6600);
  ui->EsperarCaja(ui::vbOK, "Revise el informe de envio.");
  Grabar(Respuesta(true, "CSV-Y",
                   {{"B12345674"}, {"B12345674", false, "Incorrecto", "3000", "Ya existe"}}));
  const auto m = Control({envio::kEstado, envio::kTotal, envio::kCausaEstado});
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m.at("43000001")[0], "CORRECTO");
  EXPECT_EQ(m.at("43000001")[1], "6500");
  EXPECT_EQ(m.at("43000009")[0], "INCORRECTO");
  EXPECT_EQ(m.at("43000009")[1], "6600");
  EXPECT_EQ(m.at("43000009")[2], "3000 Ya existe");
}
