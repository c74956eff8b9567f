// Instalación de demostración del anfitrión (VELMORIX_HOME): settings.db con los ajustes que lee
// el programa, datos/ con tres empresas (01 de IVA, su ejercicio anterior 02 y 03 de IGIC), sus
// libros, diarios, clientes y proveedores, planes de cuentas, tablas SII vacías y la plantilla de
// ajustes, comun/ con el fichero de tipos, global/ con los datos globales, y las carpetas work/,
// certs/My/ y logs/. La usan ./run.sh (a través de vxsii-demo), las pruebas para montar
// instalaciones pequeñas y los bancos de medida (--lines). Determinista para una semilla.
//
// Valores elegidos (el anfitrión los deja abiertos):
//   - Ficheros de empresa "DEMO01.VXT" (activa), "DEMO02.VXT" (ejercicio anterior, nombrada en
//     "Empresa Anterior" como "DEMO02", nombre sin carpeta ni extensión) y "DEMO03.VXT" (IGIC, con
//     "IvaporEmpresa"=1 y su propio fichero de tipos IVA0303.VXF). Sin contraseña.
//   - Cabecera: código postal 28013 (Madrid) y 35002 (Las Palmas); cuentas de proveedores con
//     inversión del sujeto pasivo "4109" en la posición 666; la lista de clientes (726) en blanco.
//   - Ajustes del anfitrión (sección y programa vacíos): "datos_dir", "Active", "GLOBAL_DIR",
//     "directory" (carpeta programas/), "Iva_Dir" (comun/), "ModoComprobacion" "0",
//     "FicheroAuditoria" "1"; "POREMPRESA" (sección "PDF") "0". Del programa "SII": "CLSII"
//     (datos/SII/), "DepDesarrollo" "0" y, por empresa (sección = NIF), "Empresa",
//     "Fechapresentacion" "3", "CantidadFacturasEmitidas" "9999", "EnviarEmitidas" y
//     "EnviarRecibidas" "1". "TIPOS340" queda sin poner: el
//     primer arranque con pantalla pregunta si las claves de operación están configuradas.
//   - No se crean las plantillas "SIICG99.VXC"/".VXW" (sólo la tabla "SIICG99.VXD"): la apertura
//     copia las que existen. Ni certificados ni caché de direcciones (otra herramienta).
#pragma once
#include <cstdint>
#include <string>

#include "host/Instalacion.h"

namespace demo {

// Fichero que deja vxsii-demo en la carpeta de la instalación. scripts/start-agency.sh sólo
// prepara (direcciones, CA de pruebas, certificado) una instalación que lo tenga.
inline constexpr const char* kMarcaDemo = instalacion::kMarcaDemostracion;

struct OpcionesDemo {
  std::string home;            // carpeta de la instalación (se crea)
  long lineas = 0;             // > 0: el libro de la empresa 01 tiene exactamente estas líneas
  int anio = 0;                // ejercicio de las empresas actuales (0: el año en curso)
  uint64_t semilla = 20250101;
  int facturasMes = 20;        // emitidas (y otras tantas recibidas) por mes
  bool forzar = false;         // rehace datos/, global/ y comun/ aunque ya haya instalación
};

struct ResultadoDemo {
  std::string empresaIva;       // ruta de DEMO01.VXT
  std::string empresaAnterior;  // DEMO02.VXT
  std::string empresaIgic;      // DEMO03.VXT
  std::string empresaCaja;      // DEMO04.VXT: IVA acogida al criterio de caja
  std::string nifIva, nifIgic, nifCaja;
  long lineasLibro = 0;         // líneas del libro de la empresa 01
  long apuntesDiario = 0;       // apuntes del diario de la empresa 01
};

// Crea la instalación. Si ya hay una (settings.db) y no se fuerza, error 58 ("ya existe").
// Los errores salen como VbError.
ResultadoDemo CrearInstalacion(const OpcionesDemo& opciones);

}  // namespace demo
