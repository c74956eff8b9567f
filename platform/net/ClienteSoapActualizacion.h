// Cliente SOAP 1.1 del servicio web de actualizaciones del paquete: una operación,
// ConsultaActualizacion(petición) -> texto del fichero pedido. Va por HTTPS comprobado; el WSDL
// no se descarga: la operación y su forma son fijas.
//   POST https://<servidor>/WebSerReg/dareduz.asmx
//   Content-Type: text/xml; charset=utf-8
//   SOAPAction: "http://tempuri.org/ConsultaActualizacion"
//   <soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/"><soap:Body>
//     <ConsultaActualizacion xmlns="http://tempuri.org/"><fichero>SII\X.TXT</fichero></ConsultaActualizacion>
//   </soap:Body></soap:Envelope>
//   Respuesta: ...<ConsultaActualizacionResponse><ConsultaActualizacionResult>texto</...>
#pragma once
#include <string>

#include "net/ClienteHttps.h"

namespace red {

class ClienteSoapActualizacion {
public:
  // Prepara el cliente con la dirección del WSDL (".../dareduz.asmx?wsdl"): el servicio es esa
  // dirección sin la consulta. Sólo https; otra cosa lanza vb::VbError.
  void InitFromWsdl(const std::string& urlWsdl, const std::string& = {}, const std::string& = {},
                    const std::string& = {});
  // Pide un fichero al servicio. Un fallo de red, una respuesta que no es 200, un fallo SOAP o una
  // respuesta sin resultado lanzan vb::VbError. El texto vuelve tal cual (saltos de línea incluidos).
  std::string ConsultaActualizacion(const std::string& peticion);

  // El texto del resultado de una respuesta del servicio (código HTTP y cuerpo), con los mismos
  // errores que ConsultaActualizacion.
  static std::string LeerResultado(long estado, const std::string& cuerpo);

  // Autoridades añadidas y tiempos de espera de la petición.
  std::string ficheroCa;
  long segundosConexion = 30;
  long segundosTotal = 900;

  static constexpr const char* kEspacio = "http://tempuri.org/";
  static constexpr const char* kRuta = "/WebSerReg/dareduz.asmx";

private:
  std::string servicio_;
};

}  // namespace red
