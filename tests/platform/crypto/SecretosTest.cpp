// Secretos del módulo: cifrado en reposo con la clave del usuario y resúmenes con sal.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "crypto/Secretos.h"
#include "support/Entorno.h"
#include "vb/VbError.h"

namespace {

class Secretos : public prueba::PruebaConEntorno {};

// Checks the encrypted form, that none of the clear text shows, a fresh result each call, round
// trips including empty text, and a 32-byte key file with mode 0600.
TEST_F(Secretos, CifraConUnaClaveDelUsuarioDeModo0600) {
  std::string cifrado = secretos::Cifrar("contraseña de correo", "CorreoClave");
  EXPECT_TRUE(secretos::EsCifrado(cifrado));
  EXPECT_EQ(cifrado.find("contrase"), std::string::npos);
  EXPECT_NE(cifrado, secretos::Cifrar("contraseña de correo", "CorreoClave"));  // nonce nuevo cada vez
  EXPECT_EQ(secretos::Descifrar(cifrado, "CorreoClave"), "contraseña de correo");
  EXPECT_EQ(secretos::Descifrar(secretos::Cifrar("", "X"), "X"), "");

  struct stat st {};
  ASSERT_EQ(::stat(secretos::RutaClave().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 32);
  EXPECT_FALSE(secretos::EsCifrado("texto claro"));
}

// The three inputs are the right text with another context, a text with one character changed and
// a malformed text; each must fail with errLlamadaNoValida and without the secret in the message.
TEST_F(Secretos, OtroContextoOUnTextoManipuladoNoSeDescifranYElErrorNoLlevaElSecreto) {
  std::string cifrado = secretos::Cifrar("s3creto", "PassCertificadoAutomatico");
  std::string tocado = cifrado;
  // Swaps the character three from the end for 'A' or 'B', whichever differs, so the text always
  // changes.
  tocado[tocado.size() - 3] = tocado[tocado.size() - 3] == 'A' ? 'B' : 'A';
  for (const auto& [texto, contexto] : {std::pair{cifrado, std::string("PASS")}, std::pair{tocado, std::string("PassCertificadoAutomatico")},
                                        std::pair{std::string("vxs1:@@@"), std::string("PASS")}}) {
    try {
      secretos::Descifrar(texto, contexto);
      ADD_FAILURE() << "se descifró";
    } catch (const vb::VbError& e) {
      EXPECT_EQ(e.Numero(), vb::errLlamadaNoValida);
      EXPECT_EQ(std::string(e.what()).find("s3creto"), std::string::npos);
    }
  }
}

// Un provisional que dejó un proceso anterior caído (con el mismo número de proceso, como en un
// contenedor que siempre arranca igual) no impide crear la clave ni se toma por ella.
TEST_F(Secretos, UnProvisionalQueQuedoDeUnCorteNoImpideCrearLaClave) {
  const std::string ruta = secretos::RutaClave();
  std::filesystem::create_directories(std::filesystem::path(ruta).parent_path());
  // A leftover file named like the key plus this process id and ".tmp" is written before the key
  // exists.
  prueba::EscribirFichero(ruta + "." + std::to_string(::getpid()) + ".tmp", "resto");
  const std::string cifrado = secretos::Cifrar("x", "y");
  EXPECT_EQ(secretos::Descifrar(cifrado, "y"), "x");
  // The key ends with 32 bytes, so the leftover "resto" was not taken as the key.
  EXPECT_EQ(std::filesystem::file_size(ruta), 32u);
}

TEST_F(Secretos, UnaClaveConPermisosAbiertosSeRechaza) {
  secretos::Cifrar("x", "y");
  // Opening the key to mode 0644 must make the next Cifrar fail with errPermisoDenegado instead of
  // using it.
  ASSERT_EQ(::chmod(secretos::RutaClave().c_str(), 0644), 0);
  try {
    secretos::Cifrar("x", "y");
    ADD_FAILURE();
  } catch (const vb::VbError& e) {
    EXPECT_EQ(e.Numero(), vb::errPermisoDenegado);
  }
}

TEST_F(Secretos, ResumenConSalSoloComprueba) {
  std::string r1 = secretos::ResumenConSal("1234");
  std::string r2 = secretos::ResumenConSal("1234");
  EXPECT_NE(r1, r2);  // sal distinta
  // The clear input must not appear followed by the "$" separator.
  EXPECT_EQ(r1.find("1234$"), std::string::npos);
  EXPECT_TRUE(secretos::ComprobarResumen("1234", r1));
  EXPECT_TRUE(secretos::ComprobarResumen("1234", r2));
  EXPECT_FALSE(secretos::ComprobarResumen("1235", r1));
  EXPECT_FALSE(secretos::ComprobarResumen("", r1));
  // Malformed stored values, from empty to a huge or small second field or a bad last field, must
  // all give false rather than an error.
  for (const char* malo : {"", "1234", "pbkdf2-sha256$", "pbkdf2-sha256$999999999$AAAA$AAAA", "pbkdf2-sha256$10$AAAA$AAAA",
                           "pbkdf2-sha256$1000$AAAA$corto"})
    EXPECT_FALSE(secretos::ComprobarResumen("1234", malo)) << malo;
}

}  // namespace
