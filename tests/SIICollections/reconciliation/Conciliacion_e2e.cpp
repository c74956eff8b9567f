// De extremo a extremo contra el simulador por HTTPS: enero de emitidas de la empresa de
// demostración presentado desde la ventana principal; después el libro cambia (una factura con
// otro importe, una borrada, una sin periodo y una añadida como presentada) y la conciliación,
// abierta con la orden de consultas, lo ve en sus dos listas. Se imprimen las listas, se copia el
// periodo de la Agencia, las marcadas vuelven a pendientes y se envían otra vez (la modificada
// con A1), la borrada se da de baja, y una última conciliación no encuentra diferencias.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>
#include <set>

#include "SIICollections/mainwindow/PruebaAgenciaVentana.h"
#include "host/LibroIva.h"
#include "host/NumeroFactura.h"
#include "reconciliation/CambiosFra.h"
#include "reconciliation/ListadosConciliacion.h"
#include "support/Pdf.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

namespace {

namespace fs = std::filesystem;
using conciliacion::CambiosFra;
using hosttable::Filtro;
using hosttable::HostTable;
using namespace libroiva;

class ConciliacionE2e : public prueba::PruebaAgenciaVentana {
protected:
  void SetUp() override {
    PruebaAgenciaVentana::SetUp();
    Preparar(2025, 8);
    // Cada apertura de la ventana de conciliación corre la siguiente acción de la cola.
    conciliacion::InstalarVentanaConciliacion([this](CambiosFra& c) {
      ASSERT_FALSE(acciones_.empty()) << "una ventana de conciliación que la prueba no esperaba";
      auto accion = std::move(acciones_.front());
      acciones_.pop_front();
      accion(c);
    });
  }
  void TearDown() override {
    conciliacion::InstalarVentanaConciliacion(nullptr);
    PruebaAgenciaVentana::TearDown();
  }

  std::string RutaLibro() const { return Ruta(ElPrograma().CarpetaDatos, ElPrograma().NumeroEmpresa); }

  // Orden de consultas, opción 2 ("Conciliar Libro Impuestos y la Agencia Tributaria").
  void AbrirConciliacion(ventana::FrmSII& v, std::function<void(CambiosFra&)> accion) {
    acciones_.push_back(std::move(accion));
    ui->EsperarFormulario([](ui::Formulario& f) {
      for (auto& c : f.campos) c.valor = "0";
      f.campos[1].valor = "1";
      return true;
    });
    v.Toolbar1_ButtonClick(133);
    EXPECT_TRUE(acciones_.empty());
  }
  // Un mes de 2025 (enero si no se dice) conciliado con la Agencia.
  void Conciliar(CambiosFra& c, int mes = 1) {
    reloj->Avanzar(2000);  // la consulta se nombra con la hora: otra, otro nombre
    c.Combo1[1].Elegir(mes - 1);
    const auto& anios = c.Combo1[2].elementos;
    c.Combo1[2].Elegir(static_cast<int>(std::find(anios.begin(), anios.end(), "2025") - anios.begin()));
    ui->EsperarCaja(ui::vbOK, "Conciliación finalizada");
    c.Toolbar1_ButtonClick(1, 90);
    EXPECT_FALSE(ui->Pendientes());
  }
  // Importa enero y, tras mirar lo que queda en "Pendientes", lo envía con la comunicación dada
  // (0 "A0", 1 "A1").
  void Reenviar(ventana::FrmSII& v, int comunicacion, const std::set<std::string>& pendientes) {
    v.cbcomunicacion.Elegir(comunicacion);
    v.ElegirLibro(0);
    v.Text1 = {"01/01/25", "31/01/25"};
    v.Toolbar1_ButtonClick(19);
    EXPECT_EQ(Pendientes(), pendientes);
    ui->EsperarCaja(ui::vbOK, "Revise el informe de envio");
    v.Toolbar1_ButtonClick(48);
    EXPECT_FALSE(ui->Pendientes());
  }
  // Números de las facturas de enero leídas en "Pendientes".
  static std::set<std::string> Pendientes() {
    std::set<std::string> s;
    if (ElPrograma().ColeccionEmitidas)
      for (const vb::Variant& f : *ElPrograma().ColeccionEmitidas)
        s.insert(vb::CStr(f.ComoObjeto()->Leer("COLEM04NUMSERIEFACTURAEMISOR")));
    return s;
  }

