// Cajas de diseño y redisposición de la ventana principal (ver DisposicionVentana.h).
#include "mainwindow/DisposicionVentana.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "vb/Texto.h"

namespace ventana {

std::string Clave(const std::string& nombre, int indice) {
  return indice < 0 ? nombre : nombre + "(" + std::to_string(indice) + ")";
}

int32_t RedondeoPar(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

namespace {

struct Diseno {
  const char* nombre;
  int indice;
  Caja caja;
};

// Cajas del diseño. Las del menú lateral (entradas 0 a 13) y las de los rótulos y botones que el
// resto de la ventana no mueve son de este programa: una columna a la izquierda de la rejilla.
// Las pestañas y la barra de botones del diseño original quedaban debajo de las dos filas de
// selectores (los tapaban a medias); aquí van en su propia fila, entre los selectores y los
// botones laterales, y la fila de botones y la rejilla bajan lo mismo (kBajada). Las reglas de
// la redisposición son las mismas.
constexpr double kBajada = 960;

std::vector<Diseno> TablaDiseno() {
  std::vector<Diseno> t = {
      {"TbUtilidades", -1, {240, 0, 735, 570, 0, false}},
      {"SSTab1", -1, {3240, 240 + kBajada, 9810, 450, 8.25}},
      {"Toolbar1", -1, {3240, 600 + kBajada, 9285, 570, 8.25}},
      {"Toolbarmov", -1, {600, 120, 1245, 570, 0, false}},
      {"LbCab", 0, {2535, 240, 1410, 300, 8.25}},
      {"LbCab", 1, {12480, 720, 930, 315, 8.25, false}},
      {"LbCab", 2, {2520, 600, 1395, 300, 8.25}},
      {"LbCab", 3, {2535, 0, 1095, 300, 8.25}},
      {"LbCab", 4, {15000, 120, 1575, 375, 8.25}},
      {"LbCab", 5, {15000, 720, 1335, 255, 8.25}},
      {"LbCab", 6, {4680, 1080, 810, 315, 8.25, false}},
      {"Libroregistro", -1, {4440, 120, 3615, 420, 8.25}},
      {"Cbcertificados", -1, {8160, 120, 6735, 420, 8.25}},
      {"cbcomunicacion", -1, {4440, 720, 7815, 420, 8.25}},
      {"SoloUnRegimen", -1, {13800, 720, 975, 420, 8.25, false}},
      {"Text1", 0, {16560, 120, 1695, 420, 8.25}},
      {"Text1", 1, {16560, 720, 1695, 420, 8.25}},
      {"Command1", 0, {18480, 120, 375, 435, 8.25}},
      {"Command1", 1, {18480, 720, 375, 435, 8.25}},
  };
  // Menú lateral: los seis estados, "HERRAMIENTAS" con cuatro entradas y "UTILIDADES" con cuatro.
  auto arribaMenu = [](int i) { return i <= 5 ? 1320 + i * 540.0 : (i <= 9 ? 5340 + (i - 6) * 420.0 : 7620 + (i - 10) * 420.0); };
  for (int i = 0; i <= 13; ++i) t.push_back({"ImageOff", i, {0, arribaMenu(i), 3135, i <= 5 ? 480.0 : 390.0}});
  t.push_back({"ImageOff", 14, {0, 4920, 4815, 375}});
  t.push_back({"ImageOff", 15, {0, 7200, 4815, 375}});
  for (int i = 0; i <= 13; ++i) t.push_back({"ImageOn", i, {0, arribaMenu(i), 3135, i <= 5 ? 480.0 : 390.0, 0, false}});
  const std::vector<std::pair<int, Caja>> botones = {
      {0, {3240, 1320 + kBajada, 2175, 855}},           {1, {5520, 1320 + kBajada, 2175, 855}},
      {2, {14040, 1200 + kBajada, 2175, 855, 0, false}}, {3, {16080, 3720 + kBajada, 3015, 855, 0, false}},
      {4, {16080, 4680 + kBajada, 2895, 855, 0, false}}, {7, {17640, 240 + kBajada, 1575, 855, 0, false}},
      {8, {7680, 1320 + kBajada, 3135, 855}},           {9, {10800, 1320 + kBajada, 3135, 855}},
      {10, {16680, 1200 + kBajada, 19215, 855}}};
  for (const auto& [i, c] : botones) t.push_back({"ImageBtn", i, c});
  for (const auto& [i, c] : botones) {
    if (i == 7 || i == 10) continue;
    Caja g = c;
    g.visible = false;
    t.push_back({"ImageBtnON", i, g});
  }
  t.push_back({"Cbmeses", -1, {840, 240, 975, 435, 8.25, false}});
  t.push_back({"FX1", -1, {3240, 2160 + kBajada, 15615, 7095 - kBajada, 8.25}});
  t.push_back({"Picture1", -1, {3240, 9360, 15735, 255}});
  t.push_back({"lbResponsable", -1, {120, 720, 3900, 300, 8.25}});
  t.push_back({"CmdColecciones", -1, {120, 1020, 1200, 270, 8.25}});
  t.push_back({"ImageComp", -1, {1380, 1020, 400, 270, 0, false}});
  t.push_back({"CmdImportarResp", -1, {1860, 1020, 1275, 270, 8.25, false}});
  t.push_back({"AUTOMATICOL", -1, {1380, 1020, 2700, 270, 8.25}});
  t.push_back({"StatusBar1", -1, {0, 9510, 18960, 300, 8.25}});
  return t;
}

// Controles que sólo se mueven (sin cambiar tamaño ni fuente) y pierden el borde.
bool SoloSeMueve(const std::string& mayus) {
  static const std::set<std::string> nombres = {"IMAGEON",       "IMAGEOFF",       "IMAGEBTN", "IMAGEBTNON",
                                                "LBCAB",         "CBMESES",        "TEXT1",    "COMMAND1",
                                                "CBCOMUNICACION", "CBCERTIFICADOS", "LIBROREGISTRO",
                                                "SOLOUNREGIMEN"};
  return nombres.count(mayus) != 0;
}

}  // namespace

const std::vector<ControlVentana>& ControlesVentana() {
  static const std::vector<ControlVentana> controles = [] {
    std::vector<ControlVentana> v;
    for (const Diseno& d : TablaDiseno()) v.push_back({d.nombre, d.indice, ClaseControl::Normal});
    // El menú emergente de la rejilla también ocupa su índice en la colección, sin caja.
    v.push_back({"main", -1, ClaseControl::Menu});
    for (int i = 1; i <= 12; ++i) v.push_back({"mnopcion", i, ClaseControl::Menu});
    return v;
  }();
  return controles;
}

std::map<std::string, Caja> CajasDeDiseno() {
  std::map<std::string, Caja> m;
  for (const Diseno& d : TablaDiseno()) m[Clave(d.nombre, d.indice)] = d.caja;
  return m;
}

Disposicion DisposicionInicial() {
  Disposicion d;
  d.cajas = CajasDeDiseno();
  for (const ControlVentana& c : ControlesVentana())
    if (c.clase != ClaseControl::Menu) d.apilado.push_back(c.ClaveControl());
  return d;
}

void Disposicion::AlFrente(const std::string& clave) {
  apilado.erase(std::remove(apilado.begin(), apilado.end(), clave), apilado.end());
  apilado.push_back(clave);
}

void Disposicion::AlFondo(const std::string& clave) {
  apilado.erase(std::remove(apilado.begin(), apilado.end(), clave), apilado.end());
  apilado.insert(apilado.begin(), clave);
}

namespace {

void ReglasFijas(Disposicion& d) {
  // 1. y 4. Pestañas: fuente 12 (los rótulos los pone la ventana).
  d["SSTab1"].fuente = 12;
  // 3. La barra queda justo debajo de las pestañas.
  d["Toolbar1"].arriba = d["SSTab1"].Abajo();
  // 6. y 7. Rejilla bajo los botones laterales y el indicador sobre la barra de estado.
  Caja& fx = d["FX1"];
  const Caja& b0 = d["ImageBtn(0)"];
  fx.izquierda = b0.izquierda;
  fx.arriba = b0.arriba + b0.alto + 50;
  fx.alto = d["StatusBar1"].arriba - fx.arriba - d["Picture1"].alto - 200;
  d["Picture1"].arriba = d["StatusBar1"].arriba - d["Picture1"].alto - 50;
  // 8. Los botones de fecha, a la altura de sus cajas.
  for (int i = 0; i <= 1; ++i) {
    d[Clave("Command1", i)].alto = d[Clave("Text1", i)].alto;
    d[Clave("Command1", i)].arriba = d[Clave("Text1", i)].arriba;
  }
  // 9. a 13. Dos filas de selectores.
  d["Cbcertificados"].izquierda = d["Libroregistro"].Derecha() + 200;
  d["cbcomunicacion"].arriba = d["Cbcertificados"].arriba + 600;
  d["LbCab(4)"].arriba = d["Cbcertificados"].arriba;
  d["Text1(0)"].arriba = d["LbCab(4)"].arriba;
  d["Command1(0)"].arriba = d["Text1(0)"].arriba;
  d["LbCab(5)"].arriba = d["cbcomunicacion"].arriba;
  d["Text1(1)"].arriba = d["LbCab(5)"].arriba;
  d["Command1(1)"].arriba = d["Text1(1)"].arriba;
  d["Text1(0)"].izquierda = d["LbCab(4)"].Derecha() + 100;
  d["Command1(0)"].izquierda = d["Text1(0)"].Derecha() + 100;
  d["Text1(1)"].izquierda = d["Text1(0)"].izquierda;
  d["Command1(1)"].izquierda = d["Command1(0)"].izquierda;
  d["LbCab(5)"].izquierda = d["LbCab(4)"].izquierda;
  // 14. Las franjas de sección del menú lateral, al fondo.
  d.AlFondo("ImageOff(14)");
  d.AlFondo("ImageOff(15)");
  // 16. Régimen en la segunda fila, tras el tipo de comunicación.
  d["LbCab(1)"].arriba = d["cbcomunicacion"].arriba;
  d["SoloUnRegimen"].arriba = d["LbCab(1)"].arriba;
  d["LbCab(1)"].izquierda = d["cbcomunicacion"].Derecha() + 200;
  d["SoloUnRegimen"].izquierda = d["LbCab(1)"].Derecha() + 200;
  // 17. Fuente de la rejilla.
  d["FX1"].fuente = 12;
}

}  // namespace

void Redisponer(Disposicion& d, double anchoVentana, double altoVentana, int anchoInicial, int altoInicial) {
  const auto& controles = ControlesVentana();
  if (!d.controlesMedidos) {
    // Primera llamada: anota las cajas tal como están (medidas enteras, mitades al par).
    d.registradas.assign(controles.size(), Caja{});
    for (size_t i = 0; i < controles.size(); ++i) {
      if (controles[i].clase != ClaseControl::Normal) continue;
      const Caja& c = d[controles[i].ClaveControl()];
      d.registradas[i] = Caja{static_cast<double>(RedondeoPar(c.izquierda)), static_cast<double>(RedondeoPar(c.arriba)),
                              static_cast<double>(RedondeoPar(c.ancho)),     static_cast<double>(RedondeoPar(c.alto)),
                              static_cast<double>(RedondeoPar(c.fuente)),    c.visible, c.borde};
    }
    d.controlesMedidos = true;
    d.anchoCombosOriginal = RedondeoPar(d.comboWidth);
  } else if (anchoVentana > 200 && altoVentana > 500 && anchoInicial > 0 && altoInicial > 0) {
    const float rh = static_cast<float>(anchoVentana) / static_cast<float>(anchoInicial);
    const float rv = static_cast<float>(altoVentana) / static_cast<float>(altoInicial);
    for (size_t i = 0; i < controles.size(); ++i) {
      const ControlVentana& cv = controles[i];
      if (cv.clase == ClaseControl::Menu) continue;
      const std::string clave = cv.ClaveControl();
      if (cv.clase == ClaseControl::Normal) {
        const Caja& r = d.registradas[i];
        Caja& c = d[clave];
        const std::string mayus = vb::UCase(cv.nombre);
        c.arriba = r.arriba * rv;
        c.izquierda = r.izquierda * rh;
        if (SoloSeMueve(mayus)) {
          c.borde = false;
        } else {
          c.alto = r.alto * rv;
          c.ancho = r.ancho * rh;
          if (mayus == "SSTAB1") {
            c.fuente = r.fuente;
            c.alto = r.alto;
          } else if (mayus == "TOOLBAR1") {
            d.comboWidth = rh * d.anchoCombosOriginal;
            c.alto = r.alto;
          } else {
            c.fuente = r.fuente * rv;
          }
        }
      }
      d.AlFrente(clave);
    }
  }
  ReglasFijas(d);
}

}  // namespace ventana
