// Componente de ficheros de datos del anfitrión: un objeto por tabla abierta (libro de IVA/IGIC,
// tabla de estado SII, auditoría, ajustes, clientes, diario, plan de cuentas, datos globales).
// Cada tabla es un fichero SQLite en modo WAL con el diseño del catálogo (Catalogo.h).
//
// Comportamiento en que se apoyan los llamadores:
// - Open nunca crea: un fichero que falta deja el objeto sin tabla y cada llamada posterior da el
//   error (53 fichero, 76 carpeta). El nombre se resuelve sin distinguir mayúsculas en su carpeta.
// - SetFilter selecciona y se queda en el primer registro; la selección es una foto de los
//   registros en el orden del índice: lo que se escribe después no la cambia (ni los registros
//   añadidos entran en ella, ni un registro editado sale de ella). Los campos se leen al día
//   (los cambios hechos por otro objeto de este proceso se ven al momento). Al llegar a una
//   posición se pasa por encima de los registros que otro objeto ha borrado; si se borra el
//   registro en el que se está, sus campos se leen "" y Edit/Update dan el error 3167.
// - Field devuelve siempre texto: fechas "dd/mm/yy", números con coma decimal, textos tal cual;
//   "" para un campo en blanco o sin registro actual (selección vacía o pasado el final).
// - Edit/AddNew, SetField y Update: Update escribe y confirma; la posición y la selección siguen.
//   Mientras se edita, Field devuelve lo ya puesto con SetField.
// - Varios objetos sobre el mismo fichero funcionan a la vez (uno recorre mientras otro escribe).
// - Cada Update confirma en el diario WAL. En las tablas de veredictos y marcas de presentación
//   (VXSII, iva01) la confirmación llega al disco antes de volver (synchronous=FULL); en las demás
//   (synchronous=NORMAL) un corte de luz puede perder las últimas, nunca deja el fichero a medias. Al cerrarse el último objeto sobre
//   un fichero, el diario se vuelca en él; para copiarlo con objetos abiertos, Consolidar.
// Errores: VbError con los números de Errores.h.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hosttable/Catalogo.h"
#include "hosttable/Errores.h"
#include "hosttable/Filtro.h"
#include "vb/Variant.h"

namespace hosttable {

// Evento Progress: lista de observadores con el porcentaje (0-100).
class EventoProgreso {
public:
  using Manejador = std::function<void(int32_t porcentaje)>;
  int Conectar(Manejador manejador);
  void Desconectar(int id);
  void Emitir(int32_t porcentaje) const;

private:
  std::vector<std::pair<int, Manejador>> manejadores_;
  int siguiente_ = 1;
};

class HostTable {
public:
  HostTable();
  ~HostTable();
  HostTable(HostTable&&) noexcept;
  HostTable& operator=(HostTable&&) noexcept;
  HostTable(const HostTable&) = delete;
  HostTable& operator=(const HostTable&) = delete;

  // Abre la tabla; el texto auxiliar no se usa. false si no se pudo abrir (el error sale en la
  // llamada siguiente). Abrir sobre una tabla abierta la cierra antes.
  bool Open(const std::string& ruta, const std::string& auxiliar = {});
  void Close();  // inofensivo sin tabla abierta

  void SetFilter(const std::string& expresion);  // forma de texto (expresiones fijas)
  void SetFilter(const Filtro& filtro);          // valores de fuera
  void SetIndex(const std::string& nombre);      // reordena la selección y va al primero
  // Selecciona los registros dados por su número (RecordId), en ese orden, y va al primero: sin
  // consulta, para volver a las líneas ya reunidas en un recorrido. Los que ya no existen se
  // saltan al recorrer (RecordCount los cuenta).
  void SelectRecords(std::vector<int64_t> registros);
  // Campos (por número, subíndice 0) que se leen de los registros desde ahora; vacío: todos. Para
  // recorrer una tabla ancha mirando unos pocos campos; leer otro es un error (3265), nunca un blanco.
  void SetFieldsRead(const std::vector<int16_t>& numeros);
  // Número del registro actual (estable mientras exista); 0 sin registro actual o añadiendo.
  int64_t RecordId();
  // Plan de SQLite para la selección con el orden actual, una línea por paso ("SEARCH registros
  // USING INDEX …", "SCAN registros"): para comprobar en pruebas y bancos que una selección que se
  // hace por factura no recorre el libro entero.
  std::string QueryPlan(const Filtro& filtro);
  void MoveFirst();
  void MoveNext();  // pasado el final no hace nada
  bool Eof();       // EOF del original (EOF es una macro de C)
  long RecordCount();

