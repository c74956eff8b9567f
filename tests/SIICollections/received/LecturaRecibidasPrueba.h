// Base de las pruebas del lector de recibidas: una empresa con su libro pequeño, la tabla de
// estados y la de proveedores vacías, una ventana de prueba con su rejilla y las listas de tipos
// de la configuración con 300 entradas.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "SIICollections/common/PruebaPrograma.h"
#include "SIICollections/host/LibroIvaPrueba.h"
#include "common/ConfiguracionTipos.h"
#include "common/Programa.h"
#include "common/TiposImpuesto.h"
#include "mainwindow/Rejilla.h"
#include "received/LectorRecibidas.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"

namespace prueba {

class VentanaRecibidasPrueba : public recibidas::VentanaRecibidas {
public:
  ventana::Rejilla rejilla;
  std::string desde = "01/03/26", hasta = "31/03/26";
  bool selectorVisible = false;
  std::string comunicacion = "A0 Alta";
  std::string panel;
  ventana::Rejilla& Rejilla() override { return rejilla; }
  std::string PeriodoDesde() const override { return desde; }
  std::string PeriodoHasta() const override { return hasta; }
  bool SoloUnRegimenVisible() const override { return selectorVisible; }
  std::string TipoComunicacion() const override { return comunicacion; }
  void PanelEstado(const std::string& texto) override { panel = texto; }
};

// Recibida "S" del 05/03/26 contabilizada el 10/03/26: asiento 20, base 100 al 21 % (tipo "03").
inline LineaIva Recibida(const std::string& numero, const std::string& nif = "B12345674") {
  using namespace libroiva;
  LineaIva l;
  l.Con(kCliente, "40000001").Con(kNombre, "Proveedor Uno").Con(kNif, nif).Con(kFactura, numero)
      .Con(kBase, 100.0).Con(kTipoImpuesto, "03").Con(kAsiento, "20").Con(kLetra, "S")
      .Con(kFechaFactura, "05/03/26").Con(kOrden, "7").Con(kPorcentaje, 21.0).Con(kTotal, 121.0)
      .Con(kCuota, 21.0).Con(kGrupo, kFechaGrabacion, "10/03/26").Con(kFechaContable, "10/03/26")
      .Con(kDescripcionDocumento, "Compra de mercaderías");
  return l;
}

class PruebaRecibidas : public PruebaConPrograma {
protected:
  void SetUp() override {
    PruebaConPrograma::SetUp();
    reloj->Poner(vb::Fecha::Desde(2026, 4, 10, 12, 0, 0));  // marzo aún abierto: el mes de presentación no se mueve
    AbrirEmpresa("01", "B76543214");
    Programa& p = ElPrograma();
    p.EmpresaAbierta = true;
    p.EjercicioEmpresa = "2026";
    p.EsEmpresaIVA = true;
    p.RegimenSeleccionado = 1;
    p.LecturaColeccionRecibidas = 1;
    libro = libroiva::Ruta(p.CarpetaDatos, "01");
    hosttable::HostTable::Crear(p.CarpetaDatos + "VXSII01.vxd", hosttable::TipoTabla::Vxsii);
    hosttable::HostTable::Crear(p.CarpetaDatos + "datos01.vxd", hosttable::TipoTabla::Datos);
    for (long lista = 0; lista <= 4; ++lista)
      for (int i = 0; i < 300; ++i) tipos.tiposigic(lista).AddItem("tipo");
    Disponer(37, 10);
  }
  // Rejilla como la deja la ventana: columnas y filas (la 0 de cabeceras).
  void Disponer(int columnas, int filas) {
    v.rejilla.Cols(columnas);
    v.rejilla.Rows(filas);
  }
  // Libro nuevo con esas líneas (el anterior se borra).
  void EscribirLibro(const std::vector<LineaIva>& lineas) {
    for (const char* sufijo : {"", "-wal", "-shm"}) std::filesystem::remove(libro + sufijo);
    EscribirLibroIva(libro, lineas);
  }
  void Leer(const std::vector<LineaIva>& lineas, bool anterior = false) {
    EscribirLibro(lineas);
    LeerOtraVez(anterior);
  }
  void LeerOtraVez(bool anterior = false) {
    lectura = std::make_unique<recibidas::LecturaRecibidas>(v, tipos, "03", "03", anterior);
    recibidas::LeerRecibidas(*lectura);
  }
  std::string C(int fila, int col) const { return v.rejilla.TextMatrix(fila, col); }
  int Filas() const { return v.rejilla.Rows() - 1; }
  static void Marca(const std::string& codigo, const std::string& marca, const std::string& clase = "") {
    ElPrograma().TablaMarcasTipo(IndiceTipoImpuesto(codigo)) = marca;
    ElPrograma().TablaClasesTipo(IndiceTipoImpuesto(codigo)) = clase;
  }
  // Incidencias de la última lectura: la lista entera, o sólo sus mensajes (última celda).
  std::string Lista(size_t i) const { return lectura->incidencias[i].Text(); }
  std::vector<std::string> Mensajes(size_t i) const {
    std::vector<std::string> r;
    for (const std::string& linea : vb::Split(Lista(i), "\r\n"))
      if (!linea.empty()) r.push_back(linea.substr(linea.rfind('\t') + 1));
    return r;
  }

  std::unique_ptr<recibidas::LecturaRecibidas> lectura;
  std::string libro;
  ConfiguracionTipos tipos;
  VentanaRecibidasPrueba v;
};

}  // namespace prueba
