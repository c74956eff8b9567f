// Búsqueda de la rejilla principal: textos recientes, diálogo, comparación con comodines y
// búsqueda en las filas pendientes (la que quita de la rejilla las filas que no coinciden).
#include "views/BusquedaRejilla.h"

#include "common/Configuracion.h"
#include "common/Programa.h"
#include "hostutilities/HostUtilities.h"
#include "mainwindow/FrmSII.h"
#include "ui/Formularios.h"
#include "ui/UiPort.h"
#include "vb/Texto.h"
#include "vb/VbError.h"
#include "views/PasosVista.h"
#include "views/RejillaEmitidas.h"

namespace vistas {

namespace {

std::string ClaveReciente(int hueco) { return "Reciente" + std::to_string(hueco); }

constexpr const char* kDocumentosPendientes = " Documentos Pendientes de Enviar";

}  // namespace

std::string BusquedasRecientes::Elementos() const {
  std::string elementos;
  for (const std::string& h : huecos)
    if (!h.empty()) elementos += h + ",";
  return elementos;
}

BusquedasRecientes CargarRecientes() {
  BusquedasRecientes r;
  for (int i = 1; i <= 10; ++i) {
    std::string v = UtilidadesHost().GetSetting(ClaveReciente(i), kSeccionBuscar, "", "SII");
    // Un hueco de sólo blancos cuenta como vacío; los demás se guardan tal cual.
    if (!vb::Trim(v).empty()) r.huecos[static_cast<size_t>(i - 1)] = std::move(v);
  }
  return r;
}

void RecordarBusqueda(const BusquedasRecientes& cargadas, const std::string& texto) {
  if (texto.empty()) return;
  GrabarConfiguracion(ClaveReciente(1), texto, kSeccionBuscar, "SII");
  int posicion = 1;
  for (const std::string& h : cargadas.huecos) {
    if (posicion >= 10) break;
    if (h.empty() || h == texto) continue;
    ++posicion;
    GrabarConfiguracion(ClaveReciente(posicion), h, kSeccionBuscar, "SII");
  }
}

bool PedirTextoBusqueda(const BusquedasRecientes& recientes, std::string& texto) {
  ui::FormularioOpciones f;
  f.SetTitle("Buscar");
  f.AddField("Buscar", 25, 0, recientes.Elementos());
  if (!f.Show()) return false;
  texto = f.FieldText(1);
  return true;
}

void ComprobarPatron(const std::string& texto) {
  // Un "[" abre una lista que ha de cerrarse; fuera de una lista "]" es un carácter más.
  for (size_t i = 0; i < texto.size(); ++i) {
    if (texto[i] != '[') continue;
    const size_t cierre = texto.find(']', i + 1);
    if (cierre == std::string::npos) vb::Raise(93, "Cadena de modelo no válida");
    i = cierre;
  }
}

bool CeldaContiene(const std::string& celda, const std::string& texto) {
  ComprobarPatron(texto);
  return vb::Like(vb::UCase(vb::Trim(celda)), vb::UCase("*" + texto + "*"));
}

void BuscarEnPendientes(ventana::FrmSII& v) {
  ventana::Rejilla& g = v.FX1;
  vb::PasoAPaso paso = PasosConAviso();

  // 1. Texto pedido con la lista de recientes; cancelar no cambia nada.
  const BusquedasRecientes recientes = CargarRecientes();
  std::string texto;
  if (!PedirTextoBusqueda(recientes, texto)) return;

  // 2. Texto vacío: en emitidas vuelve la colección entera; en los demás libros no se hace nada.
  if (texto.empty()) {
    if (v.Libroregistro.indice != 0 || v.pestana != 0) return;
    paso(10, [&] {
      const auto& col = ElPrograma().ColeccionEmitidas;
      g.Rows(1);
      g.Rows(static_cast<int>(col ? col->Count() : 0) + 1);
      MostrarFilaEmitida(v);
    });
  } else {
    RecordarBusqueda(recientes, texto);
  }

  // Un patrón mal formado se dice antes de quitar ninguna fila.
  if (!paso(20, [&] { ComprobarPatron(texto); })) return;

  // 4-5. Recorrido de las filas; la que no coincide sale y se mira la que sube a su sitio.
  g.Redraw = false;
  v.esperando = true;
  const int fin = g.Rows() - 1;
  for (int r = 1; r <= fin; ++r) {
    if (r > g.Rows() - 1) break;  // se quitaron filas: no queda nada más que mirar
    bool coincide = false;
    paso(30, [&] {
      for (int c = 1; c < g.Cols() && !coincide; ++c) coincide = CeldaContiene(g.TextMatrix(r, c), texto);
    });
    if (coincide) {
      v.panel[0] = std::to_string(g.Rows() - 1) + kDocumentosPendientes;
      continue;
    }
    if (g.Rows() == 2) g.Rows(1);
    else g.RemoveItem(r);
    --r;
  }

  // 6. Fin: cuenta, puntero, rejilla visible y aviso.
  v.panel[0] = std::to_string(g.Rows() - 1) + kDocumentosPendientes;
  v.esperando = false;
  g.Redraw = true;
  ui::MsgBox("Búsqueda Finalizada", ui::vbInformation, "Velmorix SII");
}

void MostrarBuscar(ventana::FrmSII& v) {
  v.esperando = true;
  if (auto carga = v.Puertos().carga) carga->Leer_Facturas(v, v.pestana, true);
  v.esperando = false;
}

}  // namespace vistas
