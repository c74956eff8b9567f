// Almacén SQLite del simulador: sentencias preparadas con valores enlazados, cada una liberada en
// la misma función que la prepara.
#include "AlmacenAgencia.h"

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

namespace agencia {
namespace {

// Deleter for Sentencia: each prepared statement is finalized when its unique_ptr leaves scope,
// including when a later bind or step throws.
struct Finaliza {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Sentencia = std::unique_ptr<sqlite3_stmt, Finaliza>;

// The 17 columns Guardar writes, in the same order as its ?1..?17 placeholders and as the first 17
// fields LeerFila fills; changing one of these lists means changing the other two.
const char* kColumnas =
    "regimen, libro, titular, clave, ejercicio, periodo, emisor, num_serie, fecha_expedicion, contraparte, "
    "nombre_contraparte, estado, codigo_error, descripcion_error, csv, timestamp, xml";

// A NULL column and an empty one both come back as "", so callers cannot tell them apart.
std::string Columna(sqlite3_stmt* s, int i) {
  const unsigned char* t = sqlite3_column_text(s, i);
  return t ? reinterpret_cast<const char*>(t) : "";
}

// Lo que se lee: las columnas que se escriben y las del primer alta.
const std::string kLectura =
    std::string(kColumnas) + ", IFNULL(csv_alta, csv), IFNULL(timestamp_alta, timestamp), IFNULL(nombre_titular, '')";

// Reads a row selected with kLectura: the 17 written columns plus the three alta columns, 20 in
// all, matched to campos by position.
RegistroAgencia LeerFila(sqlite3_stmt* s) {
  RegistroAgencia r;
  std::string* campos[] = {&r.regimen, &r.libro,       &r.titular,     &r.clave,           &r.ejercicio, &r.periodo,
                           &r.emisor,  &r.numSerie,    &r.fechaExpedicion, &r.contraparte, &r.nombreContraparte,
                           &r.estado,  &r.codigoError, &r.descripcionError, &r.csv,        &r.timestamp, &r.xml,
                           &r.csvAlta, &r.timestampAlta, &r.nombreTitular};
  // The count 20 must match both campos and the number of columns in kLectura.
  for (int i = 0; i < 20; ++i) *campos[i] = Columna(s, i);
  return r;
}

}  // namespace

AlmacenAgencia::AlmacenAgencia(const std::string& ruta) {
  // FULLMUTEX opens the connection in serialized mode; CREATE makes the file if it does not exist.
  if (sqlite3_open_v2(ruta.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    // On failure sqlite3_open_v2 may still have allocated a handle that carries the error message;
    // a null handle means it could not allocate one. The handle is closed in both cases before
    // throwing.
    std::string error = db_ ? sqlite3_errmsg(db_) : "sin memoria";
    sqlite3_close(db_);
    db_ = nullptr;
    throw std::runtime_error("no se puede abrir la base del simulador " + ruta + ": " + error);
  }
  // A locked database is retried for up to 5000 ms before a statement reports busy.
  sqlite3_busy_timeout(db_, 5000);
  // WAL lets readers keep reading while one writer works.
  Ejecutar("PRAGMA journal_mode=WAL");
  // The primary key is the four-part identification, which is the conflict target of Guardar's
  // upsert.
  Ejecutar(
      "CREATE TABLE IF NOT EXISTS registros(regimen TEXT NOT NULL, libro TEXT NOT NULL, titular TEXT NOT NULL, "
      "clave TEXT NOT NULL, ejercicio TEXT, periodo TEXT, emisor TEXT, num_serie TEXT, fecha_expedicion TEXT, "
      "contraparte TEXT, nombre_contraparte TEXT, estado TEXT NOT NULL, codigo_error TEXT, descripcion_error TEXT, "
      "csv TEXT, timestamp TEXT, xml TEXT, orden INTEGER, PRIMARY KEY(regimen, libro, titular, clave))");
  // Bases de versiones anteriores: las columnas del primer alta se añaden (vacías: el último cambio).
  bool conAlta = false;
  {
    // If this probe fails to prepare, conAlta stays false and the ALTER statements run;
    // sqlite3_finalize on a null statement does nothing.
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT 1 FROM pragma_table_info('registros') WHERE name='csv_alta'", -1, &s,
                           nullptr) == SQLITE_OK)
      conAlta = sqlite3_step(s) == SQLITE_ROW;
    sqlite3_finalize(s);
  }
  // Only csv_alta is probed because the three columns are always added together. Rows written
  // before they existed hold NULL there, which the IFNULLs in kLectura replace with the current
  // csv, timestamp or ''.
  if (!conAlta) {
    Ejecutar("ALTER TABLE registros ADD COLUMN csv_alta TEXT");
    Ejecutar("ALTER TABLE registros ADD COLUMN timestamp_alta TEXT");
    Ejecutar("ALTER TABLE registros ADD COLUMN nombre_titular TEXT");
  }
  // These two indexes match the filters of RegistrosDeOtros: regimen, libro and either emisor or
  // contraparte.
  Ejecutar("CREATE INDEX IF NOT EXISTS registros_emisor ON registros(regimen, libro, emisor)");
  Ejecutar("CREATE INDEX IF NOT EXISTS registros_contraparte ON registros(regimen, libro, contraparte)");
  // El orden de alta se calcula con MAX(orden) en cada alta: sin índice, recorrería la tabla.
  Ejecutar("CREATE INDEX IF NOT EXISTS registros_orden ON registros(orden)");
  // AUTOINCREMENT ids grow with each insert, so ordering Historial by id gives the order in which
  // changes were written.
  Ejecutar(
      "CREATE TABLE IF NOT EXISTS historial(id INTEGER PRIMARY KEY AUTOINCREMENT, regimen TEXT NOT NULL, "
      "libro TEXT NOT NULL, titular TEXT NOT NULL, clave TEXT NOT NULL, operacion TEXT NOT NULL, csv TEXT, "
      "timestamp TEXT, estado TEXT)");
  Ejecutar(
      "CREATE TABLE IF NOT EXISTS envios(id INTEGER PRIMARY KEY AUTOINCREMENT, regimen TEXT, ruta TEXT, "
      "operacion TEXT, titular TEXT, csv TEXT, timestamp TEXT, estado_envio TEXT, lineas INTEGER)");
}

// db_ is non-null once the constructor has returned, because every failed open throws.
AlmacenAgencia::~AlmacenAgencia() { sqlite3_close(db_); }

// Runs statements that return no rows; SQLite's message is copied before sqlite3_free releases it,
// and then thrown.
void AlmacenAgencia::Ejecutar(const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::string texto = error ? error : "error de SQLite";
    sqlite3_free(error);
    throw std::runtime_error("base del simulador: " + texto);
  }
}

