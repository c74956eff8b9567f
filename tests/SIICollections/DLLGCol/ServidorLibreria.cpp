// El servidor de la librería: registro en el almacén de ajustes, fábricas, cuenta de objetos
// vivos y bloqueos, y los servicios que el programa le presta.
#include <gtest/gtest.h>

#include "DLLGCol/ClasesLibreria.h"
#include "DLLGCol/EstadoLibreria.h"
#include "DLLGCol/ObjetoLibreria.h"
#include "com/Dispatch.h"
#include "com/RegistroClases.h"
#include "com/ServiciosAnfitrion.h"
#include "hostutilities/HostUtilities.h"
#include "support/Entorno.h"
#include "ui/UiPort.h"
#include "vb/Reloj.h"

namespace {

using namespace VxSIIGCol;

const com::Guid& Clsid(const std::string& clase) { return ServidorLibreria().BuscarPorNombre(clase)->clsid; }

com::FabricaClase* Fabrica(const std::string& clase) {
  void* p = nullptr;
  EXPECT_EQ(ServidorLibreria().ObtenerFabrica(&Clsid(clase), &com::IID_FabricaClase, &p), com::S_OK);
  return static_cast<com::FabricaClase*>(p);
}

class ServidorLibreriaTest : public prueba::PruebaConEntorno {};

TEST_F(ServidorLibreriaTest, RegistraCadaClaseConSuRutaYLaQuitaAlDesregistrar) {
  const std::string ruta = Home().Unir("comunes/Velmorix/libVxSIIGCol.so");
  ASSERT_EQ(ServidorLibreria().Registrar(ruta), com::S_OK);
  for (const auto& c : ServidorLibreria().Clases()) {
    auto r = com::BuscarClase("vxsiigcol." + c.nombre);  // el nombre se busca sin distinguir mayúsculas
    ASSERT_TRUE(r) << c.nombre;
    EXPECT_EQ(r->clsid, c.clsid);
    EXPECT_EQ(r->libreria, ruta);
    EXPECT_EQ(r->creable, c.nombre != "SiiCabecera");
  }
  auto& u = UtilidadesHost();
  EXPECT_EQ(u.GetSetting("ProgID", "CLSID\\" + Clsid("SiiUtil").Texto(), "", "COM"), "VxSIIGCol.SiiUtil");
  EXPECT_EQ(u.GetSetting("ThreadingModel", "VxSIIGCol.SiiUtil", "", "COM"), "Apartment");
  EXPECT_EQ(u.GetSetting("ObjetoAplicacion", "VxSIIGCol.DetalleConciliacion", "", "COM"), "0");
  EXPECT_EQ(u.GetSetting("Nombre", "TypeLib\\" + ServidorLibreria().Libreria().libid.Texto(), "", "COM"), "VxSIIGCol");

  ASSERT_EQ(ServidorLibreria().Desregistrar(), com::S_OK);
  for (const auto& c : ServidorLibreria().Clases()) EXPECT_FALSE(com::BuscarClase("VxSIIGCol." + c.nombre)) << c.nombre;
}

TEST_F(ServidorLibreriaTest, FabricaSoloDeClasesCreablesYConLaInterfazDeFabrica) {
  void* p = reinterpret_cast<void*>(1);
  const com::Guid otra = com::Guid::De("{00000000-0000-0000-0000-000000000001}");
  EXPECT_EQ(ServidorLibreria().ObtenerFabrica(&otra, &com::IID_FabricaClase, &p), com::CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(ServidorLibreria().ObtenerFabrica(&Clsid("SiiCabecera"), &com::IID_FabricaClase, &p),
            com::CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(ServidorLibreria().ObtenerFabrica(&Clsid("SiiUtil"), &otra, &p), com::E_NOINTERFACE);
  EXPECT_EQ(ServidorLibreria().ObtenerFabrica(&Clsid("SiiUtil"), &com::IID_FabricaClase, nullptr), com::E_POINTER);
  auto o = Fabrica("SiiConsultas")->CrearInstancia();
  EXPECT_EQ(o->Clase().NombreProgramatico(), "VxSIIGCol.SiiConsultas");
}

TEST_F(ServidorLibreriaTest, NoSePuedeDescargarMientrasVivaUnObjetoOHayaBloqueos) {
  ReiniciarEstado();  // la colección de conciliación podría guardar objetos de otras pruebas
  ASSERT_EQ(ServidorLibreria().PuedeDescargarse(), com::S_OK);
  {
    auto util = Fabrica("SiiUtil")->CrearInstancia();
    EXPECT_EQ(ServidorLibreria().PuedeDescargarse(), com::S_FALSE);
    auto cabecera = Fabrica("SiiEmitidas")->CrearInstancia()->Leer("Emisor").ComoObjeto();
    EXPECT_EQ(ContadoresLibreria().objetos.load(), 2);  // el constructor ya se soltó; queda su cabecera
  }
  EXPECT_EQ(ServidorLibreria().PuedeDescargarse(), com::S_OK);
  Fabrica("SiiUtil")->LockServer(true);
  EXPECT_EQ(ServidorLibreria().PuedeDescargarse(), com::S_FALSE);
  Fabrica("SiiUtil")->LockServer(false);
  EXPECT_EQ(ServidorLibreria().PuedeDescargarse(), com::S_OK);
}

TEST_F(ServidorLibreriaTest, LosServiciosDelProgramaSeInstalanSalvoLosDelMismoBinario) {
  // Del mismo binario: nada cambia (y no se reenvían a sí mismos).
  Fabrica("SiiUtil")->ConectarAnfitrion(com::ServiciosDelProceso());
  EXPECT_EQ(ui::UiActual(), ui);
  // De otro binario: el puerto y el reloj que llegan pasan a ser los de la librería.
  auto otraUi = prueba::NuevaScriptedUi();
  auto otroReloj = std::make_shared<vb::RelojFalso>(vb::Fecha::Desde(2030, 1, 1));
  Fabrica("SiiUtil")->ConectarAnfitrion(com::ServiciosAnfitrion{otraUi, otroReloj, nullptr});
  EXPECT_EQ(ui::UiActual(), otraUi);
  EXPECT_EQ(vb::Now(), vb::Fecha::Desde(2030, 1, 1));
}

}  // namespace
