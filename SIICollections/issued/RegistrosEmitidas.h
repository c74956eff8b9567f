// Registros de la importación de emitidas: COLEMITIDAS (una factura emitida con sus datos SII,
// su nivel de incidencia y sus líneas de incidencia) y DETEMITIDAS (su desglose de impuestos).
// Campos públicos en orden fijo; otras partes y la librería los leen y escriben por nombre.
// Un campo colección existe vacío desde que se crea el registro: sólo se le añaden objetos.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "com/Miembros.h"
#include "issued/RegistrosDesglose.h"

namespace emitidas {
// Valor inicial de un campo: el cero de su tipo, salvo las colecciones, que nacen vacías.
template <class T>
T ValorInicial() {
  return T{};
}
template <>
inline vb::ColeccionPtr ValorInicial<vb::ColeccionPtr>() {
  return vb::NuevaColeccion();
}
}  // namespace emitidas

#define VXSII_CAMPO_EMITIDAS(tipo, nombre) tipo nombre = ::emitidas::ValorInicial<tipo>();

// Nivel de incidencia (COLEM00ESTADOFACTURA).
enum NivelIncidencia : int32_t {
  kSinIncidencia = 0,
  kNivelAviso = 1,
  kNivelError = 2,
  kNivelErrorGrave = 3,
  kNivelAsientoConComa = 4,  // un asiento de la factura lleva una coma
};