// BEGIN IMMEDIATE takes the write lock at the start, so a competing writer waits here under the
// busy timeout rather than failing on a later write inside the transaction.
AlmacenAgencia::Transaccion::Transaccion(AlmacenAgencia& almacen) : almacen_(almacen) {
  almacen_.Ejecutar("BEGIN IMMEDIATE");
}

// If Confirmar was never called, or its COMMIT threw, hecha_ is still false and everything since
// BEGIN is rolled back; the result is ignored because the destructor must not throw.
AlmacenAgencia::Transaccion::~Transaccion() {
  if (hecha_) return;
  sqlite3_exec(almacen_.db_, "ROLLBACK", nullptr, nullptr, nullptr);  // deshacer no puede fallar aquí
}

// hecha_ is set only after COMMIT returns without throwing.
void AlmacenAgencia::Transaccion::Confirmar() {
  almacen_.Ejecutar("COMMIT");
  hecha_ = true;
}

namespace {

// The statement is wrapped at once so that it is finalized on every path.
Sentencia Preparar(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
    throw std::runtime_error(std::string("base del simulador: ") + sqlite3_errmsg(db));
  return Sentencia(s);
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, so the string may go away before the step; the
// explicit length keeps any embedded NUL bytes.
void Enlazar(sqlite3_stmt* s, int i, const std::string& v) {
  sqlite3_bind_text(s, i, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
}

// Steps until SQLITE_DONE; any other end code, such as busy or an error, throws rather than
// returning a partial list.
std::vector<RegistroAgencia> LeerFilas(sqlite3* db, sqlite3_stmt* s) {
  std::vector<RegistroAgencia> r;
  int paso;
  while ((paso = sqlite3_step(s)) == SQLITE_ROW) r.push_back(LeerFila(s));
  if (paso != SQLITE_DONE) throw std::runtime_error(std::string("base del simulador: ") + sqlite3_errmsg(db));
  return r;
}

// For statements without result rows: the single step must end in SQLITE_DONE.
void Terminar(sqlite3* db, sqlite3_stmt* s) {
  if (sqlite3_step(s) != SQLITE_DONE) throw std::runtime_error(std::string("base del simulador: ") + sqlite3_errmsg(db));
}

}  // namespace

// Returns the row for the four-part key, or nullopt when the step yields no row.
std::optional<RegistroAgencia> AlmacenAgencia::Buscar(const std::string& regimen, const std::string& libro,
                                                      const std::string& titular, const std::string& clave) {
  Sentencia s = Preparar(db_, "SELECT " + kLectura +
                                  " FROM registros WHERE regimen=?1 AND libro=?2 AND titular=?3 AND clave=?4");
  Enlazar(s.get(), 1, regimen);
  Enlazar(s.get(), 2, libro);
  Enlazar(s.get(), 3, titular);
  Enlazar(s.get(), 4, clave);
  if (sqlite3_step(s.get()) != SQLITE_ROW) return std::nullopt;
  return LeerFila(s.get());
}

namespace {

// Appends one history row; operacion is the name chosen by Guardar or CambiarEstado.
void AnotarCambio(sqlite3* db, const RegistroAgencia& r, const std::string& operacion) {
  Sentencia s = Preparar(db,
                         "INSERT INTO historial(regimen, libro, titular, clave, operacion, csv, timestamp, estado) "
                         "VALUES(?1,?2,?3,?4,?5,?6,?7,?8)");
  const std::string* v[] = {&r.regimen, &r.libro, &r.titular, &r.clave, &operacion, &r.csv, &r.timestamp, &r.estado};
  for (int i = 0; i < 8; ++i) Enlazar(s.get(), i + 1, *v[i]);
  Terminar(db, s.get());
}

}  // namespace

// Runs a lookup, an upsert and a history insert without its own transaction; a caller that needs
// the three to be atomic wraps them in a Transaccion.
void AlmacenAgencia::Guardar(const RegistroAgencia& r) {
  // Read before the upsert, because afterwards the row would already carry the new estado and the
  // operation name could not be chosen.
  const auto previo = Buscar(r.regimen, r.libro, r.titular, r.clave);
  // Una modificación guarda lo nuevo pero deja el primer alta y el orden; un alta tras una baja
  // es un alta nueva.
  Sentencia s = Preparar(db_, std::string("INSERT INTO registros(") + kColumnas +
                                  ", orden, csv_alta, timestamp_alta, nombre_titular) VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9,"
                                  "?10,?11,?12,?13,?14,?15,?16,?17,(SELECT IFNULL(MAX(orden),0)+1 FROM registros),?15,"
                                  "?16,?18) "
                                  "ON CONFLICT(regimen, libro, titular, clave) DO UPDATE SET ejercicio=excluded.ejercicio, "
                                  "nombre_titular=excluded.nombre_titular, "
                                  "periodo=excluded.periodo, emisor=excluded.emisor, num_serie=excluded.num_serie, "
                                  "fecha_expedicion=excluded.fecha_expedicion, contraparte=excluded.contraparte, "
                                  "nombre_contraparte=excluded.nombre_contraparte, estado=excluded.estado, "
                                  "codigo_error=excluded.codigo_error, descripcion_error=excluded.descripcion_error, "
                                  "csv=excluded.csv, timestamp=excluded.timestamp, xml=excluded.xml, "
                                  "csv_alta=CASE WHEN registros.estado='Anulada' THEN excluded.csv "
                                  "ELSE IFNULL(registros.csv_alta, registros.csv) END, "
                                  "timestamp_alta=CASE WHEN registros.estado='Anulada' THEN excluded.timestamp "
                                  "ELSE IFNULL(registros.timestamp_alta, registros.timestamp) END");
  // On insert, ?15 and ?16 are reused for csv_alta and timestamp_alta, and ?18 for nombre_titular.
  // orden is MAX(orden)+1: with rows at 1 and 2 a new key gets 3, and an empty table gives 1. On
  // conflict, orden is not in the SET list, so a key keeps its first position. csv_alta and
  // timestamp_alta are replaced only when the stored estado is 'Anulada'; otherwise they are kept,
  // or taken from the old csv and timestamp when they were NULL.
  const std::string* campos[] = {&r.regimen, &r.libro,       &r.titular,     &r.clave,           &r.ejercicio, &r.periodo,
                                 &r.emisor,  &r.numSerie,    &r.fechaExpedicion, &r.contraparte, &r.nombreContraparte,
                                 &r.estado,  &r.codigoError, &r.descripcionError, &r.csv,        &r.timestamp, &r.xml};
  for (int i = 0; i < 17; ++i) Enlazar(s.get(), i + 1, *campos[i]);
  Enlazar(s.get(), 18, r.nombreTitular);
  Terminar(db_, s.get());
  // A key with no previous row, or whose row was "Anulada", is recorded as "alta"; any other
  // existing row is recorded as "modificacion".
  AnotarCambio(db_, r, previo && previo->estado != "Anulada" ? "modificacion" : "alta");
}

void AlmacenAgencia::CambiarEstado(const std::string& regimen, const std::string& libro, const std::string& titular,
                                   const std::string& clave, const std::string& estado, const std::string& csv,
                                   const std::string& timestamp) {
  // Only estado, csv and timestamp change; xml, the error fields and the alta columns stay. A key
  // with no row changes nothing and still ends in SQLITE_DONE.
  Sentencia s = Preparar(db_,
                         "UPDATE registros SET estado=?5, csv=?6, timestamp=?7 WHERE regimen=?1 AND libro=?2 AND "
                         "titular=?3 AND clave=?4");
  const std::string* v[] = {&regimen, &libro, &titular, &clave, &estado, &csv, &timestamp};
  for (int i = 0; i < 7; ++i) Enlazar(s.get(), i + 1, *v[i]);
  Terminar(db_, s.get());
  // AnotarCambio reads only the key, csv, timestamp and estado, so the other fields of cambio can
  // stay empty.
  RegistroAgencia cambio;
  cambio.regimen = regimen;
  cambio.libro = libro;
  cambio.titular = titular;
  cambio.clave = clave;
  cambio.csv = csv;
  cambio.timestamp = timestamp;
  cambio.estado = estado;
  // A change to "Anulada" is recorded as "baja"; any other state is recorded as "estado".
  AnotarCambio(db_, cambio, estado == "Anulada" ? "baja" : "estado");
}

std::vector<AlmacenAgencia::Cambio> AlmacenAgencia::Historial(const std::string& regimen, const std::string& libro,
                                                              const std::string& titular, const std::string& clave) {
  Sentencia s = Preparar(db_,
                         "SELECT operacion, csv, timestamp, estado FROM historial WHERE regimen=?1 AND libro=?2 AND "
                         "titular=?3 AND clave=?4 ORDER BY id");
  const std::string* v[] = {&regimen, &libro, &titular, &clave};
  for (int i = 0; i < 4; ++i) Enlazar(s.get(), i + 1, *v[i]);
  std::vector<Cambio> r;
  int paso;
  // Columns 0 to 3 map by position to operacion, csv, timestamp and estado in Cambio.
  while ((paso = sqlite3_step(s.get())) == SQLITE_ROW)
    r.push_back({Columna(s.get(), 0), Columna(s.get(), 1), Columna(s.get(), 2), Columna(s.get(), 3)});
  if (paso != SQLITE_DONE) throw std::runtime_error(std::string("base del simulador: ") + sqlite3_errmsg(db_));
  return r;
}

void AlmacenAgencia::AnotarEnvio(const EnvioAgencia& e) {
  Sentencia s = Preparar(db_,
                         "INSERT INTO envios(regimen, ruta, operacion, titular, csv, timestamp, estado_envio, lineas) "
                         "VALUES(?1,?2,?3,?4,?5,?6,?7,?8)");
  const std::string* v[] = {&e.regimen, &e.ruta, &e.operacion, &e.titular, &e.csv, &e.timestamp, &e.estadoEnvio};
  for (int i = 0; i < 7; ++i) Enlazar(s.get(), i + 1, *v[i]);
  // lineas is the only integer column, so it is bound separately as ?8.
  sqlite3_bind_int(s.get(), 8, e.lineas);
  Terminar(db_, s.get());
}

// Rows come in orden, that is, in first-alta order; the consultations page through this list by
// the position of a key.
std::vector<RegistroAgencia> AlmacenAgencia::Registros(const std::string& regimen, const std::string& libro,
                                                       const std::string& titular) {
  Sentencia s = Preparar(db_, "SELECT " + kLectura +
                                  " FROM registros WHERE regimen=?1 AND libro=?2 AND titular=?3 ORDER BY orden");
  Enlazar(s.get(), 1, regimen);
  Enlazar(s.get(), 2, libro);
  Enlazar(s.get(), 3, titular);
  return LeerFilas(db_, s.get());
}

std::vector<RegistroAgencia> AlmacenAgencia::RegistrosDeOtros(const std::string& regimen, const std::string& libro,
                                                              Papel papel, const std::string& nif) {
  // La columna sale de una tabla fija, nunca del valor.
  const char* columna = papel == Papel::Emisor ? "emisor" : "contraparte";
  // The column name is pasted into the SQL, but it can only be one of the two literals chosen from
  // papel; the NIF itself is bound as ?3.
  Sentencia s = Preparar(db_, "SELECT " + kLectura + " FROM registros WHERE regimen=?1 AND libro=?2 AND " + columna +
                                  "=?3 ORDER BY orden");
  Enlazar(s.get(), 1, regimen);
  Enlazar(s.get(), 2, libro);
  Enlazar(s.get(), 3, nif);
  return LeerFilas(db_, s.get());
}

int AlmacenAgencia::ContarEnvios() {
  Sentencia s = Preparar(db_, "SELECT COUNT(*) FROM envios");
  // Returns 0 if stepping yields no row.
  if (sqlite3_step(s.get()) != SQLITE_ROW) return 0;
  return sqlite3_column_int(s.get(), 0);
}

}  // namespace agencia
