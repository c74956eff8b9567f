// Carga de los documentos pendientes del libro elegido.
#include "views/CargaLibro.h"

#include <memory>

#include "DLLGCol/transport/LogControl.h"
#include "common/ConfiguracionTipos.h"
#include "common/Programa.h"
#include "common/SeleccionesTiposImpuesto.h"
#include "issued/ImportacionEmitidas.h"
#include "mainwindow/FrmSII.h"
#include "submission/EstadoEnvio.h"
#include "ui/UiPort.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "vb/Variant.h"
#include "vb/VbError.h"
#include "views/RejillaEmitidas.h"

namespace vistas {

namespace {

// La ventana principal vista por la importación de emitidas.
class VentanaEmitidasFrm : public VentanaEmitidas {
public:
  explicit VentanaEmitidasFrm(ventana::FrmSII& v) : v_(v), valores_(v.Text1[0], v.Text1[1], ElPrograma().RegimenSeleccionado, &TiposDeConfiguracion()) {}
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
  ConfiguracionTipos* TiposConfiguracion() override { return &TiposDeConfiguracion(); }

private:
  ventana::FrmSII& v_;
  ValoresLectorLibro valores_;
};

}  // namespace

ConfiguracionTipos& TiposDeConfiguracion() {
  static std::unique_ptr<ConfiguracionTipos> tipos;
  if (!tipos) tipos = std::make_unique<ConfiguracionTipos>();
  return *tipos;
}

std::string MesDeCaja(const std::string& fecha) {
  return vb::FormatoNumero(vb::CDate(vb::Variant(fecha)).Mes(), "00");
}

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
  // Los meses son para los lectores de los otros libros; emitidas lee las cajas enteras.
  std::string desde, hasta;
  paso(2, [&] {
    desde = MesDeCaja(v.Text1[0]);
    hasta = MesDeCaja(v.Text1[1]);
  });
  paso(3, [&] {
    // La apertura llenó sus propias listas; éstas se llenan la primera vez aunque aquélla ya
    // diera los tipos por cargados.
    ConfiguracionTipos& tipos = TiposDeConfiguracion();
    if (tipos.tiposigic(0).ListCount() == 0) p.TiposCargados = false;
    CargarTiposImpuesto(tipos);
  });

  // 4. Lector del libro.
  const int libro = v.Libroregistro.indice;
  switch (libro) {
    case 0:
      paso(4, [&] {
        VentanaEmitidasFrm ventana(v);
        LeerEmitidasCol(ventana);
      });
      break;
    case 2: case 4: case 7: case 8:
      break;  // sin lector: la rejilla se queda vacía
    default:
      // Recibidas, operaciones intracomunitarias y criterio de caja: sus lectores son de otros
      // módulos que esta compilación aún no trae; se dice, nunca se calla.
      if (!p.ModoAutomatico)
        ui::MsgBox("La lectura del libro " + vb::Trim(v.Libroregistro.texto) + " no está disponible en esta compilación.",
                   ui::vbInformation, "Velmorix SII");
      else
        p.RegistroEjecucion.Append("Leer Datos Libro\tLa lectura del libro " + vb::Trim(v.Libroregistro.texto) +
                                   " no está disponible en esta compilación.\r\n");
  }
}

}  // namespace vistas
