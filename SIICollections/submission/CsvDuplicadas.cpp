// CSV de los registros aceptados como duplicados, pedido a la Agencia (ver la cabecera).
#include "submission/CsvDuplicadas.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "com/Dispatch.h"
#include "common/CrearObjeto.h"
#include "common/LecturaVentana.h"
#include "common/Programa.h"
#include "hosttable/HostTable.h"
#include "submission/BusquedaRegistrosLinea.h"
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

constexpr int kLibroIntracomunitarias = 3;

// Lo que cambia de un libro a otro: el tipo de consulta de la librería, el elemento de cada registro
// de la respuesta y la identidad de sus errores.
struct LibroConsultado {
  int libro;
  int32_t tipoConsulta;
  const char* registro;
  const char* evento;
  const char* objeto;
};
constexpr LibroConsultado kLibros[] = {
    {kLibroEmitidas, 0, "RegistroRespuestaConsultaLRFacturasEmitidas", "sii.response.emitidas.duplicate_csv.failed",
     "EmitidasCol"},
    {kLibroRecibidas, 1, "RegistroRespuestaConsultaLRFacturasRecibidas", "sii.response.recibidas.duplicate_csv.failed",
     "FrmSII"},
    {kLibroIntracomunitarias, 5, "RegistroRespuestaConsultaLRDetOperIntracomunitarias",
     "sii.response.libros.duplicate_csv.failed", "FrmSII"},
};

struct Duplicada {
  std::string id, numero, fecha, periodo;
};

std::string Campo(HostTable& t, int16_t n) { return vb::Trim(vb::CStr(t.Field(n, 0))); }

// Pide a la Agencia lo presentado en un periodo del libro (una consulta por periodo: la librería
// nombra la consulta por la hora y el periodo) y lee de cada registro el CSV y la hora de su
// presentación.
std::vector<PresentadaAgencia> Consultar(const LibroConsultado& k, const std::string& ejercicio, const std::string& periodo,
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
  const std::string ruta = consulta
                               ->Invocar("ToXML", {vb::Variant(std::string()), vb::Variant(k.tipoConsulta),
                                                   vb::Variant(p.RegimenSeleccionado)})
                               .ComoTexto();
  if (vb::Trim(ruta).empty() || ruta == "ERROR") vb::Raise(vb::errLlamadaNoValida, "No se escribió la consulta", "CsvDuplicadas");
  // La consulta va al servicio del libro, el mismo que su envío.
  const std::string respuesta =
      util.Invocar("Enviar_SII", {vb::Variant(ruta), vb::Variant(static_cast<int16_t>(k.libro))}).ComoTexto();
  // Una consulta sin respuesta legible no dice que la Agencia no tenga la factura: es un fallo, que
  // se informa, y la próxima carga del libro lo vuelve a pedir.
  const std::string sinCsv = " (ejercicio " + ejercicio + ", periodo " + periodo +
                             "): el CSV de las facturas que la Agencia ya tenía se volverá a pedir";
  if (vb::Trim(respuesta).empty())
    vb::Raise(vb::errLlamadaNoValida, "La consulta a la Agencia no obtuvo respuesta" + sinCsv, "CsvDuplicadas");
  try {
    return LeerConsultaPresentadas(respuesta, k.libro);
  } catch (const vb::VbError& e) {
    vb::Raise(e.Numero(), e.Descripcion() + sinCsv, "CsvDuplicadas");
  }
}

