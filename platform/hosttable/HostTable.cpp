// HostTable sobre SQLite: una conexión por objeto, la selección como lista de rowid en el orden
// del índice y el registro actual leído al pedir un campo (y de nuevo si alguien escribió en el
// fichero desde entonces: cada fichero abierto lleva un contador de escrituras de este proceso).
#include "hosttable/HostTable.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <unordered_map>

#include "files/Rutas.h"
#include "hosttable/ConsultaSql.h"
#include "hosttable/RegistroCambios.h"
#include "hosttable/Sqlite.h"
#include "hosttable/Valores.h"
#include "vb/VbError.h"

namespace fs = std::filesystem;

namespace hosttable {

// ---------------------------------------------------------------- evento

int EventoProgreso::Conectar(Manejador m) {
  // Ids come from a counter that only goes up, so Desconectar with a stale id cannot remove a
  // handler connected later.
  manejadores_.emplace_back(siguiente_, std::move(m));
  return siguiente_++;
}

// Removes every handler with that id. An unknown id does nothing.
void EventoProgreso::Desconectar(int id) {
  std::erase_if(manejadores_, [id](const auto& p) { return p.first == id; });
}

// Because the copy is iterated, a handler removed during this emission still receives this
// porcentaje. A handler added during it does not.
void EventoProgreso::Emitir(int32_t porcentaje) const {
  auto copia = manejadores_;  // un manejador puede desconectarse
  for (auto& [id, m] : copia) m(porcentaje);
}

namespace {

// Crear writes this version into vx_tabla, and Open refuses any file whose version differs, with
// 3343.
constexpr int kVersionFichero = 1;

// Chooses the most specific error: 52 for an empty file name, 76 for a missing folder, and 53
// otherwise. It always raises.
[[noreturn]] void ErrorRuta(const std::string& rutaDada, const std::string& resuelta) {
  if (rutas::Nombre(resuelta).empty())
    vb::Raise(errNombreTabla, "Nombre de tabla no válido: «" + rutaDada + "»", kOrigen);
  std::string carpeta = rutas::Carpeta(resuelta);
  std::error_code ec;
  if (!carpeta.empty() && !fs::is_directory(fs::path(carpeta), ec))
    vb::Raise(errCarpetaNoEncontrada,
              "No existe la carpeta de la tabla «" + rutas::Nombre(resuelta) + "»: " + carpeta, kOrigen);
  vb::Raise(errTablaNoEncontrada, "No existe la tabla «" + rutas::Nombre(resuelta) + "» (" + resuelta + ")", kOrigen);
}

// Vuelca el diario WAL en el fichero y lo vacía; error 3218 si otro lo tiene ocupado.
void VolcarDiario(Conexion& db, const std::string& nombre) {
  // TRUNCATE empties the WAL file once it has been copied. A nonzero first column in the result
  // row means the checkpoint was blocked by another connection.
  Sentencia s(db.Get(), "PRAGMA wal_checkpoint(TRUNCATE)", nombre);
  UsoSentencia uso(s);
  if (s.Paso() && s.ColumnaEntera(0) != 0)
    vb::Raise(errTablaBloqueada, "La tabla «" + nombre + "» está en uso y no se ha podido consolidar", kOrigen);
}

// One column per catalogue field, named by NombreColumna and with no declared type. rowid is the
// id column.
std::string SqlCrearTabla(const Disposicion& d) {
  // AUTOINCREMENT: un rowid borrado no se vuelve a dar, así que no aparece en fotos antiguas.
  std::string sql = "CREATE TABLE registros (id INTEGER PRIMARY KEY AUTOINCREMENT";
  for (const auto& c : d.campos) sql += ", " + Disposicion::NombreColumna(c);
  sql += ");";
  return sql;
}

// These names must match the ones SqlCrearIndices creates ("ix_" plus the column name), since
// Reindex rebuilds the indexes by these names.
std::vector<std::string> NombresIndices(const Disposicion& d) {
  std::vector<std::string> r;
  for (const auto& c : d.campos)
    if (c.indexado) r.push_back("ix_" + Disposicion::NombreColumna(c));
  return r;
}

// Each index is on ExpresionOrden, the same expression the selection compares and ORDER BY sorts
// on. That is what lets SQLite use the index for both.
std::string SqlCrearIndices(const Disposicion& d) {
  std::string sql;
  for (const auto& c : d.campos)
    if (c.indexado)
      sql += "CREATE INDEX ix_" + Disposicion::NombreColumna(c) + " ON registros(" + ExpresionOrden(c) + ");";
  return sql;
}

}  // namespace

// ---------------------------------------------------------------- estado del objeto

struct HostTable::Impl {
  Conexion db;
  // nullptr means no table is open. Comprobar checks it before any operation that touches the
  // file.
  const Disposicion* tabla = nullptr;
  std::string ruta;        // ruta abierta (resuelta)
  std::string ultimaRuta;  // para MaintainFile con el objeto cerrado
  // Taken per path from CambiosDe in Open. Its generation tells whether anything has been written
  // since a photo or block was taken.
  std::shared_ptr<CambiosFichero> cambios;
  // Error de la última apertura fallida: se repite en cada llamada.
  long errorNumero = 0;
  std::string errorTexto;

  // Selección: foto de rowid en el orden del índice.
  NodoPtr filtro;
  // The parts come from ResolverIndice. Empty means insertion order, which ClausulaOrden gives
  // through rowid.
  std::vector<ParteOrden> orden;
  bool seleccionPendiente = true;  // aún no se ha tomado la foto (tras Open o SetIndex)
  // pos indexes this list. pos == seleccion.size() means past the last record.
  std::vector<int64_t> seleccion;
  size_t pos = 0;
  bool llegado = false;  // el registro de pos ya se entregó: si otro lo borra, no se salta
  // Equal to the current generation when nothing has been written since the photo. In that case
  // every rowid in it is known to exist.
  uint64_t generacionSeleccion = 0;
  // La foto la dio quien llama (SelectRecords): puede nombrar registros que ya no existen.
  bool fotoDada = false;

