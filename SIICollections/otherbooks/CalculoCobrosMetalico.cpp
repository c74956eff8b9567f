// Cálculo de los cobros en metálico desde el diario (ver la cabecera).
#include "otherbooks/CalculoCobrosMetalico.h"

#include <cmath>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/ConversionesTexto.h"
#include "common/MedidorProgreso.h"
#include "common/Programa.h"
#include "hosttable/HostTable.h"
#include "hostutilities/HostUtilities.h"
#include "issued/ContraparteEmitida.h"
#include "mainwindow/FrmSII.h"
#include "otherbooks/CobroMetalico.h"
#include "otherbooks/ControlCobrosMetalico.h"
#include "otherbooks/RejillaCobrosMetalico.h"
#include "otherbooks/RespuestaCobrosMetalico.h"
#include "submission/RecuperacionEnvios.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/StringBuilder.h"
#include "vb/Texto.h"

namespace cobrosmetalico {

namespace {

using hosttable::Filtro;
using hosttable::HostTable;

// Campos del diario y del plan de cuentas.
constexpr int16_t kCuenta = 2, kAsiento = 3, kLado = 5, kImporte = 6, kDocumento = 8;
constexpr int16_t kNifPlan = 14, kNifDatos = 3;

std::string Texto(HostTable& t, int16_t campo) { return vb::CStr(t.Field(campo, 0)); }
std::string Prefijo(const std::string& cuenta) { return vb::Left(vb::Trim(cuenta), 3); }
double Importe(HostTable& t) { return TextoANumero(std::string_view(Texto(t, kImporte))); }
// Línea de caja o de devolución: su documento ha de ser un número.
bool ConDocumentoNumerico(HostTable& t) { return vb::IsNumeric(vb::Variant(Texto(t, kDocumento))); }

std::string Tabla(const char* nombre) {
  const Programa& p = ElPrograma();
  return p.CarpetaDatos + nombre + p.NumeroEmpresa + ".vxd";
}

void Abrir(HostTable& t, const std::string& ruta) {
  if (!t.Open(ruta, "")) t.RecordCount();  // da el error de la apertura
}

// Lo que se acumula de un cliente: la declaración es por contraparte, así que un cliente son
// todas sus cuentas (430 y 440) con un mismo NIF/ID; una cuenta sin NIF/ID es un cliente sola.
struct Cliente {
  std::string identificador;              // NIF/ID de la primera cuenta, recortado; "" sin él
  std::vector<std::string> cuentas;       // recortadas, en el orden en que el diario las dio
  std::vector<std::string> cuentasLeidas; // tal como vienen en el diario
  std::vector<bool> repetidas;            // la cuenta está más de una vez en el plan
  double total = 0;
  std::unordered_set<std::string> vistos;  // asientos ya mirados (de cualquiera de sus cuentas)
  std::vector<std::string> mezclados;      // asientos con más de un haber de cuentas como la suya
  bool mezclado = false, devoluciones = false;

  bool EsSuya(const std::string& cuenta) const {
    for (const std::string& c : cuentas)
      if (c == cuenta) return true;
    return false;
  }
  const std::string& Leida(const std::string& cuenta) const {
    for (size_t i = 0; i < cuentas.size(); ++i)
      if (cuentas[i] == cuenta) return cuentasLeidas[i];
    return cuentasLeidas.front();
  }
};

struct Calculo {
  HostTable diario, cuentaDiario, asientoDiario, plan;
  std::unordered_set<std::string> tratadas;  // cuentas ya tratadas en esta pasada
  std::unordered_set<std::string> avisados;  // asientos mezclados ya en las incidencias
  vb::StringBuilder control, incidencias;
  std::vector<Cliente> clientes;                          // en el orden en que el diario los dio
  std::unordered_map<std::string, size_t> porIdentificador;  // NIF/ID en mayúsculas -> cliente

  void Fila(vb::StringBuilder& sb, const std::string& cuenta, const std::string& asiento, const std::string& importe) {
    sb.Append(cuenta + "\t" + asiento + "\t" + importe + "\r\n");
  }

