// Almacén de ajustes del paquete: una base SQLite (settings.db) con un valor por programa,
// sección y clave; la comparación no distingue mayúsculas (mayúsculas españolas).
#pragma once
#include <optional>
#include <string>

struct sqlite3;

class AlmacenAjustes {
public:
  explicit AlmacenAjustes(std::string ruta);
  ~AlmacenAjustes();
  AlmacenAjustes(const AlmacenAjustes&) = delete;
  AlmacenAjustes& operator=(const AlmacenAjustes&) = delete;

  std::optional<std::string> Leer(const std::string& programa, const std::string& seccion, const std::string& clave);
  void Grabar(const std::string& programa, const std::string& seccion, const std::string& clave, const std::string& valor);
  const std::string& Ruta() const { return ruta_; }

private:
  void Abrir();
  std::string ruta_;
  sqlite3* db_ = nullptr;
};
