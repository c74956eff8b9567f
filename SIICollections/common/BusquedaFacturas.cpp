// Búsqueda de facturas en el libro de IVA/IGIC de la empresa y de sus ejercicios anteriores, y
// del ID de un registro de la tabla de estado SII.
#include "common/BusquedaFacturas.h"

#include <filesystem>
#include <fstream>

#include "common/AvisoErrorComun.h"
#include "common/Ficheros.h"
#include "common/Programa.h"
#include "common/ValorEmpresa.h"
#include "files/Rutas.h"
#include "hosttable/HostTable.h"
#include "hostutilities/HostUtilities.h"
#include "vb/Cp1252.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace {

using hosttable::Filtro;
using hosttable::HostTable;

constexpr int kLibrosAnteriores = 4;      // ejercicios anteriores que se miran como mucho
constexpr long kLargoNumeroFactura = 16;  // un número más largo está en "FACTURA EXTEND"
constexpr int16_t kCampoFecha = 11;
constexpr int16_t kCampoBase = 6;
constexpr int16_t kCampoTipo = 13;
constexpr int16_t kCampoCuota = 17;
constexpr int16_t kCampoCuotaRecargo = 18;
constexpr int16_t kCampoIdSii = 99;

// Una posición de la cadena de ejercicios: fichero de empresa, número y carpeta.
struct Ejercicio {
  std::string fichero;
  std::string numero;
  std::string carpeta;  // con barra final
};

std::string CarpetaDe(const std::string& ruta) {
  std::string carpeta, nombre, extension, libre;
  UtilidadesHost().SplitPath(ruta, carpeta, nombre, extension, libre);
  return carpeta;
}

// El ejercicio que nombra una entrada "Empresa Anterior".
Ejercicio EjercicioDeEntrada(const std::string& entrada) {
  Ejercicio e;
  e.fichero = RutaFicheroEmpresa(entrada);
  e.numero = SufijoEmpresaAnterior(entrada);
  e.carpeta = CarpetaDe(e.fichero);
  return e;
}

// La factura en un libro, con los valores tomados literalmente. Los números largos se buscan en
// "FACTURA EXTEND" también en los ejercicios anteriores: "FACTURA No." no los guarda enteros, así
// que buscarlos allí nunca los encontraría.
Filtro FiltroFactura(const std::string& cuenta, const std::string& nif, const std::string& numeroFactura) {
  Filtro f = Filtro::Campo("CLIENTE/PROVEEDOR").Igual(vb::Trim(cuenta));
  if (!vb::Trim(nif).empty()) f = f.Y(Filtro::Campo("N.I.F.").Igual(vb::Trim(nif)));
  const char* campoNumero = vb::Len(numeroFactura) > kLargoNumeroFactura ? "FACTURA EXTEND" : "FACTURA No.";
  return f.Y(Filtro::Campo(campoNumero).Igual(numeroFactura));
}

std::string Texto(HostTable& t, int16_t campo) { return t.Field(campo).ComoTexto(); }

std::string FormaDetalle(HostTable& t) {
  return Texto(t, kCampoFecha) + "|" + Texto(t, kCampoBase) + "|" + Texto(t, kCampoCuota) + "|" +
         Texto(t, kCampoCuotaRecargo);
}

// El tipo del libro y el que da quien llama, como números si ambos lo son ("7" y "7,00" son el
// mismo tipo); si no, como textos sin blancos.
bool MismoTipo(const std::string& delLibro, const std::string& buscado) {
  const auto a = vb::TextoANumeroEs(delLibro);
  const auto b = vb::TextoANumeroEs(buscado);
  if (a && b) return *a == *b;
  return vb::Trim(delLibro) == vb::Trim(buscado);
}

