// Composición MIME: codificaciones reversibles con líneas cortas, direcciones, cabeceras que no
// admiten inyección y la forma del mensaje sin alternativa de texto.
#include <gtest/gtest.h>

#include "mail/MensajeCorreo.h"
#include "support/LectorMime.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace {

// Each CRLF-separated line must fit the limit and hold only bytes 32 to 126. A bare CR or LF left
// inside a line therefore fails too.
void LineasCortasYAscii(const std::string& codificado, size_t maximo) {
  for (const auto& linea : vb::Split(codificado, "\r\n")) {
    EXPECT_LE(linea.size(), maximo) << linea;
    for (unsigned char c : linea) EXPECT_TRUE(c >= 32 && c < 127) << linea;
  }
}

TEST(MensajeCorreo, QuotedPrintableReversible) {
  // The cases cover empty input, trailing blanks and tab, '=' signs, and a long multibyte line
  // that must be wrapped. They also cover bare LF and CR, a leading dot, and NUL and 0xFF bytes.
  const std::string casos[] = {
      "",
      "línea\r\nsegunda",
      "blancos al final  \r\ny tabulador\t",
      "a=b==c",
      std::string(200, 'x') + " " + vb::Replace(std::string(80, 'n'), "n", "ñ"),
      "salto suelto\ny retorno\r solo",
      ".\r\n.punto al principio",
      std::string("\x00\x01\xFF", 3),
  };
  for (const auto& texto : casos) {
    const std::string qp = correo::CodificarQuotedPrintable(texto);
    LineasCortasYAscii(qp, 76);
    // The round trip through the test decoder requires every break the encoder adds to be a soft
    // one.
    EXPECT_EQ(prueba::DescodificarQuotedPrintable(qp), texto);
  }
}

TEST(MensajeCorreo, CabecerasYNombres) {
  EXPECT_EQ(correo::CodificarCabecera("Informe Envio Automatico"), "Informe Envio Automatico");
  const std::string largo = "Presentación automática del año " + vb::Replace(std::string(40, 'x'), "x", "ñá");
  // Long non-ASCII text must become encoded words in lines of at most 76 characters that decode
  // back to the exact input.
  const std::string codificado = correo::CodificarCabecera(largo);
  LineasCortasYAscii(codificado, 76);
  EXPECT_EQ(prueba::DescodificarCabeceraMime(codificado), largo);

  // Both ";" and "," split the list. A display name keeps only its bracketed address, and empty
  // items are dropped.
  EXPECT_EQ(correo::Direcciones("a@b.es; Nombre <c@d.es>, ,e@f.es"),
            (std::vector<std::string>{"a@b.es", "c@d.es", "e@f.es"}));
  EXPECT_EQ(correo::TipoPorNombre("Informe.PDF"), "application/pdf");
  // ".csv" has no mapping and falls back to the generic binary type, while ".PDF" is matched
  // despite its upper case.
  EXPECT_EQ(correo::TipoPorNombre("datos.csv"), "application/octet-stream");
}

TEST(MensajeCorreo, SaltosEnCabecerasRechazados) {
  correo::Mensaje base{"avisos@velmorix.es", "cliente@empresa.es", "Asunto", "<p>x</p>", "x", {}};
  // The unary + turns each captureless lambda into a function pointer, so the three share one type
  // in the list. Each puts a CR or LF into one header field, and composing must throw.
  for (auto cambiar : {+[](correo::Mensaje& m) { m.para = "cliente@empresa.es\r\nBcc: otro@fuera.es"; },
                       +[](correo::Mensaje& m) { m.asunto = "Asunto\nX-Otra: 1"; },
                       +[](correo::Mensaje& m) { m.de = "a@b.es\r"; }}) {
    correo::Mensaje m = base;
    cambiar(m);
    EXPECT_THROW(correo::ComponerMime(m, vb::Fecha::Desde(2026, 1, 15, 10, 30, 0)), vb::VbError);
  }
}

TEST(MensajeCorreo, SinTextoVaSoloElHtml) {
  // With std::nullopt as the text part, the message is a single text/html part instead of a
  // multipart alternative.
  correo::Mensaje m{"avisos@velmorix.es", "cliente@empresa.es", "Asunto", "<p>Hola</p>", std::nullopt, {}};
  prueba::ParteMime p = prueba::LeerMime(correo::ComponerMime(m, vb::Fecha::Desde(2026, 1, 15, 10, 30, 0)));
  EXPECT_EQ(p.tipo, "text/html");
  EXPECT_EQ(p.cuerpo, "<p>Hola</p>");
  EXPECT_EQ(p.Cabecera("MIME-Version"), "1.0");
  EXPECT_NE(p.Cabecera("Date").find("15 Jan 2026 10:30:00"), std::string::npos);
}

}  // namespace
