// Ventana de consultas a la Agencia: carga, selector, opciones de identificación, filtro de las
// cajas de fecha, "Limpiar" y la instancia única (la búsqueda está en ConsultasBusqueda.cpp).
#include "reconciliation/ConsultasAgencia.h"

#include "common/AvisoErrorComun.h"
#include "common/CrearObjeto.h"
#include "common/Programa.h"
#include "hostutilities/HostUtilities.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace conciliacion {

namespace {

// The year lists run from the current year down to this one, so the entry count grows each year.
constexpr int kPrimerEjercicio = 2007;
// Backspace key code.
constexpr int kRetroceso = 8;

const char* const kTrimestres[] = {"1T", "2T", "3T", "4T"};

void Llenar(Lista& l, const std::vector<std::string>& elementos) {
  l.Vaciar();
  for (const std::string& e : elementos) l.Anadir(e);
}

}  // namespace

// Built once on the first call, and the same vector is returned after that.
const std::vector<std::string>& TiposIdentificacionConsulta() {
  static const std::vector<std::string> v = {
      "NIF-IVA ",
      "Pasaporte",
      "Documento oficial de identificación expedido por el país o territorio de residencia",
      "Certificado de Residencia",
      "Otro Documento Probatorio",
      "No Censado"};
  return v;
}

const std::vector<std::string>& EstadosCuadreConsulta() {
  static const std::vector<std::string> v = {"No Contrastable", "En Proceso de Contraste", "No Contrastada",
                                             "Parcialmente Contrastada", "Contrastada"};
  return v;
}

// For example, emitidas with Paises gives "EMITIDASPAISES". A value outside the three listed gives
// an empty name.
std::string NombreControl(const PanelConsulta& panel, CampoPanel campo) {
  const std::string p = panel.emitidas ? "EMITIDAS" : "RECIBIDAS";
  switch (campo) {
    case CampoPanel::NifTitular: return p + "NIFTITULAR";
    case CampoPanel::Nombre: return p + (panel.emitidas ? "NOMBREDESTINATARIO" : "NOMBREEMISOR");
    case CampoPanel::Paises: return p + "PAISES";
  }
  return {};
}

Consultas::Consultas() : crear(CrearObjeto) {}

// Each numbered step runs inside paso. A failure is reported, and the next step and the other
// panel are still filled.
void Consultas::Form_Load() {
  const Programa& p = ElPrograma();
  // Un error de la carga se avisa (salvo en desatendido) y la carga sigue.
  vb::PasoAPaso paso([](int) { AvisarErrorServicioComun(); });
  const vb::Fecha hoy = vb::Now();
  // 1.
  paso(1, [&] {
    ancho = kAnchoConsultas;
    alto = kAltoConsultas;
  });
  // 2-3. El selector elige "Emitidas", que muestra su panel.
  paso(2, [&] {
    Llenar(selector, {"Emitidas", "Recibidas"});
    selector.Elegir(0);
    // Choosing index 0 makes the selector's text "Emitidas", so only that panel ends up visible.
    SELECTORCONSULTA_Click(selector.texto);
  });
  for (PanelConsulta* panel : {&emitidas, &recibidas}) {
    // 4.
    paso(4, [&] { panel->nifTitular = p.NifEmpresa; });
    // 5. Del año en curso a 2007, el más reciente primero y elegido.
    paso(5, [&] {
      panel->ejercicio.Vaciar();
      for (int anio = hoy.Anio(); anio >= kPrimerEjercicio; --anio) panel->ejercicio.Anadir(std::to_string(anio));
      panel->ejercicio.Elegir(0);
    });
    // 6. Los meses con el mes en curso elegido; después, los trimestres.
    paso(6, [&] {
      panel->periodo.Vaciar();
      for (int mes = 1; mes <= 12; ++mes) panel->periodo.Anadir(vb::Right("0" + std::to_string(mes), 2));
      // The month is chosen before the quarters are appended, so indices 0 to 11 are months and 12
      // to 15 are "1T" to "4T".
      panel->periodo.Elegir(hoy.Mes() - 1);
      for (const char* t : kTrimestres) panel->periodo.Anadir(t);
    });
    // 7.
    paso(7, [&] { TIPO_Click(*panel, 0); });
    // 8-9. Ninguna lista de filtro queda elegida.
    paso(8, [&] { Llenar(panel->paises, GetPaises()); });
    paso(9, [&] {
      Llenar(panel->tiposIdentificacion, TiposIdentificacionConsulta());
      Llenar(panel->facturaModificada, {"Si", "No"});
      Llenar(panel->estadoCuadre, EstadosCuadreConsulta());
    });
  }
}