  // Registros leídos: un bloque de posiciones seguidas de la selección, leído de una vez. Un
  // registro que otro objeto cambia después se vuelve a leer al pedirlo.
  struct Fila {
    bool valida = false;
    bool existe = false;
    std::vector<Celda> celdas;
  };
  // Also the number of placeholders in leerBloque, which is prepared once for blocks of any size.
  static constexpr size_t kBloque = 64;
  std::vector<Fila> bloque;
  // The block holds seleccion[bloqueInicio, bloqueInicio + bloqueUsado); bloque[i] is position
  // bloqueInicio + i.
  size_t bloqueInicio = 0;
  size_t bloqueUsado = 0;  // filas del bloque con datos
  // Grows 1, 8, 64 while reading goes forward in order.
  size_t tamanoSiguiente = 1;
  // The generation when the block was last read or checked. ValidarBloque compares against it.
  uint64_t generacionBloque = 0;
  std::unique_ptr<Sentencia> leerBloque, leerFila;
  // Columnas que leen los registros (vacío: todas): un recorrido que mira unos pocos campos de una
  // tabla ancha no lee los demás. Leer otro campo entonces es un error, nunca un blanco.
  std::vector<int> soloColumnas;
  // Empty when every column is read. Otherwise it is indexed by column and marks the ones
  // soloColumnas reads.
  std::vector<bool> columnaLeida;
  std::vector<int64_t> cambiadas;  // reutilizado
  std::vector<std::pair<int64_t, size_t>> porRowid;

  // Edición
  enum class Modo { Ninguno, Editando, Anadiendo } modo = Modo::Ninguno;
  std::vector<Celda> pendientes;
  std::vector<bool> marcados;
  // The rowid of the current record as it was at Edit, so Update writes the same record even if
  // pos moves.
  int64_t rowidEdicion = -1;

  // Sentencias preparadas
  std::unordered_map<std::string, std::unique_ptr<Sentencia>> cache;

  // After a failed Open, the error is repeated so that callers see the original cause instead of a
  // plain 3420.
  void Comprobar() const {
    if (tabla) return;
    if (errorNumero) vb::Raise(errorNumero, errorTexto, kOrigen);
    vb::Raise(errTablaNoAbierta, "No hay ninguna tabla abierta", kOrigen);
  }

  std::string NombreFichero() const { return rutas::Nombre(ruta); }

  // The cache is keyed by SQL text and cleared all at once when it reaches 64 entries. A reference
  // returned here is meant to be used at once, before any other statement is prepared.
  Sentencia& Preparada(const std::string& sql) {
    auto it = cache.find(sql);
    if (it != cache.end()) return *it->second;
    if (cache.size() >= 64) cache.clear();
    auto s = std::make_unique<Sentencia>(db.Get(), sql, NombreFichero());
    Sentencia& r = *s;
    cache.emplace(sql, std::move(s));
    return r;
  }

  // Keeps the storage but marks it empty, so the next Actual rereads and starts again from blocks
  // of one.
  void OlvidarBloque() {
    bloqueUsado = 0;
    tamanoSiguiente = 1;
  }

  // The prepared statements are dropped before the connection is replaced, since they were
  // prepared on it. errorNumero is kept; Open and Close decide on it.
  void Cerrar() {
    cache.clear();
    leerBloque.reset();
    leerFila.reset();
    soloColumnas.clear();
    columnaLeida.clear();
    db = Conexion();
    tabla = nullptr;
    ruta.clear();
    cambios.reset();
    filtro.reset();
    orden.clear();
    seleccion.clear();
    seleccionPendiente = true;
    pos = 0;
    llegado = false;
    bloque.clear();
    OlvidarBloque();
    modo = Modo::Ninguno;
  }

  uint64_t Generacion() const { return cambios->Generacion(); }

  // The pending SetField values are abandoned without writing, and the next EmpezarEdicion
  // overwrites them.
  void CancelarEdicion() { modo = Modo::Ninguno; }

  // Toma la foto de la selección con el filtro y el orden actuales.
  void Seleccionar() {
    // The parameters are bound in order to ?1, ?2… as TraducirSeleccion numbered them. The old
    // list is cleared only once the statement is ready.
    ConsultaSql q = TraducirSeleccion(*filtro, *tabla);
    uint64_t g = Generacion();
    std::string sql = "SELECT rowid FROM registros WHERE " + q.where + " ORDER BY " + ClausulaOrden(orden, *tabla);
    Sentencia& s = Preparada(sql);
    UsoSentencia uso(s);
    for (size_t i = 0; i < q.parametros.size(); ++i) s.Celda(static_cast<int>(i + 1), q.parametros[i]);
    seleccion.clear();
    while (s.Paso()) seleccion.push_back(s.ColumnaEntera(0));
    generacionSeleccion = g;
    seleccionPendiente = false;
    fotoDada = false;
    pos = 0;
    llegado = false;
    OlvidarBloque();
  }

  // The photo is taken lazily. Open and SetIndex only mark it pending, so their first use runs one
  // query with the final filter and order.
  void Asegurar() {
    Comprobar();
    if (seleccionPendiente) Seleccionar();
  }

