// Un cliente de la declaración anual de cobros en metálico (libro 4) y la colección de todo el
// programa que los guarda por su cuenta, en el orden en que el cálculo los encontró. La rejilla,
// el mensaje, la edición y el almacén de respuestas leen los campos por nombre: nombres, orden y
// tipos son contrato.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "com/Miembros.h"

#define VXSII_CAMPOS_COBROENMETALICOCOL(X)     \
  X(int32_t, OM00EstadoRegistro)               \
  X(std::string, OM01PeriodoLiquidacionEjercicio) \
  X(std::string, OM02PeriodoLiquidacionPeriodo)   \
  X(std::string, OM03ContraparteNombreRazon)      \
  X(std::string, OM04ContraparteNIFRepresentante) \
  X(std::string, OM05ContraparteNombreNIF)        \
  X(std::string, OM06ContraparteIDOtroCodigoPais) \
  X(std::string, OM07ContraparteIDOtroIDType)     \
  X(std::string, OM08ContraparteIDOtroID)         \
  X(double, OM09ImporteTotal)                     \
  X(std::string, OM10EntidadSucedidaNombreRazon)  \
  X(std::string, OM11EntidadSucedidaNIF)          \
  X(std::string, OM12IncidenciaRegistro)          \
  X(std::string, OM13CuentaContable)

// OM00EstadoRegistro: 0 sin incidencias, 1 aviso, 2 error, 3 error grave (color de la fila y si
// entra en el mensaje). OM12IncidenciaRegistro: líneas cuenta TAB nombre TAB texto CR LF.
class COBROENMETALICOCOL final : public vb::Dispatch {
public:
  VXSII_CAMPOS_COBROENMETALICOCOL(VB_CAMPO)
  VB_CLASE_DISPATCH

  // Añade el registro a la colección con esa clave (la crea si no existe). Una clave repetida da
  // el error 457 de la colección, que llega a quien llama.
  void COBROENMETALICO(const std::shared_ptr<COBROENMETALICOCOL>& registro, const std::string& clave);
};

namespace cobrosmetalico {

// Niveles de incidencia de un registro.
enum NivelCobro : int32_t { kSinIncidencias = 0, kAviso = 1, kError = 2, kErrorGrave = 3 };

// La colección de todo el programa, creada vacía si aún no existe.
vb::Collection& ColeccionCobrosMetalico();
// Deja la colección sin crear (la carga antes de calcular, el almacén tras guardar una respuesta).
void SoltarColeccionCobrosMetalico();
// El registro de esa cuenta; nullptr si no está.
std::shared_ptr<COBROENMETALICOCOL> CobroDeCuenta(const std::string& cuenta);
// Quita el registro de esa cuenta, si está (borrado de filas de "Pendientes").
void QuitarCobroMetalico(const std::string& cuenta);
// El registro de una posición de la colección (1-based).
COBROENMETALICOCOL& CobroEn(long posicion);

// Identificación con que se declara un cliente: su NIF si lo tiene (aunque la edición le haya
// puesto otra identificación); si no, la otra identificación, con "ES" para el no censado (07) y,
// sin país, las dos primeras letras del identificador. El mensaje sólo lleva ésta, el registro de
// control la guarda y la baja, la consulta y la respuesta nombran al cliente con ella: la Agencia
// sólo encuentra el registro con la identificación con que se presentó.
struct IdentificacionCobro {
  std::string id;    // NIF u otro identificador
  std::string tipo;  // tipo de la otra identificación, dos cifras; vacío si se declara con NIF
  std::string pais;  // país de la otra identificación; vacío con NIF
};
IdentificacionCobro IdentificacionDeclarada(const COBROENMETALICOCOL& r);

}  // namespace cobrosmetalico