  // La cuenta se une al cliente de su NIF/ID, o empieza uno.
  void Anadir(const std::string& cuenta, const std::string& cuentaLeida) {
    bool repetida = false;
    const std::string nif = Identificador(cuentaLeida, repetida);
    const std::string clave = vb::UCase(nif);
    auto it = nif.empty() ? porIdentificador.end() : porIdentificador.find(clave);
    if (it == porIdentificador.end()) {
      Cliente c;
      c.identificador = nif;
      if (!nif.empty()) porIdentificador.emplace(clave, clientes.size());
      clientes.push_back(std::move(c));
      it = porIdentificador.end();
    }
    Cliente& c = it == porIdentificador.end() ? clientes.back() : clientes[it->second];
    c.cuentas.push_back(cuenta);
    c.cuentasLeidas.push_back(cuentaLeida);
    c.repetidas.push_back(repetida);
  }

  // Primera pasada, por cada cuenta del cliente: cada asiento una vez (aunque pase por dos de sus
  // cuentas); los mezclados se dejan para la segunda.
  void SumarAsientos(Cliente& c, const std::string& cuenta) {
    cuentaDiario.SetFilter(Filtro::Campo(kCuenta).Igual(cuenta));
    for (cuentaDiario.MoveFirst(); !cuentaDiario.Eof(); cuentaDiario.MoveNext()) {
      const std::string asiento = Texto(cuentaDiario, kAsiento);
      if (!c.vistos.insert(asiento).second) continue;
      asientoDiario.SetFilter(Filtro::Campo(kAsiento).Igual(asiento));
      int haberes = 0;
      for (; !asientoDiario.Eof(); asientoDiario.MoveNext()) {
        if (Prefijo(Texto(asientoDiario, kCuenta)) == vb::Left(cuenta, 3) && vb::Trim(Texto(asientoDiario, kLado)) == "2")
          ++haberes;
        if (haberes > 1) break;
      }
      if (haberes > 1) {
        c.mezclados.push_back(asiento);
        continue;
      }
      for (asientoDiario.MoveFirst(); !asientoDiario.Eof(); asientoDiario.MoveNext()) {
        const std::string prefijo = Prefijo(Texto(asientoDiario, kCuenta));
        if (prefijo == "570" && ConDocumentoNumerico(asientoDiario)) {
          c.total += Importe(asientoDiario);
          Fila(control, c.Leida(cuenta), Texto(asientoDiario, kAsiento), Texto(asientoDiario, kImporte));
        } else if (prefijo == "650" && ConDocumentoNumerico(asientoDiario)) {
          c.devoluciones = true;
        }
      }
    }
  }

  // Segunda pasada: de un asiento mezclado cuenta lo de las líneas del propio cliente (con signo
  // cambiado), y sólo si el asiento pasa por caja; otro cliente es una cuenta que no es suya.
  void SumarMezclados(Cliente& c) {
    for (const std::string& asiento : c.mezclados) {
      double parcial = 0;
      vb::StringBuilder filas;
      bool caja = false, otroCliente = false;
      cuentaDiario.SetFilter(Filtro::Campo(kAsiento).Igual(asiento));
      for (cuentaDiario.MoveFirst(); !cuentaDiario.Eof(); cuentaDiario.MoveNext()) {
        const std::string cuenta = vb::Trim(Texto(cuentaDiario, kCuenta));
        const std::string prefijo = vb::Left(cuenta, 3);
        if (prefijo == "570" && ConDocumentoNumerico(cuentaDiario)) caja = true;
        if ((prefijo == "430" || prefijo == "440") && !c.EsSuya(cuenta)) otroCliente = true;
        if (c.EsSuya(cuenta)) {
          const double importe = -Importe(cuentaDiario);
          parcial += importe;
          Fila(filas, c.Leida(cuenta), asiento, vb::NumeroATexto(importe));
        }
      }
      if (!caja) continue;
      c.total += parcial;
      control.Append(filas.Text());
      if (otroCliente && avisados.insert(asiento).second) {
        incidencias.Append("En el asiento de cobro  " + asiento + " hay clientes mezclados lo que puede llevar a error\r\n");
        c.mezclado = true;
      }
    }
  }

