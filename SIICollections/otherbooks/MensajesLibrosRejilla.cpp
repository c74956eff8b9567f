// Mensajes de los libros por rejilla (ver la cabecera).
#include "otherbooks/MensajesLibrosRejilla.h"

#include <iterator>
#include <unordered_set>

#include "common/ConversionesTexto.h"
#include "common/CrearObjeto.h"
#include "common/Programa.h"
#include "host/IdentidadFactura.h"
#include "host/LibroIva.h"
#include "mainwindow/FrmSII.h"
#include "otherbooks/LibroRejilla.h"
#include "otherbooks/MensajeLibroRejilla.h"
#include "submission/RegistroDocumentos.h"
#include "ui/UiPort.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace otroslibros {

using hosttable::HostTable;
using vb::Variant;

namespace {

// Fields in order: operation, event, label, constructor class, record class, file name part, audit
// phrase, then three flags. Here the header carries the communication type, only marked rows are
// taken in "Incorrecto", and hayFilas follows non-empty rows.
const DefinicionMensaje kIntracomunitarias{"Generar_XML_DetOperacionesIntra_IVA",
                                           "sii.xml.operaciones_intra.generate.failed",
                                           "Generar XML DetOperacionesIntra IVA",
                                           "SiiDetOperacionesIntra",
                                           "DetalleDetIntrac",
                                           "DetOperacionesIntra",
                                           " Presentacion de facturas Tipo comunicación ",
                                           true,
                                           false,
                                           true};
// Unlike intra-community operations, there is no audit line, and every non-empty row is taken in
// the "Incorrecto" tab too.
const DefinicionMensaje kBienesInversion{"Generar_XML_BienesInversion_IVA",
                                         "sii.xml.bienes_inversion.generate.failed",
                                         "Generar XML Bienes de Inversión IVA",
                                         "SiiBienesInversion",
                                         "DetalleBienesInversion",
                                         "BienesInversion",
                                         nullptr,
                                         true,
                                         true,
                                         true};
// No communication type in the header, and the row indicator follows taken rows rather than
// non-empty ones.
const DefinicionMensaje kCobros{"Generar_XML_Cobros_Criterio_Caja",
                                "sii.xml.cobros_caja.generate.failed",
                                "Generar XML Cobros Criterio Caja",
                                "SiiCobrosCriterioCaja",
                                "DetalleCobrosCriterioCaja",
                                "CobrosCriterioCaja",
                                " Presentacion de Cobros Criterio Caja Tipo comunicación ",
                                false,
                                false,
                                false};
const DefinicionMensaje kPagos{"Generar_XML_Pagos_Criterio_Caja",
                               "sii.xml.pagos_caja.generate.failed",
                               "Generar XML Pagos Criterio de Caja",
                               "SiiPagosCriterioCaja",
                               "DetallePagosCriterioCaja",
                               "PagosCriterioCaja",
                               " Presentacion de Pagos Criterio Caja Tipo comunicación ",
                               false,
                               false,
                               false};
// The last field sets bajas, so Generar takes rows by their mark in column 1 on every tab and
// passes tipoBaja first to ToXML. On that path the two tab flags are never read.
const DefinicionMensaje kBajas{"Generar_XML_Borradas",
                               "sii.xml.bajas.generate.failed",
                               "Generar XML Borradas",
                               "SiiBajas",
                               "DetalleBajas",
                               "Bajas",
                               nullptr,
                               true,
                               true,
                               false,
                               true};

// Raw cell text, not trimmed: the comparisons with "A" and "D" below depend on that.
std::string Celda(ventana::FrmSII& v, int32_t fila, int col) { return v.FX1.TextMatrix(fila, col); }

// Fecha escrita en una celda: error 13 si no lo es.
vb::Fecha FechaCelda(ventana::FrmSII& v, int32_t fila, int col) {
  // The text is trimmed before the check. The error 13 is raised inside a Paso, so it is logged
  // and the record carries on without that field.
  const std::string texto = vb::Trim(Celda(v, fila, col));
  if (!vb::IsDate(Variant(texto))) vb::Raise(13, "No coinciden los tipos: la columna " + std::to_string(col) +
                                                     " de la fila " + std::to_string(fila) + " no es una fecha");
  return vb::CDate(Variant(texto));
}

// Intracomunitarias y bienes de inversión: un registro por factura, la de la fila, una vez aunque
// dos filas lleven a ella.
using RellenarDesdeLinea = std::function<void(MensajeRejilla&, vb::Dispatch&, HostTable&, int32_t fila)>;

// Opens the VAT book, and for each taken row moves it to the lines carrying the row's SII ID. One
// record is built for each invoice key not seen before, and rellenar fills it from the current
// line.
bool MensajeDesdeLibro(ventana::FrmSII& v, const DefinicionMensaje& d, const RellenarDesdeLinea& rellenar,
                       bool refrescarIncorrectas) {
  Programa& p = ElPrograma();
  MensajeRejilla m(v, d);
  HostTable libro;
  m.Paso(5, [&] {
    if (!libro.Open(libroiva::Ruta(p.CarpetaDatos, p.NumeroEmpresa), "")) libro.RecordCount();
  });
  // Shared by every row of the run, so a second row that leads to the same invoice adds nothing.
  std::unordered_set<std::string> usadas;
  const bool generado = m.Generar([&](int32_t fila) {
    bool hay = false;
    m.Paso(60, [&] { hay = m.LineasDeLaFila(fila, libro); });
    if (!hay) return;
    // Runs over every line that LineasDeLaFila left under the filter. Lines of an invoice whose
    // key was already used are skipped.
    for (; !libro.Eof(); libro.MoveNext()) {
      std::string clave;
      m.Paso(61, [&] { clave = libroiva::ClaveFactura(libro); });
      if (!usadas.insert(clave).second) continue;
      std::shared_ptr<vb::Dispatch> r;
      m.Paso(62, [&] { r = m.NuevoRegistro(); });
      // NuevoRegistro failed, and Paso has already reported it, so this line gets no record.
      if (!r) continue;
      rellenar(m, *r, libro, fila);
      m.Paso(63, [&] { m.Anadir(r); });
      // Only for intra-community operations on the "Incorrecto" tab: the row's NIF, name and date
      // cells are rewritten from the book line, then Graba_documentos gets the row's Id cell and
      // the row number.
      if (refrescarIncorrectas && v.pestana == kPestanaIncorrecto)
        m.Paso(64, [&] {
          v.FX1.TextMatrix(fila, kColNif, CampoRecortado(libro, libroiva::kNif));
          v.FX1.TextMatrix(fila, kColNombre, CampoRecortado(libro, libroiva::kNombre));
          v.FX1.TextMatrix(fila, kColFechaOperacion, CampoRecortado(libro, libroiva::kFechaContable));
          envio::Graba_documentos(Celda(v, fila, kColId), static_cast<int16_t>(fila));
        });
    }
  });
  // Closed after Generar has finished, whether or not a message was written.
  libro.Close();
  return generado;
}

// Número de la lista de estados miembros de la librería (EstadosMiembros) de un código de país; 0 si
// no es de la Unión.
int32_t EstadoMiembro(const std::string& codigo) {
  // Returns the 1-based position in this list. "fr" is trimmed and uppercased to "FR", found at
  // index 10, and gives 11; "US" gives 0.
  static const char* const kCodigos[] = {"AT", "BE", "BG", "CY", "CZ", "DE", "DK", "EE", "ES", "FI",
                                         "FR", "GB", "GR", "HR", "HU", "IE", "IT", "LT", "LU", "LV",
                                         "MT", "NL", "PL", "PT", "RO", "SE", "SI", "SK"};
  const std::string c = vb::UCase(vb::Trim(codigo));
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(kCodigos)); ++i)
    if (c == kCodigos[i]) return i + 1;
  return 0;
}

