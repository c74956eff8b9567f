// Importación de emitidas paso a paso: cada paso numerado informa de su error y se sigue.
#include "issued/ImportacionEmitidas.h"

#include "shared/LogControl.h"
#include "common/Programa.h"
#include "common/SeleccionesTiposImpuesto.h"
#include "issued/ClasificadorEmitidas.h"
#include "ui/UiPort.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

void LeerEmitidasCol(VentanaEmitidas& ventana) {
  Programa& p = ElPrograma();
  vb::PasoAPaso paso([&](int linea) {
    LogControl_RegistrarError("sii.data.emitidas_collection.load.failed", "sii.data", "EmitidasCol", "LeerEmitidasCol",
                              "read-and-build-collection", linea,
                              std::string("automatico=") + (p.ModoAutomatico ? "True" : "False") +
                                  "; regimen_impositivo=" + std::to_string(p.RegimenSeleccionado));
    const vb::ErrObjeto& e = vb::Err();
    if (p.ModoAutomatico) {
      p.RegistroEjecucion.Append("Leer Emitidas" + vb::vbTab + std::to_string(linea) + ". " + e.Description + vb::vbCrLf);
    } else {
      const std::string dos = vb::vbCrLf + vb::vbCrLf;
      ui::MsgBox(std::to_string(linea) + dos + e.Description + dos + e.Source, ui::vbCritical, "Velmorix SII");
    }
  });

  // 1-4. Listas de incidencias, rejilla vacía con las columnas de emitidas, tipos de impuesto.
  ListasIncidencias listas;
  paso(10, [&] { ventana.VaciarRejilla(); });
  paso(20, [&] { ventana.MostrarEmitidasEnRejilla(); });
  paso(30, [&] {
    if (ConfiguracionTipos* tipos = ventana.TiposConfiguracion()) CargarTiposImpuesto(*tipos);
  });
  // 5. Letras del libro según el régimen elegido.
  std::string letras = "RCFK";
  paso(40, [&] {
    if (ventana.SoloUnRegimenVisible()) {
      p.EsEmpresaIVA = p.RegimenSeleccionado != 2;
      letras = p.EsEmpresaIVA ? "RF" : "CK";
    }
  });
  // 6-9. Colecciones nuevas y lectura (primero el ejercicio anterior si el periodo empieza en él).
  paso(50, [&] {
    p.ColeccionLibroIVA.reset();
    p.ColeccionEmitidas.reset();
    ventana.PanelEstado("Procesando el Libro de IVA/IGIC Repercutido");
  });
  paso(60, [&] {
    const auto desde = vb::TextoAFecha(ventana.PeriodoDesde());
    const bool anterior = desde && !p.CarpetaDatosAnterior.empty() &&
                          desde->Anio() < vb::Val(p.EjercicioEmpresa);
    if (anterior) LEERLIBROIVAIGICANT("EMITIDAS", letras, listas, ventana);
  });
  paso(70, [&] { LEERLIBROIVAIGIC("EMITIDAS", letras, listas, ventana); });
  // 10-11. Clasificación (con su informe de incidencias).
  paso(80, [&] { ventana.PanelEstado("Procesando registros a presentar"); });
  paso(90, [&] { CrearColeccionEmitidas(listas); });
  // 12-14. Fuera el libro; cuántas quedan y la rejilla.
  paso(100, [&] { p.ColeccionLibroIVA.reset(); });
  const long registros = p.ColeccionEmitidas ? p.ColeccionEmitidas->Count() : 0;
  paso(110, [&] { ventana.PanelEstado(std::to_string(registros) + " Documentos Pendientes de Enviar"); });
  paso(120, [&] { ventana.MostrarFilasEmitidas(registros); });
}
