// Fechas de grabación desde el diario (ver la cabecera).
#include "host/FechasGrabacion.h"

#include <unordered_map>

#include "common/MedidorProgreso.h"
#include "common/Programa.h"
#include "host/LibroIva.h"
#include "hosttable/HostTable.h"
#include "vb/Texto.h"

using hosttable::Filtro;
using hosttable::HostTable;

namespace {

void AbrirDiario(HostTable& diario) {
  const Programa& p = ElPrograma();
  diario.Open(p.CarpetaDatos + "extra" + p.NumeroEmpresa + ".vxd");
  diario.MoveFirst();
}

// Fecha de grabación del primer apunte del diario abierto con esa fecha y ese asiento.
std::string ExtraAsiento(HostTable& diario, const std::string& fecha, const std::string& asiento) {
  // Valores del libro: siempre por Filtro.
  diario.SetFilter(Filtro::Campo("fecha").Igual(fecha).Y(Filtro::Campo("asiento").Igual(asiento)));
  diario.MoveFirst();
  return diario.RecordCount() > 0 ? diario.Field(20, 0).ComoTexto() : std::string();
}

}  // namespace

namespace {

// Recorre el libro en el orden de los asientos y pone en cada línea (todas, o sólo las que no
// tienen fecha de grabación) la de su asiento en el diario. Con "todas", una línea cuyo asiento el
// diario no tiene, o tiene sin fecha, conserva la suya.
void FechasDesdeDiario(bool todas) {
  const Programa& p = ElPrograma();
  if (!p.EmpresaAbierta) return;  // sin empresa no hay libro que abrir
  HostTable libro;
  libro.Open(libroiva::Ruta(p.CarpetaDatos, p.NumeroEmpresa));
  libro.MoveFirst();
  libro.SetIndex("ASIENTO (DOC) CONTABLE");
  libro.MoveFirst();
  // Parejas ya buscadas: asiento y fecha contable como pareja exacta (nunca como trozo del texto
  // de otra pareja, que daría a una línea la fecha de otro asiento).
  std::unordered_map<std::string, std::string> buscadas;
  // El diario se abre una vez, con la primera línea que lo necesita.
  HostTable diario;
  bool diarioAbierto = false;
  const int32_t total = static_cast<int32_t>(libro.RecordCount());
  GaugeBas_Dibujar(-1, total);
  int32_t recorridas = 0;
  while (!libro.Eof()) {
    ++recorridas;
    GaugeBas_Dibujar(recorridas, total);
    if (todas || vb::Trim(libro.FieldByName("fecha Grabacion").ComoTexto()).empty()) {
      const std::string asiento = libro.Field(libroiva::kAsiento, 0).ComoTexto();
      const std::string fecha = libro.Field(libroiva::kFechaContable, 0).ComoTexto();
      std::string clave = asiento;
      clave.push_back('\0');  // separador que no puede estar en ninguno de los dos
      clave += fecha;
      auto it = buscadas.find(clave);
      if (it == buscadas.end()) {
        if (!diarioAbierto) {
          AbrirDiario(diario);
          diarioAbierto = true;
        }
        it = buscadas.emplace(clave, ExtraAsiento(diario, fecha, asiento)).first;
      }
      if (!todas || !vb::Trim(it->second).empty()) {
        libro.Edit();
        libro.SetFieldByName("fecha grabacion", it->second);
        libro.Update();
      }
    }
    libro.MoveNext();
  }
  GaugeBas_Dibujar(0);
  diario.Close();
  libro.Close();
}

}  // namespace

void RellenarFechaGrabacion() { FechasDesdeDiario(false); }

void ReescribirFechasGrabacion() { FechasDesdeDiario(true); }

std::string LeerExtraAsiento(const std::string& fecha, const std::string& asiento) {
  const Programa& p = ElPrograma();
  if (!p.EmpresaAbierta) return {};
  HostTable diario;
  AbrirDiario(diario);
  std::string r = ExtraAsiento(diario, fecha, asiento);
  diario.Close();
  return r;
}
