// Marco de los mensajes de los libros por rejilla (operaciones intracomunitarias, bienes de
// inversión, cobros y pagos del criterio de caja, bajas): el constructor de la librería y su
// cabecera, la comprobación del NIF del emisor, qué filas se toman, las líneas del libro detrás de
// una fila, la escritura del fichero con su ruta completa, RutaXmlGenerado, la auditoría y el aviso
// de los errores. El registro que da cada fila lo pone el mensaje de cada libro.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "com/Dispatch.h"
#include "hosttable/HostTable.h"

namespace ventana {
class FrmSII;
}

namespace otroslibros {

struct DefinicionMensaje {
  const char* operacion;          // nombre de la operación (registro de errores)
  const char* evento;             // código del registro de errores
  const char* etiqueta;           // etiqueta del colector desatendido
  const char* constructor;        // clase de la librería ("SiiCobrosCriterioCaja")
  const char* registro;           // clase de sus registros ("DetalleCobrosCriterioCaja")
  const char* nombreFichero;      // trozo del nombre del fichero ("CobrosCriterioCaja")
  const char* fraseAuditoria;     // nullptr: sin línea de auditoría
  bool conTipoComunicacion;       // la cabecera lleva el tipo de comunicación
  bool todasLasPestanas;          // toma toda fila no vacía también en "Incorrecto" (bienes de inversión)
  bool encontradasPorNoVacias;    // el indicador de filas sigue a las no vacías, no a las tomadas
  bool bajas = false;             // filas marcadas en la columna 1, en toda pestaña; ToXML con su tipo
};

// Lo que ve el mensaje de un libro mientras recorre la rejilla.
class MensajeRejilla {
public:
  MensajeRejilla(ventana::FrmSII& v, const DefinicionMensaje& d) : v_(v), d_(d) {}

  // Corre el marco; porFila recibe cada fila tomada. true si se escribió un mensaje.
  bool Generar(const std::function<void(int32_t fila)>& porFila);

  // Un registro nuevo de la clase del libro.
  std::shared_ptr<vb::Dispatch> NuevoRegistro();
  // Pasa el registro al constructor.
  void Anadir(const std::shared_ptr<vb::Dispatch>& registro);
  // Un paso del mensaje: su error se registra y se avisa, y el mensaje sigue.
  bool Paso(int linea, const std::function<void()>& f);
  // Lleva el libro a las líneas de la factura de la fila (las de su ID SII): false si no hay ninguna.
  bool LineasDeLaFila(int32_t fila, hosttable::HostTable& libro);

  ventana::FrmSII& Ventana() { return v_; }
  int32_t tipoBaja = 0;  // primer argumento de ToXML en las bajas
  long Registros() const { return registros_; }

private:
  void AvisarError(int linea);
  ventana::FrmSII& v_;
  const DefinicionMensaje& d_;
  std::shared_ptr<vb::Dispatch> constructor_;
  bool hayFilas_ = false;
  long registros_ = 0;
};

// La pestaña "Incorrecto" toma sólo las filas marcadas (color de fondo en la columna 2).
constexpr int kPestanaIncorrecto = 2;

}  // namespace otroslibros
