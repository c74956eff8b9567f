// Comprobaciones de una línea del libro de recibidas (ver ComprobacionesRecibidas.h). Cada paso
// numerado corre por el ejecutor de la lectura: si falla, el manejador lo trata y se sigue con el
// siguiente.
#include "received/ComprobacionesRecibidas.h"

#include <optional>

#include "common/ConfiguracionTipos.h"
#include "common/CuentasContado.h"
#include "common/Programa.h"
#include "common/TiposImpuesto.h"
#include "host/FechasGrabacion.h"
#include "host/LibroIva.h"
#include "host/NumeroFactura.h"
#include "received/CaracteresRecibidas.h"
#include "received/ContraparteRecibida.h"
#include "received/IdFacturaRecibida.h"
#include "received/ImportesRecibida.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "vb/Variant.h"

namespace recibidas {

using hosttable::Filtro;
using namespace libroiva;

namespace {

std::optional<vb::Fecha> FechaDe(const std::string& texto) { return vb::TextoAFecha(vb::Trim(texto)); }

// Fecha de una caja del periodo; una caja que no es fecha es un error de conversión.
vb::Fecha FechaCaja(const std::string& texto) {
  const auto f = FechaDe(texto);
  if (!f) vb::Raise(vb::errTipos);
  return *f;
}

bool SinPresentar(const std::string& presentacion) {
  const std::string t = vb::Trim(presentacion);
  return t.empty() || t == "00";
}

std::string SinTabuladores(std::string s) {
  std::erase(s, '\t');
  return s;
}

// Línea de incidencia con las celdas que da quien llama.
std::string LineaCeldas(const std::string& c1, const std::string& c2, const std::string& c3, const std::string& c4,
                        const std::string& c5, const std::string& mensaje) {
  return c1 + "\t" + c2 + "\t" + c3 + "\t" + c4 + "\t" + c5 + "\t" + mensaje + "\r\n";
}

bool Contiene(const std::string& texto, const std::string& buscado) { return vb::InStr(texto, buscado) > 0; }

}  // namespace

void LineaSinTipo(LecturaRecibidas& l) {
  const std::string f11 = l.Campo(kFechaFactura);
  const auto fecha = FechaDe(f11);
  if (!fecha) {
    l.Anotar(kAvisos, "ERROR GRAVE: REGISTRO SIN FECHA DE FACTURA, NO SE PUEDE PROCESAR PARA EL SII");
    return;
  }
  bool dentro = true;  // con una caja que no es fecha se da por dentro del periodo
  l.paso(101, [&] {
    dentro = FechaCaja(l.ventana.PeriodoDesde()) <= *fecha && *fecha <= FechaCaja(l.ventana.PeriodoHasta());
  });
  if (dentro)
    l.Anotar(kAvisos, "ERROR GRAVE: REGISTRO SIN TIPO DE IMPUESTO ASIGNADO, NO SE PUEDE PROCESAR PARA EL SII");
}

bool PrimerasComprobaciones(LecturaRecibidas& l) {
  Programa& p = ElPrograma();
  bool sigue = true;
  const auto pasa = [&] { sigue = false; };

  // 1. Tipo excluido o línea ignorada.
  l.paso(110, [&] {
    if (l.configuracion.tiposigic(kListaExcluidos).Selected(IndiceTipoImpuesto(l.Campo(kTipoImpuesto)) - 1)) pasa();
  });
  l.paso(111, [&] {
    if (vb::UCase(l.Campo(99)) == "X") pasa();
  });
  if (!sigue) return false;
  // 2. Letra de la lectura.
  l.paso(112, [&] {
    if (!Contiene(l.letras, vb::UCase(vb::Trim(l.Campo(kLetra)))) || vb::UCase(l.Campo(99)) == "X") pasa();
  });
  if (!sigue) return false;
  // 3. Fecha del periodo: contable, o de grabación (la del asiento del diario si falta).
  l.fechaPeriodo.clear();
  l.paso(113, [&] {
    if (!l.porFechaGrabacion) {
      l.fechaPeriodo = l.Campo(kFechaContable);
      return;
    }
    l.fechaPeriodo = l.FicheroLibroIVA.FieldByName("FECHA GRABACION").ComoTexto();
    if (vb::Trim(l.fechaPeriodo).empty())
      l.fechaPeriodo = LeerExtraAsiento(vb::Trim(l.Campo(kFechaContable)), vb::Trim(l.Campo(kAsiento)));
  });
  // 4. Fecha del periodo que no es fecha.
  const auto fechaPeriodo = FechaDe(l.fechaPeriodo);
  if (!fechaPeriodo) {
    l.paso(114, [&] {
      l.incidencias[kGraves].Append(LineaCeldas(l.Campo(kCliente), SinTabuladores(vb::Trim(l.Campo(kNombre))),
                                                l.fechaPeriodo, l.Campo(kOrden), l.Campo(kAsiento),
                                                "ERROR GRAVE: LA FECHA DE PRESENTACIÓN NO ES UNA FECHA VÁLIDA"));
    });
    return false;
  }
  // 5. Periodo de la ventana (una caja que no es fecha deja la línea dentro).
  l.paso(115, [&] {
    if (*fechaPeriodo < FechaCaja(l.ventana.PeriodoDesde()) || *fechaPeriodo > FechaCaja(l.ventana.PeriodoHasta()))
      pasa();
  });
  if (!sigue) return false;
  // 6. Letras de criterio de caja (y la letra vacía).
  l.paso(116, [&] {
    if (Contiene("VWXY", vb::Trim(l.Campo(kLetra)))) pasa();
  });
  if (!sigue) return false;
  // 7. Fecha de la factura; cada comprobación anota y quita la fila, sin parar a las demás.
  const auto fechaFactura = FechaDe(l.Campo(kFechaFactura));
  if (fechaFactura) {
    const vb::Fecha ahora = vb::Now();
    l.paso(117, [&] {
      // La lectura por colecciones no tiene la excepción de IGIC: la factura futura no se lleva.
      const bool igicAdmiteFuturas = p.DesdeOctubre2025 && p.RegimenSeleccionado == 2 &&
                                     l.variante == LecturaRecibidas::Variante::Rejilla;
      if (!igicAdmiteFuturas && *fechaFactura > ahora) {
        l.Anotar(kGraves, "ERROR GRAVE: REGISTRO CON FECHA EMISIÓN SUPERIOR A LA FECHA ACTUAL, AEAT DENEGARÁ LA FACTURA");
        l.sinErrorGrave = false;
      }
    });
    l.paso(118, [&] {
      if (*fechaFactura < vb::Fecha(ahora.Serial() - 7300)) {
        l.Anotar(kGraves,
                 "ERROR GRAVE: REGISTRO CON FECHA EMISIÓN ANTERIOR A 20 AÑOS A DÍA DE HOY, AEAT DENEGARÁ LA FACTURA");
        l.sinErrorGrave = false;
      }
    });
    l.paso(119, [&] {
      if (*fechaPeriodo < *fechaFactura && SinPresentar(l.Campo(kPresentacion))) {
        l.incidencias[kGraves].Append(LineaCeldas(
            vb::Trim(l.Campo(kCliente)), vb::Trim(l.Campo(kNombre)), l.Campo(kFechaFactura), vb::Trim(l.Campo(kOrden)),
            vb::Trim(l.Campo(kAsiento)),
            "ERROR GRAVE: REGISTRO CON FECHA CONTABLE ANTERIOR A LA FECHA DE EMISIÓN, AEAT DENEGARÁ LA FACTURA"));
        l.sinErrorGrave = false;
      }
    });
  }
  // 8. Tipos marcados "V" o "U".
  l.paso(120, [&] {
    const std::string marca = vb::Trim(p.TablaMarcasTipo(IndiceTipoImpuesto(l.Campo(kTipoImpuesto))));
    if (marca == "V" || marca == "U") pasa();
  });
  if (!sigue) return false;
  // 9. Registro de estado. La factura (todas sus líneas, no sólo ésta) se presenta con un ID: el
  // que un registro de estado enlaza con ella la da por presentada; sin ninguno en sus líneas,
  // se busca por la clave de la fila.
  l.reunida = nullptr;
  l.paso(121, [&] {
    l.reunida = &FacturaDeLinea(l);
    const std::string& clave = l.reunida->clave;
    // Un ID dado en esta lectura a la factura aún no está en el libro: la línea lo lee igual.
    if (std::string nuevo = l.idsNuevos.IdDe(clave); !nuevo.empty()) {
      l.idSii = std::move(nuevo);
    } else {
      const LecturaRecibidas::IdFactura& id = IdFacturaRecibida(l, *l.reunida);
      if (id.presentada) {
        // La que tiene otro libro (el de operaciones intracomunitarias) no se pasa por alto en silencio.
        const std::string aviso = l.otroLibro.Aviso(
            NumeroFacturaRecibida(l.Campo(kSerie), l.Campo(kFactura), l.Campo(kFacturaExtendida)), id.id, id.libro);
        if (!aviso.empty()) l.Anotar(kAvisos, aviso);
        return pasa();
      }
      l.idSii = id.id;
      if (l.reunida->Ids().empty()) {
        l.estados.SetFilter(Filtro::Campo("ID").Igual(vb::Trim(l.Campo(kAsiento)) + vb::Trim(l.fechaPeriodo) +
                                                      vb::Trim(l.Campo(kCliente)) + vb::Trim(l.Campo(kNif)) +
                                                      vb::Trim(l.Campo(kFactura))));
        l.estados.MoveFirst();
        if (!l.estados.Eof()) return pasa();
      }
    }
    if (!SinPresentar(l.Campo(kPresentacion))) pasa();
  });
  if (!sigue) return false;
  // 10. Clave del registro: la de la factura.
  l.paso(122, [&] {
    if (!l.reunida) vb::Raise(vb::errObjetoNoEstablecido);
    l.claveRegistro = l.reunida->clave;
  });
  // 11. Criterio de caja de la línea.
  if (!p.CriterioCaja) p.CriterioCaja2 = false;
  // 12. Factura ya llevada a la rejilla por otra de sus líneas.
  return l.procesadas.count(l.claveRegistro) == 0;
}

std::string ClaveOperacionLinea(LecturaRecibidas& l) {
  Programa& p = ElPrograma();
  const long i = IndiceTipoImpuesto(l.Campo(kTipoImpuesto));
  std::string clave = " ";
  l.paso(211, [&] {
    if (l.configuracion.tiposigic(kListaMarcaI).Selected(i - 1)) clave = "I";
  });
  l.paso(212, [&] {
    if (l.configuracion.tiposigic(kListaMarcaP).Selected(i - 1)) clave = "P";
  });
  l.paso(213, [&] {
    const std::string marca = vb::Trim(p.TablaMarcasTipo(i));
    if (!marca.empty() && vb::Trim(clave).empty()) clave = vb::UCase(marca);
  });
  l.paso(214, [&] {
    if (vb::UCase(vb::Trim(l.Campo(kClaveOperacion))) == "Z") clave = "Z";
  });
  return clave;
}

void AjustarClaveOperacion(LecturaRecibidas& l) {
  const std::string clave = l.factura.ClaveRecortada();
  l.ClaveEraR = clave == "R";
  l.ClaveEraP = clave == "P" || clave == "PS" || clave == "PI";
  const std::string letra = vb::Trim(l.Campo(kLetra));
  if (letra == "G" || letra == "L") {
    l.factura.Clave(ClaseTipoImpuesto(l, l.factura.claveOperacion));
  } else if (l.totalFactura < 0 && clave != "J" && !Contiene(clave, "D")) {
    l.factura.Clave("D");
  }
}

bool ComprobacionesIdentidad(LecturaRecibidas& l) {
  Programa& p = ElPrograma();
  bool sigue = true;
  const auto quitar = [&] { l.sinErrorGrave = false; };

  // 1. NIF presente y sin blancos delante; identificación de la contraparte.
  std::string pais;
  l.paso(201, [&] {
    const std::string nif = vb::Trim(l.Campo(kNif));
    const auto anotarRecortado = [&](const char* mensaje) {
      l.incidencias[kGraves].Append(std::string(vb::Trim(l.Campo(kCliente))) + "\t" + vb::Trim(l.Campo(kNombre)) +
                                    "\t" + l.Campo(kFechaFactura) + "\t" + vb::Trim(l.Campo(kOrden)) + "\t" +
                                    vb::Trim(l.Campo(kAsiento)) + "\t" + vb::UCase(mensaje) + "\r\n");
    };
    if (nif.empty()) {
      anotarRecortado(
          "ERROR GRAVE: REGISTRO SIN NIF, DEBE CORREGIR EN EL LIBRO IMPUESTOS ANTES DE PODER PRESENTAR LA FACTURA");
      quitar();
      return;
    }
    if (vb::Left(l.Campo(kNif), 1) == " ") {
      anotarRecortado(
          "ERROR GRAVE: REGISTRO CON ESPACIOS AL PRINCIPIO DEL NIF, DEBE CORREGIR EN EL LIBRO IMPUESTOS ANTES DE "
          "PODER PRESENTAR LA FACTURA");
      quitar();
    }
    // Una vez por NIF y lectura. La búsqueda sólo mira la cuenta con el NIF vacío, que no llega aquí.
    auto hallada = l.contrapartes.find(nif);
    if (hallada == l.contrapartes.end())
      hallada = l.contrapartes
                    .emplace(nif, BuscarDatosContraparte(nif, l.FicheroDatos, l.Campo(kCliente), p.EsEmpresaIVA))
                    .first;
    const ContraparteRecibida& c = hallada->second;
    pais = c.pais;
    l.tipoId = c.tipoId;
    l.nombreContraparte = c.nombre;
    if (c.criterioCaja) p.CriterioCaja2 = *c.criterioCaja;
  });
  // 2. País de la contraparte.
  l.paso(202, [&] { l.factura.Pais(pais.empty() ? "ES" : pais); });
  // 3. Criterio de caja de la empresa.
  if (p.CriterioCaja) p.CriterioCaja2 = true;
  // 4. Clave de operación.
  l.factura.Clave(ClaveOperacionLinea(l));
  // 5. Clave "I": sólo las cuentas de venta al contado.
  l.paso(205, [&] {
    if (l.factura.ClaveRecortada() != "I") return;
    const std::string letra = vb::UCase(vb::Trim(l.Campo(kLetra)));
    const char* normal = p.EsEmpresaIVA ? "S" : "T";
    const char* rectificativa = p.EsEmpresaIVA ? "G" : "L";
    const std::string cuenta = vb::Trim(l.Campo(kCliente)), nif = vb::Trim(l.Campo(kNif)),
                      asiento = vb::Trim(l.Campo(kAsiento));
    if (letra == normal) {
      if (!EsCuentaContado(l.FicheroLibroIVA2, cuenta, nif, asiento, normal)) quitar();
    } else if (letra == rectificativa) {
      if (!EsCuentaContado(l.FicheroLibroIVA2, cuenta, nif, asiento, rectificativa)) quitar();
    }
  });
  // 6. Clave "P": sólo cuentas de proveedores y acreedores.
  l.paso(206, [&] {
    if (l.factura.ClaveRecortada() != "P") return;
    const std::string cuenta = l.Campo(kCliente);
    for (const char* prefijo : {"40", "41", "523", "499"})
      if (cuenta.starts_with(prefijo)) return;
    quitar();
  });
  // 7. Número y serie de la factura (se prueban los dos).
  l.paso(207, [&] {
    const bool numero = FacturaConCaracteresNoValidos(vb::Trim(l.Campo(kFactura)), l.sinRevisarEspeciales);
    const bool serie = FacturaConCaracteresNoValidos(vb::Trim(l.Campo(kSerie)), l.sinRevisarEspeciales);
    if (numero || serie) {
      l.AnotarMayusculas(kGraves, "ERROR GRAVE: NÚMERO DE FACTURA CON CARACTERES NO VÁLIDOS, DEBE CORREGIR EN LA "
                                  "CONTABILIDAD, AEAT DENEGARÁ LA FACTURA");
      quitar();
    }
  });
  // 8. Nombre.
  l.paso(208, [&] {
    if (NombreConCaracteresNoValidos(vb::Trim(l.Campo(kNombre)), l.sinRevisarEspeciales)) {
      l.AnotarMayusculas(kGraves, "ERROR GRAVE: NOMBRE CON CARACTERES NO VÁLIDOS, DEBE CORREGIR EN LA CONTABILIDAD, "
                                  "AEAT PODRÁ DENEGAR LA FACTURA O CAUSAR PROBLEMAS AL SUBIRLA");
      quitar();
    }
  });
  // 9. Punto de descarte: nada de la línea está aún en la rejilla.
  if (!l.sinErrorGrave) return false;
  // 10. Caracteres del NIF: la fila se queda; en desatendido se marca para no enviarse.
  l.paso(210, [&] {
    if (NifConCaracteresNoValidos(vb::Trim(l.Campo(kNif)))) {
      l.AnotarMayusculas(kGraves, "ERROR GRAVE: NIF/ID CON CARACTERES NO ACEPTADOS, AEAT DENEGARÁ LA FACTURA");
      if (p.ModoAutomatico) l.Celda(29, "ERROR");
    }
  });
  // 11. La ventana se repinta.
  vb::DoEvents();
  // 12. Descripción SII vacía.
  l.paso(215, [&] {
    if (vb::Trim(l.Campo(kDescripcionDocumento)).empty())
      l.AnotarMayusculas(kAvisos, "AVISO: LA DESCRIPCIÓN SII QUE ES OBLIGATORIA ESTÁ VACIA. AL GENERAR EL FICHERO, LA "
                                  "DESCRIPCIÓN SERÁ: 'Compras Mercancía Factura' + EL Nº FACTURA");
  });
  // 13-14. Identificación e importes de la factura, con el ajuste de la clave.
  ImportesFacturaRecibida(l);
  // Una compensación del régimen agrario sin su porcentaje: el total de la fila la lleva y el
  // mensaje no la presentaría (sólo presenta la que trae los dos). Se corrige en el libro; las demás
  // líneas de la factura no repiten la incidencia.
  if (l.importes.compensacionSinPorcentaje) {
    l.AnotarMayusculas(kGraves, kCompensacionSinPorcentaje);
    l.procesadas.insert(l.claveRegistro);
    return false;
  }
  // 15. Número y serie.
  l.paso(216, [&] {
    l.Celda(8, NumeroLargoRecibida(l.Campo(kFactura), l.Campo(kFacturaExtendida)));
    l.Celda(9, vb::Trim(l.Campo(kSerie)));
    if (vb::Len(vb::Trim(l.Celda(8) + l.Celda(9))) > 60)
      l.AnotarMayusculas(kGraves, "ERROR GRAVE: EL NUMERO DE SERIE MÁS NÚMERO DE FACTURA TIENE MÁS DE 60 CARACTERES "
                                  "MIENTRAS QUE HACIENDA SÓLO PERMITE 60, ESTO PUEDE CAUSAR ERRORES DE PRESENTACIÓN, "
                                  "GRABADO Y CONCILIACIÓN");
  });
  // 16. Tipo de comunicación y periodo.
  l.paso(217, [&] { l.Celda(10, vb::Left(l.ventana.TipoComunicacion(), 2)); });
  l.paso(218, [&] { l.Celda(11, vb::FormatoNumero(FechaCaja(l.fechaPeriodo).Mes(), "00")); });
  // 17. Tipo de identificación.
  l.paso(219, [&] {
    const long tipo = static_cast<long>(vb::Val(l.tipoId));
    if (tipo == 7)
      l.AnotarMayusculas(kGraves, "ERROR GRAVE: EL TIPO DE ID 07 NO CENSADO ES SÓLO PARA FACTURAS EMITIDAS, HACIENDA "
                                  "NO ACEPTA PROVEEDORES SIN IDENTIFICAR");
    if (tipo != 0) l.Celda(15, vb::FormatoNumero(static_cast<double>(tipo), "00"));
    else if (const std::string pais = vb::UCase(l.factura.PaisRecortado()); pais == "ES" || pais.empty())
      l.Celda(15, "02");
  });
  // 18. Asiento, en la columna de la disposición de la rejilla. La rejilla del lector por
  // colecciones no tiene columna para él (36 columnas, la última la del no deducible).
  if (l.variante == LecturaRecibidas::Variante::Rejilla)
    l.paso(220, [&] { l.Celda(l.ColumnaAsiento(), l.Campo(kAsiento)); });
  return sigue;
}

}  // namespace recibidas
