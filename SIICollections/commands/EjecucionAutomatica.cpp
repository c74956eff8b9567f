#include "commands/EjecucionAutomatica.h"

#include <filesystem>
#include <map>
#include <set>

#include "common/Configuracion.h"
#include "common/CrearObjeto.h"
#include "shared/CrearDirectorio.h"
#include "common/CorreoInforme.h"
#include "common/FacturasFuera.h"
#include "common/Programa.h"
#include "files/FicheroAtomico.h"
#include "files/Rutas.h"
#include "platform/host/Instalacion.h"
#include "host/LibroIva.h"
#include "host/NumeroFactura.h"
#include "hosttable/HostTable.h"
#include "commands/DespachadorOrdenes.h"
#include "commands/GeneracionEnvio.h"
#include "mainwindow/FrmSII.h"
#include "submission/EstadoEnvio.h"
#include "ui/UiDesatendida.h"
#include "ui/UiPort.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace ventana {

namespace {

std::string g_rutaRegistro;
int g_codigoSalida = kSalidaBien;
std::string g_errorRegistro;
// Líneas de cada colector que pasan al registro y al correo: una respuesta hostil o rota no
// puede inundarlos; el resto se cuenta en una línea.
constexpr size_t kMaximoLineasColector = 500;

// Las líneas de un colector, sin las vacías.
std::vector<std::string> Lineas(const std::string& texto) {
  std::vector<std::string> v;
  for (std::string l : vb::Split(texto, "\n")) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (!vb::Trim(l).empty()) v.push_back(l);
  }
  return v;
}

std::string Html(const std::string& t) {
  std::string s;
  for (char c : t) {
    if (c == '<') s += "&lt;";
    else if (c == '>') s += "&gt;";
    else if (c == '&') s += "&amp;";
    else if (c == '\t') s += " - ";
    else s += c;
  }
  return s;
}

// El número de la factura de una incidencia que sólo da su cuenta y su asiento: el del libro, si
// las líneas de esa cuenta y ese asiento son de una sola factura; si no, ninguno.
std::string NumeroEnElLibro(const std::string& libro, const std::string& cuenta, const std::string& asiento) {
  if (cuenta.empty() || asiento.empty()) return {};
  std::set<std::string> numeros;
  try {
    hosttable::HostTable t;
    if (!t.Open(envio::RutaLibro())) return {};
    t.SetFilter(hosttable::Filtro::Campo(libroiva::kCliente)
                    .Igual(cuenta)
                    .Y(hosttable::Filtro::Campo(libroiva::kAsiento).Igual(asiento)));
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
      // El número con que se presenta, como lo forma la lectura del libro.
      auto campo = [&](int16_t n, int16_t sub = 0) { return vb::CStr(t.Field(n, sub)); };
      const std::string n =
          libro == "Emitidas"
              ? libroiva::NumeroFacturaEmitida(campo(libroiva::kSerie), campo(libroiva::kFacturaExtendida),
                                               campo(libroiva::kGrupo, libroiva::kFacturasResumen),
                                               campo(libroiva::kFactura), false)
                    .numero
              : libroiva::NumeroFacturaRecibida(campo(libroiva::kSerie), campo(libroiva::kFactura),
                                                campo(libroiva::kFacturaExtendida));
      if (!vb::Trim(n).empty()) numeros.insert(vb::Trim(n));
    }
    t.Close();
  } catch (const vb::VbError&) {
    return {};  // sin libro que mirar, la línea nombra la factura por su cuenta, fecha y asiento
  }
  return numeros.size() == 1 ? *numeros.begin() : std::string();
}

class Ejecucion {
public:
  // Sin empresa abierta no hay periodo: la cabecera nombra el fichero de la empresa.
  Ejecucion(FrmSII& v, bool empresaAbierta) : v_(v) {
    const Programa& p = ElPrograma();
    inicio_ = vb::Now();
    registro_ += "Ejecución desatendida de " + vb::Trim(p.NifEmpresa) + " " + vb::Trim(p.NombreFiscalEmpresa) +
                 (empresaAbierta ? ", periodo " + v.Text1[0] + " - " + v.Text1[1]
                                 : ", empresa " + vb::Trim(p.RutaEmpresaActiva)) +
                 ", " + vb::FechaATexto(inicio_) + "\n";
  }

  void Estado(const std::string& texto) {
    v_.AUTOMATICOL = texto;
    registro_ += vb::FormatoFecha(vb::Now(), "hh:nn:ss") + "\t" + texto + "\n";
  }
  void Nota(const std::string& texto) { registro_ += "\t" + texto + "\n"; }

