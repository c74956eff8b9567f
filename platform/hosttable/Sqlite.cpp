// Conexión, sentencias y funciones SQL de HostTable.
#include "hosttable/Sqlite.h"

#include <memory>
#include <vector>

#include "hosttable/Errores.h"
#include "vb/Reloj.h"
#include "vb/VbError.h"

namespace hosttable {

namespace {

// Hasta 5 s en pasos cortos, con la espera del reloj del programa: las pruebas, con su reloj
// falso, no esperan de verdad a que una tabla cogida a propósito se suelte.
constexpr int kEsperaTablaMs = 5000;
constexpr int kPasoEsperaTablaMs = 20;

// SQLite passes the number of earlier calls, starting at 0. With 20 ms steps, the 250th call
// returns 0, and the waiting operation then fails with SQLITE_BUSY after about 5 s of program
// clock.
int EsperarTablaLibre(void*, int intentos) {
  if (intentos * kPasoEsperaTablaMs >= kEsperaTablaMs) return 0;
  vb::Sleep(kPasoEsperaTablaMs);
  return 1;
}

// BLOB falls into the default branch and is read as text. Only the member for the chosen type is
// written, so a reused Celda keeps stale values in the others.
void CeldaDeValor(sqlite3_value* v, Celda& c) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
      c.tipo = Celda::Tipo::Entero;
      c.entero = sqlite3_value_int64(v);
      break;
    case SQLITE_FLOAT:
      c.tipo = Celda::Tipo::Real;
      c.real = sqlite3_value_double(v);
      break;
    case SQLITE_NULL:
      c.tipo = Celda::Tipo::Nulo;
      break;
    default: {
      c.tipo = Celda::Tipo::Texto;
      const unsigned char* t = sqlite3_value_text(v);
      c.texto.assign(t ? reinterpret_cast<const char*>(t) : "", static_cast<size_t>(sqlite3_value_bytes(v)));
    }
  }
}

void ResultadoTexto(sqlite3_context* ctx, const std::string& s) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, since s is usually a temporary.
  sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

// NULL gives empty text, so null and blank fields fold to the same key. Non-text values are turned
// to text with a default-constructed CampoTabla before folding.
void FnTexto(sqlite3_context* ctx, int, sqlite3_value** a) {
  switch (sqlite3_value_type(a[0])) {
    case SQLITE_NULL:
      sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
      return;
    case SQLITE_TEXT: {
      const unsigned char* t = sqlite3_value_text(a[0]);
      ResultadoTexto(ctx, ClavePlegada(std::string_view(reinterpret_cast<const char*>(t),
                                                        static_cast<size_t>(sqlite3_value_bytes(a[0])))));
      return;
    }
    default: {
      Celda c;
      CeldaDeValor(a[0], c);
      CampoTabla texto;
      ResultadoTexto(ctx, ClavePlegada(TextoLeido(texto, c)));
    }
  }
}

// Only integer cells hold days; text that could not be read as a date when stored gives NULL.
void FnDia(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (sqlite3_value_type(a[0]) == SQLITE_INTEGER) sqlite3_result_int64(ctx, sqlite3_value_int64(a[0]));
  else sqlite3_result_null(ctx);
}

void FnNumero(sqlite3_context* ctx, int, sqlite3_value** a) {
  int t = sqlite3_value_type(a[0]);
  if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) sqlite3_result_value(ctx, a[0]);
  else sqlite3_result_null(ctx);
}

const CampoTabla* CampoDe(sqlite3_value* tabla, sqlite3_value* columna) {
  int t = sqlite3_value_int(tabla);
  int col = sqlite3_value_int(columna);
  const auto& tipos = TodosLosTipos();
  if (t < 0 || static_cast<size_t>(t) >= tipos.size()) return nullptr;
  const Disposicion& d = DisposicionDe(static_cast<TipoTabla>(t));
  if (col < 0 || static_cast<size_t>(col) >= d.campos.size()) return nullptr;
  return &d.campos[col];
}

void FnLeido(sqlite3_context* ctx, int, sqlite3_value** a) {
  const CampoTabla* campo = CampoDe(a[1], a[2]);
  if (!campo) {
    sqlite3_result_error(ctx, "vxl: columna desconocida", -1);
    return;
  }
  Celda c;
  CeldaDeValor(a[0], c);
  // The key matches vxt's folding, but numbers and dates are formatted with the column's own class
  // and format.
  ResultadoTexto(ctx, ClavePlegada(TextoLeido(*campo, c)));
}

// Patrón decodificado: trozos literales separados por comodines.
struct PatronDecodificado {
  std::vector<std::string> trozos;
};

