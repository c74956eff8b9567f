// Almacén de la respuesta de cobros en metálico (ver la cabecera).
#include "otherbooks/RespuestaCobrosMetalico.h"

#include <optional>
#include <set>

#include "com/Dispatch.h"
#include "common/IdUnico.h"
#include "common/LecturaVentana.h"
#include "common/MedidorProgreso.h"
#include "common/Programa.h"
#include "hosttable/Errores.h"
#include "hosttable/HostTable.h"
#include "otherbooks/CobroMetalico.h"
#include "otherbooks/ControlCobrosMetalico.h"
#include "otherbooks/InformeCobrosMetalico.h"
#include "shared/LogControl.h"
#include "submission/EstadoEnvio.h"
#include "submission/InformeDatosPresentados.h"
#include "submission/LecturaRespuesta.h"
#include "ui/UiPort.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/StringBuilder.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace cobrosmetalico {

namespace {

using hosttable::Filtro;
using hosttable::HostTable;
using vb::Variant;

constexpr const char* kTitulo = "Velmorix SII";
constexpr const char* kYaExiste = "YA EXISTE UN COBRO EN METALICO CON ESTA CONTRAPARTE";

// Un envío sin veredictos: avisos del envío fallido o rechazado; nada se escribe.
void AvisarFalta(const envio::RespuestaAgencia& r) {
  std::string falta;
  if (r.hayFalta) falta = r.textoFalta;
  else
    ui::MsgBox("No se consigue procesar el fichero, este contiene lo siguiente:\r\n\r\n" + r.texto, ui::vbCritical,
               kTitulo);
  const std::string mayus = vb::UCase(falta);
  if (falta == envio::kCorte) {
    ui::MsgBox("Error en el envio: El servidor de Hacienda ha cortado la comunicación con su PC. Inténtelo de nuevo mas "
               "tarde." + envio::kPieAsistencia,
               ui::vbInformation, kTitulo);
  } else if (mayus.find("DB2 NO") != std::string::npos || mayus.find("NOT SEND") != std::string::npos) {
    ui::MsgBox("Error en el envio: El servidor de Hacienda devuelve el mensaje de que la conexión con ella no está "
               "disponible. Inténtelo de nuevo mas tarde." + envio::kPieAsistencia,
               ui::vbInformation, kTitulo);
  } else {
    if (!vb::Trim(falta).empty()) ui::MsgBox("Error en el envio: " + falta, ui::vbCritical, kTitulo);
    ui::MsgBox("El fichero no se ha presentado en Hacienda, intente presentar de nuevo, si la incidencia persiste, "
               "contacte con soporte técnico",
               ui::vbCritical, kTitulo);
  }
}

// La cuenta del cliente de la colección con ese NIF (o, sin NIF, ese identificador): el primero
// que aún no tiene línea en esta respuesta, así cada línea es la de su registro; si todos la tienen,
// el primero.
std::string CuentaDeIdentificador(const std::string& id, const std::set<std::string>& respondidas) {
  vb::Collection& c = ColeccionCobrosMetalico();
  std::string primera;
  for (long i = 1; i <= c.Count(); ++i) {
    const COBROENMETALICOCOL& r = CobroEn(i);
    const std::string declarado = IdentificacionDeclarada(r).id;
    if (!declarado.empty() && declarado == id) {
      if (!respondidas.count(r.OM13CuentaContable)) return r.OM13CuentaContable;
      if (primera.empty()) primera = r.OM13CuentaContable;
    }
  }
  return primera;
}

Filtro DelLibro() { return Filtro::Campo(envio::kLibroRegistro).Igual(std::string(kLibroControl)); }

struct Almacen {
  HostTable estado;
  std::string csv;  // el de esta respuesta; "" si no trae
  vb::StringBuilder listado;
  ResultadoBaja baja;
  std::set<std::string> respondidas;  // cuentas que ya tienen línea en esta respuesta

