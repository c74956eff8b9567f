// Respuesta de la Agencia leída de la memoria (ver la cabecera).
#include "submission/RespuestaEnMemoria.h"

#include "files/Rutas.h"

namespace envio {

namespace {

constexpr const char* kPrefijo = "memoria:";

// La que vive ahora (una sola a la vez en la práctica: la del envío en curso).
const RespuestaEnMemoria* g_activa = nullptr;
const std::string* g_texto = nullptr;

}  // namespace

RespuestaEnMemoria::RespuestaEnMemoria(const std::string& peticion, std::string texto)
    : ruta_(kPrefijo + rutas::Unir(rutas::Carpeta(peticion), "Respuesta_" + rutas::NombreSinExtension(peticion) + "." +
                                                                  rutas::Extension(peticion))),
      texto_(std::move(texto)),
      anterior_(g_activa) {
  g_activa = this;
  g_texto = &texto_;
}

RespuestaEnMemoria::~RespuestaEnMemoria() {
  g_activa = anterior_;
  g_texto = anterior_ ? &anterior_->texto_ : nullptr;
}

const std::string* TextoEnMemoria(const std::string& ruta) {
  return g_activa && g_activa->Ruta() == ruta ? g_texto : nullptr;
}

bool EsRespuestaEnMemoria(const std::string& ruta) { return ruta.rfind(kPrefijo, 0) == 0; }

std::string TextoEnMemoriaSinGrabar() {
  return "La respuesta de la Agencia no se pudo guardar en ninguna carpeta y sus resultados no se han podido grabar en "
         "la tabla de estado o en el libro: no se ha grabado nada. Estos documentos quedan por presentar y la Agencia "
         "contestará como duplicados los que ya aceptó.";
}

}  // namespace envio
