// Búsqueda de la ventana de consultas ("Buscar" de cada panel): comprueba los campos, llena un
// registro de filtros de la librería, escribe la consulta, la envía con el SiiUtil de todo el
// programa y deja que la librería muestre la respuesta como listado.
#include "common/AvisoErrorComun.h"
#include "common/CrearObjeto.h"
#include "common/Programa.h"
#include "reconciliation/ConsultasAgencia.h"
#include "submission/EstadoEnvio.h"
#include "ui/UiPort.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace conciliacion {

namespace {

constexpr const char* kTitulo = "Velmorix SII";
constexpr int32_t kRegIva = 1, kRegIgic = 2;
constexpr int32_t kNoModificada = 0, kModificada = 1, kNoConsultar = 3;

// Las propiedades del registro de filtros que lee cada panel, como las escribe la librería.
struct PropiedadesPanel {
  const char* nif;
  const char* nombre;
  const char* id;
  const char* tipoId;
  const char* pais;
  const char* serie;
  const char* fechas[kCajasFecha];
  const char* modificada;
  const char* cuadre;
  int32_t tipoConsulta;
  int16_t indiceEnvio;
  const char* faltaNombre;
};

const PropiedadesPanel kEmitidas = {
    "zOPT_Emitidas_Contraparte_NIF",
    "zOPT_Emitidas_Contraparte_NombreRazon",
    "zOPT_Emitidas_Contraparte_IdOtro_ID",
    "zOPT_Emitidas_Contraparte_IdOtro_IdType",
    "zOPT_Emitidas_Contraparte_IdOtro_CodigoPais",
    "zOPT_Emitidas_IDFactura_NumSerieFacturaEmisor",
    {"zOPT_Emitidas_IDFactura_FechaExpedicion_dd_mm_yyyy", "zOPT_Emitidas_FechaPesentacion_Desde_dd_mm_yyyy",
     "zOPT_Emitidas_FechaPesentacion_Hasta_dd_mm_yyyy", "zOPT_Emitidas_FechaCuadre_Desde_dd_mm_yyyy",
     "zOPT_Emitidas_FechaCuadre_Hasta_dd_mm_yyyy"},
    "zOPT_Emitidas_FacturaModificada",
    "zOPT_Emitidas_EstadoCuadre",
    0,
    0,
    "Falta rellenar el Nombre o Razón Social del destinatario, que es obligatorio cuando se marca la opción "
    "'NIF' en 'Tipo de identificación'"};

const PropiedadesPanel kRecibidas = {
    "zOPT_Recibidas_IDFactura_IDEmisorFactura_NIF",
    "zOPT_Recibidas_IDFactura_IDEmisorFactura_NombreRazon",
    "zOPT_Recibidas_IDFactura_IDEmisorFactura_IdOtro_ID",
    "zOPT_Recibidas_IDFactura_IDEmisorFactura_IdOtro_IdType",
    "zOPT_Recibidas_IDFactura_IDEmisorFactura_IdOtro_CodigoPais",
    "zOPT_Recibidas_IDFactura_NumSerieFacturaEmisor",
    {"zOPT_Recibidas_IDFactura_FechaExpedicion_dd_mm_yyyy", "zOPT_Recibidas_FechaPesentacion_Desde_dd_mm_yyyy",
     "zOPT_Recibidas_FechaPesentacion_Hasta_dd_mm_yyyy", "zOPT_Recibidas_FechaCuadre_Desde_dd_mm_yyyy",
     "zOPT_Recibidas_FechaCuadre_Hasta_dd_mm_yyyy"},
    "zOPT_Recibidas_FacturaModificada",
    "zOPT_Recibidas_EstadoCuadre",
    1,
    1,
    "Falta rellenar el Nombre o Razón Social del emisor, que es obligatorio cuando se marca la opción "
    "'NIF' en 'Tipo de identificación'"};

// Mensajes de un par de fechas desde-hasta: los dos, sólo "desde" o sólo "hasta" rellenos.
struct MensajesRango {
  const char* ambas;
  const char* soloDesde;
  const char* soloHasta;
};
const MensajesRango kPresentacion = {
    "Hay algo incorrecto en la fecha presentación desde o hasta, la consulta se hará por periodo ",
    "Hay algo incorrecto en la fecha presentación hasta, la consulta se hará por periodo ",
    "Hay algo incorrecto en la fecha presentación desde, la consulta se hará por periodo "};
const MensajesRango kCuadre = {"Hay algo incorrecto en la fecha cuadre desde o hasta, la consulta se hará por periodo ",
                               "Hay algo incorrecto en la fecha cuadre hasta, la consulta se hará por periodo ",
                               "Hay algo incorrecto en la fecha cuadre desde, la consulta se hará por periodo "};

// La fecha de una caja tal como la lee la conversión de fechas; la validez se mira sobre el texto
// sin recortar, el vacío sobre el recortado.
std::optional<vb::Fecha> FechaDeCaja(const CajaConMascara& c) { return vb::TextoAFecha(c.texto); }
bool Vacia(const CajaConMascara& c) { return vb::Trim(c.texto).empty(); }

}  // namespace

