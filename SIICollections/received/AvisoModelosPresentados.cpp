// Aviso de modelos ya liquidados para el mes de presentación de una recibida.
#include "received/AvisoModelosPresentados.h"

#include "common/Programa.h"
#include "host/LibroIva.h"
#include "hosttable/Filtro.h"
#include "hosttable/HostTable.h"
#include "mainwindow/Rejilla.h"
#include "vb/Texto.h"

namespace recibidas {

void AvisoModelosPresentados(LineaRecibida& l, std::string& mesesVistos) {
  using hosttable::Filtro;
  Programa& p = ElPrograma();
  const std::string mes = l.FX1.TextMatrix(l.fila, 0);
  if (vb::InStr(mesesVistos, mes) > 0) return;
  mesesVistos += "|" + mes;
  // Sin datos globales el anfitrión no tiene modelos presentados: nada puede estar liquidado.
  if (p.FicheroModelos.FileName().empty()) return;
  // Año de la fecha de grabación (IVA) o de la de factura (IGIC): "20" y sus dos últimas cifras.
  const std::string fecha = p.EsEmpresaIVA ? CampoLibro(l.libro, libroiva::kGrupo, 1)
                                           : CampoLibro(l.libro, libroiva::kFechaFactura);
  const std::string anio = "20" + vb::Right(vb::Trim(fecha), 2);
  hosttable::HostTable& modelos = p.FicheroModelos;
  modelos.SetFilter(Filtro::Campo("NIF")
                        .Igual(p.NifEmpresa)
                        .Y(Filtro::Campo("EJERCICIO").Igual(anio))
                        .Y(Filtro::Campo("PERIODO").Igual(mes))
                        .Y(Filtro::Campo("MODELO").Contiene(p.EsEmpresaIVA ? "MODELO303" : "MODELO417")));
  modelos.MoveFirst();
  for (; !modelos.Eof(); modelos.MoveNext()) {
    if (modelos.Field(9, 0).ComoTexto() != "3") continue;
    AnotarIncidencia(l, kAvisos,
                     "AVISO: LAS FACTURAS ESTÁN EN UN PERIODO " + mes +
                         " YA LIQUIDADO EN MÓDULO FISCAL, SI LAS PRESENTAN, DEBERÁ REALIZAR LIQUIDACIÓN COMPLEMENTARIA");
  }
}

}  // namespace recibidas
