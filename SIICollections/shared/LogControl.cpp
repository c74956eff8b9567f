// Construcción y envío de los registros JSON de error, con cortes, escapes e identificador de
// correlación; ningún fallo interno llega a quien llama.
#include "shared/LogControl.h"

#include <cmath>
#include <cstdio>
#include <exception>

#include "log/LogApi.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

// Fixed text written into the error.type field of every JSON record.
const char* const LogControl_TipoError = "RuntimeError";

namespace {
// Process-wide state: guarda blocks nested sends while one record is being built or sent, contador
// numbers the correlation ids, and aplicacion fills application.name.
struct EstadoLog {
  bool guarda = false;
  int32_t contador = 0;
  std::string aplicacion = "VelmorixSII";
};
// Function-local static, created on the first call and shared by every function here.
EstadoLog& Estado() {
  static EstadoLog e;
  return e;
}
}  // namespace

// Clears the guard and the counter but keeps the application name.
void LogControl_Reiniciar() {
  Estado().guarda = false;
  Estado().contador = 0;
}

void LogControl_PonerGuarda(bool valor) { Estado().guarda = valor; }

void LogControl_EstablecerAplicacion(const std::string& nombre) { Estado().aplicacion = nombre; }
const std::string& LogControl_Aplicacion() { return Estado().aplicacion; }

// An n of zero or less keeps the text whole. For example, "abcdef" with n=3 gives
// "abc...[TRUNCADO; longitud original=6]".
std::string LogControl_Truncar(const std::string& texto, long n) {
  long largo = vb::Len(texto);
  if (n > 0 && largo > n) return vb::Left(texto, n) + "...[TRUNCADO; longitud original=" + std::to_string(largo) + "]";
  return texto;
}

