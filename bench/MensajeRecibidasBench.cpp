// Banco del mensaje de facturas recibidas: 10.000 filas de la rejilla (el máximo de un envío), cada
// una con su factura de una línea en el libro, convertidas por el constructor de IVA del ejercicio
// en registros de la librería compartida real y escritas por ToXML. Mide el tiempo y el pico de
// memoria de la generación entera y, aparte, el de ToXML sobre los registros ya hechos (el que se
// compara con el de emitidas, MensajeEmitidasBench).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Banco.h"
#include "common/Programa.h"
#include "common/RegistroLibreria.h"
#include "host/Instalacion.h"
#include "host/LibroIva.h"
#include "hosttable/HostTable.h"
#include "hostutilities/HostUtilities.h"
#include "mainwindow/Rejilla.h"
#include "receivedmessages/GeneracionRecibidas.h"
#include "vb/Formato.h"

namespace {

namespace fs = std::filesystem;
using namespace libroiva;

constexpr int kFacturas = 10000;

using banco::MemoriaKb;
using banco::ReiniciarPico;

// Instalación con la librería registrada, una empresa de IVA, su libro de 10.000 facturas y la
// rejilla de sus filas; una vez por proceso.
ventana::Rejilla& Preparar() {
  static ventana::Rejilla rejilla;
  static bool hecho = false;
  if (hecho) return rejilla;
  hecho = true;
  const fs::path home = banco::RaizDatos() / "recibidas";
  fs::remove_all(home);
  fs::create_directories(home / "datos");
  instalacion::Establecer(home.string());
  ReiniciarUtilidadesHost();
  ReiniciarPrograma();
  const std::string libreria = FicheroLibreria("VxSIIGCol");
  fs::create_directories(fs::path(libreria).parent_path());
  fs::create_symlink(fs::path(VXSII_BINARY_DIR) / "libVxSIIGCol.so", libreria);
  RegistrarDLL("VxSIIGCol");
  Programa& p = ElPrograma();
  p.CarpetaDatos = (home / "datos").string() + "/";
  p.NumeroEmpresa = "01";
  p.NifEmpresa = "B12345674";
  p.NombreFiscalEmpresa = "EMPRESA DEMO SL";
  p.EsEmpresaIVA = true;
  p.RegimenSeleccionado = 1;
  p.EjercicioEmpresa = "2026";
  p.ModoAutomatico = true;
  UtilidadesHost().SaveSetting("CLSII", (home / "sii").string() + "/", "", "SII");

  const std::string ruta = Ruta(p.CarpetaDatos, p.NumeroEmpresa);
  hosttable::HostTable::Crear(ruta, hosttable::TipoTabla::Iva01);
  hosttable::HostTable t;
  t.Open(ruta);
  rejilla.Cols(37);
  rejilla.Rows(kFacturas + 1);
  {
    hosttable::HostTable::Lote lote(t);
    char numero[32];
    for (int i = 0; i < kFacturas; ++i) {
      std::snprintf(numero, sizeof numero, "R-%06d", i);
      const std::string asiento = std::to_string(i + 1), cuenta = "4000" + std::to_string(1000 + i % 500);
      const double base = 100 + i % 900;
      // Un mes de facturas: unas 360 por día contable.
      const std::string fecha = vb::FormatoNumero(1 + i % 28, "00") + "/03/26";
      t.AddNew();
      t.SetField(kCliente, 0, cuenta);
      t.SetField(kNombre, 0, "PROVEEDOR " + std::to_string(i % 500) + " SL");
      t.SetField(kNif, 0, "B11111111");
      t.SetField(kFactura, 0, std::string(numero));
      t.SetField(kBase, 0, base);
      t.SetField(kTipoImpuesto, 0, "03");
      t.SetField(kAsiento, 0, asiento);
      t.SetField(kCuentaIva, 0, "4720021");
      t.SetField(kLetra, 0, "S");
      t.SetField(kFechaFactura, 0, "02/03/26");
      t.SetField(kPorcentaje, 0, 21.0);
      t.SetField(kCuota, 0, base * 0.21);
      t.SetField(kTotal, 0, base * 1.21);
      t.SetField(kFechaContable, 0, fecha);
      t.SetField(kSerie, 0, "A");
      t.SetField(kIdSii, 0, "ID" + std::to_string(i));
      t.Update();
      const int f = i + 1;
      const std::string cuota = vb::FormatoNumero(base * 0.21, "###,###,##0.00");
      for (const auto& [c, texto] : {std::pair<int, std::string>{1, "B11111111"}, {2, fecha},
                                     {3, "PROVEEDOR SL"}, {4, "02/03/26"}, {6, cuota},
                                     {7, vb::FormatoNumero(base * 1.21, "###,###,##0.00")}, {8, numero},
                                     {11, "03"}, {12, "F1"}, {14, "01"}, {15, "02"}, {17, "S1"},
                                     {30, vb::FormatoNumero(i + 1, "000000") + fecha + cuenta + "B11111111" + numero}})
        rejilla.TextMatrix(f, c, texto);
    }
    lote.Confirmar();
  }
  t.Close();
  return rejilla;
}

// La generación entera: filas, búsquedas en el libro, registros y fichero.
void BM_GeneracionRecibidas10000(benchmark::State& estado) {
  ventana::Rejilla& rejilla = Preparar();
  recibidas::VentanaMensajeRecibidas v{rejilla, recibidas::kPestanaPendientes, "A0 Alta de facturas/registros", "Recibidas", {}};
  ReiniciarPico();
  const long base = MemoriaKb("VmRSS");
  size_t bytes = 0;
  for (auto _ : estado) {
    recibidas::SiiRecibidasCompartido().reset();
    if (!recibidas::Generar_XML_Recibidas_IVA(v)) estado.SkipWithError("no se generó el mensaje");
    estado.PauseTiming();
    bytes = fs::file_size(ElPrograma().RutaXmlGenerado);
    fs::remove(ElPrograma().RutaXmlGenerado);
    estado.ResumeTiming();
  }
  estado.counters["MB_mensaje"] = static_cast<double>(bytes) / 1e6;
  estado.counters["MB_pico_de_la_generacion"] = static_cast<double>(MemoriaKb("VmHWM") - base) / 1024.0;
}
BENCHMARK(BM_GeneracionRecibidas10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Sólo ToXML de los 10.000 registros ya hechos (al lado del de emitidas).
void BM_MensajeRecibidas10000(benchmark::State& estado) {
  ventana::Rejilla& rejilla = Preparar();
  recibidas::VentanaMensajeRecibidas v{rejilla, recibidas::kPestanaPendientes, "A0 Alta de facturas/registros", "Recibidas", {}};
  recibidas::SiiRecibidasCompartido().reset();
  recibidas::Generar_XML_Recibidas_IVA(v);
  fs::remove(ElPrograma().RutaXmlGenerado);
  const std::string carpeta = (banco::RaizDatos() / "recibidas" / "sii").string() + "/";
  ReiniciarPico();
  const long base = MemoriaKb("VmRSS");
  for (auto _ : estado) {
    const std::string ruta = recibidas::SiiRecibidasCompartido()
                                 ->Invocar("ToXML", {vb::Variant(carpeta), vb::Variant(false), vb::Variant(1)})
                                 .ComoTexto();
    estado.PauseTiming();
    fs::remove(ruta);
    estado.ResumeTiming();
  }
  estado.counters["MB_pico_del_mensaje"] = static_cast<double>(MemoriaKb("VmHWM") - base) / 1024.0;
}
BENCHMARK(BM_MensajeRecibidas10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