void Consultas::SELECTORCONSULTA_Click(const std::string& texto) {
  const std::string t = vb::UCase(texto);
  if (t != "EMITIDAS" && t != "RECIBIDAS") return;
  emitidas.visible = t == "EMITIDAS";
  recibidas.visible = !emitidas.visible;
}

void Consultas::TIPO_Click(PanelConsulta& panel, int opcion) {
  // Cambiar de opción no vacía nada: la búsqueda sólo lee los campos de la opción elegida.
  panel.tipo = opcion == 1 ? 1 : 0;
  panel.nifVisible = panel.tipo == 0;
  panel.otroVisible = panel.tipo == 1;
}

void Consultas::FECHA_KeyPress(PanelConsulta& panel, int caja, int& tecla) {
  // A box index outside 0 to kCajasFecha - 1 is ignored, and the key stays unchanged.
  if (caja < 0 || caja >= kCajasFecha) return;
  CajaConMascara& c = panel.fechas[static_cast<size_t>(caja)];
  if (tecla == kRetroceso) {
    AplicarTecla(c, tecla);
    return;
  }
  if (tecla < '0' || tecla > '9') {
    tecla = 0;
    return;
  }
  // FilterKey may set tecla to 0, and in that case the box is not changed.
  UtilidadesHost().FilterKey(c, 8, mascaraFecha, tecla);
  if (tecla != 0) AplicarTecla(c, tecla);
}

void Consultas::LIMPIAR_Click(PanelConsulta& panel) {
  panel.nif.clear();
  panel.nombre.clear();
  panel.identificador.clear();
  panel.serieFactura.clear();
  // Each date box is reset to a default CajaConMascara, which removes its text and mask state.
  for (CajaConMascara& c : panel.fechas) c = CajaConMascara{};
  for (Lista* l : {&panel.paises, &panel.tiposIdentificacion, &panel.facturaModificada, &panel.estadoCuadre})
    l->Elegir(-1);
}

void Consultas::Puntero(bool espera) {
  esperando = espera;
  // The callback is optional. Without it, only esperando changes.
  if (alCambiarPuntero) alCambiarPuntero(espera);
}

// ---------------------------------------------------------------- instancia única

namespace {
// The function-local statics give one window for the whole run, created on first use.
std::unique_ptr<Consultas>& Instancia() {
  static std::unique_ptr<Consultas> c;
  return c;
}
std::function<void(Consultas&)>& Mostrar() {
  static std::function<void(Consultas&)> m;
  return m;
}
}  // namespace

Consultas& AbrirConsultas() {
  std::unique_ptr<Consultas>& c = Instancia();
  if (!c) {
    c = std::make_unique<Consultas>();
    // Form_Load runs only when the window is created. Opening it again while it exists only shows
    // it again.
    c->Form_Load();
  }
  if (Mostrar()) Mostrar()(*c);
  return *c;
}

// Destroys the window. The next AbrirConsultas creates and loads a new one.
void CerrarConsultas() { Instancia().reset(); }

Consultas* ConsultasAbierta() { return Instancia().get(); }

// Replaces any earlier way of showing the window. An empty function leaves the window open but not
// shown.
void AlMostrarConsultas(std::function<void(Consultas&)> mostrar) { Mostrar() = std::move(mostrar); }

}  // namespace conciliacion
