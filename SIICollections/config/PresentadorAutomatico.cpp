// Panel del presentador automático de la ventana de configuración: cada control guarda su ajuste
// en cuanto cambia (sin auditoría); el consentimiento habilita el panel; el arranque comprueba lo
// necesario y lanza el presentador residente, un programa hermano fuera de este sistema, con un
// vector de argumentos (nunca con un intérprete). Parar sólo guarda el estado, que él lee.
#include "config/FrmConfig.h"

#include "common/Configuracion.h"
#include "common/ConversionesTexto.h"
#include "common/Programa.h"
#include "common/ProgramasHermanos.h"
#include "crypto/Secretos.h"
#include "host/AperturaEmpresa.h"
#include "ui/UiPort.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace config {

namespace {

constexpr const char* kTitulo = "Velmorix SII";
constexpr const char* kIniciar = "Iniciar Presentador Automático";
constexpr const char* kParar = "Parar Presentador Automático";
constexpr const char* kPresentador = "Quorvane";
// Contexto con que se cifra la contraseña del certificado (va unido al ajuste).
constexpr const char* kContextoCertificado = "PassCertificadoAutomatico";
const char* const kClavesDias[7] = {"Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado", "Domingo"};

// Días que marca cada frecuencia (fila -1: ninguna elegida).
constexpr int kFrecuencias[4][7] = {
    {0, 0, 0, 0, 0, 0, 0},  // -1
    {1, 1, 1, 1, 1, 1, 1},  // "Todos los Días"
    {1, 0, 1, 0, 1, 0, 1},  // "Cada dos Días"
    {1, 0, 0, 1, 0, 0, 1},  // "Cada tres Días"
};

std::string DosCifras(int n) { return vb::FormatoNumero(n, "00"); }

// Elige la primera entrada igual al texto guardado (recortado); si ninguna lo es, ninguna.
void ElegirGuardado(Desplegable& d, const std::string& guardado) {
  const std::string t = vb::Trim(guardado);
  if (t.empty()) return;
  for (size_t i = 0; i < d.List.size(); ++i)
    if (d.List[i] == t) {
      d.Elegir(static_cast<long>(i));
      return;
    }
}

}  // namespace

void FrmConfig::LoadConfiguracionAutomatica() {
  const std::string& nif = ElPrograma().NifEmpresa;
  // 1.
  for (int i = 0; i < 24; ++i) Horas.AddItem(DosCifras(i));
  for (int i = 0; i < 60; ++i) Minutos.AddItem(DosCifras(i));
  for (int i = 1; i <= 30; ++i) NDias.AddItem(DosCifras(i));
  for (const char* f : {"Todos los Días", "Cada dos Días", "Cada tres Días"}) DiasEnvio.AddItem(f);
  // 2. Una frecuencia guardada fuera de la lista es un error: acaba aquí el llenado del panel.
  const double dias = vb::Val(Leer("DiasEnvio", "-1"));
  if (dias < -1 || dias > 2) vb::Raise(380, "Valor de propiedad no válido");
  DiasEnvio.Elegir(static_cast<long>(dias));
  // 3.
  MostrarEstado(vb::Val(LeerConfiguracion("EstadoResidente", "", "0", "SII")) != 0);
  // 4-5.
  if (vb::Val(Leer("Consentimiento", "0")) == 1) {
    PresentadorConConsentimiento(true);
    // La caja muestra la contraseña guardada (si la hay); la carga no la vuelve a escribir.
    const std::string guardada = Leer("PASS");
    if (!vb::Trim(guardada).empty()) {
      std::string clave = LeerClavePresentador(guardada);
      CONTRASENAVELMORIX.Poner(clave);
      secretos::Olvidar(clave);
    }
  } else {
    PresentadorSinConsentimiento(true);
  }
  // 6.
  LlenarCertificados();
}

void FrmConfig::MostrarEstado(bool enMarcha) {
  EstadoResidente[0].Visible = !enMarcha;
  EstadoResidente[1].Visible = enMarcha;
  Label7_7.Caption = enMarcha ? kParar : kIniciar;
}