  // Un libro: importar, quitar las filas con error, generar y enviar. Un libro que tenía facturas
  // que presentar y no llegó a enviarse queda anotado con su motivo.
  void Libro(int libro, const std::string& nombre, const std::string& importando, const std::string& generando) {
    Programa& p = ElPrograma();
    const int fueraAntes = sinpresentar::FacturasFuera();
    const size_t motivosAntes = p.LibrosSinPresentar.size();
    Estado(importando);
    v_.ElegirLibro(libro);
    v_.Toolbar1_ButtonClick(19);
    vb::Sleep(10000);
    Estado("Eliminando Errores");
    vb::DoEvents();
    vb::Sleep(10);
    auto* d = dynamic_cast<DespachadorOrdenes*>(v_.Puertos().ordenes.get());
    if (d && d->Operaciones().quitarFilasError) d->Operaciones().quitarFilasError(v_);
    else Nota("Quitar de la rejilla las filas con error: no disponible en esta compilación");
    vb::Sleep(10000);
    Estado(generando);
    vb::DoEvents();
    vb::Sleep(10);
    const int enviosAntes = EnviosEmpezados();
    v_.Toolbar1_ButtonClick(48);
    // Los motivos que anotaron la generación y el envío (mensaje no escrito, sólo el fichero,
    // documentos sin registrar, un envío sin veredictos con lo que dijo la librería o la Agencia).
    std::string motivo;
    for (size_t i = motivosAntes; i < p.LibrosSinPresentar.size(); ++i) {
      std::string m = p.LibrosSinPresentar[i];
      for (const std::string& libroAnotado : {nombre, vb::Trim(v_.Libroregistro.texto)})
        if (!libroAnotado.empty() && m.rfind(libroAnotado + ": ", 0) == 0) m = m.substr(libroAnotado.size() + 2);
      motivo += (motivo.empty() ? "" : "; ") + m;
    }
    if (EnviosEmpezados() != enviosAntes) {
      if (!motivo.empty()) librosSinPresentar_.push_back(nombre + " no se ha presentado: " + motivo);
      return;
    }
    // Sin envío ni motivo: facturas que quedaron todas fuera o, sin nada de eso, el libro no tenía
    // nada que presentar.
    if (motivo.empty() && sinpresentar::FacturasFuera() > fueraAntes) motivo = "ninguna de sus facturas quedó en el mensaje";
    // Sin la librería no se genera ni se envía nada y nadie más lo anota: tampoco está presentado.
    if (motivo.empty()) {
      try {
        CrearObjeto("VxSIIGCol.SiiUtil");
      } catch (const vb::VbError& e) {
        motivo = "no se puede crear el objeto de envío de la librería (" + e.Descripcion() + ")";
      }
    }
    if (!motivo.empty()) librosSinPresentar_.push_back(nombre + " no se ha presentado: " + motivo);
  }

  const std::vector<std::string>& LibrosSinPresentar() const { return librosSinPresentar_; }

  // Las facturas leídas que no van en el mensaje por su incidencia de la lectura, una línea cada una
  // con su motivo, y cuántas de cada clase.
  struct Apartadas {
    std::string texto;
    int aCorregir = 0, esperan = 0, otroLibro = 0;
  };
  static Apartadas FacturasApartadas() {
    Apartadas a;
    for (const sinpresentar::FacturaApartada& f : ElPrograma().FacturasApartadas) {
      std::string numero = f.factura.empty() ? NumeroEnElLibro(f.libro, f.cuenta, f.asiento) : f.factura;
      std::string quien = vb::Trim(f.cuenta + " " + f.nombre);
      if (!f.fecha.empty()) quien += (quien.empty() ? "" : ", ") + f.fecha;
      if (!f.asiento.empty()) quien += (quien.empty() ? "" : ", ") + std::string("asiento ") + f.asiento;
      std::string linea = f.libro + "\tLa factura " + (numero.empty() ? std::string() : numero + " ") +
                          (quien.empty() ? std::string() : "(" + quien + ") ");
      switch (f.clase) {
        case sinpresentar::Apartada::ACorregir:
          ++a.aCorregir;
          linea += "no se presenta: corrija el libro";
          break;
        case sinpresentar::Apartada::EsperaSuFecha:
          ++a.esperan;
          linea += "espera a su fecha: se presentará en la primera ejecución desde ese día";
          break;
        case sinpresentar::Apartada::PresentadaEnOtroLibro:
          ++a.otroLibro;
          linea += "no se presenta en este libro: la presentó otro libro";
          break;
      }
      std::string motivos;
      for (const std::string& m : f.motivos) motivos += (motivos.empty() ? "" : "; ") + m;
      a.texto += linea + " (" + motivos + ")\n";
    }
    return a;
  }

