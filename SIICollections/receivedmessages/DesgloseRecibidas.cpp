// Desglose de una factura recibida: selecciona en el segundo manejador del libro las líneas de la
// factura, las ordena por tipo y las suma en una línea DetalleIva por tipo impositivo (por clase
// y tipo en la de IGIC con "S3"), con la compensación del régimen agrario, la carga implícita y
// el recargo de comerciante minorista. Deja al cierre la compensación total y la carga de la
// última línea.
#include "common/ConversionesTexto.h"
#include "common/CrearObjeto.h"
#include "common/Programa.h"
#include "host/IdentidadFactura.h"
#include "host/LibroIva.h"
#include "receivedmessages/FacturaRecibida.h"
#include "vb/Collection.h"
#include "vb/StringBuilder.h"
#include "vb/Texto.h"

namespace recibidas {

using hosttable::Filtro;
using vb::Trim;
using namespace libroiva;

namespace {

// Una selección vacía: una condición y su contraria.
Filtro Ninguno() {
  return Filtro::Campo("ID SII").Igual(std::string()).Y(Filtro::Campo("ID SII").Distinto(std::string()));
}

// Línea de impuesto mientras se suma; pasa a un DetalleIva de la librería al cerrarse.
struct LineaIva {
  double tipo = 0, base = 0, cuota = 0, tipoRE = 0, cuotaRe = 0, porcentREAGYP = 0, importeREAGYP = 0, carga = 0,
         minorista = 0;
  std::string cuenta;
};

void Archivar(vb::Dispatch& registro, const LineaIva& l) {
  auto d = CrearObjeto("VxSIIGCol.DetalleIva");
  d->Escribir("TipoImpositivo", l.tipo);
  d->Escribir("Base", l.base);
  d->Escribir("Cuota", l.cuota);
  d->Escribir("TipoRE", l.tipoRE);
  d->Escribir("CuotaRe", l.cuotaRe);
  d->Escribir("PorcentREAGYP", l.porcentREAGYP);
  d->Escribir("ImporteREAGYP", l.importeREAGYP);
  d->Escribir("CargaImpositivaImplicita", l.carga);
  d->Escribir("CuotaRecargoMinorista", l.minorista);
  d->Escribir("zOPT_Cuenta_IVA_Velmorix", l.cuenta);
  // La colección de líneas del registro nuevo puede no existir aún: se le da una.
  auto coleccion = registro.Leer("DetallesdeIVA").ComoColeccion();
  if (!coleccion) {
    coleccion = vb::NuevaColeccion();
    registro.Escribir("DetallesdeIVA", vb::Variant(coleccion));
  }
  coleccion->Add(vb::Variant(d));
}

}  // namespace

void SeleccionLineas(FacturaRecibida& f) {
  auto& t = f.lineas;
  f.paso(1066, [&] {
    if (f.pestana == kPestanaPendientes) {
      // Las líneas de la factura de la línea: su identidad (cuenta, NIF, asiento, serie, número y
      // extendido; un campo en blanco no selecciona de más).
      t.SetFilter(IdentidadFactura::De(f.libro).Lineas());
    } else {
      // Por el id de la línea; sin id no hay líneas (un valor vacío casaría con todas las
      // líneas sin id del libro).
      const std::string id = Trim(f.Campo(kIdSii));
      t.SetFilter(id.empty() ? Ninguno() : Filtro::Campo("ID SII").Igual(id));
    }
    t.SetIndex(f.c == Constructor::IGIC ? "%IVA/IGIC + CUOTA IVA/IGIC" : "%IVA/IGIC");
    t.MoveFirst();
  });
}

void DesgloseIva(FacturaRecibida& f) {
  const Programa& p = ElPrograma();
  auto& t = f.lineas;
  const bool igic = EsIgic(f.c);
  const bool s3 = f.c == Constructor::IGIC && Trim(f.Celda(17)) == "S3";
  const bool reagyp = f.Celda(14) == "02";
  const bool retirarReagyp = Trim(f.Celda(15)) != "02";
  auto campo = [&](int16_t n, int16_t sub = 0) { return t.Field(n, sub).ComoTexto(); };
  // Clave de una línea: el tipo (con la clase de impuesto en la de IGIC con "S3"). Se compara
  // entera con las ya vistas: un 5 nunca se junta con un 15.
  auto clave = [&] {
    if (s3) return Trim(campo(kTipoImpuesto)) + Trim(campo(kPorcentaje));
    return igic ? Trim(campo(kPorcentaje)) : campo(kPorcentaje);
  };
  vb::StringBuilder lista;
  LineaIva actual;
  f.totalCompensacionREAGYP = 0;
  f.cuotaLibro = f.compensacionLibro = 0;
  f.paso(1070, [&] {
    if (s3) f.Poner("EsInversionSujetoPasivo", true);
  });
  // La lista se estrena con la primera línea que entra en el desglose, no con la primera del
  // recorrido: una que no entra (la del AIEM, que por su tipo puede ir delante) dejaba una línea
  // de impuesto vacía en el mensaje, o como línea de inversión del sujeto pasivo.
  bool estrenada = false;
  for (; !t.Eof(); t.MoveNext()) {
    const std::string letra = Trim(campo(kLetra));
    if (std::string("STGLVX").find(letra) == std::string::npos) continue;
    f.paso(1071, [&] {
      const std::string k = clave();
      if (estrenada && EstaEnLista(lista, k)) return;
      lista.Append(k + "|");
      if (!estrenada) {
        estrenada = true;
        return;
      }
      Archivar(f.registro, actual);
      actual = LineaIva{};
    });
    // 2. Importes. Sólo "G" y "L" son rectificativas (una letra vacía no lo es).
    const bool rectificativa = letra == "G" || letra == "L";
    double reagypLinea = 0;  // compensación de esta línea que entra en el total
    f.paso(1072, [&] {
      if (rectificativa) {
        actual.base -= TextoANumero(campo(kBase));
        actual.cuota -= TextoANumero(campo(kCuota));
        actual.cuotaRe -= TextoANumero(campo(kCuotaRecargo));
        if (igic) actual.carga -= NumeroCampo(campo(kGrupo, kCargaImpositiva));
      } else {
        actual.base += NumeroCampo(campo(kBase));
        actual.cuota += NumeroCampo(campo(kCuota));
        actual.cuotaRe += NumeroCampo(campo(kCuotaRecargo));
        if (igic) actual.carga += NumeroCampo(campo(kGrupo, kCargaImpositiva));
      }
    });
    // Cuota y compensación de la línea tal como el lector las suma en la columna 6.
    f.paso(1080, [&] {
      const double signo = rectificativa ? -1 : 1;
      f.cuotaLibro += signo * TextoANumero(campo(kCuota));
      f.compensacionLibro += signo * TextoANumero(campo(kGrupo, kImporteReagyp));
    });
    f.paso(1073, [&] {
      actual.tipo = NumeroCampo(campo(kPorcentaje));
      if (!igic) actual.tipoRE = NumeroCampo(campo(kRecargo));
    });
    // 4. Proveedor extranjero con un tipo de marca "Y": sin cuota ni tipo.
    if (f.c == Constructor::IVA) f.paso(1074, [&] {
        const std::string pais = Trim(campo(kGrupo, kPais));
        if (pais.empty() || pais == "ES") return;
        if (Trim(p.TablaMarcasTipo(vb::Variant(campo(kTipoImpuesto)).ComoEntero())) == "Y") actual.cuota = actual.tipo = 0;
      });
    // 5. Recargo de comerciante minorista y artículo 25 (IGIC).
    if (igic) f.paso(1075, [&] {
        const int32_t tf = f.tipoFactura;
        if (tf == 24 || tf == 40 || tf == 25) actual.minorista += NumeroCampo(campo(kGrupo, kRecargoMinorista));
        if (tf != 25) return;
        f.Poner("zOPT_Pago_Anticipado_Art_25", vb::UCase(campo(kGrupo, kPagoAnticipadoArt25)) == "S" ? 1 : 0);
        const int bien = TipoBienArticulo25(campo(kGrupo, kTipoBienArt25));
        if (bien >= 0) f.Poner("zOPT_Tipo_Bien_Art_25", bien);
      });
    // 6. Compensación del régimen agrario. El porcentaje es el de la línea (no una suma) y la
    // compensación de una rectificativa se resta una sola vez.
    f.paso(1076, [&] {
      const std::string porcentaje = campo(kGrupo, kPorcentajeReagyp), importe = campo(kGrupo, kImporteReagyp);
      // La de IGIC del ejercicio toma la de una rectificativa con cualquier clave.
      const bool sinCondicion = f.c == Constructor::IGIC && rectificativa;
      if (Trim(porcentaje).empty() || Trim(importe).empty() || !(reagyp || sinCondicion)) return;
      actual.porcentREAGYP = NumeroCampo(porcentaje);
      reagypLinea = rectificativa ? -NumeroCampo(importe) : NumeroCampo(importe);
      actual.importeREAGYP += reagypLinea;
      f.totalCompensacionREAGYP += reagypLinea;
    });
    // Sin "Tipo ID" 02 la compensación se retira: sólo la que esta línea puso.
    f.paso(1077, [&] {
      if (!retirarReagyp) return;
      actual.porcentREAGYP = actual.importeREAGYP = 0;
      f.totalCompensacionREAGYP -= reagypLinea;
    });
    f.paso(1078, [&] { actual.cuenta = campo(kCuentaIva); });
  }
  f.paso(1079, [&] { Archivar(f.registro, actual); });
  if (igic) f.cargaImplicitaUltimaLinea = actual.carga;
}

}  // namespace recibidas
