// Validación con libxml2 contra los esquemas publicados de la AEAT y de la ATC (carpetas aeat/ y
// atc/ de la carpeta de esquemas). Cada esquema se compila una vez, al primer uso; validar es
// seguro desde varios hilos (un contexto de validación por llamada).
#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "TablaServicios.h"

typedef struct _xmlNode xmlNode;
typedef struct _xmlSchema xmlSchema;

namespace agencia {

enum class Esquema { SuministroLR, RespuestaSuministro, ConsultaLR, RespuestaConsultaLR };

class ValidadorEsquemas {
public:
  explicit ValidadorEsquemas(std::string carpetaEsquemas);
  ~ValidadorEsquemas();
  ValidadorEsquemas(const ValidadorEsquemas&) = delete;
  ValidadorEsquemas& operator=(const ValidadorEsquemas&) = delete;

  // Errores de validación de un elemento y su subárbol (vacío: válido). Lanza std::runtime_error
  // si el esquema no se puede cargar.
  std::vector<std::string> Validar(Regimen regimen, Esquema esquema, xmlNode* elemento) const;

  // Lo mismo para un texto XML: si es un sobre SOAP se valida el primer hijo de Body, si no, la raíz.
  // Un texto mal formado da un error.
  std::vector<std::string> ValidarTexto(Regimen regimen, Esquema esquema, const std::string& xml) const;

  const std::string& Carpeta() const { return carpeta_; }

private:
  xmlSchema* Cargar(Regimen regimen, Esquema esquema) const;

  std::string carpeta_;
  mutable std::mutex mutex_;
  mutable xmlSchema* esquemas_[2][4] = {};
};

}  // namespace agencia
