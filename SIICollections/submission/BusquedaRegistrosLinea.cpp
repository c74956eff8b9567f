// Registros de estado de una línea de respuesta (ver la cabecera). Los valores de la respuesta y de
// la ventana llegan a la selección sólo por Filtro: un número con " AND " o "*" es sólo un número.
#include "submission/BusquedaRegistrosLinea.h"

#include "common/LecturaVentana.h"
#include "hosttable/HostTable.h"
#include "submission/EstadoEnvio.h"
#include "ui/UiPort.h"
#include "vb/Texto.h"

namespace envio {

using hosttable::Filtro;
using hosttable::HostTable;

namespace {

Filtro Igual(const char* campo, const std::string& valor) { return Filtro::Campo(campo).Igual(vb::Variant(valor)); }

std::string Unir(const std::vector<std::string>& p, size_t desde, size_t hasta) {
  std::string r;
  for (size_t i = desde; i <= hasta; ++i) r += (i == desde ? "" : " ") + p[i];
  return r;
}

struct Buscador {
  HostTable& tabla;
  LineaBuscada& linea;
  std::string libro;
  std::string tipo;

  bool ConNif() const { return linea.esRecibidas || linea.esBajaRecibida; }
  Filtro SufijoNif(Filtro f) const {
    if (!linea.nifEmisor.empty()) return f.Y(Igual("NIF", linea.nifEmisor));
    if (!linea.idOtro.empty()) return f.Y(Igual("NIF", linea.idOtro));
    return f;
  }
  Filtro Cola(Filtro f) const {
    f = f.Y(Igual("LIBRO REGISTRO", libro)).Y(Igual("TIPO COMUNICACION", tipo));
    return ConNif() ? SufijoNif(f) : f;
  }
  Filtro Num(const std::string& x) const { return Cola(Igual("NUMERO FACTURA", x)); }
  Filtro SerieNum(const std::string& serie, const std::string& x) const {
    return Cola(Igual("SERIE FACTURA", serie).Y(Igual("NUMERO FACTURA", x)));
  }
  long Aplicar(const Filtro& f) {
    tabla.SetFilter(f);
    tabla.MoveFirst();
    return tabla.RecordCount();
  }
};

}  // namespace

void BuscarRegistrosLinea(HostTable& tabla, LineaBuscada& linea) {
  const EstadoEnvio& e = ElEstadoEnvio();
  Buscador b{tabla, linea, vb::UCase(ventana::VentanaAbierta().TextoLibro()), vb::Trim(vb::Left(ventana::VentanaAbierta().TextoComunicacion(), 3))};

  // 1-2. Primera selección.
  tabla.SetFilter(Filtro());
  tabla.MoveFirst();
  Filtro primera = Igual("NUMERO FACTURA", linea.numSerie).Y(Igual("LIBRO REGISTRO", b.libro));
  if (linea.esAnulado) {
    if (linea.esBajaRecibida) primera = b.SufijoNif(primera);
  } else {
    primera = primera.Y(Igual("TIPO COMUNICACION", b.tipo));
    if (linea.esRecibidas) primera = b.SufijoNif(primera);
  }
  const long primeraCuenta = b.Aplicar(primera);

  // 3. Registros repetidos.
  if (linea.ejercicioActual && primeraCuenta > 2)
    ui::MsgBox("Hay problemas al grabar la factura " + linea.numSerie +
                   " . Existen registros duplicados. Por favor, comunique la incidencia al Servicio Técnico de Velmorix",
               ui::vbInformation, "Velmorix SII");

  // 4. Reintento con el tipo A0. En recibidas conserva el NIF del emisor: sin él, la respuesta de un
  // proveedor caería en el registro de otro proveedor con el mismo número.
  if (b.tipo != "A0" && primeraCuenta == 0) {
    Filtro a0 = Igual("NUMERO FACTURA", linea.numSerie).Y(Igual("LIBRO REGISTRO", b.libro)).Y(Igual("TIPO COMUNICACION", "A0"));
    if (b.ConNif()) a0 = b.SufijoNif(a0);
    b.Aplicar(a0);
  }

  // 5-6.
  if (e.ModoComprobacionActivo) ui::MsgBox(std::to_string(tabla.RecordCount()), ui::vbOKOnly);
  tabla.MoveFirst();

  // 7. Búsqueda por trozos del número.
  if (primeraCuenta != 0 || vb::InStr(vb::Trim(linea.numSerie), " ") == 0) return;
  const std::vector<std::string> p = vb::Split(linea.numSerie, " ");
  const size_t u = p.size() - 1;
  long n = 0;
  // 7.1
  linea.numSerie = p[1];
  n = b.Aplicar(u != 1 ? b.Num(p[1]) : b.SerieNum(p[0], p[1]));
  // 7.2
  if (n == 0) {
    linea.numSerie = p[0];
    n = b.Aplicar(b.Num(p[0]));
  }
  // 7.3
  if (n == 0) {
    std::string resto;
    long ultima = 0;
    for (size_t i = 0; i + 1 <= u; ++i) {
      const std::string cabeza = Unir(p, 0, i);
      ultima = b.Aplicar(b.Num(cabeza));
      if (ultima != 0) {
        linea.numSerie = cabeza;
        return;  // 8: la selección aplicada la última es la de la línea
      }
      resto = Unir(p, i + 1, u);
      ultima = b.Aplicar(b.SerieNum(vb::Left(cabeza, 10), resto));
      if (ultima != 0) break;
    }
    n = ultima;
    linea.numSerie = resto;
  }
  // 7.4 a 7.6: cabezas desde el trozo 1, 2 y 3.
  auto cabezasDesde = [&](size_t desde, bool ponerSiempre) {
    std::string cabeza;
    for (size_t i = desde; i <= u; ++i) {
      cabeza = Unir(p, desde, i);
      n = b.Aplicar(b.Num(cabeza));
      if (n != 0) {
        linea.numSerie = cabeza;
        return;
      }
    }
    if (ponerSiempre && !cabeza.empty()) linea.numSerie = cabeza;
  };
  if (n == 0) cabezasDesde(1, false);
  if (u > 1 && n == 0) cabezasDesde(2, false);
  if (u > 2 && n == 0) cabezasDesde(3, true);
}

}  // namespace envio