  // Facturas de enero presentadas, sencillas (serie "A", líneas de IVA repercutido).
  struct Factura {
    std::string id, clave;
    size_t lineas = 0;
  };
  std::vector<Factura> Sencillas() {
    std::vector<Factura> r;
    HostTable t;
    EXPECT_TRUE(t.Open(RutaLibro()));
    t.SetFilter(Filtro::Campo("PRESENTACION").Igual("01"));
    std::map<std::string, std::vector<std::string>> lineas;  // id -> claves de sus líneas
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
      const std::string id = vb::Trim(vb::CStr(t.Field(kIdSii)));
      const bool sencilla = vb::Trim(vb::CStr(t.Field(kSerie))) == "A" && vb::Trim(vb::CStr(t.Field(kLetra))) == "R" &&
                            vb::Trim(vb::CStr(t.Field(kGrupo, kFacturasResumen))).empty();
      lineas[id].push_back(sencilla ? "A " + vb::Trim(vb::CStr(t.Field(kFacturaExtendida))) : std::string());
    }
    t.Close();
    for (const auto& [id, claves] : lineas)
      if (!id.empty() && std::count(claves.begin(), claves.end(), claves[0]) == static_cast<long>(claves.size()) &&
          !claves[0].empty())
        r.push_back({id, claves[0], claves.size()});
    return r;
  }
  // Recorre las líneas de un ID SII con la función dada (que edita la línea o la borra).
  void Lineas(const std::string& id, const std::function<void(HostTable&)>& f) {
    HostTable t;
    ASSERT_TRUE(t.Open(RutaLibro()));
    t.SetFilter(Filtro::Campo(kIdSii).Igual(id));
    f(t);
    t.Close();
  }
  std::vector<std::string> Periodos(const std::string& id) {
    std::vector<std::string> v;
    Lineas(id, [&](HostTable& t) {
      for (t.MoveFirst(); !t.Eof(); t.MoveNext()) v.push_back(vb::Trim(vb::CStr(t.Field(kPresentacion))));
    });
    return v;
  }
  // Periodo de las líneas de un número extendido (la lectura del libro les da otro ID SII).
  std::vector<std::string> PeriodosFactura(const std::string& extendida) {
    std::vector<std::string> v;
    HostTable t;
    EXPECT_TRUE(t.Open(RutaLibro()));
    t.SetFilter(Filtro::Campo(kFacturaExtendida).Igual(extendida).Y(Filtro::Campo(kSerie).Igual("A")));
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) v.push_back(vb::Trim(vb::CStr(t.Field(kPresentacion))));
    t.Close();
    return v;
  }
  // Una factura nueva en el libro, copia de la línea de "modelo" con otro número, dada por
  // presentada en enero sin que la Agencia la tenga.
  void Anadir(const std::string& modelo, const std::string& extendida, const std::string& id) {
    HostTable t;
    ASSERT_TRUE(t.Open(RutaLibro()));
    t.SetFilter(Filtro::Campo(kIdSii).Igual(modelo));
    t.MoveFirst();
    std::map<std::pair<int16_t, int16_t>, vb::Variant> campos;
    for (int16_t k = 1; k <= 38; ++k)
      if (k != 4) campos[{k, 0}] = t.Field(k);  // el libro no tiene campo 4
    for (int16_t s = 1; s <= 7; ++s) campos[{kGrupo, s}] = t.Field(kGrupo, s);
    t.AddNew();
    for (const auto& [c, valor] : campos) t.SetField(c.first, c.second, valor);
    t.SetField(kFacturaExtendida, 0, vb::Variant(extendida));
    t.SetField(kFactura, 0, vb::Variant("A" + extendida));
    t.SetField(kIdSii, 0, vb::Variant(id));
    t.SetField(kPresentacion, 0, vb::Variant(std::string("01")));
    t.Update();
    t.Close();
  }
  static std::vector<std::string> Columna(const conciliacion::ListaIncidencias& l, size_t k) {
    std::vector<std::string> v;
    for (const auto& f : l.filas) v.push_back(f[k]);
    return v;
  }
  // Filas de una lista como (factura, nota), para compararlas con las de otra conciliación.
  static std::set<std::pair<std::string, std::string>> Filas(const conciliacion::ListaIncidencias& l, size_t factura,
                                                             size_t nota) {
    std::set<std::pair<std::string, std::string>> s;
    for (const auto& f : l.filas) s.insert({f[factura], f[nota]});
    return s;
  }
  static bool Tiene(const std::vector<std::string>& v, const std::string& x) {
    return std::find(v.begin(), v.end(), x) != v.end();
  }
  // El registro de ese ID en la tabla de estado es de una factura que la Agencia rechazó.
  static bool Rechazada(const std::string& id) {
    HostTable t;
    if (!t.Open(envio::RutaTablaEstado())) return false;
    t.SetFilter(Filtro::Campo(envio::kId).Igual(id).Y(Filtro::Campo(envio::kEstado).Igual("INCORRECTO")));
    const bool r = t.RecordCount() > 0;
    t.Close();
    return r;
  }
  long Estados(const std::string& id) {
    HostTable t;
    if (!t.Open(envio::RutaTablaEstado())) return -1;
    t.SetFilter(Filtro::Campo(envio::kId).Igual(id));
    const long n = t.RecordCount();
    t.Close();
    return n;
  }

  std::deque<std::function<void(CambiosFra&)>> acciones_;
};

