// Envío de un correo ya compuesto por SMTP con libcurl. Las credenciales sólo viajan cifradas:
// con usuario se exige STARTTLS (si el servidor no lo ofrece no se envía nada, tampoco AUTH) y
// el certificado del servidor y su nombre se comprueban siempre.
#pragma once
#include <string>
#include <vector>

namespace correo {

// Número de error de un envío fallido (el de "no se pudo enviar el mensaje al servidor SMTP").
constexpr long kErrorEnvioSmtp = -2147220975;  // &H80040211

struct CuentaSmtp {
  std::string servidor;      // nombre o dirección del servidor
  int puerto = 25;
  std::string usuario;       // vacío: envío sin autenticar
  std::string clave;         // nunca se escribe en registros ni mensajes
  std::string ficheroCA;     // CA de confianza además de las del sistema; vacío: sólo las del sistema
  long segundosConexion = 60;  // límite para conectar y para una transferencia parada
};

// Envía el texto MIME a los destinatarios. Un fallo lanza vb::VbError kErrorEnvioSmtp con una
// descripción en español (nunca con la clave).
void EnviarSmtp(const CuentaSmtp& cuenta, const std::string& remitente, const std::vector<std::string>& destinatarios,
                const std::string& mime);

}  // namespace correo
