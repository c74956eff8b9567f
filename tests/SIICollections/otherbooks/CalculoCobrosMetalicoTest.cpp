// Cálculo de los cobros en metálico sobre un diario pequeño: los totales por cliente contra sumas
// hechas aquí en céntimos (6.000,00 justos no se declaran aunque la suma en coma flotante pase; un
// céntimo más, sí), asientos mezclados, devoluciones, clientes ya declarados o de contado, y la
// identificación desde el plan de cuentas o la tabla de clientes.
#include "otherbooks/CalculoCobrosMetalico.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "CobrosMetalicoPrueba.h"
#include "otherbooks/CobroMetalico.h"

namespace {

using namespace cobrosmetalico;
using prueba::ApunteDiario;

class CalculoCobrosMetalicoTest : public prueba::PruebaCobrosMetalico {
protected:
  // Cobro por caja de un cliente en un asiento propio: caja al debe, el cliente al haber.
  static void Cobro(std::vector<ApunteDiario>& d, const std::string& asiento, const std::string& cliente, double importe,
                    const std::string& documento = "1") {
    d.push_back({asiento, "57000000", false, importe, documento});
    d.push_back({asiento, cliente, true, -importe, documento});
  }
  static long Centimos(double v) { return std::lround(v * 100); }
  std::map<std::string, COBROENMETALICOCOL> Calcular() {
    LeerCobrosMetalico(*ventana);
    std::map<std::string, COBROENMETALICOCOL> m;
    for (long i = 1; i <= ColeccionCobrosMetalico().Count(); ++i) m[CobroEn(i).OM13CuentaContable] = CobroEn(i);
    return m;
  }
  std::string Listado(const std::string& titulo) {
    for (const auto& l : ui->listados)
      if (l.titulo == titulo) {
        std::string t;
        for (const auto& f : l.filas) t += vb::Join(f, "\t") + "\n";
        return t;
      }
    return "<sin listado " + titulo + ">";
  }
};

TEST_F(CalculoCobrosMetalicoTest, TotalesPorClienteContraSumasHechasAparte) {
  // Importes en céntimos de cada cliente: la suma exacta que el cálculo ha de dar.
  const std::vector<long> justo = {240201, 14667, 120380, 92910, 131842};  // 6.000,00: en doble pasa de 6000
  const std::vector<long> unCentimoMas = {300000, 300001};
  const std::vector<long> grande = {700000, 150000};
  std::vector<ApunteDiario> d;
  int n = 100;
  auto asiento = [&] { return std::to_string(++n); };
  for (long c : justo) Cobro(d, asiento(), "43000001", c / 100.0);
  for (long c : unCentimoMas) Cobro(d, asiento(), "43000002", c / 100.0);
  for (long c : grande) Cobro(d, asiento(), "44000003", c / 100.0);
  // Una línea de caja con documento que no es un número no cuenta.
  Cobro(d, asiento(), "43000004", 7000, "A-1");
  Cobro(d, asiento(), "43000004", 100);
  EscribirDiario(d);
  EscribirPlan({{"43000001", "B12345674"}, {"43000002", "B87654323"}, {"44000003", "A58818501"},
                {"43000004", "B11111119"}});
  EscribirContrapartes({{"43000002", "CLIENTE DOS SL", "B87654323", "", "", "", "ES", "04"},
                        {"44000003", "DEUDOR TRES SA", "A58818501", "", "", "", "ES", ""}});

  double suma = 0;
  for (long c : justo) suma += c / 100.0;
  ASSERT_GT(suma, kUmbralCobrosMetalico) << "la prueba necesita el resto de la coma flotante";
  ASSERT_EQ(std::accumulate(justo.begin(), justo.end(), 0L), 600000L);

  const auto m = Calcular();
  ASSERT_EQ(m.size(), 2u) << Listado("informe");
  EXPECT_EQ(m.count("43000001"), 0u);
  EXPECT_EQ(m.count("43000004"), 0u);
  const COBROENMETALICOCOL& dos = m.at("43000002");
  EXPECT_EQ(Centimos(dos.OM09ImporteTotal), std::accumulate(unCentimoMas.begin(), unCentimoMas.end(), 0L));
  // Español con tipo 04 en sus datos: se declara con su NIF (tipo 02).
  EXPECT_EQ(dos.OM05ContraparteNombreNIF, "B87654323");
  EXPECT_EQ(dos.OM07ContraparteIDOtroIDType, "");
  EXPECT_EQ(dos.OM03ContraparteNombreRazon, "CLIENTE DOS SL");
  EXPECT_EQ(dos.OM01PeriodoLiquidacionEjercicio, "2025");
  EXPECT_EQ(dos.OM02PeriodoLiquidacionPeriodo, "0A");
  EXPECT_EQ(dos.OM00EstadoRegistro, 0);
  EXPECT_EQ(dos.OM12IncidenciaRegistro, "");
  EXPECT_EQ(Centimos(m.at("44000003").OM09ImporteTotal), 850000L);
  // El listado de control lleva cada línea de caja sumada, también las de quien no llega.
  const std::string control = Listado("informe");
  EXPECT_NE(control.find("43000001\t101\t2402,01"), std::string::npos) << control;
  EXPECT_NE(control.find("43000004\t"), std::string::npos) << control;
  EXPECT_EQ(control.find("43000004\t110"), std::string::npos) << control;
}

TEST_F(CalculoCobrosMetalicoTest, AsientosMezcladosDevolucionesYCuentasQueNoSeCalculan) {
  std::vector<ApunteDiario> d;
  // Cobro de 9.000 de dos clientes 430 a la vez: mezclado para los dos.
  d.push_back({"20", "57000000", false, 9000});
  d.push_back({"20", "43000011", true, -5000});
  d.push_back({"20", "43000012", true, -4000});
  Cobro(d, "21", "43000011", 2000);
  // Devolución (650 con documento numérico) en un asiento del 11.
  d.push_back({"22", "43000011", true, -100});
  d.push_back({"22", "65000000", false, 100, "7"});
  Cobro(d, "23", "43000012", 2500);
  // Un 430 y un 440 cobrados juntos: no es mezcla; cada uno suma la caja entera.
  d.push_back({"30", "57000000", false, 6500});
  d.push_back({"30", "43000013", true, -3000});
  d.push_back({"30", "44000014", true, -3500});
  // Ya declarado y cuenta de contado: no se calculan por mucho que cobren.
  Cobro(d, "40", "43000015", 9000);
  Cobro(d, "41", "43000016", 9000);
  // Plan repetido y cuenta sin NIF en ningún sitio.
  Cobro(d, "50", "43000017", 6100);
  Cobro(d, "51", "43000018", 6200);
  EscribirDiario(d);
  EscribirPlan({{"43000011", "B12345674"}, {"43000012", "B87654323"}, {"43000013", "B11111119"},
                {"44000014", "B22222228"}, {"43000015", "B33333337"}, {"43000016", "B44444446"},
                {"43000017", ""}, {"43000017", "B55555551"}});
  Declarado("43000015", "B33333337");  // con su NIF: la declaración es por cliente
  ElPrograma().ListaCuentasContado = "(43000099, 43000016)";

  const auto m = Calcular();
  EXPECT_EQ(m.count("43000015"), 0u);
  EXPECT_EQ(m.count("43000016"), 0u);
  EXPECT_EQ(m.count("43000018"), 0u);
  // El primero que informa del asiento mezclado toma el aviso y el nivel 2; la devolución no lo baja.
  const COBROENMETALICOCOL& once = m.at("43000011");
  EXPECT_EQ(Centimos(once.OM09ImporteTotal), 500000L + 200000L);
  EXPECT_EQ(once.OM00EstadoRegistro, kError);
  EXPECT_NE(once.OM12IncidenciaRegistro.find("MEZCLADOS CON OTROS CLIENTES"), std::string::npos);
  EXPECT_NE(once.OM12IncidenciaRegistro.find("CON DEVOLUCIONES"), std::string::npos);
  const COBROENMETALICOCOL& doce = m.at("43000012");
  EXPECT_EQ(Centimos(doce.OM09ImporteTotal), 400000L + 250000L);
  EXPECT_EQ(doce.OM00EstadoRegistro, 0);
  EXPECT_EQ(Centimos(m.at("43000013").OM09ImporteTotal), 650000L);
  EXPECT_EQ(Centimos(m.at("44000014").OM09ImporteTotal), 650000L);
  EXPECT_EQ(m.at("43000017").OM05ContraparteNombreNIF, "B55555551");

  const std::string incidencias = Listado("Incidencias");
  EXPECT_NE(incidencias.find("En el asiento de cobro  20 hay clientes mezclados"), std::string::npos) << incidencias;
  EXPECT_EQ(incidencias.find("asiento de cobro  20", incidencias.find("asiento de cobro  20") + 1), std::string::npos);
  EXPECT_NE(incidencias.find("La cuenta 43000017 esta repetida en el Plan Contable"), std::string::npos);
  EXPECT_NE(incidencias.find("La cuenta 43000018 no tiene un NIF/ID asignado"), std::string::npos);
}

TEST_F(CalculoCobrosMetalicoTest, ClienteExtranjeroConOtraIdentificacionYTipoAsignado) {
  std::vector<ApunteDiario> d;
  Cobro(d, "1", "43000021", 7000);
  Cobro(d, "2", "43000022", 7000);
  EscribirDiario(d);
  EscribirPlan({{"43000021", "FR12345678901"}, {"43000022", "Xy1234567"}});
  EscribirContrapartes({{"43000021", "CLIENT FRANCE", "FR12345678901", "", "", "", "FR", "04"}});
  const auto m = Calcular();
  const COBROENMETALICOCOL& fr = m.at("43000021");
  EXPECT_EQ(fr.OM05ContraparteNombreNIF, "");
  EXPECT_EQ(fr.OM06ContraparteIDOtroCodigoPais, "FR");
  EXPECT_EQ(fr.OM07ContraparteIDOtroIDType, "04");
  EXPECT_EQ(fr.OM08ContraparteIDOtroID, "FR12345678901");
  EXPECT_EQ(fr.OM00EstadoRegistro, 0);
  // Sin datos del cliente el tipo lo pone la búsqueda: nivel 2 y aviso.
  const COBROENMETALICOCOL& otro = m.at("43000022");
  EXPECT_EQ(otro.OM00EstadoRegistro, kError);
  EXPECT_NE(otro.OM12IncidenciaRegistro.find("SE LE HA ASIGNADO " + otro.OM07ContraparteIDOtroIDType), std::string::npos);
}

// La declaración es por contraparte: las cuentas de un mismo NIF/ID suman en un solo registro, con
// la primera cuenta que dio el diario; un asiento que pasa por dos de ellas cuenta una vez, y un
// cliente ya declarado bajo una de sus cuentas no vuelve a declararse por otra.
TEST_F(CalculoCobrosMetalicoTest, UnClienteConVariasCuentasSeDeclaraUnaVezConSuTotal) {
  std::vector<ApunteDiario> d;
  // Dos 430 del mismo cliente, 6.500 cada una.
  Cobro(d, "1", "43000031", 6500);
  Cobro(d, "2", "43000032", 6500);
  // Un 430 y un 440 del mismo cliente, 4.000 cada uno: 8.000 en metálico.
  Cobro(d, "3", "43000033", 4000);
  Cobro(d, "4", "44000034", 4000);
  // Un 430 y un 440 de otro cliente cobrados en un solo asiento de caja de 7.000.
  d.push_back({"5", "57000000", false, 7000});
  d.push_back({"5", "43000035", true, -3000});
  d.push_back({"5", "44000036", true, -4000});
  // Dos cuentas de un cliente con un cobro de 5.000 en un asiento de las dos: ni se mezcla ni se
  // cuenta dos veces; y 1.500 más aparte.
  d.push_back({"6", "57000000", false, 5000});
  d.push_back({"6", "43000037", true, -2000});
  d.push_back({"6", "43000038", true, -3000});
  Cobro(d, "7", "43000038", 1500);
  // Ya declarado bajo la 43000039: su otra cuenta no se declara.
  Cobro(d, "8", "43000040", 7000);
  EscribirDiario(d);
  EscribirPlan({{"43000031", "B12345674"}, {"43000032", "B12345674"}, {"43000033", "B87654323"},
                {"44000034", "b87654323"}, {"43000035", "A58818501"}, {"44000036", "A58818501"},
                {"43000037", "B11111119"}, {"43000038", "B11111119"}, {"43000039", "B22222228"},
                {"43000040", "B22222228"}});
  Declarado("43000039", "B22222228");

  const auto m = Calcular();
  std::map<std::string, long> totales;
  for (const auto& [cuenta, r] : m) totales[cuenta] = Centimos(r.OM09ImporteTotal);
  EXPECT_EQ(totales, (std::map<std::string, long>{
                         {"43000031", 1300000L}, {"43000033", 800000L}, {"43000035", 700000L}, {"43000037", 650000L}}));
  EXPECT_EQ(m.at("43000031").OM05ContraparteNombreNIF, "B12345674");
  EXPECT_EQ(m.at("43000033").OM05ContraparteNombreNIF, "B87654323");
  for (const auto& [cuenta, r] : m) EXPECT_EQ(r.OM00EstadoRegistro, 0) << cuenta << " " << r.OM12IncidenciaRegistro;
  EXPECT_EQ(Listado("Incidencias"), "<sin listado Incidencias>");
}

TEST_F(CalculoCobrosMetalicoTest, DiarioVacioYCargaEnLaRejilla) {
  EscribirDiario({});
  EscribirPlan({});
  CargarCobrosMetalico(*ventana);
  EXPECT_EQ(ColeccionCobrosMetalico().Count(), 0);
  EXPECT_EQ(ventana->FX1.Rows(), 1);
  EXPECT_EQ(ventana->panel[0], "0 Documentos Pendientes de Enviar");
  ASSERT_EQ(ui->listados.size(), 1u);  // sólo el de control, vacío
  EXPECT_EQ(ui->listados[0].titulo, "informe");

  std::vector<ApunteDiario> d;
  Cobro(d, "1", "43000031", 6500);
  EscribirDiario(d);
  EscribirPlan({{"43000031", "B12345674"}});
  CargarCobrosMetalico(*ventana);
  ASSERT_EQ(ventana->FX1.Rows(), 2);
  EXPECT_EQ(ventana->FX1.Cols(), 9);
  EXPECT_EQ(Celda(1, 2), "43000031");
  EXPECT_EQ(Celda(1, 8), "6500");
  EXPECT_EQ(ventana->FX1.CellBackColor(1, 8), 0xFFFFFFu);
  EXPECT_EQ(ventana->panel[0], "1 Documentos Pendientes de Enviar");
}

TEST(ListaContado, LaCuentaHaDeSerUnElementoEntero) {
  EXPECT_TRUE(EsCuentaVentaContado("(43000001,43000002)", "43000002"));
  EXPECT_TRUE(EsCuentaVentaContado("43000001, 43000002 ", " 43000001"));
  EXPECT_FALSE(EsCuentaVentaContado("(430000011)", "43000001"));
  EXPECT_FALSE(EsCuentaVentaContado("", "43000001"));
  EXPECT_FALSE(EsCuentaVentaContado("43000001,", ""));
}

}  // namespace