  // Los colectores que nadie más lee: al registro y al correo. "apartadas": las facturas leídas que
  // no van en el mensaje.
  std::vector<std::string> Colectores(const std::string& apartadas = {}) {
    Programa& p = ElPrograma();
    std::string cortadas;
    for (const std::string& c : p.LecturasCortadas) cortadas += c + "\n";
    std::vector<std::string> todas;
    // Las cajas que se habrían mostrado también: sin nadie delante, son incidencias.
    std::string cajas;
    if (auto* d = dynamic_cast<ui::UiDesatendida*>(ui::UiActual().get())) {
      for (const std::string& a : d->Anotaciones()) cajas += vb::Replace(vb::Replace(a, "\r\n", " "), "\n", " ") + "\n";
      d->Limpiar();
    }
    const std::pair<const char*, std::string> colectores[] = {
        {"RegistroEjecucion", p.RegistroEjecucion.Text()},
        {"RegistroErrores", p.RegistroErrores.Text()},
        {"RegistroErroresAutomatico", p.RegistroErroresAutomatico.Text()},
        {"Cajas", cajas},
        {"FacturasNoPresentadas", apartadas},
        {"LecturasDetenidasEnElLimite", cortadas},
    };
    for (const auto& [nombre, texto] : colectores) {
      const auto lineas = Lineas(texto);
      if (lineas.empty()) continue;
      registro_ += std::string("[") + nombre + "]\n";
      for (size_t i = 0; i < lineas.size() && i < kMaximoLineasColector; ++i) {
        registro_ += "\t" + lineas[i] + "\n";
        todas.push_back(lineas[i]);
      }
      if (lineas.size() > kMaximoLineasColector) {
        const std::string resto =
            "… y " + std::to_string(lineas.size() - kMaximoLineasColector) + " líneas más de " + nombre + " sin copiar";
        registro_ += "\t" + resto + "\n";
        todas.push_back(resto);
      }
    }
    return todas;
  }

  void Correo(const std::vector<std::string>& lineas) {
    const std::string direccion = vb::Trim(LeerConfiguracion("CorreoAviso", ElPrograma().NifEmpresa, "", "SII"));
    if (direccion.find('@') == std::string::npos) {
      Nota("Correo del informe omitido: no hay dirección de aviso (CorreoAviso) con \"@\"");
      return;
    }
    Estado("Generando Email");
    // Sin incidencias, el texto estándar del correo; con ellas, qué pasó en lugar de "sin datos".
    std::string mensaje;
    if (!lineas.empty()) {
      mensaje = "Estimado Cliente,<p> La presentación automática del Velmorix SII del " + vb::FechaATexto(inicio_) +
                " ha dejado estas incidencias:<p>";
      for (const std::string& l : lineas) mensaje += Html(l) + "<br>";
      mensaje += "<p> Se adjuntan los informes que se hayan generado.<p> Atentamente,";
    }
    EnviarCorreoInformeAutomatico(direccion, mensaje);
    Nota("Correo del informe a " + direccion);
  }

  void Guardar() {
    const std::string carpeta = instalacion::Ruta("logs");
    CrearDirectorio(carpeta);
    const std::string nif = vb::Trim(ElPrograma().NifEmpresa);
    const std::string nombre = "automatico_" + (nif.empty() ? std::string("sin_empresa") : nif) + "_" +
                               vb::FormatoFecha(inicio_, "yyyymmdd_hhnnss") + ".log";
    // El nombre lleva el NIF de la empresa: la misma comprobación que cualquier nombre hecho con datos.
    // Sin registro, el motivo va a la salida de error y el código de salida no es 0.
    try {
      if (!rutas::EsNombreSeguro(nombre))
        vb::Raise(vb::errAccesoRuta, "el NIF de la empresa no sirve para nombrar un fichero: " + nombre, "AUTOMATICO");
      rutas::FicheroAtomico f(rutas::Unir(carpeta, nombre), 0600);
      f.Escribir(registro_);
      f.Confirmar();
      g_rutaRegistro = f.Destino();
    } catch (const vb::VbError& error) {
      g_rutaRegistro.clear();
      g_errorRegistro = "No se pudo escribir el registro de la ejecución desatendida: " + error.Descripcion();
      if (g_codigoSalida == kSalidaBien) g_codigoSalida = kSalidaError;
    }
  }

  std::string& Texto() { return registro_; }

