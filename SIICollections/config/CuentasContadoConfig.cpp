// Cuentas de venta al contado y listas de tipos especiales de la ventana de configuración: la
// revisión de las marcas CONTADO del plan de cuentas (que también carga siete opciones del panel
// general), la lista publicada en ListaCuentasContado, el alta y la baja de cuentas y el guardado
// de las listas de tipos.
#include "config/FrmConfig.h"

#include "common/Auditoria.h"
#include "common/Configuracion.h"
#include "common/LineasConfiguracion.h"
#include "common/Programa.h"
#include "common/SeleccionesTiposImpuesto.h"
#include "hosttable/Filtro.h"
#include "hosttable/HostTable.h"
#include "ui/UiPort.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace config {

namespace {

constexpr const char* kModelo = "Modelo340";
constexpr const char* kClaveCuentas = "CTA0";
constexpr int16_t kCampoCuenta = 1;
constexpr int16_t kCampoContado = 28;

std::string RutaPlanCuentas() {
  const Programa& p = ElPrograma();
  return p.CarpetaDatos + "PLANC" + p.NumeroEmpresa + ".vxd";
}

// Pone la marca CONTADO de la cuenta (el código entero, tomado literalmente).
void MarcarContado(hosttable::HostTable& plan, const std::string& cuenta, int valor) {
  plan.SetFilter(hosttable::Filtro::Campo("Cuenta").Igual(vb::Variant(cuenta)));
  plan.MoveFirst();
  if (plan.RecordCount() <= 0) return;
  plan.Edit();
  plan.SetField(kCampoContado, 0, vb::Variant(valor));
  plan.Update();
}

// Número del principio de un ajuste (0 si está vacío o no empieza por un número).
int NumeroAjuste(const std::string& valor) { return static_cast<int>(vb::Val(valor)); }

}  // namespace

std::string ListarCuentasContado(hosttable::HostTable& plan, const std::string& prefijos) {
  std::vector<std::string> cuentas;
  for (const std::string& trozo : vb::Split(prefijos, ",")) {
    const std::string prefijo = vb::Trim(trozo);
    if (prefijo.empty()) continue;
    plan.SetFilter(hosttable::Filtro::Campo("Cuenta").EmpiezaPor(prefijo).Y(
        hosttable::Filtro::Campo(kCampoContado).Igual(vb::Variant(1))));
    plan.MoveFirst();
    for (long n = plan.RecordCount(); n > 0 && !plan.Eof(); --n) {
      cuentas.push_back(vb::Trim(plan.Field(kCampoCuenta).ComoTexto()));
      plan.MoveNext();
    }
  }
  return "(" + vb::Join(cuentas, ",") + ")";
}

void FrmConfig::revisar_condiciones() {
  Programa& p = ElPrograma();
  // 1. Sin datos globales no hay lista guardada ni opciones que cargar.
  if (vb::Trim(p.CarpetaDatosGlobales).empty()) return;
  {
    // 2-5. Las cuentas guardadas quedan marcadas en el plan y la lista se rehace con las marcas.
    hosttable::HostTable plan;
    plan.Open(RutaPlanCuentas());
    std::string& etiqueta = tipos.cuentas(0);
    etiqueta = LeerValorConfigModelo(kModelo, "", "", kClaveCuentas);
    if (!vb::Trim(etiqueta).empty()) {
      for (const std::string& cuenta : vb::Split(etiqueta, ","))
        if (!vb::Trim(cuenta).empty()) MarcarContado(plan, cuenta, 1);
      etiqueta.clear();
    }
    etiqueta = ListarCuentasContado(plan, p.CuentasContadoClientes);
    p.ListaCuentasContado = etiqueta;
    plan.Close();
  }
  // 6. Opciones del panel general (sus manejadores no hacen nada mientras se carga la ventana).
  auto elegir = [&](int n) {
    if (n < 0 || n > 4) vb::Raise(340, "El elemento " + std::to_string(n) + " de la matriz de controles no existe");
    ElegirOpcion(n);
  };
  Check2.Poner(NumeroAjuste(Leer("PonerIdExportaciones")));
  if (NumeroAjuste(Leer("PonerIdExportaciones")) == 1) {
    elegir(NumeroAjuste(Leer("OpcionExportaciones", "0")));
    p.OpcionIdExportaciones = NumeroAjuste(Leer("OpcionExportaciones", "0"));
    Label2.Visible = Picture1.Visible = true;
    Frame4.Enabled = true;
    for (size_t i = 0; i < 3; ++i) Option1[i].Enabled = true;
  } else {
    Picture1.Visible = false;
    for (size_t i = 0; i < 3; ++i) Option1[i].Enabled = false;
    p.OpcionIdExportaciones = -1;
  }
  SoloelFichero.Poner(NumeroAjuste(Leer("Solofichero", "0")));
  elegir(NumeroAjuste(Leer("FechaPresentacion", "3")));
  EmitidasErrores.Poner(NumeroAjuste(Leer("EmitidasErrores", "0")));
  EmitidasAvisos.Poner(NumeroAjuste(Leer("EmitidasAvisos", "0")));
  InformeErrores.Poner(NumeroAjuste(Leer("InformeErrores", "0")));
  // 7.
  CondicionesRevisadas = true;
}

void FrmConfig::LoadConfiguracionTipos() {
  Programa& p = ElPrograma();
  hosttable::HostTable plan;
  plan.Open(RutaPlanCuentas());
  tipos.cuentas(0) = ListarCuentasContado(plan, p.CuentasContadoClientes);
  p.ListaCuentasContado = tipos.cuentas(0);
  plan.Close();
}

void FrmConfig::BorrarCuentaContado_Click() {
  Programa& p = ElPrograma();
  // 1-3.
  const std::string lista = vb::Replace(vb::Replace(tipos.cuentas(0), "(", ""), ")", "");
  if (lista.empty()) {
    ui::MsgBox("No hay cuentas para borrar de la configuración", ui::vbInformation, "Velmorix SII");
    return;
  }
  const std::vector<std::string> cuentas = vb::Split(lista, ",");
  // 4-5.
  ui::Formulario f;
  f.titulo = "Marcar cuentas a borrar";
  for (const std::string& c : cuentas) {
    ui::Campo campo;
    campo.etiqueta = c;
    campo.tipo = 30;
    f.campos.push_back(campo);
  }
  if (!ui::Ui().MostrarFormulario(f)) return;
  // 6. Se quedan las no marcadas; las marcadas pierden también su marca CONTADO en el plan, para
  //    que la próxima carga de la ventana no las vuelva a listar.
  std::vector<std::string> quedan, quitadas;
  for (size_t i = 0; i < cuentas.size() && i < f.campos.size(); ++i)
    (vb::Val(f.campos[i].valor) == 0 ? quedan : quitadas).push_back(cuentas[i]);
  const std::string nueva = vb::Join(quedan, ",");
  // 7.
  tipos.cuentas(0) = "(" + nueva + ")";
  GrabarValorConfigModelo(kModelo, "", "", kClaveCuentas, nueva);
  for (std::string& c : quitadas) c = vb::Trim(c);
  DesmarcarCuentasContado(quitadas);
  p.ListaCuentasContado = tipos.cuentas(0);
  // 8.
  GrabarAuditoria("Procesos\\Configuracion. Se Borran cuentas de contado", 0, "");
}

void FrmConfig::cuentas_Click(int indice) { AñadirCuentaContado(tipos, indice); }

void FrmConfig::tiposigic_Click(int) {
  if (!CargandoFormulario) SeleccionarPlantillasIGIC(tipos, true);
}

}  // namespace config
