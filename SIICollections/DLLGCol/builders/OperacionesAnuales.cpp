// Mensajes anuales por contraparte: cobros en metálico (SuministroLRCobrosMetalico), operaciones
// de seguros (SuministroLROperacionesSeguros, sólo IVA) y agencias de viajes
// (SuministroLRAgenciasViajes). Contraparte, importe y entidad sucedida son elementos del esquema
// SuministroLR (prefijo siiLR); lo que llevan dentro, de SuministroInformacion (sii).
#include "DLLGCol/builders/OperacionesAnuales.h"

#include "DLLGCol/builders/FormatoMensaje.h"
#include "DLLGCol/builders/ValoresMensaje.h"
#include "vb/Fecha.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"

namespace VxSIIGCol {

VB_DEFINIR_REGISTRO(DetalleOpMetalicoAnual, kLibreria, VXSII_CAMPOS_DetalleOpMetalicoAnual)
VB_DEFINIR_REGISTRO(DetalleOpSeguroAnual, kLibreria, VXSII_CAMPOS_DetalleOpSeguroAnual)
VB_DEFINIR_REGISTRO(DetalleOpAgenciasViajeAnual, kLibreria, VXSII_CAMPOS_DetalleOpAgenciasViajeAnual)

VXSII_DEFINIR_CONSTRUCTOR_LIBRO(SiiOpMetalicoAnual)

VXSII_DEFINIR_CONSTRUCTOR_LIBRO(SiiOpSeguroAnual)

VXSII_DEFINIR_CONSTRUCTOR_LIBRO(SiiOpAgenciasViajeAnual)

namespace {

constexpr int32_t kNoCensado = 7;
constexpr int32_t kIdEnPaisResidencia = 4;

// Sobre, envoltorio y cabecera (con tipo de comunicación) de los tres mensajes.
void Abrir(EscritorXml& x, bool iva, SiiCabecera& emisor, std::string_view elemento) {
  AbrirSobre(x, iva);
  x.Abrir(9, elemento);
  EscribirCabecera(x, emisor);
}

void Cerrar(EscritorXml& x, std::string_view elemento) {
  x.Cerrar(9, elemento);
  CerrarSobre(x);
}

// Importe total y entidad sucedida, que cierran los tres registros. La entidad se escribe cuando
// su nombre limpio no queda en blanco, y entonces ha de llevar NIF.
template <class D>
void EscribirImporteYSucedida(EscritorXml& x, const D& d) {
  x.Hoja(16, "siiLR:ImporteTotal", ImporteMensaje(d.ImporteTotal, "ImporteTotal"));
  const std::string nombre = LimpiarTexto(d.zOPT_Entidad_Sucedida_Nombre);
  if (!nombre.empty())
    EscribirEntidadSucedida(x, "siiLR:EntidadSucedida", 16, "sii", 20, nombre, vb::Trim(d.zOPT_Entidad_Sucedida_Nif),
                            "zOPT_Entidad_Sucedida");
}

// Contraparte de seguros y agencias de viajes: NIF o IDOtro, uno solo. IDOtro cuando el tipo es
// de documento del país de residencia o de no censado (4, 7), que no tienen NIF, o cuando se dio un
// país y no hay NIF o la identificación extranjera está entera (tipo e ID); en otro caso, el NIF
// tal como llega: un país suelto no hace perder un NIF dado.
template <class D>
void EscribirContraparteSinNif(EscritorXml& x, const D& d, bool iva) {
  x.Abrir(16, "siiLR:Contraparte");
  x.Hoja(20, "sii:NombreRazon", TextoMaximo(LimpiarTexto(d.Contraparte_NombreRazon), 120, "Contraparte_NombreRazon"));
  const int32_t tipo = Valor(d.zOPT_Contraparte_IdOtro_IdType);
  const std::string pais = vb::Trim(d.zOPT_Contraparte_IdOtro_CodigoPais);
  const bool idOtroEntero = tipo != 0 && !vb::Trim(d.zOPT_Contraparte_IdOtro_ID).empty();
  const bool sinNif = vb::Trim(d.Contraparte_Nif).empty();
  if (tipo == kIdEnPaisResidencia || tipo == kNoCensado || (!pais.empty() && (sinNif || idOtroEntero)))
    EscribirIdOtro(x, "sii", {20, 26, 24}, pais, tipo, d.zOPT_Contraparte_IdOtro_ID, iva, "zOPT_Contraparte_IdOtro");
  else
    x.Hoja(20, "sii:NIF", NifMensaje(d.Contraparte_Nif, "Contraparte_Nif"));
  x.Cerrar(16, "siiLR:Contraparte");
}

}  // namespace

// --- Cobros en metálico ---

void SiiOpMetalicoAnual::EscribirXml(EscritorXml& x, bool iva) {
  anio_.clear();
  Abrir(x, iva, *Emisor(), "siiLR:SuministroLRCobrosMetalico");
  for (long i = 1; i <= NumeroDetalles(); ++i) {
    const auto& d = Detalle<DetalleOpMetalicoAnual>(i);
    PorRegistro(i, [&] {
      x.Abrir(9, "siiLR:RegistroLRCobrosMetalico");
      EscribirPeriodoLiquidacion(x, "sii", d.Ejercicio, d.Periodo);
      anio_ = EjercicioMensaje(d.Ejercicio);
      x.Abrir(16, "siiLR:Contraparte");
      x.Hoja(20, "sii:NombreRazon", TextoMaximo(LimpiarTexto(d.Contraparte_NombreRazon), 120, "Contraparte_NombreRazon"));
      const std::string nif = vb::Trim(d.Contraparte_Nif);
      const int32_t tipo = Valor(d.zOPT_Contraparte_IdOtro_IdType);
      if (!nif.empty()) {
        x.Hoja(20, "sii:NIF", NifMensaje(nif, "Contraparte_Nif"));
      } else if (tipo == kNoCensado) {
        // No censado: España, tipo 07 y el identificador dado (el NIF está en blanco).
        EscribirIdOtro(x, "sii", {20, 24, 24}, "ES", tipo, d.zOPT_Contraparte_IdOtro_ID, iva, "zOPT_Contraparte_IdOtro");
      } else {
        const std::string pais = vb::Trim(d.zOPT_Contraparte_IdOtro_CodigoPais);
        EscribirIdOtro(x, "sii", {20, 24, 24}, pais.empty() ? vb::Left(d.zOPT_Contraparte_IdOtro_ID, 2) : pais, tipo,
                       d.zOPT_Contraparte_IdOtro_ID, iva, "zOPT_Contraparte_IdOtro");
      }
      x.Cerrar(16, "siiLR:Contraparte");
      EscribirImporteYSucedida(x, d);
      x.Cerrar(9, "siiLR:RegistroLRCobrosMetalico");
    });
  }
  Cerrar(x, "siiLR:SuministroLRCobrosMetalico");
}

DestinoMensaje SiiOpMetalicoAnual::Destino(const std::string& RutaXML) {
  std::string anio = anio_;
  if (anio.empty() && vb::Trim(RutaXML).empty()) anio = std::to_string(vb::Now().Anio());
  DestinoMensaje d;
  d.carpeta = CarpetaBase(RutaXML) + TrozoRuta(anio, "El ejercicio del último registro") + "/0A/";
  d.carpetas.push_back(d.carpeta);
  return d;
}

// --- Operaciones de seguros ---

void SiiOpSeguroAnual::EscribirXml(EscritorXml& x, bool iva) {
  if (!iva) return;
  Abrir(x, iva, *Emisor(), "siiLR:SuministroLROperacionesSeguros");
  for (long i = 1; i <= NumeroDetalles(); ++i) {
    const auto& d = Detalle<DetalleOpSeguroAnual>(i);
    PorRegistro(i, [&] {
      x.Abrir(9, "siiLR:RegistroLROperacionesSeguros");
      EscribirPeriodoLiquidacion(x, "sii", d.Ejercicio, d.Periodo);
      EscribirContraparteSinNif(x, d, iva);
      // Clave de la Agencia: A indemnizaciones o prestaciones satisfechas, B primas o
      // contraprestaciones percibidas.
      const int32_t clave = Valor(d.ClaveOperacion);
      if (clave != 0 && clave != 1) ErrorValor("ClaveOperacion", std::to_string(clave) + " no es una clave de seguros");
      x.Hoja(16, "siiLR:ClaveOperacion", clave == 0 ? "A" : "B");
      EscribirImporteYSucedida(x, d);
      x.Cerrar(9, "siiLR:RegistroLROperacionesSeguros");
    });
  }
  Cerrar(x, "siiLR:SuministroLROperacionesSeguros");
}

// --- Agencias de viajes ---

void SiiOpAgenciasViajeAnual::EscribirXml(EscritorXml& x, bool iva) {
  Abrir(x, iva, *Emisor(), "siiLR:SuministroLRAgenciasViajes");
  for (long i = 1; i <= NumeroDetalles(); ++i) {
    const auto& d = Detalle<DetalleOpAgenciasViajeAnual>(i);
    PorRegistro(i, [&] {
      x.Abrir(9, "siiLR:RegistroLRAgenciasViajes");
      EscribirPeriodoLiquidacion(x, "sii", d.Ejercicio, d.Periodo);
      EscribirContraparteSinNif(x, d, iva);
      EscribirImporteYSucedida(x, d);
      x.Cerrar(9, "siiLR:RegistroLRAgenciasViajes");
    });
  }
  Cerrar(x, "siiLR:SuministroLRAgenciasViajes");
}

}  // namespace VxSIIGCol
