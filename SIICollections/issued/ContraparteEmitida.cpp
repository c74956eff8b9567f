// Contraparte de emitidas: primero se identifica (datos de clientes o identificador sustituto) y
// luego se escriben los campos de la contraparte, con las incidencias de cada caso.
#include "issued/ContraparteEmitida.h"

#include <functional>
#include <unordered_map>

#include "common/ComprobacionNif.h"
#include "common/Programa.h"
#include "host/RegistrosLibroIva.h"
#include "hosttable/Filtro.h"
#include "issued/ComprobacionesCampos.h"
#include "issued/RegistrosEmitidas.h"
#include "ui/UiPort.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

// Lo que la búsqueda lee de un cliente.
struct DatosClienteContraparte {
  // Stays false when no table had a row for the identifier. A miss is still stored in the cache
  // when no step failed, so the tables are not read again for that identifier.
  bool encontrado = false;
  std::string nombre, pais, tipoId;
  bool marca = false;
};

namespace {

using hosttable::Filtro;

// Used when the NIF is empty and no substitute can be chosen: either the exports option is off, or
// its value matches no case of the switch.
const char* const kSinIdentificarSinConfiguracion =
    "ERROR GRAVE: NIF/ID VACÍA SIN SER CUENTA DE CLIENTE SIN IDENTIFICAR, SIN ASIGNAR EN CONFIGURACIÓN COMO "
    "IDENTIFICAR, HACIENDA DENEGARÁ LA FACTURA";
const char* const kSinIdentificar =
    "ERROR GRAVE: NIF/ID VACÍA SIN SER CUENTA DE CLIENTE SIN IDENTIFICAR, HACIENDA DENEGARÁ LA FACTURA";
const char* const kNifComoEspanol =
    "AVISO: NO SE HA ENCONTRADO EL NIF EN LOS DATOS DE LA EMPRESA, SE DA POR BUENO COMO ESPAÑOL USANDO LOS DATOS DEL "
    "LIBRO DE IVA/IGIC Y EL CLIENTE SE RESPONSABILIZA DE PRESENTARLO ASI ANTE HACIENDA";

// Grave always forces the grave level. Aviso raises the state to the warning level only while it
// is below the error level, so a warning never lowers an earlier error or grave error.
struct Anotador {
  COLEMITIDAS& registro;
  ListasIncidencias& listas;
  const std::string& cabecera;
  std::string& incidencia;
  void Grave(int lista, const std::string& texto) {
    emitidas::AnotarMensaje(listas, lista, registro, cabecera, texto, incidencia);
    registro.COLEM00ESTADOFACTURA = kNivelErrorGrave;
  }
  void Aviso(int lista, const std::string& texto) {
    emitidas::AnotarMensaje(listas, lista, registro, cabecera, texto, incidencia);
    if (registro.COLEM00ESTADOFACTURA < kNivelError) registro.COLEM00ESTADOFACTURA = kNivelAviso;
  }
};

// Trims before checking and discards the letter that ComprobarNif fills in; only the yes/no answer
// is used.
bool EsNifEspanol(const std::string& texto) {
  std::string letra;
  return ComprobarNif(vb::Trim(texto), letra);
}

// Trims, then also removes every inner space, e.g. " ACME  SL " gives "ACMESL".
std::string SinBlancos(const std::string& texto) { return vb::Replace(vb::Trim(texto), " ", ""); }

// Búsquedas ya hechas mientras vive un CacheContrapartes (nullptr si no hay ninguno).
CacheContrapartes::Busquedas* cacheClientes = nullptr;

// Reads the field numbered campo as text; the second argument of Field is always 0 in this file.
std::string Texto(hosttable::HostTable& t, int16_t campo) { return t.Field(campo, 0).ComoTexto(); }
// The client mark is true only when field 26, trimmed and read as a number, is exactly 1; blank or
// any other value gives false.
bool Marca(hosttable::HostTable& t) { return vb::Val(vb::Trim(Texto(t, 26))) == 1; }

}  // namespace

// Installs its own map as the global cache and remembers the previous one, so an inner cache hides
// an outer one while it lives. The destructor puts the previous pointer back, which requires
// caches to be destroyed in reverse order of creation.
CacheContrapartes::CacheContrapartes() : anterior_(cacheClientes), propio_(std::make_unique<Busquedas>()) {
  cacheClientes = propio_.get();
}
CacheContrapartes::~CacheContrapartes() { cacheClientes = anterior_; }

