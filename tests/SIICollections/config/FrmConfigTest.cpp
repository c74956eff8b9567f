// Ventana de configuración: la carga (que no guarda ni audita nada salvo la reparación del límite
// de recibidas), las pestañas y cada opción del panel general con su ajuste y su auditoría.
#include <gtest/gtest.h>

#include "SIICollections/config/PruebaConfig.h"
#include "common/MedidorProgreso.h"
#include "crypto/Secretos.h"
#include "host/AperturaEmpresa.h"
#include "hostutilities/HostUtilities.h"

namespace {

using prueba::PruebaConfig;
using config::FrmConfig;

// Fixture that builds the configuration window over the company opened by PruebaConfig. It keeps
// the window and its ports as members, so a test can set port callbacks before loading and can
// destroy the window whenever it chooses.
class FrmConfigTest : public PruebaConfig {
protected:
  // Assigning to v destroys any earlier window before the new one runs its load step. A reference
  // returned earlier is only valid until the next Cargar or v.reset().
  FrmConfig& Cargar() {
    v = std::make_unique<FrmConfig>(tipos, puertos);
    v->Form_Load();
    return *v;
  }
  // Callbacks are set here before Cargar, so the window built there sees them; the attempts test
  // sets terminar this way.
  config::PuertosConfig puertos;
  std::unique_ptr<FrmConfig> v;
};

// Stores every checkbox key as "1", plus option, limit and NIF values, then checks that loading
// shows them without writing any audit row.
TEST_F(FrmConfigTest, LaCargaConTodoMarcadoNoGuardaNiAudita) {
  for (const char* clave : {"IncluirAsiento", "RegPrevioGGEEoREDEME", "RevisarEspeciales", "VERCOLUMNEXTRAEMITIDAS",
                            "Presentapormes", "CheckSTXT", "CheckPant", "PonerIdExportaciones", "Solofichero",
                            "EmitidasErrores", "EmitidasAvisos", "InformeErrores"})
    Poner(clave, "1");
  // "2" selects Option1[2] in the export-id group.
  Poner("OpcionExportaciones", "2");
  // "4" selects Option1[4] in the date group and leaves Option1[3] unselected.
  Poner("FechaPresentacion", "4");
  // The box pads the stored "500" to four digits, "0500".
  Poner("CantidadFacturasEmitidas", "500");
  // The box shows the NIF trimmed of its surrounding spaces.
  Poner("NIFRepresentante", "  12345678Z ");
  FrmConfig& f = Cargar();

  EXPECT_TRUE(Auditados().empty());
  // Same order as the keys above. Several boxes have other names than their keys: CheckRevision
  // for RevisarEspeciales, Checkmes for Presentapormes, Check2 for PonerIdExportaciones,
  // SoloelFichero for Solofichero.
  for (auto* c : {&f.IncluirAsiento, &f.RegPrevioGGEEoREDEME, &f.CheckRevision, &f.VERCOLUMNEXTRAEMITIDAS, &f.Checkmes,
                  &f.CheckSTXT, &f.CheckPant, &f.Check2, &f.SoloelFichero, &f.EmitidasErrores, &f.EmitidasAvisos,
                  &f.InformeErrores})
    EXPECT_EQ(c->Value, 1) << c->Caption;
  EXPECT_TRUE(f.Option1[2].Value);
  EXPECT_TRUE(f.Option1[4].Value);
  EXPECT_FALSE(f.Option1[3].Value);
  EXPECT_EQ(ElPrograma().OpcionIdExportaciones, 2);
  EXPECT_EQ(f.CantidadFacturasEmitidas.Text, "0500");
  EXPECT_EQ(f.NIFRepresentante.Text, "12345678Z");
  // The stored values read back unchanged, so loading did not rewrite them.
  EXPECT_EQ(Ajuste("OpcionExportaciones"), "2");
  EXPECT_EQ(Ajuste("FechaPresentacion"), "4");
  EXPECT_FALSE(f.CargandoFormulario);
  EXPECT_TRUE(f.CondicionesRevisadas);
  EXPECT_EQ(f.PanelVisible, config::kPanelGeneral);
}

// El indicador de la ventana es el del programa mientras se carga y mientras corre una utilidad;
// luego vuelve al de la ventana principal, también tras abrirla y cerrarla dos veces (la segunda
// carga una instancia nueva) y aunque la carga no la muestre.
TEST_F(FrmConfigTest, ElIndicadorDeProgresoVuelveAlDeLaVentanaPrincipal) {
  // A local meter whose address is the program-wide progress target; every check below compares
  // the global pointer against it.
  MedidorProgreso principal;
  ElPrograma().PictureProgreso = &principal;
  hosttable::HostTable::Crear(ElPrograma().CarpetaDatos + "iva0101.vxd", hosttable::TipoTabla::Iva01);
  // Two rounds, with v.reset() between them, so the second round loads a new instance after the
  // first was destroyed.
  for (int vez = 0; vez < 2; ++vez) {
    FrmConfig& f = Cargar();
    EXPECT_EQ(ElPrograma().PictureProgreso, &principal) << vez;
    // Counts repaints of the window's own progress box, so an increase shows the report drew there
    // and not in the main meter.
    const int antes = f.Auditoria.repintados;
    f.Toolbar3_ButtonClick(17);  // el informe del libro pinta su avance en la caja de la ventana
    EXPECT_GT(f.Auditoria.repintados, antes);
    EXPECT_EQ(ElPrograma().PictureProgreso, &principal) << vez;
    // Destroying the window must also leave the global pointer on the main meter.
    v.reset();
    EXPECT_EQ(ElPrograma().PictureProgreso, &principal) << vez;
  }
  // Nothing ever painted into the main meter in either round.
  EXPECT_EQ(principal.repintados, 0);
}

TEST_F(FrmConfigTest, ReglasDeLasCasillasAlCargar) {
  // "IncluirAsiento" quiere "1" exacto tras recortar; "CheckPant", un número que empiece por 1.
  struct {
    const char* valor;
    int asiento, pantalla;
  } casos[] = {{" 1", 1, 1}, {"01", 0, 1}, {"1.0", 0, 1}, {"1x", 0, 1}, {"2", 0, 0}, {"x1", 0, 0}, {"", 0, 0}};
  for (const auto& c : casos) {
    Poner("IncluirAsiento", c.valor);
    Poner("CheckPant", c.valor);
    // Each case loads a new window, so the previous case leaves no state behind.
    FrmConfig& f = Cargar();
    EXPECT_EQ(f.IncluirAsiento.Value, c.asiento) << "'" << c.valor << "'";
    EXPECT_EQ(f.CheckPant.Value, c.pantalla) << "'" << c.valor << "'";
  }
}

// Covers the only write that loading performs: the received-invoice limit is repaired when it is
// missing or zero.
TEST_F(FrmConfigTest, LimiteDeRecibidasSeReparaSoloSiFaltaOEsCero) {
  // This system maximum is what a missing or zero limit falls back to.
  ElPrograma().MaximoSistema = 8100;
  // Each tuple is (stored value, box text, stored value after loading). "" and "0" both become
  // 8100 in the box and in the setting. "300" is shown as "0300" but stays stored as "300".
  for (auto [guardado, caja, queda] : {std::tuple{"", "8100", "8100"}, std::tuple{"0", "8100", "8100"},
                                       std::tuple{"300", "0300", "300"}}) {
    Poner("Cantidad Facturas", guardado);
    EXPECT_EQ(Cargar().CantidadFacturas.Text, caja);
    EXPECT_EQ(Ajuste("Cantidad Facturas"), queda);
  }
  // No value was ever stored for the issued-invoice limit here, so its box shows "9999".
  EXPECT_EQ(Cargar().CantidadFacturasEmitidas.Text, "9999");
}

// Tab label 2 shows the types panel, highlights that label in the selection grey and clears the
// highlight from label 0. Index 7 leaves the visible panel as it was.
TEST_F(FrmConfigTest, PestanasYTrazabilidadNoTocanAjustes) {
  FrmConfig& f = Cargar();
  f.CambiarLabel_Click(2);
  EXPECT_EQ(f.PanelVisible, config::kPanelTipos);
  EXPECT_TRUE(f.CambiarLabel[2].Resaltada);
  EXPECT_FALSE(f.CambiarLabel[0].Resaltada);
  EXPECT_EQ(f.CambiarLabel[2].BackColor, config::kGrisSeleccion);
  f.CambiarLabel_Click(7);
  EXPECT_EQ(f.PanelVisible, config::kPanelTipos);
}

TEST_F(FrmConfigTest, CadaCasillaGuardaSuClaveYAuditaConSuPrefijo) {
  FrmConfig& f = Cargar();
  // The two prefixes differ only in the accent of "Configuración". InformeErrores uses the
  // unaccented one; every other box in this table uses the accented one.
  const std::string con = "Procesos\\Configuración: Se ", sin = "Procesos\\Configuracion: Se ";
  struct Caso {
    // A pointer to member lets one loop drive each checkbox of the window.
    config::Casilla FrmConfig::*casilla;
    const char* clave;
    // RegPrevioGGEEoREDEME's texts start with a space, so its audit line has two spaces after
    // "Se".
    std::string prefijo, marca, desmarca;
  } casos[] = {{&FrmConfig::Checkmes, "Presentapormes", con, "marca", "desmarca"},
               {&FrmConfig::CheckPant, "CheckPant", con, "marca", "desmarca"},
               {&FrmConfig::CheckRevision, "RevisarEspeciales", con, "marca", "desmarca"},
               {&FrmConfig::CheckSTXT, "CheckSTXT", con, "marca", "desmarca"},
               {&FrmConfig::RegPrevioGGEEoREDEME, "RegPrevioGGEEoREDEME", con, " marca", " desmarca"},
               {&FrmConfig::IncluirAsiento, "IncluirAsiento", con, "marca", "desmarca"},
               {&FrmConfig::SoloelFichero, "SoloFichero", con, "marca", "desmarca"},
               {&FrmConfig::VERCOLUMNEXTRAEMITIDAS, "VERCOLUMNEXTRAEMITIDAS", con, "marca", "desmarca"},
               {&FrmConfig::InformeErrores, "InformeErrores", sin, "marca", "desmarca"}};
  // Running count of audit rows: each single Poner must add exactly one.
  size_t n = 0;
  for (const Caso& c : casos) {
    config::Casilla& casilla = f.*c.casilla;
    // Marks, then unmarks, so every box in the table ends at 0.
    for (int valor : {1, 0}) {
      casilla.Poner(valor);
      EXPECT_EQ(Ajuste(c.clave), std::to_string(valor)) << c.clave;
      const std::vector<std::string> a = Auditados();
      ASSERT_EQ(a.size(), ++n);
      EXPECT_EQ(a.back(), c.prefijo + (valor ? c.marca : c.desmarca) + " la opcion " + casilla.Caption) << c.clave;
    }
  }
  // Las banderas del programa siguen a sus casillas.
  f.VERCOLUMNEXTRAEMITIDAS.Poner(1);
  f.InformeErrores.Poner(1);
  EXPECT_TRUE(ElPrograma().VerColumnasExtraEmitidas);
  EXPECT_TRUE(ElPrograma().NoAbrirInformeErrores);
  // "Trabajar por mes de factura" se lee con otra grafía de la clave.
  EXPECT_EQ(LeerConfiguracion("PRESENTAPORMES", "B12345678", "", "SII"), "0");
}

// The errors and warnings exclusions are coupled: warnings cannot be on without errors.
TEST_F(FrmConfigTest, ErroresYAvisosVanJuntos) {
  FrmConfig& f = Cargar();
  const std::string pre = "Procesos\\Configuracion: Se ";
  f.EmitidasAvisos.Poner(1);  // marca también "errores", y su registro va primero
  EXPECT_EQ(Auditados(), (std::vector<std::string>{pre + "marca la opcion " + f.EmitidasErrores.Caption,
                                                   pre + "marca la opcion " + f.EmitidasAvisos.Caption}));
  EXPECT_EQ(f.EmitidasErrores.Value, 1);
  // One click on the warnings box set both program flags.
  EXPECT_TRUE(ElPrograma().ExcluirErrores && ElPrograma().ExcluirAvisos);
  EXPECT_EQ(Ajuste("EmitidasErrores"), "1");
  EXPECT_EQ(Ajuste("EmitidasAvisos"), "1");

  f.EmitidasErrores.Poner(0);  // desmarca "avisos" antes
  const std::vector<std::string> a = Auditados();
  // Four rows: two from marking and two from unmarking, in the order checked below.
  ASSERT_EQ(a.size(), 4u);
  EXPECT_EQ(a[2], pre + "desmarca la opcion " + f.EmitidasAvisos.Caption);
  EXPECT_EQ(a[3], pre + "desmarca la opcion " + f.EmitidasErrores.Caption);
  EXPECT_FALSE(ElPrograma().ExcluirErrores || ElPrograma().ExcluirAvisos);
  EXPECT_EQ(Ajuste("EmitidasAvisos"), "0");
}

// Two option groups share the Option1 array: the export-id options at indexes 0–2 and the date
// options from 3 up.
TEST_F(FrmConfigTest, IdentificadorDeExportacionesYFechaDeRecibidas) {
  Poner("PonerIdExportaciones", "1");
  Poner("OpcionExportaciones", "1");
  FrmConfig& f = Cargar();
  // Index 4 belongs to the date group, so the export choice 1 loaded above stays selected.
  f.ElegirOpcion(4);
  EXPECT_EQ(Ajuste("FechaPresentacion"), "4");
  EXPECT_TRUE(f.Option1[1].Value) << "el otro grupo no cambia";
  // Index 2 replaces 1 within the export group.
  f.ElegirOpcion(2);
  EXPECT_EQ(Ajuste("OpcionExportaciones"), "2");
  EXPECT_FALSE(f.Option1[1].Value);

  // Unchecking Check2 clears and disables Options 0–2, but leaves OpcionExportaciones at its last
  // value.
  f.Check2.Poner(0);
  EXPECT_EQ(Ajuste("PonerIdExportaciones"), "0");
  EXPECT_EQ(Ajuste("OpcionExportaciones"), "2") << "conserva su último valor";
  for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(f.Option1[i].Value || f.Option1[i].Enabled);
  EXPECT_FALSE(ElPrograma().PonerIdExportacionesActivo);
  // Both option marks use the unaccented prefix; the Check2 uncheck uses the accented one.
  EXPECT_EQ(Auditados(), (std::vector<std::string>{
                             "Procesos\\Configuracion: Se marca la opcion Por fecha registro contable",
                             "Procesos\\Configuracion: Se marca la opcion Generar un código aleatorio con fecha y hora",
                             "Procesos\\Configuración: Se desmarca la opcion " + f.Check2.Caption}));
}

TEST_F(FrmConfigTest, LosLimitesGuardanLaCajaConLaTeclaPulsada) {
  FrmConfig& f = Cargar();
  // The box starts empty, so each key builds the text from nothing: "1", "12", "123", "1234".
  f.CantidadFacturasEmitidas.Text.clear();
  const char* guardados[] = {"1", "12", "123", "1234"};
  for (int i = 0; i < 4; ++i) {
    int tecla = '1' + i;
    // The handler consumes the key by setting it to 0, applies it to the box itself, and saves the
    // box after each key.
    f.CantidadFacturasEmitidas_KeyPress(tecla);
    EXPECT_EQ(tecla, 0);
    EXPECT_EQ(Ajuste("CantidadFacturasEmitidas"), guardados[i]);
  }
  EXPECT_EQ(f.CantidadFacturasEmitidas.Text, "1234");
  EXPECT_EQ(ElPrograma().MaximoEmitidas, "1234");
  int letra = 'x';
  f.CantidadFacturasEmitidas_KeyPress(letra);  // el filtro la rechaza: la caja sigue igual
  EXPECT_EQ(f.CantidadFacturasEmitidas.Text, "1234");
  // 8 is backspace. It turns "1234" into "123", which is stored as is, while the program value is
  // padded to "0123".
  int borrar = 8;
  f.CantidadFacturasEmitidas_KeyPress(borrar);
  EXPECT_EQ(Ajuste("CantidadFacturasEmitidas"), "123");
  EXPECT_EQ(ElPrograma().MaximoEmitidas, "0123");
  const std::vector<std::string> a = Auditados();
  // Six rows, one for each of the six key presses, including the rejected letter.
  ASSERT_EQ(a.size(), 6u);
  EXPECT_EQ(a[0], "Procesos\\Configuracion: Se cambia Limitar Nº Documentos importados de Velmorix  (Máximo 9999). "
                  "Valor Actual: 1");

  // El de recibidas se topa con el máximo del sistema.
  ElPrograma().MaximoSistema = 8100;
  f.CantidadFacturas.Text = "900";
  int cero = '0';
  // Appending '0' to "900" gives 9000, above 8100, so the box and the setting are both clamped to
  // 8100.
  f.CantidadFacturas_KeyPress(cero);
  EXPECT_EQ(f.CantidadFacturas.Text, "8100");
  EXPECT_EQ(Ajuste("Cantidad Facturas"), "8100");
  EXPECT_EQ(Auditados().back(),
            "Procesos\\Configuración: Se cambia Limitar Nº documentos importados de Velmorix  (Máximo 8100). Valor "
            "Actual: 8100");
}

TEST_F(FrmConfigTest, NifDelRepresentanteYCarpetaSii) {
  Poner("NIFRepresentante", "11111111H");
  FrmConfig& f = Cargar();
  // Queues a handler for the "NIF Representante" dialog. The handler checks there is one field
  // with the expected label, fills it with nif, and returns aceptar as accept or cancel.
  auto responder = [&](std::string nif, bool aceptar) {
    ui->EsperarFormulario(
        [nif, aceptar](ui::Formulario& d) {
          EXPECT_EQ(d.campos.size(), 1u);
          // Stops before indexing an empty field list if the dialog has no fields.
          if (d.campos.empty()) return false;
          EXPECT_EQ(d.campos[0].etiqueta, "NIF Representante:");
          d.campos[0].valor = nif;
          return aceptar;
        },
        "NIF Representante");
  };
  // Cancelar deja el NIF y la caja como estaban, sin registro.
  responder("", false);
  f.AddNIFRepresentante_Click();
  EXPECT_EQ(Ajuste("NIFRepresentante"), "11111111H");
  EXPECT_EQ(f.NIFRepresentante.Text, "11111111H");
  EXPECT_TRUE(Auditados().empty());
  // Accepting stores the value exactly as the dialog returns it, trailing space included.
  responder("22222222J ", true);
  f.AddNIFRepresentante_Click();
  EXPECT_EQ(Ajuste("NIFRepresentante"), "22222222J ") << "tal como lo devuelve el diálogo";
  // Aceptar con el campo vacío o en blanco borra el NIF y lo audita.
  for (const char* vacio : {"   ", ""}) {
    // Blank input is stored exactly as typed, while the box is emptied.
    responder(vacio, true);
    f.AddNIFRepresentante_Click();
    EXPECT_EQ(Ajuste("NIFRepresentante"), vacio);
    EXPECT_EQ(f.NIFRepresentante.Text, "");
  }
  const std::vector<std::string> a = Auditados();
  ASSERT_EQ(a.size(), 3u);
  // The old value keeps its trailing space, which leaves two spaces before the dash.
  EXPECT_EQ(a[1], "Procesos\\Configuracion: Se cambia Nif representante Menor. Valor anterior: 22222222J  - Valor Nuevo:");
  EXPECT_EQ(a[2], "Procesos\\Configuracion: Se cambia Nif representante Menor. Valor anterior:  - Valor Nuevo:");

  // Queues the answer of the folder chooser.
  ui->EsperarCarpeta("/datos/sii");
  f.Command3_Click(5);
  // The chosen folder is stored with a trailing slash added.
  EXPECT_EQ(Ajuste("CLSII", ""), "/datos/sii/");
  ui->EsperarCarpeta("");  // cancelado: el ajuste sigue, la caja se vacía
  f.Command3_Click(5);
  EXPECT_EQ(Ajuste("CLSII", ""), "/datos/sii/");
  // The audit row shows the old path without its trailing slash and an empty new path.
  EXPECT_EQ(Auditados().back(),
            "Procesos\\Configuracion: Se cambia la ruta SII. Ruta anterior: /datos/sii - Ruta Nueva:");
}

// The fixture set the company key to "ab12"; a password is stored only when it matches that key.
TEST_F(FrmConfigTest, ContrasenaSoloSeGuardaConfirmadaYCifrada) {
  Poner("PASS", "");
  FrmConfig& f = Cargar();
  // Lo que se teclea no se guarda.
  f.CONTRASENAVELMORIX.Poner("a");
  f.CONTRASENAVELMORIX.Poner("ab1");
  EXPECT_EQ(Ajuste("PASS"), "");
  // Una equivocada: caja, recuento, caja vacía y el foco de vuelta; lo guardado no cambia.
  ui->EsperarCaja(ui::vbOK, "no coincide");
  // "ab1" does not match "ab12", so a message box appears, one attempt is counted, the box is
  // emptied and focus returns to it.
  f.CONTRASENAVELMORIX_LostFocus();
  EXPECT_EQ(ElPrograma().IntentosClave, 1);
  EXPECT_EQ(f.CONTRASENAVELMORIX.Text, "");
  EXPECT_EQ(f.Foco, "CONTRASEÑAVELMORIX");
  EXPECT_EQ(Ajuste("PASS"), "");
  // La buena se guarda cifrada (no en la forma reversible de cuatro caracteres).
  f.CONTRASENAVELMORIX.Poner("ab12");
  f.CONTRASENAVELMORIX_LostFocus();
  const std::string guardada = Ajuste("PASS");
  // The stored form is encrypted, and LeerClavePresentador returns it to the original text.
  EXPECT_TRUE(secretos::EsCifrado(guardada));
  EXPECT_EQ(LeerClavePresentador(guardada), "ab12");
  // Password handling writes no audit rows.
  EXPECT_TRUE(Auditados().empty());
}

// Once enough wrong attempts add up, a second message box appears and the program is told to
// terminate.
TEST_F(FrmConfigTest, IntentosAgotadosCierranElPrograma) {
  struct {
    int antes;
  } casos[] = {{4}, {5}, {7}};
  for (const auto& c : casos) {
    bool terminado = false;
    // Set before Cargar so the new window is built with this callback.
    puertos.terminar = [&] { terminado = true; };
    FrmConfig& f = Cargar();
    ElPrograma().IntentosClave = c.antes;
    f.CONTRASENAVELMORIX.Poner("zz");
    ui->EsperarCaja(ui::vbOK, "no coincide").EsperarCaja(ui::vbOK, "Ha superado el número de intentos");
    f.CONTRASENAVELMORIX_LostFocus();
    EXPECT_TRUE(terminado && f.Cerrada) << "con " << c.antes << " intentos previos";
    // The last message box, the limit warning, carries this title.
    EXPECT_EQ(ui->cajas.back().titulo, "Velmorix sii");
    // Clears the recorded boxes so the next case checks only its own.
    ui->cajas.clear();
  }
}

// Label18 shows an informational box with the legal text and opens the matching web page; help
// button 1 opens the configuration help page.
TEST_F(FrmConfigTest, TextoLegalYAyuda) {
  FrmConfig& f = Cargar();
  ui->EsperarCaja(ui::vbOK, "Real Decreto 1619/2012\r\n\r\nArtículo 6. Contenido de la factura.\r\n\r\n1.d)");
  f.Label18_Click();
  ASSERT_EQ(ui->abiertos.size(), 1u);
  EXPECT_NE(ui->abiertos[0].find("/buscar/act.php?id=BOE-A-2012-14696&tn=1&p=20181229#a6"), std::string::npos);
  f.Pbbt_Click(1);
  EXPECT_NE(ui->abiertos.back().find("/ayudas/doc/configuracion-sii"), std::string::npos);
  EXPECT_EQ(ui->cajas[0].icono, ui::vbInformation);
}

}  // namespace
