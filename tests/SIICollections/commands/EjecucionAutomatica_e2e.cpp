// De extremo a extremo: "VelmorixSII AUTOMATICO" sobre una instalación temporal de
// demostración presenta las emitidas del año en curso de la empresa al simulador de la agencia,
// guarda cada veredicto (la agencia rechaza las facturas del cliente que no identifica), escribe el
// registro de la ejecución y manda el informe al servidor SMTP de la prueba. Una segunda ejecución
// no presenta nada nuevo ni pierde nada.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "Contrapartes.h"
#include "SIICollections/mainwindow/PruebaAgenciaVentana.h"
#include "common/CuentaCorreo.h"
#include "host/LibroIva.h"
#include "commands/EjecucionAutomatica.h"
#include "support/LectorMime.h"
#include "support/Pdf.h"
#include "support/ServidorSmtp.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"

namespace {

using namespace ventana;
namespace fs = std::filesystem;
const std::string kDestino = "cliente@empresa-demo.es";

class EjecucionAutomaticaE2e : public prueba::PruebaAgenciaVentana {
protected:
  void SetUp() override {
    PruebaAgenciaVentana::SetUp();
    Preparar(0, 4);
    const std::string nif = demo_.nifIva;
    // "EnviarEmitidas" lo deja la demostración.
    UtilidadesHost().SaveSetting("CorreoAviso", kDestino, nif, "SII");
    UtilidadesHost().SaveSetting("Certificado", agencia_->pki.valido.nombre, nif, "SII");
    certificadosSmtp_ = prueba::CrearCertificadosPrueba(Home().Unir("smtp"));
    smtp_ = std::make_unique<prueba::ServidorSmtp>(certificadosSmtp_, prueba::ServidorSmtp::Opciones{});
    UtilidadesHost().SaveSetting(kAjusteSmtpServidor, "127.0.0.1", kSeccionCorreo, "SII");
    UtilidadesHost().SaveSetting(kAjusteSmtpPuerto, std::to_string(smtp_->Puerto()), kSeccionCorreo, "SII");
    UtilidadesHost().SaveSetting(kAjusteSmtpFicheroCA, certificadosSmtp_.ficheroCA, kSeccionCorreo, "SII");
  }

  // Una ejecución desatendida entera, como el proceso arrancado con "AUTOMATICO".
  void Ejecutar() {
    ventana_.reset();
    SoltarInstanciaUnica();
    ReiniciarPrograma();
    envio::ReiniciarEstadoEnvio();
    ventana_ = std::make_unique<FrmSII>(PuertosReales());
    ventana_->Form_Load("AUTOMATICO");
    ventana_->Form_Activate();
  }

  struct Registro {
    std::string nif, estado, causa, csv;
    bool operator==(const Registro&) const = default;
  };
  // La tabla de estado entera, por id.
  std::map<std::string, Registro> Registros() {
    std::map<std::string, Registro> m;
    hosttable::HostTable t;
    if (!t.Open(envio::RutaTablaEstado())) return m;
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
      auto campo = [&](int16_t n) { return vb::Trim(vb::CStr(t.Field(n, 0))); };
      m[campo(envio::kId)] = {campo(envio::kNif), campo(envio::kEstado), campo(envio::kCausaEstado),
                              campo(envio::kCsv)};
    }
    t.Close();
    return m;
  }
  // Las facturas de febrero del cliente que la agencia no identifica con fecha de hoy o anterior
  // (las posteriores aún no se presentan).
  long RechazosEsperados() {
    const vb::Fecha hoy = vb::Date();
    long n = 0;
    for (int dia : {6, 13, 20}) n += vb::Fecha::Desde(hoy.Anio(), 2, dia) <= hoy ? 1 : 0;
    return n;
  }

  prueba::CertificadosPrueba certificadosSmtp_;
  std::unique_ptr<prueba::ServidorSmtp> smtp_;
};

// Todo el texto de un correo (cuerpos de todas las partes, descodificados).
std::string Textos(const prueba::ParteMime& m) {
  std::string t = m.cuerpo;
  for (const auto& p : m.partes) t += Textos(p);
  return t;
}

