// Clases públicas de la librería: miembros en el orden de la interfaz, la cabecera que nace al
// leer Emisor, registros guardados por referencia, enumeraciones, leer_paises y la colección de
// conciliación.
#include <gtest/gtest.h>

#include "DLLGCol/ClasesLibreria.h"
#include "DLLGCol/EstadoLibreria.h"
#include "DLLGCol/builders/SiiBienesInversion.h"
#include "DLLGCol/builders/SiiDetOperacionesIntra.h"
#include "DLLGCol/builders/SiiEmitidas.h"
#include "DLLGCol/builders/SiiRecibidas.h"
#include "DLLGCol/transport/DetalleConciliacion.h"
#include "DLLGCol/transport/SiiConsultas.h"
#include "DLLGCol/transport/SiiUtil.h"
#include "vb/Collection.h"
#include "support/Errores.h"
#include "vb/VbError.h"

namespace {

using namespace VxSIIGCol;

// Looks the class up by name in the library's server and creates it through its factory; null when
// the name is unknown or the class has no factory.
std::shared_ptr<vb::Dispatch> Crear(const std::string& clase) {
  const auto* d = ServidorLibreria().BuscarPorNombre(clase);
  if (!d || !d->crear) return nullptr;
  return d->crear();
}

using prueba::NumeroError;

std::vector<std::string> Nombres(const vb::ClaseInfo& c) {
  std::vector<std::string> r;
  for (const auto& m : c.Miembros()) r.push_back(m.nombre);
  return r;
}

TEST(ModeloObjetos, CadaClaseConSusMiembrosEnElOrdenDeLaInterfaz) {
  struct Caso {
    const char* clase;
    size_t miembros;
    const char* primero;
    const char* ultimo;
  };
  const Caso casos[] = {
      {"SiiCabecera", 5, "SiiNombreRazon", "zOPT_Empresa_Velmorix"},
      {"DetallesEmitidas", 75, "Ejercicio", "IGICIIEECACCuota"},
      {"DetalleRecibidas", 60, "Ejercicio", "CuotaIIEECAC"},
      {"DetalleIva", 10, "TipoImpositivo", "zOPT_Cuenta_IVA_Velmorix"},
      {"DetalleBienesInversion", 19, "Ejercicio", "zOPT_BienesInversion_Entidad_Sucedida_Nif"},
      {"DetalleDetIntrac", 27, "Ejercicio", "zOPT_OperacionesIntra_RegPrevioGGEEoREDEMEoCompetencia"},
      {"DetalleCobrosCriterioCaja", 7, "IDFactura_IdEmisorNIF", "Cobros_Cuenta_o_Medio"},
      {"DetallePagosCriterioCaja", 11, "IDFactura_IdEmisorNombreRazonSocial", "Pagos_Cuenta_o_Medio"},
      {"DetalleOpMetalicoAnual", 11, "Ejercicio", "zOPT_Entidad_Sucedida_Nif"},
      {"DetalleOpSeguroAnual", 12, "Ejercicio", "zOPT_Entidad_Sucedida_Nif"},
      {"DetalleOpAgenciasViajeAnual", 11, "Ejercicio", "zOPT_Entidad_Sucedida_Nif"},
      {"DetalleAdicionalInmuebles", 5, "IDFactura_IdEmisorNIF", "ReferenciaCatastral"},
      {"DetalleBajas", 50, "Ejercicio", "OperacionesSeguros_ClaveOperacion"},
      {"DetalleConsultas", 169, "Ejercicio", "zOPT_FacturasInformadasAgrupadasProveedor_EstadoCuadre"},
      {"ConsultasClass", 97, "Ejercicio", "TimestampEstadoCuadre"},
      {"DetalleConciliacion", 32, "CLIENTEPROVEEDOR", "AñadirDetalle"},  // 31 campos y el método
      {"DetalleConciliacionIVA", 14, "Base", "ImporteREAGYP"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.clase);
    auto o = Crear(c.clase);
    // A class Crear cannot make is checked through SiiCabecera::Info(), which only the cabecera
    // case needs, since it is the one class not creatable from outside.
    const vb::ClaseInfo& info = o ? o->Clase() : SiiCabecera::Info();
    // ASSERT stops the current case only after SCOPED_TRACE has tagged it with the class name.
    ASSERT_EQ(info.Nombre(), c.clase);
    EXPECT_EQ(info.NombreProgramatico(), std::string("VxSIIGCol.") + c.clase);
    // The count is asserted before front and back are read, so an empty member list cannot be
    // dereferenced.
    ASSERT_EQ(info.Miembros().size(), c.miembros);
    EXPECT_EQ(info.Miembros().front().nombre, c.primero);
    EXPECT_EQ(info.Miembros().back().nombre, c.ultimo);
  }
  using V = std::vector<std::string>;
  // The whole member list is compared in order, not just its size and ends.
  EXPECT_EQ(Nombres(SiiUtil::Info()), (V{"LeerCertificados", "CertificadoActivo", "Enviar_SII", "RutaSii", "CargarUrlsEnvio",
                                        "TomarRespuestaSinGuardar", "TomarFalloEnvio", "UltimoEnvioSinSalir"}));
  // ComprobarDetalle va más allá de la interfaz publicada: el programa deja fuera del mensaje el
  // registro que la Agencia no admitiría.
  EXPECT_EQ(Nombres(SiiEmitidas::Info()), (V{"Emisor", "ToXML", "AñadirDetalle", "ComprobarDetalle"}));
  EXPECT_EQ(Nombres(SiiDetOperacionesIntra::Info()),
            (V{"Emisor", "ToXML", "AñadirDetalle", "ComprobarDetalle", "leer_paises"}));
  EXPECT_EQ(Nombres(SiiConsultas::Info()), (V{"Emisor", "NodoInicial", "ToXML", "AñadirDetalle", "Leer_xml_Respuesta",
                                               "Leer_xml_Respuesta_maximo_facturas", "Progress"}));
  // SiiBajas is only reached through the server, by name.
  EXPECT_EQ(Nombres(Crear("SiiBajas")->Clase()), (V{"Emisor", "ToXML", "AñadirDetalle"}));
}

TEST(ModeloObjetos, ClasesDelServidorConIdentidadesUnicas) {
  const auto& clases = ServidorLibreria().Clases();
  // Exactly 30 classes; the nested loop checks all 30*29/2 = 435 pairs for distinct clsid values.
  EXPECT_EQ(clases.size(), 30u);
  for (size_t i = 0; i < clases.size(); ++i)
    for (size_t j = i + 1; j < clases.size(); ++j) EXPECT_NE(clases[i].clsid, clases[j].clsid) << clases[i].nombre;
  // Sólo la cabecera no se crea desde fuera; las de conciliación y las anuales no son objeto de aplicación.
  for (const auto& c : clases) {
    EXPECT_EQ(c.creable, c.nombre != "SiiCabecera") << c.nombre;
    bool sinAplicacion = c.nombre == "SiiCabecera" || c.nombre == "DetalleConciliacion" ||
                         c.nombre == "DetalleConciliacionIVA" || c.nombre == "SiiOpAgenciasViajeAnual" ||
                         c.nombre == "SiiOpMetalicoAnual" || c.nombre == "SiiOpSeguroAnual";
    EXPECT_EQ(c.objetoAplicacion, !sinAplicacion) << c.nombre;
    // Every class with a factory must produce an object whose class name is the registered one.
    if (c.crear) {
      EXPECT_EQ(c.crear()->Clase().Nombre(), c.nombre);
    }
  }
}

TEST(ModeloObjetos, LeerEmisorCreaUnaCabeceraVaciaYLaGuarda) {
  auto b = Crear("SiiEmitidas");
  // Reading Emisor on a fresh constructor creates the cabecera on demand, with empty text and zero
  // fields.
  auto cabecera = b->Leer("Emisor").ComoObjeto();
  ASSERT_TRUE(cabecera);
  EXPECT_EQ(cabecera->Clase().Nombre(), "SiiCabecera");
  EXPECT_EQ(cabecera->Leer("SiiNIF").ComoTexto(), "");
  EXPECT_EQ(cabecera->Leer("SiiTipoComunicacion").ComoLargo(), 0);
  cabecera->Escribir("SiiNIF", "B12345678");
  // The lowercase name proves member lookup ignores case, and the pointer comparison proves the
  // same cabecera is returned rather than a new one.
  EXPECT_EQ(b->Leer("emisor").ComoObjeto().get(), cabecera.get());  // la misma, no otra

  // Asignada a otro constructor: la misma cabecera, por referencia.
  auto otro = Crear("SiiBajas");
  // The Variant holds a shared pointer, so both constructors now share one cabecera and a change
  // through either is seen by both.
  otro->Escribir("Emisor", vb::Variant(cabecera));
  EXPECT_EQ(otro->Leer("Emisor").ComoObjeto()->Leer("SiiNIF").ComoTexto(), "B12345678");
  // Otra clase no vale como cabecera; Nothing la quita y la próxima lectura crea una nueva.
  EXPECT_EQ(NumeroError([&] { otro->Escribir("Emisor", vb::Variant(Crear("DetalleIva"))); }), vb::errTipos);
  // A null Dispatch pointer plays the part of Nothing and clears the stored cabecera.
  otro->Escribir("Emisor", vb::Variant(std::shared_ptr<vb::Dispatch>()));
  auto nueva = otro->Leer("Emisor").ComoObjeto();
  EXPECT_NE(nueva.get(), cabecera.get());
  EXPECT_EQ(nueva->Leer("SiiNIF").ComoTexto(), "");
}

TEST(ModeloObjetos, AñadirDetalleGuardaLosRegistrosPorReferenciaYEnOrden) {
  auto b = std::make_shared<SiiEmitidas>();
  // Before any AñadirDetalle the collection pointer itself is null, not an empty collection.
  EXPECT_EQ(b->Detalles(), nullptr);  // la colección nace con el primer registro
  auto r1 = std::make_shared<DetallesEmitidas>();
  auto r2 = std::make_shared<DetallesEmitidas>();
  b->Invocar("AñadirDetalle", {vb::Variant(r1)});
  b->Invocar("añadirdetalle", {vb::Variant(r2)});
  // No duplicate check: the same record added twice occupies two positions.
  b->Invocar("AñadirDetalle", {vb::Variant(r1)});  // el mismo dos veces sale dos veces
  r1->Escribir("Ejercicio", "2025");               // un cambio posterior se ve en el constructor
  ASSERT_EQ(b->NumeroDetalles(), 3);
  // Detalle is 1-based and returns the stored record itself, compared here by address.
  EXPECT_EQ(&b->Detalle<DetallesEmitidas>(1), r1.get());
  EXPECT_EQ(&b->Detalle<DetallesEmitidas>(2), r2.get());
  // Position 3 holds r1, so the later write of Ejercicio shows through it.
  EXPECT_EQ(b->Detalle<DetallesEmitidas>(3).Ejercicio, "2025");
  // Un registro de otro libro no coincide en tipo; Nothing no es un registro.
  EXPECT_EQ(NumeroError([&] { b->Invocar("AñadirDetalle", {vb::Variant(std::make_shared<DetalleRecibidas>())}); }),
            vb::errTipos);
  EXPECT_EQ(NumeroError([&] { b->Invocar("AñadirDetalle", {vb::Variant(std::shared_ptr<vb::Dispatch>())}); }),
            vb::errObjetoNoEstablecido);
  // The failed calls added nothing: the count stays at 3.
  EXPECT_EQ(b->NumeroDetalles(), 3);
}

TEST(ModeloObjetos, LasColeccionesDeUnRegistroSonLasDelQueLlama) {
  auto r = Crear("DetalleRecibidas");
  // Un registro nuevo ya tiene su colección de líneas, vacía: la misma en cada lectura.
  const auto propia = r->Leer("DetallesdeIVA").ComoColeccion();
  ASSERT_NE(propia, nullptr);
  EXPECT_EQ(propia->Count(), 0);
  EXPECT_EQ(r->Leer("DetallesdeIVA").ComoColeccion(), propia);
  auto lineas = vb::NuevaColeccion();
  // Writing a collection replaces the record's own by the caller's, held by reference, so lines
  // added afterwards are visible through the record.
  r->Escribir("DetallesdeIVA", vb::Variant(lineas));
  auto linea = Crear("DetalleIva");
  linea->Escribir("Base", 100);
  lineas->Add(vb::Variant(linea));
  // Read with different letter case, the property still returns the very collection written.
  auto leida = r->Leer("DetallesDeIva").ComoColeccion();
  EXPECT_EQ(leida.get(), lineas.get());
  EXPECT_EQ(leida->Item(1).ComoObjeto()->Leer("Base").ComoDoble(), 100.0);
  // La de la conciliación nace vacía con el registro.
  auto c = Crear("DetalleConciliacion");
  ASSERT_NE(c->Leer("DetallesConcIVA").ComoColeccion(), nullptr);
  EXPECT_EQ(c->Leer("DetallesConcIVA").ComoColeccion()->Count(), 0);
}

TEST(ModeloObjetos, TiposDeLosCampos) {
  auto r = std::make_shared<DetalleRecibidas>();
  // The date text is read as dd/mm/yyyy: "05/03/2026" becomes 5 March 2026.
  r->Escribir("IDFactura_FechaExpedicion_dd_mm_yyyy", "05/03/2026");
  r->Escribir("TipoFactura", 32);
  r->Escribir("EsInversionSujetoPasivo", true);
  // The text "121,50" uses the decimal comma and becomes 121.5.
  r->Escribir("ImporteTotal", "121,50");
  EXPECT_EQ(r->IDFactura_FechaExpedicion_dd_mm_yyyy, vb::Fecha::Desde(2026, 3, 5));
  EXPECT_EQ(r->TipoFactura, TFactura::F2_IGIC_Simplificada);
  EXPECT_TRUE(r->EsInversionSujetoPasivo);
  EXPECT_DOUBLE_EQ(r->ImporteTotal, 121.5);
  EXPECT_TRUE(r->FechaContable.EsCero());  // la fecha cero mientras no se fija
  // Enumeration fields read back as Long, timestamps as Date, and BaseImponibleExencion6 as text.
  EXPECT_EQ(r->Leer("TipoFactura").Tipo(), vb::VarType::Long);
  auto c = std::make_shared<ConsultasClass>();
  EXPECT_EQ(c->Leer("TimestampPresentacion").Tipo(), vb::VarType::Date);
  EXPECT_EQ(c->Leer("BaseImponibleExencion6").Tipo(), vb::VarType::String);
  auto d = std::make_shared<DetalleConsultas>();
  d->Escribir("zOPT_CobrosCriterioCaja_ClavePaginacion", -1);
  EXPECT_EQ(d->Leer("zOPT_CobrosCriterioCaja_ClavePaginacion").Tipo(), vb::VarType::Integer);
  // 40000 is beyond the int16_t maximum of 32767, so the Integer field rejects it with error 6
  // instead of wrapping.
  EXPECT_EQ(NumeroError([&] { d->Escribir("zOPT_PagosCriterioCaja_ClavePaginacion", 40000); }), vb::errDesbordamiento);
  auto a = Crear("DetalleAdicionalInmuebles");
  a->Escribir("SituaciónInmueble", 3);
  // The accented name matches in upper case too, although "ó" and "Ó" differ outside ASCII.
  EXPECT_EQ(a->Leer("SITUACIÓNINMUEBLE").ComoLargo(), 3);
}

TEST(ModeloObjetos, LosErroresDeLaLibreriaLlevanSuNombre) {
  auto r = Crear("DetallesEmitidas");
  // Errors raised by the library carry its own source name rather than the default source.
  auto e = prueba::ErrorDe([&] { r->Leer("NoExiste"); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Numero(), 438);
  EXPECT_EQ(e->Origen(), "VxSIIGCol");
  auto u = Crear("SiiUtil");
  // Write-only properties and an unknown member both fail with 438 on reading.
  EXPECT_EQ(NumeroError([&] { u->Leer("RutaSii"); }), 438);  // sólo escritura
  EXPECT_EQ(NumeroError([&] { u->Leer("CertificadoActivo"); }), 438);
  // Wrong argument lists are reported by error number: 450 for three arguments to LeerCertificados
  // and 449 for one to Enviar_SII.
  EXPECT_EQ(NumeroError([&] { u->Invocar("LeerCertificados", {"My", 2, 3}); }), 450);
  EXPECT_EQ(NumeroError([&] { u->Invocar("Enviar_SII", {"x.xml"}); }), 449);
}

TEST(Enumeraciones, LasDeLaLibreriaDeTiposConSusValores) {
  // Exactly 31 enumerations, checked by their first and last entries.
  ASSERT_EQ(std::size(Enumeraciones), 31u);
  EXPECT_EQ(Enumeraciones[0].nombre, "TiposDeRegimenImpositivo");
  EXPECT_EQ(Enumeraciones[30].nombre, "TipoDeConsulta");
  struct Caso {
    int32_t valor, esperado;
  };
  // Values do not follow from names: N1_Artículo_7 and N1_Artículo_9 share 1,
  // TEmitidoporTerceros::Si is 0 and TFacturaSimplificada::no is 1.
  const Caso casos[] = {
      {Valor(TiposDeRegimenImpositivo::RegIVAFORAL), 3},
      {Valor(TComunicacion::A4_Modificación_Factura_Regimen_de_Viajeros), 4},
      {Valor(TFactura::LC_IGIC_Importaciones_Liquidacion_complementaria), 42},
      {Valor(TFactura::IGIC25_Documento_ingreso_articulo_25), 25},
      {Valor(TRectificativas::S_PorSustitucion), 2},
      {Valor(ClaveOperacion::Primer_Semestre_2017), 16},
      {Valor(ClaveRegimenRecibidas::Primer_Semestre_2017), 14},
      {Valor(TNoSujeta::N1_Artículo_7), 1},
      {Valor(TNoSujeta::N1_Artículo_9), 1},
      {Valor(TEmitidoporTerceros::Si), 0},
      {Valor(TSioNo::Si), 1},
      {Valor(TFacturaSimplificada::no), 1},
      {Valor(TipoBO25::Adquisicion_Inmovilizado_Intangible_Propiedad_Industrial_Intelectual), 3},
      {Valor(EstadosMiembros::ES_ESPAÑA), 9},
      {Valor(EstadosMiembros::SK_ESLOVAQUIA), 28},
      {Valor(CodigoPaises::AD_ANDORRA), 1},
      {Valor(CodigoPaises::ES_ESPAÑA), 67},
      {Valor(CodigoPaises::CW_CURAÇAO), 53},
      {Valor(CodigoPaises::ZW_ZIMBABUE), 257},
      {Valor(FacturaModificada::NoConsultar), 3},
      {Valor(EstadoCuadre::Contrastada), 5},
      {Valor(TipoDeConsulta::FacturasInformadasAgrupadasProveedor), 13},
      {Valor(UbicacionCertificado::CAPICOM_CURRENT_USER_STORE), 2},
  };
  for (const auto& c : casos) EXPECT_EQ(c.valor, c.esperado);
  // Los países valen su posición en la lista.
  ASSERT_EQ(std::size(MiembrosCodigoPaises), 257u);
  // Each of the 257 country members is worth its position plus one, so the first is 1 and the last
  // 257.
  for (size_t i = 0; i < std::size(MiembrosCodigoPaises); ++i)
    EXPECT_EQ(MiembrosCodigoPaises[i].valor, static_cast<int32_t>(i + 1)) << MiembrosCodigoPaises[i].nombre;
  // The member tables are indexed by position, not value: index 2 holds the A4 entry whose value
  // is 4.
  EXPECT_EQ(MiembrosTComunicacion[2].nombre, "A4_Modificación_Factura_Regimen_de_Viajeros");
}

TEST(ModeloObjetos, LeerPaisesLlenaLasTablasDeCodigos) {
  for (const char* clase : {"SiiBienesInversion", "SiiDetOperacionesIntra"}) {
    auto o = Crear(clase);
    o->Invocar("leer_paises");
    // Both classes share the ConstructorLibroConPaises base, whose tables are indexed by
    // enumeration value.
    const auto& t = static_cast<ConstructorLibroConPaises&>(*o).tablas;
    // Index 0 and indexes past the last value (29 for member states, 258 for countries) stay
    // empty, while ES sits at 9, the value of ES_ESPAÑA.
    EXPECT_EQ(t.estadosMiembros[0], "");
    EXPECT_EQ(t.estadosMiembros[1], "AT");
    EXPECT_EQ(t.estadosMiembros[9], "ES");
    EXPECT_EQ(t.estadosMiembros[28], "SK");
    EXPECT_EQ(t.estadosMiembros[29], "");
    EXPECT_EQ(t.paises[1], "AD");
    EXPECT_EQ(t.paises[53], "CW");
    EXPECT_EQ(t.paises[257], "ZW");
    EXPECT_EQ(t.paises[258], "");
  }
}

TEST(ModeloObjetos, AñadirDetalleDeConciliacionUsaLaColeccionDelProcesoYSeQuedaConLaPrimera) {
  // The conciliation collection is process-wide state, so it is cleared before and after the test
  // to keep other tests independent.
  ReiniciarEstado();
  auto a = Crear("DetalleConciliacion");
  auto b = Crear("DetalleConciliacion");
  a->Escribir("FACTURANo", "A1");
  b->Escribir("FACTURANo", "B1");
  a->Invocar("AñadirDetalle", {vb::Variant(a), "F-1"});
  // Keys are compared without case, so "f-1" collides with "F-1"; the duplicate is dropped
  // silently and the first record kept, with no error 457.
  b->Invocar("AñadirDetalle", {vb::Variant(b), "f-1"});  // clave repetida: se pasa por alto
  b->Invocar("AñadirDetalle", {vb::Variant(b), "F-2|B123"});
  auto& col = ColeccionConciliacion();
  ASSERT_EQ(col.Count(), 2);
  EXPECT_EQ(col.Item("F-1").ComoObjeto().get(), a.get());
  EXPECT_EQ(col.Item("F-2|B123").ComoObjeto().get(), b.get());
  // Only DetalleConciliacion objects are accepted; another class fails with error 13.
  EXPECT_EQ(NumeroError([&] { a->Invocar("AñadirDetalle", {vb::Variant(Crear("DetalleIva")), "X"}); }), vb::errTipos);
  ReiniciarEstado();
  EXPECT_EQ(ColeccionConciliacion().Count(), 0);
}

TEST(ModeloObjetos, ProgressSeOyePorNombre) {
  auto c = std::make_shared<SiiConsultas>();
  std::vector<int32_t> oidos;
  // The event name is matched without case, so "PROGRESS" receives Progress.
  auto s = c->Conectar("PROGRESS", [&](vb::Argumentos& a) {
    oidos.push_back(a[0].ComoLargo());
    // The handler gets a copy of the arguments: overwriting a[0] does not change the value the
    // next LanzarProgress sends.
    a[0] = vb::Variant(0);  // lo que haga el observador no vuelve
  });
  c->LanzarProgress(25);
  c->LanzarProgress(100);
  EXPECT_EQ(oidos, (std::vector<int32_t>{25, 100}));
  // Writing NodoInicial by name stores the text unchanged in the public field.
  c->Escribir("NodoInicial", "siiLRRC:");
  EXPECT_EQ(c->NodoInicial, "siiLRRC:");
}

}  // namespace
