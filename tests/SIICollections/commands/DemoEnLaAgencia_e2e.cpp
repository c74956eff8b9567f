// De extremo a extremo: lo que la agencia guarda de las facturas especiales de la demostración,
// leído contra sus líneas del libro, tras "VelmorixSII AUTOMATICO" con cada empresa activa: el
// justificante de compensación del régimen agrario (AG/0001, base y compensación sin cuota de IVA),
// y en la de IGIC la compra con AIEM (AI/0001), la de gasóleo con impuesto especial (IE/0001) y la
// venta con su línea de AIEM repercutido, con los dos lectores de recibidas (por rejilla y por
// colecciones, interruptor "Zuvek").
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "SIICollections/mainwindow/PruebaAgenciaVentana.h"
#include "commands/EjecucionAutomatica.h"
#include "host/LibroIva.h"
#include "support/XPathMensaje.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"

namespace {

using namespace libroiva;

// Las líneas del libro de una factura (por su número o su número extendido), en orden del libro.
struct LineaLibro {
  std::string letra;
  double base = 0, cuota = 0, porcentajeReagyp = 0, reagyp = 0, cuotaIiee = 0;
};

std::vector<LineaLibro> LineasDe(const std::string& ruta, const std::string& numero) {
  hosttable::HostTable t;
  EXPECT_TRUE(t.Open(ruta)) << ruta;
  std::vector<LineaLibro> r;
  auto texto = [&](int16_t n, int16_t sub = 0) { return vb::Trim(t.Field(n, sub).ComoTexto()); };
  auto numeroDe = [&](int16_t n, int16_t sub = 0) { return vb::TextoANumeroEs(texto(n, sub)).value_or(0); };
  for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
    if (texto(kFactura) != numero) continue;
    LineaLibro l;
    l.letra = texto(kLetra);
    l.base = numeroDe(kBase), l.cuota = numeroDe(kCuota);
    l.porcentajeReagyp = numeroDe(kGrupo, kPorcentajeReagyp), l.reagyp = numeroDe(kGrupo, kImporteReagyp);
    l.cuotaIiee = numeroDe(kCuotaIiee);
    r.push_back(l);
  }
  return r;
}

double Numero(const prueba::XPathMensaje& x, const std::string& nombre) {
  const std::string v = x.Valor("//*[local-name()='" + nombre + "']");
  return v.empty() ? NAN : std::stod(v);
}

struct CasoEmpresa {
  bool igic;
  bool colecciones;  // el lector de recibidas por colecciones
  const char* nombre;
};

class DemoEnLaAgenciaE2e : public prueba::PruebaAgenciaVentana, public ::testing::WithParamInterface<CasoEmpresa> {
protected:
  void SetUp() override {
    PruebaAgenciaVentana::SetUp();
    Preparar(0, 4);
    Activar(GetParam().igic);
    if (GetParam().colecciones) UtilidadesHost().SaveSetting("Zuvek", "1", "Desarrollo", "SII");
  }
  std::string Nif() const { return GetParam().igic ? demo_.nifIgic : demo_.nifIva; }
  std::string Libro() { return Home().Unir(std::string("datos/iva01") + (GetParam().igic ? "03" : "01") + ".vxd"); }
  std::string Agencia() const { return GetParam().igic ? "atc" : "aeat"; }

  // El registro que la agencia guarda de la factura de ese número: uno y sólo uno, admitido sin
  // errores (un total que no cuadra con su desglose sería "AceptadaConErrores").
  std::string Guardado(const char* libro, const std::string& numero) {
    std::vector<std::string> xml;
    for (const auto& r : agencia_->simulador.Almacen().Registros(Agencia(), libro, Nif()))
      if (vb::Trim(r.numSerie) == numero) {
        xml.push_back(r.xml);
        EXPECT_EQ(r.estado, "Correcta") << numero << " " << r.codigoError << " " << r.descripcionError;
      }
    EXPECT_EQ(xml.size(), 1u) << numero;
    return xml.empty() ? std::string("<vacio/>") : xml.front();
  }
};

