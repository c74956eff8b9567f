// Secretos cifrados en reposo: ida y vuelta, permisos de la clave y rechazo de lo alterado.
#include "crypto/Secretos.h"

#include <sys/stat.h>

#include "files/Rutas.h"
#include "host/Instalacion.h"
#include "support/Entorno.h"
#include "vb/VbError.h"

namespace {

class SecretosPrueba : public prueba::PruebaConEntorno {};

TEST_F(SecretosPrueba, IdaYVueltaSinDejarElTextoClaro) {
  // Empty text, multibyte UTF-8 and a 3000-character text; each must start with "vx1:", hide the
  // clear text when there is one, round trip, and encrypt differently a second time.
  for (std::string claro : {std::string(), std::string("contraseña-ñ€"), std::string(3000, 'x')}) {
    std::string cifrado = secretos::Cifrar(claro);
    EXPECT_EQ(cifrado.rfind("vx1:", 0), 0u);
    if (!claro.empty()) {
      EXPECT_EQ(cifrado.find(claro), std::string::npos);
    }
    EXPECT_EQ(secretos::Descifrar(cifrado), claro);
    // IV aleatorio: el mismo texto no se cifra dos veces igual.
    EXPECT_NE(secretos::Cifrar(claro), cifrado);
  }
}

TEST_F(SecretosPrueba, LaClaveDelUsuarioSoloLaLeeEl) {
  secretos::Cifrar("x");
  struct stat st {};
  ASSERT_EQ(::stat(secretos::RutaClave().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 32);
  // Carpeta keeps the trailing slash and SinBarraFinal removes it, so stat checks the key's
  // folder, which must be 0700.
  ASSERT_EQ(::stat(rutas::SinBarraFinal(rutas::Carpeta(secretos::RutaClave())).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// Returns the error number from Descifrar, or 0 if it succeeded, and checks that every failure has
// the same description.
long NumeroAlDescifrar(const std::string& cifrado) {
  try {
    secretos::Descifrar(cifrado);
  } catch (const vb::VbError& e) {
    EXPECT_EQ(e.Descripcion(), "Acceso denegado.");
    return e.Numero();
  }
  return 0;
}

TEST_F(SecretosPrueba, LoAlteradoOCifradoConOtraClaveSeNiega) {
  std::string cifrado = secretos::Cifrar("secreto");
  std::string alterado = cifrado;
  // Flips character 10 to 'A' or 'B', whichever differs, so the ciphertext is changed.
  alterado[10] = alterado[10] == 'A' ? 'B' : 'A';
  EXPECT_EQ(NumeroAlDescifrar(alterado), -2147024891);
  EXPECT_EQ(NumeroAlDescifrar("secreto"), -2147024891);
  EXPECT_EQ(NumeroAlDescifrar("vx1:"), -2147024891);
  // Otra instalación tiene otra clave.
  prueba::CarpetaTemporal otra;
  // Pointing the installation at another folder makes Cifrar create a second key there, so the
  // first ciphertext no longer decrypts.
  instalacion::Establecer(otra.Ruta());
  secretos::Cifrar("algo");
  EXPECT_EQ(NumeroAlDescifrar(cifrado), -2147024891);
  // Switching back to Home uses the first key again and the original text decrypts.
  instalacion::Establecer(Home().Ruta());
  EXPECT_EQ(secretos::Descifrar(cifrado), "secreto");
}

}  // namespace
