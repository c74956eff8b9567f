// Listas de tipos impositivos especiales y cuentas de contado de la ventana de configuración.
#include "common/SeleccionesTiposImpuesto.h"

#include <charconv>
#include <string>
#include <system_error>

#include "common/Auditoria.h"
#include "common/AvisoErrorComun.h"
#include "common/LineasConfiguracion.h"
#include "common/Programa.h"
#include "common/ValorEmpresa.h"
#include "hosttable/Filtro.h"
#include "hosttable/HostTable.h"
#include "hostutilities/HostUtilities.h"
#include "ui/UiPort.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "vb/Variant.h"
#include "vb/VbError.h"

namespace {

constexpr int kListasGuardadas = 3;  // las listas 0 a 2; la 3 y la 4 salen del fichero de tipos
constexpr const char* kModeloLista2 = "Modelo340Igic2.vxg";
constexpr const char* kClaveLista2 = "Igic2.vxg";
constexpr const char* kModeloCuentas = "Modelo340";
constexpr const char* kAjusteTipos340 = "TIPOS340";
constexpr const char* kProgramaModelos = "VMMF";
constexpr int16_t kCampoContado = 28;  // marca de cuenta de venta al contado del plan de cuentas

// Un valor de simple precisión como texto: hasta siete cifras significativas y coma decimal.
std::string TextoSimple(float valor) {
  char b[32];
  auto r = std::to_chars(b, b + sizeof b, valor, std::chars_format::general, 7);
  double d = 0;
  std::from_chars(b, r.ptr, d);
  return vb::NumeroATexto(d);
}

}  // namespace

std::string ClaveSeleccionTipos(int lista) { return "Modelo340Igic" + std::to_string(lista) + ".vxg"; }

std::string TextoEntradaTipo(long indice, const RegistroTipoImpuesto& tipo) {
  return vb::FormatoNumero(static_cast<double>(indice), "00") + "," + vb::Trim(tipo.Descripcion) + " (" +
         TextoSimple(tipo.Porcentaje) + "%+" + TextoSimple(tipo.Recargo) + "%)";
}

void MarcarSeleccionGuardada(ListaSeleccionMultiple& lista, const std::string& seleccion) {
  if (vb::Trim(seleccion).empty()) return;
  const std::vector<std::string> elementos = vb::Split(seleccion, "|");
  // El elemento que sigue al último "|" no cuenta: cada código guardado acaba en "|".
  for (size_t i = 0; i + 1 < elementos.size(); ++i) {
    if (vb::Trim(elementos[i]).empty()) continue;
    lista.SetSelected(IndiceTipoImpuesto(elementos[i]) - 1, true);
  }
}

void CargarTiposImpuesto(ConfiguracionTipos& ventana) {
  Programa& p = ElPrograma();
  // 1. Una vez por ejecución.
  if (p.TiposCargados) return;
  try {
    // 2-3. Los tipos, y las entradas de las cinco listas si aún no las tienen.
    CargarTiposIVA03();
    if (ventana.tiposigic(kListaIntracomunitarias).ListCount() == 0) {
      for (long n = 1; n <= kMaximoTiposImpuesto; ++n) {
        const std::string texto = TextoEntradaTipo(n, p.TablaTiposImpuesto(n));
        for (long k = 0; k <= 4; ++k) ventana.tiposigic(k).AddItem(texto);
      }
    }
    // 4. Lo que se marca a partir de aquí no se vuelve a guardar.
    p.CargandoDatos = true;
    // 5. Marcas guardadas en los datos globales.
    if (!vb::Trim(p.CarpetaDatosGlobales).empty()) {
      for (int k = 0; k <= 1; ++k) MarcarSeleccionGuardada(ventana.tiposigic(k), LeerValorLineaGeneral(ClaveSeleccionTipos(k)));
      MarcarSeleccionGuardada(ventana.tiposigic(kListaExcluidos), LeerValorConfigModelo(kModeloLista2, "", "", kClaveLista2));
    }
    // 6-8. Marcas del fichero de tipos, o (una sola vez, si el usuario dice que las claves de
    // operación no están en los tipos) las guardadas en el fichero de empresa.
    HostUtilities& u = UtilidadesHost();
    if (u.GetSetting(kAjusteTipos340, "", "", kProgramaModelos).empty()) {
      const bool enLosTipos =
          p.ModoAutomatico ||
          ui::MsgBox("¿Están configuradas las claves de operación dentro de los tipos de IVA/IGIC en Velmorix?",
                     ui::vbYesNo + ui::vbQuestion, "Velmorix SII") == ui::vbYes;
      if (enLosTipos) {
        u.SaveSetting(kAjusteTipos340, "1", "", kProgramaModelos);
        MarcarTiposIVA03(ventana);
      } else {
        for (int k = 0; k < kListasGuardadas; ++k)
          MarcarSeleccionGuardada(ventana.tiposigic(k), LeerValorEmpresa(ClaveSeleccionTipos(k)));
        u.SaveSetting(kAjusteTipos340, "1", "", kProgramaModelos);
      }
    } else {
      MarcarTiposIVA03(ventana);
    }
    // 9.
    p.CargandoDatos = false;
    p.TiposCargados = true;
  } catch (const vb::VbError&) {
    // La carga acaba aquí sin aviso: CargandoDatos sigue puesto y TiposCargados no, de modo que
    // la próxima llamada vuelve a cargar y, mientras tanto, las listas no guardan nada.
  }
}

