// Estado de todo el programa VelmorixSII: las variables que fijan la apertura de la empresa y la
// ventana principal y que leen los servicios comunes. Un solo objeto, que las pruebas reinician.
#pragma once
#include <cstdint>
#include <string>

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

  // Identidad del puesto para la auditoría (la fija la carga de la ventana principal).
  std::string UsuarioEquipo;   // usuario del proceso
  std::string NombreEquipo;    // nombre del equipo
  std::string DireccionesMAC;  // MAC del primer adaptador de red real; "" si no hay

  // Ventana principal.
  bool ModoAutomatico = false;               // ejecución desatendida ("AUTOMATICO")
  MedidorProgreso* PictureProgreso = nullptr;  // indicador de la ventana activa; puede faltar
  bool TiposCargados = false;                // listas de tipos impositivos ya cargadas

  // Listados PDF adjuntos al informe por correo (vacíos hasta que se escriben).
  std::string InformeAdjunto1;  // "Datos Presentados Recibidas"
  std::string InformeAdjunto2;  // "Incidencias Recibidas"
  std::string InformeAdjunto3;  // "Datos Presentados Emitidas" o "Datos Presentados Cobros En Metálico"
  std::string InformeAdjunto4;  // "Incidencias Emitidas"
  std::string InformeAdjunto5;  // "Datos Presentados otras presentaciones"
};

Programa& ElPrograma();
void ReiniciarPrograma();
