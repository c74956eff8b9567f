#include "receivedmessages/GeneracionRecibidas.h"

#include <array>
#include <vector>
#include <unordered_set>

#include "shared/LogControl.h"
#include "common/Auditoria.h"
#include "common/Configuracion.h"
#include "common/CrearObjeto.h"
#include "common/FacturasFuera.h"
#include "common/MedidorProgreso.h"
#include "common/Programa.h"
#include "common/TiposFactura.h"
#include "host/IdentidadFactura.h"
#include "host/LibroIva.h"
#include "hostutilities/HostUtilities.h"
#include "ui/UiPort.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

namespace recibidas {

using hosttable::Filtro;
using vb::Trim;
using vb::Variant;
using namespace libroiva;

namespace {

// Las facturas que quedaron fuera del mensaje de la generación en curso, una por línea.
std::string& FacturasFueraDeEstaGeneracion() {
  static std::string lista;
  return lista;
}

// La fila de una factura que la Agencia no admitiría: marcada en rojo, fuera del registro de los
// documentos del envío, contada y dicha.
void DejarFilaFuera(VentanaMensajeRecibidas& v, int fila, const std::string& numero, const std::string& nif,
                    const std::string& rechazo) {
  constexpr uint32_t kRojo = 255;
  for (int col = 1; col < v.FX1.Cols(); ++col) v.FX1.CellBackColor(fila, col, kRojo);
  ElPrograma().FilasFueraDelMensaje.insert(fila);
  const std::string factura = numero + " (" + nif + ")";
  sinpresentar::AnotarFacturaFuera(v.libro, factura, "la Agencia no la admitiría (" + rechazo + ")");
  FacturasFueraDeEstaGeneracion() += factura + ": " + rechazo + vb::vbCrLf;
}

constexpr const char* kTitulo = "Velmorix SII";

// Lo que cambia de un constructor a otro en su marco.
struct Rasgos {
  const char* nombre;
  const char* evento;
  const char* etiqueta;
};
const Rasgos& RasgosDe(Constructor c) {
  static const std::array<Rasgos, 4> kRasgos = {{
      {"Generar_XML_Recibidas_IVA", "sii.xml.recibidas_iva.generate.failed", "Generar XML Recibidas IVA"},
      {"Generar_XML_Recibidas_IVA_ANT", "sii.xml.recibidas_iva_legacy.generate.failed", "Generar XML Recibidas IVA"},
      {"Generar_XML_Recibidas_IGIC", "sii.xml.recibidas_igic.generate.failed", "Generar XML Recibidas IGIC"},
      {"Generar_XML_Recibidas_IGIC_ANT", "sii.xml.recibidas_igic_legacy.generate.failed", "Generar XML Recibidas IGIC"},
  }};
  return kRasgos[static_cast<size_t>(c)];
}

bool TieneNul(const std::string& texto) {
  // La última posición no cuenta (ni un NIF de un carácter).
  for (long i = 1; i < vb::Len(texto); ++i)
    if (vb::Mid(texto, i, 1) == std::string(1, '\0')) return true;
  return false;
}

// Formas del número de asiento con que se busca. El "Id" de la rejilla lo lleva con seis cifras
// ("000010") y el libro como se anotó ("10"): primero sin los ceros de delante, luego tal cual.
std::vector<std::string> FormasAsiento(const std::string& asiento) {
  const std::string numero = Trim(asiento);
  if (numero.empty() || numero.find_first_not_of("0123456789") != std::string::npos) return {asiento};
  const size_t cifra = numero.find_first_not_of('0');
  const std::string sinCeros = cifra == std::string::npos ? "0" : numero.substr(cifra);
  if (sinCeros == asiento) return {asiento};
  return {sinCeros, asiento};
}

}  // namespace

int32_t TipoFacturaColumna(const std::string& texto, bool igic) {
  const std::string codigo = igic ? vb::UCase(texto) : texto;
  if (const int32_t n = NumeroTipoFacturaSii(codigo, igic)) return n;
  if (igic) {
    const double n = vb::Val(texto);
    if (n == 24 || n == 25) return static_cast<int32_t>(n);
  }
  return 0;
}

std::shared_ptr<vb::Dispatch>& SiiRecibidasCompartido() {
  static std::shared_ptr<vb::Dispatch> compartido;
  return compartido;
}

ResultadoRecibidas GenerarRecibidas(Constructor c, VentanaMensajeRecibidas& v) {
  Programa& p = ElPrograma();
  const Rasgos& r = RasgosDe(c);
  const bool igic = EsIgic(c), anterior = EsAnterior(c);
  ResultadoRecibidas res;
  bool abortar = false, falloMensaje = false, enMensaje = false;
  vb::PasoAPaso paso([&](int linea) {
    const vb::ErrObjeto& e = vb::Err();
    const bool silencioso = e.Number == 424 || e.Number == 381;
    if (enMensaje) falloMensaje = true;
    if (!silencioso)
      LogControl_RegistrarError(r.evento, "sii.xml", "FrmSII", r.nombre, "build-and-serialize", linea,
                                std::string("automatico=") + (p.ModoAutomatico ? "True" : "False") +
                                    "; regimen_impositivo=" + std::to_string(p.RegimenSeleccionado));
    if (p.ModoAutomatico) {
      p.RegistroErroresAutomatico.Append(std::string(r.etiqueta) + vb::vbTab + std::to_string(e.Number) + ". " +
                                         e.Description + vb::vbCrLf);
      return;
    }
    if (silencioso) {
      abortar = true;
      return;
    }
    const std::string dos = vb::vbCrLf + vb::vbCrLf;
    ui::MsgBox(std::to_string(e.Number) + dos + e.Description + dos + e.Source +
                   (c == Constructor::IGIC ? std::to_string(linea) : std::string()),
               ui::vbCritical, kTitulo);
  });
  auto falla = [&](const std::string& texto) {
    if (p.ModoAutomatico) p.RegistroErroresAutomatico.Append(std::string(r.etiqueta) + vb::vbTab + texto + vb::vbCrLf);
    else ui::MsgBox(texto, ui::vbCritical, kTitulo);
    return res;
  };

  // 1. Entrada: modo de fecha, NIF del declarante y de su representante.
  int32_t fechaPresentacion = 3;
  paso(10, [&] {
    fechaPresentacion = static_cast<int32_t>(vb::Val(LeerConfiguracion("Fechapresentacion", p.NifEmpresa, "3", "SII")));
    // El indicador dice lo mismo en todo el programa (true: fecha de grabación), también tras esta
    // orden, que el lector y la importación de respuestas leen después.
    p.FechaGrabacionActiva = fechaPresentacion == 4;
  });
  if (Trim(p.NifEmpresa).empty())
    return falla("No se puede generar el fichero SII. Falta NIF del Emisor. Ponga el NIF/CIF en 'Herramientas - "
                 "Personalizacion - Empresa - NIF'");
  if (TieneNul(p.NifEmpresa))
    return falla("No se puede generar el fichero SII. El NIF del Emisor tiene un error. Revise el NIF/CIF en "
                 "'Herramientas - Personalizacion - Empresa - NIF'");
  std::string representante;
  if (vb::UCase(vb::Left(p.NifEmpresa, 1)) == "K") {
    representante = Trim(LeerConfiguracion("NIFRepresentante", p.NifEmpresa, "", "SII"));
    if (representante.empty())
      return falla("No se puede generar el fichero SII. Falta NIF del representate del Emisor menor de edad. Ponga "
                   "el NIF/CIF del representante en 'Herramientas - Personalizacion - Empresa - NIF Representante'");
    if (TieneNul(representante))
      return falla("No se puede generar el fichero SII. El NIF del representante tiene un error. Revise el NIF/CIF "
                   "en 'Herramientas - Personalizacion - Empresa - NIF Representante'");
  }
  // El indicador de progreso: sólo los de IVA.
  auto indicador = [&](int32_t valor, std::optional<double> maximo = std::nullopt) {
    if (!igic) GaugeBas_Dibujar(valor, maximo);
  };
  indicador(0);
  indicador(-1);
  auto& compartido = SiiRecibidasCompartido();
  paso(20, [&] {
    if (!compartido) compartido = CrearObjeto("VxSIIGCol.SiiRecibidas");
    auto cabecera = compartido->Leer("Emisor").ComoObjeto();
    cabecera->Escribir("SiiNombreRazon", p.NombreFiscalEmpresa);
    if (!representante.empty()) cabecera->Escribir("Sii_OPT_NifRepresentante", representante);
    cabecera->Escribir("SiiNIF", p.NifEmpresa);
    cabecera->Escribir("SiiTipoComunicacion", static_cast<int32_t>(vb::Val(vb::Mid(v.comunicacion, 2, 1))));
    cabecera->Escribir("zOPT_Empresa_Velmorix", p.RutaEmpresaActiva);
  });
  if (abortar) return res;

  // 2. El libro, dos veces: el recorrido y las líneas de cada factura.
  const std::string ruta = anterior ? Ruta(p.CarpetaDatosAnterior, p.NumeroEmpresaAnterior)
                                    : Ruta(p.CarpetaDatos, p.NumeroEmpresa);
  hosttable::HostTable libro, lineas;
  paso(30, [&] {
    libro.Open(ruta);
    libro.MoveFirst();
    lineas.Open(ruta);
    lineas.MoveFirst();
  });
  // Claves de las facturas ya añadidas: una clave cuenta entera (una que empieza como otra no
  // es la misma factura).
  std::unordered_set<std::string> hechas;
  const int filas = v.FX1.Rows();
  for (int fila = 1; fila <= filas - 1 && !abortar; ++fila) {
    indicador(fila, v.FX1.Rows() - 1);
    auto celda = [&](int col) { return col < v.FX1.Cols() && fila < v.FX1.Rows() ? v.FX1.TextMatrix(fila, col) : std::string(); };
    // 4. Filas que se toman.
    if (Trim(Trim(celda(1)) + Trim(celda(2))).empty()) continue;
    if (v.pestana == kPestanaIncorrecto) {
      v.FX1.Row = fila;
      v.FX1.Col = 2;
      if (v.FX1.CellBackColor(fila, 2) == 0) continue;
    }
    // 5. Valores de la fila.
    struct {
      std::string periodo, asiento, fechaLibro;
      int32_t tipoFactura = 0;
    } base;
    const std::string periodo = Trim(celda(11));
    base.periodo = periodo.empty() || !vb::IsNumeric(Variant(periodo)) ? periodo : vb::FormatoNumero(vb::Val(periodo), "00");
    base.tipoFactura = TipoFacturaColumna(celda(12), igic);
    bool buscar = true;
    paso(40, [&] {
      if (v.pestana == kPestanaPendientes) {
        base.asiento = vb::Mid(celda(30), 1, 6);
        base.fechaLibro = vb::Mid(celda(30), 7, 8);
        return;
      }
      // Un id en blanco no busca nada: casaría con todas las líneas sin id del libro.
      if (Trim(celda(30)).empty()) return;
      libro.SetFilter(Filtro::Campo("ID SII").Igual(celda(30)));
      libro.MoveFirst();
      if (libro.RecordCount() == 0) return;
      base.asiento = libro.Field(kAsiento, 0).ComoTexto();
      base.fechaLibro = fechaPresentacion == 4 ? libro.FieldByName("Fecha Grabacion").ComoTexto()
                                               : libro.Field(kFechaContable, 0).ComoTexto();
    });
    // 6-7. La búsqueda: asiento y fecha, número y NIF. Fuera de "Pendientes", sin asiento ni
    // fecha la de IGIC del ejercicio busca por el número y las demás no buscan.
    const bool sinAsiento = base.asiento.empty() && base.fechaLibro.empty();
    const std::string numero = Trim(celda(8)), nif = Trim(celda(1));
    if (v.pestana != kPestanaPendientes && sinAsiento && (c != Constructor::IGIC || numero.empty())) buscar = false;
    if (!buscar) continue;
    const bool porAsiento = !(c == Constructor::IGIC && sinAsiento);
    auto filtro = [&](const char* campoNumero, const std::string& asiento) {
      Filtro f = Filtro::Campo(campoNumero).Igual(numero);
      if (porAsiento)
        f = f.Y(Filtro::Campo("ASIENTO (DOC) CONTABLE").Igual(asiento))
                .Y(Filtro::Campo(fechaPresentacion == 4 ? "FECHA grabacion" : "FECHA CONTABLE").Igual(base.fechaLibro));
      if (!nif.empty()) f = f.Y(Filtro::Campo("N.I.F.").Igual(nif));
      return f;
    };
    const char* campoNumero = vb::Len(numero) > 16 ? "FACTURA EXTEND" : "FACTURA No.";
    // La fila lleva el ID SII de su factura, que está en todas sus líneas (el lector lo escribe
    // antes): se buscan por él. Por número, asiento y fecha se juntaban las facturas de un asiento
    // sin número (el número sólo en el extendido) y la segunda salía con los datos de la primera.
    const std::string idFila = Trim(celda(v.pestana == kPestanaPendientes ? 32 : 30));
    const bool porId = !idFila.empty();
    paso(50, [&] {
      if (porId) {
        libro.SetFilter(Filtro::Campo("ID SII").Igual(idFila));
        libro.MoveFirst();
        return;
      }
      for (const std::string& asiento : FormasAsiento(base.asiento)) {
        libro.SetFilter(filtro(campoNumero, asiento));
        libro.MoveFirst();
        // La de IGIC del ejercicio prueba otra vez con el número extendido.
        if (c == Constructor::IGIC && libro.RecordCount() == 0) {
          libro.SetFilter(filtro("FACTURA EXTEND", asiento));
          libro.MoveFirst();
        }
        if (libro.RecordCount() != 0) break;
      }
    });
    // 8. Las facturas de la selección, una por clave.
    std::string claveFila;
    while (!abortar) {
      bool fin = false;
      paso(60, [&] {
        fin = libro.Eof();
        // La de IGIC del ejercicio pasa de una línea de AIEM al principio de una selección de
        // varias; si era la última, la pasada acaba.
        if (!fin && c == Constructor::IGIC && libro.RecordCount() > 1 && libro.Field(kLetra, 0).ComoTexto() == "A") {
          libro.MoveNext();
          fin = libro.Eof();
        }
      });
      if (fin) break;
      std::string clave;
      paso(70, [&] { clave = ClaveFactura(libro); });
      // Una fila es una factura: buscada por su ID, la primera de la selección (otra que llevara el
      // mismo ID no toma los datos de esta fila).
      if (porId && claveFila.empty()) claveFila = clave;
      if (porId && clave != claveFila) {
        paso(110, [&] { libro.MoveNext(); });
        continue;
      }
      if (!hechas.count(clave)) {
        std::shared_ptr<vb::Dispatch> registro;
        paso(80, [&] { registro = CrearObjeto("VxSIIGCol.DetalleRecibidas"); });
        if (registro) {
          FacturaRecibida factura{c, v.FX1, fila, v.pestana, libro, lineas, *registro, paso};
          factura.periodo = base.periodo;
          factura.tipoFactura = base.tipoFactura;
          factura.asiento = base.asiento;
          factura.fechaLibro = base.fechaLibro;
          LlenarRegistro(factura);
          // La que la Agencia no admitiría (un valor que su esquema rechaza) no detiene el libro:
          // su fila queda marcada, fuera del mensaje y sin registrar, y se presenta el resto.
          bool dentro = false;
          paso(90, [&] {
            if (!compartido) compartido = CrearObjeto("VxSIIGCol.SiiRecibidas");
            const std::string rechazo = Trim(
                compartido->Invocar("ComprobarDetalle", {Variant(registro), Variant(p.RegimenSeleccionado)}).ComoTexto());
            if (!rechazo.empty()) {
              DejarFilaFuera(v, fila, Trim(libro.Field(kFactura, 0).ComoTexto()), Trim(libro.Field(kNif, 0).ComoTexto()),
                             rechazo);
              return;
            }
            compartido->Invocar("AñadirDetalle", {Variant(registro)});
            dentro = true;
            res.encontradas = true;
          });
          hechas.insert(clave);
          if (dentro && v.pestana == kPestanaIncorrecto) paso(100, [&] {
              v.FX1.TextMatrix(fila, 1, Trim(libro.Field(kNif, 0).ComoTexto()));
              v.FX1.TextMatrix(fila, 3, Trim(libro.Field(kNombre, 0).ComoTexto()));
              v.FX1.TextMatrix(fila, 4, Trim(base.fechaLibro));
              if (v.registrarFila) v.registrarFila(v.FX1.TextMatrix(fila, 30), fila);
            });
        }
      }
      paso(110, [&] { libro.MoveNext(); });
    }
  }

  // 3. Cierre.
  libro.Close();
  lineas.Close();
  indicador(0);
  if (abortar) return {res.encontradas, false};

  // 4. Mensaje (los del ejercicio). Un fallo de la librería no es un mensaje: ni ruta, ni
  // auditoría, ni envío.
  if (anterior || !res.encontradas) return res;
  std::string escrito;
  enMensaje = true;
  paso(120, [&] {
    const std::string carpeta = LeerConfiguracion("CLSII", "", UtilidadesHost().DataFolder() + "SII/", "SII", "1", "");
    if (!compartido) compartido = CrearObjeto("VxSIIGCol.SiiRecibidas");
    escrito = compartido->Invocar("ToXML", {Variant(carpeta), Variant(false), Variant(p.RegimenSeleccionado)}).ComoTexto();
  });
  enMensaje = false;
  if (falloMensaje || Trim(escrito).empty() || escrito == "ERROR") {
    sinpresentar::AnotarLibroSinPresentar(v.libro, "el mensaje no se pudo escribir");
    p.RutaXmlGenerado.clear();
    res.fallo = true;
    res.encontradas = false;
    return res;
  }
  p.RutaXmlGenerado = escrito;
  paso(130, [&] {
    GrabarAuditoria("Procesos\\" + v.libro + (igic ? " Presentacion de facturas IGIC Tipo comunicación "
                                                    : " Presentacion de facturas IVA Tipo comunicación ") +
                    v.comunicacion);
  });
  return res;
}

bool Generar_XML_Recibidas_IVA(VentanaMensajeRecibidas& v) { return GenerarRecibidas(Constructor::IVA, v).encontradas; }
bool Generar_XML_Recibidas_IVA_ANT(VentanaMensajeRecibidas& v) { return GenerarRecibidas(Constructor::IVA_ANT, v).encontradas; }
bool Generar_XML_Recibidas_IGIC(VentanaMensajeRecibidas& v) { return GenerarRecibidas(Constructor::IGIC, v).encontradas; }
bool Generar_XML_Recibidas_IGIC_ANT(VentanaMensajeRecibidas& v) {
  return GenerarRecibidas(Constructor::IGIC_ANT, v).encontradas;
}

bool GenerarMensajeRecibidas(VentanaMensajeRecibidas& v, const std::string& inicioPeriodo, bool soloUnRegimenVisible) {
  Programa& p = ElPrograma();
  SiiRecibidasCompartido() = CrearObjeto("VxSIIGCol.SiiRecibidas");
  p.FilasFueraDelMensaje.clear();
  FacturasFueraDeEstaGeneracion().clear();
  // La lista de las que quedaron fuera, para quien está delante, al acabar la generación.
  struct Aviso {
    const std::string& libro;
    ~Aviso() {
      const std::string& lista = FacturasFueraDeEstaGeneracion();
      int n = 0;
      for (char ch : lista) n += ch == '\n';
      sinpresentar::AvisarFacturasFuera(libro, lista, n);
    }
  } aviso{v.libro};
  const bool iva = (p.EsEmpresaIVA && p.RegimenSeleccionado == 1) || (soloUnRegimenVisible && p.RegimenSeleccionado != 2);
  ResultadoRecibidas previo;
  const auto inicio = vb::TextoAFecha(Trim(inicioPeriodo));
  if (inicio && inicio->Anio() < vb::Val(p.EjercicioEmpresa) && !p.CarpetaDatosAnterior.empty())
    previo = GenerarRecibidas(iva ? Constructor::IVA_ANT : Constructor::IGIC_ANT, v);
  const ResultadoRecibidas actual = GenerarRecibidas(iva ? Constructor::IVA : Constructor::IGIC, v);
  if (actual.fallo) return false;
  if (actual.encontradas) return true;
  if (!previo.encontradas) return false;
  // Sólo el ejercicio anterior tiene facturas: el fichero lo escribe la orden, sin auditoría.
  try {
    const std::string carpeta = LeerConfiguracion("CLSII", "", UtilidadesHost().DataFolder() + "SII/", "SII", "1", "");
    const std::string escrito =
        SiiRecibidasCompartido()
            ->Invocar("ToXML", {Variant(carpeta), Variant(false), Variant(p.RegimenSeleccionado)})
            .ComoTexto();
    if (Trim(escrito).empty() || escrito == "ERROR") return false;
    p.RutaXmlGenerado = escrito;
    return true;
  } catch (const vb::VbError& e) {
    vb::Err().Desde(e);
    sinpresentar::AnotarLibroSinPresentar(v.libro, "el mensaje no se pudo escribir (error " + std::to_string(e.Numero()) +
                                                       ". " + e.Descripcion() + ")");
    LogControl_RegistrarError("sii.xml.recibidas.generate.failed", "sii.xml", "FrmSII", "GenerarMensajeRecibidas",
                              "build-and-serialize", 0,
                              std::string("automatico=") + (p.ModoAutomatico ? "True" : "False") +
                                  "; regimen_impositivo=" + std::to_string(p.RegimenSeleccionado));
    if (p.ModoAutomatico)
      p.RegistroErroresAutomatico.Append("Generar XML Recibidas" + vb::vbTab + std::to_string(e.Numero()) + ". " +
                                         e.Descripcion() + vb::vbCrLf);
    else
      ui::MsgBox(std::to_string(e.Numero()) + vb::vbCrLf + vb::vbCrLf + e.Descripcion(), ui::vbCritical, kTitulo);
    p.RutaXmlGenerado.clear();
    return false;
  }
}

}  // namespace recibidas