  // Alta: el registro de control del cliente, nuevo o puesto al día.
  void Alta(const envio::LineaRespuesta& l, const std::string& id, const vb::Fecha& ahora) {
    const std::string cuenta = CuentaDeIdentificador(id, respondidas);
    if (cuenta.empty()) {
      listado.Append(id + "\t\t\t" + l.estado + "\t" + l.descripcion + "\r\n");
      return;
    }
    respondidas.insert(cuenta);
    const std::shared_ptr<COBROENMETALICOCOL> r = CobroDeCuenta(cuenta);
    // Sólo los registros de control de este libro: otro libro puede tener la cuenta por serie.
    estado.SetFilter(DelLibro().Y(Filtro::Campo(envio::kSerieFactura).Igual(cuenta)));
    estado.MoveFirst();
    // La identificación con que se presentó (la del mensaje), no la que la edición dejó aparte: la
    // baja y la consulta la nombran con la guardada.
    const IdentificacionCobro presentada = IdentificacionDeclarada(*r);
    const std::string& listado_id = presentada.id;
    const bool yaExiste = vb::UCase(vb::Trim(l.descripcion)) == kYaExiste;
    const std::string guardado = yaExiste ? std::string("CORRECTO") : vb::UCase(l.estado);
    const bool nuevo = estado.RecordCount() == 0;
    auto identificacion = [&] {
      estado.SetField(envio::kNif, 0, Variant(presentada.id));
      estado.SetField(22, 0, Variant(presentada.tipo));
      estado.SetField(23, 0, Variant(presentada.pais));
    };
    if (nuevo) {
      estado.AddNew();
      estado.SetField(envio::kId, 0, Variant(GenerarIdUnico()));
      identificacion();
      estado.SetField(envio::kFechaDocumento, 0, Variant(r->OM01PeriodoLiquidacionEjercicio));
      estado.SetField(envio::kNombre, 0, Variant(r->OM03ContraparteNombreRazon));
      estado.SetField(envio::kTotal, 0, Variant(r->OM09ImporteTotal));
      estado.SetField(envio::kSerieFactura, 0, Variant(r->OM13CuentaContable));
      estado.SetField(envio::kTipoComunicacion, 0, Variant(vb::Left(ventana::VentanaAbierta().TextoComunicacion(), 2)));
      estado.SetField(envio::kPeriodo, 0, Variant(r->OM02PeriodoLiquidacionPeriodo));
    } else {
      estado.Edit();
      // Declarado de nuevo y admitido (tras una baja, o antes rechazado): la Agencia lo tiene ahora
      // con esta identificación. Si ya lo tenía, sigue con la de entonces.
      if (!yaExiste && vb::UCase(vb::Trim(l.estado)) != "INCORRECTO") identificacion();
    }
    estado.SetField(envio::kAnulada, 0, Variant(std::string("0")));
    // El CSV es el de esta respuesta; sin él, un registro que ya existía conserva el suyo (nunca
    // el CSV que dejó otra respuesta, de éste u otro libro).
    if (!csv.empty() || nuevo) estado.SetField(envio::kCsv, 0, Variant(csv));
    estado.SetField(envio::kCausaEstado, 0, Variant(vb::Trim(l.codigo + " " + l.descripcion)));
    estado.SetField(envio::kEstado, 0, Variant(guardado));
    estado.SetField(envio::kHistorico, 0,
                    Variant(vb::FechaATexto(ahora) + " Estado: " + guardado + ".  \r\n" + l.descripcion + "\r\n\r\n" +
                            r->OM12IncidenciaRegistro));
    estado.SetField(envio::kLibroRegistro, 0, Variant(std::string(kLibroControl)));
    estado.Update();
    listado.Append(listado_id + "\t" + r->OM03ContraparteNombreRazon + "\t" + envio::ImporteListado(r->OM09ImporteTotal) +
                   "\t" + l.estado + "\t" + l.descripcion + "\r\n");
  }

