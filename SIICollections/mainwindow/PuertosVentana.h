// Lo que la ventana principal pide fuera de ella, como interfaces pequeñas: la apertura de la
// empresa al arrancar, la librería (certificados, direcciones), la carga de la rejilla desde la
// tabla de estados y el receptor de órdenes (el despachador de la barra y las operaciones de
// registro). Cada una tiene una versión de esta compilación; las que aún no existen avisan en una
// caja de que la operación no está disponible, nunca en silencio.
#pragma once
#include <cstdint>
#include <string>

#include "host/AperturaEmpresa.h"
#include "mainwindow/MenuContextual.h"

namespace ventana {

class FrmSII;

class AperturaEmpresa {
public:
  virtual ~AperturaEmpresa() = default;
  // LecturaInicialVelmorix: abre la empresa y deja en Programa lo que lee (carpeta, número, NIF,
  // ejercicio, marcas de régimen, MaximoSistema) y los datos globales abiertos. Sus fallos los
  // avisa ella; Terminar pide acabar el programa.
  virtual ResultadoApertura LecturaInicialVelmorix() = 0;
};

// Listas de tipos de la ventana de configuración que llena la apertura del anfitrión (las lee la
// importación de los libros).
ConfiguracionTipos& TiposVentanaConfiguracion();

// Orden de configuración: muestra la instancia (creándola si no hay) y la suelta al cerrarla.
void MostrarConfiguracion(FrmSII& v);

// La apertura del anfitrión (host/AperturaEmpresa.h) y, abierta la empresa, la carga de la
// ventana de configuración.
class AperturaAnfitrion : public AperturaEmpresa {
public:
  ResultadoApertura LecturaInicialVelmorix() override;
};

// La parte de SiiUtil que usa la ventana.
class LibreriaSii {
public:
  virtual ~LibreriaSii() = default;
  virtual std::string LeerCertificados(const std::string& almacen, int32_t ubicacion) = 0;
  virtual void CertificadoActivo(const std::string& nombre) = 0;
  virtual void RutaSii(const std::string& ruta) = 0;
  virtual void CargarUrlsEnvio(int32_t regimen) = 0;
};

// SiiUtil creado a través del registro de la librería, al primer uso.
class LibreriaRegistrada : public LibreriaSii {
public:
  std::string LeerCertificados(const std::string& almacen, int32_t ubicacion) override;
  void CertificadoActivo(const std::string& nombre) override;
  void RutaSii(const std::string& ruta) override;
  void CargarUrlsEnvio(int32_t regimen) override;
};

// FrmSII.Leer_Facturas: llena la rejilla con la tabla de estados para el libro y la pestaña,
// deja TotalRegistros y muestra u oculta la barra de páginas.
class CargaRejilla {
public:
  virtual ~CargaRejilla() = default;
  virtual void Leer_Facturas(FrmSII& v, int estado, bool buscando) = 0;
};

// Carga de esta compilación sin vistas instaladas: lo dice en una caja.
class CargaNoDisponible : public CargaRejilla {
public:
  void Leer_Facturas(FrmSII& v, int estado, bool buscando) override;
};

// Despachador de órdenes (FrmSII.Toolbar1_ButtonClick) y operaciones de registro del menú de la
// rejilla y de las vistas.
class ReceptorOrdenes {
public:
  virtual ~ReceptorOrdenes() = default;
  virtual void Toolbar1_ButtonClick(FrmSII& v, int orden) = 0;
  // Devuelve el texto que da la operación (un CSV, un histórico, un ID); "" si no da nada.
  virtual std::string Operacion(FrmSII& v, const AccionMenu& accion) = 0;
};

// Receptor de esta compilación: avisa de que la orden aún no está disponible (la orden 0 no hace nada).
class OrdenesNoDisponibles : public ReceptorOrdenes {
public:
  void Toolbar1_ButtonClick(FrmSII& v, int orden) override;
  std::string Operacion(FrmSII& v, const AccionMenu& accion) override;
};

// Texto de la caja de una orden no disponible.
std::string TextoNoDisponible(const std::string& que);
// Lo dice en una caja o, en desatendido, en una línea del registro de la ejecución (tras la etiqueta).
void AvisarNoDisponible(const std::string& que, const std::string& etiquetaRegistro = "");

}  // namespace ventana
