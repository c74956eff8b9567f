// Respuesta de la agencia a un envío de los libros por rejilla (ver la cabecera).
#include "submission/RespuestaLibros.h"

#include <optional>
#include <set>

#include "common/Configuracion.h"
#include "common/ConversionesTexto.h"
#include "common/Documentos.h"
#include "common/LecturaVentana.h"
#include "common/MedidorProgreso.h"
#include "common/Programa.h"
#include "hostreports/HostReports.h"
#include "hosttable/Errores.h"
#include "hosttable/HostTable.h"
#include "hostutilities/HostUtilities.h"
#include "submission/BusquedaRegistrosLinea.h"
#include "submission/DeshacerRegistro.h"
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

// Nombre del fichero sin carpeta: el libro se reconoce por él, nunca por una carpeta de la ruta.
std::string NombreFichero(const std::string& ruta) {
  const auto p = ruta.find_last_of("/\\");
  return p == std::string::npos ? ruta : ruta.substr(p + 1);
}

// Un envío rechazado o sin respuesta se deshace por los ids que registró esta orden. Con el libro
// de emitidas a la vista (una baja de emitidas) no se borra nada más: borrar las facturas de la
// colección quitaría los registros de facturas ya presentadas.
void DeshacerEnvio() { DeshacerRegistroPorId(); }

// Tablas de un ejercicio con sus escrituras agrupadas.
struct Ejercicio {
  HostTable estado, libro;
  std::optional<HostTable::Lote> loteEstado, loteLibro;
  bool abierto = false;
  void Abrir(const std::string& rutaEstado, const std::string& rutaLibro) {
    estado.Open(rutaEstado, "");
    estado.MoveFirst();
    libro.Open(rutaLibro, "");
    libro.MoveFirst();
    abierto = true;
    loteEstado.emplace(estado);
    loteLibro.emplace(libro);
  }
  void ConfirmarEstado() {
    if (loteEstado) loteEstado->Confirmar();
  }
  void ConfirmarLibro() {
    if (loteLibro) loteLibro->Confirmar();
  }
  void Cerrar() {
    loteEstado.reset();
    loteLibro.reset();
    estado.Close();
    libro.Close();
  }
};

// Análisis de una respuesta sin CSV ni códigos de error: siempre termina deshaciendo el envío.
void AnalizarFalta(const RespuestaAgencia& r, const std::string& ruta) {
  const bool automatico = ElPrograma().ModoAutomatico;
  if (!r.hayFalta) {
    // Una página de error o un fichero ajeno queda en su carpeta. En la interactiva se abre para
    // el usuario; en la desatendida se anota en el registro de la ejecución, sin abrir nada. La que
    // quedó en memoria no tiene fichero que abrir: se enseña su principio.
    if (EsRespuestaEnMemoria(ruta))
      ui::MsgBox("Respuesta no reconocida de la agencia, sin guardar en ninguna carpeta:\r\n\r\n" + vb::Left(r.texto, 2000),
                 ui::vbOKOnly + ui::vbCritical, kTitulo);
    else if (automatico)
      ElPrograma().RegistroEjecucion.Append("Respuesta no reconocida de la agencia, guardada en " + ruta + "\r\n");
    else
      AbrirDocumento(ruta, "");
    DeshacerEnvio();
    return;
  }
  const std::string falta = r.textoFalta;
  const std::string mayus = vb::UCase(falta);
  if (!automatico && !vb::Trim(falta).empty()) {
    if (falta == kCorte)
      ui::MsgBox("Error en el envio: El servidor de Hacienda ha cortado la comunicación con su PC. Inténtelo de nuevo "
                 "mas tarde." + kPieAsistencia,
                 ui::vbOKOnly + ui::vbInformation, kTitulo);
    else if (mayus.find("DB2 NO") != std::string::npos || mayus.find("NOT SEND") != std::string::npos ||
             mayus.find("ERROR INTERNO") != std::string::npos)
      ui::MsgBox("Error en el envio: El servidor de Hacienda devuelve el mensaje de que la conexión con ella no está "
                 "disponible. Inténtelo de nuevo mas tarde." + kPieAsistencia,
                 ui::vbOKOnly + ui::vbInformation, kTitulo);
    else if (ui::MsgBox("Error en el envio: " + falta +
                            "\r\n\r\n\r\n¿Desea consultar la ayuda de los errores que devuelve hacienda?",
                        ui::vbYesNo + ui::vbCritical, kTitulo) == ui::vbYes)
      AbrirDocumento(kPaginaAyudaErrores, "");
  }
  DeshacerEnvio();
}

