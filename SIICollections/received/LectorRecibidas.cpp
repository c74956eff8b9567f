// Lectura del libro de recibidas: apertura de las tablas, recorrido de las líneas del periodo,
// pasos de cada línea en su orden, el manejador único de errores y el final de la lectura.
#include "received/LectorRecibidas.h"

#include <algorithm>
#include <exception>

#include "shared/LogControl.h"
#include "common/Configuracion.h"
#include "common/FacturasFuera.h"
#include "common/MedidorProgreso.h"
#include "common/Programa.h"
#include "host/LibroIva.h"
#include "mainwindow/Rejilla.h"
#include "received/CaracteresRecibidas.h"
#include "received/ClasificacionRecibidas.h"
#include "received/ComprobacionesRecibidas.h"
#include "received/IdSiiRecibidas.h"
#include "received/ImportesRecibida.h"
#include "received/PasosClasificacionRecibidas.h"
#include "submission/EstadoEnvio.h"
#include "ui/UiPort.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace recibidas {

using hosttable::Filtro;
using namespace libroiva;

namespace {

std::string DosCaracteres(const std::string& s) {
  const std::string r = vb::Left(s, 2);
  return vb::Len(r) < 2 ? r + std::string(static_cast<size_t>(2 - vb::Len(r)), ' ') : r;
}

// Letras de las líneas de emitidas (campo 10).
constexpr const char* kLetrasEmitidas = "RCIFKWY";
constexpr const char* kRegistroErroneo = "ERROR GRAVE: REGISTRO ERRONEO, NO SE PUEDE PROCESAR PARA EL SII";
constexpr const char* kSinIdEnElLibro =
    "ERROR GRAVE: NO SE HA PODIDO ESCRIBIR EL ID SII EN EL LIBRO, LA FACTURA NO SE PRESENTA";

}  // namespace

void FacturaEnCurso::Pais(const std::string& s) { pais = DosCaracteres(s); }
void FacturaEnCurso::Clave(const std::string& s) { claveOperacion = DosCaracteres(s); }
std::string FacturaEnCurso::PaisRecortado() const { return vb::Trim(pais); }
std::string FacturaEnCurso::ClaveRecortada() const { return vb::Trim(claveOperacion); }

std::string TextoImporte(double valor) { return vb::FormatoNumero(valor, "###,###,##0.00"); }

LecturaRecibidas::LecturaRecibidas(VentanaRecibidas& v, ConfiguracionTipos& tipos, std::string inicial,
                                   std::string final_, bool anterior)
    : ventana(v), configuracion(tipos), periodo_inicial(std::move(inicial)), periodo_final(std::move(final_)),
      ejercicio_anterior(anterior), paso([this](int linea) { ManejarError(linea); }) {}

int32_t LecturaRecibidas::Fila() const { return ElPrograma().LecturaColeccionRecibidas; }

std::string LecturaRecibidas::Celda(int col) const { return ventana.Rejilla().TextMatrix(Fila(), col); }

void LecturaRecibidas::Celda(int col, const std::string& texto) {
  ventana::Rejilla& g = ventana.Rejilla();
  // La rejilla crece con las facturas: ninguna se pierde por pasar de las filas que traía.
  const int fila = Fila();
  if (fila >= g.Rows() && fila > 0) g.Rows(std::max(fila + 1, g.Rows() + g.Rows() / 2));
  g.TextMatrix(fila, col, texto);
  filaEscrita = true;
}

void LecturaRecibidas::VaciarFila() {
  ventana::Rejilla& g = ventana.Rejilla();
  const int fila = Fila();
  if (fila > 0 && fila < g.Rows())
    for (int c = 0; c < g.Cols(); ++c) g.TextMatrix(fila, c, "");
  filaEscrita = false;
}

bool LecturaRecibidas::DisposicionIgic() const { return ventana.Rejilla().Cols() >= 44; }

std::string LecturaRecibidas::Campo(int16_t numero, int16_t sub) {
  return FicheroLibroIVA.FieldText(numero, sub);
}

std::string LecturaRecibidas::LineaIncidencia(const std::string& mensaje) {
  return Campo(kCliente) + "\t" + Campo(kNombre) + "\t" + Campo(kFechaFactura) + "\t" + Campo(kOrden) + "\t" +
         Campo(kAsiento) + "\t" + mensaje + "\r\n";
}

void LecturaRecibidas::Anotar(ListaIncidencias lista, const std::string& mensaje) {
  incidencias[lista].Append(LineaIncidencia(mensaje));
}