// Ejercicio, periodo y fecha de expedición del campo 11 de la línea.
void PeriodoDeLaFactura(MensajeRejilla& m, vb::Dispatch& r, HostTable& libro) {
  // Field 11 goes through CDate. If it is not a date, the error is reported and none of these
  // three fields is written; the month is padded, so March gives "03".
  m.Paso(65, [&] {
    const vb::Fecha f = vb::CDate(libro.Field(libroiva::kFechaFactura, 0));
    r.Escribir("Ejercicio", Variant(std::to_string(f.Anio())));
    r.Escribir("Periodo", Variant(vb::FormatoNumero(f.Mes(), "00")));
    r.Escribir("IDFactura_FechaExpedicion_dd_mm_yyyy", Variant(f));
  });
}

}  // namespace

// The company is the issuer, and the invoice number is the one its issued or received book
// presents.
bool Generar_XML_DetOperacionesIntra_IVA(ventana::FrmSII& v) {
  const Programa& p = ElPrograma();
  return MensajeDesdeLibro(
      v, kIntracomunitarias,
      [&](MensajeRejilla& m, vb::Dispatch& r, HostTable& libro, int32_t fila) {
        PeriodoDeLaFactura(m, r, libro);
        m.Paso(66, [&] {
          r.Escribir("IDFactura_IdEmisorNombreRazonSocial", Variant(p.NombreFiscalEmpresa));
          r.Escribir("IDFactura_IdEmisorNIF", Variant(p.NifEmpresa));
          // El número con que se presenta la factura en su libro de emitidas o recibidas.
          r.Escribir("IDFactura_NumSerieFacturaEmisor", Variant(NumeroPresentado(libro)));
          r.Escribir("Contraparte_NombreRazon", Variant(CampoRecortado(libro, libroiva::kNombre)));
          // Una contraparte de otro estado miembro va con su identificador de IVA en IDOtro: el esquema
          // sólo admite en NIF un NIF español de nueve caracteres.
          const std::string nif = CampoRecortado(libro, libroiva::kNif);
          // Only a member state other than "ES" uses IdOtro. For "FR" with an empty column 15, Val
          // gives 0, so the record gets country 11, type 2 and the book NIF as ID. Spain and
          // non-member countries get Contraparte_Nif.
          const int32_t estado = EstadoMiembro(Celda(v, fila, kColPais));
          if (estado != 0 && vb::UCase(vb::Trim(Celda(v, fila, kColPais))) != "ES") {
            const int32_t tipo = static_cast<int32_t>(vb::Val(Celda(v, fila, kColTipoId)));
            r.Escribir("Contraparte_IdOtro_CodigoPais", Variant(estado));
            r.Escribir("Contraparte_IdOtro_IdType", Variant(tipo != 0 ? tipo : 2));
            r.Escribir("Contraparte_IdOtro_ID", Variant(nif));
          } else {
            r.Escribir("Contraparte_Nif", Variant(nif));
          }
          // Exact comparisons on untrimmed text: only "A" gives 0, and anything else, including
          // empty, gives 1. The same holds for "D" below.
          r.Escribir("OperacionesIntra_TipoOperacion", Variant(Celda(v, fila, kColTipoOperacion) == "A" ? 0 : 1));
          r.Escribir("OperacionesIntra_ClaveDeclarado", Variant(Celda(v, fila, kColClaveDeclarado) == "D" ? 0 : 1));
          // The member state is written as the cell's raw text, not as the number EstadoMiembro
          // gives.
          r.Escribir("OperacionesIntra_EstadoMiembro", Variant(Celda(v, fila, kColPais)));
          r.Escribir("OperacionesIntra_DescripcionBienes", Variant(Celda(v, fila, kColDescripcion)));
          r.Escribir("OperacionesIntra_DireccionOperador", Variant(Celda(v, fila, kColDireccion)));
        });
      },
      true);
}

