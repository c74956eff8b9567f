// Declarante, registros y marco de ToXML de los constructores de mensajes.
#include "DLLGCol/builders/ConstructorMensaje.h"

#include "DLLGCol/EstadoLibreria.h"
#include "DLLGCol/builders/FormatoMensaje.h"
#include "DLLGCol/builders/ServiciosRed.h"
#include "DLLGCol/transport/Certificados.h"
#include "DLLGCol/transport/Endpoints.h"
#include "files/FicheroAtomico.h"
#include "files/Rutas.h"
#include "shared/CrearDirectorio.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"

namespace VxSIIGCol {

std::shared_ptr<SiiCabecera> ConstructorMensaje::Emisor() {
  // La única manera de que nazca una cabecera: leer Emisor de un constructor que no tiene.
  if (!emisor_) emisor_ = std::make_shared<SiiCabecera>();
  // Hands out the object it holds, so fields set by the client are the ones the header writer
  // reads.
  return emisor_;
}

// Accepts null; the next read of Emisor then creates a new, empty cabecera.
void ConstructorMensaje::Emisor(std::shared_ptr<SiiCabecera> cabecera) { emisor_ = std::move(cabecera); }

// Accepts only objects whose class descriptor is the very one infoDetalle_ returns, compared by
// address, so any other class is rejected.
void ConstructorMensaje::AñadirDetalle(const vb::Variant& detalle) {
  auto o = detalle.ComoObjeto();
  // Nothing raises 91 before any change, and a wrong class raises 13, also before any change.
  if (!o) vb::Raise(vb::errObjetoNoEstablecido, {}, kLibreria);
  if (&o->Clase() != &infoDetalle_()) vb::Raise(vb::errTipos, {}, kLibreria);
  // The collection is created on the first add, so a builder with no records holds none.
  if (!detalles_) detalles_ = vb::NuevaColeccion();
  detalles_->Add(vb::Variant(o));
}

// Builds messages such as "<Class>.ToXML: operación aún no disponible en esta versión"; the
// default EscribirXml and Datos use it.
void ConstructorMensaje::NoDisponible(const std::string& miembro) const {
  vb::Raise(vb::errLlamadaNoValida, Clase().Nombre() + "." + miembro + ": operación aún no disponible en esta versión",
            kLibreria);
}

// --- Sobre y cabecera ---

void AbrirSobre(EscritorXml& x, std::string_view lineaLR, std::string_view lineaInformacion, bool conHeader) {
  x.Linea(0, "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>");
  // The Envelope start tag is left open here; lineaInformacion must end with ">" to close it, as
  // the IVA overload's second line does.
  x.Linea(2, std::string("<soapenv:Envelope xmlns:soapenv=\"") + kEspacioSoap + "\"");
  x.Linea(2, lineaLR);
  x.Linea(2, lineaInformacion);
  // When conHeader is set, an empty Header element goes between the namespaces and Body.
  if (conHeader) x.Linea(2, "<soapenv:Header/>");
  x.Linea(5, "<soapenv:Body>");
}

void AbrirSobre(EscritorXml& x, bool iva, bool conHeader) {
  // Both namespaces come from EspacioNombres, chosen by the iva flag.
  AbrirSobre(x, "xmlns:siiLR = \"" + EspacioNombres(iva, "SuministroLR") + "\"",
             "xmlns:sii=\"" + EspacioNombres(iva, "SuministroInformacion") + "\">", conHeader);
}

// Closes what AbrirSobre opened, Body first, so the two calls must be paired.
void CerrarSobre(EscritorXml& x) {
  x.Linea(4, "</soapenv:Body>");
  x.Linea(0, "</soapenv:Envelope>");
}

// Tag names take o.prefijo; for example, "sii" gives "sii:Cabecera".
void EscribirCabecera(EscritorXml& x, SiiCabecera& emisor, const OpcionesCabecera& o) {
  const std::string p(o.prefijo);
  x.Abrir(9, p + ":Cabecera");
  x.Hoja(13, p + ":IDVersionSii", vb::Trim(Estado().VersionEsquema));
  x.Abrir(13, p + ":Titular");
  // The name is trimmed, cleaned, then passed to TextoMaximo with the limit 120 and the label used
  // in its message.
  x.Hoja(17, p + ":NombreRazon",
         TextoMaximo(LimpiarTexto(vb::Trim(emisor.SiiNombreRazon)), 120, "Nombre del declarante"));
  const std::string representante = vb::Trim(emisor.Sii_OPT_NifRepresentante);
  // The representative is written only when the option is on and the trimmed NIF is not blank; it
  // is cleaned only when representanteLimpio is set. The declarant NIF is trimmed but never
  // cleaned.
  if (o.representante && !representante.empty())
    x.Hoja(17, p + ":NIFRepresentante", o.representanteLimpio ? LimpiarTexto(representante) : representante);
  x.Hoja(17, p + ":NIF", vb::Trim(emisor.SiiNIF));
  x.Cerrar(13, p + ":Titular");
  // Writes "A" followed by the enum's value, so A1_Modificacion_de_facturas_registros gives "A1".
  if (o.tipoComunicacion)
    x.Hoja(13, p + ":TipoComunicacion", "A" + std::to_string(static_cast<int32_t>(emisor.SiiTipoComunicacion)));
  x.Cerrar(9, p + ":Cabecera");
}

// --- Marco de ToXML ---

namespace {

// Un servicio de red que este proceso no lleva: error 5, nada se envía.
[[noreturn]] void SinTransporte(const char* que) {
  // Raises error 5 when a network hook in RedMensajes is empty; it never returns.
  vb::Raise(vb::errLlamadaNoValida, std::string("Este proceso no lleva el transporte: no puede ") + que, kLibreria);
}

}  // namespace

void ConstructorMensaje::ExigirRegistros() const {
  if (NumeroDetalles() == 0)
    vb::Raise(vb::errLlamadaNoValida, Clase().Nombre() + ".ToXML: no hay registros; no se escribe ningún mensaje",
              kLibreria);
}

// The version is reloaded when none is loaded or when it came from another regime's file.
void ConstructorMensaje::PrepararEstado(int32_t regimen) {
  // La versión se carga una vez por régimen: la de IVA no vale para un mensaje de IGIC del mismo proceso.
  if (vb::Trim(Estado().VersionEsquema).empty() || Estado().FicheroVersion != FicheroVersionSii(regimen)) {
    if (!RedMensajes().cargarVersion) SinTransporte("cargar la versión del esquema");
    RedMensajes().cargarVersion(regimen);
  }
  // A blank work folder is set through Varios_EstablecerRutaSii("").
  if (vb::Trim(Estado().RutaSii).empty()) Varios_EstablecerRutaSii("");
}

// The name is the folder, the NIF checked by TrozoRuta, the label, the communication number if
// asked for, and "_DDMMYYhhmmss.xml", with each part two digits. Reading Emisor creates an empty
// cabecera if there is none.
std::string ConstructorMensaje::NombreFichero(const std::string& carpeta, std::string_view etiqueta, bool conNumero) {
  auto& emisor = *Emisor();
  std::string nombre = carpeta + TrozoRuta(vb::Trim(emisor.SiiNIF), "El NIF del declarante");
  nombre.append(etiqueta);
  if (conNumero) nombre += std::to_string(static_cast<int32_t>(emisor.SiiTipoComunicacion));
  const vb::Fecha ahora = vb::Now();
  char sello[32];
  // The stamp is 17 characters plus the terminator, which fits the 32-byte buffer; Anio() % 100
  // keeps two digits.
  std::snprintf(sello, sizeof sello, "_%02d%02d%02d%02d%02d%02d.xml", ahora.Dia(), ahora.Mes(), ahora.Anio() % 100,
                ahora.Hora(), ahora.Minuto(), ahora.Segundo());
  return nombre + sello;
}

void ConstructorMensaje::ExigirMaximoRegistros() const {
  if (NumeroDetalles() > kMaximoRegistrosMensaje)
    vb::Raise(vb::errLlamadaNoValida,
              Clase().Nombre() + ".ToXML: " + std::to_string(NumeroDetalles()) +
                  " registros; un mensaje admite como máximo " + std::to_string(kMaximoRegistrosMensaje) +
                  "; no se escribe ningún mensaje",
              kLibreria);
}

// The provisional file is "mensaje.xml" inside the given folder, and the writer writes into it.
MensajeEnCurso::MensajeEnCurso(const std::string& carpeta) : f_(carpeta + "mensaje.xml"), x_(f_) {
  // Writes the UTF-8 byte-order mark before any XML.
  f_.Escribir("\xEF\xBB\xBF");
}

namespace {

// When not sending, the result is the path; when sending, it is whatever the enviar hook returns
// for that path and index.
vb::Variant EntregarEscrito(const std::string& ruta, bool enviar, int16_t indiceEnvio) {
  if (!enviar) return vb::Variant(ruta);
  if (!RedMensajes().enviar) SinTransporte("enviar el mensaje");
  return vb::Variant(RedMensajes().enviar(ruta, indiceEnvio));
}

}  // namespace

vb::Variant MensajeEnCurso::Entregar(const std::string& ruta, const std::vector<std::string>& carpetas, bool enviar,
                                     int16_t indiceEnvio) {
  // The writer is flushed first, so the file holds the whole message before it is confirmed.
  x_.Volcar();
  // Folders are created in list order, and DestinoEjercicioPeriodo lists the parent first.
  for (const auto& c : carpetas) CrearDirectorio(c);
  // The send happens only after the file is confirmed under its final path.
  f_.ConfirmarNuevo(ruta);
  return EntregarEscrito(ruta, enviar, indiceEnvio);
}

vb::Variant ConstructorMensaje::EntregarMensaje(const std::string& ruta, const std::string& texto,
                                                const std::vector<std::string>& carpetas, bool enviar,
                                                int16_t indiceEnvio) {
  for (const auto& c : carpetas) CrearDirectorio(c);
  {
    rutas::FicheroAtomico f(ruta);
    f.Escribir("\xEF\xBB\xBF");
    f.Escribir(texto);
    f.ConfirmarNuevo();
  }
  return EntregarEscrito(ruta, enviar, indiceEnvio);
}

// --- Constructores de libro ---

void ConstructorLibro::EscribirXml(EscritorXml&, bool) { NoDisponible("ToXML"); }

// Writes into memory and returns the text; no file is touched.
std::string ConstructorLibro::GenerarXml(bool iva) {
  EscritorXml x;
  EscribirXml(x, iva);
  return x.Sacar();
}

// Checks one record alone. Errors 91 or 13 from AñadirDetalle come before the try and reach the
// caller. An ErrorRegistroMensaje becomes "number. reason"; any other VbError, or success, gives
// "".
std::string ConstructorLibro::ComprobarDetalle(const vb::Variant& detalle, int32_t RegimenImpositivo) {
  // El registro solo, con el escritor del libro; los añadidos vuelven a su sitio pase lo que pase.
  vb::ColeccionPtr anadidos = std::move(Detalles());
  // Leaves the builder with no collection, so AñadirDetalle starts a new one holding only this
  // record.
  Detalles().reset();
  struct Devolver {
    vb::ColeccionPtr& destino;
    vb::ColeccionPtr& guardados;
    // Runs on every exit, including thrown errors, and puts the saved records back while dropping
    // the one-record collection.
    ~Devolver() { destino = std::move(guardados); }
  } devolver{Detalles(), anadidos};
  AñadirDetalle(detalle);
  EscritorXml x;
  try {
    EscribirXml(x, EsRegimenIva(RegimenImpositivo));
  } catch (const ErrorRegistroMensaje& e) {
    return std::to_string(e.Numero()) + ". " + e.Motivo();
  } catch (const vb::VbError&) {
  }
  return {};
}

DatosLibro ConstructorLibro::Datos() const { NoDisponible("ToXML"); }

// A blank path, after trimming, falls back to RutaSii; otherwise RutaXML is used untrimmed.
std::string ConstructorLibro::CarpetaBase(const std::string& RutaXML) {
  return vb::Trim(RutaXML).empty() ? Estado().RutaSii : RutaXML;
}

// An explicit RutaXML is a file path, so the provisional file goes in that file's folder.
std::string ConstructorLibro::CarpetaProvisional(const std::string& RutaXML) {
  return vb::Trim(RutaXML).empty() ? Estado().RutaSii : rutas::Carpeta(RutaXML);
}

std::string ConstructorLibro::CarpetaBaseCreada(const std::string& RutaXML) {
  const std::string base = CarpetaBase(RutaXML);
  CrearDirectorio(base);
  return base;
}

DestinoMensaje ConstructorLibro::DestinoEjercicioPeriodo(const std::string& RutaXML, const std::string& ejercicio,
                                                         const std::string& periodo) {
  const std::string base = CarpetaBase(RutaXML);
  DestinoMensaje d;
  // base is used as a prefix with no separator added, so it must end in one. For example, "/sii/"
  // with ejercicio X and periodo Y gives carpeta "/sii/X/Y/" and carpetas "/sii/X/" then
  // "/sii/X/Y/".
  const std::string carpetaEjercicio = base + TrozoRuta(ejercicio, "El ejercicio") + "/";
  d.carpeta = carpetaEjercicio + TrozoRuta(periodo, "El periodo") + "/";
  d.carpetas = {carpetaEjercicio, d.carpeta};
  return d;
}

DestinoMensaje ConstructorLibro::Destino(const std::string& RutaXML) {
  DestinoMensaje d;
  // An explicit path is used as the full file name with no folders to create; otherwise only the
  // folder RutaSii is set.
  if (!vb::Trim(RutaXML).empty()) d.ruta = RutaXML;
  else d.carpeta = Estado().RutaSii;
  return d;
}

vb::Variant ConstructorLibro::ToXML(const std::string& RutaXML, bool Enviar, int32_t RegimenImpositivo) {
  // Both counts are checked, and Datos can raise, before the version is loaded or any file is
  // opened.
  ExigirRegistros();
  ExigirMaximoRegistros();
  const DatosLibro datos = Datos();
  PrepararEstado(RegimenImpositivo);
  const bool iva = EsRegimenIva(RegimenImpositivo);
  MensajeEnCurso mensaje(CarpetaProvisional(RutaXML));
  EscribirXml(mensaje.Escritor(), iva);
  // An empty writer means the book wrote nothing for this regime, so it raises an error that names
  // the regime.
  if (mensaje.Escritor().Vacio())
    vb::Raise(vb::errLlamadaNoValida,
              Clase().Nombre() + ".ToXML: este libro no se presenta en el régimen " + std::to_string(RegimenImpositivo),
              kLibreria);
  const DestinoMensaje d = Destino(RutaXML);
  // An explicit RutaXML is kept as given; otherwise the name is built from the book's label and
  // the cabecera.
  const std::string ruta = d.ruta.empty() ? NombreFichero(d.carpeta, datos.etiqueta, datos.conNumero) : d.ruta;
  return mensaje.Entregar(ruta, d.carpetas, Enviar, datos.indiceEnvio);
}

}  // namespace VxSIIGCol
