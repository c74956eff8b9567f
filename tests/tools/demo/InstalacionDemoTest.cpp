// Instalación de demostración: ficheros de empresa y su cadena de ejercicios, ajustes que lee el
// programa, libros con cada clase de factura y NIF válidos, cuadre de cuotas y asientos, fichero
// de tipos coherente con el libro, --lines exacto, determinismo y protección de una instalación.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Aleatorio.h"
#include "Contrapartes.h"
#include "FacturasDemo.h"
#include "InstalacionDemo.h"
#include "TiposDemo.h"
#include "SIICollections/common/PruebaPrograma.h"
#include "common/ComprobacionNif.h"
#include "common/FicheroEmpresa.h"
#include "common/PaisesUE.h"
#include "common/Programa.h"
#include "common/TiposImpuesto.h"
#include "common/ValorEmpresa.h"
#include "hosttable/HostTable.h"
#include "hostutilities/HostUtilities.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace fs = std::filesystem;
using hosttable::HostTable;

namespace {

constexpr int kAnio = 2025;

// Una línea del libro con los campos que miran las pruebas.
struct LineaLibro {
  std::string cuenta, nombre, nif, factura, tipo, asiento, letra, serie, pais, resumen, rectificada, claveOperacion,
      fechaCobro, medio, marca99, extendido, fechaContable, fechaGrabacion;
  double base = 0, porcentaje = 0, total = 0, cuota = 0, cuotaRecargo = 0, retencion = 0, liquido = 0;
  double reagyp = 0;  // compensación del régimen agrario (20.5): la línea va sin cuota
  vb::Fecha fecha;
};

double Numero(HostTable& t, int16_t campo) { return vb::TextoANumeroEs(t.Field(campo).ComoTexto()).value_or(0); }

std::vector<LineaLibro> LeerLibro(const std::string& ruta) {
  HostTable t;
  EXPECT_TRUE(t.Open(ruta)) << ruta;
  std::vector<LineaLibro> r;
  for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
    LineaLibro l;
    auto texto = [&](int16_t campo, int16_t sub = 0) { return t.Field(campo, sub).ComoTexto(); };
    l.cuenta = texto(1), l.nombre = texto(2), l.nif = texto(3), l.factura = texto(5), l.tipo = texto(7);
    l.asiento = texto(8), l.letra = texto(10), l.serie = texto(24), l.pais = texto(20, 0);
    l.resumen = texto(20, 6), l.rectificada = texto(37), l.claveOperacion = texto(25), l.fechaCobro = texto(26);
    l.medio = texto(27), l.marca99 = texto(99), l.extendido = texto(36);
    l.fechaContable = texto(21), l.fechaGrabacion = texto(20, 1);
    l.base = Numero(t, 6), l.porcentaje = Numero(t, 13), l.total = Numero(t, 15), l.cuota = Numero(t, 17);
    l.cuotaRecargo = Numero(t, 18), l.retencion = Numero(t, 29), l.liquido = Numero(t, 31);
    l.reagyp = vb::TextoANumeroEs(texto(20, 5)).value_or(0);
    l.fecha = vb::TextoAFecha(texto(11)).value_or(vb::Fecha());
    r.push_back(std::move(l));
  }
  return r;
}

