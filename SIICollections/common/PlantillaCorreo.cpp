// Maqueta HTML de los correos: tablas de anchura fija (650/630 px) para que los clientes de correo
// la muestren igual; los textos y direcciones son los del fabricante del paquete.
#include "common/PlantillaCorreo.h"

#include "vb/Reloj.h"
#include "vb/StringBuilder.h"

namespace {

// Base address for the logo and rule images and for several footer links.
const char* const kWeb = "https://www.velmorix.es";
// Appended into style attributes; the text after it starts with a space so the declarations stay
// separate.
const char* const kFuente = "font-family: Helvetica, Arial, sans-serif;";
// Opening of each centred 630-pixel block; the caller appends the rows and the closing tag.
const char* const kTabla630 = "<table width='630' align='center' cellpadding='0' cellspacing='0' border='0'>";

}  // namespace

// Leaves open the full-width table, the 650 wrapper, the content table's cell and a paragraph.
// PieCorreoHTML closes them, so the body must be placed between the two and both must be used
// together.
std::string CabeceraCorreoHTML(const std::string& textoPrevio) {
  vb::StringBuilder h;
  // 1. Documento y metadatos.
  h.Append("<!DOCTYPE html>");
  h.Append("<html lang='es'>");
  h.Append("<head>");
  // Declares UTF-8, while the footer writes accented letters as entities such as &oacute;.
  h.Append("<meta http-equiv='Content-Type' content='text/html; charset=UTF-8'>");
  h.Append("<meta name='viewport' content='width=device-width, initial-scale=1.0, maximum-scale=1.0'>");
  h.Append("<title>Velmorix SII</title>");
  h.Append("<meta name='author' content='Velmorix Software'>");
  // 2. Estilos.
  h.Append("<style type='text/css'>");
  h.Append("span.preheader{display: none}");
  h.Append("body{background-color: #FFFFFF; margin: 0; padding: 0}");
  h.Append("a{color: #192fb6; text-decoration: none}");
  h.Append("a:hover{color: #AF7AC5; text-decoration: underline}");
  h.Append("img{border: 0; display: block}");
  h.Append("img.noBlock, .noBlock img{display: inline-block}");
  h.Append(".emailWrapper{width: 100%}");
  h.Append("</style>");
  // 3. Cuerpo y texto previo (oculto por el estilo).
  h.Append("</head>");
  h.Append("<body style='margin-top: 0; margin-bottom: 0; margin-left: 0; margin-right: 0'>");
  // textoPrevio is appended as given; the span.preheader rule hides it from the visible body.
  h.Append("<span class='preheader'>").Append(textoPrevio).Append("</span>");
  // 4. Tablas de la maqueta hasta la celda del contenido.
  h.Append("<table width='100%' cellpadding='0' cellspacing='0' border='0' bgcolor='#EAEDED'><tr><td align='center'>");
  h.Append("<table class='emailWrapper' width='650' align='center' cellpadding='0' cellspacing='0' border='0' "
           "bgcolor='#F9F9F9'><tr><td align='center'>");
  // Blocks of one empty fixed-height cell act as vertical spacers between the logo and the
  // content.
  h.Append(kTabla630).Append("<tr><td height='10'></td></tr></table>");
  h.Append(kTabla630).Append("<tr><td height='93' align='left' valign='middle'><img class='noBlock' src='")
      .Append(kWeb).Append("/correo/logo-velmorix.png' alt='Velmorix' width='220' height='73'></td></tr></table>");
  h.Append(kTabla630).Append("<tr><td height='30'></td></tr></table>");
  h.Append(kTabla630).Append("<tr><td align='left' valign='top' style='").Append(kFuente)
      .Append(" font-size: 14px; color: #808080; line-height: 24px; font-weight: 200; text-align: left;'>");
  h.Append("<p>");
  return h.Text();
}

std::string PieCorreoHTML() {
  vb::StringBuilder p;
  // 1. Cierre del contenido.
  p.Append("</p>").Append("</td>").Append("</tr>").Append("</table>");
  // 2. Regla horizontal.
  p.Append(kTabla630).Append("<tr><td height='50' align='center' valign='middle'><img src='").Append(kWeb)
      .Append("/correo/linea.png' alt='' width='630' height='30'></td></tr></table>");
  // 3. Firma.
  p.Append(kTabla630);
  p.Append("<tr><td align='left' style='").Append(kFuente)
      .Append(" font-size: 20px; color: #3083A7;'>El equipo de Velmorix SII</td></tr>");
  p.Append("<tr><td align='left' style='").Append(kFuente)
      .Append(" font-size: 12px; color: #808080;'>Velmorix Software S.L.</td></tr>");
  p.Append("<tr><td height='15'></td></tr>");
  p.Append("</table>");
  p.Append(kTabla630).Append("<tr><td height='10'></td></tr></table>");
  // 4. Barra de enlaces.
  p.Append("<table width='630' align='center' cellpadding='0' cellspacing='0' border='0' bgcolor='#eecb03'>");
  p.Append("<tr><td align='center' style='").Append(kFuente).Append(" font-size: 12px; padding: 8px;'>");
  // Links are separated by " | ", and the last one has no separator after it.
  p.Append("<a href='").Append(kWeb).Append("/privacidad'>Pol&iacute;tica de privacidad</a> | ");
  p.Append("<a href='").Append(kWeb).Append("'>velmorix.es</a> | ");
  p.Append("<a href='https://www.velmorixsii.es'>velmorixsii.es</a> | ");
  p.Append("<a href='https://clientes.velmorix.es'>&Aacute;rea de clientes</a> | ");
  p.Append("<a href='https://herramientas.velmorix.es'>Herramientas</a> | ");
  p.Append("<a href='").Append(kWeb).Append("/oficina'>C&oacute;mo llegar</a> | ");
  p.Append("<a href='").Append(kWeb).Append("/social/linkedin'>LinkedIn</a> | ");
  p.Append("<a href='").Append(kWeb).Append("/social/x'>X</a> | ");
  p.Append("<a href='").Append(kWeb).Append("/social/youtube'>YouTube</a>");
  p.Append("</td></tr></table>");
  // 5. Aviso de confidencialidad y derechos.
  p.Append("<table width='630' align='center' cellpadding='0' cellspacing='0' border='0' bgcolor='#F9F9F9'>");
  p.Append("<tr><td align='justify' style='").Append(kFuente)
      .Append(" font-size: 10px; color: #868A8D; text-align: justify; padding: 10px;'>");
  p.Append("AVISO DE CONFIDENCIALIDAD: este mensaje y sus adjuntos son confidenciales y se dirigen "
           "exclusivamente a su destinatario. Si lo ha recibido por error, b&oacute;rrelo y comun&iacute;quelo "
           "al remitente. Comprobar que el mensaje y sus adjuntos no contienen virus es responsabilidad "
           "de quien los recibe.");
  p.Append("<br><br>");
  p.Append("CONFIDENTIALITY NOTICE: this message and its attachments are confidential and intended solely "
           "for their addressee. If you have received it in error, please delete it and notify the sender. "
           "Checking the message and its attachments for viruses is the recipient's responsibility.");
  p.Append("<br><br>");
  // The year is taken from the clock each time the footer is built.
  p.Append("&copy; ").Append(std::to_string(vb::Now().Anio())).Append(" Velmorix Software S.L. Todos los derechos reservados.");
  p.Append("</td></tr></table>");
  // 6. Cierre de las tablas de la maqueta y del documento.
  p.Append("</td></tr></table>");
  p.Append("</td></tr></table>");
  p.Append("</body>").Append("</html>");
  return p.Text();
}
