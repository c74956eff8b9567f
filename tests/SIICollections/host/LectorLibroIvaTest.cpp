// Lectura de un periodo del libro: qué líneas entran, cómo se agrupan y qué se escribe en el
// libro, las incidencias, el límite de facturas, el pase del AIEM y el ejercicio anterior.
#include "host/LectorLibroIva.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "SIICollections/common/PruebaPrograma.h"
#include "SIICollections/host/LibroIvaPrueba.h"
#include "common/ConfiguracionTipos.h"
#include "common/FacturasFuera.h"
#include "common/Programa.h"
#include "hostutilities/HostUtilities.h"
#include "log/LogApi.h"

namespace {

using namespace libroiva;
using prueba::Emitida;
using prueba::LineaIva;

class LectorLibroIva : public prueba::PruebaConPrograma {
protected:
  void SetUp() override {
    PruebaConPrograma::SetUp();
    AbrirEmpresa("01", "B12345674");
    Programa& p = ElPrograma();
    p.EmpresaAbierta = true;
    p.MaximoEmitidas = "9999";
    p.EjercicioEmpresa = "2026";
    libro_ = Ruta(p.CarpetaDatos, "01");
    for (int i = 0; i < 300; ++i) tipos_.tiposigic(kListaExcluidos).AddItem("tipo");
  }
  ResumenLectura Leer(const std::string& libro, const std::string& letras, int32_t regimen = 1,
                      const std::string& desde = "01/03/26", const std::string& hasta = "31/03/26") {
    ValoresLectorLibro v(desde, hasta, regimen, &tipos_);
    return LEERLIBROIVAIGIC(libro, letras, inc_, v);
  }
  static std::vector<std::string> Claves() {
    std::vector<std::string> r;
    if (ElPrograma().ColeccionLibroIVA)
      for (const auto& v : *ElPrograma().ColeccionLibroIVA) r.push_back(FacturaLibro(v).IMPUESTONUMSERIEFACTURAEMISOR);
    return r;
  }
  // Una emitida por número, de "001" a n.
  static std::vector<LineaIva> Numeradas(int n) {
    std::vector<LineaIva> lineas;
    for (int i = 1; i <= n; ++i) {
      char numero[16];
      std::snprintf(numero, sizeof numero, "%03d", i);
      lineas.push_back(Emitida(numero));
    }
    return lineas;
  }
  static COLIVAIGIC& Factura(long i) { return FacturaLibro(ElPrograma().ColeccionLibroIVA->Item(i)); }
  static DETIVAIGIC& Linea(COLIVAIGIC& f, long i) { return static_cast<DETIVAIGIC&>(*f.IMPUESTODETALLES->Item(i).ComoObjeto()); }

  // La tabla de estado de la empresa con registros (ID, libro, número de factura).
  struct Estado {
    std::string id, libro, numero;
  };
  void EscribirEstados(const std::vector<Estado>& registros) {
    p_estados_ = ElPrograma().CarpetaDatos + "VXSII01.vxd";
    hosttable::HostTable::Crear(p_estados_, hosttable::TipoTabla::Vxsii);
    hosttable::HostTable t;
    ASSERT_TRUE(t.Open(p_estados_));
    for (const Estado& e : registros) {
      t.AddNew();
      t.SetField(99, 0, e.id);
      t.SetField(98, 0, e.libro);
      t.SetField(8, 0, e.numero);
      t.Update();
    }
  }

