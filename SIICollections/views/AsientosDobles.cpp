// Asientos de dos lados tras cada envío.
#include "views/AsientosDobles.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

#include "common/Ficheros.h"
#include "common/MedidorProgreso.h"
#include "common/Programa.h"
#include "common/TiposImpuesto.h"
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

// Sólo se conservan las últimas copias fechadas del libro de esta empresa: en la carpeta de datos
// están también los libros (y las copias) de las demás empresas, que no se tocan. Las copias sin
// número de empresa (las de versiones anteriores) no se sabe de quién son: se quedan.
void PodarCopias(const std::string& carpeta, const std::string& empresa) {
  const std::string prefijo = vb::UCase(RutaCopiaLibro("", empresa, ""));
  auto esCopia = [&](const std::string& nombre) {
    const std::string n = vb::UCase(nombre);
    if (n.size() != prefijo.size() + 18 || n.compare(0, prefijo.size(), prefijo) != 0) return false;
    if (n.compare(prefijo.size() + 14, 4, ".VXD") != 0) return false;
    return std::all_of(n.begin() + static_cast<long>(prefijo.size()), n.end() - 4,
                       [](char c) { return c >= '0' && c <= '9'; });
  };
  std::vector<std::filesystem::path> copias;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(carpeta, ec))
    if (esCopia(e.path().filename().string())) copias.push_back(e.path());
  std::sort(copias.begin(), copias.end(), [](const auto& a, const auto& b) {
    return std::filesystem::last_write_time(a) < std::filesystem::last_write_time(b);
  });
  for (size_t i = 0; i + kCopiasLibroGuardadas < copias.size(); ++i) std::filesystem::remove(copias[i], ec);
}

}  // namespace

std::string RutaCopiaLibro(const std::string& carpeta, const std::string& empresa, const std::string& sello) {
  return carpeta + "iva01" + empresa + "_" + sello + (sello.empty() ? "" : ".vxd");
}

void CompletarAsientosDobles() {
  Programa& p = ElPrograma();
  const std::string libroRuta = libroiva::Ruta(p.CarpetaDatos, p.NumeroEmpresa);
  // 1. Copia fechada del libro (su resultado no para la operación).
  HostTable::Consolidar(libroRuta);
  CopiarFichero(libroRuta, RutaCopiaLibro(p.CarpetaDatos, p.NumeroEmpresa, vb::FormatoFecha(vb::Now(), "ddmmyyyyhhnnss")));
  PodarCopias(p.CarpetaDatos, p.NumeroEmpresa);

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
    // El código del tipo como lo lleva el libro: desde el 100, letra y cifra ("A0"), no "100".
    recorrido.SetFilter(Filtro::Campo("TIPO IVA/IGIC").Igual(CodigoTipoImpuesto(tipos[static_cast<size_t>(k)])));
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
