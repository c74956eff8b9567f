// Utilidades de la ventana de configuración: la auditoría de la tabla de estados SII (vuelve a
// mirar los estados con causa, borra los registros sin enlace al libro y reindexa), con una copia
// de seguridad antes de tocar nada.
#include "config/FrmConfig.h"

#include "common/DatosGlobales.h"
#include "common/MedidorProgreso.h"
#include "common/Programa.h"
#include "config/CopiaSeguridadTablas.h"
#include "hosttable/Filtro.h"
#include "hosttable/HostTable.h"
#include "ui/UiPort.h"
#include "vb/Texto.h"

namespace config {

namespace {

constexpr int16_t kCausaEstado = 94;
constexpr int16_t kEstado = 95;
constexpr int16_t kId = 99;
constexpr const char* kBorrar = "BORRAR";

}  // namespace

FrmConfig::ProgresoPrestado::ProgresoPrestado(FrmConfig& ventana)
    : v(ventana), anterior(ElPrograma().PictureProgreso) {
  ElPrograma().PictureProgreso = &v.Auditoria;
}

FrmConfig::ProgresoPrestado::~ProgresoPrestado() {
  Programa& p = ElPrograma();
  if (p.PictureProgreso == &v.Auditoria) p.PictureProgreso = anterior == &v.Auditoria ? nullptr : anterior;
}

FrmConfig::UtilidadEnCurso::UtilidadEnCurso(FrmConfig& ventana) : v(ventana), progreso(ventana) {
  v.Habilitada = false;
  GaugeBas_Dibujar(-1);
}

FrmConfig::UtilidadEnCurso::~UtilidadEnCurso() {
  v.Habilitada = true;
  v.Auditoria.Limpiar();
}

void FrmConfig::Toolbar3_ButtonClick(int boton) {
  if (boton == 59) return AuditarTablaEstados();
  if (boton == 17) ComprobacionesVariasSII();
}

void FrmConfig::AuditarTablaEstados() {
  Programa& p = ElPrograma();
  // 1.
  if (ui::MsgBox("Se va a auditar la tabla del SII, por favor no interrumpir el proceso.\r\n\r\n"
                 "               ¿Está seguro que desea continuar?",
                 ui::vbYesNo + ui::vbInformation, "Velmorix SII") != ui::vbYes)
    return;
  // 2-3.
  UtilidadEnCurso enCurso(*this);
  const std::string tabla = "VXSII" + p.NumeroEmpresa;
  // Va a reescribir y borrar registros: antes, su copia (sin ella, sólo si el usuario lo quiere).
  if (!CopiaAntesDeCambiar(tabla, p.CarpetaDatos)) return;
  const std::string ruta = p.CarpetaDatos + tabla + ".VXD";
  hosttable::HostTable t;
  const int conexion = t.Progress.Conectar([](int32_t porcentaje) { GaugeBas_Dibujar(porcentaje, 100); });
  // 4.
  t.Open(ruta);
  t.Close();
  t.MaintainFile();
  t.Open(ruta);
  t.Reindex();
  t.Close();
  // 5-6. Un "CORRECTO" con causa (que no sea la factura duplicada) pasa a "INCORRECTO".
  GaugeBas_Dibujar(0, 100);
  t.Open(ruta);
  t.SetFilter("CAUSA ESTADO <>" + std::string(99, ' '));
  t.MoveFirst();
  int32_t total = static_cast<int32_t>(t.RecordCount()), recorridos = 0;
  for (; !t.Eof(); t.MoveNext()) {
    const std::string causa = vb::Trim(t.Field(kCausaEstado).ComoTexto());
    if (!causa.empty() && vb::UCase(causa) != "FACTURA DUPLICADA" &&
        vb::UCase(vb::Trim(t.Field(kEstado).ComoTexto())) == "CORRECTO") {
      t.Edit();
      t.SetField(kEstado, 0, vb::Variant(std::string("INCORRECTO")));
      t.Update();
    }
    GaugeBas_Dibujar(++recorridos, total);
  }
  // 7. Los registros sin enlace al libro se marcan para borrar.
  t.SetFilter("");
  t.MoveFirst();
  total = static_cast<int32_t>(t.RecordCount());
  recorridos = 0;
  long marcados = 0;
  for (; !t.Eof(); t.MoveNext()) {
    if (vb::Trim(t.Field(kId).ComoTexto()).empty()) {
      t.Edit();
      t.SetField(kEstado, 0, vb::Variant(std::string(kBorrar)));
      t.SetField(kId, 0, vb::Variant(kBorrar + std::to_string(marcados)));
      t.Update();
      ++marcados;
    }
    if (++recorridos > total) recorridos = 0;
    GaugeBas_Dibujar(recorridos, total);
  }
  // 8.
  if (marcados > 100) t.Reindex();
  // 9. Se borran los marcados (también los que dejó una auditoría cortada): el estado entero.
  t.SetFilter(hosttable::Filtro::Campo(kEstado).Igual(vb::Variant(std::string(kBorrar))));
  t.MoveFirst();
  if (t.RecordCount() > 0) {
    t.DeleteSelection(-1);
    t.Close();
    t.MaintainFile();
    t.Open(ruta);
    t.Reindex();
  }
  // 10-11.
  t.Close();
  t.Progress.Desconectar(conexion);
  AbrirDatosGlobales();
  // 12.
  ui::MsgBox("Auditoría y Reindexación Finalizada", ui::vbOKOnly, "VelmorixSII");
}

}  // namespace config