// Here the issuer is the book line's counterparty, and the start-of-use date is the expedition
// date.
bool Generar_XML_BienesInversion_IVA(ventana::FrmSII& v) {
  return MensajeDesdeLibro(
      v, kBienesInversion,
      [](MensajeRejilla& m, vb::Dispatch& r, HostTable& libro, int32_t) {
        PeriodoDeLaFactura(m, r, libro);
        m.Paso(67, [&] {
          // Reads back the date PeriodoDeLaFactura just wrote, so that call has to come first.
          const Variant fecha = r.Leer("IDFactura_FechaExpedicion_dd_mm_yyyy");
          r.Escribir("IDFactura_IdEmisorNombreRazonSocial", Variant(CampoRecortado(libro, libroiva::kNombre)));
          r.Escribir("IDFactura_IdEmisorNIF", Variant(CampoRecortado(libro, libroiva::kNif)));
          r.Escribir("IDFactura_IdEmisor_Otro_IDType", Variant(2));
          r.Escribir("IDFactura_IdEmisor_Otro_ID", Variant(std::string()));
          // Series and number are joined with no separator.
          r.Escribir("IDFactura_NumSerieFacturaEmisor",
                     Variant(CampoRecortado(libro, libroiva::kSerie) + CampoRecortado(libro, libroiva::kFactura)));
          r.Escribir("BienesInversion_IdentificacionBien", Variant(std::string("Bienes e Inversion")));
          r.Escribir("BienesInversion_FechaInicioUtilizacion_dd_mm_yyyy", fecha);
          r.Escribir("BienesInversion_ProrrataAnualDefinitiva", Variant(100.0));
        });
      },
      false);
}

