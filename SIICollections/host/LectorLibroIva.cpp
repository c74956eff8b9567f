// Lectura de un periodo del libro de IVA/IGIC: selección, admisión de líneas, agrupación en
// facturas con sus escrituras en el libro (ID SII y fecha de grabación) y pase del AIEM. El
// lector del ejercicio anterior es el mismo recorrido con sus diferencias (Anterior()).
#include "host/LectorLibroIva.h"

#include <array>
#include <exception>
#include <optional>
#include <tuple>
#include <unordered_map>

#include "shared/LogControl.h"
#include "common/ColeccionesRegistros.h"
#include "common/ConfiguracionTipos.h"
#include "common/Configuracion.h"
#include "common/ConversionesTexto.h"
#include "common/IdUnico.h"
#include "common/MedidorProgreso.h"
#include "common/Programa.h"
#include "common/TiposImpuesto.h"
#include "host/AperturaEmpresa.h"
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
  enum class Admision { Admitida, Rechazada, TipoNegativo };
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
  // Escrituras del ID SII y de la fecha agrupadas en transacciones de kEscriturasPorLote (cada
  // Update no confirma por separado); se confirman antes de cada aviso y al cerrar, para no
  // tener el libro bloqueado mientras una caja espera. El lote cubre un mes entero de un libro
  // grande: en orden de factura las líneas saltan por todas las páginas del mes, y con lotes
  // pequeños cada confirmación volvía a escribir casi las mismas páginas en el diario. Un
  // periodo más largo confirma cuando el lote deja de caber en la caché (el diario no crece más).
  static constexpr int kEscriturasPorLote = 100000;
  std::optional<HostTable::Lote> lote_;
  int pendientes_ = 0;
  void Escrito() {
    if (++pendientes_ >= kEscriturasPorLote || (lote_ && lote_->Desbordado())) Confirmar();
  }
  void Confirmar() {
    if (lote_) {
      lote_->Confirmar();
      lote_.reset();
    }
    pendientes_ = 0;
  }
  void Agrupar() {
    if (!lote_) lote_.emplace(t_);
  }

  // Estado del ensamblado (una lectura).
  std::shared_ptr<COLIVAIGIC> actual_;
  std::string claveActual_, nifActual_, idActual_, asientoAnterior_;
  long guardadas_ = 0;
  long limite_ = 0;
};

void Lector::Informar(int linea) {
  try {
    Confirmar();
  } catch (const vb::VbError&) {
    lote_.reset();  // se deshace: el fallo que se avisa ya dice que el libro no responde
  }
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
  if (!presentacion.empty() && presentacion != "00") return Admision::Rechazada;
  return Admision::Admitida;
}

// Con el aviso del tipo negativo.
bool Lector::Admitida(const std::string& tipo) {
  const Admision a = Examinar(tipo, 550);
  if (a == Admision::TipoNegativo) {
    const std::string asiento = vb::Trim(T(kAsiento));
    Paso(540, [&] { Confirmar(); });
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
  l->IVAIDSII = idActual_;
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
  // Escrituras en el libro, con la fila ya leída: el ID SII de la factura en cada línea que
  // tenga otro, y la fecha de grabación de la línea de apertura.
  Paso(628, [&] {
    if (vb::Trim(F(kIdSii)) != idActual_) {
      Agrupar();
      t_.Edit();
      t_.SetField(kIdSii, 0, idActual_);
      t_.Update();
      Escrito();
    }
  });
  if (fechaHoy) {
    Paso(632, [&] {
      Agrupar();
      t_.Edit();
      t_.SetField(kGrupo, kFechaGrabacion, grabacion);
      t_.Update();
      Escrito();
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
  // Una recibida conserva el ID SII que ya tenga su primera línea: es el que la une a su registro
  // de estado (una rechazada por la agencia no se vuelve a leer como nueva en cada carga).
  const std::string idLibro = vb::Trim(F(kIdSii));
  idActual_ = libro_ == "RECIBIDAS" && !idLibro.empty() ? idLibro : GenerarIdUnico();
  actual_->IDSII = idActual_;
  AnadirLinea(ConstruirLinea(apertura));
}

void Lector::Guardar() {
  // Las recibidas se guardan por proveedor y número: dos proveedores pueden dar el mismo número y
  // ninguna de las dos facturas se pierde (las emitidas son todas de la empresa).
  actual_->IMPUESTOADDFACTURA(actual_, libro_ == "RECIBIDAS" ? nifActual_ + "|" + claveActual_ : claveActual_, inc_);
  ++resumen_.facturasGuardadas;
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
  if (claveActual_.empty()) actual_.reset();  // sin clave no queda factura abierta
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
  if (!alFinal) {
    Paso(609, [&] { Confirmar(); });
    Paso(610, [&] { ContarSinLeer(); });
    AvisarLimite();
  }
  // 7. AIEM (sólo emitidas de IGIC desde octubre de 2025, en la lectura del ejercicio actual).
  if (!anterior_ && libro_ == "EMITIDAS" && p_.DesdeOctubre2025 && ventana_.Regimen() == 2) PaseAiem();
  // 8.
  Paso(800, [&] { Confirmar(); });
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
