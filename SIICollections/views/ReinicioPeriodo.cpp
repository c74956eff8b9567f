// Borrado del periodo y del ID SII de los documentos de la rejilla, con copia de lo que se quita.
#include "views/ReinicioPeriodo.h"

#include <filesystem>

#include "common/Auditoria.h"
#include "common/AvisoErrorComun.h"
#include "common/Programa.h"
#include "host/LibroIva.h"
#include "mainwindow/FrmSII.h"
#include "otherbooks/ControlCobrosMetalico.h"
#include "config/CopiaSeguridadTablas.h"
#include "submission/EstadoEnvio.h"
#include "ui/UiPort.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "vb/VbError.h"
#include "views/RejillaEstados.h"
#include "views/TablasEmpresa.h"
#include "views/PasosVista.h"

namespace vistas {

namespace {

using hosttable::Filtro;
using hosttable::HostTable;

constexpr int kUmbralCopia = 50;  // más registros que estos: copia de la tabla antes de tocarla
constexpr int kColumnaFactura = 8, kColumnaMarca = 2;

std::string NuevaRutaCopia() {
  const Programa& p = ElPrograma();
  const std::string base = p.CarpetaDatos + "VXSII" + p.NumeroEmpresa + "-Borrados-" + vb::FormatoFecha(vb::Now(), "yyyymmddhhnnss");
  std::string ruta = base + ".VXD";
  for (int n = 2; std::filesystem::exists(ruta); ++n) ruta = base + "-" + std::to_string(n) + ".VXD";
  return ruta;
}

}  // namespace

void CopiaRegistrosBorrados::Guardar(HostTable& estados) {
  if (ruta_.empty()) {
    ruta_ = NuevaRutaCopia();
    HostTable::Crear(ruta_, hosttable::TipoTabla::Vxsii);
    if (!copia_.Open(ruta_)) vb::Raise(53, "No se puede crear la copia de los registros borrados: " + ruta_);
  }
  const hosttable::Disposicion& d = hosttable::DisposicionDe(hosttable::TipoTabla::Vxsii);
  for (estados.MoveFirst(); !estados.Eof(); estados.MoveNext()) {
    copia_.AddNew();
    for (const hosttable::CampoTabla& c : d.campos) copia_.SetField(c.numero, c.sub, estados.Field(c.numero, c.sub));
    copia_.Update();
  }
  estados.MoveFirst();
}

CopiaRegistrosBorrados::~CopiaRegistrosBorrados() { copia_.Close(); }

void BorrarPeriodoIdSIISeleccion(ventana::FrmSII& v) {
  // 1. En "Pendientes" sólo se quitan filas de la rejilla (con su pregunta).
  if (v.pestana == 0) {
    v.FX1_KeyDown(ventana::kTeclaSupr);
    return;
  }
  const Programa& p = ElPrograma();
  vb::PasoAPaso paso = PasosConAviso();

  // 2-3. Tablas de la empresa abierta.
  HostTable estados, libro;
  paso(10, [&] {
    AbrirTablaEstados(estados);
    AbrirLibroIva(libro);
  });
  v.esperando = true;
  std::string documentos;
  CopiaRegistrosBorrados copia;

  // 4. Filas de la rejilla (en "Incorrecto", sólo las marcadas).
  const int fin = v.FX1.Rows() - 1;
  for (int i = 1; i <= fin; ++i) {
    if (v.pestana == 2 && v.FX1.CellBackColor(i, kColumnaMarca) != ventana::kColorMarca) continue;
    if (v.LibroDeCobrosMetalico()) {
      // El cliente se declara otra vez: fuera sus registros de control, nada más de la fila. En
      // las demás pestañas la rejilla de cobros no lleva ID (su columna 0 es el ejercicio).
      if (v.pestana == 2)
        paso(40, [&] { cobrosmetalico::BorrarCobroMetalicoDeControl(vb::Trim(v.FX1.TextMatrix(i, 2))); });
      continue;
    }
    // Con 19 columnas no hay columna 32: el ID sale de la columna 0.
    const std::string id = IdDeFila(v.FX1, i);
    if (id.empty()) continue;
    const std::string factura = vb::Trim(v.FX1.TextMatrix(i, kColumnaFactura));
    // Las copias de las dos tablas antes de tocar nada de la fila: sin ellas (y sin el permiso
    // del usuario) la fila se queda como está, registros y líneas juntos.
    bool seguir = true;
    paso(41, [&] {
      estados.SetFilter(Filtro::Campo(envio::kId).Igual(id));
      libro.SetFilter(Filtro::Campo(libroiva::kIdSii).Igual(id));
      if (estados.RecordCount() > kUmbralCopia) seguir = config::CopiaAntesDeCambiar("VXSII" + p.NumeroEmpresa, p.CarpetaDatos);
      if (seguir && libro.RecordCount() > kUmbralCopia)
        seguir = config::CopiaAntesDeCambiar("iva01" + p.NumeroEmpresa, p.CarpetaDatos);
    });
    if (!seguir) continue;
    paso(41, [&] {
      if (estados.RecordCount() <= 0) return;
      // Lo que se quita queda guardado antes de quitarlo; si no se puede guardar, no se quita.
      copia.Guardar(estados);
      estados.DeleteSelection(-1);
    });
    paso(42, [&] {
      const long n = libro.RecordCount();
      if (n <= 0) return;
      for (libro.MoveFirst(); !libro.Eof(); libro.MoveNext()) {
        documentos += "Asiento: " + vb::CStr(libro.Field(libroiva::kAsiento)) + " Nº Factura: " + factura + ",";
        libro.Edit();
        libro.SetField(libroiva::kIdSii, 0, std::string());
        libro.SetField(libroiva::kPresentacion, 0, std::string());
        libro.Update();
      }
    });
  }

  // 5-7. Cierre, recarga y auditoría.
  estados.Close();
  libro.Close();
  v.esperando = false;
  paso(60, [&] { v.Puertos().carga->Leer_Facturas(v, v.pestana, false); });
  paso(70, [&] {
    GrabarAuditoria("Procesos\\" + v.Libroregistro.texto + ": Apartado " + v.rotulosPestanas[static_cast<size_t>(v.pestana)] +
                    ". Se borra periodo y el Idsii de los siguientes documentos: '" + documentos + "'");
  });
}

}  // namespace vistas