void SeleccionarPlantillasIGIC(ConfiguracionTipos& ventana, bool) {
  Programa& p = ElPrograma();
  // Cada paso que falla se pasa por alto sin aviso y se sigue con el siguiente.
  vb::PasoAPaso paso([](int) {});
  // 1. Los códigos de las entradas seleccionadas de cada lista, cada uno seguido de "|". Se guarda
  //    el código del tipo en el anfitrión, no el principio del texto de la entrada: desde el tipo
  //    100 la entrada empieza por tres cifras ("100,...") y "10" volvería como el tipo 10.
  std::string seleccion[kListasGuardadas];
  long entradas = 0;
  paso(1, [&] { entradas = ventana.tiposigic(kListaIntracomunitarias).ListCount(); });
  for (long i = 0; i < entradas; ++i) {
    for (int k = 0; k < kListasGuardadas; ++k) {
      paso(1, [&] {
        const ListaSeleccionMultiple& lista = ventana.tiposigic(k);
        if (lista.Selected(i)) seleccion[k] += CodigoTipoImpuesto(i + 1) + "|";
      });
    }
  }
  // 2. Lo que marca la carga no se guarda.
  if (p.CargandoDatos) return;
  // 3. Entradas del fichero de empresa (con las claves que la carga lee de vuelta).
  for (int k = 0; k < kListasGuardadas; ++k) paso(3, [&] { GrabarValorEmpresa(ClaveSeleccionTipos(k), seleccion[k]); });
  // 4-5. Datos globales que comparte el programa de modelos del anfitrión.
  paso(4, [&] { GrabarValorLineaGeneral(ClaveSeleccionTipos(0), seleccion[0]); });
  paso(4, [&] { GrabarValorLineaGeneral(ClaveSeleccionTipos(1), seleccion[1]); });
  paso(5, [&] { GrabarValorConfigModelo(kModeloLista2, "", "", kClaveLista2, seleccion[2]); });
}

void AñadirCuentaContado(ConfiguracionTipos& ventana, int k) {
  Programa& p = ElPrograma();
  vb::PasoAPaso paso([](int) { AvisarErrorServicioComun(); });
  // 1. La lista actual: el texto de la etiqueta sin su primer y último carácter.
  std::string actual, anterior;
  paso(1, [&] {
    const std::string& etiqueta = ventana.cuentas(k);
    if (vb::Len(etiqueta) < 2) vb::Raise(vb::errLlamadaNoValida, {}, "AñadirCuentaContado");
    actual = vb::Mid(etiqueta, 2, vb::Len(etiqueta) - 2);
    anterior = actual;
  });
  // 2. El usuario elige una cuenta del plan de cuentas, empezando por la primera de la lista.
  std::string cuenta;
  paso(2, [&] {
    const long coma = vb::InStr(actual, ",");
    const std::string primera = coma > 0 ? vb::Left(actual, coma - 1) : actual;
    cuenta = vb::Trim(UtilidadesHost().PickRecord("PLANC", p.CarpetaDatos, p.NumeroEmpresa, 1, 2, primera, 1));
  });
  // 3. Sólo sigue con un código numérico distinto de 0 (nada elegido, nada cambia).
  const auto numero = vb::TextoANumeroEs(cuenta);
  if (!numero || *numero == 0) return;
  // 4. Con una lista ya hecha se pregunta si se suma o la sustituye.
  std::string nueva = cuenta;
  if (!actual.empty()) {
    ui::Respuesta r = ui::vbCancel;
    paso(4, [&] { r = ui::MsgBox("¿Sumar nueva cuenta?", ui::vbYesNoCancel + ui::vbQuestion, "Velmorix SII"); });
    if (r == ui::vbCancel) return;
    if (r == ui::vbYes) nueva = actual + "," + cuenta;
  }
  // 5-7. La etiqueta, la línea CONFIG del modelo y la auditoría.
  paso(5, [&] { ventana.cuentas(k) = "(" + nueva + ")"; });
  paso(6, [&] { GrabarValorConfigModelo(kModeloCuentas, "", "", "CTA" + std::to_string(k), nueva); });
  if (nueva == cuenta && !actual.empty()) {
    // Sustituida (No): las cuentas que salen pierden su marca en el plan y dejan de contar ya,
    // como al borrarlas; si no, la carga siguiente las volvería a listar.
    paso(6, [&] {
      std::vector<std::string> salen;
      for (const std::string& c : vb::Split(actual, ","))
        if (!vb::Trim(c).empty() && vb::Trim(c) != vb::Trim(cuenta)) salen.push_back(vb::Trim(c));
      DesmarcarCuentasContado(salen);
      if (k == 0) p.ListaCuentasContado = ventana.cuentas(k);
    });
  }
  paso(7, [&] {
    GrabarAuditoria("Procesos\\Se cambian cuentas de contado.Valor anterior: " + anterior + " Valor Nuevo:" + nueva);
  });
}

void DesmarcarCuentasContado(const std::vector<std::string>& cuentas) {
  if (cuentas.empty()) return;
  const Programa& p = ElPrograma();
  hosttable::HostTable plan;
  // Sin plan de cuentas no hay marcas que quitar.
  if (!plan.Open(p.CarpetaDatos + "PLANC" + p.NumeroEmpresa + ".vxd")) return;
  for (const std::string& cuenta : cuentas) {
    plan.SetFilter(hosttable::Filtro::Campo("Cuenta").Igual(vb::Variant(cuenta)));
    plan.MoveFirst();
    if (plan.RecordCount() <= 0) continue;
    plan.Edit();
    plan.SetField(kCampoContado, 0, vb::Variant(0));
    plan.Update();
  }
  plan.Close();
}