  vb::Variant Field(int16_t numero, int16_t sub = 0);
  vb::Variant FieldByName(const std::string& nombre);
  // Lecturas para los recorridos largos, sin el Variant de Field ni el paso por su texto cuando
  // la clase del campo lo permite; dan lo mismo que leer Field y convertir su texto:
  // - FieldText: el texto de Field.
  // - FieldNumber (campos de número): Valor con el número que CDbl leería en el texto de Field;
  //   Blanco si ese texto es ""; Texto en los demás casos (el campo guarda un texto, o un número
  //   que su texto no devuelve exacto, o no es un campo de número): quien llama lee el texto.
  // - FieldDate (campos de fecha): Valor con la fecha que CDate leería en el texto de Field
  //   (sólo si ese texto la devuelve exacta: "dd/mm/yy" entre 1930 y 2029); Blanco; Texto.
  enum class Lectura { Valor, Blanco, Texto };
  std::string FieldText(int16_t numero, int16_t sub = 0);
  Lectura FieldNumber(int16_t numero, int16_t sub, double& valor);
  Lectura FieldDate(int16_t numero, int16_t sub, vb::Fecha& valor);
  void SetField(int16_t numero, int16_t sub, const vb::Variant& valor);
  void SetFieldByName(const std::string& nombre, const vb::Variant& valor);
  void AddNew();
  void Edit();
  void Update();
  // Escribe un campo del registro dado por su número (RecordId) sin leerlo ni moverse, como un
  // Edit, SetField y Update suyos (confirma, o queda en el Lote abierto): para escribir muchas
  // líneas ya reunidas. false si el registro ya no existe.
  bool UpdateRecord(int64_t registro, int16_t numero, int16_t sub, const vb::Variant& valor);

  void DeleteSelection(int16_t marca = -1);  // borra los registros de la selección
  void DeleteAll(int16_t marca = -1);        // vacía la tabla

  int16_t FieldCount();                   // número de campo más alto
  std::string FieldName(int16_t numero);  // nombre del campo (subíndice 0)
  int16_t FieldKind(int16_t numero);      // ClaseCampo del campo (subíndice 0)
  // Código de tipo de una clase: 7 número (la rejilla da formato de importe a las columnas de
  // código 7), 8 texto, fecha y hora (se entregan como texto).
  static int16_t FieldVarType(int16_t clase);
  std::string FileName() const;  // ruta abierta; "" sin tabla

  // Mantenimiento (auditoría de tablas): ambos lanzan Progress de 0 a 100.
  void Reindex();       // con la tabla abierta: rehace los índices
  void MaintainFile();  // con el objeto cerrado, sobre la última ruta abierta: vuelca el diario
                        // WAL, comprueba la integridad y compacta el fichero
  EventoProgreso Progress;

  // Clase de la tabla abierta (error 3420 sin tabla).
  const Disposicion& Tabla();

  // Crea un fichero vacío con el diseño del catálogo (instalación de demostración, pruebas).
  // Errores: 58 si ya existe, 76 si falta la carpeta.
  static void Crear(const std::string& ruta, TipoTabla tipo);
  // Deja el fichero principal completo (vuelca el diario WAL) para copiarlo estando abierto.
  static void Consolidar(const std::string& ruta);

  // Escrituras agrupadas (cargas masivas): mientras vive, los Update de este objeto se confirman
  // juntos al llamar a Confirmar; si se destruye sin confirmar, se deshacen. No se debe escribir
  // con otro objeto sobre el mismo fichero mientras tanto.
  class Lote {
  public:
    explicit Lote(HostTable& tabla);
    ~Lote();
    Lote(const Lote&) = delete;
    Lote& operator=(const Lote&) = delete;
    void Confirmar();
    // ¿Lo escrito ya no cabe en la caché de la tabla (se han pasado páginas al diario antes de
    // confirmar)? Quien agrupa muchas escrituras confirma entonces: el diario crece con cada
    // página pasada y no se vuelca en el fichero hasta confirmar.
    bool Desbordado() const;

  private:
    HostTable& tabla_;
    bool activo_ = false;
    int desbordesAlEmpezar_ = 0;
  };

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace hosttable