  // Registros de la tabla de estado de la empresa por estado guardado.
  static std::map<std::string, long> Estados() {
    std::map<std::string, long> m;
    hosttable::HostTable t;
    if (!t.Open(envio::RutaTablaEstado())) return m;
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) ++m[vb::Trim(vb::CStr(t.Field(envio::kEstado, 0)))];
    t.Close();
    return m;
  }
  static std::string TextoEstados(const std::map<std::string, long>& antes, const std::map<std::string, long>& despues) {
    long total = 0, nuevos = 0;
    std::string detalle;
    for (const auto& [estado, n] : despues) {
      total += n;
      const auto it = antes.find(estado);
      nuevos += n - (it == antes.end() ? 0 : it->second);
      detalle += (detalle.empty() ? "" : ", ") + (estado.empty() ? std::string("sin estado") : estado) + " " +
                 std::to_string(n);
    }
    return "tabla de estado " + std::to_string(total) + " registros (" + detalle + "), " + std::to_string(nuevos) +
           " nuevos en esta ejecución";
  }

private:
  FrmSII& v_;
  vb::Fecha inicio_;
  std::string registro_;
  std::vector<std::string> librosSinPresentar_;
};

}  // namespace

std::string RutaRegistroAutomatico() { return g_rutaRegistro; }
int CodigoSalidaAutomatico() { return g_codigoSalida; }
std::string ErrorRegistroAutomatico() { return g_errorRegistro; }

static void Ejecutar(FrmSII& v, Ejecucion& e);

void AUTOMAT_Click(FrmSII& v) {
  g_codigoSalida = kSalidaError;
  g_errorRegistro.clear();
  Ejecucion e(v, true);
  try {
    Ejecutar(v, e);
  } catch (const vb::VbError& error) {
    // Un error que sale de la ejecución la corta: queda escrito antes de que la activación siga.
    e.Nota("La ejecución se detuvo: error " + std::to_string(error.Numero()) + ". " + error.Descripcion());
    e.Colectores();
    e.Guardar();
    throw;
  }
}

void RegistrarSinEmpresaAutomatico(FrmSII& v) {
  g_codigoSalida = kSalidaSinEmpresa;
  g_errorRegistro.clear();
  Ejecucion e(v, false);
  e.Nota("No se pudo abrir la empresa (otra copia en marcha, contraseña, empresa que no existe): no se ha "
         "presentado nada");
  const std::vector<std::string> lineas = e.Colectores();
  e.Texto() += "Resumen: empresa sin abrir; " + std::to_string(lineas.size() + 1) + " incidencias\n";
  e.Guardar();
}