  // NIF/ID de la cuenta: plan de cuentas y, si no está allí, la tabla de clientes. "repetida": la
  // cuenta está más de una vez en el plan (se avisa si el cliente se declara).
  std::string Identificador(const std::string& cuentaLeida, bool& repetida) {
    plan.SetFilter(Filtro::Campo(1).Igual(cuentaLeida));
    plan.MoveFirst();
    const long n = plan.RecordCount();
    std::string nif;
    repetida = n > 1;
    if (n == 1) return vb::Trim(Texto(plan, kNifPlan));
    if (n > 1) {
      for (; !plan.Eof() && nif.empty(); plan.MoveNext()) nif = vb::Trim(Texto(plan, kNifPlan));
      return nif;
    }
    // La tabla de clientes de todo el programa queda abierta para los lectores que vengan detrás.
    HostTable& datos = ElPrograma().FicheroDatos;
    if (datos.FileName().empty()) Abrir(datos, Tabla("datos"));
    datos.SetFilter(Filtro::Campo(1).Igual(cuentaLeida));
    for (datos.MoveFirst(); !datos.Eof() && nif.empty(); datos.MoveNext()) nif = vb::Trim(Texto(datos, kNifDatos));
    return nif;
  }

  void Declarar(const Cliente& c) {
    for (size_t i = 0; i < c.cuentas.size(); ++i)
      if (c.repetidas[i])
        incidencias.Append("La cuenta " + c.cuentasLeidas[i] +
                           " esta repetida en el Plan Contable. Debe ir en Velmorix, Herramientas, Utilidades del "
                           "programa, analizar estructura del plan y volver a importar\r\n");
    const std::string& nif = c.identificador;
    if (nif.empty()) {
      incidencias.Append("La cuenta " + c.cuentasLeidas.front() + " no tiene un NIF/ID asignado con el que acumular\r\n");
      return;
    }
    const std::string& cuenta = c.cuentas.front();
    std::string nombre, pais, tipo;
    bool marca = false, asignado = false;
    // La búsqueda lee la tabla de clientes de todo el programa cuando no hay datos globales.
    HostTable& datos = ElPrograma().FicheroDatos;
    if (datos.FileName().empty()) Abrir(datos, Tabla("datos"));
    DatosGlobalesContraparte(nif, nombre, pais, tipo, marca, asignado);
    pais = vb::UCase(vb::Left(pais, 2));
    if (pais == "ES" && vb::Trim(tipo) != "02" && vb::Trim(tipo) != "07") tipo = "02";

    auto r = std::make_shared<COBROENMETALICOCOL>();
    r->OM01PeriodoLiquidacionEjercicio = ElPrograma().EjercicioEmpresa;
    r->OM02PeriodoLiquidacionPeriodo = "0A";
    r->OM03ContraparteNombreRazon = vb::Trim(nombre);
    if (vb::Trim(tipo) == "02") {
      r->OM05ContraparteNombreNIF = nif;
    } else {
      r->OM06ContraparteIDOtroCodigoPais = vb::Trim(pais);
      r->OM07ContraparteIDOtroIDType = vb::Trim(tipo);
      r->OM08ContraparteIDOtroID = vb::Trim(nif);
    }
    r->OM09ImporteTotal = UtilidadesHost().Round(c.total, 2);
    auto incidencia = [&](const std::string& texto) {
      r->OM12IncidenciaRegistro += cuenta + "\t" + nombre + "\t" + texto + "\r\n";
    };
    if (asignado) {
      r->OM00EstadoRegistro = kError;
      incidencia("AVISO: EL TIPO DE ID DEL CLIENTE NO ESTÁ EN SUS DATOS, SE LE HA ASIGNADO " + tipo +
                 " Y EL CLIENTE SE RESPONSABILIZA DE PRESENTARLO ASI ANTE HACIENDA");
    }
    if (c.mezclado) {
      r->OM00EstadoRegistro = kError;
      incidencia("AVISO: CLIENTE CON ASIENTOS DE COBRO MEZCLADOS CON OTROS CLIENTES. EL IMPORTE TOTAL PUEDE SER "
                 "INCORRECTO");
    }
    if (c.devoluciones) {
      if (r->OM00EstadoRegistro < kError) r->OM00EstadoRegistro = kAviso;
      incidencia("AVISO: CLIENTE CON ASIENTOS DE CAJA CON DEVOLUCIONES. EL IMPORTE TOTAL METÁLICO PUEDE SER DIEFERENTE "
                 "AL ACUMULADO DE CUENTA");
    }
    r->OM13CuentaContable = cuenta;
    r->COBROENMETALICO(r, cuenta);
  }

