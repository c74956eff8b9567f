// Composición de un correo MIME: cabeceras, cuerpo HTML con su alternativa en texto plano y
// adjuntos. Lo usa el envío por SMTP; el texto resultante va con CR LF y líneas de 76 como mucho.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "vb/Fecha.h"

namespace correo {

struct Adjunto {
  std::string nombre;     // nombre de fichero que verá el destinatario (sin carpeta)
  std::string tipo;       // tipo MIME ("application/pdf")
  std::string contenido;  // bytes del fichero
};

struct Mensaje {
  std::string de;                     // dirección del remitente
  std::string para;                   // una o varias direcciones separadas por "," o ";"
  std::string asunto;
  std::string html;
  std::optional<std::string> texto;   // alternativa en texto plano; sin ella, sólo el HTML
  std::vector<Adjunto> adjuntos;      // en el orden en que se añadieron
};

// Direcciones de envío del campo Para (la parte entre "<" y ">" si la hay), sin vacías.
std::vector<std::string> Direcciones(const std::string& lista);

// Tipo MIME según la extensión del nombre: PDF o binario genérico.
std::string TipoPorNombre(const std::string& nombre);

// Texto MIME del mensaje. Sin adjuntos: multipart/alternative (texto y HTML) o sólo text/html;
// con adjuntos: multipart/mixed con la parte anterior primero y los adjuntos en su orden.
// Un remitente, destinatario o asunto con saltos de línea o controles lanza vb::VbError 5.
std::string ComponerMime(const Mensaje& mensaje, vb::Fecha fecha);

// Codificaciones de transporte (públicas para las pruebas).
std::string CodificarQuotedPrintable(const std::string& bytes);
std::string CodificarBase64Lineas(const std::string& bytes);
// Palabra codificada RFC 2047 ("=?UTF-8?B?...?=") cuando el texto no es ASCII imprimible.
std::string CodificarCabecera(const std::string& texto);

}  // namespace correo
