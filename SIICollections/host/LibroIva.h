// El libro de IVA/IGIC del anfitrión (iva01 + empresa + ".vxd") tal como lo ve el programa: los
// números de los campos que se leen y escriben, sus nombres del anfitrión (los de las selecciones
// e índices; el catálogo de tablas debe tener exactamente estos) y su forma de valor.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace libroiva {

enum class Forma { Texto, Codigo, Letra, Importe, Tipo, Fecha };

struct Campo {
  int16_t numero;
  int16_t sub;
  const char* nombre;  // nombre del anfitrión; "" si el programa no lo usa por nombre
  Forma forma;
};

// Campos que usa el programa, en orden de número y subíndice.
inline constexpr Campo kCampos[] = {
    {1, 0, "CLIENTE/PROVEEDOR", Forma::Texto},   {2, 0, "", Forma::Texto},
    {3, 0, "N.I.F.", Forma::Texto},              {5, 0, "FACTURA No.", Forma::Texto},
    {6, 0, "", Forma::Importe},                  {7, 0, "TIPO IVA/IGIC", Forma::Codigo},
    {8, 0, "ASIENTO (DOC) CONTABLE", Forma::Texto}, {9, 0, "", Forma::Texto},
    {10, 0, "S/R/T/C", Forma::Letra},            {11, 0, "", Forma::Fecha},
    {12, 0, "", Forma::Texto},                   {13, 0, "%IVA/IGIC", Forma::Tipo},
    {14, 0, "", Forma::Tipo},                    {15, 0, "", Forma::Importe},
    {16, 0, "", Forma::Texto},                   {17, 0, "CUOTA IVA/IGIC", Forma::Importe},
    {18, 0, "", Forma::Importe},                 {19, 0, "", Forma::Texto},
    {20, 0, "", Forma::Codigo},                  {20, 1, "FECHA GRABACION", Forma::Fecha},
    {20, 2, "", Forma::Importe},                 {20, 3, "Cuota Recargo Minorista", Forma::Importe},
    {20, 4, "", Forma::Tipo},                    {20, 5, "", Forma::Importe},
    {20, 6, "", Forma::Texto},                   {20, 7, "", Forma::Texto},
    {20, 8, "", Forma::Texto},                   {20, 9, "", Forma::Texto},
    {20, 10, "", Forma::Texto},                  {20, 11, "", Forma::Texto},
    {20, 12, "", Forma::Texto},                  {20, 13, "", Forma::Texto},
    {20, 14, "", Forma::Codigo},                 {21, 0, "FECHA CONTABLE", Forma::Fecha},
    {22, 0, "", Forma::Texto},                   {23, 0, "", Forma::Importe},
    {24, 0, "SERIE FACTURAS", Forma::Texto},     {25, 0, "", Forma::Codigo},
    {26, 0, "", Forma::Texto},                   {27, 0, "", Forma::Codigo},
    {28, 0, "", Forma::Texto},                   {29, 0, "", Forma::Importe},
    {30, 0, "", Forma::Texto},                   {31, 0, "", Forma::Importe},
    {32, 0, "", Forma::Texto},                   {33, 0, "", Forma::Texto},
    {34, 0, "", Forma::Texto},                   {35, 0, "ID SII", Forma::Texto},
    {36, 0, "FACTURA EXTEND", Forma::Texto},     {37, 0, "", Forma::Texto},
    {38, 0, "PRESENTACION", Forma::Codigo},      {42, 0, "", Forma::Importe},
    {98, 0, "", Forma::Letra},
};

// Números de los campos con nombre propio en el código.
enum : int16_t {
  kCliente = 1, kNombre = 2, kNif = 3, kFactura = 5, kBase = 6, kTipoImpuesto = 7, kAsiento = 8, kCuentaIva = 9,
  kLetra = 10, kFechaFactura = 11, kOrden = 12, kPorcentaje = 13, kRecargo = 14, kTotal = 15, kProrrata = 16,
  kCuota = 17, kCuotaRecargo = 18, kPunteo = 19, kGrupo = 20, kFechaContable = 21, kReferencia = 22,
  kCuotaProrrata = 23, kSerie = 24, kClaveOperacion = 25, kFechaCobro = 26, kMedioCobro = 27,
  kDescripcionCobro = 28, kRetencion = 29, kEspecial = 30, kLiquido = 31, kOrigenProrrata = 32,
  kCodigoSii = 33, kDescripcionDocumento = 34, kIdSii = 35, kFacturaExtendida = 36, kRectificadaDua = 37,
  kPresentacion = 38, kCuotaIiee = 42, kMarcaLinea = 98,
};
// Subíndices del campo 20.
enum : int16_t {
  kPais = 0, kFechaGrabacion = 1, kCargaImpositiva = 2, kRecargoMinorista = 3, kPorcentajeReagyp = 4,
  kImporteReagyp = 5, kFacturasResumen = 6, kMarca = 7, kPagoAnticipadoArt25 = 8, kTipoBienArt25 = 9,
  kFechaMf = 10, kTipoDocArt25 = 11, kNumProtocolo = 12, kNotario = 13, kTipoFacturaSii = 14,
};

// Orden del recorrido de los lectores: las líneas de una factura van seguidas.
inline constexpr const char* kIndiceFacturas = "FACTURA No.+SERIE FACTURAS+TIPO IVA/IGIC";

// Ruta del libro de una empresa: carpeta (con barra final) + "iva01" + número + ".vxd".
inline std::string Ruta(const std::string& carpeta, const std::string& numero) {
  return carpeta + "iva01" + numero + ".vxd";
}

// Letras de los libros (campo 10) y su nombre.
struct LetraLibro {
  char letra;
  const char* etiqueta;
};
inline constexpr LetraLibro kLetras[] = {
    {'R', "IVA Repercutido"},
    {'S', "IVA Soportado"},
    {'C', "IGIC Repercutido"},
    {'T', "IGIC Soportado"},
    {'I', "AIEM Repercutido"},
    {'A', "AIEM Soportado"},
    {'F', "Rectificactivas IVA Repercutido"},
    {'G', "Rectificactivas IVA Soportado"},
    {'K', "Rectificactivas IGIC Repercutido"},
    {'L', "Rectificactivas IGIC Soportado"},
    {'V', "Critero de caja IVA Soportado"},
    {'W', "Critero de caja IVA Repercutido"},
    {'X', "Critero de caja IGIC Soportado"},
    {'Y', "Critero de caja IGIC Repercutido"},
};
// Letras cuyas líneas cambian de signo al leerse (rectificativas).
inline constexpr const char* kLetrasNegativas = "FGKL";

// Clave de una factura unida de sus campos: cada pieza con su largo delante, de modo que dos
// juegos de campos distintos nunca dan la misma clave, contengan lo que contengan ("FV030/0002"
// del asiento 18 y "FV030/000" del 218 se unían igual sin separar).
inline std::string ClaveUnida(std::initializer_list<std::string_view> piezas) {
  std::string clave;
  for (std::string_view p : piezas) {
    clave += std::to_string(p.size());
    clave += ':';
    clave += p;
  }
  return clave;
}

}  // namespace libroiva