// La respuesta está en el disco pero sus veredictos no se han grabado: se dice, y la próxima carga
// del libro la graba (nunca se pide presentar otra vez).
void AvisarSinGrabar(const std::string& respuesta) {
  const std::string texto =
      EsRespuestaEnMemoria(respuesta)
          ? TextoEnMemoriaSinGrabar()
          : "La respuesta de la Agencia está guardada en " + respuesta +
                ", pero sus resultados no se han podido grabar en la tabla de estado o en el libro: "
                "no se ha grabado nada. La de un envío se grabará al volver a cargar el libro (no "
                "presente de nuevo estos documentos); la de un fichero importado, al importarlo otra vez.";
  Programa& p = ElPrograma();
  if (p.ModoAutomatico) p.RegistroErroresAutomatico.Append("Formulario Principal Graba Resultados\t" + texto + "\r\n");
  else ui::MsgBox(texto, ui::vbOKOnly + ui::vbCritical, kTitulo);
}

// Lo que la respuesta dice del envío entero.
struct DatosEnvio {
  bool esAnulado = false;
  bool esRecibidas = false;
  bool esBajaRecibida = false;
  std::string csv;
  vb::Fecha fechaRespuesta;
  std::string libro;  // texto de la lista de libros en mayúsculas
};

// Guarda una línea en las tablas de su ejercicio y añade su fila al listado.
void GrabarLineaRespuesta(LineaRespuesta l, const DatosEnvio& d, Ejercicio& ej, Ejercicio* anterior, bool actual,
                          vb::StringBuilder& listado) {
  // 1.
  if (l.numSerie.empty()) return;
  // 2.
  LineaBuscada b{l.numSerie, l.nifEmisor, l.idOtro, d.esRecibidas, d.esBajaRecibida, d.esAnulado, actual};
  HostTable& te = ej.estado;
  HostTable& tl = ej.libro;
  BuscarRegistrosLinea(te, b);
  l.numSerie = b.numSerie;

  std::string estadoLinea = l.estado;
  const std::string D = vb::UCase(vb::Trim(l.descripcion));
  const bool duplicada = D == "FACTURA DUPLICADA";
  const std::string descripcion = vb::Trim(l.descripcion);
  const std::string causa = vb::Trim(l.codigo + " " + l.descripcion);
  const bool anulacionAceptada = d.esAnulado && (vb::Trim(l.codigo).empty() || vb::Trim(l.codigo) == "3001");
  std::string nombre, periodo, idUltimo;
  double base = 0, cuota = 0, total = 0;
  const long cuantos = te.RecordCount();
  long actualizados = 0;
  std::set<std::string> anulados;  // ids de registros que siguen "ANULADO" tras la línea

  // 3.
  if (cuantos > 0) {
    te.MoveFirst();
    nombre = vb::Trim(te.Field(kNombre).ComoTexto());
    l.nif = vb::Trim(te.Field(kNif).ComoTexto());
    periodo = vb::Trim(te.Field(kPeriodo).ComoTexto());
    const auto fechaLinea = vb::TextoAFecha(vb::Trim(l.fechaExpedicion));
    for (; !te.Eof(); te.MoveNext()) {
      idUltimo = vb::Trim(te.Field(kId).ComoTexto());
      std::string S = vb::UCase(vb::Trim(estadoLinea));
      // 3.2.1 Con un solo registro, el veredicto es suyo; la fecha sólo separa registros del mismo número.
      bool actualizar = d.libro == "RECIBIDAS" || S == "CORRECTO" || cuantos == 1;
      if (!actualizar) {
        const auto f4 = vb::TextoAFecha(vb::Trim(te.Field(kFechaOperacion).ComoTexto()));
        actualizar = f4 && fechaLinea && f4->SoloFecha() == fechaLinea->SoloFecha();
      }
      if (!actualizar) continue;
      ++actualizados;
      std::string O = vb::UCase(vb::Trim(te.Field(kEstado).ComoTexto()));
      // Un registro ya aceptado con su CSV conserva esa prueba aunque una respuesta posterior lo rechace.
      const bool conPrueba = (O == "CORRECTO" || O == "ACEPTADOCONERRORES" || O == "ANULADO") &&
                             !vb::Trim(te.Field(kCsv).ComoTexto()).empty();
      const std::string historia = vb::Trim(te.Field(kHistorico).ComoTexto());
      if (actual) {
        base = TextoANumero(te.Field(kBase).ComoTexto());
        cuota = TextoANumero(te.Field(kCuota).ComoTexto());
        total = TextoANumero(te.Field(kTotal).ComoTexto());
      }
      te.Edit();
      std::string f95 = te.Field(kEstado).ComoTexto();
      auto poner = [&](int16_t campo, const std::string& v) {
        te.SetField(campo, 0, vb::Variant(v));
        if (campo == kEstado) f95 = v;
      };
      // La fecha de un reenvío rechazado por duplicado no es la de la presentación: la del registro
      // queda (la respuesta no trae la de la presentación anterior).
      auto ponerFecha = [&] {
        if (!duplicada) te.SetField(kFechaRespuesta, 0, vb::Variant(d.fechaRespuesta));
      };
      // El CSV de un registro ya aceptado sólo lo cambia otra aceptación que traiga el suyo. El de la
      // respuesta no es el de una duplicada (es el de este envío, si lo hay): la línea de la duplicada
      // trae el de la factura ya registrada; si no, lo pide después CompletarCsvDuplicadas.
      const std::string csv = duplicada ? l.csvDuplicada : d.csv;
      auto ponerCsv = [&](bool aceptacion) {
        if (!conPrueba || (aceptacion && !vb::Trim(csv).empty())) poner(kCsv, csv);
      };
      // Etapa 1.
      if (duplicada) {
        if (O.empty() || O == "INCORRECTO") poner(kEstado, "CORRECTO");
      } else if (O.empty()) {
        poner(kEstado, vb::UCase(estadoLinea));
        if (S == "CORRECTO") {
          ponerCsv(true);
          ponerFecha();
        }
        poner(kCausaEstado, descripcion);
      } else if (S == "CORRECTO") {
        poner(kEstado, vb::UCase(estadoLinea));
        poner(kCausaEstado, "");
        ponerCsv(true);
        ponerFecha();
      } else if (S == "ACEPTADOCONERRORES") {
        poner(kEstado, vb::UCase(estadoLinea));
        poner(kCausaEstado, causa);
        ponerCsv(true);
        ponerFecha();
      } else {
        poner(kEstado, vb::UCase(estadoLinea));
        poner(kCausaEstado, causa);
      }
      // Anulación.
      if (d.esAnulado) {
        if (anulacionAceptada) {
          poner(kAnulada, "1");
          poner(kEstado, "ANULADO");
          const vb::Fecha ahora = vb::Now();
          poner(kNotaAnulacion, "Factura anulada el " + vb::FormatoFecha(ahora, "dd/mm/yy") + " a las " +
                                    vb::FormatoFecha(ahora, "hh:nn:ss") + " por el usuario " +
                                    ElPrograma().UsuarioEquipo);
          estadoLinea = "ANULADO";
          O = "ANULADO";
          // Sólo una baja aceptada quita el periodo: una rechazada deja la factura presentada.
          periodo.clear();
          if (!idUltimo.empty()) {
            tl.SetFilter(Filtro::Campo("ID SII").Igual(idUltimo));
            PonerCampoLineas(tl, kLibroPresentacion, "");
          }
        }
      } else {
        poner(kAnulada, "0");
      }
      // Historia: la entrada nueva delante.
      poner(kHistorico, vb::FechaATexto(vb::Now()) + " Estado: " + estadoLinea + ".  \r\n" + l.codigo + l.descripcion +
                            "\r\n\r\n" + historia);
      // Etapa 2.
      S = vb::UCase(vb::Trim(estadoLinea));
      if (f95.empty() && O != "CORRECTO") {
        poner(kEstado, "INCORRECTO");
        ponerCsv(false);
        poner(kCausaEstado, descripcion);
      } else if (S != "CORRECTO" && !duplicada && S != "ACEPTADOCONERRORES") {
        poner(kEstado, O);
        ponerCsv(false);
        poner(kCausaEstado, descripcion);
      } else if (vb::UCase(f95) == "ANULADO") {
      } else if (S == "CORRECTO" && l.descripcion.empty()) {
        poner(kEstado, "CORRECTO");
        ponerCsv(true);
        poner(kCausaEstado, descripcion);
        ponerFecha();
      } else if (S != "ACEPTADOCONERRORES") {
        poner(kEstado, "CORRECTO");
        estadoLinea = "CORRECTO";
        ponerCsv(true);
        poner(kCausaEstado, descripcion);
        ponerFecha();
      } else {
        poner(kEstado, vb::UCase(estadoLinea));
        poner(kCausaEstado, descripcion);
        ponerCsv(true);
        ponerFecha();
      }
      // Un registro que sigue anulado sigue dado de baja en la agencia: marca 92 "1" y sus líneas
      // no vuelven a tener periodo.
      if (vb::UCase(vb::Trim(f95)) == "ANULADO") {
        if (!d.esAnulado) poner(kAnulada, "1");
        anulados.insert(idUltimo);
      }
      te.Update();
    }
  }

  // 6. Periodo en el libro: sólo con el id de un registro encontrado (un id vacío seleccionaría
  // todas las líneas sin id) y sólo si la línea dice algo (sin estado ni descripción, nada).
  std::string celdaDescripcion = l.descripcion;
  auto ponerPeriodo = [&](HostTable& libro) -> long {
    if (anulados.count(idUltimo)) return -1;
    libro.SetFilter(Filtro::Campo("ID SII").Igual(idUltimo));
    return PonerCampoLineas(libro, kLibroPresentacion, periodo);
  };
  if (duplicada) {
    if (!idUltimo.empty()) ponerPeriodo(tl);
  } else if (!vb::Trim(l.descripcion).empty()) {
  } else {
    celdaDescripcion = "-";
    if (!idUltimo.empty() && !vb::Trim(estadoLinea).empty()) {
      if (ponerPeriodo(tl) == 0 && actual && anterior && anterior->abierto) ponerPeriodo(anterior->libro);
    }
  }

  // 5. Fila del listado.
  std::string id = l.nif;
  if (d.esRecibidas || d.esBajaRecibida) id = !l.nifEmisor.empty() ? l.nifEmisor : (!l.idOtro.empty() ? l.idOtro : l.nif);
  const std::string estadoCelda = d.esAnulado ? (vb::Trim(l.codigo).empty() ? "ANULADO" : "INCORRECTO") : estadoLinea;
  std::string fila = id + "\t" + nombre + "\t" + l.numSerie + "\t";
  if (actual) fila += ImporteListado(base) + "\t" + ImporteListado(cuota) + "\t" + ImporteListado(total) + "\t";
  listado.Append(fila + estadoCelda + "\t" + celdaDescripcion + "\r\n");
  // Varios registros del número y ninguno con la fecha de la línea: el veredicto no se guarda en
  // ninguno; se informa como cualquier fallo del almacén para que no quede sólo en el listado.
  if (cuantos > 0 && actualizados == 0)
    vb::Raise(vb::errLlamadaNoValida,
              "La respuesta de la factura " + l.numSerie + " (" + vb::Trim(l.estado) + ") casa con " +
                  std::to_string(cuantos) + " registros y ninguno tiene su fecha de expedición " +
                  vb::Trim(l.fechaExpedicion) + ": no se ha guardado en ninguno",
              "VelmorixSII");
}