  std::string libro_, p_estados_;
  ConfiguracionTipos tipos_;
  IncidenciasLibro inc_;
};

TEST_F(LectorLibroIva, AdmiteLasLineasDelPeriodoSegunLetraMarcaExclusionYPresentacion) {
  tipos_.tiposigic(kListaExcluidos).SetSelected(IndiceTipoImpuesto("05") - 1, true);
  prueba::EscribirLibroIva(libro_, {
      Emitida("01").Con(kFechaContable, "01/03/26"),                // primer día: entra
      Emitida("02").Con(kFechaContable, "31/03/26").Con(kLetra, "f"),  // último día, letra en minúscula
      Emitida("03").Con(kLetra, "I"),                                 // letra no pedida
      Emitida("04").Con(kLetra, ""),                                  // letra en blanco: entra
      Emitida("05").Con(kMarcaLinea, "x"),                            // ignorada
      Emitida("06").Con(kPresentacion, "00"),                         // "00": pendiente
      Emitida("07").Con(kPresentacion, "01"),                         // presentada
      Emitida("08").Con(kFechaContable, "01/04/26"),                  // fuera del periodo
      Emitida("09").Con(kFechaContable, "28/02/26"),
      Emitida("10").Con(kTipoImpuesto, "05"),                         // tipo excluido
      Emitida("11").Con(kTipoImpuesto, "00"),                         // se prueba como T9: no excluido
  });
  const ResumenLectura r = Leer("EMITIDAS", "RCFK");
  EXPECT_EQ(r.seleccionadas, 9);
  EXPECT_EQ(Claves(), (std::vector<std::string>{"A 01", "A 02", "A 04", "A 06", "A 11"}));
  EXPECT_EQ(inc_[1].Text() + inc_[2].Text() + inc_[3].Text(), "");
  // Sólo las líneas leídas llevan ID SII; cada factura el suyo.
  const auto ids = prueba::ColumnaLibro(libro_, kIdSii);
  std::set<std::string> distintos;
  for (size_t i : {0u, 1u, 3u, 5u, 10u}) {
    EXPECT_FALSE(ids[i].empty()) << i;
    distintos.insert(ids[i]);
  }
  EXPECT_EQ(distintos.size(), 5u);
  for (size_t i : {2u, 4u, 6u, 7u, 8u, 9u}) EXPECT_EQ(ids[i], "") << i;
  // El tipo 00 se guarda tal cual; la letra en mayúscula y los importes de la rectificativa negados.
  EXPECT_EQ(Linea(Factura(5), 1).IVATIPOIVAIGIC, "00");
  EXPECT_EQ(Linea(Factura(2), 1).IVASRTC, "F");
  EXPECT_DOUBLE_EQ(Linea(Factura(2), 1).IVABASE, -100);
  EXPECT_DOUBLE_EQ(Linea(Factura(3), 1).IVABASE, -100);  // letra en blanco: también en "FGKL"
  EXPECT_DOUBLE_EQ(Linea(Factura(1), 1).IVACUOTAIVAIGIC, 21);
  // Ninguna letra pedida: no entra ninguna línea ni se escribe nada.
  ElPrograma().ColeccionLibroIVA.reset();
  Leer("EMITIDAS", "");
  EXPECT_TRUE(Claves().empty());
}

TEST_F(LectorLibroIva, LasRecibidasSeEligenPorFechaDeGrabacionSoloConElAjusteA4) {
  prueba::EscribirLibroIva(libro_, {
      Emitida("01").Con(kLetra, "S").Con(kGrupo, kFechaGrabacion, "02/04/26"),
      Emitida("02").Con(kLetra, "S").Con(kFechaContable, "02/04/26"),
  });
  Leer("RECIBIDAS", "STGL");
  EXPECT_EQ(Claves(), std::vector<std::string>{"A 01"});
  EXPECT_FALSE(ElPrograma().FechaGrabacionActiva);
  UtilidadesHost().SaveSetting("Fechapresentacion", "4", "B12345674", "SII");
  ElPrograma().ColeccionLibroIVA.reset();
  Leer("RECIBIDAS", "STGL", 1, "01/04/26", "30/04/26");
  EXPECT_TRUE(ElPrograma().FechaGrabacionActiva);
  EXPECT_EQ(Claves(), std::vector<std::string>{"A 01"});
  // Las emitidas siempre por fecha contable.
  ElPrograma().ColeccionLibroIVA.reset();
  Leer("EMITIDAS", "S", 1, "01/04/26", "30/04/26");
  EXPECT_EQ(Claves(), std::vector<std::string>{"A 02"});
}

TEST_F(LectorLibroIva, ElTextoDeLasCajasDelPeriodoNoCambiaLaSeleccion) {
  prueba::EscribirLibroIva(libro_, {Emitida("01"), Emitida("02").Con(kFechaContable, "05/05/26")});
  // El texto se toma como un valor: no añade la condición "o la letra es R".
  Leer("EMITIDAS", "R", 1, "01/03/26 OR S/R/T/C = R", "31/03/26");
  EXPECT_EQ(Claves(), std::vector<std::string>{"A 01"});
}

TEST_F(LectorLibroIva, AgrupaPorClaveYNifEscribeIdYFechaDeGrabacionYAvisaAsientosDistintos) {
  prueba::EscribirLibroIva(libro_, {
      // Una factura de tres líneas con asientos 10, 11 y 12 y la fecha de grabación en blanco.
      Emitida("01").Con(kGrupo, kFechaGrabacion, "").Con(kIdSii, "VIEJO").Con(kGrupo, kPais, "SR").Con(kTipoImpuesto, "01"),
      Emitida("01").Con(kAsiento, "11 ").Con(kGrupo, kFechaGrabacion, "").Con(kGrupo, kPais, "SR").Con(kTipoImpuesto, "02"),
      Emitida("01").Con(kAsiento, "12").Con(kTipoImpuesto, "03"),
      // Resumen "7|9" y otra sin serie ni extendido: la clave es el número corto.
      Emitida("02").Con(kGrupo, kFacturasResumen, "T7|T9").Con(kGrupo, kFechaGrabacion, ""),
      Emitida("").Con(kSerie, "").Con(kFactura, "Z-33"),
  });
  Leer("EMITIDAS", "R");
  ASSERT_EQ(Claves(), (std::vector<std::string>{"A 01", "A 02 T7", "Z-33"}));
  COLIVAIGIC& f = Factura(1);
  ASSERT_EQ(f.NumeroLineas(), 3);
  EXPECT_EQ(Linea(f, 2).IVAASIENTODOCCONTABLE, "10,11");
  EXPECT_EQ(Linea(f, 3).IVAASIENTODOCCONTABLE, "11 ,12");
  EXPECT_EQ(inc_[1].Text(),
            "43000001\tCliente Uno\t10/03/26\t2\t11\tERROR: Nº FACTURA EXTENDIDA 01 EMITIDA REPETIDO EN DIFERENTES "
            "ASIENTOS, REVISAR FACTURA ANTES DE SUBIR\r\n"
            "43000001\tCliente Uno\t10/03/26\t2\t12\tERROR: Nº FACTURA EXTENDIDA 01 EMITIDA REPETIDO EN DIFERENTES "
            "ASIENTOS, REVISAR FACTURA ANTES DE SUBIR\r\n");
  // El país "SR" sólo se cambia en la línea de apertura.
  EXPECT_EQ(Linea(f, 1).IVAPAIS, "RS");
  EXPECT_EQ(Linea(f, 2).IVAPAIS, "SR");
  EXPECT_EQ(Factura(2).IMPUESTONUMSERIEFACTURAEMISORRESUMENFIN, "A 02 T7 T9");
  EXPECT_EQ(Factura(3).IMPUESTONUMSERIEFACTURAEMISORRESUMENFIN, "");
  // ID SII: el de su factura en el registro y en el libro (el viejo se pisa).
  const auto ids = prueba::ColumnaLibro(libro_, kIdSii);
  EXPECT_EQ(ids[0], f.IDSII);
  EXPECT_EQ(ids[1], f.IDSII);
  EXPECT_EQ(ids[2], f.IDSII);
  EXPECT_EQ(Linea(f, 3).IVAIDSII, f.IDSII);
  EXPECT_EQ(ids[3], Factura(2).IDSII);
  EXPECT_NE(Factura(2).IDSII, f.IDSII);
  // Fecha de grabación: sólo la línea de apertura la recibe (hoy, la del reloj falso).
  const auto grabacion = prueba::ColumnaLibro(libro_, kGrupo, kFechaGrabacion);
  EXPECT_EQ(grabacion[0], "15/01/26");
  EXPECT_EQ(grabacion[1], "");
  EXPECT_EQ(grabacion[3], "");
  EXPECT_EQ(Linea(f, 1).IVAFECHAGRABACION, vb::Fecha::Desde(2026, 1, 15));
  EXPECT_EQ(Linea(f, 2).IVAFECHAGRABACION, vb::Fecha());
}

TEST_F(LectorLibroIva, UnNumeroConDosNifsDejaFueraLasDosFacturas) {
  prueba::EscribirLibroIva(libro_, {Emitida("01"), Emitida("01", "B22222222"), Emitida("02")});
  Leer("EMITIDAS", "R");
  EXPECT_EQ(Claves(), std::vector<std::string>{"A 02"});
  EXPECT_EQ(inc_[3].Text(),
            "43000001\tCliente Uno\t10/03/2026\t2\t10\tERROR GRAVE: Nº FACTURA EXTENDIDA A 01 EMITIDA REPETIDO EN "
            "CLIENTES DIFERENTES, NO SE HA PROCESADO PARA EL SII\r\n");
}

TEST_F(LectorLibroIva, ElLimiteDeFacturasNoCortaEnSilencio) {
  prueba::EscribirLibroIva(libro_, Numeradas(205));
  ElPrograma().MaximoEmitidas = "0000";  // límite 0: a lo sumo 201 altas
  ui->EsperarCaja(ui::vbOK, "4 facturas del periodo no se han leído");
  const ResumenLectura r = Leer("EMITIDAS", "R");
  EXPECT_TRUE(r.limiteAlcanzado);
  EXPECT_EQ(r.facturasGuardadas, 201);
  EXPECT_EQ(r.facturasSinLeer, 4);
  EXPECT_EQ(ElPrograma().ColeccionLibroIVA->Count(), 201);
  EXPECT_EQ(Claves().back(), "A 201");
  EXPECT_EQ(prueba::ColumnaLibro(libro_, kIdSii)[201], "");  // la línea que abría la 202 no se tocó
  // En desatendido, al informe de la ejecución.
  ElPrograma().ModoAutomatico = true;
  ElPrograma().ColeccionLibroIVA.reset();
  Leer("EMITIDAS", "R");
  EXPECT_NE(ElPrograma().RegistroEjecucion.Text().find("Leer libro IVA\tSe ha alcanzado el límite"), std::string::npos);
}

// Tras el límite se cuentan sólo las facturas que la lectura habría tomado: un tipo negativo
// no entra, y un tipo cuya exclusión no se puede consultar entra (como al leer).
TEST_F(LectorLibroIva, ElRecuentoTrasElLimiteAdmiteComoLaLectura) {
  std::vector<LineaIva> lineas = Numeradas(203);
  lineas.push_back(Emitida("204").Con(kTipoImpuesto, "-1"));
  lineas.push_back(Emitida("205").Con(kTipoImpuesto, "U1"));
  prueba::EscribirLibroIva(libro_, lineas);
  ElPrograma().MaximoEmitidas = "0000";
  ui->EsperarCaja(ui::vbOK);  // la posición de exclusión de "U1" no existe: se avisa
  ui->EsperarCaja(ui::vbOK, "3 facturas del periodo no se han leído");
  const ResumenLectura r = Leer("EMITIDAS", "R");
  EXPECT_TRUE(r.limiteAlcanzado);
  EXPECT_EQ(r.facturasSinLeer, 3);  // 202, 203 y 205
}

TEST_F(LectorLibroIva, TipoNegativoYPosicionDeExclusionQueNoExiste) {
  prueba::EscribirLibroIva(libro_, {Emitida("01").Con(kTipoImpuesto, "-1").Con(kAsiento, " 77 "),
                                    Emitida("02").Con(kTipoImpuesto, "U1")});
  ui->EsperarCaja(ui::vbOK, "Hay un tipo de IVA/IGIC no válido en el asiento 77. No se puede procesar para el SII");
  ui->EsperarCaja(ui::vbOK);  // la posición 300 no existe: se avisa y la línea cuenta como no excluida
  Leer("EMITIDAS", "R");
  EXPECT_EQ(Claves(), std::vector<std::string>{"A 02"});
}

TEST_F(LectorLibroIva, ConIgicSeCompruebaElTipoYLasLineasISeLlevanElAiem) {
  prueba::EscribirLibroIva(libro_, {
      Emitida("01").Con(kLetra, "C").Con(kPorcentaje, 6.5),  // 2026: no permitido, se lee igual
      Emitida("01").Con(kLetra, "C").Con(kPorcentaje, 7.0).Con(kTipoImpuesto, "04"),
      Emitida("02").Con(kLetra, "C").Con(kPorcentaje, 7.0),
      Emitida("01").Con(kLetra, "I").Con(kCuota, 3.5),
      Emitida("01").Con(kLetra, "I").Con(kCuota, 4.25),  // la última manda
  });
  ElPrograma().DesdeOctubre2025 = true;
  Leer("EMITIDAS", "CK", 2);
  ASSERT_EQ(Claves(), (std::vector<std::string>{"A 01", "A 02"}));
  EXPECT_EQ(inc_[2].Text(),
            "43000001\tCliente Uno\t10/03/26\t2\t10\tERROR GRAVE: SOLO SE PERMITEN LOS TIPOS 0%, 1%, 3%, 5%, 7%, 9,5%, "
            "15% y 20%\r\n");
  // La línea "I" lleva los campos de su factura (serie "A", extendido "01"): su número se compone
  // como el de la factura ("A 01") y le lleva el AIEM a todas sus líneas (antes se comparaba el
  // extendido "01" solo con "A 01" y la venta salía sin AIEM).
  EXPECT_DOUBLE_EQ(Linea(Factura(1), 1).IGICAIEM, 4.25);
  EXPECT_DOUBLE_EQ(Linea(Factura(2), 1).IGICAIEM, 0);
  // Un libro que guarda en el extendido de la línea "I" el número entero también casa.
  std::filesystem::remove(libro_);
  prueba::EscribirLibroIva(libro_, {Emitida("01").Con(kLetra, "C"),
                                    Emitida("A 01").Con(kLetra, "I").Con(kSerie, "").Con(kCuota, 2.0)});
  ElPrograma().ColeccionLibroIVA.reset();
  Leer("EMITIDAS", "CK", 2);
  EXPECT_DOUBLE_EQ(Linea(Factura(1), 1).IGICAIEM, 2.0);
  // Sin serie casa con la clave igual.
  std::filesystem::remove(libro_);
  prueba::EscribirLibroIva(libro_, {
      Emitida("01").Con(kLetra, "C").Con(kSerie, ""), Emitida("01").Con(kLetra, "C").Con(kSerie, "").Con(kTipoImpuesto, "04"),
      Emitida("01").Con(kLetra, "I").Con(kCuota, 3.5), Emitida("01").Con(kLetra, "I").Con(kCuota, 4.25)});
  ElPrograma().ColeccionLibroIVA.reset();
  Leer("EMITIDAS", "CK", 2);
  ASSERT_EQ(Claves(), std::vector<std::string>{"01"});
  EXPECT_DOUBLE_EQ(Linea(Factura(1), 1).IGICAIEM, 4.25);
  EXPECT_DOUBLE_EQ(Linea(Factura(1), 2).IGICAIEM, 4.25);
  // Antes de octubre de 2025 no hay pase.
  ElPrograma().DesdeOctubre2025 = false;
  ElPrograma().ColeccionLibroIVA.reset();
  Leer("EMITIDAS", "CK", 2);
  EXPECT_DOUBLE_EQ(Linea(Factura(1), 1).IGICAIEM, 0);
}

TEST_F(LectorLibroIva, ElEjercicioAnteriorVaPrimeroSinNumeroCortoNiComprobacionDeIgic) {
  Programa& p = ElPrograma();
  p.CarpetaDatosAnterior = p.CarpetaDatos;
  p.NumeroEmpresaAnterior = "02";
  const std::string anterior = Ruta(p.CarpetaDatos, "02");
  prueba::EscribirLibroIva(anterior, {
      Emitida("50").Con(kFechaContable, "20/12/25").Con(kLetra, "C").Con(kPorcentaje, 99.0).Con(kCuotaIiee, 5.0),
      Emitida("").Con(kSerie, "").Con(kFactura, "SOLO").Con(kFechaContable, "21/12/25").Con(kLetra, "C"),
      Emitida("60").Con(kFechaContable, "22/12/25").Con(kLetra, "C"),
  });
  prueba::EscribirLibroIva(libro_, {
      Emitida("60").Con(kFechaContable, "05/01/26").Con(kLetra, "C").Con(kNif, "B33333333").Con(kPorcentaje, 7.0),
      Emitida("70").Con(kFechaContable, "05/01/26").Con(kLetra, "C").Con(kCuotaIiee, 5.0).Con(kPorcentaje, 7.0),
  });
  ValoresLectorLibro v("01/12/25", "31/01/26", 2, &tipos_);
  LeerLibroPeriodo("EMITIDAS", "CK", inc_, v);
  // La de clave vacía del anterior no entra; la "A 60" está en los dos libros: fuera las dos.
  EXPECT_EQ(Claves(), (std::vector<std::string>{"A 50", "A 70"}));
  EXPECT_NE(prueba::ColumnaLibro(anterior, kIdSii)[1], "");  // su ID SII se escribe igual
  EXPECT_EQ(inc_[2].Text(), "");                            // sin comprobación de IGIC en el anterior
  EXPECT_NE(inc_[3].Text().find("A 60 EMITIDA REPETIDO"), std::string::npos);
  EXPECT_DOUBLE_EQ(Linea(Factura(1), 1).IVAIIEECAC, 0);  // el anterior no lee el IIEE
  EXPECT_DOUBLE_EQ(Linea(Factura(2), 1).IVAIIEECAC, 5);
  // Un periodo del ejercicio no lee el anterior.
  ValoresLectorLibro enero("01/01/26", "31/01/26", 2, &tipos_);
  inc_ = {};
  LeerLibroPeriodo("EMITIDAS", "CK", inc_, enero);
  EXPECT_EQ(Claves(), (std::vector<std::string>{"A 60", "A 70"}));
}

// El ID SII de cada emitida con los registros de estado: se conserva el de una línea cuyo registro de
// emitidas es esta misma factura (su número), en todas sus líneas; el de otra factura o sin registro se
// cambia; la factura cuyo ID sólo tiene registro de otro libro (el de operaciones intracomunitarias)
// no se lee aquí, conserva su ID y se dice, como la línea ya presentada por otro libro.
TEST_F(LectorLibroIva, ElIdConRegistroDeEstaFacturaSeConservaYLaDeOtroLibroSeNombra) {
  const std::string intra = "OPERACIONES INTRACOMUNITARIAS";
  EscribirEstados({{"PROPIO", "EMITIDAS", "A 01"},
                   {"AJENO", "EMITIDAS", "A 99"},
                   {"SEGUNDA", "EMITIDAS", "A 03"},
                   {"INTRA", intra, "A 04"},
                   {"INTRA5", intra, "A 05"},
                   {"YA", "EMITIDAS", "A 06"}});
  prueba::EscribirLibroIva(libro_, {
      Emitida("01").Con(kIdSii, "PROPIO"), Emitida("01").Con(kIdSii, "").Con(kTipoImpuesto, "04"),
      Emitida("02").Con(kIdSii, "AJENO"),                       // un asiento copiado con el ID de otra
      Emitida("03").Con(kIdSii, "VIEJO"), Emitida("03").Con(kIdSii, "SEGUNDA").Con(kTipoImpuesto, "04"),
      Emitida("04").Con(kIdSii, "INTRA"), Emitida("04").Con(kIdSii, "INTRA").Con(kTipoImpuesto, "04"),
      Emitida("05").Con(kIdSii, "INTRA5").Con(kPresentacion, "03"),  // presentada por el otro libro
      Emitida("06").Con(kIdSii, "YA").Con(kPresentacion, "03"),      // presentada aquí: en silencio
      Emitida("07").Con(kIdSii, "PROPIO"),                       // el ID de la 01 en otra factura
  });
  Leer("EMITIDAS", "R");
  ASSERT_EQ(Claves(), (std::vector<std::string>{"A 01", "A 02", "A 03", "A 07"}));
  const auto ids = prueba::ColumnaLibro(libro_, kIdSii);
  EXPECT_EQ(Factura(1).IDSII, "PROPIO");
  EXPECT_EQ(ids[0], "PROPIO");
  EXPECT_EQ(ids[1], "PROPIO");
  EXPECT_NE(Factura(2).IDSII, "AJENO");
  EXPECT_EQ(ids[2], Factura(2).IDSII);
  EXPECT_EQ(Factura(3).IDSII, "SEGUNDA");
  EXPECT_EQ(ids[3], "SEGUNDA");
  EXPECT_EQ(ids[4], "SEGUNDA");
  EXPECT_EQ(Linea(Factura(3), 1).IVAIDSII, "SEGUNDA");
  EXPECT_EQ(ids[5], "INTRA");  // el registro del otro libro sigue apuntando a sus líneas
  EXPECT_EQ(ids[6], "INTRA");
  EXPECT_EQ(ids[7], "INTRA5");
  EXPECT_EQ(ids[8], "YA");
  EXPECT_NE(Factura(4).IDSII, "PROPIO");
  EXPECT_EQ(ids[9], Factura(4).IDSII);
  EXPECT_EQ(inc_[0].Text(),
            "43000001\tCliente Uno\t10/03/26\t2\t10\tAVISO: LA FACTURA A 04 ESTÁ EN EL LIBRO OPERACIONES "
            "INTRACOMUNITARIAS (ID SII INTRA): NO SE LEE EN ESTE LIBRO NI SE PRESENTA EN ÉL\r\n"
            "43000001\tCliente Uno\t10/03/26\t2\t10\tAVISO: LA FACTURA A 05 ESTÁ EN EL LIBRO OPERACIONES "
            "INTRACOMUNITARIAS (ID SII INTRA5): NO SE LEE EN ESTE LIBRO NI SE PRESENTA EN ÉL\r\n");
  // El registro de cada ID se busca por su índice, nunca recorriendo la tabla de estado.
  {
    hosttable::HostTable estados;
    ASSERT_TRUE(estados.Open(p_estados_));
    const std::string plan = estados.QueryPlan(hosttable::Filtro::Campo("ID").Igual("PROPIO"));
    EXPECT_NE(plan.find("USING INDEX"), std::string::npos) << plan;
    EXPECT_EQ(plan.find("SCAN"), std::string::npos) << plan;
  }
  // Sin tabla de estado (nada presentado aún) cada factura estrena su ID.
  std::filesystem::remove(p_estados_);
  ElPrograma().ColeccionLibroIVA.reset();
  Leer("EMITIDAS", "R");
  EXPECT_NE(Factura(1).IDSII, "PROPIO");
}

// Los ID SII y las fechas de grabación van al libro al acabar, en una transacción. Con el libro cogido
// por otra conexión no se escribe ninguno: las facturas que necesitaban el suyo no se presentan (se
// nombran y cuentan); la que ya lo llevaba en todas sus líneas sigue.
TEST_F(LectorLibroIva, ConElLibroCogidoNingunIdSeEscribeYSoloSigueLaFacturaQueYaLoLlevaba) {
  EscribirEstados({{"PROPIO", "EMITIDAS", "A 01"}});
  prueba::EscribirLibroIva(libro_, {Emitida("01").Con(kIdSii, "PROPIO"), Emitida("02"),
                                    Emitida("03").Con(kGrupo, kFechaGrabacion, "")});
  ElPrograma().ModoAutomatico = true;
  const int fueraAntes = sinpresentar::FacturasFuera();
  sqlite3* otro = nullptr;
  ASSERT_EQ(sqlite3_open(libro_.c_str(), &otro), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(otro, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
  Leer("EMITIDAS", "R");
  sqlite3_exec(otro, "ROLLBACK;", nullptr, nullptr, nullptr);
  sqlite3_close(otro);
  EXPECT_EQ(Claves(), std::vector<std::string>{"A 01"});
  EXPECT_EQ(prueba::ColumnaLibro(libro_, kIdSii), (std::vector<std::string>{"PROPIO", "", ""}));
  EXPECT_EQ(prueba::ColumnaLibro(libro_, kGrupo, kFechaGrabacion)[2], "");
  EXPECT_EQ(sinpresentar::FacturasFuera() - fueraAntes, 2);
  EXPECT_EQ(inc_[3].Text(),
            "43000001\tCliente Uno\t10/03/26\t2\t10\tERROR GRAVE: NO SE HA PODIDO ESCRIBIR EL ID SII EN EL LIBRO, LA "
            "FACTURA NO SE PRESENTA (A 02 (B11111111))\r\n"
            "43000001\tCliente Uno\t10/03/26\t2\t10\tERROR GRAVE: NO SE HA PODIDO ESCRIBIR EL ID SII EN EL LIBRO, LA "
            "FACTURA NO SE PRESENTA (A 03 (B11111111))\r\n");
  const std::string ejecucion = ElPrograma().RegistroErroresAutomatico.Text();
  EXPECT_NE(ejecucion.find("Emitidas\tLa factura A 02 (B11111111) no se presenta: no se pudo escribir su ID SII"),
            std::string::npos)
      << ejecucion;
  // Un solo aviso del fallo, no uno por línea.
  const std::string registro = ElPrograma().RegistroEjecucion.Text();
  EXPECT_EQ(registro.find("Leer libro IVA"), registro.rfind("Leer libro IVA")) << registro;
  // Suelto el libro, la lectura siguiente los escribe todos.
  ElPrograma().ColeccionLibroIVA.reset();
  Leer("EMITIDAS", "R");
  EXPECT_EQ(Claves(), (std::vector<std::string>{"A 01", "A 02", "A 03"}));
  const auto ids = prueba::ColumnaLibro(libro_, kIdSii);
  EXPECT_EQ(ids[1], Factura(2).IDSII);
  EXPECT_EQ(ids[2], Factura(3).IDSII);
}

TEST_F(LectorLibroIva, SinEmpresaNoSeLeeNada) {
  ElPrograma().EmpresaAbierta = false;
  ui->EsperarCaja(ui::vbOK, "Ha ocurrido un error al intentar localizar la empresa");
  const ResumenLectura r = Leer("EMITIDAS", "R");
  EXPECT_EQ(r.seleccionadas, 0);
  EXPECT_FALSE(ElPrograma().ColeccionLibroIVA);
}

}  // namespace

namespace {

class LectorLibroIvaFallos : public LectorLibroIva {};

TEST_F(LectorLibroIvaFallos, UnaFechaQueNoSeConvierteSeRegistraSeAvisaYLaLineaSeLeeIgual) {
  prueba::EscribirLibroIva(libro_, {
      Emitida("01").Con(kFechaFactura, ""),  // apertura: sin fecha y sin error
      Emitida("02").Con(kFechaFactura, ""),  // factura posterior: la conversión falla
  });
  ui->EsperarCaja(ui::vbOK, "13");
  Leer("EMITIDAS", "R");
  ASSERT_EQ(Claves(), (std::vector<std::string>{"A 01", "A 02"}));
  EXPECT_EQ(Factura(1).IMPUESTOFECHAFACTURA, vb::Fecha());
  EXPECT_EQ(Factura(2).IMPUESTOFECHAFACTURA, vb::Fecha());
  EXPECT_EQ(Factura(2).NumeroLineas(), 1);
  const std::string registro = prueba::LeerFichero(logapi::RutaRegistro());
  EXPECT_NE(registro.find("sii.data.tax_book.load.failed"), std::string::npos);
  EXPECT_NE(registro.find("automatico=false; libro=EMITIDAS; filtro_tipos=R; regimen_impositivo=1"), std::string::npos);
  // En desatendido, la línea del colector.
  ElPrograma().ModoAutomatico = true;
  ElPrograma().ColeccionLibroIVA.reset();
  Leer("EMITIDAS", "R");
  EXPECT_NE(ElPrograma().RegistroEjecucion.Text().find("Leer libro IVA\t13. "), std::string::npos);
}

}  // namespace

namespace {

class LectorLibroIvaSinLibro : public LectorLibroIva {};

// El libro que falta (o no se abre) se informa como los demás fallos y nada sale del lector.
TEST_F(LectorLibroIvaSinLibro, UnLibroQueFaltaSeInformaYNoSaleNingunError) {
  ASSERT_FALSE(std::filesystem::exists(libro_));
  ui->EsperarCaja(ui::vbOK, "53");
  ResumenLectura r;
  EXPECT_NO_THROW(r = Leer("EMITIDAS", "R"));
  EXPECT_EQ(r.seleccionadas, 0);
  EXPECT_FALSE(ElPrograma().ColeccionLibroIVA);
  EXPECT_NE(prueba::LeerFichero(logapi::RutaRegistro()).find("sii.data.tax_book.load.failed"), std::string::npos);
}

}  // namespace
