// Cierre del registro de una factura recibida: la contraparte (el proveedor), la fecha contable,
// la cuota deducible, los campos canarios de la de IGIC del ejercicio y el NIF de un DUA.
#include <cmath>

#include "common/ConversionesTexto.h"
#include "host/LibroIva.h"
#include "received/ContraparteRecibida.h"
#include "receivedmessages/FacturaRecibida.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"

namespace recibidas {

using vb::Trim;
using vb::UCase;

void ContraparteYCuotaDeducible(FacturaRecibida& f) {
  const bool igic = EsIgic(f.c);
  const std::string t15 = Trim(f.Celda(15)), c23 = CodigoPaisSii(f.Celda(23));
  const std::string nif = Trim(f.Campo(libroiva::kNif));
  const bool clave14 = NumeroInicial(f.Celda(14)) == 14;
  auto hoy = [] { return vb::Now().SoloFecha(); };

  // A, B y C. Contraparte: la identificación del proveedor, la misma que la del emisor.
  auto contraparte = [&] {
    f.Poner("Contraparte_NombreRazon", Trim(f.Celda(3)));
    const IdentificacionProveedor id = IdentificarProveedor(f);
    if (id.extranjera) {
      f.Poner("zOPT_Contraparte_IdOtro_CodigoPais", id.pais);
      f.Poner("zOPT_Contraparte_IdOtro_IdType", id.tipo);
      f.Poner("zOPT_Contraparte_IdOtro_ID", id.nif);
      f.Poner("Contraparte_Nif", "");
    } else {
      f.Poner("Contraparte_Nif", id.nif);
      f.Poner("zOPT_Contraparte_IdOtro_CodigoPais", "");
      f.Poner("zOPT_Contraparte_IdOtro_ID", "");
    }
  };
  // D. No censado.
  auto noCensado = [&] {
    if (t15 != "07") return;
    f.Poner("zOPT_Contraparte_IdOtro_CodigoPais", c23.empty() || vb::Val(c23) == 34 ? std::string("ES") : c23);
    f.Poner("zOPT_Contraparte_IdOtro_IdType", 7);
    f.Poner("zOPT_Contraparte_IdOtro_ID", nif);
  };
  auto fechaLibro = [&] { f.Poner("FechaContable", FechaDe(f.fechaLibro)); };
  // F. Cuota deducible: la cuota de la factura y la compensación del régimen agrario que se
  // presenta en sus líneas, una vez. La columna 6 trae la compensación cuando la escribió el
  // lector (cuota y compensación del libro) y no la trae cuando una clave la escribió de otro
  // modo (ER y EJ la dejan en "0,00", una rectificativa por diferencias con la cuota sola).
  auto cuotaDeducible = [&] {
    if (clave14) {
      f.Poner("Cuotadeducible", 0.0);
      f.Poner("FechaContable", hoy());
      return;
    }
    const double cuota = TextoANumero(f.Celda(6)), noDeducible = TextoANumero(f.Celda(35));
    const double t = f.totalCompensacionREAGYP, y = f.cargaImplicitaUltimaLinea;
    const bool clave15 = igic && (NumeroInicial(f.Celda(14)) == 15 || NumeroInicial(f.Celda(33)) == 15);
    const bool dua = f.tipoFactura == 40;
    const bool conCompensacion =
        f.compensacionLibro != 0 && std::abs(cuota - (f.cuotaLibro + f.compensacionLibro)) < 0.006;
    const double cuotaSola = conCompensacion ? cuota - f.compensacionLibro : cuota;
    double deducible = cuotaSola + t - noDeducible;
    if (clave15) {
      // Una cuota negativa (rectificativa) conserva su signo.
      if (dua) deducible = 0;
      else if (f.c == Constructor::IGIC) deducible = y > 0 ? y : cuota - noDeducible;
      else deducible = y + t - noDeducible;
    }
    f.Poner("Cuotadeducible", deducible);
  };
  // G1. Campos canarios; la rejilla de IVA no tiene las columnas 38 a 42 y se leen vacías.
  auto camposCanarios = [&] {
    f.Poner("DeducirEnPeriodoPosterior", "");
    f.Poner("EjercicioDeducccion", "");
    f.Poner("PeriodoDeduccion", "");
    f.Poner("ClavedelImpuestoespecial", std::to_string(static_cast<long>(vb::Val(f.Celda(39)))));
    f.Poner("CuotaAIEM", TextoANumero(f.Celda(38)));
    f.Poner("Exenta", Trim(f.Celda(40)) == "S" ? 1 : 0);
    f.Poner("Regimensuspensivo", Trim(f.Celda(41)) == "S" ? 1 : 0);
    f.Poner("CuotaIIEECAC", TextoANumero(f.Celda(42)));
  };
  // G2. Un DUA lleva como contraparte el NIF del emisor.
  auto dua = [&] {
    if (f.tipoFactura == (igic ? 40 : 10)) f.Poner("Contraparte_Nif", f.Leer("IDFactura_IdEmisorNIF"));
  };

  if (!igic) {
    f.paso(1081, contraparte);
    f.paso(1082, noCensado);
    f.paso(1083, fechaLibro);
    f.paso(1084, cuotaDeducible);
  } else {
    f.paso(1084, cuotaDeducible);
    f.paso(1081, contraparte);
    f.paso(1082, noCensado);
    if (f.c == Constructor::IGIC_ANT || !Trim(f.fechaLibro).empty()) f.paso(1083, fechaLibro);
    if (f.c == Constructor::IGIC) f.paso(1085, camposCanarios);
  }
  f.paso(1086, dua);
}

}  // namespace recibidas
