// La ejecución desatendida con el reloj falso: qué libros se presentan según los ajustes, las
// esperas, el registro de la ejecución en logs/ con los colectores, el correo y el final.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "SIICollections/mainwindow/VentanaPrueba.h"
#include "common/Configuracion.h"
#include "commands/DespachadorOrdenes.h"
#include "commands/EjecucionAutomatica.h"
#include "support/Entorno.h"

namespace prueba {
namespace {

using namespace ventana;

class EjecucionAutomaticaTest : public PruebaVentana {
protected:
  // Ventana arrancada como "VelmorixSII AUTOMATICO" con operaciones que sólo apuntan.
  FrmSII& Arrancar() {
    OperacionesOrdenes o;
    o.importarEmitidas = [this](FrmSII& v) { llamadas.push_back("importar " + std::to_string(v.Libroregistro.indice)); };
    o.leerDatosLibro = [this](FrmSII& v) { llamadas.push_back("importar " + std::to_string(v.Libroregistro.indice)); };
    o.quitarFilasError = [this](FrmSII&) { llamadas.push_back("quitar"); };
    o.generarYEnviar = [this](FrmSII& v) {
      llamadas.push_back("generar " + std::to_string(v.Libroregistro.indice));
      ElPrograma().RegistroErroresAutomatico.Append("Generar Fichero\t0002. Sin certificado\r\n");
    };
    PuertosFrmSII p = Puertos();
    p.ordenes = std::make_shared<DespachadorOrdenes>(o);
    ventana_ = std::make_unique<FrmSII>(std::move(p));
    ventana_->Form_Load("AUTOMATICO");
    inicio = vb::Now();
    ventana_->Form_Activate();
    return *ventana_;
  }
  void Ajuste(const std::string& clave, const std::string& valor) {
    UtilidadesHost().SaveSetting(clave, valor, demo_.nifIva, "SII");
  }
  double Segundos() { return (vb::Now().Serial() - inicio.Serial()) * 86400.0; }

  std::vector<std::string> llamadas;
  vb::Fecha inicio;
};

TEST_F(EjecucionAutomaticaTest, SinLibrosNiDireccionAcabaEnseguidaYLoDejaEscrito) {
  Ajuste("EnviarEmitidas", "0");  // la demostración lo habilita
  FrmSII& v = Arrancar();
  EXPECT_TRUE(llamadas.empty());
  EXPECT_EQ(v.AUTOMATICOL, "Cerrando");
  EXPECT_EQ(terminaciones, 1);
  EXPECT_TRUE(v.cerrado);
  EXPECT_LT(Segundos(), 1);
  const std::string ruta = RutaRegistroAutomatico();
  EXPECT_EQ(ruta.rfind(Home().Unir("logs/automatico_"), 0), 0u) << ruta;
  const std::string log = LeerFichero(ruta);
  EXPECT_NE(log.find("Ningún libro habilitado"), std::string::npos);
  EXPECT_NE(log.find("Correo del informe omitido"), std::string::npos);
  EXPECT_NE(log.find("Cerrando"), std::string::npos);
  EXPECT_NE(log.find("Resumen:"), std::string::npos);
}

TEST_F(EjecucionAutomaticaTest, SoloElValorUnoHabilitaUnLibro) {
  struct Caso {
    std::string emitidas, recibidas, correo;
    std::vector<std::string> esperado;
  };
  const std::vector<Caso> casos = {
      {"1", "", "sin-arroba", {"importar 0", "quitar", "generar 0"}},
      {"2", "1", "", {"importar 1", "quitar", "generar 1"}},
      {"si", "SI", "", {}},
      {" 1", "1 ", "", {}},
      {"1", "1", "", {"importar 0", "quitar", "generar 0", "importar 1", "quitar", "generar 1"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.emitidas + "/" + c.recibidas);
    SoltarInstanciaUnica();
    ReiniciarPrograma();
    llamadas.clear();
    Ajuste("EnviarEmitidas", c.emitidas);
    Ajuste("EnviarRecibidas", c.recibidas);
    Ajuste("CorreoAviso", c.correo);
    FrmSII& v = Arrancar();
    EXPECT_EQ(llamadas, c.esperado);
    // Cada libro habilitado espera al menos 20 segundos fijos (reloj falso: sin esperar de verdad).
    const size_t libros = c.esperado.size() / 3;
    EXPECT_GE(Segundos(), 20.0 * static_cast<double>(libros) - 0.01);
    EXPECT_LT(Segundos(), 20.0 * static_cast<double>(libros) + 1);
    EXPECT_EQ(v.AUTOMATICOL, "Cerrando");
    const std::string log = LeerFichero(RutaRegistroAutomatico());
    EXPECT_NE(log.find("Correo del informe omitido"), std::string::npos);  // sin "@" no hay correo
    if (libros > 0) {
      // Los colectores que nadie leía quedan en el registro.
      EXPECT_NE(log.find("[RegistroErroresAutomatico]\n\tGenerar Fichero\t0002. Sin certificado"), std::string::npos);
      EXPECT_NE(log.find("Generando Emitidas") != std::string::npos || log.find("Generando Recibidas") != std::string::npos,
                false);
    }
  }
}

TEST_F(EjecucionAutomaticaTest, UnaSegundaEjecucionDeLaMismaEmpresaSeRechaza) {
  Ajuste("EnviarEmitidas", "1");
  Arrancar();
  ASSERT_EQ(llamadas.size(), 3u);
  // Otra copia (aquí, otro descriptor del mismo fichero) tiene el cerrojo de la empresa.
  const std::string cerrojo = RutaCerrojoInstancia(ElPrograma().RutaEmpresaActiva);
  SoltarInstanciaUnica();
  const int fd = ::open(cerrojo.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  llamadas.clear();
  ReiniciarPrograma();
  FrmSII& v = Arrancar();
  EXPECT_EQ(v.apertura, ResultadoApertura::Terminar);
  EXPECT_TRUE(llamadas.empty());
  EXPECT_TRUE(v.cerrado);
  ::close(fd);
}

}  // namespace
}  // namespace prueba
