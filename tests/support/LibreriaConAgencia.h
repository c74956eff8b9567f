// La librería de una prueba hablando con el simulador de la agencia: el certificado de cliente de
// la PKI de pruebas en el almacén personal y activo, la CA en certs/ca.pem y 127.0.0.1 entre los
// servidores permitidos. Quien lo usa enlaza vxsiigcol_static y vxsii_agency_lib.
#pragma once
#include <string>

#include "DLLGCol/transport/AjustesTransporte.h"
#include "DLLGCol/transport/Certificados.h"
#include "crypto/AlmacenCertificados.h"
#include "hostutilities/HostUtilities.h"
#include "support/AgenciaPrueba.h"

namespace prueba {

inline void ConectarLibreriaConAgencia(const AgenciaEnMarcha& agencia, const CarpetaTemporal& home,
                                       const std::string& contrasenaPkcs12) {
  certificados::Importar("My", LeerFichero(agencia.pki.valido.pkcs12), contrasenaPkcs12);
  EscribirFichero(home.Unir("certs/ca.pem"), LeerFichero(agencia.pki.caCertPem));
  UtilidadesHost().SaveSetting(VxSIIGCol::kAjusteServidoresPermitidos,
                               std::string(VxSIIGCol::kDefectoServidoresPermitidos) + ",127.0.0.1",
                               VxSIIGCol::kSeccionTransporte, VxSIIGCol::kProgramaAjustes);
  VxSIIGCol::EstablecerCertificadoActivo(agencia.pki.valido.nombre);
}

}  // namespace prueba
