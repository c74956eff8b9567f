// Consultas de facturas del simulador: filtro, página, clave de paginación y respuesta.
#include "ConsultasAgencia.h"

#include <libxml/tree.h>

#include <set>

#include "RespuestaSoap.h"
#include "XmlLectura.h"

namespace agencia {

namespace {

ResultadoPeticion Falta(Regimen regimen, const std::string& codigo, const std::string& texto) {
  return {500, EscribirFalta(regimen, codigo, texto)};
}

}  // namespace

ResultadoPeticion ResponderConsulta(const ValidadorEsquemas& validador, AlmacenAgencia& almacen, Regimen regimen,
                                    const Operacion& op, xmlNode* peticion) {
  const std::string elemento = NombreLocal(peticion);
  const bool emitidas = elemento == "ConsultaLRFacturasEmitidas";
  if (!emitidas && elemento != "ConsultaLRFacturasRecibidas")
    return Falta(regimen, "Server", "Codigo[-1].La operación " + elemento + " no está disponible en el simulador.");

  // 1. Esquema y titular.
  if (auto falta = ComprobarPeticion(validador, regimen, Esquema::ConsultaLR, peticion)) return *falta;
  const xmlNode* cabecera = Ruta(peticion, "Cabecera");
  const std::string titular = TextoRuta(cabecera, "Titular/NIF");

  // 2. Lo presentado en el periodo, en orden de presentación.
  const xmlNode* filtro = Ruta(peticion, "FiltroConsulta");
  DatosConsulta datos;
  datos.regimen = regimen;
  datos.emitidas = emitidas;
  datos.cabecera = cabecera;
  datos.ejercicio = TextoRuta(filtro, "PeriodoLiquidacion/Ejercicio");
  datos.periodo = TextoRuta(filtro, "PeriodoLiquidacion/Periodo");
  std::vector<RegistroAgencia> periodo;
  for (RegistroAgencia& r : almacen.Registros(NombreRegimen(regimen), NombreLibro(op.libro), titular))
    if (r.ejercicio == datos.ejercicio && r.periodo == datos.periodo) periodo.push_back(std::move(r));

  // 3. La página: tras el registro de la clave de paginación, si la hay. Una clave que no es de
  // ningún registro no vuelve a dar la primera página: da una vacía.
  size_t desde = 0;
  if (const xmlNode* clave = Ruta(filtro, "ClavePaginacion")) {
    const std::string emisor = IdPersona(Ruta(clave, "IDEmisorFactura"));
    const std::string num = TextoRuta(clave, "NumSerieFacturaEmisor");
    const std::string fecha = TextoRuta(clave, "FechaExpedicionFacturaEmisor");
    desde = periodo.size();
    for (size_t i = 0; i < periodo.size(); ++i)
      if (periodo[i].emisor == emisor && periodo[i].numSerie == num && periodo[i].fechaExpedicion == fecha) {
        desde = i + 1;
        break;
      }
  }
  const size_t hasta = std::min(periodo.size(), desde + kRegistrosPorPagina);
  datos.masPaginas = hasta < periodo.size();

  // Facturas con cobros o pagos de criterio de caja (su clave va delante del "#" del apunte).
  std::set<std::string> conCobros;
  for (const RegistroAgencia& r : almacen.Registros(NombreRegimen(regimen),
                                                    NombreLibro(emitidas ? Libro::CobrosEmitidas : Libro::PagosRecibidas),
                                                    titular))
    conCobros.insert(r.clave.substr(0, r.clave.find('#')));

  // 4. Cada registro con lo que se presentó la última vez y su historia.
  std::vector<DocumentoXml> documentos;
  documentos.reserve(hasta - desde);
  for (size_t i = desde; i < hasta; ++i) {
    const RegistroAgencia& r = periodo[i];
    documentos.push_back(LeerXml(r.xml));
    const xmlNode* raiz = documentos.back().Valido() ? xmlDocGetRootElement(documentos.back().Doc()) : nullptr;
    RegistroConsultado c;
    c.idFactura = Ruta(raiz, "IDFactura");
    c.factura = Ruta(raiz, emitidas ? "FacturaExpedida" : "FacturaRecibida");
    c.nifPresentador = titular;
    c.csvAlta = r.csvAlta;
    c.timestampAlta = r.timestampAlta;
    c.timestampUltima = r.timestamp;
    c.estado = r.estado;
    c.conCobrosOPagos = conCobros.count(r.clave) > 0;
    if (r.estado == "AceptadaConErrores") {
      c.codigo = r.codigoError;
      c.descripcion = r.descripcionError;
    }
    datos.registros.push_back(c);
  }
  ResultadoPeticion resultado{200, EscribirRespuestaConsulta(datos)};

  // 5. La respuesta ha de cumplir su esquema.
  const auto erroresRespuesta = validador.ValidarTexto(regimen, Esquema::RespuestaConsultaLR, resultado.cuerpo);
  if (!erroresRespuesta.empty())
    return Falta(regimen, "Server",
                 "Error interno del simulador: la respuesta no cumple RespuestaConsultaLR.xsd: " + erroresRespuesta.front());
  return resultado;
}

}  // namespace agencia
