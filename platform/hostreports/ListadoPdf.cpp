// Listado en PDF: se mide cada fila con pango, se reparten las filas en páginas (para saber el
// total de páginas del pie) y luego se pinta página a página.
#include "hostreports/ListadoPdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "files/FicheroAtomico.h"
#include "hostreports/ArmadoListado.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace listados {

namespace {

// Medidas en puntos (la unidad de una superficie PDF).
constexpr double kAnchoA4 = 595.276;
constexpr double kAltoA4 = 841.890;
constexpr double kMargenLado = 36.0;
constexpr double kMargenArriba = 34.0;
constexpr double kMargenAbajo = 30.0;
constexpr double kAltoPie = 16.0;
constexpr double kRellenoH = 3.0;  // a cada lado del texto de una celda
constexpr double kRellenoV = 1.5;
constexpr double kTamCuerpo = 8.0;
constexpr double kTamTitulo = 13.0;
constexpr double kTamSubtitulo = 10.0;
constexpr double kTamPie = 7.0;

struct BorrarSuperficie {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct BorrarCairo {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct BorrarObjeto {
  void operator()(void* o) const { g_object_unref(o); }
};
struct BorrarFuente {
  void operator()(PangoFontDescription* f) const { pango_font_description_free(f); }
};
struct BorrarMetricas {
  void operator()(PangoFontMetrics* m) const { pango_font_metrics_unref(m); }
};
using Superficie = std::unique_ptr<cairo_surface_t, BorrarSuperficie>;
using Cairo = std::unique_ptr<cairo_t, BorrarCairo>;
using Disposicion = std::unique_ptr<PangoLayout, BorrarObjeto>;
using Fuente = std::unique_ptr<PangoFontDescription, BorrarFuente>;

Fuente NuevaFuente(bool negrita, double puntos) {
  Fuente f(pango_font_description_new());
  pango_font_description_set_family(f.get(), "Sans");
  pango_font_description_set_weight(f.get(), negrita ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  // Tamaño absoluto: en la superficie PDF una unidad es un punto.
  pango_font_description_set_absolute_size(f.get(), puntos * PANGO_SCALE);
  return f;
}

cairo_status_t EscribirEnFichero(void* cierre, const unsigned char* datos, unsigned int largo) {
  auto* fichero = static_cast<rutas::FicheroAtomico*>(cierre);
  return fichero->Escribir(datos, largo) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// Una caja de texto de pango reutilizada para cada celda de un mismo estilo.
class Texto {
public:
  Texto(cairo_t* cr, bool negrita, double puntos) : caja_(pango_cairo_create_layout(cr)), fuente_(NuevaFuente(negrita, puntos)) {
    pango_layout_set_font_description(caja_.get(), fuente_.get());
    // Sin ajuste a la rejilla: las medidas tomadas al repartir las páginas valen igual al pintar.
    cairo_font_options_t* opciones = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(opciones, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(opciones, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(pango_layout_get_context(caja_.get()), opciones);
    cairo_font_options_destroy(opciones);
    pango_layout_context_changed(caja_.get());
  }
  // Prepara el texto en un ancho dado; "partir" parte en líneas, si no, se corta con "…".
  PangoLayout* Preparar(const std::string& texto, double ancho, PangoAlignment alineacion, bool partir) {
    PangoLayout* l = caja_.get();
    pango_layout_set_text(l, texto.c_str(), static_cast<int>(texto.size()));
    pango_layout_set_width(l, ancho > 0 ? static_cast<int>(ancho * PANGO_SCALE) : -1);
    pango_layout_set_alignment(l, alineacion);
    pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_ellipsize(l, partir ? PANGO_ELLIPSIZE_NONE : PANGO_ELLIPSIZE_END);
    return l;
  }
  static double Alto(PangoLayout* l) {
    int ancho = 0, alto = 0;
    pango_layout_get_size(l, &ancho, &alto);
    return static_cast<double>(alto) / PANGO_SCALE;
  }
  static double Ancho(PangoLayout* l) {
    int ancho = 0, alto = 0;
    pango_layout_get_size(l, &ancho, &alto);
    return static_cast<double>(ancho) / PANGO_SCALE;
  }
  // Ancho de un carácter medio (el mayor entre letras y cifras) de este estilo.
  double AnchoCaracter() {
    PangoContext* ctx = pango_layout_get_context(caja_.get());
    std::unique_ptr<PangoFontMetrics, BorrarMetricas> m(pango_context_get_metrics(ctx, fuente_.get(), nullptr));
    int c = std::max(pango_font_metrics_get_approximate_char_width(m.get()),
                     pango_font_metrics_get_approximate_digit_width(m.get()));
    return static_cast<double>(c) / PANGO_SCALE;
  }

private:
  Disposicion caja_;
  Fuente fuente_;
};

PangoAlignment Alineacion(int formato) { return AlineadaALaDerecha(formato) ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT; }

class Pintor {
public:
  Pintor(const ui::Listado& l, cairo_t* medida) : l_(l), cuerpo_(medida, false, kTamCuerpo), negrita_(medida, true, kTamCuerpo) {
    caracter_ = cuerpo_.AnchoCaracter();
    altoLinea_ = Texto::Alto(cuerpo_.Preparar("X", 0, PANGO_ALIGN_LEFT, true));
    altoLineaNegrita_ = Texto::Alto(negrita_.Preparar("X", 0, PANGO_ALIGN_LEFT, true));
    size_t n = l_.formatos.size();
    // Vertical si las columnas caben a su ancho pedido; si no, apaisada.
    double relleno = static_cast<double>(n) * 2 * kRellenoH;
    apaisada_ = AnchoNatural(l_) * caracter_ + relleno > kAnchoA4 - 2 * kMargenLado;
    ancho_ = apaisada_ ? kAltoA4 : kAnchoA4;
    alto_ = apaisada_ ? kAnchoA4 : kAltoA4;
    double util = ancho_ - 2 * kMargenLado;
    int disponible = std::max(1, static_cast<int>(std::floor((util - relleno) / caracter_)));
    std::vector<int> anchos = AnchosColumnas(l_, disponible);
    for (int a : anchos) w_.push_back(a * caracter_ + 2 * kRellenoH);
    AjustarColumnasDeUnaLinea(anchos, util);
    double x = kMargenLado;
    for (double w : w_) {
      x_.push_back(x);
      x += w;
    }
    anchoTabla_ = x - kMargenLado;
    hayCabeceras_ = std::any_of(l_.cabeceras.begin(), l_.cabeceras.end(), [](const std::string& c) { return !c.empty(); });
  }

  double Ancho() const { return ancho_; }
  double Alto() const { return alto_; }

  // Mide la cabecera de página, la fila de cabeceras y cada fila, y reparte las filas en páginas.
  void Medir(cairo_t* cr) {
    Texto titulo(cr, true, kTamTitulo), sub(cr, false, kTamSubtitulo);
    double util = ancho_ - 2 * kMargenLado;
    altoTitulo_ = Texto::Alto(titulo.Preparar(l_.titulo, util * 0.75, PANGO_ALIGN_LEFT, true));
    altoSubtitulo_ = l_.subtitulo.empty() ? 0 : Texto::Alto(sub.Preparar(l_.subtitulo, util, PANGO_ALIGN_LEFT, true));
    altoCabeceras_ = hayCabeceras_ ? AltoFila(l_.cabeceras, true) : 0;
    arribaCuerpo_ = kMargenArriba + altoTitulo_ + (altoSubtitulo_ > 0 ? altoSubtitulo_ + 2 : 0) + 8 + altoCabeceras_;
    abajoCuerpo_ = alto_ - kMargenAbajo - kAltoPie;
    double maximo = abajoCuerpo_ - arribaCuerpo_;

    altos_.clear();
    for (auto& fila : l_.filas) altos_.push_back(std::min(AltoFila(fila, false), maximo));
    paginas_.clear();
    size_t primera = 0;
    double y = arribaCuerpo_;
    for (size_t i = 0; i < altos_.size(); ++i) {
      if (y + altos_[i] > abajoCuerpo_ + 0.01 && i > primera) {
        paginas_.push_back({primera, i});
        primera = i;
        y = arribaCuerpo_;
      }
      y += altos_[i];
    }
    paginas_.push_back({primera, altos_.size()});  // un listado vacío tiene una página
  }

  int Paginas() const { return static_cast<int>(paginas_.size()); }

  void PintarPagina(cairo_t* cr, int pagina) {
    Texto cuerpo(cr, false, kTamCuerpo), negrita(cr, true, kTamCuerpo), titulo(cr, true, kTamTitulo),
        sub(cr, false, kTamSubtitulo), pie(cr, false, kTamPie);
    double util = ancho_ - 2 * kMargenLado;
    cairo_set_source_rgb(cr, 0, 0, 0);

    // Cabecera de página: título a la izquierda, fecha a la derecha, subtítulo debajo.
    Escribir(cr, titulo.Preparar(l_.titulo, util * 0.75, PANGO_ALIGN_LEFT, true), kMargenLado, kMargenArriba);
    Escribir(cr, cuerpo.Preparar(l_.fecha, util * 0.25, PANGO_ALIGN_RIGHT, true), kMargenLado + util * 0.75,
             kMargenArriba + 2);
    double y = kMargenArriba + altoTitulo_;
    if (altoSubtitulo_ > 0) {
      Escribir(cr, sub.Preparar(l_.subtitulo, util, PANGO_ALIGN_LEFT, true), kMargenLado, y + 2);
      y += altoSubtitulo_ + 2;
    }
    y += 8;

    // Fila de cabeceras, repetida en cada página.
    if (hayCabeceras_) {
      cairo_set_source_rgb(cr, 0.86, 0.88, 0.91);
      cairo_rectangle(cr, kMargenLado, y, anchoTabla_, altoCabeceras_);
      cairo_fill(cr);
      cairo_set_source_rgb(cr, 0, 0, 0);
      PintarFila(cr, negrita, l_.cabeceras, y, altoCabeceras_, true);
      y += altoCabeceras_;
      cairo_set_line_width(cr, 0.6);
      cairo_move_to(cr, kMargenLado, y);
      cairo_line_to(cr, kMargenLado + anchoTabla_, y);
      cairo_stroke(cr);
    }

    auto [primera, fin] = paginas_[static_cast<size_t>(pagina)];
    for (size_t i = primera; i < fin; ++i) {
      if (i % 2 == 1) {
        cairo_set_source_rgb(cr, 0.95, 0.95, 0.95);
        cairo_rectangle(cr, kMargenLado, y, anchoTabla_, altos_[i]);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
      }
      // Una fila más alta que la página se recorta en su página.
      cairo_save(cr);
      cairo_rectangle(cr, kMargenLado, y, anchoTabla_, altos_[i]);
      cairo_clip(cr);
      PintarFila(cr, cuerpo, l_.filas[i], y, altos_[i], false);
      cairo_restore(cr);
      y += altos_[i];
    }

    std::string textoPie = "Página " + std::to_string(pagina + 1) + " de " + std::to_string(Paginas());
    cairo_set_line_width(cr, 0.4);
    cairo_move_to(cr, kMargenLado, alto_ - kMargenAbajo - kAltoPie + 4);
    cairo_line_to(cr, ancho_ - kMargenLado, alto_ - kMargenAbajo - kAltoPie + 4);
    cairo_stroke(cr);
    Escribir(cr, pie.Preparar(textoPie, util, PANGO_ALIGN_RIGHT, true), kMargenLado, alto_ - kMargenAbajo - kAltoPie + 6);
    Escribir(cr, pie.Preparar(l_.titulo, util * 0.7, PANGO_ALIGN_LEFT, false), kMargenLado, alto_ - kMargenAbajo - kAltoPie + 6);
  }

private:
  // El ancho en caracteres se cuenta con un carácter medio; un código de letras mayúsculas y cifras
  // (un NIF extranjero de 13) puede pasar de ese ancho aunque quepa en caracteres, y se partiría.
  // Las columnas cuyo texto cabe en caracteres se ensanchan a lo medido, tomando el sitio del
  // papel que sobre y, si no basta, de la columna más ancha de las que se parten de todos modos.
  void AjustarColumnasDeUnaLinea(const std::vector<int>& anchos, double util) {
    const size_t n = w_.size();
    const std::vector<int> largos = LargosContenido(l_, false);
    std::vector<double> falta(n, 0);
    double faltaTotal = 0;
    for (size_t c = 0; c < n; ++c) {
      if (!SeParte(l_.formatos[c]) || largos[c] == 0 || largos[c] > anchos[c]) continue;
      const double disponible = w_[c] - 2 * kRellenoH;
      std::unordered_set<std::string> medidos;
      double mayor = 0;
      for (const auto& f : l_.filas) {
        if (c >= f.size() || f[c].empty() || f[c].find('\n') != std::string::npos) continue;
        // Ni con todo letras anchas pasaría: no hace falta medirlo.
        if (static_cast<double>(vb::Len(f[c])) * caracter_ * 2.0 <= disponible) continue;
        if (!medidos.insert(f[c]).second) continue;
        mayor = std::max(mayor, Texto::Ancho(cuerpo_.Preparar(f[c], 0, PANGO_ALIGN_LEFT, true)));
      }
      if (mayor > disponible) {
        falta[c] = std::ceil(mayor - disponible) + 0.5;
        faltaTotal += falta[c];
      }
    }
    if (faltaTotal == 0) return;
    double total = 0;
    for (double w : w_) total += w;
    double holgura = std::max(0.0, util - total);
    // Donante: la columna más ancha de las que ya se parten.
    size_t donante = n;
    for (size_t c = 0; c < n; ++c)
      if (SeParte(l_.formatos[c]) && largos[c] > anchos[c] && (donante == n || w_[c] > w_[donante])) donante = c;
    const double minimo = kAnchoMinimo * caracter_ + 2 * kRellenoH;
    const double cedible = donante < n ? std::max(0.0, w_[donante] - minimo) : 0.0;
    if (faltaTotal > holgura + cedible) return;  // no hay sitio: se quedan como estaban
    for (size_t c = 0; c < n; ++c) w_[c] += falta[c];
    if (faltaTotal > holgura) w_[donante] -= faltaTotal - holgura;
  }

  double AltoFila(const std::vector<std::string>& celdas, bool cabecera) {
    Texto& t = cabecera ? negrita_ : cuerpo_;
    double alto = cabecera ? altoLineaNegrita_ : altoLinea_;
    for (size_t c = 0; c < celdas.size() && c < w_.size(); ++c) {
      if (celdas[c].empty()) continue;
      bool partir = cabecera || SeParte(l_.formatos[c]);
      // Lo que no se parte, o cabe de sobra en una línea (ni con todo letras anchas pasaría), ocupa
      // una línea: no hace falta medirlo, y así un listado largo se mide en la mitad de tiempo.
      if (!partir || (celdas[c].find('\n') == std::string::npos &&
                      static_cast<double>(vb::Len(celdas[c])) * caracter_ * 2.0 <= w_[c] - 2 * kRellenoH))
        continue;
      alto = std::max(alto, Texto::Alto(t.Preparar(celdas[c], w_[c] - 2 * kRellenoH, Alineacion(l_.formatos[c]), partir)));
    }
    return alto + 2 * kRellenoV;
  }

  void PintarFila(cairo_t* cr, Texto& t, const std::vector<std::string>& celdas, double y, double, bool cabecera) {
    for (size_t c = 0; c < celdas.size() && c < w_.size(); ++c) {
      if (celdas[c].empty()) continue;
      bool partir = cabecera || SeParte(l_.formatos[c]);
      Escribir(cr, t.Preparar(celdas[c], w_[c] - 2 * kRellenoH, Alineacion(l_.formatos[c]), partir), x_[c] + kRellenoH,
               y + kRellenoV);
    }
  }

  static void Escribir(cairo_t* cr, PangoLayout* l, double x, double y) {
    cairo_move_to(cr, x, y);
    pango_cairo_update_layout(cr, l);
    pango_cairo_show_layout(cr, l);
  }

  const ui::Listado& l_;
  Texto cuerpo_, negrita_;  // para medir
  double caracter_ = 5;
  double altoLinea_ = 10, altoLineaNegrita_ = 10;  // una línea de texto normal y en negrita
  bool apaisada_ = false;
  double ancho_ = kAnchoA4, alto_ = kAltoA4;
  std::vector<double> x_, w_;
  double anchoTabla_ = 0;
  bool hayCabeceras_ = false;
  double altoTitulo_ = 0, altoSubtitulo_ = 0, altoCabeceras_ = 0, arribaCuerpo_ = 0, abajoCuerpo_ = 0;
  std::vector<double> altos_;
  std::vector<std::pair<size_t, size_t>> paginas_;  // [primera, fin) de cada página
};

}  // namespace

int EscribirListadoPdf(const ui::Listado& listado, const std::string& ruta) {
  // Medida en una superficie de trazado sin salida: las métricas de pango no dependen de ella.
  Superficie medida(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr));
  Cairo crMedida(cairo_create(medida.get()));
  Pintor pintor(listado, crMedida.get());
  pintor.Medir(crMedida.get());

  rutas::FicheroAtomico fichero(ruta);
  Superficie pdf(cairo_pdf_surface_create_for_stream(EscribirEnFichero, &fichero, pintor.Ancho(), pintor.Alto()));
  if (cairo_surface_status(pdf.get()) != CAIRO_STATUS_SUCCESS)
    vb::Raise(vb::errES, "No se puede preparar el PDF " + ruta, "ListadoPdf");
  cairo_pdf_surface_set_metadata(pdf.get(), CAIRO_PDF_METADATA_TITLE, listado.titulo.c_str());
  cairo_pdf_surface_set_metadata(pdf.get(), CAIRO_PDF_METADATA_CREATOR, "VelmorixSII");
  {
    Cairo cr(cairo_create(pdf.get()));
    for (int p = 0; p < pintor.Paginas(); ++p) {
      pintor.PintarPagina(cr.get(), p);
      cairo_show_page(cr.get());
    }
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
      vb::Raise(vb::errES, std::string("Error al dibujar el PDF: ") + cairo_status_to_string(cairo_status(cr.get())), "ListadoPdf");
  }
  cairo_surface_finish(pdf.get());
  cairo_status_t estado = cairo_surface_status(pdf.get());
  if (estado != CAIRO_STATUS_SUCCESS)
    vb::Raise(vb::errES, "Error al escribir el PDF " + ruta + ": " + cairo_status_to_string(estado), "ListadoPdf");
  fichero.Confirmar();
  return pintor.Paginas();
}

}  // namespace listados
