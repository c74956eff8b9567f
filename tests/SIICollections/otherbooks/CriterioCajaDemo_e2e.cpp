// De extremo a extremo con las facturas del criterio de caja de la demostración: cada factura llega
// a la agencia una sola vez con los importes de sus líneas del libro (su cobro o pago, otro asiento
// del libro, no se suma), en emitidas y recibidas, IVA e IGIC, del ejercicio y del anterior; y cada
// cobro o pago llega a los libros 5 y 6 con su propia fecha e importe.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "SIICollections/mainwindow/PruebaAgenciaVentana.h"
#include "host/LibroIva.h"
#include "support/XPathMensaje.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

namespace {

using ventana::FrmSII;
using namespace libroiva;

// Una línea del libro con lo que miran estas pruebas.
struct Linea {
  std::string cuenta, nif, factura, asiento, letra, serie, extendido, fechaFactura, fechaCobro;
  double base = 0, cuota = 0, total = 0;
};

std::vector<Linea> LeerLibro(const std::string& ruta) {
  hosttable::HostTable t;
  EXPECT_TRUE(t.Open(ruta)) << ruta;
  std::vector<Linea> r;
  for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
    auto texto = [&](int16_t campo) { return vb::Trim(t.Field(campo, 0).ComoTexto()); };
    auto numero = [&](int16_t campo) { return vb::TextoANumeroEs(t.Field(campo, 0).ComoTexto()).value_or(0); };
    Linea l;
    l.cuenta = texto(kCliente), l.nif = texto(kNif), l.factura = texto(kFactura), l.asiento = texto(kAsiento);
    l.letra = texto(kLetra), l.serie = texto(kSerie), l.extendido = texto(kFacturaExtendida);
    l.fechaFactura = texto(kFechaFactura), l.fechaCobro = texto(kFechaCobro);
    l.base = numero(kBase), l.cuota = numero(kCuota), l.total = numero(kTotal);
    r.push_back(std::move(l));
  }
  return r;
}

std::string FechaAgencia(const std::string& texto) {
  const auto f = vb::TextoAFecha(texto);
  return f ? vb::FormatoFecha(*f, "dd-mm-yyyy") : "?" + texto;
}

// Suma de los números de los elementos de ese nombre local en el registro guardado por la agencia.
double Suma(const prueba::XPathMensaje& x, const char* nombre) {
  double s = 0;
  for (const std::string& v : x.Valores(std::string("//*[local-name()='") + nombre + "']")) s += std::stod(v);
  return s;
}

class CriterioCajaDemoE2e : public prueba::PruebaAgenciaVentana {
protected:
  void SetUp() override {
    PruebaAgenciaVentana::SetUp();
    Preparar(2025, 4);
  }
  std::string Libro(const std::string& numero) { return Home().Unir("datos/iva01" + numero + ".vxd"); }

  // Las facturas que tienen cobro o pago por caja (letras de caja del libro) llegan una vez, con la
  // base, la cuota y el total de sus propias líneas. Una factura es su número, su NIF y su fecha (el
  // proveedor numera cada año desde 1).
  void ComprobarFacturas(const std::vector<Linea>& libro, const std::string& letrasCaja, bool emitidas,
                         const std::string& agencia, const std::string& nif, long& comprobadas) {
    const auto registros =
        agencia_->simulador.Almacen().Registros(agencia, emitidas ? "FacturasEmitidas" : "FacturasRecibidas", nif);
    for (const Linea& cobro : libro) {
      if (cobro.letra.size() != 1 || letrasCaja.find(cobro.letra) == std::string::npos) continue;
      double base = 0, cuota = 0;
      std::string numero;
      for (const Linea& l : libro)
        if (l.cuenta == cobro.cuenta && l.factura == cobro.factura && l.letra != cobro.letra) {
          base += l.base;
          cuota += l.cuota;
          numero = emitidas ? vb::Trim(l.serie + " " + l.extendido) : l.factura;
        }
      const std::string id = cobro.letra + " " + cobro.factura;
      ASSERT_FALSE(numero.empty()) << id << ": la factura del cobro no está en el libro";
      std::vector<const agencia::RegistroAgencia*> suyos;
      for (const auto& r : registros)
        if (vb::Trim(r.numSerie) == numero && (emitidas ? r.contraparte : r.emisor) == cobro.nif &&
            r.fechaExpedicion == FechaAgencia(cobro.fechaFactura))
          suyos.push_back(&r);
      ASSERT_EQ(suyos.size(), 1u) << id;
      const prueba::XPathMensaje x(suyos.front()->xml, agencia == "aeat");
      EXPECT_NEAR(Suma(x, "BaseImponible"), base, 0.005) << id;
      EXPECT_NEAR(Suma(x, emitidas ? "CuotaRepercutida" : "CuotaSoportada"), cuota, 0.005) << id;
      EXPECT_NEAR(std::stod(x.Valor("//*[local-name()='ImporteTotal']")), base + cuota, 0.005) << id;
      ++comprobadas;
    }
  }
};

