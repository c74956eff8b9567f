// Lo que comparten los constructores de mensajes (los de cada libro, el de bajas y el de
// consultas): el declarante Emisor, creado vacío la primera vez que se lee si nadie lo asignó, la
// colección ordenada de registros que se añaden con AñadirDetalle, guardados por referencia, y el
// marco de ToXML: sobre SOAP y cabecera, nombre y carpeta del fichero, escritura UTF-8 que nunca
// deja un fichero a medias ni pisa uno que ya existe, y la entrega al transporte.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "DLLGCol/Enumeraciones.h"
#include "DLLGCol/ObjetoLibreria.h"
#include "DLLGCol/SiiCabecera.h"
#include "DLLGCol/builders/EscritorXml.h"
#include "files/FicheroAtomico.h"

namespace VxSIIGCol {

// Registros de un mensaje que admiten los esquemas de la Agencia (maxOccurs de cada libro y de las bajas).
inline constexpr long kMaximoRegistrosMensaje = 10000;

// Error de un registro del mensaje (no de la cabecera ni del mensaje entero): su número de registro
// y el motivo tal como lo dio la comprobación del valor.
class ErrorRegistroMensaje : public vb::VbError {
public:
  ErrorRegistroMensaje(long indice, const vb::VbError& causa)
      : vb::VbError(causa.Numero(), "Registro " + std::to_string(indice) + ": " + causa.Descripcion(), causa.Origen()),
        indice_(indice), motivo_(causa.Descripcion()) {}
  long Indice() const { return indice_; }
  const std::string& Motivo() const { return motivo_; }

private:
  long indice_;
  std::string motivo_;
};

// Regímenes 1 (IVA) y 3 (IVA foral) escriben el mensaje de IVA; cualquier otro, el de IGIC.
inline bool EsRegimenIva(int32_t regimen) { return regimen == 1 || regimen == 3; }

// Líneas de apertura de todo mensaje: declaración XML, soapenv:Envelope con los espacios de nombres
// siiLR y sii del juego de esquemas (IVA o IGIC), soapenv:Header (si "conHeader") y soapenv:Body.
void AbrirSobre(EscritorXml& x, bool iva, bool conHeader = true);
// Lo mismo con las dos líneas de espacios de nombres dadas (sin su sangría; la segunda acaba en ">").
void AbrirSobre(EscritorXml& x, std::string_view lineaLR, std::string_view lineaInformacion, bool conHeader);
// soapenv:Body y soapenv:Envelope cerrados.
void CerrarSobre(EscritorXml& x);

// Cabecera sii:Cabecera a 9 blancos con el declarante.
struct OpcionesCabecera {
  bool tipoComunicacion = true;     // línea sii:TipoComunicacion ("A" + número)
  bool representante = true;        // sii:NIFRepresentante cuando no está en blanco
  bool representanteLimpio = true;  // el representante pasa por LimpiarTexto
  std::string_view prefijo = "sii";
};
void EscribirCabecera(EscritorXml& x, SiiCabecera& emisor, const OpcionesCabecera& opciones = {});

// Mensaje que se escribe mientras se forma: un provisional en "carpeta" (que debe existir) con la
// marca UTF-8 y el escritor que vuelca en él por trozos. Sólo Entregar le da su nombre; si no se
// llega (un error de un registro), el provisional se borra y no queda ningún fichero.
class MensajeEnCurso {
public:
  explicit MensajeEnCurso(const std::string& carpeta);
  EscritorXml& Escritor() { return x_; }
  // Crea "carpetas" (con sus padres; un fallo se nota al escribir), pone el mensaje en "ruta" (si
  // el fichero ya existe, error 58 y nada se toca) y, con "enviar", lo entrega al transporte con la
  // dirección "indiceEnvio". Devuelve la ruta del mensaje, o con "enviar" la de la respuesta ("" si
  // el envío falló).
  vb::Variant Entregar(const std::string& ruta, const std::vector<std::string>& carpetas, bool enviar,
                       int16_t indiceEnvio);

private:
  rutas::FicheroAtomico f_;
  EscritorXml x_;
};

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