bool DatosGlobalesContraparte(const std::string& identificador, std::string& nombre, std::string& pais,
                              std::string& tipoId, bool& marca, bool& tipoIdAsignado) {
  Programa& p = ElPrograma();
  bool encontrado = false;
  // Error handler for each numbered step. In automatic mode the error number and description go to
  // the unattended log; otherwise a message box shows them with the step number (10 to 50).
  vb::PasoAPaso paso([&](int linea) {
    const vb::ErrObjeto& e = vb::Err();
    if (p.ModoAutomatico)
      p.RegistroErroresAutomatico.Append("Emitidas datos globales contraparte" + vb::vbTab + std::to_string(e.Number) +
                                         ". " + e.Description + vb::vbCrLf);
    else
      ui::MsgBox(std::to_string(e.Number) + vb::vbTab + e.Description + vb::vbTab + std::to_string(linea), ui::vbOKOnly,
                 "DatosGLOBALES");
  });
  // The trimmed identifier is both the filter value and the cache key, so "B123 " and "B123" share
  // one entry.
  const std::string id = vb::Trim(identificador);

  // 1. Búsqueda en los datos de clientes (el NIF se toma literalmente en la selección). Durante
  // una clasificación lo ya buscado no se vuelve a leer: las tablas no cambian entretanto.
  if (!identificador.empty()) {
    DatosClienteContraparte datos;
    // Without an active cache the iterator is value-initialised and never compared, because the
    // next test checks cacheClientes first.
    const auto guardado = cacheClientes ? cacheClientes->find(id) : decltype(cacheClientes->end()){};
    if (cacheClientes && guardado != cacheClientes->end()) {
      datos = guardado->second;
    } else {
      bool error = false;
      // Runs one lookup step through the error handler; error stays true once any step has failed.
      auto leer = [&](int linea, const std::function<void()>& f) { error = !paso(linea, f) || error; };
      bool buscarEnEmpresa = false;
      // With a global data folder the global table is searched first, and the company table only
      // when the global one has no row. Without that folder only the company table, already open,
      // is filtered.
      if (!p.CarpetaDatosGlobales.empty()) {
        leer(10, [&] {
          hosttable::HostTable& g = p.FicheroDatosGlobales2;
          g.SetFilter(Filtro::Campo("NIF").Igual(id));
          g.MoveFirst();
          if (g.RecordCount() > 0) {
            datos.encontrado = true;
            // The name joins fields 2 and 27 unless they are equal, e.g. "GARCIA" and "LOPEZ" give
            // "GARCIA LOPEZ". A non-blank field 82 replaces that name.
            const std::string n2 = vb::Trim(Texto(g, 2)), n27 = vb::Trim(Texto(g, 27));
            datos.nombre = n2 == n27 ? n27 : n2 + " " + n27;
            if (g.FieldCount() >= 82 && !vb::Trim(Texto(g, 82)).empty()) datos.nombre = vb::Trim(Texto(g, 82));
            // Only the first two characters of field 15 are kept as the country, uppercased. The
            // company-only branch below keeps the whole trimmed field instead.
            datos.pais = vb::UCase(vb::Trim(vb::Left(Texto(g, 15), 2)));
            datos.marca = Marca(g);
            datos.tipoId = Texto(g, 77);
          } else {
            buscarEnEmpresa = true;
          }
        });
        if (buscarEnEmpresa)
          leer(20, [&] {
            hosttable::HostTable& d = p.FicheroDatos;
            // The company file is closed and reopened for the current company number before
            // filtering, so the filter applies to a freshly opened table.
            d.Close();
            d.Open(p.CarpetaDatos + "datos" + p.NumeroEmpresa + ".vxd");
            d.MoveFirst();
            d.SetFilter(Filtro::Campo("N.I.F.").Igual(id));
            d.MoveFirst();
            if (d.RecordCount() > 0) {
              datos.encontrado = true;
              datos.nombre = vb::Trim(Texto(d, 2));
              datos.pais = vb::UCase(vb::Trim(vb::Left(Texto(d, 15), 2)));
              datos.marca = Marca(d);
              datos.tipoId = vb::Trim(Texto(d, 27));
            }
          });
      } else {
        leer(30, [&] {
          hosttable::HostTable& d = p.FicheroDatos;
          d.SetFilter(Filtro::Campo("N.I.F.").Igual(id));
          d.MoveFirst();
          if (d.RecordCount() > 0) {
            datos.encontrado = true;
            datos.nombre = vb::Trim(Texto(d, 2));
            datos.pais = vb::UCase(vb::Trim(Texto(d, 15)));
            datos.marca = Marca(d);
            datos.tipoId = vb::Trim(Texto(d, 27));
          }
        });
      }
      // A lookup with any failed step is not stored, so the next call for the same identifier
      // reads the tables again.
      if (cacheClientes && !error) cacheClientes->emplace(id, datos);
    }
    // The output parameters change only on a hit; a miss leaves the caller's values for the shape
    // rules below.
    if (datos.encontrado) {
      encontrado = true;
      nombre = datos.nombre;
      pais = datos.pais;
      marca = datos.marca;
      tipoId = datos.tipoId;
    }
  }

  // 2. Lo que dice la forma del identificador.
  paso(40, [&] {
    // Identifiers shorter than two characters skip the deduction entirely.
    const std::string copia = vb::Len(identificador) < 2 ? std::string() : identificador;
    if (vb::Trim(copia).empty()) return;
    const bool nifEspanol = EsNifEspanol(copia);
    // Country and type are deduced from a 9-character identifier only when it is not a valid
    // Spanish NIF and nothing is known of country or type. The second character decides. An
    // uppercase letter strictly between A and Z (e.g. "FR1234567", code 82) gives country FR and
    // type 04. An ES prefix gives type 02 without marking it as assigned.
    if (!nifEspanol && pais.empty() && tipoId.empty() && vb::Len(copia) == 9) {
      const long segundo = vb::AscW(vb::Mid(copia, 2, 1));
      if (segundo > 65 && segundo < 90) {
        pais = vb::UCase(vb::Left(copia, 2));
        if (pais == "ES") {
          tipoId = "02";
        } else {
          tipoId = "04";
          tipoIdAsignado = true;
        }
      } else if (segundo > 97 && segundo < 122) {
        pais = vb::UCase(vb::Left(copia, 2));
        if (pais == "PO") pais = "PT";
        tipoId = "04";
        tipoIdAsignado = true;
      } else {
        pais.clear();
        tipoId = "06";
        tipoIdAsignado = true;
      }
    } else {
      // A valid 9-character Spanish NIF with nothing known counts as found. For any found
      // identifier, a blank country, a one-character country, or one reading as 34 or 1 becomes ES
      // (e.g. "34" gives ES), and an empty or "00" type becomes 02.
      if (nifEspanol && pais.empty() && tipoId.empty() && vb::Len(copia) == 9) encontrado = true;
      if (encontrado) {
        const auto numero = vb::TextoANumeroEs(pais);
        if (vb::Trim(pais).empty() || (numero && (*numero == 34 || *numero == 1)) || vb::Len(pais) == 1) {
          pais = "ES";
          if (tipoId == "00" || tipoId.empty()) tipoId = "02";
        }
      }
    }
  });

  // 3. Un país extranjero lleva siempre tipo de identificación.
  paso(50, [&] {
    // A non-ES country with type "00" or blank gets type 06 and is marked as assigned by rule.
    if (!vb::Trim(pais).empty() && vb::Trim(pais) != "ES") {
      if (tipoId == "00") {
        tipoId = "06";
        tipoIdAsignado = true;
      }
      if (vb::Trim(tipoId).empty()) {
        tipoId = "06";
        tipoIdAsignado = true;
      }
    }
    // The rename happens after the type check, so a country read as SR still receives type 06
    // above.
    if (pais == "SR") pais = "RS";
  });
  return encontrado;
}

