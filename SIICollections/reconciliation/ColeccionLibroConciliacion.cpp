// Lectura del libro de IVA/IGIC para la conciliación: primera pasada por todo el libro (líneas del
// periodo o pendientes), segunda por lo presentado en el periodo que la primera no guardó.
#include "reconciliation/ColeccionLibroConciliacion.h"

#include <cstdio>
#include <utility>
#include <map>
#include <vector>

#include "common/AvisoErrorComun.h"
#include "common/ConfiguracionTipos.h"
#include "common/ConversionesTexto.h"
#include "common/CrearObjeto.h"
#include "common/Documentos.h"
#include "common/Ficheros.h"
#include "common/MedidorProgreso.h"
#include "common/Programa.h"
#include "common/TiposImpuesto.h"
#include "files/FicheroAtomico.h"
#include "host/LibroIva.h"
#include "host/NumeroFactura.h"
#include "hostreports/HostReports.h"
#include "hosttable/HostTable.h"
#include "hostutilities/HostUtilities.h"
#include "reconciliation/RegistrosConciliacion.h"
#include "ui/UiPort.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

using namespace libroiva;
using hosttable::Filtro;
using hosttable::HostTable;

namespace conciliacion {

// Builds the parameters for one book and period. The first pass keeps lines whose PRESENTACION
// matches the last two characters of FiltroVxfile. The second pass filters on PeriodoBuscado.
// Issued invoices use the presented number and leave out the special type classes. Received
// invoices append "|" and the NIF to the library key.
ParametrosLibro ParametrosLibroConciliacion(bool emitidas, int32_t regimen, const std::string& periodo) {
  ParametrosLibro r;
  r.FiltroVxfile = "PRESENTACION =" + periodo;
  r.PeriodoBuscado = periodo;
  // Sólo letras de facturas: las de caja (W/Y cobros, V/X pagos) son líneas de un cobro o pago, en
  // su propio asiento, que se presentan en los libros de cobros y pagos y no son facturas.
  if (emitidas) {
    // Regimen 1 and 2 each take their own letters, and any other value takes the union of both.
    // For example, issued with regimen 2 gives "CIK", and received with regimen 1 gives "SG".
    r.LetrasBuscadas = regimen == 1 ? "RIF" : regimen == 2 ? "CIK" : "RCIFK";
    r.ClavesOmitidas = ElPrograma().ClasesTipoEspeciales;
    r.ConcatenarFraNIF = false;
    r.NumeroPresentado = true;
  } else {
    r.LetrasBuscadas = regimen == 1 ? "SG" : regimen == 2 ? "TLG" : "STGL";
    r.ConcatenarFraNIF = true;
  }
  return r;
}

namespace {

const std::string kCrLf = "\r\n";

// The letter is matched in upper case against kLetras. An empty, multi-character or unknown letter
// comes back upper-cased, followed by the text for the error report.
std::string NombreLibro(const std::string& letra) {
  const std::string l = vb::UCase(letra);
  if (l.size() == 1)
    for (const LetraLibro& x : kLetras)
      if (x.letra == l[0]) return x.etiqueta;
  return l + " que no corresponde a un libro de Velmorix ";
}

// Una línea de impuesto de la factura en curso (un tipo).
struct LineaImpuesto {
  double Base = 0, CUOTAIVAIGIC = 0, CuotaRe = 0, CUOTAPRORATA = 0, RETENCION = 0, LIQUIDO = 0,
         CargaImpositiva = 0, CuotaRecargoMinorista = 0, ImporteREAGYP = 0;
  std::string TIPOIVAIGIC, PORCIVAIGIC, PRORRATA, RE, REAGYP;
};

// Lines of one invoice arrive next to each other because of the index. TomarLinea groups them by
// rate, and Completar turns the group into a DetalleConciliacion and a summary, then resets the
// invoice state. claves_ carries what the first pass stored over to the second pass.
class Coleccion {
public:
  // An empty creator falls back to CrearObjeto. par_ is held by reference, so the parameters must
  // outlive this object.
  Coleccion(const ParametrosLibro& par, const ConfiguracionTipos* tipos, const CrearObjetoLibreria& crear)
      : par_(par), tipos_(tipos), crear_(crear ? crear : CrearObjetoLibreria(CrearObjeto)) {}