TEST_F(ConciliacionE2e, LasDiferenciasDelLibroSeVenSeCorrigenYUnaNuevaConciliacionYaNoLasEncuentra) {
  ventana::FrmSII& v = Abrir(false);
  ui->EsperarCaja(ui::vbOK, "Revise el informe de envio");
  ImportarYPresentar(v);
  ASSERT_EQ(agencia_->simulador.Almacen().ContarEnvios(), 1);
  // Lo que la conciliación ya ve recién presentado (las que el libro deja fuera de ella, como las
  // de tipos de clase intracomunitaria): lo que no sea esto lo han traído los cambios.
  std::set<std::pair<std::string, std::string>> base1, base2;
  AbrirConciliacion(v, [&](CambiosFra& w) {
    Conciliar(w);
    base1 = Filas(w.ListView1, 3, 6);
    base2 = Filas(w.ListView2, 2, 5);
  });

  // El libro cambia: A con el doble de importe, B borrada, C sin periodo, D añadida.
  const std::vector<Factura> f = Sencillas();
  ASSERT_GE(f.size(), 4u);
  const Factura &a = f[0], &b = f[1], &c = f[2];
  const std::string claveD = "A 2025-999999";
  Lineas(a.id, [](HostTable& t) {
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
      t.Edit();
      for (int16_t k : {kBase, kCuota, kTotal}) t.SetField(k, 0, vb::Variant(vb::CDbl(t.Field(k)) * 2));
      t.Update();
    }
  });
  Lineas(b.id, [](HostTable& t) { t.DeleteSelection(); });
  Lineas(c.id, [](HostTable& t) {
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
      t.Edit();
      t.SetField(kPresentacion, 0, vb::Variant(std::string()));
      t.Update();
    }
  });
  Anadir(f[3].id, "2025-999999", "IDANADIDA");
  const std::string extA = vb::Mid(a.clave, 3), extD = vb::Mid(claveD, 3);

  AbrirConciliacion(v, [&](CambiosFra& w) {
    Conciliar(w);
    // Lado del libro: A no casa en importes, D tiene periodo y la Agencia no la tiene (y tampoco
    // la tabla de estado); cada fila con el identificador de su registro.
    std::vector<std::string> facturas, notas, ids;
    for (const auto& fila : w.ListView1.filas)
      if (!base1.count({fila[3], fila[6]})) {
        facturas.push_back(fila[3]);
        notas.push_back(fila[6]);
        ids.push_back(fila[7]);
      }
    EXPECT_TRUE(Tiene(notas, "BASE NO COINCIDE CON LAS DE HACIENDA"));
    EXPECT_TRUE(Tiene(facturas, extA));
    EXPECT_TRUE(Tiene(notas, "NO está en Hacienda pero tiene periodo en el libro de IVA/IGIC"));
    EXPECT_TRUE(Tiene(facturas, extD));
    EXPECT_TRUE(Tiene(facturas, claveD));  // la de la comparación con la tabla de estado
    for (size_t i = 0; i < facturas.size(); ++i) {
      SCOPED_TRACE(facturas[i]);
      EXPECT_TRUE(facturas[i] == extA || facturas[i] == extD || facturas[i] == claveD);
      EXPECT_EQ(ids[i], facturas[i] == extA ? a.id : "IDANADIDA");
    }
    // Lado de la Agencia: B no está en el libro, C está sin periodo.
    std::map<std::string, std::string> agencia;
    for (const auto& fila : w.ListView2.filas)
      if (!base2.count({fila[2], fila[5]})) agencia[fila[2]] = fila[5];
    EXPECT_EQ(agencia.size(), 2u);
    EXPECT_EQ(agencia[b.clave], "NO ENCONTRADA EN EL LIBRO IVA/IGIC DE VELMORIX");
    EXPECT_EQ(agencia[c.clave],
              "LA FACTURA ESTÁ EN HACIENDA CON PERIODO 01 PERO EN VELMORIX ESTA SIN PERIODO DE PRESENTACIÓN");

    // Listados: en el visor, y en PDF para mirarlos.
    const size_t vistos = ui->listados.size();
    w.Toolbar1_ButtonClick(1, 25);
    ASSERT_EQ(ui->listados.size(), vistos + 2);
    EXPECT_EQ(ui->listados[vistos].filas.size(), w.ListView1.filas.size());
    EXPECT_EQ(ui->listados[vistos + 1].filas.size(), w.ListView2.filas.size());
    const auto pdfs = conciliacion::ImprimirResultado(w.ListView1, w.ListView2, 99);
    ASSERT_EQ(pdfs.size(), 2u);
    EXPECT_NE(prueba::TextoDePdf(pdfs[1]).find(b.clave), std::string::npos);
    if (const char* carpeta = std::getenv("VXSII_CAPTURAS"))
      for (size_t i = 0; i < pdfs.size(); ++i)
        fs::copy_file(pdfs[i], fs::path(carpeta) / ("conciliacion_" + std::to_string(i) + ".pdf"),
                      fs::copy_options::overwrite_existing);

    // El periodo de la Agencia, copiado en C.
    ui->EsperarCaja(ui::vbYes, "¿Deasea ajustar")
        .EsperarCaja(ui::vbOK, "Periodos ajustados en " + std::to_string(c.lineas) + " registros");
    w.Toolbar1_ButtonClick(0, 76);
    EXPECT_EQ(Periodos(c.id), std::vector<std::string>(c.lineas, "01"));

    // A, marcada: fuera de la tabla de estado y otra vez pendiente en el libro.
    for (size_t i = 0; i < w.ListView1.filas.size(); ++i) w.ListView1.marcadas[i] = w.ListView1.filas[i][3] == extA;
    ui->EsperarCaja(ui::vbOK, "Facturas marcadas para subir al SII.");
    w.Command1_Click(0);
    EXPECT_EQ(Estados(a.id), 0);
    EXPECT_EQ(Periodos(a.id), std::vector<std::string>(a.lineas, ""));
    w.Command1_Click(1);
  });

  // A vuelve a "Pendientes" y se envía como modificación.
  Reenviar(v, 1, {a.clave});
  EXPECT_EQ(PeriodosFactura(extA), std::vector<std::string>(a.lineas, "01"));  // presentada otra vez

  // D, marcada en otra conciliación, se envía como alta.
  AbrirConciliacion(v, [&](CambiosFra& w) {
    Conciliar(w);
    const auto facturas = Columna(w.ListView1, 3);
    EXPECT_FALSE(Tiene(facturas, extA));
    EXPECT_FALSE(Tiene(Columna(w.ListView2, 2), c.clave));
    for (size_t i = 0; i < facturas.size(); ++i) w.ListView1.marcadas[i] = facturas[i] == claveD;
    ui->EsperarCaja(ui::vbOK, "Facturas marcadas para subir al SII.");
    w.Command1_Click(0);
    EXPECT_EQ(Periodos("IDANADIDA"), std::vector<std::string>{""});
  });
  Reenviar(v, 0, {claveD});
  EXPECT_EQ(PeriodosFactura(extD), std::vector<std::string>{"01"});

  // B, que ya no está en el libro, se da de baja desde "Correcto".
  v.pestana = 1;
  v.SSTab1_Click(0);
  v.Toolbar1.combo[1].Elegir(0);
  v.SSTab1_Click(1);
  int fila = 0;
  for (int i = 1; i < v.FX1.Rows(); ++i)
    if (v.FX1.TextMatrix(i, 0) == b.id) fila = i;
  ASSERT_GT(fila, 0);
  v.FX1.Row = v.FX1.RowSel = fila;
  ui->EsperarCaja(ui::vbYes, "¿Seguro que desea continuar?");
  ui->EsperarFormulario([](ui::Formulario& m) {
    m.campos[0].valor = "borrada del libro";
    return true;
  });
  ui->EsperarCaja(ui::vbOK, "Revise el informe de envio");
  v.mnopcion_Click(7);
  EXPECT_FALSE(ui->Pendientes());

  // Sin diferencias: lo mismo que recién presentado.
  AbrirConciliacion(v, [&](CambiosFra& w) {
    Conciliar(w);
    EXPECT_EQ(Filas(w.ListView1, 3, 6), base1);
    EXPECT_EQ(Filas(w.ListView2, 2, 5), base2);
  });
}

