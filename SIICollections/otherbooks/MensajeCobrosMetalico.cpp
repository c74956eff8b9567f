// Mensaje de la declaración anual de cobros en metálico (ver la cabecera).
#include "otherbooks/MensajeCobrosMetalico.h"

#include <string_view>
#include <vector>

#include "common/Auditoria.h"
#include "common/Configuracion.h"
#include "common/ConversionesTexto.h"
#include "common/CrearObjeto.h"
#include "common/Programa.h"
#include "hostutilities/HostUtilities.h"
#include "mainwindow/FrmSII.h"
#include "otherbooks/CobroMetalico.h"
#include "shared/LogControl.h"
#include "ui/UiPort.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/StringBuilder.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace cobrosmetalico {

namespace {

using vb::Variant;

// Nivel a partir del cual un registro se queda fuera, y cómo lo dice el listado.
struct Exclusion {
  // Records whose OM00EstadoRegistro is below this value are presented and the rest are listed as
  // excluded; with umbral 2, states 0 and 1 pass and 2 and above stay out.
  int32_t umbral;
  // Appended after "account … of client …" to make the excluded record's line in the incidence
  // listing.
  const char* final;
};

// ExcluirAvisos is checked first, so it wins when both options are set; with neither option set,
// only records whose state is 3 or above are left out.
Exclusion ExclusionConfigurada() {
  const Programa& p = ElPrograma();
  if (p.ExcluirAvisos)
    return {1, " ha sido excluido al tener en la configuración el no presentar registros con avisos"};
  if (p.ExcluirErrores)
    return {2, " ha sido excluido al tener en la configuración el no presentar registros con errores"};
  return {3, " ha sido excluido al tener un error grave que impide su presentación"};
}

// Número del tipo de comunicación: la cifra que sigue a la "A" ("A0 Alta de…" -> 0).
int32_t TipoComunicacion(const std::string& texto) {
  // vb::Mid is 1-based, so this takes the second character: "A1 …" gives '1' and returns 1. A text
  // shorter than two characters yields an empty string and raises error 13.
  const std::string cifra = vb::Mid(texto, 2, 1);
  if (cifra.size() != 1 || cifra[0] < '0' || cifra[0] > '9')
    vb::Raise(13, "No coinciden los tipos: el tipo de comunicación «" + texto + "» no lleva cifra", "VelmorixSII");
  return cifra[0] - '0';
}

// Writes one detail object from a collection record. The counterpart goes in either
// Contraparte_Nif or IdOtro, never both, depending on the declared identification.
void Detalle(vb::Dispatch& d, const COBROENMETALICOCOL& r) {
  d.Escribir("Ejercicio", Variant(r.OM01PeriodoLiquidacionEjercicio));
  d.Escribir("Periodo", Variant(r.OM02PeriodoLiquidacionPeriodo));
  d.Escribir("Contraparte_NombreRazon", Variant(r.OM03ContraparteNombreRazon));
  d.Escribir("zOPT_Contraparte_NIF_Representante", Variant(r.OM04ContraparteNIFRepresentante));
  // Sólo la identificación con que se declara: la que guarda el registro de control y nombra la baja.
  const IdentificacionCobro id = IdentificacionDeclarada(r);
  // An empty identification type means the id is written as a NIF and IdOtro_ID stays empty; with
  // a type, the id goes only to IdOtro_ID and the type text is rounded to a number ("02" gives 2).
  const bool conNif = id.tipo.empty();
  d.Escribir("Contraparte_Nif", Variant(conNif ? id.id : std::string()));
  d.Escribir("zOPT_Contraparte_IdOtro_CodigoPais", Variant(id.pais));
  d.Escribir("zOPT_Contraparte_IdOtro_IdType",
             Variant(static_cast<int32_t>(vb::Round(TextoANumero(std::string_view(id.tipo))))));
  d.Escribir("zOPT_Contraparte_IdOtro_ID", Variant(conNif ? std::string() : id.id));
  d.Escribir("ImporteTotal", Variant(r.OM09ImporteTotal));
  d.Escribir("zOPT_Entidad_Sucedida_Nombre", Variant(r.OM10EntidadSucedidaNombreRazon));
  d.Escribir("zOPT_Entidad_Sucedida_Nif", Variant(r.OM11EntidadSucedidaNIF));
}

// Número del registro que la librería no admitió ("Registro 3: …"); 0 si el error no es de un
// registro.
size_t RegistroRechazado(const std::string& descripcion) {
  constexpr std::string_view kPrefijo = "Registro ";
  // "Registro 3: NIF vacío" gives 3. "Registro 3 NIF" gives 0, because no colon follows the
  // digits, and "Registro : x" also gives 0 because no digit was read.
  if (descripcion.compare(0, kPrefijo.size(), kPrefijo) != 0) return 0;
  size_t n = 0, i = kPrefijo.size();
  for (; i < descripcion.size() && descripcion[i] >= '0' && descripcion[i] <= '9'; ++i)
    n = n * 10 + static_cast<size_t>(descripcion[i] - '0');
  return i < descripcion.size() && descripcion[i] == ':' ? n : 0;
}

}  // namespace