TEST_P(DemoEnLaAgenciaE2e, LasFacturasEspecialesLleganComoSuLibro) {
  EjecutarAutomatico();
  const std::string log = prueba::LeerFichero(ventana::RutaRegistroAutomatico());
  const bool iva = !GetParam().igic;

  // Compensación del régimen agrario: base, porcentaje y compensación de su línea; el total y la
  // cuota deducible llevan la compensación, y no hay cuota de IVA.
  {
    const std::vector<LineaLibro> l = LineasDe(Libro(), "AG/0001");
    ASSERT_EQ(l.size(), 1u);
    ASSERT_GT(l[0].porcentajeReagyp, 0);
    ASSERT_EQ(l[0].cuota, 0);
    const prueba::XPathMensaje x(Guardado("FacturasRecibidas", "AG/0001"), iva);
    EXPECT_NEAR(Numero(x, "ImporteTotal"), l[0].base + l[0].reagyp, 0.005) << log;
    EXPECT_NEAR(Numero(x, "BaseImponible"), l[0].base, 0.005);
    EXPECT_NEAR(Numero(x, "PorcentCompensacionREAGYP"), l[0].porcentajeReagyp, 0.005);
    EXPECT_NEAR(Numero(x, "ImporteCompensacionREAGYP"), l[0].reagyp, 0.005);
    EXPECT_NEAR(Numero(x, "CuotaDeducible"), l[0].reagyp, 0.005);
    EXPECT_EQ(x.Cuenta("//*[local-name()='CuotaSoportada']"), 0u);
  }
  if (iva) return;

  // AIEM de una compra: el total lleva base, cuota y AIEM, y el AIEM va en su bloque.
  {
    const std::vector<LineaLibro> l = LineasDe(Libro(), "AI/0001");
    ASSERT_EQ(l.size(), 2u);
    const LineaLibro& igic = l[0].letra == "A" ? l[1] : l[0];
    const LineaLibro& aiem = l[0].letra == "A" ? l[0] : l[1];
    ASSERT_EQ(aiem.letra, "A");
    const prueba::XPathMensaje x(Guardado("FacturasRecibidas", "AI/0001"), false);
    EXPECT_NEAR(Numero(x, "ImporteTotal"), igic.base + igic.cuota + aiem.cuota, 0.005);
    EXPECT_NEAR(Numero(x, "CuotaAIEM"), aiem.cuota, 0.005) << log;
    EXPECT_NEAR(Numero(x, "BaseImponible"), igic.base, 0.005);
  }
  // Impuesto especial: su clave, exención, régimen suspensivo y cuota (campo 42), fuera del total.
  {
    const std::vector<LineaLibro> l = LineasDe(Libro(), "IE/0001");
    ASSERT_EQ(l.size(), 2u);
    const prueba::XPathMensaje x(Guardado("FacturasRecibidas", "IE/0001"), false);
    EXPECT_EQ(x.Valor("//*[local-name()='ClaveImpuestoEspecial']"), "01") << log;
    EXPECT_EQ(x.Valor("//*[local-name()='Exenta']"), "N");
    EXPECT_EQ(x.Valor("//*[local-name()='RegimenSuspensivo']"), "N");
    EXPECT_NEAR(Numero(x, "CuotaIIEECAC"), l[1].cuotaIiee, 0.005);
    EXPECT_NEAR(Numero(x, "ImporteTotal"), l[0].base + l[0].cuota, 0.005);
  }
  // Venta con AIEM repercutido: la cuota de su línea "I".
  {
    const std::vector<LineaLibro> l = LineasDe(Libro(), "A000901");
    ASSERT_EQ(l.size(), 2u);
    ASSERT_EQ(l[1].letra, "I");
    const prueba::XPathMensaje x(Guardado("FacturasEmitidas", "A " + std::to_string(vb::Now().Anio()) + "-000901"),
                                 false);
    EXPECT_NEAR(Numero(x, "CuotaAIEM"), l[1].cuota, 0.005) << log;
    EXPECT_NEAR(Numero(x, "BaseImponible"), l[0].base, 0.005);
  }
}

// Dos recibidas de un proveedor en un asiento, numeradas sólo por su número extendido (campo 5 en
// blanco): cada una llega una vez, con su número y los importes de su propia línea, y sus líneas
// del libro llevan cada una su ID SII.
TEST_P(DemoEnLaAgenciaE2e, LasRecibidasNumeradasPorExtensionSonDosFacturas) {
  EjecutarAutomatico();
  const std::string log = prueba::LeerFichero(ventana::RutaRegistroAutomatico());
  hosttable::HostTable t;
  ASSERT_TRUE(t.Open(Libro()));
  std::set<std::string> ids;
  long vistas = 0;
  for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
    const std::string extendido = vb::Trim(t.Field(kFacturaExtendida, 0).ComoTexto());
    if (extendido.rfind("FVEXT-", 0) != 0) continue;
    ++vistas;
    ASSERT_EQ(vb::Trim(t.Field(kFactura, 0).ComoTexto()), "");
    const double base = vb::TextoANumeroEs(vb::Trim(t.Field(kBase, 0).ComoTexto())).value_or(0);
    const double cuota = vb::TextoANumeroEs(vb::Trim(t.Field(kCuota, 0).ComoTexto())).value_or(0);
    ids.insert(vb::Trim(t.Field(kIdSii, 0).ComoTexto()));
    const prueba::XPathMensaje x(Guardado("FacturasRecibidas", extendido), !GetParam().igic);
    EXPECT_NEAR(Numero(x, "ImporteTotal"), base + cuota, 0.005) << extendido << "\n" << log;
    EXPECT_NEAR(Numero(x, "BaseImponible"), base, 0.005) << extendido;
  }
  EXPECT_EQ(vistas, 2);
  EXPECT_EQ(ids.size(), 2u);
  EXPECT_EQ(ids.count(""), 0u);
}

INSTANTIATE_TEST_SUITE_P(Empresas, DemoEnLaAgenciaE2e,
                         ::testing::Values(CasoEmpresa{false, false, "Iva"}, CasoEmpresa{true, false, "Igic"},
                                           CasoEmpresa{true, true, "IgicPorColecciones"}),
                         [](const auto& i) { return std::string(i.param.nombre); });

}  // namespace
