// Cuerpos de los casos de la clasificación por clave de operación y lo que comparten. Sólo para
// la clasificación (ClavesOperacionRecibidas.cpp) y los ficheros de los casos.
#pragma once
#include <string>

#include "received/ClavesOperacionRecibidas.h"

namespace recibidas::casos {

// Celdas de la fila de la línea.
void Celda(LineaRecibida& l, int col, const std::string& valor);
std::string LeerCelda(LineaRecibida& l, int col);
// Marca y clase del tipo impositivo de la línea (campo 7), sin blancos.
std::string MarcaTipoLinea(LineaRecibida& l);
std::string ClaseTipoLinea(LineaRecibida& l);
// Cambia el tipo de la columna 12 a "R5" si la cuenta de la línea es de venta al contado.
void SustituirPorR5(LineaRecibida& l);
// Clave de la línea sin blancos.
std::string Clave(const LineaRecibida& l);
// La rectificación por sustitución de las claves KS y S1 a S5: tipo, "R5" de contado (salvo
// que el tipo ya sea R5), "S", clasificador general y comprobación de la rectificada.
void RectificativaSustitucion(LineaRecibida& l, int base, const char* tipo);
// Importaciones: el NIF de la fila debe ser el de la empresa (incidencia grave y, en desatendido,
// "ERROR" en la columna 29).
void ComprobarNifImportacion(LineaRecibida& l, int numero);

// Facturas ordinarias, resúmenes, rectificativas por diferencias, exportación e importación.
void Ordinaria(LineaRecibida& l);
void Resumen(LineaRecibida& l);
void RectificativaDiferencias(LineaRecibida& l);  // D1 a D4
void RectificativaD5(LineaRecibida& l);
void RectificativaSinTipo(LineaRecibida& l);      // D
void Exportacion(LineaRecibida& l);               // E
void Importacion(LineaRecibida& l);               // ED, RD, EI

// Documentos y regímenes: EM, EJ/ER, F, G, H, I, J, K, L/LP, P/PI/PS, RG/RI.
void SalidaRecargoMinorista(LineaRecibida& l);    // EM
void OtrosDocumentos(LineaRecibida& l);           // EJ, ER
void AgenciaViajesF(LineaRecibida& l);            // F
void EntidadesGrupo(LineaRecibida& l);            // G
void OroInversion(LineaRecibida& l);              // H
void InversionSujetoPasivo(LineaRecibida& l);     // I
void Simplificada(LineaRecibida& l);              // J
void RectificativaK(LineaRecibida& l);            // K
void ComercianteMinorista(LineaRecibida& l);      // L, LP
void AdquisicionP(LineaRecibida& l);              // P, PI, PS
void BienesInversion(LineaRecibida& l);           // RG, RI

// M a S.
void ClaveM(LineaRecibida& l);
void ClaveNormal(LineaRecibida& l);               // N, S, U y toda clave sin caso
void NoDeducible(LineaRecibida& l);               // ND
void ClaveO(LineaRecibida& l);
void ClaveOT(LineaRecibida& l);
void ArteAntiguedades(LineaRecibida& l);          // Q
void Arrendamiento(LineaRecibida& l);             // R

// S4 a Y2.
void ClaveT(LineaRecibida& l);
void ClaveTS(LineaRecibida& l);
void AgenciaViajesV(LineaRecibida& l);            // V
void OtroImpuestoW(LineaRecibida& l);             // W
void Exenta(LineaRecibida& l);                    // X0 a X8
void NoSujetaN2(LineaRecibida& l);                // Y, Y2
void NoSujetaN1(LineaRecibida& l);                // Y1

}  // namespace recibidas::casos
