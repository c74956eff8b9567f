// Mensajes de bajas de los siete libros, con los esquemas de IVA e IGIC.
#include "DLLGCol/builders/SiiBajas.h"

#include "DLLGCol/EstadoLibreria.h"
#include "DLLGCol/builders/FormatoMensaje.h"
#include "files/Rutas.h"
#include "shared/CrearDirectorio.h"
#include "vb/Texto.h"

namespace VxSIIGCol {

// The DetalleBajas record class, with the fields of VXSII_CAMPOS_DetalleBajas in that order; each
// detail added to SiiBajas is one of these.
VB_DEFINIR_REGISTRO(DetalleBajas, kLibreria, VXSII_CAMPOS_DetalleBajas)

const vb::ClaseInfo& SiiBajas::Info() {
  // Built once, on the first call, from the lambda; every later call returns the same object.
  static const vb::ClaseInfo info = [] {
    vb::Definicion<SiiBajas> d(kLibreria, "SiiBajas");
    DefinirEmisor(d);
    // ToXML is exposed by name, and each argument is converted in the order of the C++ signature:
    // type as long, path as text, send flag as boolean, regime as long.
    d.Metodo("ToXML", 2, 4, [](SiiBajas& o, vb::Argumentos& a) {
      return o.ToXML(vb::Argumento(a, 0).ComoLargo(), vb::Argumento(a, 1).ComoTexto(), vb::Argumento(a, 2).ComoBooleano(),
                     vb::Argumento(a, 3).ComoLargo());
    });
    DefinirAñadirDetalle(d);
    return d.Crear();
  }();
  return info;
}

namespace {

// What differs between books: the file-name label, the wrapper and record elements, the index into
// the send table, and whether the IGIC regime has the book.
struct Libro {
  const char* etiqueta;
  const char* envoltorio;
  const char* registro;
  int16_t indiceEnvio;
  bool igic;  // la ATC lo publica
};

// Los nombres de las intracomunitarias son los del esquema (en singular).
constexpr Libro kLibros[] = {
    {"_BajaEmitida_", "siiLR:BajaLRFacturasEmitidas", "siiLR:RegistroLRBajaExpedidas", 0, true},
    {"_BajaRecibida_", "siiLR:BajaLRFacturasRecibidas", "siiLR:RegistroLRBajaRecibidas", 1, true},
    {"_BajaBienesInversion_", "siiLR:BajaLRBienesInversion", "siiLR:RegistroLRBajaBienesInversion", 2, true},
    {"_BajaDetOperacionesIntra_", "siiLR:BajaLRDetOperacionIntracomunitaria",
     "siiLR:RegistroLRBajaDetOperacionIntracomunitaria", 3, false},
    {"_BajaOpAgenciasViajesAnual_", "siiLR:BajaLRAgenciasViajes", "siiLR:RegistroLRBajaAgenciasViajes", 4, true},
    {"_BajaOpMetalicoAnual_", "siiLR:BajaLRCobrosMetalico", "siiLR:RegistroLRBajaCobrosMetalico", 4, true},
    {"_BajaOpSegAnual_", "siiLR:BajaLROperacionesSeguros", "siiLR:RegistroLRBajaOperacionesSeguros", 4, false},
};

// Only types 0 to 6 map to a book, and the position in kLibros is the type. Any other value,
// negative ones included, gives nullptr, which callers turn into a default or an error; for
// example, 7 gives the label "_Bajas_".
const Libro* LibroDe(int32_t tipo) { return tipo >= 0 && tipo <= 6 ? &kLibros[tipo] : nullptr; }

// Identificación de una parte (emisor o contraparte).
struct Parte {
  // Every text member is a reference: a Parte is built as a temporary from DetalleBajas fields and
  // must not outlive the record it points into.
  const std::string& nombre;
  const std::string& nif;
  const std::string& pais;
  TIdentificacion tipo;
  const std::string& id;
};

// Writes one record per Registro call. It holds references to the writer and the header, so it
// must not outlive the EscribirXml call that creates it.
class EscritorBajas {
public:
  EscritorBajas(EscritorXml& x, bool iva, const SiiCabecera& emisor) : x_(x), iva_(iva), emisor_(emisor) {}