void Consultas::Buscar(PanelConsulta& panel) {
  const Programa& p = ElPrograma();
  const PropiedadesPanel& k = panel.emitidas ? kEmitidas : kRecibidas;
  // 1. El NIF del titular es obligatorio (antes de cambiar el puntero).
  if (vb::Trim(panel.nifTitular).empty()) {
    ui::MsgBox("Falta rellenar el campo oligatorio del NIF Titular", ui::vbCritical, kTitulo);
    foco = NombreControl(panel, CampoPanel::NifTitular);
    return;
  }
  // 2.
  Puntero(true);
  // Cualquier otro error se avisa (salvo en desatendido) y la búsqueda sigue con su paso siguiente.
  vb::PasoAPaso paso([](int) { AvisarErrorServicioComun(); });
  auto parar = [&](const std::string& mensaje, CampoPanel campo) {
    ui::MsgBox(mensaje, ui::vbCritical, kTitulo);
    foco = NombreControl(panel, campo);
    Puntero(false);
  };
  // 3. Sin el objeto de la consulta no hay nada que escribir: la búsqueda acaba tras la caja.
  std::shared_ptr<vb::Dispatch> consulta, detalle;
  if (!paso(3, [&] {
        consulta = crear("VxSIIGCol.SiiConsultas");
        detalle = crear("VxSIIGCol.DetalleConsultas");
      })) {
    Puntero(false);
    return;
  }
  paso(3, [&] {
    auto cabecera = consulta->Leer("Emisor").ComoObjeto();
    cabecera->Escribir("SiiNIF", vb::Variant(vb::Trim(panel.nifTitular)));
    cabecera->Escribir("SiiNombreRazon", vb::Variant(p.NombreFiscalEmpresa));
  });
  auto poner = [&](int linea, const char* propiedad, const vb::Variant& valor) {
    paso(linea, [&] { detalle->Escribir(propiedad, valor); });
  };
  // 4.
  poner(4, "Ejercicio", vb::Variant(panel.ejercicio.texto));
  poner(4, "Periodo", vb::Variant(panel.periodo.texto));
  // 5. La identificación de la opción elegida; bajo "NIF" sin NIF no va ninguna.
  const std::string nif = vb::Trim(panel.nif);
  const std::string nombre = vb::Trim(panel.nombre);
  if (panel.tipo == 0 && !nif.empty()) {
    poner(5, k.nif, vb::Variant(nif));
    if (nombre.empty()) return parar(k.faltaNombre, CampoPanel::Nombre);
    poner(5, k.nombre, vb::Variant(nombre));
  } else if (panel.tipo == 1) {
    if (!nombre.empty()) poner(5, k.nombre, vb::Variant(nombre));
    const std::string id = vb::Trim(panel.identificador);
    if (!id.empty()) poner(5, k.id, vb::Variant(id));
    if (panel.tiposIdentificacion.indice >= 0)
      poner(5, k.tipoId, vb::Variant(static_cast<int32_t>(2 + panel.tiposIdentificacion.indice)));
    if (panel.paises.indice < 0)
      return parar("Falta seleccionar el Pais, que es obligatorio cuando se marca la opción 'Otro' en 'Tipo de "
                   "identificación'",
                   CampoPanel::Paises);
    poner(5, k.pais, vb::Variant(vb::Left(panel.paises.texto, 2)));
  }
  // 6.
  const std::string serie = vb::Trim(panel.serieFactura);
  if (!serie.empty()) poner(6, k.serie, vb::Variant(serie));
  // 7. Una fecha de expedición que no lo es se deja fuera sin aviso.
  if (!Vacia(panel.fechas[kFechaExpedicion]))
    if (const auto f = FechaDeCaja(panel.fechas[kFechaExpedicion])) poner(7, k.fechas[kFechaExpedicion], vb::Variant(*f));
  // 8-9. Un rango que no está completo y bien se avisa y se deja fuera: la consulta va por periodo.
  auto rango = [&](int linea, int desde, int hasta, const MensajesRango& m) {
    const CajaConMascara& d = panel.fechas[static_cast<size_t>(desde)];
    const CajaConMascara& h = panel.fechas[static_cast<size_t>(hasta)];
    const char* aviso = nullptr;
    if (!Vacia(d) && !Vacia(h)) {
      const auto fd = FechaDeCaja(d), fh = FechaDeCaja(h);
      if (fd && fh) {
        poner(linea, k.fechas[desde], vb::Variant(*fd));
        poner(linea, k.fechas[hasta], vb::Variant(*fh));
      } else {
        aviso = m.ambas;
      }
    } else if (!Vacia(d)) {
      aviso = m.soloDesde;
    } else if (!Vacia(h)) {
      aviso = m.soloHasta;
    }
    if (aviso) ui::MsgBox(std::string(aviso) + panel.periodo.texto, ui::vbInformation, kTitulo);
  };
  rango(8, kPresentacionDesde, kPresentacionHasta, kPresentacion);
  rango(9, kCuadreDesde, kCuadreHasta, kCuadre);
  // 10.
  const int modificada = panel.facturaModificada.indice;
  poner(10, k.modificada, vb::Variant(modificada == 0 ? kModificada : modificada == 1 ? kNoModificada : kNoConsultar));
  if (panel.estadoCuadre.indice >= 0)
    poner(10, k.cuadre, vb::Variant(static_cast<int32_t>(1 + panel.estadoCuadre.indice)));
  // 11. La consulta escrita es el último mensaje generado. Si no se escribe no se envía nada: el
  // último mensaje generado puede ser aún el de un envío anterior de la ventana principal.
  std::string ruta;
  const bool escrita = paso(11, [&] {
    consulta->Invocar("AñadirDetalle", {vb::Variant(detalle)});
    ruta = consulta->Invocar("ToXML", {vb::Variant(std::string()), vb::Variant(k.tipoConsulta),
                                       vb::Variant(p.EsEmpresaIVA ? kRegIva : kRegIgic)})
               .ComoTexto();
  });
  if (!escrita || vb::Trim(ruta).empty()) {
    Puntero(false);
    return;
  }
  ElPrograma().RutaXmlGenerado = ruta;
  // 12.
  Enviar_Xml(k.indiceEnvio);
  // 13.
  Puntero(false);
  // 14. Tras un envío fallido no se lee nada: la ruta que queda es la de la búsqueda anterior.
  if (envioFallido_ || rutaRespuesta == "ERROR") return;
  paso(14, [&] {
    auto lectura = crear("VxSIIGCol.SiiConsultas");
    lectura->Invocar("Leer_xml_Respuesta", {vb::Variant(rutaRespuesta), vb::Variant(panel.periodo.texto),
                                            vb::Variant(panel.ejercicio.texto), vb::Variant(true)});
  });
}

void Consultas::Enviar_Xml(int16_t indiceEnvio) {
  envioFallido_ = false;
  try {
    std::shared_ptr<vb::Dispatch>& util = envio::ElEstadoEnvio().SiiUtilCompartido;
    if (!util) util = crear("VxSIIGCol.SiiUtil");
    rutaRespuesta = util->Invocar("Enviar_SII", {vb::Variant(ElPrograma().RutaXmlGenerado), vb::Variant(indiceEnvio)})
                        .ComoTexto();
  } catch (const vb::VbError& e) {
    envioFallido_ = true;
    vb::Err().Desde(e);
    const std::string dosSaltos = vb::vbCrLf + vb::vbCrLf;
    if (!ElPrograma().ModoAutomatico)
      ui::MsgBox(std::to_string(e.Numero()) + dosSaltos + e.Descripcion(), ui::vbOKOnly, "");
    vb::Err().Clear();
  }
}

}  // namespace conciliacion
