// Indicador de progreso de los bucles largos: el estado de la barra (porcentaje, colores, texto)
// como modelo del núcleo. La ventana que ejecuta el bucle pone su medidor en PictureProgreso y lo
// pinta cuando éste avisa; sin ventana (ejecución desatendida, pruebas) no cuesta nada.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class MedidorProgreso {
public:
  // Colores del original (RGB de Windows: 0x00BBGGRR).
  static constexpr int32_t kNegro = 0;
  static constexpr int32_t kAmarillo = 65535;
  static constexpr int32_t kVerdeOscuro = 32768;

  bool vacio = true;               // la caja está limpia (nada que pintar)
  bool redibujoAutomatico = false;  // lo pone la preparación (-1)
  int32_t colorDibujo = kNegro;
  int32_t porcentaje = 0;          // de 0 a 100 (no se limita por abajo)
  int32_t colorTexto = kNegro;     // negro por debajo de 49, amarillo desde 49
  int32_t colorBarra = kVerdeOscuro;
  std::string texto;               // "37%"
  int repintados = 0;              // veces que se pidió repintar al momento

  // La ventana lo conecta para repintar la caja en el acto (el bucle sigue en el mismo hilo).
  std::function<void(const MedidorProgreso&)> alRepintar;

  void Limpiar();
  void Preparar();                 // -1: redibujo automático, limpia y color de dibujo negro
  void Mostrar(int32_t porcentaje);
  void Repintar();

  // Geometría para la ventana, en la escala de su caja.
  double AnchoBarra(double anchoCaja) const { return porcentaje * anchoCaja / 100.0; }
  static double InicioTexto(double tamanoCaja, double tamanoTexto) { return (tamanoCaja - tamanoTexto) / 2.0; }
};

// Porcentaje de valor sobre máximo: 100 / (máximo / valor) redondeado al entero más próximo (las
// mitades al par) y como mucho 100. Máximo 0 es el error 11.
int32_t PorcentajeProgreso(int32_t valor, double maximo);

// Pinta el progreso en PictureProgreso: -1 prepara, 0 limpia, otro valor con máximo muestra el
// porcentaje; sin máximo no hace nada. Un fallo se avisa (no en la ejecución desatendida) y se
// sigue con el paso siguiente.
void GaugeBas_Dibujar(const int32_t& valor, std::optional<double> maximo = std::nullopt);
