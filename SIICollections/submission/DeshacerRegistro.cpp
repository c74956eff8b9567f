// Deshacer el registro de un envío fallido (ver la cabecera).
#include "submission/DeshacerRegistro.h"

#include <string>
#include <vector>

#include "com/Dispatch.h"
#include "common/LecturaVentana.h"
#include "common/Programa.h"
#include "hosttable/HostTable.h"
#include "config/CopiaSeguridadTablas.h"
#include "submission/EstadoEnvio.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace envio {

using hosttable::Filtro;
using hosttable::HostTable;

namespace {

constexpr long kUmbralCopia = 50;

}  // namespace

int UmbralEnvioEmitidas() {
  const Programa& p = ElPrograma();
  return p.ExcluirAvisos ? 1 : (p.ExcluirErrores ? 2 : 3);
}

namespace {

// Los registros de los ids de la lista en las tablas de un ejercicio, y el ID SII de sus líneas.
void DeshacerEnEjercicio(const std::string& rutaEstado, const std::string& rutaLibro, const std::string& tablaLibro,
                         const std::string& carpeta, const std::vector<std::string>& ids) {
  vb::PasoAPaso paso([](int) { vb::Err().Clear(); });
  HostTable estado, libro;
  paso(3, [&] {
    estado.Open(rutaEstado, "");
    estado.MoveFirst();
  });
  paso(3, [&] {
    libro.Open(rutaLibro, "");
    libro.MoveFirst();
  });
  for (const std::string& id : ids) {
    // La copia del libro se decide antes de tocar nada del id: sin ella (y sin el permiso del
    // usuario) ni se borran sus registros ni se quitan sus enlaces, que irían juntos.
    bool seguir = true;
    paso(52, [&] {
      libro.SetFilter(Filtro::Campo("ID SII").Igual(id));
      libro.MoveFirst();
    });
    paso(53, [&] {
      if (libro.RecordCount() > kUmbralCopia) seguir = config::CopiaAntesDeCambiar(tablaLibro, carpeta);
    });
    if (!seguir) continue;
    paso(51, [&] {
      estado.SetFilter(Filtro::Campo("ID").Igual(id));
      estado.MoveFirst();
      estado.DeleteSelection(-1);
    });
    paso(54, [&] { PonerCampoLineas(libro, kLibroIdSii, ""); });
  }
  estado.Close();
  libro.Close();
}

}  // namespace

void DeshacerRegistroPorId() {
  // Sólo con la pestaña "Pendientes" a la vista: una baja fallida se hace desde "Correcto" y no
  // debe tocar lo que registró un envío anterior.
  if (ventana::VentanaAbierta().Pestana() != 0) return;
  const Programa& p = ElPrograma();
  std::vector<std::string> ids;
  const auto piezas = vb::Split(ElEstadoEnvio().ListaIdsPendientes.Text(), "\r\n");
  for (size_t i = 0; i + 1 < piezas.size(); ++i) {
    const std::string id = vb::Trim(piezas[i]);
    if (!id.empty()) ids.push_back(id);  // un id vacío seleccionaría todo lo que no tiene id
  }
  DeshacerEnEjercicio(RutaTablaEstado(), RutaLibro(), "iva01" + p.NumeroEmpresa, p.CarpetaDatos, ids);
  // El registro pone las filas de fecha anterior al ejercicio en las tablas del ejercicio anterior:
  // sin deshacerlas ahí quedarían registradas sin presentar, fuera de pendientes para siempre.
  if (HayEjercicioAnterior())
    DeshacerEnEjercicio(RutaTablaEstadoAnterior(), RutaLibroAnterior(), "iva01" + p.NumeroEmpresaAnterior,
                        p.CarpetaDatosAnterior, ids);
  vb::Err().Clear();
}

void DeshacerRegistroEmitidas() {
  const Programa& p = ElPrograma();
  HostTable estado, libro;
  estado.Open(RutaTablaEstado(), "");
  estado.MoveFirst();
  libro.Open(RutaLibro(), "");
  libro.MoveFirst();
  const int umbral = UmbralEnvioEmitidas();
  if (auto coleccion = ElPrograma().ColeccionEmitidas) {
    for (const auto& elemento : *coleccion) {
      auto factura = elemento.ComoObjeto();
      if (!factura) continue;
      if (factura->Leer("COLEM00ESTADOFACTURA").ComoDoble() >= umbral) continue;
      const std::string id = factura->Leer("COLEM49IDSII").ComoTexto();
      if (vb::Trim(id).empty()) continue;
      estado.SetFilter(Filtro::Campo("ID").Igual(id));
      libro.SetFilter(Filtro::Campo("ID SII").Igual(id));
      // Las dos copias antes de tocar nada: la factura se deshace entera o no se toca.
      if (estado.RecordCount() > kUmbralCopia && !config::CopiaAntesDeCambiar("VXSII" + p.NumeroEmpresa, p.CarpetaDatos))
        continue;
      if (libro.RecordCount() > kUmbralCopia && !config::CopiaAntesDeCambiar("iva01" + p.NumeroEmpresa, p.CarpetaDatos))
        continue;
      if (estado.RecordCount() > 0) estado.DeleteSelection(-1);
      if (libro.RecordCount() > 0) PonerCampoLineas(libro, kLibroPresentacion, "");
    }
  }
  estado.Close();
  libro.Close();
}

}  // namespace envio
