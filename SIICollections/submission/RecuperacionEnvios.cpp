// Recuperación de lo que un corte dejó a medias en el libro de emitidas (ver la cabecera).
#include "submission/RecuperacionEnvios.h"

#include <optional>

#include "common/Programa.h"
#include "hosttable/HostTable.h"
#include "submission/DeshacerRegistro.h"
#include "submission/EnviosPendientes.h"
#include "submission/ErroresEnvio.h"
#include "submission/EstadoEnvio.h"
#include "submission/RespuestaEmitidas.h"
#include "submission/RespuestaLibros.h"
#include "ui/UiPort.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace envio {

using hosttable::Filtro;
using hosttable::HostTable;

namespace {

std::string Campo(HostTable& t, int16_t numero, int16_t sub = 0) { return vb::Trim(vb::CStr(t.Field(numero, sub))); }

bool SinMarca(const std::string& presentacion) { return presentacion.empty() || presentacion == "00"; }

long ConciliarEjercicio(const std::string& rutaEstado, const std::string& rutaLibro) {
  HostTable estado, libro;
  if (!estado.Open(rutaEstado) || !libro.Open(rutaLibro)) return 0;
  long marcadas = 0;
  {
    HostTable::Lote lote(libro);
    estado.SetFilter(Filtro::Campo(static_cast<int16_t>(kLibroRegistro)).Igual("EMITIDAS"));
    for (estado.MoveFirst(); !estado.Eof(); estado.MoveNext()) {
      const std::string id = Campo(estado, kId);
      if (id.empty()) continue;
      libro.SetFilter(Filtro::Campo("ID SII").Igual(id));
      for (libro.MoveFirst(); !libro.Eof(); libro.MoveNext()) {
        if (!SinMarca(Campo(libro, kLibroPresentacion))) continue;
        libro.Edit();
        libro.SetField(kLibroPresentacion, 0, vb::Variant(Campo(estado, kPeriodo)));
        libro.SetField(kLibroGrupo20, kLibroSubTipoFactura, vb::Variant(Campo(estado, 12)));
        libro.Update();
        ++marcadas;
      }
    }
    lote.Confirmar();
  }
  estado.Close();
  libro.Close();
  return marcadas;
}

// Los ids que registró el envío de la ficha, como los de la orden en curso, mientras dura "hacer".
void ConIdsDeLaFicha(const EnvioPendiente& f, const std::function<void()>& hacer) {
  struct Ids {
    explicit Ids(const std::string& ids) {
      ElEstadoEnvio().ListaIdsPendientes.Clear();
      ElEstadoEnvio().ListaIdsPendientes.Append(ids);
    }
    ~Ids() { ElEstadoEnvio().ListaIdsPendientes.Clear(); }
  } ids(f.ids);
  hacer();
}

void Nota(const std::string& texto) {
  Programa& p = ElPrograma();
  if (p.ModoAutomatico) p.RegistroErroresAutomatico.Append("Recuperar Respuestas\t" + texto + "\r\n");
  else ui::MsgBox(texto, ui::vbOKOnly + ui::vbInformation, "Velmorix SII");
}

// Las fichas de un libro, una a una: la que no tiene respuesta en el disco se cierra; la que la
// tiene se graba con "grabar" (true si quedó grabada entera) y sólo entonces se cierra. Un error al
// grabarla la deja como estaba: nunca se cierra la ficha de una respuesta que no consta grabada.
void RecorrerFichas(std::vector<EnvioPendiente>& fichas, vb::PasoAPaso& paso, ResultadoRecuperacion& r,
                    const std::function<bool(const EnvioPendiente&, const std::string&)>& grabar,
                    const std::function<void(const EnvioPendiente&)>& sinRespuesta = {}) {
  for (EnvioPendiente& f : fichas) {
    std::string ruta;
    if (!paso(3, [&] { ruta = BuscarRespuesta(f); })) {
      ++r.pendientes;
      continue;
    }
    if (ruta.empty()) {
      ++r.sinRespuesta;
      if (sinRespuesta) paso(8, [&] { sinRespuesta(f); });
      paso(4, [&] { CerrarEnvioPendiente(f); });
      continue;
    }
    if (ruta != f.respuesta) paso(5, [&] { AnotarRespuesta(f, ruta); });
    bool grabada = false;
    paso(6, [&] { grabada = grabar(f, ruta); });
    if (!grabada) {
      ++r.pendientes;
      continue;
    }
    if (paso(7, [&] { CerrarEnvioPendiente(f); })) ++r.grabadas;
  }
  ElEstadoEnvio().respuestasSinGrabar += static_cast<int>(r.pendientes);
}

}  // namespace

long ConciliarMarcasEmitidas() {
  long n = ConciliarEjercicio(RutaTablaEstado(), RutaLibro());
  if (HayEjercicioAnterior()) n += ConciliarEjercicio(RutaTablaEstadoAnterior(), RutaLibroAnterior());
  return n;
}

