// Listados de las dos listas de diferencias de la conciliación.
#include "reconciliation/ListadosConciliacion.h"

#include "common/Programa.h"
#include "hostutilities/HostUtilities.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"

namespace conciliacion {

// Each row is numbered by its position in the list, not by the number stored in cell 0, so the
// rows that the comparison appends still print as 1 to n.
std::string CuerpoListado(const ListaIncidencias& lista, size_t celdas) {
  std::string cuerpo;
  for (size_t i = 0; i < lista.filas.size(); ++i) {
    cuerpo += std::to_string(i + 1);
    const auto& fila = lista.filas[i];
    // A row shorter than "celdas" gets empty cells, so every line has "celdas" plus one fields;
    // with 6 on the book list, cell 7 (IDSSI) is never printed.
    for (size_t k = 1; k <= celdas; ++k) cuerpo += "\t" + (k < fila.size() ? fila[k] : std::string());
    cuerpo += "\r\n";
  }
  return cuerpo;
}

std::vector<std::string> ImprimirResultado(const ListaIncidencias& libro, const ListaIncidencias& agencia,
                                           int salida) {
  const std::string hoy = vb::FormatoFecha(vb::Date(), "dd/mm/yyyy");
  const std::string& empresa = ElPrograma().NombreFiscalEmpresa;
  HostUtilities& u = UtilidadesHost();
  std::vector<std::string> rutas;
  // The heading and both number lists give seven entries each: the row number plus the six cells
  // that CuerpoListado(libro, 6) emits.
  rutas.push_back(u.PrintListing(1,
                                 "Documentos en Velmorix que no concilian con los documentos presentados en la Agencia "
                                 "Tributaria ",
                                 CuerpoListado(libro, 6), hoy, "Nº,FECHA,N AS.,FRA,NIF,NOMBRE,INFORMACIÓN ADICIONAL",
                                 "80,5,8,0,0,0,0", "4,8,6,60,20,35,90", empresa, salida, ""));
  // Six entries here: the row number plus the five cells from CuerpoListado(agencia, 5).
  rutas.push_back(u.PrintListing(1,
                                 "Documentos presentados en la Agencia Tributaria que no se concilian con los documentos "
                                 "en Velmorix",
                                 CuerpoListado(agencia, 5), hoy, "Nº,FECHA,FRA,NIF,NOMBRE,INFORMACIÓN ADICIONAL",
                                 "80,5,0,0,0,0", "4,8,60,20,35,90", empresa, salida, ""));
  // The paths come back in print order, the book listing first and the Agency listing second.
  return rutas;
}

}  // namespace conciliacion