  // Baja: aceptada (o ya anulada en la agencia, 3001) marca anulado el registro del cliente.
  void Baja(const envio::LineaRespuesta& l, const std::string& id, const vb::Fecha& ahora) {
    ++baja.lineas;
    const std::string cuenta = CuentaBajaEnCurso();
    if (!cuenta.empty()) estado.SetFilter(DelLibro().Y(Filtro::Campo(envio::kSerieFactura).Igual(cuenta)));
    else estado.SetFilter(DelLibro().Y(Filtro::Campo(envio::kNif).Igual(id)));
    estado.MoveFirst();
    const std::string codigo = vb::Trim(l.codigo);
    if (!codigo.empty() && codigo != "3001") {
      baja.rechazos += l.estado + " " + vb::Trim(codigo + " " + l.descripcion) + "\r\n";
      return;
    }
    const std::string usuario = ElPrograma().UsuarioEquipo;
    const std::string previo = vb::CStr(estado.Field(envio::kHistorico, 0));
    if (estado.RecordCount() == 0) return;
    // 3001: la Agencia no tiene ningún registro vigente con la identificación con que se presentó
    // (una baja anterior cuya respuesta se perdió). Queda anulado, pero esta baja no anuló nada y
    // no se dice que sí.
    const bool noExiste = codigo == "3001";
    if (noExiste) baja.inexistentes += l.estado + " " + vb::Trim(codigo + " " + l.descripcion) + "\r\n";
    const std::string nota = "Factura anulada el " + vb::FormatoFecha(ahora, "dd/mm/yy") + " a las " +
                             vb::FormatoFecha(ahora, "hh:nn:ss") + " por el usuario " + usuario +
                             (noExiste ? " (la Agencia contestó: " + vb::Trim(codigo + " " + l.descripcion) + ")" : "");
    estado.Edit();
    estado.SetField(envio::kAnulada, 0, Variant(std::string("1")));
    estado.SetField(envio::kEstado, 0, Variant(std::string("ANULADO")));
    estado.SetField(envio::kHistorico, 0, Variant(nota + "\r\n\r\n" + previo));
    estado.SetField(envio::kNotaAnulacion, 0, Variant(nota + "\r\n"));
    estado.Update();
    ++baja.anuladas;
  }
};

}  // namespace

std::string& CuentaBajaEnCurso() {
  static std::string cuenta;
  return cuenta;
}

