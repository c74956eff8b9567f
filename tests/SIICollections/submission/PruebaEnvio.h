// Base de las pruebas del envío y de las respuestas: una empresa abierta con su tabla de estado SII
// y su libro de IVA vacíos (y, si se pide, los del ejercicio anterior), el estado del envío limpio y
// ayudas para escribir y leer registros.
#pragma once
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../common/PruebaPrograma.h"
#include "hosttable/HostTable.h"
#include "submission/EstadoEnvio.h"
#include "support/VentanaFija.h"

namespace prueba {

using Campos = std::map<int, std::string>;

// Otro proceso con una tabla cogida para escribir (más allá de la espera del programa) mientras vive.
class TablaCogida {
public:
  explicit TablaCogida(const std::string& ruta) {
    EXPECT_EQ(sqlite3_open(ruta.c_str(), &db_), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  ~TablaCogida() {
    sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
  }
  TablaCogida(const TablaCogida&) = delete;
  TablaCogida& operator=(const TablaCogida&) = delete;

private:
  sqlite3* db_ = nullptr;
};

class PruebaEnvio : public PruebaConPrograma {
protected:
  VentanaFija ventana;  // la ventana principal que leen los almacenes

  void SetUp() override {
    PruebaConPrograma::SetUp();
    envio::ReiniciarEstadoEnvio();
    AbrirEmpresa("01");
    Programa& p = ElPrograma();
    p.EjercicioEmpresa = "2024";
    p.EsEmpresaIVA = true;
    p.RegimenSeleccionado = 1;
    p.CarpetaSII = Home().Unir("sii/");
    std::filesystem::create_directories(p.CarpetaSII);
    hosttable::HostTable::Crear(envio::RutaTablaEstado(), hosttable::TipoTabla::Vxsii);
    hosttable::HostTable::Crear(envio::RutaLibro(), hosttable::TipoTabla::Iva01);
  }
  void TearDown() override {
    envio::ReiniciarEstadoEnvio();
    PruebaConPrograma::TearDown();
  }

  // Empresa del ejercicio anterior con sus dos tablas vacías.
  void ConAnterior() {
    Programa& p = ElPrograma();
    p.CarpetaDatosAnterior = Home().Unir("anterior/");
    p.NumeroEmpresaAnterior = "02";
    std::filesystem::create_directories(p.CarpetaDatosAnterior);
    hosttable::HostTable::Crear(envio::RutaTablaEstadoAnterior(), hosttable::TipoTabla::Vxsii);
    hosttable::HostTable::Crear(envio::RutaLibroAnterior(), hosttable::TipoTabla::Iva01);
  }

  static void Anadir(const std::string& ruta, const Campos& campos) {
    hosttable::HostTable t;
    t.Open(ruta);
    t.AddNew();
    for (const auto& [n, v] : campos) {
      if (n >= 1000) t.SetField(static_cast<int16_t>(n / 1000), static_cast<int16_t>(n % 1000), vb::Variant(v));
      else t.SetField(static_cast<int16_t>(n), 0, vb::Variant(v));
    }
    t.Update();
    t.Close();
  }

  // Escribe un campo del registro de id dado.
  static void Poner(const std::string& ruta, const std::string& id, int16_t campo, const std::string& valor) {
    hosttable::HostTable t;
    t.Open(ruta);
    t.SetFilter(hosttable::Filtro::Campo("ID").Igual(vb::Variant(id)));
    t.MoveFirst();
    t.Edit();
    t.SetField(campo, 0, vb::Variant(valor));
    t.Update();
    t.Close();
  }

  // Valores de un campo de los registros seleccionados por un campo igual a un valor.
  static std::vector<std::string> Leer(const std::string& ruta, const std::string& campoSel, const std::string& valor,
                                       int16_t campo, int16_t sub = 0) {
    hosttable::HostTable t;
    t.Open(ruta);
    t.SetFilter(hosttable::Filtro::Campo(campoSel).Igual(vb::Variant(valor)));
    std::vector<std::string> r;
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) r.push_back(t.Field(campo, sub).ComoTexto());
    t.Close();
    return r;
  }
  static std::string Uno(const std::string& ruta, const std::string& id, int16_t campo) {
    auto v = Leer(ruta, "ID", id, campo);
    return v.empty() ? "<ninguno>" : v.front();
  }
  static long Cuantos(const std::string& ruta) {
    hosttable::HostTable t;
    t.Open(ruta);
    long n = t.RecordCount();
    t.Close();
    return n;
  }
};

}  // namespace prueba
