// Los pasos de la lectura de recibidas que siguen al desglose de la fila, sobre la lectura en
// curso: cada uno arma la línea que se clasifica (su línea del libro, su fila, las listas y lo que
// dejaron los pasos anteriores) y llama a la función que lo hace, la misma que usan los demás
// lectores de recibidas.
#include "received/PasosClasificacionRecibidas.h"

#include "received/AvisoModelosPresentados.h"
#include "received/ClavesOperacionRecibidas.h"
#include "received/ComprobacionesIgicRecibida.h"
#include "received/IdSiiRecibidas.h"
#include "received/InformeIncidenciasRecibidas.h"
#include "received/LectorRecibidas.h"
#include "vb/Texto.h"

namespace recibidas {

namespace {

LineaRecibida LineaDeLectura(LecturaRecibidas& l) {
  LineaRecibida r(l.FicheroLibroIVA, l.ventana.Rejilla(), l.Fila(), l.incidencias, l.paso);
  r.libro2 = &l.FicheroLibroIVA2;
  r.libroOcupado = &l.libroOcupado;
  if (l.idsAlFinal) r.idsPendientes = &l.idsNuevos;
  r.idsTomados = &l.idsTomados;
  r.idsDelPeriodo = &l.idsDelPeriodo;
  r.factura = l.reunida;
  r.clave = l.factura.claveOperacion;
  r.pais = l.factura.pais;
  r.ClaveEraP = l.ClaveEraP;
  r.ClaveEraR = l.ClaveEraR;
  r.totales = {l.importes.base, l.importes.cuota, l.importes.cuotaReagyp, l.totalFactura, l.importes.noDeducible};
  r.idSii = l.idSii;
  r.fechaPeriodo = l.fechaPeriodo;
  r.presentaPorMes = &l.presentaPorMes;
  r.porColecciones = l.variante == LecturaRecibidas::Variante::Colecciones;
  // Clave "I" en IGIC: tipo permitido (su texto, tal cual, a los avisos) y cuota frente a base.
  // La lectura por colecciones no las hace.
  if (!r.porColecciones) r.comprobarIGIC = [&l](LineaRecibida&) {
    l.paso(1541, [&] {
      std::string texto;
      ValidarTipoIGICRecibida(l, texto);
      if (!vb::Trim(texto).empty()) l.incidencias[kAvisos].Append(texto);
    });
    l.paso(1542, [&] { ValidarCuotaBase(l.FicheroLibroIVA, l.incidencias, 10.0); });
  };
  return r;
}

}  // namespace

void ClasificarClaveOperacion(LecturaRecibidas& l) {
  LineaRecibida r = LineaDeLectura(l);
  ClasificarClaveOperacion(r);
}

void IdSiiYPeriodoRecibida(LecturaRecibidas& l) {
  LineaRecibida r = LineaDeLectura(l);
  IdYPeriodoRecibida(r);
  l.idSii = r.idSii;
}

void AvisoDeclaracionPresentada(LecturaRecibidas& l) {
  LineaRecibida r = LineaDeLectura(l);
  AvisoModelosPresentados(r, l.mesesVistos);
}

void ComprobarFacturasDuplicadas(LecturaRecibidas& l) { AnotarFacturasDuplicadas(l.ventana.Rejilla(), l.incidencias); }

void InformeIncidenciasRecibidas(LecturaRecibidas& l) { PresentarInformeRecibidas(l.incidencias, l.ejercicio_anterior); }

}  // namespace recibidas