TEST_F(EjecucionAutomaticaE2e, PresentaElAnoDeLaEmpresaYUnaSegundaEjecucionNoPresentaNadaNuevo) {
  Ejecutar();
  EXPECT_EQ(terminaciones, 1);
  EXPECT_EQ(ventana_->AUTOMATICOL, "Cerrando");
  EXPECT_EQ(agencia_->simulador.Almacen().ContarEnvios(), 1);
  const auto estados = Estados();
  EXPECT_GE(Total(estados), 20);
  EXPECT_EQ(estados.count(""), 0u);
  // La agencia rechaza justo las facturas del cliente que no identifica, con su código y texto;
  // las demás quedan aceptadas.
  const auto registros = Registros();
  long rechazados = 0;
  for (const auto& [id, r] : registros) {
    if (r.nif == demo::kNifNoIdentificado) {
      ++rechazados;
      EXPECT_EQ(r.estado, "INCORRECTO") << id;
      EXPECT_EQ(r.causa, std::string("1117 El NIF no está identificado. NIF:") + demo::kNifNoIdentificado +
                             ". NOMBRE_RAZON:DISTRIBUCIONES SIN CENSO SL")
          << id;
    } else {
      EXPECT_EQ(r.estado, "CORRECTO") << id << " " << r.causa;
      EXPECT_EQ(r.causa, "") << id;
    }
  }
  EXPECT_EQ(rechazados, RechazosEsperados());
  {
    // Las líneas del libro de las rechazadas también llevan el periodo: no vuelven a pendientes.
    hosttable::HostTable libro;
    ASSERT_TRUE(libro.Open(envio::RutaLibro()));
    long marcadas = 0;
    for (libro.MoveFirst(); !libro.Eof(); libro.MoveNext())
      if (vb::Trim(vb::CStr(libro.Field(libroiva::kNif, 0))) == demo::kNifNoIdentificado &&
          !vb::Trim(vb::CStr(libro.Field(envio::kLibroPresentacion, 0))).empty())
        ++marcadas;
    libro.Close();
    EXPECT_EQ(marcadas, rechazados);
  }
  // La agencia guarda las aceptadas, no las rechazadas.
  EXPECT_EQ(agencia_->simulador.Almacen().Registros("aeat", "FacturasEmitidas", demo_.nifIva).size(),
            registros.size() - static_cast<size_t>(rechazados));
  const std::string log = prueba::LeerFichero(RutaRegistroAutomatico());
  std::cout << log;
  EXPECT_NE(log.find("Generando Emitidas"), std::string::npos);
  // El resumen cuenta los rechazos (antes del 6 de febrero aún no hay ninguno que presentar).
  if (rechazados > 0)
    EXPECT_NE(log.find("INCORRECTO " + std::to_string(rechazados) + "), " + std::to_string(registros.size()) +
                       " nuevos en esta ejecución"),
              std::string::npos)
        << log;
  else
    EXPECT_EQ(log.find("INCORRECTO"), std::string::npos) << log;
  EXPECT_NE(log.find("Correo del informe a " + kDestino), std::string::npos);
  // El informe llega al servidor SMTP con los listados que se escribieron.
  const auto sesiones = smtp_->Sesiones(1);
  ASSERT_EQ(sesiones.size(), 1u);
  EXPECT_EQ(sesiones[0].destinatarios, std::vector<std::string>{kDestino});
  const Programa& p = ElPrograma();
  for (const std::string* informe : {&p.InformeAdjunto3, &p.InformeAdjunto4}) {
    if (!informe->empty()) {
      EXPECT_TRUE(fs::exists(*informe)) << *informe;
    }
  }
  // El informe de lo presentado, adjunto al correo, lista cada rechazo con el texto de la agencia.
  ASSERT_FALSE(p.InformeAdjunto3.empty());
  long listados = 0;
  for (const std::string& linea : vb::Split(prueba::TextoDePdf(p.InformeAdjunto3), "\n"))
    if (linea.find(demo::kNifNoIdentificado) == 0 && linea.find("Incorrecto") != std::string::npos &&
        linea.find(std::string("El NIF no está identificado. NIF:") + demo::kNifNoIdentificado) != std::string::npos)
      ++listados;
  EXPECT_EQ(listados, rechazados);
  const std::string nombreInforme = fs::path(p.InformeAdjunto3).filename().string();
  bool adjunto = false;
  for (const prueba::ParteMime& parte : prueba::LeerMime(sesiones[0].datos).partes)
    adjunto = adjunto || (parte.NombreFichero() == nombreInforme && parte.cuerpo == prueba::LeerFichero(p.InformeAdjunto3));
  EXPECT_TRUE(adjunto) << nombreInforme;

  // Otra ejecución: nada nuevo a la agencia y la tabla de estado igual.
  reloj->Avanzar(60000);
  Ejecutar();
  EXPECT_EQ(terminaciones, 2);
  EXPECT_EQ(agencia_->simulador.Almacen().ContarEnvios(), 1);
  EXPECT_EQ(Estados(), estados);
  EXPECT_EQ(Registros(), registros);  // los rechazados no se vuelven a enviar como nuevos
  std::cout << prueba::LeerFichero(RutaRegistroAutomatico());
}

TEST_F(EjecucionAutomaticaE2e, SinCertificadoSoloGeneraYElCorreoDiceQuePasoEnLugarDeSinDatos) {
  UtilidadesHost().SaveSetting("Certificado", "Sin Certificado", demo_.nifIva, "SII");
  Ejecutar();
  EXPECT_EQ(terminaciones, 1);
  EXPECT_EQ(agencia_->simulador.Almacen().ContarEnvios(), 0);  // sólo el fichero
  EXPECT_EQ(Total(Estados()), 0);
  const auto sesiones = smtp_->Sesiones(1);
  ASSERT_EQ(sesiones.size(), 1u);
  const std::string texto = Textos(prueba::LeerMime(sesiones[0].datos));
  EXPECT_NE(texto.find("0002. No se puede presentar en hacienda sin un certificado"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("No se han encontrado datos"), std::string::npos) << texto;
  const std::string log = prueba::LeerFichero(RutaRegistroAutomatico());
  EXPECT_NE(log.find("[RegistroErroresAutomatico]"), std::string::npos) << log;
}

}  // namespace
