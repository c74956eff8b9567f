// Claves de régimen especial o trascendencia de las facturas emitidas: las tres claves de cada
// línea (principal y dos adicionales) a partir de las claves de su tipo impositivo, su letra del
// libro y las banderas de régimen especial de la empresa, y su unión en las claves de la factura
// con la incidencia de regímenes en conflicto.
#pragma once
#include <string>

#include "issued/IncidenciasEmitidas.h"

class COLEMITIDAS;

// Banderas de la empresa que consultan las tablas de decisión (las del programa por omisión).
struct BanderasRegimen {
  bool EsEmpresaIVA = true;
  bool CriterioCaja2 = false;
  bool EsAgenciaViajes = false;
  bool EsArteAntiguedades = false;
  bool EsOroInversion = false;
  bool EsEntidadesIVA = false;
  bool EsEntidadesIGIC = false;
  bool EsComercianteMinorista = false;
  bool EsPequenoEmpresario = false;
};
BanderasRegimen BanderasDelPrograma();

// Tres claves de régimen ("01".."19" o "").
struct ClavesLinea {
  std::string principal, adicional1, adicional2;
  bool operator==(const ClavesLinea&) const = default;
};

// Las tres claves de la línea en principal, adicional1 y adicional2 (siempre las tres).
void AsignarClavesRegimenEmitida(const std::string& letraLibro, const std::string& claveOperacion,
                                 const std::string& clase, std::string& principal, std::string& adicional1,
                                 std::string& adicional2, std::string& retencion);

// Tablas de decisión (A a E). La de arrendamiento sólo mira la letra, la empresa y la retención.
void ClavesRegimenOperacionGeneral(const std::string& letraLibro, const BanderasRegimen& b, ClavesLinea& claves);
void ClavesRegimenCasoServicios(const std::string& letraLibro, const BanderasRegimen& b, ClavesLinea& claves);
void ClavesRegimenArrendamiento(const std::string& letraLibro, bool esEmpresaIVA, const std::string& retencion,
                                ClavesLinea& claves);
void ClavesRegimenCasoIntracomunitario(const std::string& letraLibro, const BanderasRegimen& b, ClavesLinea& claves);
void ClavesRegimenCasoRE(const std::string& letraLibro, const BanderasRegimen& b, ClavesLinea& claves);

// Une las claves de una línea a las que lleva la factura y las escribe en los campos 17 a 19 del
// registro; en un conflicto anota la incidencia en la lista 1, en COLEM50INCIDENCIASFRA y en
// "incidencia", y sube el nivel a 2 salvo que sea 3.
void ComprobarConflictoRegimenes(COLEMITIDAS& registro, ListasIncidencias& listas, std::string& actual1,
                                 std::string& actual2, std::string& actual3, const std::string& nueva1,
                                 const std::string& nueva2, const std::string& nueva3, const std::string& prefijo,
                                 std::string& incidencia);
