// Registro de los documentos de un envío de los libros por rejilla y refresco de una fila.
#include <gtest/gtest.h>

#include "PruebaEnvio.h"
#include "log/LogApi.h"
#include "submission/EnviosPendientes.h"
#include "submission/RegistroDocumentos.h"

namespace {

using envio::ElEstadoEnvio;

class RegistroDocumentos : public prueba::PruebaEnvio {
protected:
  // Fila de la rejilla: NIF, fecha, nombre, número e id (columna 32).
  static std::vector<std::string> Fila(const std::string& nif, const std::string& fecha, const std::string& numero,
                                       const std::string& id) {
    std::vector<std::string> f(33);
    f[1] = nif;
    f[2] = fecha;
    f[3] = "  PROVEEDOR " + numero + "  ";
    f[5] = "100,00";
    f[8] = numero;
    f[10] = "A0";
    f[11] = "03";
    f[32] = id;
    return f;
  }
  void Rejilla(std::vector<std::vector<std::string>> filas) {
    auto& v = ventana;
    v.textoLibro = "Det. Op. Intracomun.";
    v.indiceLibro = 3;
    v.rejilla = {std::vector<std::string>(33, "titulo")};
    for (auto& f : filas) v.rejilla.push_back(f);
  }
};

TEST_F(RegistroDocumentos, CadaFilaNuevaQuedaIncorrectaConSuLibroEnMayusculasYSuIdEnLaLista) {
  Rejilla({Fila("B11111111", "15/03/2024", "F1", "ID-1"), Fila("B22222222", "16/03/2024", "F2", " ID-2 ")});
  envio::Graba_documentos("", 0);

  const std::string t = envio::RutaTablaEstado();
  EXPECT_EQ(Cuantos(t), 2);
  EXPECT_EQ(Uno(t, "ID-1", envio::kEstado), "INCORRECTO");
  EXPECT_EQ(Uno(t, "ID-1", envio::kLibroRegistro), "DET. OP. INTRACOMUN.");
  EXPECT_EQ(Uno(t, "ID-1", envio::kNombre), "PROVEEDOR F1");
  EXPECT_EQ(Uno(t, "ID-2", envio::kNumeroFactura), "F2");
  EXPECT_EQ(Uno(t, "ID-2", envio::kCsv), "");
  EXPECT_EQ(ElEstadoEnvio().ListaIdsPendientes.Text(), "ID-1\r\nID-2\r\n");
  EXPECT_EQ(ventana.textoEstado, "Guardando 2 de 2 del envío");

  // Otra vez la misma rejilla: todo estaba ya, nada se escribe ni se anota.
  ElEstadoEnvio().ListaIdsPendientes.Clear();
  envio::Graba_documentos("", 0);
  EXPECT_EQ(Cuantos(t), 2);
  EXPECT_EQ(ElEstadoEnvio().ListaIdsPendientes.Text(), "");
}

TEST_F(RegistroDocumentos, UnRegistroYaAceptadoNoCambiaYUnaFilaSinIdNoSeRegistra) {
  const std::string t = envio::RutaTablaEstado();
  Anadir(t, {{envio::kId, "ID-1"}, {envio::kEstado, "CORRECTO"}, {envio::kCsv, "CSV1"}, {envio::kNombre, "ANTES"}});
  // Un registro de otro sin id: una fila sin id no debe tomarlo por suyo.
  Anadir(t, {{envio::kEstado, "CORRECTO"}, {envio::kNumeroFactura, "SINID"}});
  Rejilla({Fila("B1", "15/03/2024", "F1", "ID-1"), Fila("B2", "15/03/2024", "F2", "  ")});
  envio::Graba_documentos("", 0);
  EXPECT_EQ(Cuantos(t), 2);
  EXPECT_EQ(Uno(t, "ID-1", envio::kEstado), "CORRECTO");
  EXPECT_EQ(Uno(t, "ID-1", envio::kNombre), "ANTES");
  EXPECT_EQ(ElEstadoEnvio().ListaIdsPendientes.Text(), "");
}

TEST_F(RegistroDocumentos, UnaFilaDelAnoAnteriorVaALaTablaDelEjercicioAnteriorSiLaHay) {
  Rejilla({Fila("B1", "20/12/2023", "F1", "ID-1")});
  envio::Graba_documentos("", 0);  // sin ejercicio anterior: a la tabla actual
  EXPECT_EQ(Uno(envio::RutaTablaEstado(), "ID-1", envio::kEstado), "INCORRECTO");

  ConAnterior();
  Rejilla({Fila("B2", "20/12/2023", "F2", "ID-2"), Fila("B3", "02/01/2024", "F3", "ID-3")});
  envio::Graba_documentos("", 0);
  EXPECT_EQ(Uno(envio::RutaTablaEstadoAnterior(), "ID-2", envio::kEstado), "INCORRECTO");
  EXPECT_EQ(Uno(envio::RutaTablaEstado(), "ID-2", envio::kEstado), "<ninguno>");
  EXPECT_EQ(Uno(envio::RutaTablaEstado(), "ID-3", envio::kEstado), "INCORRECTO");
}

TEST_F(RegistroDocumentos, ElRefrescoReescribeSoloLosDatosDelDocumento) {
  const std::string t = envio::RutaTablaEstado();
  Anadir(t, {{envio::kId, "ID-1"}, {envio::kEstado, "CORRECTO"}, {envio::kCsv, "CSV1"}, {envio::kLibroRegistro, "RECIBIDAS"},
             {envio::kNombre, "ANTES"}});
  Rejilla({Fila("B1", "15/03/2024", "F1", "ID-1"), Fila("B2", "15/03/2024", "F9", "ID-9")});
  envio::Graba_documentos("REF", 1);
  EXPECT_EQ(Uno(t, "ID-1", envio::kNombre), "PROVEEDOR F1");
  EXPECT_EQ(Uno(t, "ID-1", envio::kEstado), "CORRECTO");
  EXPECT_EQ(Uno(t, "ID-1", envio::kCsv), "CSV1");
  EXPECT_EQ(Uno(t, "ID-1", envio::kLibroRegistro), "RECIBIDAS");
  envio::Graba_documentos("REF", 2);  // sin registro: nada
  EXPECT_EQ(Cuantos(t), 1);
  EXPECT_EQ(ElEstadoEnvio().ListaIdsPendientes.Text(), "");
}

TEST_F(RegistroDocumentos, ConLaTablaCogidaPorOtroProcesoNoSeRegistraNadaYNoSeEnvia) {
  ElPrograma().ModoAutomatico = true;
  Rejilla({Fila("B11111111", "15/03/2024", "F1", "ID-1"), Fila("B22222222", "16/03/2024", "F2", "ID-2"),
           Fila("B33333333", "17/03/2024", "F3", "ID-3")});
  const std::string t = envio::RutaTablaEstado();
  {
    prueba::TablaCogida cogida(t);
    EXPECT_FALSE(envio::Graba_documentos("", 0));
  }
  // Todo o nada: ningún registro, ningún id que deshacer, y se dice que no se envía.
  EXPECT_EQ(Cuantos(t), 0);
  EXPECT_EQ(ElEstadoEnvio().ListaIdsPendientes.Text(), "");
  EXPECT_NE(ElPrograma().RegistroErroresAutomatico.Text().find("no se ha enviado nada"), std::string::npos)
      << ElPrograma().RegistroErroresAutomatico.Text();
  // Se espera al otro proceso una vez, no una vez por fila: un solo error registrado.
  const std::string errores = prueba::LeerFichero(logapi::RutaRegistro());
  size_t n = 0;
  for (auto p = errores.find("sii.documents.persist.failed"); p != std::string::npos;
       p = errores.find("sii.documents.persist.failed", p + 1))
    ++n;
  EXPECT_EQ(n, 1u) << errores;
  // Ni queda ficha del envío: no hay nada que deshacer en la próxima carga.
  EXPECT_FALSE(ElEstadoEnvio().fichaRegistrada.has_value());
  EXPECT_TRUE(envio::EnviosPendientes(ElPrograma().NifEmpresa, 3).empty());

  // Suelta la tabla, el mismo envío se registra entero, con su ficha en el disco antes de enviar:
  // si el proceso muere ahora, la próxima carga deshace estos ids y los vuelve a presentar.
  EXPECT_TRUE(envio::Graba_documentos("", 0));
  EXPECT_EQ(Cuantos(t), 3);
  EXPECT_EQ(ElEstadoEnvio().ListaIdsPendientes.Text(), "ID-1\r\nID-2\r\nID-3\r\n");
  const auto fichas = envio::EnviosPendientes(ElPrograma().NifEmpresa, 3);
  ASSERT_EQ(fichas.size(), 1u);
  EXPECT_EQ(fichas[0].ids, "ID-1\r\nID-2\r\nID-3\r\n");
  EXPECT_EQ(fichas[0].respuesta, "");
}

}  // namespace
