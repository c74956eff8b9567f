// Clientes y proveedores de una empresa de demostración: cuenta, nombre, identificador fiscal,
// país, tipo de identificación y domicilio, con el papel que cada uno juega en los libros (a quién
// se emiten las exportaciones, a quién las entregas intracomunitarias, quién cobra por caja…).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace demo {

class Aleatorio;

enum class Papel {
  ClienteNacional,     // sociedad española (CIF)
  ClienteParticular,   // persona física española (DNI o NIE)
  ClienteUe,           // empresa de otro estado miembro (NIF-IVA)
  ClienteExportacion,  // cliente fuera de la UE
  ClienteIsp,          // constructora: entregas con inversión del sujeto pasivo
  ClienteCaja,         // cliente acogido al criterio de caja
  ClienteMostrador,    // ventas de mostrador (asientos resumen)
  Arrendatario,        // inquilino de un local de la empresa (retiene)
  ProveedorNacional,
  ProveedorUe,
  ProveedorIsp,        // subcontratista con inversión del sujeto pasivo (cuenta 4109…)
  ProveedorCaja,
  Arrendador,          // propietario del local que ocupa la empresa
  ClienteNoIdentificado,  // sociedad con un NIF bien formado que la agencia no identifica
  ProveedorNoIdentificado,  // proveedor con un NIF bien formado que la agencia no identifica
};

struct Contraparte {
  Papel papel = Papel::ClienteNacional;
  std::string cuenta;        // 430… clientes, 400… proveedores, 410… acreedores
  std::string nombre;
  std::string nif;           // tal como va en el libro (NIF-IVA con prefijo para la UE)
  std::string pais;          // dos letras
  std::string tipoId;        // "" NIF español, "02" NIF-IVA, "04" documento oficial del país
  std::string domicilio, codigoPostal, poblacion, provincia;
  bool criterioCaja = false;
  bool EsCliente() const { return cuenta.rfind("43", 0) == 0; }
};

// Prefijo de las cuentas de los subcontratistas con inversión del sujeto pasivo (lista de cuentas
// de proveedores de la cabecera del fichero de empresa).
constexpr const char* kPrefijoProveedoresIsp = "4109";

// NIF del cliente que la agencia no identifica: bien formado, pero en el censo de NIF no
// identificados del simulador (tools/agency-sim), que rechaza sus facturas con el código 1117.
inline constexpr const char* kNifNoIdentificado = "B99999997";

// Contrapartes de una empresa; "igic" las sitúa en Canarias. Deterministas para la semilla. La
// última es el cliente que la agencia no identifica, fijo: no toma nada del generador.
std::vector<Contraparte> CrearContrapartes(Aleatorio& a, bool igic);

// Índices de las contrapartes de un papel (nunca vacío para los papeles que se crean).
std::vector<size_t> DelPapel(const std::vector<Contraparte>& c, Papel papel);

}  // namespace demo
