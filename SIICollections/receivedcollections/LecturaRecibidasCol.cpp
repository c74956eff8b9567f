// Carga del libro de recibidas por colecciones (ver LecturaRecibidasCol.h).
#include "receivedcollections/LecturaRecibidasCol.h"

#include <cmath>
#include <string>

#include "common/Configuracion.h"
#include "common/Programa.h"
#include "host/LectorLibroIva.h"
#include "mainwindow/ColumnasIgic.h"
#include "mainwindow/Rejilla.h"
#include "received/InformeIncidenciasRecibidas.h"
#include "receivedcollections/RegistrosRecibidas.h"
#include "shared/LogControl.h"
#include "submission/EstadoEnvio.h"
#include "ui/UiPort.h"
#include "vb/Reloj.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace recibidascol {

namespace {

using ventana::Alineacion;

// Columnas de la rejilla de recibidas: título, ancho (fracción del de la ventana; 0 la oculta) y
// alineación.
struct Columna {
  const char* titulo;
  double ancho;
  Alineacion alineacion;
};
constexpr Alineacion kIzq = Alineacion::Izquierda, kCentro = Alineacion::Centro, kNada = Alineacion::SinFijar;
constexpr Columna kColumnas[36] = {
    {"Estado", 0, kNada},
    {"NIF", 0.078, kIzq},
    {"", 0.064, kCentro},  // "Fecha Reg." o "Fecha As."
    {"Nombre", 0.159, kIzq},
    {"Fecha Op.", 0.064, kCentro},
    {"Base Imp.", 0.059, kNada},
    {"Cuota", 0.059, kNada},
    {"Total", 0.059, kNada},
    {"N Factura", 0.059, kIzq},
    {"Nº Serie", 0.059, kCentro},
    {"Tipo Com.", 0.059, kCentro},
    {"Periodo", 0.059, kCentro},
    {"Tipo Fra.", 0.059, kCentro},
    {"T. Rectif.(S/I)", 0.077, kCentro},
    {"Clave Reg.", 0.059, kCentro},
    {"Tipo ID", 0.045, kCentro},
    {"No Sujeta", 0.059, kCentro},
    {"Sujeta No Exenta", 0.1, kCentro},
    {"Sujeta Exenta", 0.061, kCentro},
    {"Emitida por Terceros", 0.126, kCentro},
    {"Medio Cobro", 0, kCentro},
    {"Pais", 0, kCentro},
    {"Tipo Identificacion", 0, kCentro},
    {"Pais", 0, kNada},
    {"Tipo Id Contraparte", 0, kNada},
    {"Tipo Op. Intrac.", 0, kNada},
    {"Clave decl. Intrac.", 0, kNada},
    {"Estado Miembro", 0, kNada},
    {"Descripcion Bienes", 0, kNada},
    {"Direccion Operador", 0, kNada},
    {"Id", 0, kNada},
    {"Descripcion Error", 0, kNada},
    {"idcontrol", 0, kNada},
    {"Clave Reg.1", 0.059, kCentro},
    {"Clave Reg.2", 0.059, kCentro},
    {"No Deducible", 0.059, kNada},
};

bool PorFechaGrabacion() {
  return vb::Val(LeerConfiguracion("Fechapresentacion", ElPrograma().NifEmpresa, "3", "SII")) == 4;
}

// Título de la columna 2: "Fecha Reg." con el libro de recibidas y el modo de fecha de
// grabación. Si no se puede leer el libro decide el ajuste; si no se puede leer el ajuste, la
// fecha de grabación.
std::string TituloFecha(VentanaRecibidasCol& v) {
  bool recibidas = true;
  try {
    recibidas = v.LibroElegido() == 1;
  } catch (const vb::VbError&) {
  }
  if (!recibidas) return "Fecha As.";
  try {
    return PorFechaGrabacion() ? "Fecha Reg." : "Fecha As.";
  } catch (const vb::VbError&) {
    return "Fecha Reg.";
  }
}

// Ancho de una columna: fracción del ancho de la ventana, redondeada al par en los medios.
int Ancho(VentanaRecibidasCol& v, double fraccion) {
  return static_cast<int>(std::nearbyint(fraccion * v.AnchoVentana()));
}

}  // namespace

void ConfiguraFlexRecibidas(VentanaRecibidasCol& v) {
  Programa& p = ElPrograma();
  vb::PasoAPaso paso([&](int) {
    const vb::ErrObjeto& e = vb::Err();
    if (p.ModoAutomatico)
      p.RegistroEjecucion.Append("Formulario Principal\t" + std::to_string(e.Number) + ". " + e.Description + "\r\n");
    else
      ui::MsgBox(std::to_string(e.Number) + "\r\n\r\n" + e.Description, ui::vbOKOnly, "VelmorixSII");
    vb::Err().Clear();
  });
  // 1-3. Tope de documentos y rejilla vacía con sus filas y columnas.
  paso(1, [&] { p.MaximoSistema = 8100; });
  ventana::Rejilla& g = v.Rejilla();
  paso(3, [&] {
    g.Clear();
    g.Rows(p.MaximoSistema);
    g.Cols(36);
  });
  // 4. Títulos.
  for (int c = 0; c < 36; ++c) paso(4, [&] { g.TextMatrix(0, c, c == 2 ? TituloFecha(v) : kColumnas[c].titulo); });
  // 5-7. Anchos (el de la ventana se lee en cada columna) y alineaciones.
  for (int c : {1, 3, 8, 34}) paso(5, [&] { g.ColAlignment(c, kColumnas[c].alineacion); });
  for (int c = 0; c < 36; ++c) {
    const bool oculta = c == 0 || (c >= 20 && c <= 32);
    paso(6, [&] { g.ColWidth(c, oculta ? 0 : Ancho(v, kColumnas[c].ancho)); });
  }
  for (int c = 0; c < 36; ++c)
    if (kColumnas[c].alineacion == kCentro && c != 34) paso(7, [&] { g.ColAlignment(c, kCentro); });
  // IGIC desde octubre de 2025: las columnas del AIEM y del impuesto especial, las mismas que en la
  // rejilla del otro lector. Sin ellas el lector no las escribe y el mensaje sale sin el AIEM (con
  // un total que lo lleva) ni el impuesto especial.
  if (p.RegimenSeleccionado == 2 && p.DesdeOctubre2025) paso(8, [&] { ventana::ColumnasIgic(g); });
}

