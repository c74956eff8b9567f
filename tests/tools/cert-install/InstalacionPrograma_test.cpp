// Pruebas de lo que instala vxsii-cert-install, leído después con las rutinas del programa: el
// certificado en el almacén con su formato, las autoridades de confianza y los servidores
// permitidos del transporte.
#include "InstalacionPrograma.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "DLLGCol/transport/AjustesTransporte.h"
#include "PkiPruebas.h"
#include "support/AgenciaPrueba.h"
#include "crypto/AlmacenCertificados.h"
#include "hostutilities/HostUtilities.h"
#include "net/Direcciones.h"
#include "support/Entorno.h"
#include "support/Errores.h"
#include "vb/VbError.h"

namespace {

namespace fs = std::filesystem;
// Password shared by the suite's test PKI and every import call; the second test checks it never
// appears in an error message or in the stored key file.
const std::string kContrasena = "contraseña-del-p12-Qz4";

class InstalacionPrograma : public prueba::PruebaConEntorno {
protected:
  // The PKI and its folder are built once and shared by all tests, while each test expects to
  // start with an empty certs/My under Home().
  static void SetUpTestSuite() {
    carpeta_ = new prueba::CarpetaTemporal();
    pki_ = new pkipruebas::PkiPruebas(pkipruebas::CrearPkiPruebas(carpeta_->Unir("pki"), prueba::OpcionesPki(kContrasena, 0)));
  }
  // Deletes in the reverse order of creation, so the PKI goes before the folder that holds its
  // files.
  static void TearDownTestSuite() {
    delete pki_;
    delete carpeta_;
  }
  // The "(sin)" default is returned only when the setting is absent, so a missing list cannot be
  // mistaken for the empty list saved in the last test.
  static std::string Permitidos() {
    return UtilidadesHost().GetSetting(VxSIIGCol::kAjusteServidoresPermitidos, VxSIIGCol::kSeccionTransporte, "(sin)",
                                       VxSIIGCol::kProgramaAjustes);
  }
  // Uses the error_code overload, so a missing store directory yields an empty vector instead of
  // throwing. Sorting makes the comparison with a fixed order independent of directory iteration
  // order.
  std::vector<std::string> FicherosAlmacen() {
    std::vector<std::string> r;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(Home().Unir("certs/My"), ec)) r.push_back(e.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
  }

