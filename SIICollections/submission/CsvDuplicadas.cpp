// CSV de las emitidas aceptadas como duplicadas, pedido a la Agencia (ver la cabecera).
#include "submission/CsvDuplicadas.h"

#include <map>
#include <utility>
#include <vector>

#include "com/Dispatch.h"
#include "common/CrearObjeto.h"
#include "common/Programa.h"
#include "hosttable/HostTable.h"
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

struct Presentacion {
  std::string csv, hora;
};

// Pide a la Agencia lo presentado en un periodo (una consulta por periodo: la librería nombra la
// consulta por la hora y el periodo) y lee el CSV y la hora de presentación de cada factura.
std::map<std::string, Presentacion> Consultar(const std::string& ejercicio, const std::string& periodo,
                                              vb::Dispatch& util) {
  Programa& p = ElPrograma();
  auto consulta = CrearObjeto("VxSIIGCol.SiiConsultas");
  auto emisor = consulta->Leer("Emisor").ComoObjeto();
  emisor->Escribir("SiiNIF", p.NifEmpresa);
  emisor->Escribir("SiiNombreRazon", p.NombreFiscalEmpresa);
  auto detalle = CrearObjeto("VxSIIGCol.DetalleConsultas");
  detalle->Escribir("Ejercicio", ejercicio);
  detalle->Escribir("Periodo", periodo);
  consulta->Invocar("AñadirDetalle", {vb::Variant(detalle)});
  // Sin ruta, la librería da a la consulta su nombre en la carpeta del SII.
  const std::string ruta =
      consulta->Invocar("ToXML", {vb::Variant(std::string()), vb::Variant(kConsultaEmitidas), vb::Variant(p.RegimenSeleccionado)})
          .ComoTexto();
  if (vb::Trim(ruta).empty() || ruta == "ERROR") vb::Raise(vb::errLlamadaNoValida, "No se escribió la consulta", "CsvDuplicadas");
  const std::string respuesta =
      util.Invocar("Enviar_SII", {vb::Variant(ruta), vb::Variant(static_cast<int16_t>(kConsultaEmitidas))}).ComoTexto();
  std::map<std::string, Presentacion> r;
  if (vb::Trim(respuesta).empty()) return r;
  const xml::DocumentoXml doc = xml::DocumentoXml::LeerFichero(respuesta);
  if (!doc.Valido()) return r;
  // Los elementos, por su nombre sin prefijo (cada régimen pone los suyos).
  auto texto = [](const xml::Nodo& n, const char* nombre) {
    const auto v = n.Descendientes(nombre);
    return v.empty() ? std::string() : vb::Trim(v.front().Texto());
  };
  for (const xml::Nodo& n : doc.Raiz().Descendientes("RegistroRespuestaConsultaLRFacturasEmitidas"))
    r[texto(n, "NumSerieFacturaEmisor")] = {texto(n, "CSV"), texto(n, "TimestampPresentacion")};
  return r;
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
  // 2. Una consulta por periodo; el CSV y la hora de cada duplicada, en su registro.
  std::map<std::pair<std::string, std::string>, std::vector<Duplicada>> porPeriodo;
  for (const Duplicada& d : duplicadas) {
    const auto f = vb::TextoAFecha(d.fecha);
    if (f) porPeriodo[{std::to_string(f->Anio()), d.periodo}].push_back(d);
  }
  long completadas = 0;
  for (const auto& grupo : porPeriodo) {
    const std::vector<Duplicada>& lista = grupo.second;
    std::map<std::string, Presentacion> presentadas;
    if (!paso(3, [&] { presentadas = Consultar(grupo.first.first, grupo.first.second, *e.SiiUtilCompartido); }))
      continue;
    for (const Duplicada& d : lista) {
      const auto it = presentadas.find(d.numero);
      if (it == presentadas.end() || it->second.csv.empty()) continue;
      const Presentacion& r = it->second;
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
  }
  return completadas;
}

}  // namespace envio