// Resultado de las líneas seleccionadas de un libro (ya en la primera).
std::string LeerCoincidencias(HostTable& t, bool detalle, const std::string& tipo) {
  const long lineas = t.RecordCount();
  if (lineas == 0) return {};
  if (!detalle) return Texto(t, kCampoFecha);  // una o varias: la fecha de la primera
  if (lineas == 1) return FormaDetalle(t);
  // Varias líneas con detalle: la última cuyo tipo es el pedido.
  std::string resultado;
  for (; !t.Eof(); t.MoveNext())
    if (MismoTipo(Texto(t, kCampoTipo), tipo)) resultado = FormaDetalle(t);
  return resultado;
}

std::string RutaLibro(const std::string& carpeta, const std::string& numero) { return carpeta + "iva01" + numero + ".vxd"; }

// Dos rutas del mismo libro (escritas de formas distintas o no).
bool MismoLibro(const std::string& a, const std::string& b) {
  if (vb::Trim(a).empty() || vb::Trim(b).empty()) return false;
  std::error_code ec;
  const bool mismo = std::filesystem::equivalent(rutas::Resolver(a), rutas::Resolver(b), ec);
  return ec ? a == b : mismo;
}

// Las líneas de la factura en un libro, leídas con las reglas de siempre; "hay" dice si tiene alguna.
std::string BuscarEnLibro(const std::string& ruta, const Filtro& filtro, bool detalle, const std::string& tipo, bool& hay) {
  HostTable t;
  t.Open(ruta);
  t.MoveFirst();
  t.SetFilter(filtro);
  t.MoveFirst();
  hay = t.RecordCount() != 0;
  std::string resultado = LeerCoincidencias(t, detalle, tipo);
  t.Close();
  return resultado;
}

}  // namespace

std::string RutaFicheroEmpresa(const std::string& entrada) {
  std::string ruta = vb::Trim(entrada);
  if (vb::UCase(vb::Right(ruta, 4)) != ".VXT") ruta += ".VXT";
  if (ruta.find_first_of("/\\") == std::string::npos) ruta = ElPrograma().CarpetaDatos + ruta;
  return ruta;
}

std::string SufijoEmpresaAnterior(const std::string& ficheroEmpresa) {
  const std::string ruta = RutaFicheroEmpresa(ficheroEmpresa);
  if (!ExisteFichero(ruta)) return {};
  // Los dos primeros bytes; lo que no se pueda leer queda en blanco.
  std::string bytes(2, ' ');
  std::ifstream f(rutas::Resolver(ruta), std::ios::binary);
  if (f) f.read(bytes.data(), 2);
  return vb::Cp1252AUtf8(bytes);
}

std::string BuscarFacturaEmpresaAnterior(const std::string& cuenta, const std::string& nif,
                                         const std::string& numeroFactura, bool detalle, const std::string& tipo) {
  Programa& p = ElPrograma();
  // 1.
  if (vb::Trim(p.NumeroEmpresaAnterior).empty() && !vb::Trim(p.RutaEmpresaAnterior).empty())
    p.NumeroEmpresaAnterior = SufijoEmpresaAnterior(p.RutaEmpresaAnterior);
  // 2. La búsqueda lleva su propia posición: las variables del programa no cambian.
  Ejercicio e{p.RutaEmpresaAnterior, p.NumeroEmpresaAnterior, p.CarpetaEmpresaAnterior};
  const Filtro filtro = FiltroFactura(cuenta, nif, numeroFactura);
  for (int libros = 0; libros < kLibrosAnteriores; ++libros) {
    // 3. Sin fichero de empresa o sin libro, se acaba.
    const std::string libro = RutaLibro(e.carpeta, e.numero);
    if (vb::Trim(e.fichero).empty() || !ExisteFichero(libro)) return {};
    // 4-5.
    bool hay = false;
    const std::string resultado = BuscarEnLibro(libro, filtro, detalle, tipo, hay);
    if (!vb::Trim(resultado).empty()) return resultado;
    // 6. El ejercicio anterior a éste.
    const std::string entrada = LeerValorEmpresa("Empresa Anterior", "", e.fichero);
    if (vb::Trim(entrada).empty()) return {};
    e = EjercicioDeEntrada(entrada);
  }
  return {};  // 7. pasados cuatro libros
}

