// De extremo a extremo desde la ventana principal, con el simulador de la agencia por HTTPS: la
// respuesta al envío de un libro por rejilla (recibidas, operaciones intracomunitarias) se pierde
// porque llega pasado el tiempo de espera, pero la agencia ya registró el envío. El registro se
// deshace, el reenvío encuentra "Factura duplicada" en cada documento y cada registro de estado
// queda CORRECTO con el CSV y la fecha de presentación que la agencia devuelve a la consulta del
// libro. Un registro que la agencia no devuelve se queda como estaba.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "SIICollections/mainwindow/PruebaAgenciaVentana.h"
#include "SIICollections/receivedmessages/FilasRecibidasPrueba.h"
#include "submission/CsvDuplicadas.h"
#include "ui/UiDesatendida.h"
#include "vb/Texto.h"

namespace {

using ventana::FrmSII;

struct CasoDuplicadasLibro {
  const char* nombre;
  int libro;
  const char* libroAgencia;
  // Deja en la rejilla los documentos pendientes del libro.
  void (*cargar)(FrmSII& v);
};

// Nombre estable en la lista de pruebas (sin esto ctest lista los bytes del caso, punteros incluidos).
void PrintTo(const CasoDuplicadasLibro& c, std::ostream* os) { *os << c.nombre; }

void CargarRecibidasEnero(FrmSII& v) {
  v.ElegirLibro(1);
  v.Text1 = {"01/01/25", "31/01/25"};
  ASSERT_GT(prueba::FilasRecibidas(v.FX1, vb::Fecha::Desde(2025, 1, 1), vb::Fecha::Desde(2025, 1, 31)), 0);
}

void ImportarIntracomunitarias(FrmSII& v) {
  v.ElegirLibro(3);
  v.Text1 = {"01/01/25", "31/12/25"};
  v.Toolbar1_ButtonClick(19);
}

class CsvDuplicadasLibrosE2e : public prueba::PruebaAgenciaVentana,
                               public ::testing::WithParamInterface<CasoDuplicadasLibro> {
protected:
  void SetUp() override {
    PruebaAgenciaVentana::SetUp();
    Preparar(2025, 4);
  }
  void TearDown() override {
    AjustarEspera("");
    PruebaAgenciaVentana::TearDown();
  }
  static void AjustarEspera(const std::string& segundos) {
    UtilidadesHost().SaveSetting(VxSIIGCol::kAjusteSegundosRespuesta, segundos, VxSIIGCol::kSeccionTransporte,
                                 VxSIIGCol::kProgramaAjustes);
  }

  struct RegistroEstadoLibro {
    std::string id, numero, estado, causa, csv, fecha, historia;
  };
  static std::vector<RegistroEstadoLibro> RegistrosDelLibro(const std::string& libro) {
    std::vector<RegistroEstadoLibro> v;
    hosttable::HostTable t;
    if (!t.Open(envio::RutaTablaEstado())) return v;
    t.SetFilter(hosttable::Filtro::Campo(envio::kLibroRegistro).Igual(libro));
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
      auto c = [&](int16_t n) { return vb::Trim(vb::CStr(t.Field(n, 0))); };
      v.push_back({c(envio::kId), c(envio::kNumeroFactura), c(envio::kEstado), c(envio::kCausaEstado),
                   c(envio::kCsv), c(envio::kFechaRespuesta), c(envio::kHistorico)});
    }
    return v;
  }
  static std::string Dia(const std::string& fecha) {
    const auto f = vb::TextoAFecha(fecha);
    return f ? vb::FechaATexto(f->SoloFecha()) : "<" + fecha + ">";
  }
};

