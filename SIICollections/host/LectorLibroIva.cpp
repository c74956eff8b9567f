// Lectura de un periodo del libro de IVA/IGIC: selección, admisión de líneas, agrupación en
// facturas con sus escrituras en el libro (ID SII y fecha de grabación) y pase del AIEM. El
// lector del ejercicio anterior es el mismo recorrido con sus diferencias (Anterior()).
#include "host/LectorLibroIva.h"

#include <algorithm>
#include <array>
#include <exception>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "shared/LogControl.h"
#include "common/ColeccionesRegistros.h"
#include "common/ConfiguracionTipos.h"
#include "common/Configuracion.h"
#include "common/ConversionesTexto.h"
#include "common/FacturasFuera.h"
#include "common/IdUnico.h"
#include "common/MedidorProgreso.h"
#include "common/Programa.h"
#include "common/TiposImpuesto.h"
#include "host/AperturaEmpresa.h"
#include "host/FacturasOtroLibro.h"
#include "host/IdentidadFactura.h"
#include "host/LibroIva.h"
#include "host/NumeroFactura.h"
#include "host/ValidarTipoIGIC.h"
#include "hosttable/HostTable.h"
#include "ui/UiPort.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

using namespace libroiva;
using hosttable::Filtro;
using hosttable::HostTable;

bool ValoresLectorLibro::TipoExcluido(long posicion) const {
  if (!tipos_) vb::Raise(381, "Índice de la matriz de propiedades no válido");
  return tipos_->tiposigic(kListaExcluidos).Selected(posicion);
}

namespace {

constexpr const char* kArea = "Leer libro IVA";

// Texto de un campo sin NUL (la línea de apertura los quita de los campos marcados).
std::string SinNul(std::string s) {
  std::erase(s, '\0');
  return s;
}

// Posición de un campo en kCampos (el lector guarda la fila en ese orden).
size_t PosicionCampo(int16_t campo, int16_t sub) {
  static const auto tabla = [] {
    std::array<std::array<int8_t, 15>, 100> t{};
    for (auto& fila : t) fila.fill(-1);
    for (size_t i = 0; i < std::size(kCampos); ++i) t[kCampos[i].numero][kCampos[i].sub] = static_cast<int8_t>(i);
    return t;
  }();
  const int8_t i = tabla.at(static_cast<size_t>(campo)).at(static_cast<size_t>(sub));
  if (i < 0) vb::Raise(vb::errSubindice);
  return static_cast<size_t>(i);
}

class Lector {
public:
  Lector(bool anterior, const std::string& libro, const std::string& letras, IncidenciasLibro& incidencias,
         const VentanaLectorLibro& ventana)
      : anterior_(anterior), libro_(libro), letras_(letras), inc_(incidencias), ventana_(ventana) {}

  ResumenLectura Leer();

private:
  // Un paso que, si falla, se registra y avisa, y se sigue con el siguiente: lo mismo que
  // vb::PasoAPaso, como plantilla, porque aquí se da un paso por campo de cada línea del mes.
  template <class F>
  bool Paso(int linea, F&& f) {
    try {
      f();
      return true;
    } catch (const vb::VbError& e) {
      vb::Err().Desde(e);
    } catch (const std::exception& e) {
      vb::Err().Desde(vb::VbError(vb::errLlamadaNoValida, e.what()));
    }
    Informar(linea);
    return false;
  }
  void Informar(int linea);
  // Fin de la selección; un fallo del componente se informa y acaba el recorrido.
  bool Fin(int linea) {
    bool fin = true;
    Paso(linea, [&] { fin = t_.Eof(); });
    return fin;
  }
  std::string T(int16_t campo, int16_t sub = 0) { return t_.FieldText(campo, sub); }
  // La línea actual, leída una vez entera antes de escribir en ella (una escritura obliga al
  // componente a volver a leer la fila). Los importes y la fecha contable se leen con su clase,
  // sin formar su texto para volver a leerlo; sólo los que no se pueden leer así llevan texto.
  void LeerFila() {
    for (size_t i = 0; i < std::size(kCampos); ++i) {
      const Campo& c = kCampos[i];
      tipada_[i] = HostTable::Lectura::Texto;
      if (c.forma == Forma::Importe) tipada_[i] = t_.FieldNumber(c.numero, c.sub, numero_[i]);
      else if (c.numero == kFechaContable) tipada_[i] = t_.FieldDate(c.numero, c.sub, fecha_[i]);
      if (tipada_[i] == HostTable::Lectura::Texto) fila_[i] = T(c.numero, c.sub);
      else fila_[i].clear();
    }
  }
  const std::string& F(int16_t campo, int16_t sub = 0) const { return fila_[PosicionCampo(campo, sub)]; }
  Filtro SeleccionPeriodo(bool soloAiem) const;
  // Código de tipo de la línea actual; en blanco o "00", el "T9".
  std::string TipoLinea() {
    const std::string f7 = T(kTipoImpuesto);
    return (vb::Trim(f7).empty() || vb::Trim(f7) == "00") ? "T9" : f7;
  }
  enum class Admision { Admitida, Rechazada, TipoNegativo, Presentada };
  // Las pruebas de admisión sin avisar de nada: la lectura y el recuento tras el límite toman
  // las mismas líneas. pasoExclusion: línea con la que se informa si la exclusión no se consulta.
  Admision Examinar(const std::string& tipo, int pasoExclusion);
  bool Admitida(const std::string& tipo);
  bool TomarLinea();  // false: el límite acaba el recorrido
  void EmpezarFactura(const std::string& clave, const std::string& fin, const std::string& nif, bool apertura);
  std::shared_ptr<DETIVAIGIC> ConstruirLinea(bool apertura);
  void AnadirLinea(const std::shared_ptr<DETIVAIGIC>& l);
  void Guardar();
  void PaseAiem();
  void ContarSinLeer();
  void AvisarLimite();