void LecturaRecibidas::AnotarMayusculas(ListaIncidencias lista, const std::string& mensaje) {
  Anotar(lista, vb::UCase(mensaje));
}

// Manejador único de la lectura: registra el error (salvo 424 y 381), y en una ejecución con
// pantalla lo convierte en incidencia o en caja. Se sigue con el paso siguiente; la línea que
// falló no llega a ser una fila aceptada (Aceptar).
void LecturaRecibidas::ManejarError(int linea) {
  Programa& p = ElPrograma();
  const long numero = vb::Err().Number;
  fallo = true;
  if (numero != 424 && numero != 381)
    LogControl_RegistrarError("sii.data.recibidas_source.load.failed", "sii.data", "OriginalFiscal",
                              "Lee_Facturas_Recibidas", "read-source-records", linea,
                              std::string("automatico=") + envio::TextoBooleano(p.ModoAutomatico) +
                                  "; periodo_inicial=" + periodo_inicial + "; periodo_final=" + periodo_final +
                                  "; ejercicio_anterior=" + envio::TextoBooleano(ejercicio_anterior));
  if (!p.ModoAutomatico) {
    if (numero == 424 || numero == 381) {
      std::string linea_;
      try {
        linea_ = LineaIncidencia(kRegistroErroneo);
      } catch (const std::exception&) {
        linea_ = std::string("\t\t\t\t\t") + kRegistroErroneo + "\r\n";  // sin línea que leer
      }
      incidencias[kGraves].Append(linea_);
      falloAnotado = true;
    } else {
      ui::MsgBox(std::to_string(numero) + "\r\n\r\n" + vb::Err().Description + "\r\n\r\n" + vb::Err().Source,
                 ui::vbCritical, "Velmorix SII");
    }
  }
  vb::Err().Clear();
}

std::string LetrasRegimen(bool visible, bool& esEmpresaIva, const std::string& regimen) {
  if (!visible) return "STGL";
  esEmpresaIva = regimen != "2";
  return esEmpresaIva ? "SG" : "TL";
}

namespace {

// Pasos de una línea con tipo de impuesto. false: la línea se pasa por alto.
bool PasosLinea(LecturaRecibidas& l) {
  // 1. Primeras comprobaciones.
  if (!PrimerasComprobaciones(l)) return false;
  // 2. Identidad, cuenta y textos, con los importes de la factura.
  if (!ComprobacionesIdentidad(l)) return false;
  // 3. Clase del tipo de la línea: empresa de IVA o de IGIC.
  Programa& p = ElPrograma();
  // La lectura por colecciones elige por la bandera de IVA sola.
  l.paso(300, [&] {
    const bool regimenIva = p.RegimenSeleccionado == 1 && l.variante == LecturaRecibidas::Variante::Rejilla;
    if (p.EsEmpresaIVA || regimenIva) MarcasLineaIva(l);
    else ClasificacionTipoIgic(l);
  });
  // 4. Clave de operación.
  l.paso(400, [&] { ClasificarClaveOperacion(l); });
  // 5. Identificación, clave de régimen, ID SII y periodo de presentación.
  l.paso(500, [&] { IdSiiYPeriodoRecibida(l); });
  // 6. Aviso de declaración presentada, una vez por mes de presentación.
  l.paso(600, [&] { AvisoDeclaracionPresentada(l); });
  return true;
}

// 7. Aceptación. Una fila cuya lectura falló a medias no queda en la rejilla para enviarse: se
// vacía, la siguiente línea la vuelve a ocupar y la incidencia lo dice.
void Aceptar(LecturaRecibidas& l) {
  Programa& p = ElPrograma();
  if (l.fallo) {
    l.paso(700, [&] { l.VaciarFila(); });
    if (!l.falloAnotado) l.paso(701, [&] { l.Anotar(kGraves, kRegistroErroneo); });
    return;
  }
  l.procesadas.insert(l.claveRegistro);
  l.claveRegistro.clear();
  ++p.LecturaColeccionRecibidas;
}

// Los ID SII nuevos del recorrido, todos en una transacción. Si no se pueden escribir, ninguno
// queda en el libro y las filas que los llevan salen de la rejilla (sin su ID en el libro una
// factura no se presenta), cada una con su incidencia; el error va al manejador.
void EscribirIdsNuevos(LecturaRecibidas& l) {
  if (l.idsNuevos.Vacio()) return;
  try {
    l.idsNuevos.Escribir(l.FicheroLibroIVA2);
  } catch (const vb::VbError&) {
    Programa& p = ElPrograma();
    ventana::Rejilla& g = l.ventana.Rejilla();
    // De la última fila a la primera: quitar una no mueve las que quedan por quitar.
    std::vector<const IdsSiiPendientes::Factura*> facturas;
    for (const auto& f : l.idsNuevos.Facturas()) facturas.push_back(&f);
    std::sort(facturas.begin(), facturas.end(), [](auto* a, auto* b) { return a->fila > b->fila; });
    for (const IdsSiiPendientes::Factura* it : facturas) {
      const int fila = it->fila;
      if (fila <= 0 || fila >= g.Rows() || fila >= p.LecturaColeccionRecibidas) continue;
      const libroiva::IdentidadFactura& f = it->identidad;
      const std::string numero = f.numero.empty() ? f.extendido : f.numero;
      l.incidencias[kGraves].Append(f.cuenta + "\t" + g.TextMatrix(fila, 3) + "\t" + g.TextMatrix(fila, 4) + "\t\t" +
                                    f.asiento + "\t" + kSinIdEnElLibro + " (" + f.nif + " " + numero + ")\r\n");
      sinpresentar::AnotarFacturaFuera("Recibidas", numero + " (" + f.nif + ")",
                                       "no se pudo escribir su ID SII en el libro");
      if (g.Rows() - g.FixedRows() > 1) g.RemoveItem(fila);
      else for (int c = 0; c < g.Cols(); ++c) g.TextMatrix(fila, c, "");
      --p.LecturaColeccionRecibidas;
    }
    l.idsNuevos.Olvidar();
    throw;
  }
  l.idsNuevos.Olvidar();
}

void AbrirTablas(LecturaRecibidas& l) {
  Programa& p = ElPrograma();
  const std::string carpeta = l.ejercicio_anterior ? p.CarpetaDatosAnterior : p.CarpetaDatos;
  const std::string numero = l.ejercicio_anterior ? p.NumeroEmpresaAnterior : p.NumeroEmpresa;
  l.estados.Open(carpeta + "VXSII" + numero + ".vxd");
  l.FicheroLibroIVA.Open(Ruta(carpeta, numero));
  l.FicheroLibroIVA2.Open(Ruta(carpeta, numero));
  l.FicheroDatos.Open(carpeta + "datos" + numero + ".vxd");
  l.FicheroDatos2.Open(carpeta + "datos" + numero + ".vxd");
}

}  // namespace