// Builds the header, adds each admitted record, serializes, lists the exclusions and audits the
// run. A library rejection of one record drops only that record and rebuilds the message; any
// other error reaches the outer catch.
bool Generar_XML_CobrosEnMetalico(ventana::FrmSII& v) {
  Programa& p = ElPrograma();
  bool resultado = false;
  long presentadas = 0;
  // Step marker passed to the error log so a failure can be located in the run.
  int linea = 0;
  try {
    // 1. Umbral.
    linea = 1;
    const Exclusion exclusion = ExclusionConfigurada();
    // 2. Cabecera, también sin registros.
    linea = 2;
    std::shared_ptr<vb::Dispatch> constructor;
    // Kept as a lambda because a rejected record forces a fresh constructor: the old one already
    // holds the rejected detail. The representative NIF is read from the configuration only when
    // the company NIF starts with K, in either case.
    auto nuevoConstructor = [&] {
      constructor = CrearObjeto("VxSIIGCol.SiiOpMetalicoAnual");
      std::shared_ptr<vb::Dispatch> cabecera = constructor->Leer("Emisor").ComoObjeto();
      cabecera->Escribir("SiiNombreRazon", Variant(p.NombreFiscalEmpresa));
      if (vb::UCase(vb::Left(p.NifEmpresa, 1)) == "K")
        cabecera->Escribir("Sii_OPT_NifRepresentante",
                           Variant(vb::Trim(LeerConfiguracion("NIFRepresentante", p.NifEmpresa, "", "SII"))));
      cabecera->Escribir("SiiNIF", Variant(p.NifEmpresa));
      cabecera->Escribir("SiiTipoComunicacion", Variant(TipoComunicacion(v.cbcomunicacion.texto)));
      cabecera->Escribir("zOPT_Empresa_Velmorix", Variant(p.RutaEmpresaActiva));
    };
    nuevoConstructor();
    // 3. Registros en el orden de la colección.
    linea = 3;
    vb::StringBuilder excluidos;
    // Pointers into the collection, kept in the same order as the details were added. The
    // library's "Registro n" is taken as the 1-based position in this vector.
    std::vector<COBROENMETALICOCOL*> incluidos;
    auto anadir = [&](const COBROENMETALICOCOL& r) {
      std::shared_ptr<vb::Dispatch> d = CrearObjeto("VxSIIGCol.DetalleOpMetalicoAnual");
      Detalle(*d, r);
      constructor->Invocar("AñadirDetalle", {Variant(d)});
    };
    vb::Collection& c = ColeccionCobrosMetalico();
    for (long i = 1; i <= c.Count(); ++i) {
      COBROENMETALICOCOL& r = CobroEn(i);
      if (r.OM00EstadoRegistro < exclusion.umbral) {
        ++presentadas;
        incluidos.push_back(&r);
        anadir(r);
      } else {
        excluidos.Append("El registro de la cuenta " + r.OM13CuentaContable + " del cliente " +
                         r.OM03ContraparteNombreRazon + exclusion.final + "\r\n");
      }
    }
    // 4. Fichero (sin enviar), última ruta y auditoría. Un registro que la librería no admite (un
    // cliente sin tipo de identificación, por ejemplo) queda fuera con su error grave, se lista y
    // los demás se declaran igual.
    if (presentadas > 0) {
      linea = 41;
      const std::string carpeta = LeerConfiguracion("CLSII", "", UtilidadesHost().DataFolder("") + "SII/", "SII", "1", "");
      linea = 42;
      std::string ruta;
      // Each failed ToXML removes one record and retries, so the loop ends on the first success or
      // once every record has been rejected. In the second case ruta stays empty.
      while (!incluidos.empty()) {
        try {
          ruta = constructor->Invocar("ToXML", {Variant(carpeta), Variant(false), Variant(p.RegimenSeleccionado)})
                     .ComoTexto();
          break;
        } catch (const vb::VbError& e) {
          const size_t n = RegistroRechazado(e.Descripcion());
          // Errors that do not name a record, or that name a number past the included records, are
          // rethrown to the outer handler.
          if (n == 0 || n > incluidos.size()) throw;
          COBROENMETALICOCOL& r = *incluidos[n - 1];
          // Skips the colon and the character after it: in "Registro 3: NIF vacío" the colon is at
          // index 10, Mid starts at 1-based 13 and gives "NIF vacío".
          const std::string motivo = vb::Mid(e.Descripcion(), static_cast<long>(e.Descripcion().find(':')) + 3);
          // The state and the incidence are written into the collection record itself, so the
          // rejection stays with the record after this run.
          r.OM00EstadoRegistro = kErrorGrave;
          r.OM12IncidenciaRegistro += r.OM13CuentaContable + "\t" + r.OM03ContraparteNombreRazon +
                                      "\tERROR: LA AGENCIA NO ADMITE EL REGISTRO: " + motivo + "\r\n";
          const std::string aviso = "El registro de la cuenta " + r.OM13CuentaContable + " del cliente " +
                                    r.OM03ContraparteNombreRazon + " no se ha presentado: " + motivo;
          excluidos.Append(aviso + "\r\n");
          if (p.ModoAutomatico) p.RegistroErroresAutomatico.Append(aviso + "\r\n");
          incluidos.erase(incluidos.begin() + static_cast<long>(n - 1));
          // Kept in step with incluidos so the error log reports the count actually being
          // serialized.
          presentadas = static_cast<long>(incluidos.size());
          nuevoConstructor();
          // Re-added in the same order so the numbers in the next library error still match the
          // indices of incluidos.
          for (const COBROENMETALICOCOL* i : incluidos) anadir(*i);
        }
      }
      // When every record was rejected there is no file, so RutaXmlGenerado keeps its earlier
      // value and no audit line is written.
      if (!incluidos.empty()) {
        p.RutaXmlGenerado = ruta;
        linea = 43;
        GrabarAuditoria("Procesos\\" + v.Libroregistro.texto + " Presentacion de Cobros Metalico Tipo comunicación " +
                            v.cbcomunicacion.texto,
                        0, "");
        // A returned path of "ERROR" still becomes RutaXmlGenerado, but the function reports
        // false.
        resultado = ruta != "ERROR";
      }
    }
    // 5. Listado de los excluidos, también cuando no entró ninguno.
    linea = 5;
    if (!vb::Trim(excluidos.Text()).empty())
      UtilidadesHost().PrintListing(5, "Incidencias en la presentación de cobros en metálico", excluidos.Text(),
                                    vb::FechaATexto(vb::Now()), "", "0", "", "", 1, "");
  } catch (const vb::VbError& e) {
    // The error is copied into Err before logging, because both the log and the message read Err;
    // Err is cleared at the end so the caller does not see it.
    vb::Err().Desde(e);
    LogControl_RegistrarError("sii.xml.cobros_metalico.generate.failed", "sii.xml", "CobrosEnMetalico",
                              "Generar_XML_CobrosEnMetalico", "build-and-serialize", linea,
                              std::string("automatico=") + (p.ModoAutomatico ? "True" : "False") +
                                  "; presentadas=" + std::to_string(presentadas) +
                                  "; regimen_impositivo=" + std::to_string(p.RegimenSeleccionado));
    const vb::ErrObjeto& err = vb::Err();
    if (p.ModoAutomatico)
      p.RegistroErroresAutomatico.Append(std::to_string(err.Number) + ". " + err.Description + "\r\n");
    else
      ui::MsgBox(std::to_string(err.Number) + "\r\n\r\n" + err.Description + "\r\n\r\n" + err.Source, ui::vbCritical,
                 "Velmorix SII");
    vb::Err().Clear();
  }
  return resultado;
}

}  // namespace cobrosmetalico