  // --- Marco de ToXML ---
  // Un mensaje sin registros no se escribe ni se envía: error 5 para quien llama.
  void ExigirRegistros() const;
  // Versión del esquema del régimen y carpeta de trabajo por omisión, si están en blanco.
  static void PrepararEstado(int32_t regimen);
  // carpeta + NIF del declarante + etiqueta [+ número de comunicación] + "_" + ddmmyyHHMMSS + ".xml",
  // con la fecha y hora local del reloj.
  std::string NombreFichero(const std::string& carpeta, std::string_view etiqueta, bool conNumero);
  // Más registros de los que admite el esquema en un mensaje: error 5 y nada se escribe.
  void ExigirMaximoRegistros() const;
  // Un mensaje pequeño ya entero en "texto" (las consultas): crea "carpetas", lo escribe en "ruta"
  // como lo hace MensajeEnCurso y, con "enviar", lo entrega al transporte.
  static vb::Variant EntregarMensaje(const std::string& ruta, const std::string& texto,
                                     const std::vector<std::string>& carpetas, bool enviar, int16_t indiceEnvio);
  // Escribe el registro i (desde 1) con f; un error sale con el número del registro delante.
  template <class F>
  static void PorRegistro(long i, F&& f) {
    try {
      f();
    } catch (const ErrorRegistroMensaje&) {
      throw;
    } catch (const vb::VbError& e) {
      throw ErrorRegistroMensaje(i, e);
    }
  }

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

// Dónde se escribe el mensaje de un libro; lo calcula cada libro tras escribir el cuerpo, que deja
// los valores de ruta (ejercicio, periodo, mes…).
struct DestinoMensaje {
  std::string ruta;                  // no vacía: ruta completa dada por quien llama, tal cual
  std::string carpeta;               // si no: carpeta del nombre que se forma
  std::vector<std::string> carpetas;  // carpetas que se crean antes de escribir
};

// Lo fijo de un libro en el marco.
struct DatosLibro {
  const char* etiqueta;  // "_Emitidas_A"…
  bool conNumero;        // el número de comunicación va tras la etiqueta
  int16_t indiceEnvio;   // dirección de la tabla de envíos del servicio de su libro
};

// Constructor del mensaje de un libro: ToXML(RutaXML, Enviar, RegimenImpositivo).
class ConstructorLibro : public ConstructorMensaje {
public:
  // Escribe el mensaje del libro y devuelve la ruta del fichero o, con Enviar, la de la
  // respuesta guardada (vacía si el envío falló): exige registros (sin pasar del máximo), prepara
  // el estado, escribe el cuerpo (EscribirXml) en un provisional, calcula el destino (Destino) y
  // entrega el mensaje.
  virtual vb::Variant ToXML(const std::string& RutaXML, bool Enviar = false, int32_t RegimenImpositivo = 0);

  // El mensaje entero del libro en memoria (EscribirXml sobre un texto).
  std::string GenerarXml(bool iva);
  // Si el registro, solo, cabría en el mensaje del régimen: "" si sí; si no, el número y el motivo
  // del error que daría ToXML por él. No lo añade ni toca los registros añadidos. Un fallo que no es
  // del registro (la cabecera, el libro en ese régimen) no es suyo: "" (ToXML lo dirá).
  // Quien llama deja fuera del mensaje el registro que la Agencia rechazaría y presenta el resto.
  std::string ComprobarDetalle(const vb::Variant& detalle, int32_t RegimenImpositivo);
  // Escribe el mensaje del libro con el escritor de IVA o el de IGIC; deja los valores de ruta.
  // No escribir nada quiere decir que el libro no existe en ese régimen (ToXML da error).
  virtual void EscribirXml(EscritorXml& x, bool iva);

protected:
  using ConstructorMensaje::ConstructorMensaje;

  virtual DatosLibro Datos() const;
  // Por omisión: RutaXML no en blanco es la ruta completa; si no, el nombre se forma en la carpeta
  // de trabajo y no se crea ninguna carpeta.
  virtual DestinoMensaje Destino(const std::string& RutaXML);
  // Carpeta del provisional del mensaje, del mismo disco que el destino: por omisión la de RutaXML
  // (ruta completa) o la carpeta de trabajo.
  virtual std::string CarpetaProvisional(const std::string& RutaXML);
  // base = RutaXML si no está en blanco, si no la carpeta de trabajo; el nombre siempre se forma.
  static std::string CarpetaBase(const std::string& RutaXML);
  // CarpetaBase creada (con sus padres), para los libros cuyo destino cuelga de ella.
  static std::string CarpetaBaseCreada(const std::string& RutaXML);
  // base + ejercicio + "/" + periodo + "/", creando base + ejercicio + "/" y esa carpeta; el
  // ejercicio y el periodo (de los registros) no pueden salir de la base.
  static DestinoMensaje DestinoEjercicioPeriodo(const std::string& RutaXML, const std::string& ejercicio,
                                                const std::string& periodo);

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
    d.Metodo("ComprobarDetalle", 1, 2, [](C& o, vb::Argumentos& a) {
      return vb::Variant(o.ComprobarDetalle(a[0], vb::Argumento(a, 1).ComoLargo()));
    });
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