  // kLibros is indexed without a range check: the type must already have passed LibroDe, as
  // EscribirXml makes sure before any record is written.
  void Registro(int32_t tipo, const DetalleBajas& d) {
    const Libro& libro = kLibros[tipo];
    x_.Abrir(9, libro.registro);
    x_.Abrir(13, "sii:PeriodoLiquidacion");
    x_.Hoja(17, "sii:Ejercicio", EjercicioMensaje(d.Ejercicio));
    x_.Hoja(17, "sii:Periodo", d.Periodo);
    x_.Cerrar(12, "sii:PeriodoLiquidacion");
    // After the common settlement period, each type writes its own block. Types 0 to 3 identify an
    // invoice; types 4 to 6 identify a counterparty.
    switch (tipo) {
      case 0: Emitida(d); break;
      case 1:
        Factura({d.RecibidasEmisor_NombreRazon, d.RecibidasEmisor_Nif, d.zOPT_RecibidasEmisor_IdOtro_CodigoPais,
                 d.zOPT_RecibidasEmisor_IdOtro_IdType, d.zOPT_RecibidasEmisor_IdOtro_ID},
                d.RecibidasEmisor_NumSerieFacturaEmisor, d.RecibidasEmisor_FechaExpedicion_dd_mm_yyyy);
        RefExterna(d.zOPT_RecibidasEmisor_RefExterna);
        break;
      case 2:
        Factura({d.BienesInversionEmisor_NombreRazon, d.BienesInversionEmisor_Nif,
                 d.zOPT_BienesInversionEmisor_IdOtro_CodigoPais, d.zOPT_BienesInversionEmisor_IdOtro_IdType,
                 d.zOPT_BienesInversionEmisor_IdOtro_ID},
                d.BienesInversionEmisor_NumSerieFacturaEmisor, d.BienesInversionEmisor_FechaExpedicion_dd_mm_yyyy);
        x_.Hoja(12, "siiLR:IdentificacionBien",
                TextoMaximo(d.BienesInversion_IdentificacionBien, 40, "siiLR:IdentificacionBien"));
        RefExterna(d.zOPT_BienesInversion_RefExterna);
        break;
      case 3:
        Factura({d.DetOperacionesIntraEmisor_NombreRazon, d.DetOperacionesIntraEmisor_Nif,
                 d.zOPT_DetOperacionesIntraEmisor_IdOtro_CodigoPais, d.zOPT_DetOperacionesIntraEmisor_IdOtro_IdType,
                 d.zOPT_DetOperacionesIntraEmisor_IdOtro_ID},
                d.DetOperacionesIntraEmisor_NumSerieFacturaEmisor, d.DetOperacionesIntraEmisor_FechaExpedicion_dd_mm_yyyy);
        RefExterna(d.zOPT_DetOperacionesIntra_RefExterna);
        break;
      case 4:
        Contraparte({d.AgenciasViajesContraparte_NombreRazon, d.AgenciasViajesContraparte_Nif,
                     d.zOPT_AgenciasViajesContraparte_IdOtro_CodigoPais, d.zOPT_AgenciasViajesContraparte_IdOtro_IdType,
                     d.zOPT_AgenciasViajesContraparte_IdOtro_ID},
                    d.zOPT_AgenciasViajesContraparte_NifRepresentante);
        break;
      case 5:
        Contraparte({d.CobrosMetalicoContraparte_NombreRazon, d.CobrosMetalicoContraparte_Nif,
                     d.zOPT_CobrosMetalicoContraparte_IdOtro_CodigoPais, d.zOPT_CobrosMetalicoContraparte_IdOtro_IdType,
                     d.zOPT_CobrosMetalicoContraparte_IdOtro_ID},
                    d.zOPT_CobrosMetalicoContraparte_NifRepresentante);
        break;
      case 6: {
        Contraparte({d.OperacionesSegurosContraparte_NombreRazon, d.OperacionesSegurosContraparte_Nif,
                     d.zOPT_OperacionesSegurosContraparte_IdOtro_CodigoPais,
                     d.zOPT_OperacionesSegurosContraparte_IdOtro_IdType, d.zOPT_OperacionesSegurosContraparte_IdOtro_ID},
                    d.zOPT_OperacionesSegurosContraparte_NifRepresentante);
        // Código de la Agencia: A indemnizaciones o prestaciones satisfechas, B primas o
        // contraprestaciones percibidas (ambas por encima de 3005,06).
        const auto clave = static_cast<int32_t>(d.OperacionesSeguros_ClaveOperacion);
        // 0 is written as "A" and 1 as "B"; any other value stops the record with error 5 naming
        // the field.
        if (clave != 0 && clave != 1) ErrorValor("siiLR:ClaveOperacion", "clave de seguros " + std::to_string(clave) + " no válida");
        x_.Hoja(12, "siiLR:ClaveOperacion", clave == 0 ? "A" : "B");
        break;
      }
    }
    x_.Cerrar(9, libro.registro);
  }

private:
  // Emitidas: el número de la factura sale como se presentó en el alta (sin limpiar), para que
  // la baja dé con ella.
  void Emitida(const DetalleBajas& d) {
    x_.Abrir(12, "siiLR:IDFactura");
    x_.Abrir(17, "sii:IDEmisorFactura");
    // A blank issuer NIF falls back to the trimmed NIF of the header. A NIF that is not blank is
    // written exactly as given, with no trim, so that it matches the original filing.
    x_.Hoja(21, "sii:NIF", vb::Trim(d.EmitidasEmisor_NIF).empty() ? vb::Trim(emisor_.SiiNIF) : d.EmitidasEmisor_NIF);
    x_.Cerrar(17, "sii:IDEmisorFactura");
    x_.Hoja(17, "sii:NumSerieFacturaEmisor", NumeroFacturaMensaje(d.EmitidasEmisor_NumSerieFacturaEmisor, "sii:NumSerieFacturaEmisor"));
    x_.Hoja(17, "sii:FechaExpedicionFacturaEmisor", FechaMensaje(d.EmitidasEmisor_FechaExpedicion_dd_mm_yyyy));
    x_.Cerrar(12, "siiLR:IDFactura");
    RefExterna(d.zOPT_EmitidasEmisor_RefExterna);
  }