// Example: "AB\*C*D" gives pieces {"AB*C","D"}. A trailing backslash stays literal, and a pattern
// with no '*' gives one piece, which means an exact match.
PatronDecodificado Decodificar(std::string_view p) {
  PatronDecodificado r;
  r.trozos.emplace_back();
  for (size_t i = 0; i < p.size(); ++i) {
    char c = p[i];
    if (c == '\\' && i + 1 < p.size()) r.trozos.back().push_back(p[++i]);
    else if (c == '*') r.trozos.emplace_back();
    else r.trozos.back().push_back(c);
  }
  return r;
}

// The first piece must be a prefix and the last a suffix. The middle pieces are searched left to
// right, each at its earliest spot after the previous one. Example: pieces {"A","B",""} match
// "AXBY".
bool Coincide(std::string_view t, const std::vector<std::string>& tr) {
  if (tr.size() == 1) return t == tr[0];
  const std::string& primero = tr.front();
  const std::string& ultimo = tr.back();
  // Keeps the prefix and suffix from overlapping: "ABA" fails "AB*BA", which needs four
  // characters.
  if (t.size() < primero.size() + ultimo.size()) return false;
  if (t.compare(0, primero.size(), primero) != 0) return false;
  if (t.compare(t.size() - ultimo.size(), ultimo.size(), ultimo) != 0) return false;
  size_t pos = primero.size();
  size_t fin = t.size() - ultimo.size();
  for (size_t k = 1; k + 1 < tr.size(); ++k) {
    if (tr[k].empty()) continue;
    // The search zone ends where the suffix starts, so a middle piece cannot reuse the suffix's
    // characters.
    std::string_view zona = t.substr(pos, fin - pos);
    size_t h = zona.find(tr[k]);
    if (h == std::string_view::npos) return false;
    pos += h + tr[k].size();
  }
  return true;
}

const PatronDecodificado* PatronDe(sqlite3_context* ctx, sqlite3_value** a, int indice) {
  // A decoded pattern is kept as auxdata on that argument, so a constant pattern is decoded once
  // instead of once per row.
  auto* p = static_cast<PatronDecodificado*>(sqlite3_get_auxdata(ctx, indice));
  if (p) return p;
  const unsigned char* t = sqlite3_value_text(a[indice]);
  auto nuevo = std::make_unique<PatronDecodificado>(Decodificar(
      std::string_view(t ? reinterpret_cast<const char*>(t) : "", static_cast<size_t>(sqlite3_value_bytes(a[indice])))));
  PatronDecodificado* crudo = nuevo.release();
  // Ownership passes to SQLite, which calls the deleter when it drops the data.
  sqlite3_set_auxdata(ctx, indice, crudo, [](void* x) { delete static_cast<PatronDecodificado*>(x); });
  // set_auxdata puede liberar el dato al momento: se vuelve a pedir.
  p = static_cast<PatronDecodificado*>(sqlite3_get_auxdata(ctx, indice));
  return p;
}

void FnComo(sqlite3_context* ctx, int, sqlite3_value** a) {
  const unsigned char* t = sqlite3_value_text(a[0]);
  std::string_view texto(t ? reinterpret_cast<const char*>(t) : "", static_cast<size_t>(sqlite3_value_bytes(a[0])));
  const PatronDecodificado* p = PatronDe(ctx, a, 1);
  if (p) {
    sqlite3_result_int(ctx, Coincide(texto, p->trozos) ? 1 : 0);
    return;
  }
  // Without a cached pattern, it is decoded for this call only.
  PatronDecodificado local = Decodificar(std::string_view(
      reinterpret_cast<const char*>(sqlite3_value_text(a[1])), static_cast<size_t>(sqlite3_value_bytes(a[1]))));
  sqlite3_result_int(ctx, Coincide(texto, local.trozos) ? 1 : 0);
}

