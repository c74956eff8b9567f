// Banco del almacén de la respuesta de emitidas: la respuesta de la agencia a un envío de 10.000
// facturas se guarda entera (registros de estado nuevos y periodo en el libro, confirmados juntos)
// o sobre registros que ya existían. Se mide el tiempo y la memoria máxima del proceso (maxrss).
// Las tablas y la respuesta se crean en $VXSII_BENCH_DIR (o la carpeta temporal).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "Banco.h"
#include "com/Dispatch.h"
#include "common/Programa.h"
#include "host/Instalacion.h"
#include "hosttable/HostTable.h"
#include "submission/EstadoEnvio.h"
#include "submission/RespuestaEmitidas.h"
#include "support/VentanaFija.h"
#include "ui/UiDesatendida.h"
#include "ui/UiPort.h"
#include "vb/Collection.h"
#include "vb/Texto.h"

namespace fs = std::filesystem;

namespace {

// Number of invoices in the collection, of lines in the response and of rows in the book template;
// GuardarRespuesta fails the run unless exactly this many are saved.
constexpr long kFacturas = 10000;

// Factura clasificada leída por nombre, como las de la importación de emitidas.
class FacturaBanco : public vb::Dispatch {
public:
  // The class table has no members, so any name that is not one of the stored values falls through
  // to Dispatch::Leer and raises the missing-member error.
  const vb::ClaseInfo& Clase() const override {
    static const vb::ClaseInfo info("VelmorixSII", "FacturaBanco", {});
    return info;
  }
  vb::Variant Leer(std::string_view nombre) override {
    // Keys are stored in upper case and the requested name is upper-cased before the lookup, so a
    // read succeeds whatever the caller's casing.
    auto it = valores.find(vb::UCase(nombre));
    return it == valores.end() ? vb::Dispatch::Leer(nombre) : it->second;
  }
  std::map<std::string, vb::Variant> valores;
};

// This invoice number is shared by the collection key, the response line and the book row, so the
// three sources match; i = 7 gives FB-000007.
std::string Numero(long i) {
  char b[32];
  std::snprintf(b, sizeof b, "FB-%06ld", i);
  return b;
}

fs::path Carpeta() {
  fs::path c = banco::RaizDatos() / "respuesta-emitidas";
  fs::create_directories(c / "datos");
  return c;
}

struct Datos {
  fs::path carpeta = Carpeta();
  std::string respuesta, libroPlantilla;
  prueba::VentanaFija ventana;  // la ventana principal que leen los almacenes

