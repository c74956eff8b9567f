// Usuario, equipo y dirección MAC del puesto.
#include "common/IdentidadEquipo.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "common/Programa.h"
#include "vb/Texto.h"

namespace {

// Function-local static, so the test override exists from its first use; while it holds no
// function, the real system list is used.
std::function<std::vector<AdaptadorRed>()>& Fuente() {
  static std::function<std::vector<AdaptadorRed>()> fuente;
  return fuente;
}

std::vector<AdaptadorRed> Adaptadores() { return Fuente() ? Fuente()() : AdaptadoresDelSistema(); }

// Un adaptador real tiene dirección física y no es el bucle local.
bool EsMacReal(const AdaptadorRed& a) {
  // Loopback adapters never count. A MAC made only of '0', ':' and '-' (for example
  // "00:00:00:00:00:00") or an empty one is rejected too.
  if (a.bucleLocal) return false;
  std::string m = vb::Trim(a.mac);
  return !m.empty() && m.find_first_not_of("0:-") != std::string::npos;
}

std::string NombreUsuario() {
  // Usuario de la base de cuentas, no de las variables de entorno.
  std::vector<char> tampon(16384);
  struct passwd pw {};
  struct passwd* r = nullptr;
  // Uses the re-entrant lookup with a 16 KB buffer for the effective user; any failure or missing
  // entry gives "".
  if (::getpwuid_r(::geteuid(), &pw, tampon.data(), tampon.size(), &r) != 0 || !r || !r->pw_name) return {};
  return r->pw_name;
}

std::string NombreDelEquipo() {
  char nombre[1024] = {};
  // The buffer is zeroed and one byte less than its size is passed, so a truncated name still ends
  // in NUL.
  if (::gethostname(nombre, sizeof nombre - 1) != 0) return {};
  return std::string(nombre);  // hasta el primer NUL
}

}  // namespace

std::vector<AdaptadorRed> AdaptadoresDelSistema() {
  // getifaddrs returns one entry per address family of each interface, so entries are merged by
  // interface name into a single adapter.
  std::map<std::string, AdaptadorRed> porNombre;
  struct ifaddrs* lista = nullptr;
  if (::getifaddrs(&lista) != 0) return {};
  for (auto* i = lista; i; i = i->ifa_next) {
    if (!i->ifa_name) continue;
    AdaptadorRed& a = porNombre[i->ifa_name];
    a.nombre = i->ifa_name;
    a.indice = static_cast<int>(::if_nametoindex(i->ifa_name));
    // ORed over all entries of the interface, so one loopback entry marks the whole adapter.
    a.bucleLocal = a.bucleLocal || (i->ifa_flags & IFF_LOOPBACK);
    if (!i->ifa_addr) continue;
    int familia = i->ifa_addr->sa_family;
    if ((familia == AF_INET || familia == AF_INET6) && (i->ifa_flags & IFF_UP)) a.ipActiva = true;
    if (familia == AF_PACKET) {
      const auto* ll = reinterpret_cast<const sockaddr_ll*>(i->ifa_addr);
      // Only 6-byte hardware addresses are formatted; 17 characters plus NUL fit in mac[18].
      // Others leave mac "".
      if (ll->sll_halen == 6) {
        char mac[18];
        std::snprintf(mac, sizeof mac, "%02X:%02X:%02X:%02X:%02X:%02X", ll->sll_addr[0], ll->sll_addr[1],
                      ll->sll_addr[2], ll->sll_addr[3], ll->sll_addr[4], ll->sll_addr[5]);
        a.mac = mac;
      }
    }
  }
  ::freeifaddrs(lista);
  std::vector<AdaptadorRed> r;
  for (auto& [nombre, a] : porNombre) r.push_back(a);
  // The map yields adapters in name order; the stable sort by system index keeps name order for
  // equal indexes.
  std::stable_sort(r.begin(), r.end(), [](const AdaptadorRed& x, const AdaptadorRed& y) { return x.indice < y.indice; });
  return r;
}

void EstablecerFuenteAdaptadores(std::function<std::vector<AdaptadorRed>()> fuente) { Fuente() = std::move(fuente); }

std::string ListaDireccionesMAC() {
  std::string lista;
  for (const auto& a : Adaptadores())
    if (EsMacReal(a)) lista += a.mac + " | ";
  return lista;
}

void IdentificacionEquipo() {
  Programa& p = ElPrograma();
  // 1. Usuario y equipo.
  p.UsuarioEquipo = NombreUsuario();
  p.NombreEquipo = NombreDelEquipo();
  // 2. La MAC del primer adaptador con IP (sin el bucle local).
  p.DireccionesMAC.clear();
  for (const auto& a : Adaptadores()) {
    // Stops at the first up adapter with an IP that is not loopback, even if its MAC is not real.
    // DireccionesMAC then stays empty and step 3 takes over.
    if (a.ipActiva && !a.bucleLocal) {
      if (EsMacReal(a)) p.DireccionesMAC = a.mac;
      break;
    }
  }
  // 3. Si ése no tiene, la primera de cualquier adaptador.
  if (vb::Trim(p.DireccionesMAC).empty()) {
    // Splitting "AA | BB | " on "|" leaves pieces with spaces and an empty tail; each is trimmed
    // and the first non-empty one wins.
    for (const auto& trozo : vb::Split(ListaDireccionesMAC(), "|")) {
      if (!vb::Trim(trozo).empty()) {
        p.DireccionesMAC = vb::Trim(trozo);
        break;
      }
    }
  }
}
