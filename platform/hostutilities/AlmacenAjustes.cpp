// Ajustes en SQLite: se abre al primer uso y crea el fichero y la tabla si faltan.
#include "hostutilities/AlmacenAjustes.h"

#include <sqlite3.h>

#include <filesystem>

#include "files/FicheroAtomico.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace {
// Sentencia preparada que se libera al salir del ámbito.
class Sentencia {
public:
  // A failed prepare raises before the object exists, so the destructor only ever finalizes
  // statements that were built.
  Sentencia(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK)
      vb::Raise(vb::errES, std::string("Error en el almacén de ajustes: ") + sqlite3_errmsg(db), "HostUtilities");
  }
  ~Sentencia() { sqlite3_finalize(st_); }
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so temporaries such as the result of vb::Plegar
  // may be destroyed before Paso runs; the explicit length keeps any embedded zero bytes.
  void Texto(int i, const std::string& v) { sqlite3_bind_text(st_, i, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT); }
  int Paso() { return sqlite3_step(st_); }
  std::string Columna(int i) {
    const unsigned char* t = sqlite3_column_text(st_, i);
    // A NULL column gives an empty string. The length comes from sqlite3_column_bytes rather than
    // the terminator, so bytes after an embedded zero are kept.
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(st_, i))) : std::string();
  }

private:
  sqlite3_stmt* st_ = nullptr;
};
}  // namespace

AlmacenAjustes::AlmacenAjustes(std::string ruta) : ruta_(std::move(ruta)) {}

AlmacenAjustes::~AlmacenAjustes() {
  if (db_) sqlite3_close(db_);
}

// Opens lazily on the first Leer or Grabar. Once db_ is set, later calls return at once and do not
// rerun the schema.
void AlmacenAjustes::Abrir() {
  if (db_) return;
  std::error_code ec;
  // The error code is ignored: if the folder cannot be made, sqlite3_open_v2 fails next and
  // reports it.
  rutas::CrearCarpetaPrivada(std::filesystem::path(ruta_).parent_path().string(), ec);
  // FULLMUTEX puts the connection in serialized mode, so one handle can be used from several
  // threads.
  if (sqlite3_open_v2(ruta_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
    std::string e = db_ ? sqlite3_errmsg(db_) : "sin memoria";
    // SQLite may hand back a handle even when opening fails. It is closed and db_ cleared so the
    // next call tries to open again.
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    vb::Raise(vb::errAccesoRuta, "No se puede abrir el almacén de ajustes: " + e, "HostUtilities");
  }
  // Waits up to 5000 ms for another connection's lock before a statement returns SQLITE_BUSY.
  sqlite3_busy_timeout(db_, 5000);
  char* error = nullptr;
  const char* esquema =
      "PRAGMA journal_mode=WAL;"
      "CREATE TABLE IF NOT EXISTS ajustes ("
      " programa_clave TEXT NOT NULL, seccion_clave TEXT NOT NULL, clave_clave TEXT NOT NULL,"
      " programa TEXT NOT NULL, seccion TEXT NOT NULL, clave TEXT NOT NULL, valor TEXT NOT NULL,"
      " PRIMARY KEY (programa_clave, seccion_clave, clave_clave));";
  if (sqlite3_exec(db_, esquema, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string e = error ? error : "";
    sqlite3_free(error);
    vb::Raise(vb::errES, "Error en el almacén de ajustes: " + e, "HostUtilities");
  }
}

// Matches only on the three folded key columns. Any step result other than a row, including an
// error, comes back as std::nullopt.
std::optional<std::string> AlmacenAjustes::Leer(const std::string& programa, const std::string& seccion, const std::string& clave) {
  Abrir();
  Sentencia s(db_, "SELECT valor FROM ajustes WHERE programa_clave=?1 AND seccion_clave=?2 AND clave_clave=?3");
  s.Texto(1, vb::Plegar(programa));
  s.Texto(2, vb::Plegar(seccion));
  s.Texto(3, vb::Plegar(clave));
  if (s.Paso() == SQLITE_ROW) return s.Columna(0);
  return std::nullopt;
}

void AlmacenAjustes::Grabar(const std::string& programa, const std::string& seccion, const std::string& clave,
                            const std::string& valor) {
  Abrir();
  // The upsert updates only valor. The original spellings in columns 4–6 stay as first written,
  // even when a later call uses a different spelling that folds to the same key.
  Sentencia s(db_,
              "INSERT INTO ajustes VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) "
              "ON CONFLICT (programa_clave, seccion_clave, clave_clave) DO UPDATE SET valor=excluded.valor");
  s.Texto(1, vb::Plegar(programa));
  s.Texto(2, vb::Plegar(seccion));
  s.Texto(3, vb::Plegar(clave));
  s.Texto(4, programa);
  s.Texto(5, seccion);
  s.Texto(6, clave);
  s.Texto(7, valor);
  // A single-row INSERT finishes with SQLITE_DONE. Any other result raises using the connection's
  // last error text.
  if (s.Paso() != SQLITE_DONE) vb::Raise(vb::errES, std::string("Error al grabar un ajuste: ") + sqlite3_errmsg(db_), "HostUtilities");
}
