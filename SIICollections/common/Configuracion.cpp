// Ajustes del programa en el almacén del anfitrión, reflejados en las tablas SIICG.
#include "common/Configuracion.h"

#include <algorithm>
#include <vector>

#include "common/Programa.h"
#include "hosttable/HostTable.h"
#include "hostutilities/HostUtilities.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"

namespace {

using hosttable::Filtro;
using hosttable::HostTable;

// Campos del registro de ajustes.
constexpr int16_t kCampo = 1;
constexpr int16_t kTipo = 2;
constexpr int16_t kValor = 3;
constexpr int16_t kValorTipo = 4;
constexpr int16_t kFecha = 5;

enum class Reflejo { Lectura, Escritura };

// Ámbitos de AjustesAbiertos vivos; el último es el que se usa.
std::vector<AjustesAbiertos::Tabla*>& Ambitos() {
  static std::vector<AjustesAbiertos::Tabla*> v;
  return v;
}

}  // namespace

struct AjustesAbiertos::Tabla {
  HostTable t;
  std::string ruta;  // la abierta; "" hasta la primera lectura
};

namespace {

void PonerValor(HostTable& t, const std::string& valor, double tipo) {
  t.SetField(kTipo, 0, tipo);
  t.SetField(tipo == 0 ? kValor : kValorTipo, 0, valor);  // el otro campo de valor queda como estaba
  t.SetField(kFecha, 0, vb::FormatoFecha(vb::Date(), "dd/mm/yyyy"));
}

// Refleja la clave en la tabla: la añade si falta; si hay varios registros de la clave, todos
// menos el último por "FECHA" pasan a "ANULADO". Una escritura actualiza además el que queda.
void ReflejarEnTabla(const std::string& ruta, const std::string& clave, const std::string& valor,
                     const std::string& tipoTexto, Reflejo modo) {
  if (ruta.empty()) return;
  const double tipo = vb::Val(tipoTexto);
  // La tabla ya abierta de un recorrido, si es ésta; si no, una propia para esta lectura.
  AjustesAbiertos::Tabla* abierta = nullptr;
  if (modo == Reflejo::Lectura && !Ambitos().empty()) {
    AjustesAbiertos::Tabla& a = *Ambitos().back();
    if (a.ruta != ruta) {
      a.ruta.clear();
      if (a.t.Open(ruta)) a.ruta = ruta;
    }
    if (!a.ruta.empty()) abierta = &a;
  }
  HostTable propia;
  HostTable& t = abierta ? abierta->t : propia;
  try {
    // 1. La selección "CAMPO =" + clave, con la clave tomada literalmente.
    if (!abierta) t.Open(ruta);
    t.SetFilter(Filtro::Campo(kCampo).Igual(clave));
    const long registros = t.RecordCount();
    if (registros == 0) {
      // 2. Sin registro: se añade.
      t.AddNew();
      t.SetField(kCampo, 0, clave);
      PonerValor(t, valor, tipo);
      t.Update();
    } else if (registros == 1) {
      // 3. Uno: la lectura no lo toca; la escritura lo pone al día (el campo 1 no cambia).
      if (modo == Reflejo::Escritura) {
        t.Edit();
        PonerValor(t, valor, tipo);
        t.Update();
      }
    } else {
      // 4. Varios: en orden de "FECHA", todos menos el último se anulan.
      t.SetIndex("FECHA");
      t.MoveFirst();
      for (long i = 1; !t.Eof(); ++i) {
        if (i < registros) {
          t.Edit();
          t.SetField(kCampo, 0, "ANULADO");
          t.Update();
        } else if (modo == Reflejo::Escritura) {
          t.Edit();
          PonerValor(t, valor, tipo);
          t.Update();
        }
        t.MoveNext();
      }
    }
  } catch (const vb::VbError&) {
    // Una tabla que falta o está bloqueada sólo deja sin reflejo la clave: el valor ya está (o
    // se devuelve) en el almacén del anfitrión, y así lo quiere el programa, sin aviso.
  }
  propia.Close();
}

// Sin empresa abierta no hay carpeta ni número: no se construye ninguna ruta (una carpeta vacía
// llevaría la tabla a la carpeta del proceso) y la clave no se refleja.
std::string TablaEmpresa() {
  const Programa& p = ElPrograma();
  if (p.CarpetaDatos.empty() || p.NumeroEmpresa.empty()) return {};
  return p.CarpetaDatos + "SIICG" + p.NumeroEmpresa + ".VXD";
}

std::string TablaPlantilla() {
  const Programa& p = ElPrograma();
  if (p.CarpetaDatos.empty() || p.NumeroEmpresa.empty()) return {};
  return p.CarpetaDatos + "SIICG99.VXD";
}

}  // namespace

AjustesAbiertos::AjustesAbiertos() : tabla_(std::make_unique<Tabla>()) { Ambitos().push_back(tabla_.get()); }

AjustesAbiertos::~AjustesAbiertos() { Cerrar(); }

void AjustesAbiertos::Cerrar() {
  if (!tabla_) return;
  std::erase(Ambitos(), tabla_.get());
  tabla_.reset();
}

std::string LeerConfiguracion(const std::string& clave, const std::string& seccion, const std::string& defecto,
                              const std::string& programa, const std::string& tipo, const std::string&) {
  std::string valor = UtilidadesHost().GetSetting(clave, seccion, defecto, programa);
  ReflejarEnTabla(TablaEmpresa(), clave, valor, tipo, Reflejo::Lectura);
  return valor;
}

void GrabarConfiguracion(const std::string& clave, const std::string& valor, const std::string& seccion,
                         const std::string& programa, const std::string& tipo, const std::string&) {
  UtilidadesHost().SaveSetting(clave, valor, seccion, programa);
  ReflejarEnTabla(TablaPlantilla(), clave, valor, tipo, Reflejo::Escritura);
}
