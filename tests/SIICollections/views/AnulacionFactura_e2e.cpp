// De extremo a extremo, con IVA y con IGIC: una factura emitida presentada desde la ventana y
// guardada como Correcto se anula con la entrada del menú de la rejilla; la baja viaja al simulador
// de la agencia por HTTPS y su respuesta deja el registro anulado en la tabla de estado y el libro
// sin periodo. Si el mensaje de baja no se puede construir no sale nada: ni la baja ni un fichero
// que quedara de antes.
#include <gtest/gtest.h>

#include <filesystem>

#include "SIICollections/mainwindow/PruebaAgenciaVentana.h"
#include "common/Auditoria.h"
#include "common/Configuracion.h"
#include "host/LibroIva.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "views/AnulacionFactura.h"

namespace {

namespace fs = std::filesystem;
using hosttable::Filtro;
using hosttable::HostTable;

// Con la empresa de IVA (AEAT) y con la de IGIC (ATC).
class AnulacionFacturaE2e : public prueba::PruebaAgenciaVentana, public ::testing::WithParamInterface<bool> {
protected:
  bool Igic() const { return GetParam(); }
  std::string Nif() const { return Igic() ? demo_.nifIgic : demo_.nifIva; }

  void SetUp() override {
    PruebaAgenciaVentana::SetUp();
    Preparar(2025, 3);
    ventana::FrmSII& v = Abrir(Igic());
    ui->EsperarCaja(ui::vbOK, "Revise el informe de envio");
    ImportarYPresentar(v);
    ASSERT_EQ(agencia_->simulador.Almacen().ContarEnvios(), 1);
    mensajeEmitidas_ = envio::ElEstadoEnvio().RutaXmlGenerado();
    ASSERT_FALSE(mensajeEmitidas_.empty());
    IrACorrecto(v);
    id_ = v.FX1.TextMatrix(1, 0);
    numero_ = v.FX1.TextMatrix(1, 8);
    ASSERT_FALSE(id_.empty());
    ASSERT_EQ(Registro({95}).at(95), "CORRECTO");
    reloj->Avanzar(2000);
  }

  // Pestaña "Correcto" de enero: la fila 1 es la factura que se anula.
  static void IrACorrecto(ventana::FrmSII& v) {
    v.pestana = 1;
    v.SSTab1_Click(0);
    v.Toolbar1.combo[1].Elegir(0);
    v.SSTab1_Click(1);
    ASSERT_GT(v.FX1.Rows(), 1);
    v.FX1.Row = v.FX1.RowSel = 1;
  }

  // Campos del registro de estado con el ID de la fila.
  std::map<int16_t, std::string> Registro(std::initializer_list<int16_t> campos) {
    std::map<int16_t, std::string> m;
    HostTable t;
    EXPECT_TRUE(t.Open(envio::RutaTablaEstado()));
    t.SetFilter(Filtro::Campo("ID").Igual(id_));
    EXPECT_EQ(t.RecordCount(), 1);
    for (int16_t c : campos) m[c] = vb::CStr(t.Field(c, 0));
    t.Close();
    return m;
  }
  std::map<int16_t, std::string> RegistroEntero() {
    std::initializer_list<int16_t> todos = {1, 2, 8, 9, 11, 12, 91, 92, 93, 94, 95, 96, 97, 98, 99};
    return Registro(todos);
  }

  // Periodo de presentación de las líneas del libro con el ID SII de la fila.
  std::vector<std::string> PeriodosLibro() {
    std::vector<std::string> v;
    HostTable l;
    EXPECT_TRUE(l.Open(libroiva::Ruta(ElPrograma().CarpetaDatos, ElPrograma().NumeroEmpresa)));
    l.SetFilter(Filtro::Campo(libroiva::kIdSii).Igual(id_));
    for (l.MoveFirst(); !l.Eof(); l.MoveNext()) v.push_back(vb::Trim(vb::CStr(l.Field(libroiva::kPresentacion, 0))));
    l.Close();
    return v;
  }

  // Registro de la factura en el simulador.
  agencia::RegistroAgencia EnLaAgencia() {
    for (const auto& r : agencia_->simulador.Almacen().Registros(Igic() ? "atc" : "aeat", "FacturasEmitidas", Nif()))
      if (r.numSerie == numero_) return r;
    ADD_FAILURE() << "la agencia no tiene la factura " << numero_;
    return {};
  }