std::string SaberFechaFactura(const std::string& cuenta, const std::string& nif, const std::string& numeroFactura,
                              bool detalle, const std::string& tipo, const std::string& libroLinea) {
  // 1.
  if (vb::Trim(numeroFactura).empty()) return {};
  Programa& p = ElPrograma();
  vb::PasoAPaso paso([](int) { AvisarErrorServicioComun(); });
  std::string resultado;
  HostTable libro;
  // 2. El libro de la empresa abierta, con la factura seleccionada.
  const bool seleccionada = paso(2, [&] {
    libro.Open(RutaLibro(p.CarpetaDatos, p.NumeroEmpresa));
    libro.MoveFirst();
    libro.SetFilter(FiltroFactura(cuenta, nif, numeroFactura));
    libro.MoveFirst();
  });
  // 3. El ejercicio anterior de la empresa abierta, según su fichero.
  paso(3, [&] {
    const std::string entrada = LeerValorEmpresa("Empresa Anterior", "", p.RutaEmpresaActiva);
    if (vb::Trim(entrada).empty()) {
      p.RutaEmpresaAnterior.clear();
      p.NumeroEmpresaAnterior.clear();
      p.CarpetaEmpresaAnterior.clear();
    } else {
      Ejercicio e = EjercicioDeEntrada(entrada);
      p.RutaEmpresaAnterior = e.fichero;
      p.NumeroEmpresaAnterior = e.numero;
      p.CarpetaEmpresaAnterior = e.carpeta;
    }
  });
  // La línea viene de otro libro que el abierto: primero el suyo.
  const std::string abierto = RutaLibro(p.CarpetaDatos, p.NumeroEmpresa);
  if (!vb::Trim(libroLinea).empty() && !MismoLibro(libroLinea, abierto)) {
    paso(4, [&] {
      if (MismoLibro(libroLinea, RutaLibro(p.CarpetaEmpresaAnterior, p.NumeroEmpresaAnterior))) {
        // El del ejercicio anterior y los de antes: el ejercicio abierto es posterior a la línea.
        resultado = BuscarFacturaEmpresaAnterior(cuenta, nif, numeroFactura, detalle, tipo);
        return;
      }
      bool hay = false;
      resultado = BuscarEnLibro(libroLinea, FiltroFactura(cuenta, nif, numeroFactura), detalle, tipo, hay);
      if (!hay && seleccionada)
        resultado = libro.RecordCount() == 0 ? BuscarFacturaEmpresaAnterior(cuenta, nif, numeroFactura, detalle, tipo)
                                             : LeerCoincidencias(libro, detalle, tipo);
    });
    libro.Close();
    return resultado;
  }
  // 4. Sin ninguna línea de la factura en el libro, los ejercicios anteriores. Si el libro no se
  // pudo abrir (ya avisado), no hay nada que leer.
  if (seleccionada) {
    paso(4, [&] {
      resultado = libro.RecordCount() == 0 ? BuscarFacturaEmpresaAnterior(cuenta, nif, numeroFactura, detalle, tipo)
                                           : LeerCoincidencias(libro, detalle, tipo);
    });
  }
  // 5.
  libro.Close();
  return resultado;
}

std::string SaberIdSII(const std::string& estado, const std::string& nif, const std::string& fechaOperacion,
                       const std::string& numeroFactura) {
  const Programa& p = ElPrograma();
  vb::PasoAPaso paso([](int) { AvisarErrorServicioComun(); });
  std::string id;
  HostTable t;
  paso(1, [&] {
    t.Open(p.CarpetaDatos + "VXSII" + p.NumeroEmpresa + ".VXD");
    t.SetFilter(Filtro::Campo("ESTADO")
                    .Igual(estado)
                    .Y(Filtro::Campo("NIF").Igual(nif))
                    .Y(Filtro::Campo("FECHA OPERACION").Igual(fechaOperacion))
                    .Y(Filtro::Campo("NUMERO FACTURA").Igual(numeroFactura)));
    t.MoveFirst();
    if (t.RecordCount() != 0) id = vb::Trim(t.Field(kCampoIdSii).ComoTexto());
  });
  return id;
}
