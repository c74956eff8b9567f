// Envío del último mensaje generado y reparto de su respuesta (ver la cabecera).
#include "submission/EnvioMensaje.h"

#include <optional>

#include "com/Dispatch.h"
#include "common/CrearObjeto.h"
#include "common/FacturasFuera.h"
#include "common/LecturaVentana.h"
#include "common/Programa.h"
#include "submission/CsvDuplicadas.h"
#include "submission/DeshacerRegistro.h"
#include "submission/EnviosPendientes.h"
#include "submission/ErroresEnvio.h"
#include "submission/EstadoEnvio.h"
#include "submission/LecturaRespuesta.h"
#include "submission/PuntosCorte.h"
#include "submission/RespuestaEnMemoria.h"
#include "submission/RespuestaEmitidas.h"
#include "submission/RespuestaLibros.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace envio {

namespace {

// Lo que cuenta la ejecución desatendida de una respuesta grabada desde la memoria: grabada, con el
// fichero que falta; sin grabar, nada queda para después (no hay fichero), así que es un envío sin
// veredictos y la ficha del envío, sin respuesta, lo deshace en la próxima carga del libro.
void ContarRespuestaEnMemoria(int sinGrabarAntes, int sinVeredictoAntes) {
  EstadoEnvio& e = ElEstadoEnvio();
  if (e.respuestasSinGrabar > sinGrabarAntes) {
    e.respuestasSinGrabar = sinGrabarAntes;
    ++e.enviosSinVeredicto;
  } else if (e.enviosSinVeredicto == sinVeredictoAntes) {
    ++e.respuestasEnMemoria;
  }
}

// Por qué un envío quedó sin veredictos, para el registro de la ejecución desatendida.
std::string MotivoSinVeredicto(const std::string& respuesta) {
  const EstadoEnvio& e = ElEstadoEnvio();
  if (vb::Trim(respuesta).empty() || respuesta == "ERROR")
    return e.falloEnvio.empty() ? std::string("no llegó respuesta de la Agencia") : e.falloEnvio;
  RespuestaAgencia r;
  try {
    r = LeerRespuestaAgencia(respuesta, EtiquetasRespuesta{}, false);
  } catch (const vb::VbError&) {
    // Sin poder leerla se dice dónde está.
  }
  if (r.hayFalta) return "la Agencia rechazó el envío entero (" + vb::Trim(r.textoFalta) + ")";
  if (vb::Trim(r.texto).empty()) return "la respuesta de la Agencia llegó vacía (" + respuesta + ")";
  return "la respuesta de la Agencia no trae veredictos (" + respuesta + ")";
}

}  // namespace

