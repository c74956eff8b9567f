// Respuesta de la agencia a un envío del libro de emitidas (ver la cabecera).
#include "submission/RespuestaEmitidas.h"

#include <optional>

#include "com/Dispatch.h"
#include "common/ConversionesTexto.h"
#include "common/Documentos.h"
#include "common/LecturaVentana.h"
#include "common/MedidorProgreso.h"
#include "common/Programa.h"
#include "hosttable/HostTable.h"
#include "hostutilities/HostUtilities.h"
#include "shared/LogControl.h"
#include "submission/ErroresEnvio.h"
#include "submission/EstadoEnvio.h"
#include "submission/InformeDatosPresentados.h"
#include "submission/LecturaRespuesta.h"
#include "submission/PuntosCorte.h"
#include "submission/RespuestaEnMemoria.h"
#include "ui/UiPort.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace envio {

using hosttable::Filtro;
using hosttable::HostTable;

namespace {

const std::string kNoPresentado =
    "El fichero no se ha presentado en Hacienda, intente presentar de nuevo, si la incidencia persiste, contacte con "
    "soporte técnico";
const std::string kNoDisponibleManual =
    "El servidor de Hacienda devuelve el mensaje de que la conexión con ella no está disponible. Se debe intentar "
    "enviar de nuevo de forma manual.";

// Mensaje de un rechazo: caja en la interactiva, informe PDF en la desatendida.
void Avisar(const std::string& caja, int icono, const std::string& informe) {
  if (ElPrograma().ModoAutomatico) InformeDatosPresentadosEmitidas(informe);
  else ui::MsgBox(caja, ui::vbOKOnly + icono, kTitulo);
}

// Análisis de una respuesta sin CSV ni códigos de error: nada se guarda.
void AnalizarFalta(const RespuestaAgencia& r) {
  const bool automatico = ElPrograma().ModoAutomatico;
  if (!r.hayFalta) {
    // Página HTML, fichero vacío o ajeno: se enseña lo que trae (el fichero queda donde está).
    const std::string t = "No se consigue procesar el fichero, este contiene lo siguiente:\r\n\r\n" + r.texto;
    Avisar(t, ui::vbCritical, t);
    return;
  }
  const std::string falta = r.textoFalta;
  const std::string mayus = vb::UCase(falta);
  if (falta == kCorte) {
    Avisar("Error en el envio: El servidor de Hacienda ha cortado la comunicación con su PC. Inténtelo de nuevo mas "
           "tarde." + kPieAsistencia,
           ui::vbInformation,
           "Error en el envio: El servidor de Hacienda ha cortado la comunicación con su PC. Se debe intentar enviar de "
           "nuevo de forma manual.");
    return;
  }
  if (mayus.find("DB2 NO") != std::string::npos || mayus.find("NOT SEND") != std::string::npos) {
    Avisar("Error en el envio: El servidor de Hacienda devuelve el mensaje de que la conexión con ella no está "
           "disponible. Inténtelo de nuevo mas tarde." + kPieAsistencia,
           ui::vbInformation, kNoDisponibleManual);
    return;
  }
  if (vb::Trim(falta).empty()) {
    ui::MsgBox(kNoPresentado, ui::vbOKOnly + ui::vbCritical, kTitulo);  // también en la desatendida
    return;
  }
  // Un error del servidor se reconoce con cualquier prefijo del código ("soap:Server", "env:Server").
  if (EsFaltaDelServidor(r.codigoFalta)) {
    if (automatico) {
      InformeDatosPresentadosEmitidas(kNoDisponibleManual);
      return;
    }
    if (vb::UCase(vb::Trim(falta)) == "ERROR INTERNO (OBTIENE NIF)")
      ui::MsgBox("El servidor de Hacienda devuelve el mensaje de que la conexión con ella no está disponible. "
                 "Inténtelo de nuevo mas tarde.",
                 ui::vbOKOnly + ui::vbCritical, kTitulo);
    ui::MsgBox("El servidor de Hacienda devuelve el mensaje:\r\n" + falta +
                   "\r\n\r\nAl ser un error interno del servidor de hacienda, es probable que no se haya realizado la "
                   "presentación.\r\n\r\nInténtelo de nuevo mas tarde.",
               ui::vbOKOnly + ui::vbCritical, kTitulo);
    return;
  }
  if (automatico) {
    InformeDatosPresentadosEmitidas("Error en el envio: " + falta);
    return;
  }
  if (ui::MsgBox("Error en el envio: " + falta + "\r\n\r\n\r\n¿Desea consultar la ayuda de los errores que devuelve hacienda?",
                 ui::vbYesNo + ui::vbCritical, kTitulo) == ui::vbYes)
    AbrirDocumento(kPaginaAyudaErrores, "");
  ui::MsgBox(kNoPresentado, ui::vbOKOnly + ui::vbCritical, kTitulo);
}

std::string Texto(vb::Dispatch& o, const char* miembro) { return o.Leer(miembro).ComoTexto(); }

double Numero(const vb::Variant& v) { return v.EsNumero() ? v.ComoDoble() : TextoANumero(v.ComoTexto()); }

// Fecha "dd/mm/aa" si el texto es una fecha; si no, el texto tal cual.
std::string FechaCorta(const std::string& texto) {
  auto f = vb::TextoAFecha(vb::Trim(texto));
  return f ? vb::FormatoFecha(*f, "dd/mm/yy") : texto;
}

// Bases y marcas de los desgloses de una factura.
struct Desglose {
  double base = 0;
  std::string tipoNoExenta;
  std::string causaExencion;
};

struct ColeccionDesglose {
  const char* coleccion;
  const char* base;
  const char* marca;
  bool exenta;        // la marca es una causa de exención (si no, un tipo no exento)
  bool ambosEjercicios;
};
constexpr ColeccionDesglose kDesgloses[] = {
    {"DETEM02DESGLOSEFACTURASUJETAEXENTA", "DETEMSUJEX02DETALLEXENTABASEIMPONIBLE",
     "DETEMSUJEX01DETALLEXENTACAUSAEXENCION", true, true},
    {"DETEM03DESGLOSEFACTURASUJETANOEXENTA", "DETEMSUJNOEX03DESGLOSEIMPUESTOBASEIMPONIBLE",
     "DETEMSUJNOEX01TIPONOEXENTA", false, true},
    {"DETEM07DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSSUJETAEXENTA", "DETEMPSSUEX02DETALLEEXENTABASEIMPONIBLE",
     "DETEMPSSUEX01DETALLEEXENTACAUSAEXENCION", true, false},
    {"DETEM08DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSSUJETANOEXENTA", "DETEMPSSUJNOEX03DESGLOSEIMPUESTOBASEIMPONIBLE",
     "DETEMPSSUJNOEX01TIPONOEXENTA", false, false},
    {"DETEM12DESGLOSETIPOOPERACIONENTREGASUJETAEXENTA", "DETEMENSUEX02DETALLEEXENTABASEIMPONIBLE",
     "DETEMENSUEX01DETALLEEXENTACAUSAEXENCION", true, false},
    {"DETEM13DESGLOSETIPOOPERACIONENTREGASUJETANOEXENTA", "DETEMENSUNOEX03DESGLOSEIMPUESTOBASEIMPONIBLE",
     "DETEMENSUNOEX01TIPONOEXENTA", false, false},
};

Desglose LeerDesglose(vb::Dispatch& factura, bool actual) {
  Desglose d;
  auto detalles = factura.Leer("COLEMITIDASDETALLES");
  if (!detalles.EsObjeto()) return d;
  for (const auto& det : *detalles.ComoColeccion()) {
    auto registro = det.ComoObjeto();
    if (!registro) continue;
    for (const auto& c : kDesgloses) {
      if (!actual && !c.ambosEjercicios) continue;
      auto lineas = registro->Leer(c.coleccion);
      if (!lineas.EsObjeto() || lineas.ComoColeccion()->Count() == 0) continue;
      for (const auto& l : *lineas.ComoColeccion()) {
        auto linea = l.ComoObjeto();
        if (!linea) continue;
        d.base += Numero(linea->Leer(c.base));
        (c.exenta ? d.causaExencion : d.tipoNoExenta) = linea->Leer(c.marca).ComoTexto();
      }
    }
  }
  return d;
}

}  // namespace

