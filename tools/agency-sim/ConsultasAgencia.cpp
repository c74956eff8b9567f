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
  using T = TipoRespuestaConsulta;
  const std::string elemento = NombreLocal(peticion);
  T tipo;
  if (elemento == "ConsultaLRFacturasEmitidas")
    tipo = T::Emitidas;
  else if (elemento == "ConsultaLRFacturasRecibidas")
    tipo = T::Recibidas;
  else if (elemento == "ConsultaLRFactInformadasCliente")
    tipo = T::InformadasCliente;
  else if (elemento == "ConsultaLRFactInformadasProveedor")
    tipo = T::InformadasProveedor;
  else
    return Falta(regimen, "Server", "Codigo[-1].La operación " + elemento + " no está disponible en el simulador.");
  const bool propias = tipo == T::Emitidas || tipo == T::Recibidas;

  // 1. Esquema y titular.
  if (auto falta = ComprobarPeticion(validador, regimen, Esquema::ConsultaLR, peticion)) return *falta;
  const xmlNode* cabecera = Ruta(peticion, "Cabecera");
  const std::string titular = NifTitular(cabecera);

  // 2. El periodo pedido: el de liquidación de lo propio, el de imputación de lo que informan otros.
  const xmlNode* filtro = Ruta(peticion, "FiltroConsulta");
  DatosConsulta datos;
  datos.regimen = regimen;
  datos.tipo = tipo;
  datos.cabecera = cabecera;
  datos.ejercicio = TextoRuta(filtro, propias ? "PeriodoLiquidacion/Ejercicio" : "PeriodoImputacion/EjercicioImputacion");
  datos.periodo = TextoRuta(filtro, propias ? "PeriodoLiquidacion/Periodo" : "PeriodoImputacion/PeriodoImputacion");
  // Lo propio, o lo que otros titulares presentaron con el NIF del que consulta: como emisor de sus
  // recibidas (lo que informan los clientes) o como contraparte de sus emitidas (los proveedores).
  const std::string reg = NombreRegimen(regimen);
  std::vector<RegistroAgencia> todos;
  if (propias)
    todos = almacen.Registros(reg, NombreLibro(op.libro), titular);
  else if (tipo == T::InformadasCliente)
    todos = almacen.RegistrosDeOtros(reg, NombreLibro(Libro::FacturasRecibidas), AlmacenAgencia::Papel::Emisor, titular);
  else
    todos = almacen.RegistrosDeOtros(reg, NombreLibro(Libro::FacturasEmitidas), AlmacenAgencia::Papel::Contraparte, titular);
  std::vector<RegistroAgencia> periodo;
  for (RegistroAgencia& r : todos)
    if (r.ejercicio == datos.ejercicio && r.periodo == datos.periodo && (propias || r.estado != "Anulada"))
      periodo.push_back(std::move(r));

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
  if (propias)
    for (const RegistroAgencia& r :
         almacen.Registros(reg, NombreLibro(tipo == T::Emitidas ? Libro::CobrosEmitidas : Libro::PagosRecibidas), titular))
      conCobros.insert(r.clave.substr(0, r.clave.find('#')));

  // 4. Cada registro con lo que se presentó la última vez y su historia.
  std::vector<DocumentoXml> documentos;
  documentos.reserve(hasta - desde);
  const bool ladoEmitidas = tipo == T::Emitidas || tipo == T::InformadasProveedor;
  for (size_t i = desde; i < hasta; ++i) {
    const RegistroAgencia& r = periodo[i];
    documentos.push_back(LeerXml(r.xml));
    const xmlNode* raiz = documentos.back().Valido() ? xmlDocGetRootElement(documentos.back().Doc()) : nullptr;
    RegistroConsultado c;
    c.idFactura = Ruta(raiz, "IDFactura");
    c.factura = Ruta(raiz, ladoEmitidas ? "FacturaExpedida" : "FacturaRecibida");
    c.nifPresentador = titular;
    c.csvAlta = r.csvAlta;
    c.timestampAlta = r.timestampAlta;
    c.timestampUltima = r.timestamp;
    c.estado = r.estado;
    if (r.estado == "AceptadaConErrores") {
      c.codigo = r.codigoError;
      c.descripcion = r.descripcionError;
    }
    c.conCobrosOPagos = conCobros.count(r.clave) > 0;
    if (!propias) {
      c.ejercicio = r.ejercicio;
      c.periodo = r.periodo;
      c.numSerie = r.numSerie;
      c.fecha = r.fechaExpedicion;
      c.nombreInformante = r.nombreTitular;
      c.nifInformante = r.titular;
      // El emisor: quien consulta (lo informan sus clientes) o quien presentó (sus proveedores).
      c.nifEmisor = tipo == T::InformadasCliente ? titular : r.titular;
      c.nombreEmisor = tipo == T::InformadasCliente ? NombreTitular(cabecera) : r.nombreTitular;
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
