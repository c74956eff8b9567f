// Reglas de validación de negocio del simulador (las de estructura las pone el esquema).
#include "ReglasAgencia.h"

#include <libxml/tree.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <functional>

#include "XmlLectura.h"

namespace agencia {
namespace {

using L = Libro;

bool Digitos(const std::string& s, size_t desde, size_t n) {
  if (s.size() < desde + n) return false;
  for (size_t i = desde; i < desde + n; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

char Mayuscula(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

const char kLetrasDni[] = "TRWAGMYFPDXBNJZSQVHLCKE";

struct Fecha {
  int dia = 0, mes = 0, anio = 0;
  long Clave() const { return anio * 10000L + mes * 100L + dia; }
};

bool LeerFecha(const std::string& t, Fecha& f) {
  if (t.size() != 10 || t[2] != '-' || t[5] != '-' || !Digitos(t, 0, 2) || !Digitos(t, 3, 2) || !Digitos(t, 6, 4))
    return false;
  f.dia = std::stoi(t.substr(0, 2));
  f.mes = std::stoi(t.substr(3, 2));
  f.anio = std::stoi(t.substr(6, 4));
  static const int kDias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (f.mes < 1 || f.mes > 12 || f.dia < 1 || f.anio < 1) return false;
  const bool bisiesto = (f.anio % 4 == 0 && f.anio % 100 != 0) || f.anio % 400 == 0;
  const int maximo = kDias[f.mes - 1] + (f.mes == 2 && bisiesto ? 1 : 0);
  return f.dia <= maximo;
}

Fecha Hoy(std::chrono::system_clock::time_point ahora) {
  const std::time_t t = std::chrono::system_clock::to_time_t(ahora);
  struct tm tm {};
  localtime_r(&t, &tm);
  return {tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900};
}

double Importe(const xmlNode* n) {
  const std::string t = Texto(n);
  double v = 0;
  std::from_chars(t.data(), t.data() + t.size(), v);
  return v;
}

struct Identificado {
  std::string nif;
  std::string nombre;  // NombreRazon que lo acompaña ("" si no va)
};

// NIF españoles de la contraparte del registro: los de Contraparte y, en los libros cuyo emisor es
// un tercero, el del emisor de la factura (con el nombre que dé, o el de la contraparte).
std::vector<Identificado> NifsContraparte(const ContextoRegla& c) {
  std::vector<Identificado> r;
  for (const xmlNode* contraparte : Descendientes(c.registro, "Contraparte")) {
    const std::string nif = TextoRuta(contraparte, "NIF");
    if (!nif.empty()) r.push_back({nif, TextoRuta(contraparte, "NombreRazon")});
  }
  const bool emisorTercero = c.libro == L::FacturasRecibidas || c.libro == L::BienesInversion ||
                             c.libro == L::OperacionesIntracomunitarias || c.libro == L::PagosRecibidas;
  if (emisorTercero) {
    const std::string nif = TextoRuta(c.registro, "IDFactura/IDEmisorFactura/NIF");
    std::string nombre = TextoRuta(c.registro, "IDFactura/IDEmisorFactura/NombreRazon");
    if (nombre.empty() && !r.empty()) nombre = r.front().nombre;
    if (!nif.empty()) r.push_back({nif, nombre});
  }
  return r;
}

std::string Mayusculas(const std::string& t) {
  std::string r;
  for (char c : t) r += Mayuscula(c);
  return r;
}

struct Regla {
  DescripcionRegla doc;
  // Devuelve true si la regla se cumple; puede completar la descripción con un detalle.
  std::function<bool(const ContextoRegla&, std::string& detalle)> cumple;
};

const std::vector<Regla>& Reglas() {
  static const std::vector<Regla> reglas = {
      {{"1116", Veredicto::Incorrecto, "El NIF no está identificado. NIF:",
        "NIF de la contraparte (Contraparte/NIF; en recibidas, bienes de inversión, intracomunitarias y pagos "
        "también el del emisor) con el carácter de control erróneo"},
       [](const ContextoRegla& c, std::string& detalle) {
         for (const Identificado& i : NifsContraparte(c))
           if (!NifValido(i.nif)) {
             detalle = i.nif;
             return true;
           }
         return false;
       }},
      // Con NIF y nombre la agencia no identifica a quien no está en su censo: 1117.
      {{"1117", Veredicto::Incorrecto, "El NIF no está identificado. NIF:",
        "NIF de la contraparte bien formado que la agencia no identifica (los de NifsNoIdentificados, en los "
        "mismos campos que la regla 1116); la descripción sigue con \". NOMBRE_RAZON:\" y el nombre que llevaba"},
       [](const ContextoRegla& c, std::string& detalle) {
         for (const Identificado& i : NifsContraparte(c))
           if (NifNoIdentificado(i.nif)) {
             detalle = i.nif + ". NOMBRE_RAZON:" + i.nombre;
             return true;
           }
         return false;
       }},
      {{"1100", Veredicto::Incorrecto, "Valor o tipo incorrecto del campo: FechaExpedicionFacturaEmisor",
        "fecha de expedición de la factura que no existe en el calendario (31-02-2024)"},
       [](const ContextoRegla& c, std::string&) {
         const xmlNode* f = Ruta(c.registro, "IDFactura/FechaExpedicionFacturaEmisor");
         return f && !FechaValida(Texto(f));
       }},
      // La Agencia Tributaria Canaria admite desde octubre de 2025 las recibidas con fecha de
      // expedición posterior a hoy (el programa no las aparta en IGIC): sólo las demás se rechazan.
      {{"1108", Veredicto::Incorrecto, "La fecha de expedición de la factura no puede ser posterior a la fecha actual",
        "fecha de expedición posterior a hoy (reloj del simulador), salvo en las recibidas de la agencia canaria"},
       [](const ContextoRegla& c, std::string&) {
         if (c.regimen == Regimen::Atc && c.libro == L::FacturasRecibidas) return false;
         Fecha f;
         return LeerFecha(TextoRuta(c.registro, "IDFactura/FechaExpedicionFacturaEmisor"), f) &&
                f.Clave() > Hoy(c.ahora).Clave();
       }},
      {{"1111", Veredicto::Incorrecto,
        "La fecha de registro contable no puede ser anterior a la fecha de expedición de la factura",
        "recibidas: FechaRegContable anterior a FechaExpedicionFacturaEmisor"},
       [](const ContextoRegla& c, std::string&) {
         if (c.libro != L::FacturasRecibidas) return false;
         Fecha expedicion, registro;
         return LeerFecha(TextoRuta(c.registro, "IDFactura/FechaExpedicionFacturaEmisor"), expedicion) &&
                LeerFecha(TextoRuta(c.registro, "FacturaRecibida/FechaRegContable"), registro) &&
                registro.Clave() < expedicion.Clave();
       }},
      {{"2011", Veredicto::AceptadoConErrores,
        "El campo ImporteTotal tiene un valor incorrecto para el valor de los campos BaseImponible + "
        "CuotaRepercutida + CuotaRecargoEquivalencia suministrados",
        "emitidas F1/F2 con clave 01: ImporteTotal difiere en más de 1,00 de la suma de bases, cuotas y "
        "recargos del desglose (en la agencia canaria, más la cuota del AIEM)"},
       [](const ContextoRegla& c, std::string&) {
         if (c.libro != L::FacturasEmitidas) return false;
         const xmlNode* factura = Ruta(c.registro, "FacturaExpedida");
         const xmlNode* total = Ruta(factura, "ImporteTotal");
         const std::string tipo = TextoRuta(factura, "TipoFactura");
         if (!total || (tipo != "F1" && tipo != "F2") || TextoRuta(factura, "ClaveRegimenEspecialOTrascendencia") != "01")
           return false;
         const xmlNode* desglose = Ruta(factura, "TipoDesglose");
         double suma = 0;
         for (const char* campo : {"BaseImponible", "CuotaRepercutida", "CuotaRecargoEquivalencia",
                                   "ImportePorArticulos7_14_Otros", "ImportePorArticulos9_Otros",
                                   "ImporteTAIReglasLocalizacion"})
           for (const xmlNode* n : Descendientes(desglose, campo)) suma += Importe(n);
         // El total de una venta canaria lleva el AIEM, que va en su propio bloque.
         if (c.regimen == Regimen::Atc)
           if (const xmlNode* aiem = Ruta(factura, "OperacionSujetaAIEM/CuotaAIEM")) suma += Importe(aiem);
         return std::fabs(Importe(total) - suma) > 1.00 + 1e-9;
       }},
  };
  return reglas;
}

}  // namespace

bool NifValido(const std::string& entrada) {
  const std::string nif = Mayusculas(entrada);
  if (nif.size() != 9) return false;
  const char primera = nif[0];
  const char control = nif[8];
  // DNI: ocho cifras y letra.
  if (Digitos(nif, 0, 8)) return control == kLetrasDni[std::stol(nif.substr(0, 8)) % 23];
  // NIE: X, Y o Z por 0, 1 o 2, siete cifras y letra.
  if ((primera == 'X' || primera == 'Y' || primera == 'Z') && Digitos(nif, 1, 7)) {
    const long n = (primera - 'X') * 10000000L + std::stol(nif.substr(1, 7));
    return control == kLetrasDni[n % 23];
  }
  // K, L y M: personas físicas sin DNI; letra como el DNI sobre las siete cifras.
  if ((primera == 'K' || primera == 'L' || primera == 'M') && Digitos(nif, 1, 7))
    return control == kLetrasDni[std::stol(nif.substr(1, 7)) % 23];
  // Entidades: letra, siete cifras y control (cifra o letra según la clase de entidad).
  static const std::string kLetrasEntidad = "ABCDEFGHJNPQRSUVW";
  if (kLetrasEntidad.find(primera) == std::string::npos || !Digitos(nif, 1, 7)) return false;
  int suma = 0;
  for (int i = 1; i <= 7; ++i) {
    int d = nif[static_cast<size_t>(i)] - '0';
    if (i % 2 == 1) {
      d *= 2;
      d = d / 10 + d % 10;
    }
    suma += d;
  }
  const int digito = (10 - suma % 10) % 10;
  const char letra = "JABCDEFGHI"[digito];
  static const std::string kSoloLetra = "NPQRSW";
  static const std::string kSoloDigito = "ABEH";
  if (kSoloLetra.find(primera) != std::string::npos) return control == letra;
  if (kSoloDigito.find(primera) != std::string::npos) return control == '0' + digito;
  return control == letra || control == '0' + digito;
}

const std::vector<std::string>& NifsNoIdentificados() {
  // Una sociedad, un DNI y un NIE con su carácter de control correcto.
  static const std::vector<std::string> censo = {"B99999997", "99999999R", "X9999999J"};
  return censo;
}

bool NifNoIdentificado(const std::string& nif) {
  const std::vector<std::string>& censo = NifsNoIdentificados();
  return std::find(censo.begin(), censo.end(), Mayusculas(nif)) != censo.end();
}

bool FechaValida(const std::string& fecha) {
  Fecha f;
  return LeerFecha(fecha, f);
}

ResultadoRegla AplicarReglasAlta(const ContextoRegla& contexto) {
  for (const Regla& r : Reglas()) {
    std::string detalle;
    if (!r.cumple(contexto, detalle)) continue;
    return {r.doc.veredicto, r.doc.codigo, r.doc.descripcion + detalle};
  }
  return {};
}

const std::vector<DescripcionRegla>& TablaReglas() {
  static const std::vector<DescripcionRegla> tabla = [] {
    std::vector<DescripcionRegla> t;
    for (const Regla& r : Reglas()) t.push_back(r.doc);
    return t;
  }();
  return tabla;
}

}  // namespace agencia