// Los documentos registrados para este envío (la lista de la orden en curso, o la de la ficha de
// una respuesta guardada) que siguen sin ningún veredicto tras grabar la respuesta: la Agencia no
// los nombra (sus líneas son de otro emisor, o faltan). No se dejan registrados sin veredicto, lo
// que los sacaría de pendientes sin haberlos presentado: su registro se deshace y se envían otra vez.
long DeshacerSinLinea() {
  EstadoEnvio& e = ElEstadoEnvio();
  std::vector<std::string> sinLinea;
  std::string nombres;  // cada documento como lo registró el envío: NIF y número
  for (const std::string& pieza : vb::Split(e.ListaIdsPendientes.Text(), "\r\n")) {
    const std::string id = vb::Trim(pieza);
    if (id.empty()) continue;
    bool conVeredicto = false, registrado = false;
    std::string nombre;
    for (const std::string& ruta : {RutaTablaEstado(), HayEjercicioAnterior() ? RutaTablaEstadoAnterior() : std::string()}) {
      if (ruta.empty()) continue;
      HostTable t;
      if (!t.Open(ruta)) continue;
      t.SetFilter(Filtro::Campo("ID").Igual(id));
      for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
        registrado = true;
        conVeredicto = conVeredicto || !vb::Trim(t.Field(kHistorico).ComoTexto()).empty();
        if (nombre.empty())
          nombre = vb::Trim(vb::Trim(t.Field(kNif).ComoTexto()) + " " + vb::Trim(t.Field(kNumeroFactura).ComoTexto()));
      }
    }
    if (registrado && !conVeredicto) {
      sinLinea.push_back(id);
      nombres += (nombres.empty() ? "" : ", ") + (nombre.empty() ? id : nombre);
    }
  }
  if (sinLinea.empty()) return 0;
  const std::string todos = e.ListaIdsPendientes.Text();
  e.ListaIdsPendientes.Clear();
  for (const std::string& id : sinLinea) e.ListaIdsPendientes.Append(id + "\r\n");
  DeshacerRegistroPorId();
  e.ListaIdsPendientes.Clear();
  e.ListaIdsPendientes.Append(todos);
  e.registrosSinLinea += static_cast<int>(sinLinea.size());
  const std::string texto = std::to_string(sinLinea.size()) +
                            " documento(s) enviados no tienen línea en la respuesta de la Agencia: no hay veredicto "
                            "suyo, vuelven a pendientes y se enviarán otra vez (" + nombres + ")";
  if (ElPrograma().ModoAutomatico) ElPrograma().RegistroErroresAutomatico.Append("Graba Resultados\t" + texto + "\r\n");
  else ui::MsgBox(texto, ui::vbOKOnly + ui::vbExclamation, kTitulo);
  return static_cast<long>(sinLinea.size());
}