std::string TextoEstadoEnvio(const std::string& texto) {
  std::string correcto, aceptado, incorrecto, parcial, otros;
  const auto filas = vb::Split(texto, "\r\n");
  for (size_t i = 0; i + 1 < filas.size(); ++i) {
    const auto celdas = vb::Split(filas[i], "\t");
    // Filas de cinco celdas (ejercicio anterior) llevan el estado en la cuarta; las de ocho, en la séptima.
    const size_t col = celdas.size() >= 8 ? 6 : 3;
    const std::string estado = celdas.size() > col ? vb::UCase(celdas[col]) : "";
    std::string& grupo = estado == "CORRECTO"               ? correcto
                         : estado == "ACEPTADO CON ERRORES" ? aceptado
                         : estado == "INCORRECTO"           ? incorrecto
                         : estado == "PARCIALMENTECORRECTO" ? parcial
                                                            : otros;
    grupo += filas[i] + "\r\n";
  }
  return incorrecto + aceptado + parcial + otros + correcto;
}

namespace {

// Las tablas de los dos ejercicios de un almacén de emitidas, con sus escrituras agrupadas.
struct TablasEmitidas {
  HostTable estado, libro, estadoAnt, libroAnt;
  std::optional<HostTable::Lote> lotes[4];
  bool anterior = false;

