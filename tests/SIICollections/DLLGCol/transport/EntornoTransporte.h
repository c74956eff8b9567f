// Marco de las pruebas del transporte: instalación temporal con la autoridad de pruebas en
// certs/ca.pem, 127.0.0.1 entre los servidores permitidos, el certificado de la empresa en el
// almacén personal y lectura de los registros de error escritos.
#pragma once
#include <nlohmann/json.hpp>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DLLGCol/EstadoLibreria.h"
#include "DLLGCol/transport/AjustesTransporte.h"
#include "DLLGCol/transport/Certificados.h"
#include "AutoridadPruebas.h"
#include "crypto/AlmacenCertificados.h"
#include "hostutilities/HostUtilities.h"
#include "log/LogApi.h"
#include "support/Entorno.h"

namespace prueba {

inline const std::string kNombreEmpresa = "EMPRESA DE PRUEBAS SL";
inline const std::string kContrasenaP12 = "clave-del-p12-9Xq";

// La autoridad se crea una vez por proceso (claves EC: emitir es barato); no cambia entre pruebas.
inline const pkipruebas::AutoridadPruebas& PkiComun() {
  static const pkipruebas::AutoridadPruebas pki("Velmorix CA de pruebas");
  return pki;
}

class PruebaTransporte : public PruebaConEntorno {
protected:
  void SetUp() override {
    PruebaConEntorno::SetUp();
    VxSIIGCol::ReiniciarEstado();
    // El reloj falso en la hora real: los certificados de las conexiones valen ahora.
    reloj->Poner(vb::FechaLocal(time(nullptr)));
    EscribirFichero(Home().Unir("certs/ca.pem"), pkipruebas::Pem(PkiComun().Ca().cert.get()));
    PermitirBucleLocal();
  }

  void TearDown() override {
    PruebaConEntorno::TearDown();
    VxSIIGCol::ReiniciarEstado();
  }

  void PermitirBucleLocal() {
    UtilidadesHost().SaveSetting(VxSIIGCol::kAjusteServidoresPermitidos,
                                 std::string(VxSIIGCol::kDefectoServidoresPermitidos) + ",127.0.0.1",
                                 VxSIIGCol::kSeccionTransporte, VxSIIGCol::kProgramaAjustes);
  }

  // Emite un certificado de cliente y lo añade al almacén personal.
  pkipruebas::ParCertificado ImportarCliente(const pkipruebas::DatosCertificado& d,
                                             const std::string& contrasena = kContrasenaP12) {
    pkipruebas::ParCertificado p = PkiComun().Emitir(d);
    certificados::Importar("My", pkipruebas::Pkcs12(p, contrasena, &PkiComun().Ca()), contrasena);
    return p;
  }

  pkipruebas::ParCertificado ServidorLocal() const {
    pkipruebas::DatosCertificado d;
    d.cn = "localhost";
    d.servidor = true;
    return PkiComun().Emitir(d);
  }

  static std::vector<nlohmann::json> Registros() {
    std::vector<nlohmann::json> r;
    std::istringstream lineas(LeerFichero(logapi::RutaRegistro()));
    for (std::string l; std::getline(lineas, l);)
      if (!l.empty()) r.push_back(nlohmann::json::parse(l));
    return r;
  }
};

}  // namespace prueba
