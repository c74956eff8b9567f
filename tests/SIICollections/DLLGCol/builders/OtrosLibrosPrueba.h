// Marco de las pruebas de los mensajes de bienes de inversión, inmuebles adicionales, operaciones
// intracomunitarias, criterio de caja y operaciones anuales, sobre el de todos los mensajes: un
// declarante con tipo de comunicación, la versión por régimen, y la escritura con ToXML.
#pragma once
#include <string>

#include "DLLGCol/builders/ConstructorMensaje.h"
#include "PruebaMensajes.h"

namespace prueba {

inline const std::string kNifTitular = "B12345674";
inline const std::string kNifCliente = "A58818501";
inline const std::string kNifOtro = "12345678Z";

// El declarante de los mensajes de estas pruebas.
inline void Declarante(VxSIIGCol::ConstructorMensaje& b, int tipoComunicacion = 0) {
  auto e = b.Emisor();
  e->SiiNombreRazon = "Empresa de Pruebas, S.L.";
  e->SiiNIF = kNifTitular;
  e->SiiTipoComunicacion = static_cast<VxSIIGCol::TComunicacion>(tipoComunicacion);
}

class PruebaOtrosLibros : public PruebaMensajes {
protected:
  void SetUp() override {
    PruebaMensajes::SetUp();
    carpetaSii = VxSIIGCol::Estado().RutaSii;
  }

  static void Declarante(VxSIIGCol::ConstructorMensaje& b, int tipoComunicacion = 0) {
    prueba::Declarante(b, tipoComunicacion);
  }
  // La versión del esquema del régimen (2 IGIC; 1 y 3 IVA).
  static void Version(int regimen) { PruebaMensajes::Version(regimen != 2); }

  // ToXML sin envío con el régimen dado; devuelve la ruta escrita.
  static std::string Escribir(VxSIIGCol::ConstructorLibro& b, int regimen, const std::string& rutaXml = "") {
    Version(regimen);
    return b.ToXML(rutaXml, false, regimen).ComoTexto();
  }
  // Lo mismo y devuelve el contenido del fichero (con su marca UTF-8).
  static std::string Mensaje(VxSIIGCol::ConstructorLibro& b, int regimen) { return LeerFichero(Escribir(b, regimen)); }

  std::string carpetaSii;  // la carpeta de trabajo, con su separador final
};

}  // namespace prueba
