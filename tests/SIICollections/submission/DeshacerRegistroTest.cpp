// Deshacer el registro de un envío fallido, de los libros por rejilla y del libro de emitidas.
#include <gtest/gtest.h>

#include <filesystem>

#include "FacturaPrueba.h"
#include "PruebaEnvio.h"
#include "hostutilities/HostUtilities.h"
#include "submission/DeshacerRegistro.h"

namespace {

using envio::ElEstadoEnvio;
namespace fs = std::filesystem;

class DeshacerRegistro : public prueba::PruebaEnvio {
protected:
  static long Copias() {
    const fs::path c = UtilidadesHost().DataFolder() + "Copia Seguridad Automatica";
    if (!fs::exists(c)) return 0;
    long n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(c)) ++n;
    return n;
  }
};

TEST_F(DeshacerRegistro, PorIdBorraSoloLosIdsDeLaListaYVaciaSuIdSiiConPendientesAlaVista) {
  const std::string t = envio::RutaTablaEstado(), l = envio::RutaLibro();
  for (std::string id : {"ID-1", "ID-2", "OTRO"}) Anadir(t, {{envio::kId, id}, {envio::kEstado, "INCORRECTO"}});
  Anadir(t, {{envio::kEstado, "CORRECTO"}});  // sin id: un id vacío no debe tocarlo
  for (std::string id : {"ID-1", "ID-1", "OTRO"}) Anadir(l, {{envio::kLibroIdSii, id}, {5, "F"}});
  Anadir(l, {{5, "SINID"}});
  ElEstadoEnvio().ListaIdsPendientes.Append("ID-1\r\n \r\n\r\nID-2\r\n");

  // Con otra pestaña a la vista (una baja hecha desde "Correcto") no se deshace nada.
  ventana.pestana = 1;
  envio::DeshacerRegistroPorId();
  EXPECT_EQ(Cuantos(t), 4);
  EXPECT_EQ(Leer(l, "ID SII", "ID-1", 5).size(), 2u);

  ventana.pestana = 0;
  envio::DeshacerRegistroPorId();
  EXPECT_EQ(Cuantos(t), 2);
  EXPECT_EQ(Uno(t, "OTRO", envio::kEstado), "INCORRECTO");
  EXPECT_EQ(Leer(l, "ID SII", "ID-1", 5).size(), 0u);
  EXPECT_EQ(Leer(l, "ID SII", "OTRO", 5).size(), 1u);
  EXPECT_EQ(Leer(l, "FACTURA No.", "F", envio::kLibroIdSii), (std::vector<std::string>{"", "", "OTRO"}));
  EXPECT_EQ(Copias(), 0);
}

// El registro pone las filas de fecha anterior al ejercicio en las tablas del ejercicio anterior:
// deshacerlo sólo en las del actual las dejaba registradas y sin presentar.
TEST_F(DeshacerRegistro, PorIdDeshaceTambienLoRegistradoEnElEjercicioAnterior) {
  ConAnterior();
  const std::string t = envio::RutaTablaEstado(), l = envio::RutaLibro();
  const std::string ta = envio::RutaTablaEstadoAnterior(), la = envio::RutaLibroAnterior();
  Anadir(t, {{envio::kId, "ACT"}, {envio::kEstado, "INCORRECTO"}});
  Anadir(l, {{envio::kLibroIdSii, "ACT"}, {5, "F1"}});
  for (std::string id : {"ANT", "ANT-OTRO"}) {
    Anadir(ta, {{envio::kId, id}, {envio::kEstado, "INCORRECTO"}});
    Anadir(la, {{envio::kLibroIdSii, id}, {5, id}});
  }
  ElEstadoEnvio().ListaIdsPendientes.Append("ACT\r\nANT\r\n");
  envio::DeshacerRegistroPorId();
  EXPECT_EQ(Cuantos(t), 0);
  EXPECT_EQ(Leer(l, "FACTURA No.", "F1", envio::kLibroIdSii), (std::vector<std::string>{""}));
  EXPECT_EQ(Uno(ta, "ANT", envio::kEstado), "<ninguno>");
  EXPECT_EQ(Leer(la, "FACTURA No.", "ANT", envio::kLibroIdSii), (std::vector<std::string>{""}));
  EXPECT_EQ(Uno(ta, "ANT-OTRO", envio::kEstado), "INCORRECTO");
  EXPECT_EQ(Leer(la, "FACTURA No.", "ANT-OTRO", envio::kLibroIdSii), (std::vector<std::string>{"ANT-OTRO"}));
}

