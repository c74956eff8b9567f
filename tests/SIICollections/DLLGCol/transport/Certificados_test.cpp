// Lista de certificados, elección por nombre, almacén en carpetas y carpeta de trabajo.
#include "DLLGCol/transport/Certificados.h"

#include <sys/stat.h>

#include <algorithm>

#include "DLLGCol/EstadoLibreria.h"
#include "EntornoTransporte.h"
#include "crypto/Secretos.h"
#include "files/Rutas.h"
#include "vb/VbError.h"

namespace {

using pkipruebas::DatosCertificado;
using vb::InstanteLocal;

class CertificadosPrueba : public prueba::PruebaConEntorno {
protected:
  void SetUp() override {
    PruebaConEntorno::SetUp();
    VxSIIGCol::ReiniciarEstado();
  }
  void TearDown() override {
    PruebaConEntorno::TearDown();
    VxSIIGCol::ReiniciarEstado();
  }
  // Hoy según el reloj falso (15/01/2026 10:30), a la hora dada, más unos días.
  time_t Hoy(int hora, int minuto = 0, int dias = 0) const {
    vb::Fecha hoy = reloj->Ahora().SoloFecha();
    return InstanteLocal(vb::Fecha::Desde(hoy.Anio(), hoy.Mes(), hoy.Dia() + dias, hora, minuto, 0));
  }
  std::string Importar(const std::string& almacen, const DatosCertificado& d) {
    auto p = prueba::PkiComun().Emitir(d);
    return certificados::Importar(almacen, pkipruebas::Pkcs12(p, "pw"), "pw");
  }
};

DatosCertificado Datos(std::string cn, time_t desde, time_t hasta) {
  DatosCertificado d;
  d.cn = std::move(cn);
  d.desde = desde;
  d.hasta = hasta;
  return d;
}

TEST_F(CertificadosPrueba, SoloSeListanLosQueCaducanDespuesDeHoyALasCero) {
  struct Caso {
    const char* nombre;
    time_t desde, hasta;
    bool listado;
  } casos[] = {
      {"VIGENTE", Hoy(9, 0, -100), Hoy(12, 0, 200), true},
      {"CADUCADO AYER", Hoy(9, 0, -100), Hoy(12, 0, -1), false},
      {"CADUCA HOY MAS TARDE", Hoy(9, 0, -100), Hoy(23, 0), true},
      {"CADUCO HOY A LAS CERO", Hoy(9, 0, -100), Hoy(0, 0), false},
      {"CADUCA HOY A LAS CERO Y UN MINUTO", Hoy(9, 0, -100), Hoy(0, 1), true},
      {"AUN NO VALIDO", Hoy(9, 0, 1), Hoy(9, 0, 400), true},
  };
  std::vector<std::pair<std::string, std::string>> esperados;  // huella, nombre
  for (const auto& c : casos) {
    std::string huella = Importar("My", Datos(c.nombre, c.desde, c.hasta));
    if (c.listado) esperados.emplace_back(huella, c.nombre);
  }
  // El orden del almacén es el de sus ficheros, que se nombran por la huella.
  std::sort(esperados.begin(), esperados.end());
  std::string lista;
  for (const auto& e : esperados) lista += e.second + "\r\n";
  EXPECT_EQ(VxSIIGCol::LeerCertificados("  My ", 2), lista);
  EXPECT_EQ(VxSIIGCol::LeerCertificados("my", 2), lista);  // el nombre del almacén sin distinguir mayúsculas
}

TEST_F(CertificadosPrueba, SinCertificadosLaListaEsVacia) {
  EXPECT_EQ(VxSIIGCol::LeerCertificados("My", 2), "");  // el almacén no existe
  std::filesystem::create_directories(Home().Unir("certs/My"));
  prueba::EscribirFichero(Home().Unir("certs/My/roto.pem"), "no es un certificado");
  EXPECT_EQ(VxSIIGCol::LeerCertificados("My", 2), "");  // existe pero no tiene ninguno legible
  Importar("My", Datos("UNO", Hoy(9, 0, -1), Hoy(9, 0, 30)));
  EXPECT_EQ(VxSIIGCol::LeerCertificados("My", 2), "UNO\r\n");
  // Otras ubicaciones y nombres que no son de un almacén no tienen certificados.
  EXPECT_EQ(VxSIIGCol::LeerCertificados("My", 0), "");
  EXPECT_EQ(VxSIIGCol::LeerCertificados("", 2), "");
  EXPECT_EQ(VxSIIGCol::LeerCertificados("../certs/My", 2), "");
}

DatosCertificado Sujeto(std::string cn, std::string ou, std::string o, std::string correo, std::string alternativo = {}) {
  DatosCertificado d;
  d.cn = std::move(cn);
  d.ou = std::move(ou);
  d.o = std::move(o);
  d.email = std::move(correo);
  d.correoAlternativo = std::move(alternativo);
  return d;
}

TEST_F(CertificadosPrueba, ElNombreSimpleEsElCnOLoPrimeroQueHaya) {
  struct Caso {
    DatosCertificado d;
    const char* nombre;
  } casos[] = {
      {Sujeto("NOMBRE APELLIDO - 00000000T", "Unidad", "Org", "a@b.es"), "NOMBRE APELLIDO - 00000000T"},
      {Sujeto("", "Unidad", "Org", "a@b.es"), "Unidad"},
      {Sujeto("", "", "Organización Ñandú", "a@b.es"), "Organización Ñandú"},
      {Sujeto("", "", "", "a@b.es"), "a@b.es"},
      {Sujeto("", "", "", "", "alt@b.es"), "alt@b.es"},
      {Sujeto("", "", "", ""), ""},  // sin nombre: una línea vacía
  };
  int i = 0;
  for (auto& c : casos) {
    c.d.hasta = Hoy(12, 0, 30);
    std::string almacen = "Caso" + std::to_string(++i);
    Importar(almacen, c.d);
    EXPECT_EQ(VxSIIGCol::LeerCertificados(almacen, 2), std::string(c.nombre) + "\r\n") << almacen;
  }
}

TEST_F(CertificadosPrueba, ConDosDelMismoNombreSeEligeElVigenteQueCaducaElUltimo) {
  const vb::Fecha ahora = reloj->Ahora();
  std::string corto = Importar("My", Datos("EMPRESA", Hoy(9, 0, -10), Hoy(9, 0, 20)));
  std::string largo = Importar("My", Datos("Empresa", Hoy(9, 0, -10), Hoy(9, 0, 300)));
  Importar("My", Datos("EMPRESA", Hoy(9, 0, -900), Hoy(9, 0, -5)));  // caducado
  std::string futuro = Importar("My", Datos("EMPRESA", Hoy(9, 0, 5), Hoy(9, 0, 900)));  // aún no vale
  Importar("My", Datos("OTRA", Hoy(9, 0, -10), Hoy(9, 0, 999)));
  auto elegido = certificados::Elegir("My", "empresa", ahora);
  ASSERT_TRUE(elegido);
  EXPECT_EQ(elegido->huella, largo);
  EXPECT_NE(elegido->huella, corto);
  EXPECT_FALSE(certificados::Elegir("My", "NADIE", ahora));
  // Si ninguno vale en ese momento, el que caduca el último.
  auto soloCaducados = certificados::Elegir("My", "EMPRESA", vb::Fecha::Desde(2040, 1, 1));
  ASSERT_TRUE(soloCaducados);
  EXPECT_EQ(soloCaducados->huella, futuro);
}

TEST_F(CertificadosPrueba, LaContrasenaDelPkcs12SeGuardaCifradaYSoloParaElUsuario) {
  auto p = prueba::PkiComun().Emitir(Datos("EMPRESA", Hoy(9, 0, -1), Hoy(9, 0, 30)));
  std::string huella = certificados::Importar("My", pkipruebas::Pkcs12(p, "muy-secreta-123"), "muy-secreta-123");
  std::string base = Home().Unir("certs/My/" + huella);
  struct stat st {};
  for (const char* ext : {".p12", ".clave"}) {
    ASSERT_EQ(::stat((base + ext).c_str(), &st), 0) << ext;
    EXPECT_EQ(st.st_mode & 0777, 0600u) << ext;
  }
  EXPECT_EQ(prueba::LeerFichero(base + ".clave").find("muy-secreta-123"), std::string::npos);
  auto elegido = certificados::Elegir("My", "EMPRESA", reloj->Ahora());
  ASSERT_TRUE(elegido);
  certificados::Identidad id = certificados::AbrirIdentidad(*elegido);
  EXPECT_NE(id.Clave(), nullptr);

  // Una contraseña guardada que no abre el PKCS#12 es un acceso denegado que no la revela.
  prueba::EscribirFichero(base + ".clave", secretos::Cifrar("otra", certificados::ContextoClave(base + ".clave")));
  try {
    certificados::AbrirIdentidad(*elegido);
    ADD_FAILURE() << "debía negarse el acceso";
  } catch (const vb::VbError& e) {
    EXPECT_EQ(e.Numero(), -2147024891);
    EXPECT_EQ(e.Descripcion(), "Acceso denegado.");
  }
  // Importar con una contraseña equivocada no deja nada en el almacén.
  EXPECT_THROW(certificados::Importar("Otro", pkipruebas::Pkcs12(p, "buena"), "mala"), vb::VbError);
  EXPECT_FALSE(rutas::Existe(Home().Unir("certs/Otro")));
}

TEST_F(CertificadosPrueba, CarpetaDeTrabajo) {
  VxSIIGCol::Varios_EstablecerRutaSii("   ");
  EXPECT_EQ(VxSIIGCol::Estado().RutaSii, Home().Unir("datos/SII/"));
  EXPECT_TRUE(rutas::EsCarpeta(Home().Unir("datos/SII")));
  // Sin barra final se queda exactamente así (los nombres se añaden detrás tal cual).
  std::string propia = Home().Unir("otra/SII");
  VxSIIGCol::Varios_EstablecerRutaSii("  " + propia + " ");
  EXPECT_EQ(VxSIIGCol::Estado().RutaSii, propia);
  EXPECT_TRUE(rutas::EsCarpeta(propia));
  // Una carpeta que no se puede crear no es un error aquí.
  prueba::EscribirFichero(Home().Unir("fichero"), "x");
  VxSIIGCol::Varios_EstablecerRutaSii(Home().Unir("fichero/sub/"));
  EXPECT_EQ(VxSIIGCol::Estado().RutaSii, Home().Unir("fichero/sub/"));
}

}  // namespace
