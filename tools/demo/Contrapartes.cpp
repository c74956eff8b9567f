// Catálogo de clientes y proveedores de las empresas de demostración.
#include "Contrapartes.h"

#include <array>

#include "Aleatorio.h"
#include "Nif.h"

namespace demo {

namespace {

// One catalog entry. An empty pais means Spain. letraCif 0 means a natural person with a DNI, 'X'
// means a NIE, and any other letter is passed to NuevoCif.
struct Plantilla {
  Papel papel;
  const char* nombre;
  const char* pais;  // "" = España
  char letraCif;     // 0: persona física
};

// Nombres sin "&" ni otros caracteres que la agencia rechaza.
constexpr std::array kPlantillas = {
    Plantilla{Papel::ClienteNacional, "DISTRIBUCIONES ALAMEDA SL", "", 'B'},
    Plantilla{Papel::ClienteNacional, "COMERCIAL RIBERA DEL TAJO SA", "", 'A'},
    Plantilla{Papel::ClienteNacional, "HOSTELERIA CASTELLANA SL", "", 'B'},
    Plantilla{Papel::ClienteNacional, "FERRETERIA INDUSTRIAL NORTE SL", "", 'B'},
    Plantilla{Papel::ClienteNacional, "SUMINISTROS MEDITERRÁNEO SA", "", 'A'},
    Plantilla{Papel::ClienteNacional, "TALLERES MECÁNICOS PEÑA SL", "", 'B'},
    Plantilla{Papel::ClienteNacional, "LIBRERÍA CERVANTES SL", "", 'B'},
    Plantilla{Papel::ClienteNacional, "AGROPECUARIA DEL DUERO SA", "", 'A'},
    Plantilla{Papel::ClienteParticular, "GARCÍA LÓPEZ MARÍA", "", 0},
    Plantilla{Papel::ClienteParticular, "MARTÍNEZ RUIZ JAVIER", "", 0},
    Plantilla{Papel::ClienteParticular, "FERNÁNDEZ MUÑOZ LUCÍA", "", 0},
    Plantilla{Papel::ClienteParticular, "IVANOVA PETROVA ELENA", "", 'X'},
    Plantilla{Papel::ClienteUe, "LOGISTIQUE DU RHONE SARL", "FR", 0},
    Plantilla{Papel::ClienteUe, "HANSEN MASCHINENBAU GMBH", "DE", 0},
    Plantilla{Papel::ClienteUe, "FORNITURE LOMBARDE SRL", "IT", 0},
    Plantilla{Papel::ClienteUe, "DISTRIBUIDORA LUSITANA LDA", "PT", 0},
    Plantilla{Papel::ClienteExportacion, "PACIFIC TRADING INC", "US", 0},
    Plantilla{Papel::ClienteExportacion, "IMPORTADORA AZTECA SA DE CV", "MX", 0},
    Plantilla{Papel::ClienteExportacion, "ALPENHANDEL AG", "CH", 0},
    Plantilla{Papel::ClienteIsp, "CONSTRUCCIONES Y REFORMAS OLMO SL", "", 'B'},
    Plantilla{Papel::ClienteIsp, "EDIFICACIONES SIERRA SA", "", 'A'},
    Plantilla{Papel::ClienteCaja, "ASESORES REUNIDOS SL", "", 'B'},
    Plantilla{Papel::ClienteCaja, "CLÍNICA DENTAL SONRISA SL", "", 'B'},
    Plantilla{Papel::ClienteMostrador, "VENTAS MOSTRADOR", "", 0},
    Plantilla{Papel::Arrendatario, "GESTORÍA MODERNA SL", "", 'B'},
    Plantilla{Papel::Arrendatario, "RODRÍGUEZ SANZ PABLO", "", 0},
    Plantilla{Papel::ProveedorNacional, "PAPELERÍA OFICINA TOTAL SL", "", 'B'},
    Plantilla{Papel::ProveedorNacional, "ENERGÍAS DEL CENTRO SA", "", 'A'},
    Plantilla{Papel::ProveedorNacional, "TELECOMUNICACIONES IBÉRICAS SA", "", 'A'},
    Plantilla{Papel::ProveedorNacional, "TRANSPORTES VELOZ SL", "", 'B'},
    Plantilla{Papel::ProveedorNacional, "MAYORISTA ALIMENTARIO SUR SL", "", 'B'},
    Plantilla{Papel::ProveedorNacional, "SEGUROS PREVISIÓN MUTUA SA", "", 'A'},
    Plantilla{Papel::ProveedorNacional, "INFORMÁTICA GLOBAL SOLUCIONES SL", "", 'B'},
    Plantilla{Papel::ProveedorUe, "COMPOSANTS INDUSTRIELS SA", "FR", 0},
    Plantilla{Papel::ProveedorUe, "WERKZEUG MÜLLER GMBH", "DE", 0},
    Plantilla{Papel::ProveedorUe, "CERAMICHE EMILIA SPA", "IT", 0},
    Plantilla{Papel::ProveedorIsp, "INSTALACIONES ELÉCTRICAS RAYO SL", "", 'B'},
    Plantilla{Papel::ProveedorIsp, "REFORMAS INTEGRALES CANTO SL", "", 'B'},
    Plantilla{Papel::ProveedorCaja, "CONSULTORÍA LEGAL ASOCIADOS SL", "", 'B'},
    Plantilla{Papel::Arrendador, "INMUEBLES PLAZA MAYOR SA", "", 'A'},
};

struct Lugar {
  const char* poblacion;
  const char* provincia;
  const char* cp;
};

// Places used for Spanish contrapartes of a VAT company; kLugaresCanarias is used for an IGIC
// company.
constexpr std::array kLugaresPeninsula = {
    Lugar{"MADRID", "MADRID", "28013"},     Lugar{"TOLEDO", "TOLEDO", "45001"},
    Lugar{"VALENCIA", "VALENCIA", "46002"}, Lugar{"SEVILLA", "SEVILLA", "41004"},
    Lugar{"ZARAGOZA", "ZARAGOZA", "50001"}, Lugar{"VALLADOLID", "VALLADOLID", "47001"},
};
constexpr std::array kLugaresCanarias = {
    Lugar{"LAS PALMAS DE GRAN CANARIA", "LAS PALMAS", "35002"},
    Lugar{"SANTA CRUZ DE TENERIFE", "SANTA CRUZ DE TENERIFE", "38001"},
    Lugar{"ARRECIFE", "LAS PALMAS", "35500"},
};

// Streets drawn for Spanish addresses, followed by a house number from 1 to 120.
constexpr std::array kCalles = {"CALLE MAYOR", "AVENIDA DE LA CONSTITUCIÓN", "CALLE REAL", "PASEO DEL PRADO",
                                "CALLE ALCALÁ", "AVENIDA DEL PUERTO"};

// Zeros fill the gap between prefix and number up to eight characters: "430" and 1 give
// "43000001", and "4109" and 37 give "41090037".
std::string Cuenta(const char* prefijo, int numero) {
  std::string n = std::to_string(numero);
  std::string p(prefijo);
  return p + std::string(8 - p.size() - n.size(), '0') + n;
}

// National, EU and cash-basis suppliers map to 400, ProveedorIsp to 4109 and Arrendador to 410.
// Every client role, Arrendatario included, falls to 430.
const char* PrefijoCuenta(Papel p) {
  switch (p) {
    case Papel::ProveedorNacional:
    case Papel::ProveedorUe:
    case Papel::ProveedorCaja: return "400";
    case Papel::ProveedorIsp: return kPrefijoProveedoresIsp;
    case Papel::Arrendador: return "410";
    default: return "430";
  }
}

// Takes nine draws, one per digit. "US" gives "EIN" plus nine digits; any other country uses its
// own code, as in "MX" plus nine digits.
std::string IdExtranjero(Aleatorio& a, const std::string& pais) {
  // Fuera de la UE: el número del documento del país, sin prefijo.
  std::string r = pais == "US" ? "EIN" : pais;
  for (int i = 0; i < 9; ++i) r.push_back(static_cast<char>('0' + a.Entre(0, 9)));
  return r;
}

}  // namespace

// Templates are processed in order, each taking its random draws in a fixed sequence, so one seed
// always gives the same catalog. Inserting or reordering a template changes the identifiers and
// addresses of every later one.
std::vector<Contraparte> CrearContrapartes(Aleatorio& a, bool igic) {
  std::vector<Contraparte> r;
  // One counter serves all templates whatever their prefix: the first template is numbered 1 and
  // the fortieth 40.
  int numero = 1;
  for (const Plantilla& p : kPlantillas) {
    Contraparte c;
    c.papel = p.papel;
    c.cuenta = Cuenta(PrefijoCuenta(p.papel), numero++);
    c.nombre = p.nombre;
    c.pais = *p.pais ? p.pais : "ES";
    // EU roles get a VAT identifier with tipoId "02", and export clients get a foreign document
    // with "04". Every other contraparte keeps an empty tipoId, which means a Spanish NIF.
    bool ue = p.papel == Papel::ClienteUe || p.papel == Papel::ProveedorUe;
    if (ue) {
      c.nif = NuevoNifIvaUe(a, c.pais);
      c.tipoId = "02";
    } else if (p.papel == Papel::ClienteExportacion) {
      c.nif = IdExtranjero(a, c.pais);
      c.tipoId = "04";
    } else if (p.letraCif == 'X') {
      c.nif = NuevoNie(a);
    } else if (p.letraCif) {
      c.nif = NuevoCif(a, p.letraCif);
    } else {
      c.nif = NuevoDni(a);
    }
    c.criterioCaja = p.papel == Papel::ClienteCaja || p.papel == Papel::ProveedorCaja;
    // Spanish contrapartes draw a place, a street and a number. Foreign ones draw only an address
    // number and use the country code as the town, with no province or postal code.
    if (c.pais == "ES") {
      const Lugar& l = igic ? kLugaresCanarias[static_cast<size_t>(a.Entre(0, kLugaresCanarias.size() - 1))]
                            : kLugaresPeninsula[static_cast<size_t>(a.Entre(0, kLugaresPeninsula.size() - 1))];
      c.poblacion = l.poblacion;
      c.provincia = l.provincia;
      c.codigoPostal = l.cp;
      c.domicilio = std::string(kCalles[static_cast<size_t>(a.Entre(0, kCalles.size() - 1))]) + ", " +
                    std::to_string(a.Entre(1, 120));
    } else {
      c.domicilio = "INTERNATIONAL ADDRESS " + std::to_string(a.Entre(1, 99));
      c.poblacion = c.pais;
    }
    r.push_back(std::move(c));
  }
  // Después de todas y sin azar: las demás contrapartes y lo que se genere luego no cambian.
  Contraparte n;
  // Built after the loop without draws, so the sequence of the others is left intact. numero is 41
  // at this point, giving account "43000041".
  n.papel = Papel::ClienteNoIdentificado;
  n.cuenta = Cuenta("430", numero);
  n.nombre = "DISTRIBUCIONES SIN CENSO SL";
  n.nif = kNifNoIdentificado;
  n.pais = "ES";
  // Always the first place in the list for the company's territory.
  const Lugar& l = igic ? kLugaresCanarias.front() : kLugaresPeninsula.front();
  n.poblacion = l.poblacion;
  n.provincia = l.provincia;
  n.codigoPostal = l.cp;
  n.domicilio = "CALLE MAYOR, 7";
  r.push_back(std::move(n));
  return r;
}

// Indices come in catalog order. The result is empty for a role with no template, such as
// ProveedorNoIdentificado, so callers using front() or back() need a role that exists.
std::vector<size_t> DelPapel(const std::vector<Contraparte>& c, Papel papel) {
  std::vector<size_t> r;
  for (size_t i = 0; i < c.size(); ++i)
    if (c[i].papel == papel) r.push_back(i);
  return r;
}

}  // namespace demo
