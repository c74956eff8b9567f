// Fila de la rejilla de una factura del libro de operaciones intracomunitarias: contraparte y estado
// miembro, importes de las líneas de la factura, tipo de factura y clave de régimen, datos de la
// operación y el ID SII que enlaza las líneas del libro con su registro de estado.
#include <functional>

#include "common/BusquedaContraparte.h"
#include "common/ComprobacionNif.h"
#include "common/ConfiguracionTipos.h"
#include "common/Programa.h"
#include "host/LibroIva.h"
#include "mainwindow/FrmSII.h"
#include "otherbooks/LectorIntracomunitarias.h"
#include "otherbooks/LibroRejilla.h"
#include "vb/Cp1252.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace otroslibros {

namespace {

// Campo de ancho fijo: cortado o rellenado con blancos a la derecha.
std::string Ancho(const std::string& texto, long ancho) {
  const long largo = vb::Len(texto);
  return largo >= ancho ? vb::Left(texto, ancho) : texto + std::string(static_cast<size_t>(ancho - largo), ' ');
}

// La cuenta está entre las de venta al contado de la etiqueta: "(43000,43001)", cuentas enteras.
bool CuentaDeContado(const std::string& etiqueta, const std::string& cuenta) {
  std::string lista = vb::Trim(etiqueta);
  if (!lista.empty() && lista.front() == '(') lista.erase(0, 1);
  if (!lista.empty() && lista.back() == ')') lista.pop_back();
  size_t desde = 0;
  while (desde <= lista.size()) {
    const size_t coma = lista.find(',', desde);
    const std::string c = vb::Trim(lista.substr(desde, coma == std::string::npos ? std::string::npos : coma - desde));
    if (!c.empty() && c == cuenta) return true;
    if (coma == std::string::npos) break;
    desde = coma + 1;
  }
  return false;
}

bool LetraEn(const std::string& letras, const std::string& letra) {
  return !letra.empty() && letras.find(letra) != std::string::npos;
}

}  // namespace

