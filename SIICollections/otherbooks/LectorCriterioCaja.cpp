// Lectura de los libros del criterio de caja en la rejilla (ver la cabecera).
#include "otherbooks/LectorCriterioCaja.h"

#include "common/BusquedaContraparte.h"
#include "common/ComprobacionNif.h"
#include "common/ConfiguracionTipos.h"
#include "common/MedidorProgreso.h"
#include "common/Programa.h"
#include "common/TiposImpuesto.h"
#include "host/LibroIva.h"
#include "mainwindow/FrmSII.h"
#include "otherbooks/LibroRejilla.h"
#include "submission/EstadoEnvio.h"
#include "ui/UiPort.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"

namespace otroslibros {

using hosttable::Filtro;
using hosttable::HostTable;

namespace {

// Lo que distingue a los dos libros.
struct ValoresLibro {
  char letraIva, letraIgic;
  const char* pdfConErrores;
  const char* errorLectura;
  bool pagos;
};
constexpr ValoresLibro kCobros{'W', 'Y', "PDF con errores al leer los cobros del criterio de caja",
                               "Error al leer los cobros del criterio de caja", false};
constexpr ValoresLibro kPagos{'V', 'X', "PDF con errores al leer los pagos del criterio de caja",
                              "Error al leer los pagos del criterio de caja", true};

std::string Letra(char c) { return std::string(1, c); }

void LeerCriterioCaja(const ValoresLibro& libroCaja, ventana::FrmSII& v, ConfiguracionTipos& tipos,
                      const std::string& mesInicial, const std::string& mesFinal) {
  Programa& p = ElPrograma();
  // Un solo manejador: avisa y sigue con el paso siguiente; no escribe registro de error.
  vb::PasoAPaso paso([&](int) {
    const vb::ErrObjeto& e = vb::Err();
    if (!(e.Number == 5 && e.Source == "VXOLE64")) {
      if (p.ModoAutomatico) {
        p.RegistroErrores.Append(std::string(libroCaja.errorLectura) + "\r\n");
      } else {
        ui::MsgBox(std::to_string(e.Number) + "\r\n\r\n" + e.Description + "\r\n\r\n" + e.Source, ui::vbCritical,
                   "Velmorix SII");
      }
    }
    vb::Err().Clear();
  });
  HostTable estados, libro;
  HostTable& libro2 = p.FicheroLibroIVA2;
  HostTable& datos = p.FicheroDatos;
  const std::string rutaLibro = libroiva::Ruta(p.CarpetaDatos, p.NumeroEmpresa);
  auto abrir = [](HostTable& t, const std::string& ruta) {
    t.Close();
    if (!t.Open(ruta, "")) t.RecordCount();  // da el error de la apertura
    t.MoveFirst();
  };
  // 1. Tablas.
  paso(1, [&] { abrir(estados, envio::RutaTablaEstado()); });
  paso(2, [&] { abrir(libro, rutaLibro); });
  paso(3, [&] { abrir(libro2, rutaLibro); });
  paso(4, [&] { abrir(datos, p.CarpetaDatos + "datos" + p.NumeroEmpresa + ".vxd"); });
  int32_t fila = 1;

  // 2. Selección por las letras del libro.
  long total = 0;
  paso(5, [&] {
    const Filtro iva = Filtro::Campo(libroiva::kLetra).Igual(Letra(libroCaja.letraIva));
    const Filtro igic = Filtro::Campo(libroiva::kLetra).Igual(Letra(libroCaja.letraIgic));
    if (v.SoloUnRegimen.visible) libro.SetFilter(p.RegimenSeleccionado == 2 ? igic : iva);
    else libro.SetFilter(iva.O(igic));
    libro.MoveFirst();
    total = libro.RecordCount();
    GaugeBas_Dibujar(-1);
  });
  // Las líneas de cada factura (un cobro o pago de un asiento), reunidas en un recorrido.
  libroiva::LineasPorFactura facturas;
  paso(6, [&] { facturas.Reunir(libro); });

  std::string incidencias;
  ClavesTomadas tomadas;
  ContraparteFila contraparte;
  long lineas = 0, sinSitio = 0;
  vb::Fecha desde, hasta;
  paso(7, [&] {
    desde = vb::CDate(vb::Variant(v.Text1[0]));
    hasta = vb::CDate(vb::Variant(v.Text1[1]));
  });
  const vb::Fecha ahora = vb::Now();
  bool fin = false;
  paso(8, [&] { fin = libro.Eof(); });
  // 3. Recorrido.
  while (!fin) {
    ++lineas;
    vb::DoEvents();  // la ventana se repinta mientras la rejilla se llena
    paso(10, [&] { GaugeBas_Dibujar(static_cast<int32_t>(lineas), static_cast<double>(total)); });
    std::string tipo, marca, fechaFactura;
    paso(11, [&] {
      tipo = CampoRecortado(libro, libroiva::kTipoImpuesto);
      marca = vb::UCase(Campo(libro, 99));
      fechaFactura = CampoRecortado(libro, libroiva::kFechaFactura);
    });
    // 4. Línea con tipo de impuesto y marcada "99".
    if (!tipo.empty() && tipo != "00" && marca == "99") {
      bool excluido = false;
      paso(12, [&] {
        excluido = tipos.tiposigic(kListaExcluidos).Selected(IndiceTipoImpuesto(Campo(libro, libroiva::kTipoImpuesto)) - 1);
      });
      bool seguir = !excluido;
      // 5. Fechas de expedición: una factura de fecha posterior a hoy espera a su fecha.
      bool futura = false;
      if (seguir) paso(13, [&] { futura = IncidenciasFechaExpedicion(libro, ahora, incidencias); });
      // 6. Periodo, por la fecha de cobro o pago. Una comprobación que falla (una línea sin fecha de
      // cobro) se avisa y deja la línea fuera: nunca se presenta un cobro sin fecha.
      if (seguir) {
        bool enPeriodo = false;
        paso(14, [&] {
          const std::string cobro = Campo(libro, libroiva::kFechaCobro);
          const std::string mes = vb::Mid(cobro, 4, 2);
          const vb::Fecha f = vb::CDate(vb::Variant(vb::Trim(cobro)));
          enPeriodo = !(mes < mesInicial) && !(mes > mesFinal) && !(f < desde) && !(f > hasta);
        });
        seguir = enPeriodo;
      }
      // 8. Una fila por factura: la de su identidad (cuenta, NIF, asiento, serie, número y número
      // extendido), con las líneas reunidas.
      const libroiva::FacturaReunida* factura = nullptr;
      std::string clave;
      if (seguir) paso(15, [&] {
          factura = facturas.DeLinea(libro);
          if (!factura) return;
          clave = factura->identidad.Clave();
          seguir = !tomadas.Contiene(clave);
        });
      if (seguir && !factura) seguir = false;
      if (seguir && futura) {
        tomadas.Anadir(clave);
        seguir = false;
      }
      // 7. Pendiente: el ID de la factura (el suyo, uno que no comparta) no tiene su registro de estado.
      IdDeFactura id;
      if (seguir) {
        paso(16, [&] { id = IdSiiDeFactura(libro, *factura, libro2, estados); });
        if (id.registrada) {
          tomadas.Anadir(clave);
          seguir = false;
        }
      }
      if (seguir && !CabeEnRejilla(v, fila)) {
        ++sinSitio;
        seguir = false;
      }
      if (seguir) {
        // 9. Identificador de la contraparte.
        paso(17, [&] {
          const std::string nif = CampoRecortado(libro, libroiva::kNif);
          if (!libroCaja.pagos) {
            std::string letra;
            if (nif.empty())
              incidencias += LineaIncidencia(libro, "REGISTRO SIN ASIGNAR EL CAMPO OBLIGATORIO 'NIF', AEAT DENEGARÁ EL "
                                                    "REGISTRO");
            else if (!ComprobarNif(nif, letra))
              incidencias += LineaIncidencia(
                  libro, "EL NIF " + nif + " PARECE NO SER VÁLIDO, DE SER ASÍ, AEAT DENEGARÁ EL REGISTRO");
            return;
          }
          if (nif.empty())
            incidencias += LineaIncidencia(libro, "REGISTRO SIN ASIGNAR EL CAMPO OBLIGATORIO 'NIF/ID', AEAT DENEGARÁ "
                                                  "EL REGISTRO");
          DatosContraparte d;
          d.pais = contraparte.pais;
          d.tipoId = contraparte.tipoId;
          BuscarDatosContraparte(nif, d, datos, Campo(libro, libroiva::kCliente), p.EsEmpresaIVA);
          contraparte.pais = d.pais;
          contraparte.tipoId = d.tipoId;
        });
        // 10. Fila.
        paso(18, [&] {
          FilaCriterioCaja(v, fila, libro, libro2, *factura, id.id, libroCaja.pagos, contraparte, incidencias, paso);
        });
        tomadas.Anadir(clave);
        ++fila;
      }
    } else {
      // 11. Línea sin tipo: incidencia si su fecha cae en el periodo o no es una fecha.
      paso(19, [&] {
        const std::string fecha = Campo(libro, libroiva::kFechaFactura);
        if (vb::IsDate(vb::Variant(fecha))) {
          const vb::Fecha f = vb::CDate(vb::Variant(fecha));
          if (!(f < desde) && !(f > hasta))
            incidencias += LineaIncidencia(libro, "REGISTRO SIN TIPO DE IMPUESTO ASIGNADO, NO SE PUEDE PROCESAR PARA EL SII");
        } else if (vb::IsNumeric(vb::Variant(CampoRecortado(libro, libroiva::kCliente)))) {
          incidencias += LineaIncidencia(libro, "REGISTRO SIN FECHA, NO SE PUEDE PROCESAR PARA EL SII");
        } else {
          incidencias += LineaIncidencia(libro, "REGISTRO CON MULTIPLES ERRORES, NO SE PUEDE PROCESAR PARA EL SII");
        }
      });
    }
    paso(20, [&] { libro.MoveNext(); });
    fin = true;
    paso(21, [&] { fin = libro.Eof(); });
  }

  // 12. Fin del recorrido.
  paso(30, [&] { GaugeBas_Dibujar(0); });
  if (sinSitio > 0) incidencias += AvisoRejillaLlena(sinSitio);
  if (!p.ModoAutomatico) {
    if (!vb::Trim(incidencias).empty()) paso(31, [&] { ImprimirIncidencias(incidencias, 5); });
  } else {
    p.RegistroErrores.Append(std::string(libroCaja.pdfConErrores) + "\r\n");
  }
  libro.Close();
  datos.Close();
  libro2.Close();
  estados.Close();
  paso(32, [&] { v.FX1.Rows(fila); });
}

}  // namespace

void LeeCobrosCriterioCaja(ventana::FrmSII& v, ConfiguracionTipos& tipos, const std::string& mesInicial,
                           const std::string& mesFinal) {
  LeerCriterioCaja(kCobros, v, tipos, mesInicial, mesFinal);
}

void LeePagosCriterioCaja(ventana::FrmSII& v, ConfiguracionTipos& tipos, const std::string& mesInicial,
                          const std::string& mesFinal) {
  LeerCriterioCaja(kPagos, v, tipos, mesInicial, mesFinal);
}

}  // namespace otroslibros