  void Factura(const Parte& emisor, const std::string& numero, vb::Fecha fecha) {
    x_.Abrir(12, "siiLR:IDFactura");
    x_.Abrir(17, "sii:IDEmisorFactura");
    // The name is not cleaned here, only checked against the 120-character limit.
    x_.Hoja(24, "sii:NombreRazon", TextoMaximo(emisor.nombre, 120, "sii:NombreRazon"));
    Identificacion(emisor);
    x_.Cerrar(17, "sii:IDEmisorFactura");
    x_.Hoja(17, "sii:NumSerieFacturaEmisor", NumeroFacturaMensaje(numero, "sii:NumSerieFacturaEmisor"));
    x_.Hoja(17, "sii:FechaExpedicionFacturaEmisor", FechaMensaje(fecha));
    x_.Cerrar(12, "siiLR:IDFactura");
  }

  void Contraparte(const Parte& parte, const std::string& representante) {
    x_.Abrir(12, "siiLR:Contraparte");
    x_.Hoja(24, "sii:NombreRazon", TextoMaximo(parte.nombre, 120, "sii:NombreRazon"));
    // The representative goes before the identification and only when it is not blank. It is
    // written untrimmed.
    if (!vb::Trim(representante).empty()) x_.Hoja(24, "sii:NIFRepresentante", representante);
    Identificacion(parte);
    x_.Cerrar(12, "siiLR:Contraparte");
  }

  // NIF cuando no es el texto vacío; si no, IDOtro. Un tipo sin fijar ("00"), o un país que falta
  // donde la ATC lo exige, no pasan el esquema: el registro es un error.
  void Identificacion(const Parte& p) {
    // The test is on the raw text, so a NIF made only of blanks counts as given and is written as
    // it is.
    if (!p.nif.empty()) {
      x_.Hoja(21, "sii:NIF", p.nif);
      return;
    }
    const auto tipo = static_cast<int32_t>(p.tipo);
    // The lowest valid type is 2 in IVA and 3 in IGIC, and the highest is 7. For example, type 0
    // fails as "00", and type 2 fails in IGIC.
    if (tipo < (iva_ ? 2 : 3) || tipo > 7)
      ErrorValor("sii:IDType", "sin NIF y sin un tipo de identificación válido (" + DosCifras(tipo) + ")");
    const bool conPais = !vb::Trim(p.pais).empty();
    // Only IGIC requires the country. In IVA a missing country just leaves CodigoPais out of
    // IDOtro.
    if (!conPais && !iva_) ErrorValor("sii:CodigoPais", "sin NIF y sin país");
    x_.Abrir(22, "sii:IDOtro");
    if (conPais) x_.Hoja(29, "sii:CodigoPais", p.pais);
    x_.Hoja(26, "sii:IDType", DosCifras(tipo));
    x_.Hoja(26, "sii:ID", TextoMaximo(p.id, 20, "sii:ID"));
    x_.Cerrar(22, "sii:IDOtro");
  }

