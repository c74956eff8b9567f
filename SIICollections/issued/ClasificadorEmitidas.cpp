// Clasificador de emitidas: el marco (preparación, recorrido de facturas y de líneas, cierre) y
// los pasos por línea en el orden fijo de las reglas; las reglas con tabla propia viven en sus
// ficheros (tipo de factura, claves de régimen, tipo de desglose, desglose, contraparte…).
#include "issued/ClasificadorEmitidas.h"

#include <array>

#include "common/BusquedaFacturas.h"
#include "common/ColeccionesRegistros.h"
#include "common/Configuracion.h"
#include "common/ConversionesTexto.h"
#include "common/FacturasFuera.h"
#include "common/MedidorProgreso.h"
#include "common/PaisesUE.h"
#include "common/Programa.h"
#include "common/TiposImpuesto.h"
#include "hostutilities/HostUtilities.h"
#include "issued/ClavesRegimen.h"
#include "issued/ComprobacionesCampos.h"
#include "issued/ContraparteEmitida.h"
#include "issued/DesgloseEmitidas.h"
#include "issued/InformeIncidenciasEmitidas.h"
#include "issued/ListasClaves.h"
#include "issued/RegistroIvaInmueble.h"
#include "issued/TipoDesglose.h"
#include "issued/TipoFactura.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

using emitidas::Anotar;
using emitidas::EnClaves;
using emitidas::kListaAvisos;
using emitidas::kListaErrores;
using emitidas::kListaGraves;
using emitidas::SubirNivel;

namespace {

const std::string kListaRectificativas = "D|DA|DB|DI|DE|DR|D1|D2|D3|D4|D5|JR|K|KS|S1|S2|S3|S4|S5";

// Tipo de rectificación por la clave que decide ("" deja el que hubiera).
std::string TipoRectificacion(const std::string& clave) {
  if (EnClaves(clave, {"D", "DA", "DB", "DE", "DI", "DR", "D1", "D2", "D3", "D4", "D5", "JR", "K"})) return "I";
  if (EnClaves(clave, {"S1", "S2", "S3", "S4", "S5", "KS"})) return "S";
  return {};
}

// Comprobaciones de la clave de operación (L29): texto y lista de cada clave.
struct AvisoClave {
  emitidas::ListaClaves claves;
  int lista;
  const char* antes;    // "… LA CLAVE " + clave + después
  const char* despues;
};
const AvisoClave kAvisosClave[] = {
    {{"EI"}, kListaErrores, "ERROR: LA CLAVE ",
     " ES SÓLO PARA EXPORTACIÓN ENTREGA DE BIENES A EXTRANJEROS, PARA MEJOR DESGLOSE DEBE USAR UNA DE LAS CLAVES: OA, "
     "OB CON SUS EXENCIONES Y NO SUJECION ASIGNADO EN CLAVE OPERACION 2"},
    {{"ED", "EJ", "EM", "ER", "F", "ND", "V"}, kListaAvisos, "AVISO: LA CLAVE ",
     " ES EXCLUSIVA DE RECIBIDAS, LA FACTURA SE PRESENTARÁ COMO NORMAL F1."},
    {{"G"}, kListaAvisos, "AVISO: LA CLAVE ",
     " NO ESTÁ CONTEMPLADA POR VELMORIX SII, LA FACTURA SE PRESENTARÁ COMO NORMAL F1"},
    {{"RD"}, kListaAvisos, "AVISO: LA CLAVE ",
     " ES EXCLUSIVA DE RECIBIDAS, PARA UNA EXPORTACIÓN DEBE USAR UNA DE LAS CLAVES: OA, OB. LA FACTURA SE PRESENTARÁ "
     "COMO NORMAL F1"},
};

// Impuesto especial (IIEE) por la primera letra de la clave de operación.
struct ClaveEspecial {
  char letra;
  const char* clave;
};
constexpr std::array<ClaveEspecial, 3> kClavesEspeciales = {{{'T', "01"}, {'C', "02"}, {'R', "03"}}};

// Ajustes que la clasificación lee una vez por importación.
struct Ajustes {
  std::string acuerdoFacturacion;  // número de registro del acuerdo de facturación
  bool fechaOperacion = false;     // "Presentapormes" = 1
  long limite = 0;
};

class Clasificador {
public:
  explicit Clasificador(ListasIncidencias& listas) : listas_(listas), p_(ElPrograma()) {}
  void Ejecutar();

private:
  // Clasifica una factura; devuelve el registro o nullptr si no entra (filtro de cuenta, "NI").
  std::shared_ptr<COLEMITIDAS> Factura(COLIVAIGIC& factura);
  // Pasos L1 a L29 de una línea; false si la línea lleva "NI" y el recorrido acaba.
  bool Linea(COLIVAIGIC& factura, DETIVAIGIC& linea);
  void Rectificacion(const COLIVAIGIC& factura, DETIVAIGIC& linea);
  void Cierre();

  bool ReglasIGIC() const { return p_.DesdeOctubre2025 && p_.RegimenSeleccionado == 2; }
  // Claves de operación y clase del tipo de la línea, limpias; false si el código no está en la
  // tabla de tipos (entonces se anota la incidencia y las claves quedan vacías).
  bool ClavesDeTipo(const DETIVAIGIC& linea, std::string& clave, std::string& clase) const;
  void Incidencia(int lista, const std::string& texto, bool enRegistro = true) {
    Anotar(listas_, lista, enRegistro ? r_.get() : nullptr, d_.prefijo, texto + vb::vbCrLf);
  }
  void PonerNivel(int32_t n) { r_->COLEM00ESTADOFACTURA = n; }
  // Paso de una comprobación de campos: nivel y texto que devuelve la comprobación.
  void ResultadoComprobacion(bool mal) {
    if (!mal) return;
    PonerNivel(d_.nivel);
    Incidencia(d_.nivel - 1, d_.incidencia);
  }

