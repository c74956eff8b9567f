// Registro y colección de los cobros en metálico (ver la cabecera).
#include "otherbooks/CobroMetalico.h"

#include "common/ColeccionesRegistros.h"
#include "common/Programa.h"
#include "common/ConversionesTexto.h"
#include "issued/RegistrosDesglose.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

// Registers the cash-collection record type with its field list under the program's types, and
// keeps each client's record in the program-wide collection, keyed by account, in insertion order.
// Records are added, looked up, removed or fetched by position there, and a position holding
// anything else raises error 13. The identification a client is declared with comes from the
// record: its non-blank NIF, or else the other identification with a two-digit type and a country.
VB_DEFINIR_REGISTRO(COBROENMETALICOCOL, kProgramaTipos, VXSII_CAMPOS_COBROENMETALICOCOL)

void COBROENMETALICOCOL::COBROENMETALICO(const std::shared_ptr<COBROENMETALICOCOL>& registro,
                                         const std::string& clave) {
  colecciones::Añadir(ElPrograma().ColeccionCobrosMetalico, vb::Variant(registro), clave);
}

namespace cobrosmetalico {

vb::Collection& ColeccionCobrosMetalico() { return colecciones::Creada(ElPrograma().ColeccionCobrosMetalico); }

void SoltarColeccionCobrosMetalico() { ElPrograma().ColeccionCobrosMetalico.reset(); }

std::shared_ptr<COBROENMETALICOCOL> CobroDeCuenta(const std::string& cuenta) {
  vb::Collection& c = ColeccionCobrosMetalico();
  // Checking the key first makes a missing account return nullptr instead of the collection's own
  // error.
  if (!c.Contiene(cuenta)) return nullptr;
  return std::dynamic_pointer_cast<COBROENMETALICOCOL>(c.Item(cuenta).ComoObjeto());
}

void QuitarCobroMetalico(const std::string& cuenta) {
  vb::Collection& c = ColeccionCobrosMetalico();
  if (c.Contiene(cuenta)) c.Remove(cuenta);
}

COBROENMETALICOCOL& CobroEn(long posicion) {
  auto r = std::dynamic_pointer_cast<COBROENMETALICOCOL>(ColeccionCobrosMetalico().Item(posicion).ComoObjeto());
  // An item that is not a record raises error 13 here; an out-of-range position fails inside Item.
  if (!r) vb::Raise(13, "La colección de cobros en metálico guarda un objeto que no es un cobro", "VelmorixSII");
  return *r;
}

IdentificacionCobro IdentificacionDeclarada(const COBROENMETALICOCOL& r) {
  IdentificacionCobro i;
  const std::string nif = vb::Trim(r.OM05ContraparteNombreNIF);
  if (!nif.empty()) {
    i.id = nif;
    return i;
  }
  i.id = vb::Trim(r.OM08ContraparteIDOtroID);
  const auto tipo = static_cast<int32_t>(vb::Round(TextoANumero(std::string_view(r.OM07ContraparteIDOtroIDType))));
  i.tipo = vb::FormatoNumero(tipo, "00");
  const std::string pais = vb::Trim(r.OM06ContraparteIDOtroCodigoPais);
  // Example: a type text of "7" rounds to 7, giving tipo "07" and country "ES" whatever the field
  // holds; type "2" with a blank country and id "FR123" gives "02" and "FR".
  i.pais = tipo == 7 ? std::string("ES") : !pais.empty() ? pais : vb::Left(i.id, 2);
  return i;
}

}  // namespace cobrosmetalico