  void Abrir(bool agrupar) {
    anterior = HayEjercicioAnterior();
    if (anterior) {
      estadoAnt.Open(RutaTablaEstadoAnterior(), "");
      estadoAnt.MoveFirst();
      libroAnt.Open(RutaLibroAnterior(), "");
      libroAnt.MoveFirst();
    }
    estado.Open(RutaTablaEstado(), "");
    estado.MoveFirst();
    libro.Open(RutaLibro(), "");
    libro.MoveFirst();
    if (!agrupar) return;
    if (anterior) lotes[0].emplace(estadoAnt), lotes[2].emplace(libroAnt);
    lotes[1].emplace(estado);
    lotes[3].emplace(libro);
  }
  // Primero los veredictos, después las marcas del libro: el libro nunca va por delante de la tabla
  // de estado (lo que un corte deje a medias lo pone en orden ConciliarMarcasEmitidas).
  void Confirmar() {
    for (int i : {0, 1})
      if (lotes[i]) lotes[i]->Confirmar();
    PuntoCorte(kCorteEntreEstadoYLibro, kLibroEmitidas);
    for (int i : {2, 3})
      if (lotes[i]) lotes[i]->Confirmar();
  }
  void Cerrar() {
    for (auto& l : lotes) l.reset();
    estado.Close();
    libro.Close();
    estadoAnt.Close();
    libroAnt.Close();
  }
};

struct Veredicto {
  std::string estado, codigo, descripcion, csv;
  std::string csvDuplicada;  // el de la factura ya registrada, en la línea de una duplicada
};

struct OpcionesFactura {
  bool marcas = true;                 // campos 16 a 18 de un registro nuevo
  const std::string* periodoLibroActual = nullptr;  // periodo del libro del ejercicio actual (revisión)
  std::string tipoComunicacion;
  int ejercicio = 0;
};

// Las opciones que da la ventana: tipo de comunicación y ejercicio.
OpcionesFactura OpcionesDeLaVentana() {
  OpcionesFactura o;
  o.tipoComunicacion = vb::Left(ventana::VentanaAbierta().TextoComunicacion(), 2);
  o.ejercicio = AnoEjercicio();
  return o;
}

// Fila del listado de una factura guardada.
struct FilaFactura {
  bool guardada = false;
  bool delAnterior = false;
  std::string id, nombre;
  double base = 0, cuota = 0;
};

// Guarda el veredicto de una factura: periodo y tipo en sus líneas del libro, registro de estado
// nuevo o el primero con su id. Una factura sin id no se guarda.
FilaFactura GuardarFacturaEmitida(vb::Dispatch& f, const Veredicto& v, TablasEmitidas& t, const OpcionesFactura& o) {
  FilaFactura fila;
  const std::string id = Texto(f, "COLEM49IDSII");
  if (vb::Trim(id).empty()) return fila;
  fila.delAnterior =
      t.anterior && std::stoi("0" + vb::Trim(Texto(f, "COLEM01PERIODOLIQUIDACIONEJERCICIO"))) < o.ejercicio;
  HostTable& te = fila.delAnterior ? t.estadoAnt : t.estado;
  HostTable& tl = fila.delAnterior ? t.libroAnt : t.libro;
  te.SetFilter(Filtro::Campo("ID").Igual(id));
  tl.SetFilter(Filtro::Campo("ID SII").Igual(id));
  // Periodo y tipo de factura en las líneas del libro, sea cual sea el veredicto.
  const std::string periodo = Texto(f, "COLEM02PERIODOLIQUIDACIONPERIODO");
  const std::string periodoLibro = o.periodoLibroActual && !fila.delAnterior ? *o.periodoLibroActual : periodo;
  const std::string tipoFactura = Texto(f, "COLEM07FACTURAEXPEDIDATIPOFACTURA");
  for (tl.MoveFirst(); !tl.Eof(); tl.MoveNext()) {
    tl.Edit();
    tl.SetField(kLibroPresentacion, 0, vb::Variant(periodoLibro));
    tl.SetField(kLibroGrupo20, kLibroSubTipoFactura, vb::Variant(tipoFactura));
    tl.Update();
  }
  const std::string nif = Texto(f, "COLEM42FACTURAEXPEDIDACONTRAPARTENIF");
  const std::string otroId = Texto(f, "COLEM45FACTURAEXPEDIDACONTRAPARTEIDOTROID");
  fila.id = !vb::Trim(nif).empty() ? nif : otroId;
  fila.nombre = Texto(f, "COLEM40FACTURAEXPEDIDACONTRAPARTENOMBRERAZON");
  const bool duplicada = vb::UCase(vb::Trim(v.descripcion)) == "FACTURA DUPLICADA";
  const std::string guardado = duplicada ? "CORRECTO" : vb::UCase(v.estado);
  const std::string incidencias = vb::Trim(Texto(f, "COLEM50INCIDENCIASFRA"));
  const Desglose d = LeerDesglose(f, !fila.delAnterior);
  fila.base = d.base;
  fila.cuota = fila.delAnterior ? 0 : Numero(f.Leer("COLEM46CUOTADEDUCIBLE"));
  te.MoveFirst();
  // Un registro ya aceptado con su CSV conserva esa prueba aunque una respuesta posterior lo rechace.
  bool conPrueba = false, aceptadoAntes = false;
  if (te.RecordCount() > 0) {
    const std::string antes = vb::UCase(vb::Trim(te.Field(kEstado).ComoTexto()));
    conPrueba = (antes == "CORRECTO" || antes == "ACEPTADOCONERRORES" || antes == "ANULADO") &&
                !vb::Trim(te.Field(kCsv).ComoTexto()).empty();
    aceptadoAntes = conPrueba && antes != "ANULADO";
    te.Edit();
  } else {
    te.AddNew();
    te.SetField(kId, 0, vb::Variant(id));
    te.SetField(kNif, 0, vb::Variant(!nif.empty() ? nif : otroId));
    te.SetField(kFechaDocumento, 0, vb::Variant(FechaCorta(Texto(f, "COLEM06FECHAEXPEDICIONFACTURAEMISOR"))));
    te.SetField(kNombre, 0, vb::Variant(fila.nombre));
    te.SetField(kFechaOperacion, 0, vb::Variant(FechaCorta(Texto(f, "COLEM16FACTURAEXPEDIDAFECHAOPERACION"))));
    te.SetField(kBase, 0, vb::Variant(d.base));
    te.SetField(kCuota, 0, f.Leer("COLEM46CUOTADEDUCIBLE"));
    te.SetField(kTotal, 0, f.Leer("COLEM21FACTURAEXPEDIDAIMPORTETOTAL"));
    te.SetField(kNumeroFactura, 0, vb::Variant(Texto(f, "COLEM04NUMSERIEFACTURAEMISOR")));
    te.SetField(kTipoComunicacion, 0, vb::Variant(o.tipoComunicacion));
    te.SetField(kPeriodo, 0, vb::Variant(periodo));
    te.SetField(12, 0, vb::Variant(tipoFactura));
    te.SetField(13, 0, vb::Variant(Texto(f, "COLEM08FACTURAEXPEDIDATIPORECTIVICATIVA")));
    te.SetField(14, 0, vb::Variant(Texto(f, "COLEM17FACTURAEXPEDIDACLAVEREGIMENESPECIALOTRANSCENDENCIA")));
    te.SetField(15, 0, vb::Variant(Texto(f, "COLEM44FACTURAEXPEDIDACONTRAPARTEIDOTROIDTYPE")));
    if (o.marcas) {
      if (!fila.delAnterior && vb::Trim(d.tipoNoExenta).empty() && vb::Trim(d.causaExencion).empty())
        te.SetField(16, 0, vb::Variant("SI"));
      te.SetField(17, 0, vb::Variant(d.tipoNoExenta));
      te.SetField(18, 0, vb::Variant(d.causaExencion));
    }
    te.SetField(19, 0, vb::Variant(Texto(f, "COLEM35FACTURAEXPEDIDAEMITIDAPORTERCEROSODESTINATARIO")));
    te.SetField(22, 0, vb::Variant(Texto(f, "COLEM44FACTURAEXPEDIDACONTRAPARTEIDOTROIDTYPE")));
    te.SetField(23, 0, vb::Variant(Texto(f, "COLEM43FACTURAEXPEDIDACONTRAPARTEIDOTROCODIGOPAIS")));
    te.SetField(28, 0, vb::Variant(Texto(f, "COLEM23FACTURAEXPEDIDADESCRIPCIONOPERACION")));
  }
  te.SetField(kAnulada, 0, vb::Variant("0"));
  // El CSV de la respuesta no es el de una duplicada (es el del envío, si lo hay). La línea de una
  // duplicada trae el de la factura ya registrada: ésa es su prueba, también en lugar del CSV de una
  // baja anterior; sin él, la prueba de un registro que no estaba aceptado no es la de la factura:
  // queda en blanco y CompletarCsvDuplicadas lo pide. Un registro ya aceptado conserva la suya (la
  // misma). El CSV de un registro ya aceptado sólo lo cambia otra aceptación que traiga el suyo.
  const std::string csv = duplicada ? v.csvDuplicada : v.csv;
  const bool aceptacion = guardado == "CORRECTO" || guardado == "ACEPTADOCONERRORES";
  if (duplicada) {
    if (!aceptadoAntes) te.SetField(kCsv, 0, vb::Variant(csv));
  } else if (!conPrueba || (aceptacion && !vb::Trim(csv).empty())) {
    te.SetField(kCsv, 0, vb::Variant(csv));
  }
  te.SetField(kCausaEstado, 0, vb::Variant(vb::Trim(v.codigo + " " + v.descripcion)));
  te.SetField(kEstado, 0, vb::Variant(guardado));
  te.SetField(kHistorico, 0,
              vb::Variant(vb::FechaATexto(vb::Now()) + " Estado: " + guardado + ".  \r\n" + v.codigo + v.descripcion +
                          "\r\n\r\n" + incidencias));
  te.SetField(kLibroRegistro, 0, vb::Variant("EMITIDAS"));
  te.Update();
  fila.guardada = true;
  return fila;
}

// Tras el registro de un error de los almacenes de emitidas: caja "Velmorix SII " + paso, o la
// línea del registro de la ejecución desatendida.
void AvisarErrorEmitidas(int linea) {
  Programa& p = ElPrograma();
  if (!p.ModoAutomatico)
    ui::MsgBox(TextoCajaError(), ui::vbOKOnly + ui::vbCritical, kTitulo + " " + std::to_string(linea));
  else
    p.RegistroEjecucion.Append("Graba Resultados Emitidas\t" + std::to_string(vb::Err().Number) + ". " +
                               vb::Err().Description + "\r\n");
  vb::Err().Clear();
}

// La respuesta está en el disco pero sus veredictos no se han grabado: se dice, y la próxima carga
// del libro la graba (nunca se pide presentar otra vez).
void AvisarSinGrabar(const std::string& respuesta) {
  const std::string texto = EsRespuestaEnMemoria(respuesta)
                                ? TextoEnMemoriaSinGrabar()
                                : "La respuesta de la Agencia está guardada en " + respuesta +
                                      ", pero sus resultados no se han podido grabar en la tabla de estado o en el "
                                      "libro. Se grabarán al volver a cargar el libro: no presente de nuevo estas "
                                      "facturas.";
  Programa& p = ElPrograma();
  if (p.ModoAutomatico) p.RegistroErroresAutomatico.Append("Graba Resultados Emitidas\t" + texto + "\r\n");
  else ui::MsgBox(texto, ui::vbOKOnly + ui::vbCritical, kTitulo);
}

struct VarianteEmitidas {
  const char* evento;
  const char* operacion;
  bool importacion;  // fichero importado: sin marcas 16-18 y listado de cinco celdas
  // Respuesta guardada que se graba al cargar el libro tras un corte: la línea de una factura que la
  // importación no trae porque ya está grabada (su registro existe y su libro está marcado) no es un
  // error; se cuenta como grabada antes.
  bool recuperacion = false;
};
constexpr VarianteEmitidas kEnvio{"sii.response.emitidas.persist.failed", "GrabaRespuestaXML", false};
constexpr VarianteEmitidas kImportacion{"sii.response.emitidas_manual.persist.failed", "GrabaRespuestaXMLManual", true};
constexpr VarianteEmitidas kRecuperacion{"sii.response.emitidas.persist.failed", "GrabaRespuestaXML", false, true};

constexpr long kMaximoErroresRespuesta = 100;

// La línea final de los errores que no se registraron uno a uno.
void ResumirErrores(long errores, const VarianteEmitidas& variante) {
  if (errores <= kMaximoErroresRespuesta) return;
  const std::string resto = std::to_string(errores - kMaximoErroresRespuesta);
  const std::string texto = "… y " + resto + " errores más de la misma respuesta sin registrar uno a uno";
  vb::Err().Desde(vb::VbError(vb::errLlamadaNoValida, texto, "EmitidasCol"));
  LogControl_RegistrarError(variante.evento, "sii.response", "EmitidasCol", variante.operacion,
                            "parse-and-persist-response", 0, "errores_sin_registrar=" + resto);
  vb::Err().Clear();
  Programa& p = ElPrograma();
  if (p.ModoAutomatico) p.RegistroEjecucion.Append("Graba Resultados Emitidas\t" + texto + "\r\n");
  else ui::MsgBox(texto, ui::vbOKOnly + ui::vbCritical, kTitulo);
}

ResultadoRespuesta GrabarRespuestaEmitidas(const std::string& respuesta, const VarianteEmitidas& variante) {
  ResultadoRespuesta res;
  Programa& p = ElPrograma();
  EstadoEnvio& e = ElEstadoEnvio();
  // Una respuesta hostil o rota no inunda el registro de errores ni el de la ejecución: pasados
  // kMaximoErroresRespuesta errores, los demás sólo se cuentan y una línea final dice cuántos.
  long errores = 0;
  vb::PasoAPaso paso([&](int linea) {
    if (++errores > kMaximoErroresRespuesta) {
      vb::Err().Clear();
      return;
    }
    LogControl_RegistrarError(variante.evento, "sii.response", "EmitidasCol", variante.operacion,
                              "parse-and-persist-response", linea,
                              std::string("automatico=") + TextoBooleano(p.ModoAutomatico) +
                                  "; respuesta_disponible=" + TextoBooleano(!vb::Trim(respuesta).empty()));
    AvisarErrorEmitidas(linea);
  });

  // 1. Sin respuesta.
  if (vb::Trim(respuesta).empty() || respuesta == "ERROR") {
    const std::string& texto = e.envioSinSalir ? kDatosSinEnviar : kSinRespuestaAgencia;
    const std::string motivo = e.falloEnvio.empty() ? std::string() : "\r\n\r\n" + e.falloEnvio;
    Avisar(texto, ui::vbCritical, texto + motivo);
    return res;
  }
  // 2-6. Lectura; sin CSV ni códigos de error, el rechazo.
  RespuestaAgencia r;
  paso(3, [&] { r = LeerRespuestaAgencia(respuesta, EtiquetasEmitidas(p.EsEmpresaIVA), false); });
  if (!r.hayCsv && !r.hayCodigo) {
    paso(6, [&] { AnalizarFalta(r); });
    return res;
  }
  // El CSV es el de esta respuesta (vacío si no trae): nunca el de una respuesta anterior.
  paso(4, [&] {
    if (e.ConsultaRespuesta) e.ConsultaRespuesta->Escribir("CSV", vb::Variant(r.csv));
  });
  res.aceptada = true;
  res.lineas = static_cast<long>(r.lineas.size());
  const long n = res.lineas;

  // 8-9. Pantalla y tablas. Todo lo de una respuesta se confirma junto al final.
  ventana::VentanaAbierta().TextoEstado("Procesando respuesta de la agencia tributaria. Estado de envio: " + r.estadoEnvio);
  GaugeBas_Dibujar(-1);
  // Una respuesta se graba entera o nada: sin las cuatro tablas agrupadas (otro proceso las tiene,
  // disco lleno) no se toca ninguna, y la respuesta queda para la próxima carga del libro.
  TablasEmitidas t;
  if (!paso(9, [&] { t.Abrir(true); })) {
    t.Cerrar();
    AvisarSinGrabar(respuesta);
    res.pendiente = true;
    return res;
  }

  vb::StringBuilder listado;
  OpcionesFactura o = OpcionesDeLaVentana();
  o.marcas = !variante.importacion;
  const Veredicto base{"", "", "", r.csv};
  auto coleccion = p.ColeccionEmitidas;

  for (long i = 0; i < n; ++i) {
    const LineaRespuesta& l = r.lineas[static_cast<size_t>(i)];
    if (i % 2 == 0) GaugeBas_Dibujar(static_cast<int32_t>(i), static_cast<double>(n));
    if (i % 5 == 0) {
      ventana::VentanaAbierta().TextoEstado("Procesando respuesta de la agencia tributaria. Estado de envio: " + r.estadoEnvio + " " +
                              std::to_string(i) + "/" + std::to_string(n));
      vb::DoEvents();
    }
    // Una línea sin alguno de sus elementos se informa y sigue con lo que trae.
    if (!l.faltan.empty())
      paso(45, [&] { vb::Raise(vb::errLlamadaNoValida, TextoLineaIncompleta(i + 1, l), "EmitidasCol"); });
    // La factura de la línea. Si no está en la colección, la línea se informa y se lista con el
    // veredicto de la agencia, sin tocar ningún registro (nunca con los datos de la línea anterior).
    std::shared_ptr<vb::Dispatch> factura;
    if (variante.recuperacion && (!coleccion || !coleccion->Contiene(l.numSerie)) && TieneRegistroEmitidas(l.numSerie)) {
      ++res.yaGrabadas;
      continue;
    }
    const bool encontrada = paso(50, [&] {
      if (!coleccion || !coleccion->Contiene(l.numSerie))
        vb::Raise(vb::errLlamadaNoValida,
                  "La factura " + l.numSerie + " de la respuesta no está en las facturas importadas", "EmitidasCol");
      factura = coleccion->Item(l.numSerie).ComoObjeto();
    });
    if (!encontrada || !factura) {
      ++res.sinFactura;
      res.numerosSinFactura.push_back(l.numSerie);
      listado.Append("\t\t" + l.numSerie + "\t" + l.estado + "\t" + vb::Trim(l.codigo + " " + l.descripcion) + "\r\n");
      continue;
    }
    if (!paso(60, [&] {
      Veredicto v = base;
      v.estado = l.estado;
      v.codigo = l.codigo;
      v.descripcion = l.descripcion;
      v.csvDuplicada = l.csvDuplicada;
      const FilaFactura fila = GuardarFacturaEmitida(*factura, v, t, o);
      if (!fila.guardada) return;
      ++res.guardadas;
      const std::string cabeza = fila.id + "\t" + fila.nombre + "\t" + l.numSerie + "\t";
      if (fila.delAnterior || variante.importacion)
        listado.Append(cabeza + l.estado + "\t" + l.descripcion + "\r\n");
      else
        listado.Append(cabeza + ImporteListado(fila.base) + "\t" + ImporteListado(fila.cuota) + "\t" +
                       ImporteListado(fila.base + fila.cuota) + "\t" + l.estado + "\t" + l.descripcion + "\r\n");
    }))
      res.pendiente = true;
    if (e.alGuardarLinea) e.alGuardarLinea(i);
  }

  // Una línea que no se pudo escribir deshace todas; si la tabla de estado confirma y el libro no,
  // la próxima carga pone las marcas y la respuesta sigue pendiente hasta entonces.
  if (!res.pendiente && !paso(70, [&] { t.Confirmar(); })) res.pendiente = true;
  t.Cerrar();
  ResumirErrores(errores, variante);
  if (res.pendiente) {
    AvisarSinGrabar(respuesta);
    return res;
  }
  GaugeBas_Dibujar(0);
  ventana::VentanaAbierta().TextoEstado("Procesando respuesta de la agencia tributaria. Estado de envio: " + r.estadoEnvio + " " +
                          std::to_string(n) + "/" + std::to_string(n));
  res.listado = listado.Text();
  paso(80, [&] {
    std::string texto = res.listado;
    if (UtilidadesHost().GetSetting("DEBUG", "", "", "") == "1") texto = TextoEstadoEnvio(texto);
    if (p.ModoAutomatico) {
      GuardarInformePdf("Datos Presentados Emitidas", FilasDeCinco(texto), "Nif,Nombre,Documento,Estado,Desc. Error",
                        "0,0,0,0,0,0", p.InformeAdjunto3);
      return;
    }
    if (variante.importacion)
      UtilidadesHost().PrintListing(1, p.NombreFiscalEmpresa, texto, vb::FechaATexto(vb::Date()),
                                    "Nif,Nombre,Documento,Estado,Desc. Error", "0,0,0,0,0,0", "", "", 1, "");
    else
      UtilidadesHost().PrintListing(1, p.NombreFiscalEmpresa, texto, vb::FechaATexto(vb::Date()),
                                    "Nif,Nombre,Documento,Base,Cuota,Total,Estado,Desc. Error", "0,0,0,3,3,3,0,0", "",
                                    "", 1, "");
    ui::MsgBox("Revise el informe de envio.", ui::vbOKOnly + ui::vbInformation, kTitulo);
  });
  return res;
}

}  // namespace

