// Estado de todo el programa VelmorixSII: las variables que fijan la apertura de la empresa y la
// ventana principal y que leen los servicios comunes. Un solo objeto, que las pruebas reinician.
#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/FacturasFuera.h"
#include "common/TiposImpuesto.h"
#include "hosttable/HostTable.h"
#include "vb/Arreglo.h"
#include "vb/Collection.h"
#include "vb/StringBuilder.h"

class MedidorProgreso;  // modelo del indicador de progreso que pinta la ventana activa

struct Programa {
  // Empresa abierta (los fija la apertura de la empresa al arrancar).
  std::string CarpetaDatos;       // carpeta de datos del anfitrión ("datos_dir"), con barra final
  std::string NumeroEmpresa;      // dos caracteres: sufijo de las tablas y ficheros de la empresa
  std::string NifEmpresa;         // NIF de la empresa, sin blancos alrededor
  std::string RutaEmpresaActiva;  // ruta completa del fichero de la empresa ("Active")
  // Ejercicio anterior de la empresa abierta ("Empresa Anterior"); vacíos si no hay.
  std::string RutaEmpresaAnterior;
  std::string NumeroEmpresaAnterior;
  std::string CarpetaEmpresaAnterior;  // con barra final
  bool IvaPorEmpresa = false;          // la empresa tiene su propio fichero de tipos impositivos
  std::string CuentasContadoProveedores;  // prefijos separados por comas
  std::string CuentasContadoClientes;
  int16_t ContadorIdUnico = 0;  // contador de los identificadores únicos de registro

  // Resto de lo que fija la apertura de la empresa (host/AperturaEmpresa.h).
  bool EmpresaAbierta = false;      // la apertura localizó la empresa; sin ella no se abre ni escribe ninguna tabla
  std::string NombreFiscalEmpresa;
  std::string ClaveEmpresa;         // contraseña de la empresa en claro; nunca se registra ni se muestra
  int32_t IntentosClave = 0;        // contraseñas erróneas de esta ejecución
  std::string EjercicioEmpresa;     // cuatro cifras
  std::string CampoContadoProveedores;  // posiciones 666 y 726 de la cabecera, tal cual (20 caracteres)
  std::string CampoContadoClientes;
  bool EsEmpresaIVA = false;
  bool EsForal31 = false;           // código postal 31…
  bool EsForal20 = false;           // código postal 20…
  std::string CarpetaDatosAnterior;  // carpeta del fichero de la empresa del ejercicio anterior, con barra final
  bool CriterioCaja = false;
  bool CriterioCaja2 = false;
  bool EsAgenciaViajes = false;
  bool EsArteAntiguedades = false;
  bool EsPequenoEmpresario = false;
  bool EsEntidadesIGIC = false;
  bool EsEntidadesIVA = false;
  bool EsOroInversion = false;
  bool EsComercianteMinorista = false;
  bool EsEstablecimientoPermanente = false;
  bool FechaGrabacionActiva = false;  // "Fechapresentacion" = 4: las recibidas se eligen por fecha de grabación
  bool ExcluirErrores = false;
  bool ExcluirAvisos = false;
  bool NoAbrirInformeErrores = false;
  std::string MaximoEmitidas;        // "CantidadFacturasEmitidas" con el formato "0000"
  int32_t MaximoSistema = 8100;      // tope de facturas por carga
  std::string CarpetaSII;            // carpeta de trabajo SII ("CLSII"), con barra final
  bool PonerIdExportacionesActivo = false;
  int32_t OpcionIdExportaciones = -1;
  bool VerColumnasExtraEmitidas = false;
  bool DesdeOctubre2025 = false;     // la ejecución es del 1 de octubre de 2025 o posterior
  int32_t RegimenSeleccionado = 0;   // 1 IVA, 2 IGIC, 3 IVA foral; lo fija la ventana principal tras la apertura
  // Colector de la ejecución desatendida: cada aviso que sería una caja, como una línea
  // "área" TAB texto CR LF.
  vb::StringBuilder RegistroEjecucion;

  // Colecciones de registros del programa (ColeccionesRegistros.h): nulas hasta el primer alta;
  // quien las llena las vacía dejándolas nulas.
  std::shared_ptr<vb::Collection> ColeccionLibroIVA;  // facturas del libro de IVA/IGIC (COLIVAIGIC)
  std::shared_ptr<vb::Collection> ColeccionEmitidas;  // facturas emitidas clasificadas
  std::shared_ptr<vb::Collection> ColeccionRecibidas;  // recibidas pendientes del lector por colecciones
  std::shared_ptr<vb::Collection> ColeccionIVA01;     // resúmenes del libro para la conciliación
  std::shared_ptr<vb::Collection> ColeccionVXSII;     // resúmenes de la tabla de estado para la conciliación
  std::shared_ptr<vb::Collection> ColeccionCobrosMetalico;  // cobros en metálico del año por cuenta (otherbooks/CobroMetalico.h)