  // Texto del campo de una línea: recortado y, en la línea de apertura de los campos marcados, sin NUL.
  std::string Tx(int16_t campo, int16_t sub, bool quitarNul) {
    std::string s = vb::Trim(F(campo, sub));
    return quitarNul ? SinNul(std::move(s)) : s;
  }
  double Num(int linea, int16_t campo, int16_t sub, bool quitarNul) {
    const size_t i = PosicionCampo(campo, sub);
    if (tipada_[i] == HostTable::Lectura::Valor) return numero_[i];
    if (tipada_[i] == HostTable::Lectura::Blanco) return 0;  // un importe en blanco del componente vale 0
    double r = 0;
    Paso(linea, [&] {
      const std::string s = Tx(campo, sub, quitarNul);
      if (s.empty()) return;  // un importe en blanco del componente vale 0
      const auto v = vb::TextoANumeroEs(s);
      if (!v) vb::Raise(vb::errTipos);
      r = *v;
    });
    return r;
  }
  // Fecha de un campo de la línea con su texto ya recortado (el de Tx); si se leyó con su clase,
  // la fecha leída (en blanco, la de un texto vacío).
  vb::Fecha Fec(int linea, int16_t campo, int16_t sub, const std::string& s) {
    const size_t i = PosicionCampo(campo, sub);
    if (tipada_[i] == HostTable::Lectura::Valor) return fecha_[i];
    return Fec(linea, s);
  }
  vb::Fecha Fec(int linea, const std::string& s) {
    vb::Fecha r;
    Paso(linea, [&] {
      const auto f = vb::TextoAFecha(s);
      if (!f) vb::Raise(vb::errTipos);
      r = *f;
    });
    return r;
  }

  const bool anterior_;
  const std::string libro_, letras_;
  IncidenciasLibro& inc_;
  const VentanaLectorLibro& ventana_;
  Programa& p_ = ElPrograma();
  HostTable t_;
  ResumenLectura resumen_;
  std::array<std::string, std::size(kCampos)> fila_;
  std::array<HostTable::Lectura, std::size(kCampos)> tipada_{};
  std::array<double, std::size(kCampos)> numero_{};
  std::array<vb::Fecha, std::size(kCampos)> fecha_{};
  // Las escrituras de la lectura (el ID SII de cada factura en sus líneas y la fecha de grabación de
  // la línea de apertura) no se hacen al recorrer: se reúnen con el número de registro de cada línea
  // y se escriben al acabar, todas en una transacción (EscribirIds). Una factura cuyo ID no llega
  // al libro no se presenta: su veredicto no tendría línea a la que ir y la lectura siguiente la
  // volvería a enviar.
  struct Pendiente {
    std::shared_ptr<COLIVAIGIC> factura;
    std::string clave;               // la de ColeccionLibroIVA (con "-" por "/")
    libroiva::FacturaReunida reunida;  // identidad de su primera línea y sus líneas con el ID que traían
    int64_t registroFecha = 0;       // línea de apertura con la fecha de grabación en blanco
    std::string fecha;               // la fecha que se le escribe
    std::string cabecera;            // cuenta, nombre, fecha, orden y asiento de su primera línea, con TAB
    std::string id;                  // el ID que lleva la factura (AsignarIds)
    bool deOtroLibro = false;        // la tiene otro libro: fuera de la colección, avisada
  };
  std::vector<Pendiente> pendientes_;
  Pendiente abierta_;  // la factura que se está reuniendo
  // Líneas ya presentadas que se pasan por alto, por su ID SII: la incidencia de la factura si la
  // presentó otro libro (AvisarOtrosLibros).
  struct Presentada {
    std::string cabecera, factura;
  };
  std::vector<std::pair<std::string, Presentada>> presentadas_;
  std::unordered_set<std::string> idsPresentadas_;
  // Cuenta, nombre, fecha, orden y asiento de una línea, cada uno con su TAB: el principio de una
  // línea de incidencia. Campo: la lectura del campo (la fila ya leída o la línea actual).
  template <class Campo>
  static std::string Cabecera(Campo&& c) {
    return vb::Trim(c(kCliente)) + "\t" + vb::Trim(c(kNombre)) + "\t" + vb::Trim(c(kFechaFactura)) + "\t" +
           vb::Trim(c(kOrden)) + "\t" + vb::Trim(c(kAsiento)) + "\t";
  }
  // Registros de estado de cada ID SII dado, en la tabla de estado del ejercicio leído.
  struct RegistroEstado {
    std::string libro, numero;  // "LIBRO REGISTRO" y "NUMERO FACTURA", recortados
  };
  std::unordered_map<std::string, std::vector<RegistroEstado>> registros_;
  void BuscarRegistros(std::vector<std::string> ids);
  void QuitarDeLaColeccion(const std::vector<const Pendiente*>& fuera);
  libroiva::FacturasOtroLibro otroLibro_{libro_};
  void AnotarPresentada();
  void AsignarIds();
  void EscribirIds();
  void AvisarOtrosLibros();
  // Acumuladores: los avisos van a la lista de avisos de quien llama (emitidas 0, recibidas 2); las
  // facturas que no se presentan, al 3 con las demás líneas de la lectura que no se procesan.
  size_t ListaAvisos() const { return libro_ == "EMITIDAS" ? 0 : 2; }
  std::string NombreLibro() const { return libro_ == "EMITIDAS" ? "Emitidas" : "Recibidas"; }

