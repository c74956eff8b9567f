// Armado del listado: partición del cuerpo, formatos de celda y cálculo de anchos de columna.
#include "hostreports/ArmadoListado.h"

#include <algorithm>
#include <cmath>

#include "vb/Formato.h"
#include "vb/Texto.h"

namespace listados {

namespace {

constexpr int kAnchoAutomatico = 40;  // ni más ancha, para que un mensaje largo se parta

std::vector<std::string> ListaComas(const std::string& texto) {
  std::vector<std::string> r;
  if (vb::Trim(texto).empty()) return r;
  for (auto& p : vb::Split(texto, ",")) r.push_back(vb::Trim(p));
  return r;
}

std::vector<int> ListaNumeros(const std::string& texto) {
  std::vector<int> r;
  for (auto& p : ListaComas(texto)) r.push_back(static_cast<int>(vb::Val(p)));
  return r;
}

// Los datos del anfitrión pueden traer bytes sueltos de Windows-1252: se pasan a UTF-8 válido
// (pango no pinta un texto que no lo sea).
std::string Utf8Valido(const std::string& s) { return vb::EsSoloAscii(s) ? s : vb::DePuntos(vb::APuntos(s)); }

long LargoCelda(const std::string& celda) {
  long mayor = 0;
  for (auto& linea : vb::Split(celda, "\n")) mayor = std::max(mayor, vb::Len(linea));
  return mayor;
}

}  // namespace

// Longitud del contenido más largo de cada columna (celdas y cabecera).
std::vector<int> LargosContenido(const ui::Listado& l, bool conCabecera) {
  std::vector<int> r(l.formatos.size(), 0);
  for (auto& fila : l.filas)
    for (size_t c = 0; c < fila.size() && c < r.size(); ++c) r[c] = std::max<int>(r[c], LargoCelda(fila[c]));
  if (conCabecera)
    for (size_t c = 0; c < l.cabeceras.size() && c < r.size(); ++c) r[c] = std::max<int>(r[c], LargoCelda(l.cabeceras[c]));
  return r;
}

bool AlineadaALaDerecha(int formato) { return formato == fmtImporte; }

bool SeParte(int formato) { return formato != fmtImporte && formato != fmtFecha; }

std::string FormatearCelda(const std::string& texto, int formato) {
  if (formato == fmtImporte) {
    if (vb::Trim(texto).empty()) return texto;
    if (auto n = vb::TextoANumeroEs(texto)) return vb::FormatoNumero(*n, "#,##0.00");
    return texto;
  }
  if (formato == fmtFecha) {
    auto f = vb::TextoAFecha(texto);
    // Sólo fechas sin hora: una fecha con hora se deja como viene para no perderla.
    if (f && f->Serial() == std::floor(f->Serial())) return vb::FormatoFecha(*f, "dd/mm/yyyy");
    return texto;
  }
  return texto;
}

ui::Listado ArmarListado(const std::string& titulo, const std::string& cuerpo, const std::string& fecha,
                         const std::string& cabeceras, const std::string& formatos, const std::string& anchos,
                         const std::string& subtitulo) {
  ui::Listado l;
  l.titulo = Utf8Valido(titulo);
  l.subtitulo = Utf8Valido(subtitulo);
  l.fecha = Utf8Valido(fecha);
  l.cabeceras = ListaComas(Utf8Valido(cabeceras));
  l.formatos = ListaNumeros(formatos);
  std::vector<int> pedidos = ListaNumeros(anchos);

  if (!cuerpo.empty()) {
    std::vector<std::string> filas = vb::Split(Utf8Valido(cuerpo), vb::vbCrLf);
    // El último CR LF cierra la última fila; no abre otra vacía.
    if (!filas.empty() && filas.back().empty()) filas.pop_back();
    for (auto& f : filas) l.filas.push_back(vb::Split(f, vb::vbTab));
  }

  size_t columnas = std::max({l.cabeceras.size(), l.formatos.size(), size_t{1}});
  for (auto& f : l.filas) columnas = std::max(columnas, f.size());
  l.cabeceras.resize(columnas);
  l.formatos.resize(columnas, fmtTexto);
  for (auto& f : l.filas) {
    f.resize(columnas);
    for (size_t c = 0; c < columnas; ++c) f[c] = FormatearCelda(f[c], l.formatos[c]);
  }

  std::vector<int> contenido = LargosContenido(l, false);
  std::vector<int> cabecera(columnas, 0);
  for (size_t c = 0; c < columnas; ++c) cabecera[c] = static_cast<int>(LargoCelda(l.cabeceras[c]));
  l.anchos.assign(columnas, 0);
  for (size_t c = 0; c < columnas; ++c) {
    int pedido = c < pedidos.size() ? pedidos[c] : 0;
    int ancho = pedido > 0 ? pedido : std::clamp(std::max(contenido[c], cabecera[c]), kAnchoMinimo, kAnchoAutomatico);
    if (!SeParte(l.formatos[c])) ancho = std::max(ancho, contenido[c]);
    l.anchos[c] = std::max(ancho, 1);
  }
  return l;
}

int AnchoNatural(const ui::Listado& listado) {
  int total = 0;
  for (int a : listado.anchos) total += a;
  return total;
}

std::vector<int> AnchosColumnas(const ui::Listado& listado, int disponible) {
  std::vector<int> anchos = listado.anchos;
  const size_t n = anchos.size();
  int total = AnchoNatural(listado);
  if (disponible <= 0 || n == 0) return anchos;

  if (total > disponible) {
    // Recorte por arriba de las columnas de texto: todas las que pasan de un tope común se
    // quedan en él, las estrechas no cambian.
    int fijo = 0, variables = 0;
    for (size_t c = 0; c < n; ++c) {
      if (SeParte(listado.formatos[c])) ++variables;
      else fijo += anchos[c];
    }
    int hueco = disponible - fijo;
    if (variables == 0 || hueco < variables * kAnchoMinimo) {
      // Ni así cabe: todo a escala.
      for (auto& a : anchos) a = std::max(1, a * disponible / total);
      return anchos;
    }
    std::vector<int> ordenados;
    for (size_t c = 0; c < n; ++c)
      if (SeParte(listado.formatos[c])) ordenados.push_back(anchos[c]);
    std::sort(ordenados.begin(), ordenados.end());
    int tope = 0, usado = 0, restantes = variables;
    for (int a : ordenados) {
      if (usado + a * restantes <= hueco) {
        usado += a;
        --restantes;
        tope = a;
        continue;
      }
      tope = (hueco - usado) / restantes;
      break;
    }
    if (restantes == 0) return anchos;
    int sobrante = hueco - usado - tope * restantes;
    for (size_t c = 0; c < n; ++c) {
      if (!SeParte(listado.formatos[c]) || anchos[c] <= tope) continue;
      anchos[c] = tope + (sobrante > 0 ? 1 : 0);
      if (sobrante > 0) --sobrante;
    }
    return anchos;
  }

  // Sobra espacio: se da a las columnas de texto cuyo contenido no cabe, en proporción a lo que
  // les falta, para que los mensajes largos ocupen menos líneas.
  int holgura = disponible - total;
  std::vector<int> largos = LargosContenido(listado, true);
  std::vector<int> falta(n, 0);
  long faltaTotal = 0;
  for (size_t c = 0; c < n; ++c) {
    if (!SeParte(listado.formatos[c])) continue;
    falta[c] = std::max(0, largos[c] - anchos[c]);
    faltaTotal += falta[c];
  }
  if (faltaTotal == 0) return anchos;
  for (size_t c = 0; c < n; ++c)
    anchos[c] += static_cast<int>(std::min<long>(falta[c], holgura * static_cast<long>(falta[c]) / faltaTotal));
  return anchos;
}

}  // namespace listados
