// Mensajes de bajas: referencia de cada libro, esquema de cada libro en IVA e IGIC, identificación
// por NIF u otro documento, cabecera, carpeta BAJAS y tipos sin escritor.
#include "DLLGCol/builders/SiiBajas.h"

#include "PruebaMensajes.h"
#include "RegistrosPrueba.h"
#include "support/Errores.h"
#include "vb/Texto.h"

namespace {

namespace fs = std::filesystem;
using namespace prueba;

// Un registro de baja con todos los libros llenos: el escritor de cada tipo lee el suyo. "conNif":
// las partes se identifican por NIF; si no, por otro documento.
std::shared_ptr<DetalleBajas> NuevaBaja(const std::string& numero, bool conNif) {
  auto d = std::make_shared<DetalleBajas>();
  d->Ejercicio = "2026";
  d->Periodo = "03";
  const vb::Fecha fecha = vb::Fecha::Desde(2026, 3, 2);
  const std::string nif = conNif ? "A58818501" : "";
  const auto tipo = TIdentificacion::PASAPORTE_03;
  d->EmitidasEmisor_NIF = conNif ? "B12345674" : "";
  d->EmitidasEmisor_NumSerieFacturaEmisor = numero;
  d->EmitidasEmisor_FechaExpedicion_dd_mm_yyyy = fecha;
  d->zOPT_EmitidasEmisor_RefExterna = conNif ? " Ref_1 " : "";
  d->RecibidasEmisor_NombreRazon = "Proveedor SL";
  d->RecibidasEmisor_Nif = nif;
  d->zOPT_RecibidasEmisor_IdOtro_CodigoPais = "FR";
  d->zOPT_RecibidasEmisor_IdOtro_IdType = tipo;
  d->zOPT_RecibidasEmisor_IdOtro_ID = "FR-778899";
  d->RecibidasEmisor_NumSerieFacturaEmisor = numero;
  d->RecibidasEmisor_FechaExpedicion_dd_mm_yyyy = fecha;
  d->BienesInversionEmisor_NombreRazon = "Maquinaria SA";
  d->BienesInversionEmisor_Nif = nif;
  d->zOPT_BienesInversionEmisor_IdOtro_CodigoPais = "PT";
  d->zOPT_BienesInversionEmisor_IdOtro_IdType = tipo;
  d->zOPT_BienesInversionEmisor_IdOtro_ID = "PT-1";
  d->BienesInversionEmisor_NumSerieFacturaEmisor = numero;
  d->BienesInversionEmisor_FechaExpedicion_dd_mm_yyyy = fecha;
  d->BienesInversion_IdentificacionBien = "Torno CNC";
  d->DetOperacionesIntraEmisor_NombreRazon = "Lieferant GmbH";
  d->DetOperacionesIntraEmisor_Nif = nif;
  d->zOPT_DetOperacionesIntraEmisor_IdOtro_CodigoPais = "DE";
  d->zOPT_DetOperacionesIntraEmisor_IdOtro_IdType = TIdentificacion::NIF_IVA_02;
  d->zOPT_DetOperacionesIntraEmisor_IdOtro_ID = "DE123456789";
  d->DetOperacionesIntraEmisor_NumSerieFacturaEmisor = numero;
  d->DetOperacionesIntraEmisor_FechaExpedicion_dd_mm_yyyy = fecha;
  for (auto [nombre, nifParte, pais, tipoParte, id] :
       {std::tie(d->AgenciasViajesContraparte_NombreRazon, d->AgenciasViajesContraparte_Nif,
                 d->zOPT_AgenciasViajesContraparte_IdOtro_CodigoPais, d->zOPT_AgenciasViajesContraparte_IdOtro_IdType,
                 d->zOPT_AgenciasViajesContraparte_IdOtro_ID),
        std::tie(d->CobrosMetalicoContraparte_NombreRazon, d->CobrosMetalicoContraparte_Nif,
                 d->zOPT_CobrosMetalicoContraparte_IdOtro_CodigoPais, d->zOPT_CobrosMetalicoContraparte_IdOtro_IdType,
                 d->zOPT_CobrosMetalicoContraparte_IdOtro_ID),
        std::tie(d->OperacionesSegurosContraparte_NombreRazon, d->OperacionesSegurosContraparte_Nif,
                 d->zOPT_OperacionesSegurosContraparte_IdOtro_CodigoPais,
                 d->zOPT_OperacionesSegurosContraparte_IdOtro_IdType, d->zOPT_OperacionesSegurosContraparte_IdOtro_ID)}) {
    nombre = "Cliente Anual SL";
    nifParte = nif;
    pais = "IT";
    tipoParte = tipo;
    id = "IT-555";
  }
  d->OperacionesSeguros_ClaveOperacion = conNif ? ClaveOperacionSeguros::Indemnizaciones_o_prestaciones_satisfechas_superiores_a_3005_06
                                                : ClaveOperacionSeguros::Primas_o_contraprestaciones_percibidas_superiores_a_3005_06;
  return d;
}

class MensajeBajas : public PruebaMensajes {
protected:
  void SetUp() override {
    PruebaMensajes::SetUp();
    Declarante(*libro.Emisor());
  }
  void Añadir(std::shared_ptr<DetalleBajas> d) { libro.AñadirDetalle(vb::Variant(std::move(d))); }
  std::string Mensaje(int tipo, bool iva) {
    Version(iva);
    return libro.GenerarXml(tipo, iva);
  }
  SiiBajas libro;
};

TEST_F(MensajeBajas, CadaLibroConSuReferenciaYValidoEnIvaEIgic) {
  Añadir(NuevaBaja("F-0001", true));
  Añadir(NuevaBaja("F<0002>", false));
  libro.Emisor()->Sii_OPT_NifRepresentante = "00000000T";
  for (int tipo = 0; tipo <= 6; ++tipo) {
    SCOPED_TRACE(tipo);
    const std::string iva = Mensaje(tipo, true);
    CompararConReferencia("Bajas_" + std::to_string(tipo) + "_IVA.xml", iva);
    Valido(iva, true);
    if (tipo == 3 || tipo == 6) {
      EXPECT_EQ(Mensaje(tipo, false), "");  // la ATC no tiene esos libros
      continue;
    }
    const std::string igic = Mensaje(tipo, false);
    Valido(igic, false);
    // Las dos versiones sólo difieren en los espacios de nombres (y la cabecera SOAP de bienes de inversión).
    std::string comoIgic = vb::Replace(vb::Replace(iva, "/fact/ws/", "/igic/ws/"), ">1.1<", ">1.0<");
    if (tipo == 2) comoIgic = vb::Replace(comoIgic, "  <soapenv:Header/>\r\n", "");
    EXPECT_EQ(igic, comoIgic);
  }
}

TEST_F(MensajeBajas, ReglasDeIdentificacionYCabecera) {
  auto a = NuevaBaja("F-1", true);
  a->EmitidasEmisor_NIF = "   ";
  a->Ejercicio = "20261";
  a->RecibidasEmisor_Nif = "  ";  // blancos: no es el texto vacío, va como NIF
  a->EmitidasEmisor_FechaExpedicion_dd_mm_yyyy = vb::Fecha();
  Añadir(a);
  auto b = NuevaBaja("F_2", false);
  b->zOPT_RecibidasEmisor_IdOtro_CodigoPais = " ";
  Añadir(b);
  libro.Emisor()->Sii_OPT_NifRepresentante = " x_1 ";
  libro.Emisor()->SiiNIF = " B12345674 ";

  XPathMensaje e(Mensaje(0, true), true);
  EXPECT_EQ(e.Cuenta("//sii:NIFRepresentante"), 0u);  // nunca en las bajas de emitidas
  EXPECT_EQ(e.Valores("//siiLR:IDFactura//sii:NIF"), (std::vector<std::string>{"B12345674", "B12345674"}));
  EXPECT_EQ(e.Valores("//sii:Ejercicio"), (std::vector<std::string>{"2026", "2026"}));
  EXPECT_EQ(e.Valores("//siiLR:IDFactura/sii:FechaExpedicionFacturaEmisor")[0], "30-12-1899");
  EXPECT_EQ(e.Valores("//siiLR:IDFactura/sii:NumSerieFacturaEmisor")[1], "F_2");  // como en el alta
  EXPECT_EQ(e.Valores("//siiLR:RefExterna"), std::vector<std::string>{"Ref-1"});

  XPathMensaje r(Mensaje(1, true), true);
  EXPECT_EQ(r.Valor("//sii:Titular/sii:NIFRepresentante"), "x_1");  // sin limpiar
  EXPECT_EQ(r.Valores("//sii:IDEmisorFactura/sii:NIF"), std::vector<std::string>{"  "});
  EXPECT_EQ(r.Cuenta("//sii:IDOtro/sii:CodigoPais"), 0u);
  EXPECT_EQ(r.Valor("//sii:IDOtro/sii:IDType"), "03");

  XPathMensaje s(Mensaje(6, true), true);
  EXPECT_EQ(s.Valores("//siiLR:ClaveOperacion"), (std::vector<std::string>{"A", "B"}));
}

TEST_F(MensajeBajas, LoQueElEsquemaNoAdmiteEsUnErrorDelRegistro) {
  auto d = NuevaBaja("F-1", false);
  d->zOPT_CobrosMetalicoContraparte_IdOtro_IdType = TIdentificacion(0);
  Añadir(NuevaBaja("F-0", true));
  Añadir(d);
  auto e = ErrorDe([&] { Mensaje(5, true); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Descripcion().rfind("Registro 2: sii:IDType", 0), 0u) << e->Descripcion();
  // La ATC exige el país y no admite el NIF-IVA (02).
  EXPECT_EQ(NumeroError([&] { Mensaje(3, true); }), 0);
  d->zOPT_RecibidasEmisor_IdOtro_CodigoPais = "";
  EXPECT_EQ(NumeroError([&] { Mensaje(1, true); }), 0);
  EXPECT_EQ(NumeroError([&] { Mensaje(1, false); }), vb::errLlamadaNoValida);
  d->zOPT_BienesInversionEmisor_IdOtro_IdType = TIdentificacion::NIF_IVA_02;
  EXPECT_EQ(NumeroError([&] { Mensaje(2, false); }), vb::errLlamadaNoValida);
}

TEST_F(MensajeBajas, CarpetaBajasNombreYTiposSinEscritor) {
  Version(true);
  // Sin registros no hay mensaje.
  EXPECT_EQ(NumeroError([&] { libro.ToXML(0, "", false, 1); }), vb::errLlamadaNoValida);
  Añadir(NuevaBaja("F-1", true));
  const std::string carpeta = VxSIIGCol::Estado().RutaSii + "BAJAS/";
  EXPECT_EQ(libro.ToXML(5, "", false, 1).ComoTexto(), carpeta + "B12345674_BajaOpMetalicoAnual_0_050326140709.xml");
  // Con una ruta dada se escribe allí, y la carpeta BAJAS se crea igual.
  fs::remove_all(carpeta);
  const std::string dada = Home().Unir("baja.xml");
  EXPECT_EQ(libro.ToXML(1, dada, false, 3).ComoTexto(), dada);
  EXPECT_TRUE(fs::is_directory(carpeta));
  // Intracomunitarias y seguros no existen en IGIC; un tipo 7 en ningún régimen: ni fichero ni envío.
  for (auto [tipo, regimen] : {std::pair{3, 2}, {6, 0}, {7, 1}, {-1, 2}})
    EXPECT_EQ(NumeroError([&] { libro.ToXML(tipo, "", false, regimen); }), vb::errLlamadaNoValida) << tipo;
  EXPECT_TRUE(fs::is_empty(carpeta));
  EXPECT_EQ(SiiBajas::Etiqueta(7), std::string("_Bajas_"));
  // Cada baja va al servicio de su libro.
  const int16_t indices[] = {0, 1, 2, 3, 4, 4, 4};
  for (int tipo = 0; tipo <= 6; ++tipo) EXPECT_EQ(SiiBajas::IndiceEnvio(tipo), indices[tipo]) << tipo;
}

}  // namespace
