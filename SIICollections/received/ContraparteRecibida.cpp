// Identificación de la contraparte por su NIF (ver ContraparteRecibida.h).
#include "received/ContraparteRecibida.h"

#include <exception>
#include <functional>

#include "common/ComprobacionNif.h"
#include "common/Programa.h"
#include "hosttable/HostTable.h"
#include "ui/UiPort.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace recibidas {

using hosttable::Filtro;
using hosttable::HostTable;

namespace {

constexpr const char* kEspana = "Es-España";

std::string T(HostTable& t, int16_t campo) { return vb::Trim(t.FieldText(campo, 0)); }

// País vacío, 34, 1 o de un carácter: España.
std::string PaisNormalizado(std::string pais) {
  const double v = vb::Val(pais);
  if (pais.empty() || v == 34 || v == 1 || vb::Len(pais) == 1) return kEspana;
  return pais;
}

// Regla de quien no está en ninguna tabla.
void Deducida(ContraparteRecibida& c, const std::string& nif, bool global, bool esEmpresaIva) {
  c.direccion.clear();
  c.poblacion.clear();
  c.codigoPostal.clear();
  std::string letra;
  if (ComprobarNif(nif, letra)) {
    c.pais = "ES";
    c.tipoId = "02";
  } else if (!nif.empty()) {
    // Un identificador de un carácter no tiene segundo: cuenta como los de cifras.
    const std::string segundo = vb::Len(nif) >= 2 ? vb::Mid(nif, 2, 1) : std::string();
    const int codigo = segundo.size() == 1 ? static_cast<unsigned char>(segundo[0]) : 0;
    const std::string dos = CodigoPaisSii(vb::Left(nif, 2));
    if (codigo > 65 && codigo < 90) {
      c.pais = dos;
      c.tipoId = !global || esEmpresaIva ? "02" : "06";
    } else if (codigo > 97 && codigo < 122) {
      c.pais = dos;  // "Fr123…" es de Francia: el esquema sólo admite el código en mayúsculas
      c.tipoId = "04";
    } else {
      c.pais.clear();
      c.tipoId = "06";
    }
  }
  c.nombre.clear();
  c.otro.clear();
}

}  // namespace

std::string CodigoPaisSii(const std::string& codigo) {
  const std::string c = vb::UCase(vb::Trim(codigo));
  return c == "PO" ? std::string("PT") : c;
}

ContraparteRecibida BuscarDatosContraparte(const std::string& nifLeido, HostTable& datosEmpresa,
                                           const std::string& cuenta, bool esEmpresaIva, const std::string& pais,
                                           const std::string& tipoId) {
  Programa& p = ElPrograma();
  ContraparteRecibida c;
  c.pais = pais;
  c.tipoId = tipoId;
  const std::string nif = vb::Trim(nifLeido);
  // Cada paso que falla se dice y se sigue con el siguiente.
  const auto paso = [&](const std::function<void()>& f) {
    try {
      f();
    } catch (const vb::VbError& e) {
      ui::MsgBox(std::to_string(e.Numero()) + "\t" + e.Descripcion() + "\t0", ui::vbOKOnly, "DatosGLOBALES");
    } catch (const std::exception& e) {
      ui::MsgBox(std::to_string(vb::errLlamadaNoValida) + "\t" + e.what() + "\t0", ui::vbOKOnly, "DatosGLOBALES");
    }
  };
  const bool global = !p.CarpetaDatosGlobales.empty();
  bool hay = false;
  if (global) {
    HostTable& g = p.FicheroDatosGlobales2;
    paso([&] {
      g.SetFilter(Filtro::Campo("NIF").Igual(nif));
      g.MoveFirst();
      hay = g.RecordCount() > 0;
    });
    if (hay) {
      paso([&] {
        // Las dos partes del nombre pueden llevar el mismo texto (el anfitrión copia la razón
        // social en ambas): entonces va una vez, como en las emitidas.
        const std::string n27 = T(g, 27), n2 = T(g, 2);
        c.nombre = vb::Trim(vb::UCase(n27 == n2 ? n27 : n27 + " " + n2));
        if (g.FieldCount() >= 82 && !T(g, 82).empty()) c.nombre = T(g, 82);
        c.direccion = vb::UCase(T(g, 28) + " " + T(g, 4) + " " + T(g, 29));
        c.poblacion = vb::UCase(T(g, 6));
        c.codigoPostal = T(g, 5);
        c.pais = PaisNormalizado(CodigoPaisSii(T(g, 15)));
        c.otro = T(g, 10);
        c.tipoId = T(g, 77);
        c.criterioCaja = vb::Val(T(g, 26)) == 1;
        c.encontrada = true;
      });
      return c;
    }
  } else {
    HostTable& d = datosEmpresa;
    paso([&] {
      d.SetFilter(nif.empty() ? Filtro::Campo("CUENTA").Igual(vb::Trim(cuenta)) : Filtro::Campo("N.I.F.").Igual(nif));
      d.MoveFirst();
      hay = d.RecordCount() > 0;
    });
    if (hay) {
      paso([&] {
        c.nombre = T(d, 2);
        c.direccion = T(d, 4);
        c.poblacion = vb::UCase(T(d, 6));
        c.codigoPostal = T(d, 5);
        // También aquí "PO" es "PT": el esquema no admite "PO" y la Agencia rechazaría el envío.
        c.pais = PaisNormalizado(CodigoPaisSii(T(d, 15)));
        c.otro = T(d, 10);
        c.tipoId = T(d, 27);
        if (vb::UCase(c.pais) == "ES-ESPAÑA") c.tipoId = "02";
        c.criterioCaja = vb::Val(T(d, 26)) == 1;
        c.encontrada = true;
      });
      return c;
    }
  }
  Deducida(c, nif, global, esEmpresaIva);
  return c;
}

}  // namespace recibidas