  FinColeccion Leer();

private:
  // Un paso que falla se avisa como en el manejador de la ventana (salvo la clave repetida) y se
  // sigue con el siguiente.
  template <class Fn>
  bool Paso(Fn&& f) {
    return paso_(0, std::forward<Fn>(f));
  }
  vb::PasoAPaso paso_{[](int) {
    if (vb::Err().Number != 457) AvisarErrorServicioComun();
    vb::Err().Clear();
  }};
  std::string F(int16_t campo, int16_t sub = 0) { return t_.Field(campo, sub).ComoTexto(); }
  bool Pasada(bool primera);
  bool Seleccionada();
  void TomarLinea(bool primera);
  void ApuntarValores();
  void Acumular(bool primera);
  // A record starts another invoice when its extended number, NIF or series differs from the value
  // that ApuntarValores last stored in props_ for the pending invoice.
  bool OtraFactura() {
    return F(kFacturaExtendida) != Texto("FACTURAEXTEND") || F(kNif) != Texto("Nif") || F(kSerie) != Texto("SERIEFACTURAS");
  }
  // The rates are kept as "|a|b|", so a search for "|" + rate + "|" matches whole entries only.
  // For example, "21" and then "10" gives "|21|10|".
  void AnadirTipo(const std::string& tipo) {
    tipos_lista_ += tipos_lista_.empty() ? "|" + tipo + "|" : tipo + "|";
  }
  void Completar(bool guardarClaves, bool finPrimera);
  // Clave de la factura (sin el NIF) y, aparte, la forma sin recortar que la lista de claves
  // guarda de un resumen al acabar la primera pasada.
  std::string ClaveFactura(const std::string& serie, const std::string& extendida, const std::string& resumen,
                           const std::string& corto, std::string* sinRecortar = nullptr) const;
  // Nothing more is stored once the capacity is reached. Leer sets the capacity to the record
  // count plus one.
  void GuardarClave(const std::string& clave) {
    if (claves_.size() < capacidadClaves_) claves_.push_back(clave);
  }
  // A stored key matches the line's key with "|NIF", the key alone, or the NIF alone.
  bool EnListaClaves(const std::string& a, const std::string& b, const std::string& nif) const {
    for (const std::string& c : claves_)
      if (c == a || c == b || c == nif) return true;
    // La primera entrada aún vacía también se compara.
    return claves_.size() < capacidadClaves_ && nif.empty();
  }
  // Returns empty for a property that ApuntarValores has not set for the pending invoice.
  std::string Texto(const char* propiedad) const {
    auto i = props_.find(propiedad);
    return i == props_.end() ? std::string() : i->second.ComoTexto();
  }
  // Each invalid record adds one line to errores_, which EscribirErrores writes out at the end.
  void Invalida() {
    errores_ += "El registro de IVA/IGIC con factura " + vb::Trim(F(kFacturaExtendida)) + " asociado al asiento " +
                F(kAsiento) + ", con número de orden " + F(kOrden) + ", del libro " + NombreLibro(F(kLetra)) +
                ", no tiene un tipo de IVA/IGIC válido, revisar y corregir en Velmorix" + kCrLf;
  }
  // Redraws the gauge with contador_ against total_ whenever contador_ is not a multiple of 100.
  void Progreso() {
    if (contador_ % 100 != 0) GaugeBas_Dibujar(static_cast<int32_t>(contador_), static_cast<double>(total_));
  }
  void EscribirErrores();