ResultadoRespuesta GrabaResultadosComun(const std::string& respuesta, bool esAnulado, bool grabar, bool revision) {
  ResultadoRespuesta res;
  Programa& p = ElPrograma();
  EstadoEnvio& e = ElEstadoEnvio();
  // Un fallo de las tablas (ocupadas por otro proceso, disco lleno, E/S) no es un fallo de la línea:
  // la respuesta entera queda sin grabar. Un ejercicio anterior sin tablas no es un fallo: sus líneas
  // se graban en el actual, como siempre.
  bool falloTablas = false;
  vb::PasoAPaso paso([&](int linea) {
    const vb::ErrObjeto& err = vb::Err();
    if (err.Source == hosttable::kOrigen && err.Number != hosttable::errTablaNoEncontrada &&
        err.Number != hosttable::errCarpetaNoEncontrada)
      falloTablas = true;
    InformarError({revision ? "sii.response.revision.persist.failed" : "sii.response.recibidas.persist.failed",
                   "sii.response", "FrmSII", revision ? "Graba_ResultadoRevision" : "Graba_Resultados",
                   "parse-and-persist-response"},
                  linea,
                  std::string("automatico=") + TextoBooleano(p.ModoAutomatico) +
                      "; respuesta_disponible=" + TextoBooleano(!vb::Trim(respuesta).empty()) +
                      "; es_anulado=" + TextoBooleano(esAnulado) + "; grabar=" + TextoBooleano(grabar),
                  kTitulo, "Formulario Principal Graba Resultados", false, false);
  });

  // 1-2. Tablas de los dos ejercicios: se abren y se usan con la misma condición.
  // Una respuesta se graba entera o nada: todo en los lotes de las tablas, confirmados al final.
  Ejercicio actual, anterior;
  paso(1, [&] { actual.Abrir(RutaTablaEstado(), RutaLibro()); });
  if (HayEjercicioAnterior()) paso(1, [&] { anterior.Abrir(RutaTablaEstadoAnterior(), RutaLibroAnterior()); });
  const bool tablas = actual.abierto && !falloTablas;
  ventana::VentanaAbierta().TextoEstado("Grabando respuesta de hacienda");
  auto cerrar = [&] {
    actual.Cerrar();
    anterior.Cerrar();
  };

  // 3-5.
  if (respuesta == "ERROR" || vb::Trim(respuesta).empty()) {
    cerrar();
    DeshacerEnvio();
    return res;
  }
  DatosEnvio d;
  d.esAnulado = esAnulado;
  d.libro = vb::UCase(vb::Trim(ventana::VentanaAbierta().TextoLibro()));
  const std::string nombre = NombreFichero(respuesta);
  d.esRecibidas = vb::UCase(nombre).find("RECIBIDAS") != std::string::npos;
  const EtiquetasRespuesta et = EtiquetasLibros(p.RegimenSeleccionado, nombre, d.esBajaRecibida);

  // 6-11.
  RespuestaAgencia r;
  paso(6, [&] { r = LeerRespuestaAgencia(respuesta, et, d.esRecibidas || d.esBajaRecibida); });
  if (e.ModoComprobacionActivo) ui::MsgBox("48.06.01.04.01", ui::vbOKOnly);
  if (!r.hayCsv && !r.hayCodigo) {
    cerrar();
    paso(11, [&] { AnalizarFalta(r, respuesta); });
    return res;
  }
  // Con veredictos y sin las tablas agrupadas no se toca nada: la respuesta queda para después.
  if (!tablas) {
    cerrar();
    AvisarSinGrabar(respuesta);
    res.pendiente = true;
    return res;
  }
  d.csv = r.csv;
  // 12.
  d.fechaRespuesta = vb::Now();
  if (!vb::Trim(r.timestamp).empty())
    if (auto f = vb::TextoAFecha(vb::Trim(r.timestamp))) d.fechaRespuesta = *f;
  res.aceptada = true;
  res.lineas = static_cast<long>(r.lineas.size());
  GaugeBas_Dibujar(-1);

  // Línea a línea.
  vb::StringBuilder listado;
  const int ejercicio = AnoEjercicio();
  const int anoPeriodo = AnoDe(ventana::VentanaAbierta().InicioPeriodo());
  for (long i = 0; i < res.lineas && !falloTablas; ++i) {
    LineaRespuesta l = r.lineas[static_cast<size_t>(i)];
    ventana::VentanaAbierta().TextoEstado("Grabando respuesta de hacienda " + std::to_string(i) + "/" + std::to_string(res.lineas));
    GaugeBas_Dibujar(static_cast<int32_t>(i), static_cast<double>(res.lineas));
    vb::DoEvents();
    // Una línea sin alguno de sus elementos se informa y sigue con lo que trae.
    if (!l.faltan.empty())
      paso(8, [&] { vb::Raise(vb::errLlamadaNoValida, TextoLineaIncompleta(i + 1, l), "VelmorixSII"); });
    paso(100, [&] {
      // 9. Fecha por la que la línea cae en un ejercicio.
      std::string fechaClave = l.fechaExpedicion;
      const int anoLinea = AnoDe(l.fechaExpedicion);
      if (TextoANumero(LeerConfiguracion("Fechapresentacion", p.NifEmpresa, "3", "SII")) == 4 && anoLinea != 0 &&
          anoLinea < ejercicio)
        fechaClave = vb::Left(l.fechaExpedicion, 6) + p.EjercicioEmpresa;
      // 10. Ejercicio de la línea.
      const int anoClave = AnoDe(fechaClave);
      const bool delAnterior = anterior.abierto && anoClave != 0 && anoClave < ejercicio && anoPeriodo != 0 &&
                               anoPeriodo < ejercicio;
      GrabarLineaRespuesta(l, d, delAnterior ? anterior : actual, &anterior, !delAnterior, listado);
      ++res.guardadas;
    });
    if (e.alGuardarLinea) e.alGuardarLinea(i);
  }
  // Las tablas de estado de los dos ejercicios antes que sus libros: el libro nunca va por delante
  // de la tabla de estado, ni siquiera el del ejercicio anterior frente a la tabla del actual.
  // Si algo falla, lo que no se confirmó se deshace y la respuesta, que se puede volver a grabar
  // (grabarla dos veces da lo mismo), queda para la próxima carga del libro.
  if (falloTablas || !paso(200, [&] {
        anterior.ConfirmarEstado();
        actual.ConfirmarEstado();
        PuntoCorte(kCorteEntreEstadoYLibro, ventana::VentanaAbierta().IndiceLibro());
        anterior.ConfirmarLibro();
        actual.ConfirmarLibro();
      }))
    res.pendiente = true;
  cerrar();
  if (res.pendiente) {
    res.guardadas = 0;
    AvisarSinGrabar(respuesta);
    return res;
  }
  res.listado = listado.Text();
  if (!revision && !esAnulado) paso(250, [&] { res.sinLinea = DeshacerSinLinea(); });

  // Cierre: el listado.
  paso(300, [&] {
    HostUtilities& u = UtilidadesHost();
    std::string carpeta, titulo, ext, libre;
    u.SplitPath(u.GetSetting("Active", "", "", ""), carpeta, titulo, ext, libre);
    if (p.ModoAutomatico) {
      const std::string mayus = vb::UCase(nombre);
      std::string informe = "Datos Presentados otras presentaciones";
      std::string* adjunto = &p.InformeAdjunto5;
      if (mayus.find("RECIBIDAS") != std::string::npos) informe = "Datos Presentados Recibidas", adjunto = &p.InformeAdjunto1;
      else if (mayus.find("EMITIDAS") != std::string::npos) informe = "Datos Presentados Emitidas", adjunto = &p.InformeAdjunto3;
      GuardarInformePdf(informe, FilasDeCinco(res.listado), "Nif,Nombre,Documento,Estado,Desc. Error", "0,0,0,0,0", *adjunto);
      return;
    }
    const std::string hoy = vb::FechaATexto(vb::Date());
    const std::string cabeceras = "Nif,Nombre,Documento,Base,Cuota,Total,Estado,Desc. Error";
    if (TextoANumero(LeerConfiguracion("CheckSTXT", p.NifEmpresa, "", "SII")) == 1)
      HostReports().PrintListing(4, titulo, res.listado, hoy, cabeceras, "0,0,0,3,3,3,0,0", "", "", 1, "");
    else
      u.PrintListing(1, titulo, res.listado, hoy, cabeceras, "0,0,0,3,3,3,0,0", "", "", 1, "");
    GaugeBas_Dibujar(0);
    ui::MsgBox("Revise el informe de envio.", ui::vbOKOnly + ui::vbInformation, kTitulo);
  });
  return res;
}

}  // namespace

ResultadoRespuesta Graba_Resultados(const std::string& respuesta, bool es_anulado, bool grabar) {
  return GrabaResultadosComun(respuesta, es_anulado, grabar, false);
}

ResultadoRespuesta Graba_ResultadoRevision(const std::string& respuesta, bool es_anulado, bool grabar) {
  return GrabaResultadosComun(respuesta, es_anulado, grabar, true);
}

}  // namespace envio