class InstalacionDemo : public prueba::PruebaConPrograma {
protected:
  demo::ResultadoDemo Crear(long lineas = 0, uint64_t semilla = 7, const std::string& carpeta = {}) {
    demo::OpcionesDemo o;
    o.home = carpeta.empty() ? Home().Ruta() : carpeta;
    o.anio = kAnio;
    o.semilla = semilla;
    o.facturasMes = 2;
    o.lineas = lineas;
    return demo::CrearInstalacion(o);
  }
  std::string Datos(const std::string& nombre) { return Home().Unir("datos/" + nombre); }
  // Tipos del fichero que toca a la empresa, cargados como al arrancar.
  void CargarTipos(const std::string& numero, bool propios) {
    Programa& p = ElPrograma();
    p.CarpetaDatos = UtilidadesHost().GetSetting("datos_dir", "", "", "");
    p.NumeroEmpresa = numero;
    p.IvaPorEmpresa = propios;
    CargarTiposIVA03();
    MarcarTiposIVA03([](int, long) {});
  }
  const RegistroTipoImpuesto& Tipo(const std::string& codigo) {
    return ElPrograma().TablaTiposImpuesto(IndiceTipoImpuesto(codigo));
  }
  std::string Marca(const std::string& codigo) {
    std::string m = ElPrograma().TablaMarcasTipo(IndiceTipoImpuesto(codigo));
    while (!m.empty() && (m.back() == ' ' || m.back() == '\0')) m.pop_back();
    return m;
  }
};

TEST_F(InstalacionDemo, EmpresasAjustesYEjercicioAnterior) {
  demo::ResultadoDemo r = Crear();
  HostUtilities& u = UtilidadesHost();
  std::string datos = u.GetSetting("datos_dir", "", "", "");
  EXPECT_EQ(datos, Home().Unir("datos/"));
  EXPECT_EQ(u.GetSetting("Active", "", "", ""), r.empresaIva);
  EXPECT_EQ(u.GetSetting("GLOBAL_DIR", "", "", ""), Home().Unir("global/"));
  EXPECT_TRUE(fs::is_directory(u.GetSetting("directory", "", "", "")));
  EXPECT_TRUE(fs::exists(u.GetSetting("Iva_Dir", "", "", "") + "IVA03.VXF"));
  EXPECT_TRUE(fs::is_directory(u.GetSetting("CLSII", "", "", "SII")));
  EXPECT_EQ(u.GetSetting("ModoComprobacion", "", "x", ""), "0");
  EXPECT_EQ(u.GetSetting("DepDesarrollo", "", "x", "SII"), "0");
  EXPECT_EQ(u.GetSetting("TIPOS340", "", "", "VMMF"), "1");  // claves de operación ya en los tipos
  for (const char* c : {"work", "certs/My", "logs"}) EXPECT_TRUE(fs::is_directory(Home().Unir(c))) << c;
  for (const char* t : {"DATGL00.vxd", "DatCg00.vxd", "Model00.vxd", "Inmue00.vxd"})
    EXPECT_TRUE(fs::exists(Home().Unir(std::string("global/") + t))) << t;
  for (const char* t : {"SIICG99.VXD", "VXSII01.VXD", "vxtra01.vxd", "datos01.vxd", "extra01.vxd", "PLANC01.vxd"})
    EXPECT_TRUE(fs::exists(Datos(t))) << t;

  // Cabecera: número, régimen, ejercicio y NIF en sus posiciones; entradas legibles.
  struct Caso {
    std::string ruta, numero, nif;
    char indicador;
    int anio;
  };
  const Caso casos[] = {{r.empresaIva, "01", r.nifIva, '0', kAnio},
                        {r.empresaAnterior, "02", r.nifIva, '0', kAnio - 1},
                        {r.empresaIgic, "03", r.nifIgic, '1', kAnio}};
  for (const Caso& c : casos) {
    std::string b = prueba::LeerFichero(c.ruta);
    ASSERT_GT(b.size(), kCabeceraEmpresa) << c.ruta;
    EXPECT_EQ(b.substr(0, 2), c.numero);
    EXPECT_EQ(b[34], c.indicador);
    EXPECT_EQ(b.substr(91, 2), std::to_string(c.anio % 100));
    EXPECT_EQ(vb::Trim(b.substr(620, 15)), c.nif);
    EXPECT_EQ(b.substr(95, 4), "    ");  // sin contraseña
    std::string letra;
    EXPECT_TRUE(ComprobarNif(c.nif, letra)) << c.nif;
    EXPECT_FALSE(LeerValorEmpresa("NombreFiscal", "", c.ruta).empty());
  }
  EXPECT_EQ(vb::Trim(prueba::LeerFichero(r.empresaIva).substr(665, 20)), "4109");

  // "Empresa Anterior" es un nombre sin carpeta ni extensión: se busca en la carpeta de datos.
  std::string anterior = LeerValorEmpresa("Empresa Anterior", "", r.empresaIva);
  EXPECT_EQ(anterior, "DEMO02");
  EXPECT_EQ(datos + anterior + ".VXT", r.empresaAnterior);
  EXPECT_EQ(LeerValorEmpresa("Empresa Anterior", "", r.empresaAnterior), "");
  EXPECT_EQ(LeerValorEmpresa("IvaporEmpresa", "", r.empresaIgic), "1");
  EXPECT_EQ(LeerValorEmpresa("IvaporEmpresa", "", r.empresaIva), "0");
}

