// Apertura de la empresa del anfitrión al arrancar: localiza la empresa abierta en Velmorix, lee
// su fichero .VXT, pide (o comprueba, en desatendido) su contraseña, busca la empresa del
// ejercicio anterior, lee las marcas de régimen y los ajustes del módulo, crea las tablas de
// ajustes de la empresa desde sus plantillas y abre los datos globales. Todo queda en Programa.
#pragma once
#include <string>

struct ConfiguracionTipos;

// Cómo acabó la apertura; la ventana principal decide con ello.
enum class ResultadoApertura {
  Abierta,     // empresa abierta (aunque algún paso fallara y se avisara)
  SinEmpresa,  // no se localizó la empresa o su número no vale: el programa sigue sin empresa
  Terminar,    // contraseña cancelada o agotada, otra copia abierta: el programa debe acabar ya
};

// Texto de la caja (o de la línea del colector) que niega una segunda copia.
inline constexpr const char* kTextoOtraInstancia =
    "Ya hay otro Módulo SII abierto con esta empresa de Velmorix para este usuario. Ciérrelo antes de volver a "
    "abrirlo.";

// La apertura, una vez por ejecución, tras fijar ModoAutomatico. "tiposConfig" es el modelo de
// las listas de tipos de la ventana de configuración, que se llenan al final.
ResultadoApertura LecturaInicialVelmorix(ConfiguracionTipos& tiposConfig);

// Contraseña de cuatro caracteres guardada con la codificación del anfitrión -> texto en claro.
// Vacía si el texto está vacío, empieza por NUL o es todo blancos.
std::string DescifrarClaveEmpresa(const std::string& cifrada);

// Contraseña del presentador automático (ajuste "PASS"): el módulo la guarda cifrada con la
// clave del usuario. Una forma antigua (la codificación del anfitrión) también se lee.
std::string CifrarClavePresentador(const std::string& clave);
std::string LeerClavePresentador(const std::string& guardada);

// Para las órdenes que necesitan una empresa: true si la hay; si no, lo dice (caja o colector).
bool ComprobarEmpresaAbierta();