// Recién presentado enero de los dos libros, la conciliación de cada uno (IVA e IGIC) en el periodo
// en que quedó presentado no encuentra
// en ninguno de los lados más que lo que la demostración deja fuera a propósito. Con el número
// de la Agencia sin recortar, cada recibida de IVA salía dos veces (una en cada lado).
struct CasoLineaBase {
  bool igic;
  const char* libro;
};

class LineaBaseConciliacionE2e : public ConciliacionE2e, public ::testing::WithParamInterface<CasoLineaBase> {};

TEST_P(LineaBaseConciliacionE2e, RecienPresentadoNoHayDiferencias) {
  const bool igic = GetParam().igic;
  ventana::FrmSII& v = Abrir(igic);
  ui->EsperarCaja(ui::vbOK, "Revise el informe de envio");
  ImportarYPresentar(v);
  v.ElegirLibro(1);
  v.Text1 = {"01/01/25", "31/01/25"};
  v.Toolbar1_ButtonClick(19);
  ASSERT_GT(v.FX1.Rows(), 1);
  ui->EsperarCaja(ui::vbOK, "Revise el informe de envio");
  v.Toolbar1_ButtonClick(48);
  ASSERT_EQ(agencia_->simulador.Almacen().ContarEnvios(), 2);
  // El periodo en que quedó presentado el libro (las recibidas, por su fecha de registro).
  std::vector<std::string> ids;
  std::string periodo;
  {
    HostTable t;
    ASSERT_TRUE(t.Open(envio::RutaTablaEstado()));
    t.SetFilter(Filtro::Campo(envio::kLibroRegistro).Igual(vb::UCase(GetParam().libro)));
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
      ids.push_back(vb::Trim(vb::CStr(t.Field(envio::kId))));
      const std::string p = vb::Trim(vb::CStr(t.Field(envio::kPeriodo)));
      if (periodo.empty()) periodo = p;
      ASSERT_EQ(p, periodo) << "un solo periodo presentado";
    }
    t.Close();
  }
  ASSERT_GE(ids.size(), 2u);
  const int mes = std::stoi(periodo);
  // Lo único que la conciliación ha de ver: las entregas intracomunitarias (tipo "06") de enero, que
  // la Agencia tiene y la lectura del libro para conciliar deja fuera por su clase de tipo.
  std::vector<std::string> base;
  if (!igic && std::string(GetParam().libro) == "Emitidas") {
    std::set<std::string> claves;
    HostTable t;
    ASSERT_TRUE(t.Open(RutaLibro()));
    t.SetFilter(Filtro::Campo("PRESENTACION").Igual(periodo).Y(Filtro::Campo(kTipoImpuesto).Igual("06")));
    for (t.MoveFirst(); !t.Eof(); t.MoveNext())
      claves.insert(vb::Trim(vb::Trim(vb::CStr(t.Field(kSerie))) + " " + vb::Trim(vb::CStr(t.Field(kFacturaExtendida)))));
    t.Close();
    ASSERT_FALSE(claves.empty());
    for (const std::string& c : claves) base.push_back(c + " | NO ENCONTRADA EN EL LIBRO IVA/IGIC DE VELMORIX");
  }
  AbrirConciliacion(v, [&](CambiosFra& w) {
    w.Combo1[0].Elegir(std::string(GetParam().libro) == "Emitidas" ? 0 : 1);
    Conciliar(w, mes);
    std::vector<std::string> libro, agencia;
    for (const auto& f : w.ListView1.filas) libro.push_back(f[3] + " | " + f[6]);
    for (const auto& f : w.ListView2.filas) agencia.push_back(f[2] + " | " + f[5]);
    EXPECT_EQ(libro, std::vector<std::string>{}) << vb::Join(libro, "\n");
    EXPECT_EQ(agencia, base) << vb::Join(agencia, "\n");
  });

  // El libro cambia: una factura presentada con el doble de importe y otra borrada. La
  // conciliación ve exactamente esas dos.
  const std::string cambiada = ids[0], borrada = ids[1];
  long lineasCambiada = 0, lineasBorrada = 0;
  Lineas(cambiada, [&](HostTable& t) { lineasCambiada = t.RecordCount(); });
  Lineas(borrada, [&](HostTable& t) { lineasBorrada = t.RecordCount(); });
  ASSERT_GT(lineasCambiada, 0) << cambiada;
  ASSERT_GT(lineasBorrada, 0) << borrada;
  Lineas(cambiada, [](HostTable& t) {
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
      t.Edit();
      for (int16_t k : {kBase, kCuota, kTotal}) t.SetField(k, 0, vb::Variant(vb::CDbl(t.Field(k)) * 2));
      t.Update();
    }
  });
  Lineas(borrada, [](HostTable& t) { t.DeleteSelection(); });
  AbrirConciliacion(v, [&](CambiosFra& w) {
    w.Combo1[0].Elegir(std::string(GetParam().libro) == "Emitidas" ? 0 : 1);
    Conciliar(w, mes);
    std::set<std::string> libro;
    for (const auto& f : w.ListView1.filas) libro.insert(f[7]);
    EXPECT_EQ(libro, std::set<std::string>{cambiada});
    ASSERT_EQ(w.ListView2.filas.size(), base.size() + 1);
    long noEncontradas = 0;
    for (const auto& f : w.ListView2.filas) noEncontradas += f[5] == "NO ENCONTRADA EN EL LIBRO IVA/IGIC DE VELMORIX";
    EXPECT_EQ(noEncontradas, static_cast<long>(base.size()) + 1);
  });
}

