// Registros de una factura emitida del programa: COLEMITIDAS (los datos SII de la factura, su
// nivel y líneas de incidencia y su desglose) y DETEMITIDAS (el desglose, con las seis clases de
// líneas de RegistrosDesglose.h). Los llena la importación de emitidas y los leen la rejilla, la
// generación del mensaje, las respuestas y el informe de incidencias, también por nombre: nombres,
// orden y tipos son contrato.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "com/Miembros.h"
#include "issued/RegistrosDesglose.h"
#include "vb/ReservaObjetos.h"

// Colección de un registro del programa: nace vacía al primer acceso y se guarda por referencia.
class ColeccionRegistro {
public:
  // Starts with no collection; nothing is allocated until a member reaches it through Ptr().
  ColeccionRegistro() = default;
  // Wraps a collection that already exists, as Conversion::De does when a record is read back from
  // a Variant; a null pointer here just defers creation to the first access.
  explicit ColeccionRegistro(vb::ColeccionPtr c) : c_(std::move(c)) {}
  // Every access path (operator*, operator->, the Variant conversion) goes through here, so
  // reaching a field such as COLEM30FACTURAEXPEDIDADETALLEDATOSINMUEBLE is enough to get an empty
  // collection to add to. Copies taken before the first access carry a null pointer, so each copy
  // later creates its own separate collection.
  const vb::ColeccionPtr& Ptr() const {
    // Allowed on a const object because c_ is mutable; creating the collection does not count as a
    // change of the record's value.
    if (!c_) c_ = vb::NuevaColeccion();
    return c_;
  }
  // The only member that reports on the collection without creating it, so use it to test for
  // emptiness without adding an empty collection to the record.
  bool Creada() const { return c_ != nullptr; }
  // Never dereferences null: Ptr() has created the collection by this point.
  vb::Collection& operator*() const { return *Ptr(); }
  // Lets callers write registro.X->Add(...) directly; it creates the collection like operator*.
  vb::Collection* operator->() const { return Ptr().get(); }

private:
  // Mutable so that the const accessors can fill it lazily.
  mutable vb::ColeccionPtr c_;
};

// Lets VB_CAMPO move a collection field in and out of a vb::Variant, which is how the fields are
// reached by name.
template <>
struct vb::Conversion<ColeccionRegistro> {
  // Goes through Ptr(), so reading a field that was never touched as a Variant creates its empty
  // collection and never hands out a null one.
  static Variant A(const ColeccionRegistro& c) { return Variant(c.Ptr()); }
  // Keeps whatever pointer the Variant converts to; if that is null, the collection is created on
  // first access as with a default one.
  static ColeccionRegistro De(const Variant& v) { return ColeccionRegistro(Conversion<ColeccionPtr>::De(v)); }
};