  // Reordena la foto actual sin volver a seleccionar (lo escrito desde la foto no la cambia).
  void Reordenar() {
    // A pending photo will already be taken with the new order.
    if (seleccionPendiente) return;
    // With nothing written and the photo coming from a filter, running the query again gives the
    // same records in the new order.
    if (Generacion() == generacionSeleccion && !fotoDada) {
      Seleccionar();  // nada escrito desde la foto: la misma consulta da los mismos registros
      return;
    }
    // Otherwise the sort key of each rowid is read one at a time. Records deleted since the photo
    // drop out, and records added since do not come in.
    std::string sql = "SELECT ";
    for (size_t i = 0; i < orden.size(); ++i) {
      if (i) sql += ", ";
      sql += ExpresionOrden(tabla->campos[orden[i].columna]);
    }
    // With no order parts, rowid is selected only so the statement has a column; no key parts are
    // read.
    if (orden.empty()) sql += "rowid";
    sql += " FROM registros WHERE rowid = ?1";
    Sentencia& s = Preparada(sql);
    struct Clave {
      int64_t rowid;
      std::vector<Celda> partes;
    };
    std::vector<Clave> claves;
    claves.reserve(seleccion.size());
    for (int64_t id : seleccion) {
      UsoSentencia uso(s);
      s.Entero(1, id);
      if (!s.Paso()) continue;  // borrado desde la foto
      Clave k{id, {}};
      k.partes.resize(orden.size());
      for (size_t i = 0; i < orden.size(); ++i) s.LeerCelda(static_cast<int>(i), k.partes[i]);
      claves.push_back(std::move(k));
    }
    // Follows SQLite's order of values: NULL first, then numbers, then text. Integers and reals
    // are compared as doubles, and text byte by byte. For example, NULL < 2.5 < 3 < "A".
    auto compara = [](const Celda& a, const Celda& b) {
      auto rango = [](const Celda& c) {
        return c.tipo == Celda::Tipo::Nulo ? 0 : (c.tipo == Celda::Tipo::Texto ? 2 : 1);
      };
      int ra = rango(a), rb = rango(b);
      if (ra != rb) return ra < rb ? -1 : 1;
      if (ra == 0) return 0;
      if (ra == 2) return a.texto < b.texto ? -1 : (b.texto < a.texto ? 1 : 0);
      double x = a.tipo == Celda::Tipo::Entero ? static_cast<double>(a.entero) : a.real;
      double y = b.tipo == Celda::Tipo::Entero ? static_cast<double>(b.entero) : b.real;
      return x < y ? -1 : (y < x ? 1 : 0);
    };
    // Ties are broken by rowid, reversed when the last part is descending, as ClausulaOrden does
    // in SQL.
    bool ultimoDesc = !orden.empty() && orden.back().descendente;
    std::sort(claves.begin(), claves.end(), [&](const Clave& a, const Clave& b) {
      for (size_t i = 0; i < orden.size(); ++i) {
        int c = compara(a.partes[i], b.partes[i]);
        if (c) return orden[i].descendente ? c > 0 : c < 0;
      }
      return ultimoDesc ? a.rowid > b.rowid : a.rowid < b.rowid;
    });
    seleccion.clear();
    for (auto& k : claves) seleccion.push_back(k.rowid);
    // The photo now matches the present keys. A later SetIndex with no writes between can then
    // rerun the filter query.
    generacionSeleccion = Generacion();
    pos = 0;
    llegado = false;
    OlvidarBloque();
  }

  // Marca como no válidas las filas del bloque que otro objeto (o éste) ha cambiado desde que se leyeron.
  void ValidarBloque() {
    // When CambiosDesde cannot list the changed rowids, the whole block is marked invalid.
    // Otherwise only the matching rows are. For example, a block holding rowids 100–163, after
    // another object updates 130, rereads only 130 through LeerUna.
    uint64_t g = Generacion();
    if (g == generacionBloque) return;
    cambiadas.clear();
    if (!cambios->CambiosDesde(generacionBloque, cambiadas)) {
      for (size_t i = 0; i < bloqueUsado; ++i) bloque[i].valida = false;
    } else {
      for (int64_t id : cambiadas)
        for (size_t i = 0; i < bloqueUsado; ++i)
          if (seleccion[bloqueInicio + i] == id) bloque[i].valida = false;
    }
    generacionBloque = g;
  }

  // Each column comes with a leading ", " so the list can follow "rowid". Its order is the one
  // LeerCeldas reads from column 1 on.
  std::string ColumnasSql() const {
    std::string sql;
    if (!soloColumnas.empty()) {
      for (int c : soloColumnas) sql += ", " + Disposicion::NombreColumna(tabla->campos[static_cast<size_t>(c)]);
      return sql;
    }
    for (size_t i = 0; i < tabla->campos.size(); ++i) sql += ", " + Disposicion::NombreColumna(tabla->campos[i]);
    return sql;
  }

  // Lee las posiciones [desde, desde + n) de la selección en el bloque.
  void LeerBloque(size_t desde, size_t n) {
    // Prepared once with 64 placeholders. A row returned for a rowid not in this block finds no
    // entry in porRowid and is ignored.
    if (!leerBloque) {
      std::string sql = "SELECT rowid" + ColumnasSql() + " FROM registros WHERE rowid IN (";
      for (size_t i = 0; i < kBloque; ++i) sql += (i ? ", ?" : "?") + std::to_string(i + 1);
      sql += ")";
      leerBloque = std::make_unique<Sentencia>(db.Get(), sql, NombreFichero());
    }
    // The generation is noted before reading, so a write made after this point invalidates rows in
    // ValidarBloque.
    generacionBloque = Generacion();
    if (bloque.size() < kBloque) bloque.resize(kBloque);
    porRowid.clear();
    // Each row starts valid and missing. A rowid the query does not return stays missing, which
    // Actual treats as deleted.
    for (size_t i = 0; i < n; ++i) {
      bloque[i].valida = true;
      bloque[i].existe = false;
      porRowid.emplace_back(seleccion[desde + i], i);
    }
    // Sorted so that each returned rowid is found by binary search. The loop fills every position
    // holding that rowid, since a photo from SelectRecords may repeat one.
    std::sort(porRowid.begin(), porRowid.end());
    bloqueInicio = desde;
    bloqueUsado = n;
    UsoSentencia uso(*leerBloque);
    for (size_t i = 0; i < n; ++i) leerBloque->Entero(static_cast<int>(i + 1), seleccion[desde + i]);
    while (leerBloque->Paso()) {
      int64_t id = leerBloque->ColumnaEntera(0);
      auto it = std::lower_bound(porRowid.begin(), porRowid.end(), std::make_pair(id, size_t{0}));
      for (; it != porRowid.end() && it->first == id; ++it) LeerCeldas(*leerBloque, bloque[it->second]);
    }
  }

