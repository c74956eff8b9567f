// Tabla de clases de la librería: nombre, identidad de clase, si un cliente puede crearla y si
// está marcada como objeto de aplicación.
#include "DLLGCol/ClasesLibreria.h"

#include "DLLGCol/ObjetoLibreria.h"
#include "DLLGCol/SiiCabecera.h"
#include "DLLGCol/builders/OperacionesAnuales.h"
#include "DLLGCol/builders/SiiAdicionalInmuebles.h"
#include "DLLGCol/builders/SiiBajas.h"
#include "DLLGCol/builders/SiiBienesInversion.h"
#include "DLLGCol/builders/SiiCobrosCriterioCaja.h"
#include "DLLGCol/builders/SiiDetOperacionesIntra.h"
#include "DLLGCol/builders/SiiEmitidas.h"
#include "DLLGCol/builders/SiiPagosCriterioCaja.h"
#include "DLLGCol/builders/SiiRecibidas.h"
#include "DLLGCol/transport/DetalleConciliacion.h"
#include "DLLGCol/transport/SiiConsultas.h"
#include "DLLGCol/transport/SiiUtil.h"
#include "vb/ReservaObjetos.h"

namespace VxSIIGCol {

namespace {

// How a class is offered: NoCreable leaves both flags false, Creable sets only creable, and
// Aplicacion sets both creable and objetoAplicacion, so every application object is also
// creatable.
enum class Alta { NoCreable, Creable, Aplicacion };

// Builds one registration entry. C must supply a static Info() whose Nombre() gives the class
// name, and vb::Nuevo<C>() must be able to build it.
template <class C>
com::DescripcionClase Clase(const char* clsid, Alta alta) {
  com::DescripcionClase d;
  d.nombre = C::Info().Nombre();
  // The braced text is parsed by com::Guid::De. This string is the identity registered for the
  // class, so editing it gives clients a different class.
  d.clsid = com::Guid::De(clsid);
  // Any value other than NoCreable counts as creatable, so Creable and Aplicacion give the same
  // creable flag.
  d.creable = alta != Alta::NoCreable;
  d.objetoAplicacion = alta == Alta::Aplicacion;
  // The factory is set only for creatable classes; for NoCreable, crear stays default-constructed.
  // The lambda captures nothing, builds a new C on each call and hands it back as its vb::Dispatch
  // base.
  if (d.creable) d.crear = [] { return std::static_pointer_cast<vb::Dispatch>(vb::Nuevo<C>()); };
  return d;
}

// Builds a new vector on each call; ServidorLibreria calls it once, while building its static
// server. There are 30 entries: one NoCreable, five Creable and 24 Aplicacion.
std::vector<com::DescripcionClase> Clases() {
  // SiiCabecera no se crea desde fuera (se obtiene leyendo Emisor); las de conciliación y los tres
  // constructores anuales son creables; las demás son además objetos de aplicación.
  return {
      Clase<SiiUtil>("{AC617071-9A16-421C-9789-C4F6C2288827}", Alta::Aplicacion),
      Clase<SiiCabecera>("{E4592684-96C3-443A-9FFF-8A2759B2CCCD}", Alta::NoCreable),
      Clase<SiiEmitidas>("{2F8ECE04-291B-40CF-B7EE-343C3EF02076}", Alta::Aplicacion),
      Clase<SiiRecibidas>("{A2360B11-88E4-4B9B-854C-E604DB0E70E4}", Alta::Aplicacion),
      Clase<SiiBienesInversion>("{6DB1C18F-A649-4B6B-AEE5-43A97CC3CBC0}", Alta::Aplicacion),
      Clase<SiiDetOperacionesIntra>("{748F487C-0695-4AA2-B3B4-AB828CF9565C}", Alta::Aplicacion),
      Clase<SiiCobrosCriterioCaja>("{D0E832C1-52EC-41AF-B365-7D9014FE0E05}", Alta::Aplicacion),
      Clase<SiiPagosCriterioCaja>("{1130102F-BBC9-40F1-B3B3-92D221A2666A}", Alta::Aplicacion),
      Clase<SiiOpMetalicoAnual>("{08862134-8398-49DE-9425-1133C4563486}", Alta::Creable),
      Clase<SiiOpSeguroAnual>("{A756D92C-FD5E-404A-BBFB-7317E22F5E69}", Alta::Creable),
      Clase<SiiOpAgenciasViajeAnual>("{B7B1E7E5-65C7-47CB-88E2-861C78D2C72C}", Alta::Creable),
      Clase<SiiAdicionalInmuebles>("{1AAC5B87-D5F8-4128-8429-8CC004BB53B1}", Alta::Aplicacion),
      Clase<SiiBajas>("{87908103-ED98-47CE-9E77-7FD50A9FCE38}", Alta::Aplicacion),
      Clase<SiiConsultas>("{8B9A2F5B-7BCA-434C-9802-A443870CA5AE}", Alta::Aplicacion),
      Clase<DetallesEmitidas>("{72B1B520-56D1-4314-B48E-A6AAAD168D46}", Alta::Aplicacion),
      Clase<DetalleRecibidas>("{1F172479-9073-4C15-B49E-1EB1567DA7EE}", Alta::Aplicacion),
      Clase<DetalleIva>("{CD94C076-1933-455F-8798-13ED3676EA78}", Alta::Aplicacion),
      Clase<DetalleBienesInversion>("{2C2EBAC5-CE3E-43DB-BBC3-A26275170F9C}", Alta::Aplicacion),
      Clase<DetalleDetIntrac>("{6821C38E-1920-4DE2-83F1-C4A765FD933E}", Alta::Aplicacion),
      Clase<DetalleCobrosCriterioCaja>("{85F1F782-2F3E-4F58-80F6-CFC20CA0C775}", Alta::Aplicacion),
      Clase<DetallePagosCriterioCaja>("{BBD92AA2-92A0-4F6C-B182-C05495721E12}", Alta::Aplicacion),
      Clase<DetalleOpMetalicoAnual>("{1F2EA700-30FB-4510-9A65-D8E10B109C85}", Alta::Aplicacion),
      Clase<DetalleOpSeguroAnual>("{AB522CBB-4F88-4656-90B5-93AAFBFDA62C}", Alta::Aplicacion),
      Clase<DetalleOpAgenciasViajeAnual>("{02879133-73F0-4583-8DEF-2BB0928ABCFD}", Alta::Aplicacion),
      Clase<DetalleAdicionalInmuebles>("{D9AEF816-D146-428E-B227-1D292263EE32}", Alta::Aplicacion),
      Clase<DetalleBajas>("{BBA01853-B71C-4CEF-9B53-C01EF8D0116D}", Alta::Aplicacion),
      Clase<DetalleConsultas>("{ECE65044-79AB-46B9-96B8-6DF7C42E3E20}", Alta::Aplicacion),
      Clase<ConsultasClass>("{0B45CCAD-A1DA-4854-BBB5-9863F644B27F}", Alta::Aplicacion),
      Clase<DetalleConciliacion>("{207DB396-4836-470C-B1C8-6BCAE4087C23}", Alta::Creable),
      Clase<DetalleConciliacionIVA>("{DFC2B34B-0D92-48EC-992F-12257CE3B14D}", Alta::Creable),
  };
}

}  // namespace

// All four exported entry points reach the library through this one server.
com::Servidor& ServidorLibreria() {
  // A function-local static is built on the first call, its initialisation is thread-safe, and it
  // lasts until the process ends. The version text is major, a dot and minor; for example, 2 and 5
  // give "2.5".
  static com::Servidor servidor(
      com::DescripcionLibreria{kLibreria, com::Guid::De("{F54E34E7-0860-41A4-A140-BEAD98218425}"),
                               std::to_string(VXSII_VERSION_MAJOR) + "." + std::to_string(VXSII_VERSION_MINOR)},
      Clases(), ContadoresLibreria());
  // Returns a reference to the same object on every call; callers must not copy it.
  return servidor;
}

}  // namespace VxSIIGCol