// Arguments are the pattern, the table number, then the cells in layout order. The loop stops at
// the shorter of the arguments and the layout, and the first matching field gives 1.
void FnTodos(sqlite3_context* ctx, int n, sqlite3_value** a) {
  int t = sqlite3_value_int(a[1]);
  const auto& tipos = TodosLosTipos();
  if (t < 0 || static_cast<size_t>(t) >= tipos.size()) {
    sqlite3_result_error(ctx, "vxtodos: tabla desconocida", -1);
    return;
  }
  const Disposicion& d = DisposicionDe(static_cast<TipoTabla>(t));
  const PatronDecodificado* p = PatronDe(ctx, a, 0);
  PatronDecodificado local;
  if (!p) {
    local = Decodificar(std::string_view(reinterpret_cast<const char*>(sqlite3_value_text(a[0])),
                                         static_cast<size_t>(sqlite3_value_bytes(a[0]))));
    p = &local;
  }
  Celda c;
  for (int i = 2; i < n && static_cast<size_t>(i - 2) < d.campos.size(); ++i) {
    CeldaDeValor(a[i], c);
    // Skipping NULL means a null field never matches, not even "*", though its text would be
    // empty.
    if (c.tipo == Celda::Tipo::Nulo) continue;
    if (Coincide(ClavePlegada(TextoLeido(d.campos[i - 2], c)), p->trozos)) {
      sqlite3_result_int(ctx, 1);
      return;
    }
  }
  sqlite3_result_int(ctx, 0);
}

void Registrar(sqlite3* db, const char* nombre, int args, void (*fn)(sqlite3_context*, int, sqlite3_value**),
               const std::string& tabla) {
  // SQLITE_DETERMINISTIC is what lets SQLite use these functions in index expressions.
  int rc = sqlite3_create_function_v2(db, nombre, args, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                      nullptr, fn, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) ErrorSqlite(db, rc, tabla);
}

}  // namespace

[[noreturn]] void ErrorSqlite(sqlite3* db, int rc, const std::string& tabla) {
  std::string detalle = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  // Masking with 0xff turns any extended code into its primary code. Every branch raises, so the
  // function never returns.
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      vb::Raise(errTablaBloqueada, "La tabla «" + tabla + "» está bloqueada por otro proceso: " + detalle, kOrigen);
    case SQLITE_READONLY:
      vb::Raise(errSoloLectura, "La tabla «" + tabla + "» no admite escritura: " + detalle, kOrigen);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      vb::Raise(errFormatoTabla, "El fichero de la tabla «" + tabla + "» no es válido o está dañado: " + detalle,
                kOrigen);
    case SQLITE_CANTOPEN:
      vb::Raise(errTablaNoEncontrada, "No se puede abrir la tabla «" + tabla + "»: " + detalle, kOrigen);
    default:
      vb::Raise(errES, "Error de lectura o escritura en la tabla «" + tabla + "»: " + detalle, kOrigen);
  }
}

// Pieces are folded the same way as the text vxcomo compares. '\' and '*' inside a piece are
// escaped so Decodificar gives back the same pieces. Example: {"a*b","c"} gives "A\*B*C".
std::string CodificarPatron(const Patron& p) {
  std::string r;
  for (size_t i = 0; i < p.trozos.size(); ++i) {
    if (i > 0) r.push_back('*');
    std::string trozo = Plegado(p.trozos[i]);
    for (char c : trozo) {
      if (c == '\\' || c == '*') r.push_back('\\');
      r.push_back(c);
    }
  }
  return r;
}

// ---------------------------------------------------------------- sentencia

Sentencia::Sentencia(sqlite3* db, const std::string& sql, const std::string& tabla) : tabla_(tabla) {
  int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &st_, nullptr);
  if (rc != SQLITE_OK) {
    // The statement is finalized and cleared so the destructor never finalizes a half-made one.
    sqlite3_finalize(st_);
    st_ = nullptr;
    // Una selección que el motor no puede preparar por su tamaño no es un fallo del fichero.
    const std::string detalle = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // Parser limits are caught by the primary code or by message text and raised as a selection
    // error rather than a file error.
    if ((rc & 0xff) == SQLITE_TOOBIG || detalle.find("parser stack overflow") != std::string::npos ||
        detalle.find("too large") != std::string::npos || detalle.find("too many SQL variables") != std::string::npos)
      vb::Raise(errSintaxisSeleccion,
                "La selección sobre la tabla «" + tabla + "» es demasiado compleja (demasiadas condiciones o "
                "paréntesis anidados): " + detalle,
                kOrigen);
    ErrorSqlite(db, rc, tabla);
  }
}

Sentencia::~Sentencia() { sqlite3_finalize(st_); }

Sentencia& Sentencia::operator=(Sentencia&& o) noexcept {
  // The old statement is finalized before taking the other's, and the source is left null so it
  // finalizes nothing.
  if (this != &o) {
    sqlite3_finalize(st_);
    st_ = o.st_;
    tabla_ = std::move(o.tabla_);
    o.st_ = nullptr;
  }
  return *this;
}