TEST_F(InstalacionDemo, ElLibroDeIvaTieneCadaClaseDeFacturaCuadradaYConNifValidos) {
  Crear();
  CargarTipos("01", false);
  std::vector<LineaLibro> libro = LeerLibro(Datos("iva0101.vxd"));
  std::vector<LineaLibro> anterior = LeerLibro(Datos("iva0102.vxd"));
  ASSERT_FALSE(libro.empty());
  InicializarPaisesUE();
  std::set<std::string> ue;
  for (long i = 0; i <= 30; ++i) ue.insert(ElPrograma().PaisesUE(i));

  // Facturas por cuenta y número, para las rectificativas (también las del ejercicio anterior).
  std::set<std::string> facturas;
  for (const auto* l : {&libro, &anterior})
    for (const LineaLibro& x : *l) facturas.insert(x.cuenta + "|" + x.factura);

  std::map<std::string, int> clases;
  for (const LineaLibro& l : libro) {
    std::string id = l.letra + "/" + l.factura + "/" + l.tipo;
    // Cuadre: base x tipo = cuota (o compensación) al céntimo; total = base + cuotas y
    // compensación; líquido = total - retención.
    const RegistroTipoImpuesto& t = Tipo(l.tipo);
    EXPECT_DOUBLE_EQ(l.porcentaje, t.Porcentaje) << id;
    EXPECT_NEAR(l.base * l.porcentaje / 100.0, l.cuota + l.reagyp, 0.005 + 1e-9) << id;
    if (l.reagyp != 0) EXPECT_EQ(l.cuota, 0) << id;
    EXPECT_NEAR(l.total, l.base + l.cuota + l.cuotaRecargo + l.reagyp, 1e-9) << id;
    EXPECT_NEAR(l.liquido, l.total - l.retencion, 1e-9) << id;
    EXPECT_EQ(l.fecha.Anio(), kAnio) << id;
    // Identificación: NIF español válido, o identificador extranjero con su país (salvo la
    // recibida que va sin NIF a propósito).
    std::string letra;
    if (l.factura == "SN/0001") EXPECT_TRUE(l.nif.empty()) << id;
    else if (l.pais == "ES") EXPECT_TRUE(ComprobarNif(l.nif, letra)) << id << " " << l.nif;
    else EXPECT_FALSE(l.nif.empty()) << id;

    std::string marca = Marca(l.tipo);
    bool emitida = l.letra == "R" || l.letra == "F" || l.letra == "W";
    EXPECT_EQ(l.cuenta.substr(0, emitida ? 2 : 1), emitida ? "43" : "4") << id;
    if (l.letra == "R" && marca.empty()) clases["interior " + vb::NumeroATexto(l.porcentaje)]++;
    if (l.letra == "R" && marca == "X0") clases["exenta"]++;
    if (l.letra == "R" && marca == "E") {
      clases["exportación"]++;
      EXPECT_TRUE(l.pais != "ES" && !ue.count(l.pais)) << id;
    }
    if (l.letra == "R" && marca == "P") {
      clases["entrega intracomunitaria"]++;
      EXPECT_TRUE(ue.count(l.pais) && l.pais != "ES") << id;
    }
    if (l.letra == "R" && marca == "IB") {
      clases["inversión del sujeto pasivo emitida"]++;
      EXPECT_EQ(l.cuota, 0) << id;
    }
    if (l.letra == "F" || l.letra == "G") {
      clases[l.letra == "F" ? "rectificativa emitida" : "rectificativa recibida"]++;
      EXPECT_TRUE(facturas.count(l.cuenta + "|" + l.rectificada)) << id << " rectifica " << l.rectificada;
      EXPECT_GT(l.base, 0) << id;  // el lector niega los importes de las rectificativas
    }
    if (l.letra == "R" && marca == "J") clases["simplificada"]++;
    if (l.letra == "R" && marca == "A") {
      clases["asiento resumen"]++;
      EXPECT_NE(l.resumen.find('|'), std::string::npos) << id;
    }
    if (l.letra == "R" && marca == "R") {
      clases[l.retencion > 0 ? "arrendamiento con retención" : "arrendamiento sin retención"]++;
      EXPECT_NE(l.rectificada.find('|'), std::string::npos) << id;  // situación|referencia catastral
    }
    if (l.letra == "W" || l.letra == "V") {
      clases[l.letra == "W" ? "cobro por caja" : "pago por caja"]++;
      EXPECT_EQ(l.claveOperacion, "Z") << id;
      // Por transferencia ("C") y por talón ("T").
      EXPECT_TRUE(l.medio == "C" || l.medio == "T") << id << " " << l.medio;
      clases["medio " + l.medio]++;
      EXPECT_EQ(l.marca99, "99") << id;
      auto cobro = vb::TextoAFecha(l.fechaCobro);
      ASSERT_TRUE(cobro.has_value()) << id;
      EXPECT_GE(*cobro, l.fecha) << id;
      EXPECT_EQ(cobro->Anio(), kAnio) << id;
    }
    if (l.letra == "S" && marca.empty()) clases["recibida interior"]++;
    if (l.letra == "S" && marca == "X0") clases["recibida exenta"]++;
    if (l.letra == "S" && marca == "P") {
      clases["adquisición intracomunitaria"]++;
      EXPECT_EQ(l.cuenta.substr(0, 2), "40") << id;
      EXPECT_TRUE(ue.count(l.pais) && l.pais != "ES") << id;
    }
    if (l.letra == "S" && marca == "I") {
      clases["inversión del sujeto pasivo recibida"]++;
      EXPECT_EQ(l.cuenta.substr(0, 4), "4109") << id;
    }
    if (l.letra == "S" && marca == "R") clases["arrendamiento recibido"]++;
    if (l.letra == "S" && marca == "J") clases["recibida simplificada"]++;
  }
  for (const char* c : {"interior 21", "interior 10", "interior 4", "exenta", "exportación", "entrega intracomunitaria",
                        "inversión del sujeto pasivo emitida", "rectificativa emitida", "rectificativa recibida",
                        "simplificada", "asiento resumen", "arrendamiento con retención",
                        "arrendamiento sin retención", "cobro por caja", "pago por caja", "recibida interior",
                        "recibida exenta", "adquisición intracomunitaria", "inversión del sujeto pasivo recibida",
                        "arrendamiento recibido", "recibida simplificada", "medio C", "medio T"})
    EXPECT_GT(clases[c], 0) << c;
}

