// Versiones de esta compilación de lo que la ventana pide fuera (ver PuertosVentana.h).
#include "mainwindow/PuertosVentana.h"

#include "submission/EstadoEnvio.h"

#include "common/ConfiguracionTipos.h"
#include "common/CrearObjeto.h"
#include "common/Documentos.h"
#include "common/Programa.h"
#include "mainwindow/ColumnasRejilla.h"
#include "mainwindow/FrmSII.h"
#include "common/ProgramasHermanos.h"
#include "config/InstanciaConfig.h"
#include "ui/UiPort.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "vb/Variant.h"
#include "vb/VbError.h"

namespace ventana {

// ---------------------------------------------------------------- apertura

ConfiguracionTipos& TiposVentanaConfiguracion() {
  static ConfiguracionTipos tipos;
  return tipos;
}

ResultadoApertura AperturaAnfitrion::LecturaInicialVelmorix() {
  // Las listas de tipos de la ventana de configuración se llenan en la apertura; esa ventana
  // (otra) las vuelve a leer al abrirse.
  const ResultadoApertura r = ::LecturaInicialVelmorix(TiposVentanaConfiguracion());
  // La carga de la ventana de configuración (sin mostrarla) publica las cuentas de contado y la
  // opción de identificador de exportaciones antes de leer ningún libro.
  // Cada apertura es un arranque: la ventana se carga de nuevo con la empresa abierta.
  config::LiberarConfiguracion();
  if (r == ResultadoApertura::Abierta) config::InstanciaConfiguracion(TiposVentanaConfiguracion());
  return r;
}


void MostrarConfiguracion(FrmSII& v) {
  if (!config::VistaConfiguracion()) return AvisarNoDisponible("la ventana de configuración");
  {
    // Al cerrarla se suelta (también tras un error): el próximo uso carga una nueva.
    struct Soltar {
      ~Soltar() { config::LiberarConfiguracion(); }
    } soltar;
    config::FrmConfig& c = config::InstanciaConfiguracion(TiposVentanaConfiguracion());
    if (!c.Puertos().leerCertificados) {
      // Los certificados, de la librería de la ventana principal, al mostrarla.
      std::shared_ptr<LibreriaSii> libreria = v.Puertos().libreria;
      c.Puertos().leerCertificados = [libreria] { return libreria ? libreria->LeerCertificados("My", 2) : std::string(); };
      c.LlenarCertificados();
    }
    config::VistaConfiguracion()(c);
  }
  // Cerrada la ventana modal, la principal vuelve a activarse: "Pendientes" y la rejilla recargada
  // con las opciones nuevas. Desatendida no hay ventana que vuelva (y activarla la correría otra vez).
  if (!ElPrograma().ModoAutomatico) v.Form_Activate();
}

// ---------------------------------------------------------------- librería

namespace {
// Uno para todo el programa: el que envía es el que tiene el certificado y las direcciones.
std::shared_ptr<vb::Dispatch> SiiUtilCompartido() {
  std::shared_ptr<vb::Dispatch>& util = envio::ElEstadoEnvio().SiiUtilCompartido;
  if (!util) util = CrearObjeto("VxSIIGCol.SiiUtil");
  return util;
}
}  // namespace

std::string LibreriaRegistrada::LeerCertificados(const std::string& almacen, int32_t ubicacion) {
  return vb::CStr(SiiUtilCompartido()->Invocar("LeerCertificados", {vb::Variant(almacen), vb::Variant(ubicacion)}));
}

void LibreriaRegistrada::CertificadoActivo(const std::string& nombre) {
  SiiUtilCompartido()->Escribir("CertificadoActivo", vb::Variant(nombre));
}

void LibreriaRegistrada::RutaSii(const std::string& ruta) { SiiUtilCompartido()->Escribir("RutaSii", vb::Variant(ruta)); }

void LibreriaRegistrada::CargarUrlsEnvio(int32_t regimen) {
  SiiUtilCompartido()->Invocar("CargarUrlsEnvio", {vb::Variant(regimen)});
}

// ---------------------------------------------------------------- órdenes

std::string TextoNoDisponible(const std::string& que) {
  return "Operación no disponible en esta compilación: " + que + ".";
}

void AvisarNoDisponible(const std::string& que, const std::string& etiquetaRegistro) {
  const std::string texto = TextoNoDisponible(que);
  if (ElPrograma().ModoAutomatico) ElPrograma().RegistroEjecucion.Append(etiquetaRegistro + texto + "\r\n");
  else ui::MsgBox(texto, ui::vbInformation, "Velmorix SII");
}

void OrdenesNoDisponibles::Toolbar1_ButtonClick(FrmSII& v, int orden) {
  if (orden == 0) return;
  if (orden == 92) {
    // Actualizar: arranca el actualizador y acaba el programa, arranque o no.
    // Sin caja, como el despachador: el programa acaba aunque el actualizador no arranque.
    const std::string ruta = RutaProgramaHermano("Novatar");
    if (!ruta.empty()) AbrirDocumentoSinAviso(ruta, "actualizarsii,,Download");
    v.cerrado = true;
    if (v.Puertos().terminar) v.Puertos().terminar();
    return;
  }
  AvisarNoDisponible("orden " + std::to_string(orden));
}

void CargaNoDisponible::Leer_Facturas(FrmSII&, int, bool) { AvisarNoDisponible("la carga de la rejilla"); }

std::string OrdenesNoDisponibles::Operacion(FrmSII&, const AccionMenu& accion) {
  // Sin colecciones cargadas no hay nada que quitar de ellas.
  if (accion.operacion.rfind("Quitar", 0) == 0 || accion.operacion.rfind("Vaciar", 0) == 0) return {};
  AvisarNoDisponible(accion.operacion);
  return {};
}

}  // namespace ventana
