// De extremo a extremo desde la ventana principal: generar y enviar (orden 48) el libro de
// recibidas de enero de la demostración al simulador de la agencia por HTTPS, con la librería
// compartida real. Las filas de la rejilla se hacen aquí desde el libro, una por factura como las
// deja el lector. Cada registro queda con su veredicto; con la agencia caída el registro se
// deshace, no se pierde nada y el reenvío presenta el mes.
#include <gtest/gtest.h>

#include <set>

#include "SIICollections/mainwindow/PruebaAgenciaVentana.h"
#include "host/LibroIva.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

namespace {

using namespace ventana;
using namespace libroiva;

class GeneracionRecibidasE2e : public prueba::PruebaAgenciaVentana {
protected:
  void SetUp() override {
    PruebaAgenciaVentana::SetUp();
    Preparar(2025, 6);
  }

  // Una fila por factura recibida ("S") de enero de 2025 del libro de la empresa abierta.
  int FilasDeEnero(FrmSII& v) {
    const Programa& p = ElPrograma();
    hosttable::HostTable t;
    t.Open(Ruta(p.CarpetaDatos, p.NumeroEmpresa));
    t.SetIndex(kIndiceFacturas);
    // Cada línea con su ID SII, como la deja el lector (uno por factura).
    std::map<std::string, std::string> ids;
    auto claveDe = [&] {
      return vb::Trim(t.Field(kCliente, 0).ComoTexto()) + "|" + vb::Trim(t.Field(kAsiento, 0).ComoTexto()) + "|" +
             vb::Trim(t.Field(kFactura, 0).ComoTexto());
    };
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
      if (!vb::Trim(t.Field(kIdSii, 0).ComoTexto()).empty()) continue;
      auto [it, nuevo] = ids.emplace(claveDe(), "");
      if (nuevo) it->second = "E2E" + std::to_string(ids.size());
      t.Edit();
      t.SetField(kIdSii, 0, it->second);
      t.Update();
    }
    std::set<std::string> vistas;
    if (v.FX1.Cols() < 37) v.FX1.Cols(37);
    v.FX1.Rows(1);
    int fila = 0;
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
      auto campo = [&](int16_t n, int16_t sub = 0) { return vb::Trim(t.Field(n, sub).ComoTexto()); };
      const auto fecha = vb::TextoAFecha(campo(kFechaContable));
      if (campo(kLetra) != "S" || !fecha || fecha->Anio() != 2025 || fecha->Mes() != 1) continue;
      if (!vistas.insert(claveDe()).second) continue;
      ++fila;
      v.FX1.Rows(fila + 1);
      const std::string nif = campo(kNif);
      const bool extranjero = !nif.empty() && std::isalpha(static_cast<unsigned char>(nif[0])) &&
                              std::isalpha(static_cast<unsigned char>(nif[1]));
      const std::map<int, std::string> celdas = {
          {1, nif}, {2, campo(kFechaContable)}, {3, campo(kNombre)}, {4, campo(kFechaFactura)},
          {5, t.Field(kBase, 0).ComoTexto()}, {6, t.Field(kCuota, 0).ComoTexto()}, {7, t.Field(kTotal, 0).ComoTexto()},
          {8, campo(kFactura)}, {11, "01"}, {12, "F1"}, {14, extranjero ? "09" : "01"}, {15, "02"}, {17, "S1"},
          {30, vb::FormatoNumero(vb::Val(campo(kAsiento)), "000000") + campo(kFechaContable) + campo(kCliente) + nif +
                   campo(kFactura)},
          {32, campo(kIdSii)}};
      for (const auto& [c, texto] : celdas) v.FX1.TextMatrix(fila, c, texto);
    }
    t.Close();
    return fila;
  }

  void Presentar(FrmSII& v) {
    v.ElegirLibro(1);
    v.Text1 = {"01/01/25", "31/01/25"};
    ASSERT_GT(FilasDeEnero(v), 0);
    v.Toolbar1_ButtonClick(48);
  }
};

TEST_F(GeneracionRecibidasE2e, RecibidasDeLaVentanaALaAgenciaYConLaAgenciaCaida) {
  FrmSII& v = Abrir(false);
  // Con la agencia caída: el registro de las filas se deshace y nada queda a medias.
  agencia::FalloProgramado f;
  f.modo = agencia::ModoFallo::FaltaSoap;
  f.veces = 1;
  agencia_->simulador.ProgramarFallo(f);
  ui->EsperarCaja(ui::vbOK, "la conexión con ella no está disponible");
  Presentar(v);
  EXPECT_EQ(Total(Estados()), 0);
  EXPECT_EQ(agencia_->simulador.Almacen().ContarEnvios(), 0);

  // La agencia vuelve: el mismo mes se presenta entero, cada registro con su veredicto.
  reloj->Avanzar(2000);
  ui->EsperarCaja(ui::vbOK, "Revise el informe de envio");
  Presentar(v);
  const auto estados = Estados();
  EXPECT_GE(Total(estados), 3) << ElPrograma().RegistroEjecucion.Text();
  EXPECT_EQ(estados.count(""), 0u);
  EXPECT_EQ(agencia_->simulador.Almacen().ContarEnvios(), 1);
}

}  // namespace
