// Base de las pruebas de los libros por rejilla: una empresa con su libro de IVA/IGIC pequeño (las
// líneas que da cada prueba), su tabla de clientes y proveedores, su tabla de estado, las listas de
// tipos de la configuración y la ventana principal sin abrir con la rejilla de los libros.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "SIICollections/common/PruebaPrograma.h"
#include "commands/CapasVentana.h"
#include "common/ConfiguracionTipos.h"
#include "common/RegistroLibreria.h"
#include "host/LibroIva.h"
#include "mainwindow/FrmSII.h"
#include "submission/EstadoEnvio.h"
#include "vb/Texto.h"

namespace prueba {

struct LineaRejilla {
  std::string cuenta = "43000001", nombre = "CLIENTE UNO SL", nif = "B12345674", factura = "A1", tipo = "01";
  std::string asiento = "10", letra = "W", fechaFactura = "10/01/2025", fechaContable = "15/03/2025";
  double base = 100, cuota = 21, total = 121;
  std::string serie, clave = "Z", fechaCobro = "15/03/2025", medio = "T", idSii, extendida, marca = "99";
};

struct ContraparteRejilla {
  std::string cuenta, nombre, nif, domicilio, codigoPostal, poblacion, pais, tipoId;
};

class PruebaLibroRejilla : public PruebaConPrograma {
protected:
  void SetUp() override {
    PruebaConPrograma::SetUp();
    AbrirEmpresa("01", "B76543214");
    Programa& p = ElPrograma();
    p.NombreFiscalEmpresa = "EMPRESA DE PRUEBA SL";
    p.RutaEmpresaActiva = Home().Unir("datos/PRUEBA01.VXT");
    p.EsEmpresaIVA = true;
    p.RegimenSeleccionado = 1;
    hosttable::HostTable::Crear(envio::RutaTablaEstado(), hosttable::TipoTabla::Vxsii);
    hosttable::HostTable::Crear(p.CarpetaDatos + "datos01.vxd", hosttable::TipoTabla::Datos);
    for (long n = 1; n <= 300; ++n)
      for (long k = 0; k <= 4; ++k) tipos.tiposigic(k).AddItem(std::to_string(n));
    ventana::InstalarCapasVentana();  // la ventana recibe sus órdenes y su carga de la rejilla
    ventana = std::make_unique<ventana::FrmSII>();
    ventana->FX1.Cols(37);
    ventana->FX1.Rows(7800);
    ventana->cbcomunicacion.texto = "A0 Alta de facturas/registros";
    ventana->Text1 = {"01/03/2025", "31/03/2025"};
    ventana->SoloUnRegimen.visible = false;
    reloj->Poner(vb::Fecha::Desde(2025, 4, 2, 10, 0, 0));
  }
  void TearDown() override {
    ventana.reset();
    PruebaConPrograma::TearDown();
  }

  static std::string RutaLibro() { return libroiva::Ruta(ElPrograma().CarpetaDatos, ElPrograma().NumeroEmpresa); }

  static void EscribirLibro(const std::vector<LineaRejilla>& lineas) {
    hosttable::HostTable::Crear(RutaLibro(), hosttable::TipoTabla::Iva01);
    hosttable::HostTable t;
    t.Open(RutaLibro());
    for (const LineaRejilla& l : lineas) {
      t.AddNew();
      t.SetField(1, 0, l.cuenta);
      t.SetField(2, 0, l.nombre);
      t.SetField(3, 0, l.nif);
      t.SetField(5, 0, l.factura);
      t.SetField(6, 0, l.base);
      t.SetField(7, 0, l.tipo);
      t.SetField(8, 0, l.asiento);
      t.SetField(10, 0, l.letra);
      t.SetField(11, 0, l.fechaFactura);
      t.SetField(12, 0, std::string("1"));
      t.SetField(15, 0, l.total);
      t.SetField(17, 0, l.cuota);
      t.SetField(21, 0, l.fechaContable);
      t.SetField(24, 0, l.serie);
      t.SetField(25, 0, l.clave);
      t.SetField(26, 0, l.fechaCobro);
      t.SetField(27, 0, l.medio);
      t.SetField(35, 0, l.idSii);
      t.SetField(36, 0, l.extendida);
      t.SetField(99, 0, l.marca);
      t.Update();
    }
    t.Close();
  }

  static void EscribirContrapartes(const std::vector<ContraparteRejilla>& c) {
    hosttable::HostTable t;
    t.Open(ElPrograma().CarpetaDatos + "datos01.vxd");
    for (const ContraparteRejilla& x : c) {
      t.AddNew();
      t.SetField(1, 0, x.cuenta);
      t.SetField(2, 0, x.nombre);
      t.SetField(3, 0, x.nif);
      t.SetField(4, 0, x.domicilio);
      t.SetField(5, 0, x.codigoPostal);
      t.SetField(6, 0, x.poblacion);
      t.SetField(15, 0, x.pais);
      t.SetField(27, 0, x.tipoId);
      t.Update();
    }
    t.Close();
  }

  // Un registro de estado con ese id (la factura ya está registrada); con NIF y número, los de la
  // factura que describe.
  static void RegistrarEstado(const std::string& id, const std::string& nif = LineaRejilla().nif,
                              const std::string& numero = {}) {
    hosttable::HostTable t;
    t.Open(envio::RutaTablaEstado());
    t.AddNew();
    t.SetField(envio::kId, 0, id);
    t.SetField(envio::kNif, 0, nif);
    t.SetField(envio::kNumeroFactura, 0, numero);
    t.SetField(envio::kEstado, 0, std::string("CORRECTO"));
    t.Update();
    t.Close();
  }

  // ID SII de cada línea del libro, en orden.
  static std::vector<std::string> IdsLibro() {
    std::vector<std::string> v;
    hosttable::HostTable t;
    t.Open(RutaLibro());
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) v.push_back(vb::Trim(vb::CStr(t.Field(35, 0))));
    t.Close();
    return v;
  }

  std::string Celda(int fila, int col) const { return ventana->FX1.TextMatrix(fila, col); }
  // Texto del último listado de incidencias (todas sus filas, cada celda separada por TAB).
  std::string Incidencias() const {
    if (ui->listados.empty()) return {};
    std::string t;
    for (const auto& fila : ui->listados.back().filas) {
      for (const auto& c : fila) t += c + "\t";
      t += "\n";
    }
    return t;
  }

  ConfiguracionTipos tipos;
  std::unique_ptr<ventana::FrmSII> ventana;
};

}  // namespace prueba
