// Base de todas las clases públicas de VxSIIGCol: un objeto por nombre que cuenta como vivo para
// DllCanUnloadNow mientras exista.
#pragma once
#include <string>

#include "com/Miembros.h"
#include "com/Servidor.h"
#include "vb/TextoCompacto.h"

// Lectura y escritura por nombre de un texto compacto: como las de un texto.
template <>
struct vb::Conversion<vb::TextoCompacto> {
  static Variant A(const TextoCompacto& v) { return Variant(v.Texto()); }
  static TextoCompacto De(const Variant& v) { return TextoCompacto(v.ComoTexto()); }
};

namespace VxSIIGCol {

// Nombre de la librería: prefijo de los nombres programáticos y origen de sus errores.
inline constexpr const char* kLibreria = "VxSIIGCol";

// Tipos de los campos de las clases de registro: textos (vacíos si no se fijan), fechas (la fecha
// cero si no se fijan), importes de coma flotante de 64 bits y colecciones guardadas por referencia.
using Texto = std::string;
// Los textos de una factura (emitida o recibida), que se crean por miles: 16 bytes y sin memoria
// aparte hasta 15 caracteres.
using TextoFactura = vb::TextoCompacto;
using Fecha = vb::Fecha;
using Coleccion = vb::ColeccionPtr;
// Las colecciones de los registros de libro no se crean hasta que hacen falta.
using ColeccionDiferida = vb::ColeccionPerezosa;

// Cuentas de objetos vivos y bloqueos de las fábricas de la librería.
com::Contadores& ContadoresLibreria();

class ObjetoLibreria : public vb::Dispatch {
protected:
  ObjetoLibreria();
  ObjetoLibreria(const ObjetoLibreria& o);
  ObjetoLibreria& operator=(const ObjetoLibreria&) = default;
  ~ObjetoLibreria() override;
};

// Un objeto de la clase R de la librería, o error 13 (no coinciden los tipos) si el valor es de
// otra clase y 91 si es Nothing: los parámetros tipados del original.
template <class R>
std::shared_ptr<R> ObjetoTipado(const vb::Variant& valor) {
  auto o = valor.ComoObjeto();
  if (!o) vb::Raise(vb::errObjetoNoEstablecido, {}, kLibreria);
  auto r = vb::ObjetoDeClase<R>(o);
  if (!r) vb::Raise(vb::errTipos, {}, kLibreria);
  return r;
}

}  // namespace VxSIIGCol