  // celdas is always sized to every field so it can be indexed by column. With soloColumnas set,
  // only those cells are filled, and CeldaLeida raises for the rest.
  void LeerCeldas(const Sentencia& s, Fila& f) {
    f.existe = true;
    f.celdas.resize(tabla->campos.size());
    if (!soloColumnas.empty()) {
      for (size_t i = 0; i < soloColumnas.size(); ++i)
        s.LeerCelda(static_cast<int>(i + 1), f.celdas[static_cast<size_t>(soloColumnas[i])]);
      return;
    }
    for (size_t c = 0; c < f.celdas.size(); ++c) s.LeerCelda(static_cast<int>(c + 1), f.celdas[c]);
  }

  // Rereads one row that ValidarBloque invalidated. The row becomes valid even when it no longer
  // exists.
  void LeerUna(size_t i) {
    if (!leerFila)
      leerFila = std::make_unique<Sentencia>(db.Get(), "SELECT rowid" + ColumnasSql() + " FROM registros WHERE rowid = ?1",
                                             NombreFichero());
    Fila& f = bloque[i];
    UsoSentencia uso(*leerFila);
    leerFila->Entero(1, seleccion[bloqueInicio + i]);
    f.existe = false;
    if (leerFila->Paso()) LeerCeldas(*leerFila, f);
    f.valida = true;
  }

  // Fila de la posición actual; al llegar a una posición se saltan los registros de la foto que
  // ya no existen. nullptr al final o si el registro actual se borró estando en él (*borrado).
  Fila* Actual(bool* borrado = nullptr) {
    Asegurar();
    while (pos < seleccion.size()) {
      ValidarBloque();
      bool dentro = bloqueUsado > 0 && pos >= bloqueInicio && pos < bloqueInicio + bloqueUsado;
      if (!dentro) {
        // Al avanzar en orden el bloque crece; un salto vuelve a leer de uno en uno.
        bool seguido = bloqueUsado > 0 && pos == bloqueInicio + bloqueUsado;
        // Reading forward reads blocks of 1, 8, 64, 64… records; any jump starts again from one.
        tamanoSiguiente = seguido ? std::min(kBloque, tamanoSiguiente * 8) : 1;
        LeerBloque(pos, std::min(tamanoSiguiente, seleccion.size() - pos));
      }
      Fila& f = bloque[pos - bloqueInicio];
      if (!f.valida) LeerUna(pos - bloqueInicio);
      // llegado means this record was already delivered. If it is now gone, nullptr with *borrado
      // keeps the cursor on it, so Edit raises 3167 instead of silently moving to the next record.
      if (f.existe) {
        llegado = true;
        return &f;
      }
      if (llegado) {
        if (borrado) *borrado = true;
        return nullptr;
      }
      ++pos;  // borrado desde la foto
    }
    return nullptr;
  }

  // ¿Hay registro actual? Sin escrituras desde la foto, todos sus registros existen.
  bool HayActual() {
    // Answers without reading any row when the photo is fresh.
    Asegurar();
    if (pos >= seleccion.size()) return false;
    if (Generacion() == generacionSeleccion && !fotoDada) return true;
    bool borrado = false;
    // A current record deleted while standing on it still counts, so a loop sees Eof only after
    // MoveNext.
    return Actual(&borrado) != nullptr || borrado;
  }

  const CampoTabla& CampoPorNumero(int16_t numero, int16_t sub) {
    Comprobar();
    const CampoTabla* c = tabla->Campo(numero, sub);
    if (!c)
      vb::Raise(errCampoInexistente,
                "La tabla " + tabla->nombre + " no tiene el campo " + std::to_string(numero) +
                    (sub ? " (subíndice " + std::to_string(sub) + ")" : ""),
                kOrigen);
    return *c;
  }

  const CampoTabla& CampoPorNombre(const std::string& nombre) {
    Comprobar();
    const CampoTabla* c = tabla->CampoPorNombre(nombre);
    if (!c) vb::Raise(errCampoInexistente, "La tabla " + tabla->nombre + " no tiene el campo «" + nombre + "»", kOrigen);
    return *c;
  }

  // Celda que lee Field: la puesta con SetField mientras se edita, la del registro actual o
  // ninguna (añadiendo, selección vacía o pasado el final: Field da "").
  const Celda* CeldaLeida(const CampoTabla& c) {
    // A value given by SetField hides the stored one only when its column was marked. Unmarked
    // columns still read the record.
    if (modo != Modo::Ninguno && marcados[c.columna]) return &pendientes[c.columna];
    if (modo == Modo::Anadiendo) return nullptr;
    Fila* f = Actual();
    // With a restricted set of columns, reading any other column of an existing record is an
    // error, never an empty value.
    if (f && !columnaLeida.empty() && !columnaLeida[static_cast<size_t>(c.columna)])
      vb::Raise(errCampoInexistente,
                "El campo " + c.nombre + " de la tabla " + tabla->nombre + " no se lee en este recorrido", kOrigen);
    return f ? &f->celdas[c.columna] : nullptr;
  }

  std::string LeerTexto(const CampoTabla& c) {
    const Celda* celda = CeldaLeida(c);
    return celda ? TextoLeido(c, *celda) : std::string();
  }

  // Always a string Variant, whatever the field's class. FieldNumber and FieldDate give typed
  // values.
  vb::Variant Leer(const CampoTabla& c) { return vb::Variant(LeerTexto(c)); }

  // CeldaParaGuardar converts the value when SetField is called, by the field's class. Nothing
  // reaches the file until Update.
  void Escribir(const CampoTabla& c, const vb::Variant& valor) {
    if (modo == Modo::Ninguno)
      vb::Raise(errActualizarSinEdicion, "SetField sin AddNew ni Edit en la tabla " + tabla->nombre, kOrigen);
    pendientes[c.columna] = CeldaParaGuardar(c, valor);
    marcados[c.columna] = true;
  }

