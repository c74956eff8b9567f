// Prueba de cuenta de contado.
#include "common/CuentasContado.h"

#include "common/AvisoErrorComun.h"
#include "common/Programa.h"
#include "hosttable/HostTable.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

bool CuentaEnListaContado(const std::string& lista, const std::string& cuenta) {
  std::string cuentaLimpia = vb::Trim(cuenta);
  for (const std::string& elemento : vb::Split(lista, ",")) {
    std::string prefijo = vb::Trim(elemento);
    // Un prefijo vacío valdría 0 como el principio vacío de cualquier cuenta y haría de contado
    // todas las cuentas: no cuenta.
    if (prefijo.empty()) continue;
    if (vb::Val(vb::Left(cuentaLimpia, vb::Len(prefijo))) == vb::Val(elemento)) return true;
  }
  return false;
}

bool EsCuentaContado(LineasCuentaLibro& libro, const std::string& cuenta, const std::string& nif,
                     const std::string& asiento, const std::string& letras) {
  // Cada paso que falla se avisa y se sigue con el siguiente.
  vb::PasoAPaso paso([](int) { AvisarErrorServicioComun(); });
  bool resultado = false;  // 1.
  // 2. Lista de proveedores para "S", "T", "G" y "L"; de clientes para lo demás.
  const Programa& p = ElPrograma();
  const bool proveedores = letras == "S" || letras == "T" || letras == "G" || letras == "L";
  const std::string& lista = proveedores ? p.CuentasContadoProveedores : p.CuentasContadoClientes;
  // 3. Las líneas de esa cuenta, NIF y asiento.
  std::vector<std::string> letrasLineas;
  paso(3, [&] { letrasLineas = libro.LetrasDeLineas(vb::Trim(cuenta), vb::Trim(nif), vb::Trim(asiento)); });
  // 4. Basta una línea cuya letra aparezca en "letras" (una letra vacía aparece en cualquiera).
  for (const std::string& letra : letrasLineas) {
    if (vb::InStr(letras, letra) == 0) continue;
    paso(41, [&] { resultado = CuentaEnListaContado(lista, cuenta); });
    if (resultado) break;
  }
  return resultado;
}

std::vector<std::string> LibroCuentaContado::LetrasDeLineas(const std::string& cuenta, const std::string& nif,
                                                            const std::string& asiento) {
  using hosttable::Filtro;
  libro_.SetFilter(Filtro::Campo("CLIENTE/PROVEEDOR")
                       .Igual(cuenta)
                       .Y(Filtro::Campo("N.I.F.").Igual(nif))
                       .Y(Filtro::Campo("ASIENTO (DOC) CONTABLE").Igual(asiento)));
  std::vector<std::string> letras;
  for (libro_.MoveFirst(); !libro_.Eof(); libro_.MoveNext()) letras.push_back(libro_.Field(10).ComoTexto());
  return letras;
}

bool EsCuentaContado(hosttable::HostTable& libro, const std::string& cuenta, const std::string& nif,
                     const std::string& asiento, const std::string& letras) {
  LibroCuentaContado lineas(libro);
  return EsCuentaContado(lineas, cuenta, nif, asiento, letras);
}
