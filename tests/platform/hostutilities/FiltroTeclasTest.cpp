// Filtro de teclas de las cajas con máscara: cada caso es el estado de la caja, la tecla, lo que
// queda de la tecla y el texto tras escribirla la caja.
#include <gtest/gtest.h>

#include "hostutilities/FiltroTeclas.h"

namespace {

struct Caso {
  const char* nombre;
  int largo;
  int tipo;
  const char* texto;
  long selInicio;
  long selLargo;
  int tecla;
  int teclaEsperada;  // 0: rechazada o ya resuelta por el filtro
  const char* textoFinal;
  long cursorFinal;
};

const Caso kCasos[] = {
    // Fecha "dd/mm/aa": largo 8, tipo 5.
    {"primera cifra", 8, 5, "", 0, 0, '1', '1', "1", 1},
    {"barra tras el día", 8, 5, "14", 2, 0, '0', '0', "14/0", 4},
    {"barra tras el mes", 8, 5, "14/03", 5, 0, '2', '2', "14/03/2", 7},
    {"fecha completa", 8, 5, "14/03/2", 7, 0, '5', '5', "14/03/25", 8},
    {"llena: se rechaza", 8, 5, "14/03/25", 8, 0, '1', 0, "14/03/25", 8},
    {"sustituye la selección", 8, 5, "14/03/25", 0, 8, '0', '0', "0", 1},
    {"barra escrita", 8, 5, "14", 2, 0, '/', '/', "14/", 3},
    {"guion como barra", 8, 5, "14/03", 5, 0, '-', '/', "14/03/", 6},
    {"punto como barra", 8, 5, "14", 2, 0, '.', '/', "14/", 3},
    {"día de una cifra", 8, 5, "1", 1, 0, '/', '/', "01/", 3},
    {"mes de una cifra", 8, 5, "14/3", 4, 0, '/', '/', "14/03/", 6},
    {"barra sobre barra: avanza", 8, 5, "14/", 2, 0, '/', 0, "14/", 3},
    {"cifra sobre barra: la salta", 8, 5, "14/", 2, 0, '5', '5', "14/5", 4},
    {"barra fuera de sitio", 8, 5, "", 0, 0, '/', 0, "", 0},
    {"barra en medio del día", 8, 5, "14/03/2", 7, 0, '/', 0, "14/03/2", 7},
    {"letra", 8, 5, "1", 1, 0, 'a', 0, "1", 1},
    {"blanco", 8, 5, "1", 1, 0, ' ', 0, "1", 1},
    {"retroceso pasa", 8, 5, "14/", 3, 0, 8, 8, "14", 2},
    {"Intro pasa", 8, 5, "14/03/25", 8, 0, 13, 13, "14/03/25", 8},
    {"año de cuatro cifras", 10, 5, "14/03/202", 9, 0, '5', '5', "14/03/2025", 10},
    {"año de cuatro cifras lleno", 10, 5, "14/03/2025", 10, 0, '1', 0, "14/03/2025", 10},
    // Cifras: tipo 8.
    {"cifra", 4, 8, "", 0, 0, '7', '7', "7", 1},
    {"cifras llenas", 4, 8, "2024", 4, 0, '1', 0, "2024", 4},
    {"letra en cifras", 4, 8, "20", 2, 0, 'x', 0, "20", 2},
    {"signo en cifras", 4, 8, "20", 2, 0, '-', 0, "20", 2},
    {"cifras: sustituye la selección", 4, 8, "2024", 0, 4, '1', '1', "1", 1},
    {"cifras: retroceso", 4, 8, "20", 2, 0, 8, 8, "2", 1},
    // Otro tipo: sólo el largo.
    {"texto lleno", 3, 10, "abc", 3, 0, 'd', 0, "abc", 3},
    {"texto con eñe", 3, 10, "ab", 2, 0, 241, 241, "abñ", 3},
    {"texto sin límite", 0, 10, "abcdefghij", 10, 0, 'k', 'k', "abcdefghijk", 11},
};

TEST(FiltroTeclas, TablaDeCasos) {
  for (const Caso& c : kCasos) {
    CajaConMascara caja{c.texto, c.selInicio, c.selLargo};
    int tecla = c.tecla;
    FiltrarTecla(caja, c.largo, c.tipo, tecla);
    EXPECT_EQ(tecla, c.teclaEsperada) << c.nombre;
    if (tecla != 0) AplicarTecla(caja, tecla);
    EXPECT_EQ(caja.texto, c.textoFinal) << c.nombre;
    EXPECT_EQ(caja.selInicio, c.cursorFinal) << c.nombre;
  }
}

TEST(FiltroTeclas, FechaTecleadaEntera) {
  // Teclear 14032025 en una caja "dd/mm/aaaa" vacía da la fecha con sus barras.
  CajaConMascara caja;
  for (char c : std::string("14032025")) {
    int tecla = c;
    FiltrarTecla(caja, 10, mascaraFecha, tecla);
    ASSERT_NE(tecla, 0) << c;
    AplicarTecla(caja, tecla);
  }
  EXPECT_EQ(caja.texto, "14/03/2025");
  int otra = '9';
  FiltrarTecla(caja, 10, mascaraFecha, otra);
  EXPECT_EQ(otra, 0);
}

}  // namespace