// One record per taken row, built only from grid cells; the book is not opened.
bool Generar_XML_Cobros_Criterio_Caja(ventana::FrmSII& v) {
  MensajeRejilla m(v, kCobros);
  return m.Generar([&](int32_t fila) {
    std::shared_ptr<vb::Dispatch> r;
    m.Paso(50, [&] { r = m.NuevoRegistro(); });
    if (!r) return;
    m.Paso(51, [&] {
      r->Escribir("IDFactura_IdEmisorNIF", Variant(ElPrograma().NifEmpresa));
      r->Escribir("IDFactura_NumSerieFacturaEmisor", Variant(Celda(v, fila, kColFactura)));
    });
    m.Paso(52, [&] { r->Escribir("IDFactura_FechaExpedicion_dd_mm_yyyy", Variant(FechaCelda(v, fila, kColFechaOperacion))); });
    m.Paso(53, [&] { r->Escribir("Cobros_Fecha_dd_mm_yyyy", Variant(FechaCelda(v, fila, kColFechaAsiento))); });
    m.Paso(54, [&] { r->Escribir("Cobros_Importe", Variant(TextoANumero(std::string_view(Celda(v, fila, kColTotal))))); });
    // El medio: primero su valor numérico (un texto que no es número es un error), luego "01".."05".
    const std::string medio = vb::Trim(Celda(v, fila, kColMedioCobro));
    m.Paso(55, [&] {
      // The medio is written twice. First the numeric value: "7" stays 7, and "X" raises error 13
      // and leaves no medio. Then an exact match with "01".."05" overwrites it with its position,
      // so "03" gives 3.
      const auto n = vb::TextoANumeroEs(medio);
      if (!n) vb::Raise(13, "No coinciden los tipos: medio de cobro \"" + medio + "\" en la fila " + std::to_string(fila));
      r->Escribir("Cobros_Medio", Variant(static_cast<int32_t>(*n)));
    });
    m.Paso(56, [&] {
      static const char* const kCodigos[] = {"01", "02", "03", "04", "05"};
      for (int32_t i = 0; i < 5; ++i)
        if (medio == kCodigos[i]) {
          r->Escribir("Cobros_Medio", Variant(i + 1));
          break;
        }
    });
    // Added even if earlier steps failed, so the record may lack some fields.
    m.Paso(57, [&] { m.Anadir(r); });
  });
}

