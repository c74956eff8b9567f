// Asientos de dos lados tras cada envío.
#include "views/AsientosDobles.h"

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <vector>

#include "common/Ficheros.h"
#include "common/MedidorProgreso.h"
#include "common/Programa.h"
#include "host/LibroIva.h"
#include "hosttable/HostTable.h"
#include "submission/EstadoEnvio.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "vb/Variant.h"
#include "views/TablasEmpresa.h"

namespace vistas {

namespace {

using hosttable::Filtro;
using hosttable::HostTable;

constexpr const char* kMarcasDobles[] = {"I", "IA", "IB", "II", "IE"};

std::string Limpia(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '\0'), s.end());
  return vb::UCase(vb::Trim(s));
}

bool SinPresentar(const std::string& periodo) {
  const std::string p = vb::Trim(periodo);
  return p.empty() || p == "00";
}

// Sólo se conservan las últimas copias fechadas del libro (nombre con 14 cifras de sello).
void PodarCopias(const std::string& carpeta) {
  static const std::regex kCopia("iva01[0-9]{14}\\.vxd", std::regex::icase);
  std::vector<std::filesystem::path> copias;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(carpeta, ec))
    if (std::regex_match(e.path().filename().string(), kCopia)) copias.push_back(e.path());
  std::sort(copias.begin(), copias.end(), [](const auto& a, const auto& b) {
    return std::filesystem::last_write_time(a) < std::filesystem::last_write_time(b);
  });
  for (size_t i = 0; i + kCopiasLibroGuardadas < copias.size(); ++i) std::filesystem::remove(copias[i], ec);
}

}  // namespace

std::string RutaCopiaLibro(const std::string& carpeta, const std::string& sello) { return carpeta + "iva01" + sello + ".vxd"; }

void CompletarAsientosDobles() {
  Programa& p = ElPrograma();
  const std::string libroRuta = libroiva::Ruta(p.CarpetaDatos, p.NumeroEmpresa);
  // 1. Copia fechada del libro (su resultado no para la operación).
  HostTable::Consolidar(libroRuta);
  CopiarFichero(libroRuta, RutaCopiaLibro(p.CarpetaDatos, vb::FormatoFecha(vb::Now(), "ddmmyyyyhhnnss")));
  PodarCopias(p.CarpetaDatos);

  // 2. Tipos que llevan una de las marcas.
  std::vector<long> tipos;
  for (long i = 1; i <= kMaximoTiposImpuesto; ++i) {
    const std::string marca = Limpia(p.TablaTiposImpuesto(i).Marca);
    for (const char* m : kMarcasDobles)
      if (marca == m) tipos.push_back(i);
  }

  // 3-4. Dos manejadores del libro y dos de la tabla de estados.
  HostTable recorrido, consulta, lectura, escritura;
  AbrirLibroIva(recorrido);
  AbrirLibroIva(consulta);
  AbrirTablaEstados(lectura);
  AbrirTablaEstados(escritura);
  GaugeBas_Dibujar(-1);

  // 5. Por tipo, los asientos en orden.
  const long n = static_cast<long>(tipos.size());
  for (long k = 0; k < n; ++k) {
    GaugeBas_Dibujar(static_cast<int32_t>(k), static_cast<double>(n));
    recorrido.SetFilter(Filtro::Campo("TIPO IVA/IGIC").Igual(vb::FormatoNumero(static_cast<double>(tipos[static_cast<size_t>(k)]), "00")));
    if (recorrido.RecordCount() <= 0) continue;
    recorrido.SetIndex("ASIENTO (DOC) CONTABLE");
    std::set<std::string> vistos;  // asientos ya tratados (enteros: 12 no es 112)
    std::string periodo;
    for (recorrido.MoveFirst(); !recorrido.Eof(); recorrido.MoveNext()) {
      const std::string asiento = vb::CStr(recorrido.Field(libroiva::kAsiento));
      if (vistos.count(asiento)) {
        if (SinPresentar(vb::CStr(recorrido.Field(libroiva::kPresentacion)))) {
          recorrido.Edit();
          recorrido.SetField(libroiva::kPresentacion, 0, periodo);
          recorrido.Update();
        }
        continue;
      }
      vistos.insert(asiento);
      const std::string idSii = vb::CStr(recorrido.Field(libroiva::kIdSii));
      periodo = vb::CStr(recorrido.Field(libroiva::kPresentacion));
      if (!vb::Trim(periodo).empty()) continue;  // primera línea presentada ("00" incluido)

      // Primera línea sin presentar: periodo de otra línea del asiento, de cualquier tipo.
      consulta.SetFilter(Filtro::Campo(libroiva::kAsiento).Igual(asiento));
      consulta.SetIndex("PRESENTACION");
      bool hallado = false;
      for (consulta.MoveFirst(); !consulta.Eof(); consulta.MoveNext()) {
        if (!SinPresentar(vb::CStr(consulta.Field(libroiva::kPresentacion)))) {
          hallado = true;
          break;
        }
      }
      if (!hallado) continue;
      periodo = vb::CStr(consulta.Field(libroiva::kPresentacion));

      // Copia del registro de estado para el otro libro, con las palabras que se guardan
      // ("EMITIDAS"/"RECIBIDAS") para que las rejillas la encuentren. Sin registro, no hay copia.
      lectura.SetFilter(Filtro::Campo(envio::kId).Igual(vb::Trim(idSii)));
      if (lectura.RecordCount() > 0) {
        lectura.MoveFirst();
        const std::string libro = vb::UCase(vb::Trim(vb::CStr(lectura.Field(envio::kLibroRegistro))));
        escritura.AddNew();
        escritura.SetField(envio::kLibroRegistro, 0, std::string(libro == "EMITIDAS" ? "RECIBIDAS" : "EMITIDAS"));
        for (int16_t c = 1; c <= 29; ++c) escritura.SetField(c, 0, lectura.Field(c));
        for (int16_t c : {92, 93, 94, 95, 96, 97, 99}) escritura.SetField(c, 0, lectura.Field(c));
        escritura.Update();
      }
      recorrido.Edit();
      recorrido.SetField(libroiva::kPresentacion, 0, periodo);
      recorrido.Update();
    }
  }
  GaugeBas_Dibujar(0);
}

}  // namespace vistas
