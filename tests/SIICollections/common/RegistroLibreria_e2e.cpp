// Registro de la librería compartida real en una instalación temporal y creación de sus objetos
// a través de ese registro (dlopen + DllGetClassObject); el programa los usa sólo por nombre.
#include "common/RegistroLibreria.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "com/LibreriaCargada.h"
#include "com/RegistroClases.h"
#include "common/CrearObjeto.h"
#include "hostutilities/HostUtilities.h"
#include "issued/RegistrosDesglose.h"
#include "support/Entorno.h"
#include "support/Errores.h"
#include "vb/Collection.h"
#include "vb/VbError.h"

namespace {

namespace fs = std::filesystem;
using prueba::ErrorDe;
using prueba::NumeroError;

class RegistroLibreria : public prueba::PruebaConEntorno {
protected:
  // La librería compilada, puesta en la carpeta de ficheros comunes de la instalación.
  std::string InstalarLibreria() {
    std::string destino = FicheroLibreria("VxSIIGCol");
    fs::create_directories(fs::path(destino).parent_path());
    fs::create_symlink(fs::path(VXSII_BINARY_DIR) / "libVxSIIGCol.so", destino);
    return destino;
  }
  std::string Registrada() { return UtilidadesHost().GetSetting("DLLCOL1.43", "DLL", "", "SII"); }
};

TEST_F(RegistroLibreria, RegistraLaLibreriaUnaVezYLoRecuerda) {
  std::string fichero = InstalarLibreria();
  EXPECT_EQ(RegistrarDLL("VxSIIGCol"), 0);
  EXPECT_EQ(Registrada(), "1");
  auto c = com::BuscarClase("VxSIIGCol.SiiUtil");
  ASSERT_TRUE(c);
  // Se registra el fichero real, no el enlace por el que se cargó.
  EXPECT_EQ(c->libreria, fs::canonical(fichero).string());
  // Ya registrada: no se vuelve a registrar (lo que se borre del registro no vuelve).
  com::DesregistrarClase("VxSIIGCol.SiiUtil", c->clsid);
  EXPECT_EQ(RegistrarDLL("VxSIIGCol"), 0);
  EXPECT_FALSE(com::BuscarClase("VxSIIGCol.SiiUtil"));
}

TEST_F(RegistroLibreria, SinFicheroNoSeRegistraNiSeRecuerda) {
  EXPECT_EQ(RegistrarDLL("VxSIIGCol"), 0);
  EXPECT_EQ(Registrada(), "");
  EXPECT_FALSE(com::BuscarClase("VxSIIGCol.SiiUtil"));
}

TEST_F(RegistroLibreria, UnRegistroFallidoNoSeRecuerdaYSeReintentaEnElProximoArranque) {
  prueba::EscribirFichero(FicheroLibreria("VxSIIGCol"), "esto no es una librería");
  EXPECT_EQ(RegistrarDLL("VxSIIGCol"), 0);
  EXPECT_EQ(Registrada(), "");
  fs::remove(FicheroLibreria("VxSIIGCol"));
  InstalarLibreria();
  EXPECT_EQ(RegistrarDLL("VxSIIGCol"), 0);
  EXPECT_EQ(Registrada(), "1");
}

TEST_F(RegistroLibreria, CreaObjetosPorElRegistroYLosUsaPorNombre) {
  InstalarLibreria();
  RegistrarDLL("VxSIIGCol");
  auto util = CrearObjeto("VxSIIGCol.SiiUtil");
  ASSERT_TRUE(util);
  EXPECT_EQ(util->Clase().NombreProgramatico(), "VxSIIGCol.SiiUtil");

  // Un miembro que no existe: el 438 de la librería llega al programa con su origen.
  auto e = ErrorDe([&] { util->Leer("NoExiste"); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Numero(), 438);
  EXPECT_EQ(e->Origen(), "VxSIIGCol");

  // La cabecera nace al leer Emisor y se rellena por nombre.
  auto emitidas = CrearObjeto("VxSIIGCol.SiiEmitidas");
  emitidas->Leer("Emisor").ComoObjeto()->Escribir("SiiNIF", "B12345678");
  EXPECT_EQ(emitidas->Leer("EMISOR").ComoObjeto()->Leer("siinif").ComoTexto(), "B12345678");

  // Las colecciones del programa, con sus registros, quedan por referencia en los de la librería.
  auto factura = CrearObjeto("VxSIIGCol.DetallesEmitidas");
  auto exentas = vb::NuevaColeccion();
  auto linea = std::make_shared<DETEMSUJEX>();
  exentas->Add(vb::Variant(linea));
  factura->Escribir("DetallesSujetaExenta", vb::Variant(exentas));
  linea->Escribir("DETEMSUJEX01DETALLEXENTACAUSAEXENCION", "E5");
  auto leida = factura->Leer("DetallesSujetaExenta").ComoColeccion();
  EXPECT_EQ(leida.get(), exentas.get());
  EXPECT_EQ(leida->Item(1).ComoObjeto()->Leer("DETEMSUJEX01DETALLEXENTACAUSAEXENCION").ComoTexto(), "E5");
  // Un error de la librería sin origen propio lleva el de la librería (fijado al cargarse).
  auto e13 = ErrorDe([&] { factura->Escribir("ImporteTotal", "abc"); });
  ASSERT_TRUE(e13);
  EXPECT_EQ(e13->Numero(), vb::errTipos);
  EXPECT_EQ(e13->Origen(), "VxSIIGCol");
  emitidas->Invocar("AñadirDetalle", {vb::Variant(factura)});
  EXPECT_EQ(NumeroError([&] { emitidas->Invocar("AñadirDetalle", {vb::Variant(linea)}); }), vb::errTipos);
}

TEST_F(RegistroLibreria, LaLibreriaNoSePuedeDescargarMientrasElProgramaGuardeSuSiiUtil) {
  InstalarLibreria();
  RegistrarDLL("VxSIIGCol");
  auto c = com::BuscarClase("VxSIIGCol.SiiUtil");
  ASSERT_TRUE(c);
  com::LibreriaCargada* libreria = com::LibreriaCargada::Cargar(c->libreria);
  ASSERT_TRUE(libreria);
  auto util = CrearObjeto("VxSIIGCol.SiiUtil");
  EXPECT_EQ(libreria->DllCanUnloadNow(), com::S_FALSE);
  util.reset();
  EXPECT_EQ(libreria->DllCanUnloadNow(), com::S_OK);
}

TEST_F(RegistroLibreria, NoCreaLoQueNoEstaRegistradoNiLaCabecera) {
  EXPECT_EQ(NumeroError([] { CrearObjeto("VxSIIGCol.SiiUtil"); }), 429);  // sin registrar
  InstalarLibreria();
  RegistrarDLL("VxSIIGCol");
  EXPECT_EQ(NumeroError([] { CrearObjeto("VxSIIGCol.SiiCabecera"); }), 429);
  EXPECT_EQ(NumeroError([] { CrearObjeto("VxSIIGCol.NoExiste"); }), 429);
  EXPECT_TRUE(CrearObjeto("vxsiigcol.detalleconsultas"));  // el nombre no distingue mayúsculas
}

TEST_F(RegistroLibreria, DirectorioDelPrograma) {
  EXPECT_EQ(DirectorioPrograma(), Home().Unir("programas/Velmorix/"));
  UtilidadesHost().SaveSetting("Directory", "/opt/velmorix/", "", "");
  EXPECT_EQ(DirectorioPrograma(), "/opt/velmorix/");
}

}  // namespace
