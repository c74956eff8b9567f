// De extremo a extremo, la identidad de una factura recibida: facturas escritas en el libro de la
// demostración como las deja el anfitrión en los casos que antes se juntaban, se perdían o se
// presentaban dos veces, leídas por el lector de la ventana y presentadas en una ejecución
// desatendida al simulador de la agencia. Cada factura llega una vez con sus importes, todas sus
// líneas llevan el ID de su registro de estado, y la ejecución siguiente no presenta nada.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "SIICollections/mainwindow/PruebaAgenciaVentana.h"
#include "commands/EjecucionAutomatica.h"
#include "host/IdentidadFactura.h"
#include "host/LibroIva.h"
#include "support/XPathMensaje.h"
#include "vb/Texto.h"

namespace {

using namespace libroiva;

struct LineaCaso {
  double base;
  std::string idSii;  // el que ya lleva en el libro
};

struct FacturaCaso {
  const char* caso;
  std::string asiento, numero, extendido;
  std::vector<LineaCaso> lineas;
  std::string presentado;  // número con que debe llegar a la agencia
};

// Los casos de la tabla: el extendido sólo (dos facturas de un asiento), un ID viejo en una línea,
// el ID de otra factura ya presentada y el ID copiado con el asiento en otra factura.
const std::vector<FacturaCaso>& Casos() {
  static const std::vector<FacturaCaso> casos = {
      {"extendido A", "99001", "", "EXTPROBE-000000000A", {{123.95, ""}}, "EXTPROBE-000000000A"},
      {"extendido B", "99001", "", "EXTPROBE-000000000B", {{1000.0, ""}, {582.41, ""}}, "EXTPROBE-000000000B"},
      {"ID viejo en una línea", "99002", "IDP-VIEJO", "", {{200.0, ""}, {50.0, "VIEJO00000000001"}}, "IDP-VIEJO"},
      {"ID de otra factura presentada", "99003", "IDP-AJENO", "", {{300.0, "AJENO00000000001"}}, "IDP-AJENO"},
      {"asiento copiado con su ID", "99004", "IDP-COPIA-1", "", {{400.0, "COPIA00000000001"}}, "IDP-COPIA-1"},
      {"la copia", "99005", "IDP-COPIA-2", "", {{410.0, "COPIA00000000001"}, {10.0, ""}}, "IDP-COPIA-2"},
  };
  return casos;
}

double Cuota(double base) { return std::round(base * 21.0) / 100.0; }

class IdentidadRecibidasE2e : public prueba::PruebaAgenciaVentana {
protected:
  void SetUp() override {
    PruebaAgenciaVentana::SetUp();
    Preparar(0, 4);
    UtilidadesHost().SaveSetting("Certificado", agencia_->pki.valido.nombre, demo_.nifIva, "SII");
    for (const auto& e : std::filesystem::recursive_directory_iterator(Home().Ruta()))
      if (e.path().filename() == "iva0101.vxd") libro = e.path().string();
    ASSERT_FALSE(libro.empty());
    estados = (std::filesystem::path(libro).parent_path() / "VXSII01.VXD").string();
    EscribirCasos();
  }

  // Copia una recibida nacional al 21 % de la demostración (su proveedor existe) en cada línea de
  // los casos, con su asiento, número, importes, fecha de noviembre e ID.
  void EscribirCasos() {
    hosttable::HostTable t;
    ASSERT_TRUE(t.Open(libro));
    std::map<std::pair<int16_t, int16_t>, std::string> modelo;
    for (t.MoveFirst(); !t.Eof() && modelo.empty(); t.MoveNext()) {
      const std::string nifLinea = vb::Trim(t.FieldText(kNif));
      if (vb::Trim(t.FieldText(kLetra)) != "S" || nifLinea.empty() || nifLinea[0] != 'B' ||
          t.FieldText(kPorcentaje) != "21" || !vb::Trim(t.FieldText(kGrupo, kFacturasResumen)).empty())
        continue;
      for (const auto& c : t.Tabla().campos) modelo[{c.numero, c.sub}] = t.FieldText(c.numero, c.sub);
    }
    ASSERT_FALSE(modelo.empty());
    nif = vb::Trim(modelo[{kNif, 0}]);
    cuenta = vb::Trim(modelo[{kCliente, 0}]);
    for (const FacturaCaso& f : Casos())
      for (const LineaCaso& l : f.lineas) {
        t.AddNew();
        for (const auto& [campo, valor] : modelo) t.SetField(campo.first, campo.second, valor);
        const double cuota = Cuota(l.base);
        t.SetField(kAsiento, 0, f.asiento);
        t.SetField(kFactura, 0, f.numero);
        t.SetField(kFacturaExtendida, 0, f.extendido);
        t.SetField(kSerie, 0, "");
        t.SetField(kBase, 0, l.base);
        t.SetField(kCuota, 0, cuota);
        t.SetField(kTotal, 0, l.base + cuota);
        for (int16_t c : {kFechaFactura, kFechaContable}) t.SetField(c, 0, "05/11/26");
        t.SetField(kGrupo, kFechaGrabacion, "05/11/26");
        t.SetField(kIdSii, 0, l.idSii);
        t.SetField(kPresentacion, 0, "");
        t.Update();
      }
    t.Close();
    // La factura ya presentada con el ID que el tercer caso lleva en su línea.
    hosttable::HostTable e;
    ASSERT_TRUE(e.Open(estados));
    e.AddNew();
    e.SetField(envio::kId, 0, "AJENO00000000001");
    e.SetField(envio::kNif, 0, "B99999999");
    e.SetField(envio::kNumeroFactura, 0, "OTRA-PRESENTADA");
    e.SetField(envio::kEstado, 0, "CORRECTO");
    e.SetField(envio::kLibroRegistro, 0, "RECIBIDAS");
    e.Update();
    e.Close();
  }

