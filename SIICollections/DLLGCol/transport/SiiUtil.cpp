// SiiUtil: cada miembro pasa al transporte, que guarda el estado de proceso.
#include "DLLGCol/transport/SiiUtil.h"

#include "DLLGCol/transport/Certificados.h"
#include "DLLGCol/transport/Endpoints.h"
#include "DLLGCol/transport/ModuloCer.h"
#include "vb/Texto.h"

namespace VxSIIGCol {

std::string SiiUtil::LeerCertificados(const std::string& Carpeta, int32_t Ubicacion) {
  // The folder is trimmed first, so blanks around the caller's text never reach the certificate
  // lookup.
  return VxSIIGCol::LeerCertificados(vb::Trim(Carpeta), Ubicacion);
}

void SiiUtil::CertificadoActivo(const std::string& nombre) { EstablecerCertificadoActivo(nombre); }

std::string SiiUtil::Enviar_SII(const std::string& RutaXML, int16_t TipodeEnvio) {
  return VxSIIGCol::Enviar_SII(RutaXML, TipodeEnvio);
}

// Trimmed the same way as the certificate folder before the path is stored.
void SiiUtil::RutaSii(const std::string& ruta) { Varios_EstablecerRutaSii(vb::Trim(ruta)); }

void SiiUtil::CargarUrlsEnvio(int32_t RegimenImpositivo) { VxSIIGCol::CargarUrlsEnvio(RegimenImpositivo); }

std::string SiiUtil::TomarRespuestaSinGuardar() { return VxSIIGCol::TomarRespuestaSinGuardar(); }

std::string SiiUtil::TomarFalloEnvio() { return VxSIIGCol::TomarFalloEnvio(); }

bool SiiUtil::UltimoEnvioSinSalir() { return VxSIIGCol::UltimoEnvioSinSalir(); }

const vb::ClaseInfo& SiiUtil::Info() {
  static const vb::ClaseInfo info = [] {
    using vb::Argumento;
    vb::Definicion<SiiUtil> d(kLibreria, "SiiUtil");
    // Takes zero to two arguments, matching the header defaults. The optional ones are read
    // through Argumento instead of being indexed directly.
    d.Metodo("LeerCertificados", 0, 2, [](SiiUtil& o, vb::Argumentos& a) {
      return vb::Variant(o.LeerCertificados(Argumento(a, 0).ComoTexto(), Argumento(a, 1).ComoLargo()));
    });
    // Write-only: the getter is nullptr, so only assignment is exposed.
    d.Propiedad("CertificadoActivo", nullptr, [](SiiUtil& o, const vb::Variant& v) { o.CertificadoActivo(v.ComoTexto()); });
    d.Metodo("Enviar_SII", 2, 2, [](SiiUtil& o, vb::Argumentos& a) {
      // Exactly two arguments are required, so both are indexed directly. The send type is read
      // with ComoEntero to fit the int16_t parameter.
      return vb::Variant(o.Enviar_SII(a[0].ComoTexto(), a[1].ComoEntero()));
    });
    d.Propiedad("RutaSii", nullptr, [](SiiUtil& o, const vb::Variant& v) { o.RutaSii(v.ComoTexto()); });
    d.Metodo("CargarUrlsEnvio", 1, 1, [](SiiUtil& o, vb::Argumentos& a) {
      // CargarUrlsEnvio returns nothing, so the dispatcher hands back an empty Variant.
      o.CargarUrlsEnvio(a[0].ComoLargo());
      return vb::Variant();
    });
    d.Metodo("TomarRespuestaSinGuardar", 0, 0,
             [](SiiUtil& o, vb::Argumentos&) { return vb::Variant(o.TomarRespuestaSinGuardar()); });
    d.Metodo("TomarFalloEnvio", 0, 0, [](SiiUtil& o, vb::Argumentos&) { return vb::Variant(o.TomarFalloEnvio()); });
    d.Metodo("UltimoEnvioSinSalir", 0, 0,
             [](SiiUtil& o, vb::Argumentos&) { return vb::Variant(o.UltimoEnvioSinSalir()); });
    return d.Crear();
  }();
  return info;
}

}  // namespace VxSIIGCol