bool Generar_XML_Pagos_Criterio_Caja(ventana::FrmSII& v) {
  MensajeRejilla m(v, kPagos);
  return m.Generar([&](int32_t fila) {
    std::shared_ptr<vb::Dispatch> r;
    m.Paso(50, [&] { r = m.NuevoRegistro(); });
    if (!r) return;
    // Read once, trimmed, and shared by the identification step below.
    const std::string nif = vb::Trim(Celda(v, fila, kColNif));
    const std::string tipoId = vb::Trim(Celda(v, fila, kColTipoId));
    const std::string pais = vb::Trim(Celda(v, fila, kColPais));
    m.Paso(51, [&] { r->Escribir("IDFactura_IdEmisorNombreRazonSocial", Variant(vb::Trim(Celda(v, fila, kColNombre)))); });
    m.Paso(52, [&] {
      // With no identification type, the NIF goes to IdEmisorNIF alone. With a type, the country
      // is written first; a type that is not a number then raises error 13 before the type and ID
      // are written.
      if (tipoId.empty()) {
        r->Escribir("IDFactura_IdEmisorNIF", Variant(nif));
        return;
      }
      if (!pais.empty()) r->Escribir("zOPT_IDFactura_IdEmisor_Otro_CodigoPais", Variant(pais));
      const auto n = vb::TextoANumeroEs(tipoId);
      if (!n) vb::Raise(13, "No coinciden los tipos: tipo de identificación \"" + tipoId + "\" en la fila " +
                                std::to_string(fila));
      r->Escribir("IDFactura_IdEmisor_Otro_IDType", Variant(static_cast<int32_t>(*n)));
      r->Escribir("IDFactura_IdEmisor_Otro_ID", Variant(nif));
      // Con el tipo 02 (NIF español) la librería escribe el NIF: también va en su sitio.
      if (static_cast<int32_t>(*n) == 2) r->Escribir("IDFactura_IdEmisorNIF", Variant(nif));
    });
    m.Paso(53, [&] { r->Escribir("IDFactura_NumSerieFacturaEmisor", Variant(vb::Trim(Celda(v, fila, kColFactura)))); });
    m.Paso(54, [&] { r->Escribir("IDFactura_FechaExpedicion_dd_mm_yyyy", Variant(FechaCelda(v, fila, kColFechaOperacion))); });
    m.Paso(55, [&] { r->Escribir("Pagos_Fecha_dd_mm_yyyy", Variant(FechaCelda(v, fila, kColFechaAsiento))); });
    m.Paso(56, [&] {
      const std::string importe = vb::Trim(Celda(v, fila, kColTotal));
      // Unlike cobros, the amount has to parse as a number, or the record has no amount.
      const auto n = vb::TextoANumeroEs(importe);
      if (!n) vb::Raise(13, "No coinciden los tipos: importe \"" + importe + "\" en la fila " + std::to_string(fila));
      r->Escribir("Pagos_Importe", Variant(*n));
    });
    m.Paso(57, [&] {
      // Only an exact "01".."05" sets Pagos_Medio. There is no numeric step as in cobros, so "3"
      // leaves the medio unset.
      const std::string medio = vb::Trim(Celda(v, fila, kColMedioCobro));
      static const char* const kCodigos[] = {"01", "02", "03", "04", "05"};
      for (int32_t i = 0; i < 5; ++i)
        if (medio == kCodigos[i]) {
          r->Escribir("Pagos_Medio", Variant(i + 1));
          break;
        }
    });
    m.Paso(58, [&] { m.Anadir(r); });
  });
}