// Una factura emitida: 51 campos (no hay campo 31).
#define VXSII_CAMPOS_COLEMITIDAS(X)                                                                           \
  X(int32_t, COLEM00ESTADOFACTURA)                                                                           \
  X(std::string, COLEM01PERIODOLIQUIDACIONEJERCICIO)                                                         \
  X(std::string, COLEM02PERIODOLIQUIDACIONPERIODO)                                                           \
  X(std::string, COLEM03IDFACTURAIDEMISORFACTURANIF)                                                         \
  X(std::string, COLEM04NUMSERIEFACTURAEMISOR)                                                               \
  X(std::string, COLEM05NUMSERIEFACTURAEMISORRESUMENFIN)                                                     \
  X(std::string, COLEM06FECHAEXPEDICIONFACTURAEMISOR)                                                        \
  X(std::string, COLEM07FACTURAEXPEDIDATIPOFACTURA)                                                          \
  X(std::string, COLEM08FACTURAEXPEDIDATIPORECTIVICATIVA)                                                    \
  X(std::string, COLEM09FACTURAEXPEDIDAFATURASAGRUPADASIDFACTURAAGRUPDANUMSERIEFACTURAEMISOR)                \
  X(std::string, COLEM10FACTURAEXPEDIDAFATURASAGRUPADASIDFACTURAAGRUPDAFECHAEXPEDICIONFACTURAEMISOR)         \
  X(std::string, COLEM11FACTURAEXPEDIDAFACTURASRECTIFICADASIDFACTURARECTIFICADANUMSERIEFACTURAEMISOR)        \
  X(std::string, COLEM12FACTURAEXPEDIDAFACTURASRECTIFICADASIDFACTURARECTIFICADAFECHAEXPEDICIONFACTURAEMISOR) \
  X(double, COLEM13FACTURAEXPEDIDAIMPORTERECTIFICACIONBASERECTIFICADA)                                       \
  X(double, COLEM14FACTURAEXPEDIDAIMPORTERECTIFICACIONCUOTARECTIFICADA)                                      \
  X(double, COLEM15FACTURAEXPEDIDAIMPORTERECTIFICACIONCUOTARECARGORECTIFICADA)                               \
  X(std::string, COLEM16FACTURAEXPEDIDAFECHAOPERACION)                                                       \
  X(std::string, COLEM17FACTURAEXPEDIDACLAVEREGIMENESPECIALOTRANSCENDENCIA)                                  \
  X(std::string, COLEM18FACTURAEXPEDIDACLAVEREGIMENESPECIALOTRANSCENDENCIAADICIONAL1)                        \
  X(std::string, COLEM19FACTURAEXPEDIDACLAVEREGIMENESPECIALOTRANSCENDENCIAADICIONAL2)                        \
  X(std::string, COLEM20FACTURAEXPEDIDANUMREGISTROACUERDOFACTURACION)                                        \
  X(double, COLEM21FACTURAEXPEDIDAIMPORTETOTAL)                                                              \
  X(double, COLEM22FACTURAEXPEDIDABASEIMPONIBLEACOSTE)                                                       \
  X(std::string, COLEM23FACTURAEXPEDIDADESCRIPCIONOPERACION)                                                 \
  X(std::string, COLEM24FACTURAEXPEDIDAREFEXTERNA)                                                           \
  X(std::string, COLEM25FACTURAEXPEDIDAFACTURASIMPLIFICADAARTICULOS7273)                                     \
  X(std::string, COLEM26FACTURAEXPEDIDAENTIDADSUCEDIDANOMBRERAZON)                                           \
  X(std::string, COLEM27FACTURAEXPEDIDAENTIDADSUCEDIDANIF)                                                   \
  X(std::string, COLEM28FACTURAEXPEDIDAREGPREVIOGGEEOREDEMEOCOMPETENCIA)                                     \
  X(std::string, COLEM29FACTURAEXPEDIDAMACRODATO)                                                            \
  X(ColeccionRegistro, COLEM30FACTURAEXPEDIDADETALLEDATOSINMUEBLE)                                           \
  X(ColeccionRegistro, COLEM32FACTURAEXPEDIDADATOSARTICULO25)                                                \
  X(double, COLEM33FACTURAEXPEDIDAIMPORTETRANSMISIONINMUEBLESSUJETOAIVA)                                     \
  X(double, COLEM34FACTURAEXPEDIDAIMPORTETRANSMISIONINMUEBLESSUJETOAIGIC)                                    \
  X(std::string, COLEM35FACTURAEXPEDIDAEMITIDAPORTERCEROSODESTINATARIO)                                      \
  X(std::string, COLEM36FACTURAEXPEDIDAFACTURACIONDISPADICIONALTERCERAYSEXTAYDELMERCADOORGANIZADODELGAS)     \
  X(std::string, COLEM37FACTURAEXPEDIDAVARIOSDESTINATARIOS)                                                  \
  X(std::string, COLEM38FACTURAEXPEDIDACUPON)                                                                \
  X(std::string, COLEM39FACTURAEXPEDIDAFACTURASINIDENTIFDESTINATARIOARTICULO61D)                             \
  X(std::string, COLEM40FACTURAEXPEDIDACONTRAPARTENOMBRERAZON)                                               \
  X(std::string, COLEM41FACTURAEXPEDIDACONTRAPARTENIFREPRESENTANTE)                                          \
  X(std::string, COLEM42FACTURAEXPEDIDACONTRAPARTENIF)                                                       \
  X(std::string, COLEM43FACTURAEXPEDIDACONTRAPARTEIDOTROCODIGOPAIS)                                          \
  X(std::string, COLEM44FACTURAEXPEDIDACONTRAPARTEIDOTROIDTYPE)                                              \
  X(std::string, COLEM45FACTURAEXPEDIDACONTRAPARTEIDOTROID)                                                  \
  X(double, COLEM46CUOTADEDUCIBLE)                                                                           \
  X(double, COLEM47BASETOTAL)                                                                                \
  X(double, COLEM48CUOTARECARGO)                                                                             \
  X(std::string, COLEM49IDSII)                                                                               \
  X(std::string, COLEM50INCIDENCIASFRA)                                                                      \
  X(ColeccionRegistro, COLEMITIDASDETALLES)

