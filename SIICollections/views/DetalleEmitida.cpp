// Detalles de una factura emitida y cambio de ejercicio y periodo de varias.
#include "views/DetalleEmitida.h"

#include <algorithm>
#include <array>
#include <functional>

#include "com/Dispatch.h"
#include "common/AvisoErrorComun.h"
#include "common/Configuracion.h"
#include "common/ConversionesTexto.h"
#include "common/Programa.h"
#include "mainwindow/FrmSII.h"
#include "ui/UiPort.h"
#include "vb/Collection.h"
#include "vb/Reloj.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "vb/Variant.h"
#include "vb/VbError.h"
#include "views/OrdenesFila.h"
#include "views/RejillaEmitidas.h"
#include "views/PasosVista.h"

namespace vistas {

namespace {

// How the last AddFieldEx argument of a table line is chosen: -1, the running counter, or the
// counter only while it is below 7 and -1 from then on.
enum class Opcion { Menos1, Contador, ContadorHasta6 };
// The condition checked for each table line before it is added. Lines whose condition fails are
// skipped and do not advance the counter.
enum class Cuando {
  Siempre, NoVacio, NoCero, BloqueR, BloqueRRectificada, BloqueRIva, BloqueG, Adicional2, BloqueS, RegPrevio,
  IgicNoCero, IvaNoCero, BloqueO
};

// One dialog line. `campo` is the property read from the record, and `tipo` and `longitud` are
// passed unchanged to AddFieldEx.
struct LineaDetalle {
  const char* rotulo;
  int tipo;
  int longitud;
  const char* campo;
  Opcion opcion;
  Cuando cuando;
};

// Líneas de la factura tras ejercicio, periodo y estado, en el orden del diálogo.
constexpr std::array<LineaDetalle, 39> kLineas = {{
    {"NIF FACTURA ", 10, 9, "COLEM03IDFACTURAIDEMISORFACTURANIF", Opcion::Menos1, Cuando::Siempre},
    {"NUM SERIE FACTURA EMISOR ", 10, 60, "COLEM04NUMSERIEFACTURAEMISOR", Opcion::Contador, Cuando::Siempre},
    {"NUM SERIE FACTURA EMISOR RESUMEN FIN ", 10, 60, "COLEM05NUMSERIEFACTURAEMISORRESUMENFIN", Opcion::Menos1, Cuando::NoVacio},
    {"FECHA EXPEDICION FACTURA EMISOR ", 10, 8, "COLEM06FECHAEXPEDICIONFACTURAEMISOR", Opcion::Menos1, Cuando::Siempre},
    {"TIPO FACTURA ", 10, 2, "COLEM07FACTURAEXPEDIDATIPOFACTURA", Opcion::Contador, Cuando::Siempre},
    {"TIPO RECTIVICATIVA ", 10, 1, "COLEM08FACTURAEXPEDIDATIPORECTIVICATIVA", Opcion::Menos1, Cuando::BloqueR},
    {"FACTURA RECTIFICADA NUM SERIE FACTURA EMISOR ", 10, 60,
     "COLEM11FACTURAEXPEDIDAFACTURASRECTIFICADASIDFACTURARECTIFICADANUMSERIEFACTURAEMISOR", Opcion::Contador, Cuando::BloqueRRectificada},
    {"FACTURA RECTIFICADA FECHA EXPEDICION FACTURA EMISOR", 10, 8,
     "COLEM12FACTURAEXPEDIDAFACTURASRECTIFICADASIDFACTURARECTIFICADAFECHAEXPEDICIONFACTURAEMISOR", Opcion::Menos1, Cuando::BloqueRRectificada},
    {"BASE RECTIFICADA ", 10, 15, "COLEM13FACTURAEXPEDIDAIMPORTERECTIFICACIONBASERECTIFICADA", Opcion::Menos1, Cuando::BloqueRRectificada},
    {"CUOTA RECTIFICADA ", 10, 15, "COLEM14FACTURAEXPEDIDAIMPORTERECTIFICACIONCUOTARECTIFICADA", Opcion::Contador, Cuando::BloqueRRectificada},
    {"CUOTA RECARGO RECTIFICADA ", 10, 14, "COLEM15FACTURAEXPEDIDAIMPORTERECTIFICACIONCUOTARECARGORECTIFICADA", Opcion::Contador, Cuando::BloqueRIva},
    {"FACTURA AGRUPDA NUMSERIE FACTURA EMISOR ", 10, 60, "COLEM09FACTURAEXPEDIDAFATURASAGRUPADASIDFACTURAAGRUPDANUMSERIEFACTURAEMISOR", Opcion::Menos1, Cuando::BloqueG},
    {"FACTURA AGRUPDA FECHA EXPEDICION FACTURA EMISOR ", 10, 60, "COLEM10FACTURAEXPEDIDAFATURASAGRUPADASIDFACTURAAGRUPDAFECHAEXPEDICIONFACTURAEMISOR", Opcion::Contador, Cuando::BloqueG},
    {"FECHA OPERACION ", 10, 8, "COLEM16FACTURAEXPEDIDAFECHAOPERACION", Opcion::ContadorHasta6, Cuando::Siempre},
    {"CLAVE REGIMEN ESPECIAL O TRANSCENDENCIA", 10, 2, "COLEM17FACTURAEXPEDIDACLAVEREGIMENESPECIALOTRANSCENDENCIA", Opcion::Menos1, Cuando::Siempre},
    {"CLAVE REGIMEN ESPECIAL O TRANSCENDENCIA 1 ", 10, 2, "COLEM18FACTURAEXPEDIDACLAVEREGIMENESPECIALOTRANSCENDENCIAADICIONAL1", Opcion::Contador, Cuando::NoVacio},
    {"CLAVE REGIMEN ESPECIAL O TRANSCENDENCIA 2 ", 10, 2, "COLEM19FACTURAEXPEDIDACLAVEREGIMENESPECIALOTRANSCENDENCIAADICIONAL2", Opcion::Contador, Cuando::Adicional2},
    {"NUM REGISTRO ACUERDO FACTURACION ", 10, 15, "COLEM20FACTURAEXPEDIDANUMREGISTROACUERDOFACTURACION", Opcion::Menos1, Cuando::NoVacio},
    {"IMPORTE TOTAL ", 10, 15, "COLEM21FACTURAEXPEDIDAIMPORTETOTAL", Opcion::Menos1, Cuando::Siempre},
    {"BASE IMPONIBLE ACOSTE ", 10, 15, "COLEM22FACTURAEXPEDIDABASEIMPONIBLEACOSTE", Opcion::Contador, Cuando::NoCero},
    {"DESCRIPCION OPERACION ", 0, 120, "COLEM23FACTURAEXPEDIDADESCRIPCIONOPERACION", Opcion::Menos1, Cuando::Siempre},
    {"REF EXTERNA ", 10, 6, "COLEM24FACTURAEXPEDIDAREFEXTERNA", Opcion::Menos1, Cuando::Siempre},
    {"SIMPLIFICADA ARTICULOS 7.2 7.3 ", 10, 1, "COLEM25FACTURAEXPEDIDAFACTURASIMPLIFICADAARTICULOS7273", Opcion::Contador, Cuando::NoVacio},
    {"ENTIDAD SUCEDIDA NOMBRE RAZON ", 10, 120, "COLEM26FACTURAEXPEDIDAENTIDADSUCEDIDANOMBRERAZON", Opcion::Menos1, Cuando::BloqueS},
    {"ENTIDAD SUCEDIDA NIF ", 10, 9, "COLEM27FACTURAEXPEDIDAENTIDADSUCEDIDANIF", Opcion::Contador, Cuando::BloqueS},
    {"REG PREVIO GGEE O REDEME O COMPETENCIA ", 10, 1, "COLEM28FACTURAEXPEDIDAREGPREVIOGGEEOREDEMEOCOMPETENCIA", Opcion::Contador, Cuando::RegPrevio},
    {"MACRO DATO ", 10, 1, "COLEM29FACTURAEXPEDIDAMACRODATO", Opcion::Contador, Cuando::NoVacio},
    {"IMPORTE TRANSMISION INMUEBLES SUJETO A IGIC ", 10, 15, "COLEM34FACTURAEXPEDIDAIMPORTETRANSMISIONINMUEBLESSUJETOAIGIC", Opcion::Contador, Cuando::IgicNoCero},
    {"IMPORTE TRANSMISION INMUEBLES SUJETO A IVA ", 10, 15, "COLEM33FACTURAEXPEDIDAIMPORTETRANSMISIONINMUEBLESSUJETOAIVA", Opcion::Contador, Cuando::IvaNoCero},
    {"EMITIDA POR TERCEROS O DESTINATARIO ", 10, 1, "COLEM35FACTURAEXPEDIDAEMITIDAPORTERCEROSODESTINATARIO", Opcion::Menos1, Cuando::NoVacio},
    {"FACTURACION DISP ADICIONAL TERCERA Y SEXTA Y DEL MERCADO ORGANIZADO DEL GAS ", 10, 1,
     "COLEM36FACTURAEXPEDIDAFACTURACIONDISPADICIONALTERCERAYSEXTAYDELMERCADOORGANIZADODELGAS", Opcion::Menos1, Cuando::NoVacio},
    {"VARIOS DESTINATARIOS ", 10, 1, "COLEM37FACTURAEXPEDIDAVARIOSDESTINATARIOS", Opcion::Menos1, Cuando::NoVacio},
    {"CUPON ", 10, 1, "COLEM38FACTURAEXPEDIDACUPON", Opcion::Menos1, Cuando::NoVacio},
    {"FACTURA SIN IDENTIF DESTINATARIO ARTICULO 61D ", 10, 1, "COLEM39FACTURAEXPEDIDAFACTURASINIDENTIFDESTINATARIOARTICULO61D", Opcion::Menos1, Cuando::NoVacio},
    {"CONTRAPARTE NOMBRE RAZON ", 10, 120, "COLEM40FACTURAEXPEDIDACONTRAPARTENOMBRERAZON", Opcion::Menos1, Cuando::Siempre},
    {"CONTRAPARTE NIF REPRESENTANTE ", 10, 15, "COLEM41FACTURAEXPEDIDACONTRAPARTENIFREPRESENTANTE", Opcion::Contador, Cuando::NoVacio},
    {"CONTRAPARTE NIF ", 10, 9, "COLEM42FACTURAEXPEDIDACONTRAPARTENIF", Opcion::Menos1, Cuando::NoVacio},
    {"CONTRAPARTE ID OTRO CODIGOPAIS ", 10, 15, "COLEM43FACTURAEXPEDIDACONTRAPARTEIDOTROCODIGOPAIS", Opcion::Menos1, Cuando::BloqueO},
    {"CONTRAPARTE ID OTRO ID TYPE ", 10, 15, "COLEM44FACTURAEXPEDIDACONTRAPARTEIDOTROIDTYPE", Opcion::Contador, Cuando::BloqueO},
}};

std::string Texto(vb::Dispatch& r, const char* campo) { return vb::CStr(r.Leer(campo)); }

// Thirteen choices: the twelve months and "A0".
constexpr const char* kListaPeriodos = "01,02,03,04,05,06,07,08,09,10,11,12,A0";

}  // namespace

// Fills the dialog and returns the 1-based position of the description field among the fields
// added, or 0 if it was not added; the caller passes that position to FieldValue. `posicion`
// counts fields actually added. `contador` counts lines, including those whose step failed, and is
// what Opcion::Contador passes.
int LineasDetalleFacturaEmitida(ui::FormularioEdicion& f, vb::Dispatch& r) {
  const Programa& p = ElPrograma();
  int16_t contador = 0;
  int posicion = 0, descripcion = 0;
  vb::PasoAPaso paso = PasosConAviso();
  auto anadir = [&](const std::string& rotulo, int tipo, int longitud, const std::string& valor, int opcion) {
    // Only heading lines (tipo 50) get the "8" argument. Every field is added with the same `true`
    // flag.
    f.AddFieldEx(rotulo, tipo, longitud, valor, true, opcion, tipo == 50 ? "8" : "", 0, 0);
    ++posicion;
  };
  paso(1, [&] { anadir("LIQUIDACION EJERCICIO ", 8, 4, Texto(r, "COLEM01PERIODOLIQUIDACIONEJERCICIO"), -1); });
  paso(2, [&] { anadir("LIQUIDACION PERIODO ", 8, 2, Texto(r, "COLEM02PERIODOLIQUIDACIONPERIODO"), contador); });
  ++contador;
  paso(3, [&] {
    // Indexed by the record's state level. A level outside 0..3 adds no line, but the counter is
    // still advanced after this step.
    static const char* kEstados[] = {"SIN ERROR DE VALIDACIÓN", "CON AVISOS DE VALIDACIÓN", "CON ERRORES DE VALIDACIÓN",
                                     "CON ERRORES GRAVES DE VALIDACIÓN"};
    const int32_t nivel = vb::CLng(r.Leer("COLEM00ESTADOFACTURA"));
    if (nivel >= 0 && nivel <= 3) anadir("ESTADO FACTURA ", 10, static_cast<int>(vb::Len(kEstados[nivel])), kEstados[nivel], -1);
  });
  ++contador;

  // Cabecera (tipo 50) y línea de valor con el contador. Cada línea es su propio paso: la que
  // falla lo dice con la caja, falta en el diálogo y cuenta igual; las siguientes se añaden.
  auto cabecera = [&](const std::string& rotulo) {
    // Headings also advance the counter, so every value line after a heading gets a higher option
    // number.
    paso(40, [&] { anadir(rotulo, 50, 0, "", -1); });
    ++contador;
  };
  auto linea = [&](const std::string& rotulo, const std::function<std::string()>& texto,
                   const std::function<int(const std::string&)>& longitud) {
    // If reading the text throws, the step reports the failure, no field is added, and the counter
    // still advances.
    paso(41, [&] {
      const std::string t = texto();
      anadir(rotulo, 10, longitud(t), t, contador);
    });
    ++contador;
  };
  auto valor = [&](const std::string& rotulo, int longitud, vb::Dispatch& x, const char* campo) {
    // The field length is fixed by the caller and does not depend on the text read.
    linea(rotulo, [&] { return Texto(x, campo); }, [longitud](const std::string&) { return longitud; });
  };
  // True if any of the three regime keys of the record equals `clave`.
  auto claves = [&](const char* clave) {
    for (const char* c : {"COLEM17FACTURAEXPEDIDACLAVEREGIMENESPECIALOTRANSCENDENCIA",
                          "COLEM18FACTURAEXPEDIDACLAVEREGIMENESPECIALOTRANSCENDENCIAADICIONAL1",
                          "COLEM19FACTURAEXPEDIDACLAVEREGIMENESPECIALOTRANSCENDENCIAADICIONAL2"})
      if (Texto(r, c) == clave) return true;
    return false;
  };
  auto inmuebles = [&] {
    auto col = r.Leer("COLEM30FACTURAEXPEDIDADETALLEDATOSINMUEBLE").ComoColeccion();
    // The property block is shown only when the collection has entries and a regime key matches:
    // "12" for IVA companies, "11" otherwise. Each property gets a numbered heading, then two
    // value lines.
    if (col->Count() == 0 || !(p.EsEmpresaIVA ? claves("12") : claves("11"))) return;
    int n = 1;
    for (const vb::Variant& i : *col) {
      vb::Dispatch& x = *i.ComoObjeto();
      cabecera("DETALLES INMUEBLE " + std::to_string(n++));
      valor("     SITUACION INMUEBLE ", 1, x, "DETALLEINMUEBLESITUACIONINMUEBLE");
      valor("REFERENCIA INMUEBLE ", 20, x, "DETALLEINMUEBLEREFERENCIACATASTRAL");
    }
  };
  auto articulo25 = [&] {
    auto col = r.Leer("COLEM32FACTURAEXPEDIDADATOSARTICULO25").ComoColeccion();
    int n = 1;
    for (const vb::Variant& i : *col) {
      vb::Dispatch& x = *i.ComoObjeto();
      // The number is always appended. A single entry gives "DATOS ART. 25 1"; two give "DATOS
      // ART. 25 Detalle 1" and "DATOS ART. 25 Detalle 2".
      cabecera((col->Count() > 1 ? "DATOS ART. 25 Detalle " : "DATOS ART. 25 ") + std::to_string(n++));
      valor("     PAGO ANTICIPADO ART. 25 ", 1, x, "DETALLEARTICULO2501PAGOANTICIPADOART25");
      valor("TIPO BIEN ART 25 ", 2, x, "DETALLEARTICULO2502TIPOBIENART25");
      valor("TIPO DOCUMENTO ART 25 ", 2, x, "DETALLEARTICULO2503IDDOCUMENTORART25TIPODOCUMART25");
      valor("NUMERO PROTOCOLO ", 6, x, "DETALLEARTICULO2504IDDOCUMENTORART25NUMEROPROTOCOLO");
      valor("APELLIDOS NOMBRE NOTARIO ", 40, x, "DETALLEARTICULO2505IDDOCUMENTORART25APELLIDOSNOMBRENOTARIO");
    }
  };
  // Grupo de líneas del desglose: cabecera y, con más de una línea, "Detalle n" por línea.
  auto grupo = [&](vb::Dispatch& d, const char* coleccion, const std::string& rotulo,
                   const std::function<void(vb::Dispatch&)>& lineas) {
    // If reading the collection fails, returns a null pointer or returns an empty collection, the
    // group adds nothing, not even its heading.
    decltype(d.Leer(coleccion).ComoColeccion()) col;
    if (!paso(43, [&] { col = d.Leer(coleccion).ComoColeccion(); }) || !col || col->Count() == 0) return;
    cabecera(rotulo);
    int n = 1;
    for (const vb::Variant& l : *col) {
      // With one line there is no "Detalle" heading. With three, the headings are Detalle 1, 2 and
      // 3, each followed by that line's values.
      if (col->Count() > 1) cabecera("Detalle " + std::to_string(n++));
      // Each line is its own step, so one bad entry does not stop the rest of the group.
      paso(42, [&] { lineas(*l.ComoObjeto()); });
    }
  };
  // The flag is read from the property named campo + "Tiene" and counts as set only when it equals
  // 1.
  auto marca = [&](vb::Dispatch& d, const std::string& campo) { return vb::CDbl(d.Leer(campo + "Tiene")) == 1; };
  // No sujeta: 7.14 (sólo IVA) excluye 9; luego reglas de localización.
  auto noSujeta = [&](vb::Dispatch& d, const std::string& rotulo, const std::array<const char*, 3>& campos,
                      const std::array<const char*, 3>& rotulos) {
    // Flags order: 7.14, 9, localisation. For an IVA company with the 7.14 flag set, the 9 line is
    // left out even if its flag is set. A company that is not IVA never shows the 7.14 line.
    // Example: IVA with flags {1,1,0} shows the heading and the 7.14 line only; non-IVA with
    // {1,0,0} shows the heading alone.
    std::array<bool, 3> m{};
    if (!paso(44, [&] {
          for (size_t i = 0; i < m.size(); ++i) m[i] = marca(d, campos[i]);
        }))
      return;
    if (!m[0] && !m[1] && !m[2]) return;
    cabecera(rotulo);
    if (p.EsEmpresaIVA && m[0]) valor(rotulos[0], 12, d, campos[0]);
    else if (m[1]) valor(rotulos[1], 12, d, campos[1]);
    if (m[2]) valor(rotulos[2], 12, d, campos[2]);
  };
  // Makes the field exactly as long as its text.
  auto largo = [](const std::string& t) { return static_cast<int>(vb::Len(t)); };
  // "S1" and "S2" map to their own wording. Any other value, including empty, gives the "with and
  // without" text. `servicios` only changes the capitalisation.
  auto tipoInversion = [](const std::string& tipo, bool servicios) -> std::string {
    if (tipo == "S1") return servicios ? "Sin Inversión del Sujeto Pasivo" : "Sin inversión del sujeto pasivo";
    if (tipo == "S2") return servicios ? "Con Inversión del Sujeto Pasivo" : "Con inversión del sujeto pasivo";
    return servicios ? "Sin y Con Inversión del Sujeto Pasivo" : "Sin y con inversión del sujeto pasivo";
  };
  // Adds the blocks in a fixed order: exempt, non-exempt, not subject, then the same three for
  // services and for deliveries, and finally AIEM/IIEE when that applies.
  auto desglose = [&](vb::Dispatch& d) {
    grupo(d, "DETEM02DESGLOSEFACTURASUJETAEXENTA", "Sujeta Exenta", [&](vb::Dispatch& l) {
      valor("     CAUSA EXENCION", 2, l, "DETEMSUJEX01DETALLEXENTACAUSAEXENCION");
      valor("BASE IMPONIBLE ", 12, l, "DETEMSUJEX02DETALLEXENTABASEIMPONIBLE");
    });
    grupo(d, "DETEM03DESGLOSEFACTURASUJETANOEXENTA", "Sujeta No Exenta ", [&](vb::Dispatch& l) {
      valor("     TIPO NO EXENTA ", 2, l, "DETEMSUJNOEX01TIPONOEXENTA");
      valor("% IMPOSITIVO ", 4, l, "DETEMSUJNOEX02DESGLOSEIMPUESTOTIPOIMPOSITIVO");
      valor("BASE IMPONIBLE ", 12, l, "DETEMSUJNOEX03DESGLOSEIMPUESTOBASEIMPONIBLE");
      valor("CUOTA REPERCUTIDA ", 12, l, "DETEMSUJNOEX04DESGLOSEIMPUESTOCUOTAREPERCUTIDA");
      if (p.EsEmpresaIVA) {
        valor("% RECARGO EQUIVALENCIA ", 4, l, "DETEMSUJNOEX05DESGLOSEIVATIPORECARGOEQUIVALENCIA");
        valor("CUOTA RECARGO EQUIVALENCIA ", 12, l, "DETEMSUJNOEX06DESGLOSEIVACUOTARECARGOEQUIVALENCIA");
      }
    });
    noSujeta(d, "No Sujeta",
             {"DETEM04DESGLOSEFACTURANOSUJETAIMPORTEPORARTICULOS714OTROS", "DETEM05DESGLOSEFACTURANOSUJETAIMPORTEPORARTICULOS9OTROS",
              "DETEM06DESGLOSEFACTURANOSUJETAIMPORTETAIREGLASLOCALIZACION"},
             {"Artículos 7.14 Otros ", "Artículos 9 Otros ", "Reglas de Localización "});
    grupo(d, "DETEM07DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSSUJETAEXENTA", "Prestación Servicios Sujeta Exenta",
          [&](vb::Dispatch& l) {
            valor("     CAUSA EXENCÓN ", 2, l, "DETEMPSSUEX01DETALLEEXENTACAUSAEXENCION");
            valor("BASE IMPONIBLE ", 12, l, "DETEMPSSUEX02DETALLEEXENTABASEIMPONIBLE");
          });
    grupo(d, "DETEM08DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSSUJETANOEXENTA", "Prestación Servicios Sujeta No Exenta",
          [&](vb::Dispatch& l) {
            linea("     TIPO FACTURA ", [&] { return tipoInversion(Texto(l, "DETEMPSSUJNOEX01TIPONOEXENTA"), true); },
                  largo);
            valor("TIPO IMPOSITIVO ", 4, l, "DETEMPSSUJNOEX02DESGLOSEIMPUESTOTIPOIMPOSITIVO");
            valor("BASE IMPONIBLE ", 12, l, "DETEMPSSUJNOEX03DESGLOSEIMPUESTOBASEIMPONIBLE");
            valor("CUOTA REPERCUTIDA ", 12, l, "DETEMPSSUJNOEX04DESGLOSEIMPUESTOCUOTAREPERCUTIDA");
          });
    noSujeta(d, "Prestación Servicios No Sujeta",
             {"DETEM09DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSNOSUJETAIMPORTEPORARTICULOS714OTROS",
              "DETEM10DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSNOSUJETAIMPORTEPORARTICULOS9OTROS",
              "DETEM11DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSNOSUJETAIMPORTETAIREGLASLOCALIZACION"},
             {"IMPORTE ART. 7.14 OTROS ", "IMPORTE ART. 9 OTROS ", "IMPORTE TAI REGLAS LOCALIZACIÓN "});
    grupo(d, "DETEM12DESGLOSETIPOOPERACIONENTREGASUJETAEXENTA", "Entregas sujetas exentas", [&](vb::Dispatch& l) {
      valor("     CAUSA EXENCÓN ", 2, l, "DETEMENSUEX01DETALLEEXENTACAUSAEXENCION");
      valor("BASE IMPONIBLE ", 12, l, "DETEMENSUEX02DETALLEEXENTABASEIMPONIBLE");
    });
    grupo(d, "DETEM13DESGLOSETIPOOPERACIONENTREGASUJETANOEXENTA", "Entregas sujetas no exentas", [&](vb::Dispatch& l) {
      linea("     TIPO FACTURA ", [&] { return tipoInversion(Texto(l, "DETEMENSUNOEX01TIPONOEXENTA"), false); }, largo);
      valor("TIPO IMPOSITIVO ", 4, l, "DETEMENSUNOEX02DESGLOSEIMPUESTOTIPOIMPOSITIVO");
      valor("BASE IMPONIBLE ", 12, l, "DETEMENSUNOEX03DESGLOSEIMPUESTOBASEIMPONIBLE");
      valor("CUOTA REPERCUTIDA ", 12, l, "DETEMENSUNOEX04DESGLOSEIMPUESTOCUOTAREPERCUTIDA");
      if (p.EsEmpresaIVA) {
        valor("TIPO RECARGOEQUIVALENCIA ", 4, l, "DETEMENSUNOEX05DESGLOSEIVATIPORECARGOEQUIVALENCIA");
        valor("CUOTA RECARGOEQUIVALENCIA ", 12, l, "DETEMENSUNOEX06DESGLOSEIVACUOTARECARGOEQUIVALENCIA");
      }
    });
    noSujeta(d, "Entregas no sujetas",
             {"DETEM14DESGLOSETIPOOPERACIONENTREGANOSUJETAIMPORTEPORARTICULOS714OTROS",
              "DETEM15DESGLOSETIPOOPERACIONENTREGANOSUJETAIMPORTEPORARTICULOS9OTROS",
              "DETEM16DESGLOSETIPOOPERACIONENTREGANOSUJETAIMPORTETAIREGLASLOCALIZACION"},
             {"IMPORTE ART. 7.14 OTROS ", "IMPORTE ART. 9 OTROS ", "IMPORTE TAI REGLAS LOCALIZACIÓN "});
    // Each flag is read in its own step. A failed read leaves the flag false, so its block is left
    // out.
    if (p.DesdeOctubre2025 && p.RegimenSeleccionado == 2) {
      bool aiem = false, iiee = false;
      paso(45, [&] { aiem = vb::CDbl(d.Leer("DETEM17DESGLOSETIPOOPERACIONSUJETAAIEMCUOTAAIEM")) != 0; });
      paso(46, [&] { iiee = vb::Val(Texto(d, "DETEM18DESGLOSETIPOOPERACION_IIEECAC_CLAVEDELIMPUESTOESPECIAL")) != 0; });
      if (aiem) {
        cabecera("AIEM");
        valor("IMPORTE AIEM ", 12, d, "DETEM17DESGLOSETIPOOPERACIONSUJETAAIEMCUOTAAIEM");
      }
      if (iiee) {
        cabecera("II EE");
        valor("CLAVE DEL IMPUESTO ESPECIAL ", 2, d, "DETEM18DESGLOSETIPOOPERACION_IIEECAC_CLAVEDELIMPUESTOESPECIAL");
        valor("CUOTA IIEE CAC ", 12, d, "DETEM18DESGLOSETIPOOPERACION_IIEECAC_CUOTAREPERCUTIDAIIEECAC");
        valor("EXENTA ", 2, d, "DETEM18DESGLOSETIPOOPERACION_IIEECAC_EXENTA");
        valor("REGIMEN SUSPENSIVO", 2, d, "DETEM18DESGLOSETIPOOPERACION_IIEECAC_REGIMENSUSPENSIVO");
      }
    }
  };

  // With this setting equal to "1", the previous-registration line is shown even when the record's
  // value is empty.
  const bool reg = vb::Trim(LeerConfiguracion("RegPrevioGGEEoREDEME", p.NifEmpresa, "0", "SII")) == "1";
  auto vacio = [&](const char* c) { return Texto(r, c).empty(); };
  const bool bloqueR = !vacio("COLEM08FACTURAEXPEDIDATIPORECTIVICATIVA");
  for (const LineaDetalle& l : kLineas) {
    // Una línea que no se muestra no cuenta; una que falla, sí.
    bool saltada = false;
    // Each table line is its own step. If reading the field throws, `saltada` stays false, so the
    // counter still advances, as the comment above says.
    paso(10, [&] {
      const vb::Variant valor = r.Leer(l.campo);
      const std::string texto = vb::CStr(valor);
      bool mostrar = true;
      switch (l.cuando) {
        case Cuando::Siempre: break;
        case Cuando::NoVacio: mostrar = !texto.empty(); break;
        case Cuando::NoCero: mostrar = vb::CDbl(valor) != 0; break;
        case Cuando::BloqueR: mostrar = bloqueR; break;
        case Cuando::BloqueRRectificada:
          mostrar = bloqueR && !vacio("COLEM11FACTURAEXPEDIDAFACTURASRECTIFICADASIDFACTURARECTIFICADANUMSERIEFACTURAEMISOR");
          break;
        case Cuando::BloqueRIva: mostrar = bloqueR && p.EsEmpresaIVA; break;
        case Cuando::BloqueG: mostrar = !vacio("COLEM09FACTURAEXPEDIDAFATURASAGRUPADASIDFACTURAAGRUPDANUMSERIEFACTURAEMISOR"); break;
        case Cuando::Adicional2:
          mostrar = !vacio("COLEM18FACTURAEXPEDIDACLAVEREGIMENESPECIALOTRANSCENDENCIAADICIONAL1") && !texto.empty();
          break;
        case Cuando::BloqueS: mostrar = !vacio("COLEM26FACTURAEXPEDIDAENTIDADSUCEDIDANOMBRERAZON"); break;
        case Cuando::RegPrevio: mostrar = !texto.empty() || reg; break;
        case Cuando::IgicNoCero: mostrar = !p.EsEmpresaIVA && vb::CDbl(valor) != 0; break;
        case Cuando::IvaNoCero: mostrar = p.EsEmpresaIVA && vb::CDbl(valor) != 0; break;
        case Cuando::BloqueO: mostrar = !vacio("COLEM45FACTURAEXPEDIDACONTRAPARTEIDOTROID"); break;
      }
      if (!mostrar) {
        saltada = true;
        return;
      }
      // Example for FECHA OPERACION, the only ContadorHasta6 line: with contador at 5 it gets 5;
      // with contador at 8 it gets -1.
      const int opcion = l.opcion == Opcion::Menos1 ? -1
                         : l.opcion == Opcion::Contador ? contador
                                                        : (contador < 7 ? contador : -1);
      anadir(l.rotulo, l.tipo, l.longitud, texto, opcion);
      // `posicion` has just been incremented by anadir, so it is the description field's 1-based
      // position.
      if (std::string_view(l.campo) == "COLEM23FACTURAEXPEDIDADESCRIPCIONOPERACION") descripcion = posicion;
    });
    if (!saltada) ++contador;
    // Bloques de inmuebles (tras la clave de régimen) y del artículo 25 (tras "MACRO DATO ").
    if (std::string_view(l.campo) == "COLEM17FACTURAEXPEDIDACLAVEREGIMENESPECIALOTRANSCENDENCIA") paso(11, [&] { inmuebles(); });
    if (std::string_view(l.campo) == "COLEM29FACTURAEXPEDIDAMACRODATO" && !p.EsEmpresaIVA) paso(12, [&] { articulo25(); });
  }
  // Starts as true so that a failed step still advances the counter, the same as for a failed
  // table line.
  bool conIdOtro = true;
  paso(20, [&] {
    conIdOtro = !vacio("COLEM45FACTURAEXPEDIDACONTRAPARTEIDOTROID");
    if (conIdOtro) anadir("CONTRAPARTE ID OTRO ID ", 10, 15, Texto(r, "COLEM45FACTURAEXPEDIDACONTRAPARTEIDOTROID"), contador);
  });
  if (conIdOtro) ++contador;
  // This line always gets -1 as its option, whatever the counter.
  paso(21, [&] { anadir("CUOTA DEDUCIBLE ", 10, 15, Texto(r, "COLEM46CUOTADEDUCIBLE"), -1); });
  ++contador;
  // El desglose: un fallo al recorrerlo se dice con la caja y se sigue con lo siguiente.
  paso(50, [&] {
    // The outer step reports a failure to read the detail collection. Each inner step reports a
    // failure in one detail and moves on to the next.
    for (const vb::Variant& d : *r.Leer("COLEMITIDASDETALLES").ComoColeccion())
      paso(51, [&] { desglose(*d.ComoObjeto()); });
  });
  return descripcion;
}

// With a single selected row, shows the invoice details and saves any change to the description,
// year or period. With several rows, asks for a year and period and can apply them to all of those
// rows. In both cases the grid is then rebuilt from the collection.
void DetalleFacturaEmitida(ventana::FrmSII& v) {
  ventana::Rejilla& g = v.FX1;
  const Programa& p = ElPrograma();
  vb::PasoAPaso paso = PasosConAviso();
  // 1. Listas de ejercicios (el de la empresa y los tres anteriores) y periodos.
  const long ejercicio = static_cast<long>(TextoANumero(std::string_view(p.EjercicioEmpresa)));
  std::string ejercicios;
  // The company year and the three before it. For example, "2025" gives "2025,2024,2023,2022".
  for (long a = ejercicio; a > ejercicio - 4; --a) ejercicios += (ejercicios.empty() ? "" : ",") + std::to_string(a);

  // 2-3. Factura de la fila donde acaba la selección.
  if (g.RowSel == 0) {
    // Row 0 is the fixed row kept when the grid is rebuilt, so a selection ending there has no
    // invoice.
    ui::MsgBox("No hay registros de los que ver detalles", ui::vbInformation, "Velmorix SII");
    return;
  }
  auto factura = [&](int fila) {
    // The text in the key column of the row is used as the key into the emitted-invoice
    // collection.
    return ElPrograma().ColeccionEmitidas->Item(g.TextMatrix(fila, kColumnaClaveEmitida)).ComoObjeto();
  };
  std::shared_ptr<vb::Dispatch> registro;
  ui::FormularioEdicion f;
  int posDescripcion = 0;
  // If the lookup fails, the dialog and all updates are skipped, but the grid is still rebuilt in
  // step 90.
  if (paso(30, [&] { registro = factura(g.RowSel); })) {
    // 4-6. Detalles de una o cambio de periodo de varias.
    if (g.Row == g.RowSel) {
      f.SetTitle("Detalles de la Factura Emitida");
      posDescripcion = LineasDetalleFacturaEmitida(f, *registro);
    } else {
      f.SetTitle("Cambiar el Ejercicio y/o Período a los registros seleccionados");
      // El botón que da el código 2: el cambio para todas las filas elegidas, como dice el título.
      f.BotonCodigo2("Aplicar a los seleccionados");
      // Las dos listas se pueden elegir: las dos se leen después.
      f.AddField("Ejercicio ", 25, 0, ejercicios, 1);
      // Month minus one. March gives 2, which is the zero-based position of "03" in
      // kListaPeriodos.
      f.AddField("Periodo ", 25, vb::Now().Mes() - 1, kListaPeriodos, 1);
    }
    // Returns before `esperando` is set, and the grid is not rebuilt.
    if (!f.Show()) return;
    // 7. Descripción cambiada (sin contar mayúsculas ni blancos de los extremos).
    if (posDescripcion > 0) {
      const std::string nueva = f.FieldValue(posDescripcion);
      const std::string actual = vb::CStr(registro->Leer("COLEM23FACTURAEXPEDIDADESCRIPCIONOPERACION"));
      if (vb::UCase(vb::Trim(nueva)) != vb::UCase(vb::Trim(actual))) {
        // The stored description is the trimmed text. The document lookup in step 70 uses that
        // same text.
        registro->Escribir("COLEM23FACTURAEXPEDIDADESCRIPCIONOPERACION", vb::Variant(vb::Trim(nueva)));
        paso(70, [&] { BuscarAsientoPorDocumento(v, g.Row, vb::Trim(nueva)); });
      }
    }
    // 8. Ejercicio y periodo.
    v.esperando = true;
    // In the multi-row dialog, positions 1 and 2 are the two lists. In the details dialog they are
    // the liquidation year and period lines, provided both were added, so edits to those lines are
    // saved by the else branch.
    const std::string nuevoEjercicio = f.FieldValue(1), nuevoPeriodo = f.FieldValue(2);
    // Code 2 comes from the "Aplicar a los seleccionados" button. The loop covers the rows between
    // Row and RowSel in either direction (Row 7 and RowSel 3 give rows 3 to 7), and each row is a
    // separate step.
    if (f.ResultCode() == 2) {
      for (int r = std::min(g.Row, g.RowSel); r <= std::max(g.Row, g.RowSel); ++r) {
        paso(81, [&] {
          auto x = factura(r);
          x->Escribir("COLEM01PERIODOLIQUIDACIONEJERCICIO", vb::Variant(nuevoEjercicio));
          x->Escribir("COLEM02PERIODOLIQUIDACIONPERIODO", vb::Variant(nuevoPeriodo));
        });
      }
    } else {
      // Only values that differ from the stored ones are written.
      paso(82, [&] {
        if (nuevoEjercicio != vb::CStr(registro->Leer("COLEM01PERIODOLIQUIDACIONEJERCICIO")))
          registro->Escribir("COLEM01PERIODOLIQUIDACIONEJERCICIO", vb::Variant(nuevoEjercicio));
        if (nuevoPeriodo != vb::CStr(registro->Leer("COLEM02PERIODOLIQUIDACIONPERIODO")))
          registro->Escribir("COLEM02PERIODOLIQUIDACIONPERIODO", vb::Variant(nuevoPeriodo));
      });
    }
  }
  // 9. Rejilla de nuevo desde la colección.
  paso(90, [&] {
    // Shrinking to one row removes every data row and keeps row 0. The grid then gets one row per
    // collection item before the rows are filled.
    g.Rows(1);
    g.Rows(static_cast<int>(ElPrograma().ColeccionEmitidas->Count()) + 1);
    MostrarFilaEmitida(v);
  });
  // Cleared whether or not the earlier steps failed.
  v.esperando = false;
}

}  // namespace vistas