struct CasoEmpresa {
  bool igic;
  const char* agencia;
  const char* letrasCobro;  // emitidas
  const char* letrasPago;   // recibidas
};

class FacturasCriterioCajaE2e : public CriterioCajaDemoE2e, public ::testing::WithParamInterface<CasoEmpresa> {};

TEST_P(FacturasCriterioCajaE2e, CadaFacturaUnaVezConLosImportesDeSuAsiento) {
  const CasoEmpresa& c = GetParam();
  FrmSII& v = Abrir(c.igic);
  const std::string nif = c.igic ? demo_.nifIgic : demo_.nifIva;
  // La de IVA desde el ejercicio anterior: también sus facturas (la empresa 02).
  const std::string desde = c.igic ? "01/01/25" : "01/01/24";
  Presentar(v, 0, desde, "31/12/25");
  Presentar(v, 1, desde, "31/12/25");
  std::vector<Linea> libro = LeerLibro(Libro(c.igic ? "03" : "01"));
  long comprobadas = 0;
  ComprobarFacturas(libro, c.letrasCobro, true, c.agencia, nif, comprobadas);
  ComprobarFacturas(libro, c.letrasPago, false, c.agencia, nif, comprobadas);
  if (!c.igic) {
    const std::vector<Linea> anterior = LeerLibro(Libro("02"));
    ComprobarFacturas(anterior, c.letrasCobro, true, c.agencia, nif, comprobadas);
    ComprobarFacturas(anterior, c.letrasPago, false, c.agencia, nif, comprobadas);
  }
  EXPECT_GE(comprobadas, c.igic ? 4 : 8);
}

INSTANTIATE_TEST_SUITE_P(Empresas, FacturasCriterioCajaE2e,
                         ::testing::Values(CasoEmpresa{false, "aeat", "W", "V"}, CasoEmpresa{true, "atc", "Y", "X"}),
                         [](const auto& i) { return std::string(i.param.igic ? "Igic" : "Iva"); });

// Libros 5 y 6 de la empresa acogida al criterio de caja: un registro por cobro o pago, con la fecha
// del cobro (la contable de su asiento) y su importe, nunca el de la factura sumado dos veces.
struct CasoLibroCaja {
  int libro;
  const char* libroAgencia;
  const char* letra;
  const char* elemento;  // Cobro o Pago
  int libroFacturas;     // el de sus facturas: 0 emitidas, 1 recibidas
  const char* libroAgenciaFacturas;
};

class CobrosPagosCajaE2e : public CriterioCajaDemoE2e, public ::testing::WithParamInterface<CasoLibroCaja> {};

