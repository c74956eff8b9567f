// Claves de régimen de las facturas recibidas en la fila de la rejilla: la general (A), la de
// arrendamiento de locales (B, clave "12"), la de operaciones del otro impuesto (C, clave "08") y
// la de no sujetas (D, que además pone el tipo de no sujeción). Sólo escriben celdas de la fila;
// las usan el lector de recibidas del libro y el de colecciones.
#pragma once
#include <cstdint>
#include <string>

namespace ventana {
class Rejilla;
}

namespace recibidas {

// Argumentos de los cuatro clasificadores, en el orden de siempre (la fila va aparte).
struct ArgumentosClavesRegimen {
  std::string Letra;  // letra S/R/T/C del libro (campo 10) tal como se lee
  bool EmpresaIVA = false;
  bool RegREAGYP = false;                // "02"
  bool RegArteAntiguedades = false;      // "03"
  bool RegOroInversion = false;          // "04"
  bool RegAgenciaViajes = false;         // "05"
  bool RegEntidadesIVA = false;          // "06" del lado de IVA
  bool RegEntidadesIGIC = false;         // "06" del lado de IGIC
  bool RegCriterioCaja = false;          // "07"
  bool RegComercianteMinorista = false;  // "15" (IGIC)
  bool RegPequenoEmpresario = false;     // "16" (IGIC)
};

// La letra es de IGIC o AIEM: aparece en "TALX" (una letra vacía también cuenta).
bool LetraTALX(const std::string& letra);

// General. Lado de IVA con EmpresaIVA o con el régimen 1 de la ejecución. "tipoImpuesto" es el
// código del campo 7 de la línea: su marca (TablaMarcasTipo) sólo se mira cuando ninguna otra
// regla vale; un índice fuera de 0-300 lanza el error de subíndice antes de escribir nada.
void ClasificarClavesRegimenA(ventana::Rejilla& FX1, int32_t Fila, const ArgumentosClavesRegimen& a,
                              const std::string& tipoImpuesto);
// Arrendamiento de locales: termina con "12" en la primera columna libre. Lado por EmpresaIVA.
void ClasificarClavesRegimenB(ventana::Rejilla& FX1, int32_t Fila, const ArgumentosClavesRegimen& a);
// Operaciones sujetas al otro impuesto: siempre "08", sin lado ni letra.
void ClasificarClavesRegimenC(ventana::Rejilla& FX1, int32_t Fila, const ArgumentosClavesRegimen& a);
// No sujetas: columna 16 "N1", o "N2" para un registro del otro impuesto, y las claves.
void ClasificarClavesRegimenD(ventana::Rejilla& FX1, int32_t Fila, const ArgumentosClavesRegimen& a);

}  // namespace recibidas
