// Apertura de documentos, direcciones y programas a través del puerto de interfaz.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/Documentos.h"
#include "common/Programa.h"
#include "SIICollections/common/PruebaPrograma.h"
#include "ui/UiDesatendida.h"
#include "vb/VbError.h"

namespace fs = std::filesystem;

namespace {

class DocumentosTest : public prueba::PruebaConPrograma {};

TEST_F(DocumentosTest, DocumentoDireccionYPrograma) {
  const std::string pdf = Home().Unir("Informes/listado.pdf");
  const std::string programa = Home().Unir("programas/Quorvane");
  prueba::EscribirFichero(pdf, "%PDF");
  prueba::EscribirFichero(programa, "#!/bin/sh\n");
  fs::permissions(programa, fs::perms::owner_all);

  EXPECT_GT(AbrirDocumento(pdf), 32);
  EXPECT_GT(AbrirDocumento("https://www.example.org/ayuda?a=1&b=2"), 32);
  EXPECT_GT(AbrirDocumento(programa, "B12345678"), 32);
  EXPECT_GT(AbrirDocumentoSinAviso(Home().Unir("programas/quorvane"), "actualizarsii,,Download \"dos palabras\""), 32);
  EXPECT_EQ(AbrirDocumento(Home().Unir("falta.pdf")), kAperturaSinFichero);

  EXPECT_EQ(ui->abiertos, (std::vector<std::string>{pdf, "https://www.example.org/ayuda?a=1&b=2"}));
  ASSERT_EQ(ui->programas.size(), 2u);
  EXPECT_EQ(ui->programas[0], (std::vector<std::string>{programa, "B12345678"}));
  EXPECT_EQ(ui->programas[1], (std::vector<std::string>{programa, "actualizarsii,,Download", "dos palabras"}));
}

// Sin navegador la página no se abre: se dice, con su dirección para abrirla a mano (antes no
// pasaba nada). En desatendido la caja va al registro y no bloquea.
TEST_F(DocumentosTest, PaginaQueElEscritorioNoAbreDiceSuDireccion) {
  ui->aperturaCorrecta = false;
  ui->EsperarCaja(ui::vbOK, "https://www.example.org/ayuda?a=1&b=2");
  EXPECT_EQ(AbrirDocumento("https://www.example.org/ayuda?a=1&b=2"), kAperturaFallida);
  ASSERT_EQ(ui->cajas.size(), 1u);
  EXPECT_EQ(ui->cajas[0].texto, TextoPaginaNoAbierta("https://www.example.org/ayuda?a=1&b=2"));
  EXPECT_NE(ui->cajas[0].texto.find("No se ha podido abrir la página"), std::string::npos);
  EXPECT_EQ(ui->cajas[0].icono, ui::vbExclamation);
  // Sin aviso (los programas del paquete) sigue callada.
  EXPECT_EQ(AbrirDocumentoSinAviso("https://www.example.org"), kAperturaFallida);
  EXPECT_EQ(ui->cajas.size(), 1u);
  ui::EstablecerUi(std::make_shared<ui::UiDesatendida>());  // nunca bloquea ni abre nada
  EXPECT_EQ(AbrirDocumento("https://www.example.org"), kAperturaFallida);
  ui::EstablecerUi(ui);
}

// Un puerto que falla: la operación avisa con número, descripción y origen (sólo con pantalla).
class UiQueFalla : public ui::ScriptedUi {
public:
  bool AbrirDocumento(const std::string&) override { vb::Raise(70, "", "Escritorio"); }
};

TEST_F(DocumentosTest, FalloDeLaOperacionAvisaConLaCajaDeError) {
  auto falla = std::make_shared<UiQueFalla>();
  falla->alInesperado = [](const std::string& t) { ADD_FAILURE() << t; };
  falla->EsperarCaja(ui::vbOK);
  ui::EstablecerUi(falla);
  EXPECT_EQ(AbrirDocumento("https://www.example.org"), 0);
  ASSERT_EQ(falla->cajas.size(), 1u);
  EXPECT_EQ(falla->cajas[0].texto, "70\r\n\r\nPermiso denegado\r\n\r\nEscritorio");
  EXPECT_EQ(falla->cajas[0].titulo, "Velmorix SII");
  EXPECT_EQ(falla->cajas[0].icono, ui::vbCritical);
  EXPECT_EQ(AbrirDocumentoSinAviso("https://www.example.org"), 0);
  ElPrograma().ModoAutomatico = true;
  EXPECT_EQ(AbrirDocumento("https://www.example.org"), 0);
  EXPECT_EQ(falla->cajas.size(), 1u);
  ui::EstablecerUi(ui);
}

}  // namespace
