// Lector de recibidas sobre la ventana principal (ver LectorRecibidasVentana.h).
#include "views/LectorRecibidasVentana.h"

#include "mainwindow/FrmSII.h"
#include "mainwindow/PuertosVentana.h"
#include "received/LectorRecibidas.h"
#include "receivedcollections/LecturaRecibidasCol.h"
#include "views/CargaLibro.h"

namespace vistas {

namespace {

// Adapter that keeps only a reference to the window and reads its controls at each call, so the
// reader sees the current values. The window must outlive the adapter.
class VentanaRecibidasFrm : public recibidas::VentanaRecibidas {
public:
  explicit VentanaRecibidasFrm(ventana::FrmSII& v) : v_(v) {}
  ventana::Rejilla& Rejilla() override { return v_.FX1; }
  std::string PeriodoDesde() const override { return v_.Text1[0]; }
  std::string PeriodoHasta() const override { return v_.Text1[1]; }
  bool SoloUnRegimenVisible() const override { return v_.SoloUnRegimen.visible; }
  std::string TipoComunicacion() const override { return v_.cbcomunicacion.texto; }
  // The status text is written to the first panel.
  void PanelEstado(const std::string& texto) override { v_.panel[0] = texto; }

private:
  ventana::FrmSII& v_;
};

// La misma ventana para el lector por colecciones, con su ancho y el libro elegido.
class VentanaRecibidasColFrm : public recibidascol::VentanaRecibidasCol {
public:
  // base_ wraps the same window. The shared queries are forwarded to it, and only the window width
  // and the chosen book index are read here. v_ is declared before base_, so it is set first.
  explicit VentanaRecibidasColFrm(ventana::FrmSII& v) : v_(v), base_(v) {}
  ventana::Rejilla& Rejilla() override { return base_.Rejilla(); }
  std::string PeriodoDesde() const override { return base_.PeriodoDesde(); }
  std::string PeriodoHasta() const override { return base_.PeriodoHasta(); }
  bool SoloUnRegimenVisible() const override { return base_.SoloUnRegimenVisible(); }
  std::string TipoComunicacion() const override { return base_.TipoComunicacion(); }
  void PanelEstado(const std::string& texto) override { base_.PanelEstado(texto); }
  double AnchoVentana() const override { return v_.anchoVentana; }
  int LibroElegido() const override { return v_.Libroregistro.indice; }

private:
  ventana::FrmSII& v_;
  VentanaRecibidasFrm base_;
};

}  // namespace

void RegistrarLectorRecibidas(LectoresLibros& lectores) {
  // Each registered reader builds its adapter on the stack for the length of one call, so no
  // adapter outlives the read it serves.
  lectores.Lee_Facturas_Recibidas = [](ventana::FrmSII& v, ConfiguracionTipos& tipos, const std::string& inicial,
                                       const std::string& final_, bool anterior) {
    VentanaRecibidasFrm ventana(v);
    recibidas::Lee_Facturas_Recibidas(ventana, tipos, inicial, final_, anterior);
  };
  lectores.LeerRecibidasCol = [](ventana::FrmSII& v) {
    VentanaRecibidasColFrm ventana(v);
    // The configuration types come from TiposVentanaConfiguracion(), not from a value the caller
    // passes in.
    recibidascol::LeerRecibidasCol(ventana, ventana::TiposVentanaConfiguracion());
  };
}

}  // namespace vistas