TEST_P(CsvDuplicadasLibrosE2e, ElReenvioTrasUnaRespuestaPerdidaGuardaElCsvDeLaAgencia) {
  const CasoDuplicadasLibro& caso = GetParam();
  // Como en la ejecución desatendida: ninguna caja espera (las del tiempo agotado incluidas).
  ui::EstablecerUi(std::make_shared<ui::UiDesatendida>());
  FrmSII& v = Abrir(false);
  caso.cargar(v);
  const long filas = v.FX1.Rows() - 1;
  ASSERT_GT(filas, 0);
  const std::string libro = vb::UCase(vb::Trim(v.Libroregistro.texto));
  auto& simulador = agencia_->simulador;

  // 1. La agencia registra el envío y contesta cuando el programa ya no espera: el registro se deshace.
  AjustarEspera("1");
  simulador.CambiarRetardoLento(std::chrono::milliseconds(2500));
  simulador.ProgramarFallo({agencia::ModoFallo::Lento, 1, "", ""});
  v.Toolbar1_ButtonClick(48);
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  AjustarEspera("");
  const auto enAgencia = simulador.Almacen().Registros("aeat", caso.libroAgencia, demo_.nifIva);
  ASSERT_EQ(static_cast<long>(enAgencia.size()), filas);
  ASSERT_TRUE(RegistrosDelLibro(libro).empty());

  // 2. El reenvío: todo duplicado, el CSV de cada uno de su línea y la fecha, de la consulta del libro.
  reloj->Avanzar(2000);
  caso.cargar(v);
  ASSERT_EQ(v.FX1.Rows() - 1, filas);
  v.Toolbar1_ButtonClick(48);
  auto registros = RegistrosDelLibro(libro);
  ASSERT_EQ(static_cast<long>(registros.size()), filas) << ElPrograma().RegistroErroresAutomatico.Text();
  std::map<std::string, const agencia::RegistroAgencia*> porNumero;
  for (const auto& a : enAgencia) porNumero[vb::Trim(a.numSerie)] = &a;
  for (const auto& r : registros) {
    SCOPED_TRACE(r.numero);
    EXPECT_EQ(r.estado, "CORRECTO");
    EXPECT_NE(vb::UCase(r.causa).find("FACTURA DUPLICADA"), std::string::npos);
    // En recibidas de IVA el número va con la serie delante; la tabla lo guarda aparte.
    const agencia::RegistroAgencia* a = nullptr;
    for (const auto& [numero, registro] : porNumero)
      if (numero == r.numero || vb::Right(numero, static_cast<long>(r.numero.size()) + 1) == " " + r.numero)
        a = registro;
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(r.csv, a->csvAlta);
    EXPECT_EQ(Dia(r.fecha), Dia(a->timestampAlta));
    // El CSV, de la línea de la duplicada; la fecha, de la consulta del libro.
    EXPECT_NE(r.historia.find("consultada a la Agencia"), std::string::npos) << r.historia;
  }
  // Nada presentado dos veces: la agencia sigue teniendo cada documento una vez.
  EXPECT_EQ(static_cast<long>(simulador.Almacen().Registros("aeat", caso.libroAgencia, demo_.nifIva).size()), filas);

  // 3. Un registro sin CSV que la agencia no tiene (otro número) se queda como estaba.
  {
    hosttable::HostTable t;
    ASSERT_TRUE(t.Open(envio::RutaTablaEstado()));
    t.SetFilter(hosttable::Filtro::Campo(envio::kId).Igual(registros.front().id));
    t.MoveFirst();
    t.Edit();
    t.SetField(envio::kNumeroFactura, 0, vb::Variant("NO-PRESENTADA-1"));
    t.SetField(envio::kCsv, 0, vb::Variant(""));
    t.Update();
  }
  const auto antes = RegistrosDelLibro(libro);
  EXPECT_EQ(envio::CompletarCsvDuplicadas(caso.libro), 0);
  const auto despues = RegistrosDelLibro(libro);
  ASSERT_EQ(despues.size(), antes.size());
  for (size_t i = 0; i < antes.size(); ++i) {
    EXPECT_EQ(despues[i].csv, antes[i].csv) << antes[i].numero;
    EXPECT_EQ(despues[i].fecha, antes[i].fecha) << antes[i].numero;
    EXPECT_EQ(despues[i].historia, antes[i].historia) << antes[i].numero;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Libros, CsvDuplicadasLibrosE2e,
    ::testing::Values(CasoDuplicadasLibro{"Recibidas", 1, "FacturasRecibidas", CargarRecibidasEnero},
                      CasoDuplicadasLibro{"Intracomunitarias", 3, "OperacionesIntracomunitarias", ImportarIntracomunitarias}),
    [](const ::testing::TestParamInfo<CasoDuplicadasLibro>& i) { return std::string(i.param.nombre); });

}  // namespace
