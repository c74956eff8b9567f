// Servicios de los lectores de los libros por rejilla (ver la cabecera).
#include "otherbooks/LibroRejilla.h"

#include "common/ConversionesTexto.h"
#include "common/IdUnico.h"
#include "host/LibroIva.h"
#include "host/NumeroFactura.h"
#include "hostutilities/HostUtilities.h"
#include "mainwindow/FrmSII.h"
#include "submission/EstadoEnvio.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"

namespace otroslibros {

using hosttable::Filtro;

std::string Campo(hosttable::HostTable& t, int16_t numero) { return vb::CStr(t.Field(numero, 0)); }

std::string CampoRecortado(hosttable::HostTable& t, int16_t numero) { return vb::Trim(Campo(t, numero)); }

bool SinRegistroDeEstado(hosttable::HostTable& libro, hosttable::HostTable& estados) {
  const std::string id = CampoRecortado(libro, libroiva::kAsiento) + CampoRecortado(libro, libroiva::kFechaContable) +
                         CampoRecortado(libro, libroiva::kCliente) + CampoRecortado(libro, libroiva::kNif) +
                         CampoRecortado(libro, libroiva::kFactura);
  estados.SetFilter(Filtro::Campo(envio::kId).Igual(id));
  estados.MoveFirst();
  return estados.RecordCount() == 0;
}

bool IncidenciasFechaExpedicion(hosttable::HostTable& l, const vb::Fecha& ahora, std::string& incidencias) {
  const std::string fecha = CampoRecortado(l, libroiva::kFechaFactura);
  if (!vb::IsDate(vb::Variant(fecha))) return false;
  const vb::Fecha f = vb::CDate(vb::Variant(fecha));
  const bool futura = f > ahora;
  if (futura)
    incidencias += LineaIncidencia(l, "REGISTRO CON FECHA EMISIÓN SUPERIOR A LA FECHA ACTUAL, AEAT DENEGARÁ LA FACTURA");
  if (f < vb::DateAdd("d", -7300, ahora))
    incidencias += LineaIncidencia(l, "REGISTRO CON FECHA EMISIÓN ANTERIOR A 20 AÑOS A DÍA DE HOY, AEAT DENEGARÁ LA FACTURA");
  return futura;
}

std::string LineaIncidencia(hosttable::HostTable& l, const std::string& mensaje) {
  return Campo(l, libroiva::kCliente) + "\t" + Campo(l, libroiva::kNombre) + "\t" + Campo(l, libroiva::kFechaFactura) +
         "\t" + Campo(l, libroiva::kOrden) + "\t" + Campo(l, libroiva::kAsiento) + "\t" + mensaje + "\r\n";
}

std::string FormatoImporte(double valor) { return vb::FormatoNumero(valor, "###,###,##0.00"); }

Importes SumarImportes(hosttable::HostTable& t, const libroiva::FacturaReunida& f) {
  Importes i;
  t.SelectRecords(f.Registros());
  for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
    i.base += TextoANumero(std::string_view(Campo(t, libroiva::kBase)));
    i.cuota += TextoANumero(std::string_view(Campo(t, libroiva::kCuota)));
    i.total += TextoANumero(std::string_view(Campo(t, libroiva::kTotal)));
  }
  return i;
}

std::string NumeroPresentado(hosttable::HostTable& l) {
  const std::string serie = CampoRecortado(l, libroiva::kSerie);
  const std::string factura = CampoRecortado(l, libroiva::kFactura);
  const std::string extendida = CampoRecortado(l, libroiva::kFacturaExtendida);
  // Letras de las recibidas: soportado, sus rectificativas, AIEM soportado y pagos por caja.
  const std::string letra = vb::UCase(CampoRecortado(l, libroiva::kLetra));
  if (letra.size() == 1 && std::string_view("STGLAVX").find(letra[0]) != std::string_view::npos)
    return libroiva::NumeroFacturaRecibida(serie, factura, extendida);
  return libroiva::NumeroFacturaEmitida(serie, extendida, vb::CStr(l.Field(libroiva::kGrupo, libroiva::kFacturasResumen)),
                                        factura, false)
      .numero;
}

