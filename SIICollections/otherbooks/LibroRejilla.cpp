// Servicios de los lectores de los libros por rejilla (ver la cabecera).
#include "otherbooks/LibroRejilla.h"

#include "common/ConversionesTexto.h"
#include "common/IdUnico.h"
#include "host/LibroIva.h"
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
  const std::string idSii = CampoRecortado(libro, libroiva::kIdSii);
  const std::string id = !idSii.empty() ? idSii
                                        : CampoRecortado(libro, libroiva::kAsiento) +
                                              CampoRecortado(libro, libroiva::kFechaContable) +
                                              CampoRecortado(libro, libroiva::kCliente) +
                                              CampoRecortado(libro, libroiva::kNif) + CampoRecortado(libro, libroiva::kFactura);
  estados.SetFilter(hosttable::Filtro::Campo(envio::kId).Igual(id));
  estados.MoveFirst();
  return estados.RecordCount() == 0;
}

std::string LineaIncidencia(hosttable::HostTable& l, const std::string& mensaje) {
  return Campo(l, libroiva::kCliente) + "\t" + Campo(l, libroiva::kNombre) + "\t" + Campo(l, libroiva::kFechaFactura) +
         "\t" + Campo(l, libroiva::kOrden) + "\t" + Campo(l, libroiva::kAsiento) + "\t" + mensaje + "\r\n";
}

std::string FormatoImporte(double valor) { return vb::FormatoNumero(valor, "###,###,##0.00"); }

Importes SumarImportes(hosttable::HostTable& t) {
  Importes i;
  for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
    i.base += TextoANumero(std::string_view(Campo(t, libroiva::kBase)));
    i.cuota += TextoANumero(std::string_view(Campo(t, libroiva::kCuota)));
    i.total += TextoANumero(std::string_view(Campo(t, libroiva::kTotal)));
  }
  return i;
}

Filtro FiltroAsiento(const std::string& cuenta, const std::string& nif, const std::string& asiento) {
  return Filtro::Campo(libroiva::kCliente)
      .Igual(vb::Trim(cuenta))
      .Y(Filtro::Campo(libroiva::kNif).Igual(vb::Trim(nif)))
      .Y(Filtro::Campo(libroiva::kAsiento).Igual(vb::Trim(asiento)));
}

std::string AnotarIdSii(hosttable::HostTable& t, const std::string& cuenta, const std::string& nif,
                        const std::string& asiento, const std::string& factura) {
  const std::string id = GenerarIdUnico();
  t.SetFilter(FiltroAsiento(cuenta, nif, asiento)
                  .Y(Filtro::Campo(libroiva::kFactura).Igual(vb::Trim(factura)))
                  .Y(Filtro::Campo(libroiva::kIdSii).Igual(std::string())));
  for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
    t.Edit();
    t.SetField(libroiva::kIdSii, 0, vb::Variant(id));
    t.Update();
  }
  return id;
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