static void Ejecutar(FrmSII& v, Ejecucion& e) {
  Programa& p = ElPrograma();
  p.ModoAutomatico = true;
  const std::string nif = p.NifEmpresa;
  const auto estadosAntes = Ejecucion::Estados();
  // Sólo "1" habilita un libro.
  const bool emitidas = LeerConfiguracion("EnviarEmitidas", nif, "", "SII") == "1";
  const bool recibidas = LeerConfiguracion("EnviarRecibidas", nif, "", "SII") == "1";
  if (!emitidas && !recibidas) e.Nota("Ningún libro habilitado (EnviarEmitidas, EnviarRecibidas)");
  const int fueraAntes = sinpresentar::FacturasFuera();
  if (emitidas) e.Libro(0, "Emitidas", "Importando Emitidas", "Generando Emitidas");
  p.ModoAutomatico = true;
  if (recibidas) e.Libro(1, "Recibidas", "Importando Recibidas", "Generando Recibidas");
  // El código de salida: lo que no se presentó o no se grabó.
  const envio::EstadoEnvio& ee = envio::ElEstadoEnvio();
  g_codigoSalida = kSalidaBien;
  // Facturas fuera de su mensaje con el resto del libro presentado: cualquier otro motivo dice más.
  const int fuera = sinpresentar::FacturasFuera() - fueraAntes;
  if (fuera > 0) {
    g_codigoSalida = kSalidaFacturasSinPresentar;
    e.Nota(std::to_string(fuera) + " factura(s) no presentadas: quedaron fuera de su mensaje (vea sus líneas)");
  }
  // Las leídas que la lectura apartó: las que hay que corregir son un fallo; las que esperan su fecha
  // o ya presentó otro libro, no.
  const Ejecucion::Apartadas apartadas = Ejecucion::FacturasApartadas();
  if (apartadas.aCorregir > 0) {
    g_codigoSalida = kSalidaFacturasSinPresentar;
    e.Nota(std::to_string(apartadas.aCorregir) +
           " factura(s) leídas no presentadas por una incidencia que hay que corregir en el libro (vea sus líneas)");
  }
  if (apartadas.esperan > 0)
    e.Nota(std::to_string(apartadas.esperan) +
           " factura(s) con fecha posterior a hoy esperan a su fecha (la Agencia las rechazaría hoy)");
  if (apartadas.otroLibro > 0)
    e.Nota(std::to_string(apartadas.otroLibro) + " factura(s) pasadas por alto: las presentó otro libro");
  // Una lectura detenida en el límite deja facturas sin leer: no se presentaron.
  if (!p.LecturasCortadas.empty()) {
    g_codigoSalida = kSalidaFacturasSinPresentar;
    e.Nota(std::to_string(p.LecturasCortadas.size()) +
           " lectura(s) detenidas en el límite de facturas de una lectura (CantidadFacturasEmitidas): las facturas "
           "que no se leyeron no se han presentado");
  }
  if (ee.enviosSinVeredicto > 0) {
    g_codigoSalida = kSalidaLibroSinPresentar;
    // Lo que se sabe: sin veredictos grabados; lo que la Agencia ya tuviera vuelve como duplicado.
    e.Nota(std::to_string(ee.enviosSinVeredicto) +
           " envío(s) sin veredictos de la Agencia grabados (sin respuesta, rechazo entero, o no salió): lo no "
           "aceptado sigue pendiente y va en el próximo envío, y lo que la Agencia ya tenga vuelve como duplicado y se "
           "da por presentado");
  }
  if (ee.registrosSinLinea > 0) {
    g_codigoSalida = kSalidaLibroSinPresentar;
    e.Nota(std::to_string(ee.registrosSinLinea) +
           " documento(s) enviados sin línea en la respuesta de la Agencia: sin veredicto, vuelven a pendientes");
  }
  for (const std::string& libro : e.LibrosSinPresentar()) {
    g_codigoSalida = kSalidaLibroSinPresentar;
    e.Nota(libro);
  }
  if (!p.EmpresaAbierta) {
    g_codigoSalida = kSalidaSinEmpresa;
    e.Nota("No se pudo abrir la empresa: no se ha presentado nada");
  }
  if (ee.respuestasSinGrabar > 0) {
    g_codigoSalida = kSalidaRespuestaSinGrabar;
    e.Nota(std::to_string(ee.respuestasSinGrabar) +
           " respuesta(s) de la Agencia guardadas sin grabar: se grabarán en la próxima ejecución");
  }
  // Lo presentado está grabado; sólo falta la prueba en el disco. Cualquier otro fallo dice más.
  if (ee.respuestasEnMemoria > 0) {
    if (g_codigoSalida == kSalidaBien) g_codigoSalida = kSalidaRespuestaSinFichero;
    e.Nota(std::to_string(ee.respuestasEnMemoria) +
           " respuesta(s) de la Agencia grabadas desde la memoria: ninguna carpeta admitió su fichero (revise el "
           "espacio y los permisos de las carpetas de la instalación)");
  }
  // Presentado y grabado, pero sin el CSV de alguna factura que la Agencia ya tenía.
  if (ee.consultasCsvFallidas > 0) {
    if (g_codigoSalida == kSalidaBien || g_codigoSalida == kSalidaRespuestaSinFichero)
      g_codigoSalida = kSalidaCsvSinConsultar;
    e.Nota(std::to_string(ee.consultasCsvFallidas) +
           " consulta(s) del CSV de facturas que la Agencia ya tenía fallaron: se volverán a pedir en la próxima "
           "ejecución");
  }
  const std::vector<std::string> lineas = e.Colectores(apartadas.texto);
  e.Correo(lineas);
  e.Estado("Cerrando");
  e.Texto() += "Resumen: emitidas " + std::string(emitidas ? "habilitadas" : "no habilitadas") + ", recibidas " +
               (recibidas ? "habilitadas" : "no habilitadas") + "; " +
               Ejecucion::TextoEstados(estadosAntes, Ejecucion::Estados()) + "; facturas sin presentar: " +
               std::to_string(apartadas.aCorregir) + " a corregir, " + std::to_string(fuera) +
               " fuera del mensaje, " + std::to_string(apartadas.esperan) + " esperan su fecha, " +
               std::to_string(apartadas.otroLibro) + " presentadas en otro libro; " +
               std::to_string(p.LecturasCortadas.size()) + " lecturas detenidas en el límite; " +
               std::to_string(lineas.size()) + " incidencias\n";
  e.Guardar();
  CerrarTablasPrograma();
  v.cerrado = true;
  if (v.Puertos().terminar) v.Puertos().terminar();
}

}  // namespace ventana
