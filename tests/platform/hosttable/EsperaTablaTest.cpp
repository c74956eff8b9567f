// La espera a una tabla que otro proceso tiene cogida: acotada a 5 s y con la espera del reloj del
// programa (el de las pruebas no espera de verdad; el del sistema, sí).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "hosttable/Errores.h"
#include "hosttable/HostTable.h"
#include "support/Entorno.h"
#include "support/Errores.h"
#include "vb/Reloj.h"

using hosttable::HostTable;
using hosttable::TipoTabla;

TEST(EsperaTabla, LaTablaCogidaSeEsperaCincoSegundosDelRelojDelProgramaYSeDiceBloqueada) {
  prueba::CarpetaTemporal carpeta;
  const std::string libro = carpeta.Unir("iva0101.vxd");
  HostTable::Crear(libro, TipoTabla::Iva01);
  auto reloj = std::make_shared<vb::RelojFalso>();
  vb::EstablecerReloj(reloj);
  sqlite3* otro = nullptr;
  ASSERT_EQ(sqlite3_open(libro.c_str(), &otro), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(otro, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
  HostTable t;
  ASSERT_TRUE(t.Open(libro));
  const long error = prueba::NumeroError([&] {
    t.AddNew();
    t.SetField(12, 0, "L1");
    t.Update();
  });
  EXPECT_EQ(error, hosttable::errTablaBloqueada);
  EXPECT_GE(reloj->dormidoMs, 5000);
  EXPECT_LE(reloj->dormidoMs, 5100);
  sqlite3_exec(otro, "ROLLBACK;", nullptr, nullptr, nullptr);
  sqlite3_close(otro);
  vb::EstablecerReloj(nullptr);
}