TEST_P(CobrosPagosCajaE2e, CadaCobroConSuFechaYSuImporte) {
  const CasoLibroCaja& c = GetParam();
  UtilidadesHost().SaveSetting("Active", demo_.empresaCaja, "", "");
  FrmSII& v = Abrir(false);
  Presentar(v, c.libro, "01/01/25", "31/12/25");
  const auto registros = agencia_->simulador.Almacen().Registros("aeat", c.libroAgencia, demo_.nifCaja);
  std::map<std::string, std::vector<std::pair<std::string, double>>> presentados;  // número -> (fecha, importe)
  for (const auto& r : registros) {
    const prueba::XPathMensaje x(r.xml, true);
    const std::string base = std::string("//*[local-name()='") + c.elemento + "']/*[local-name()='";
    presentados[vb::Trim(x.Valor("//*[local-name()='NumSerieFacturaEmisor']"))].push_back(
        {x.Valor(base + "Fecha']"), std::stod(x.Valor(base + "Importe']"))});
  }
  long cobros = 0;
  for (const Linea& l : LeerLibro(Libro("04"))) {
    if (l.letra != c.letra) continue;
    ++cobros;
    // El número con que se presentó su factura: el de emitidas lleva la serie y el número extendido;
    // el de recibidas, la serie y el extendido sólo si pasa de 16 caracteres.
    std::string numero = c.libroFacturas == 0 ? vb::Trim(l.serie + " " + l.extendido)
                                              : vb::Trim(l.serie + " " + (l.extendido.size() > 16 ? l.extendido : l.factura));
    if (numero.empty()) numero = l.factura;
    const auto& suyos = presentados[numero];
    ASSERT_EQ(suyos.size(), 1u) << numero;
    EXPECT_EQ(suyos.front().first, FechaAgencia(l.fechaCobro)) << numero;
    EXPECT_NEAR(suyos.front().second, l.total, 0.005) << numero;
  }
  EXPECT_GT(cobros, 0);
  EXPECT_EQ(static_cast<long>(registros.size()), cobros);
}

// Un cobro o pago se presenta bajo la identificación (emisor, número y fecha) de la factura que la
// agencia ya tiene: si no, informa de una factura que no existe.
TEST_P(CobrosPagosCajaE2e, CadaCobroConLaIdentificacionDeSuFactura) {
  const CasoLibroCaja& c = GetParam();
  UtilidadesHost().SaveSetting("Active", demo_.empresaCaja, "", "");
  FrmSII& v = Abrir(false);
  Presentar(v, c.libroFacturas, "01/01/25", "31/12/25");
  Presentar(v, c.libro, "01/01/25", "31/12/25");
  auto& almacen = agencia_->simulador.Almacen();
  // La identificación de la factura: emisor, número y fecha de expedición tal como los guardó.
  auto idFactura = [](const agencia::RegistroAgencia& r) { return r.emisor + "|" + r.numSerie + "|" + r.fechaExpedicion; };
  std::set<std::string> facturas;
  for (const auto& r : almacen.Registros("aeat", c.libroAgenciaFacturas, demo_.nifCaja)) facturas.insert(idFactura(r));
  const auto cobros = almacen.Registros("aeat", c.libroAgencia, demo_.nifCaja);
  ASSERT_FALSE(cobros.empty());
  for (const auto& r : cobros) {
    EXPECT_EQ(facturas.count(idFactura(r)), 1u) << idFactura(r) << " no es la identificación de ninguna factura presentada";
    EXPECT_FALSE(r.emisor.empty() || r.numSerie.empty() || r.fechaExpedicion.empty()) << idFactura(r);
  }
  // Cada factura con cobro o pago por caja del libro tiene el suyo.
  long conCobro = 0;
  for (const Linea& l : LeerLibro(Libro("04")))
    if (l.letra == c.letra) ++conCobro;
  EXPECT_EQ(static_cast<long>(cobros.size()), conCobro);
}

INSTANTIATE_TEST_SUITE_P(Libros, CobrosPagosCajaE2e,
                         ::testing::Values(CasoLibroCaja{5, "CobrosEmitidas", "W", "Cobro", 0, "FacturasEmitidas"},
                                           CasoLibroCaja{6, "PagosRecibidas", "V", "Pago", 1, "FacturasRecibidas"}),
                         [](const auto& i) { return "Libro" + std::to_string(i.param.libro); });

}  // namespace
