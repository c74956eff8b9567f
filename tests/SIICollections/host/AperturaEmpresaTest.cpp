// Apertura de la empresa al arrancar: lo que se lee del fichero de empresa, la contraseña con
// diálogo y en desatendido, la copia única por usuario y empresa, la empresa que no se localiza
// y los ajustes del módulo.
#include "host/AperturaEmpresa.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include "SIICollections/host/EmpresaPrueba.h"
#include "common/CodificacionClaves.h"
#include "common/ConfiguracionTipos.h"
#include "common/Configuracion.h"
#include "common/CuentaCorreo.h"
#include "common/Programa.h"
#include "support/LectorMime.h"
#include "support/ServidorSmtp.h"
#include "vb/Cp1252.h"

namespace {

using prueba::PruebaEmpresa;

bool ContieneTexto(const prueba::ParteMime& parte, const std::string& texto) {
  if (parte.cuerpo.find(texto) != std::string::npos) return true;
  for (const auto& p : parte.partes)
    if (ContieneTexto(p, texto)) return true;
  return false;
}

class AperturaEmpresa : public PruebaEmpresa {
protected:
  ResultadoApertura Abrir() { return LecturaInicialVelmorix(tipos_); }
  static std::string ClaveEnFichero(const std::string& clave) { return vb::Utf8ACp1252(CodificarClave(clave)); }
  static std::function<bool(ui::Formulario&)> Escribe(std::string texto) {
    return [texto](ui::Formulario& f) {
      f.campos.at(0).valor = texto;
      return true;
    };
  }
  ConfiguracionTipos tipos_;
};

TEST_F(AperturaEmpresa, LeeLaCabeceraYLasMarcasQueSoloPoneUnUnoExacto) {
  struct Caso {
    const char* numero;
    char indicador;
    const char* anio;  // posición 92 tal cual
    const char* postal;
    bool iva, foral31, foral20;
    const char* ejercicio;
  };
  const Caso casos[] = {
      {"05", '0', "26", "28013", true, false, false, "2026"},
      {"12", ' ', "07", "31001", true, true, false, "2007"},
      {"07", '1', "  ", "20004", false, false, true, "2000"},
  };
  for (const Caso& c : casos) {
    ReiniciarPrograma();
    SoltarInstanciaUnica();
    FicheroEmpresa f;
    f.Numero(c.numero).IndicadorImpuesto(c.indicador).Campo(92, 2, c.anio).CodigoPostal(c.postal)
        .Nif("  B12345674 ").CuentasContadoProveedores(" 4109,4100").Entrada("ENTIDADESIVA", "1")
        .Entrada("ENTIDADESIGIC", "").Entrada("IVAPOREMPRESA", " 1").Entrada("criteriodecaja", "1")
        .Entrada("OROINVERSION", "S").Entrada("ApellidoRazonSocial", "Razón SL");
    Activa(f);
    ASSERT_EQ(Abrir(), ResultadoApertura::Abierta) << c.numero;
    const Programa& p = ElPrograma();
    EXPECT_EQ(p.NumeroEmpresa, c.numero);
    EXPECT_EQ(p.EjercicioEmpresa, c.ejercicio);
    EXPECT_EQ(p.EsEmpresaIVA, c.iva) << c.numero;
    EXPECT_EQ(p.EsForal31, c.foral31);
    EXPECT_EQ(p.EsForal20, c.foral20);
    EXPECT_EQ(p.NifEmpresa, "B12345674");
    EXPECT_EQ(p.CuentasContadoProveedores, "4109,4100");
    EXPECT_EQ(p.CampoContadoProveedores, " 4109,4100          ");
    EXPECT_EQ(p.NombreFiscalEmpresa, "Razón SL");
    EXPECT_TRUE(p.EsEntidadesIVA);
    EXPECT_FALSE(p.EsEntidadesIGIC);
    EXPECT_FALSE(p.IvaPorEmpresa);  // " 1" no es "1"
    EXPECT_TRUE(p.CriterioCaja && p.CriterioCaja2);
    EXPECT_FALSE(p.EsOroInversion);
    EXPECT_TRUE(p.EmpresaAbierta);
  }
}

TEST_F(AperturaEmpresa, UnFicheroDe1024BytesNoTieneEntradasYElNombreSaleDelFichero) {
  FicheroEmpresa f;
  f.Numero("05");
  prueba::EscribirFichero(datos_ + "SOLO.VXT", f.Cabecera());
  UtilidadesHost().SaveSetting("Active", datos_ + "SOLO", "", "");
  // "Active" sin extensión: la existencia se prueba con el ajuste tal cual y falla.
  ui->EsperarCaja(ui::vbOK, "Ha ocurrido un error al intentar localizar la empresa de Velmorix.");
  EXPECT_EQ(Abrir(), ResultadoApertura::SinEmpresa);
  UtilidadesHost().SaveSetting("Active", datos_ + "SOLO.VXT", "", "");
  ASSERT_EQ(Abrir(), ResultadoApertura::Abierta);
  EXPECT_EQ(ElPrograma().NombreFiscalEmpresa, "SOLO");
  EXPECT_EQ(ElPrograma().RutaEmpresaAnterior, "");
}

TEST_F(AperturaEmpresa, CuatroContrasenasMalasYLaBuenaAbrenCincoMalasTerminan) {
  Activa(Basica().ClaveCifrada(ClaveEnFichero("Ab12")));
  for (const char* mala : {"ab12", "AB12", "x", ""}) ui->EsperarFormulario(Escribe(mala), "Velmorix Control De Acceso");
  ui->EsperarFormulario(Escribe("Ab12"));
  EXPECT_EQ(Abrir(), ResultadoApertura::Abierta);
  EXPECT_EQ(ElPrograma().IntentosClave, 0);

  ReiniciarPrograma();
  for (int i = 0; i < 5; ++i) ui->EsperarFormulario(Escribe("malo"));
  ui->EsperarCaja(ui::vbOK, "No se puede abrir el módulo SII sin la contraseña de la empresa de Velmorix");
  EXPECT_EQ(Abrir(), ResultadoApertura::Terminar);
  EXPECT_EQ(ui->cajas.back().titulo, "Velmorix sii");

  ReiniciarPrograma();
  ui->EsperarFormulario([](ui::Formulario&) { return false; });
  ui->EsperarCaja(ui::vbOK, "No se puede abrir el módulo SII");
  EXPECT_EQ(Abrir(), ResultadoApertura::Terminar);
}

TEST_F(AperturaEmpresa, SinContrasenaEnElFicheroNoSePideNiSeCompara) {
  Activa(Basica().ClaveCifrada(std::string(4, '\0')));
  ElPrograma().ModoAutomatico = true;
  EXPECT_EQ(Abrir(), ResultadoApertura::Abierta);
  EXPECT_EQ(ElPrograma().ClaveEmpresa, "");
}

TEST_F(AperturaEmpresa, DesatendidoConContrasenaDistintaAvisaPorCorreoYTermina) {
  auto certificados = prueba::CrearCertificadosPrueba(Home().Unir("certs"));
  prueba::ServidorSmtp servidor(certificados, {});
  UtilidadesHost().SaveSetting(kAjusteSmtpServidor, "127.0.0.1", kSeccionCorreo, "SII");
  UtilidadesHost().SaveSetting(kAjusteSmtpPuerto, std::to_string(servidor.Puerto()), kSeccionCorreo, "SII");
  UtilidadesHost().SaveSetting(kAjusteSmtpFicheroCA, certificados.ficheroCA, kSeccionCorreo, "SII");
  Activa(Basica().ClaveCifrada(ClaveEnFichero("Ab12")));
  UtilidadesHost().SaveSetting("CorreoAviso", "aviso@empresa-demo.es", "B12345674", "SII");
  UtilidadesHost().SaveSetting("PASS", CifrarClavePresentador("Zz99"), "B12345674", "SII");
  ElPrograma().ModoAutomatico = true;
  EXPECT_EQ(Abrir(), ResultadoApertura::Terminar);
  auto sesiones = servidor.Sesiones(1);
  ASSERT_EQ(sesiones.size(), 1u);
  EXPECT_EQ(sesiones[0].destinatarios, std::vector<std::string>{"aviso@empresa-demo.es"});
  EXPECT_TRUE(ContieneTexto(prueba::LeerMime(sesiones[0].datos), "no coincide con la contraseña actual"));
  EXPECT_EQ(ElPrograma().RegistroEjecucion.Text(), "");

  // La misma contraseña, guardada cifrada, deja seguir; el ajuste nunca la guarda en claro.
  ReiniciarPrograma();
  ElPrograma().ModoAutomatico = true;
  const std::string cifrada = CifrarClavePresentador("Ab12");
  EXPECT_EQ(cifrada.find("Ab12"), std::string::npos);
  UtilidadesHost().SaveSetting("PASS", cifrada, "B12345674", "SII");
  EXPECT_EQ(Abrir(), ResultadoApertura::Abierta);
}

TEST_F(AperturaEmpresa, UnaSegundaCopiaParaElMismoUsuarioYEmpresaSeNiega) {
  const std::string ruta = Activa(Basica());
  // Otra copia (otro descriptor con el cerrojo) ya tiene la empresa.
  const std::string cerrojo = RutaCerrojoInstancia(ruta);
  std::filesystem::create_directories(std::filesystem::path(cerrojo).parent_path());
  const int otra = ::open(cerrojo.c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(otra, 0);
  ASSERT_EQ(::flock(otra, LOCK_EX | LOCK_NB), 0);
  ui->EsperarCaja(ui::vbOK, "Ya hay otro Módulo SII abierto con esta empresa");
  EXPECT_EQ(Abrir(), ResultadoApertura::Terminar);
  // En desatendido, la línea del colector.
  ReiniciarPrograma();
  ElPrograma().ModoAutomatico = true;
  EXPECT_EQ(Abrir(), ResultadoApertura::Terminar);
  EXPECT_EQ(ElPrograma().RegistroEjecucion.Text(), std::string("Apertura Programa\t") + kTextoOtraInstancia + "\r\n");
  // Cerrada la otra, se abre; otra empresa nunca choca.
  ::close(otra);
  ReiniciarPrograma();
  EXPECT_EQ(Abrir(), ResultadoApertura::Abierta);
  EXPECT_NE(RutaCerrojoInstancia(datos_ + "OTRA.VXT"), cerrojo);
}

// La misma empresa por otro camino (barras dobles, "./", enlace simbólico o duro) es la misma
// empresa: la segunda copia se niega igual.
TEST_F(AperturaEmpresa, ElCerrojoEsDelFicheroNoDelTextoDeSuRuta) {
  const std::string ruta = Activa(Basica());
  const std::filesystem::path fichero(ruta);
  const std::string carpeta = fichero.parent_path().string(), nombre = fichero.filename().string();
  // El cerrojo está junto al fichero de la empresa: el enlace duro, en su carpeta.
  const std::string simbolico = Home().Unir("enlace.VXT"), duro = carpeta + "/duro.VXT";
  std::filesystem::create_symlink(fichero, simbolico);
  std::filesystem::create_hard_link(fichero, duro);
  const std::string cerrojo = RutaCerrojoInstancia(ruta);
  std::filesystem::create_directories(std::filesystem::path(cerrojo).parent_path());
  const int otra = ::open(cerrojo.c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(otra, 0);
  ASSERT_EQ(::flock(otra, LOCK_EX | LOCK_NB), 0);
  for (const std::string& camino : {carpeta + "//" + nombre, carpeta + "/./" + nombre, simbolico, duro}) {
    EXPECT_EQ(RutaCerrojoInstancia(camino), cerrojo) << camino;
    EXPECT_FALSE(TomarInstanciaUnica(camino)) << camino;
  }
  ::close(otra);
  EXPECT_TRUE(TomarInstanciaUnica(simbolico));
  SoltarInstanciaUnica();
}

TEST_F(AperturaEmpresa, SinEmpresaNoSeAbreNiEscribeNingunaTabla) {
  ElPrograma().ModoAutomatico = true;
  const auto antes = std::filesystem::current_path();
  EXPECT_EQ(Abrir(), ResultadoApertura::SinEmpresa);
  EXPECT_FALSE(ElPrograma().EmpresaAbierta);
  EXPECT_EQ(ElPrograma().RegistroEjecucion.Text(),
            "Apertura Programa\tHa ocurrido un error al intentar localizar la empresa de Velmorix, la presentación "
            "automática puede no haberse realizado.\r\n");
  // Un ajuste leído sin empresa no crea tablas en la carpeta del proceso.
  EXPECT_EQ(LeerConfiguracion("CLSII", "", "x", "SII"), "x");
  EXPECT_FALSE(std::filesystem::exists(antes / "SIICG.VXD"));
  EXPECT_FALSE(ComprobarEmpresaAbierta());
}

TEST_F(AperturaEmpresa, NumeroDeEmpresaNoValido) {
  FicheroEmpresa f = Basica();
  f.Numero("00");
  const std::string ruta = Activa(f);
  ui->EsperarCaja(ui::vbOK, "Número Empresa Velmorix no válido: \n" + ruta);
  EXPECT_EQ(Abrir(), ResultadoApertura::SinEmpresa);
  EXPECT_FALSE(ElPrograma().EmpresaAbierta);
  // Sin empresa tampoco se escribe en la plantilla de ajustes de la carpeta de datos.
  GrabarConfiguracion("Certificado", "X", "B12345674", "SII");
  hosttable::HostTable t;
  t.Open(datos_ + "SIICG99.VXD");
  EXPECT_EQ(t.RecordCount(), 0);
  t.Close();
}

TEST_F(AperturaEmpresa, EmpresaDelEjercicioAnterior) {
  struct Caso {
    const char* entrada;
    const char* fichero;  // dónde se escribe (relativo a datos/), "" ninguno
    bool vacio;
    const char* esperada;  // relativa a datos/, "" vacía
    bool tomada;
  };
  const Caso casos[] = {
      {"ANT04", "ANT04.VXT", false, "ANT04.VXT", true},     // nombre suelto: en la carpeta de datos
      {"ANT04.VXT", "ANT04.VXT", false, "ANT04.VXT", true}, // con extensión: también en datos/
      {" ANT04.VXT ", "ANT04.VXT", false, "ANT04.VXT", true},
      {"NOESTA", "", false, "", false},                      // no existe: vacía, sin aviso
      {"VACIA", "VACIA.VXT", true, "VACIA.VXT", false},     // vacía: los dos avisos
  };
  // Se arranca desde otra carpeta que datos/, con un fichero de igual nombre que no es el bueno.
  const std::filesystem::path antes = std::filesystem::current_path();
  const std::string otra = Home().Unir("otra");
  std::filesystem::create_directories(otra);
  FicheroEmpresa().Numero("09").Escribir(otra + "/ANT04.VXT");
  std::filesystem::current_path(otra);
  for (const Caso& c : casos) {
    ReiniciarPrograma();
    SoltarInstanciaUnica();
    std::filesystem::remove(datos_ + "ANT04.VXT");
    std::filesystem::remove(datos_ + "VACIA.VXT");
    if (*c.fichero) {
      if (c.vacio) prueba::EscribirFichero(datos_ + c.fichero, "");
      else FicheroEmpresa().Numero("04").Escribir(datos_ + c.fichero);
    }
    Activa(Basica().Entrada("Empresa Anterior", c.entrada));
    if (c.vacio) {
      ui->EsperarCaja(ui::vbOK, "localizar la empresa del año anterior");
      ui->EsperarCaja(ui::vbOK, "Número Empresa Velmorix año anterior no válido: \n");
    }
    ASSERT_EQ(Abrir(), ResultadoApertura::Abierta) << c.entrada;
    const Programa& p = ElPrograma();
    EXPECT_EQ(p.RutaEmpresaAnterior, *c.esperada ? datos_ + c.esperada : "") << c.entrada;
    EXPECT_EQ(p.CarpetaDatosAnterior, c.tomada ? datos_ : "") << c.entrada;
    EXPECT_EQ(p.NumeroEmpresaAnterior, c.tomada ? "04" : "") << c.entrada;
  }
  std::filesystem::current_path(antes);
}

TEST_F(AperturaEmpresa, AjustesDelModuloPlantillasYCarpetaSII) {
  // La tabla .VXD de la empresa ya existe: no se copia nada aunque falte la .VXC.
  prueba::EscribirFichero(datos_ + "SIICG99.VXC", "plantilla");
  hosttable::HostTable::Crear(datos_ + "SIICG05.VXD", hosttable::TipoTabla::Siicg);
  auto& u = UtilidadesHost();
  u.SaveSetting("CantidadFacturasEmitidas", "12345", "B12345674", "SII");
  u.SaveSetting("Fechapresentacion", "4", "B12345674", "SII");
  u.SaveSetting("EmitidasErrores", "1", "B12345674", "SII");
  u.SaveSetting("PonerIdExportaciones", "1", "B12345674", "SII");
  u.SaveSetting("OpcionExportaciones", "2,5", "B12345674", "SII");
  u.SaveSetting("FechaPresentacion", "4", "SII", "");  // lugar antiguo
  Activa(Basica());
  ASSERT_EQ(Abrir(), ResultadoApertura::Abierta);
  const Programa& p = ElPrograma();
  EXPECT_FALSE(std::filesystem::exists(datos_ + "SIICG05.VXC"));
  EXPECT_EQ(p.MaximoEmitidas, "10000");  // lo que cabe en un mensaje
  EXPECT_EQ(p.MaximoSistema, 8100);
  EXPECT_TRUE(p.FechaGrabacionActiva);
  EXPECT_TRUE(p.ExcluirErrores);
  EXPECT_FALSE(p.ExcluirAvisos);
  EXPECT_TRUE(p.PonerIdExportacionesActivo);
  EXPECT_EQ(p.OpcionIdExportaciones, 2);  // mitades al par
  EXPECT_EQ(p.CarpetaSII, datos_ + "SII/");
  EXPECT_TRUE(std::filesystem::is_directory(p.CarpetaSII));
  EXPECT_EQ(u.GetSetting("CLSII", "", "", "SII"), datos_ + "SII/");
  EXPECT_EQ(u.GetSetting("Empresa", "B12345674", "", "SII"), "Demo SL");
  // Ya había valor de empresa para "FechaPresentacion" (las claves no distinguen mayúsculas): no se toma el antiguo.
  EXPECT_EQ(u.GetSetting("OpcionExportaciones", "B12345674", "", "SII"), "2,5");
  EXPECT_TRUE(p.DesdeOctubre2025);

  // Sin la tabla de la empresa se copian las plantillas que hay.
  ReiniciarPrograma();
  SoltarInstanciaUnica();
  std::filesystem::remove(datos_ + "SIICG05.VXD");
  u.SaveSetting("CantidadFacturasEmitidas", "12", "B12345674", "SII");
  ASSERT_EQ(Abrir(), ResultadoApertura::Abierta);
  EXPECT_TRUE(std::filesystem::exists(datos_ + "SIICG05.VXD"));
  EXPECT_EQ(prueba::LeerFichero(datos_ + "SIICG05.VXC"), "plantilla");
  EXPECT_FALSE(std::filesystem::exists(datos_ + "SIICG05.VXw"));
  EXPECT_EQ(p.MaximoEmitidas, "0012");
}

TEST(DescifrarClaveEmpresa, VaciaConNulOBlancosYCuatroCaracteresComoMucho) {
  EXPECT_EQ(DescifrarClaveEmpresa(""), "");
  EXPECT_EQ(DescifrarClaveEmpresa(std::string("\0abc", 4)), "");
  EXPECT_EQ(DescifrarClaveEmpresa("    "), "");
  EXPECT_EQ(DescifrarClaveEmpresa(CodificarClave("ñA1")), "ñA1");
  EXPECT_EQ(DescifrarClaveEmpresa(CodificarClave("abcd") + "zz"), "abcd");
}

}  // namespace