bool Sentencia::Paso() {
  int rc = sqlite3_step(st_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  sqlite3* db = sqlite3_db_handle(st_);
  std::string tabla = tabla_;
  // The statement is reset before raising so it can be stepped again after the error.
  sqlite3_reset(st_);
  ErrorSqlite(db, rc, tabla);
}

void Sentencia::Reiniciar() {
  // A default-constructed or moved-from Sentencia has no statement, and UsoSentencia may still
  // call this.
  if (!st_) return;
  sqlite3_reset(st_);
  sqlite3_clear_bindings(st_);
}

// Text goes through Texto, which binds a copy, so c may go away before the step.
void Sentencia::Celda(int i, const hosttable::Celda& c) {
  switch (c.tipo) {
    case hosttable::Celda::Tipo::Nulo:
      sqlite3_bind_null(st_, i);
      break;
    case hosttable::Celda::Tipo::Entero:
      sqlite3_bind_int64(st_, i, c.entero);
      break;
    case hosttable::Celda::Tipo::Real:
      sqlite3_bind_double(st_, i, c.real);
      break;
    case hosttable::Celda::Tipo::Texto:
      Texto(i, c.texto);
      break;
  }
}

// Maps types the same way as CeldaDeValor, so a cell read back equals the cell written.
void Sentencia::LeerCelda(int i, hosttable::Celda& c) const {
  switch (sqlite3_column_type(st_, i)) {
    case SQLITE_INTEGER:
      c.tipo = hosttable::Celda::Tipo::Entero;
      c.entero = sqlite3_column_int64(st_, i);
      break;
    case SQLITE_FLOAT:
      c.tipo = hosttable::Celda::Tipo::Real;
      c.real = sqlite3_column_double(st_, i);
      break;
    case SQLITE_NULL:
      c.tipo = hosttable::Celda::Tipo::Nulo;
      break;
    default: {
      c.tipo = hosttable::Celda::Tipo::Texto;
      const unsigned char* t = sqlite3_column_text(st_, i);
      c.texto.assign(t ? reinterpret_cast<const char*>(t) : "", static_cast<size_t>(sqlite3_column_bytes(st_, i)));
    }
  }
}

// ---------------------------------------------------------------- conexión

Conexion::Conexion(const std::string& ruta, bool crear, const std::string& tabla) : tabla_(tabla) {
  // With NOMUTEX, SQLite does not lock the connection, so one Conexion must not be used by two
  // threads at once.
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (crear ? SQLITE_OPEN_CREATE : 0);
  int rc = sqlite3_open_v2(ruta.c_str(), &db_, flags, nullptr);
  // Falling back to read-only happens only without crear. When creating, rc keeps the error, db_
  // stays null, and the open fails below.
  if (rc == SQLITE_READONLY || rc == SQLITE_CANTOPEN) {
    // Un fichero sin permiso de escritura se abre para leer; escribir dará error 3027.
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    if (!crear) rc = sqlite3_open_v2(ruta.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  }
  if (rc != SQLITE_OK) {
    std::string detalle = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    vb::Raise(errTablaNoEncontrada, "No se puede abrir la tabla «" + tabla_ + "»: " + detalle, kOrigen);
  }
  // Turning extended codes off makes calls return primary codes.
  sqlite3_extended_result_codes(db_, 0);
  // Espera acotada a que otro proceso suelte la tabla.
  sqlite3_busy_handler(db_, EsperarTablaLibre, nullptr);
  // Each connection registers the functions, because queries and indexes in the file call them by
  // name.
  Registrar(db_, "vxt", 1, FnTexto, tabla_);
  Registrar(db_, "vxd", 1, FnDia, tabla_);
  Registrar(db_, "vxn", 1, FnNumero, tabla_);
  Registrar(db_, "vxl", 3, FnLeido, tabla_);
  Registrar(db_, "vxcomo", 2, FnComo, tabla_);
  // -1 lets vxtodos take any number of arguments, one per field of the layout.
  Registrar(db_, "vxtodos", -1, FnTodos, tabla_);
}

Conexion::~Conexion() {
  // sqlite3_close_v2 delays the real close until the connection's statements are finalized.
  if (db_) sqlite3_close_v2(db_);
}

Conexion& Conexion::operator=(Conexion&& o) noexcept {
  if (this != &o) {
    if (db_) sqlite3_close_v2(db_);
    db_ = o.db_;
    tabla_ = std::move(o.tabla_);
    o.db_ = nullptr;
  }
  return *this;
}

void Conexion::Ejecutar(const std::string& sql) {
  char* error = nullptr;
  int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    // The exec message is freed because ErrorSqlite reads the text again through sqlite3_errmsg.
    sqlite3_free(error);
    ErrorSqlite(db_, rc, tabla_);
  }
}

}  // namespace hosttable
