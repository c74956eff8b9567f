// Datos de la contraparte de una línea del libro para los lectores de libros por rejilla: su
// domicilio, país y tipo de identificación, de los datos globales del anfitrión o de la tabla de
// clientes y proveedores de la empresa y, si no está, deducidos de la forma del identificador.
// También la comprobación de los caracteres que la Agencia rechaza en un número de factura.
#pragma once
#include <string>

namespace hosttable {
class HostTable;
}

struct DatosContraparte {
  std::string domicilio, poblacion, codigoPostal;  // en mayúsculas; vacíos si no se encuentra
  std::string pais;    // entrada y salida: sin registro ni forma reconocible se queda como estaba
  std::string nombre, otro1, otro2;
  std::string tipoId;  // entrada y salida, como el país
  bool encontrada = false;
  bool criterioCaja = false;  // sólo se escribe si se encuentra: campo 26 del registro = 1
};

// Busca por el identificador (recortado) en DATGL00 si hay datos globales; si no, en "datos" (por
// la cuenta si el identificador está vacío). Sus propios errores se avisan con la caja
// "DatosGLOBALES" (también en desatendido) y la búsqueda sigue con su paso siguiente.
void BuscarDatosContraparte(const std::string& identificador, DatosContraparte& d, hosttable::HostTable& datos,
                            const std::string& cuenta, bool esEmpresaIva);

// true si el texto lleva un carácter que la Agencia rechaza en el número de factura o uno de
// control; siempre false con el ajuste "RevisarEspeciales" a "1".
bool FacturaConCaracteresNoValidos(const std::string& texto);