ResultadoRecuperacion RecuperarEnviosEmitidas(const std::function<void()>& importar) {
  ResultadoRecuperacion r;
  Programa& p = ElPrograma();
  vb::PasoAPaso paso([&](int linea) {
    InformarError({"sii.response.emitidas.recover.failed", "sii.response", "EmitidasCol", "RecuperarEnviosEmitidas",
                   "recover-kept-responses"},
                  linea, std::string("automatico=") + TextoBooleano(p.ModoAutomatico), "Velmorix SII",
                  "Recuperar Respuestas");
  });
  // 1. Las fichas de los envíos cuya respuesta no consta grabada, de la más antigua a la más nueva.
  // Sin ninguna no hay nada a medias: la ficha se borra sólo tras confirmar tabla y libro.
  std::vector<EnvioPendiente> fichas;
  paso(1, [&] { fichas = EnviosPendientes(p.NifEmpresa, kLibroEmitidas); });
  if (fichas.empty()) return r;
  // 2. El libro nunca por detrás de la tabla de estado.
  paso(2, [&] { r.marcas = ConciliarMarcasEmitidas(); });
  bool importado = false;
  // Sin respuesta, la Agencia no llegó a contestar (o el corte fue antes): lo que registrase lo dirá
  // la respuesta de "Factura duplicada" del próximo envío.
  RecorrerFichas(fichas, paso, r, [&](const EnvioPendiente&, const std::string& ruta) {
    if (!importado) {
      importado = true;
      importar();
    }
    // Las facturas ya grabadas antes del corte no están en la importación (su libro está marcado): el
    // almacén las cuenta como grabadas, sin dar por error lo que está bien.
    const ResultadoRespuesta g = GrabaRespuestaXMLRecuperada(ruta);
    bool completa = !g.pendiente;
    for (const std::string& numero : g.numerosSinFactura) completa = completa && TieneRegistroEmitidas(numero);
    if (!completa)
      Nota("La respuesta " + ruta + " tiene facturas sin grabar fuera del periodo cargado o en tablas ocupadas: "
           "se volverá a intentar en la próxima carga del libro.");
    return completa;
  });
  return r;
}

ResultadoRecuperacion RecuperarEnviosLibro(int libro) {
  ResultadoRecuperacion r;
  if (libro == kLibroEmitidas || libro == kLibroCobrosMetalico) return r;
  Programa& p = ElPrograma();
  vb::PasoAPaso paso([&](int linea) {
    InformarError({"sii.response.libros.recover.failed", "sii.response", "FrmSII", "RecuperarEnviosLibro",
                   "recover-kept-responses"},
                  linea, std::string("automatico=") + TextoBooleano(p.ModoAutomatico) + "; libro=" + std::to_string(libro),
                  "Velmorix SII", "Recuperar Respuestas");
  });
  std::vector<EnvioPendiente> fichas;
  paso(1, [&] { fichas = EnviosPendientes(p.NifEmpresa, libro); });
  // Sin respuesta en el disco, el registro de ese envío se deshace, como el de un envío fallido: sus
  // documentos vuelven a pendientes y se presentan en el próximo envío. Con respuesta, el almacén
  // tiene a mano los ids de la ficha: si la respuesta rechaza el envío entero, deshace los suyos.
  RecorrerFichas(
      fichas, paso, r,
      [](const EnvioPendiente& f, const std::string& ruta) {
        bool grabada = false;
        ConIdsDeLaFicha(f, [&] { grabada = !Graba_Resultados(ruta, false, false).pendiente; });
        return grabada;
      },
      [](const EnvioPendiente& f) { ConIdsDeLaFicha(f, [] { DeshacerRegistroPorId(); }); });
  return r;
}

ResultadoRecuperacion RecuperarEnviosCobrosMetalico(const std::function<bool(const std::string& respuesta)>& grabar) {
  ResultadoRecuperacion r;
  Programa& p = ElPrograma();
  vb::PasoAPaso paso([&](int linea) {
    InformarError({"sii.response.cobros_metalico.recover.failed", "sii.response", "CobrosEnMetalico",
                   "RecuperarEnviosCobrosMetalico", "recover-kept-responses"},
                  linea, std::string("automatico=") + TextoBooleano(p.ModoAutomatico), "Velmorix SII",
                  "Recuperar Respuestas");
  });
  std::vector<EnvioPendiente> fichas;
  paso(1, [&] { fichas = EnviosPendientes(p.NifEmpresa, kLibroCobrosMetalico); });
  RecorrerFichas(fichas, paso, r, [&](const EnvioPendiente&, const std::string& ruta) { return grabar(ruta); });
  return r;
}

}  // namespace envio
