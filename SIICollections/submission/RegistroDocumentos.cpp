// Registro de los documentos de un envío de los libros por rejilla (ver la cabecera).
#include "submission/RegistroDocumentos.h"

#include <optional>

#include "common/LecturaVentana.h"
#include "common/MedidorProgreso.h"
#include "common/Programa.h"
#include "hosttable/HostTable.h"
#include "submission/ErroresEnvio.h"
#include "submission/EstadoEnvio.h"
#include "submission/PuntosCorte.h"
#include "ui/UiPort.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace envio {

using hosttable::Filtro;
using hosttable::HostTable;

namespace {

constexpr int kColumnaFecha = 2;
constexpr int kColumnaIdControl = 32;

// La fila es del ejercicio anterior: su fecha es de un año anterior al de la empresa y hay
// ejercicio anterior configurado.
bool FilaDelAnterior(const ventana::LecturaVentana& v, long fila) {
  if (!HayEjercicioAnterior()) return false;
  const int ano = AnoDe(v.Celda(fila, kColumnaFecha));
  return ano != 0 && ano < AnoEjercicio();
}

void CopiarCampos(HostTable& t, const ventana::LecturaVentana& v, long fila) {
  for (int16_t c = 1; c <= 29; ++c) t.SetField(c, 0, vb::Variant(vb::Trim(v.Celda(fila, c))));
}

}  // namespace

bool Graba_documentos(const std::string& id, int16_t linea, int16_t) {
  EstadoEnvio& e = ElEstadoEnvio();
  const ventana::LecturaVentana& v = ventana::VentanaAbierta();
  const bool refresco = !vb::Trim(id).empty();
  vb::PasoAPaso paso([&](int numero) {
    InformarError({"sii.documents.persist.failed", "sii.data", "FrmSII", "Graba_documentos",
                   "persist-generated-documents"},
                  numero,
                  std::string("automatico=") + TextoBooleano(ElPrograma().ModoAutomatico) +
                      "; id_presente=" + TextoBooleano(refresco) + "; linea=" + std::to_string(linea),
                  "Velmorix SII", "Formulario Principal");
  });

  // 1-2. Indicador limpio, tabla actual abierta. El registro de un envío se confirma entero o nada:
  // con la tabla cogida por otro proceso se espera una vez, no una vez por fila.
  GaugeBas_Dibujar(0);
  GaugeBas_Dibujar(-1);
  HostTable actual, anterior;
  std::optional<HostTable::Lote> loteActual, loteAnterior;
  bool anteriorAbierta = false;
  bool registrado = paso(2, [&] {
    actual.Open(RutaTablaEstado(), "");
    actual.MoveFirst();
    if (!refresco) loteActual.emplace(actual);
  });
  auto tablaDe = [&](long fila) -> HostTable& {
    if (!FilaDelAnterior(v, fila)) return actual;
    if (!anteriorAbierta) {
      anteriorAbierta = true;
      anterior.Open(RutaTablaEstadoAnterior(), "");
      anterior.MoveFirst();
      if (!refresco) loteAnterior.emplace(anterior);
    }
    return anterior;
  };

  if (refresco) {
    registrado = paso(10, [&] {
      // Un id en blanco nunca selecciona: con él se tomaría cualquier registro sin id.
      const std::string idFila = vb::Trim(v.Celda(linea, kColumnaIdControl));
      if (idFila.empty()) return;
      HostTable& t = tablaDe(linea);
      t.SetFilter(Filtro::Campo("ID").Igual(idFila));
      t.MoveFirst();
      if (t.RecordCount() > 0) {
        t.Edit();
        CopiarCampos(t, v, linea);
        t.Update();
      }
    }) && registrado;
  } else {
    const long total = v.Filas() - 1;
    for (long fila = 1; registrado && fila <= total; ++fila) {
      paso(20, [&] {
        ventana::VentanaAbierta().TextoEstado("Guardando " + std::to_string(fila) + " de " + std::to_string(total) + " del envío");
        GaugeBas_Dibujar(static_cast<int32_t>(fila), static_cast<double>(total));
      });
      registrado = paso(21, [&] {
        const std::string idFila = vb::Trim(v.Celda(fila, kColumnaIdControl));
        // Una fila sin id no se registra: ni se podría encontrar ni deshacer por su id. Tampoco la
        // que el mensaje dejó fuera (la Agencia no la admitiría): no se envía.
        if (idFila.empty() || ElPrograma().FilasFueraDelMensaje.count(fila)) return;
        HostTable& t = tablaDe(fila);
        t.SetFilter(Filtro::Campo("ID").Igual(idFila));
        t.MoveFirst();
        if (t.RecordCount() > 0) return;
        e.ListaIdsPendientes.Append(idFila + "\r\n");
        t.AddNew();
        t.SetField(kEstado, 0, vb::Variant("INCORRECTO"));
        t.SetField(kLibroRegistro, 0, vb::Variant(vb::UCase(vb::Trim(v.TextoLibro()))));
        t.SetField(kId, 0, vb::Variant(idFila));
        CopiarCampos(t, v, fila);
        t.Update();
      });
    }
    // La ficha del envío antes de confirmar su registro: un corte entre los dos deja una ficha sin
    // respuesta, que la próxima carga del libro deshace (ids aún sin registro: no borra nada); nunca
    // un registro sin ficha, que sacaría sus documentos de pendientes sin haberlos presentado.
    if (registrado)
      registrado = paso(22, [&] {
        e.fichaRegistrada = AbrirEnvioPendiente(ElPrograma().NifEmpresa, v.IndiceLibro(), e.RutaXmlGenerado(),
                                                v.TextoComunicacion(), v.InicioPeriodo(), v.FinPeriodo(),
                                                e.ListaIdsPendientes.Text());
      });
    if (registrado)
      registrado = paso(22, [&] {
        if (loteAnterior) loteAnterior->Confirmar();
        if (loteActual) loteActual->Confirmar();
      });
    if (registrado) PuntoCorte(kCorteDocumentosRegistrados, v.IndiceLibro());
    if (!registrado && e.fichaRegistrada) {
      paso(23, [&] { CerrarEnvioPendiente(*e.fichaRegistrada); });
      e.fichaRegistrada.reset();
    }
    if (!registrado) {
      // Nada de este envío quedó registrado (los lotes se deshacen al cerrar): no hay ids que deshacer.
      e.ListaIdsPendientes.Clear();
      const std::string texto = "No se han podido registrar los documentos del envío de " + vb::Trim(v.TextoLibro()) +
                                " en la tabla de estado: no se ha enviado nada.";
      if (ElPrograma().ModoAutomatico) ElPrograma().RegistroErroresAutomatico.Append("Formulario Principal\t" + texto + "\r\n");
      else ui::MsgBox(texto, ui::vbOKOnly + ui::vbCritical, "Velmorix SII");
    }
  }

  loteActual.reset();
  loteAnterior.reset();
  actual.Close();
  anterior.Close();
  GaugeBas_Dibujar(0);
  return registrado;
}

}  // namespace envio
