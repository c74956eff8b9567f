// Base de las pruebas del mensaje de recibidas: la librería compartida real registrada, una
// empresa de IVA de 2025 con su libro (líneas que escribe cada caso), una rejilla con las 44
// columnas y una factura en construcción sobre la primera línea del libro.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>

#include "SIICollections/common/PruebaPrograma.h"
#include "SIICollections/host/LibroIvaPrueba.h"
#include "common/CrearObjeto.h"
#include "common/FicheroEmpresa.h"
#include "common/RegistroLibreria.h"
#include "mainwindow/Rejilla.h"
#include "receivedmessages/FacturaRecibida.h"
#include "receivedmessages/GeneracionRecibidas.h"
#include "vb/Formato.h"

namespace prueba {

// Recibida "S" de un proveedor: cuenta 40000001, NIF B11111111, factura F-1, asiento 10 del
// 05/03/25, base 100 al 21 % con cuota 21.
inline LineaIva Recibida(const std::string& factura = "F-1", const std::string& asiento = "10") {
  using namespace libroiva;
  LineaIva l;
  l.Con(kCliente, "40000001").Con(kNombre, "Proveedor Uno SL").Con(kNif, "B11111111").Con(kFactura, factura)
      .Con(kBase, 100.0).Con(kTipoImpuesto, "03").Con(kAsiento, asiento).Con(kCuentaIva, "4720021").Con(kLetra, "S")
      .Con(kFechaFactura, "01/03/25").Con(kOrden, "1").Con(kPorcentaje, 21.0).Con(kTotal, 121.0).Con(kCuota, 21.0)
      .Con(kGrupo, kFechaGrabacion, "06/03/25").Con(kFechaContable, "05/03/25").Con(kSerie, "A")
      .Con(kIdSii, "ID" + factura);
  return l;
}

class PruebaRecibidas : public PruebaConPrograma {
protected:
  void SetUp() override {
    PruebaConPrograma::SetUp();
    AbrirEmpresa("01", "B12345674");
    namespace fs = std::filesystem;
    const std::string libreria = FicheroLibreria("VxSIIGCol");
    fs::create_directories(fs::path(libreria).parent_path());
    fs::create_symlink(fs::path(VXSII_BINARY_DIR) / "libVxSIIGCol.so", libreria);
    RegistrarDLL("VxSIIGCol");
    Programa& p = ElPrograma();
    p.NombreFiscalEmpresa = "EMPRESA DEMO SL";
    p.EsEmpresaIVA = true;
    p.RegimenSeleccionado = 1;
    p.EjercicioEmpresa = "2025";
    p.FechaGrabacionActiva = false;
    // El fichero de la empresa (sin ejercicio anterior), que la búsqueda de rectificadas lee.
    FicheroEmpresa empresa;
    empresa.Numero("01");
    p.RutaEmpresaActiva = p.CarpetaDatos + "EMP01.VXT";
    empresa.Escribir(p.RutaEmpresaActiva);
    UtilidadesHost().SaveSetting("CLSII", Home().Unir("sii/"), "", "SII");
    rejilla.Cols(44);
    rejilla.Rows(1);
    recibidas::SiiRecibidasCompartido().reset();
    reloj->Poner(vb::Fecha::Desde(2025, 6, 15, 10, 0, 0));
  }
  void TearDown() override {
    factura_.reset();
    registro.reset();
    libro.Close();
    lineas.Close();
    recibidas::SiiRecibidasCompartido().reset();
    PruebaConPrograma::TearDown();
  }

  std::string RutaLibro() const { return libroiva::Ruta(ElPrograma().CarpetaDatos, ElPrograma().NumeroEmpresa); }
  // El libro de la empresa, nuevo con esas líneas.
  void Libro(const std::vector<LineaIva>& l) {
    libro.Close();
    lineas.Close();
    std::filesystem::remove(RutaLibro());
    EscribirLibroIva(RutaLibro(), l);
  }

  // Fila de la rejilla de una factura ("Pendientes"): NIF, fecha, nombre, importes, número,
  // periodo, tipo, claves e id como los deja el lector; cada caso cambia las celdas que quiere.
  void Fila(int fila, const std::map<int, std::string>& cambios = {}, const std::string& factura = "F-1",
            const std::string& asiento = "10") {
    if (rejilla.Rows() <= fila) rejilla.Rows(fila + 1);
    const std::map<int, std::string> base = {
        {1, "B11111111"}, {2, "05/03/25"}, {3, "Proveedor Uno SL"}, {4, "01/03/25"}, {5, "100,00"}, {6, "21,00"},
        {7, "121,00"}, {8, factura}, {11, "03"}, {12, "F1"}, {14, "01"}, {15, "02"}, {17, "S1"},
        {30, vb::FormatoNumero(vb::Val(asiento), "000000") + "05/03/2540000001B11111111" + factura},
        {32, "ID" + factura}};
    for (const auto& [c, t] : base) rejilla.TextMatrix(fila, c, t);
    for (const auto& [c, t] : cambios) rejilla.TextMatrix(fila, c, t);
  }

  // Factura en construcción sobre la primera línea del libro, con la fila 1 de la rejilla.
  recibidas::FacturaRecibida& Factura(recibidas::Constructor c, int pestana = 0) {
    libro.Open(RutaLibro());
    libro.MoveFirst();
    lineas.Open(RutaLibro());
    lineas.MoveFirst();
    registro = CrearObjeto("VxSIIGCol.DetalleRecibidas");
    if (rejilla.Rows() < 2) Fila(1);
    factura_.emplace(recibidas::FacturaRecibida{c, rejilla, 1, pestana, libro, lineas, *registro, paso_});
    factura_->periodo = "03";
    factura_->tipoFactura = recibidas::TipoFacturaColumna(rejilla.TextMatrix(1, 12), recibidas::EsIgic(c));
    factura_->asiento = "000010";
    factura_->fechaLibro = "05/03/25";
    return *factura_;
  }
  vb::Variant P(const char* propiedad) { return registro->Leer(propiedad); }
  // Líneas de impuesto del registro.
  std::vector<std::shared_ptr<vb::Dispatch>> LineasIva() {
    std::vector<std::shared_ptr<vb::Dispatch>> v;
    for (const vb::Variant& x : *P("DetallesdeIVA").ComoColeccion()) v.push_back(x.ComoObjeto());
    return v;
  }

  ventana::Rejilla rejilla;
  hosttable::HostTable libro, lineas;
  std::shared_ptr<vb::Dispatch> registro;
  std::vector<int> fallos;  // pasos que fallaron

private:
  vb::PasoAPaso paso_{[this](int linea) { fallos.push_back(linea); }};
  std::optional<recibidas::FacturaRecibida> factura_;
};

}  // namespace prueba