void Lee_Facturas_Recibidas(VentanaRecibidas& ventana, ConfiguracionTipos& configuracion,
                            const std::string& periodo_inicial, const std::string& periodo_final,
                            bool ejercicio_anterior) {
  LecturaRecibidas l(ventana, configuracion, periodo_inicial, periodo_final, ejercicio_anterior);
  LeerRecibidas(l);
}

void EmpezarLectura(LecturaRecibidas& l) {
  Programa& p = ElPrograma();
  ventana::Rejilla& g = l.ventana.Rejilla();
  // Inicio: tabla de declaraciones, cabecera del mes, modo de fecha y tablas.
  l.paso(1, [&] {
    if (p.FicheroModelos.FileName().empty()) return;  // sin datos globales no hay declaraciones
    p.FicheroModelos.SetFilter(Filtro());
    p.FicheroModelos.MoveFirst();
  });
  l.paso(2, [&] {
    g.ColWidth(0, 600);
    g.TextMatrix(0, 0, "Mes");
  });
  l.paso(3, [&] {
    l.porFechaGrabacion = vb::Val(LeerConfiguracion("Fechapresentacion", p.NifEmpresa, "3", "SII")) == 4;
    // El indicador del programa dice siempre lo mismo en todos los lectores: true es el modo de
    // fecha de grabación (el original lo invertía sólo aquí).
    p.FechaGrabacionActiva = l.porFechaGrabacion;
  });
  l.paso(8, [&] { l.sinRevisarEspeciales = SinRevisarEspeciales(); });
  l.paso(9, [&] { l.presentaPorMes = PresentaPorMesDeFactura(); });
  l.paso(4, [&] { AbrirTablas(l); });
  l.paso(5, [&] {
    l.estados.MoveFirst();
    l.FicheroDatos.MoveFirst();
    l.FicheroDatos2.MoveFirst();
    GaugeBas_Dibujar(-1);
  });
}