void FrmConfig::PresentadorConConsentimiento(bool alCargar) {
  for (size_t i = 0; i < 2; ++i) {
    Libro[i].Enabled = true;
    Libro[i].Poner(vb::Val(Leer(i == 0 ? "EnviarEmitidas" : "EnviarRecibidas", "0")) == 1 ? 1 : 0);
  }
  for (size_t i = 0; i < 7; ++i) {
    if (!alCargar) Dias[i].Enabled = true;
    Dias[i].Poner(vb::Val(Leer(kClavesDias[i], "0")) == 1 ? 1 : 0);
  }
  if (!alCargar) DiasEnvio.Enabled = true;
  for (Desplegable* d : {&Horas, &Minutos, &NDias}) d->Enabled = true;
  ElegirGuardado(Horas, Leer("Horas"));
  ElegirGuardado(Minutos, Leer("Minutos"));
  ElegirGuardado(NDias, Leer("NDias"));
  CorreoAviso.Enabled = true;
  CorreoAviso.BackColor = kColorVentana;
  if (alCargar) CorreoAviso.Poner(vb::Trim(Leer("CorreoAviso")));
  EstadoResidente[0].Enabled = EstadoResidente[1].Enabled = true;
  if (!alCargar) {
    EstadoResidente[0].Visible = true;
    EstadoResidente[1].Visible = false;
    Label7_7.Caption = kIniciar;
  }
  EstadoResidente[2].Visible = false;
  Label7_7.Enabled = true;
  Consentimiento.Value = 1;
  Combo1.Enabled = true;
  for (CajaTexto* c : {&PASSWORDCERTIFICATE, &CONTRASENAVELMORIX}) {
    c->Enabled = true;
    c->BackColor = kColorVentana;
  }
}

void FrmConfig::PresentadorSinConsentimiento(bool alCargar) {
  for (auto& l : Libro) {
    l.Enabled = false;
    l.Poner(0);
  }
  for (auto& d : Dias) {
    d.Enabled = false;
    d.Poner(0);
  }
  if (!alCargar) DiasEnvio.Enabled = false;
  for (Desplegable* d : {&Horas, &Minutos, &NDias}) {
    d->Enabled = false;
    if (!alCargar) d->PonerTexto("");
  }
  CorreoAviso.Enabled = false;
  CorreoAviso.BackColor = kColorBoton;
  for (size_t i = 0; i < 2; ++i) {
    EstadoResidente[i].Enabled = false;
    EstadoResidente[i].Visible = false;
  }
  EstadoResidente[2].Visible = true;
  if (!alCargar) EstadoResidente[2].Enabled = false;
  Label7_7.Enabled = false;
  Label7_7.Caption = kIniciar;
  Consentimiento.Value = 0;
  Combo1.Enabled = false;
  for (CajaTexto* c : {&PASSWORDCERTIFICATE, &CONTRASENAVELMORIX}) {
    c->Enabled = false;
    c->BackColor = kColorBoton;
  }
  // Retirar el consentimiento vacía la caja, pero la contraseña guardada no se toca.
  if (!alCargar) CONTRASENAVELMORIX.Poner("");
  if (!alCargar) Grabar("Consentimiento", "0");
  GrabarConfiguracion("EstadoResidente", "0", "", "SII");
}

void FrmConfig::Consentimiento_Click() {
  if (CargandoFormulario) return;
  if (Consentimiento.Value == 1) {
    Grabar("Consentimiento", "1");
    PresentadorConConsentimiento(false);
  } else {
    PresentadorSinConsentimiento(false);
  }
}

void FrmConfig::Libro_Click(int indice) {
  if (CargandoFormulario || indice < 0 || indice > 1) return;
  Grabar(indice == 0 ? "EnviarEmitidas" : "EnviarRecibidas", Libro[static_cast<size_t>(indice)].Value == 1 ? "1" : "0");
}

void FrmConfig::Dias_Click(int indice) {
  if (CargandoFormulario || indice < 0 || indice > 6) return;
  Grabar(kClavesDias[indice], Dias[static_cast<size_t>(indice)].Value == 1 ? "1" : "0");
}

void FrmConfig::DiasEnvio_Change() {
  // Regla de la frecuencia: la posición elegida (-1 ninguna) y los días que marca.
  const long posicion = DiasEnvio.ListIndex;
  Grabar("DiasEnvio", std::to_string(posicion));
  for (size_t i = 0; i < 7; ++i) Dias[i].Poner(kFrecuencias[posicion + 1][i]);
}

void FrmConfig::DiasEnvio_Click() {
  if (CargandoFormulario) return;
  DiasEnvio_Change();
}