// Each marked row becomes a deletion record whose fields depend on the book chosen in the list.
bool Generar_XML_Borradas(ventana::FrmSII& v) {
  const Programa& p = ElPrograma();
  MensajeRejilla m(v, kBajas);
  // El tipo de baja sale del libro de la lista: cada fila se da de baja en el libro donde se presentó.
  const int32_t tipo = TipoBajaDelLibro(v.Libroregistro.indice);
  // A book with no deletion type stops here, before Generar runs, so nothing is written.
  if (tipo < 0) return false;
  m.tipoBaja = tipo;
  return m.Generar([&](int32_t fila) {
    std::shared_ptr<vb::Dispatch> r;
    m.Paso(50, [&] { r = m.NuevoRegistro(); });
    if (!r) return;
    std::string numero = vb::Trim(Celda(v, fila, kColFactura));
    // An empty invoice number is sent as "F".
    if (numero.empty()) numero = "F";
    const std::string nif = vb::Trim(Celda(v, fila, kColNif));
    const std::string nombre = vb::Trim(Celda(v, fila, kColNombre));
    vb::Fecha fecha;
    // If column 4 is not a date, Ejercicio and Periodo are not written, and fecha keeps its
    // default value for the next step.
    m.Paso(51, [&] {
      fecha = FechaCelda(v, fila, kColFechaOperacion);
      r->Escribir("Ejercicio", Variant(std::to_string(fecha.Anio())));
      r->Escribir("Periodo", Variant(vb::FormatoNumero(fecha.Mes(), "00")));
    });
    m.Paso(52, [&] {
      // Types 0 and 3 name the company as issuer. Types 1 and 2 take the name and NIF from the
      // row; only type 2 adds the asset text.
      switch (tipo) {
        case 0:
          r->Escribir("EmitidasEmisor_NIF", Variant(vb::Trim(p.NifEmpresa)));
          r->Escribir("EmitidasEmisor_NumSerieFacturaEmisor", Variant(numero));
          if (!fecha.EsCero()) r->Escribir("EmitidasEmisor_FechaExpedicion_dd_mm_yyyy", Variant(fecha));
          break;
        case 1:
          r->Escribir("RecibidasEmisor_NombreRazon", Variant(nombre));
          r->Escribir("RecibidasEmisor_Nif", Variant(nif));
          r->Escribir("RecibidasEmisor_NumSerieFacturaEmisor", Variant(numero));
          if (!fecha.EsCero()) r->Escribir("RecibidasEmisor_FechaExpedicion_dd_mm_yyyy", Variant(fecha));
          break;
        case 2:
          r->Escribir("BienesInversionEmisor_NombreRazon", Variant(nombre));
          r->Escribir("BienesInversionEmisor_Nif", Variant(nif));
          r->Escribir("BienesInversionEmisor_NumSerieFacturaEmisor", Variant(numero));
          if (!fecha.EsCero()) r->Escribir("BienesInversionEmisor_FechaExpedicion_dd_mm_yyyy", Variant(fecha));
          r->Escribir("BienesInversion_IdentificacionBien", Variant(std::string("Bienes e Inversion")));
          break;
        default:
          // Las operaciones intracomunitarias se presentan con la empresa como emisor.
          r->Escribir("DetOperacionesIntraEmisor_NombreRazon", Variant(p.NombreFiscalEmpresa));
          r->Escribir("DetOperacionesIntraEmisor_Nif", Variant(vb::Trim(p.NifEmpresa)));
          r->Escribir("DetOperacionesIntraEmisor_NumSerieFacturaEmisor", Variant(numero));
          if (!fecha.EsCero()) r->Escribir("DetOperacionesIntraEmisor_FechaExpedicion_dd_mm_yyyy", Variant(fecha));
          break;
      }
    });
    m.Paso(53, [&] { m.Anadir(r); });
  });
}

// List indices 0 to 3 map to themselves. Any other index gives -1, which makes
// Generar_XML_Borradas return false without building a message.
int32_t TipoBajaDelLibro(int libro) {
  // Los cobros y pagos del criterio de caja no tienen baja en la Agencia: darlos de baja como
  // facturas anularía la factura emitida o recibida, no el cobro.
  switch (libro) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 2;
    case 3: return 3;
    default: return -1;
  }
}

}  // namespace otroslibros