  void RefExterna(const std::string& referencia) {
    // The reference is trimmed and cleaned, written only when something is left, and limited to 60
    // characters after cleaning.
    const std::string r = LimpiarTexto(vb::Trim(referencia));
    if (!r.empty()) x_.Hoja(12, "siiLR:RefExterna", TextoMaximo(r, 60, "siiLR:RefExterna"));
  }

  EscritorXml& x_;
  bool iva_;
  const SiiCabecera& emisor_;
};

}  // namespace

const char* SiiBajas::Etiqueta(int32_t tipo) {
  const Libro* l = LibroDe(tipo);
  return l ? l->etiqueta : "_Bajas_";
}

int16_t SiiBajas::IndiceEnvio(int32_t tipo) {
  const Libro* l = LibroDe(tipo);
  // A type outside 0 to 6 falls back to index 1.
  return l ? l->indiceEnvio : 1;
}

std::string SiiBajas::GenerarXml(int32_t tipo, bool iva) {
  EscritorXml x;
  // A fresh writer each time, so the result is empty when the book does not exist in the regime.
  EscribirXml(x, tipo, iva);
  return x.Sacar();
}

void SiiBajas::EscribirXml(EscritorXml& x, int32_t tipo, bool iva) {
  const Libro* libro = LibroDe(tipo);
  // The same condition that ToXML raises as an error; here it just writes nothing.
  if (!libro || (!iva && !libro->igic)) return;
  auto& emisor = *Emisor();
  // Space is reserved ahead of time: 2048 bytes plus 1024 per record, so 10 records reserve 12288
  // bytes.
  x.Reservar(2048 + static_cast<size_t>(NumeroDetalles()) * 1024);
  // La baja de bienes de inversión de IGIC no lleva soapenv:Header.
  AbrirSobre(x, iva, iva || tipo != 2);
  x.Abrir(9, libro->envoltorio);
  // Every book except emitidas carries the representative in the header, and it is written
  // uncleaned.
  EscribirCabecera(x, emisor, {.tipoComunicacion = false, .representante = tipo != 0, .representanteLimpio = false});
  EscritorBajas escritor(x, iva, emisor);
  // Records are numbered from 1. PorRegistro wraps each one, so a field error raised inside names
  // its record.
  for (long i = 1; i <= NumeroDetalles(); ++i) PorRegistro(i, [&] { escritor.Registro(tipo, Detalle<DetalleBajas>(i)); });
  x.Cerrar(9, libro->envoltorio);
  CerrarSobre(x);
}

vb::Variant SiiBajas::ToXML(int32_t TipodeBajaOperacion, const std::string& RutaXML, bool Enviar,
                            int32_t RegimenImpositivo) {
  // The record count is checked before the type, so an empty or oversized batch fails first.
  ExigirRegistros();
  ExigirMaximoRegistros();
  const bool iva = EsRegimenIva(RegimenImpositivo);
  const Libro* libro = LibroDe(TipodeBajaOperacion);
  if (!libro || (!iva && !libro->igic))
    vb::Raise(vb::errLlamadaNoValida,
              "SiiBajas.ToXML: no hay bajas del tipo " + std::to_string(TipodeBajaOperacion) + " en el régimen " +
                  std::to_string(RegimenImpositivo),
              kLibreria);
  // PrepararEstado has to run before Estado().RutaSii is read. The BAJAS folder is created even
  // when RutaXML is given.
  PrepararEstado(RegimenImpositivo);
  const std::string carpeta = Estado().RutaSii + "BAJAS/";
  CrearDirectorio(carpeta);
  // A blank RutaXML gets a generated name inside BAJAS with the book's label; otherwise RutaXML is
  // used as it stands.
  const std::string ruta = vb::Trim(RutaXML).empty() ? NombreFichero(carpeta, libro->etiqueta, true) : RutaXML;
  MensajeEnCurso mensaje(rutas::Carpeta(ruta));
  EscribirXml(mensaje.Escritor(), TipodeBajaOperacion, iva);
  // Returns the file path or, when Enviar is set, the response path from the book's service.
  return mensaje.Entregar(ruta, {}, Enviar, libro->indiceEnvio);
}

}  // namespace VxSIIGCol