void FrmConfig::DiasEnvio_LostFocus() { DiasEnvio_Change(); }

void FrmConfig::Horas_Click() {
  if (!CargandoFormulario) Grabar("Horas", Horas.Text);
}
void FrmConfig::Minutos_Click() {
  if (!CargandoFormulario) Grabar("Minutos", Minutos.Text);
}
void FrmConfig::NDias_Click() {
  if (!CargandoFormulario) Grabar("NDias", NDias.Text);
}
void FrmConfig::CorreoAviso_Change() {
  if (!CargandoFormulario) Grabar("CorreoAviso", CorreoAviso.Text);
}
void FrmConfig::Combo1_Change() {
  if (!CargandoFormulario) Grabar("CertificadoAutomatico", Combo1.Text);
}

void FrmConfig::PASSWORDCERTIFICATE_Change() {
  if (CargandoFormulario) return;
  // Cifrada con la clave del usuario, nunca con el desplazamiento reversible de caracteres.
  const std::string& t = PASSWORDCERTIFICATE.Text;
  Grabar("PassCertificadoAutomatico", t.empty() ? std::string() : secretos::Cifrar(t, kContextoCertificado));
}

void FrmConfig::EstadoResidente_Click(int indice) {
  Programa& p = ElPrograma();
  if (indice == 1) {
    MostrarEstado(false);
    GrabarConfiguracion("EstadoResidente", "0", "", "SII");
    return;
  }
  if (indice != 0) return;
  // 1-5. La primera comprobación que falla lo dice y pone el foco en su control.
  auto rechazar = [&](const char* texto, const char* foco) {
    ui::MsgBox(texto, ui::vbOKOnly + ui::vbCritical, kTitulo);
    Foco = foco;
  };
  if (vb::Trim(Minutos.Text).empty() || vb::Trim(Horas.Text).empty())
    return rechazar("No se ha establecido un horario de presentación, el proceso no se podrá ejecutar.", "Horas");
  if (DiasEnvio.Text.empty())
    return rechazar("No se ha establecido los días de presentación, el proceso no se podrá ejecutar.", "DiasEnvio");
  if (Libro[0].Value != 1 && Libro[1].Value != 1)
    return rechazar("No se ha elegido al menos un libro para la presentación, el proceso no se podrá ejecutar.",
                    "Libro(0)");
  if (vb::Trim(CorreoAviso.Text).empty())
    return rechazar(
        "No se ha asignado un correo para recibir la información de la presentación, el proceso no se podrá "
        "ejecutar.",
        "CorreoAviso");
  if (CONTRASENAVELMORIX.Text != p.ClaveEmpresa) {
    rechazar(
        "La contraseña de acceso a la contabilidad no coincide con la empresa de Velmorix, el proceso no se podrá "
        "ejecutar.",
        "CONTRASEÑAVELMORIX");
    ++p.IntentosClave;
    CONTRASENAVELMORIX.Poner("");
    return;
  }
  // 6-7.
  MostrarEstado(true);
  GrabarConfiguracion("EstadoResidente", "1", "", "SII");
  GrabarConfiguracion("RutaEmpresa", p.RutaEmpresaActiva, p.NifEmpresa, "SII", "1");
  // 8. El presentador con la clave de la empresa como único argumento.
  const std::string ruta = ventana::RutaProgramaHermano(kPresentador);
  if (!ruta.empty() && ui::Ui().IniciarPrograma(ruta, {p.NifEmpresa})) {
    vb::Sleep(3000);
  } else {
    ui::MsgBox(
        "No ha sido posible localizar el presentador automático de Velmorix SII. Por favor, póngase en contacto con "
        "el soporte técnico.",
        ui::vbCritical, kTitulo);
    MostrarEstado(false);
    GrabarConfiguracion("EstadoResidente", "0", "", "SII");
  }
  // 9. El presentador puede haberse parado ya (deja el estado en 0).
  if (vb::Val(LeerConfiguracion("EstadoResidente", "", "", "SII")) == 0) MostrarEstado(false);
}

void FrmConfig::LlenarCertificados() {
  if (!puertos_.leerCertificados) return;
  const std::vector<std::string> partes = vb::Split(puertos_.leerCertificados(), "\r\n");
  for (size_t i = 0; i + 1 < partes.size(); ++i)
    if (!vb::Trim(partes[i]).empty()) Combo1.AddItem(vb::Trim(partes[i]));
}

}  // namespace config