TEST_F(InstalacionDemo, LaEmpresaDeIgicUsaSuPropioFicheroDeTiposYTiposCanarios) {
  Crear();
  CargarTipos("03", true);
  std::vector<LineaLibro> libro = LeerLibro(Datos("iva0103.vxd"));
  ASSERT_FALSE(libro.empty());
  const std::set<double> permitidos = {0, 3, 5, 7, 9.5, 15, 20};
  std::set<std::string> letras;
  for (const LineaLibro& l : libro) {
    letras.insert(l.letra);
    EXPECT_DOUBLE_EQ(l.porcentaje, Tipo(l.tipo).Porcentaje) << l.factura;
    EXPECT_TRUE(permitidos.count(l.porcentaje)) << l.factura << " " << l.porcentaje;
    EXPECT_NEAR(l.base * l.porcentaje / 100.0, l.cuota + l.reagyp, 0.005 + 1e-9) << l.factura;
  }
  // "A" e "I": las líneas de AIEM soportado y repercutido.
  EXPECT_EQ(letras, (std::set<std::string>{"A", "C", "I", "K", "L", "T", "X", "Y"}));
}

// Un cobro o pago por caja es su propio asiento, fechado el día del cobro, con los importes de la
// factura, que sigue en el suyo con sus letras de siempre: quien junta las líneas de una factura
// por su asiento nunca toma el cobro, y los libros de cobros y pagos leen el cobro solo.
TEST_F(InstalacionDemo, CadaCobroPorCajaEsOtroAsientoConLaFechaDelCobro) {
  Crear();
  struct Caso {
    const char* libro;
    const char* diario;
    const char* letrasCaja;
  };
  for (const Caso& c : {Caso{"iva0101.vxd", "extra01.vxd", "WV"}, Caso{"iva0102.vxd", "extra02.vxd", "WV"},
                        Caso{"iva0103.vxd", "extra03.vxd", "YX"}, Caso{"iva0104.vxd", "extra04.vxd", "WV"}}) {
    SCOPED_TRACE(c.libro);
    const std::vector<LineaLibro> libro = LeerLibro(Datos(c.libro));
    std::map<std::string, std::string> fechasDiario;  // asiento -> fecha
    {
      HostTable t;
      ASSERT_TRUE(t.Open(Datos(c.diario)));
      for (t.MoveFirst(); !t.Eof(); t.MoveNext()) fechasDiario[t.Field(3).ComoTexto()] = t.Field(1).ComoTexto();
    }
    auto esCaja = [&](const LineaLibro& l) {
      return l.letra.size() == 1 && std::string(c.letrasCaja).find(l.letra) != std::string::npos;
    };
    long cobros = 0;
    for (const LineaLibro& cobro : libro) {
      if (!esCaja(cobro)) continue;
      ++cobros;
      const std::string id = cobro.letra + "/" + cobro.factura;
      const auto fecha = [](const std::string& t) { return vb::TextoAFecha(t); };
      ASSERT_TRUE(fecha(cobro.fechaCobro).has_value()) << id;
      EXPECT_EQ(fecha(cobro.fechaContable), fecha(cobro.fechaCobro)) << id;
      EXPECT_EQ(fecha(cobro.fechaGrabacion), fecha(cobro.fechaCobro)) << id;
      EXPECT_EQ(fecha(fechasDiario[cobro.asiento]), fecha(cobro.fechaCobro)) << id;  // el apunte del banco, ese día
      long enSuAsiento = 0, deLaFactura = 0;
      for (const LineaLibro& l : libro) {
        if (l.asiento == cobro.asiento && !esCaja(l)) ++enSuAsiento;
        // Su factura: cuenta, serie y número (una serie que vuelve a numerar repite el número).
        if (l.cuenta == cobro.cuenta && l.serie == cobro.serie && l.factura == cobro.factura && !esCaja(l)) {
          ++deLaFactura;
          EXPECT_NE(l.asiento, cobro.asiento) << id;
          EXPECT_TRUE(l.claveOperacion.empty() && l.fechaCobro.empty()) << id;
          if (l.tipo == cobro.tipo) EXPECT_DOUBLE_EQ(l.total, cobro.total) << id;
        }
      }
      EXPECT_EQ(enSuAsiento, 0) << id;  // en el asiento del cobro, sólo el cobro
      EXPECT_GT(deLaFactura, 0) << id;
    }
    EXPECT_GT(cobros, 0);
  }
}

