// Puerto de interfaz: guion de pruebas, ejecución desatendida y diálogos de campos.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "support/Entorno.h"
#include "ui/Formularios.h"
#include "ui/UiDesatendida.h"

using namespace ui;

// A scripted UI with nothing queued reports one nonfatal gtest failure mentioning an unexpected
// request. Expectations are typed as well as ordered: a queued box expectation that meets a value
// prompt fails with "se esperaba caja".
TEST(ScriptedUi, PeticionInesperadaFallaLaPrueba) {
  auto u = prueba::NuevaScriptedUi();
  EXPECT_NONFATAL_FAILURE(u->MsgBox(Caja::Desde("¿Seguro?", vbYesNo, "Velmorix SII")), "Petición inesperada");
  u->EsperarCaja(vbYes, "Seguro");
  EXPECT_NONFATAL_FAILURE(u->PromptValue("NIF", 55, 15, "", "", 0), "se esperaba caja");
}

TEST(ScriptedUi, RespondeEnOrdenYAnota) {
  auto u = prueba::NuevaScriptedUi();
  EstablecerUi(u);
  // Expectations are consumed in the order they are chained. The text argument is a fragment of
  // the request ("borrar" within "¿Desea borrar?"). The form callback fills field 0 and returns
  // true to accept.
  u->EsperarCaja(vbNo, "borrar").EsperarValor("B12345674", "NIF").EsperarFormulario([](Formulario& f) {
    f.campos[0].valor = "1234";
    return true;
  });
  EXPECT_EQ(MsgBox("¿Desea borrar?", vbYesNo + vbQuestion), vbNo);
  EXPECT_EQ(Ui().PromptValue("NIF Representante:", 55, 15, "", "", 0), "B12345674");
  FormularioOpciones f;
  f.SetTitle("Velmorix Control De Acceso");
  f.AddField("Contraseña ", 21, 4, "");
  EXPECT_TRUE(f.Show());
  // FieldText counts from 1, so number 1 reads what the callback wrote into campos[0].
  EXPECT_EQ(f.FieldText(1), "1234");
  // The recorded box has the icon split out of vbYesNo + vbQuestion, and the default title because
  // none was passed.
  EXPECT_EQ(u->cajas[0].icono, vbQuestion);
  EXPECT_EQ(u->cajas[0].titulo, "Velmorix SII");
  // False means every queued expectation was consumed.
  EXPECT_FALSE(u->Pendientes());
  EstablecerUi(nullptr);
}

// Each box gets its default button: Button2 on YesNo gives No, and Button3 on YesNoCancel gives
// Cancel. Forms are declined and folder picks give "". Each of the five requests leaves one
// annotation of the form "title: text".
TEST(UiDesatendida, NuncaBloqueaYRespondeLoDeOmision) {
  UiDesatendida u;
  EXPECT_EQ(u.MsgBox(Caja::Desde("¿Continuar?", vbYesNo + vbDefaultButton2, "T")), vbNo);
  EXPECT_EQ(u.MsgBox(Caja::Desde("Aviso", vbOKOnly, "T")), vbOK);
  EXPECT_EQ(u.MsgBox(Caja::Desde("¿Guardar?", vbYesNoCancel + vbDefaultButton3, "T")), vbCancel);
  Formulario f;
  f.titulo = "Seleccione Nuevo estado";
  EXPECT_FALSE(u.MostrarFormulario(f));
  EXPECT_EQ(u.PickFolder("Ruta SII"), "");
  ASSERT_EQ(u.Anotaciones().size(), 5u);
  EXPECT_EQ(u.Anotaciones()[0], "T: ¿Continuar?");
}

TEST(Formularios, OpcionElegida) {
  FormularioOpciones f;
  f.AddField("CORRECTO", 31, 0, "0");
  f.AddField("Nota", 10, 20, "x");
  f.AddField("INCORRECTO", 31, 0, "1");
  // The third field, the only option holding "1", is reported as 2.
  EXPECT_EQ(f.SelectedOption(), 2);
  // A field number past the end yields empty text rather than failing.
  EXPECT_EQ(f.FieldText(9), "");
}
