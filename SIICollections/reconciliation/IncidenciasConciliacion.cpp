// Listas de diferencias de la conciliación.
#include "reconciliation/IncidenciasConciliacion.h"

#include "common/Programa.h"
#include "hosttable/HostTable.h"
#include "reconciliation/RegistrosConciliacion.h"
#include "submission/EstadoEnvio.h"
#include "ui/UiPort.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

using hosttable::Filtro;
using hosttable::HostTable;

namespace conciliacion {

std::vector<std::string>& ListaIncidencias::Añadir(long n) {
  if (n > 32767) vb::Raise(6, "Desbordamiento");
  std::vector<std::string> fila(columnas.size());
  fila[0] = std::to_string(n);
  filas.push_back(std::move(fila));
  marcadas.push_back(false);
  return filas.back();
}

ListaIncidencias NuevaListaLibro() {
  return {{"Nº", "Fecha", "Asiento", "Factura", "NIF", "Nombre Contraparte", "Información Adicional", "IDSSI"}, {}, {}};
}

ListaIncidencias NuevaListaAgencia() {
  return {{"Nº", "Fecha", "Factura", "NIF", "Nombre Contraparte", "Información Adicional"}, {}, {}};
}

bool StringArrayCheck(const std::vector<std::string>& elementos) {
  return elementos.size() > 1 || (elementos.size() == 1 && !elementos[0].empty());
}

namespace {

// Las filas de una sección en la lista: "campos" celdas desde la 1, recortadas; un campo de más
// no se pone y uno que falta queda vacío. Una fila vacía no se lista. Con "oculta", el campo
// siguiente a los mostrados va a esa celda (sin mostrar).
void Repartir(const std::string& seccion, ListaIncidencias& lista, size_t campos, size_t oculta = 0) {
  const std::vector<std::string> filas = vb::Split(seccion, vb::vbCrLf);
  if (!StringArrayCheck(filas)) return;
  long n = 1;
  for (size_t i = 0; i + 1 < filas.size(); ++i) {
    if (filas[i].empty()) continue;
    const std::vector<std::string> f = vb::Split(filas[i], "\t");
    auto& fila = lista.Añadir(n++);
    for (size_t k = 0; k < campos && k < f.size(); ++k) fila[k + 1] = vb::Trim(f[k]);
    if (oculta != 0 && f.size() > campos) fila[oculta] = vb::Trim(f[campos]);
  }
}

}  // namespace

void DesglosarIncidencias(const std::string& LasIncidencias, ListaIncidencias& libro, ListaIncidencias& agencia) {
  if (LasIncidencias.empty()) return;
  std::vector<std::string> secciones = vb::Split(LasIncidencias, "|");
  if (!StringArrayCheck(secciones)) return;
  secciones.resize(std::max<size_t>(secciones.size(), 3));
  // El identificador del registro de estado (séptimo campo) va a la columna oculta IDSSI: sin él,
  // marcar para reenviar una factura cuyo importe no casa no haría nada y se daría por hecho.
  Repartir(secciones[0], libro, 6, 7);
  Repartir(secciones[1], agencia, 5);
  if (secciones[2].empty()) return;
  const std::vector<std::string> periodos = vb::Split(secciones[2], vb::vbCrLf);
  if (StringArrayCheck(periodos))
    ui::MsgBox("Hay " + std::to_string(periodos.size() - 1) +
                   " Facturas con un periodo en Velmorix diferente al que tienen en Hacienda",
               ui::vbOKOnly, "VelmorixSII");
}

void CrearcoleccionVXSII(const std::string& Libroregistro) {
  HostTable t;
  if (!t.Open(envio::RutaTablaEstado(), "")) vb::Raise(53, "No se encuentra la tabla de estados SII");
  t.SetFilter(Filtro::Campo(envio::kLibroRegistro).Igual(Libroregistro));
  for (; !t.Eof(); t.MoveNext()) {
    auto r = std::make_shared<VXSIICOL>();
    r->VXSIIidsiiCol = t.Field(envio::kId).ComoTexto();
    r->VXSIIperiodoCol = t.Field(envio::kPeriodo).ComoTexto();
    r->VXSIIestadoCol = t.Field(envio::kEstado).ComoTexto();
    r->VXSIIcausaestadoCol = t.Field(envio::kCausaEstado).ComoTexto();
    r->VXSIIcsvCol = t.Field(envio::kCsv).ComoTexto();
    r->VXsIIAñadirDetalleCol(r, vb::Trim(r->VXSIIidsiiCol));
  }
  t.Close();
}

void CompararColeccionIVA01yVXSII(ListaIncidencias& libro) {
  Programa& p = ElPrograma();
  if (!p.ColeccionIVA01) return;
  long n = 0;
  for (const vb::Variant& v : *p.ColeccionIVA01) {
    const IVA01COL& r = ResumenLibro(v);
    const bool enTabla = p.ColeccionVXSII && p.ColeccionVXSII->Contiene(vb::Trim(r.IVAIDSIICOL));
    // Se lista todo candidato, haya encontrado o no antes la búsqueda otro registro.
    if (enTabla || vb::Trim(r.IVAPRESENTACIONCOL).empty()) continue;
    if (n == 0) n = static_cast<long>(libro.filas.size()) + 1;
    auto& fila = libro.Añadir(n++);
    fila[1] = vb::Trim(vb::Variant(r.IVAFECHACOL).ComoTexto());
    fila[2] = vb::Trim(r.IVAASIENTODOCCONTABLECOL);
    fila[3] = vb::Trim(r.IVAFACTURANOCOL);
    fila[4] = vb::Trim(r.IVANIFCOL);
    fila[5] = vb::Trim(r.IVANOMBRECONTRACOL);
    fila[6] = vb::Trim("La factura está en libro de impuesto con periodo " + r.IVAPRESENTACIONCOL +
                       " pero no está en el control del VXSII de lo presentado, revisar posibles inversiones del "
                       "sujeto pasivo sin asginar");
    fila[7] = vb::Trim(r.IVAIDSIICOL);
  }
}

}  // namespace conciliacion