// El desglose de una factura: 30 campos; un campo "Tiene" vale 1 cuando el importe de al lado está.
#define VXSII_CAMPOS_DETEMITIDAS(X)                                                                      \
  X(int32_t, DETEM01FACTURATIPODESGLOSE)                                                                \
  X(ColeccionRegistro, DETEM02DESGLOSEFACTURASUJETAEXENTA)                                              \
  X(ColeccionRegistro, DETEM03DESGLOSEFACTURASUJETANOEXENTA)                                            \
  X(int32_t, DETEM04DESGLOSEFACTURANOSUJETAIMPORTEPORARTICULOS714OTROSTiene)                            \
  X(double, DETEM04DESGLOSEFACTURANOSUJETAIMPORTEPORARTICULOS714OTROS)                                  \
  X(int32_t, DETEM05DESGLOSEFACTURANOSUJETAIMPORTEPORARTICULOS9OTROSTiene)                              \
  X(double, DETEM05DESGLOSEFACTURANOSUJETAIMPORTEPORARTICULOS9OTROS)                                    \
  X(int32_t, DETEM06DESGLOSEFACTURANOSUJETAIMPORTETAIREGLASLOCALIZACIONTiene)                           \
  X(double, DETEM06DESGLOSEFACTURANOSUJETAIMPORTETAIREGLASLOCALIZACION)                                 \
  X(ColeccionRegistro, DETEM07DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSSUJETAEXENTA)                    \
  X(ColeccionRegistro, DETEM08DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSSUJETANOEXENTA)                  \
  X(int32_t, DETEM09DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSNOSUJETAIMPORTEPORARTICULOS714OTROSTiene)  \
  X(double, DETEM09DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSNOSUJETAIMPORTEPORARTICULOS714OTROS)        \
  X(int32_t, DETEM10DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSNOSUJETAIMPORTEPORARTICULOS9OTROSTiene)    \
  X(double, DETEM10DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSNOSUJETAIMPORTEPORARTICULOS9OTROS)          \
  X(int32_t, DETEM11DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSNOSUJETAIMPORTETAIREGLASLOCALIZACIONTiene) \
  X(double, DETEM11DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSNOSUJETAIMPORTETAIREGLASLOCALIZACION)       \
  X(ColeccionRegistro, DETEM12DESGLOSETIPOOPERACIONENTREGASUJETAEXENTA)                                 \
  X(ColeccionRegistro, DETEM13DESGLOSETIPOOPERACIONENTREGASUJETANOEXENTA)                               \
  X(int32_t, DETEM14DESGLOSETIPOOPERACIONENTREGANOSUJETAIMPORTEPORARTICULOS714OTROSTiene)               \
  X(double, DETEM14DESGLOSETIPOOPERACIONENTREGANOSUJETAIMPORTEPORARTICULOS714OTROS)                     \
  X(int32_t, DETEM15DESGLOSETIPOOPERACIONENTREGANOSUJETAIMPORTEPORARTICULOS9OTROSTiene)                 \
  X(double, DETEM15DESGLOSETIPOOPERACIONENTREGANOSUJETAIMPORTEPORARTICULOS9OTROS)                       \
  X(int32_t, DETEM16DESGLOSETIPOOPERACIONENTREGANOSUJETAIMPORTETAIREGLASLOCALIZACIONTiene)              \
  X(double, DETEM16DESGLOSETIPOOPERACIONENTREGANOSUJETAIMPORTETAIREGLASLOCALIZACION)                    \
  X(double, DETEM17DESGLOSETIPOOPERACIONSUJETAAIEMCUOTAAIEM)                                            \
  X(std::string, DETEM18DESGLOSETIPOOPERACION_IIEECAC_CLAVEDELIMPUESTOESPECIAL)                         \
  X(std::string, DETEM18DESGLOSETIPOOPERACION_IIEECAC_EXENTA)                                           \
  X(std::string, DETEM18DESGLOSETIPOOPERACION_IIEECAC_REGIMENSUSPENSIVO)                                \
  X(double, DETEM18DESGLOSETIPOOPERACION_IIEECAC_CUOTAREPERCUTIDAIIEECAC)

