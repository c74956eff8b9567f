// Registro de auditoría: una línea de la tabla de trazabilidad del anfitrión ("vxtra" + empresa)
// por cada cambio de configuración, envío generado u operación sobre registros, con fecha, hora,
// usuario, equipo y dirección MAC del puesto (IdentidadEquipo.h).
#pragma once
#include <cstdint>
#include <string>

// Etiqueta de los registros de este módulo en el campo "Tabla".
inline constexpr const char* kTablaAuditoriaSII = "VXSII";

// Añade el registro del texto "Área\resto". No escribe nada si el ajuste global
// "FicheroAuditoria" vale 2. Un fallo de la tabla deja el registro sin escribir y no se informa;
// uno al leer el ajuste llega a quien llama. La bandera y el texto de reserva no se usan.
void GrabarAuditoria(const std::string& texto, int16_t bandera = 0, const std::string& reserva = {});

// Ruta de la tabla de trazabilidad de la empresa abierta.
std::string RutaTablaAuditoria();