// Los ids de las duplicadas del grupo que son ese registro de la Agencia. En emitidas, por su
// número; en los libros por rejilla, con la búsqueda de las líneas de respuesta (la misma que dio
// la duplicada por CORRECTO: número en trozos y, en recibidas, el emisor).
std::vector<std::string> IdsDe(const LibroConsultado& k, const PresentadaAgencia& a, const std::vector<Duplicada>& grupo,
                               HostTable& t) {
  std::vector<std::string> ids;
  if (k.libro == kLibroEmitidas) {
    for (const Duplicada& d : grupo)
      if (d.numero == a.numero) ids.push_back(d.id);
    return ids;
  }
  // La búsqueda sólo casa números que son trozos seguidos del de la Agencia: un registro de la
  // Agencia que no contiene el número de ninguna duplicada no se busca (la consulta trae el periodo
  // entero).
  std::set<std::string> delGrupo;
  const std::string numero = vb::UCase(a.numero);
  for (const Duplicada& d : grupo)
    if (!d.numero.empty() && numero.find(vb::UCase(d.numero)) != std::string::npos) delGrupo.insert(d.id);
  if (delGrupo.empty()) return ids;
  LineaBuscada linea{a.numero, a.nif, a.idOtro, k.libro == kLibroRecibidas, false, false, false};
  BuscarRegistrosLinea(t, linea);
  for (; !t.Eof(); t.MoveNext())
    if (const std::string id = Campo(t, kId); delGrupo.count(id)) ids.push_back(id);
  return ids;
}

}  // namespace

std::vector<PresentadaAgencia> LeerConsultaPresentadas(const std::string& ruta, int libro) {
  const LibroConsultado* k = nullptr;
  for (const LibroConsultado& c : kLibros)
    if (c.libro == libro) k = &c;
  if (!k) vb::Raise(vb::errLlamadaNoValida, "Libro sin consulta de lo presentado: " + std::to_string(libro), "CsvDuplicadas");
  const xml::DocumentoXml doc = xml::DocumentoXml::LeerFichero(ruta);
  // Una página (de error, de un servidor intermedio) no es la respuesta aunque se lea como XML.
  if (!doc.Valido() || !xml::IgualesSinCaso(doc.Raiz().NombreBase(), "Envelope"))
    vb::Raise(vb::errLlamadaNoValida, "La respuesta de la Agencia a la consulta no se pudo leer", "CsvDuplicadas");
  if (const auto faltas = doc.Raiz().Descendientes("faultstring"); !faltas.empty())
    vb::Raise(vb::errLlamadaNoValida, "La Agencia rechazó la consulta: " + vb::Trim(faltas.front().Texto()), "CsvDuplicadas");
  // Los elementos, por su nombre sin prefijo (cada régimen pone los suyos).
  auto texto = [](const xml::Nodo& n, const char* nombre) {
    const auto v = n.Descendientes(nombre);
    return v.empty() ? std::string() : vb::Trim(v.front().Texto());
  };
  std::vector<PresentadaAgencia> r;
  for (const xml::Nodo& n : doc.Raiz().Descendientes(k->registro)) {
    PresentadaAgencia a{texto(n, "NumSerieFacturaEmisor"), "", "", texto(n, "CSV"), texto(n, "TimestampPresentacion")};
    const auto emisores = n.Descendientes("IDEmisorFactura");
    if (!emisores.empty()) {
      a.nif = texto(emisores.front(), "NIF");
      a.idOtro = texto(emisores.front(), "ID");
    }
    r.push_back(std::move(a));
  }
  return r;
}