envio::ResultadoRespuesta GrabarRespuestaHaciendaCobrosMetalicoXML(const std::string& respuesta, bool esAnulado) {
  Programa& p = ElPrograma();
  envio::EstadoEnvio& e = envio::ElEstadoEnvio();
  envio::ResultadoRespuesta res;
  // Un fallo de la tabla de estado (ocupada, disco lleno, E/S) no es de una línea: la respuesta
  // entera queda sin grabar.
  bool falloTabla = false;
  vb::PasoAPaso paso([&](int linea) {
    if (vb::Err().Source == hosttable::kOrigen && vb::Err().Number != hosttable::errTablaNoEncontrada &&
        vb::Err().Number != hosttable::errCarpetaNoEncontrada)
      falloTabla = true;
    LogControl_RegistrarError("sii.response.cobros_metalico.persist.failed", "sii.response", "CobrosEnMetalico",
                              "GrabarRespuestaHaciendaCobrosMetalicoXML", "parse-and-persist-response", linea,
                              std::string("automatico=") + envio::TextoBooleano(p.ModoAutomatico) +
                                  "; respuesta_disponible=" + envio::TextoBooleano(!vb::Trim(respuesta).empty()) +
                                  "; es_anulado=" + envio::TextoBooleano(esAnulado));
    const vb::ErrObjeto& err = vb::Err();
    if (p.ModoAutomatico)
      p.RegistroEjecucion.Append("Graba Resultados Cobros En Metálico\t" + std::to_string(err.Number) + ". " +
                                 err.Description + "\r\n");
    else
      ui::MsgBox(std::to_string(err.Number) + "\r\n\r\n" + err.Description + "\r\n\r\n" + err.Source, ui::vbCritical,
                 kTitulo);
    vb::Err().Clear();
  });

  // 1. Envío fallido: nada que leer; la colección se queda para volver a enviarla.
  if (respuesta == "ERROR" || vb::Trim(respuesta).empty()) {
    // No se sabe si la Agencia lo recibió: el próximo envío lo incluye y lo que ya tenga vuelve como
    // ya existente, que se da por presentado.
    ui::MsgBox("No ha llegado la respuesta de la Agencia a este envío, así que no se sabe si recibió los datos. La "
               "declaración sigue pendiente: el próximo envío la incluye, y los clientes que la Agencia ya tenga "
               "vuelven como ya existentes y quedan presentados.",
               ui::vbCritical, kTitulo);
    return res;
  }
  // 2-5. Lectura y clase de respuesta.
  envio::RespuestaAgencia r;
  if (!paso(3, [&] { r = envio::LeerRespuestaAgencia(respuesta, envio::EtiquetasCobrosMetalico(p.EsEmpresaIVA), true); })) return res;
  Almacen a;
  std::optional<HostTable::Lote> lote;
  if (r.hayCsv) {
    a.csv = r.csv;
    if (e.ConsultaRespuesta) paso(51, [&] { e.ConsultaRespuesta->Escribir("CSV", Variant(r.csv)); });
  } else if (!r.hayCodigo) {
    AvisarFalta(r);
    return res;
  }
  // Sin líneas no hay veredicto de ningún cliente: nada se graba y la declaración se puede repetir.
  if (r.lineas.empty()) {
    if (esAnulado) InformeRespuestaCobrosMetalico("", true, a.baja);
    else
      ui::MsgBox("La respuesta de la agencia no trae el resultado de ningún registro: no se ha grabado nada.",
                 ui::vbCritical, kTitulo);
    return res;
  }
  res.aceptada = true;
  res.lineas = static_cast<long>(r.lineas.size());
  // Con veredictos que no se pueden grabar: nada grabado, la colección sigue y la ficha del envío
  // deja la respuesta para la próxima carga del libro.
  auto sinGrabar = [&] {
    lote.reset();
    a.estado.Close();
    res.pendiente = true;
    // Una baja no deja ficha: enviada otra vez, la Agencia la da por ya anulada (3001) y se graba.
    ui::MsgBox("La respuesta de la Agencia está guardada en " + respuesta +
                   ", pero sus resultados no se han podido grabar en la tabla de estado: no se ha grabado nada. " +
                   (esAnulado ? std::string("Envíe de nuevo la baja.")
                              : std::string("Se grabará al volver a cargar el libro (no presente de nuevo la declaración).")),
               ui::vbOKOnly + ui::vbCritical, kTitulo);
    return res;
  };

  // 7. Avance y tabla de estados, abierta una vez; todo lo de la respuesta se confirma junto.
  const std::string textoEstado = "Procesando respuesta de la agencia tributaria. Estado de envio: " + r.estadoEnvio;
  const long n = static_cast<long>(r.lineas.size());
  ventana::LecturaVentana& v = ventana::VentanaAbierta();
  v.TextoEstado(textoEstado);
  GaugeBas_Dibujar(-1);
  const bool abierta = paso(70, [&] {
    if (!a.estado.Open(envio::RutaTablaEstado(), "")) a.estado.RecordCount();
    a.estado.MoveFirst();
    lote.emplace(a.estado);
  });
  if (!abierta) return sinGrabar();
  const vb::Fecha ahora = vb::Now();
  for (long i = 0; i < n && !falloTabla; ++i) {
    if (i % 2 == 0) GaugeBas_Dibujar(static_cast<int32_t>(i), static_cast<double>(n));
    if (i % 5 == 0) {
      v.TextoEstado(textoEstado + " " + std::to_string(i) + "/" + std::to_string(n));
      vb::DoEvents();
    }
    const envio::LineaRespuesta& l = r.lineas[static_cast<size_t>(i)];
    // 8. Un elemento que falta deja su valor vacío: se avisa y la línea se guarda con él.
    if (!l.faltan.empty())
      paso(80, [&] { vb::Raise(vb::errObjetoNoEstablecido, envio::TextoLineaIncompleta(i + 1, l), "CobrosEnMetalico"); });
    if (e.ConsultaRespuesta) paso(81, [&] { e.ConsultaRespuesta->Escribir("NombreRazon", Variant(l.nombre)); });
    const std::string id = !l.nif.empty() ? l.nif : l.idOtro;
    if (esAnulado) paso(100, [&] { a.Baja(l, id, ahora); });
    else paso(90, [&] { a.Alta(l, id, ahora); });
  }
  // 11. Cierre, informe y la colección suelta: la próxima declaración se calcula de nuevo.
  if (falloTabla || !paso(110, [&] {
        lote->Confirmar();
        lote.reset();
        a.estado.Close();
      }))
    return sinGrabar();
  GaugeBas_Dibujar(0);
  v.TextoEstado(textoEstado + " " + std::to_string(n) + "/" + std::to_string(n));
  paso(111, [&] { InformeRespuestaCobrosMetalico(a.listado.Text(), esAnulado, a.baja); });
  SoltarColeccionCobrosMetalico();
  res.guardadas = res.lineas;
  return res;
}

}  // namespace cobrosmetalico