ResultadoRespuesta GrabaRespuestaXML(const std::string& respuesta) { return GrabarRespuestaEmitidas(respuesta, kEnvio); }

ResultadoRespuesta GrabaRespuestaXMLRecuperada(const std::string& respuesta) {
  return GrabarRespuestaEmitidas(respuesta, kRecuperacion);
}

bool TieneRegistroEmitidas(const std::string& numero) {
  for (const std::string& ruta : {RutaTablaEstado(), HayEjercicioAnterior() ? RutaTablaEstadoAnterior() : ""}) {
    if (ruta.empty()) continue;
    HostTable t;
    if (!t.Open(ruta)) continue;
    t.SetFilter(Filtro::Campo(static_cast<int16_t>(kNumeroFactura))
                    .Igual(numero)
                    .Y(Filtro::Campo(static_cast<int16_t>(kLibroRegistro)).Igual("EMITIDAS")));
    t.MoveFirst();
    const bool hay = t.RecordCount() > 0;
    t.Close();
    if (hay) return true;
  }
  return false;
}

ResultadoRespuesta GrabaRespuestaXMLManual(const std::string& respuesta) {
  return GrabarRespuestaEmitidas(respuesta, kImportacion);
}

bool GrabaRespuestaXMLEmitidas(const std::string& clave, std::string& estado, const std::string& periodo, int16_t fila) {
  Programa& p = ElPrograma();
  bool guardada = false;
  vb::PasoAPaso paso([&](int linea) {
    LogControl_RegistrarError("sii.response.emitidas_revision.persist.failed", "sii.response", "Revisiones",
                              "GrabaRespuestaXMLEmitidas", "persist-review-result", linea,
                              std::string("automatico=") + TextoBooleano(p.ModoAutomatico) + "; estado_registro=" +
                                  estado + "; periodo_presente=" + TextoBooleano(!vb::Trim(periodo).empty()) +
                                  "; linea=" + std::to_string(fila));
    AvisarErrorEmitidas(linea);
  });
  const std::string texto = "Procesando respuesta de la agencia tributaria. Estado de envio: Correcto";
  ventana::VentanaAbierta().TextoEstado(texto);
  TablasEmitidas t;
  paso(2, [&] { t.Abrir(true); });
  ventana::VentanaAbierta().TextoEstado(texto + " 0/1");
  estado = "CORRECTO";
  std::shared_ptr<vb::Dispatch> factura;
  // Una clave que no está en la colección no toca nada: ni este registro ni el de otra factura.
  const bool encontrada = paso(5, [&] {
    auto c = p.ColeccionEmitidas;
    if (!c || !c->Contiene(clave))
      vb::Raise(vb::errLlamadaNoValida, "La factura " + clave + " no está en las facturas importadas", "Revisiones");
    factura = c->Item(clave).ComoObjeto();
  });
  if (encontrada && factura)
    paso(10, [&] {
      OpcionesFactura o = OpcionesDeLaVentana();
      o.periodoLibroActual = &periodo;
      guardada = GuardarFacturaEmitida(*factura, Veredicto{estado, "", "", ""}, t, o).guardada;
    });
  paso(11, [&] { t.Confirmar(); });
  t.Cerrar();
  return guardada;
}

}  // namespace envio