long CompletarCsvDuplicadas(int libro) {
  Programa& p = ElPrograma();
  EstadoEnvio& e = ElEstadoEnvio();
  const LibroConsultado* k = nullptr;
  for (const LibroConsultado& c : kLibros)
    if (c.libro == libro) k = &c;
  // Los libros por rejilla casan con la ventana (libro y comunicación): ha de estar en ese libro.
  if (!k || (libro != kLibroEmitidas && ventana::VentanaAbierta().IndiceLibro() != libro)) return 0;
  const std::string libroRegistro =
      libro == kLibroEmitidas ? std::string("EMITIDAS") : vb::UCase(vb::Trim(ventana::VentanaAbierta().TextoLibro()));
  vb::PasoAPaso paso([&](int linea) {
    InformarError({k->evento, "sii.query", k->objeto, "CompletarCsvDuplicadas", "query-duplicate-csv"}, linea,
                  std::string("automatico=") + TextoBooleano(p.ModoAutomatico) + "; libro=" + std::to_string(libro),
                  "Velmorix SII", "Consultar CSV", true, false);
  });
  // 1. Las duplicadas sin CSV.
  std::vector<Duplicada> duplicadas;
  paso(1, [&] {
    HostTable t;
    if (!t.Open(RutaTablaEstado())) return;
    t.SetFilter(Filtro::Campo(static_cast<int16_t>(kLibroRegistro)).Igual(libroRegistro).Y(
        Filtro::Campo(static_cast<int16_t>(kEstado)).Igual("CORRECTO")));
    // Sin CSV (la línea de la duplicada no lo trajo) o sin la fecha de la presentación, que la
    // respuesta de un reenvío no trae.
    for (t.MoveFirst(); !t.Eof(); t.MoveNext())
      if ((Campo(t, kCsv).empty() || Campo(t, kFechaRespuesta).empty()) &&
          vb::UCase(Campo(t, kCausaEstado)).find("FACTURA DUPLICADA") != std::string::npos)
        duplicadas.push_back({Campo(t, kId), Campo(t, kNumeroFactura), Campo(t, kFechaDocumento), Campo(t, kPeriodo)});
    t.Close();
  });
  if (duplicadas.empty()) return 0;
  paso(2, [&] {
    if (!e.SiiUtilCompartido) e.SiiUtilCompartido = CrearObjeto("VxSIIGCol.SiiUtil");
  });
  if (!e.SiiUtilCompartido) {
    ++e.consultasCsvFallidas;
    return 0;
  }
  // 2. Una consulta por periodo; el CSV y la hora de cada duplicada, en su registro.
  std::map<std::pair<std::string, std::string>, std::vector<Duplicada>> porPeriodo;
  for (const Duplicada& d : duplicadas) {
    const auto f = vb::TextoAFecha(d.fecha);
    if (f) porPeriodo[{std::to_string(f->Anio()), d.periodo}].push_back(d);
  }
  long completadas = 0;
  for (const auto& grupo : porPeriodo) {
    std::vector<PresentadaAgencia> presentadas;
    if (!paso(3, [&] { presentadas = Consultar(*k, grupo.first.first, grupo.first.second, *e.SiiUtilCompartido); })) {
      ++e.consultasCsvFallidas;
      continue;
    }
    HostTable t;
    if (!paso(4, [&] { t.Open(RutaTablaEstado(), ""); })) {
      ++e.consultasCsvFallidas;
      continue;
    }
    std::set<std::string> hechas;
    for (const PresentadaAgencia& a : presentadas) {
      if (a.csv.empty()) continue;
      std::vector<std::string> ids;
      paso(5, [&] { ids = IdsDe(*k, a, grupo.second, t); });
      for (const std::string& id : ids) {
        if (!hechas.insert(id).second) continue;
        paso(6, [&] {
          t.SetFilter(Filtro::Campo(static_cast<int16_t>(kId)).Igual(id));
          t.MoveFirst();
          if (t.RecordCount() == 0) return;
          // El CSV que trajo la línea de la duplicada es el mismo: se conserva.
          const bool conCsv = !Campo(t, kCsv).empty();
          t.Edit();
          if (!conCsv) t.SetField(kCsv, 0, vb::Variant(a.csv));
          t.SetField(kFechaRespuesta, 0, vb::Variant(a.hora));
          t.SetField(kHistorico, 0,
                     vb::Variant(vb::CStr(t.Field(kHistorico, 0)) + vb::FechaATexto(vb::Now()) +
                                 (conCsv ? " Fecha de la presentación anterior consultada a la Agencia: " + a.hora +
                                               " (CSV " + Campo(t, kCsv) + ")"
                                         : " CSV de la presentación anterior consultado a la Agencia: " + a.csv) +
                                 "\r\n"));
          t.Update();
          ++completadas;
        });
      }
    }
    t.Close();
  }
  return completadas;
}

}  // namespace envio
