// CSV de las emitidas aceptadas como duplicadas, pedido a la Agencia (ver la cabecera).
#include "submission/CsvDuplicadas.h"

#include <vector>

#include "com/Dispatch.h"
#include "common/Configuracion.h"
#include "common/CrearObjeto.h"
#include "common/Programa.h"
#include "hosttable/HostTable.h"
#include "hostutilities/HostUtilities.h"
#include "submission/ErroresEnvio.h"
#include "submission/EstadoEnvio.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "vb/VbError.h"
#include "xml/LectorXml.h"

namespace envio {

using hosttable::Filtro;
using hosttable::HostTable;

namespace {

constexpr int32_t kConsultaEmitidas = 0;  // tipo de consulta y servicio del libro de emitidas

struct Duplicada {
  std::string id, numero, fecha, periodo;
};

std::string Campo(HostTable& t, int16_t n) { return vb::Trim(vb::CStr(t.Field(n, 0))); }

// "dd/mm/aa" de la tabla de estado → "dd-mm-aaaa" de la consulta; "" si no es una fecha.
std::string FechaConsulta(const std::string& texto) {
  const auto f = vb::TextoAFecha(texto);
  return f ? vb::FormatoFecha(*f, "dd-mm-yyyy") : "";
}

struct Presentacion {
  std::string csv, hora;
};

// Pide la factura a la Agencia y lee su CSV y su hora de presentación de la respuesta.
Presentacion Consultar(const Duplicada& d, vb::Dispatch& util) {
  Programa& p = ElPrograma();
  auto consulta = CrearObjeto("VxSIIGCol.SiiConsultas");
  auto emisor = consulta->Leer("Emisor").ComoObjeto();
  emisor->Escribir("SiiNIF", p.NifEmpresa);
  emisor->Escribir("SiiNombreRazon", p.NombreFiscalEmpresa);
  auto detalle = CrearObjeto("VxSIIGCol.DetalleConsultas");
  const std::string fecha = FechaConsulta(d.fecha);
  detalle->Escribir("Ejercicio", vb::Right(fecha, 4));
  detalle->Escribir("Periodo", d.periodo);
  detalle->Escribir("zOPT_Emitidas_IDFactura_NumSerieFacturaEmisor", d.numero);
  detalle->Escribir("zOPT_Emitidas_IDFactura_FechaExpedicion_dd_mm_yyyy", vb::Variant(*vb::TextoAFecha(d.fecha)));
  consulta->Invocar("AñadirDetalle", {vb::Variant(detalle)});
  const std::string carpeta = LeerConfiguracion("CLSII", "", UtilidadesHost().DataFolder() + "SII/", "SII");
  const std::string ruta =
      consulta->Invocar("ToXML", {vb::Variant(carpeta), vb::Variant(kConsultaEmitidas), vb::Variant(p.RegimenSeleccionado)})
          .ComoTexto();
  if (vb::Trim(ruta).empty() || ruta == "ERROR") vb::Raise(vb::errLlamadaNoValida, "No se escribió la consulta", "CsvDuplicadas");
  const std::string respuesta =
      util.Invocar("Enviar_SII", {vb::Variant(ruta), vb::Variant(static_cast<int16_t>(kConsultaEmitidas))}).ComoTexto();
  if (vb::Trim(respuesta).empty()) return {};
  const xml::DocumentoXml doc = xml::DocumentoXml::LeerFichero(respuesta);
  if (!doc.Valido()) return {};
  for (const xml::Nodo& r : doc.Raiz().Descendientes("RegistroRespuestaConsultaLRFacturasEmitidas"))
    if (vb::Trim(r.BuscarTexto("NumSerieFacturaEmisor")) == d.numero)
      return {vb::Trim(r.BuscarTexto("CSV")), vb::Trim(r.BuscarTexto("TimestampPresentacion"))};
  return {};
}

}  // namespace

long CompletarCsvDuplicadas() {
  Programa& p = ElPrograma();
  EstadoEnvio& e = ElEstadoEnvio();
  vb::PasoAPaso paso([&](int linea) {
    InformarError({"sii.response.emitidas.duplicate_csv.failed", "sii.query", "EmitidasCol", "CompletarCsvDuplicadas",
                   "query-duplicate-csv"},
                  linea, std::string("automatico=") + TextoBooleano(p.ModoAutomatico), "Velmorix SII",
                  "Consultar CSV", true, false);
  });
  // 1. Las duplicadas sin CSV.
  std::vector<Duplicada> duplicadas;
  paso(1, [&] {
    HostTable t;
    if (!t.Open(RutaTablaEstado())) return;
    t.SetFilter(Filtro::Campo(static_cast<int16_t>(kLibroRegistro)).Igual("EMITIDAS").Y(
        Filtro::Campo(static_cast<int16_t>(kEstado)).Igual("CORRECTO")));
    for (t.MoveFirst(); !t.Eof(); t.MoveNext())
      if (Campo(t, kCsv).empty() && vb::UCase(Campo(t, kCausaEstado)).find("FACTURA DUPLICADA") != std::string::npos)
        duplicadas.push_back({Campo(t, kId), Campo(t, kNumeroFactura), Campo(t, kFechaDocumento), Campo(t, kPeriodo)});
    t.Close();
  });
  if (duplicadas.empty()) return 0;
  paso(2, [&] {
    if (!e.SiiUtilCompartido) e.SiiUtilCompartido = CrearObjeto("VxSIIGCol.SiiUtil");
  });
  if (!e.SiiUtilCompartido) return 0;
  // 2. Una consulta por factura; el CSV y la hora, en su registro.
  long completadas = 0;
  for (const Duplicada& d : duplicadas) {
    Presentacion r;
    if (!paso(3, [&] { r = Consultar(d, *e.SiiUtilCompartido); }) || r.csv.empty()) continue;
    paso(4, [&] {
      HostTable t;
      t.Open(RutaTablaEstado(), "");
      t.SetFilter(Filtro::Campo(static_cast<int16_t>(kId)).Igual(d.id));
      t.MoveFirst();
      if (t.RecordCount() == 0) return;
      t.Edit();
      t.SetField(kCsv, 0, vb::Variant(r.csv));
      t.SetField(kFechaRespuesta, 0, vb::Variant(r.hora));
      t.SetField(kHistorico, 0,
                 vb::Variant(vb::CStr(t.Field(kHistorico, 0)) + vb::FechaATexto(vb::Now()) +
                             " CSV de la presentación anterior consultado a la Agencia: " + r.csv + "\r\n"));
      t.Update();
      t.Close();
      ++completadas;
    });
  }
  return completadas;
}

}  // namespace envio
