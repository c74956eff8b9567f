// Lectura del libro de operaciones intracomunitarias en la rejilla (ver la cabecera).
#include "otherbooks/LectorIntracomunitarias.h"

#include <functional>

#include "common/BusquedaContraparte.h"
#include "common/ConfiguracionTipos.h"
#include "common/MedidorProgreso.h"
#include "common/Programa.h"
#include "common/TiposImpuesto.h"
#include "host/LibroIva.h"
#include "mainwindow/FrmSII.h"
#include "otherbooks/LibroRejilla.h"
#include "submission/EstadoEnvio.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace otroslibros {

using hosttable::Filtro;
using hosttable::HostTable;

namespace {

// Código del tipo de un índice (el inverso de IndiceTipoImpuesto): "06", "A1".
std::string CodigoTipoImpuesto(long indice) {
  if (indice < 100) return vb::FormatoNumero(static_cast<double>(indice), "00");
  const long n = indice - 100;
  return std::string(1, static_cast<char>('A' + n / 10)) + std::to_string(n % 10);
}

constexpr const char* kNumeroNoValido = "NÚMERO DE FACTURA CON CARÁCTERES NO VÁLIDOS, AEAT DENEGARÁ LA FACTURA";

}  // namespace

void LeeOperacionesIntracomunitarias(ventana::FrmSII& v, ConfiguracionTipos& tipos, const std::string& mesInicial,
                                     const std::string& mesFinal) {
  Programa& p = ElPrograma();
  // 1. Tablas: un error aquí llega al manejador de la carga del libro.
  HostTable estados, libro;
  HostTable& libro2 = p.FicheroLibroIVA2;
  HostTable& datos = p.FicheroDatos;
  const std::string rutaLibro = libroiva::Ruta(p.CarpetaDatos, p.NumeroEmpresa);
  if (!estados.Open(envio::RutaTablaEstado(), "")) estados.RecordCount();
  estados.MoveFirst();
  if (!libro.Open(rutaLibro, "")) libro.RecordCount();
  libro.MoveFirst();
  libro2.Close();
  if (!libro2.Open(rutaLibro, "")) libro2.RecordCount();
  libro2.MoveFirst();
  datos.Close();
  if (!datos.Open(p.CarpetaDatos + "datos" + p.NumeroEmpresa + ".vxd", "")) datos.RecordCount();
  datos.MoveFirst();

  // 2. Desde aquí cada paso que falla se salta sin aviso; una comprobación que falla deja la línea.
  vb::PasoAPaso paso([](int) { vb::Err().Clear(); });
  auto prueba = [&](int n, const std::function<bool()>& f) {
    bool ok = false;
    paso(n, [&] { ok = f(); });
    return ok;
  };

  vb::StringBuilder incidencias;
  ClavesTomadas tomadas;
  int32_t fila = 1;
  long lineas = 0, sinSitio = 0;
  long total = 0;
  // 3. Las líneas del libro que pueden dar fila o incidencia, en el orden del libro: las de un tipo
  // de la lista intracomunitaria y las que no pasan la prueba del tipo (sin marca "99", o un tipo
  // que como texto queda fuera de "01".."99": vacío, "00", letras). Las demás no pasarían la prueba
  // del libro y se saltarían en silencio: así el libro entero no se lee campo a campo.
  paso(3, [&] {
    Filtro candidatas = Filtro::Campo(99).Distinto(vb::Variant(std::string("99")))
                            .O(Filtro::Campo(libroiva::kTipoImpuesto).Menor(vb::Variant(std::string("01"))))
                            .O(Filtro::Campo(libroiva::kTipoImpuesto).Mayor(vb::Variant(std::string("99"))));
    const ListaSeleccionMultiple& lista = tipos.tiposigic(kListaIntracomunitarias);
    for (long e = 0; e < lista.ListCount(); ++e)
      if (lista.Selected(e))
        candidatas = candidatas.O(Filtro::Campo(libroiva::kTipoImpuesto).Igual(vb::Variant(CodigoTipoImpuesto(e + 1))));
    libro.SetFilter(candidatas);
    libro.MoveFirst();
    total = libro.RecordCount();
    GaugeBas_Dibujar(-1);
  });
  const vb::Fecha ahora = vb::Now();
  while (prueba(4, [&] { return !libro.Eof(); })) {
    ++lineas;
    paso(41, [&] { GaugeBas_Dibujar(static_cast<int32_t>(lineas), static_cast<double>(total)); });
    const std::string tipo = Campo(libro, libroiva::kTipoImpuesto);
    const std::string marca = vb::UCase(Campo(libro, 99));
    // a. Tipo: línea "99" con un tipo numérico mayor que 0; si no, al listado.
    if (!prueba(42, [&] { return marca == "99" && vb::Val(tipo) > 0; })) {
      // El campo 68 puede no existir en el libro: la línea se lista igual, con la celda vacía.
      std::string campo68;
      paso(43, [&] { campo68 = Campo(libro, 68); });
      paso(44, [&] {
        incidencias.Append(Campo(libro, libroiva::kCliente) + "\t" + Campo(libro, libroiva::kNombre) + "\t" +
                           Campo(libro, libroiva::kFechaFactura) + "\t" + Campo(libro, libroiva::kOrden) + "\t" +
                           campo68 + "\t\r\n");
      });
    } else if (
        // b. Libro: tipo de la lista intracomunitaria y línea no marcada "X".
        prueba(45, [&] {
          return tipos.tiposigic(kListaIntracomunitarias).Selected(IndiceTipoImpuesto(tipo) - 1) && marca != "X";
        }) &&
        // c. Periodo: mes de la fecha contable tal como se guarda.
        prueba(46, [&] {
          const std::string mes = vb::Mid(Campo(libro, libroiva::kFechaContable), 4, 2);
          return !(mes < mesInicial) && !(mes > mesFinal);
        })) {
      // e. Factura aún no tomada: la de su identidad (cuenta, NIF, asiento, serie, número y número
      // extendido). Dos facturas de un asiento son dos filas, cada una con sus líneas.
      std::string clave;
      paso(48, [&] { clave = libroiva::ClaveFactura(libro); });
      // f. Tipo sin atributo "V" ni "U".
      if (prueba(49, [&] { return !tomadas.Contiene(clave); }) && prueba(50, [&] {
            const std::string atributo = vb::Trim(p.TablaMarcasTipo(IndiceTipoImpuesto(tipo)));
            return atributo != "V" && atributo != "U";
          })) {
        // d. Pendiente: el ID de la factura (el suyo, uno que no comparta) no tiene su registro de
        // estado. Sus líneas son todas las de su identidad en el libro, de cualquier tipo.
        libroiva::FacturaReunida factura;
        IdDeFactura id;
        paso(47, [&] {
          factura = LineasDeLaFactura(libro, libro2);
          id = IdSiiDeFactura(libro, factura, libro2, estados);
        });
        if (id.registrada) {
          tomadas.Anadir(clave);
        } else if (!CabeEnRejilla(v, fila)) {
          ++sinSitio;
        } else {
          // g. Fechas de expedición: una factura de fecha posterior a hoy espera a su fecha.
          bool futura = false;
          paso(51, [&] {
            std::string texto;
            futura = IncidenciasFechaExpedicion(libro, ahora, texto);
            incidencias.Append(texto);
          });
          // i. Número de factura o serie con caracteres que la Agencia rechaza.
          if (!futura)
            paso(52, [&] {
              if (FacturaConCaracteresNoValidos(CampoRecortado(libro, libroiva::kFactura)) ||
                  FacturaConCaracteresNoValidos(CampoRecortado(libro, libroiva::kSerie)))
                incidencias.Append(LineaIncidencia(libro, kNumeroNoValido));
            });
          // h, j. La fila.
          if (!futura) {
            paso(53, [&] { FilaIntracomunitaria(v, tipos, fila, libro, libro2, datos, factura, id.id); });
            ++fila;
          }
          tomadas.Anadir(clave);
        }
      }
    }
    // k.
    paso(54, [&] { libro.MoveNext(); });
  }

  // 5. Cierre, filas y medidor.
  libro.Close();
  datos.Close();
  estados.Close();
  if (sinSitio > 0) incidencias.Append(AvisoRejillaLlena(sinSitio));
  paso(55, [&] { v.FX1.Rows(fila); });
  paso(56, [&] { GaugeBas_Dibujar(0); });
  // 6. Listado (modos 4 y 1).
  if (!vb::Trim(incidencias.Text()).empty()) paso(57, [&] { ImprimirIncidencias(incidencias.Text(), 4); });
}

}  // namespace otroslibros
