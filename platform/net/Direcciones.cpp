// Lectura de direcciones con el analizador de libcurl (el mismo que luego las usa) y lista de
// servidores permitidos.
#include "net/Direcciones.h"

#include <curl/curl.h>

#include <memory>

#include "vb/Texto.h"

namespace red {

namespace {

std::string Parte(CURLU* u, CURLUPart parte) {
  char* v = nullptr;
  if (curl_url_get(u, parte, &v, 0) != CURLUE_OK || !v) return {};
  std::string r(v);
  curl_free(v);
  return r;
}

std::string Minusculas(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace

PartesDireccion Partir(const std::string& url) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), &curl_url_cleanup);
  PartesDireccion r;
  // Sin esquema por omisión: una dirección sin "https://" no se da por https.
  if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return r;
  r.esquema = Minusculas(Parte(u.get(), CURLUPART_SCHEME));
  r.servidor = Minusculas(Parte(u.get(), CURLUPART_HOST));
  return r;
}

std::vector<std::string> ListaServidores(const std::string& texto) {
  std::vector<std::string> r;
  std::string actual;
  auto cerrar = [&] {
    std::string e = Minusculas(vb::Trim(actual));
    while (!e.empty() && e.front() == '.') e.erase(0, 1);
    if (!e.empty()) r.push_back(e);
    actual.clear();
  };
  for (char c : texto) {
    if (c == ',' || c == ';' || c == ' ' || c == '\t' || c == '\r' || c == '\n') cerrar();
    else actual.push_back(c);
  }
  cerrar();
  return r;
}

bool EsPermitida(const std::string& url, const std::vector<std::string>& permitidos) {
  PartesDireccion p = Partir(url);
  if (p.esquema != "https" || p.servidor.empty()) return false;
  for (const auto& e : permitidos) {
    if (p.servidor == e) return true;
    // Una dirección IP sólo vale tal cual, nunca como final de un nombre.
    if (e.find_first_not_of("0123456789.") == std::string::npos || e.front() == '[') continue;
    if (p.servidor.size() > e.size() && p.servidor.compare(p.servidor.size() - e.size(), e.size(), e) == 0 &&
        p.servidor[p.servidor.size() - e.size() - 1] == '.')
      return true;
  }
  return false;
}

bool EsBucleLocal(const std::string& url) {
  const std::string servidor = Partir(url).servidor;
  return servidor == "127.0.0.1" || servidor == "[::1]";
}

}  // namespace red
