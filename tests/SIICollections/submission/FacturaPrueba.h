// Registros leídos por nombre en las pruebas de los almacenes de respuestas: una factura emitida
// clasificada (COLEMITIDAS) con sus desgloses, como la deja la importación de emitidas.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "com/Dispatch.h"
#include "vb/Collection.h"
#include "vb/Texto.h"
#include "vb/Variant.h"

namespace prueba {

// Objeto con miembros por nombre (sin distinguir mayúsculas); un nombre que no tiene da el 438.
class ObjetoPorNombre : public vb::Dispatch {
public:
  const vb::ClaseInfo& Clase() const override {
    static const vb::ClaseInfo info("VelmorixSII", "RegistroPrueba", {});
    return info;
  }
  vb::Variant Leer(std::string_view nombre) override {
    auto it = valores_.find(vb::UCase(nombre));
    if (it == valores_.end()) return vb::Dispatch::Leer(nombre);
    return it->second;
  }
  ObjetoPorNombre& Poner(const std::string& nombre, vb::Variant valor) {
    valores_[vb::UCase(nombre)] = std::move(valor);
    return *this;
  }

private:
  std::map<std::string, vb::Variant> valores_;
};

// Línea de desglose: base y marca (causa de exención o tipo no exento).
inline vb::Variant LineaDesglose(const std::string& miembroBase, const std::string& base, const std::string& miembroMarca,
                                 const std::string& marca) {
  auto l = std::make_shared<ObjetoPorNombre>();
  l->Poner(miembroBase, vb::Variant(base)).Poner(miembroMarca, vb::Variant(marca));
  return vb::Variant(std::static_pointer_cast<vb::Dispatch>(l));
}

inline vb::Variant Coleccion(std::initializer_list<vb::Variant> elementos) {
  auto c = vb::NuevaColeccion();
  for (const auto& e : elementos) c->Add(e);
  return vb::Variant(c);
}

// Registro de desglose (DETEMITIDAS) con sus seis colecciones de líneas vacías.
inline std::shared_ptr<ObjetoPorNombre> Desglose() {
  auto d = std::make_shared<ObjetoPorNombre>();
  for (const char* c : {"DETEM02DESGLOSEFACTURASUJETAEXENTA", "DETEM03DESGLOSEFACTURASUJETANOEXENTA",
                        "DETEM07DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSSUJETAEXENTA",
                        "DETEM08DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSSUJETANOEXENTA",
                        "DETEM12DESGLOSETIPOOPERACIONENTREGASUJETAEXENTA",
                        "DETEM13DESGLOSETIPOOPERACIONENTREGASUJETANOEXENTA"})
    d->Poner(c, Coleccion({}));
  return d;
}

// Factura con todos los miembros que leen los almacenes, con valores normales y sin desgloses.
inline std::shared_ptr<ObjetoPorNombre> FacturaEmitida(const std::string& numero, const std::string& id) {
  auto f = std::make_shared<ObjetoPorNombre>();
  f->Poner("COLEM00ESTADOFACTURA", vb::Variant(0))
      .Poner("COLEM01PERIODOLIQUIDACIONEJERCICIO", vb::Variant("2024"))
      .Poner("COLEM02PERIODOLIQUIDACIONPERIODO", vb::Variant("03"))
      .Poner("COLEM04NUMSERIEFACTURAEMISOR", vb::Variant(numero))
      .Poner("COLEM06FECHAEXPEDICIONFACTURAEMISOR", vb::Variant("15/03/2024"))
      .Poner("COLEM07FACTURAEXPEDIDATIPOFACTURA", vb::Variant("F1"))
      .Poner("COLEM08FACTURAEXPEDIDATIPORECTIVICATIVA", vb::Variant(""))
      .Poner("COLEM16FACTURAEXPEDIDAFECHAOPERACION", vb::Variant("15/03/2024"))
      .Poner("COLEM17FACTURAEXPEDIDACLAVEREGIMENESPECIALOTRANSCENDENCIA", vb::Variant("01"))
      .Poner("COLEM21FACTURAEXPEDIDAIMPORTETOTAL", vb::Variant("121"))
      .Poner("COLEM23FACTURAEXPEDIDADESCRIPCIONOPERACION", vb::Variant("VENTA"))
      .Poner("COLEM35FACTURAEXPEDIDAEMITIDAPORTERCEROSODESTINATARIO", vb::Variant("N"))
      .Poner("COLEM40FACTURAEXPEDIDACONTRAPARTENOMBRERAZON", vb::Variant("CLIENTE " + numero))
      .Poner("COLEM42FACTURAEXPEDIDACONTRAPARTENIF", vb::Variant("A58818501"))
      .Poner("COLEM43FACTURAEXPEDIDACONTRAPARTEIDOTROCODIGOPAIS", vb::Variant(""))
      .Poner("COLEM44FACTURAEXPEDIDACONTRAPARTEIDOTROIDTYPE", vb::Variant(""))
      .Poner("COLEM45FACTURAEXPEDIDACONTRAPARTEIDOTROID", vb::Variant(""))
      .Poner("COLEM46CUOTADEDUCIBLE", vb::Variant("21"))
      .Poner("COLEM49IDSII", vb::Variant(id))
      .Poner("COLEM50INCIDENCIASFRA", vb::Variant(""))
      .Poner("COLEMITIDASDETALLES", Coleccion({}));
  return f;
}

}  // namespace prueba
