// Pares clave=valor que el programa comparte con el programa de modelos fiscales del anfitrión en
// las tablas de datos globales: la línea "GENERAL" de DatCg00 (campo 37) y las líneas "CONFIG" de
// Model00 (campo 6, una por NIF de empresa, modelo, ejercicio y periodo). Cada par es la clave,
// "=" y el valor, seguido de un TAB, todos en un mismo campo de texto.
//
// Usan las tablas abiertas por AbrirDatosGlobales (FicheroDatCg y FicheroModelos) y cambian su
// selección. No tienen manejador: los errores (tabla sin abrir, un valor sin TAB que lo cierre al
// leer) llegan a quien llama.
#pragma once
#include <string>
#include <string_view>

// Línea GENERAL de DatCg00: clave con mayúsculas y minúsculas exactas.
void GrabarValorLineaGeneral(const std::string& clave, const std::string& valor);
std::string LeerValorLineaGeneral(const std::string& clave);  // "" si no está

// Línea CONFIG de Model00 del modelo, ejercicio y periodo para NifEmpresa: clave sin distinguir
// mayúsculas; el valor se devuelve como está guardado.
void GrabarValorConfigModelo(const std::string& modelo, const std::string& ejercicio, const std::string& periodo,
                             const std::string& clave, const std::string& valor);
std::string LeerValorConfigModelo(const std::string& modelo, const std::string& ejercicio,
                                  const std::string& periodo, const std::string& clave);

// Reglas de la línea (sin E/S), para las operaciones de arriba y sus pruebas. Un par sólo
// coincide con la clave entera: al principio de la línea o detrás de un TAB (con o sin blancos
// entre medias), así "CTA0" no encuentra "XCTA0=".
// Valor del par, o "" si no está; lanza el error 5 si el valor no acaba en TAB.
std::string ValorDeLinea(std::string_view linea, std::string_view clave, bool sinMayusculas);
// La línea con el valor del par cambiado (o el par añadido al final, cerrando antes con TAB un
// último valor que no lo estuviera). Un valor sin TAB que lo cierre llega hasta el final de la
// línea y se cierra.
std::string PonerValorEnLinea(std::string_view linea, std::string_view clave, std::string_view valor,
                              bool sinMayusculas);
