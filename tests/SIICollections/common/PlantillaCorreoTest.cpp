// Maqueta HTML de los correos: las marcas de su estructura, en orden (tablas de 650 y 630 píxeles,
// colores de fondo y de texto, el párrafo abierto al final de la cabecera y los cierres al
// principio del pie), para que un cambio de la maqueta no pase sin que se vea.
#include "common/PlantillaCorreo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Entorno.h"

namespace {

// Cada marca aparece después de la anterior; devuelve la primera que falta en ese orden ("" si
// están todas).
std::string PrimeraFueraDeOrden(const std::string& html, const std::vector<std::string>& marcas) {
  size_t desde = 0;
  for (const auto& m : marcas) {
    size_t p = html.find(m, desde);
    if (p == std::string::npos) return m;
    desde = p + m.size();
  }
  return {};
}

class PlantillaCorreo : public prueba::PruebaConEntorno {};

TEST_F(PlantillaCorreo, LaCabeceraLlevaSuEstructuraEnOrdenYTerminaConUnParrafoAbierto) {
  const std::string h = CabeceraCorreoHTML("Texto <previo>");
  EXPECT_EQ(PrimeraFueraDeOrden(h, {"<!DOCTYPE html>", "<html lang='es'>", "<head>", "text/html; charset=UTF-8",
                                    "width=device-width", "maximum-scale=1.0", "<title>", "<style",
                                    "span.preheader{display: none}", "#FFFFFF", "#192fb6", "#AF7AC5", "noBlock",
                                    ".emailWrapper{width: 100%}", "</style>", "</head>",
                                    "margin-top: 0; margin-bottom: 0; margin-left: 0; margin-right: 0",
                                    "<span class='preheader'>Texto <previo></span>",
                                    // fondo exterior, envoltorio de 650 y tablas de 630 con sus filas
                                    "width='100%'", "bgcolor='#EAEDED'", "class='emailWrapper' width='650'",
                                    "bgcolor='#F9F9F9'", "width='630'", "height='10'", "width='630'",
                                    "height='93'", "class='noBlock'", "width='630'", "height='30'", "width='630'",
                                    "Helvetica, Arial, sans-serif", "font-size: 14px", "color: #808080",
                                    "line-height: 24px", "font-weight: 200"}),
            "");
  // El mensaje va justo detrás: la cabecera acaba en el párrafo abierto dentro de la celda.
  EXPECT_TRUE(h.ends_with("text-align: left;'><p>")) << h.substr(h.size() - 60);
  EXPECT_EQ(h.find('\n'), std::string::npos);
  EXPECT_EQ(h.find("</body>"), std::string::npos);
}

TEST_F(PlantillaCorreo, ElPieCierraElContenidoYLuegoTodoLoAbierto) {
  reloj->Poner(vb::Fecha::Desde(2031, 3, 4, 9, 0, 0));
  const std::string p = PieCorreoHTML();
  // Empieza cerrando lo que abrió la cabecera.
  EXPECT_TRUE(p.starts_with("</p></td></tr></table>")) << p.substr(0, 40);
  EXPECT_EQ(PrimeraFueraDeOrden(p, {"width='630'", "height='50'", "width='630' height='30'", "width='630'",
                                    "font-size: 20px; color: #3083A7", "font-size: 12px; color: #808080",
                                    "height='15'", "width='630'", "height='10'", "width='630'",
                                    "bgcolor='#eecb03'", " | ", "bgcolor='#F9F9F9'", "font-size: 10px",
                                    "color: #868A8D", "text-align: justify", "AVISO DE CONFIDENCIALIDAD",
                                    "CONFIDENTIALITY NOTICE", "2031"}),
            "");
  EXPECT_TRUE(p.ends_with("</td></tr></table></td></tr></table></body></html>")) << p.substr(p.size() - 60);
  // Cabecera y pie juntos cierran todas las tablas que abren.
  const std::string todo = CabeceraCorreoHTML("") + "Mensaje" + PieCorreoHTML();
  auto cuenta = [&](const std::string& t) {
    size_t n = 0;
    for (size_t i = todo.find(t); i != std::string::npos; i = todo.find(t, i + 1)) ++n;
    return n;
  };
  EXPECT_EQ(cuenta("<table"), cuenta("</table>"));
  EXPECT_EQ(cuenta("<tr>"), cuenta("</tr>"));
}

}  // namespace