#define VXSII_CAMPOS_COLEMITIDAS(X)                                                               \
  X(int32_t, COLEM00ESTADOFACTURA) /* nivel de incidencia, 0 a 4 */                               \
  X(std::string, COLEM01PERIODOLIQUIDACIONEJERCICIO)                                              \
  X(std::string, COLEM02PERIODOLIQUIDACIONPERIODO)                                                \
  X(std::string, COLEM03IDFACTURAIDEMISORFACTURANIF)                                              \
  X(std::string, COLEM04NUMSERIEFACTURAEMISOR) /* clave en ColeccionEmitidas */                   \
  X(std::string, COLEM05NUMSERIEFACTURAEMISORRESUMENFIN)                                          \
  X(std::string, COLEM06FECHAEXPEDICIONFACTURAEMISOR)                                             \
  X(std::string, COLEM07FACTURAEXPEDIDATIPOFACTURA)                                               \
  X(std::string, COLEM08FACTURAEXPEDIDATIPORECTIVICATIVA)                                         \
  X(std::string, COLEM09FACTURAEXPEDIDAFATURASAGRUPADASIDFACTURAAGRUPDANUMSERIEFACTURAEMISOR)      \
  X(std::string, COLEM10FACTURAEXPEDIDAFATURASAGRUPADASIDFACTURAAGRUPDAFECHAEXPEDICIONFACTURAEMISOR) \
  X(std::string, COLEM11FACTURAEXPEDIDAFACTURASRECTIFICADASIDFACTURARECTIFICADANUMSERIEFACTURAEMISOR) \
  X(std::string, COLEM12FACTURAEXPEDIDAFACTURASRECTIFICADASIDFACTURARECTIFICADAFECHAEXPEDICIONFACTURAEMISOR) \
  X(double, COLEM13FACTURAEXPEDIDAIMPORTERECTIFICACIONBASERECTIFICADA)                            \
  X(double, COLEM14FACTURAEXPEDIDAIMPORTERECTIFICACIONCUOTARECTIFICADA)                           \
  X(double, COLEM15FACTURAEXPEDIDAIMPORTERECTIFICACIONCUOTARECARGORECTIFICADA)                    \
  X(std::string, COLEM16FACTURAEXPEDIDAFECHAOPERACION)                                            \
  X(std::string, COLEM17FACTURAEXPEDIDACLAVEREGIMENESPECIALOTRANSCENDENCIA)                       \
  X(std::string, COLEM18FACTURAEXPEDIDACLAVEREGIMENESPECIALOTRANSCENDENCIAADICIONAL1)             \
  X(std::string, COLEM19FACTURAEXPEDIDACLAVEREGIMENESPECIALOTRANSCENDENCIAADICIONAL2)             \
  X(std::string, COLEM20FACTURAEXPEDIDANUMREGISTROACUERDOFACTURACION)                             \
  X(double, COLEM21FACTURAEXPEDIDAIMPORTETOTAL)                                                   \
  X(double, COLEM22FACTURAEXPEDIDABASEIMPONIBLEACOSTE)                                            \
  X(std::string, COLEM23FACTURAEXPEDIDADESCRIPCIONOPERACION)                                      \
  X(std::string, COLEM24FACTURAEXPEDIDAREFEXTERNA)                                                \
  X(std::string, COLEM25FACTURAEXPEDIDAFACTURASIMPLIFICADAARTICULOS7273)                          \
  X(std::string, COLEM26FACTURAEXPEDIDAENTIDADSUCEDIDANOMBRERAZON)                                \
  X(std::string, COLEM27FACTURAEXPEDIDAENTIDADSUCEDIDANIF)                                        \
  X(std::string, COLEM28FACTURAEXPEDIDAREGPREVIOGGEEOREDEMEOCOMPETENCIA)                          \
  X(std::string, COLEM29FACTURAEXPEDIDAMACRODATO)                                                 \
  X(vb::ColeccionPtr, COLEM30FACTURAEXPEDIDADETALLEDATOSINMUEBLE) /* DETARRENDAMIENTO */          \
  X(vb::ColeccionPtr, COLEM32FACTURAEXPEDIDADATOSARTICULO25) /* DETDATOSART25 */                  \
  X(double, COLEM33FACTURAEXPEDIDAIMPORTETRANSMISIONINMUEBLESSUJETOAIVA)                          \
  X(double, COLEM34FACTURAEXPEDIDAIMPORTETRANSMISIONINMUEBLESSUJETOAIGIC)                         \
  X(std::string, COLEM35FACTURAEXPEDIDAEMITIDAPORTERCEROSODESTINATARIO)                           \
  X(std::string, COLEM36FACTURAEXPEDIDAFACTURACIONDISPADICIONALTERCERAYSEXTAYDELMERCADOORGANIZADODELGAS) \
  X(std::string, COLEM37FACTURAEXPEDIDAVARIOSDESTINATARIOS)                                       \
  X(std::string, COLEM38FACTURAEXPEDIDACUPON)                                                     \
  X(std::string, COLEM39FACTURAEXPEDIDAFACTURASINIDENTIFDESTINATARIOARTICULO61D)                  \
  X(std::string, COLEM40FACTURAEXPEDIDACONTRAPARTENOMBRERAZON)                                    \
  X(std::string, COLEM41FACTURAEXPEDIDACONTRAPARTENIFREPRESENTANTE)                               \
  X(std::string, COLEM42FACTURAEXPEDIDACONTRAPARTENIF)                                            \
  X(std::string, COLEM43FACTURAEXPEDIDACONTRAPARTEIDOTROCODIGOPAIS)                               \
  X(std::string, COLEM44FACTURAEXPEDIDACONTRAPARTEIDOTROIDTYPE)                                   \
  X(std::string, COLEM45FACTURAEXPEDIDACONTRAPARTEIDOTROID)                                       \
  X(double, COLEM46CUOTADEDUCIBLE)                                                                \
  X(double, COLEM47BASETOTAL)                                                                     \
  X(double, COLEM48CUOTARECARGO) /* nadie lo escribe ni lo lee */                                 \
  X(std::string, COLEM49IDSII) /* enlace con los registros de estado y las líneas del libro */    \
  X(std::string, COLEM50INCIDENCIASFRA) /* líneas de incidencia, cada una con CR LF */            \
  X(vb::ColeccionPtr, COLEMITIDASDETALLES) /* el DETEMITIDAS de la factura */

