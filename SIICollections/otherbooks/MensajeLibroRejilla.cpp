// Marco de los mensajes de los libros por rejilla (ver la cabecera).
#include "otherbooks/MensajeLibroRejilla.h"

#include <filesystem>

#include "common/Auditoria.h"
#include "common/Configuracion.h"
#include "common/CrearObjeto.h"
#include "common/IdUnico.h"
#include "common/Programa.h"
#include "files/Rutas.h"
#include "host/LibroIva.h"
#include "hostutilities/HostUtilities.h"
#include "mainwindow/FrmSII.h"
#include "otherbooks/LibroRejilla.h"
#include "shared/CrearDirectorio.h"
#include "shared/LogControl.h"
#include "ui/UiPort.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace otroslibros {

using hosttable::Filtro;

namespace {

constexpr const char* kTitulo = "Velmorix SII";

std::string Booleano(bool b) { return b ? "True" : "False"; }

// Ruta completa del mensaje en la carpeta de trabajo: NIF del emisor, libro y un id único (nunca
// la de un fichero que ya existe).
std::string RutaMensaje(const std::string& carpeta, const std::string& nombreFichero) {
  const std::string nif = vb::Trim(ElPrograma().NifEmpresa);
  if (nif.find_first_of("/\\") != std::string::npos || nif.find("..") != std::string::npos)
    vb::Raise(52, "El NIF del emisor no puede formar parte del nombre de un fichero: " + nif);
  std::string base = carpeta;
  if (!base.empty() && base.back() != '/' && base.back() != '\\') base += "/";
  CrearDirectorio(base);
  for (;;) {
    const std::string ruta = base + nif + "_" + nombreFichero + "_" + GenerarIdUnico() + ".xml";
    if (!std::filesystem::exists(rutas::Resolver(ruta))) return ruta;
  }
}

}  // namespace

void MensajeRejilla::AvisarError(int linea) {
  Programa& p = ElPrograma();
  LogControl_RegistrarError(d_.evento, "sii.xml", "FrmSII", d_.operacion, "build-and-serialize", linea,
                            "automatico=" + Booleano(p.ModoAutomatico) +
                                "; regimen_impositivo=" + std::to_string(p.RegimenSeleccionado) +
                                "; habia_facturas=" + Booleano(hayFilas_));
  const vb::ErrObjeto& e = vb::Err();
  if (p.ModoAutomatico) {
    p.RegistroErroresAutomatico.Append(std::string(d_.etiqueta) + "\t" + std::to_string(e.Number) + ". " +
                                       e.Description + "\r\n");
  } else {
    ui::MsgBox(std::to_string(e.Number) + "\r\n\r\n" + e.Description + "\r\n\r\n" + e.Source, ui::vbCritical, kTitulo);
  }
  vb::Err().Clear();
}

bool MensajeRejilla::Paso(int linea, const std::function<void()>& f) {
  vb::PasoAPaso paso([&](int n) { AvisarError(n); });
  return paso(linea, f);
}

std::shared_ptr<vb::Dispatch> MensajeRejilla::NuevoRegistro() { return CrearObjeto(std::string("VxSIIGCol.") + d_.registro); }

void MensajeRejilla::Anadir(const std::shared_ptr<vb::Dispatch>& registro) {
  constructor_->Invocar("AñadirDetalle", {vb::Variant(registro)});
  ++registros_;
}

bool MensajeRejilla::LineasDeLaFila(int32_t fila, hosttable::HostTable& libro) {
  // La fila de pendientes lleva su ID SII en "idcontrol"; las de la tabla de estado, en "Id". Las
  // líneas con ese ID son las de su factura (una factura, un ID en todas sus líneas): nunca las de
  // otra factura del asiento, que tiene su fila o no es de este libro.
  const int col = v_.pestana == 0 ? kColIdControl : kColId;
  std::string id = vb::Trim(v_.FX1.TextMatrix(fila, col));
  if (id.empty() && v_.pestana == 0) id = vb::Trim(v_.FX1.TextMatrix(fila, kColId));
  if (id.empty()) return false;
  libro.SetFilter(Filtro::Campo(libroiva::kIdSii).Igual(id));
  libro.MoveFirst();
  return libro.RecordCount() > 0;
}

