// Cálculo de los cobros en metálico desde el diario (ver la cabecera).
#include "otherbooks/CalculoCobrosMetalico.h"

#include <cmath>
#include <string>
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

// Lo que se acumula de un cliente.
struct Cliente {
  std::string cuenta;       // recortada
  std::string cuentaLeida;  // tal como viene en el diario
  double total = 0;
  std::unordered_set<std::string> vistos;  // asientos ya mirados
  std::vector<std::string> mezclados;      // asientos con más de un haber de cuentas como la suya
  bool mezclado = false, devoluciones = false;
};

struct Calculo {
  HostTable diario, cuentaDiario, asientoDiario, plan;
  std::unordered_set<std::string> tratadas;  // cuentas ya tratadas en esta pasada
  std::unordered_set<std::string> avisados;  // asientos mezclados ya en las incidencias
  vb::StringBuilder control, incidencias;

  void Fila(vb::StringBuilder& sb, const std::string& cuenta, const std::string& asiento, const std::string& importe) {
    sb.Append(cuenta + "\t" + asiento + "\t" + importe + "\r\n");
  }

  // Primera pasada: cada asiento del cliente una vez; los mezclados se dejan para la segunda.
  void SumarAsientos(Cliente& c) {
    cuentaDiario.SetFilter(Filtro::Campo(kCuenta).Igual(c.cuenta));
    for (cuentaDiario.MoveFirst(); !cuentaDiario.Eof(); cuentaDiario.MoveNext()) {
      const std::string asiento = Texto(cuentaDiario, kAsiento);
      if (!c.vistos.insert(asiento).second) continue;
      asientoDiario.SetFilter(Filtro::Campo(kAsiento).Igual(asiento));
      int haberes = 0;
      for (; !asientoDiario.Eof(); asientoDiario.MoveNext()) {
        if (Prefijo(Texto(asientoDiario, kCuenta)) == vb::Left(c.cuenta, 3) && vb::Trim(Texto(asientoDiario, kLado)) == "2")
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
          Fila(control, c.cuentaLeida, Texto(asientoDiario, kAsiento), Texto(asientoDiario, kImporte));
        } else if (prefijo == "650" && ConDocumentoNumerico(asientoDiario)) {
          c.devoluciones = true;
        }
      }
    }
  }

  // Segunda pasada: de un asiento mezclado cuenta lo de las líneas del propio cliente (con signo
  // cambiado), y sólo si el asiento pasa por caja.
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
        if ((prefijo == "430" || prefijo == "440") && cuenta != c.cuenta) otroCliente = true;
        if (cuenta == c.cuenta) {
          const double importe = -Importe(cuentaDiario);
          parcial += importe;
          Fila(filas, c.cuentaLeida, asiento, vb::NumeroATexto(importe));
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

  // NIF/ID del cliente: plan de cuentas y, si no está allí, la tabla de clientes.
  std::string Identificador(const Cliente& c) {
    plan.SetFilter(Filtro::Campo(1).Igual(c.cuentaLeida));
    plan.MoveFirst();
    const long n = plan.RecordCount();
    std::string nif;
    if (n == 1) return vb::Trim(Texto(plan, kNifPlan));
    if (n > 1) {
      for (; !plan.Eof() && nif.empty(); plan.MoveNext()) nif = vb::Trim(Texto(plan, kNifPlan));
      incidencias.Append("La cuenta " + c.cuentaLeida +
                         " esta repetida en el Plan Contable. Debe ir en Velmorix, Herramientas, Utilidades del "
                         "programa, analizar estructura del plan y volver a importar\r\n");
      return nif;
    }
    // La tabla de clientes de todo el programa queda abierta para los lectores que vengan detrás.
    HostTable& datos = ElPrograma().FicheroDatos;
    if (datos.FileName().empty()) Abrir(datos, Tabla("datos"));
    datos.SetFilter(Filtro::Campo(1).Igual(c.cuentaLeida));
    for (datos.MoveFirst(); !datos.Eof() && nif.empty(); datos.MoveNext()) nif = vb::Trim(Texto(datos, kNifDatos));
    return nif;
  }

  void Declarar(const Cliente& c) {
    const std::string nif = Identificador(c);
    if (nif.empty()) {
      incidencias.Append("La cuenta " + c.cuentaLeida + " no tiene un NIF/ID asignado con el que acumular\r\n");
      return;
    }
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
      r->OM12IncidenciaRegistro += c.cuenta + "\t" + nombre + "\t" + texto + "\r\n";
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
    r->OM13CuentaContable = c.cuenta;
    r->COBROENMETALICO(r, c.cuenta);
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
    Cliente c;
    c.cuentaLeida = Texto(k.diario, kCuenta);
    c.cuenta = vb::Trim(c.cuentaLeida);
    if (!k.SeCalcula(c.cuenta)) continue;
    k.SumarAsientos(c);
    k.SumarMezclados(c);
    // El total se compara en céntimos: la suma de importes de dos decimales arrastra restos de la
    // coma flotante que harían declarar a quien cobró justo 6.000,00.
    if (std::llround(c.total * 100) > std::llround(kUmbralCobrosMetalico * 100)) k.Declarar(c);
    k.tratadas.insert(c.cuenta);
  }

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
