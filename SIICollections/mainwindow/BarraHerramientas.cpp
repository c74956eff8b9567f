// Barra principal y sus juegos de botones (ver BarraHerramientas.h).
#include "mainwindow/BarraHerramientas.h"

#include "vb/Formato.h"
#include "vb/Texto.h"

namespace ventana {

// Each set pairs a button list with a tooltip list of the same length, position by position, with
// an empty tooltip wherever the list has -3; here both lists have 12 entries. Consejos drops a
// tooltip list whose count differs, so adding a button to only one list leaves every tooltip blank
// after Instalar.
const JuegoBotones kJuegoEdicionIncorrecto = {
    "edicion-incorrecto", "23,48,78,76,-3,22,65,79,94,112,113,92",
    "Editar Registro,Generar y Enviar Fichero Hacienda,Borrar Documentos Seleccionados,Calcule el dia de presentacion "
    "máximo de sus facturas,,Buscar,Solicitud de soporte técnico,Asistencia remota,Control de calidad,Información de "
    "la Agencia Tributaria del SII,Ayuda,Actualizar"};
const JuegoBotones kJuegoEdicion = {
    "edicion", "23,48,12,78,76,-3,22,65,79,94,112,113,92",
    "Editar Registro,Generar y Enviar Fichero a la Agencia Tributaria,Configuración,Borrar Documentos "
    "Seleccionados,Calcule el dia de presentacion máximo de sus facturas,,Buscar,Solicitud de soporte "
    "técnico,Asistencia remota,Control de calidad,Información de la Agencia Tributaria del SII,Ayuda,Actualizar"};
const JuegoBotones kJuegoCambioEstado = {
    "cambio-estado", "13,12,133,76,-3,22,65,79,94,112,113,92",
    "Cambiar Estado del Documento,Configuración,Opciones de Consulta en la Agencia Tributaria,Calcule el dia de "
    "presentacion máximo de sus facturas,,Buscar,Solicitud de soporte técnico,Asistencia remota,Control de "
    "calidad,Información de la Agencia Tributaria del SII,Ayuda,Actualizar"};
const JuegoBotones kJuegoImportar = {
    "importar", "19,48,12,133,76,-3,22,65,79,94,112,113,92",
    "Importar Facturas del Libro de Impuesto,Generar y Enviar Fichero a la Agencia Tributaria,Configuración,Opciones "
    "de Consulta en Hacienda,Calcule el dia de presentacion máximo de sus facturas,,Buscar,Solicitud de soporte "
    "técnico,Asistencia remota,Control de calidad,Información de la Agencia Tributaria del SII,Ayuda,Actualizar"};
// The two -3 entries take two empty tooltips, giving 9 buttons and 9 texts.
const JuegoBotones kJuegoSoloConsulta = {
    "solo-consulta", "-3,22,-3,65,79,94,112,113,92",
    ",Buscar,,Solicitud de soporte técnico,Asistencia remota,Control de calidad,Información de la Agencia "
    "Tributaria del SII,Ayuda,Actualizar"};

// Keeps the raw string, which Juego compares verbatim, and parses each comma piece after trimming,
// so "23, 48,-3" gives ids 23, 48 and -3. The tooltips are reset to one empty string per id, so
// Consejos has to be called after this, as Instalar does.
void BarraHerramientas::Botones(const std::string& lista) {
  botones_ = lista;
  ids_.clear();
  for (const std::string& p : vb::Split(lista, ",")) ids_.push_back(static_cast<int>(vb::Val(vb::Trim(p))));
  consejos_.assign(ids_.size(), std::string());
}

void BarraHerramientas::Consejos(const std::string& lista) {
  // Una lista más corta que los botones (la reasignación con sólo "Buscar") no cambia los textos
  // ya puestos: el control sólo acepta una lista completa.
  std::vector<std::string> partes = vb::Split(lista, ",");
  if (partes.size() != ids_.size()) return;
  consejos_ = std::move(partes);
}

std::vector<int> BarraHerramientas::AnchosSelectores() const {
  std::vector<int> anchos;
  // A blank or all-space width list gives no widths at all instead of being split and parsed.
  if (vb::Trim(comboWidth_).empty()) return anchos;
  for (const std::string& p : vb::Split(comboWidth_, ",")) anchos.push_back(static_cast<int>(vb::Val(vb::Trim(p))));
  return anchos;
}

std::string BarraHerramientas::Juego() const {
  // Matching is on the exact stored string, so a list with other spacing than the set's own text
  // reports "" even when its ids agree.
  for (const JuegoBotones* j : {&kJuegoEdicionIncorrecto, &kJuegoEdicion, &kJuegoCambioEstado, &kJuegoImportar,
                                &kJuegoSoloConsulta})
    if (botones_ == j->botones) return j->nombre;
  return {};
}

}  // namespace ventana
