// Barra principal de la ventana (Toolbar1): lista de identificadores de botón (-3 separador),
// lista de textos de ayuda en el mismo orden, anchos de los dos selectores que lleva dentro (0
// certificado, 1 mes) y los propios selectores. Aquí también los cinco juegos de botones.
#pragma once
#include <string>
#include <vector>

namespace ventana {

constexpr int kSeparador = -3;

// Lista desplegable de sólo elegir (Cbmeses, cbcomunicacion, Libroregistro, los selectores de la barra…).
struct Lista {
  std::vector<std::string> elementos;
  int indice = -1;     // ListIndex; -1 sin elección
  std::string texto;   // Text (en los selectores de la barra puede no estar en la lista)
  bool visible = true;
  bool habilitada = true;
  void Vaciar() {
    elementos.clear();
    indice = -1;
    texto.clear();
  }
  void Anadir(std::string e) { elementos.push_back(std::move(e)); }
  void Elegir(int i) {
    indice = (i >= 0 && i < static_cast<int>(elementos.size())) ? i : -1;
    texto = indice >= 0 ? elementos[static_cast<size_t>(indice)] : std::string();
  }
};

struct JuegoBotones {
  const char* nombre;
  const char* botones;
  const char* consejos;
};

// Juegos de botones de la barra.
extern const JuegoBotones kJuegoEdicionIncorrecto;
extern const JuegoBotones kJuegoEdicion;
extern const JuegoBotones kJuegoCambioEstado;
extern const JuegoBotones kJuegoImportar;
extern const JuegoBotones kJuegoSoloConsulta;

class BarraHerramientas {
public:
  // Asignaciones de la barra, como en el control del original.
  void Botones(const std::string& lista);
  void Consejos(const std::string& lista);
  void ComboWidth(const std::string& lista) { comboWidth_ = lista; }
  void Instalar(const JuegoBotones& j) {
    Botones(j.botones);
    Consejos(j.consejos);
  }

  const std::vector<int>& Identificadores() const { return ids_; }
  const std::vector<std::string>& TextosAyuda() const { return consejos_; }
  const std::string& ListaBotones() const { return botones_; }
  const std::string& ComboWidth() const { return comboWidth_; }
  // Anchos de los selectores mostrados (twips), de la lista ComboWidth.
  std::vector<int> AnchosSelectores() const;
  // Nombre del juego instalado ("" si ninguno de los cinco).
  std::string Juego() const;

  Lista combo[2];  // 0 certificado, 1 mes
  bool habilitada = true;

private:
  std::string botones_, comboWidth_;
  std::vector<int> ids_;
  std::vector<std::string> consejos_;
};

}  // namespace ventana