  // Runs once per process through LosDatos. It points the installation at the folder and installs
  // a UiDesatendida port. It then fills the program's issued collection together with the matching
  // response text.
  Datos() {
    instalacion::Establecer(carpeta.string());
    ui::EstablecerUi(std::make_shared<ui::UiDesatendida>());
    Programa& p = ElPrograma();
    p.CarpetaDatos = (carpeta / "datos").string() + "/";
    p.NumeroEmpresa = "01";
    p.EjercicioEmpresa = "2024";
    p.EsEmpresaIVA = true;
    p.ColeccionEmitidas = vb::NuevaColeccion();
    ventana.textoComunicacion = "A0 Alta de facturas/registros";
    auto detalles = vb::NuevaColeccion();
    std::string lineas;
    // All invoices share one empty detalles collection. Every tenth response line (i % 10 == 0) is
    // Incorrecto with an error code, so 1,000 of the 10,000 are rejected and 9,000 accepted, in
    // line with the ParcialmenteCorrecto overall state.
    for (long i = 0; i < kFacturas; ++i) {
      auto f = std::make_shared<FacturaBanco>();
      const std::string n = Numero(i);
      for (auto [k, v] : std::initializer_list<std::pair<const char*, const char*>>{
               {"COLEM01PERIODOLIQUIDACIONEJERCICIO", "2024"}, {"COLEM02PERIODOLIQUIDACIONPERIODO", "03"},
               {"COLEM06FECHAEXPEDICIONFACTURAEMISOR", "15/03/2024"}, {"COLEM07FACTURAEXPEDIDATIPOFACTURA", "F1"},
               {"COLEM08FACTURAEXPEDIDATIPORECTIVICATIVA", ""}, {"COLEM16FACTURAEXPEDIDAFECHAOPERACION", "15/03/2024"},
               {"COLEM17FACTURAEXPEDIDACLAVEREGIMENESPECIALOTRANSCENDENCIA", "01"},
               {"COLEM21FACTURAEXPEDIDAIMPORTETOTAL", "121"}, {"COLEM23FACTURAEXPEDIDADESCRIPCIONOPERACION", "VENTA"},
               {"COLEM35FACTURAEXPEDIDAEMITIDAPORTERCEROSODESTINATARIO", "N"},
               {"COLEM40FACTURAEXPEDIDACONTRAPARTENOMBRERAZON", "CLIENTE"},
               {"COLEM42FACTURAEXPEDIDACONTRAPARTENIF", "A58818501"},
               {"COLEM43FACTURAEXPEDIDACONTRAPARTEIDOTROCODIGOPAIS", ""},
               {"COLEM44FACTURAEXPEDIDACONTRAPARTEIDOTROIDTYPE", ""}, {"COLEM45FACTURAEXPEDIDACONTRAPARTEIDOTROID", ""},
               {"COLEM46CUOTADEDUCIBLE", "21"}, {"COLEM50INCIDENCIASFRA", ""}})
        f->valores[k] = vb::Variant(v);
      f->valores["COLEM04NUMSERIEFACTURAEMISOR"] = vb::Variant(n);
      f->valores["COLEM49IDSII"] = vb::Variant("ID" + n);
      f->valores["COLEMITIDASDETALLES"] = vb::Variant(detalles);
      // Keyed by the invoice number, the same text that appears in the response's
      // NumSerieFacturaEmisor.
      p.ColeccionEmitidas->Add(vb::Variant(std::static_pointer_cast<vb::Dispatch>(f)), n);
      lineas += "<siiR:RespuestaLinea><siiR:IDFactura><sii:IDEmisorFactura><sii:NIF>B12345674</sii:NIF>"
                "</sii:IDEmisorFactura><sii:NumSerieFacturaEmisor>" + n +
                "</sii:NumSerieFacturaEmisor><sii:FechaExpedicionFacturaEmisor>15-03-2024"
                "</sii:FechaExpedicionFacturaEmisor></siiR:IDFactura><siiR:EstadoRegistro>" +
                (i % 10 == 0 ? "Incorrecto</siiR:EstadoRegistro><siiR:CodigoErrorRegistro>1117"
                               "</siiR:CodigoErrorRegistro><siiR:DescripcionErrorRegistro>NIF"
                               "</siiR:DescripcionErrorRegistro>"
                             : std::string("Correcto</siiR:EstadoRegistro>")) +
                "</siiR:RespuestaLinea>";
    }
    respuesta = (carpeta / "Respuesta_SII_Emitidas_banco.xml").string();
    std::FILE* fr = std::fopen(respuesta.c_str(), "wb");
    const std::string texto =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><env:Envelope xmlns:env=\"http://schemas.xmlsoap.org/soap/envelope/\">"
        "<env:Body><siiR:RespuestaLRFacturasEmitidas xmlns:siiR=\"urn:r\" xmlns:sii=\"urn:s\"><siiR:CSV>CSVBANCO</siiR:CSV>"
        "<siiR:EstadoEnvio>ParcialmenteCorrecto</siiR:EstadoEnvio>" +
        lineas + "</siiR:RespuestaLRFacturasEmitidas></env:Body></env:Envelope>";
    std::fwrite(texto.data(), 1, texto.size(), fr);
    std::fclose(fr);
    // Libro: una línea por factura.
    libroPlantilla = (carpeta / "iva01-plantilla.vxd").string();
    // The book template is built only when absent. It is built under a .tmp name, cleared first,
    // and renamed only after the batch is confirmed and consolidated, so a build cut short never
    // leaves a partial template behind.
    if (!fs::exists(libroPlantilla)) {
      const std::string tmp = libroPlantilla + ".tmp";
      fs::remove(tmp);
      hosttable::HostTable::Crear(tmp, hosttable::TipoTabla::Iva01);
      hosttable::HostTable t;
      t.Open(tmp);
      hosttable::HostTable::Lote lote(t);
      for (long i = 0; i < kFacturas; ++i) {
        t.AddNew();
        // Columns 5 and 35 receive the same number and ID strings that the collection entries
        // carry.
        t.SetField(5, 0, vb::Variant(Numero(i)));
        t.SetField(35, 0, vb::Variant("ID" + Numero(i)));
        t.Update();
      }
      lote.Confirmar();
      t.Close();
      hosttable::HostTable::Consolidar(tmp);
      fs::rename(tmp, libroPlantilla);
    }
  }

  // Tablas de la empresa como antes de la respuesta: estado vacío y libro sin periodos.
  void Preparar(bool conRegistros) {
    // Empties datos, restores the untouched book copy and creates an empty state table, so each
    // iteration starts from the same tables. With conRegistros the response is saved once here, so
    // the timed save runs over records that already exist.
    for (const auto& e : fs::directory_iterator(carpeta / "datos")) fs::remove(e.path());
    fs::copy_file(libroPlantilla, envio::RutaLibro());
    hosttable::HostTable::Crear(envio::RutaTablaEstado(), hosttable::TipoTabla::Vxsii);
    if (conRegistros) envio::GrabaRespuestaXML(respuesta);
  }
};

Datos& LosDatos() {
  static Datos d;
  return d;
}

// Guarda la respuesta entera sobre tablas vacías o sobre los registros que ya había.
void GuardarRespuesta(benchmark::State& state, bool conRegistros) {
  // Built on first use before the loop, so setting up the collection, response and template stays
  // outside the measured time.
  Datos& d = LosDatos();
  long guardadas = 0;
  for (auto _ : state) {
    // Restoring the tables is paused out of the measurement; only GrabaRespuestaXML is timed.
    state.PauseTiming();
    d.Preparar(conRegistros);
    state.ResumeTiming();
    guardadas = envio::GrabaRespuestaXML(d.respuesta).guardadas;
  }
  // Uses the count from the last iteration; every response line, correct or incorrect, has to be
  // saved.
  if (guardadas != kFacturas) state.SkipWithError("no se guardaron todas las facturas");
  state.counters["facturas"] = static_cast<double>(guardadas);
  // A process-wide peak, so it also covers building Datos and any benchmark that ran earlier in
  // the same process.
  state.counters["maxrss_MB"] = banco::PicoMemoriaMb();
}

void BM_RespuestaEmitidasNuevas(benchmark::State& state) { GuardarRespuesta(state, false); }
BENCHMARK(BM_RespuestaEmitidasNuevas)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RespuestaEmitidasExistentes(benchmark::State& state) { GuardarRespuesta(state, true); }
BENCHMARK(BM_RespuestaEmitidasExistentes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
