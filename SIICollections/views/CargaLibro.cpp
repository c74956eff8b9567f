// Carga de los documentos pendientes del libro elegido.
#include "views/CargaLibro.h"

#include <memory>

#include "shared/LogControl.h"
#include "common/Configuracion.h"
#include "common/ConfiguracionTipos.h"
#include "common/Programa.h"
#include "common/SeleccionesTiposImpuesto.h"
#include "host/FechasGrabacion.h"
#include "host/LibroIva.h"
#include "hosttable/HostTable.h"
#include "hostutilities/HostUtilities.h"
#include "issued/ImportacionEmitidas.h"
#include "mainwindow/FrmSII.h"
#include "mainwindow/PuertosVentana.h"
#include "received/InformeIncidenciasRecibidas.h"
#include "submission/EstadoEnvio.h"
#include "submission/CsvDuplicadas.h"
#include "submission/RecuperacionEnvios.h"
#include "ui/UiPort.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "vb/Variant.h"
#include "vb/VbError.h"
#include "views/LectorRecibidasVentana.h"
#include "views/RejillaEmitidas.h"

namespace vistas {

namespace {

// La ventana principal vista por la importación de emitidas.
class VentanaEmitidasFrm : public VentanaEmitidas {
public:
  explicit VentanaEmitidasFrm(ventana::FrmSII& v) : v_(v), valores_(v.Text1[0], v.Text1[1], ElPrograma().RegimenSeleccionado, &ventana::TiposVentanaConfiguracion()) {}
  std::string PeriodoDesde() const override { return valores_.PeriodoDesde(); }
  std::string PeriodoHasta() const override { return valores_.PeriodoHasta(); }
  int32_t Regimen() const override { return valores_.Regimen(); }
  bool TipoExcluido(long posicion) const override { return valores_.TipoExcluido(posicion); }
  bool SoloUnRegimenVisible() const override { return v_.SoloUnRegimen.visible; }
  void VaciarRejilla() override { v_.FX1.Rows(1); }
  void MostrarEmitidasEnRejilla() override { vistas::MostrarEmitidasEnRejilla(v_); }
  void MostrarFilasEmitidas(long registros) override {
    v_.FX1.Rows(static_cast<int>(registros) + 1);
    MostrarFilaEmitida(v_);
  }
  void PanelEstado(const std::string& texto) override { v_.panel[0] = texto; }
  ConfiguracionTipos* TiposConfiguracion() override { return &ventana::TiposVentanaConfiguracion(); }

private:
  ventana::FrmSII& v_;
  ValoresLectorLibro valores_;
};

}  // namespace

void ImportarEmitidas(ventana::FrmSII& v) {
  VentanaEmitidasFrm ventana(v);
  // Antes de leer: las marcas y las respuestas que un corte dejó sin grabar (nada se presenta dos veces).
  envio::RecuperarEnviosEmitidas([&] { LeerEmitidasCol(ventana); });
  // Las aceptadas como duplicadas cuyo CSV no se pudo consultar, otra vez.
  envio::CompletarCsvDuplicadas(envio::kLibroEmitidas);
  LeerEmitidasCol(ventana);
}

std::string MesDeCaja(const std::string& fecha) {
  return vb::FormatoNumero(vb::CDate(vb::Variant(fecha)).Mes(), "00");
}

LectoresLibros& Lectores() {
  static LectoresLibros lectores = [] {
    LectoresLibros l;
    RegistrarLectorRecibidas(l);
    return l;
  }();
  return lectores;
}

namespace {

// El libro cuyo lector no trae esta compilación lo dice: en una caja, o en el registro de la
// ejecución desatendida. Nunca se calla.
void LecturaNoDisponible(const ventana::FrmSII& v) {
  const std::string texto =
      "La lectura del libro " + vb::Trim(v.Libroregistro.texto) + " no está disponible en esta compilación.";
  if (!ElPrograma().ModoAutomatico) ui::MsgBox(texto, ui::vbInformation, "Velmorix SII");
  else ElPrograma().RegistroEjecucion.Append("Leer Datos Libro\t" + texto + "\r\n");
}

// Rama de recibidas: lector por colecciones con el interruptor de desarrollo, el clásico sin él;
// con el modo de fecha de grabación se rellenan antes las fechas que falten en el libro.
void LeerRecibidas(ventana::FrmSII& v, vb::PasoAPaso& paso, const std::string& desde, const std::string& hasta) {
  Programa& p = ElPrograma();
  const LectoresLibros& l = Lectores();
  bool colecciones = false;
  paso(10, [&] { colecciones = vb::Val(UtilidadesHost().GetSetting("Zuvek", "Desarrollo", "", "SII")) == 1; });
  paso(11, [&] { v.Configura_Flex(true, false, false); });
  if (colecciones) {
    paso(12, [&] {
      v.FX1.ColWidth(0, 600);
      v.FX1.TextMatrix(0, 0, "Mes");
    });
  }
  // Sin lector no se toca el libro: las fechas de grabación sólo se rellenan para leerlo.
  if (colecciones ? !l.LeerRecibidasCol : !l.Lee_Facturas_Recibidas) return LecturaNoDisponible(v);
  bool porFechaGrabacion = false;
  paso(13, [&] { porFechaGrabacion = vb::Val(LeerConfiguracion("Fechapresentacion", p.NifEmpresa, "3", "SII")) == 4; });
  if (porFechaGrabacion) paso(14, [&] { RellenarFechaGrabacion(); });
  paso(15, [&] {
    p.LecturaColeccionRecibidas = 1;
    recibidas::OlvidarInformesRecibidas();
  });
  if (colecciones) {
    paso(16, [&] { l.LeerRecibidasCol(v); });
    return;
  }
  // Un periodo que empieza antes del ejercicio de la empresa lee primero el ejercicio anterior; la
  // pasada del actual sigue en la fila siguiente aunque aquélla falle.
  bool anterior = false;
  paso(17, [&] {
    anterior = vb::CDate(vb::Variant(v.Text1[0])).Anio() < vb::Val(p.EjercicioEmpresa) && !p.CarpetaDatosAnterior.empty();
  });
  if (anterior) paso(18, [&] { l.Lee_Facturas_Recibidas(v, ventana::TiposVentanaConfiguracion(), desde, hasta, true); });
  paso(19, [&] { l.Lee_Facturas_Recibidas(v, ventana::TiposVentanaConfiguracion(), desde, hasta, false); });
}

}  // namespace

void Leer_Datos_Libro(ventana::FrmSII& v) {
  Programa& p = ElPrograma();
  vb::PasoAPaso paso([&](int linea) {
    LogControl_RegistrarError("sii.data.book.load.failed", "sii.data", "FrmSII", "Leer_Datos_Libro",
                              "select-and-load-book", linea,
                              std::string("automatico=") + envio::TextoBooleano(p.ModoAutomatico) +
                                  "; regimen_impositivo=" + std::to_string(p.RegimenSeleccionado));
    if (!p.ModoAutomatico)
      ui::MsgBox(std::to_string(vb::Err().Number) + "\r\n\r\n" + vb::Err().Description, ui::vbOKOnly, "Velmorix SII");
    vb::Err().Clear();
  });
  // 1-3. Rejilla vacía, meses del periodo y listas de tipos.
  paso(1, [&] { v.Configura_Flex(false, false, false); });
  std::string desde, hasta;
  paso(2, [&] {
    desde = MesDeCaja(v.Text1[0]);
    hasta = MesDeCaja(v.Text1[1]);
  });
  paso(3, [&] {
    // Unas listas aún vacías se llenan aunque los tipos se dieran ya por cargados.
    ConfiguracionTipos& tipos = ventana::TiposVentanaConfiguracion();
    if (tipos.tiposigic(0).ListCount() == 0) p.TiposCargados = false;
    CargarTiposImpuesto(tipos);
  });

  // Antes de leer un libro por rejilla: las respuestas que un corte o una tabla ocupada dejaron sin
  // grabar (lo ya presentado no vuelve a pendientes). Emitidas lo hace al importar.
  const int indice = v.Libroregistro.indice;
  if (indice != envio::kLibroEmitidas && indice != envio::kLibroCobrosMetalico)
    paso(4, [&] {
      envio::RecuperarEnviosLibro(indice);
      envio::CompletarCsvDuplicadas(indice);
    });

  // 4. Lector del libro.
  const LectoresLibros& l = Lectores();
  auto porPeriodo = [&](int linea, const LectoresLibros::LectorPeriodo& lector) {
    if (!lector) return LecturaNoDisponible(v);
    paso(linea, [&] { lector(v, ventana::TiposVentanaConfiguracion(), desde, hasta); });
  };
  switch (v.Libroregistro.indice) {
    case 0:
      paso(4, [&] { ImportarEmitidas(v); });
      break;
    case 1:
      LeerRecibidas(v, paso, desde, hasta);
      break;
    case 3:
      porPeriodo(5, l.LeeOperacionesIntracomunitarias);
      break;
    case 5:
      porPeriodo(6, l.LeeCobrosCriterioCaja);
      break;
    case 6:
      porPeriodo(7, l.LeePagosCriterioCaja);
      break;
    default:
      break;  // sin lector: la rejilla se queda vacía
  }
}

std::string TipodeImpuesto(hosttable::HostTable& tabla, const std::string& id) {
  tabla.SetFilter(hosttable::Filtro::Campo(libroiva::kIdSii).Igual(id));
  tabla.MoveFirst();
  return tabla.Eof() ? std::string() : vb::CStr(tabla.Field(libroiva::kLetra, 0));
}

}  // namespace vistas
