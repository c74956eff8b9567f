// Formato del fichero de empresa del anfitrión (".VXT"): una cabecera fija de 1024 bytes y detrás
// una parte de texto de líneas CLAVE=valor separadas por CR LF, cerrada con el carácter 26 y, si
// una reescritura la acortó, NUL hasta la longitud anterior. Todo el texto va en Windows-1252.
// Aquí están las reglas de la parte de texto (buscar y poner una entrada, sin E/S) y un
// constructor de ficheros de empresa para las pruebas y la instalación de demostración.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

constexpr size_t kCabeceraEmpresa = 1024;
constexpr char kFinTextoEmpresa = 26;

// Mayúsculas byte a byte de un texto Windows-1252 (la longitud no cambia).
std::string MayusculasAnsi(std::string_view bytes);

// Valor (bytes tal cual) de la entrada de "clave" en la parte de texto, o "" si no la hay, está
// vacía o su línea no acaba en CR LF. Una clave sólo coincide con la clave entera al principio de
// una línea (sin distinguir mayúsculas; se pasan por alto blancos delante): "NIF" no encuentra
// "ANIF=" ni "NIFREPRESENTANTE=".
std::string BuscarEntradaEmpresa(std::string_view textoParte, std::string_view claveAnsi);

// El fichero entero con la entrada puesta: la primera línea de esa clave entera se sustituye (o
// se añade al final) por CLAVE en mayúsculas, "=" y el valor; luego se rehace la parte de texto
// quitando líneas sin "=", claves repetidas y valores vacíos, con CR LF, el carácter 26 y NUL
// hasta la longitud anterior. Un fichero de menos de 1025 bytes se completa antes con blancos.
// La cabecera no cambia. Clave y valor en bytes Windows-1252.
std::string PonerEntradaEmpresa(std::string bytesFichero, std::string_view claveAnsi, std::string_view valorAnsi);

// Constructor de ficheros de empresa: cabecera de blancos con los campos que lee la apertura de
// la empresa y entradas en el orden dado. Los textos se dan en UTF-8.
class FicheroEmpresa {
public:
  FicheroEmpresa();

  // Campo de la cabecera (posición desde 1): el texto, recortado o con blancos a la derecha.
  FicheroEmpresa& Campo(int posicion, int largo, std::string_view texto);
  FicheroEmpresa& Numero(std::string_view dosCifras) { return Campo(1, 2, dosCifras); }
  // '0' (o blanco) empresa de IVA; '1' a '9' empresa que no es de IVA.
  FicheroEmpresa& IndicadorImpuesto(char indicador) { return Campo(35, 1, std::string_view(&indicador, 1)); }
  FicheroEmpresa& Ejercicio(int anio);  // las dos últimas cifras en la posición 92
  FicheroEmpresa& ClaveCifrada(std::string_view bytes);  // posición 96, 4 bytes tal cual
  FicheroEmpresa& CodigoPostal(std::string_view cp) { return Campo(548, 5, cp); }
  FicheroEmpresa& Nif(std::string_view nif) { return Campo(621, 15, nif); }
  FicheroEmpresa& CuentasContadoProveedores(std::string_view cuentas) { return Campo(666, 20, cuentas); }
  FicheroEmpresa& CuentasContadoClientes(std::string_view cuentas) { return Campo(726, 20, cuentas); }

  // Una línea "clave=valor" tal cual (se conservan mayúsculas y minúsculas).
  FicheroEmpresa& Entrada(std::string_view clave, std::string_view valor);
  // Una línea cualquiera (sin "=", repetida…), para probar los casos raros.
  FicheroEmpresa& Linea(std::string_view linea);

  const std::string& Cabecera() const { return cabecera_; }  // 1024 bytes
  // Cabecera, cada línea con CR LF y el carácter 26.
  std::string Bytes() const;
  // Escribe el fichero de una vez (crea las carpetas que falten); lanza VbError si no puede.
  void Escribir(const std::string& ruta) const;

private:
  std::string cabecera_;
  std::vector<std::string> lineas_;  // en Windows-1252
};
