// Capa fina sobre SQLite para HostTable: conexión y sentencia con RAII, funciones SQL propias con
// las que se comparan y ordenan los campos (y sobre las que se construyen los índices), paso de
// celdas y traducción de los códigos de error de SQLite a VbError.
//
// Funciones SQL (deterministas; se registran en cada conexión, también en la que crea el fichero):
//   vxt(v)             clave plegada de un campo de texto
//   vxd(v)             día de un campo de fecha (NULL si el campo no guarda una fecha)
//   vxn(v)             número de un campo de número u hora (NULL si no guarda un número)
//   vxl(v, tabla, col) clave plegada del texto que devuelve Field para esa columna
//   vxcomo(t, patron)  LIKE con "*" sobre un texto plegado (patrón de CodificarPatron)
//   vxtodos(patron, tabla, v1…vN)  algún campo del registro casa con el patrón
#pragma once
#include <sqlite3.h>

#include <string>

#include "hosttable/Filtro.h"
#include "hosttable/Valores.h"

namespace hosttable {

class Sentencia {
public:
  Sentencia() = default;
  Sentencia(sqlite3* db, const std::string& sql, const std::string& tabla);
  ~Sentencia();
  Sentencia(Sentencia&& o) noexcept : st_(o.st_), tabla_(std::move(o.tabla_)) { o.st_ = nullptr; }
  Sentencia& operator=(Sentencia&& o) noexcept;
  Sentencia(const Sentencia&) = delete;
  Sentencia& operator=(const Sentencia&) = delete;

  sqlite3_stmt* Get() const { return st_; }
  // Paso: true con fila, false al acabar; error como VbError. Tras false la sentencia queda lista.
  bool Paso();
  void Reiniciar();  // reset + quitar enlaces
  void Entero(int i, int64_t v) { sqlite3_bind_int64(st_, i, v); }
  void Real(int i, double v) { sqlite3_bind_double(st_, i, v); }
  void Texto(int i, const std::string& v) {
    sqlite3_bind_text(st_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
  }
  void Celda(int i, const hosttable::Celda& c);
  int64_t ColumnaEntera(int i) const { return sqlite3_column_int64(st_, i); }
  void LeerCelda(int i, hosttable::Celda& c) const;

private:
  sqlite3_stmt* st_ = nullptr;
  std::string tabla_;
};

// Mientras vive, la sentencia queda reiniciada al salir del ámbito (libera la lectura).
class UsoSentencia {
public:
  explicit UsoSentencia(Sentencia& s) : s_(s) {}
  ~UsoSentencia() { s_.Reiniciar(); }
  UsoSentencia(const UsoSentencia&) = delete;
  UsoSentencia& operator=(const UsoSentencia&) = delete;

private:
  Sentencia& s_;
};

class Conexion {
public:
  Conexion() = default;
  // Abre un fichero existente (o lo crea con crear = true). Errores como VbError.
  Conexion(const std::string& ruta, bool crear, const std::string& tabla);
  ~Conexion();
  Conexion(Conexion&& o) noexcept : db_(o.db_), tabla_(std::move(o.tabla_)) { o.db_ = nullptr; }
  Conexion& operator=(Conexion&& o) noexcept;
  Conexion(const Conexion&) = delete;
  Conexion& operator=(const Conexion&) = delete;

  sqlite3* Get() const { return db_; }
  bool Abierta() const { return db_ != nullptr; }
  void Ejecutar(const std::string& sql);
  const std::string& Tabla() const { return tabla_; }

private:
  sqlite3* db_ = nullptr;
  std::string tabla_;  // nombre para los mensajes
};

[[noreturn]] void ErrorSqlite(sqlite3* db, int rc, const std::string& tabla);
std::string CodificarPatron(const Patron& p);

}  // namespace hosttable
