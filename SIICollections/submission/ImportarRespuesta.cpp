// Importación de un fichero de respuesta de la agencia (ver la cabecera).
#include "submission/ImportarRespuesta.h"

#include "common/LecturaVentana.h"
#include "common/Programa.h"
#include "host/LectorLibroIva.h"
#include "issued/ClasificadorEmitidas.h"
#include "submission/EstadoEnvio.h"
#include "submission/RespuestaEmitidas.h"
#include "submission/RespuestaLibros.h"
#include "ui/Formularios.h"
#include "ui/UiPort.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace envio {

void CmdImportarResp_Click() {
  Programa& p = ElPrograma();
  IncidenciasLibro colectores;

  // 2. Opciones.
  ui::FormularioOpciones f;
  f.SetTitle("Seleccione opciones");
  f.AddField("Emitidas", 31, 1, "1");
  f.AddField("Recibidas", 31, 1, "0");
  f.AddField("Periodo Presentacion", 8, 2, "00");
  f.AddField("Fichero", 27, 90, "*.xml");
  if (!f.Show()) return;
  // 3-4.
  const std::string fichero = f.FieldText(4);
  if (vb::Trim(fichero).empty()) {
    ui::MsgBox("no se puede importar", ui::vbOKOnly + ui::vbInformation);
    return;
  }
  const bool emitidas = f.SelectedOption() == 1;
  // 5-6.
  if (p.ColeccionLibroIVA) p.ColeccionLibroIVA->Clear();
  if (p.ColeccionEmitidas) p.ColeccionEmitidas->Clear();
  ventana::VentanaAbierta().TextoEstado("Procesando el Libro de IVA/IGIC Repercutido");
  // La lista de tipos excluidos es la de la configuración, como en la importación del libro: sin
  // ella cada línea admitida daba el error 381.
  const ValoresLectorLibro lector(ventana::VentanaAbierta().InicioPeriodo(), ventana::VentanaAbierta().FinPeriodo(),
                                  p.RegimenSeleccionado, ventana::VentanaAbierta().TiposConfiguracion());

  if (emitidas) {
    // 7. Letras del libro por el régimen elegido (empresa con establecimiento permanente).
    std::string letras = "RCFK";
    if (p.EsEstablecimientoPermanente) {
      p.EsEmpresaIVA = p.RegimenSeleccionado != 2;
      letras = p.EsEmpresaIVA ? "RF" : "CK";
    }
    LEERLIBROIVAIGIC("EMITIDAS", letras, colectores, lector);
    bool clasificadas = false;
    vb::PasoAPaso paso([](int) {
      ui::MsgBox(std::to_string(vb::Err().Number) + "\r\n\r\n" + vb::Err().Description, ui::vbOKOnly + ui::vbCritical,
                 "Velmorix SII");
      vb::Err().Clear();
    });
    paso(73, [&] {
      CrearColeccionEmitidas(colectores);
      clasificadas = true;
    });
    // Sin clasificación no se guarda: el fichero se podría guardar contra facturas que faltan.
    if (!clasificadas) return;
    GrabaRespuestaXMLManual(fichero);
  } else {
    // 8. Recibidas: antes el ejercicio anterior si el periodo empieza en él.
    const int ano = AnoDe(ventana::VentanaAbierta().InicioPeriodo());
    if (ano != 0 && ano < AnoEjercicio() && !vb::Trim(p.CarpetaDatosAnterior).empty())
      LEERLIBROIVAIGICANT("RECIBIDAS", "STGL", colectores, lector);
    LEERLIBROIVAIGIC("RECIBIDAS", "STGL", colectores, lector);
    Graba_Resultados(fichero, false, false);
  }
  ui::MsgBox("Proceso finalizado", ui::vbOKOnly + ui::vbInformation);
}

}  // namespace envio