TEST_F(InstalacionDemo, CadaAsientoDelDiarioCuadraYSusCuentasEstanEnElPlan) {
  Crear();
  std::set<std::string> plan;
  {
    HostTable t;
    ASSERT_TRUE(t.Open(Datos("PLANC01.vxd")));
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) plan.insert(t.Field(1).ComoTexto());
  }
  HostTable t;
  ASSERT_TRUE(t.Open(Datos("extra01.vxd")));
  std::map<std::string, double> saldo;
  double metalico = 0;
  for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
    std::string cuenta = t.Field(2).ComoTexto();
    double importe = Numero(t, 6);
    // Importes con signo: el haber, negativo (salvo los abonos de las rectificativas).
    saldo[t.Field(3).ComoTexto()] += importe;
    EXPECT_TRUE(plan.count(cuenta)) << cuenta;
    if (cuenta.rfind("570", 0) == 0 && vb::IsNumeric(t.Field(8))) metalico += importe;
  }
  ASSERT_FALSE(saldo.empty());
  for (const auto& [asiento, s] : saldo) EXPECT_NEAR(s, 0, 0.005) << "asiento " << asiento;
  EXPECT_GT(metalico, 6000.0);  // un cliente que se declara en los cobros en metálico
}

TEST_F(InstalacionDemo, LinesDaExactamenteEsasLineasYLaMismaSemillaLosMismosDatos) {
  demo::ResultadoDemo r = Crear(1500);
  EXPECT_EQ(r.lineasLibro, 1500);
  {
    HostTable t;
    ASSERT_TRUE(t.Open(Datos("iva0101.vxd")));
    EXPECT_EQ(t.RecordCount(), 1500);
  }
  std::vector<LineaLibro> primero = LeerLibro(Datos("iva0101.vxd"));
  std::set<std::string> claves;
  for (const LineaLibro& l : primero)
    claves.insert(l.letra + "|" + l.serie + "|" + l.factura + "|" + l.extendido + "|" + l.tipo + "|" + l.nif);
  EXPECT_EQ(claves.size(), primero.size());  // ninguna línea repetida: cada factura es única

  // Misma semilla: mismos ficheros de empresa y mismo libro; otra semilla: otros NIF.
  prueba::CarpetaTemporal otra;
  demo::ResultadoDemo r2 = Crear(1500, 7, otra.Ruta());
  EXPECT_EQ(r2.nifIva, r.nifIva);
  EXPECT_EQ(prueba::LeerFichero(otra.Unir("datos/DEMO01.VXT")).substr(0, 1024),
            prueba::LeerFichero(r.empresaIva).substr(0, 1024));
  std::vector<LineaLibro> segundo = LeerLibro(otra.Unir("datos/iva0101.vxd"));
  ASSERT_EQ(segundo.size(), primero.size());
  for (size_t i = 0; i < primero.size(); ++i) {
    EXPECT_EQ(segundo[i].factura, primero[i].factura);
    EXPECT_EQ(segundo[i].nif, primero[i].nif);
    EXPECT_EQ(segundo[i].base, primero[i].base);
  }
  prueba::CarpetaTemporal tercera;
  EXPECT_NE(Crear(0, 8, tercera.Ruta()).nifIva, r.nifIva);

  // Menos líneas de las que ya tiene el libro normal: no se recorta nada.
  prueba::CarpetaTemporal cuarta;
  EXPECT_GT(Crear(10, 7, cuarta.Ruta()).lineasLibro, 10);
}

