// Base de las pruebas de los cobros en metálico: la empresa de los libros por rejilla con su
// diario, su plan de cuentas y su tabla de clientes pequeños (los apuntes y cuentas que da cada
// prueba), y registros de la colección hechos a mano.
#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LibroRejillaPrueba.h"
#include "hosttable/HostTable.h"
#include "otherbooks/CobroMetalico.h"

namespace prueba {

struct ApunteDiario {
  std::string asiento, cuenta;
  bool haber;
  double importe;
  std::string documento = "1";
};

struct CuentaPlan {
  std::string cuenta, nif;
};

class PruebaCobrosMetalico : public PruebaLibroRejilla {
protected:
  void SetUp() override {
    PruebaLibroRejilla::SetUp();
    ElPrograma().EjercicioEmpresa = "2025";
    ElPrograma().EmpresaAbierta = true;
  }

  // La tabla vacía, también si ya existía.
  static void Nueva(const std::string& ruta, hosttable::TipoTabla tipo) {
    for (const char* extension : {"", "-wal", "-shm"}) std::filesystem::remove(ruta + extension);
    hosttable::HostTable::Crear(ruta, tipo);
  }

  static void EscribirDiario(const std::vector<ApunteDiario>& apuntes) {
    const std::string ruta = ElPrograma().CarpetaDatos + "extra01.vxd";
    Nueva(ruta, hosttable::TipoTabla::Extra);
    hosttable::HostTable t;
    t.Open(ruta);
    for (const ApunteDiario& a : apuntes) {
      t.AddNew();
      t.SetField(1, 0, vb::Fecha::Desde(2025, 6, 1));
      t.SetField(2, 0, a.cuenta);
      t.SetField(3, 0, a.asiento);
      t.SetField(5, 0, std::string(a.haber ? "2" : "1"));
      t.SetField(6, 0, a.importe);
      t.SetField(8, 0, a.documento);
      t.Update();
    }
    t.Close();
  }

  static void EscribirPlan(const std::vector<CuentaPlan>& cuentas) {
    const std::string ruta = ElPrograma().CarpetaDatos + "PLANC01.vxd";
    Nueva(ruta, hosttable::TipoTabla::Planc);
    hosttable::HostTable t;
    t.Open(ruta);
    for (const CuentaPlan& c : cuentas) {
      t.AddNew();
      t.SetField(1, 0, c.cuenta);
      t.SetField(14, 0, c.nif);
      t.Update();
    }
    t.Close();
  }

  // Registro de control ya declarado de esa cuenta.
  static void Declarado(const std::string& cuenta, const std::string& nif = "B12345674", const std::string& tipo = "",
                        const std::string& pais = "", const std::string& estado = "CORRECTO") {
    hosttable::HostTable t;
    t.Open(envio::RutaTablaEstado());
    t.AddNew();
    t.SetField(envio::kId, 0, "ID-" + cuenta);
    t.SetField(envio::kNif, 0, nif);
    t.SetField(envio::kFechaDocumento, 0, std::string("2025"));
    t.SetField(envio::kNombre, 0, "CLIENTE " + cuenta);
    t.SetField(envio::kSerieFactura, 0, cuenta);
    t.SetField(envio::kPeriodo, 0, std::string("0A"));
    t.SetField(22, 0, tipo);
    t.SetField(23, 0, pais);
    t.SetField(envio::kEstado, 0, estado);
    t.SetField(envio::kHistorico, 0, std::string("alta anterior"));
    t.SetField(envio::kLibroRegistro, 0, std::string("COBROSMETALICO"));
    t.Update();
    t.Close();
  }

  // Un cliente calculado a mano, añadido a la colección.
  static std::shared_ptr<COBROENMETALICOCOL> Cobro(const std::string& cuenta, const std::string& nif, double total,
                                                   int32_t nivel = 0) {
    auto r = std::make_shared<COBROENMETALICOCOL>();
    r->OM00EstadoRegistro = nivel;
    r->OM01PeriodoLiquidacionEjercicio = "2025";
    r->OM02PeriodoLiquidacionPeriodo = "0A";
    r->OM03ContraparteNombreRazon = "CLIENTE " + cuenta;
    r->OM05ContraparteNombreNIF = nif;
    r->OM09ImporteTotal = total;
    r->OM13CuentaContable = cuenta;
    r->COBROENMETALICO(r, cuenta);
    return r;
  }

  // Estado guardado de cada registro de control, por cuenta.
  static std::map<std::string, std::vector<std::string>> Control(std::initializer_list<int16_t> campos) {
    std::map<std::string, std::vector<std::string>> m;
    hosttable::HostTable t;
    t.Open(envio::RutaTablaEstado());
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
      std::vector<std::string> v;
      for (int16_t c : campos) v.push_back(vb::CStr(t.Field(c, 0)));
      m[vb::CStr(t.Field(envio::kSerieFactura, 0))] = v;
    }
    t.Close();
    return m;
  }
};

}  // namespace prueba