#define VXSII_CAMPOS_DETEMITIDAS(X)                                                               \
  X(int32_t, DETEM01FACTURATIPODESGLOSE) /* tipo de desglose, 0 a 12 */                           \
  X(vb::ColeccionPtr, DETEM02DESGLOSEFACTURASUJETAEXENTA) /* DETEMSUJEX */                        \
  X(vb::ColeccionPtr, DETEM03DESGLOSEFACTURASUJETANOEXENTA) /* DETEMSUJNOEX */                    \
  X(int32_t, DETEM04DESGLOSEFACTURANOSUJETAIMPORTEPORARTICULOS714OTROSTiene)                      \
  X(double, DETEM04DESGLOSEFACTURANOSUJETAIMPORTEPORARTICULOS714OTROS)                            \
  X(int32_t, DETEM05DESGLOSEFACTURANOSUJETAIMPORTEPORARTICULOS9OTROSTiene)                        \
  X(double, DETEM05DESGLOSEFACTURANOSUJETAIMPORTEPORARTICULOS9OTROS)                              \
  X(int32_t, DETEM06DESGLOSEFACTURANOSUJETAIMPORTETAIREGLASLOCALIZACIONTiene)                     \
  X(double, DETEM06DESGLOSEFACTURANOSUJETAIMPORTETAIREGLASLOCALIZACION)                           \
  X(vb::ColeccionPtr, DETEM07DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSSUJETAEXENTA) /* DETEMPSSUEX */ \
  X(vb::ColeccionPtr, DETEM08DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSSUJETANOEXENTA) /* DETEMPSSUJNOEX */ \
  X(int32_t, DETEM09DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSNOSUJETAIMPORTEPORARTICULOS714OTROSTiene) \
  X(double, DETEM09DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSNOSUJETAIMPORTEPORARTICULOS714OTROS)  \
  X(int32_t, DETEM10DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSNOSUJETAIMPORTEPORARTICULOS9OTROSTiene) \
  X(double, DETEM10DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSNOSUJETAIMPORTEPORARTICULOS9OTROS)    \
  X(int32_t, DETEM11DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSNOSUJETAIMPORTETAIREGLASLOCALIZACIONTiene) \
  X(double, DETEM11DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSNOSUJETAIMPORTETAIREGLASLOCALIZACION) \
  X(vb::ColeccionPtr, DETEM12DESGLOSETIPOOPERACIONENTREGASUJETAEXENTA) /* DETEMENSUEX */          \
  X(vb::ColeccionPtr, DETEM13DESGLOSETIPOOPERACIONENTREGASUJETANOEXENTA) /* DETEMENSUNOEX */      \
  X(int32_t, DETEM14DESGLOSETIPOOPERACIONENTREGANOSUJETAIMPORTEPORARTICULOS714OTROSTiene)         \
  X(double, DETEM14DESGLOSETIPOOPERACIONENTREGANOSUJETAIMPORTEPORARTICULOS714OTROS)               \
  X(int32_t, DETEM15DESGLOSETIPOOPERACIONENTREGANOSUJETAIMPORTEPORARTICULOS9OTROSTiene)           \
  X(double, DETEM15DESGLOSETIPOOPERACIONENTREGANOSUJETAIMPORTEPORARTICULOS9OTROS)                 \
  X(int32_t, DETEM16DESGLOSETIPOOPERACIONENTREGANOSUJETAIMPORTETAIREGLASLOCALIZACIONTiene)        \
  X(double, DETEM16DESGLOSETIPOOPERACIONENTREGANOSUJETAIMPORTETAIREGLASLOCALIZACION)              \
  X(double, DETEM17DESGLOSETIPOOPERACIONSUJETAAIEMCUOTAAIEM)                                      \
  X(std::string, DETEM18DESGLOSETIPOOPERACION_IIEECAC_CLAVEDELIMPUESTOESPECIAL)                   \
  X(std::string, DETEM18DESGLOSETIPOOPERACION_IIEECAC_EXENTA)                                     \
  X(std::string, DETEM18DESGLOSETIPOOPERACION_IIEECAC_REGIMENSUSPENSIVO)                          \
  X(double, DETEM18DESGLOSETIPOOPERACION_IIEECAC_CUOTAREPERCUTIDAIIEECAC)

class COLEMITIDAS final : public vb::Dispatch {
public:
  VXSII_CAMPOS_COLEMITIDAS(VXSII_CAMPO_EMITIDAS)
  VB_CLASE_DISPATCH
};

class DETEMITIDAS final : public vb::Dispatch {
public:
  VXSII_CAMPOS_DETEMITIDAS(VXSII_CAMPO_EMITIDAS)
  VB_CLASE_DISPATCH
};

// Objeto de la clase T guardado en una colección (nullptr si el elemento es de otra clase).
template <class T>
std::shared_ptr<T> ElementoDe(const vb::Variant& elemento) {
  return vb::ObjetoDeClase<T>(elemento.ComoObjeto());
}

// Añade un objeto nuevo de la clase T al final de la colección (sin clave) y lo devuelve.
template <class T>
std::shared_ptr<T> AnadirNuevo(vb::Collection& coleccion) {
  auto objeto = std::make_shared<T>();
  coleccion.Add(vb::Variant(objeto));
  return objeto;
}