// Noviembre de la demostración, con asientos resumen de tickets (F4) presentados: la Agencia guarda
// su número con el tramo de tickets ("Z 2025-000901 TK910001") y la conciliación busca la factura
// del libro por el número con que se presentó, así que ninguna sale en ninguna de las dos listas.
TEST_F(ConciliacionE2e, LosResumenesDeTicketsPresentadosNoSonDiferencias) {
  ventana::FrmSII& v = Abrir(false);
  Presentar(v, 0, "01/11/25", "30/11/25");
  // Los resúmenes presentados: su ID SII (lista del libro) y su número "Z 2025-…" (lista de la Agencia).
  std::set<std::string> ids, numeros;
  {
    HostTable t;
    ASSERT_TRUE(t.Open(RutaLibro()));
    t.SetFilter(Filtro::Campo(kSerie).Igual("Z").Y(Filtro::Campo("PRESENTACION").Igual("11")));
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
      ids.insert(vb::Trim(vb::CStr(t.Field(kIdSii))));
      numeros.insert("Z " + vb::Trim(vb::CStr(t.Field(kFacturaExtendida))));
    }
  }
  ASSERT_GE(numeros.size(), 2u);  // los dos de la demostración, al menos
  AbrirConciliacion(v, [&](CambiosFra& w) {
    w.Combo1[0].Elegir(0);
    Conciliar(w, 11);
    for (const auto& f : w.ListView1.filas) EXPECT_EQ(ids.count(f[7]), 0u) << vb::Join(f, " | ");
    for (const auto& f : w.ListView2.filas)
      for (const std::string& n : numeros) EXPECT_EQ(f[2].rfind(n, 0), std::string::npos) << vb::Join(f, " | ");
  });
}

