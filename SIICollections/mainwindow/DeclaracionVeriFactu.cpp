// Declaración responsable VeriFactu (ver DeclaracionVeriFactu.h).
#include "mainwindow/DeclaracionVeriFactu.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "files/FicheroAtomico.h"
#include "common/Documentos.h"
#include "common/Programa.h"
#include "ui/UiPort.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/VbError.h"

namespace ventana {

namespace fs = std::filesystem;

// Built from the build-time version macros, e.g. 6, 2 and 1 give "6.2.1".
std::string VersionPrograma() {
  return std::to_string(VXSII_VERSION_MAJOR) + "." + std::to_string(VXSII_VERSION_MINOR) + "." +
         std::to_string(VXSII_VERSION_PATCH);
}

// Entries 11 and 2 are built here, so the printed date is the day the object was made, not the day
// Imprimir_Click runs. Entries 7 to 10 are never set and have no area in the PDF.
DeclaracionVeriFactu::DeclaracionVeriFactu() {
  LaDeclaracion[0] =
      "Dravon Kelmara S.L., con domicilio fiscal en Calle del Prado 14, 28014 Madrid, y NIF B00000000, en su "
      "condición de entidad productora y responsable del desarrollo y mantenimiento del sistema informático "
      "denominado Velmorix SII,";
  LaDeclaracion[1] = "MANIFIESTA Y DECLARA BAJO SU RESPONSABILIDAD: ";
  LaDeclaracion[3] =
      "a. AEAT: Real Decreto 254/2025, publicado en el BOE número 80 del 02 de abril de 2025; que modifica el Real "
      "Decreto 1007/2023 de 5 diciembre de 2023.";
  LaDeclaracion[4] = "b. ATC: Orden de 10 de julio de 2025, publicado en el BOC 2025/145 de 23 de julio de 2025. ";
  LaDeclaracion[5] = "2. Se cumplen las normas técnicas de seguridad informática exigidas por la normativa vigente. ";
  LaDeclaracion[6] =
      "3. Que el responsable se compromete a mantener dichas condiciones de cumplimiento en versiones futuras. ";
  LaDeclaracion[12] = "Fdo.: Dirección Técnica de Dravon Kelmara S.L.";
  // Form_Load
  LaDeclaracion[11] = "En Madrid, a " + vb::FormatoFecha(vb::Date(), "dd/mm/yyyy") + ". ";
  LaDeclaracion[2] = "1. Que el sistema informático Velmorix SII versión " + VersionPrograma() +
                     " CUMPLE con los requisitos establecidos en la Ley vigente aplicable a: ";
}

std::string DeclaracionVeriFactu::RutaSalida() { return ElPrograma().CarpetaDatos + kFicheroDeclaracion; }

// std::filesystem::status follows symbolic links. Any error, and anything that is neither a
// regular file nor a directory, returns 0.
int16_t DeclaracionVeriFactu::FileOrFolder(const std::string& ruta) {
  std::error_code ec;
  const fs::file_status s = fs::status(ruta, ec);
  if (ec) return 0;
  if (fs::is_regular_file(s)) return 1;
  if (fs::is_directory(s)) return 2;
  return 0;
}

namespace {

// One deleter type with an overload per handle, so each unique_ptr releases its object with the
// matching cairo, GObject or Pango call, also when vb::Raise throws midway.
struct Borrar {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
  void operator()(cairo_t* c) const { cairo_destroy(c); }
  void operator()(PangoLayout* l) const { g_object_unref(l); }
  void operator()(PangoFontDescription* f) const { pango_font_description_free(f); }
};

// Firma dibujada (trazo a mano alzada); el original la leía de una imagen fija en la instalación.
void DibujarFirma(cairo_t* cr, double x, double y) {
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0.08, 0.16, 0.45);
  cairo_set_line_width(cr, 1.6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, x, y + 22);
  cairo_curve_to(cr, x + 12, y - 8, x + 22, y + 40, x + 36, y + 10);
  cairo_curve_to(cr, x + 46, y - 10, x + 52, y + 30, x + 66, y + 14);
  cairo_curve_to(cr, x + 80, y, x + 88, y + 28, x + 104, y + 12);
  cairo_curve_to(cr, x + 118, y - 2, x + 128, y + 26, x + 150, y + 16);
  cairo_move_to(cr, x + 10, y + 34);
  cairo_curve_to(cr, x + 60, y + 26, x + 110, y + 30, x + 160, y + 24);
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace

void EscribirDeclaracionPdf(const std::map<int, std::string>& textos, double /*altoVentana*/, const std::string& ruta) {
  // Posiciones del original en puntos sobre A4 (izquierda, arriba, ancho) y estilo: 8 negrita.
  struct Area {
    int rotulo;
    double izquierda, arriba, ancho;
    int estilo;
  };
  // Areas are listed by rising top, which the push-down below relies on. estilo 8 selects the bold
  // font; any other value selects the regular one.
  static const Area kAreas[] = {{0, 45, 100, 520, 7}, {1, 45, 150, 520, 8}, {2, 45, 170, 520, 7},
                                {3, 60, 210, 505, 7}, {4, 60, 240, 505, 7}, {5, 45, 270, 505, 7},
                                {6, 45, 300, 520, 7}, {11, 45, 470, 520, 8}, {12, 45, 500, 520, 8}};
  // A4 page size in points.
  const double ancho = 595.276, alto = 841.89;
  // La librería escribe el fichero por su nombre: se crea antes sólo del usuario.
  if (!rutas::FicheroPrivado(ruta)) vb::Raise(vb::errAccesoRuta, "No se puede crear " + ruta);
  std::unique_ptr<cairo_surface_t, Borrar> sup(cairo_pdf_surface_create(ruta.c_str(), ancho, alto));
  // cairo reports a failed creation through the surface status, not through a null pointer.
  if (cairo_surface_status(sup.get()) != CAIRO_STATUS_SUCCESS) vb::Raise(vb::errAccesoRuta, "No se puede crear " + ruta);
  cairo_pdf_surface_set_metadata(sup.get(), CAIRO_PDF_METADATA_CREATOR, "Velmorix CRM");
  cairo_pdf_surface_set_metadata(sup.get(), CAIRO_PDF_METADATA_AUTHOR, "Dravon Kelmara S.L.");
  cairo_pdf_surface_set_metadata(sup.get(), CAIRO_PDF_METADATA_TITLE, "Declaración responsable Dravon Kelmara");
  std::unique_ptr<cairo_t, Borrar> cr(cairo_create(sup.get()));
  // Paints the page white before any text.
  cairo_set_source_rgb(cr.get(), 1, 1, 1);
  cairo_paint(cr.get());
  // Un texto largo que llegue al área siguiente la empuja hacia abajo en vez de pisarla.
  double finAnterior = 0;
  for (const Area& a : kAreas) {
    auto it = textos.find(a.rotulo);
    // A missing entry is skipped without moving finAnterior, so it pushes nothing down.
    if (it == textos.end()) continue;
    std::unique_ptr<PangoLayout, Borrar> l(pango_cairo_create_layout(cr.get()));
    std::unique_ptr<PangoFontDescription, Borrar> f(
        pango_font_description_from_string(a.estilo == 8 ? "Sans Bold 9.5" : "Sans 9.5"));
    pango_layout_set_font_description(l.get(), f.get());
    // Pango widths are in Pango units: 520 points become 520 * PANGO_SCALE.
    pango_layout_set_width(l.get(), static_cast<int>(a.ancho * PANGO_SCALE));
    pango_layout_set_wrap(l.get(), PANGO_WRAP_WORD);
    pango_layout_set_text(l.get(), it->second.c_str(), -1);
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    // An area starts at its own top or 4 points under the previous text, whichever is lower: if
    // area 2 ends at 215, area 3 starts at 219 instead of 210.
    const double arriba = std::max(a.arriba, finAnterior + 4);
    cairo_move_to(cr.get(), a.izquierda, arriba);
    pango_cairo_show_layout(cr.get(), l.get());
    int anchoPango = 0, altoPango = 0;
    pango_layout_get_size(l.get(), &anchoPango, &altoPango);
    finAnterior = arriba + static_cast<double>(altoPango) / PANGO_SCALE;
    // La firma va entre el lugar y fecha y el nombre de quien firma.
    if (a.rotulo == 11) {
      DibujarFirma(cr.get(), 50, finAnterior + 6);
      // Reserves room for the signature, so entry 12 starts at least 56 points (52 + 4) below the
      // end of the date text.
      finAnterior += 52;
    }
  }
  cairo_show_page(cr.get());
  // The context is destroyed before the surface is finished, and the status is checked again after
  // finishing because write errors show up there.
  cr.reset();
  cairo_surface_finish(sup.get());
  if (cairo_surface_status(sup.get()) != CAIRO_STATUS_SUCCESS) vb::Raise(vb::errES, "No se puede escribir " + ruta);
}

std::string DeclaracionVeriFactu::Imprimir_Click() {
  const std::string ruta = RutaSalida();
  try {
    // Una carpeta con ese nombre no se borra: la escritura fallará y se avisa.
    if (FileOrFolder(ruta) == 1) fs::remove(ruta);
    if (FileOrFolder(ruta) == 2) vb::Raise(vb::errAccesoRuta, "Ya existe una carpeta con el nombre " + ruta);
    EscribirDeclaracionPdf(LaDeclaracion, altoVentana, ruta);
  } catch (const vb::VbError& e) {
    ui::MsgBox(std::to_string(e.Numero()) + "\r\n\r\n" + e.Descripcion(), ui::vbCritical, "Velmorix SII");
    return {};
  } catch (const std::exception& e) {
    // Exceptions other than vb::VbError are shown with the fixed number 75 and their message.
    ui::MsgBox("75\r\n\r\n" + std::string(e.what()), ui::vbCritical, "Velmorix SII");
    return {};
  }
  // Only reached when the PDF was written; on any error nothing is opened and "" is returned.
  AbrirDocumento(ruta, "");
  return ruta;
}

}  // namespace ventana