  static prueba::CarpetaTemporal* carpeta_;
  static pkipruebas::PkiPruebas* pki_;
};
prueba::CarpetaTemporal* InstalacionPrograma::carpeta_ = nullptr;
pkipruebas::PkiPruebas* InstalacionPrograma::pki_ = nullptr;

TEST_F(InstalacionPrograma, ElCertificadoQuedaComoLoGuardaElProgramaYSeAbre) {
  const auto c = instalar::ImportarCertificado("My", pki_->valido.pkcs12, kContrasena);
  EXPECT_EQ(c.nombre, pki_->valido.nombre);
  EXPECT_EQ(c.huella.size(), 40u);
  // Each certificate is stored as three files named by its fingerprint, and nothing else is in the
  // store.
  EXPECT_EQ(FicherosAlmacen(), (std::vector<std::string>{c.huella + ".clave", c.huella + ".p12", c.huella + ".pem"}));
  // La contraseña no queda en claro.
  EXPECT_EQ(prueba::LeerFichero(Home().Unir("certs/My/" + c.huella + ".clave")).find(kContrasena), std::string::npos);

  auto elegido = certificados::Elegir("My", pki_->valido.nombre, vb::Fecha::Desde(2100, 1, 1));
  ASSERT_TRUE(elegido);
  EXPECT_EQ(elegido->huella, c.huella);
  certificados::Identidad identidad = certificados::AbrirIdentidad(*elegido);
  EXPECT_NE(identidad.Clave(), nullptr);

  // Otra vez: el mismo certificado, los mismos ficheros.
  EXPECT_EQ(instalar::ImportarCertificado("My", pki_->valido.pkcs12, kContrasena).huella, c.huella);
  // A repeated import reuses the same fingerprint names, so the count stays at three instead of
  // growing.
  EXPECT_EQ(FicherosAlmacen().size(), 3u);
}

TEST_F(InstalacionPrograma, UnPkcs12QueNoAbreNoDejaNadaNiDiceLaContrasena) {
  auto e = prueba::ErrorDe([&] { instalar::ImportarCertificado("My", pki_->valido.pkcs12, "no-es-esta-3Kp"); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Descripcion().find("no-es-esta-3Kp"), std::string::npos);
  EXPECT_TRUE(FicherosAlmacen().empty());
  // A missing PKCS#12 file reports the file-not-found error number, not a generic failure.
  EXPECT_EQ(prueba::NumeroError([&] { instalar::ImportarCertificado("My", carpeta_->Unir("no-existe.p12"), ""); }),
            vb::errFicheroNoEncontrado);
  // Un almacén con separadores no sale de certs/.
  EXPECT_NE(prueba::NumeroError([&] { instalar::ImportarCertificado("../My", pki_->valido.pkcs12, kContrasena); }), 0);
  // "../My" would resolve to Home()/My; this checks that no directory was created there.
  EXPECT_FALSE(fs::exists(Home().Unir("My")));
}

TEST_F(InstalacionPrograma, LasAutoridadesSeAnadenSinRepetirNiPerderLasQueHabia) {
  const std::string ca = prueba::LeerFichero(pki_->caCertPem);
  const std::string servidor = prueba::LeerFichero(pki_->servidorCertPem);
  const std::string destino = Home().Unir("certs/ca.pem");

  // The return value counts certificates actually appended, so 1 on the first call and 0 when the
  // same one is already present.
  EXPECT_EQ(instalar::AnadirAutoridades(pki_->caCertPem), 1);
  EXPECT_EQ(prueba::LeerFichero(destino), ca);
  EXPECT_EQ(instalar::AnadirAutoridades(pki_->caCertPem), 0);
  EXPECT_EQ(prueba::LeerFichero(destino), ca);

  // Con otra autoridad ya puesta (sin salto final): se conserva y la nueva va detrás.
  std::string otra = servidor;
  // Drops the PEM's trailing newline, so the check below proves a separating "\n" is inserted
  // before the new authority.
  otra.pop_back();
  prueba::EscribirFichero(destino, otra);
  EXPECT_EQ(instalar::AnadirAutoridades(pki_->caCertPem), 1);
  EXPECT_EQ(prueba::LeerFichero(destino), otra + "\n" + ca);

  // Un fichero con varias: sólo las que faltan.
  prueba::EscribirFichero(destino, "");
  const std::string varias = carpeta_->Unir("varias.pem");
  prueba::EscribirFichero(varias, ca + servidor);
  // Both certificates are missing from the emptied file, so 2 are added; the repeat adds 0 because
  // each certificate is checked on its own.
  EXPECT_EQ(instalar::AnadirAutoridades(varias), 2);
  EXPECT_EQ(instalar::AnadirAutoridades(varias), 0);
  EXPECT_EQ(prueba::LeerFichero(destino), ca + servidor);

  // Sin certificados PEM es un error y no cambia nada.
  prueba::EscribirFichero(varias, "no es un certificado");
  // Text with no PEM block is an error, and the following check shows the destination is left as
  // it was.
  EXPECT_NE(prueba::NumeroError([&] { instalar::AnadirAutoridades(varias); }), 0);
  EXPECT_EQ(prueba::LeerFichero(destino), ca + servidor);
}

TEST_F(InstalacionPrograma, UnServidorSeAnadeALosPermitidosUnaVez) {
  const std::string defecto = VxSIIGCol::kDefectoServidoresPermitidos;
  EXPECT_TRUE(instalar::PermitirServidor("127.0.0.1"));
  // The new host is appended to the default list with a comma.
  EXPECT_EQ(Permitidos(), defecto + ",127.0.0.1");
  EXPECT_FALSE(instalar::PermitirServidor("127.0.0.1"));
  // Surrounding spaces are trimmed and letters lowercased before storing, giving "localhost".
  EXPECT_TRUE(instalar::PermitirServidor(" LocalHost "));
  EXPECT_TRUE(instalar::PermitirServidor("[::1]"));
  // The match against existing entries ignores case, and false means nothing was added.
  EXPECT_FALSE(instalar::PermitirServidor("AEAT.es"));  // ya estaba, sin distinguir mayúsculas
  EXPECT_EQ(Permitidos(), defecto + ",127.0.0.1,localhost,[::1]");

  // El transporte acepta esas direcciones y sólo ésas.
  const auto lista = red::ListaServidores(Permitidos());
  EXPECT_TRUE(red::EsPermitida("https://127.0.0.1:8443/wlpl/SSII-FACT/ws/fe/SiiFactFEV1SOAP", lista));
  EXPECT_TRUE(red::EsPermitida("https://[::1]:8443/sii", lista));
  EXPECT_FALSE(red::EsPermitida("https://127.0.0.2:8443/sii", lista));

  // Empty, blank, several hosts, schemes, paths, ports, a leading hyphen, a trailing dot, an
  // underscore and an unclosed bracket are each rejected.
  for (const char* malo : {"", "  ", "a.es,b.es", "a.es b.es", "https://a.es", "a.es/ruta", "a.es:8443", "-a.es",
                           "a.es.", "a_b.es", "[::1"}) {
    SCOPED_TRACE(malo);
    EXPECT_EQ(prueba::NumeroError([&] { instalar::PermitirServidor(malo); }), vb::errLlamadaNoValida);
  }
  // Rejected values leave the saved list unchanged.
  EXPECT_EQ(Permitidos(), defecto + ",127.0.0.1,localhost,[::1]");
}

// Una lista vaciada a propósito (nada permitido) sólo gana el servidor pedido.
TEST_F(InstalacionPrograma, UnaListaVaciaSoloRecibeElServidorPedido) {
  UtilidadesHost().SaveSetting(VxSIIGCol::kAjusteServidoresPermitidos, "", VxSIIGCol::kSeccionTransporte,
                               VxSIIGCol::kProgramaAjustes);
  EXPECT_TRUE(instalar::PermitirServidor("127.0.0.1"));
  // An empty saved list is kept as it is and not replaced by the defaults, so the result has no
  // leading comma.
  EXPECT_EQ(Permitidos(), "127.0.0.1");
}

}  // namespace