void LeerRecibidasCol(VentanaRecibidasCol& v, ConfiguracionTipos& tipos) {
  Programa& p = ElPrograma();
  // La ventana atiende sus eventos mientras se lee: otra orden no empieza otra lectura encima.
  static bool enCurso = false;
  if (enCurso) return;
  enCurso = true;
  struct Fin {
    bool& b;
    ~Fin() { b = false; }
  } fin{enCurso};
  // La bandera de IVA que cambia el selector de régimen es de esta lectura: luego vuelve a ser
  // la de la empresa.
  const bool esEmpresaIva = p.EsEmpresaIVA;

  vb::PasoAPaso paso([&](int linea) {
    LogControl_RegistrarError("sii.data.recibidas_collection.load.failed", "sii.data", "RecibidasCol",
                              "LeerRecibidasCol", "read-and-build-collection", linea,
                              std::string("automatico=") + envio::TextoBooleano(p.ModoAutomatico) +
                                  "; regimen_impositivo=" + std::to_string(p.RegimenSeleccionado));
    const vb::ErrObjeto& e = vb::Err();
    if (!p.ModoAutomatico)
      ui::MsgBox(std::to_string(e.Number) + "\r\n\r\n" + e.Description + "\r\n\r\n" + e.Source, ui::vbCritical,
                 "Velmorix SII");
    else
      p.RegistroEjecucion.Append("Leer Emitidas\t" + std::to_string(e.Number) + ". " + e.Description + "\r\n");
    vb::Err().Clear();
  });

  Acumuladores acumuladores;
  ventana::Rejilla& g = v.Rejilla();
  paso(70, [&] { g.Rows(1); });
  vb::DoEvents();
  // 90-100 y 150: la carga del libro ya ha rellenado las fechas de grabación y las listas de
  // tipos antes de llamar. El modo de fecha lo lee aquí el lector del libro.
  paso(90, [&] { p.FechaGrabacionActiva = PorFechaGrabacion(); });
  ConfiguraFlexRecibidas(v);
  paso(130, [&] { g.ColWidth(0, 600); });
  paso(140, [&] { g.TextMatrix(0, 0, "Mes"); });
  // 170-260. Letras del régimen (la misma regla que el lector por rejilla).
  std::string letras = "STGL";
  paso(170, [&] { letras = recibidas::LetrasRegimen(v.SoloUnRegimenVisible(), p.EsEmpresaIVA,
                                                    std::to_string(p.RegimenSeleccionado)); });
  paso(280, [&] { p.ColeccionLibroIVA.reset(); });
  paso(290, [&] { SoltarColeccionRecibidas(); });
  paso(300, [&] { v.PanelEstado("Procesando el Libro de IVA/IGIC Repercutido"); });
  // 310-340. Ejercicio anterior (si el periodo empieza antes y lo hay) y el actual.
  paso(340, [&] {
    ValoresLectorLibro periodo(v.PeriodoDesde(), v.PeriodoHasta(), p.RegimenSeleccionado, &tipos);
    LeerLibroPeriodo("RECIBIDAS", letras, acumuladores, periodo);
  });
  paso(350, [&] { v.PanelEstado("Procesando registros a presentar"); });
  paso(360, [&] { CrearColeccionRecibidas(v, tipos, acumuladores); });
  paso(370, [&] { p.ColeccionLibroIVA.reset(); });
  paso(380, [&] { v.PanelEstado(std::to_string(PendientesRecibidas()) + " Documentos Pendientes de Enviar"); });
  // 390. La rejilla se queda con las filas escritas: una factura puede dar más de una.
  paso(390, [&] { g.Rows(std::max<int>(1, p.LecturaColeccionRecibidas)); });
  // Las incidencias de la lectura se presentan, como en el lector por rejilla; las facturas que
  // el libro rechazó por repetidas van con las graves.
  paso(400, [&] {
    recibidas::ListasRecibidas listas;
    for (size_t i = 0; i < listas.size(); ++i) listas[i].Append(acumuladores[i].Text());
    listas[recibidas::kGraves].Append(acumuladores[3].Text());
    recibidas::PresentarInformeRecibidas(listas, false);
  });
  p.EsEmpresaIVA = esEmpresaIva;
}

}  // namespace recibidascol
