// Volcado de las empresas de demostración en las tablas del anfitrión (HostTable, por número de
// campo del catálogo): libro de IVA/IGIC, diario, clientes y proveedores, plan de cuentas, tabla
// de estado SII y auditoría vacías, plantilla de ajustes y tablas de datos globales. Cada tabla
// se llena dentro de un HostTable::Lote (una sola confirmación).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Contrapartes.h"
#include "FacturasDemo.h"
#include "hosttable/Catalogo.h"

namespace demo {

struct EmpresaDemo {
  std::string numero;  // dos cifras: sufijo de las tablas
  std::string nif;
  std::string nombre;
  std::string fichero;  // ruta del fichero de empresa .VXT
  PerfilEmpresa perfil;
  const std::vector<Contraparte>* contrapartes = nullptr;
};

// Cuentas de mayor que usan los asientos.
namespace cuentas {
constexpr const char* kVentas = "70000000";
constexpr const char* kServicios = "70500000";
constexpr const char* kIngresosAlquiler = "75200000";
constexpr const char* kCompras = "60000000";
constexpr const char* kArrendamientos = "62100000";
constexpr const char* kServiciosProfesionales = "62300000";
constexpr const char* kSeguros = "62500000";
constexpr const char* kRetencionesSoportadas = "47300000";
constexpr const char* kRetencionesPracticadas = "47510000";
constexpr const char* kCaja = "57000000";
constexpr const char* kBanco = "57200000";
constexpr const char* kDevoluciones = "65000000";
std::string Repercutido(double porcentaje);  // 47700 + décimas del tipo (21 % -> 47700210)
std::string Soportado(double porcentaje);    // 47200 + décimas del tipo
}  // namespace cuentas

// Libro de IVA/IGIC (iva01NN.vxd): las líneas de las facturas y, al final, las de relleno.
// Devuelve las líneas escritas.
long EscribirLibroIva(const std::string& ruta, const EmpresaDemo& e, const LibroDemo& libro, uint64_t semilla);
// Diario (extraNN.vxd): el asiento de cada factura, los cobros y pagos por caja o banco y los
// cobros en metálico de varios clientes (por encima y por debajo de 6.000 euros en el año, un
// cobro mezclado y una devolución). Importes con signo: el haber, negativo. Devuelve los apuntes.
long EscribirDiario(const std::string& ruta, const EmpresaDemo& e, const LibroDemo& libro, uint64_t semilla);
void EscribirClientesProveedores(const std::string& ruta, const std::vector<Contraparte>& c);
void EscribirPlanCuentas(const std::string& ruta, const EmpresaDemo& e);
// Tablas vacías con su diseño (estado SII, auditoría, plantilla de ajustes...).
void CrearTablaVacia(const std::string& ruta, hosttable::TipoTabla tipo);
// Datos globales: DATGL00 (contrapartes de todas las empresas), DatCg00 (línea GENERAL),
// Model00 (el 303 de enero liquidado de la primera empresa, si es de IVA) e Inmue00 (los locales arrendados).
void EscribirDatosGlobales(const std::string& carpeta, const std::vector<const EmpresaDemo*>& empresas);

}  // namespace demo