  // Estado del ensamblado (una lectura).
  std::shared_ptr<COLIVAIGIC> actual_;
  std::string claveActual_, nifActual_, asientoAnterior_;
  long guardadas_ = 0;
  long limite_ = 0;
};

void Lector::Informar(int linea) {
  const auto& e = vb::Err();
  const std::string contexto = std::string("automatico=") + (p_.ModoAutomatico ? "true" : "false") + "; libro=" +
                               libro_ + "; filtro_tipos=" + letras_ +
                               "; regimen_impositivo=" + std::to_string(ventana_.Regimen());
  if (anterior_) {
    LogControl_RegistrarError("sii.data.tax_book_legacy.load.failed", "sii.data", "LEERLIBROIMP",
                              "LEERLIBROIVAIGICANT", "read-legacy-tax-book", linea, contexto);
  } else {
    LogControl_RegistrarError("sii.data.tax_book.load.failed", "sii.data", "LEERLIBROIMP", "LEERLIBROIVAIGIC",
                              "read-current-tax-book", linea, contexto);
  }
  if (p_.ModoAutomatico) {
    p_.RegistroEjecucion.Append(kArea).Append("\t").Append(std::to_string(e.Number)).Append(". ")
        .Append(e.Description).Append("\r\n");
  } else {
    ui::MsgBox(std::to_string(e.Number) + "\r\n\r\n" + e.Description + "\r\n\r\n" + e.Source, ui::vbCritical,
               "Velmorix SII");
  }
  vb::Err().Clear();
}

// Las cajas del periodo van por Filtro: su texto nunca añade condiciones a la selección.
Filtro Lector::SeleccionPeriodo(bool soloAiem) const {
  const std::string d1 = ventana_.PeriodoDesde();
  const std::string d2 = ventana_.PeriodoHasta();
  const bool porGrabacion = !soloAiem && libro_ == "RECIBIDAS" && p_.FechaGrabacionActiva;
  const std::string campo = porGrabacion ? "FECHA GRABACION" : "FECHA CONTABLE";
  Filtro f = Filtro::Campo(campo).MayorOIgual(d1).Y(Filtro::Campo(campo).MenorOIgual(d2));
  if (soloAiem) f = f.Y(Filtro::Campo("S/R/T/C").Igual("I"));
  return f;
}

Lector::Admision Lector::Examinar(const std::string& tipo, int pasoExclusion) {
  // 5.3 Letra pedida (búsqueda de subcadena: una letra en blanco está en cualquier lista no
  // vacía) y sin la marca de ignorar.
  const std::string letra = vb::UCase(vb::Trim(T(kLetra)));
  if (letras_.empty() || letras_.find(letra) == std::string::npos) return Admision::Rechazada;
  if (vb::UCase(T(kMarcaLinea)) == "X") return Admision::Rechazada;
  // 5.4 Tipo negativo.
  if (vb::Val(tipo) < 0) return Admision::TipoNegativo;
  // 5.5 Tipo excluido en la configuración; si la prueba falla se avisa y cuenta como no excluido.
  bool excluido = false;
  Paso(pasoExclusion, [&] { excluido = ventana_.TipoExcluido(IndiceTipoImpuesto(tipo) - 1); });
  if (excluido) return Admision::Rechazada;
  // 5.6 Ya presentada.
  const std::string presentacion = vb::Trim(T(kPresentacion));
  if (!presentacion.empty() && presentacion != "00") return Admision::Presentada;
  return Admision::Admitida;
}

// Con el aviso del tipo negativo.
bool Lector::Admitida(const std::string& tipo) {
  const Admision a = Examinar(tipo, 550);
  if (a == Admision::Presentada) Paso(560, [&] { AnotarPresentada(); });
  if (a == Admision::TipoNegativo) {
    const std::string asiento = vb::Trim(T(kAsiento));
    if (p_.ModoAutomatico) {
      p_.RegistroEjecucion.Append(kArea).Append("\tHay un tipo de IVA/IGIC no válido en el asiento ").Append(asiento)
          .Append("\r\n");
    } else {
      ui::MsgBox("Error Grave en el libro de IVA/IGIC\r\n\r\nHay un tipo de IVA/IGIC no válido en el asiento " + asiento +
                     ". No se puede procesar para el SII\r\n\r\nDebe corregirlo en el registro de impuesto en velmorix",
                 ui::vbCritical, "Velmorix SII");
    }
  }
  return a == Admision::Admitida;
}

// Una línea: sus miembros 0 a 44 en orden, con las escrituras del ID SII y de la fecha de grabación.
std::shared_ptr<DETIVAIGIC> Lector::ConstruirLinea(bool apertura) {
  auto l = std::make_shared<DETIVAIGIC>();
  const bool n = apertura;  // campos marcados: sin NUL en la línea de apertura
  l->IVACLIENTEPROVEEDOR = Tx(kCliente, 0, false);
  l->IVABASE = Num(601, kBase, 0, false);
  l->IVATIPOIVAIGIC = Tx(kTipoImpuesto, 0, false);
  l->IVAPRORRATA = Tx(kProrrata, 0, false);
  l->IVAASIENTODOCCONTABLE = Tx(kAsiento, 0, false);
  l->IVACUENTAIVA = Tx(kCuentaIva, 0, false);
  l->IVASRTC = vb::UCase(Tx(kLetra, 0, false));
  l->IVANUMERODEORDEN = Tx(kOrden, 0, false);
  l->IVAPORCIVAIGIC = Tx(kPorcentaje, 0, false);
  l->IVARE = Tx(kRecargo, 0, false);
  l->IVATOTAL = Num(610, kTotal, 0, false);
  l->IVACUOTAIVAIGIC = Num(611, kCuota, 0, n);
  l->IVACUOTARE = Num(612, kCuotaRecargo, 0, n);
  l->IVAPUNTEO = Tx(kPunteo, 0, n);
  l->IVAFECHACONTABLE = Fec(614, kFechaContable, 0, Tx(kFechaContable, 0, n));
  l->IVAREFERENCIA = Tx(kReferencia, 0, n);
  l->IVACUOTAPRORATA = Num(616, kCuotaProrrata, 0, n);
  l->IVASERIEFACTURAS = Tx(kSerie, 0, n);
  l->IVACLAVEOPERACION = Tx(kClaveOperacion, 0, n);
  l->IVAFECHACOBRO = Tx(kFechaCobro, 0, n);
  l->IVAMEDIODECOBRO = Tx(kMedioCobro, 0, n);
  l->IVADESCRIPCIONCOBRO = Tx(kDescripcionCobro, 0, n);
  l->IVARETENCION = Num(622, kRetencion, 0, n);
  l->IVAESPECIAL = Tx(kEspecial, 0, n);
  l->IVALIQUIDO = Num(624, kLiquido, 0, n);
  l->IVAORIGENPRORRATA = Tx(kOrigenProrrata, 0, n);
  l->IVACODIGOSII = Tx(kCodigoSii, 0, n);
  l->IVADESCDOCUMENTO = Tx(kDescripcionDocumento, 0, n);
  l->IVAFACTURARECTDUA = Tx(kRectificadaDua, 0, n);
  l->IVAPRESENTACION = Tx(kPresentacion, 0, n);
  l->IVAPAIS = Tx(kGrupo, kPais, n);
  if (apertura && !anterior_ && l->IVAPAIS == "SR") l->IVAPAIS = "RS";
  std::string grabacion = Tx(kGrupo, kFechaGrabacion, n);
  // Sólo la línea de apertura rellena una fecha de grabación en blanco (con la de hoy); el
  // miembro toma lo escrito.
  bool fechaHoy = false;
  if (apertura && grabacion.empty()) {
    grabacion = vb::FormatoFecha(vb::Date(), "dd/mm/yy");
    fechaHoy = true;
  }
  if (!grabacion.empty()) l->IVAFECHAGRABACION = Fec(633, grabacion);
  l->IVACARGAIMPOSITIVA = Num(634, kGrupo, kCargaImpositiva, n);
  l->IVACUOTARECARGOMINORISTA = Num(635, kGrupo, kRecargoMinorista, n);
  l->IVAPORCENTAJEREAGYP = Tx(kGrupo, kPorcentajeReagyp, n);
  l->IVAIMPORTEREAGYP = Num(637, kGrupo, kImporteReagyp, n);
  l->IVAFACTURASRESUMEN = Tx(kGrupo, kFacturasResumen, n);
  l->IVAMARCA = Tx(kGrupo, kMarca, n);
  l->IVAPAGOANTICIPADOART25 = Tx(kGrupo, kPagoAnticipadoArt25, n);
  l->IVATIPOBIENART25 = Tx(kGrupo, kTipoBienArt25, n);
  l->IVAFECHAMF = Tx(kGrupo, kFechaMf, n);
  l->IVATIPODOCART25 = Tx(kGrupo, kTipoDocArt25, n);
  l->IVANUMPROTOCOLO = Tx(kGrupo, kNumProtocolo, n);
  l->IVAAPENOMNOTARIO = Tx(kGrupo, kNotario, n);
  // Regla de signo de las rectificativas: base, total y las seis cuotas (no la retención, el
  // líquido, el IIEE ni el AIEM). Una letra vacía también está en "FGKL".
  if (std::string_view(kLetrasNegativas).find(l->IVASRTC) != std::string_view::npos) {
    for (double* v : {&l->IVABASE, &l->IVATOTAL, &l->IVACUOTAIVAIGIC, &l->IVACUOTARE, &l->IVACUOTAPRORATA,
                      &l->IVACARGAIMPOSITIVA, &l->IVACUOTARECARGOMINORISTA, &l->IVAIMPORTEREAGYP})
      *v = -*v;
  }
  // Escrituras en el libro: se anota la línea con el ID que trae (la factura lleva uno en todas
  // sus líneas, AsignarIds) y, en la de apertura, la fecha de grabación; se escriben al acabar.
  Paso(628, [&] { abierta_.reunida.lineas.push_back(LineaReunida{t_.RecordId(), vb::Trim(F(kIdSii))}); });
  if (fechaHoy) {
    Paso(632, [&] {
      abierta_.registroFecha = t_.RecordId();
      abierta_.fecha = grabacion;
    });
  }
  return l;
}

void Lector::AnadirLinea(const std::shared_ptr<DETIVAIGIC>& l) {
  if (!anterior_) l->IVAIIEECAC = Num(644, kCuotaIiee, 0, true);
  asientoAnterior_ = F(kAsiento);
  actual_->IMPUESTODETALLES->Add(vb::Variant(l));
}

void Lector::EmpezarFactura(const std::string& clave, const std::string& fin, const std::string& nif,
                            bool apertura) {
  actual_ = std::make_shared<COLIVAIGIC>();
  actual_->IMPUESTONIF = nif;
  actual_->IMPUESTONOMBRE = F(kNombre);
  actual_->IMPUESTONUMSERIEFACTURAEMISORRESUMENFIN = fin;
  actual_->IMPUESTONUMSERIEFACTURAEMISOR = clave;
  const std::string fecha = vb::Trim(F(kFechaFactura));
  if (!(apertura && !anterior_ && fecha.empty())) actual_->IMPUESTOFECHAFACTURA = Fec(530, fecha);
  claveActual_ = clave;
  nifActual_ = nif;
  // El ID SII de la factura se decide al acabar el recorrido, con todas sus líneas (AsignarIds).
  abierta_ = Pendiente{};
  abierta_.factura = actual_;
  abierta_.cabecera = Cabecera([&](int16_t c) { return F(c); });
  IdentidadFactura& identidad = abierta_.reunida.identidad;  // la de la fila ya leída, recortada
  identidad.cuenta = vb::Trim(F(kCliente));
  identidad.nif = nif;
  identidad.asiento = vb::Trim(F(kAsiento));
  identidad.serie = vb::Trim(F(kSerie));
  identidad.numero = vb::Trim(F(kFactura));
  identidad.extendido = vb::Trim(F(kFacturaExtendida));
  AnadirLinea(ConstruirLinea(apertura));
}

void Lector::Guardar() {
  // Las recibidas se guardan por proveedor y número: dos proveedores pueden dar el mismo número y
  // ninguna de las dos facturas se pierde (las emitidas son todas de la empresa).
  const std::string clave = libro_ == "RECIBIDAS" ? nifActual_ + "|" + claveActual_ : claveActual_;
  actual_->IMPUESTOADDFACTURA(actual_, clave, inc_);
  ++resumen_.facturasGuardadas;
  if (abierta_.factura == actual_) {
    abierta_.clave = vb::Replace(clave, "/", "-");
    pendientes_.push_back(std::move(abierta_));
    abierta_ = Pendiente{};
  }
}

bool Lector::TomarLinea() {
  LeerFila();
  // Clave de la factura: serie, número extendido y primer número de un resumen; sin ellos, el
  // número corto (no en el ejercicio anterior).
  const auto [clave, fin] =
      NumeroFacturaEmitida(F(kSerie), F(kFacturaExtendida), F(kGrupo, kFacturasResumen), F(kFactura), anterior_);
  const std::string nif = vb::Trim(F(kNif));
  ++resumen_.admitidas;

  if (claveActual_.empty()) {
    // Línea de apertura: la factura sin clave que hubiera se pierde sin guardarse.
    EmpezarFactura(clave, fin, nif, true);
  } else if (clave == claveActual_ && nif == nifActual_) {
    auto l = ConstruirLinea(false);
    // Una factura con líneas de asientos distintos se avisa y se lee igual.
    const std::string asiento = F(kAsiento);
    if (asiento != asientoAnterior_) {
      inc_[1].Append(vb::Trim(F(kCliente))).Append("\t").Append(vb::Trim(F(kNombre))).Append("\t")
          .Append(vb::Trim(F(kFechaFactura))).Append("\t").Append(vb::Trim(F(kOrden))).Append("\t")
          .Append(vb::Trim(asiento)).Append("\tERROR: Nº FACTURA EXTENDIDA ").Append(vb::Trim(F(kFacturaExtendida)))
          .Append(" EMITIDA REPETIDO EN DIFERENTES ASIENTOS, REVISAR FACTURA ANTES DE SUBIR\r\n");
      l->IVAASIENTODOCCONTABLE = asientoAnterior_ + "," + vb::Trim(asiento);
    }
    AnadirLinea(l);
  } else {
    Guardar();
    if (++guardadas_ > limite_ + 200) {
      resumen_.limiteAlcanzado = true;
      --resumen_.admitidas;  // la línea que abría la factura siguiente no se usa
      return false;
    }
    EmpezarFactura(clave, fin, nif, false);
  }
  if (claveActual_.empty()) {
    // Sin clave no queda factura abierta ni se guarda; su línea lleva igual su ID SII.
    pendientes_.push_back(std::move(abierta_));
    abierta_ = Pendiente{};
    actual_.reset();
  }
  return true;
}

// El límite no corta en silencio: se cuentan las facturas que quedan en la selección (las
// mismas pruebas de admisión, sin escribir nada) y se avisa.
void Lector::ContarSinLeer() {
  long facturas = 0;
  std::string clave, nif;
  while (!Fin(611)) {
    if (Examinar(TipoLinea(), 611) == Admision::Admitida) {
      const std::string c =
          NumeroFacturaEmitida(T(kSerie), T(kFacturaExtendida), T(kGrupo, kFacturasResumen), T(kFactura), anterior_).numero;
      const std::string n = vb::Trim(T(kNif));
      if (facturas == 0 || c != clave || n != nif) ++facturas;
      clave = c;
      nif = n;
    }
    if (!Paso(612, [&] { t_.MoveNext(); })) break;
  }
  resumen_.facturasSinLeer = facturas;
}

void Lector::AvisarLimite() {
  const std::string texto = "Se ha alcanzado el límite de facturas de una lectura (" + std::to_string(guardadas_) +
                            "): " + std::to_string(resumen_.facturasSinLeer) +
                            " facturas del periodo no se han leído. Reduzca el periodo o aumente la cantidad de "
                            "facturas en la configuración.";
  if (p_.ModoAutomatico) {
    p_.RegistroEjecucion.Append(kArea).Append("\t").Append(texto).Append("\r\n");
  } else {
    ui::MsgBox(texto, ui::vbExclamation, "Velmorix SII");
  }
}

// Una línea ya presentada que se pasa por alto: su ID SII, para nombrar su factura si la presentó otro
// libro (una vez por ID; una línea sin ID no dice quién la presentó).
void Lector::AnotarPresentada() {
  const std::string id = vb::Trim(T(kIdSii));
  if (id.empty() || !idsPresentadas_.insert(id).second) return;
  const auto campo = [&](int16_t c) { return T(c); };
  const std::string numero =
      libro_ == "EMITIDAS"
          ? NumeroFacturaEmitida(T(kSerie), T(kFacturaExtendida), T(kGrupo, kFacturasResumen), T(kFactura), anterior_).numero
          : NumeroFacturaRecibida(T(kSerie), T(kFactura), T(kFacturaExtendida));
  presentadas_.push_back({id, Presentada{Cabecera(campo), numero}});
}

void Lector::BuscarRegistros(std::vector<std::string> ids) {
  registros_.clear();
  if (ids.empty()) return;
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  // Campos de la tabla de estado (VXSII): 8 número de factura, 98 libro, 99 ID.
  constexpr int16_t kEstadoNumero = 8, kEstadoLibro = 98, kEstadoId = 99;
  HostTable estados;
  const std::string ruta = anterior_ ? p_.CarpetaDatosAnterior + "VXSII" + p_.NumeroEmpresaAnterior + ".vxd"
                                     : p_.CarpetaDatos + "VXSII" + p_.NumeroEmpresa + ".vxd";
  // Sin tabla de estado (nada presentado aún en la instalación) ningún ID tiene registro.
  if (!estados.Open(ruta)) return;
  const auto anotar = [&](const std::string& id) {
    registros_[id].push_back({vb::Trim(estados.FieldText(kEstadoLibro)), vb::Trim(estados.FieldText(kEstadoNumero))});
  };
  // Con más ID que registros tiene la tabla, se recorre entera una vez; si no, un registro por ID
  // (por el índice del ID: nunca un recorrido de la tabla por factura).
  long total = 0;
  Paso(644, [&] {
    estados.SetFilter(Filtro());
    total = estados.RecordCount();
  });
  if (total <= static_cast<long>(ids.size())) {
    const std::unordered_set<std::string> buscados(ids.begin(), ids.end());
    Paso(645, [&] {
      for (estados.MoveFirst(); !estados.Eof(); estados.MoveNext()) {
        const std::string id = vb::Trim(estados.FieldText(kEstadoId));
        if (buscados.count(id)) anotar(id);
      }
    });
    return;
  }
  for (const std::string& id : ids) {
    Paso(646, [&] {
      estados.SetFilter(Filtro::Campo("ID").Igual(id));
      for (estados.MoveFirst(); !estados.Eof(); estados.MoveNext()) anotar(id);
    });
  }
}

// Quita de ColeccionLibroIVA las facturas dadas (si la colección aún las tiene bajo su clave), de la
// última a la primera: así quitar muchas no mueve las demás una vez por cada una.
void Lector::QuitarDeLaColeccion(const std::vector<const Pendiente*>& fuera) {
  if (!p_.ColeccionLibroIVA) return;
  vb::Collection& c = *p_.ColeccionLibroIVA;
  for (auto it = fuera.rbegin(); it != fuera.rend(); ++it) {
    const Pendiente& f = **it;
    if (c.Contiene(f.clave) && c.Item(f.clave).ComoObjeto().get() == f.factura.get()) c.Remove(f.clave);
  }
}

// El ID SII de cada factura reunida, el mismo en todas sus líneas:
// - emitidas: el de una de sus líneas cuyo registro de estado de emitidas es esta misma factura (su
//   número): así la factura rechazada o aceptada con errores se vuelve a presentar bajo su registro,
//   y una línea con el ID de otra factura (un asiento copiado) no se queda con él. Una factura cuyo ID
//   sólo tiene registro de otro libro es de ese libro: no se lee aquí (se dice), y su registro sigue
//   apuntando a sus líneas. Las demás, uno nuevo, como en cada lectura.
// - recibidas: el de su primera línea (el que la une a su registro de estado).
// Un ID que ya lleva otra factura de esta lectura no se comparte: la segunda estrena uno.
void Lector::AsignarIds() {
  std::vector<std::string> buscar;
  if (libro_ == "EMITIDAS")
    for (const Pendiente& f : pendientes_)
      for (const LineaReunida& l : f.reunida.lineas)
        if (!l.idSii.empty()) buscar.push_back(l.idSii);
  for (const auto& [id, presentada] : presentadas_) buscar.push_back(id);
  BuscarRegistros(std::move(buscar));

  std::unordered_set<std::string> usados;
  // Los ID que llevan las líneas de la lectura: uno nuevo no repite ninguno.
  std::unordered_set<std::string> enLineas;
  for (const Pendiente& f : pendientes_)
    for (const LineaReunida& l : f.reunida.lineas)
      if (!l.idSii.empty()) enLineas.insert(l.idSii);
  std::vector<const Pendiente*> deOtroLibro;
  for (Pendiente& f : pendientes_) {
    std::string id;
    if (libro_ == "RECIBIDAS") {
      const std::string primero = f.reunida.lineas.empty() ? std::string() : f.reunida.lineas.front().idSii;
      if (!primero.empty() && !usados.count(primero)) id = primero;
    } else {
      const std::string numero = vb::UCase(vb::Trim(f.factura->IMPUESTONUMSERIEFACTURAEMISOR));
      std::string otro, idOtro;
      for (const std::string& candidato : f.reunida.Ids()) {
        const auto it = registros_.find(candidato);
        if (it == registros_.end()) continue;
        for (const RegistroEstado& r : it->second) {
          if (otroLibro_.EsOtro(r.libro)) {
            if (otro.empty()) otro = r.libro, idOtro = candidato;
          } else if (id.empty() && vb::UCase(r.numero) == numero && !usados.count(candidato)) {
            id = candidato;
          }
        }
      }
      if (id.empty() && !otro.empty()) {
        f.deOtroLibro = true;
        deOtroLibro.push_back(&f);
        const std::string aviso = otroLibro_.Aviso(f.factura->IMPUESTONUMSERIEFACTURAEMISOR, idOtro, otro);
        if (!aviso.empty()) inc_[ListaAvisos()].Append(f.cabecera).Append(aviso).Append("\r\n");
        continue;
      }
    }
    if (id.empty())
      id = GenerarIdUnicoLibre([&](const std::string& n) { return usados.count(n) || enLineas.count(n); });
    usados.insert(id);
    f.id = id;
    f.factura->IDSII = id;
    f.factura->ParaCadaLinea([&](DETIVAIGIC& l) { l.IVAIDSII = id; });
  }
  Paso(650, [&] { QuitarDeLaColeccion(deOtroLibro); });
}

// Los ID SII y las fechas de grabación de la lectura, en una transacción por su número de registro
// (sin una selección por factura). Si no se pueden escribir (otro proceso tiene el libro, el libro
// no admite escritura) no queda ninguno escrito: cada factura que necesitaba el suyo sale de la
// colección, con su incidencia y su línea en el registro de la ejecución; las que ya lo llevaban en
// todas sus líneas siguen.
void Lector::EscribirIds() {
  const auto necesitaId = [](const Pendiente& f) { return !f.deOtroLibro && !f.reunida.TodasCon(f.id); };
  std::vector<std::pair<int64_t, std::string>> ids;
  std::vector<const Pendiente*> conFecha;
  for (const Pendiente& f : pendientes_) {
    if (f.deOtroLibro) continue;
    for (const LineaReunida& l : f.reunida.lineas)
      if (l.idSii != f.id) ids.emplace_back(l.registro, f.id);
    if (f.registroFecha != 0) conFecha.push_back(&f);
  }
  if (ids.empty() && conFecha.empty()) return;
  const bool escrito = Paso(640, [&] {
    HostTable::Lote lote(t_);
    EscribirIdsSii(t_, std::move(ids));
    // La fecha de grabación sólo la lleva la línea de apertura: una o pocas por lectura.
    for (const Pendiente* f : conFecha) t_.UpdateRecord(f->registroFecha, kGrupo, kFechaGrabacion, f->fecha);
    lote.Confirmar();
  });
  if (escrito) return;
  std::vector<const Pendiente*> fuera;
  vb::Collection* coleccion = p_.ColeccionLibroIVA.get();
  for (const Pendiente& f : pendientes_) {
    // Sólo las que iban a presentarse: las que la colección tiene (ni una sin clave ni una repetida).
    if (!necesitaId(f) || !coleccion || !coleccion->Contiene(f.clave) ||
        coleccion->Item(f.clave).ComoObjeto().get() != f.factura.get())
      continue;
    fuera.push_back(&f);
    const std::string factura =
        f.factura->IMPUESTONUMSERIEFACTURAEMISOR + (f.reunida.identidad.nif.empty() ? "" : " (" + f.reunida.identidad.nif + ")");
    inc_[3].Append(f.cabecera).Append(sinpresentar::kSinIdEnElLibro).Append(" (").Append(factura).Append(")\r\n");
    sinpresentar::AnotarFacturaFuera(NombreLibro(), factura, "no se pudo escribir su ID SII en el libro");
  }
  Paso(641, [&] { QuitarDeLaColeccion(fuera); });
}

void Lector::AvisarOtrosLibros() {
  for (const auto& [id, presentada] : presentadas_) {
    const auto it = registros_.find(id);
    if (it == registros_.end()) continue;
    std::string otro;
    bool propio = false;
    for (const RegistroEstado& r : it->second) {
      if (!otroLibro_.EsOtro(r.libro)) propio = true;
      else if (otro.empty()) otro = r.libro;
    }
    if (propio || otro.empty()) continue;
    const std::string aviso = otroLibro_.Aviso(presentada.factura, id, otro);
    if (!aviso.empty()) inc_[ListaAvisos()].Append(presentada.cabecera).Append(aviso).Append("\r\n");
  }
}

// AIEM de las líneas "I" del periodo en las facturas guardadas con ese número (todas las que
// coincidan; una línea "I" posterior pisa a la anterior). La línea "I" lleva los campos de su
// factura (serie, número y extendido), así que su número se compone como el de la factura; el
// campo 36 (o el 5) tal cual sigue valiendo para un libro que guarde ahí el número entero.
void Lector::PaseAiem() {
  Paso(710, [&] {
    t_.SetFilter(SeleccionPeriodo(true));
    t_.MoveFirst();
  });
  long hay = 0;
  Paso(711, [&] { hay = t_.RecordCount(); });
  if (hay == 0 || !p_.ColeccionLibroIVA) return;
  std::unordered_multimap<std::string, COLIVAIGIC*> porNumero;
  for (const vb::Variant& v : *p_.ColeccionLibroIVA) {
    COLIVAIGIC& f = FacturaLibro(v);
    porNumero.emplace(vb::Trim(f.IMPUESTONUMSERIEFACTURAEMISOR), &f);
  }
  while (!Fin(715)) {
    Paso(720, [&] {
      const std::string extendida = vb::Trim(T(kFacturaExtendida));
      const std::string literal = !extendida.empty() ? extendida : vb::Trim(T(kFactura));
      const std::string compuesto =
          NumeroFacturaEmitida(T(kSerie), T(kFacturaExtendida), T(kGrupo, kFacturasResumen), T(kFactura), false).numero;
      auto [desde, hasta] = porNumero.equal_range(compuesto);
      if (desde == hasta) std::tie(desde, hasta) = porNumero.equal_range(literal);
      if (desde == hasta) return;
      const double cuota = vb::TextoANumeroEs(vb::Trim(T(kCuota))).value_or(0);
      for (auto it = desde; it != hasta; ++it)
        it->second->ParaCadaLinea([&](DETIVAIGIC& l) { l.IGICAIEM = cuota; });
    });
    if (!Paso(730, [&] { t_.MoveNext(); })) break;
  }
}

ResumenLectura Lector::Leer() {
  // Sin empresa no hay carpeta ni número: no se construye ninguna ruta.
  if (!p_.EmpresaAbierta) {
    ComprobarEmpresaAbierta();
    return resumen_;
  }
  // 1. Límite de facturas y forma de elegir las recibidas.
  Paso(10, [&] { limite_ = static_cast<long>(TextoANumero(std::string_view(p_.MaximoEmitidas))); });
  if (!anterior_) {
    Paso(11, [&] {
      p_.FechaGrabacionActiva = vb::Val(LeerConfiguracion("Fechapresentacion", p_.NifEmpresa, "3", "SII")) == 4;
    });
  }
  // 2-4. Apertura, selección del periodo y orden por factura.
  const std::string ruta =
      anterior_ ? Ruta(p_.CarpetaDatosAnterior, p_.NumeroEmpresaAnterior) : Ruta(p_.CarpetaDatos, p_.NumeroEmpresa);
  // Un libro que falta o no se abre se informa aquí y no se lee: ningún fallo sale del lector.
  bool abierta = false;
  Paso(20, [&] {
    abierta = t_.Open(ruta, "");
    if (!abierta) t_.RecordCount();  // da el error del componente (53, 76…)
  });
  if (!abierta) return resumen_;
  // El orden antes que la selección: recién abierta no hay foto que reordenar, así que el periodo
  // se selecciona una sola vez, ya en orden de factura.
  Paso(40, [&] { t_.SetIndex(kIndiceFacturas); });
  Paso(30, [&] { t_.SetFilter(SeleccionPeriodo(false)); });
  Paso(41, [&] { t_.MoveFirst(); });
  int32_t seleccionadas = 0;
  Paso(42, [&] { seleccionadas = static_cast<int32_t>(t_.RecordCount()); });
  resumen_.seleccionadas = seleccionadas;
  GaugeBas_Dibujar(-1);

  // 5. Recorrido.
  int32_t recorridas = 0;
  bool alFinal = true;
  while (!Fin(500)) {
    if (recorridas % 2 == 0) GaugeBas_Dibujar(recorridas, seleccionadas);
    ++recorridas;
    if (Admitida(TipoLinea())) {
      if (!anterior_ && ventana_.Regimen() == 2) Paso(570, [&] { ValidarTipoIGICLibro(t_, inc_); });
      bool sigue = true;
      Paso(580, [&] { sigue = TomarLinea(); });
      if (!sigue) {
        alFinal = false;
        break;
      }
    }
    if (!Paso(590, [&] { t_.MoveNext(); })) break;
  }
  // 6. La última factura.
  if (alFinal && !claveActual_.empty() && actual_) Paso(600, [&] { Guardar(); });
  if (!alFinal) Paso(610, [&] { ContarSinLeer(); });
  // 6b. El ID SII de cada factura, escrito con las fechas de grabación en una transacción antes de
  // cualquier aviso; y las facturas que se pasaron por alto porque las tiene otro libro.
  AsignarIds();
  EscribirIds();
  AvisarOtrosLibros();
  if (!alFinal) AvisarLimite();
  // 7. AIEM (sólo emitidas de IGIC desde octubre de 2025, en la lectura del ejercicio actual).
  if (!anterior_ && libro_ == "EMITIDAS" && p_.DesdeOctubre2025 && ventana_.Regimen() == 2) PaseAiem();
  // 8.
  t_.Close();
  GaugeBas_Dibujar(0);
  return resumen_;
}

}  // namespace

ResumenLectura LEERLIBROIVAIGIC(const std::string& libro, const std::string& letras, IncidenciasLibro& incidencias,
                                const VentanaLectorLibro& ventana) {
  Lector lector(false, libro, letras, incidencias, ventana);
  return lector.Leer();
}

ResumenLectura LEERLIBROIVAIGICANT(const std::string& libro, const std::string& letras,
                                   IncidenciasLibro& incidencias, const VentanaLectorLibro& ventana) {
  Lector lector(true, libro, letras, incidencias, ventana);
  return lector.Leer();
}

void LeerLibroPeriodo(const std::string& libro, const std::string& letras, IncidenciasLibro& incidencias,
                      const VentanaLectorLibro& ventana, bool conAnterior) {
  Programa& p = ElPrograma();
  p.ColeccionLibroIVA.reset();
  if (conAnterior && !p.CarpetaDatosAnterior.empty()) {
    const auto desde = vb::TextoAFecha(ventana.PeriodoDesde());
    if (desde && desde->Anio() < static_cast<int>(vb::Val(p.EjercicioEmpresa)))
      LEERLIBROIVAIGICANT(libro, letras, incidencias, ventana);
  }
  LEERLIBROIVAIGIC(libro, letras, incidencias, ventana);
}
