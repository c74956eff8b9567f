// Registro de una factura recibida: periodo, emisor y fechas; tipo de factura y rectificación;
// claves de régimen, total y número; descripción y marcas de la factura. Cada regla va en su paso
// para que un fallo (una fecha que no es fecha, un campo ilegible) sólo deje sin poner su
// propiedad y la factura siga.
#include <array>

#include "common/Configuracion.h"
#include "common/ConversionesTexto.h"
#include "common/Programa.h"
#include "receivedmessages/FacturaRecibida.h"
#include "receivedmessages/FacturasRectificadas.h"
#include "received/ContraparteRecibida.h"
#include "host/LibroIva.h"
#include "host/NumeroFactura.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"

namespace recibidas {

using vb::Trim;
using vb::UCase;
using vb::Variant;
using namespace libroiva;

std::string FacturaRecibida::Celda(int col) const {
  if (fila < 0 || fila >= FX1.Rows() || col < 0 || col >= FX1.Cols()) return {};
  return FX1.TextMatrix(fila, col);
}

double NumeroInicial(const std::string& texto) { return vb::Val(texto); }

double NumeroCampo(const std::string& texto) {
  if (Trim(texto).empty()) return 0;
  return Variant(texto).ComoDoble();
}

vb::Fecha FechaDe(const std::string& texto) {
  const auto f = vb::TextoAFecha(Trim(texto));
  if (!f) vb::Raise(vb::errTipos, "\"" + texto + "\" no es una fecha");
  return f->SoloFecha();
}

namespace {

// Número entero de una clave o tipo de la rejilla ("07" da 7; en blanco, 0), redondeado al par.
int32_t Clave(const std::string& texto) { return Variant(NumeroInicial(texto)).ComoLargo(); }

std::string DosCifras(double n) { return vb::FormatoNumero(n, "00"); }

}  // namespace

void PeriodoEmisorFechas(FacturaRecibida& f) {
  Programa& p = ElPrograma();
  const bool igic = EsIgic(f.c);
  // 1. Periodo: el de la fila, o el mes de la fecha del libro.
  f.paso(1031, [&] {
    f.Poner("Periodo", !Trim(f.periodo).empty() ? f.periodo : DosCifras(FechaDe(f.fechaLibro).Mes()));
  });
  // 2. Ejercicio: el año de la fecha del libro; con la fecha de grabación, el anterior si el
  // periodo de la fila es posterior al mes en curso de un año que aún no es el de la empresa.
  f.paso(1032, [&] {
    std::string ejercicio = std::to_string(FechaDe(f.fechaLibro).Anio());
    if (p.FechaGrabacionActiva && p.EjercicioEmpresa < ejercicio && f.periodo > DosCifras(vb::Now().Mes()))
      ejercicio = std::to_string(static_cast<long>(vb::Val(ejercicio)) - 1);
    f.Poner("Ejercicio", ejercicio);
  });
  // 3. Registro con retraso.
  f.paso(1033, [&] {
    if (Trim(LeerConfiguracion("RegPrevioGGEEoREDEME", p.NifEmpresa, "0", "SII")) == "1")
      f.Poner("zOPT_RegPrevioGGEEoREDEMEoCompetencia", 1);
  });
  // 4. Factura simplificada "JA" (IGIC). Desde octubre de 2025 el del ejercicio la marca sólo en
  // los tipos que la admiten y deja la celda.
  if (igic) f.paso(1034, [&] {
      if (f.Celda(18) != "JA") return;
      if (f.c == Constructor::IGIC && p.DesdeOctubre2025 && p.RegimenSeleccionado == 2) {
        const int32_t t = f.tipoFactura;
        f.Poner("zOPT_Factura_Simplificada_7_2", (t == 31 || (t >= 33 && t <= 36) || t == 38) ? 1 : 0);
        return;
      }
      f.Poner("zOPT_Factura_Simplificada_7_2", 1);
      f.FX1.TextMatrix(f.fila, 18, "");
    });
  // 5. Identificación del emisor: la del proveedor, la misma que lleva la contraparte (con dos
  // reglas distintas un proveedor español con la clave 09, un NIF-IVA de la UE sin país en la línea
  // o un identificador de fuera de la UE salían con un emisor y una contraparte que no casaban, y
  // la Agencia rechazaba el registro).
  f.paso(1035, [&] {
    const IdentificacionProveedor id = IdentificarProveedor(f);
    f.Poner("IDFactura_IdEmisorNIF", id.extranjera ? std::string() : id.nif);
    f.Poner("zOPT_IDFactura_IdEmisor_Otro_CodigoPais", id.extranjera ? id.pais : std::string());
    f.Poner("IDFactura_IdEmisor_Otro_IDType", id.tipo);
    f.Poner("IDFactura_IdEmisor_Otro_ID", id.extranjera ? id.nif : std::string());
  });
  // 6. Fecha de expedición: la de la factura, sin hora.
  f.paso(1036, [&] { f.Poner("IDFactura_FechaExpedicion_dd_mm_yyyy", FechaDe(f.Campo(kFechaFactura))); });
  // 7. Fecha de operación = la de expedición (en el de IVA anterior la pone el paso del tipo).
  if (f.c != Constructor::IVA_ANT) f.paso(1037, [&] {
      f.Poner("zOPT_FechaOperacion_dd_mm_yyyy",
              vb::FechaATexto(f.Leer("IDFactura_FechaExpedicion_dd_mm_yyyy").ComoFecha()));
    });
}

IdentificacionProveedor IdentificarProveedor(FacturaRecibida& f) {
  IdentificacionProveedor id;
  id.nif = Trim(f.Campo(kNif));
  const std::string t15 = Trim(f.Celda(15));
  id.pais = CodigoPaisSii(f.Celda(23));
  // Sin país en la fila, el de un identificador que empieza por dos letras (ningún NIF español lo
  // hace): el prefijo de un NIF-IVA de la UE.
  auto letra = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (id.pais.empty() && id.nif.size() >= 2 && letra(id.nif[0]) && letra(id.nif[1]))
    id.pais = CodigoPaisSii(id.nif.substr(0, 2));
  if (t15 == "07") {
    id.tipo = 7;
    return id;
  }
  const bool documento = t15 == "03" || t15 == "04" || t15 == "06";
  id.extranjera = documento || (!id.pais.empty() && id.pais != "ES");
  if (!id.extranjera) return id;
  const int32_t tipo = static_cast<int32_t>(NumeroInicial(t15));
  if (tipo >= 2 && tipo <= 6) id.tipo = tipo;
  // Sin tipo en la fila: NIF-IVA si el identificador lleva delante el código de su país; si no,
  // otro documento.
  else id.tipo = !id.pais.empty() && UCase(vb::Left(id.nif, 2)) == id.pais ? 2 : 6;
  return id;
}

void TipoYRectificacion(FacturaRecibida& f) {
  const bool igic = EsIgic(f.c);
  const std::string letra = f.Campo(kLetra);
  // Rectificación: por sustitución con los importes de la rectificada; si no, por diferencias.
  auto rectificacion = [&] {
    std::string numero;
    if (UCase(f.Celda(13)) == "S") {
      f.paso(1041, [&] { f.Poner("zOPT_TipoRectificativa", 2); });
      std::string respuesta;
      f.paso(1042, [&] { respuesta = Lee_Facturas_Recibidas_Rectificadas(f.libro, numero, true); });
      if (Trim(respuesta).empty()) return;
      // Un paso por propiedad: una fecha o un importe que no se leen dejan sin poner sólo la suya.
      const auto piezas = vb::Split(respuesta, "|");
      f.paso(1043, [&] { f.Poner("zOPT_FACT_Rectificadas_NumSerie", numero); });
      f.paso(1043, [&] { f.Poner("zOPT_FACT_Rectificadas_FechaExpedicion_dd_mm_yyyy", FechaDe(piezas.at(0))); });
      const char* importes[] = {"zOPT_Importe_Rectificadas_BASE", "zOPT_Importe_Rectificadas_CUOTA",
                                "zOPT_Importe_Rectificadas_RECARGO"};
      for (size_t i = 0; i < 3 && i + 1 < piezas.size(); ++i)
        f.paso(1043, [&] { f.Poner(importes[i], NumeroCampo(piezas[i + 1])); });
      return;
    }
    std::string respuesta;
    f.paso(1044, [&] { respuesta = Lee_Facturas_Recibidas_Rectificadas(f.libro, numero, false); });
    if (!Trim(respuesta).empty()) {
      f.paso(1045, [&] { f.Poner("zOPT_FACT_Rectificadas_NumSerie", numero); });
      f.paso(1045, [&] { f.Poner("zOPT_FACT_Rectificadas_FechaExpedicion_dd_mm_yyyy", FechaDe(respuesta)); });
    }
    f.paso(1046, [&] {
      f.Poner("zOPT_TipoRectificativa", 1);
      f.Poner("zOPT_Importe_Rectificadas_BASE", 0.0);
      f.Poner("zOPT_Importe_Rectificadas_CUOTA", 0.0);
      f.Poner("zOPT_Importe_Rectificadas_RECARGO", 0.0);
    });
  };
  if (letra == "R" || letra == "S" || letra == "T" || letra == "C") {
    f.paso(1040, [&] { f.Poner("TipoFactura", f.tipoFactura); });
    const int32_t desde = igic ? 33 : 3;
    if (f.tipoFactura >= desde && f.tipoFactura <= desde + 4) rectificacion();
  } else if (letra == "F" || letra == "G" || letra == "K" || letra == "L") {
    f.paso(1040, [&] { f.Poner("TipoFactura", f.tipoFactura); });
    rectificacion();
  }
  // Una línea "A" (AIEM) no da tipo; su clave de factura se apunta como la de cualquier otra,
  // para que otra línea de la misma factura no haga un segundo registro.
  if (f.c != Constructor::IGIC) f.paso(1047, [&] {
      f.Poner("zOPT_FechaOperacion_dd_mm_yyyy", vb::FechaATexto(f.Leer("IDFactura_FechaExpedicion_dd_mm_yyyy").ComoFecha()));
    });
  if (f.c == Constructor::IVA) f.paso(1048, [&] {
      if (Trim(f.Celda(34)) == "RI") f.Poner("BiendeinversionMarca", "S");
    });
}

void ClavesTotalNumero(FacturaRecibida& f) {
  const Programa& p = ElPrograma();
  const bool igic = EsIgic(f.c);
  f.paso(1051, [&] { f.Poner("ClaveRegimenEspecial", Clave(f.Celda(14))); });
  f.paso(1052, [&] {
    if (!Trim(f.Celda(33)).empty()) f.Poner("zOPT_ClaveRegimenEspecial1", Clave(f.Celda(33)));
  });
  f.paso(1053, [&] {
    if (!Trim(f.Celda(34)).empty()) f.Poner("zOPT_ClaveRegimenEspecial2", Clave(f.Celda(34)));
  });
  f.paso(1054, [&] { f.Poner("ImporteTotal", TextoANumero(f.Celda(7))); });
  // Base a coste: régimen de grupo de entidades (06) en IGIC desde octubre de 2025.
  f.paso(1055, [&] {
    double coste = 0;
    if (f.c == Constructor::IGIC && p.DesdeOctubre2025 && p.RegimenSeleccionado == 2 &&
        (f.Leer("ClaveRegimenEspecial").ComoLargo() == 6 || f.Leer("zOPT_ClaveRegimenEspecial1").ComoLargo() == 6))
      coste = TextoANumero(f.Celda(5));
    f.Poner("zOPT_Base_Imponible_Coste", coste);
  });
  // Macrodato: todos los constructores marcan un total de más de 100.000.000.
  f.paso(1056, [&] {
    if (f.Leer("ImporteTotal").ComoDoble() > 100000000.0) f.Poner("zOPT_Macrodato", 1);
  });
  // 7. Serie y número; en un asiento resumen, la última factura del tramo.
  f.paso(1057, [&] {
    const std::string serie = Trim(f.Campo(kSerie));
    const std::string resumen = f.Campo(kGrupo, kFacturasResumen);
    std::string primero;
    if (f.tipoFactura == (igic ? 39 : 9) && !Trim(resumen).empty()) {
      if (resumen.find('|') != std::string::npos) {
        const auto piezas = vb::Split(Trim(resumen), "|");
        primero = Trim(piezas[0]);
        f.Poner("zOP_IDFactura_NumSerieFacturaEmisorResumenFin", Trim(serie + " " + Trim(piezas.size() > 1 ? piezas[1] : "")));
      } else {
        primero = Trim(resumen);
      }
    }
    // Sin serie, el número es el del proveedor sin el blanco de la unión.
    f.Poner("IDFactura_NumSerieFacturaEmisor",
            NumeroFacturaRecibida(serie, f.Campo(kFactura), f.Campo(kFacturaExtendida), primero));
  });
}

void DescripcionYMarcas(FacturaRecibida& f) {
  const Programa& p = ElPrograma();
  const bool igic = EsIgic(f.c);
  f.paso(1061, [&] {
    if (Trim(LeerConfiguracion("IncluirAsiento", p.NifEmpresa, "0", "SII")) == "1")
      f.Poner("zOPT_Referencia_Externa", f.asiento);
  });
  f.paso(1062, [&] {
    const std::string documento = Trim(f.Campo(kDescripcionDocumento));
    std::string descripcion;
    if (!documento.empty()) descripcion = documento;
    else descripcion = "Compras Mercancía Factura " + NumeroLargoRecibida(f.Campo(kFactura), f.Campo(kFacturaExtendida));
    if (NumeroInicial(f.Celda(14)) == 14) descripcion = "Registro del Primer semestre";
    f.Poner("DescripcionOperacion", descripcion);
  });
  // 3. Artículo 25 (IGIC): sin datos (2) salvo con la clave 17.
  if (igic) f.paso(1063, [&] {
      f.Poner("zOPT_Tipo_Bien_Art_25", 2);
      const bool clave17 = f.Leer("ClaveRegimenEspecial").ComoLargo() == 17 ||
                           f.Leer("zOPT_ClaveRegimenEspecial1").ComoLargo() == 17 ||
                           f.Leer("zOPT_ClaveRegimenEspecial2").ComoLargo() == 17;
      if (!clave17) return;
      f.Poner("zOPT_Pago_Anticipado_Art_25", UCase(f.Campo(kGrupo, kPagoAnticipadoArt25)) == "S" ? 1 : 0);
      const int bien = TipoBienArticulo25(f.Campo(kGrupo, kTipoBienArt25));
      if (bien >= 0) f.Poner("zOPT_Tipo_Bien_Art_25", bien);
    });
  f.paso(1064, [&] { f.Poner("EsInversionSujetoPasivo", Trim(f.Celda(17)) == "S2"); });
  // 5. Exenta (N1, N2) o no sujeta en parte (N3, N4). Los cuatro constructores marcan la exenta:
  // sus líneas van sólo con la base.
  f.paso(1065, [&] {
    const std::string n = Trim(f.Celda(16));
    if (n == "N1" || n == "N2") f.Poner("zopt_Factura_Exenta", 1);
    else if (n == "N3" || n == "N4") f.Poner("zopt_Factura_NoSujetaParte", 1);
  });
}

int TipoBienArticulo25(const std::string& campo) {
  static constexpr std::array<std::pair<const char*, int>, 5> kBienes = {
      {{"01", 0}, {"02", 1}, {"03", 3}, {"04", 4}, {"05", 5}}};
  const std::string codigo = DosCifras(NumeroInicial(campo));
  for (const auto& [texto, valor] : kBienes)
    if (codigo == texto) return valor;
  return -1;
}

void LlenarRegistro(FacturaRecibida& f) {
  PeriodoEmisorFechas(f);
  TipoYRectificacion(f);
  ClavesTotalNumero(f);
  DescripcionYMarcas(f);
  SeleccionLineas(f);
  DesgloseIva(f);
  ContraparteYCuotaDeducible(f);
}

}  // namespace recibidas
