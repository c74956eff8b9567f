// Almacén reducido de la respuesta a un envío de recibidas (ver la cabecera).
#include "submission/RespuestaReducida.h"

#include <optional>

#include "common/AvisoErrorComun.h"
#include "common/ConversionesTexto.h"
#include "common/LecturaVentana.h"
#include "common/MedidorProgreso.h"
#include "common/Programa.h"
#include "hosttable/Errores.h"
#include "hosttable/HostTable.h"
#include "shared/LogControl.h"
#include "submission/DeshacerRegistro.h"
#include "submission/EstadoEnvio.h"
#include "submission/LecturaRespuesta.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace envio {

using hosttable::Filtro;
using hosttable::HostTable;

namespace {

// El periodo en la primera línea del libro con ese id; false si no hay ninguna.
bool PeriodoEnPrimeraLinea(HostTable& libro, const std::string& id, const std::string& periodo) {
  libro.SetFilter(Filtro::Campo("ID SII").Igual(vb::Variant(id)));
  libro.MoveFirst();
  if (libro.RecordCount() == 0) return false;
  libro.Edit();
  libro.SetField(kLibroPresentacion, 0, vb::Variant(periodo));
  libro.Update();
  return true;
}

}  // namespace

ResultadoRespuesta Graba_ResultadosManual(const std::string& respuesta, bool es_anulado, const std::string& periodo) {
  ResultadoRespuesta res;
  Programa& p = ElPrograma();
  // Un fallo de las tablas (ocupadas, disco lleno, E/S) deja la respuesta entera sin grabar; el de
  // una línea se dice y la línea se salta. Con pantalla, cada fallo con su caja.
  bool falloTablas = false;
  vb::PasoAPaso paso([&](int linea) {
    const vb::ErrObjeto& err = vb::Err();
    if (err.Source == hosttable::kOrigen && err.Number != hosttable::errTablaNoEncontrada &&
        err.Number != hosttable::errCarpetaNoEncontrada)
      falloTablas = true;
    LogControl_RegistrarError("sii.response.manual.persist.failed", "sii.response", "FrmSII", "Graba_ResultadosManual",
                              "parse-and-persist-response", linea,
                              std::string("respuesta_disponible=") + TextoBooleano(!vb::Trim(respuesta).empty()) +
                                  "; es_anulado=" + TextoBooleano(es_anulado) +
                                  "; periodo_presente=" + TextoBooleano(!vb::Trim(periodo).empty()));
    AvisarErrorServicioComun();
    vb::Err().Clear();
  });
  HostTable estado, libro, libroAnterior;
  // Todo en lotes, confirmados juntos al final: la respuesta se graba entera o nada.
  std::optional<HostTable::Lote> loteEstado, loteLibro, loteAnterior;
  paso(1, [&] {
    estado.Open(RutaTablaEstado(), "");
    estado.MoveFirst();
    libro.Open(RutaLibro(), "");
    libro.MoveFirst();
    loteEstado.emplace(estado);
    loteLibro.emplace(libro);
  });
  const bool anterior = HayEjercicioAnterior();
  if (anterior) paso(1, [&] {
      libroAnterior.Open(RutaLibroAnterior(), "");
      loteAnterior.emplace(libroAnterior);
    });
  auto cerrar = [&] {
    loteEstado.reset();
    loteLibro.reset();
    loteAnterior.reset();
    estado.Close();
    libro.Close();
    libroAnterior.Close();
  };
  ventana::VentanaAbierta().TextoEstado("Grabando respuesta de hacienda");
  if (vb::Trim(respuesta).empty()) {
    cerrar();
    DeshacerRegistroPorId();
    return res;
  }
  bool esBajaRecibida = false;
  const auto barra = respuesta.find_last_of("/\\");
  EtiquetasRespuesta et =
      EtiquetasLibros(p.RegimenSeleccionado, barra == std::string::npos ? respuesta : respuesta.substr(barra + 1),
                      esBajaRecibida);
  et.timestamp.clear();
  RespuestaAgencia r;
  paso(6, [&] { r = LeerRespuestaAgencia(respuesta, et, esBajaRecibida); });
  if (!r.hayCsv && !r.hayCodigo) {
    // Rechazo o fichero ajeno: sin cajas; sólo se deshace lo registrado por esta orden.
    cerrar();
    DeshacerRegistroPorId();
    return res;
  }
  res.aceptada = true;
  res.lineas = static_cast<long>(r.lineas.size());
  GaugeBas_Dibujar(-1);
  for (long i = 0; i < res.lineas && !falloTablas; ++i) {
    const LineaRespuesta& l = r.lineas[static_cast<size_t>(i)];
    ventana::VentanaAbierta().TextoEstado("Grabando respuesta de hacienda " + std::to_string(i) + "/" + std::to_string(res.lineas));
    GaugeBas_Dibujar(static_cast<int32_t>(i), static_cast<double>(res.lineas));
    vb::DoEvents();
    if (l.numSerie.empty()) continue;
    paso(100, [&] {
      // 2. Número y libro; en una baja, también el emisor.
      Filtro f = Filtro::Campo("NUMERO FACTURA").Igual(vb::Variant(l.numSerie))
                     .Y(Filtro::Campo("LIBRO REGISTRO").Igual(vb::Variant("RECIBIDAS")));
      if (esBajaRecibida && !l.nifEmisor.empty()) f = f.Y(Filtro::Campo("NIF").Igual(vb::Variant(l.nifEmisor)));
      else if (esBajaRecibida && !l.idOtro.empty()) f = f.Y(Filtro::Campo("NIF").Igual(vb::Variant(l.idOtro)));
      estado.SetFilter(Filtro());
      estado.MoveFirst();
      estado.SetFilter(f);
      estado.MoveFirst();
      const std::string causa = vb::Trim(l.codigo + " " + l.descripcion);
      if (estado.RecordCount() > 0) {
        // 3. Sólo el primero; el periodo en la primera línea de su id (o del ejercicio anterior).
        // Un registro ya aceptado con su CSV conserva esa prueba salvo ante otra aceptación con CSV.
        const std::string antes = vb::UCase(vb::Trim(estado.Field(kEstado).ComoTexto()));
        const std::string ahora = vb::UCase(vb::Trim(l.estado));
        const bool conPrueba = (antes == "CORRECTO" || antes == "ACEPTADOCONERRORES" || antes == "ANULADO") &&
                               !vb::Trim(estado.Field(kCsv).ComoTexto()).empty();
        const bool aceptacion = ahora == "CORRECTO" || ahora == "ACEPTADOCONERRORES";
        estado.Edit();
        estado.SetField(kEstado, 0, vb::Variant(vb::UCase(l.estado)));
        estado.SetField(kCausaEstado, 0, vb::Variant(causa));
        if (!conPrueba || (aceptacion && !vb::Trim(r.csv).empty())) estado.SetField(kCsv, 0, vb::Variant(r.csv));
        estado.Update();
        ++res.guardadas;
        const std::string id = vb::Trim(estado.Field(kId).ComoTexto());
        if (id.empty()) return;  // un id vacío tomaría cualquier línea sin id
        if (!PeriodoEnPrimeraLinea(libro, id, periodo) && anterior) PeriodoEnPrimeraLinea(libroAnterior, id, periodo);
        return;
      }
      // 4. Sin registro: desde las líneas del libro con ese número y la fila de la rejilla.
      libro.SetFilter(Filtro::Campo("FACTURA No.").Igual(vb::Variant(l.numSerie)));
      libro.MoveFirst();
      if (libro.RecordCount() == 0) return;
      double base = 0, cuota = 0, total = 0;
      std::string nombre, idSii;
      for (; !libro.Eof(); libro.MoveNext()) {
        base += TextoANumero(libro.Field(6).ComoTexto());
        cuota += TextoANumero(libro.Field(17).ComoTexto());
        total += TextoANumero(libro.Field(15).ComoTexto());
        nombre = vb::Trim(libro.Field(2).ComoTexto());
        idSii = libro.Field(kLibroIdSii).ComoTexto();
        libro.Edit();
        libro.SetField(kLibroPresentacion, 0, vb::Variant(periodo));
        libro.Update();
      }
      long fila = -1;
      for (long r2 = 1; r2 < ventana::VentanaAbierta().Filas() && fila < 0; ++r2)
        if (vb::UCase(vb::Trim(ventana::VentanaAbierta().Celda(r2, 8))) == vb::UCase(vb::Trim(l.numSerie))) fila = r2;
      auto celda = [&](int c) { return fila < 0 ? std::string() : ventana::VentanaAbierta().Celda(fila, c); };
      const auto fecha = vb::TextoAFecha(vb::Trim(l.fechaExpedicion));
      estado.AddNew();
      estado.SetField(kId, 0, vb::Variant(idSii));
      estado.SetField(kNif, 0, vb::Variant(l.nif));
      estado.SetField(kFechaDocumento, 0, vb::Variant(fecha ? vb::FormatoFecha(*fecha, "dd/mm/yy") : l.fechaExpedicion));
      estado.SetField(kNombre, 0, vb::Variant(nombre));
      estado.SetField(kFechaOperacion, 0, vb::Variant(celda(4)));
      estado.SetField(kBase, 0, vb::Variant(base));
      estado.SetField(kCuota, 0, vb::Variant(cuota));
      estado.SetField(kTotal, 0, vb::Variant(total));
      estado.SetField(kNumeroFactura, 0, vb::Variant(celda(8)));
      for (int16_t c = 10; c <= 18; ++c) estado.SetField(c, 0, vb::Variant(celda(c)));
      for (int16_t c : {19, 22, 23, 28}) estado.SetField(c, 0, vb::Variant(""));
      estado.SetField(kAnulada, 0, vb::Variant("0"));
      estado.SetField(kCsv, 0, vb::Variant(r.csv));
      estado.SetField(kCausaEstado, 0, vb::Variant(causa));
      estado.SetField(kEstado, 0, vb::Variant(l.estado));
      estado.SetField(kHistorico, 0,
                      vb::Variant(vb::FechaATexto(vb::Now()) + " Estado: " + l.estado + ".  \r\n" + l.codigo +
                                  l.descripcion + "\r\n\r\n"));
      estado.SetField(kLibroRegistro, 0, vb::Variant("RECIBIDAS"));
      estado.Update();
      ++res.guardadas;
    });
  }
  GaugeBas_Dibujar(0);
  // La tabla de estado antes que los libros; lo que no se confirmó se deshace al cerrar.
  if (falloTablas || !paso(200, [&] {
        if (loteEstado) loteEstado->Confirmar();
        if (loteLibro) loteLibro->Confirmar();
        if (loteAnterior) loteAnterior->Confirmar();
      })) {
    res.pendiente = true;
    res.guardadas = 0;
  }
  cerrar();
  return res;
}

}  // namespace envio
