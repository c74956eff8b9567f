// Búsqueda de la contraparte de una línea del libro (ver la cabecera).
#include "common/BusquedaContraparte.h"

#include <string_view>

#include "common/ComprobacionNif.h"
#include "common/Configuracion.h"
#include "common/Programa.h"
#include "hosttable/HostTable.h"
#include "ui/UiPort.h"
#include "vb/Cp1252.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

using hosttable::Filtro;

namespace {

std::string Campo(hosttable::HostTable& t, int16_t n) { return vb::CStr(t.Field(n, 0)); }

// Only the code "PO" changes, and it becomes "PT". Any other text is returned unchanged.
std::string SinPo(const std::string& pais) { return pais == "PO" ? std::string("PT") : pais; }

// Código ANSI de un carácter (Windows-1252).
int Codigo(char32_t c) { return vb::CodigoCp1252(c); }

}  // namespace

void BuscarDatosContraparte(const std::string& identificador, DatosContraparte& d, hosttable::HostTable& datos,
                            const std::string& cuenta, bool esEmpresaIva) {
  Programa& p = ElPrograma();
  // Each failing step shows its number, description and step number separated by tabs, then clears
  // Err so the next step still runs. ModoAutomatico is not checked.
  vb::PasoAPaso paso([&](int linea) {
    const vb::ErrObjeto& e = vb::Err();
    ui::MsgBox(std::to_string(e.Number) + "\t" + e.Description + "\t" + std::to_string(linea), ui::vbOKOnly,
               "DatosGLOBALES");
    vb::Err().Clear();
  });
  const std::string id = vb::Trim(identificador);
  const bool global = !p.CarpetaDatosGlobales.empty();
  bool hallado = false;
  paso(1, [&] {
    // Global data is always filtered by field 3. The company's table is filtered by the account in
    // field 1, but only when the identifier is empty.
    hosttable::HostTable& t = global ? p.FicheroDatosGlobales2 : datos;
    if (global) t.SetFilter(Filtro::Campo(3).Igual(id));
    else if (id.empty()) t.SetFilter(Filtro::Campo(1).Igual(vb::Trim(cuenta)));
    else t.SetFilter(Filtro::Campo(3).Igual(id));
    t.MoveFirst();
    hallado = t.RecordCount() > 0;
    if (!hallado) return;
    d.domicilio = vb::UCase(vb::Trim(Campo(t, 4)));
    d.codigoPostal = vb::UCase(vb::Trim(Campo(t, 5)));
    d.poblacion = vb::UCase(vb::Trim(Campo(t, 6)));
    d.nombre = vb::Trim(Campo(t, 2));
    d.pais = vb::UCase(vb::Trim(Campo(t, 15)));
    if (global) d.pais = SinPo(d.pais);
    // The identification type is in a different field in each source: field 77 in the global data
    // and field 27 in the local table.
    d.tipoId = vb::Trim(Campo(t, global ? 77 : 27));
    d.criterioCaja = vb::Val(Campo(t, 26)) == 1;
    d.encontrada = true;
  });
  if (hallado) {
    paso(2, [&] {
      const std::string pais = vb::Trim(d.pais);
      const double n = vb::Val(pais);
      // An empty country, a numeric 34 or 1, or any single character becomes "Es-España". For
      // example "34" gives Val 34. Local lookups then force tipoId to "02".
      if (pais.empty() || n == 34 || n == 1 || vb::Len(pais) == 1) d.pais = "Es-España";
      if (!global && vb::UCase(d.pais) == "ES-ESPAÑA") d.tipoId = "02";
    });
    return;
  }
  // pais and tipoId are not cleared here. Step 3 sets them, or keeps the caller's values when the
  // identifier is empty.
  d.domicilio.clear();
  d.poblacion.clear();
  d.codigoPostal.clear();
  d.nombre.clear();
  d.otro1.clear();
  d.otro2.clear();
  d.encontrada = false;
  paso(3, [&] {
    std::string letra;
    if (ComprobarNif(id, letra)) {
      d.pais = "ES";
      d.tipoId = "02";
      return;
    }
    if (id.empty()) return;
    const std::u32string puntos = vb::APuntos(id);
    // The code of the second character picks the case. Only B to Y count as upper case, so 'A' and
    // 'Z' are excluded. For example "FR12" has 'R' = 82, giving pais "FR" and tipoId "02", or "06"
    // for global data without a VAT company.
    const int segundo = puntos.size() > 1 ? Codigo(puntos[1]) : 0;
    if (segundo > 65 && segundo < 90) {
      d.pais = SinPo(vb::Left(id, 2));
      d.tipoId = !global || esEmpresaIva ? "02" : "06";
    } else if (segundo > 97 && segundo < 122) {
      d.pais = SinPo(vb::Left(id, 2));
      d.tipoId = "04";
    } else {
      d.pais.clear();
      d.tipoId = "06";
    }
  });
}

bool FacturaConCaracteresNoValidos(const std::string& texto) {
  if (vb::Trim(LeerConfiguracion("RevisarEspeciales", ElPrograma().NifEmpresa, "", "SII")) == "1") return false;
  constexpr std::u32string_view kRechazados = U"áéíóúüÁÉÍÓÚÜÑñ€@+_&|";
  for (char32_t c : vb::APuntos(texto)) {
    if (kRechazados.find(c) != std::u32string_view::npos) return true;
    // A character with no Windows-1252 code gets a negative code, so it is rejected together with
    // the control codes below 30.
    if (Codigo(c) < 30) return true;
  }
  return false;
}
