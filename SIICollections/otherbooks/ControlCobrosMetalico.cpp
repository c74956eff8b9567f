// Registros de control de los cobros en metálico (ver la cabecera).
#include "otherbooks/ControlCobrosMetalico.h"

#include <functional>

#include "hosttable/HostTable.h"
#include "submission/EstadoEnvio.h"
#include "vb/Texto.h"
#include "vb/Variant.h"
#include "vb/VbError.h"

namespace cobrosmetalico {

namespace {

using hosttable::Filtro;
using hosttable::HostTable;

// Abre la tabla de estados, elige los registros de control de la cuenta y deja la tabla en el
// primero; la cuenta entra por Filtro, como cualquier valor de la rejilla.
template <typename R>
R ConRegistrosDe(const std::string& cuenta, const std::function<R(HostTable&, long)>& f,
                 int16_t campo = envio::kSerieFactura) {
  HostTable t;
  if (!t.Open(envio::RutaTablaEstado())) vb::Raise(53, "No se encuentra la tabla de estados SII", "VelmorixSII");
  t.SetFilter(Filtro::Campo(envio::kLibroRegistro).Igual(std::string(kLibroControl))
                  .Y(Filtro::Campo(campo).Igual(cuenta)));
  t.MoveFirst();
  R r = f(t, t.RecordCount());
  t.Close();
  return r;
}

}  // namespace

bool ExisteCobroMetalicoEnControl(const std::string& cuenta) {
  return ConRegistrosDe<bool>(cuenta, [](HostTable&, long n) { return n != 0; });
}

bool ExisteContraparteCobroMetalicoEnControl(const std::string& identificador) {
  return ConRegistrosDe<bool>(identificador, [](HostTable&, long n) { return n != 0; }, envio::kNif);
}

std::string CSVCobroMetalicoEnControl(const std::string& cuenta) {
  return ConRegistrosDe<std::string>(cuenta, [](HostTable& t, long n) {
    return n != 0 ? vb::Trim(vb::CStr(t.Field(envio::kCsv, 0))) : std::string();
  });
}

std::string HistoricoCobroMetalicoEnControl(const std::string& cuenta) {
  return ConRegistrosDe<std::string>(cuenta, [](HostTable& t, long n) {
    return n != 0 ? vb::CStr(t.Field(envio::kHistorico, 0)) : std::string();
  });
}

void BorrarCobroMetalicoDeControl(const std::string& cuenta) {
  ConRegistrosDe<bool>(cuenta, [](HostTable& t, long n) {
    if (n != 0) t.DeleteSelection(-1);
    return true;
  });
}

}  // namespace cobrosmetalico
