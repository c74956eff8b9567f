// La tabla de estado SII tal como la usan el envío y las respuestas: rutas de los dos ejercicios,
// nombres de campo de las selecciones y órdenes de la ventana, libro sin distinguir mayúsculas.
#include <gtest/gtest.h>

#include "PruebaEnvio.h"

namespace {

class TablaEstado : public prueba::PruebaEnvio {};

TEST_F(TablaEstado, LasSeleccionesYOrdenesDeLaVentanaFuncionanSobreLaTabla) {
  const std::string t = envio::RutaTablaEstado();
  Anadir(t, {{envio::kId, "A"}, {envio::kLibroRegistro, "DET. OP. INTRACOMUN."}, {envio::kEstado, "INCORRECTO"},
             {envio::kFechaOperacion, "02/03/2024"}, {envio::kNif, "B2"}, {envio::kPeriodo, "03"}});
  Anadir(t, {{envio::kId, "B"}, {envio::kLibroRegistro, "DET. OP. INTRACOMUN."}, {envio::kEstado, "CORRECTO"},
             {envio::kFechaOperacion, "01/03/2024"}, {envio::kNif, "B1"}, {envio::kPeriodo, "03"}});
  hosttable::HostTable h;
  h.Open(t, "");
  // El libro con el texto de la lista (mayúsculas y minúsculas) encuentra lo guardado en mayúsculas.
  h.SetFilter(hosttable::Filtro::Campo("LIBRO REGISTRO").Igual(vb::Variant("Det. Op. Intracomun.")));
  EXPECT_EQ(h.RecordCount(), 2);
  h.SetFilter("LIBRO REGISTRO = Det. Op. Intracomun. AND estado =INCORRECTO AND PERIODO = 03");
  EXPECT_EQ(h.RecordCount(), 1);
  h.SetFilter("");
  struct Caso {
    const char* orden;
    const char* primero;
  } casos[] = {{"ESTADO+FECHA OPERACION", "B"}, {"FECHA OPERACION", "B"}, {"NIF + LIBRO REGISTRO", "B"}};
  for (const auto& c : casos) {
    h.SetIndex(c.orden);
    EXPECT_EQ(h.Field(envio::kId).ComoTexto(), c.primero) << c.orden;
  }
  for (int16_t campo : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
                        28, 29, 91, 92, 93, 94, 95, 96, 97, 98, 99})
    EXPECT_FALSE(h.FieldName(campo).empty()) << campo;
  h.Close();
}

TEST_F(TablaEstado, ElEjercicioAnteriorSoloExisteConCarpetaYNumero) {
  EXPECT_FALSE(envio::HayEjercicioAnterior());
  EXPECT_EQ(envio::RutaTablaEstadoAnterior(), "");
  ElPrograma().CarpetaDatosAnterior = "/x/";
  EXPECT_FALSE(envio::HayEjercicioAnterior());  // sin número de empresa no hay tabla que abrir
  ElPrograma().NumeroEmpresaAnterior = "02";
  EXPECT_EQ(envio::RutaTablaEstadoAnterior(), "/x/VXSII02.VXD");
  EXPECT_EQ(envio::RutaLibroAnterior(), "/x/iva0102.vxd");
}

}  // namespace