  // Identidad del puesto para la auditoría (la fija la carga de la ventana principal).
  std::string UsuarioEquipo;   // usuario del proceso
  std::string NombreEquipo;    // nombre del equipo
  std::string DireccionesMAC;  // MAC del primer adaptador de red real; "" si no hay

  // Ventana principal.
  bool ModoAutomatico = false;               // ejecución desatendida ("AUTOMATICO")
  MedidorProgreso* PictureProgreso = nullptr;  // indicador de la ventana activa; puede faltar
  bool TiposCargados = false;                // listas de tipos impositivos ya cargadas
  bool SoloFicheroActivo = false;  // la orden en curso genera el mensaje sin enviarlo ("Solofichero")
  bool CargandoDatos = false;  // se cargan datos en una ventana: sus eventos no deben grabar nada
  int32_t LecturaColeccionRecibidas = 1;  // siguiente fila libre de la rejilla para los lectores de recibidas

  // Datos globales del anfitrión ("GLOBAL_DIR"): los abre AbrirDatosGlobales al abrir la empresa y
  // siguen abiertos hasta el cierre (DatosGlobales.h).
  std::string CarpetaDatosGlobales;  // "" si el anfitrión no tiene datos globales
  hosttable::HostTable FicheroDatosGlobales;   // DATGL00
  hosttable::HostTable FicheroDatosGlobales2;  // DATGL00 otra vez: búsquedas de contrapartes
  hosttable::HostTable FicheroDatCg;           // DatCg00: línea GENERAL de configuración
  hosttable::HostTable FicheroModelos;         // Model00: líneas CONFIG y modelos presentados
  hosttable::HostTable FicheroInmuebles;       // Inmue00

  // Listados PDF adjuntos al informe por correo (vacíos hasta que se escriben).
  std::string InformeAdjunto1;  // "Datos Presentados Recibidas"
  std::string InformeAdjunto2;  // "Incidencias Recibidas"
  std::string InformeAdjunto2Anterior;  // "Incidencias Recibidas" de la pasada del ejercicio anterior
  std::string InformeAdjunto3;  // "Datos Presentados Emitidas" o "Datos Presentados Cobros En Metálico"
  std::string InformeAdjunto4;  // "Incidencias Emitidas"
  std::string InformeAdjunto5;  // "Datos Presentados otras presentaciones"

  // Tipos impositivos del anfitrión: el índice n guarda el registro n del fichero; el 0 nunca se
  // carga. Todo acceso comprueba el índice (error 9 fuera de 0-300).
  vb::Arreglo<RegistroTipoImpuesto> TablaTiposImpuesto{0, kMaximoTiposImpuesto};
  vb::Arreglo<std::string> TablaClasesTipo{0, kMaximoTiposImpuesto};  // Clase de cada tipo, tal como se lee
  vb::Arreglo<std::string> TablaMarcasTipo{0, kMaximoTiposImpuesto};  // Marca de cada tipo, tal como se lee

  // Códigos de los estados miembros de la UE (0 a 30; los huecos quedan vacíos) y de países (1 a 258).
  vb::Arreglo<std::string> PaisesUE{0, 30};
  vb::Arreglo<std::string> CodigosPaises{1, 258};

  // Descripciones de las ocho listas de códigos SII, cada una como texto separado por comas.
  vb::Arreglo<vb::StringBuilder> ListasDescripcionSII{1, 8};

  // Lo que leen la importación y el mensaje de emitidas y que fijan la configuración y la
  // ventana principal.
  std::string ListaCuentasContado;          // cuentas de venta al contado de la configuración
  std::string ClasesTipoEspeciales = "|I|II|IE|P|PI|PS|";  // claves intracomunitarias, entre "|"
  std::string RutaXmlGenerado;              // último mensaje generado, para el envío
  hosttable::HostTable FicheroDatos;        // clientes de la empresa ("datos" + empresa)
  hosttable::HostTable FicheroLibroIVA2;    // segundo manejador del libro de la empresa
  vb::StringBuilder RegistroErrores;        // colectores de la ejecución desatendida
  vb::StringBuilder RegistroErroresAutomatico;
  // Lo que se tenía que presentar y no se presentó sin que un envío lo cuente (common/FacturasFuera.h).
  int FacturasFueraDelMensaje = 0;
  std::vector<std::string> LibrosSinPresentar;
  std::vector<sinpresentar::FacturaApartada> FacturasApartadas;  // leídas y fuera del mensaje, por su incidencia
  std::vector<std::string> LecturasCortadas;  // lecturas detenidas en el límite de facturas, con su aviso
  std::set<long> FilasFueraDelMensaje;  // filas de la rejilla del último mensaje que no van en él
};

Programa& ElPrograma();
void ReiniciarPrograma();
