// Ajuste de claves por línea del libro (cuatro etapas en orden, cada una sobre lo que dejó la
// anterior) e inmuebles arrendados.
#include "issued/RegistroIvaInmueble.h"

#include <array>

#include "common/CuentasContado.h"
#include "common/Programa.h"
#include "host/RegistrosLibroIva.h"
#include "issued/ListasClaves.h"
#include "issued/RegistrosEmitidas.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "vb/Variant.h"

namespace {

using emitidas::EnClaves;

bool Contiene(const std::string& texto, const char* buscado) { return texto.find(buscado) != std::string::npos; }

// Etapa 1: cliente de contado.
void EtapaContado(std::string& k, std::string& k2) {
  if (k == "B") {
    k = "JB";
  } else if (k == "A") {
    // se queda
  } else if (vb::Left(k, 1) == "D") {
    k = "JR";
  } else if (vb::Left(k, 1) == "E" && k != "ES") {
    k = "JE";
  } else if (k == "RS") {
    k = ElPrograma().RegimenSeleccionado == 2 ? "JS" : "J";
    if (k2.empty()) k2 = "RS";
  } else if (k == "ES" || EnClaves(vb::UCase(vb::Left(k, 1)), {"X", "Y"})) {
    if (k2.empty()) k2 = k;
    k = "J";
  } else {
    k = "J";
  }
}

// Etapa 2, paso 4: claves ordinarias que tienen su rectificativa propia.
struct Cambio {
  const char* de;
  const char* a;
};
constexpr std::array<Cambio, 5> kRectificativas = {{{"R", "DR"}, {"OA", "DA"}, {"OB", "DB"}, {"OI", "DI"}, {"OE", "DE"}}};

// Etapa 2: letra rectificativa "F" o "K".
void EtapaRectificativa(const DETIVAIGIC& linea, std::string& k, std::string& k2) {
  if (k == "J") {
    k = "JR";
    return;
  }
  if (k == "I" && vb::Left(vb::Trim(linea.IVACLIENTEPROVEEDOR), 2) != "43") {
    k = "NI";
    return;
  }
  for (const char* x : {"KS", "D", "S1", "S2", "S3", "S4", "S5"})
    if (Contiene(k, x) || Contiene(k2, x)) return;  // ya es rectificativa
  for (const Cambio& c : kRectificativas)
    if (k == c.de) {
      k = c.a;
      return;
    }
  if (k2.empty()) k2 = k;
  k = "D";
}

// Situación del inmueble: el número con que empieza el texto (0 si no empieza por uno).
int32_t Situacion(const std::string& parte) { return vb::Variant(vb::Val(parte)).ComoLargo(); }

void AnadirInmueble(COLEMITIDAS& registro, const std::string& situacion, const std::string& referencia) {
  auto inmueble = AnadirNuevo<DETARRENDAMIENTO>(*registro.COLEM30FACTURAEXPEDIDADETALLEDATOSINMUEBLE);
  inmueble->DETALLEINMUEBLESITUACIONINMUEBLE = Situacion(situacion);
  inmueble->DETALLEINMUEBLEREFERENCIACATASTRAL = vb::Trim(referencia);
}

}  // namespace

void AsignarDatosRegistroIVA(const COLIVAIGIC& factura, const DETIVAIGIC& linea, bool clienteContado,
                             std::string& claveOperacion, std::string& segundaClave) {
  if (clienteContado) EtapaContado(claveOperacion, segundaClave);
  if (linea.IVASRTC == "F" || linea.IVASRTC == "K") EtapaRectificativa(linea, claveOperacion, segundaClave);
  // Etapa 3: una clave "I" sin rectificar sólo vale para una cuenta de contado.
  if (claveOperacion == "I" && !Contiene(segundaClave, "D") && !Contiene(segundaClave, "S")) {
    const std::string letra = linea.IVASRTC == "R" ? "R" : "C";
    if (!EsCuentaContado(ElPrograma().FicheroLibroIVA2, linea.IVACLIENTEPROVEEDOR, factura.IMPUESTONIF,
                         linea.IVAASIENTODOCCONTABLE, letra))
      claveOperacion = "NI";
  }
  // Etapa 4: claves "P" de una cuenta que no es de clientes (sin recortar la cuenta).
  if (EnClaves(vb::Trim(claveOperacion), {"P", "PI", "PS"}) && vb::Left(linea.IVACLIENTEPROVEEDOR, 2) != "43")
    claveOperacion = "NI";
}

void AsignarDatosInmueble(COLEMITIDAS& registro, DETEMITIDAS& /*desglose*/, const DETIVAIGIC& linea,
                          const std::string& /*claveOperacion*/, const std::string& /*segundaClave*/,
                          const std::string& prefijo, ListasIncidencias& listas, std::string& incidencia,
                          std::string& clavePrincipal) {
  const std::string& lista = linea.IVAFACTURARECTDUA;
  if (lista.find('|') == std::string::npos) {
    if (clavePrincipal == "11") return;
    emitidas::AnotarMensaje(listas, emitidas::kListaErrores, registro, prefijo,
                            "ERROR: LA FACTURA DE ARRENDAMIENTO NO TIENE ASIGNADA REFERENCIAS CATASTRALES, HACIENDA "
                            "LA DENEGARÁ",
                            incidencia);
    registro.COLEM00ESTADOFACTURA = kNivelErrorGrave;
    return;
  }
  const std::vector<std::string> partes = vb::Split(lista, "|");
  const size_t n = partes.size() - 1;  // número de la última parte
  if (n == 3) return;                  // cuatro partes: ni inmueble ni aviso
  AnadirInmueble(registro, partes[0], partes[1]);
  for (size_t i = 3; n >= 4 && i <= n - 1; i += 2) AnadirInmueble(registro, partes[i], partes[i + 1]);
}
