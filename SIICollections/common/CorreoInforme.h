// Correos del programa: el informe de una ejecución desatendida con los listados PDF que escribió
// y el aviso con un texto dado. Ambos con la maqueta HTML común y su alternativa en texto plano,
// por la cuenta SMTP de los ajustes. Un fallo no detiene la ejecución: deja un registro de error.
#pragma once
#include <string>

// Informe de la ejecución desatendida a la dirección dada. Con el mensaje vacío se usa el texto
// estándar (con o sin informes) y la variable de quien llama queda con él. Adjunta, en este orden,
// InformeAdjunto4, 3, 2 (y el del ejercicio anterior), 1 y 5 del estado del programa cuyo fichero
// exista.
void EnviarCorreoInformeAutomatico(const std::string& destinatario, std::string& mensaje);

// Aviso con el texto dado entre el saludo y la despedida estándar; sin adjuntos.
void EnviarCorreoAviso(const std::string& destinatario, const std::string& mensaje);

// Petición al servicio de soporte con el texto dado (texto plano y su HTML), por la misma cuenta;
// true si el servidor la aceptó (si no, queda su registro de error).
bool EnviarCorreoPeticionSoporte(const std::string& destinatario, const std::string& asunto, const std::string& texto);

// Asunto de los dos correos: texto fijo, la fecha y la hora.
std::string AsuntoCorreoInforme(const std::string& fechaHora);