void FilaIntracomunitaria(ventana::FrmSII& v, ConfiguracionTipos& tipos, int32_t fila, hosttable::HostTable& l,
                          hosttable::HostTable& libro2, hosttable::HostTable& datos,
                          const libroiva::FacturaReunida& factura, const std::string& idSii) {
  // Cada paso que falla se salta en silencio: el lector no avisa de nada.
  vb::PasoAPaso paso([](int) { vb::Err().Clear(); });
  auto celda = [&](int col, const std::string& texto) { paso(col, [&] { v.FX1.TextMatrix(fila, col, texto); }); };
  const std::string cuenta = CampoRecortado(l, libroiva::kCliente);
  const std::string nifGuardado = Campo(l, libroiva::kNif);
  const std::string nif = vb::Trim(nifGuardado);
  const std::string asiento = CampoRecortado(l, libroiva::kAsiento);
  const std::string fechaContable = CampoRecortado(l, libroiva::kFechaContable);
  const std::string letra = Campo(l, libroiva::kLetra);

  // 1. Contraparte.
  DatosContraparte d;
  paso(100, [&] {
    const std::string limpio = vb::Replace(vb::Replace(vb::Replace(nif, "-", ""), ".", ""), " ", "");
    BuscarDatosContraparte(limpio, d, datos, Campo(l, libroiva::kCliente), ElPrograma().EsEmpresaIVA);
  });

  // 2. País, prefijo e identificador extranjero.
  std::string pais, prefijo = "  ", idOtro = std::string(15, ' ');
  paso(200, [&] {
    const std::u32string puntos = vb::APuntos(nifGuardado);
    const int segundo = puntos.size() > 1 ? vb::CodigoCp1252(puntos[1]) : 0;
    if (puntos.size() < 2 || segundo < 65) {
      const std::string c = vb::UCase(vb::Left(d.pais, 2));
      pais = c == "ES" ? "ES" : c;
    } else {
      std::string c = d.pais;
      const std::string dos = vb::UCase(vb::Left(nifGuardado, 2));
      const std::u32string may = vb::APuntos(dos);
      if (may.size() == 2 && vb::CodigoCp1252(may[0]) >= 65 && vb::CodigoCp1252(may[1]) <= 90) c = dos;
      pais = !vb::Trim(c).empty() ? vb::Trim(c) : vb::Left(nifGuardado, 2);
      prefijo = Ancho(vb::Left(nifGuardado, 2), 2);
      idOtro = Ancho(vb::Mid(vb::Replace(vb::Replace(nif, "-", ""), ".", ""), 3), 15);
    }
    pais = Ancho(pais, 2);
  });

  // 5. Tipo de identificación (el país pasa a mayúsculas cuando se deduce de él).
  std::string tipoId;
  paso(500, [&] {
    const double n = vb::Val(d.tipoId);
    if (n != 0) {
      tipoId = vb::FormatoNumero(n, "00");
    } else {
      pais = vb::UCase(pais);
      tipoId = vb::Trim(pais) == "ES" ? "02" : "04";
    }
  });

  // 3. Importes de la factura: los de sus líneas, de cualquier tipo; nunca los de otra factura del
  // asiento.
  Importes imp;
  paso(300, [&] { imp = SumarImportes(libro2, factura); });

  // 6. Dirección del operador.
  std::string direccion;
  paso(600, [&] {
    direccion = vb::Trim(vb::Left(NormalizarNIF(d.domicilio), 40)) + ", " +
                vb::Trim(vb::Left(NormalizarNIF(d.codigoPostal), 10)) + "," +
                vb::Trim(vb::Left(NormalizarNIF(d.poblacion), 22));
  });

  // 8. Celdas en el orden del lector.
  celda(kColId, asiento + fechaContable + cuenta + nif + NormalizarNIF(CampoRecortado(l, libroiva::kFactura)));
  celda(kColNif, nif);
  celda(kColFechaAsiento, fechaContable);
  celda(kColNombre, CampoRecortado(l, libroiva::kNombre));
  celda(kColFechaOperacion, CampoRecortado(l, libroiva::kFechaFactura));
  celda(kColBase, FormatoImporte(imp.base));
  celda(kColCuota, FormatoImporte(imp.cuota));
  celda(kColTotal, FormatoImporte(imp.total));
  // El número con que se presenta la factura en su libro de emitidas o recibidas.
  paso(800, [&] {
    v.FX1.TextMatrix(fila, kColFactura, NumeroPresentado(l));
    v.FX1.TextMatrix(fila, kColSerie, CampoRecortado(l, libroiva::kSerie));
  });
  celda(kColComunicacion, vb::Left(v.cbcomunicacion.texto, 2));
  paso(811, [&] {
    v.FX1.TextMatrix(fila, kColPeriodo, vb::FormatoNumero(vb::CDate(vb::Variant(fechaContable)).Mes(), "00"));
  });
  celda(kColTipoId, tipoId);
  const bool recibidaIgic = LetraEn("TLX", letra);
  celda(16, recibidaIgic ? "N2" : "");
  celda(17, recibidaIgic ? "" : "S1");
  if (recibidaIgic) celda(18, "");
  celda(kColPais, pais);
  celda(kColPrefijo, prefijo);
  celda(kColIdOtro, idOtro);
  celda(kColTipoOperacion, "B");
  celda(kColClaveDeclarado, letra == "S" || letra == "T" ? "R" : "D");
  celda(kColEstadoMiembro, Ancho(vb::Left(nifGuardado, 2), 2));
  celda(kColDescripcion, "Compra-Venta Intracomunitario");
  celda(kColDireccion, direccion);
  // 4. Tipo de factura y clave de régimen.
  bool contado = false;
  paso(400, [&] { contado = CuentaDeContado(tipos.cuentas(0), cuenta); });
  celda(kColClaveRegimen, contado ? "01" : (LetraEn("CWK", letra) ? "08" : "01"));
  celda(kColTipoFactura, contado ? "F2" : "F1");

  // 7. ID SII: el de la factura, o uno nuevo, en todas sus líneas.
  std::string id;
  paso(700, [&] { id = AnotarIdSii(libro2, factura, idSii); });
  celda(kColIdControl, id);
}

}  // namespace otroslibros