INSTANTIATE_TEST_SUITE_P(Libros, LineaBaseConciliacionE2e,
                         ::testing::Values(CasoLineaBase{false, "Emitidas"}, CasoLineaBase{false, "Recibidas"},
                                           CasoLineaBase{true, "Emitidas"}, CasoLineaBase{true, "Recibidas"}),
                         [](const auto& i) {
                           return std::string(i.param.igic ? "Igic" : "Iva") + i.param.libro;
                         });

// Un mes con resúmenes de tiques (F4) presentado tal como está en el libro: la Agencia los tiene
// con el número del mensaje (serie, extendido y primer tique) y la conciliación los casa, así que
// no salen en ninguna de las dos listas (que "Preparar" no vuelva a poner en pendientes facturas
// aceptadas). En las listas sólo quedan las facturas que la Agencia rechazó y las entregas
// intracomunitarias, que la conciliación de emitidas deja fuera del libro.
TEST_F(ConciliacionE2e, LosResumenesDeTiquesPresentadosCasanConLaAgencia) {
  ventana::FrmSII& v = Abrir(false);
  // El primer mes del año con un resumen en el libro.
  int mes = 0;
  {
    HostTable t;
    ASSERT_TRUE(t.Open(RutaLibro()));
    for (t.MoveFirst(); !t.Eof(); t.MoveNext())
      if (!vb::Trim(vb::CStr(t.Field(kGrupo, kFacturasResumen))).empty()) {
        const auto fecha = vb::TextoAFecha(vb::CStr(t.Field(kFechaFactura)));
        if (fecha && fecha->Anio() == 2025 && (mes == 0 || fecha->Mes() < mes)) mes = fecha->Mes();
      }
    t.Close();
  }
  ASSERT_GE(mes, 1) << "la demostración no tiene resúmenes de tiques en 2025";
  ASSERT_LE(mes, 7);
  const std::string periodo = vb::FormatoNumero(mes, "00");
  v.ElegirLibro(0);
  v.Text1 = {"01/" + periodo + "/25", vb::FormatoNumero(vb::Fecha::DiasDelMes(2025, mes), "00") + "/" + periodo + "/25"};
  v.Toolbar1_ButtonClick(19);
  ui->EsperarCaja(ui::vbOK, "Revise el informe de envio");
  v.Toolbar1_ButtonClick(48);
  EXPECT_FALSE(ui->Pendientes());
  std::set<std::string> resumenes, intracomunitarias;
  {
    HostTable t;
    ASSERT_TRUE(t.Open(RutaLibro()));
    t.SetFilter(Filtro::Campo("PRESENTACION").Igual(periodo));
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
      const std::string resumen = vb::CStr(t.Field(kGrupo, kFacturasResumen));
      const std::string numero = NumeroFacturaEmitida(vb::CStr(t.Field(kSerie)), vb::CStr(t.Field(kFacturaExtendida)),
                                                      resumen, vb::CStr(t.Field(kFactura)), false)
                                     .numero;
      if (!vb::Trim(resumen).empty()) resumenes.insert(numero);
      if (vb::Trim(vb::CStr(t.Field(kTipoImpuesto))) == "06") intracomunitarias.insert(numero);
    }
    t.Close();
  }
  ASSERT_FALSE(resumenes.empty()) << "ningún resumen de tiques presentado en " << periodo;
  // La Agencia los tiene con ese número.
  std::set<std::string> enAgencia;
  for (const auto& r : agencia_->simulador.Almacen().Registros("aeat", "FacturasEmitidas", demo_.nifIva))
    enAgencia.insert(r.numSerie);
  for (const std::string& n : resumenes) EXPECT_TRUE(enAgencia.count(n)) << n;

  // Las facturas que la Agencia rechazó (la demostración tiene algunas) se avisan antes.
  const bool rechazadas = PruebaAgenciaVentana::Estados()["INCORRECTO"] > 0;
  AbrirConciliacion(v, [&](CambiosFra& w) {
    if (rechazadas) ui->EsperarCaja(ui::vbYes, "registros como incorrectos");
    Conciliar(w, mes);
    std::vector<std::string> libro, agencia, base;
    // Del libro sólo las que la Agencia rechazó (el cliente sin censo de la demostración).
    for (const auto& f : w.ListView1.filas)
      if (!(f[6] == "NO está en Hacienda pero tiene periodo en el libro de IVA/IGIC" && Rechazada(f[7])))
        libro.push_back(f[3] + " | " + f[6]);
    for (const auto& f : w.ListView2.filas) agencia.push_back(f[2] + " | " + f[5]);
    for (const std::string& n : intracomunitarias) base.push_back(n + " | NO ENCONTRADA EN EL LIBRO IVA/IGIC DE VELMORIX");
    std::sort(agencia.begin(), agencia.end());
    EXPECT_EQ(libro, std::vector<std::string>{}) << vb::Join(libro, "\n");
    EXPECT_EQ(agencia, base) << vb::Join(agencia, "\n");
  });
}

