// Lector de recibidas por colecciones (ver LectorRecibidasColecciones.h). Cada línea de una
// factura de ColeccionLibroIVA se lee con los pasos del lector por rejilla sobre su registro del
// libro (el lector del libro dejó en todas las líneas de la factura su ID SII); lo propio de este
// lector es el recorrido por facturas, el tope de registros y el registro COLRECIBIDAS.
#include "receivedcollections/LectorRecibidasColecciones.h"

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "common/Configuracion.h"
#include "common/ConversionesTexto.h"
#include "common/MedidorProgreso.h"
#include "common/PaisesUE.h"
#include "common/Programa.h"
#include "common/TiposFactura.h"
#include "host/LibroIva.h"
#include "host/RegistrosLibroIva.h"
#include "hosttable/HostTable.h"
#include "mainwindow/Rejilla.h"
#include "received/RectificadaRecibidas.h"
#include "receivedcollections/RegistrosRecibidas.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "vb/Variant.h"

namespace recibidascol {

using hosttable::Filtro;
using recibidas::LecturaRecibidas;

namespace {

// Una lectura del lector por rejilla sobre las tablas de una empresa (la abierta o la del
// ejercicio anterior), abierta al primer uso.
struct LecturaEmpresa {
  LecturaEmpresa(VentanaRecibidasCol& v, ConfiguracionTipos& tipos, bool anterior)
      : l(v, tipos, v.PeriodoDesde(), v.PeriodoHasta(), anterior) {
    l.variante = LecturaRecibidas::Variante::Colecciones;
    recibidas::EmpezarLectura(l);
  }
  LecturaRecibidas l;
};

// Sitúa el recorrido del libro en el registro de la línea: entre los de la factura (su ID SII),
// el primero aún no usado con su número de orden y su tipo; si ninguno casa, el que va en su
// lugar. false si la factura no está en este libro.
bool Situar(hosttable::HostTable& libro, const DETIVAIGIC& linea, size_t posicion, std::vector<bool>& usados) {
  using namespace libroiva;
  const long n = libro.RecordCount();
  if (n <= 0) return false;
  if (usados.size() != static_cast<size_t>(n)) usados.assign(static_cast<size_t>(n), false);
  long elegido = -1;
  libro.MoveFirst();
  for (long i = 0; i < n && !libro.Eof(); ++i, libro.MoveNext()) {
    if (usados[static_cast<size_t>(i)]) continue;
    if (vb::Trim(libro.Field(kOrden).ComoTexto()) == vb::Trim(linea.IVANUMERODEORDEN) &&
        vb::Trim(libro.Field(kTipoImpuesto).ComoTexto()) == vb::Trim(linea.IVATIPOIVAIGIC)) {
      elegido = i;
      break;
    }
  }
  if (elegido < 0) elegido = std::min<long>(static_cast<long>(posicion), n - 1);
  usados[static_cast<size_t>(elegido)] = true;
  libro.MoveFirst();
  for (long i = 0; i < elegido; ++i) libro.MoveNext();
  return true;
}

// Identificación del emisor (campos 3 a 6) por el tipo de identificación, la clave y el país de
// la fila.
void IdentificacionEmisor(COLRECIBIDAS& r, ventana::Rejilla& g, int fila, const COLIVAIGIC& f, const DETIVAIGIC& d) {
  const std::string t15 = vb::Trim(g.TextMatrix(fila, 15)), k = vb::Trim(g.TextMatrix(fila, 14));
  const std::string c = g.TextMatrix(fila, 23), n = vb::Trim(f.IMPUESTONIF), pais = vb::Trim(d.IVAPAIS);
  const auto otro = [&] {
    r.COLREC04zOPT_IDFactura_IdEmisor_Otro_CodigoPais = vb::Trim(c);
    r.COLREC05IDFactura_IdEmisor_Otro_IDType = std::to_string(static_cast<long>(vb::Val(g.TextMatrix(fila, 15))));
    // El identificador extranjero es el del proveedor en los dos casos.
    r.COLREC06IDFactura_IdEmisor_Otro_ID = n;
    r.COLREC03IDFactura_IdEmisorNIF.clear();
  };
  const bool otroId = t15 == "03" || (t15 == "04" && k != "09") || t15 == "06";
  const bool intracomunitario = (k == "09" && vb::Len(n) >= 9 && vb::UCase(c) != "ES") ||
                                (t15 == "02" && vb::UCase(vb::Left(n, 2)) != "ES" && vb::UCase(pais) != "ES" && !pais.empty());
  if (otroId || intracomunitario) return otro();
  r.COLREC03IDFactura_IdEmisorNIF = ElPrograma().NifEmpresa;
  r.COLREC05IDFactura_IdEmisor_Otro_IDType = "2";
  r.COLREC06IDFactura_IdEmisor_Otro_ID.clear();
  r.COLREC04zOPT_IDFactura_IdEmisor_Otro_CodigoPais.clear();
}

// Fecha de un texto; la que no lo es deja la fecha cero.
vb::Fecha FechaDe(const std::string& texto) { return vb::TextoAFecha(vb::Trim(texto)).value_or(vb::Fecha()); }

// Datos de la rectificada en el registro: tipo de rectificación, número, fecha y, si sustituye,
// sus importes.
void DatosRectificada(COLRECIBIDAS& r, ventana::Rejilla& g, int fila, const COLIVAIGIC& f, const DETIVAIGIC& d,
                      int numeroTipo) {
  const std::string letra = d.IVASRTC;
  const bool conTipo = letra == "R" || letra == "S" || letra == "T" || letra == "C";
  const bool siempre = letra == "F" || letra == "G" || letra == "K" || letra == "L";
  if (!(siempre || (conTipo && numeroTipo >= 3 && numeroTipo <= 7))) return;
  std::string numero;
  if (vb::UCase(g.TextMatrix(fila, 13)) == "S") {
    r.COLREC11zOPT_TipoRectificativa = "2";
    const std::string datos =
        recibidas::FechaFacturaRectificadaRC(d.IVACLIENTEPROVEEDOR, f.IMPUESTONIF, d.IVAPORCIVAIGIC, d.IVAFACTURARECTDUA,
                                             numero, true);
    if (vb::Trim(datos).empty()) return;
    r.COLREC14zOPT_FACT_Rectificadas_NumSerie = numero;
    if (datos.find('|') == std::string::npos) {
      r.COLREC15zOPT_FACT_Rectificadas_FechaExpedicion_dd_mm_yyyy = FechaDe(datos);
      return;
    }
    std::vector<std::string> piezas = vb::Split(datos, "|");
    piezas.resize(std::max<size_t>(piezas.size(), 4));
    r.COLREC15zOPT_FACT_Rectificadas_FechaExpedicion_dd_mm_yyyy = FechaDe(piezas[0]);
    // Un importe que no es número cuenta como 0 (un campo en blanco del registro rectificado).
    r.COLREC16zOPT_Importe_Rectificadas_BASE = TextoANumero(std::string_view(piezas[1]));
    r.COLREC17zOPT_Importe_Rectificadas_CUOTA = TextoANumero(std::string_view(piezas[2]));
    r.COLREC18zOPT_Importe_Rectificadas_RECARGO = TextoANumero(std::string_view(piezas[3]));
    return;
  }
  const std::string datos = recibidas::FechaFacturaRectificadaRC(d.IVACLIENTEPROVEEDOR, f.IMPUESTONIF,
                                                                 d.IVAPORCIVAIGIC, d.IVAFACTURARECTDUA, numero, false);
  if (!vb::Trim(datos).empty()) {
    r.COLREC14zOPT_FACT_Rectificadas_NumSerie = numero;
    r.COLREC15zOPT_FACT_Rectificadas_FechaExpedicion_dd_mm_yyyy = FechaDe(datos);
  }
  r.COLREC11zOPT_TipoRectificativa = "1";
  r.COLREC16zOPT_Importe_Rectificadas_BASE = 0;
  r.COLREC17zOPT_Importe_Rectificadas_CUOTA = 0;
  r.COLREC18zOPT_Importe_Rectificadas_RECARGO = 0;
}

}  // namespace

int NumeroTipoFactura(const std::string& tipo) {
  // Los de IVA hasta F6: su número es su puesto en la lista.
  return NumeroTipoFacturaSii(tipo, false, kTiposFacturaSii.size() - 1);
}

void CrearColeccionRecibidas(VentanaRecibidasCol& ventana, ConfiguracionTipos& tipos, Acumuladores& acumuladores) {
  Programa& p = ElPrograma();
  ventana::Rejilla& g = ventana.Rejilla();

  // 1. Preparación: países, tope de registros (el de las emitidas, redondeado al par), número de
  // facturas, indicador, tablas y la primera fila.
  InicializarPaisesUE();
  const long tope = static_cast<long>(std::nearbyint(TextoANumero(std::string_view(p.MaximoEmitidas))));
  if (!p.ColeccionLibroIVA) p.ColeccionLibroIVA = vb::NuevaColeccion();
  const std::shared_ptr<vb::Collection> facturas = p.ColeccionLibroIVA;
  const long numeroFacturas = facturas->Count();
  GaugeBas_Dibujar(-1);
  LecturaEmpresa actual(ventana, tipos, false);
  std::optional<LecturaEmpresa> anterior;
  p.LecturaColeccionRecibidas = 1;
  const bool marcaPrevio = vb::Trim(LeerConfiguracion("RegPrevioGGEEoREDEME", p.NifEmpresa, "0", "SII")) == "1";
  int numeroTipo = 0;  // el de la última línea completa; lo lee la rectificada

  // 2. Facturas, en el orden de la colección.
  long contador = 0;
  for (const vb::Variant& elemento : *facturas) {
    if (contador % 2 == 0) GaugeBas_Dibujar(static_cast<int32_t>(contador), static_cast<double>(numeroFacturas));
    ++contador;
    if (PendientesRecibidas() >= tope) {
      // El tope no corta en silencio: las facturas leídas del libro que quedan sin procesar se
      // avisan (la barra sólo dice las pendientes).
      acumuladores[2].Append("\t\t\t\t\tAVISO: SE HA ALCANZADO EL LÍMITE DE " + std::to_string(tope) +
                             " FACTURAS DE UNA LECTURA: " + std::to_string(numeroFacturas - contador + 1) +
                             " FACTURAS LEÍDAS DEL LIBRO NO SE HAN PROCESADO. REDUZCA EL PERIODO O AUMENTE LA "
                             "CANTIDAD DE FACTURAS EN LA CONFIGURACIÓN\r\n");
      break;
    }
    const COLIVAIGIC& f = FacturaLibro(elemento);

    // 3. Cabecera del registro.
    auto r = std::make_shared<COLRECIBIDAS>();
    r->COLREC01PeriodoLiquidacion_Ejercicio = std::to_string(f.IMPUESTOFECHAFACTURA.Anio());
    r->COLREC02PeriodoLiquidacion_Periodo = vb::FormatoNumero(f.IMPUESTOFECHAFACTURA.Mes(), "00");
    r->COLREC51IDSii = f.IDSII;
    r->COLREC03IDFactura_IdEmisorNIF = p.NifEmpresa;
    r->COLREC07IDFactura_NumSerieFacturaEmisor = f.IMPUESTONUMSERIEFACTURAEMISOR;
    r->COLREC08zOP_IDFactura_NumSerieFacturaEmisorResumenFin = f.IMPUESTONUMSERIEFACTURAEMISORRESUMENFIN;
    r->COLREC09IDFactura_FechaExpedicion_dd_mm_yyyy = f.IMPUESTOFECHAFACTURA;

    // Las líneas de la factura en el libro de su empresa: la abierta o, si no está en él, la
    // del ejercicio anterior (el lector del libro lee las dos en la misma colección).
    LecturaEmpresa* empresa = &actual;
    actual.l.FicheroLibroIVA.SetFilter(Filtro::Campo(libroiva::kIdSii).Igual(f.IDSII));
    if (actual.l.FicheroLibroIVA.RecordCount() == 0 && !p.CarpetaDatosAnterior.empty()) {
      if (!anterior) anterior.emplace(ventana, tipos, true);
      anterior->l.FicheroLibroIVA.SetFilter(Filtro::Campo(libroiva::kIdSii).Igual(f.IDSII));
      empresa = &*anterior;
    }
    LecturaRecibidas& l = empresa->l;
    std::vector<bool> usados;
    // Las líneas de la factura se reúnen por su identidad al leer su primera línea (también las
    // que no llevan el ID, como la del AIEM): sus importes y su ID salen de ahí.
    l.reunidas = libroiva::LineasPorFactura();

    // 4-17. Líneas.
    size_t posicion = 0;
    f.ParaCadaLinea([&](const DETIVAIGIC& d) {
      const bool situada = Situar(l.FicheroLibroIVA, d, posicion++, usados);
      if (situada && recibidas::LeerLineaRecibida(l)) {
        const int fila = p.LecturaColeccionRecibidas - 1;
        r->COLREC00ESTADOFACTURA = 0;
        if (const int n = NumeroTipoFactura(g.TextMatrix(fila, 12))) numeroTipo = n;
        IdentificacionEmisor(*r, g, fila, f, d);
        r->COLREC09IDFactura_FechaExpedicion_dd_mm_yyyy = FechaDe(vb::FormatoFecha(f.IMPUESTOFECHAFACTURA, "dd/mm/yyyy"));
        r->COLREC20zOPT_FechaOperacion_dd_mm_yyyy = vb::FormatoFecha(r->COLREC09IDFactura_FechaExpedicion_dd_mm_yyyy, "dd/mm/yyyy");
        if (marcaPrevio) r->COLREC34zOPT_RegPrevioGGEEoREDEMEoCompetencia = "1";
        DatosRectificada(*r, g, fila, f, d, numeroTipo);
      }
      vb::DoEvents();
      ventana.PanelEstado(std::to_string(p.LecturaColeccionRecibidas) + " Documentos Pendientes de Enviar");
    });

    // 18. El registro, también el de una factura sin ninguna fila. La clave lleva el proveedor:
    // dos proveedores pueden dar el mismo número y ninguno se pierde.
    r->COLRECADDRECIBIDA(r, vb::Trim(f.IMPUESTONIF) + "|" + r->COLREC07IDFactura_NumSerieFacturaEmisor);
  }

  // 19. Final: indicador, tablas y las incidencias de los pasos a los acumuladores de quien llama.
  GaugeBas_Dibujar(0);
  for (LecturaEmpresa* e : {&actual, anterior ? &*anterior : nullptr}) {
    if (!e) continue;
    recibidas::CerrarTablas(e->l);
    for (size_t i = 0; i < e->l.incidencias.size(); ++i) acumuladores[i].Append(e->l.incidencias[i].Text());
  }
}

}  // namespace recibidascol