  // All columns start unmarked; only the ones SetField marks go into the SQL that Update builds.
  void EmpezarEdicion(Modo m) {
    pendientes.assign(tabla->campos.size(), Celda{});
    marcados.assign(tabla->campos.size(), false);
    modo = m;
  }
};

// ---------------------------------------------------------------- apertura y cierre

HostTable::HostTable() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, as unique_ptr needs for its destructor.
HostTable::~HostTable() = default;
HostTable::HostTable(HostTable&&) noexcept = default;
HostTable& HostTable::operator=(HostTable&&) noexcept = default;

// The second argument is not used. Every failure is caught, stored and reported as false, and
// later calls raise it again through Comprobar.
bool HostTable::Open(const std::string& rutaDada, const std::string&) {
  Impl& m = *impl_;
  m.Cerrar();
  m.errorNumero = 0;
  m.errorTexto.clear();
  std::string ruta = rutas::Resolver(rutaDada);
  m.ultimaRuta = ruta;
  try {
    std::error_code ec;
    if (rutaDada.empty() || !fs::is_regular_file(fs::path(ruta), ec)) ErrorRuta(rutaDada, ruta);
    std::string nombre = rutas::Nombre(ruta);
    m.db = Conexion(ruta, false, nombre);
    // Clase de la tabla y versión del diseño, guardadas al crearla.
    std::string tipo;
    int version = 0;
    // Any error while reading vx_tabla, such as the table not existing, is reported as 3343, not a
    // file is not a table of this kind.
    try {
      Sentencia s(m.db.Get(), "SELECT clave, valor FROM vx_tabla", nombre);
      UsoSentencia uso(s);
      while (s.Paso()) {
        Celda k, v;
        s.LeerCelda(0, k);
        s.LeerCelda(1, v);
        if (k.texto == "tipo") tipo = v.texto;
        if (k.texto == "version") version = std::atoi(v.texto.c_str());
      }
    } catch (const vb::VbError&) {
      vb::Raise(errFormatoTabla, "El fichero «" + ruta + "» no es una tabla de datos del anfitrión", kOrigen);
    }
    // Both the table type and the version must be known before the catalogue is taken from
    // DisposicionDe.
    auto t = TipoTablaDeNombre(tipo);
    if (!t || version != kVersionFichero)
      vb::Raise(errFormatoTabla, "El fichero «" + ruta + "» no tiene un diseño de tabla conocido", kOrigen);
    m.tabla = &DisposicionDe(*t);
    // Caché de 64 MB (crece sólo con lo que se lee): cabe lo que escribe un lote de un mes del
    // libro sin volcar páginas al diario antes de confirmar.
    m.db.Ejecutar(std::string("PRAGMA synchronous=") + (m.tabla->confirmacionCompleta ? "FULL" : "NORMAL") +
                  "; PRAGMA cache_size=-65536;");
    m.ruta = ruta;
    // The filter is reset to select everything and the photo is deferred until the first use.
    m.cambios = CambiosDe(ruta);
    m.filtro = Filtro().Raiz();
    m.seleccionPendiente = true;
    return true;
  } catch (const vb::VbError& e) {
    m.Cerrar();
    m.errorNumero = e.Numero();
    m.errorTexto = e.Descripcion();
    return false;
  }
}

// The stored error is cleared too, so later calls raise 3420 instead of the old failure.
void HostTable::Close() {
  impl_->Cerrar();
  impl_->errorNumero = 0;
  impl_->errorTexto.clear();
}

std::string HostTable::FileName() const { return impl_->ruta; }

const Disposicion& HostTable::Tabla() {
  impl_->Comprobar();
  return *impl_->tabla;
}

// ---------------------------------------------------------------- selección y recorrido

void HostTable::SetFilter(const std::string& expresion) {
  // The edit is cancelled even when parsing then fails, but the filter is replaced only if it
  // parses. The photo is taken at once.
  Impl& m = *impl_;
  m.Comprobar();
  m.CancelarEdicion();
  m.filtro = AnalizarSeleccion(expresion, *m.tabla);
  m.Seleccionar();
}

void HostTable::SetFilter(const Filtro& filtro) {
  Impl& m = *impl_;
  m.Comprobar();
  m.CancelarEdicion();
  m.filtro = filtro.Raiz();
  m.Seleccionar();
}

// Every number is checked before anything changes, so an invalid one raises with the old columns
// intact. An empty list goes back to reading every column.
void HostTable::SetFieldsRead(const std::vector<int16_t>& numeros) {
  Impl& m = *impl_;
  m.Comprobar();
  std::vector<int> columnas;
  for (int16_t n : numeros) columnas.push_back(static_cast<int>(m.CampoPorNumero(n, 0).columna));
  m.soloColumnas = std::move(columnas);
  m.columnaLeida.assign(m.soloColumnas.empty() ? 0 : m.tabla->campos.size(), false);
  for (int c : m.soloColumnas) m.columnaLeida[static_cast<size_t>(c)] = true;
  // Las filas ya leídas tienen otras columnas: se vuelven a leer con las sentencias nuevas.
  m.leerBloque.reset();
  m.leerFila.reset();
  m.OlvidarBloque();
}

// The rowids are used as given, in the caller's order. fotoDada makes HayActual and Reordenar
// check that each one still exists.
void HostTable::SelectRecords(std::vector<int64_t> registros) {
  Impl& m = *impl_;
  m.Comprobar();
  m.CancelarEdicion();
  m.seleccion = std::move(registros);
  m.generacionSeleccion = m.Generacion();
  m.seleccionPendiente = false;
  m.fotoDada = true;
  m.pos = 0;
  m.llegado = false;
  m.OlvidarBloque();
}

// The selection is not changed. The plan is for the current order. Column 3 of each EXPLAIN QUERY
// PLAN row is its detail text, and the rows are joined by newlines.
std::string HostTable::QueryPlan(const Filtro& filtro) {
  Impl& m = *impl_;
  m.Comprobar();
  ConsultaSql q = TraducirSeleccion(*filtro.Raiz(), *m.tabla);
  Sentencia s(m.db.Get(),
              "EXPLAIN QUERY PLAN SELECT rowid FROM registros WHERE " + q.where + " ORDER BY " +
                  ClausulaOrden(m.orden, *m.tabla),
              m.NombreFichero());
  for (size_t i = 0; i < q.parametros.size(); ++i) s.Celda(static_cast<int>(i + 1), q.parametros[i]);
  std::string plan;
  while (s.Paso()) {
    const unsigned char* detalle = sqlite3_column_text(s.Get(), 3);
    if (!plan.empty()) plan += "\n";
    plan += detalle ? reinterpret_cast<const char*>(detalle) : "";
  }
  return plan;
}

// 0 while adding, past the end, or when the current record has been deleted.
int64_t HostTable::RecordId() {
  Impl& m = *impl_;
  if (m.modo == Impl::Modo::Anadiendo) return 0;
  return m.Actual() ? m.seleccion[m.pos] : 0;
}

// An unknown name raises 3800 before the order changes.
void HostTable::SetIndex(const std::string& nombre) {
  Impl& m = *impl_;
  m.Comprobar();
  m.CancelarEdicion();
  m.orden = ResolverIndice(nombre, *m.tabla);
  m.Reordenar();
}

void HostTable::MoveFirst() {
  Impl& m = *impl_;
  m.Comprobar();  // una foto pendiente se toma al usarla (Open, MoveFirst y SetFilter no leen dos veces)
  m.CancelarEdicion();
  m.pos = 0;
  m.llegado = false;
}

// Stops at seleccion.size(), so MoveNext past the end does nothing more.
void HostTable::MoveNext() {
  Impl& m = *impl_;
  m.Asegurar();
  m.CancelarEdicion();
  if (m.pos < m.seleccion.size()) ++m.pos;
  m.llegado = false;
}

bool HostTable::Eof() { return !impl_->HayActual(); }

// The size of the photo, which includes records deleted since it was taken.
long HostTable::RecordCount() {
  Impl& m = *impl_;
  m.Asegurar();
  return static_cast<long>(m.seleccion.size());
}

// ---------------------------------------------------------------- campos

vb::Variant HostTable::Field(int16_t numero, int16_t sub) {
  Impl& m = *impl_;
  return m.Leer(m.CampoPorNumero(numero, sub));
}

vb::Variant HostTable::FieldByName(const std::string& nombre) {
  Impl& m = *impl_;
  return m.Leer(m.CampoPorNombre(nombre));
}

std::string HostTable::FieldText(int16_t numero, int16_t sub) {
  Impl& m = *impl_;
  return m.LeerTexto(m.CampoPorNumero(numero, sub));
}

// Texto for a non-numeric field or a value that does not read as a number. Blanco for NULL or no
// record. Valor when valor has been set.
HostTable::Lectura HostTable::FieldNumber(int16_t numero, int16_t sub, double& valor) {
  Impl& m = *impl_;
  const CampoTabla& c = m.CampoPorNumero(numero, sub);
  if (c.clase != ClaseCampo::Numero) return Lectura::Texto;
  const Celda* celda = m.CeldaLeida(c);
  if (!celda || celda->tipo == Celda::Tipo::Nulo) return Lectura::Blanco;
  return NumeroLeido(*celda, valor) ? Lectura::Valor : Lectura::Texto;
}

HostTable::Lectura HostTable::FieldDate(int16_t numero, int16_t sub, vb::Fecha& valor) {
  Impl& m = *impl_;
  const CampoTabla& c = m.CampoPorNumero(numero, sub);
  if (c.clase != ClaseCampo::Fecha) return Lectura::Texto;
  const Celda* celda = m.CeldaLeida(c);
  if (!celda || celda->tipo == Celda::Tipo::Nulo) return Lectura::Blanco;
  return FechaLeida(c, *celda, valor) ? Lectura::Valor : Lectura::Texto;
}

void HostTable::SetField(int16_t numero, int16_t sub, const vb::Variant& valor) {
  Impl& m = *impl_;
  m.Escribir(m.CampoPorNumero(numero, sub), valor);
}

void HostTable::SetFieldByName(const std::string& nombre, const vb::Variant& valor) {
  Impl& m = *impl_;
  m.Escribir(m.CampoPorNombre(nombre), valor);
}

// Needs no current record, and the new record does not join the current photo.
void HostTable::AddNew() {
  Impl& m = *impl_;
  m.Comprobar();
  m.EmpezarEdicion(Impl::Modo::Anadiendo);
}

// Actual opens the photo if needed. It tells a deleted current record (3167) apart from having
// none (3021).
void HostTable::Edit() {
  Impl& m = *impl_;
  bool borrado = false;
  if (!m.Actual(&borrado)) {
    if (borrado)
      vb::Raise(errRegistroBorrado, "El registro actual se ha borrado de la tabla " + m.tabla->nombre, kOrigen);
    vb::Raise(errSinRegistroActual, "No hay registro actual que editar en la tabla " + m.tabla->nombre, kOrigen);
  }
  m.EmpezarEdicion(Impl::Modo::Editando);
  m.rowidEdicion = m.seleccion[m.pos];
}

// The SQL names only the marked columns, with positional parameters in the same order. Adding with
// none marked inserts a record of defaults, and editing with none marked ends the edit without
// writing.
void HostTable::Update() {
  Impl& m = *impl_;
  m.Comprobar();
  if (m.modo == Impl::Modo::Ninguno)
    vb::Raise(errActualizarSinEdicion, "Update sin AddNew ni Edit en la tabla " + m.tabla->nombre, kOrigen);
  std::vector<int> columnas;
  for (size_t i = 0; i < m.marcados.size(); ++i)
    if (m.marcados[i]) columnas.push_back(static_cast<int>(i));
  std::string sql;
  if (m.modo == Impl::Modo::Anadiendo) {
    if (columnas.empty()) {
      sql = "INSERT INTO registros DEFAULT VALUES";
    } else {
      std::string valores;
      sql = "INSERT INTO registros (";
      for (size_t i = 0; i < columnas.size(); ++i) {
        if (i) sql += ", ", valores += ", ";
        sql += Disposicion::NombreColumna(m.tabla->campos[columnas[i]]);
        valores += "?" + std::to_string(i + 1);
      }
      sql += ") VALUES (" + valores + ")";
    }
  } else {
    if (columnas.empty()) {
      m.modo = Impl::Modo::Ninguno;
      return;
    }
    sql = "UPDATE registros SET ";
    for (size_t i = 0; i < columnas.size(); ++i) {
      if (i) sql += ", ";
      sql += Disposicion::NombreColumna(m.tabla->campos[columnas[i]]) + " = ?" + std::to_string(i + 1);
    }
    // The rowid is the last parameter, numbered after the values.
    sql += " WHERE rowid = ?" + std::to_string(columnas.size() + 1);
  }
  Sentencia& s = m.Preparada(sql);
  {
    UsoSentencia uso(s);
    for (size_t i = 0; i < columnas.size(); ++i) s.Celda(static_cast<int>(i + 1), m.pendientes[columnas[i]]);
    if (m.modo == Impl::Modo::Editando) s.Entero(static_cast<int>(columnas.size() + 1), m.rowidEdicion);
    s.Paso();
  }
  // The edit is closed before the check, so a 3167 does not leave it open. Zero changed rows means
  // the record was deleted after Edit.
  bool editando = m.modo == Impl::Modo::Editando;
  m.modo = Impl::Modo::Ninguno;
  if (editando && sqlite3_changes(m.db.Get()) == 0)
    vb::Raise(errRegistroBorrado, "El registro que se editaba ya no existe en la tabla " + m.tabla->nombre, kOrigen);
  // Registering the rowid makes other objects on the file reread it. A new record's rowid comes
  // from last_insert_rowid.
  m.cambios->Registrar(editando ? m.rowidEdicion : sqlite3_last_insert_rowid(m.db.Get()));
}

// Writes one field straight to a record, outside any Edit. It returns false when no record has
// that rowid.
bool HostTable::UpdateRecord(int64_t registro, int16_t numero, int16_t sub, const vb::Variant& valor) {
  Impl& m = *impl_;
  m.Comprobar();
  const CampoTabla& c = m.CampoPorNumero(numero, sub);
  Sentencia& s = m.Preparada("UPDATE registros SET " + Disposicion::NombreColumna(c) + " = ?1 WHERE rowid = ?2");
  {
    UsoSentencia uso(s);
    s.Celda(1, CeldaParaGuardar(c, valor));
    s.Entero(2, registro);
    s.Paso();
  }
  if (sqlite3_changes(m.db.Get()) == 0) return false;
  m.cambios->Registrar(registro);
  return true;
}

// The argument is not used. Deleting inside a savepoint removes all or none of the records. After
// a failure, every change is registered, since what other objects have read is no longer known to
// hold.
void HostTable::DeleteSelection(int16_t) {
  Impl& m = *impl_;
  m.Asegurar();
  m.CancelarEdicion();
  if (!m.seleccion.empty()) {
    m.db.Ejecutar("SAVEPOINT borrar");
    try {
      Sentencia& s = m.Preparada("DELETE FROM registros WHERE rowid = ?1");
      for (int64_t id : m.seleccion) {
        UsoSentencia uso(s);
        s.Entero(1, id);
        s.Paso();
      }
      m.db.Ejecutar("RELEASE borrar");
    } catch (const vb::VbError&) {
      sqlite3_exec(m.db.Get(), "ROLLBACK TO borrar; RELEASE borrar", nullptr, nullptr, nullptr);
      m.cambios->RegistrarTodo();
      throw;
    }
    // Over 1000 records, one RegistrarTodo replaces the per-record entries.
    if (m.seleccion.size() > 1000) m.cambios->RegistrarTodo();
    else
      for (int64_t id : m.seleccion) m.cambios->Registrar(id);
  }
  // The selection is emptied, so Eof is true until a new filter is set.
  m.seleccion.clear();
  m.pos = 0;
  m.llegado = false;
  m.OlvidarBloque();
}

// The selection stays empty and is not pending, so it remains empty until SetFilter runs again.
void HostTable::DeleteAll(int16_t) {
  Impl& m = *impl_;
  m.Comprobar();
  m.CancelarEdicion();
  m.db.Ejecutar("DELETE FROM registros");
  m.cambios->RegistrarTodo();
  m.seleccion.clear();
  m.seleccionPendiente = false;
  m.pos = 0;
  m.llegado = false;
  m.OlvidarBloque();
}

// ---------------------------------------------------------------- descripción de los campos

int16_t HostTable::FieldCount() {
  impl_->Comprobar();
  // NumeroMaximo is the highest field number, which callers may use as the count.
  return impl_->tabla->NumeroMaximo();
}

std::string HostTable::FieldName(int16_t numero) { return impl_->CampoPorNumero(numero, 0).nombre; }

int16_t HostTable::FieldKind(int16_t numero) {
  return static_cast<int16_t>(impl_->CampoPorNumero(numero, 0).clase);
}

// Returns 7 for the Numero class and 8 for any other value.
int16_t HostTable::FieldVarType(int16_t clase) {
  return clase == static_cast<int16_t>(ClaseCampo::Numero) ? 7 : 8;
}

// ---------------------------------------------------------------- mantenimiento

void HostTable::Reindex() {
  // Progress goes 0, then (i+1)*100/(n+1) after each index, then 100 after ANALYZE. With 3 indexes
  // that is 0, 25, 50, 75, 100.
  Impl& m = *impl_;
  m.Comprobar();
  m.CancelarEdicion();
  Progress.Emitir(0);
  auto indices = NombresIndices(*m.tabla);
  for (size_t i = 0; i < indices.size(); ++i) {
    m.db.Ejecutar("REINDEX " + indices[i]);
    Progress.Emitir(static_cast<int32_t>((i + 1) * 100 / (indices.size() + 1)));
  }
  m.db.Ejecutar("ANALYZE");
  Progress.Emitir(100);
}

// Uses its own connection and falls back to ultimaRuta, so it works with the object closed. The
// steps are checkpoint, integrity check, VACUUM and a final checkpoint. The check raises 3343
// before VACUUM runs.
void HostTable::MaintainFile() {
  Impl& m = *impl_;
  std::string ruta = m.ruta.empty() ? m.ultimaRuta : m.ruta;
  if (ruta.empty()) vb::Raise(errTablaNoAbierta, "No se ha abierto antes ninguna tabla que mantener", kOrigen);
  std::error_code ec;
  if (!fs::is_regular_file(fs::path(ruta), ec)) ErrorRuta(ruta, ruta);
  std::string nombre = rutas::Nombre(ruta);
  Progress.Emitir(0);
  Conexion db(ruta, false, nombre);
  VolcarDiario(db, nombre);
  Progress.Emitir(25);
  {
    Sentencia s(db.Get(), "PRAGMA integrity_check", nombre);
    UsoSentencia uso(s);
    std::string resultado;
    Celda c;
    while (s.Paso()) {
      s.LeerCelda(0, c);
      // Rows other than "ok" are collected, and all of them go into the message.
      if (c.texto != "ok") resultado += c.texto + "; ";
    }
    if (!resultado.empty())
      vb::Raise(errFormatoTabla, "La tabla «" + nombre + "» está dañada: " + resultado, kOrigen);
  }
  Progress.Emitir(50);
  db.Ejecutar("VACUUM;");
  Progress.Emitir(90);
  VolcarDiario(db, nombre);
  Progress.Emitir(100);
}

// ---------------------------------------------------------------- creación y lotes

void HostTable::Crear(const std::string& rutaDada, TipoTabla tipo) {
  // Everything is checked before any file is created: the name, that no file exists yet, and the
  // folder.
  std::string ruta = rutas::Resolver(rutaDada);
  std::error_code ec;
  if (rutaDada.empty() || rutas::Nombre(ruta).empty())
    vb::Raise(errNombreTabla, "Nombre de tabla no válido: «" + rutaDada + "»", kOrigen);
  if (fs::exists(fs::path(ruta), ec))
    vb::Raise(errTablaYaExiste, "Ya existe la tabla «" + rutas::Nombre(ruta) + "» (" + ruta + ")", kOrigen);
  std::string carpeta = rutas::Carpeta(ruta);
  if (!carpeta.empty() && !fs::is_directory(fs::path(carpeta), ec))
    vb::Raise(errCarpetaNoEncontrada, "No existe la carpeta de la tabla: " + carpeta, kOrigen);
  const Disposicion& d = DisposicionDe(tipo);
  std::string nombre = rutas::Nombre(ruta);
  try {
    Conexion db(ruta, true, nombre);
    // WAL is set before BEGIN, since SQLite cannot change the journal mode inside a transaction.
    db.Ejecutar("PRAGMA journal_mode=WAL;");
    db.Ejecutar("BEGIN;");
    db.Ejecutar("CREATE TABLE vx_tabla (clave TEXT PRIMARY KEY, valor TEXT);");
    db.Ejecutar("INSERT INTO vx_tabla VALUES ('tipo', '" + d.nombre + "'), ('version', '" +
                std::to_string(kVersionFichero) + "');");
    db.Ejecutar(SqlCrearTabla(d));
    db.Ejecutar(SqlCrearIndices(d));
    db.Ejecutar("COMMIT;");
  } catch (const vb::VbError&) {
    // On any failure, the file and its -wal and -shm companions are removed, so Crear can be
    // retried.
    fs::remove(fs::path(ruta), ec);
    fs::remove(fs::path(ruta + "-wal"), ec);
    fs::remove(fs::path(ruta + "-shm"), ec);
    throw;
  }
}

// Checkpoints a table by path without opening the object. It raises 3218 if the file is in use.
void HostTable::Consolidar(const std::string& rutaDada) {
  std::string ruta = rutas::Resolver(rutaDada);
  std::error_code ec;
  if (rutaDada.empty() || !fs::is_regular_file(fs::path(ruta), ec)) ErrorRuta(rutaDada, ruta);
  Conexion db(ruta, false, rutas::Nombre(ruta));
  VolcarDiario(db, rutas::Nombre(ruta));
}

namespace {
// Páginas que la caché de la conexión ha tenido que escribir a mitad de una transacción.
int DesbordesCache(sqlite3* db) {
  int actual = 0, maximo = 0;
  sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_SPILL, &actual, &maximo, 0);
  return actual;
}
}  // namespace

