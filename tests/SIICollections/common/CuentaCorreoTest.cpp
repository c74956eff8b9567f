// Cuenta SMTP de los ajustes: se lee como los demás ajustes del programa (reflejada en la tabla de
// ajustes de la empresa), salvo la clave, que no sale del almacén del anfitrión.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/CuentaCorreo.h"
#include "common/Programa.h"
#include "hosttable/HostTable.h"
#include "hostutilities/HostUtilities.h"
#include "SIICollections/common/PruebaPrograma.h"

using hosttable::HostTable;

namespace {

class CuentaCorreo : public prueba::PruebaConPrograma {};

TEST_F(CuentaCorreo, AjustesDelProgramaReflejadosSinLaClave) {
  AbrirEmpresa("01", "B12345678");
  const std::string tabla = ElPrograma().CarpetaDatos + "SIICG01.VXD";
  HostTable::Crear(tabla, hosttable::TipoTabla::Siicg);
  HostUtilities& u = UtilidadesHost();
  u.SaveSetting(kAjusteSmtpServidor, " correo.ejemplo.es ", kSeccionCorreo, "SII");
  u.SaveSetting(kAjusteSmtpPuerto, "587", kSeccionCorreo, "SII");
  GrabarClaveCorreo("clave-de-prueba");

  correo::CuentaSmtp c = LeerCuentaCorreo();
  EXPECT_EQ(c.servidor, "correo.ejemplo.es");
  EXPECT_EQ(c.puerto, 587);
  EXPECT_EQ(c.usuario, kSmtpUsuarioDefecto);
  EXPECT_EQ(c.segundosConexion, kSmtpTiempoConexionDefecto);
  EXPECT_EQ(c.clave, "clave-de-prueba");

  std::set<std::string> claves;
  HostTable t;
  t.Open(tabla);
  for (t.MoveFirst(); !t.Eof(); t.MoveNext()) claves.insert(t.Field(1).ComoTexto());
  EXPECT_EQ(claves, (std::set<std::string>{kAjusteSmtpServidor, kAjusteSmtpPuerto, kAjusteSmtpUsuario,
                                           kAjusteSmtpTiempoConexion, kAjusteSmtpFicheroCA}));
}

}  // namespace