  // ID de las líneas del libro de una factura del caso.
  std::vector<std::string> IdsDelLibro(const FacturaCaso& f) {
    hosttable::HostTable t;
    EXPECT_TRUE(t.Open(libro));
    t.SetFilter(IdentidadFactura{cuenta, nif, f.asiento, "", f.numero, f.extendido}.Lineas());
    std::vector<std::string> r;
    for (; !t.Eof(); t.MoveNext()) r.push_back(vb::Trim(t.FieldText(kIdSii)));
    return r;
  }
  // Registros de estado con ese ID.
  std::vector<std::string> EstadosDelId(const std::string& id) {
    hosttable::HostTable t;
    EXPECT_TRUE(t.Open(estados));
    t.SetFilter(hosttable::Filtro::Campo(envio::kId).Igual(id));
    std::vector<std::string> r;
    for (; !t.Eof(); t.MoveNext()) r.push_back(t.FieldText(envio::kEstado) + " " + t.FieldText(envio::kNumeroFactura));
    return r;
  }

  std::string libro, estados, nif, cuenta;
};

TEST_F(IdentidadRecibidasE2e, CadaFacturaUnaVezConSusImportesYSuIdEnTodasSusLineas) {
  EjecutarAutomatico();
  const std::string log = prueba::LeerFichero(ventana::RutaRegistroAutomatico());
  const auto registros = agencia_->simulador.Almacen().Registros("aeat", "FacturasRecibidas", demo_.nifIva);
  std::set<std::string> idsVistos;
  for (const FacturaCaso& f : Casos()) {
    SCOPED_TRACE(f.caso);
    std::vector<const agencia::RegistroAgencia*> suyos;
    for (const auto& r : registros)
      if (r.emisor == nif && vb::Trim(r.numSerie) == f.presentado) suyos.push_back(&r);
    ASSERT_EQ(suyos.size(), 1u) << log;
    const prueba::XPathMensaje x(suyos.front()->xml, true);
    double base = 0, cuota = 0;
    for (const LineaCaso& l : f.lineas) {
      base += l.base;
      cuota += Cuota(l.base);
    }
    EXPECT_NEAR(std::stod(x.Valor("//*[local-name()='ImporteTotal']")), base + cuota, 0.005);
    double bases = 0;
    for (const std::string& b : x.Valores("//*[local-name()='DetalleIVA']/*[local-name()='BaseImponible']"))
      bases += std::stod(b);
    EXPECT_NEAR(bases, base, 0.005);
    EXPECT_EQ(x.Valor("//*[local-name()='FechaExpedicionFacturaEmisor']"), "05-11-2026");
    // Un ID en todas sus líneas, el de su único registro de estado, y ninguna otra factura con él.
    const auto ids = IdsDelLibro(f);
    ASSERT_EQ(ids.size(), f.lineas.size());
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 1u);
    EXPECT_FALSE(ids.front().empty());
    EXPECT_TRUE(idsVistos.insert(ids.front()).second) << "ID compartido con otra factura";
    EXPECT_EQ(EstadosDelId(ids.front()), std::vector<std::string>{"CORRECTO " + f.presentado});
  }
  // La siguiente ejecución no tiene nada que presentar de estas facturas.
  const auto envios = agencia_->simulador.Almacen().ContarEnvios();
  reloj->Avanzar(60000);
  EjecutarAutomatico();
  EXPECT_EQ(agencia_->simulador.Almacen().ContarEnvios(), envios) << prueba::LeerFichero(ventana::RutaRegistroAutomatico());
  for (const FacturaCaso& f : Casos()) {
    const auto ids = IdsDelLibro(f);
    EXPECT_EQ(EstadosDelId(ids.front()).size(), 1u) << f.caso;
  }
}

}  // namespace