bool MensajeRejilla::Generar(const std::function<void(int32_t fila)>& porFila) {
  Programa& p = ElPrograma();
  ventana::FrmSII& v = v_;
  // 1. Constructor y cabecera.
  std::shared_ptr<vb::Dispatch> cabecera;
  Paso(1, [&] {
    constructor_ = CrearObjeto(std::string("VxSIIGCol.") + d_.constructor);
    cabecera = constructor_->Leer("Emisor").ComoObjeto();
    cabecera->Escribir("SiiNIF", vb::Variant(p.NifEmpresa));
    cabecera->Escribir("SiiNombreRazon", vb::Variant(p.NombreFiscalEmpresa));
    cabecera->Escribir("zOPT_Empresa_Velmorix", vb::Variant(p.RutaEmpresaActiva));
  });
  if (d_.conTipoComunicacion)
    Paso(2, [&] {
      cabecera->Escribir("SiiTipoComunicacion",
                         vb::Variant(static_cast<int32_t>(vb::Val(vb::Mid(v.cbcomunicacion.texto, 2, 1)))));
    });
  if (!constructor_) return false;
  // 2. NIF del emisor.
  if (vb::Trim(p.NifEmpresa).empty()) {
    if (!d_.bajas) {
      ui::MsgBox("No se puede generar el fichero SII. Falta NIF del Emisor. Ponga el NIF/CIF en 'Herramientas - "
                 "Personalizacion - Empresa - NIF'",
                 ui::vbCritical, kTitulo);
      return false;
    }
    const std::string texto =
        "No se puede generar el fichero SII. Falta NIF del Emisor. Ponga el NIF/CIF en Velmorix 'Herramientas - "
        "Personalizacion - Empresa - NIF'";
    if (!p.ModoAutomatico) {
      ui::MsgBox(texto, ui::vbCritical, kTitulo);
      return false;
    }
    p.RegistroErroresAutomatico.Append(std::string(d_.etiqueta) + "\t" + texto + "\r\n");
  }
  // 3-5. Filas de la rejilla.
  const int32_t filas = v.FX1.Rows();
  for (int32_t fila = 1; fila < filas; ++fila) {
    if (d_.bajas) {
      // Bajas: la marca se lee en la columna 1, en cualquier pestaña.
      bool marcada = false;
      Paso(31, [&] {
        v.FX1.Row = fila;
        v.FX1.Col = kColNif;
        marcada = v.FX1.CellBackColor(fila, kColNif) == ventana::kColorMarca;
      });
      if (!marcada) continue;
      hayFilas_ = true;
      porFila(fila);
      continue;
    }
    bool vacia = true;
    Paso(30, [&] {
      vacia = (vb::Trim(v.FX1.TextMatrix(fila, kColNif)) + vb::Trim(v.FX1.TextMatrix(fila, kColFechaAsiento))).empty();
    });
    if (vacia) continue;
    if (d_.encontradasPorNoVacias) hayFilas_ = true;
    bool tomada = true;
    if (v.pestana == kPestanaIncorrecto && !d_.todasLasPestanas)
      Paso(40, [&] {
        v.FX1.Row = fila;
        v.FX1.Col = kColFechaAsiento;
        tomada = v.FX1.CellBackColor(fila, kColFechaAsiento) != 0;
      });
    if (!tomada) continue;
    if (!d_.encontradasPorNoVacias) hayFilas_ = true;
    porFila(fila);
  }
  // 7. Mensaje: sólo con algún registro (un mensaje de sólo cabecera no se escribe ni se envía).
  if (!hayFilas_ || registros_ == 0) return false;
  std::string ruta;
  bool escrito = Paso(70, [&] {
    const std::string carpeta = LeerConfiguracion("CLSII", "", UtilidadesHost().DataFolder("") + "SII/", "SII", "1", "");
    const vb::Variant destino(RutaMensaje(carpeta, d_.nombreFichero));
    if (d_.bajas)
      ruta = constructor_->Invocar("ToXML", {vb::Variant(tipoBaja), destino, vb::Variant(false),
                                             vb::Variant(p.RegimenSeleccionado)})
                 .ComoTexto();
    else
      ruta = constructor_->Invocar("ToXML", {destino, vb::Variant(false), vb::Variant(p.RegimenSeleccionado)}).ComoTexto();
  });
  if (!escrito || ruta.empty()) return false;
  p.RutaXmlGenerado = ruta;
  if (d_.fraseAuditoria)
    Paso(71, [&] {
      GrabarAuditoria("Procesos\\" + v.Libroregistro.texto + d_.fraseAuditoria + v.cbcomunicacion.texto, 0, "");
    });
  return true;
}

}  // namespace otroslibros