// BEGIN IMMEDIATE takes the write lock at the start. The spill count is noted so Desbordado can
// compare against it.
HostTable::Lote::Lote(HostTable& tabla) : tabla_(tabla) {
  Impl& m = *tabla_.impl_;
  m.Comprobar();
  m.db.Ejecutar("BEGIN IMMEDIATE;");
  desbordesAlEmpezar_ = DesbordesCache(m.db.Get());
  activo_ = true;
}

// True once the connection's cache has had to write pages since the batch began.
bool HostTable::Lote::Desbordado() const {
  const Impl& m = *tabla_.impl_;
  return activo_ && m.db.Abierta() && DesbordesCache(m.db.Get()) != desbordesAlEmpezar_;
}

// An unconfirmed batch is rolled back, and every change is registered so that rows read inside it
// are reread.
HostTable::Lote::~Lote() {
  if (!activo_) return;
  Impl& m = *tabla_.impl_;
  if (m.db.Abierta()) {
    sqlite3_exec(m.db.Get(), "ROLLBACK;", nullptr, nullptr, nullptr);
    m.cambios->RegistrarTodo();  // lo leído dentro del lote ya no vale
  }
}

// If COMMIT raises, activo_ stays true, so the destructor still rolls back.
void HostTable::Lote::Confirmar() {
  if (!activo_) return;
  Impl& m = *tabla_.impl_;
  m.Comprobar();
  m.db.Ejecutar("COMMIT;");
  activo_ = false;
}

}  // namespace hosttable
