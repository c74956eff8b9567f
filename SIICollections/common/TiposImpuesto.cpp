// Tabla de tipos impositivos: fichero "IVA03.VXF" de registros fijos de 33 bytes, su carga en las
// tablas del programa y el índice de un código de tipo.
#include "common/TiposImpuesto.h"

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "common/ConfiguracionTipos.h"
#include "shared/CrearDirectorio.h"
#include "common/Ficheros.h"
#include "common/Programa.h"
#include "common/RegistroLibreria.h"
#include "files/FicheroAtomico.h"
#include "files/Rutas.h"
#include "hostutilities/HostUtilities.h"
#include "vb/Cp1252.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "vb/Variant.h"
#include "vb/VbError.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFicheroComun = "IVA03.VXF";
constexpr const char* kAjusteCarpeta = "Iva_Dir";

// ---------------------------------------------------------------- formato del registro

float LeerFloat(const unsigned char* p) {
  uint32_t bits = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
                  static_cast<uint32_t>(p[3]) << 24;
  return std::bit_cast<float>(bits);
}

void EscribirFloat(std::string& destino, float valor) {
  uint32_t bits = std::bit_cast<uint32_t>(valor);
  for (int i = 0; i < 4; ++i) destino.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

RegistroTipoImpuesto DecodificarRegistro(const unsigned char* p) {
  RegistroTipoImpuesto r;
  auto texto = [p](int desde, int ancho) {
    return vb::Cp1252AUtf8(std::string(reinterpret_cast<const char*>(p) + desde, static_cast<size_t>(ancho)));
  };
  r.Descripcion = texto(0, 21);
  r.Clase = texto(21, 2);
  r.Marca = texto(23, 2);
  r.Porcentaje = LeerFloat(p + 25);
  r.Recargo = LeerFloat(p + 29);
  return r;
}

// Texto ANSI de ancho fijo: se corta o se rellena con blancos por la derecha.
std::string AnsiAncho(const std::string& texto, size_t ancho) {
  std::string b = vb::Utf8ACp1252(texto);
  b.resize(ancho, ' ');
  return b;
}

std::string CodificarRegistro(const RegistroTipoImpuesto& r) {
  std::string b = AnsiAncho(r.Descripcion, 21) + AnsiAncho(r.Clase, 2) + AnsiAncho(r.Marca, 2);
  EscribirFloat(b, r.Porcentaje);
  EscribirFloat(b, r.Recargo);
  return b;
}

// ---------------------------------------------------------------- ficheros

bool EsFicheroNoVacio(const std::string& ruta) {
  std::error_code ec;
  std::string r = rutas::Resolver(ruta);
  return fs::is_regular_file(r, ec) && fs::file_size(r, ec) > 0 && !ec;
}

// Carpeta por omisión de los ficheros de conceptos: la segunda carpeta base del anfitrión.
std::string CarpetaConceptosPorDefecto(const std::string& clave) {
  std::string carpeta = UtilidadesHost().CommonFolder("");
  if (vb::UCase(clave) == "CON_DIR") carpeta += "Conceptos/";
  return carpeta;
}

// Abre para acceso por bytes y cierra: crea un fichero vacío si la carpeta existe y él no.
bool AbrirYCerrar(const std::string& ruta) {
  std::string r = rutas::Resolver(ruta);
  int fd = ::open(r.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) fd = ::open(r.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// Fichero de tipos que se abre: el de la empresa (copiado del común la primera vez) o el común.
std::string FicheroDeTipos(const std::function<std::string()>& rutaComun) {
  const Programa& p = ElPrograma();
  if (!p.IvaPorEmpresa) return rutaComun();
  std::string propio = p.CarpetaDatos + "IVA03" + p.NumeroEmpresa + ".VXF";
  if (!ExisteFichero(propio)) CopiarFichero(rutaComun(), propio);
  return propio;
}

}  // namespace

// ---------------------------------------------------------------- operaciones

long IndiceTipoImpuesto(std::string_view codigo) {
  if (vb::Len(codigo) != 2) return 0;
  int c = vb::Asc(codigo);
  if (c < 65) return vb::Variant(vb::Val(codigo)).ComoLargo();  // CLng: mitades al par (".5" -> 0)
  // Letra y cifra: "A0" -> 100 ... "U0" -> 300; una segunda que no es cifra cuenta 0.
  return (c - 65) * 10L + 100L + static_cast<long>(vb::Val(vb::Mid(codigo, 2, 1)));
}

std::string CodigoTipoImpuesto(long indice) {
  if (indice < 1 || indice > kMaximoTiposImpuesto) return {};
  if (indice < 100) return {static_cast<char>('0' + indice / 10), static_cast<char>('0' + indice % 10)};
  return {static_cast<char>('A' + (indice - 100) / 10), static_cast<char>('0' + (indice - 100) % 10)};
}

std::string RutaConceptos(const std::string& clave, const std::string& nombre) {
  Programa& p = ElPrograma();
  // 1. Un fichero con el número de la empresa en su nombre está en la carpeta de datos.
  if (vb::Mid(nombre, 6, 2) == p.NumeroEmpresa) return p.CarpetaDatos + nombre;

  // Esta rutina nunca falla: un paso que falla se pasa por alto y se sigue con el siguiente.
  vb::PasoAPaso paso([](int) {});
  HostUtilities& u = UtilidadesHost();
  std::string ajuste, ruta;
  paso(2, [&] { ajuste = u.GetSetting(clave, "", "", ""); });
  if (ajuste.empty()) {
    // 3. Sin ajuste: la carpeta por omisión, que se guarda y se crea; el fichero se trae de la
    // carpeta del programa si allí lo hay y aquí falta o está vacío.
    std::string carpeta = CarpetaConceptosPorDefecto(clave);
    ruta = carpeta + nombre;
    paso(31, [&] { u.SaveSetting(clave, carpeta, "", ""); });
    paso(32, [&] { CrearDirectorio(carpeta); });
    paso(33, [&] {
      std::string delPrograma = DirectorioPrograma() + nombre;
      if (!EsFicheroNoVacio(ruta) && EsFicheroNoVacio(delPrograma)) CopiarFichero(delPrograma, ruta);
    });
  } else {
    ruta = ajuste + nombre;  // 4. el ajuste acaba en barra
  }
  // 5-6. Si no se puede abrir (carpeta que falta o sin acceso), la carpeta por omisión.
  if (AbrirYCerrar(ruta)) return ruta;
  std::string carpeta = CarpetaConceptosPorDefecto(clave);
  paso(61, [&] { u.SaveSetting(clave, carpeta, "", ""); });
  paso(62, [&] { CrearDirectorio(carpeta); });
  return carpeta + nombre;
}

std::vector<RegistroTipoImpuesto> LeerFicheroTiposImpuesto(const std::string& ruta) {
  std::string r = rutas::Resolver(ruta);
  std::error_code ec;
  if (!fs::is_regular_file(r, ec)) vb::Raise(vb::errFicheroNoEncontrado, {}, "IVA03");
  std::ifstream f(r, std::ios::binary);
  if (!f) vb::Raise(vb::errAccesoRuta, {}, "IVA03");
  // Como mucho 300 registros; lo que sigue no se lee.
  std::string bytes(static_cast<size_t>(kMaximoTiposImpuesto * kBytesRegistroTipoImpuesto), '\0');
  f.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (f.bad()) vb::Raise(vb::errES, {}, "IVA03");
  size_t leidos = static_cast<size_t>(f.gcount());

  std::vector<RegistroTipoImpuesto> registros(static_cast<size_t>(kMaximoTiposImpuesto));
  for (size_t n = 0; n < registros.size(); ++n) {
    size_t inicio = n * kBytesRegistroTipoImpuesto;
    if (inicio >= leidos) break;  // más allá del final: en blanco
    // Un último registro incompleto se completa con ceros (ya lo están en "bytes").
    registros[n] = DecodificarRegistro(reinterpret_cast<const unsigned char*>(bytes.data()) + inicio);
  }
  return registros;
}

void EscribirFicheroTiposImpuesto(const std::string& ruta, const std::vector<RegistroTipoImpuesto>& registros) {
  std::string bytes;
  bytes.reserve(registros.size() * kBytesRegistroTipoImpuesto);
  for (const RegistroTipoImpuesto& r : registros) bytes += CodificarRegistro(r);
  // Escrito aparte y renombrado: un corte a medias no deja la tabla de tipos truncada.
  try {
    rutas::EscribirFicheroAtomico(rutas::Resolver(ruta), bytes);
  } catch (const vb::VbError& e) {
    vb::Raise(e.Numero(), {}, "IVA03");
  }
}

void CargarTiposIVA03() {
  // 1-2. El fichero de la empresa o el común (reparado por RutaConceptos).
  std::string ruta = FicheroDeTipos([] { return RutaConceptos(kAjusteCarpeta, kFicheroComun); });
  std::vector<RegistroTipoImpuesto> registros = LeerFicheroTiposImpuesto(ruta);
  // 3. Cada registro sustituye lo que tenía su hueco.
  Programa& p = ElPrograma();
  for (long n = 1; n <= kMaximoTiposImpuesto; ++n) p.TablaTiposImpuesto(n) = registros[static_cast<size_t>(n - 1)];
}

void MarcarTiposIVA03(const SeleccionarEntradaTipo& seleccionar) {
  // 1. Como la carga, pero el fichero común se abre directamente en la carpeta del ajuste (la
  // carga, que siempre va antes, ya lo reparó).
  std::string ruta = FicheroDeTipos(
      [] { return UtilidadesHost().GetSetting(kAjusteCarpeta, "", "", "") + kFicheroComun; });
  std::vector<RegistroTipoImpuesto> registros = LeerFicheroTiposImpuesto(ruta);
  Programa& p = ElPrograma();
  for (long n = 1; n <= kMaximoTiposImpuesto; ++n) {
    const RegistroTipoImpuesto& r = registros[static_cast<size_t>(n - 1)];
    // 2. Las dos claves tal como se leen.
    p.TablaMarcasTipo(n) = r.Marca;
    p.TablaClasesTipo(n) = r.Clase;
    // 3. Marca sin blancos ni NUL: "I" -> lista 3, "P" -> lista 4.
    std::string marca = vb::Replace(vb::Replace(r.Marca, " ", ""), std::string(1, '\0'), "");
    if (marca == "I") seleccionar(3, n - 1);
    else if (marca == "P") seleccionar(4, n - 1);
  }
}

void MarcarTiposIVA03(ConfiguracionTipos& ventana) {
  MarcarTiposIVA03([&ventana](int lista, long posicion) { ventana.tiposigic(lista).SetSelected(posicion, true); });
}