TEST_F(DeshacerRegistro, ConMasDeCincuentaLineasSeCopiaAntesElLibro) {
  const std::string l = envio::RutaLibro();
  {
    hosttable::HostTable libro;
    libro.Open(l);
    for (int i = 0; i < 51; ++i) {
      libro.AddNew();
      libro.SetField(envio::kLibroIdSii, 0, vb::Variant(i < 50 ? "CINCUENTA" : "X"));
      libro.Update();
    }
    for (int i = 0; i < 51; ++i) {
      libro.AddNew();
      libro.SetField(envio::kLibroIdSii, 0, vb::Variant("CINCUENTAYUNA"));
      libro.Update();
    }
  }
  ElEstadoEnvio().ListaIdsPendientes.Append("CINCUENTA\r\n");
  envio::DeshacerRegistroPorId();
  EXPECT_EQ(Copias(), 0);
  ElEstadoEnvio().ListaIdsPendientes.Append("CINCUENTAYUNA\r\n");
  envio::DeshacerRegistroPorId();
  EXPECT_EQ(Copias(), 1);
  EXPECT_EQ(Leer(l, "ID SII", "CINCUENTAYUNA", 5).size(), 0u);
}

// Sin copia del libro (la carpeta de copias no se puede crear) el id no se deshace, ni sus
// registros ni sus líneas, salvo que el usuario lo quiera; en desatendido queda dicho en el registro.
TEST_F(DeshacerRegistro, SinCopiaDelLibroNoSeDeshaceSalvoQueElUsuarioLoQuiera) {
  struct Caso {
    bool desatendido;
    ui::Respuesta respuesta;
    bool deshecho;
  } casos[] = {{true, ui::vbOK, false}, {false, ui::vbNo, false}, {false, ui::vbYes, true}};
  prueba::EscribirFichero(UtilidadesHost().DataFolder() + "Copia Seguridad Automatica", "x");
  const std::string t = envio::RutaTablaEstado(), l = envio::RutaLibro();
  Anadir(t, {{envio::kId, "GRANDE"}, {envio::kEstado, "INCORRECTO"}});
  for (int i = 0; i < 51; ++i) Anadir(l, {{envio::kLibroIdSii, "GRANDE"}, {5, "F"}});
  for (const Caso& c : casos) {
    ElPrograma().ModoAutomatico = c.desatendido;
    if (!c.desatendido) ui->EsperarCaja(c.respuesta, "No se ha podido hacer la copia de seguridad de iva0101");
    ElEstadoEnvio().ListaIdsPendientes.Clear();
    ElEstadoEnvio().ListaIdsPendientes.Append("GRANDE\r\n");
    envio::DeshacerRegistroPorId();
    EXPECT_EQ(Uno(t, "GRANDE", envio::kEstado), c.deshecho ? "<ninguno>" : "INCORRECTO") << c.respuesta;
    EXPECT_EQ(Leer(l, "ID SII", "GRANDE", 5).size(), c.deshecho ? 0u : 51u) << c.respuesta;
  }
  EXPECT_NE(ElPrograma().RegistroEjecucion.Text().find("No se ha podido hacer la copia de seguridad de iva0101"),
            std::string::npos);
}

TEST_F(DeshacerRegistro, EmitidasQuitaLasFacturasDelMensajeYVaciaSuPeriodoSinTocarLasDemas) {
  const std::string t = envio::RutaTablaEstado(), l = envio::RutaLibro();
  ElPrograma().ExcluirErrores = true;  // umbral 2: entran las de nivel 0 y 1
  Programa& p = ElPrograma();
  p.ColeccionEmitidas = vb::NuevaColeccion();
  auto anadir = [&](const std::string& num, int nivel, const std::string& id) {
    auto f = prueba::FacturaEmitida(num, id);
    f->Poner("COLEM00ESTADOFACTURA", vb::Variant(nivel));
    p.ColeccionEmitidas->Add(vb::Variant(std::static_pointer_cast<vb::Dispatch>(f)), num);
  };
  anadir("F1", 0, "ID-1");
  anadir("F2", 2, "ID-2");  // no entró en el mensaje
  anadir("F3", 1, "");      // sin id
  for (std::string id : {"ID-1", "ID-2"}) {
    Anadir(t, {{envio::kId, id}, {envio::kEstado, "CORRECTO"}});
    Anadir(l, {{envio::kLibroIdSii, id}, {envio::kLibroPresentacion, "03"}});
  }
  envio::DeshacerRegistroEmitidas();
  EXPECT_EQ(Uno(t, "ID-1", envio::kEstado), "<ninguno>");
  EXPECT_EQ(Leer(l, "ID SII", "ID-1", envio::kLibroPresentacion), (std::vector<std::string>{""}));
  EXPECT_EQ(Uno(t, "ID-2", envio::kEstado), "CORRECTO");
  EXPECT_EQ(Leer(l, "ID SII", "ID-2", envio::kLibroPresentacion), (std::vector<std::string>{"03"}));
}

}  // namespace
