// Fichas de los envíos cuya respuesta aún no está guardada (ver la cabecera).
#include "submission/EnviosPendientes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "shared/CrearDirectorio.h"
#include "common/IdUnico.h"
#include "files/FicheroAtomico.h"
#include "files/Rutas.h"
#include "hostutilities/HostUtilities.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace envio {

namespace {

namespace fs = std::filesystem;

constexpr const char* kCarpeta = "EnviosSII/";
constexpr const char* kExtension = ".envio";
constexpr const char* kOrigen = "EnviosPendientes";
// La misma carpeta de reserva en la que el envío deja una respuesta que no cupo junto a la petición.
constexpr const char* kCarpetaReserva = "RespuestasSII/";

std::string Carpeta() { return UtilidadesHost().WorkFilePath(kCarpeta); }

// Un valor por línea: un salto de línea dentro de un valor partiría la ficha.
std::string Limpio(const std::string& v) {
  std::string r = v;
  std::replace(r.begin(), r.end(), '\n', ' ');
  std::replace(r.begin(), r.end(), '\r', ' ');
  return r;
}

// Los ids van en una línea, separados por espacios (un id no lleva ninguno).
std::string IdsEnUnaLinea(const std::string& ids) {
  std::string r;
  for (const std::string& id : vb::Split(ids, "\r\n"))
    if (!vb::Trim(id).empty()) r += (r.empty() ? "" : " ") + vb::Trim(id);
  return r;
}
std::string IdsDeLaLinea(const std::string& linea) {
  std::string r;
  for (const std::string& id : vb::Split(linea, " "))
    if (!id.empty()) r += id + "\r\n";
  return r;
}

void Escribir(const EnvioPendiente& e) {
  const std::string texto = "nif=" + Limpio(e.nif) + "\nlibro=" + std::to_string(e.libro) +
                            "\npeticion=" + Limpio(e.peticion) + "\nrespuesta=" + Limpio(e.respuesta) +
                            "\ncomunicacion=" + Limpio(e.comunicacion) + "\ndesde=" + Limpio(e.desde) +
                            "\nhasta=" + Limpio(e.hasta) + "\nids=" + IdsEnUnaLinea(e.ids) + "\n";
  rutas::EscribirFicheroAtomico(e.ficha, texto, 0600);
}

std::optional<EnvioPendiente> Leer(const std::string& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  if (!f) return std::nullopt;
  EnvioPendiente e;
  e.ficha = ruta;
  bool conPeticion = false;
  for (std::string linea; std::getline(f, linea);) {
    const auto igual = linea.find('=');
    if (igual == std::string::npos) continue;
    const std::string clave = linea.substr(0, igual), valor = linea.substr(igual + 1);
    if (clave == "nif") e.nif = valor;
    else if (clave == "libro") e.libro = static_cast<int>(vb::Val(valor));
    else if (clave == "peticion") e.peticion = valor, conPeticion = true;
    else if (clave == "respuesta") e.respuesta = valor;
    else if (clave == "comunicacion") e.comunicacion = valor;
    else if (clave == "desde") e.desde = valor;
    else if (clave == "hasta") e.hasta = valor;
    else if (clave == "ids") e.ids = IdsDeLaLinea(valor);
  }
  // Una ficha a medias no existe: se escribe entera o no aparece.
  if (!conPeticion) return std::nullopt;
  return e;
}

std::string LeerTexto(const std::string& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Una respuesta entera termina con el cierre de su sobre; la que un corte dejó a medias, no.
bool RespuestaEntera(const std::string& texto) {
  const auto fin = texto.find_last_not_of(" \t\r\n");
  if (fin == std::string::npos) return false;
  const auto abre = texto.rfind("</", fin);
  if (abre == std::string::npos || texto[fin] != '>') return false;
  const std::string cierre = texto.substr(abre + 2, fin - abre - 2);
  const auto dos = cierre.find(':');
  return (dos == std::string::npos ? cierre : cierre.substr(dos + 1)) == "Envelope";
}

// El nombre de la respuesta sin pisar ninguno: "base.ext", "base_2.ext"…
std::string EnlazarConNombre(const std::string& provisional, const std::string& base, const std::string& extension) {
  for (int n = 1; n <= 9999; ++n) {
    const std::string ruta = base + (n == 1 ? std::string() : "_" + std::to_string(n)) + "." + extension;
    if (::link(provisional.c_str(), ruta.c_str()) == 0) {
      ::unlink(provisional.c_str());
      if (!rutas::SincronizarCarpeta(rutas::Carpeta(ruta)))
        vb::Raise(vb::errES, "No se pudo llevar al disco la carpeta de " + ruta, kOrigen);
      return ruta;
    }
    if (errno != EEXIST) break;
  }
  return {};
}

}  // namespace

EnvioPendiente AbrirEnvioPendiente(const std::string& nif, int libro, const std::string& peticion,
                                   const std::string& comunicacion, const std::string& desde,
                                   const std::string& hasta, const std::string& ids) {
  const std::string nombre = vb::Trim(nif) + "_" + std::to_string(libro) + "_" +
                             vb::FormatoFecha(vb::Now(), "yyyymmddhhnnss") + "_" + GenerarIdUnico() + kExtension;
  if (!rutas::EsNombreSeguro(nombre))
    vb::Raise(vb::errAccesoRuta, "El NIF de la empresa no sirve para nombrar un fichero: " + nif, kOrigen);
  CrearDirectorio(Carpeta());
  EnvioPendiente e{rutas::Unir(Carpeta(), nombre), vb::Trim(nif), libro, peticion, "", comunicacion, desde, hasta, ids};
  Escribir(e);
  return e;
}

void AnotarRespuesta(EnvioPendiente& envio, const std::string& respuesta) {
  envio.respuesta = respuesta;
  Escribir(envio);
}

void CerrarEnvioPendiente(const EnvioPendiente& envio) {
  if (envio.ficha.empty()) return;
  if (::unlink(envio.ficha.c_str()) != 0 && errno != ENOENT)
    vb::Raise(vb::errES, "No se pudo borrar la ficha del envío " + envio.ficha, kOrigen);
  if (!rutas::SincronizarCarpeta(rutas::Carpeta(envio.ficha)))
    vb::Raise(vb::errES, "No se pudo llevar al disco la carpeta " + rutas::Carpeta(envio.ficha), kOrigen);
}

std::vector<EnvioPendiente> EnviosPendientes(const std::string& nif, int libro) {
  std::vector<std::string> fichas;
  std::error_code ec;
  const std::string prefijo = vb::Trim(nif) + "_" + std::to_string(libro) + "_";
  for (const auto& entrada : fs::directory_iterator(Carpeta(), ec)) {
    const std::string nombre = entrada.path().filename().string();
    if (nombre.rfind(prefijo, 0) == 0 && nombre.size() > prefijo.size() && entrada.path().extension() == kExtension)
      fichas.push_back(entrada.path().string());
  }
  std::sort(fichas.begin(), fichas.end());
  std::vector<EnvioPendiente> r;
  for (const std::string& f : fichas)
    if (auto e = Leer(f); e && e->nif == vb::Trim(nif) && e->libro == libro) r.push_back(*e);
  return r;
}

namespace {

// Los provisionales "nombre.XXXXXX" de la respuesta que hay en la carpeta.
std::vector<std::string> Provisionales(const std::string& carpeta, const std::string& nombre,
                                       const std::string& extension) {
  std::error_code ec;
  std::vector<std::string> provisionales;
  for (const auto& entrada : fs::directory_iterator(carpeta.empty() ? "." : carpeta, ec)) {
    const std::string n = entrada.path().filename().string();
    if (n.size() == nombre.size() + 7 && n.rfind(nombre + ".", 0) == 0 && n.substr(nombre.size() + 1) != extension)
      provisionales.push_back(entrada.path().string());
  }
  return provisionales;
}

// La respuesta ya tiene su nombre: un provisional que es el mismo fichero (un corte entre el enlace
// con su nombre y el borrado del provisional) sobra y se borra. Otro fichero no se toca.
void QuitarEnlacesProvisionales(const std::string& respuesta) {
  struct stat suya {};
  if (::stat(respuesta.c_str(), &suya) != 0) return;
  const std::string carpeta = rutas::Carpeta(respuesta);
  const std::string propio = fs::path(respuesta).filename().string();
  bool borrado = false;
  std::error_code ec;
  std::vector<std::string> enlaces;
  for (const auto& entrada : fs::directory_iterator(carpeta.empty() ? "." : carpeta, ec)) {
    // Un provisional acaba en "." y seis caracteres (el nombre con "_2", "_3"… sale del mismo).
    const std::string n = entrada.path().filename().string();
    if (n == propio || n.size() < 8 || n[n.size() - 7] != '.') continue;
    struct stat st {};
    if (::lstat(entrada.path().c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_ino == suya.st_ino &&
        st.st_dev == suya.st_dev)
      enlaces.push_back(entrada.path().string());
  }
  for (const std::string& p : enlaces) borrado = ::unlink(p.c_str()) == 0 || borrado;
  if (borrado) rutas::SincronizarCarpeta(carpeta);
}

}  // namespace

std::string BuscarRespuesta(const EnvioPendiente& envio) {
  if (!envio.respuesta.empty() && rutas::EsFichero(envio.respuesta)) {
    const std::string ruta = rutas::Resolver(envio.respuesta);
    QuitarEnlacesProvisionales(ruta);
    return ruta;
  }
  const std::string peticion = rutas::Resolver(envio.peticion);
  const std::string carpeta = rutas::Carpeta(peticion);
  const std::string nombre = "Respuesta_" + rutas::NombreSinExtension(peticion);
  const std::string extension = rutas::Extension(peticion);
  // 1. Con su nombre, junto a la petición o en la reserva.
  for (const std::string& lugar : {carpeta, UtilidadesHost().WorkFilePath(kCarpetaReserva)}) {
    const std::string ruta = rutas::Unir(lugar, nombre + "." + extension);
    if (rutas::EsFichero(ruta)) {
      QuitarEnlacesProvisionales(ruta);
      return ruta;
    }
  }
  // 2. El provisional "nombre.XXXXXX" que un corte dejó antes de enlazarlo con su nombre.
  std::string encontrada;
  const std::vector<std::string> provisionales = Provisionales(carpeta, nombre, extension);
  for (const std::string& p : provisionales) {
    if (encontrada.empty() && RespuestaEntera(LeerTexto(p))) {
      // Si no se puede enlazar con su nombre, se usa tal cual: nunca se borra una respuesta entera.
      const std::string conNombre = EnlazarConNombre(p, rutas::Unir(carpeta, nombre), extension);
      encontrada = conNombre.empty() ? p : conNombre;
      continue;
    }
    ::unlink(p.c_str());
  }
  if (!provisionales.empty() && !rutas::SincronizarCarpeta(carpeta))
    vb::Raise(vb::errES, "No se pudo llevar al disco la carpeta " + carpeta, kOrigen);
  return encontrada;
}

}  // namespace envio
