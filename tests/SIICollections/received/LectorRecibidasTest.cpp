// El lector de recibidas como recorrido: una fila por factura, las dos pasadas de una carga, el
// corte de la rejilla, el crecimiento de la rejilla, el manejador de errores y sus filas.
#include "received/LectorRecibidas.h"

#include <gtest/gtest.h>

#include "SIICollections/received/LecturaRecibidasPrueba.h"
#include "log/LogApi.h"
#include "received/ComprobacionesRecibidas.h"

namespace {

using namespace libroiva;
using prueba::Recibida;

class LectorRecibidas : public prueba::PruebaRecibidas {};

TEST_F(LectorRecibidas, UnaFilaPorFacturaConLosImportesDeTodasSusLineas) {
  Leer({
      Recibida("F-1"),
      Recibida("F-1").Con(kTipoImpuesto, "02").Con(kBase, 50.0).Con(kCuota, 5.0).Con(kTotal, 55.0),
      Recibida("F-1").Con(kTipoImpuesto, "01").Con(kBase, 10.0).Con(kCuota, 0.4).Con(kTotal, 10.4),
      Recibida("F-2").Con(kAsiento, "7").Con(kNombre, "Otro Proveedor"),
  });
  ASSERT_EQ(Filas(), 2);
  EXPECT_EQ(C(1, 1), "B12345674");
  EXPECT_EQ(C(1, 2), "10/03/26");
  EXPECT_EQ(C(1, 3), "Proveedor Uno");
  EXPECT_EQ(C(1, 4), "05/03/26");
  EXPECT_EQ(C(1, 5), "160,00");
  EXPECT_EQ(C(1, 6), "26,40");
  EXPECT_EQ(C(1, 7), "186,40");
  EXPECT_EQ(C(1, 8), "F-1");
  EXPECT_EQ(C(1, 10), "A0");
  EXPECT_EQ(C(1, 11), "03");
  EXPECT_EQ(C(1, 15), "02");
  EXPECT_EQ(C(1, 17), "S1");
  EXPECT_EQ(C(1, 30), "00002010/03/2640000001B12345674F-1");
  EXPECT_EQ(C(1, 36), "20");
  EXPECT_EQ(C(2, 3), "Otro Proveedor");
  EXPECT_EQ(C(2, 30).substr(0, 6), "000007");
  EXPECT_EQ(v.panel, "2 Documentos Pendientes de Enviar");
  EXPECT_EQ(ElPrograma().LecturaColeccionRecibidas, 3);
}

// Dos facturas de un proveedor cuyos número y asiento unidos dicen lo mismo ("FV030/0002" del
// asiento 18 y "FV030/000" del 218): cada una tiene su fila y su ID SII.
TEST_F(LectorRecibidas, DosFacturasConLaMismaUnionDeCamposSonDos) {
  Leer({Recibida("FV030/0002").Con(kAsiento, "18"), Recibida("FV030/000").Con(kAsiento, "218")});
  ASSERT_EQ(Filas(), 2);
  EXPECT_EQ(C(1, 8), "FV030/0002");
  EXPECT_EQ(C(2, 8), "FV030/000");
  EXPECT_NE(C(1, 32), "");
  EXPECT_NE(C(2, 32), "");
  EXPECT_NE(C(1, 32), C(2, 32));
}

TEST_F(LectorRecibidas, UnPeriodoSinLineasDejaSoloLasCabeceras) {
  v.panel = "antes";
  Leer({Recibida("F-1").Con(kFechaContable, "10/04/26")});
  EXPECT_EQ(v.rejilla.Rows(), 1);
  EXPECT_EQ(C(0, 0), "Mes");
  EXPECT_EQ(v.rejilla.ColWidth(0), 600);
  EXPECT_EQ(v.panel, "antes");  // el panel sólo cambia tras una línea leída
}

TEST_F(LectorRecibidas, LasDosPasadasLlenanFilasSeguidasYSoloLaActualCortaLaRejilla) {
  Programa& p = ElPrograma();
  p.CarpetaDatosAnterior = p.CarpetaDatos + "ant/";
  p.NumeroEmpresaAnterior = "02";
  std::filesystem::create_directories(p.CarpetaDatosAnterior);
  hosttable::HostTable::Crear(p.CarpetaDatosAnterior + "VXSII02.vxd", hosttable::TipoTabla::Vxsii);
  hosttable::HostTable::Crear(p.CarpetaDatosAnterior + "datos02.vxd", hosttable::TipoTabla::Datos);
  prueba::EscribirLibroIva(Ruta(p.CarpetaDatosAnterior, "02"), {Recibida("ANT-1"), Recibida("ANT-2").Con(kAsiento, "3")});
  EscribirLibro( {Recibida("ACT-1")});
  LeerOtraVez(true);
  EXPECT_EQ(p.LecturaColeccionRecibidas, 3);
  EXPECT_EQ(v.rejilla.Rows(), 10);  // la pasada del anterior no corta
  LeerOtraVez(false);
  ASSERT_EQ(Filas(), 3);
  EXPECT_EQ(C(1, 8), "ANT-1");
  EXPECT_EQ(C(2, 8), "ANT-2");
  EXPECT_EQ(C(3, 8), "ACT-1");
}

// La rejilla de la ventana trae un número de filas: las facturas de más la hacen crecer en vez
// de perderse con un error por celda.
TEST_F(LectorRecibidas, LaRejillaCreceConLasFacturasQueNoCaben) {
  Disponer(37, 3);
  std::vector<prueba::LineaIva> lineas;
  for (int i = 1; i <= 25; ++i) lineas.push_back(Recibida("F-" + std::to_string(i)).Con(kAsiento, std::to_string(i)));
  Leer(lineas);
  ASSERT_EQ(Filas(), 25);
  EXPECT_EQ(C(25, 8), "F-25");
  EXPECT_EQ(Lista(0), "");
}

// Una línea cuyo paso falla a medias (un tipo sin entrada en las listas de la configuración) no
// deja su fila escrita en la rejilla: la siguiente factura ocupa la fila y la incidencia lo dice.
TEST_F(LectorRecibidas, UnaLineaQueFallaNoDejaSuFilaYLaIncidenciaLoDice) {
  Leer({Recibida("MALA").Con(kTipoImpuesto, "*1").Con(kAsiento, "1"), Recibida("BUENA")});
  ASSERT_EQ(Filas(), 1);
  EXPECT_EQ(C(1, 8), "BUENA");
  EXPECT_EQ(C(1, 30).substr(0, 6), "000020");
  const std::string graves = Lista(0);
  EXPECT_NE(graves.find("40000001\tProveedor Uno\t05/03/26\t7\t1\tERROR GRAVE: REGISTRO ERRONEO, NO SE PUEDE "
                        "PROCESAR PARA EL SII\r\n"),
            std::string::npos);
}

// Una compensación del régimen agrario sin su porcentaje: la fila llevaría en su total una
// compensación que el mensaje no presenta (sólo presenta la que trae porcentaje e importe). La
// factura no llega a la rejilla, una sola incidencia grave lo dice y la de al lado sigue; con el
// porcentaje escrito la misma factura tiene su fila con la compensación en la cuota y el total.
TEST_F(LectorRecibidas, UnaCompensacionSinPorcentajeNoLlegaALaRejillaYLoDice) {
  const auto agricultor = [](const std::string& porcentaje) {
    return Recibida("AG/0001").Con(kTipoImpuesto, "16").Con(kBase, 850.0).Con(kCuota, 0.0).Con(kTotal, 952.0)
        .Con(kGrupo, kPorcentajeReagyp, porcentaje).Con(kGrupo, kImporteReagyp, 102.0).Con(kAsiento, "5");
  };
  Leer({agricultor(""), agricultor("").Con(kOrden, "8"), Recibida("F-2")});
  ASSERT_EQ(Filas(), 1);
  EXPECT_EQ(C(1, 8), "F-2");
  EXPECT_EQ(Mensajes(0), (std::vector<std::string>{recibidas::kCompensacionSinPorcentaje}));
  EXPECT_EQ(Lista(0).rfind("40000001\tProveedor Uno\t", 0), 0u) << Lista(0);

  Leer({agricultor("12")});
  ASSERT_EQ(C(Filas(), 8), "AG/0001");
  EXPECT_EQ(C(Filas(), 6), "102,00");
  EXPECT_EQ(C(Filas(), 7), "952,00");
  EXPECT_EQ(Lista(0), "");
}

// En desatendido el error no se convierte en incidencia ni en caja; la fila tampoco queda, y la
// incidencia de la fila perdida sí llega a las listas (y al informe).
TEST_F(LectorRecibidas, EnDesatendidoLaFilaQueFallaTampocoQuedaYSeAnota) {
  ElPrograma().ModoAutomatico = true;
  Leer({Recibida("MALA").Con(kTipoImpuesto, "*1")});
  EXPECT_EQ(Filas(), 0);
  EXPECT_EQ(Mensajes(0), (std::vector<std::string>{"ERROR GRAVE: REGISTRO ERRONEO, NO SE PUEDE PROCESAR PARA EL SII"}));
}

// Un error que no es de índice (la tabla de estados que falta) se registra y, con pantalla, sale
// en una caja crítica; la línea en que falló no deja fila.
TEST_F(LectorRecibidas, UnErrorDeOtraClaseSeRegistraYSeMuestra) {
  std::filesystem::remove(ElPrograma().CarpetaDatos + "VXSII01.vxd");
  ui->EsperarCaja(ui::vbOK, "53").EsperarCaja(ui::vbOK, "53");
  Leer({Recibida("F-1")});
  ASSERT_EQ(ui->cajas.size(), 2u);
  EXPECT_EQ(ui->cajas[1].titulo, "Velmorix SII");
  EXPECT_EQ(ui->cajas[1].icono, ui::vbCritical);
  EXPECT_EQ(Filas(), 0);
  const std::string registro = prueba::LeerFichero(Home().Unir("logs/errors.jsonl"));
  EXPECT_NE(registro.find("sii.data.recibidas_source.load.failed"), std::string::npos);
  EXPECT_NE(registro.find("periodo_inicial=03; periodo_final=03; ejercicio_anterior=False"), std::string::npos)
      << registro;
}

TEST(LetrasRegimen, SegunElSelectorDeRegimen) {
  bool iva = true;
  EXPECT_EQ(recibidas::LetrasRegimen(false, iva, "2"), "STGL");
  EXPECT_TRUE(iva);
  EXPECT_EQ(recibidas::LetrasRegimen(true, iva, "2"), "TL");
  EXPECT_FALSE(iva);
  EXPECT_EQ(recibidas::LetrasRegimen(true, iva, "1"), "SG");
  EXPECT_TRUE(iva);
}

}  // namespace
