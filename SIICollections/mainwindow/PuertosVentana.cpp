// Versiones de esta compilación de lo que la ventana pide fuera (ver PuertosVentana.h).
#include "mainwindow/PuertosVentana.h"

#include "common/ConfiguracionTipos.h"
#include "common/CrearObjeto.h"
#include "common/Programa.h"
#include "hosttable/Filtro.h"
#include "hosttable/HostTable.h"
#include "mainwindow/ColumnasRejilla.h"
#include "mainwindow/FrmSII.h"
#include "mainwindow/ProgramasHermanos.h"
#include "ui/UiPort.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "vb/Variant.h"
#include "vb/VbError.h"

namespace ventana {

// ---------------------------------------------------------------- apertura

ResultadoApertura AperturaAnfitrion::LecturaInicialVelmorix() {
  // Las listas de tipos de la ventana de configuración se llenan en la apertura; esa ventana
  // (otra) las vuelve a leer al abrirse.
  static ConfiguracionTipos tipos;
  return ::LecturaInicialVelmorix(tipos);
}

// ---------------------------------------------------------------- librería

namespace {
std::shared_ptr<vb::Dispatch> SiiUtilCompartido() {
  static std::shared_ptr<vb::Dispatch> util;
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

void OrdenesNoDisponibles::Toolbar1_ButtonClick(FrmSII& v, int orden) {
  if (orden == 0) return;
  if (orden == 92) {
    // Actualizar: arranca el actualizador y acaba el programa, arranque o no.
    LanzarProgramaHermano("Novatar", "el programa de actualización", {"actualizarsii,,Download"});
    v.cerrado = true;
    if (v.Puertos().terminar) v.Puertos().terminar();
    return;
  }
  if (ElPrograma().ModoAutomatico) {
    ElPrograma().RegistroEjecucion.Append(TextoNoDisponible("orden " + std::to_string(orden)) + "\r\n");
    return;
  }
  ui::MsgBox(TextoNoDisponible("orden " + std::to_string(orden)), ui::vbInformation, "Velmorix SII");
}

std::string OrdenesNoDisponibles::Operacion(FrmSII&, const AccionMenu& accion) {
  // Sin colecciones cargadas no hay nada que quitar de ellas.
  if (accion.operacion.rfind("Quitar", 0) == 0 || accion.operacion.rfind("Vaciar", 0) == 0) return {};
  if (ElPrograma().ModoAutomatico) {
    ElPrograma().RegistroEjecucion.Append(TextoNoDisponible(accion.operacion) + "\r\n");
    return {};
  }
  ui::MsgBox(TextoNoDisponible(accion.operacion), ui::vbInformation, "Velmorix SII");
  return {};
}

// ---------------------------------------------------------------- carga de la rejilla

namespace {

// Texto de un campo; los importes (código 7) con formato de importe.
std::string TextoCampo(hosttable::HostTable& t, int16_t campo) {
  const std::string texto = vb::Trim(vb::CStr(t.Field(campo, 0)));
  if (hosttable::HostTable::FieldVarType(t.FieldKind(campo)) == 7 && !texto.empty())
    if (auto n = vb::TextoANumeroEs(texto)) return vb::FormatoNumero(*n, "#,##0.00");
  return texto;
}

}  // namespace

void CargaEstados::Leer_Facturas(FrmSII& v, int estado, bool /*buscando*/) {
  Programa& p = ElPrograma();
  const bool presentados = estado == 1 || estado == 4 || estado == 5;
  v.Deshabilitabotones();
  v.esperando = true;
  v.Configura_Flex(false, presentados, false);
  v.FX1.Rows(1);
  v.ToolbarmovVisible = false;
  try {
    if (estado != 0) {
      hosttable::HostTable t;
      if (!t.Open(p.CarpetaDatos + "VXSII" + p.NumeroEmpresa + ".VXD"))
        vb::Raise(vb::errFicheroNoEncontrado, "No se puede abrir la tabla de estados SII");
      const std::string libro = vb::Trim(v.Libroregistro.texto);
      hosttable::Filtro f = hosttable::Filtro::Campo("LIBRO REGISTRO").Igual(libro);
      const std::string est = v.EstadosPestanas[static_cast<size_t>(estado)];
      if (!est.empty()) f = f.Y(hosttable::Filtro::Campo("ESTADO").Igual(est));
      t.SetFilter(f);
      v.TotalRegistros = static_cast<int32_t>(std::max(0L, t.RecordCount()));
      v.ToolbarmovVisible = v.TotalRegistros > kTamanoPagina;
      t.MoveFirst();
      for (int32_t k = 0; k < v.InicioPagina && !t.Eof(); ++k) t.MoveNext();
      const int ultima = presentados ? 19 : 29;
      std::vector<std::vector<std::string>> filas;
      while (!t.Eof() && static_cast<int>(filas.size()) < kTamanoPagina) {
        std::vector<std::string> fila(static_cast<size_t>(v.FX1.Cols()));
        const std::string id = TextoCampo(t, 99);
        fila[0] = id;
        for (int c = 1; c <= ultima && c < v.FX1.Cols(); ++c) fila[static_cast<size_t>(c)] = TextoCampo(t, static_cast<int16_t>(c));
        if (estado == 1) fila[19] = TextoCampo(t, 91);
        if (vb::Trim(TextoCampo(t, 92)) == "1") fila[0] = "ANULADO";
        else if (estado == 5) fila[0] = vb::LCase(TextoCampo(t, 95));
        if (!presentados) {
          fila[30] = id;
          fila[31] = TextoCampo(t, 94);
          fila[32] = id;
        }
        filas.push_back(std::move(fila));
        t.MoveNext();
      }
      t.Close();
      v.FX1.Rows(static_cast<int>(filas.size()) + 1);
      for (size_t r = 0; r < filas.size(); ++r)
        for (size_t c = 0; c < filas[r].size(); ++c)
          if (!filas[r][c].empty()) v.FX1.TextMatrix(static_cast<int>(r) + 1, static_cast<int>(c), filas[r][c]);
    }
  } catch (const vb::VbError& e) {
    vb::Err().Desde(e);
    v.InformarError("Formulario Principal Leer Facturas", false);
  }
  v.esperando = false;
  v.Habilitabotones();
}

}  // namespace ventana