class COLEMITIDAS final : public vb::Dispatch {
public:
  // Expands each X(type, name) entry of the list into a member of that type and name.
  VXSII_CAMPOS_COLEMITIDAS(VB_CAMPO)
  VB_CLASE_DISPATCH
};

// One breakdown line of an invoice. It is built the same way as COLEMITIDAS, and
// AsignarTipoDesglose writes its DETEM01FACTURATIPODESGLOSE.
class DETEMITIDAS final : public vb::Dispatch {
public:
  // The int32_t "Tiene" members come in pairs with the double just after them in the list.
  VXSII_CAMPOS_DETEMITIDAS(VB_CAMPO)
  VB_CLASE_DISPATCH
};

// Nivel de incidencia (COLEM00ESTADOFACTURA).
enum NivelIncidencia : int32_t {
  // The default value for a record with no incidents. SubirNivel only ever raises the level, so it
  // works upward from here.
  kSinIncidencia = 0,
  // SubirNivel compares these values numerically, so the order of the numbers is what decides
  // which level wins. For example, raising a 1 to 2 gives 2, and raising a 2 to 1 leaves 2.
  kNivelAviso = 1,
  // SubirAErrorSalvoGrave sets this level on any record that is not at 3, so it also lowers a 4 to
  // 2.
  kNivelError = 2,
  // AsignarDatosInmueble assigns this level directly, not through SubirNivel, when a lease line
  // has no property list.
  kNivelErrorGrave = 3,
  // Ranks above kNivelErrorGrave numerically, so SubirNivel(r, 3) leaves a 4 untouched. Only
  // SubirAErrorSalvoGrave, or a direct assignment, moves a record off this level.
  kNivelAsientoConComa = 4,  // un asiento de la factura lleva una coma
};

// Objeto de la clase T guardado en una colección (nullptr si el elemento es de otra clase).
template <class T>
std::shared_ptr<T> ElementoDe(const vb::Variant& elemento) {
  // Callers must test the result for null before use, because a collection can hold objects of
  // other classes.
  return vb::ObjetoDeClase<T>(elemento.ComoObjeto());
}

// Añade un objeto nuevo de la clase T al final de la colección (sin clave) y lo devuelve.
template <class T>
std::shared_ptr<T> AnadirNuevo(vb::Collection& coleccion) {
  // The new object is added empty and handed back, so the caller fills its fields after adding it,
  // as AnadirInmueble does with each DETARRENDAMIENTO.
  auto objeto = vb::Nuevo<T>();
  // Appends without a key, so elements can only be reached by position or by iterating, and adding
  // the same kind of object twice gives two separate elements.
  coleccion.Add(vb::Variant(objeto));
  // The caller gets the object that was put into the collection, so changes made through it appear
  // in that element.
  return objeto;
}