void Enviar_Xml(int16_t tipo_envio, bool es_consulta, bool es_anulado, const std::string&) {
  EstadoEnvio& e = ElEstadoEnvio();
  std::string respuesta;
  vb::PasoAPaso paso([&](int linea) {
    InformarError({"sii.send.orchestration.failed", "sii.transport", "FrmSII", "Enviar_Xml",
                   "invoke-vxsiigcol-and-process-response"},
                  linea,
                  "tipo_envio=" + std::to_string(tipo_envio) + "; es_consulta=" + TextoBooleano(es_consulta) +
                      "; es_anulado=" + TextoBooleano(es_anulado) +
                      "; xml_disponible=" + TextoBooleano(!vb::Trim(e.RutaXmlGenerado()).empty()),
                  "Velmorix SII  " + std::to_string(linea), "Enviar Xml", true);
  });
  // 1-2. El objeto de la librería de todo el programa y el envío.
  paso(1, [&] {
    if (!e.SiiUtilCompartido) e.SiiUtilCompartido = CrearObjeto("VxSIIGCol.SiiUtil");
  });
  // Un envío de un libro (no una baja) deja antes su ficha: si su respuesta no llega a grabarse (un
  // corte, una tabla ocupada), la próxima carga del libro la encuentra y la graba. Sin ficha no se envía.
  const int libroVentana = ventana::VentanaAbierta().IndiceLibro();
  const bool conFicha = !es_consulta && !es_anulado;
  std::optional<EnvioPendiente> ficha;
  // La que dejó el registro de los documentos de este mensaje (libros por rejilla), si es la suya.
  if (conFicha && e.fichaRegistrada && e.fichaRegistrada->libro == libroVentana &&
      e.fichaRegistrada->peticion == e.RutaXmlGenerado())
    ficha = std::move(e.fichaRegistrada);
  // Una ficha de registro que no es la de este mensaje (otra petición u otro libro) no se deja en el
  // disco: sin respuesta a su lado, la próxima carga desharía el registro de unos documentos que
  // este envío presenta con su propia ficha.
  if (e.fichaRegistrada) paso(1, [&] { CerrarEnvioPendiente(*e.fichaRegistrada); });
  e.fichaRegistrada.reset();
  if (conFicha) {
    if (!ficha && !paso(1, [&] {
          const ventana::LecturaVentana& v = ventana::VentanaAbierta();
          ficha = AbrirEnvioPendiente(ElPrograma().NifEmpresa, libroVentana, e.RutaXmlGenerado(),
                                      v.TextoComunicacion(), v.InicioPeriodo(), v.FinPeriodo(),
                                      libroVentana == kLibroEmitidas ? std::string() : e.ListaIdsPendientes.Text());
        })) {
      // Sin envío no hay respuesta que grabar: lo que se registró para él se deshace.
      if (libroVentana != kLibroEmitidas) DeshacerRegistroPorId();
      e.ListaIdsPendientes.Clear();
      ++e.enviosSinVeredicto;
      sinpresentar::AnotarLibroSinPresentar(vb::Trim(ventana::VentanaAbierta().TextoLibro()),
                                            "su envío no se pudo anotar antes de salir, así que no se envió");
      return;
    }
    PuntoCorte(kCorteAntesDeEnviar, libroVentana);
  }
  paso(2, [&] {
    if (!e.SiiUtilCompartido) vb::Raise(vb::errObjetoNoEstablecido);
    respuesta = e.SiiUtilCompartido->Invocar("Enviar_SII", {vb::Variant(e.RutaXmlGenerado()), vb::Variant(tipo_envio)})
                    .ComoTexto();
  });
  // Sin respuesta, lo que la librería sabe: el motivo y si los datos no salieron.
  e.falloEnvio.clear();
  e.envioSinSalir = false;
  if (vb::Trim(respuesta).empty() && e.SiiUtilCompartido)
    paso(2, [&] {
      e.falloEnvio = e.SiiUtilCompartido->Invocar("TomarFalloEnvio", {}).ComoTexto();
      e.envioSinSalir = e.SiiUtilCompartido->Invocar("UltimoEnvioSinSalir", {}).ComoBooleano();
    });
  if (conFicha) {
    PuntoCorte(kCorteRespuestaEnDisco, libroVentana);
    if (!vb::Trim(respuesta).empty()) paso(2, [&] { AnotarRespuesta(*ficha, respuesta); });
    PuntoCorte(kCorteRespuestaAnotada, libroVentana);
  }
  // Sin ruta puede haber respuesta: la que ninguna carpeta admitió. Sus veredictos se graban desde
  // la memoria (la Agencia ya registró el envío); el registro de la librería dice que no hay fichero.
  std::optional<RespuestaEnMemoria> enMemoria;
  if (vb::Trim(respuesta).empty() && e.SiiUtilCompartido)
    paso(2, [&] {
      std::string texto = e.SiiUtilCompartido->Invocar("TomarRespuestaSinGuardar", {}).ComoTexto();
      if (vb::Trim(texto).empty()) return;
      enMemoria.emplace(e.RutaXmlGenerado(), std::move(texto));
      respuesta = enMemoria->Ruta();
    });
  const int sinGrabarAntes = e.respuestasSinGrabar;
  const int sinVeredictoAntes = e.enviosSinVeredicto;
  if (e.alLlegarRespuesta) e.alLlegarRespuesta(respuesta);
  // 3.
  if (es_consulta) return;
  // 4. Al almacén del libro; una ruta vacía también (cada almacén la trata como envío fallido).
  paso(4, [&] {
    const int libro = ventana::VentanaAbierta().IndiceLibro();
    // La ficha se borra cuando no queda nada por grabar: veredictos confirmados, o sin respuesta.
    const auto cerrar = [&](const ResultadoRespuesta& r) {
      if (r.pendiente) {
        ++e.respuestasSinGrabar;
        return;
      }
      if (!r.aceptada) ++e.enviosSinVeredicto;
      // Las que la Agencia ya tenía (respuesta perdida de un envío anterior): su CSV, consultado.
      // Los cobros en metálico no tienen consulta de duplicadas.
      if (r.aceptada && libro != kLibroCobrosMetalico) CompletarCsvDuplicadas(libro);
      PuntoCorte(kCorteGuardada, libroVentana);
      if (ficha) CerrarEnvioPendiente(*ficha);
    };
    if (libro == kLibroEmitidas && !es_anulado) {
      cerrar(GrabaRespuestaXML(respuesta));
    } else if (libro == kLibroCobrosMetalico) {
      if (!e.GrabarRespuestaHaciendaCobrosMetalicoXML)
        vb::Raise(vb::errObjetoNoEstablecido, "No hay almacén de respuestas de cobros en metálico", "VelmorixSII");
      cerrar(e.GrabarRespuestaHaciendaCobrosMetalicoXML(respuesta, es_anulado));
    } else if (!ficha) {
      const ResultadoRespuesta r = Graba_Resultados(respuesta, es_anulado, false);
      // Una baja que llegó sólo a la memoria y no se grabó no queda en ningún sitio para después.
      if (enMemoria && (r.pendiente || !r.aceptada)) ++e.enviosSinVeredicto;
    } else {
      cerrar(Graba_Resultados(respuesta, es_anulado, false));
    }
  });
  if (enMemoria) ContarRespuestaEnMemoria(sinGrabarAntes, sinVeredictoAntes);
  // Un envío sin veredictos deja su libro sin presentar, con el motivo.
  if (e.enviosSinVeredicto > sinVeredictoAntes)
    sinpresentar::AnotarLibroSinPresentar(vb::Trim(ventana::VentanaAbierta().TextoLibro()),
                                          MotivoSinVeredicto(respuesta));
  // Los ids registrados eran de este envío: una baja o un envío posterior no debe deshacerlos.
  e.ListaIdsPendientes.Clear();
}

}  // namespace envio