  ListasIncidencias& listas_;
  Programa& p_;
  Ajustes ajustes_;
  DatosFactura d_;
  std::shared_ptr<COLEMITIDAS> r_;
  std::shared_ptr<DETEMITIDAS> det_;
};

bool Clasificador::ClavesDeTipo(const DETIVAIGIC& linea, std::string& clave, std::string& clase) const {
  const long indice = IndiceTipoImpuesto(linea.IVATIPOIVAIGIC);
  if (indice < p_.TablaMarcasTipo.LBound() || indice > p_.TablaMarcasTipo.UBound()) {
    clave.clear();
    clase.clear();
    return false;
  }
  auto limpiar = [](const std::string& t) { return vb::Trim(vb::UCase(vb::Replace(t, std::string(1, '\0'), ""))); };
  clave = limpiar(p_.TablaMarcasTipo(indice));
  clase = limpiar(p_.TablaClasesTipo(indice));
  return true;
}

void Clasificador::Ejecutar() {
  // Preparación (los ajustes que miran las reglas de cada línea se leen aquí una vez).
  const AjusteRevisarEspecialesFijo revisarEspeciales;
  const CacheContrapartes clientes;
  ajustes_.acuerdoFacturacion = LeerConfiguracion("NumRegistroAutorizacionFacturacion", p_.NifEmpresa, "", "SII");
  ajustes_.fechaOperacion = TextoANumero(std::string_view(LeerConfiguracion("Presentapormes", p_.NifEmpresa, "", "SII"))) == 1;
  InicializarPaisesUE();
  ajustes_.limite = vb::Variant(TextoANumero(std::string_view(p_.MaximoEmitidas))).ComoLargo();
  const long total = p_.ColeccionLibroIVA ? p_.ColeccionLibroIVA->Count() : 0;
  GaugeBas_Dibujar(-1, total);
  p_.FicheroLibroIVA2.Close();
  p_.FicheroLibroIVA2.Open(p_.CarpetaDatos + "iva01" + p_.NumeroEmpresa + ".vxd");

  int32_t contador = 0;
  if (p_.ColeccionLibroIVA) {
    for (vb::Variant& elemento : *p_.ColeccionLibroIVA) {
      if (contador % 2 == 0 && total > 0) GaugeBas_Dibujar(contador, total);
      ++contador;
      if ((p_.ColeccionEmitidas && p_.ColeccionEmitidas->Count() >= ajustes_.limite) ||
          (!p_.ColeccionEmitidas && ajustes_.limite <= 0)) {
        // El tope no corta en silencio: las facturas leídas que quedan sin procesar se avisan.
        Anotar(listas_, kListaAvisos, nullptr, "\t\t\t\t\t",
               sinpresentar::TextoLimiteAlcanzado(ajustes_.limite, total - contador + 1) + vb::vbCrLf);
        break;
      }
      COLIVAIGIC& factura = FacturaLibro(elemento);
      try {
        if (auto registro = Factura(factura)) COLEMADDEMITIDA(registro, registro->COLEM04NUMSERIEFACTURAEMISOR);
      } catch (const std::exception& e) {
        // Un fallo en una factura no deja a medias la importación: la factura queda con una
        // incidencia grave (nunca se envía) y se sigue con la siguiente.
        const vb::VbError* ve = dynamic_cast<const vb::VbError*>(&e);
        const std::string causa = ve ? std::to_string(ve->Numero()) + " " + ve->Descripcion() : std::string(e.what());
        const std::string texto = "ERROR GRAVE: NO SE HA PODIDO CLASIFICAR LA FACTURA (" + causa +
                                  "), NO SE PUEDE PROCESAR PARA EL SII.";
        if (d_.prefijo.empty())
          d_.prefijo = vb::vbTab + factura.IMPUESTONOMBRE + vb::vbTab + vb::FechaATexto(factura.IMPUESTOFECHAFACTURA) +
                       vb::vbTab + vb::vbTab + vb::vbTab;
        if (r_) {
          PonerNivel(kNivelErrorGrave);
          Incidencia(kListaGraves, texto);
          if (r_->COLEM04NUMSERIEFACTURAEMISOR.empty()) r_->COLEM04NUMSERIEFACTURAEMISOR = factura.IMPUESTONUMSERIEFACTURAEMISOR;
          auto& emitidas = colecciones::Creada(p_.ColeccionEmitidas);
          if (!emitidas.Contiene(r_->COLEM04NUMSERIEFACTURAEMISOR)) COLEMADDEMITIDA(r_, r_->COLEM04NUMSERIEFACTURAEMISOR);
        } else {
          Incidencia(kListaGraves, texto, false);
        }
      }
    }
  }

  p_.FicheroLibroIVA2.Close();
  InformeIncidenciasEmitidas(listas_);
  GaugeBas_Dibujar(0);
}

std::shared_ptr<COLEMITIDAS> Clasificador::Factura(COLIVAIGIC& factura) {
  r_.reset();
  det_.reset();
  LimpiarDatosFactura(d_);
  if (factura.NumeroLineas() == 0) return nullptr;
  DETIVAIGIC& primera = static_cast<DETIVAIGIC&>(*factura.IMPUESTODETALLES->Item(1).ComoObjeto());

  // 4. Filtro de cuentas de contado con la clave de la primera línea.
  {
    std::string clave, clase;
    ClavesDeTipo(primera, clave, clase);
    if (EnClaves(clave, {"I", "IA", "IB", "IE", "II", "P"})) {
      std::string& lista = p_.CuentasContadoClientes;
      if (vb::Right(vb::Trim(lista), 1) != ",") lista = vb::Trim(lista) + ",";
      const std::vector<std::string> piezas = vb::Split(lista, ",");
      bool admitida = false;
      for (size_t i = 0; i + 1 < piezas.size() && !admitida; ++i) {
        const std::string prefijo = vb::Trim(piezas[i]);
        admitida = prefijo == vb::Left(primera.IVACLIENTEPROVEEDOR, vb::Len(prefijo));
      }
      if (!admitida) return nullptr;
    }
  }

  // 5. Identificación de la factura.
  LimpiarDatosFactura(d_);
  r_ = std::make_shared<COLEMITIDAS>();
  if (!factura.IMPUESTOFECHAFACTURA.EsCero()) {
    r_->COLEM01PERIODOLIQUIDACIONEJERCICIO = std::to_string(factura.IMPUESTOFECHAFACTURA.Anio());
    r_->COLEM02PERIODOLIQUIDACIONPERIODO = vb::FormatoNumero(factura.IMPUESTOFECHAFACTURA.Mes(), "00");
  }
  r_->COLEM49IDSII = factura.IDSII;
  r_->COLEM03IDFACTURAIDEMISORFACTURANIF = p_.NifEmpresa;
  r_->COLEM04NUMSERIEFACTURAEMISOR = factura.IMPUESTONUMSERIEFACTURAEMISOR;
  r_->COLEM05NUMSERIEFACTURAEMISORRESUMENFIN = factura.IMPUESTONUMSERIEFACTURAEMISORRESUMENFIN;
  r_->COLEM06FECHAEXPEDICIONFACTURAEMISOR =
      factura.IMPUESTOFECHAFACTURA.EsCero() ? std::string() : vb::FechaATexto(factura.IMPUESTOFECHAFACTURA);
  det_ = std::make_shared<DETEMITIDAS>();

  // 6. Un asiento con coma en cualquier línea.
  factura.ParaCadaLinea([&](DETIVAIGIC& l) {
    if (l.IVAASIENTODOCCONTABLE.find(',') != std::string::npos) PonerNivel(kNivelAsientoConComa);
  });

  // 7. Líneas en el orden del libro, hasta una con clave "NI".
  for (vb::Variant& v : *factura.IMPUESTODETALLES)
    if (!Linea(factura, static_cast<DETIVAIGIC&>(*v.ComoObjeto()))) break;

  // 8. Descripción por omisión.
  if (r_->COLEM23FACTURAEXPEDIDADESCRIPCIONOPERACION.empty() && d_.claveOperacion != "NI") {
    r_->COLEM23FACTURAEXPEDIDADESCRIPCIONOPERACION = "VENTAS FACTURA " + factura.IMPUESTONUMSERIEFACTURAEMISOR;
    Incidencia(kListaAvisos,
               "AVISO: LA DESCRIPCIÓN SII QUE ES OBLIGATORIA ESTÁ VACIA. AL GENERAR EL FICHERO, LA DESCRIPCIÓN SERÁ: "
               "'VENTAS FACTURA' + EL Nº FACTURA");
    SubirNivel(*r_, kNivelAviso);
  }
  // 9. Una factura con "NI" no entra.
  if (d_.claveOperacion == "NI") return nullptr;
  Cierre();
  return r_;
}

bool Clasificador::Linea(COLIVAIGIC& factura, DETIVAIGIC& linea) {
  COLEMITIDAS& r = *r_;
  DETEMITIDAS& det = *det_;
  std::string& k = d_.claveOperacion;
  std::string& k2 = d_.segundaClave;

  // L1. Columnas de informe de la línea.
  d_.prefijo = linea.IVACLIENTEPROVEEDOR + vb::vbTab + factura.IMPUESTONOMBRE + vb::vbTab +
               (factura.IMPUESTOFECHAFACTURA.EsCero() ? std::string() : vb::FechaATexto(factura.IMPUESTOFECHAFACTURA)) +
               vb::vbTab + linea.IVANUMERODEORDEN + vb::vbTab + linea.IVAASIENTODOCCONTABLE + vb::vbTab;
  // L2.
  if (vb::Len(r.COLEM04NUMSERIEFACTURAEMISOR) > 60) {
    PonerNivel(kNivelErrorGrave);
    Incidencia(kListaGraves,
               "ERROR GRAVE: EL NUMERO DE SERIE MÁS NÚMERO DE FACTURA TIENE MÁS DE 60 CARACTERES MIENTRAS QUE HACIENDA "
               "SÓLO PERMITE 60, ESTO PUEDE CAUSAR ERRORES DE PRESENTACIÓN, GRABADO Y CONCILIACIÓN");
  }
  // L3, L4.
  ResultadoComprobacion(
      ValidarNumeroFactura(r.COLEM04NUMSERIEFACTURAEMISOR, r.COLEM05NUMSERIEFACTURAEMISORRESUMENFIN, d_.nivel, d_.incidencia));
  ResultadoComprobacion(ValidarFechaEmision(r.COLEM06FECHAEXPEDICIONFACTURAEMISOR, d_.nivel, d_.incidencia));

  // Claves del tipo de la línea (L9; la marca de contado de L5 ya mira la clave de operación).
  std::string claveTipo, claseTipo;
  const bool tipoEnTabla = ClavesDeTipo(linea, claveTipo, claseTipo);

  // L5. Marca de cliente de contado.
  const std::string cuenta = vb::Trim(linea.IVACLIENTEPROVEEDOR);
  d_.clienteContado = (!p_.ListaCuentasContado.empty() && vb::InStr(p_.ListaCuentasContado, cuenta) > 0) ||
                      claveTipo == "J" || claveTipo == "A";

  // L6. Contraparte y aviso del tipo de identificación asignado.
  std::string tipoAsignado = d_.tipoId;
  AsignarContraparteEmitida(r, factura, linea, d_.nombre, d_.pais, d_.tipoId, d_.marcaCliente, listas_, d_.prefijo,
                            d_.incidencia, d_.nivel, d_.tipoIdAsignado);
  tipoAsignado = d_.tipoId;
  if (d_.tipoIdAsignado) {
    SubirNivel(r, kNivelAviso);
    const std::string tipo =
        vb::Trim(tipoAsignado).empty() ? r.COLEM44FACTURAEXPEDIDACONTRAPARTEIDOTROIDTYPE : tipoAsignado;
    Incidencia(kListaErrores, "AVISO: EL TIPO DE ID DEL CLIENTE NO ESTÁ EN SUS DATOS, SE LE HA ASIGNADO " + tipo +
                                  " Y EL CLIENTE SE RESPONSABILIZA DE PRESENTARLO ASI ANTE HACIENDA");
  }
  // L7.
  ResultadoComprobacion(ValidarNombreCliente(r.COLEM40FACTURAEXPEDIDACONTRAPARTENOMBRERAZON, d_.nivel, d_.incidencia));
  // L8. Un código fuera de la tabla de tipos tampoco es un tipo válido.
  if (linea.IVATIPOIVAIGIC == "00" || linea.IVATIPOIVAIGIC.empty() || !tipoEnTabla) {
    PonerNivel(kNivelErrorGrave);
    Incidencia(kListaGraves, "ERROR GRAVE: LA FACTURA NO TIENE UN TIPO DE IVA/IGIC VÁLIDO ASIGNADO, NO SE PUEDE "
                             "PROCESAR PARA EL SII.");
  }
  // L9.
  k = claveTipo;
  k2 = claseTipo;
  // L10. Línea negativa sin clave con referencia de rectificación.
  if (linea.IVABASE < 0 && k.empty() && k2.empty() && !vb::Trim(linea.IVAFACTURARECTDUA).empty()) {
    k = "D";
    SubirNivel(r, kNivelError);
    Incidencia(kListaErrores, d_.clienteContado
                                  ? "ERROR: FACTURA SIMPLIFICADA CON IMPORTE EN NEGATIVO SIN ASIGNAR CLAVE O LIBRO DE "
                                    "RECTIFICATIVAS. SE PRESENTARÁ COMO R5."
                                  : "ERROR: FACTURA CON IMPORTE EN NEGATIVO SIN ASIGNAR CLAVE O LIBRO DE "
                                    "RECTIFICATIVAS. SE PRESENTARÁ COMO R4.");
  }
  // L11.
  if (k == "ND") k.clear();
  if (k2 == "ND") k2.clear();
  AsignarDatosRegistroIVA(factura, linea, d_.clienteContado, k, k2);
  // L12.
  if (k == "NI") return false;
  // L13. País de una operación intracomunitaria.
  if (vb::InStr(p_.ClasesTipoEspeciales, "|" + k + "|") > 0) {
    if (d_.pais.empty()) d_.pais = "ES";
    const std::string pais = vb::UCase(vb::Trim(d_.pais));
    bool comunitario = false;
    for (long i = 0; i <= 30 && !comunitario; ++i) comunitario = vb::UCase(vb::Trim(p_.PaisesUE(i))) == pais;
    if (!comunitario)
      Incidencia(kListaErrores, "ERROR: FACTURA INTRACOMUNITARIA CON UN PAIS QUE NO ES DE LA COMUNIDAD EUROPEA.", false);
  }
  // L14. Tipo de factura de la línea y de la factura.
  {
    const std::string tipoLinea = TipoFacturaPorClaveOperacion(k, k2, d_.clienteContado);
    std::string& actual = r.COLEM07FACTURAEXPEDIDATIPOFACTURA;
    if (actual.empty() || actual == tipoLinea || actual == "F1" || tipoLinea == "F1") {
      actual = tipoLinea;
    } else {
      emitidas::SubirAErrorSalvoGrave(r);
      Incidencia(kListaErrores, "ERROR: LA FACTURA TIENE MULTIPLES LINEAS DE IMPUESTO CON TIPOS DE FACTURA DIFERENTE: " +
                                    actual + " Y " + tipoLinea + ".");
    }
    if (tipoLinea == "F4" && factura.IMPUESTONUMSERIEFACTURAEMISORRESUMENFIN.empty()) {
      PonerNivel(kNivelErrorGrave);
      Incidencia(kListaErrores,
                 "ERROR GRAVE: LA FACTURA RESUMEN DE FACTURAS NO TIENE ASIGNADA LAS FACTURAS DEL RESUMEN");
    }
  }
  // L15, L16.
  Rectificacion(factura, linea);
  if (r.COLEM07FACTURAEXPEDIDATIPOFACTURA == "F3")
    r.COLEM09FACTURAEXPEDIDAFATURASAGRUPADASIDFACTURAAGRUPDANUMSERIEFACTURAEMISOR = linea.IVAFACTURARECTDUA;
  // L17. Fecha de operación.
  r.COLEM16FACTURAEXPEDIDAFECHAOPERACION = ajustes_.fechaOperacion ? r.COLEM06FECHAEXPEDICIONFACTURAEMISOR : "";
  // L18. Claves de régimen.
  d_.lineaClave1.clear();
  std::string retencion = vb::NumeroATexto(linea.IVARETENCION);
  AsignarClavesRegimenEmitida(linea.IVASRTC, k, k2, d_.lineaClave1, d_.lineaClave2, d_.lineaClave3, retencion);
  if (ReglasIGIC() && d_.lineaClave2 == "17" && p_.EsComercianteMinorista && linea.IVACUOTAIVAIGIC != 0)
    d_.lineaClave2.clear();
  ComprobarConflictoRegimenes(r, listas_, d_.clave1, d_.clave2, d_.clave3, d_.lineaClave1, d_.lineaClave2,
                              d_.lineaClave3, d_.prefijo, d_.incidencia);
  const bool clave06 = vb::Val(r.COLEM17FACTURAEXPEDIDACLAVEREGIMENESPECIALOTRANSCENDENCIA) == 6;
  if (ReglasIGIC() && clave06 && vb::InStr("F2|F3|F4|R5", r.COLEM07FACTURAEXPEDIDATIPOFACTURA) > 0)
    Incidencia(kListaGraves,
               "ERROR: Si ClaveRegimenEspecialOTranscedencia= 06 el campo TipoFactura debe ser distinto de 'F2', "
               "F3','F4' o 'R5'.",
               false);
  // L19. Acuerdo de facturación, totales y base a coste.
  if (!ajustes_.acuerdoFacturacion.empty())
    r.COLEM20FACTURAEXPEDIDANUMREGISTROACUERDOFACTURACION = ajustes_.acuerdoFacturacion;
  d_.total += linea.IVATOTAL + linea.IGICAIEM;
  d_.baseTotal += linea.IVABASE;
  if (ReglasIGIC() && clave06) r.COLEM22FACTURAEXPEDIDABASEIMPONIBLEACOSTE = d_.baseTotal;
  // L20. Descripción, referencia externa y factura simplificada del art. 7.2.
  if (!vb::Trim(linea.IVADESCDOCUMENTO).empty()) r.COLEM23FACTURAEXPEDIDADESCRIPCIONOPERACION = linea.IVADESCDOCUMENTO;
  r.COLEM24FACTURAEXPEDIDAREFEXTERNA = linea.IVAASIENTODOCCONTABLE;
  if (ReglasIGIC())
    r.COLEM25FACTURAEXPEDIDAFACTURASIMPLIFICADAARTICULOS7273 =
        k == "JA" && vb::InStr("F3|F1|R1|R2|R3|R4", r.COLEM07FACTURAEXPEDIDATIPOFACTURA) > 0 ? "S" : "N";
  // L21. Arrendamiento.
  if (k == "R") {
    if (p_.EsEmpresaIVA && d_.clave1 == "11") linea.IVAFACTURARECTDUA.clear();
    AsignarDatosInmueble(r, det, linea, k, k2, d_.prefijo, listas_, d_.incidencia, d_.clave1);
  }
  // L22. Datos del art. 25 (IGIC con clave 19).
  if (!p_.EsEmpresaIVA && (d_.clave1 == "19" || d_.clave2 == "19" || d_.clave3 == "19")) {
    auto a = AnadirNuevo<DETDATOSART25>(*r.COLEM32FACTURAEXPEDIDADATOSARTICULO25);
    a->DETALLEARTICULO2501PAGOANTICIPADOART25 = linea.IVAPAGOANTICIPADOART25;
    a->DETALLEARTICULO2502TIPOBIENART25 = linea.IVATIPOBIENART25;
    a->DETALLEARTICULO2503IDDOCUMENTORART25TIPODOCUMART25 = linea.IVATIPODOCART25;
    a->DETALLEARTICULO2504IDDOCUMENTORART25NUMEROPROTOCOLO = linea.IVANUMPROTOCOLO;
    a->DETALLEARTICULO2505IDDOCUMENTORART25APELLIDOSNOMBRENOTARIO = linea.IVAAPENOMNOTARIO;
  }
  // L23. Transmisiones de inmuebles y facturas emitidas por terceros.
  if (k == "TI") {
    if (p_.EsEmpresaIVA)
      r.COLEM33FACTURAEXPEDIDAIMPORTETRANSMISIONINMUEBLESSUJETOAIVA = linea.IVACARGAIMPOSITIVA;
    else
      r.COLEM34FACTURAEXPEDIDAIMPORTETRANSMISIONINMUEBLESSUJETOAIGIC = linea.IVACARGAIMPOSITIVA;
  }
  if (k == "OT" || k == "T" || k2 == "OT") r.COLEM35FACTURAEXPEDIDAEMITIDAPORTERCEROSODESTINATARIO = "S";
  // L24. Factura sin destinatario identificado (art. 61 d).
  if (d_.clienteContado) {
    if (!ReglasIGIC() || vb::InStr("F2|F4|R5", r.COLEM07FACTURAEXPEDIDATIPOFACTURA) > 0)
      r.COLEM39FACTURAEXPEDIDAFACTURASINIDENTIFDESTINATARIOARTICULO61D = "S";
    else
      Incidencia(kListaGraves,
                 vb::UCase("ERROR: Cliente de contado con tipo de factura incompatible. Para asignar 'Facturas sin "
                           "destinatario identificado segun articulo 61D' debe tener tipos de factura 'F2', 'F4' o 'R5'"),
                 false);
    d_.incidencia.clear();
  }
  // L25. Tipo de desglose y sus ajustes.
  AsignarTipoDesglose(det, k, k2);
  if (p_.RegimenSeleccionado == 2) {
    if (k == "JS") k = "J";
    if (p_.EsComercianteMinorista && (k == "OT" || k == "A") && linea.IVACUOTAIVAIGIC == 0) det.DETEM01FACTURATIPODESGLOSE = 1;
  }
  if (!r.COLEM43FACTURAEXPEDIDACONTRAPARTEIDOTROCODIGOPAIS.empty() && det.DETEM01FACTURATIPODESGLOSE == 2 &&
      r.COLEM43FACTURAEXPEDIDACONTRAPARTEIDOTROCODIGOPAIS != "ES")
    det.DETEM01FACTURATIPODESGLOSE = 6;
  // L26. Desglose de impuestos.
  AsignarDesgloseEmitida(r, det, linea, det.DETEM01FACTURATIPODESGLOSE, k, k2, d_.prefijo, listas_, d_.incidencia,
                         d_.cuotaDeducible, d_.baseExenta);
  // L27. AIEM e impuestos especiales (IGIC).
  if (ReglasIGIC()) {
    det.DETEM17DESGLOSETIPOOPERACIONSUJETAAIEMCUOTAAIEM = linea.IGICAIEM;
    if (EnClaves(k, {"TE", "TN", "CE", "CN", "RE", "RN"})) {
      const bool suspensivo = vb::Trim(k2) == "RS";
      for (const ClaveEspecial& c : kClavesEspeciales)
        if (k[0] == c.letra) det.DETEM18DESGLOSETIPOOPERACION_IIEECAC_CLAVEDELIMPUESTOESPECIAL = c.clave;
      const bool exenta = k[1] == 'E';
      det.DETEM18DESGLOSETIPOOPERACION_IIEECAC_EXENTA = exenta ? "S" : "N";
      det.DETEM18DESGLOSETIPOOPERACION_IIEECAC_REGIMENSUSPENSIVO = suspensivo ? "S" : "N";
      det.DETEM18DESGLOSETIPOOPERACION_IIEECAC_CUOTAREPERCUTIDAIIEECAC = exenta || suspensivo ? 0 : linea.IVAIIEECAC;
    }
  }
  // L28. Varias claves de régimen (IGIC): con una de 02, 17, 18 o 19 sólo cabe la operación
  // sujeta y exenta (desgloses 1, 5 y 9).
  if (ReglasIGIC() && !r.COLEM17FACTURAEXPEDIDACLAVEREGIMENESPECIALOTRANSCENDENCIA.empty() &&
      !r.COLEM18FACTURAEXPEDIDACLAVEREGIMENESPECIALOTRANSCENDENCIAADICIONAL1.empty()) {
    bool claveEspecial = false;
    for (const std::string* c : {&d_.clave1, &d_.clave2, &d_.clave3})
      claveEspecial = claveEspecial || EnClaves(*c, {"02", "17", "18", "19"});
    const int32_t tipo = det.DETEM01FACTURATIPODESGLOSE;
    if (claveEspecial && tipo != 1 && tipo != 5 && tipo != 9)
      Incidencia(kListaGraves,
                 vb::UCase("ERROR: Si se marca mas de una ClaveRegimenEspecialOTranscedencia y es 02, 17, 18 o 19 solo "
                           "se podrá indicar la operación Sujeta/exenta"),
                 false);
  }
  // L29. Comprobaciones de la clave de operación.
  for (const AvisoClave& a : kAvisosClave) {
    if (!EnClaves(k, a.claves)) continue;
    SubirNivel(r, kNivelAviso);
    Incidencia(a.lista, std::string(a.antes) + k + a.despues);
  }
  if (k == "L" || k == "LP") {
    SubirNivel(r, kNivelAviso);
    Incidencia(kListaAvisos, p_.EsEmpresaIVA
                                 ? "AVISO: LA CLAVE " + k +
                                       " ES EXCLUSIVA DE RECIBIDAS Y DEL RÉGIMEN DEL IGIC, LA FACTURA SE PRESENTARÁ COMO NORMAL F1."
                                 : "AVISO: LA CLAVE " + k + " ES EXCLUSIVA DE RECIBIDAS, LA FACTURA SE PRESENTARÁ COMO NORMAL F1.");
  }
  return true;
}

void Clasificador::Rectificacion(const COLIVAIGIC& factura, DETIVAIGIC& linea) {
  COLEMITIDAS& r = *r_;
  const std::string& k = d_.claveOperacion;
  const std::string& k2 = d_.segundaClave;
  // La clave que decide: la segunda si está en la lista (búsqueda de texto); si no, la de
  // operación seguida de "|".
  std::string decide;
  if (!k2.empty() && vb::InStr(kListaRectificativas, k2) > 0)
    decide = k2;
  else if (vb::InStr(kListaRectificativas, k + "|") > 0)
    decide = k;
  else
    return;
  const std::string tipo = TipoRectificacion(decide);
  if (!tipo.empty()) r.COLEM08FACTURAEXPEDIDATIPORECTIVICATIVA = tipo;
  r.COLEM11FACTURAEXPEDIDAFACTURASRECTIFICADASIDFACTURARECTIFICADANUMSERIEFACTURAEMISOR = "0";
  r.COLEM12FACTURAEXPEDIDAFACTURASRECTIFICADASIDFACTURARECTIFICADAFECHAEXPEDICIONFACTURAEMISOR = "0";
  r.COLEM13FACTURAEXPEDIDAIMPORTERECTIFICACIONBASERECTIFICADA = 0;
  r.COLEM14FACTURAEXPEDIDAIMPORTERECTIFICACIONCUOTARECTIFICADA = 0;
  if (p_.EsEmpresaIVA) r.COLEM15FACTURAEXPEDIDAIMPORTERECTIFICACIONCUOTARECARGORECTIFICADA = 0;

  const std::string& tipoR = r.COLEM08FACTURAEXPEDIDATIPORECTIVICATIVA;
  if (tipoR != "S" && tipoR != "I") return;
  const std::string referencia = linea.IVAFACTURARECTDUA;
  if (tipoR == "S" && referencia.empty()) {
    PonerNivel(kNivelErrorGrave);
    Incidencia(kListaGraves, "ERROR: NO SE HA ENCONTRADO LA FACTURA SUSTITUIDA " + referencia +
                                 " POR LO QUE NO SE PUEDE ASIGNAR LA INFORMACIÓN OBLIGATORIA DE LA BASE Y CUOTA A RECTIFICAR");
    return;
  }

  // Número de la factura rectificada: la tercera pieza de una referencia con "|", y de una lista
  // separada por el carácter 11 sólo el primero (que pasa a la línea en memoria).
  const std::string separador = vb::Chr(11);
  std::string numero = referencia;
  bool piezasSuficientes = true;
  if (referencia.find('|') != std::string::npos) {
    const std::vector<std::string> piezas = vb::Split(referencia, "|");
    piezasSuficientes = piezas.size() >= 3;
    numero = piezasSuficientes ? piezas[2] : std::string();
  }
  if (piezasSuficientes && numero.find(separador) != std::string::npos) {
    numero = vb::Trim(vb::Split(numero, separador)[0]);
    linea.IVAFACTURARECTDUA = numero;
  }

  const std::string sustituidaNoEncontrada = "ERROR: NO SE HA ENCONTRADO LA FACTURA SUSTITUIDA ";
  const std::string finNoEncontrada = " POR LO QUE NO SE PUEDE ASIGNAR LA INFORMACIÓN OBLIGATORIA DE LA BASE Y CUOTA A RECTIFICAR";
  if (!piezasSuficientes) {
    // Una referencia con "|" y menos de tres piezas no tiene número: incidencia, no un fallo.
    if (tipoR == "S") {
      PonerNivel(kNivelErrorGrave);
      Incidencia(kListaGraves, sustituidaNoEncontrada + referencia + finNoEncontrada);
    } else {
      SubirNivel(r, kNivelAviso);
      Incidencia(kListaAvisos, "AVISO: NO SE HA ASIGNADO LA FACTURA RECTIFICATIFICATIVA A " + r.COLEM04NUMSERIEFACTURAEMISOR);
      r.COLEM50INCIDENCIASFRA += d_.prefijo + "SE HA BUSCADO EN LA EMPRESA:" + p_.RutaEmpresaAnterior + vb::vbCrLf;
    }
    return;
  }

  const std::string respuesta =
      SaberFechaFactura(linea.IVACLIENTEPROVEEDOR, factura.IMPUESTONIF, numero, true, linea.IVAPORCIVAIGIC);
  auto fechaRectificada = [](const std::string& texto) {
    const auto f = vb::TextoAFecha(texto);
    return f ? vb::FormatoFecha(*f, "dd-mm-yyyy") : texto;
  };
  auto rellenar = [&] {
    const std::vector<std::string> piezas = vb::Split(respuesta, "|");
    auto pieza = [&](size_t i) { return i < piezas.size() ? piezas[i] : std::string(); };
    r.COLEM11FACTURAEXPEDIDAFACTURASRECTIFICADASIDFACTURARECTIFICADANUMSERIEFACTURAEMISOR = numero;
    r.COLEM12FACTURAEXPEDIDAFACTURASRECTIFICADASIDFACTURARECTIFICADAFECHAEXPEDICIONFACTURAEMISOR = fechaRectificada(pieza(0));
    r.COLEM13FACTURAEXPEDIDAIMPORTERECTIFICACIONBASERECTIFICADA = TextoANumero(std::string_view(pieza(1)));
    r.COLEM14FACTURAEXPEDIDAIMPORTERECTIFICACIONCUOTARECTIFICADA = TextoANumero(std::string_view(pieza(2)));
    r.COLEM15FACTURAEXPEDIDAIMPORTERECTIFICACIONCUOTARECARGORECTIFICADA = TextoANumero(std::string_view(pieza(3)));
  };
  const bool conDetalle = respuesta.find('|') != std::string::npos;
  if (tipoR == "S") {
    if (respuesta.empty()) {
      PonerNivel(kNivelErrorGrave);
      Incidencia(kListaGraves, sustituidaNoEncontrada + numero + finNoEncontrada);
    } else if (!conDetalle) {
      PonerNivel(kNivelErrorGrave);
      Incidencia(kListaGraves, "ERROR: NO SE HA ENCONTRADO LA FACTURA RECTIFICATIFICADA " + numero + finNoEncontrada);
    } else {
      rellenar();
    }
  } else if (conDetalle) {
    rellenar();
  } else if (!respuesta.empty()) {
    r.COLEM11FACTURAEXPEDIDAFACTURASRECTIFICADASIDFACTURARECTIFICADANUMSERIEFACTURAEMISOR = numero;
    r.COLEM12FACTURAEXPEDIDAFACTURASRECTIFICADASIDFACTURARECTIFICADAFECHAEXPEDICIONFACTURAEMISOR = fechaRectificada(respuesta);
  } else {
    SubirNivel(r, kNivelAviso);
    Incidencia(kListaAvisos, "AVISO: NO SE HA ENCONTRADO LA FACTURA RECTIFICATIFICADA " + numero);
    r.COLEM50INCIDENCIASFRA += d_.prefijo + "SE HA BUSCADO EN LA EMPRESA:" + p_.RutaEmpresaAnterior + vb::vbCrLf;
  }
}

void Clasificador::Cierre() {
  COLEMITIDAS& r = *r_;
  DETEMITIDAS& det = *det_;
  // C1. Desglose de factura mezclado con desglose por tipo de operación.
  const bool desgloseFactura = det.DETEM02DESGLOSEFACTURASUJETAEXENTA->Count() > 0 ||
                               det.DETEM03DESGLOSEFACTURASUJETANOEXENTA->Count() > 0 ||
                               det.DETEM04DESGLOSEFACTURANOSUJETAIMPORTEPORARTICULOS714OTROSTiene == 1 ||
                               det.DETEM05DESGLOSEFACTURANOSUJETAIMPORTEPORARTICULOS9OTROSTiene == 1 ||
                               det.DETEM06DESGLOSEFACTURANOSUJETAIMPORTETAIREGLASLOCALIZACIONTiene == 1;
  if (desgloseFactura) {
    // Cada mezcla que no cabe pone la factura en 3 con su texto (una factura con sólo desglose
    // de factura no tiene nada que anotar).
    auto incompatible = [&](int lista, const std::string& texto) {
      PonerNivel(kNivelErrorGrave);
      Incidencia(lista, texto);
    };
    const std::string inicio = "ERROR GRAVE: LA FACTURA TIENE UNA PARTE COMO FACTURA NORMAL Y OTRA CON DESGLOSE DE ";
    if (det.DETEM07DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSSUJETAEXENTA->Count() > 0)
      incompatible(kListaAvisos, inicio + "PRESTACIÓN DE SERVICIOS SUJETA EXENTA, NO ES COMPATIBLE");
    if (det.DETEM08DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSSUJETANOEXENTA->Count() > 0)
      incompatible(kListaAvisos, inicio + "PRESTACIÓN DE SERVICIOS SUJETA NO EXENTA, NO ES COMPATIBLE");
    if (det.DETEM09DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSNOSUJETAIMPORTEPORARTICULOS714OTROSTiene == 1 ||
        det.DETEM10DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSNOSUJETAIMPORTEPORARTICULOS9OTROSTiene == 1 ||
        det.DETEM11DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSNOSUJETAIMPORTETAIREGLASLOCALIZACIONTiene == 1)
      incompatible(kListaAvisos, inicio + "PRESTACIÓN DE SERVICIOS NO SUJETA, NO ES COMPATIBLE");
    if (det.DETEM14DESGLOSETIPOOPERACIONENTREGANOSUJETAIMPORTEPORARTICULOS714OTROSTiene == 1 ||
        det.DETEM15DESGLOSETIPOOPERACIONENTREGANOSUJETAIMPORTEPORARTICULOS9OTROSTiene == 1 ||
        det.DETEM16DESGLOSETIPOOPERACIONENTREGANOSUJETAIMPORTETAIREGLASLOCALIZACIONTiene == 1)
      incompatible(kListaAvisos, inicio + "ENTREGA NO SUJETA, NO ES COMPATIBLE");
    // Las entregas exentas (exportaciones) caben en el bloque de exentas del desglose de factura;
    // una entrega sujeta no exenta no cabe en el mensaje y se perdería: es incompatible.
    if (det.DETEM13DESGLOSETIPOOPERACIONENTREGASUJETANOEXENTA->Count() > 0)
      incompatible(kListaGraves, inicio + "ENTREGA SUJETA NO EXENTA, NO ES COMPATIBLE");
  }
  // C2, C3.
  r.COLEM21FACTURAEXPEDIDAIMPORTETOTAL = d_.total;
  r.COLEM47BASETOTAL = d_.baseTotal;
  if (d_.total > 100000000) r.COLEM29FACTURAEXPEDIDAMACRODATO = "S";
  // C4.
  if (r.COLEM08FACTURAEXPEDIDATIPORECTIVICATIVA.empty() && d_.total < 0) {
    SubirNivel(r, kNivelError);
    Incidencia(kListaErrores, "ERROR: FACTURA CON IMPORTE EN NEGATIVO SIN ASIGNAR CLAVE O LIBRO DE RECTIFICATIVAS. SE "
                              "PRESENTARÁ COMO NORMAL.");
  }
  // C5, C6.
  r.COLEM46CUOTADEDUCIBLE = UtilidadesHost().Round(d_.cuotaDeducible, 2);
  r.COLEMITIDASDETALLES->Add(vb::Variant(det_));
}

}  // namespace

void LimpiarDatosFactura(DatosFactura& datos) { datos = DatosFactura{}; }

void COLEMADDEMITIDA(const std::shared_ptr<COLEMITIDAS>& registro, const std::string& clave) {
  colecciones::Añadir(ElPrograma().ColeccionEmitidas, vb::Variant(registro), clave);
}

void CrearColeccionEmitidas(ListasIncidencias& listas) { Clasificador(listas).Ejecutar(); }
