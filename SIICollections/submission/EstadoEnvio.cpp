// Estado del envío y de las respuestas (ver la cabecera).
#include "submission/EstadoEnvio.h"

#include "common/Programa.h"
#include "hosttable/HostTable.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

namespace envio {

// Function-local static, so the whole program shares one EstadoEnvio, built on the first call.
EstadoEnvio& ElEstadoEnvio() {
  static EstadoEnvio estado;
  return estado;
}

// Assigning a fresh value resets every field: counters to zero, hooks to nullptr and
// fichaRegistrada to empty.
void ReiniciarEstadoEnvio() { ElEstadoEnvio() = EstadoEnvio{}; }

std::string& EstadoEnvio::RutaXmlGenerado() const { return ElPrograma().RutaXmlGenerado; }

// No separator is added, so CarpetaDatos must already end in one; the path is CarpetaDatos +
// "VXSII" + NumeroEmpresa + ".VXD".
std::string RutaTablaEstado() {
  const Programa& p = ElPrograma();
  return p.CarpetaDatos + "VXSII" + p.NumeroEmpresa + ".VXD";
}

std::string RutaLibro() {
  const Programa& p = ElPrograma();
  return p.CarpetaDatos + "iva01" + p.NumeroEmpresa + ".vxd";
}

std::string RutaTablaEstadoAnterior() {
  const Programa& p = ElPrograma();
  // Returns "" when HayEjercicioAnterior is false, the same test that gates the previous year's
  // book path.
  return HayEjercicioAnterior() ? p.CarpetaDatosAnterior + "VXSII" + p.NumeroEmpresaAnterior + ".VXD" : "";
}

std::string RutaLibroAnterior() {
  const Programa& p = ElPrograma();
  return HayEjercicioAnterior() ? p.CarpetaDatosAnterior + "iva01" + p.NumeroEmpresaAnterior + ".vxd" : "";
}

// Una sola condición para abrir y para usar las tablas del ejercicio anterior: carpeta y número.
bool HayEjercicioAnterior() {
  const Programa& p = ElPrograma();
  return !vb::Trim(p.CarpetaDatosAnterior).empty() && !vb::Trim(p.NumeroEmpresaAnterior).empty();
}

const char* TextoBooleano(bool valor) { return valor ? "True" : "False"; }

// Walks the current selection from MoveFirst to Eof and runs Edit, SetField and Update on each
// record. n counts the iterations, so an empty selection returns 0.
long PonerCampoLineas(hosttable::HostTable& tabla, int16_t campo, const std::string& valor) {
  long n = 0;
  for (tabla.MoveFirst(); !tabla.Eof(); tabla.MoveNext(), ++n) {
    tabla.Edit();
    tabla.SetField(campo, 0, vb::Variant(valor));
    tabla.Update();
  }
  return n;
}

int AnoDe(const std::string& fecha) {
  auto f = vb::TextoAFecha(vb::Trim(fecha));
  // TextoAFecha gives an empty optional for text that is not a date, and that case returns 0.
  return f ? f->Anio() : 0;
}

// The leading "0" makes a blank EjercicioEmpresa read as stoi("0") = 0. stoi stops at the first
// non-digit, so "2023x" gives 2023 and "abc" gives 0.
int AnoEjercicio() { return std::stoi("0" + vb::Trim(ElPrograma().EjercicioEmpresa)); }

}  // namespace envio