// Builds a JSON string body: backslash and quote are escaped, tab becomes \t, and any other byte
// below 32 becomes a space. Bytes of 128 and above pass unchanged, so multibyte text stays intact.
std::string LogControl_EscaparJson(const std::string& texto) {
  std::string r;
  r.reserve(texto.size() + 8);
  for (size_t i = 0; i < texto.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(texto[i]);
    if (c == '\\') r += "\\\\";
    else if (c == '"') r += "\\\"";
    else if (c == '\r') {
      r += "\\n";
      // Skipping the LF after a CR makes CRLF give one \n, the same as a lone CR or LF.
      if (i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
    } else if (c == '\n') r += "\\n";
    else if (c == '\t') r += "\\t";
    else if (c < 32) r += ' ';
    else r.push_back(static_cast<char>(c));
  }
  return r;
}

std::string LogControl_NuevoCorrelationId() {
  auto& e = Estado();
  // The counter wraps before it can overflow: a negative value or INT32_MAX restarts at 0, so the
  // next id carries 1.
  if (e.contador < 0 || e.contador == INT32_MAX) e.contador = 0;
  ++e.contador;
  if (e.contador <= 0) e.contador = 1;
  vb::Fecha ahora = vb::Now();
  // The timer is taken in hundredths of a second, kept to 8 hex digits, and the counter is kept to
  // its low 16 bits. For example, 3600.5 s gives 360050, printed as 00057e72, and counter 0x12345
  // prints as 2345.
  long centesimas = std::lround(vb::Timer() * 100.0);
  char buf[64];
  std::snprintf(buf, sizeof buf, "-%08lx-%04x", static_cast<unsigned long>(centesimas) & 0xFFFFFFFFUL,
                static_cast<unsigned>(e.contador) & 0xFFFFu);
  // The timestamp is followed by both hex groups, and LCase makes the hex digits lowercase.
  return vb::LCase(vb::FormatoFecha(ahora, "yyyymmddhhnnss") + buf);
}

static std::string Cadena(const std::string& texto, long corte) {
  return "\"" + LogControl_EscaparJson(corte > 0 ? LogControl_Truncar(texto, corte) : texto) + "\"";
}

std::string LogControl_ConstruirJson(const std::string& evento, const std::string& categoria,
                                     const std::string& componente, const std::string& operacion,
                                     const std::string& paso, long numero, const std::string& descripcion,
                                     const std::string& origen, int32_t linea, const std::string& contexto) {
  char hex[16];
  // The number is narrowed to 32 bits and printed as 8 uppercase hex digits, so -1 gives
  // &HFFFFFFFF and 5 gives &H00000005.
  std::snprintf(hex, sizeof hex, "&H%08X", static_cast<unsigned>(static_cast<uint32_t>(static_cast<int32_t>(numero))));
  std::string punto = componente + "." + operacion;
  // The line is appended only when it is positive, for example "Comp.Op:42".
  if (linea > 0) punto += ":" + std::to_string(linea);
  std::string version = std::to_string(VXSII_VERSION_MAJOR) + "." + std::to_string(VXSII_VERSION_MINOR) + "." +
                        std::to_string(VXSII_VERSION_PATCH);
  std::string j;
  j.reserve(512 + descripcion.size() * 2 + contexto.size());
  j += "{\"schema_version\":1,\"severity\":\"error\",\"event_code\":" + Cadena(evento, 120);
  j += ",\"application\":{\"name\":" + Cadena(LogControl_Aplicacion(), 0) + ",\"version\":" + Cadena(version, 0) +
       ",\"environment\":\"production\"}";
  j += ",\"category\":" + Cadena(categoria, 80);
  j += ",\"location\":{\"component\":" + Cadena(componente, 120) + ",\"operation\":" + Cadena(operacion, 160) +
       ",\"line\":" + std::to_string(linea) + "}";
  j += ",\"message\":" + Cadena(descripcion, 2000);
  // Each record takes a new id, which advances the shared counter.
  j += ",\"correlation_id\":\"" + LogControl_NuevoCorrelationId() + "\"";
  j += ",\"operation\":{\"name\":" + Cadena(operacion, 160) + ",\"step\":" + Cadena(paso, 120) +
       ",\"outcome\":\"handled\"}";
  j += ",\"error\":{\"type\":\"" + std::string(LogControl_TipoError) + "\",\"code\":" + std::to_string(numero) +
       ",\"hex\":\"" + hex + "\",\"source\":" + Cadena(origen, 300) + ",\"message\":" + Cadena(descripcion, 2000) + "}";
  j += ",\"context\":{\"safe_state\":" + Cadena(contexto, 3000) + ",\"point\":" + Cadena(punto, 0) + "}}";
  return j;
}

void LogControl_EnviarLogError(const std::string& evento, const std::string& categoria, const std::string& componente,
                               const std::string& operacion, const std::string& paso, long numero,
                               const std::string& descripcion, const std::string& origen, int32_t linea,
                               const std::string& contexto) {
  // 1. El error en tratamiento, para dejarlo como estaba. Es él (no el número recibido) quien
  // decide si hay algo que registrar: sin error en tratamiento no se escribe nada.
  const vb::ErrObjeto guardado = vb::Err();
  auto& e = Estado();
  bool puseGuarda = false;
  // Logs only when an error is being handled and no send is already in progress, so a failure
  // raised while logging cannot re-enter here.
  if (guardado.Number != 0 && !e.guarda) {
    try {
      // 3-5. Guarda, registro y envío; cualquier fallo se pasa por alto: el registro es accesorio
      // y quien llama va a mostrar su propio mensaje.
      e.guarda = true;
      // Only the call that set the guard clears it, so a nested call cannot lift an outer call's
      // guard.
      puseGuarda = true;
      std::string registro =
          LogControl_ConstruirJson(evento, categoria, componente, operacion, paso, numero, descripcion, origen, linea, contexto);
      auto cliente = logapi::CrearLogApi();
      if (cliente) {
        cliente->Aplicacion = "Ravedo ZAD";
        cliente->NumSerie = "";
        cliente->TimeoutMilliseconds = 3000;
        // The client gets the description cut to 2000 characters, plus the full JSON record.
        cliente->SendErrorLog("Error", componente, operacion, numero, LogControl_Truncar(descripcion, 2000), registro);
      }
    } catch (const std::exception&) {
      // Fallo del registro: no se informa (ver arriba).
    }
  }
  // 6. Se quita la guarda puesta aquí y se restaura el error en tratamiento.
  if (puseGuarda) e.guarda = false;
  // Restored even after a swallowed exception, so the caller's handler still sees its own error.
  vb::Err() = guardado;
}

void LogControl_RegistrarError(const std::string& evento, const std::string& categoria, const std::string& componente,
                               const std::string& operacion, const std::string& paso, int32_t linea,
                               const std::string& contexto) {
  const vb::ErrObjeto leido = vb::Err();
  // A number of zero means no error is being handled, so nothing is logged.
  if (leido.Number == 0) return;
  LogControl_EnviarLogError(evento, categoria, componente, operacion, paso, leido.Number, leido.Description,
                            leido.Source, linea, contexto);
  // Puts the handled error back as it was read, once the send has finished.
  vb::Err() = leido;
}
