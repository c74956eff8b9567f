// Tablas de miembros de las consultas.
#include "DLLGCol/transport/SiiConsultas.h"

namespace VxSIIGCol {

// Both registrations expand the same X-macro field lists that declare the record members in the
// header. A field added to or removed from a list therefore changes the class and its registered
// table together.
VB_DEFINIR_REGISTRO(DetalleConsultas, kLibreria, VXSII_CAMPOS_DetalleConsultas)
VB_DEFINIR_REGISTRO(ConsultasClass, kLibreria, VXSII_CAMPOS_ConsultasClass)

const vb::ClaseInfo& SiiConsultas::Info() {
  // The immediately invoked lambda builds the table once, on the first call. Later calls return
  // the same static object.
  static const vb::ClaseInfo info = [] {
    using vb::Argumento;
    vb::Definicion<SiiConsultas> d(kLibreria, "SiiConsultas");
    DefinirEmisor(d);
    d.Propiedad("NodoInicial", &SiiConsultas::NodoInicial);
    // Takes two to three arguments, bound in order to the path, the query type and the tax regime.
    // The header gives the tax regime a default of 0.
    d.Metodo("ToXML", 2, 3, [](SiiConsultas& o, vb::Argumentos& a) {
      return o.ToXML(Argumento(a, 0).ComoTexto(), Argumento(a, 1).ComoLargo(), Argumento(a, 2).ComoLargo());
    });
    DefinirAñadirDetalle(d);
    // Takes three to four arguments; only the trailing Visualizar flag may be left out.
    d.Metodo("Leer_xml_Respuesta", 3, 4, [](SiiConsultas& o, vb::Argumentos& a) {
      return vb::Variant(o.Leer_xml_Respuesta(Argumento(a, 0).ComoTexto(), Argumento(a, 1).ComoTexto(),
                                              Argumento(a, 2).ComoTexto(), Argumento(a, 3).ComoBooleano()));
    });
    // Takes six to eight arguments, in the order of the C++ signature. Only the two trailing
    // booleans may be left out.
    d.Metodo("Leer_xml_Respuesta_maximo_facturas", 6, 8, [](SiiConsultas& o, vb::Argumentos& a) {
      return vb::Variant(o.Leer_xml_Respuesta_maximo_facturas(
          Argumento(a, 0).ComoTexto(), Argumento(a, 1).ComoTexto(), Argumento(a, 2).ComoTexto(),
          Argumento(a, 3).ComoTexto(), Argumento(a, 4).ComoTexto(), Argumento(a, 5).ComoTexto(),
          Argumento(a, 6).ComoBooleano(), Argumento(a, 7).ComoBooleano()));
    });
    d.EventoDe("Progress", &SiiConsultas::Progress);
    return d.Crear();
  }();
  return info;
}

void SiiConsultas::LanzarProgress(int32_t porcentaje) {
  // The percentage travels as the event's single argument.
  vb::Argumentos a{vb::Variant(porcentaje)};
  Progress.Lanzar(a);
}

}  // namespace VxSIIGCol
