// Creación de la instalación de demostración (ver la cabecera).
#include "InstalacionDemo.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "Aleatorio.h"
#include "CasosDemo.h"
#include "Contrapartes.h"
#include "FacturasDemo.h"
#include "Nif.h"
#include "RecibidasDemo.h"
#include "TablasDemo.h"
#include "TiposDemo.h"
#include "common/FicheroEmpresa.h"
#include "files/FicheroAtomico.h"
#include "files/Rutas.h"
#include "host/Instalacion.h"
#include "hostutilities/HostUtilities.h"
#include "vb/Reloj.h"
#include "vb/VbError.h"

namespace fs = std::filesystem;

namespace demo {

namespace {

constexpr long kErrYaExiste = 58;
constexpr const char* kOrigen = "vxsii-demo";

// Mientras vive, la instalación del proceso (HostUtilities, rutas) es la de la demostración.
class InstalacionFijada {
public:
  explicit InstalacionFijada(const std::string& carpeta) : anterior_(Actual()) {
    instalacion::Establecer(carpeta);
    ReiniciarUtilidadesHost();
  }
  ~InstalacionFijada() {
    instalacion::Establecer(anterior_);
    ReiniciarUtilidadesHost();
  }
  InstalacionFijada(const InstalacionFijada&) = delete;
  InstalacionFijada& operator=(const InstalacionFijada&) = delete;

private:
  // La fijada antes, o "" (volver a leer el entorno) si no hay ninguna que leer.
  static std::string Actual() {
    try {
      return instalacion::Carpeta();
    } catch (const vb::VbError&) {
      return {};
    }
  }
  std::string anterior_;
};

void Carpeta(const std::string& ruta) {
  std::error_code ec;
  fs::create_directories(ruta, ec);
  if (ec) vb::Raise(vb::errRutaNoEncontrada, "No se pudo crear la carpeta " + ruta + ": " + ec.message(), kOrigen);
}

void Borrar(const std::string& ruta) {
  std::error_code ec;
  fs::remove_all(ruta, ec);
  if (ec) vb::Raise(vb::errPermisoDenegado, "No se pudo borrar " + ruta + ": " + ec.message(), kOrigen);
}

std::string Tabla(const std::string& carpetaDatos, const char* nombre, const std::string& numero, const char* ext) {
  return rutas::Unir(carpetaDatos, std::string(nombre) + numero + ext);
}

// Fichero de empresa: cabecera con número, régimen, ejercicio, código postal, NIF y listas de
// cuentas; entradas con el nombre, el ejercicio anterior y las marcas de régimen (todas "0" salvo
// las que se dan).
void EscribirEmpresa(const EmpresaDemo& e, bool igic, const std::string& codigoPostal, const std::string& anterior,
                     bool criterioCaja = false) {
  FicheroEmpresa f;
  f.Numero(e.numero)
      .IndicadorImpuesto(igic ? '1' : '0')
      .Ejercicio(e.perfil.anio)
      .CodigoPostal(codigoPostal)
      .Nif(e.nif)
      .CuentasContadoProveedores(kPrefijoProveedoresIsp)
      .CuentasContadoClientes("");
  f.Entrada("NombreFiscal", e.nombre).Entrada("ApellidoRazonSocial", e.nombre);
  if (!anterior.empty()) f.Entrada("Empresa Anterior", anterior);
  f.Entrada("IvaporEmpresa", igic ? "1" : "0").Entrada("CriteriodeCaja", criterioCaja ? "1" : "0");
  for (const char* marca : {"EMPRESASAGENCIAVIAJES", "ARTEANTIGUEDADES", "PEQUEÑOEMPRESARIO", "ENTIDADESIGIC",
                            "ENTIDADESIVA", "OROINVERSION", "COMERCIANTEMINORISTA", "ESTABLECIMIENTOPERMANENTE"})
    f.Entrada(marca, "0");
  f.Escribir(e.fichero);
}

struct Resumen {
  long lineas = 0;
  long apuntes = 0;
};

// Las tablas de una empresa en la carpeta de datos.
Resumen EscribirTablasEmpresa(const std::string& datos, const EmpresaDemo& e, const LibroDemo& libro, uint64_t semilla) {
  Resumen r;
  r.lineas = EscribirLibroIva(Tabla(datos, "iva01", e.numero, ".vxd"), e, libro, semilla);
  r.apuntes = EscribirDiario(Tabla(datos, "extra", e.numero, ".vxd"), e, libro, semilla);
  EscribirClientesProveedores(Tabla(datos, "datos", e.numero, ".vxd"), *e.contrapartes);
  EscribirPlanCuentas(Tabla(datos, "PLANC", e.numero, ".vxd"), e);
  CrearTablaVacia(Tabla(datos, "VXSII", e.numero, ".VXD"), hosttable::TipoTabla::Vxsii);
  CrearTablaVacia(Tabla(datos, "vxtra", e.numero, ".vxd"), hosttable::TipoTabla::Vxtra);
  return r;
}

void GuardarAjustes(const std::string& home, const std::vector<const EmpresaDemo*>& empresas) {
  HostUtilities& u = UtilidadesHost();
  std::string datos = rutas::ConBarraFinal(rutas::Unir(home, "datos"));
  u.SaveSetting("datos_dir", datos, "", "");
  u.SaveSetting("Active", empresas.front()->fichero, "", "");
  u.SaveSetting("GLOBAL_DIR", rutas::ConBarraFinal(rutas::Unir(home, "global")), "", "");
  u.SaveSetting("directory", rutas::ConBarraFinal(rutas::Unir(home, "programas")), "", "");
  u.SaveSetting("Iva_Dir", rutas::ConBarraFinal(rutas::Unir(home, "comun")), "", "");
  u.SaveSetting("ModoComprobacion", "0", "", "");
  u.SaveSetting("FicheroAuditoria", "1", "", "");
  u.SaveSetting("POREMPRESA", "0", "PDF", "");
  u.SaveSetting("CLSII", rutas::ConBarraFinal(rutas::Unir(datos, "SII")), "", "SII");
  u.SaveSetting("DepDesarrollo", "0", "", "SII");
  // Los tipos de la demostración llevan sus claves de operación: el anfitrión ya lo tiene dicho,
  // así que el primer arranque no pregunta por ellas.
  u.SaveSetting("TIPOS340", "1", "", "VMMF");
  for (const EmpresaDemo* e : empresas) {
    u.SaveSetting("Empresa", e->nombre, e->nif, "SII");
    u.SaveSetting("Fechapresentacion", "3", e->nif, "SII");
    u.SaveSetting("CantidadFacturasEmitidas", "9999", e->nif, "SII");
    // La ejecución desatendida de la demostración presenta los libros de emitidas y recibidas.
    u.SaveSetting("EnviarEmitidas", "1", e->nif, "SII");
    u.SaveSetting("EnviarRecibidas", "1", e->nif, "SII");
  }
}

}  // namespace

ResultadoDemo CrearInstalacion(const OpcionesDemo& o) {
  // 1. Carpetas. settings.db se escribe al final: sin él no hay instalación completa y se rehacen
  // datos/, global/ y comun/ (lo que deja una creación interrumpida). Con settings.db hace falta
  // --force, que tampoco toca certs/, work/ ni logs/.
  if (o.home.empty()) vb::Raise(vb::errNombreFichero, "Falta la carpeta de la instalación", kOrigen);
  std::string home = rutas::SinBarraFinal(o.home);
  std::error_code ec;
  if (fs::exists(rutas::Unir(home, "settings.db"), ec) && !o.forzar)
    vb::Raise(kErrYaExiste, "Ya hay una instalación en " + home + " (use --force para rehacerla)", kOrigen);
  std::string datos = rutas::Unir(home, "datos");
  std::string global = rutas::Unir(home, "global");
  std::string comun = rutas::Unir(home, "comun");
  // Una carpeta nueva es sólo del usuario: guarda certificados, claves y datos de empresas.
  const bool nueva = !fs::exists(home, ec);
  Carpeta(home);
  if (nueva) fs::permissions(home, fs::perms::owner_all, fs::perm_options::replace, ec);
  for (const std::string& c : {datos, global, comun}) Borrar(c);
  for (const char* c : {"datos/SII", "global", "comun", "work", "certs/My", "logs", "programas"})
    Carpeta(rutas::Unir(home, c));
  InstalacionFijada fijada(home);

  // 2. Empresas: la de IVA, su ejercicio anterior (misma empresa: mismas contrapartes) y la de IGIC.
  int anio = o.anio > 0 ? o.anio : vb::Now().Anio();
  int facturasMes = std::max(1, o.facturasMes);
  Aleatorio a(o.semilla);
  std::vector<Contraparte> contrapartes = CrearContrapartes(a, false);
  std::vector<Contraparte> contrapartesIgic = CrearContrapartes(a, true);

  EmpresaDemo iva;
  iva.numero = "01";
  iva.nif = NuevoCif(a, 'B');
  iva.nombre = "COMERCIAL DEMOSTRACIÓN VELMORIX SL";
  iva.fichero = rutas::Unir(datos, "DEMO01.VXT");
  iva.perfil = PerfilEmpresa{false, anio, TiposIva(), CodigosIva()};
  iva.contrapartes = &contrapartes;

  EmpresaDemo anterior = iva;
  anterior.numero = "02";
  anterior.fichero = rutas::Unir(datos, "DEMO02.VXT");
  anterior.perfil.anio = anio - 1;

  EmpresaDemo igic;
  igic.numero = "03";
  igic.nif = NuevoCif(a, 'B');
  igic.nombre = "ATLÁNTICA DE DEMOSTRACIÓN SL";
  igic.fichero = rutas::Unir(datos, "DEMO03.VXT");
  igic.perfil = PerfilEmpresa{true, anio, TiposIgic(), CodigosIgic()};
  igic.contrapartes = &contrapartesIgic;

  // La empresa acogida al criterio de caja (marca del anfitrión): de IVA, con las contrapartes de la
  // 01; su NIF se saca tras los de las otras para que sus datos no cambien.
  EmpresaDemo caja;
  caja.numero = "04";
  caja.nif = NuevoCif(a, 'B');
  caja.nombre = "SERVICIOS DE CAJA DEMOSTRACIÓN SL";
  caja.fichero = rutas::Unir(datos, "DEMO04.VXT");
  caja.perfil = PerfilEmpresa{false, anio, TiposIva(), CodigosIva()};
  caja.contrapartes = &contrapartes;

  LibroDemo libroAnterior =
      GenerarLibro(o.semilla + 1, contrapartes, anterior.perfil, std::max(1, facturasMes / 2), 0, nullptr);
  LibroDemo libro = GenerarLibro(o.semilla + 2, contrapartes, iva.perfil, facturasMes, o.lineas, &libroAnterior);
  LibroDemo libroIgic =
      GenerarLibro(o.semilla + 3, contrapartesIgic, igic.perfil, std::max(1, facturasMes / 2), 0, nullptr);
  LibroDemo libroCaja = GenerarLibro(o.semilla + 4, contrapartes, caja.perfil, std::max(1, facturasMes / 2), 0, nullptr);
  AnadirCobroPorTalon(libroCaja, contrapartes, caja.perfil);
  AnadirRecibidasDemo(libro, contrapartes, iva.perfil, iva.nif, iva.nombre);
  AnadirRecibidasDemo(libroIgic, contrapartesIgic, igic.perfil, igic.nif, igic.nombre);
  AnadirCasosDemo(libro, contrapartes, iva.perfil);
  AnadirCasosDemo(libroIgic, contrapartesIgic, igic.perfil);
  AnadirRecibidasPorExtension(libro, contrapartes, iva.perfil);
  AnadirRecibidasPorExtension(libroIgic, contrapartesIgic, igic.perfil);
  AnadirSerieReiniciadaCaja(libroCaja, contrapartes, caja.perfil);

  // 3. Tipos impositivos: el fichero común (IVA) y el propio de la empresa de IGIC.
  EscribirTipos(rutas::Unir(comun, "IVA03.VXF"), TiposIva());
  EscribirTipos(Tabla(datos, "IVA03", igic.numero, ".VXF"), TiposIgic());

  // 4. Ficheros de empresa y tablas.
  EscribirEmpresa(iva, false, "28013", "DEMO02");
  EscribirEmpresa(anterior, false, "28013", "");
  EscribirEmpresa(igic, true, "35002", "");
  EscribirEmpresa(caja, false, "28013", "", true);
  ResultadoDemo r;
  Resumen actual = EscribirTablasEmpresa(datos, iva, libro, o.semilla + 2);
  EscribirTablasEmpresa(datos, anterior, libroAnterior, o.semilla + 1);
  EscribirTablasEmpresa(datos, igic, libroIgic, o.semilla + 3);
  EscribirTablasEmpresa(datos, caja, libroCaja, o.semilla + 4);
  CrearTablaVacia(rutas::Unir(datos, "SIICG99.VXD"), hosttable::TipoTabla::Siicg);

  // 5. Datos globales y ajustes.
  std::vector<const EmpresaDemo*> empresas = {&iva, &anterior, &igic, &caja};
  EscribirDatosGlobales(global, empresas);
  GuardarAjustes(home, empresas);
  // La marca de que esta instalación es de demostración: sólo a estas las prepara el simulador.
  rutas::EscribirFicheroAtomico(rutas::Unir(home, kMarcaDemo),
                                "Instalación de demostración creada por vxsii-demo: el simulador de la agencia "
                                "puede prepararla.\n");

  r.empresaIva = iva.fichero;
  r.empresaAnterior = anterior.fichero;
  r.empresaIgic = igic.fichero;
  r.nifIva = iva.nif;
  r.nifIgic = igic.nif;
  r.empresaCaja = caja.fichero;
  r.nifCaja = caja.nif;
  r.lineasLibro = actual.lineas;
  r.apuntesDiario = actual.apuntes;
  return r;
}

}  // namespace demo