// La empresa del criterio de caja con sus facturas y sus cobros y pagos presentados: las líneas de
// un cobro o pago (su propio asiento, con el periodo en que se presentó el libro de cobros o pagos)
// no son facturas para la conciliación de emitidas y recibidas, que sigue sin diferencias en un
// periodo con cobros o pagos presentados.
TEST_F(ConciliacionE2e, LosCobrosYPagosPresentadosNoSonFacturas) {
  UtilidadesHost().SaveSetting("Active", demo_.empresaCaja, "", "");
  ventana::FrmSII& v = Abrir(false);
  for (int libro : {0, 1, 5, 6}) {
    SCOPED_TRACE(libro);
    v.ElegirLibro(libro);
    v.Text1 = {"01/01/25", "31/07/25"};
    v.Toolbar1_ButtonClick(19);
    ASSERT_GT(v.FX1.Rows(), 1);
    ui->EsperarCaja(ui::vbOK, "Revise el informe de envio");
    v.Toolbar1_ButtonClick(48);
    EXPECT_FALSE(ui->Pendientes());
  }
  // Para cada libro, un periodo en que se presentaron a la vez facturas y cobros o pagos.
  struct Caso {
    int combo;
    std::string letraFactura, letraCobro;
  };
  for (const Caso& c : {Caso{0, "R", "W"}, Caso{1, "S", "V"}}) {
    SCOPED_TRACE(c.letraCobro);
    std::map<std::string, std::set<std::string>> letrasPorPeriodo;
    std::map<std::string, std::set<std::string>> intracomunitarias;  // periodo -> número (sólo emitidas)
    {
      HostTable t;
      ASSERT_TRUE(t.Open(RutaLibro()));
      for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
        const std::string periodo = vb::Trim(vb::CStr(t.Field(kPresentacion)));
        if (periodo.empty()) continue;
        letrasPorPeriodo[periodo].insert(vb::Trim(vb::CStr(t.Field(kLetra))));
        if (c.combo == 0 && vb::Trim(vb::CStr(t.Field(kTipoImpuesto))) == "06")
          intracomunitarias[periodo].insert(
              vb::Trim(vb::Trim(vb::CStr(t.Field(kSerie))) + " " + vb::Trim(vb::CStr(t.Field(kFacturaExtendida)))));
      }
      t.Close();
    }
    // Mejor uno con facturas también; los pagos pueden quedar en el mes en curso, sin facturas.
    std::string periodo, soloCobros;
    for (const auto& [p, letras] : letrasPorPeriodo) {
      if (!letras.count(c.letraCobro)) continue;
      if (periodo.empty() && letras.count(c.letraFactura)) periodo = p;
      if (soloCobros.empty()) soloCobros = p;
    }
    if (periodo.empty()) periodo = soloCobros;
    ASSERT_FALSE(periodo.empty()) << "ningún periodo con cobros o pagos presentados";
    std::vector<std::string> base;
    for (const std::string& n : intracomunitarias[periodo]) base.push_back(n + " | NO ENCONTRADA EN EL LIBRO IVA/IGIC DE VELMORIX");
    AbrirConciliacion(v, [&](CambiosFra& w) {
      w.Combo1[0].Elegir(c.combo);
      Conciliar(w, std::stoi(periodo));
      std::vector<std::string> libro, agencia;
      for (const auto& f : w.ListView1.filas) libro.push_back(f[3] + " | " + f[6]);
      for (const auto& f : w.ListView2.filas) agencia.push_back(f[2] + " | " + f[5]);
      EXPECT_EQ(libro, std::vector<std::string>{}) << vb::Join(libro, "\n");
      EXPECT_EQ(agencia, base) << vb::Join(agencia, "\n");
    });
  }
}

}  // namespace
