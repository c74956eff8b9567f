// De extremo a extremo contra el simulador: un mes del ejercicio anterior de recibidas de la
// demostración, leído y enviado desde la ventana. Los proveedores empiezan la numeración cada año,
// así que la factura que rectifica una rectificativa de 2024 tiene en el libro de 2025 otra del
// mismo número y proveedor; la Agencia ha de recibir la de 2024 (su fecha), nunca la del ejercicio
// abierto, posterior a la rectificativa.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "SIICollections/mainwindow/PruebaAgenciaVentana.h"
#include "host/LibroIva.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

namespace {

using hosttable::HostTable;
using namespace libroiva;

class RectificadaEjercicioAnteriorE2e : public prueba::PruebaAgenciaVentana {
protected:
  void SetUp() override {
    PruebaAgenciaVentana::SetUp();
    Preparar(2025, 6);
  }
  // Fecha (dd-mm-yyyy) de cada factura recibida de un libro por cuenta y número.
  static std::map<std::pair<std::string, std::string>, std::string> Fechas(const std::string& ruta) {
    std::map<std::pair<std::string, std::string>, std::string> m;
    HostTable t;
    EXPECT_TRUE(t.Open(ruta)) << ruta;
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
      const auto fecha = vb::TextoAFecha(vb::CStr(t.Field(kFechaFactura)));
      if (fecha) m[{vb::Trim(vb::CStr(t.Field(kCliente))), vb::Trim(vb::CStr(t.Field(kFactura)))}] = vb::FormatoFecha(*fecha, "dd-mm-yyyy");
    }
    t.Close();
    return m;
  }
  // El texto del primer elemento "nombre" que sigue a "desde" en el registro.
  static std::string Elemento(const std::string& xml, const std::string& desde, const std::string& nombre) {
    size_t p = xml.find(desde);
    if (p == std::string::npos) return {};
    p = xml.find(nombre + ">", p);
    if (p == std::string::npos) return {};
    p += nombre.size() + 1;
    return xml.substr(p, xml.find('<', p) - p);
  }
};

TEST_F(RectificadaEjercicioAnteriorE2e, LaRectificadaEsLaDelEjercicioDeLaRectificativa) {
  ventana::FrmSII& v = Abrir(false);
  const Programa& p = ElPrograma();
  ASSERT_FALSE(p.CarpetaDatosAnterior.empty());
  const std::string rutaAnterior = Ruta(p.CarpetaDatosAnterior, p.NumeroEmpresaAnterior);
  const auto anterior = Fechas(rutaAnterior), abierto = Fechas(Ruta(p.CarpetaDatos, p.NumeroEmpresa));

  // Las rectificativas recibidas de diciembre de 2024 cuya rectificada tiene número repetido en 2025.
  struct Caso {
    std::string numero, rectificada, fechaAnterior, fechaAbierto;
    int mes;
  };
  std::vector<Caso> casos;
  {
    HostTable t;
    ASSERT_TRUE(t.Open(rutaAnterior));
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
      const std::string letra = vb::Trim(vb::CStr(t.Field(kLetra)));
      const std::string referencia = vb::Trim(vb::CStr(t.Field(kRectificadaDua)));
      const auto fecha = vb::TextoAFecha(vb::CStr(t.Field(kFechaFactura)));
      if ((letra != "S" && letra != "G") || referencia.empty() || !fecha) continue;
      const std::string cuenta = vb::Trim(vb::CStr(t.Field(kCliente)));
      const auto a = anterior.find({cuenta, referencia}), b = abierto.find({cuenta, referencia});
      if (a != anterior.end() && b != abierto.end() && a->second != b->second)
        casos.push_back({vb::Trim(vb::CStr(t.Field(kFactura))), referencia, a->second, b->second, fecha->Mes()});
    }
    t.Close();
  }
  ASSERT_FALSE(casos.empty()) << "2024 sin rectificativas de un número que se repite en 2025";
  // El mes de la primera, con las demás de ese mes.
  const int mes = casos.front().mes;
  casos.erase(std::remove_if(casos.begin(), casos.end(), [&](const Caso& c) { return c.mes != mes; }), casos.end());

  v.ElegirLibro(1);
  const std::string m = vb::FormatoNumero(mes, "00");
  v.Text1 = {"01/" + m + "/24", vb::FormatoNumero(vb::Fecha::DiasDelMes(2024, mes), "00") + "/" + m + "/24"};
  v.Toolbar1_ButtonClick(19);
  ASSERT_GT(v.FX1.Rows(), 1) << p.RegistroEjecucion.Text();
  ui->EsperarCaja(ui::vbOK, "Revise el informe de envio");
  v.Toolbar1_ButtonClick(48);

  std::map<std::string, std::string> xmlPorNumero;
  for (const auto& r : agencia_->simulador.Almacen().Registros("aeat", "FacturasRecibidas", demo_.nifIva))
    xmlPorNumero[r.numSerie] = r.xml;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.numero + " rectifica " + c.rectificada);
    auto it = xmlPorNumero.end();
    for (auto i = xmlPorNumero.begin(); i != xmlPorNumero.end(); ++i)
      if (i->first == c.numero || vb::Right(i->first, static_cast<long>(c.numero.size()) + 1) == " " + c.numero) it = i;
    ASSERT_NE(it, xmlPorNumero.end());
    EXPECT_EQ(Elemento(it->second, "FacturasRectificadas", "NumSerieFacturaEmisor"), c.rectificada);
    EXPECT_EQ(Elemento(it->second, "FacturasRectificadas", "FechaExpedicionFacturaEmisor"), c.fechaAnterior)
        << "la del ejercicio abierto es del " << c.fechaAbierto;
  }
}

}  // namespace
