// Conversiones de número y texto compartidas por todo el programa: leer un importe escrito como
// texto (siempre con el formato español fijo, nunca el de la configuración regional del proceso),
// escribir un valor en un campo de ancho fijo, quitar "&" de un campo de una tabla, reparar
// acentos leídos de UTF-8 como ANSI y buscar un valor en una lista separada por "|".
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "vb/StringBuilder.h"
#include "vb/Variant.h"

// Importe, tipo o cantidad escrito como texto -> número. Texto en blanco: 0 y no se toca. Si no,
// deja en "texto" el texto sin blancos alrededor. Un texto con "E" (mayúscula) se lee en forma
// exponencial y se redondea a dos decimales (0 si aun así se escribiría con exponente); un texto
// que no es un número da 0 sin aviso; otro error (desbordamiento) muestra una caja y da 0.
double TextoANumero(std::string& texto);
// Lo mismo para un valor que el que llama no necesita recortado.
double TextoANumero(std::string_view texto);

// Valor en un campo de ancho fijo con una máscara de "ancho" caracteres de relleno ("0").
//   posicionesSigno != 0: "-" o " " y el importe en céntimos en ancho - posicionesSigno cifras;
//   marcaTexto no en blanco: el texto (si es un número, el número con la máscara);
//   si no: el importe en céntimos en ancho cifras, o "N" y ancho - 1 cifras si es negativo.
// En los modos de importe un texto negativo queda cambiado por el de su valor absoluto. Sin
// manejador: un texto con "-" que no es un número lanza el error 13 al que llama.
std::string FormatearImporteAncho(std::string& texto, int ancho, const std::string& relleno, int posicionesSigno,
                                  const std::string& marcaTexto, int = 0);

// El texto con "&AMP;" (o, si no lo hay, "&") cambiado por "Y"; nullopt si no lleva ninguno.
std::optional<std::string> SinAmpersand(const std::string& texto);

// Reescribe el campo del registro actual de una tabla abierta cuando lleva "&". Vale para la
// tabla del anfitrión y para cualquiera con Field(campo, subíndice), Edit, SetField y Update.
template <class Tabla>
void SustituirAmpersand(Tabla& tabla, int16_t campo) {
  std::string texto = vb::Variant(tabla.Field(campo, 0)).ComoTexto();
  if (auto nuevo = SinAmpersand(texto)) {
    tabla.Edit();
    tabla.SetField(campo, 0, *nuevo);
    tabla.Update();
  }
}

// Repara las letras acentuadas de un texto UTF-8 que se leyó como Windows-1252.
std::string CorregirAcentosUTF8(const std::string& texto);

// El valor es uno de los elementos (separados por "|", vacíos incluidos) del texto de la lista.
bool EstaEnLista(const vb::StringBuilder& lista, const std::string& valor);
