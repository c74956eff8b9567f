// Puerto de pruebas con respuestas en cola.
#include "ui/ScriptedUi.h"

#include <stdexcept>

namespace ui {

// Every entry starts with answer vbOK, empty text and no callbacks; each Esperar method then sets
// only the field its request type reads.
ScriptedUi::Esperado ScriptedUi::Nuevo(Tipo tipo, std::string filtro) {
  Esperado e;
  e.tipo = tipo;
  e.filtro = std::move(filtro);
  return e;
}

static const char* NombreTipo(ScriptedUi::Tipo t) {
  switch (t) {
    case ScriptedUi::Tipo::Caja: return "caja";
    case ScriptedUi::Tipo::Formulario: return "formulario";
    case ScriptedUi::Tipo::Valor: return "valor";
    case ScriptedUi::Tipo::Carpeta: return "carpeta";
    case ScriptedUi::Tipo::Fecha: return "fecha";
    case ScriptedUi::Tipo::Soporte: return "soporte";
    default: return "registro";
  }
}

// Each Esperar call appends to the back of cola_, so expectations are consumed in the order they
// were scripted, and returns *this so calls chain, as in EsperarCaja(vbYes).EsperarValor("12").
ScriptedUi& ScriptedUi::EsperarCaja(Respuesta respuesta, std::string contiene) {
  Esperado e = Nuevo(Tipo::Caja, std::move(contiene));
  e.respuesta = respuesta;
  cola_.push_back(std::move(e));
  return *this;
}

ScriptedUi& ScriptedUi::EsperarFormulario(std::function<bool(Formulario&)> responder, std::string titulo) {
  Esperado e = Nuevo(Tipo::Formulario, std::move(titulo));
  e.formulario = std::move(responder);
  cola_.push_back(std::move(e));
  return *this;
}

ScriptedUi& ScriptedUi::EsperarValor(std::string respuesta, std::string etiqueta) {
  Esperado e = Nuevo(Tipo::Valor, std::move(etiqueta));
  e.texto = std::move(respuesta);
  cola_.push_back(std::move(e));
  return *this;
}

ScriptedUi& ScriptedUi::EsperarCarpeta(std::string respuesta) {
  // Folder, date, record and support expectations carry an empty filter, so they match any request
  // of their type.
  Esperado e = Nuevo(Tipo::Carpeta, std::string());
  e.texto = std::move(respuesta);
  cola_.push_back(std::move(e));
  return *this;
}

ScriptedUi& ScriptedUi::EsperarFecha(std::string respuesta) {
  Esperado e = Nuevo(Tipo::Fecha, std::string());
  e.texto = std::move(respuesta);
  cola_.push_back(std::move(e));
  return *this;
}

ScriptedUi& ScriptedUi::EsperarRegistro(std::string respuesta) {
  Esperado e = Nuevo(Tipo::Registro, std::string());
  e.texto = std::move(respuesta);
  cola_.push_back(std::move(e));
  return *this;
}

ScriptedUi& ScriptedUi::EsperarSoporte(std::function<AccionSoporte(PeticionSoporte&)> responder) {
  Esperado e = Nuevo(Tipo::Soporte, std::string());
  e.soporte = std::move(responder);
  cola_.push_back(std::move(e));
  return *this;
}

// With alInesperado set, the message goes to it and control returns to Siguiente, which then
// answers with a cancelling entry; without it the logic_error ends the call.
void ScriptedUi::Inesperado(const std::string& descripcion) {
  std::string texto = "Petición inesperada de la interfaz: " + descripcion;
  if (alInesperado) alInesperado(texto);
  else throw std::logic_error(texto);
}

ScriptedUi::Esperado ScriptedUi::Siguiente(Tipo tipo, const std::string& descripcion, const std::string& textoParaFiltro) {
  // Logged before matching, so registro also lists requests that turn out to be unexpected.
  registro.push_back(std::string(NombreTipo(tipo)) + ": " + descripcion);
  // A request matches only if the queue has an entry, the front has the same type and, when the
  // front has a filter, the filter occurs as a substring of textoParaFiltro; filter "total"
  // matches the text "el total es 5".
  if (cola_.empty() || cola_.front().tipo != tipo ||
      (!cola_.front().filtro.empty() && textoParaFiltro.find(cola_.front().filtro) == std::string::npos)) {
    Inesperado(std::string(NombreTipo(tipo)) + " \"" + descripcion + "\"" +
               (cola_.empty() ? std::string(" (no se esperaba ninguna)")
                              : std::string(" (se esperaba ") + NombreTipo(cola_.front().tipo) + " \"" +
                                    cola_.front().filtro + "\")"));
    // On a mismatch the front entry stays queued, and this entry's vbCancel, empty text and
    // missing callbacks become cancel, false, "" or Cancelar in the callers.
    Esperado vacio = Nuevo(tipo, std::string());
    vacio.respuesta = vbCancel;
    return vacio;
  }
  Esperado e = std::move(cola_.front());
  cola_.pop_front();
  return e;
}

Respuesta ScriptedUi::MsgBox(const Caja& caja) {
  // Stored before matching, so cajas keeps the box even if Siguiente throws.
  cajas.push_back(caja);
  // The description shows title and text, but the filter is checked against the text alone.
  Esperado e = Siguiente(Tipo::Caja, caja.titulo + ": " + caja.texto, caja.texto);
  return e.respuesta;
}

bool ScriptedUi::MostrarFormulario(Formulario& formulario) {
  Esperado e = Siguiente(Tipo::Formulario, formulario.titulo, formulario.titulo);
  // The cancelling entry has no function, so an unexpected form counts as not accepted.
  if (!e.formulario) return false;
  return e.formulario(formulario);
}

std::string ScriptedUi::PromptValue(const std::string& etiqueta, int, int, const std::string&, const std::string&, int) {
  return Siguiente(Tipo::Valor, etiqueta, etiqueta).texto;
}

std::string ScriptedUi::PickFolder(const std::string& titulo) { return Siguiente(Tipo::Carpeta, titulo, titulo).texto; }

std::string ScriptedUi::PickDate(const std::string& inicial) { return Siguiente(Tipo::Fecha, inicial, inicial).texto; }

std::string ScriptedUi::PickRecord(const std::string& tabla, const std::string&, const std::string&, int, int,
                                   const std::string&, int) {
  return Siguiente(Tipo::Registro, tabla, tabla).texto;
}

// Listings, documents and programs are only recorded and never consume the queue, so no
// expectation is scripted for them.
void ScriptedUi::VerListado(const Listado& listado) {
  registro.push_back("listado: " + listado.titulo);
  listados.push_back(listado);
}

bool ScriptedUi::AbrirDocumento(const std::string& rutaODireccion) {
  registro.push_back("abrir: " + rutaODireccion);
  abiertos.push_back(rutaODireccion);
  return aperturaCorrecta;
}

bool ScriptedUi::IniciarPrograma(const std::string& programa, const std::vector<std::string>& argumentos) {
  registro.push_back("programa: " + programa);
  // Each entry of programas holds the program first, then its arguments in order.
  std::vector<std::string> linea{programa};
  linea.insert(linea.end(), argumentos.begin(), argumentos.end());
  programas.push_back(linea);
  return aperturaCorrecta;
}

AccionSoporte ScriptedUi::MostrarPeticionSoporte(PeticionSoporte& peticion) {
  // The copy is taken before the responder runs, so peticiones keeps the request as it arrived
  // while the responder edits the caller's object.
  peticiones.push_back(peticion);
  Esperado e = Siguiente(Tipo::Soporte, peticion.codigo, peticion.codigo);
  // Unexpected requests and entries without a responder give Cancelar.
  return e.soporte ? e.soporte(peticion) : AccionSoporte::Cancelar;
}

}  // namespace ui