namespace {

struct Propietaria {
  std::string clave;         // vacía: el ID no es de ninguna factura del libro
  bool registrada = false;  // su registro de estado la describe
};

// Un registro de estado describe la factura de la línea con la regla de todos los libros; aquí sus
// números son también el presentado por este libro y el que daban antes (serie y número juntos).
bool Describe(const std::string& nifRegistro, const std::string& numeroRegistro, hosttable::HostTable& linea) {
  const libroiva::IdentidadFactura f = libroiva::IdentidadFactura::De(linea);
  return libroiva::RegistroDescribeFactura(nifRegistro, numeroRegistro, f,
                                           {NumeroPresentado(linea), f.serie + libroiva::NumeroLargoRecibida(f.numero, f.extendido)});
}

// De qué factura es un ID: la primera, en el orden del libro, que describe uno de sus registros de
// estado; sin registros, la primera que lo lleva; con registros que no describen a ninguna, de
// ninguna.
Propietaria PropietariaDelId(const std::string& id, hosttable::HostTable& libro2, hosttable::HostTable& estados) {
  std::vector<std::pair<std::string, std::string>> registros;  // NIF y número
  estados.SetFilter(Filtro::Campo(envio::kId).Igual(id));
  for (estados.MoveFirst(); !estados.Eof(); estados.MoveNext())
    registros.emplace_back(CampoRecortado(estados, envio::kNif), CampoRecortado(estados, envio::kNumeroFactura));
  libro2.SetFilter(Filtro::Campo(libroiva::kIdSii).Igual(id));
  std::string primera;
  for (libro2.MoveFirst(); !libro2.Eof(); libro2.MoveNext()) {
    const std::string clave = libroiva::ClaveFactura(libro2);
    if (primera.empty()) primera = clave;
    if (registros.empty()) break;
    for (const auto& [nif, numero] : registros)
      if (Describe(nif, numero, libro2)) return {clave, true};
  }
  if (!registros.empty()) return {};
  return {primera, false};
}

}  // namespace

IdDeFactura IdSiiDeFactura(hosttable::HostTable& linea, const libroiva::FacturaReunida& f, hosttable::HostTable& libro2,
                           hosttable::HostTable& estados) {
  const std::vector<std::string> ids = f.Ids();
  // Sin ID en ninguna línea: la búsqueda por el id compuesto de la línea.
  if (ids.empty()) return {std::string(), !SinRegistroDeEstado(linea, estados)};
  const std::string clave = f.identidad.Clave();
  std::vector<Propietaria> propietarias;
  for (const std::string& id : ids) propietarias.push_back(PropietariaDelId(id, libro2, estados));
  for (size_t i = 0; i < ids.size(); ++i)
    if (propietarias[i].clave == clave && propietarias[i].registrada) {
      // Registrada: sus líneas con otro ID o sin él pasan a llevar el suyo.
      AnotarIdSii(libro2, f, ids[i]);
      return {ids[i], true};
    }
  for (size_t i = 0; i < ids.size(); ++i)
    if (propietarias[i].clave == clave) return {ids[i], false};
  return {};
}

std::string AnotarIdSii(hosttable::HostTable& libro2, const libroiva::FacturaReunida& f, const std::string& id) {
  const std::string suyo = vb::Trim(id).empty() ? GenerarIdUnico() : vb::Trim(id);
  libroiva::EscribirIdSii(libro2, f.RegistrosSin(suyo), suyo);
  return suyo;
}

libroiva::FacturaReunida LineasDeLaFactura(hosttable::HostTable& linea, hosttable::HostTable& libro2) {
  libroiva::LineasPorFactura lineas;
  libro2.SetFilter(libroiva::IdentidadFactura::De(linea).Lineas());
  lineas.Reunir(libro2);
  if (lineas.Facturas().empty()) return {libroiva::IdentidadFactura::De(linea), {}};
  return lineas.Facturas().front();
}

bool CabeEnRejilla(const ventana::FrmSII& v, int32_t fila) { return fila < v.FX1.Rows(); }

void ImprimirIncidencias(const std::string& texto, int primerModo) {
  const std::string hoy = vb::FormatoFecha(vb::Date(), "dd/mm/yyyy");
  for (int modo : {primerModo, 1})
    UtilidadesHost().PrintListing(modo, "Revise los errores en los Tipos de Iva", texto, hoy,
                                  "Cliente,Nombre,Fecha,Nº Orden,Asiento,Error", "20,0,5,0,0,0", "10,25,8,6,25,25", "",
                                  1, "");
}

std::string AvisoRejillaLlena(long sinLeer) {
  return "\t\t\t\t\tLA REJILLA ESTÁ LLENA: " + std::to_string(sinLeer) +
         " LÍNEA(S) QUEDAN PARA UNA LECTURA SIGUIENTE, TRAS PRESENTAR LAS QUE SE MUESTRAN\r\n";
}

}  // namespace otroslibros