  const ParametrosLibro& par_;
  const ConfiguracionTipos* tipos_;
  CrearObjetoLibreria crear_;
  Programa& p_ = ElPrograma();
  HostTable t_;
  // Factura en curso: marcada aparte, porque una factura sin número extendido también es una
  // factura (si no, la línea siguiente le pisaba los valores y sus importes se perdían).
  bool pendiente_ = false;
  std::map<std::string, vb::Variant> props_;  // propiedades de DetalleConciliacion
  std::vector<LineaImpuesto> lineas_;          // las ya cerradas
  LineaImpuesto linea_;                        // la actual
  // A new object replaces this after each Completar, so the summary already handed to
  // IVAAñadirDetalleCol is not written to again.
  std::shared_ptr<IVA01COL> resumen_ = std::make_shared<IVA01COL>();
  std::string tipos_lista_;
  std::vector<std::string> claves_;
  size_t capacidadClaves_ = 0;
  std::string errores_;
  // Set by any line with an empty recording date. It only leads to the warning at the end of Leer.
  bool sinFechaGrabacion_ = false;
  long contador_ = 0, total_ = 0;
};

// A line enters when three tests pass. Its letter must be in LetrasBuscadas. Its type must not be
// selected in the excluded list, which is indexed from zero, hence n - 1. Its class must not be in
// ClavesOmitidas, except that class "I" still enters when the account starts with "43".
bool Coleccion::Seleccionada() {
  bool seleccionada = true;  // si la prueba falla, la línea entra
  Paso([&] {
    const std::string tipo = F(kTipoImpuesto);
    const long n = IndiceTipoImpuesto(tipo);
    const std::string letra = F(kLetra);
    if (par_.LetrasBuscadas.find(letra) == std::string::npos) {
      seleccionada = false;
      return;
    }
    // Raising here makes the step fail while seleccionada is still true, so without the
    // configuration the line enters.
    if (!tipos_) vb::Raise(381, "Índice de la matriz de propiedades no válido");
    if (tipos_->tiposigic(kListaExcluidos).Selected(n - 1)) {
      seleccionada = false;
      return;
    }
    const std::string clase = vb::Trim(p_.TablaMarcasTipo(n));
    seleccionada = par_.ClavesOmitidas.find("|" + clase + "|") == std::string::npos ||
                   (clase == "I" && vb::Left(vb::Trim(F(kCliente)), 2) == "43");
  });
  return seleccionada;
}

// Copies the record into props_ under the library's property names. Each line of the invoice
// overwrites the previous values, so the last line wins. A date or total that fails to convert is
// reported, and that property keeps its earlier value.
void Coleccion::ApuntarValores() {
  auto texto = [&](const char* prop, int16_t campo, int16_t sub = 0) { props_[prop] = vb::Variant(F(campo, sub)); };
  auto fecha = [&](const char* prop, int16_t campo, int16_t sub = 0) {
    Paso([&] { props_[prop] = vb::Variant(vb::CDate(vb::Variant(F(campo, sub)))); });
  };
  texto("CLIENTEPROVEEDOR", kCliente);
  texto("NOMBRE", kNombre);
  texto("Nif", kNif);
  texto("FACTURANo", kFactura);
  texto("ASIENTODOCCONTABLE", kAsiento);
  texto("CUENTAIVA", kCuentaIva);
  texto("SRTC", kLetra);
  fecha("FECHAFACTURA", kFechaFactura);
  texto("NUMERODEORDEN", kOrden);
  Paso([&] { props_["TOTAL"] = vb::Variant(vb::CDbl(vb::Variant(F(kTotal)))); });
  texto("PUNTEO", kPunteo);
  fecha("FechaContable", kFechaContable);
  texto("REFERENCIA", kReferencia);
  texto("SERIEFACTURAS", kSerie);
  texto("ClaveOperacion", kClaveOperacion);
  texto("FECHACOBRO", kFechaCobro);
  texto("MEDIODECOBRO", kMedioCobro);
  texto("DESCRIPCIONCOBRO", kDescripcionCobro);
  texto("ESPECIAL", kEspecial);
  texto("ORIGENPRORRATA", kOrigenProrrata);
  texto("CODIGOSII", kCodigoSii);
  texto("DESCDOCUMENTO", kDescripcionDocumento);
  texto("IDSII", kIdSii);
  texto("FACTURAEXTEND", kFacturaExtendida);
  texto("FACTURARECTDUA", kRectificadaDua);
  texto("PRESENTACION", kPresentacion);
  texto("Pais", kGrupo, kPais);
  texto("FacturasResumen", kGrupo, kFacturasResumen);
  texto("Marca", kGrupo, kMarca);
  // Lines without a recording date leave FECHAGRABACION unset.
  if (vb::Trim(F(kGrupo, kFechaGrabacion)).empty()) sinFechaGrabacion_ = true;
  else fecha("FECHAGRABACION", kGrupo, kFechaGrabacion);

  Paso([&] { resumen_->IVAFECHACOL = vb::CDate(vb::Variant(F(kFechaContable))); });
  resumen_->IVAASIENTODOCCONTABLECOL = F(kAsiento);
  resumen_->IVANIFCOL = F(kNif);
  resumen_->IVANOMBRECONTRACOL = F(kNombre);
  resumen_->IVAIDSIICOL = F(kIdSii);
  resumen_->IVAPRESENTACIONCOL = F(kPresentacion);
}

// Letters F and K, or an empty letter, subtract base, quota, surcharge and proration. Retention,
// net amount and the group amounts always add. In the first pass, base and quota are rounded to
// two decimals after each addition. For example, a K line with base 120.456 gives -120.46. The
// rate texts are taken from the latest line.
void Coleccion::Acumular(bool primera) {
  const double signo = vb::Trim(F(kLetra)).empty() || std::string("FK").find(vb::Trim(F(kLetra))) != std::string::npos
                           ? -1.0
                           : 1.0;
  auto n = [&](int16_t campo, int16_t sub = 0) { return TextoANumero(F(campo, sub)); };
  auto redondeo = [&](double v) { return primera ? UtilidadesHost().Round(v, 2) : v; };
  linea_.Base = redondeo(linea_.Base + signo * n(kBase));
  linea_.CUOTAIVAIGIC = redondeo(linea_.CUOTAIVAIGIC + signo * n(kCuota));
  linea_.CuotaRe += signo * n(kCuotaRecargo);
  linea_.CUOTAPRORATA += signo * n(kCuotaProrrata);
  linea_.RETENCION += n(kRetencion);
  linea_.LIQUIDO += n(kLiquido);
  linea_.CargaImpositiva += n(kGrupo, kCargaImpositiva);
  linea_.CuotaRecargoMinorista += n(kGrupo, kRecargoMinorista);
  linea_.ImporteREAGYP += n(kGrupo, kImporteReagyp);
  linea_.TIPOIVAIGIC = F(kTipoImpuesto);
  linea_.PORCIVAIGIC = F(kPorcentaje);
  linea_.PRORRATA = F(kProrrata);
  linea_.RE = F(kRecargo);
  linea_.REAGYP = F(kGrupo, kPorcentajeReagyp);
}

void Coleccion::TomarLinea(bool primera) {
  // Closes the pending invoice before this line starts another one. In that case no keys are
  // stored.
  if (pendiente_ && OtraFactura()) Completar(false, false);
  if (!pendiente_) {
    pendiente_ = true;
    AnadirTipo(F(kPorcentaje));
    linea_ = {};
  }
  ApuntarValores();
  // Because the index orders by rate, equal rates of one invoice are adjacent. For rates 21, 21,
  // 10: the first line opens "|21|", the second line adds to it, and the third line pushes the 21
  // line and opens "|21|10|".
  const std::string tipo = primera ? vb::Trim(F(kPorcentaje)) : F(kPorcentaje);
  if (tipos_lista_.find("|" + tipo + "|") == std::string::npos) {
    lineas_.push_back(linea_);
    linea_ = {};
    AnadirTipo(F(kPorcentaje));
  }
  Acumular(primera);
}

// With NumeroPresentado, both forms come from NumeroFacturaEmitida and are equal. Otherwise the
// key is series and extended number, each trimmed, then the second part of a resumen that contains
// "|", or the whole resumen trimmed. For example, "A ", " 15" and "T1|T9" give "A 15 T9". With
// "T1|", the untrimmed form is "A 15 " and the returned key is "A 15".
std::string Coleccion::ClaveFactura(const std::string& serie, const std::string& extendida, const std::string& resumen,
                                    const std::string& corto, std::string* sinRecortar) const {
  if (par_.NumeroPresentado) {
    // El número del mensaje de emitidas: la Agencia tiene el resumen por su primer tique, y una
    // factura sin serie ni extendido por su número corto.
    const std::string numero = libroiva::NumeroFacturaEmitida(serie, extendida, resumen, corto, false).numero;
    if (sinRecortar) *sinRecortar = numero;
    return numero;
  }
  std::string clave = vb::Trim(vb::Trim(serie) + " " + vb::Trim(extendida));
  if (!resumen.empty()) {
    if (resumen.find('|') != std::string::npos) {
      const auto partes = vb::Split(resumen, "|");
      clave += " " + (partes.size() > 1 ? partes[1] : std::string());
    } else {
      clave += " " + vb::Trim(resumen);
    }
  }
  if (sinRecortar) *sinRecortar = clave;
  return vb::Trim(clave);
}

// Closes the current rate line and builds the key. One step then creates the detail, with one
// DetalleConciliacionIVA per rate line, and adds it under the key. If that step fails, the rest
// still runs: key storage, the summary and the reset.
void Coleccion::Completar(bool guardarClaves, bool finPrimera) {
  lineas_.push_back(linea_);
  const std::string resumen = Texto("FacturasResumen");
  std::string sinRecortar;
  const std::string clave =
      ClaveFactura(Texto("SERIEFACTURAS"), Texto("FACTURAEXTEND"), resumen, Texto("FACTURANo"), &sinRecortar);
  const std::string nif = vb::Trim(Texto("Nif"));
  const std::string claveLibreria = par_.ConcatenarFraNIF ? clave + "|" + nif : clave;

  Paso([&] {
    auto detalle = crear_("VxSIIGCol.DetalleConciliacion");
    for (const auto& [nombre, valor] : props_) detalle->Escribir(nombre, valor);
    auto coleccion = detalle->Leer("DetallesConcIVA").ComoColeccion();
    for (const LineaImpuesto& l : lineas_) {
      auto o = crear_("VxSIIGCol.DetalleConciliacionIVA");
      o->Escribir("Base", vb::Variant(l.Base));
      o->Escribir("TIPOIVAIGIC", vb::Variant(l.TIPOIVAIGIC));
      o->Escribir("PRORRATA", vb::Variant(l.PRORRATA));
      o->Escribir("CUOTAPRORATA", vb::Variant(l.CUOTAPRORATA));
      o->Escribir("PORCIVAIGIC", vb::Variant(l.PORCIVAIGIC));
      o->Escribir("RE", vb::Variant(l.RE));
      o->Escribir("CUOTAIVAIGIC", vb::Variant(l.CUOTAIVAIGIC));
      o->Escribir("CuotaRe", vb::Variant(l.CuotaRe));
      o->Escribir("RETENCION", vb::Variant(l.RETENCION));
      o->Escribir("LIQUIDO", vb::Variant(l.LIQUIDO));
      o->Escribir("CargaImpositiva", vb::Variant(l.CargaImpositiva));
      o->Escribir("CuotaRecargoMinorista", vb::Variant(l.CuotaRecargoMinorista));
      o->Escribir("REAGYP", vb::Variant(l.REAGYP));
      o->Escribir("ImporteREAGYP", vb::Variant(l.ImporteREAGYP));
      coleccion->Add(vb::Variant(o));
    }
    detalle->Invocar("AñadirDetalle", {vb::Variant(detalle), vb::Variant(claveLibreria)});
  });
  if (guardarClaves) {
    // When the first pass ends, a summary invoice also stores its untrimmed form with the NIF, in
    // addition to the library key.
    if (finPrimera && !resumen.empty()) GuardarClave(sinRecortar + "|" + nif);
    GuardarClave(claveLibreria);
  }
  resumen_->IVAFACTURANOCOL = clave;
  // The summary takes the trimmed key as its invoice number and is added with the trimmed IDSII.
  resumen_->IVAAñadirDetalleCol(resumen_, vb::Trim(Texto("IDSII")));

  resumen_ = std::make_shared<IVA01COL>();
  props_.clear();
  lineas_.clear();
  linea_ = {};
  tipos_lista_.clear();
  pendiente_ = false;
}

// false: la lectura se paró en una línea con el tipo en blanco.
bool Coleccion::Pasada(bool primera) {
  // For example, "PRESENTACION =03" gives "03".
  const std::string periodo = vb::Right(par_.FiltroVxfile, 2);
  for (;;) {
    bool fin = true;
    if (!Paso([&] { fin = t_.Eof(); }) || fin) break;
    const std::string tipo = F(kTipoImpuesto);
    const bool tipoInvalido = tipo == "00" || tipo == " " || tipo.empty();
    bool saltar = false;
    if (primera) {
      const std::string presentacion = vb::Trim(F(kPresentacion));
      const bool marcada = vb::UCase(F(99)) == "X";
      // The first pass keeps lines with an empty presentation. Lines from another period are
      // skipped with no message. Lines whose field 99 reads "X" are skipped without an error line.
      // Invalid types are "00", a single blank or empty.
      if (presentacion != periodo && !presentacion.empty()) {
        saltar = true;
      } else if (tipoInvalido || marcada) {
        if (!marcada) Invalida();
        saltar = true;
      }
    } else {
      // La clave de la línea, formada como la de su factura: un resumen ya guardado no vuelve.
      const std::string clave = ClaveFactura(F(kSerie), F(kFacturaExtendida), F(kGrupo, kFacturasResumen), F(kFactura));
      const std::string nif = vb::Trim(F(kNif));
      // Skips any line whose key was stored in the first pass, with or without the NIF, or whose
      // NIF alone was stored.
      if (EnListaClaves(clave + "|" + nif, clave, nif)) {
        saltar = true;
      } else if (tipoInvalido) {
        Invalida();
        saltar = true;
      }
    }
    if (!saltar) {
      ++contador_;
      // Types "" and " " were already skipped, so only a type of several blanks, such as "  ",
      // reaches this point. Returning here leaves the pending invoice unfinished.
      if (primera && vb::Trim(tipo).empty()) {
        ui::MsgBox("Factura " + vb::Trim(F(kFactura)) + " asiento " + F(kAsiento) + " con tipo de iva incorrecto. " +
                       kCrLf + "Corrija primero antes de seguir con la conciliacion",
                   ui::vbOKOnly, "VelmorixSII");
        return false;
      }
      if (Seleccionada()) TomarLinea(primera);
      else if (pendiente_ && OtraFactura()) Completar(primera, false);
    }
    Progreso();
    Paso([&] { t_.MoveNext(); });
  }
  return true;
}

// Replaces any earlier report file with errores_ and opens it. Nothing is done when there are no
// errors.
void Coleccion::EscribirErrores() {
  if (vb::Trim(errores_).empty()) return;
  Paso([&] {
    const std::string ruta = HostReports().ReportFilePath("Errores Libro IVA IGIC.text");
    if (ExisteFichero(ruta)) std::remove(ruta.c_str());
    rutas::EscribirFicheroAtomico(ruta, errores_);
    AbrirDocumento(ruta, "");
  });
}

FinColeccion Coleccion::Leer() {
  Paso([&] {
    t_.Open(Ruta(p_.CarpetaDatos, p_.NumeroEmpresa), "");
    t_.SetIndex("FACTURA EXTEND+N.I.F.+SERIE FACTURAS+%IVA/IGIC");
    t_.MoveFirst();
    total_ = t_.RecordCount();
  });
  // If the open step failed, total_ is still 0 and the capacity is 1.
  capacidadClaves_ = static_cast<size_t>(total_) + 1;
  if (!Pasada(true)) {
    // Se cierra el libro: la conciliación no sigue sobre una lectura a medias.
    Paso([&] { t_.Close(); });
    return FinColeccion::TipoEnBlanco;
  }
  // Closes the last invoice of the first pass, storing its keys along with the summary form.
  if (pendiente_) Completar(true, true);

  // The second pass filters on the period and adds TIPO to the index. claves_ and the other state
  // carry over from the first pass.
  Paso([&] {
    t_.SetFilter(Filtro::Campo("PRESENTACION").Igual(par_.PeriodoBuscado));
    t_.SetIndex("FACTURA EXTEND+N.I.F.+SERIE FACTURAS+%IVA/IGIC+TIPO IVA/IGIC");
    t_.MoveFirst();
    total_ = t_.RecordCount();
  });
  // Pasada with false never returns false, so its result is not checked.
  Pasada(false);
  if (pendiente_) Completar(false, false);
  Paso([&] { t_.Close(); });

  // The warning does not stop the reading, and the errors are still written after it.
  if (sinFechaGrabacion_)
    ui::MsgBox("Hay registros en el libro de impuestos sin fecha de grabación." + kCrLf + kCrLf +
                   "Debe ejecutar el proceso de Corregir Libro IVA/IGIC en Velmorix, en el menú de 'Modulos\\Utilidades "
                   "Velmorix' antes de proseguir con la conciliación, de lo contrario no se podrán conciliar "
                   "correctamente las fechas de facturas ",
               ui::vbCritical, "Velmorix SII");
  EscribirErrores();
  return FinColeccion::Completa;
}

}  // namespace

// Each call uses a new Coleccion, so no keys or errors carry over between books.
FinColeccion CrearCollecionLibroIva(const ParametrosLibro& parametros, const ConfiguracionTipos* tipos,
                                    const CrearObjetoLibreria& crear) {
  return Coleccion(parametros, tipos, crear).Leer();
}

}  // namespace conciliacion