bool LeerLineaRecibida(LecturaRecibidas& l) {
  Programa& p = ElPrograma();
  const int32_t filaAntes = p.LecturaColeccionRecibidas;
  l.sinErrorGrave = true;
  l.fallo = false;
  l.falloAnotado = false;
  l.filaEscrita = false;
  l.paso(11, [&] { l.letras = LetrasRegimen(l.ventana.SoloUnRegimenVisible(), p.EsEmpresaIVA,
                                            std::to_string(p.RegimenSeleccionado)); });
  bool sinTipo = false;
  l.paso(12, [&] {
    const std::string tipo = vb::Trim(l.Campo(kTipoImpuesto));
    sinTipo = tipo.empty() || tipo == "00";
  });
  if (sinTipo) {
    l.paso(13, [&] { LineaSinTipo(l); });
  } else if (PasosLinea(l)) {
    Aceptar(l);
  } else if (l.filaEscrita) {
    // La siguiente línea no hereda las celdas de una que se pasó por alto tras escribirlas.
    l.paso(14, [&] { l.VaciarFila(); });
  }
  return p.LecturaColeccionRecibidas > filaAntes;
}

void CerrarTablas(LecturaRecibidas& l) {
  l.estados.Close();
  l.FicheroLibroIVA.Close();
  l.FicheroLibroIVA2.Close();
  l.FicheroDatos.Close();
  l.FicheroDatos2.Close();
  l.ajustes.Cerrar();
}

void LeerRecibidas(LecturaRecibidas& l) {
  Programa& p = ElPrograma();
  VentanaRecibidas& ventana = l.ventana;
  const bool ejercicio_anterior = l.ejercicio_anterior;
  ventana::Rejilla& g = ventana.Rejilla();

  EmpezarLectura(l);
  l.idsAlFinal = true;
  long seleccionadas = 0;
  l.paso(6, [&] {
    const std::string campo = l.porFechaGrabacion ? "FECHA GRABACION" : "FECHA CONTABLE";
    l.FicheroLibroIVA.SetFilter(Filtro::Campo(campo)
                                    .MayorOIgual(ventana.PeriodoDesde())
                                    .Y(Filtro::Campo(campo).MenorOIgual(ventana.PeriodoHasta())));
    l.FicheroLibroIVA.MoveFirst();
    seleccionadas = l.FicheroLibroIVA.RecordCount();
  });
  // Las líneas de cada factura del periodo, en un recorrido antes del de la lectura; las de las
  // letras de emitidas no son de ninguna recibida.
  l.paso(15, [&] {
    l.reunidas.Reunir(l.FicheroLibroIVA, [](hosttable::HostTable& t) {
      const std::string letra = vb::UCase(vb::Trim(t.FieldText(kLetra)));
      return letra.size() != 1 || std::string_view(kLetrasEmitidas).find(letra[0]) == std::string_view::npos;
    }, {kLetra});
    for (const libroiva::FacturaReunida& f : l.reunidas.Facturas())
      for (const libroiva::LineaReunida& linea : f.lineas)
        if (!linea.idSii.empty()) l.idsDelPeriodo.insert(linea.idSii);
  });

  // Recorrido. Un fallo de la prueba de fin acaba el recorrido (no se repite para siempre).
  long leidas = 0;
  const auto fin = [&] {
    bool eof = true;
    l.paso(7, [&] { eof = l.FicheroLibroIVA.Eof(); });
    return eof;
  };
  while (!fin()) {
    ++leidas;
    l.paso(10, [&] { GaugeBas_Dibujar(static_cast<int32_t>(leidas), static_cast<double>(seleccionadas)); });
    LeerLineaRecibida(l);
    // Siguiente línea.
    bool movido = false;
    l.paso(20, [&] {
      l.FicheroLibroIVA.MoveNext();
      movido = true;
    });
    if (!movido) break;  // un libro que no avanza acaba el recorrido
    vb::DoEvents();
    l.paso(21, [&] {
      ventana.PanelEstado(std::to_string(p.LecturaColeccionRecibidas - 1) + " Documentos Pendientes de Enviar");
    });
  }

  // Final: primero los ID SII nuevos, antes del informe y de cualquier caja.
  l.paso(29, [&] { EscribirIdsNuevos(l); });
  l.paso(30, [&] { GaugeBas_Dibujar(0); });
  l.paso(31, [&] { ComprobarFacturasDuplicadas(l); });
  l.paso(32, [&] {
    if (l.incidencias[0].Length() || l.incidencias[1].Length() || l.incidencias[2].Length())
      InformeIncidenciasRecibidas(l);
  });
  CerrarTablas(l);
  if (!ejercicio_anterior) l.paso(33, [&] { g.Rows(p.LecturaColeccionRecibidas); });
}

}  // namespace recibidas
