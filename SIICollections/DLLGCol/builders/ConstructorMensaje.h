// Lo que comparten los constructores de mensajes (los de cada libro, el de bajas y el de
// consultas): el declarante Emisor, creado vacío la primera vez que se lee si nadie lo asignó, y
// la colección ordenada de registros que se añaden con AñadirDetalle, guardados por referencia.
#pragma once
#include <memory>
#include <string>

#include "DLLGCol/Enumeraciones.h"
#include "DLLGCol/ObjetoLibreria.h"
#include "DLLGCol/SiiCabecera.h"

namespace VxSIIGCol {

class ConstructorMensaje : public ObjetoLibreria {
public:
  // Emisor: siempre hay uno al leerlo; asignarlo guarda la misma cabecera (por referencia).
  std::shared_ptr<SiiCabecera> Emisor();
  void Emisor(std::shared_ptr<SiiCabecera> cabecera);

  // Añade el registro al final, sin clave y sin copiarlo: un cambio posterior del registro se ve
  // en el mensaje; el mismo registro añadido dos veces sale dos veces. Error 13 si el registro no
  // es de la clase del constructor, 91 si es Nothing.
  void AñadirDetalle(const vb::Variant& detalle);
  // Los registros añadidos; nullptr hasta el primer AñadirDetalle. El constructor nunca la vacía.
  const vb::ColeccionPtr& Detalles() const { return detalles_; }
  vb::ColeccionPtr& Detalles() { return detalles_; }
  long NumeroDetalles() const { return detalles_ ? detalles_->Count() : 0; }

  // El registro i (desde 1) con su clase C++ (AñadirDetalle sólo admite esa clase).
  template <class R>
  R& Detalle(long i) const {
    return static_cast<R&>(*detalles_->Item(i).ComoObjeto());
  }

protected:
  // infoDetalle: la clase de los registros que admite AñadirDetalle.
  explicit ConstructorMensaje(const vb::ClaseInfo& (*infoDetalle)()) : infoDetalle_(infoDetalle) {}

  // Error de una operación que esta versión aún no hace.
  [[noreturn]] void NoDisponible(const std::string& miembro) const;

  // Miembros por nombre comunes: Emisor (lectura y asignación) y AñadirDetalle(Detalle).
  template <class C>
  static void DefinirEmisor(vb::Definicion<C>& d) {
    d.Propiedad(
        "Emisor", [](C& o) { return vb::Variant(o.Emisor()); },
        [](C& o, const vb::Variant& v) { o.Emisor(v.ComoObjeto() ? ObjetoTipado<SiiCabecera>(v) : nullptr); });
  }
  template <class C>
  static void DefinirAñadirDetalle(vb::Definicion<C>& d) {
    d.Metodo("AñadirDetalle", 1, 1, [](C& o, vb::Argumentos& a) {
      o.AñadirDetalle(a[0]);
      return vb::Variant();
    });
  }

private:
  const vb::ClaseInfo& (*infoDetalle_)();
  std::shared_ptr<SiiCabecera> emisor_;
  vb::ColeccionPtr detalles_;
};

// Constructor del mensaje de un libro: ToXML(RutaXML, Enviar, RegimenImpositivo).
class ConstructorLibro : public ConstructorMensaje {
public:
  // Escribe el mensaje del libro y devuelve la ruta del fichero o, con Enviar, la de la
  // respuesta guardada (vacía si el envío falló). Cada libro pone aquí su escritor.
  virtual vb::Variant ToXML(const std::string& RutaXML, bool Enviar = false, int32_t RegimenImpositivo = 0);

protected:
  using ConstructorMensaje::ConstructorMensaje;

  // Tabla de un constructor de libro: Emisor, ToXML, AñadirDetalle.
  template <class C>
  static vb::Definicion<C> DefinicionLibro(const char* nombre) {
    vb::Definicion<C> d(kLibreria, nombre);
    DefinirEmisor(d);
    d.Metodo("ToXML", 1, 3, [](C& o, vb::Argumentos& a) {
      return o.ToXML(vb::Argumento(a, 0).ComoTexto(), vb::Argumento(a, 1).ComoBooleano(),
                     vb::Argumento(a, 2).ComoLargo());
    });
    DefinirAñadirDetalle(d);
    return d;
  }
};

// La identificación de la factura por su emisor que comparten varios registros de libro.
#define VXSII_CAMPOS_IDFacturaEmisor(X)             \
  X(Texto, IDFactura_IdEmisorNombreRazonSocial)     \
  X(Texto, IDFactura_IdEmisorNIF)                   \
  X(Texto, zOPT_IDFactura_IdEmisor_Otro_CodigoPais) \
  X(TIdentificacion, IDFactura_IdEmisor_Otro_IDType) \
  X(Texto, IDFactura_IdEmisor_Otro_ID)              \
  X(Texto, IDFactura_NumSerieFacturaEmisor)         \
  X(Fecha, IDFactura_FechaExpedicion_dd_mm_yyyy)

// Tabla de un constructor de libro sin miembros propios.
#define VXSII_DEFINIR_CONSTRUCTOR_LIBRO(Clase)                                                   \
  const ::vb::ClaseInfo& Clase::Info() {                                                         \
    static const ::vb::ClaseInfo info = DefinicionLibro<Clase>(#Clase).Crear();                 \
    return info;                                                                                 \
  }

}  // namespace VxSIIGCol