void AsignarContraparteEmitida(COLEMITIDAS& registro, COLIVAIGIC& factura, const DETIVAIGIC& linea,
                               std::string& nombre, std::string& pais, std::string& tipoId, bool& marca,
                               ListasIncidencias& listas, const std::string& cabecera, std::string& incidencia,
                               int32_t& nivel, bool& tipoIdAsignado) {
  const Programa& p = ElPrograma();
  Anotador a{registro, listas, cabecera, incidencia};
  // The book's country is cut to two characters. This raw form is what may be written to field 43;
  // the uppercased form is used for comparisons.
  const std::string paisLibro = vb::Left(linea.IVAPAIS, 2);
  const std::string paisLibroMay = vb::UCase(paisLibro);

  // 1. Identificación.
  if (!p.PonerIdExportacionesActivo) {
    if (factura.IMPUESTONIF.empty())
      a.Grave(emitidas::kListaGraves, kSinIdentificarSinConfiguracion);
    else
      DatosGlobalesContraparte(factura.IMPUESTONIF, nombre, pais, tipoId, marca, tipoIdAsignado);
  } else if (!vb::Trim(factura.IMPUESTONIF).empty()) {
    DatosGlobalesContraparte(factura.IMPUESTONIF, nombre, pais, tipoId, marca, tipoIdAsignado);
  } else if (p.OpcionIdExportaciones == -1 || paisLibroMay == "ES") {
    a.Grave(emitidas::kListaGraves, kSinIdentificar);
  } else if (!paisLibro.empty()) {
    // Writes the substitute into the book invoice's NIF, so step 2 reads it through nif. It also
    // forces the book country with type 06 and records a warning.
    auto sustituto = [&](const std::string& id, const std::string& nombreCliente, const char* aviso) {
      factura.IMPUESTONIF = id;
      nombre = nombreCliente;
      pais = paisLibroMay;
      tipoId = "06";
      a.Aviso(emitidas::kListaAvisos, aviso);
    };
    switch (p.OpcionIdExportaciones) {
      case 0:
        if (vb::Trim(factura.IMPUESTONOMBRE).empty())
          a.Grave(emitidas::kListaGraves,
                  "ERROR GRAVE: NIF/ID VACÍA, SIN NOMBRE DE CLIENTE EN REGISTRO IVA/IGIC CON OPCIÓN SELECCIONADA DE "
                  "USAR NOMBRE CLIENTE COMO ID, HACIENDA DENEGARÁ LA FACTURA");
        else
          sustituto(SinBlancos(factura.IMPUESTONOMBRE), vb::Trim(factura.IMPUESTONOMBRE),
                    "AVISO: REGISTRO DE IVA/IGIC SIN NIF/ID ASIGNADA, SE HA ASIGNADO SEGÚN CONFIGURACIÓN COMO ID EL "
                    "NOMBRE SIN ESPACIOS BAJO RESPONSABILIDAD DEL PRESENTANTE");
        break;
      case 1:
        if (vb::Trim(linea.IVACLIENTEPROVEEDOR).empty())
          a.Grave(emitidas::kListaGraves,
                  "ERROR GRAVE: NIF/ID VACÍA, SIN CUENTA DE CLIENTE EN REGISTRO IVA/IGIC CON OPCIÓN SELECCIONADA DE "
                  "USAR CUENTA CLIENTE COMO ID, HACIENDA DENEGARÁ LA FACTURA");
        else
          sustituto(SinBlancos(linea.IVACLIENTEPROVEEDOR), vb::Trim(factura.IMPUESTONOMBRE),
                    "AVISO: REGISTRO DE IVA/IGIC SIN NIF/ID ASIGNADA, SE HA ASIGNADO SEGÚN CONFIGURACIÓN COMO ID LA "
                    "CUENTA CONTABLE SIN ESPACIOS BAJO RESPONSABILIDAD DEL PRESENTANTE");
        break;
      case 2: {
        // Código con la fecha y la hora de ahora (sus cifras, sin separadores).
        std::string codigo = vb::FechaATexto(vb::Now());
        for (const char* quitar : {"/", ":", " "}) codigo = vb::Replace(codigo, quitar, "");
        sustituto(codigo, vb::Trim(factura.IMPUESTONOMBRE),
                  "AVISO: REGISTRO DE IVA/IGIC SIN NIF/ID ASIGNADA, SE HA ASIGNADO SEGÚN CONFIGURACIÓN COMO ID UN "
                  "CÓDIGO ALEATORIO CON FECHA Y HORA BAJO RESPONSABILIDAD DEL PRESENTANTE");
        break;
      }
      default:
        a.Grave(emitidas::kListaGraves, kSinIdentificarSinConfiguracion);
        break;
    }
  }

  // 2. Campos de la contraparte (también tras una incidencia).
  const std::string& nif = factura.IMPUESTONIF;
  // The name falls back to the book's trimmed name only when step 1 left it empty.
  if (nombre.empty()) nombre = vb::Trim(factura.IMPUESTONOMBRE);
  registro.COLEM40FACTURAEXPEDIDACONTRAPARTENOMBRERAZON = nombre;
  // Writes the NIF as Spanish: field 42 is set and fields 43 to 45 are cleared, which undoes the
  // field 45 written below. Country becomes ES and type 02.
  auto comoEspanol = [&] {
    registro.COLEM42FACTURAEXPEDIDACONTRAPARTENIF = nif;
    registro.COLEM43FACTURAEXPEDIDACONTRAPARTEIDOTROCODIGOPAIS.clear();
    registro.COLEM44FACTURAEXPEDIDACONTRAPARTEIDOTROIDTYPE.clear();
    registro.COLEM45FACTURAEXPEDIDACONTRAPARTEIDOTROID.clear();
    pais = "ES";
    tipoId = "02";
  };
  // Not ES, including an empty country: field 45 first takes the NIF, then each branch fixes the
  // country and type.
  if (pais != "ES") {
    registro.COLEM45FACTURAEXPEDIDACONTRAPARTEIDOTROID = nif;
    // No country but a Spanish book country: the NIF is sent as Spanish and the assigned-type mark
    // is reset. A valid NIF gives only a warning; an invalid one gives a grave error.
    if (pais.empty() && paisLibroMay == "ES") {
      comoEspanol();
      tipoIdAsignado = false;
      if (EsNifEspanol(nif))
        a.Aviso(emitidas::kListaErrores, kNifComoEspanol);
      else
        a.Grave(emitidas::kListaGraves, "ERROR GRAVE: NIF ESPAÑOL INCORRECTO, HACIENDA DENEGARÁ LA FACTURA");
    } else if (pais.empty() && !paisLibro.empty()) {
      registro.COLEM43FACTURAEXPEDIDACONTRAPARTEIDOTROCODIGOPAIS = paisLibro;
      registro.COLEM44FACTURAEXPEDIDACONTRAPARTEIDOTROIDTYPE = "06";
      tipoIdAsignado = true;
    } else if (pais.empty()) {
      if (EsNifEspanol(nif) && vb::Len(nif) == 9) {
        comoEspanol();
        a.Aviso(emitidas::kListaErrores, kNifComoEspanol);
      } else {
        registro.COLEM43FACTURAEXPEDIDACONTRAPARTEIDOTROCODIGOPAIS.clear();
        registro.COLEM44FACTURAEXPEDIDACONTRAPARTEIDOTROIDTYPE = "06";
        a.Grave(emitidas::kListaGraves,
                "ERROR: NO SE HA PODIDO ASIGNAR EL PAIS EXTRANJERO SEGÚN EL LIBRO IMPUESTOS, HACIENDA DENEGARÁ LA "
                "FACTURA");
      }
    } else {
      // The book country replaces the known one only when the type was set by a rule and the two
      // differ. For example, FR deduced from the prefix and BE in the book gives BE.
      const bool paisDelLibro = tipoIdAsignado && !vb::Trim(paisLibro).empty() && vb::Trim(paisLibro) != pais;
      registro.COLEM43FACTURAEXPEDIDACONTRAPARTEIDOTROCODIGOPAIS = paisDelLibro ? paisLibro : pais;
      registro.COLEM44FACTURAEXPEDIDACONTRAPARTEIDOTROIDTYPE = tipoId;
    }
  } else {
    // Val turns "03" into 3, so types 03 and 07 go as another identifier with country ES. Any
    // other type sends the NIF in field 42.
    const double tipo = vb::Val(tipoId);
    if (tipo != 3 && tipo != 7) {
      registro.COLEM42FACTURAEXPEDIDACONTRAPARTENIF = nif;
      // The character check sets nivel itself. The state takes that level directly, replacing any
      // earlier one, and the message goes to list nivel - 1.
      if (!nif.empty() && ValidarCaracteresNumeroFactura(nif, nivel)) {
        registro.COLEM00ESTADOFACTURA = nivel;
        emitidas::AnotarMensaje(listas, nivel - 1, registro, cabecera,
                                "ERROR GRAVE: NIF CON CARACTERES NO ACEPTADOS, HACIENDA DENEGARÁ LA FACTURA", incidencia);
      }
    } else {
      // Pasaporte o no censado: va como identificador de otro tipo con país "ES".
      registro.COLEM45FACTURAEXPEDIDACONTRAPARTEIDOTROID = nif;
      registro.COLEM43FACTURAEXPEDIDACONTRAPARTEIDOTROCODIGOPAIS = "ES";
      registro.COLEM44FACTURAEXPEDIDACONTRAPARTEIDOTROIDTYPE = tipoId;
    }
  }
}
