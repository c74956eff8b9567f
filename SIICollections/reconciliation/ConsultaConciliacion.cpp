// Mensaje de consulta de la conciliación.
#include "reconciliation/ConsultaConciliacion.h"

#include "common/AvisoErrorComun.h"
#include "common/CrearObjeto.h"
#include "common/MedidorProgreso.h"
#include "common/Programa.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace conciliacion {

namespace {
// kNoConsultar goes into the FacturaModificada option of either book. The other two constants pick
// the book in ToXML.
constexpr int32_t kNoConsultar = 3;
constexpr int32_t kConsultaEmitidas = 0, kConsultaRecibidas = 1;

// La fecha de la caja pasada por "dd-MM-yyyy" y leída otra vez; error 13 si no es una fecha.
vb::Fecha FechaCaja(const std::string& texto) {
  const auto f = vb::TextoAFecha(texto);
  if (!f) vb::Raise(13, "No coinciden los tipos");
  const auto r = vb::TextoAFecha(vb::Format(vb::Variant(*f), "dd-MM-yyyy"));
  if (!r) vb::Raise(13, "No coinciden los tipos");
  return *r;
}
}  // namespace

// The numbers given to paso identify the steps in the handler. Only a failure in step 1 ends the
// call with false, after RutaXmlGenerado has been cleared. Later failing steps are reported, and
// the next step runs.
bool Consultar_Hacienda(const FiltrosConsulta& filtros, const std::string& Periodo, const std::string& ejercicio,
                        const CrearObjetoLibreria& crear) {
  Programa& p = ElPrograma();
  const CrearObjetoLibreria crea = crear ? crear : CrearObjetoLibreria(CrearObjeto);
  vb::PasoAPaso paso([](int) { AvisarErrorServicioComun(); });
  const std::string libro = vb::UCase(vb::Trim(filtros.libro));
  const bool emitidas = libro == "EMITIDAS";
  // A book other than the two known ones returns before RutaXmlGenerado is touched.
  if (!emitidas && libro != "RECIBIDAS") return false;
  // Sólo se envía el mensaje de esta consulta.
  p.RutaXmlGenerado.clear();

  std::shared_ptr<vb::Dispatch> consulta, detalle;
  if (!paso(1, [&] {
        consulta = crea("VxSIIGCol.SiiConsultas");
        detalle = crea("VxSIIGCol.DetalleConsultas");
        auto cabecera = consulta->Leer("Emisor").ComoObjeto();
        cabecera->Escribir("SiiNIF", vb::Variant(p.NifEmpresa));
        cabecera->Escribir("SiiNombreRazon", vb::Variant(p.NombreFiscalEmpresa));
      }))
    return false;
  paso(2, [&] {
    detalle->Escribir("Ejercicio", vb::Variant(ejercicio));
    detalle->Escribir("Periodo", vb::Variant(Periodo));
  });
  const std::string fecha = vb::Trim(filtros.fechaFactura);
  if (emitidas) {
    // Una fecha que no lo es no se pone, sin aviso.
    const auto valida = fecha.empty() ? std::nullopt : vb::TextoAFecha(fecha);
    if (valida)
      paso(3, [&] { detalle->Escribir("zOPT_Emitidas_IDFactura_FechaExpedicion_dd_mm_yyyy", vb::Variant(FechaCaja(fecha))); });
    const std::string nif = vb::Trim(filtros.nifEmisor);
    if (!nif.empty())
      paso(4, [&] {
        detalle->Escribir("zOPT_Emitidas_ClavePaginacion_IDEmisorFactura_NIF", vb::Variant(nif));
        detalle->Escribir("zOPT_Emitidas_ClavePaginacion_NumSerieFacturaEmisor", vb::Variant(vb::Trim(filtros.facturaEmisor)));
        // La clave de paginación de la Agencia lleva también la fecha de la factura.
        if (valida)
          detalle->Escribir("zOPT_Emitidas_ClavePaginacion_FechaExpedicionFacturaEmisor_dd_mm_yyyy",
                            vb::Variant(FechaCaja(fecha)));
      });
    paso(5, [&] { detalle->Escribir("zOPT_Emitidas_FacturaModificada", vb::Variant(kNoConsultar)); });
  } else {
    // For received invoices, any non-empty text goes to FechaCaja. A non-date there raises error
    // 13, which fails this step.
    if (!fecha.empty())
      paso(3, [&] {
        detalle->Escribir("zOPT_Recibidas_IDFactura_FechaExpedicion_dd_mm_yyyy", vb::Variant(FechaCaja(filtros.fechaFactura)));
      });
    paso(5, [&] { detalle->Escribir("zOPT_Recibidas_FacturaModificada", vb::Variant(kNoConsultar)); });
  }
  std::string ruta;
  paso(6, [&] {
    consulta->Invocar("AñadirDetalle", {vb::Variant(detalle)});
    // The last argument is 1 for a company under IVA and 2 otherwise. An empty path or "ERROR"
    // returns false and leaves RutaXmlGenerado empty.
    ruta = consulta->Invocar("ToXML", {vb::Variant(std::string()),
                                       vb::Variant(emitidas ? kConsultaEmitidas : kConsultaRecibidas),
                                       vb::Variant(static_cast<int32_t>(p.EsEmpresaIVA ? 1 : 2))})
               .ComoTexto();
  });
  if (ruta.empty() || ruta == "ERROR") return false;
  p.RutaXmlGenerado = ruta;
  return true;
}

// Builds the label from the percentage as given. For example, 40 ends in "40%".
std::string Respxml_1_progress(int32_t percentage) {
  vb::DoEvents();  // la ventana se repinta mientras la librería lee
  GaugeBas_Dibujar(percentage, 100.0);
  return "Procesando el Fichero de respuesta de la Agencia Tributaria " + std::to_string(percentage) + "%";
}

}  // namespace conciliacion
