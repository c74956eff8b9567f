// Filas de la rejilla de recibidas hechas desde el libro de la empresa abierta, una por factura
// recibida ("S") de un periodo que aún no se ha presentado, como las deja el lector: para las
// pruebas de extremo a extremo del mensaje, que no dependen de las clasificaciones del lector.
#pragma once
#include <cctype>
#include <map>
#include <set>
#include <string>

#include "common/Programa.h"
#include "host/LibroIva.h"
#include "hosttable/HostTable.h"
#include "mainwindow/Rejilla.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"

namespace prueba {

// Llena la rejilla con las facturas cuya fecha contable cae entre desde y hasta; da a cada
// factura sin ID SII uno nuevo (en todas sus líneas). Devuelve las filas escritas.
// "letra": la del libro ("S" IVA, "T" IGIC).
inline int FilasRecibidas(ventana::Rejilla& r, vb::Fecha desde, vb::Fecha hasta, const std::string& letra = "S") {
  using namespace libroiva;
  const Programa& p = ElPrograma();
  hosttable::HostTable t;
  t.Open(Ruta(p.CarpetaDatos, p.NumeroEmpresa));
  t.SetIndex(kIndiceFacturas);
  auto campo = [&](int16_t n, int16_t sub = 0) { return vb::Trim(t.Field(n, sub).ComoTexto()); };
  auto clave = [&] { return campo(kCliente) + "|" + campo(kAsiento) + "|" + campo(kFactura); };
  std::map<std::string, std::string> ids;
  for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
    if (!campo(kIdSii).empty()) continue;
    auto [it, nuevo] = ids.emplace(clave(), "");
    if (nuevo) it->second = "E2E" + campo(kAsiento) + "-" + std::to_string(ids.size());
    t.Edit();
    t.SetField(kIdSii, 0, it->second);
    t.Update();
  }
  if (r.Cols() < 37) r.Cols(37);
  r.Rows(1);
  std::set<std::string> vistas;
  int fila = 0;
  for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
    const auto fecha = vb::TextoAFecha(campo(kFechaContable));
    const std::string presentada = campo(kPresentacion);
    if (campo(kLetra) != letra || !fecha || *fecha < desde || *fecha > hasta) continue;
    // Una factura de fecha futura es un error grave del lector: no llega a la rejilla.
    const auto expedida = vb::TextoAFecha(campo(kFechaFactura));
    if (!expedida || *expedida > vb::Date()) continue;
    if (!presentada.empty() && presentada != "00") continue;
    if (!vistas.insert(clave()).second) continue;
    ++fila;
    r.Rows(fila + 1);
    const std::string nif = campo(kNif);
    const bool extranjero = nif.size() > 1 && std::isalpha(static_cast<unsigned char>(nif[0])) &&
                            std::isalpha(static_cast<unsigned char>(nif[1]));
    const std::map<int, std::string> celdas = {
        {0, vb::FormatoNumero(fecha->Mes(), "00")}, {1, nif}, {2, campo(kFechaContable)}, {3, campo(kNombre)}, {4, campo(kFechaFactura)},
        {5, t.Field(kBase, 0).ComoTexto()}, {6, t.Field(kCuota, 0).ComoTexto()}, {7, t.Field(kTotal, 0).ComoTexto()},
        {8, campo(kFactura)}, {9, campo(kSerie)}, {10, "A0"}, {11, vb::FormatoNumero(fecha->Mes(), "00")}, {12, "F1"},
        {14, extranjero ? "09" : "01"}, {15, "02"}, {17, "S1"},
        {30, vb::FormatoNumero(vb::Val(campo(kAsiento)), "000000") + campo(kFechaContable) + campo(kCliente) + nif +
                 campo(kFactura)},
        {32, campo(kIdSii)}};
    for (const auto& [c, texto] : celdas) r.TextMatrix(fila, c, texto);
  }
  t.Close();
  return fila;
}

}  // namespace prueba