// El cliente que la agencia no identifica y sus facturas de febrero se añaden sin tocar nada más:
// sin él, las mismas contrapartes y el mismo libro (también la rectificativa que remite al
// ejercicio anterior); con él, tres facturas más al final, con NIF bien formado.
TEST(LibroDemo, ElClienteNoIdentificadoSoloAnadeSusFacturasAlFinal) {
  for (bool igic : {false, true}) {
    SCOPED_TRACE(igic ? "IGIC" : "IVA");
    demo::Aleatorio a(7);
    const std::vector<demo::Contraparte> con = demo::CrearContrapartes(a, igic);
    const uint64_t despues = a.Siguiente();
    std::vector<demo::Contraparte> sin = con;
    ASSERT_EQ(sin.back().papel, demo::Papel::ClienteNoIdentificado);
    EXPECT_EQ(sin.back().nif, demo::kNifNoIdentificado);
    sin.pop_back();
    demo::Aleatorio b(7);
    const std::vector<demo::Contraparte> generadas = demo::CrearContrapartes(b, igic);
    EXPECT_EQ(b.Siguiente(), despues);  // no toma nada del generador

    demo::PerfilEmpresa perfil = igic ? demo::PerfilEmpresa{true, kAnio, demo::TiposIgic(), demo::CodigosIgic()}
                                      : demo::PerfilEmpresa{false, kAnio, demo::TiposIva(), demo::CodigosIva()};
    demo::PerfilEmpresa perfilAnterior = perfil;
    perfilAnterior.anio = kAnio - 1;
    const demo::LibroDemo anteriorCon = demo::GenerarLibro(8, con, perfilAnterior, 2, 0, nullptr);
    const demo::LibroDemo anteriorSin = demo::GenerarLibro(8, sin, perfilAnterior, 2, 0, nullptr);
    const demo::LibroDemo libroCon = demo::GenerarLibro(9, con, perfil, 3, 0, &anteriorCon);
    const demo::LibroDemo libroSin = demo::GenerarLibro(9, sin, perfil, 3, 0, &anteriorSin);
    ASSERT_EQ(libroCon.facturas.size(), libroSin.facturas.size() + 3);
    for (size_t i = 0; i < libroSin.facturas.size(); ++i) {
      const demo::FacturaDemo& x = libroCon.facturas[i];
      const demo::FacturaDemo& y = libroSin.facturas[i];
      EXPECT_EQ(x.numero, y.numero);
      EXPECT_EQ(x.contraparte, y.contraparte);
      EXPECT_EQ(x.asiento, y.asiento);
      EXPECT_EQ(x.rectificada, y.rectificada) << x.numero;
      EXPECT_EQ(x.Total(), y.Total());
    }
    std::string letra;
    EXPECT_TRUE(ComprobarNif(demo::kNifNoIdentificado, letra));
    for (size_t i = libroSin.facturas.size(); i < libroCon.facturas.size(); ++i) {
      const demo::FacturaDemo& f = libroCon.facturas[i];
      EXPECT_TRUE(f.emitida);
      EXPECT_EQ(con[f.contraparte].papel, demo::Papel::ClienteNoIdentificado);
      EXPECT_EQ(f.fecha.Mes(), 2);
      EXPECT_EQ(f.fecha.Anio(), kAnio);
      EXPECT_EQ(f.asiento, libroCon.facturas[i - 1].asiento + 1);
    }
  }
}

TEST_F(InstalacionDemo, NoPisaUnaInstalacionSalvoQueSeFuerceYNuncaTocaLosCertificados) {
  Crear();
  std::string certificado = Home().Unir("certs/My/cliente.p12");
  prueba::EscribirFichero(certificado, "pkcs12");
  try {
    Crear();
    ADD_FAILURE() << "rehizo una instalación existente";
  } catch (const vb::VbError& e) {
    EXPECT_EQ(e.Numero(), 58);
  }
  demo::OpcionesDemo o;
  o.home = Home().Ruta();
  o.anio = kAnio;
  o.facturasMes = 1;
  o.forzar = true;
  demo::CrearInstalacion(o);
  EXPECT_EQ(prueba::LeerFichero(certificado), "pkcs12");
  EXPECT_TRUE(fs::exists(Datos("iva0101.vxd")));
}

}  // namespace
