// Quitar los datos SII de las facturas seleccionadas de la rejilla.
#include "views/BorradoDatosSII.h"

#include <algorithm>

#include "common/Auditoria.h"
#include "common/AvisoErrorComun.h"
#include "common/MedidorProgreso.h"
#include "common/Programa.h"
#include "host/LibroIva.h"
#include "hosttable/HostTable.h"
#include "mainwindow/FrmSII.h"
#include "otherbooks/ControlCobrosMetalico.h"
#include "config/CopiaSeguridadTablas.h"
#include "submission/EstadoEnvio.h"
#include "ui/UiPort.h"
#include "vb/Texto.h"
#include "vb/VbError.h"
#include "views/TablasEmpresa.h"
#include "views/PasosVista.h"

namespace vistas {

namespace {

using hosttable::Filtro;
using hosttable::HostTable;

constexpr int kUmbralCopia = 50;

void Informar(const std::string& texto) {
  if (!ElPrograma().ModoAutomatico) ui::MsgBox(texto, ui::vbInformation, "Velmorix SII");
}

std::string TipoComunicacion(const ventana::FrmSII& v) { return vb::Trim(vb::Left(v.cbcomunicacion.texto, 3)); }

}  // namespace

void BuscarFacturaAnular(const std::string& nif, const std::string& id, const std::string& serie,
                         const std::string& numero, const std::string& libro, const std::string& tipoComunicacion,
                         const std::string& sujetaNoExenta) {
  const Programa& p = ElPrograma();
  try {
    const bool conNif = !vb::Trim(nif).empty();
    // 1. Registros de la factura con el tipo de comunicación elegido. La serie casa entera (no
    // como trozo: "A" no es "AB") y no se reintenta sin el tipo: los registros de otro tipo de
    // comunicación no se borran.
    Filtro f = Filtro::Campo(envio::kNumeroFactura).Igual(numero).Y(Filtro::Campo(envio::kLibroRegistro).Igual(libro));
    f = f.Y(Filtro::Campo(envio::kTipoComunicacion).Igual(tipoComunicacion));
    if (conNif) f = f.Y(Filtro::Campo(envio::kNif).Igual(nif));
    if (!vb::Trim(serie).empty()) f = f.Y(Filtro::Campo(envio::kSerieFactura).Igual(serie));
    // Los apuntes de la factura son los que llevan su ID SII (el que escriben los lectores).
    Filtro apuntesDelId = Filtro::Campo(libroiva::kIdSii).Igual(id);
    if (conNif) apuntesDelId = Filtro::Campo(libroiva::kNif).Igual(nif).Y(apuntesDelId);

    HostTable estados, libroIva;
    AbrirTablaEstados(estados);
    AbrirLibroIva(libroIva);
    estados.SetFilter(f);
    libroIva.SetFilter(apuntesDelId);
    // 4. Factura ya incluida en una liquidación presentada: no se toca.
    if (vb::Trim(vb::CStr(libroIva.Field(libroiva::kMarcaLinea))) == "3") {
      Informar("La factura " + numero + " ha sido presentada en el modelo de liquidación de IVA/IGIC, no puede ser modificada.");
      return;
    }
    // 5-7. Borrado de los registros de estado.
    const long n = estados.RecordCount();
    if (n <= 0) {
      Informar("La factura " + numero + " no fué encontrada con el tipo de comunicación " + tipoComunicacion +
               ", no se ha borrado");
      return;
    }
    // 9 (la selección). Periodo de presentación de los apuntes de la factura.
    const bool conApuntes = !vb::Trim(id).empty();
    Filtro c = apuntesDelId;
    if (sujetaNoExenta == "S2") {
      // Inversión del sujeto pasivo: los apuntes van por el número de factura extendido. Sin NIF
      // sólo los de este ID SII, para no tocar las facturas de igual número de otros proveedores.
      c = Filtro::Campo(libroiva::kFacturaExtendida).Igual(numero);
      c = conNif ? Filtro::Campo(libroiva::kNif).Igual(nif).Y(c) : c.Y(Filtro::Campo(libroiva::kIdSii).Igual(id));
    }
    if (conApuntes) libroIva.SetFilter(c);
    // Las copias de las dos tablas antes de tocar ninguna: sin ellas (y sin el permiso del usuario)
    // la factura se queda como está, registros y apuntes juntos.
    if (n > kUmbralCopia && !config::CopiaAntesDeCambiar("VXSII" + p.NumeroEmpresa, p.CarpetaDatos)) return;
    if (conApuntes && libroIva.RecordCount() > kUmbralCopia &&
        !config::CopiaAntesDeCambiar("iva01" + p.NumeroEmpresa, p.CarpetaDatos))
      return;
    estados.DeleteSelection(-1);
    estados.Close();

    // 9.
    if (!conApuntes) return;
    for (libroIva.MoveFirst(); !libroIva.Eof(); libroIva.MoveNext()) {
      libroIva.Edit();
      libroIva.SetField(libroiva::kPresentacion, 0, std::string());
      libroIva.Update();
    }
  } catch (const vb::VbError& e) {
    vb::Err().Desde(e);
    AvisarErrorServicioComun();
    vb::Err().Clear();
  }
}

void BorrarDatosSII(ventana::FrmSII& v) {
  ventana::Rejilla& g = v.FX1;
  vb::PasoAPaso paso = PasosConAviso();
  // 1-3. Bloque seleccionado, en cualquier sentido; una fila vacía al final si toca la última.
  v.esperando = true;
  g.Redraw = false;
  const int ultima = g.Rows() - 1;
  const bool anadida = g.Row == ultima || g.RowSel == ultima;
  if (anadida) g.Rows(g.Rows() + 1);
  const int arriba = std::min(g.Row, g.RowSel), abajo = std::max(g.Row, g.RowSel);
  g.Row = arriba;
  const int maximo = std::max(1, abajo - arriba);
  GaugeBas_Dibujar(-1);

  // 4. Siempre sobre la fila actual: al quitarla sube la siguiente.
  const std::string libro = vb::UCase(v.Libroregistro.texto);
  const std::string tipo = TipoComunicacion(v);
  for (int k = 1; k <= abajo - arriba + 1; ++k) {
    GaugeBas_Dibujar(k, maximo);
    const int r = g.Row;
    if (v.LibroDeCobrosMetalico()) {
      paso(42, [&] { cobrosmetalico::BorrarCobroMetalicoDeControl(g.TextMatrix(r, 2)); });
    } else {
      const std::string numero = g.TextMatrix(r, 8);
      BuscarFacturaAnular(g.TextMatrix(r, 1), g.TextMatrix(r, 0), g.TextMatrix(r, 9), numero, libro, tipo,
                          g.Cols() > 17 ? g.TextMatrix(r, 17) : std::string());
      paso(43, [&] {
        GrabarAuditoria("Procesos\\" + v.Libroregistro.texto + ": Se borra periodo de la factura " + numero +
                        " que estaba en apartado " + v.rotulosPestanas[static_cast<size_t>(v.pestana)] +
                        " para subir como A1");
      });
    }
    paso(44, [&] { g.RemoveItem(r); });
  }

  // 5-7. Fin y recarga de la pestaña.
  GaugeBas_Dibujar(0);
  g.RowSel = g.Row;
  if (anadida && g.Rows() > 1) g.Rows(g.Rows() - 1);
  g.Redraw = true;
  v.esperando = false;
  v.SSTab1_Click(v.pestana);
}

}  // namespace vistas