  // Una cuenta que no se calcula (ya tratada, no es de cliente, ya declarada o de contado).
  bool SeCalcula(const std::string& cuenta) {
    if (tratadas.count(cuenta)) return false;
    const std::string prefijo = vb::Left(cuenta, 3);
    if ((prefijo != "430" && prefijo != "440") || ExisteCobroMetalicoEnControl(cuenta) ||
        EsCuentaVentaContado(ElPrograma().ListaCuentasContado, cuenta)) {
      tratadas.insert(cuenta);
      return false;
    }
    return true;
  }

  // Cada cliente en el orden en que el diario dio su primera cuenta; uno ya declarado bajo otra
  // de sus cuentas no se calcula.
  void CalcularClientes() {
    for (Cliente& c : clientes) {
      if (!c.identificador.empty() && ExisteContraparteCobroMetalicoEnControl(c.identificador)) continue;
      for (const std::string& cuenta : c.cuentas) SumarAsientos(c, cuenta);
      SumarMezclados(c);
      // El total se compara en céntimos: la suma de importes de dos decimales arrastra restos de la
      // coma flotante que harían declarar a quien cobró justo 6.000,00.
      if (std::llround(c.total * 100) > std::llround(kUmbralCobrosMetalico * 100)) Declarar(c);
    }
  }
};

}  // namespace

bool EsCuentaVentaContado(const std::string& lista, const std::string& cuenta) {
  const std::string buscada = vb::Trim(cuenta);
  if (buscada.empty()) return false;
  for (std::string e : vb::Split(lista, ",")) {
    e = vb::Trim(vb::Replace(vb::Replace(e, "(", ""), ")", ""));
    if (e == buscada) return true;
  }
  return false;
}

void LeerCobrosMetalico(ventana::FrmSII& v) {
  GaugeBas_Dibujar(-1);
  Calculo k;
  Abrir(k.diario, Tabla("Extra"));
  Abrir(k.cuentaDiario, Tabla("Extra"));
  Abrir(k.asientoDiario, Tabla("Extra"));
  Abrir(k.plan, Tabla("Planc"));
  k.diario.SetIndex("Asiento+Fecha");
  k.diario.MoveFirst();
  const long n = k.diario.RecordCount();
  v.panel[0] = " Revisando " + std::to_string(n) + " apuntes";

  long leidas = 0;
  for (; !k.diario.Eof(); k.diario.MoveNext()) {
    ++leidas;
    GaugeBas_Dibujar(static_cast<int32_t>(leidas), static_cast<double>(n));
    if (leidas % 100 == 0) vb::DoEvents();
    const std::string cuentaLeida = Texto(k.diario, kCuenta);
    const std::string cuenta = vb::Trim(cuentaLeida);
    if (!k.SeCalcula(cuenta)) continue;
    k.Anadir(cuenta, cuentaLeida);
    k.tratadas.insert(cuenta);
  }
  k.CalcularClientes();

  GaugeBas_Dibujar(0);
  k.diario.Close();
  k.cuentaDiario.Close();
  k.asientoDiario.Close();
  k.plan.Close();
  HostUtilities& u = UtilidadesHost();
  if (!k.incidencias.Text().empty())
    u.PrintListing(1, "Incidencias", k.incidencias.Text(), vb::FechaATexto(vb::Now()), "Incidencia", "0", "", "", 1, "");
  u.PrintListing(1, "informe", k.control.Text(), "", "Cuenta, Asiento, importe", "", "", "", 1, "");
}

void CargarCobrosMetalico(ventana::FrmSII& v) {
  // Antes de calcular: la respuesta de una declaración que quedó sin grabar (tabla ocupada, corte)
  // se graba sobre esa declaración calculada de nuevo, así lo declarado no vuelve a pendientes.
  envio::RecuperarEnviosCobrosMetalico([&](const std::string& respuesta) {
    SoltarColeccionCobrosMetalico();
    LeerCobrosMetalico(v);
    return !GrabarRespuestaHaciendaCobrosMetalicoXML(respuesta, false).pendiente;
  });
  SoltarColeccionCobrosMetalico();
  ConfigurarGridCobrosMetalico(v);
  v.FX1.Rows(1);
  LeerCobrosMetalico(v);
  v.FX1.Rows(1);
  v.FX1.Rows(static_cast<int>(ColeccionCobrosMetalico().Count()) + 1);
  v.panel[0] = "Rellenando Importes";
  PintarGridCobrosMetalico(v);
  v.panel[0] = std::to_string(v.FX1.Rows() - 1) + " Documentos Pendientes de Enviar";
}

}  // namespace cobrosmetalico