  // Textos de auditoría (el campo del texto entero) que dicen que se anula la factura de la fila.
  std::vector<std::string> AuditoriaBaja() {
    std::vector<std::string> lineas;
    HostTable a;
    if (!a.Open(RutaTablaAuditoria())) return lineas;
    for (a.MoveFirst(); !a.Eof(); a.MoveNext()) {
      const std::string f = vb::CStr(a.Field(6));
      if (f.find("Se anula factura") != std::string::npos && f.find(numero_) != std::string::npos) lineas.push_back(f);
    }
    a.Close();
    return lineas;
  }

  // Pide la baja desde el menú de la rejilla con ese motivo; después, las cajas dadas.
  void PedirBaja(const std::string& motivo, const std::vector<std::string>& cajas) {
    ui->EsperarCaja(ui::vbYes, "¿Seguro que desea continuar?");
    ui->EsperarFormulario([motivo](ui::Formulario& f) {
      f.campos[0].valor = motivo;
      return true;
    });
    for (const std::string& c : cajas) ui->EsperarCaja(ui::vbOK, c);
    ventana_->mnopcion_Click(7);
  }

  std::string mensajeEmitidas_, id_, numero_;
};

TEST_P(AnulacionFacturaE2e, LaFacturaPresentadaQuedaAnuladaEnLaAgenciaYEnLaTablaDeEstado) {
  ASSERT_EQ(EnLaAgencia().estado, "Correcta");
  ASSERT_EQ(PeriodosLibro(), std::vector<std::string>(PeriodosLibro().size(), "01"));
  ASSERT_FALSE(PeriodosLibro().empty());

  PedirBaja("duplicada", {"Revise el informe de envio"});

  // La baja es un envío nuevo con un mensaje nuevo de bajas de emitidas.
  EXPECT_EQ(agencia_->simulador.Almacen().ContarEnvios(), 2);
  const std::string mensaje = envio::ElEstadoEnvio().RutaXmlGenerado();
  EXPECT_NE(mensaje, mensajeEmitidas_);
  EXPECT_NE(mensaje.find("_BajaEmitida_"), std::string::npos) << mensaje;
  const agencia::RegistroAgencia r = EnLaAgencia();
  EXPECT_EQ(r.estado, "Anulada");
  EXPECT_FALSE(r.csv.empty());

  const auto e = Registro({92, 93, 95, 96, 97});
  EXPECT_EQ(e.at(95), "ANULADO");
  EXPECT_EQ(e.at(92), "1");
  EXPECT_EQ(e.at(93), r.csv);  // el CSV de la baja
  EXPECT_EQ(e.at(97), "Factura anulada el " + vb::FormatoFecha(vb::Now(), "dd/mm/yy") + " a las " +
                          vb::FormatoFecha(vb::Now(), "hh:nn:ss") + " por el usuario " + ElPrograma().UsuarioEquipo);
  EXPECT_EQ(e.at(96).rfind(vb::FechaATexto(vb::Now()) + " Estado: ANULADO.", 0), 0u) << e.at(96);
  // El libro ya no la tiene por presentada.
  EXPECT_EQ(PeriodosLibro(), std::vector<std::string>(PeriodosLibro().size(), ""));
  EXPECT_EQ(AuditoriaBaja(), std::vector<std::string>{"Emitidas: Se anula factura que está en el apartado Correcto con Nº Factura " +
                                                       numero_ + ". Motivo: duplicada"});
  EXPECT_FALSE(ElPrograma().SoloFicheroActivo);
  // La pestaña se recarga: la anulada ya no está entre las correctas.
  for (int f = 1; f < ventana_->FX1.Rows(); ++f) EXPECT_NE(ventana_->FX1.TextMatrix(f, 0), id_);
}

// La factura se presentó en una ejecución anterior: el programa arranca de nuevo, sin haber
// generado ni enviado nada, y la baja guarda su veredicto igual (los almacenes leen la ventana
// en el momento, no una copia que sólo llenaba la orden de generar y enviar).
TEST_P(AnulacionFacturaE2e, TrasArrancarDeNuevoLaBajaGuardaSuVeredicto) {
  ventana_.reset();
  SoltarInstanciaUnica();
  ReiniciarPrograma();
  envio::ReiniciarEstadoEnvio();
  ventana::FrmSII& v = Abrir(Igic());
  IrACorrecto(v);
  ASSERT_EQ(v.FX1.TextMatrix(1, 0), id_);

  PedirBaja("duplicada", {"Revise el informe de envio"});

  EXPECT_EQ(EnLaAgencia().estado, "Anulada");
  const auto e = Registro({92, 93, 95});
  EXPECT_EQ(e.at(95), "ANULADO");
  EXPECT_EQ(e.at(92), "1");
  EXPECT_EQ(e.at(93), EnLaAgencia().csv);
  EXPECT_EQ(PeriodosLibro(), std::vector<std::string>(PeriodosLibro().size(), ""));
}

// El mensaje de baja no se puede escribir porque su nombre lo ocupa un fichero que quedó de una
// ejecución anterior en el mismo segundo: no se envía nada, ni ese fichero ni el último mensaje de
// emitidas, el registro no cambia y se avisa.
TEST_P(AnulacionFacturaE2e, SiLaBajaNoSePuedeConstruirNoSeEnviaNadaYElRegistroNoCambia) {
  const auto antes = RegistroEntero();
  const auto periodos = PeriodosLibro();
  const vb::Fecha ahora = vb::Now();
  const fs::path carpetaBajas = fs::path(mensajeEmitidas_).parent_path().parent_path().parent_path() / "BAJAS";
  const fs::path viejo = carpetaBajas / (Nif() + "_BajaEmitida_0_" + vb::FormatoFecha(ahora, "ddmmyyhhnnss") + ".xml");
  fs::create_directories(carpetaBajas);
  prueba::EscribirFichero(viejo.string(), "<viejo/>");

  PedirBaja("error", {"58\r\n\r\nEl archivo ya existe: " + viejo.string(),
                      "No se ha podido generar el mensaje de baja de la factura " + numero_ +
                          ". No se ha enviado nada a la Agencia."});

  EXPECT_EQ(agencia_->simulador.Almacen().ContarEnvios(), 1);
  EXPECT_EQ(EnLaAgencia().estado, "Correcta");
  EXPECT_EQ(RegistroEntero(), antes);
  EXPECT_EQ(PeriodosLibro(), periodos);
  EXPECT_EQ(prueba::LeerFichero(viejo.string()), "<viejo/>");
  EXPECT_TRUE(envio::ElEstadoEnvio().RutaXmlGenerado().empty());
  EXPECT_TRUE(AuditoriaBaja().empty());

  // En el segundo siguiente el nombre está libre y la misma fila se anula.
  reloj->Avanzar(1000);
  ventana_->FX1.Row = ventana_->FX1.RowSel = 1;
  ASSERT_EQ(ventana_->FX1.TextMatrix(1, 0), id_);
  PedirBaja("error", {"Revise el informe de envio"});
  EXPECT_EQ(agencia_->simulador.Almacen().ContarEnvios(), 2);
  EXPECT_EQ(EnLaAgencia().estado, "Anulada");
  EXPECT_EQ(Registro({95}).at(95), "ANULADO");
}

// "Solofichero" activo: el mensaje de baja se escribe y se recuerda que no está presentado; a la
// agencia no llega nada y el registro sigue Correcto.
TEST_P(AnulacionFacturaE2e, SoloFicheroEscribeLaBajaSinEnviarla) {
  const auto antes = RegistroEntero();
  GrabarConfiguracion("Solofichero", "1", ElPrograma().NifEmpresa, "SII");
  PedirBaja("solo fichero", {"RECUERDE QUE ESTA INFORMACIÓN NO ESTA PRESENTADA EN EL SERVIDOR DE LA AGENCIA TRIBUTARIA."});
  EXPECT_TRUE(ElPrograma().SoloFicheroActivo);
  const std::string mensaje = envio::ElEstadoEnvio().RutaXmlGenerado();
  EXPECT_NE(mensaje.find("_BajaEmitida_"), std::string::npos) << mensaje;
  EXPECT_NE(prueba::LeerFichero(mensaje).find(numero_), std::string::npos);
  EXPECT_EQ(agencia_->simulador.Almacen().ContarEnvios(), 1);
  EXPECT_EQ(EnLaAgencia().estado, "Correcta");
  EXPECT_EQ(RegistroEntero(), antes);
  EXPECT_EQ(AuditoriaBaja().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Regimenes, AnulacionFacturaE2e, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Igic" : "Iva"; });

}  // namespace
