// Recibidas especiales de la demostración (ver RecibidasDemo.h).
#include "RecibidasDemo.h"

#include <cstdio>

#include "vb/Formato.h"

namespace demo {

namespace {

std::string Numero(const char* prefijo, long n) {
  char b[32];
  std::snprintf(b, sizeof b, "%s%04ld", prefijo, n);
  return b;
}

}  // namespace

void AnadirRecibidasDemo(LibroDemo& libro, std::vector<Contraparte>& c, const PerfilEmpresa& p,
                         const std::string& nifEmpresa, const std::string& nombreEmpresa) {
  // El proveedor no identificado, sin azar.
  Contraparte n;
  n.papel = Papel::ProveedorNoIdentificado;
  n.cuenta = "40000099";
  n.nombre = "MARIO SIN CENSO GÓMEZ";
  n.nif = kNifProveedorNoIdentificado;
  n.pais = "ES";
  n.domicilio = "CALLE REAL, 9";
  n.poblacion = p.igic ? "LAS PALMAS DE GRAN CANARIA" : "MADRID";
  n.provincia = p.igic ? "LAS PALMAS" : "MADRID";
  n.codigoPostal = p.igic ? "35002" : "28013";
  c.push_back(n);
  const uint32_t noIdentificado = static_cast<uint32_t>(c.size() - 1);
  const std::vector<size_t> nacionales = DelPapel(c, Papel::ProveedorNacional);
  const uint32_t nacional = static_cast<uint32_t>(nacionales.front());
  const uint32_t otroNacional = static_cast<uint32_t>(nacionales.size() > 1 ? nacionales[1] : nacionales.front());

  long asiento = libro.facturas.empty() ? 0 : libro.facturas.back().asiento;
  long lineas = 0;
  const char letra = LetraRecibida(p.igic);
  const auto nueva = [&](uint32_t contraparte, int mes, int dia, const std::string& numero, const char* descripcion) {
    FacturaDemo f;
    f.clase = ClaseFactura::RecibidaInterior;
    f.emitida = false;
    f.letra = letra;
    f.contraparte = contraparte;
    f.numero = numero;
    f.extendido = numero;
    f.fecha = vb::Fecha::Desde(p.anio, mes, dia);
    f.fechaContable = vb::Fecha::Desde(p.anio, mes, dia + 2);
    f.asiento = ++asiento;
    f.descripcion = descripcion;
    return f;
  };
  const auto anadir = [&](FacturaDemo f) {
    lineas += f.LineasLibro();
    libro.facturas.push_back(std::move(f));
  };

  // Proveedor no identificado: dos facturas de octubre al tipo general.
  const double kBasesNoIdentificado[] = {640.00, 1315.25};
  for (long i = 0; i < 2; ++i) {
    FacturaDemo f = nueva(noIdentificado, kMesProveedorNoIdentificado, 3 + static_cast<int>(i) * 7,
                          Numero("SC/", i + 1), "REPARACIÓN DE MAQUINARIA");
    f.lineas.push_back(NuevaLinea(p, p.codigos.general, kBasesNoIdentificado[i]));
    anadir(std::move(f));
  }

  const int mes = kMesRecibidasEspeciales;
  // Importación: el documento de aduanas va a nombre de la propia empresa.
  {
    FacturaDemo f = nueva(nacional, mes, 4, "DUA26ES0001", "IMPORTACIÓN DE MAQUINARIA");
    f.nifLibro = nifEmpresa;
    f.nombreLibro = nombreEmpresa;
    f.lineas.push_back(NuevaLinea(p, "15", 4200.00));
    anadir(std::move(f));
  }
  // Compensación REAGYP a un agricultor.
  {
    FacturaDemo f = nueva(otroNacional, mes, 6, Numero("AG/", 1), "COMPRA DE FRUTA A AGRICULTOR");
    LineaDemo l = NuevaLinea(p, p.igic ? "17" : "16", 850.00);
    l.porcentajeReagyp = l.tipo->porcentaje;
    l.reagyp = l.cuota;
    l.cuota = 0;
    f.lineas.push_back(l);
    anadir(std::move(f));
  }
  // AIEM: una compra de IGIC con su línea de AIEM.
  if (p.igic) {
    FacturaDemo f = nueva(nacional, mes, 9, Numero("AI/", 1), "COMPRA DE PRODUCTOS CON AIEM");
    f.lineas.push_back(NuevaLinea(p, p.codigos.general, 1200.00));
    LineaDemo aiem = NuevaLinea(p, "16", 1200.00);
    aiem.letra = 'A';
    f.lineas.push_back(aiem);
    anadir(std::move(f));
  }
  // Impuesto especial (IGIC): gasóleo con su cuota de IGIC y la del impuesto especial en una
  // línea de su tipo (sin base ni cuota de IGIC propias).
  if (p.igic) {
    FacturaDemo f = nueva(nacional, mes, 10, Numero("IE/", 1), "COMPRA DE GASÓLEO");
    f.lineas.push_back(NuevaLinea(p, p.codigos.general, 800.00));
    LineaDemo especial = NuevaLinea(p, "18", 0.00);
    especial.cuotaIiee = 36.00;
    f.lineas.push_back(especial);
    anadir(std::move(f));
  }
  // Incidencias a propósito: el lector las anota y no las lleva a la rejilla.
  {
    FacturaDemo f = nueva(nacional, mes, 12, "FÑ/0001", "COMPRA DE MERCADERÍAS");
    f.lineas.push_back(NuevaLinea(p, p.codigos.general, 300.00));
    anadir(std::move(f));
  }
  {
    FacturaDemo f = nueva(nacional, mes, 13, Numero("HG/", 1), "COMPRA DE MERCADERÍAS");
    f.nombreLibro = "HERMANOS GARCÍA & CÍA SL";
    f.lineas.push_back(NuevaLinea(p, p.codigos.general, 410.00));
    anadir(std::move(f));
  }
  {
    FacturaDemo f = nueva(nacional, mes, 16, Numero("SN/", 1), "COMPRA DE MERCADERÍAS");
    f.nifLibro = "";
    f.lineas.push_back(NuevaLinea(p, p.codigos.general, 95.00));
    anadir(std::move(f));
  }
  libro.relleno = std::max(0L, libro.relleno - lineas);
}

}  // namespace demo
