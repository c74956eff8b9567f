// Filtro de teclas de las cajas con máscara.
#include "hostutilities/FiltroTeclas.h"

#include <algorithm>

#include "vb/Texto.h"

namespace {

bool EsCifra(int c) { return c >= '0' && c <= '9'; }

// Quita la selección del texto y deja el cursor en su inicio (posiciones acotadas al texto).
void QuitarSeleccion(CajaConMascara& caja) {
  long largo = vb::Len(caja.texto);
  long ini = std::clamp(caja.selInicio, 0L, largo);
  long cuantos = std::clamp(caja.selLargo, 0L, largo - ini);
  if (cuantos > 0) caja.texto = vb::Left(caja.texto, ini) + vb::Mid(caja.texto, ini + 1 + cuantos);
  caja.selInicio = ini;
  caja.selLargo = 0;
}

bool Cabe(const CajaConMascara& caja, int largo, long anadidos) { return largo <= 0 || vb::Len(caja.texto) + anadidos <= largo; }

std::string CaracterEn(const CajaConMascara& caja, long pos) { return vb::Mid(caja.texto, pos + 1, 1); }

bool CifraEn(const CajaConMascara& caja, long pos) {
  std::string c = CaracterEn(caja, pos);
  return c.size() == 1 && EsCifra(c[0]);
}

void Insertar(CajaConMascara& caja, const std::string& s) {
  caja.texto = vb::Left(caja.texto, caja.selInicio) + s + vb::Mid(caja.texto, caja.selInicio + 1);
  caja.selInicio += vb::Len(s);
}

// Posiciones de las barras de una fecha: tras el día (2) y tras el mes (5), si caben.
bool EsPosicionBarra(long pos, int largo) { return (pos == 2 || pos == 5) && (largo <= 0 || pos < largo); }

void FiltrarFecha(CajaConMascara& caja, int largo, int& tecla) {
  if (tecla == '-' || tecla == '.') tecla = '/';
  if (!EsCifra(tecla) && tecla != '/') {
    tecla = 0;
    return;
  }
  CajaConMascara nueva = caja;
  QuitarSeleccion(nueva);
  long pos = nueva.selInicio;
  bool barraDelante = CaracterEn(nueva, pos) == "/";
  if (tecla == '/') {
    if (EsPosicionBarra(pos, largo) && barraDelante) {
      // Ya hay barra: sólo se salta.
      nueva.selInicio = pos + 1;
      caja = nueva;
      tecla = 0;
      return;
    }
    // "1/" completa el día o el mes con un cero delante.
    bool diaDeUnaCifra = pos == 1 && CifraEn(nueva, 0);
    bool mesDeUnaCifra = pos == 4 && CaracterEn(nueva, 2) == "/" && CifraEn(nueva, 3);
    if ((diaDeUnaCifra || mesDeUnaCifra) && !barraDelante && Cabe(nueva, largo, 2)) {
      nueva.selInicio = pos - 1;
      Insertar(nueva, "0");
      nueva.selInicio = pos + 1;
      caja = nueva;
      return;
    }
    if (!EsPosicionBarra(pos, largo) || !Cabe(nueva, largo, 1)) {
      tecla = 0;
      return;
    }
    caja = nueva;
    return;
  }
  // Cifra: donde va una barra, se salta la que hay o se pone una.
  if (EsPosicionBarra(pos, largo)) {
    if (barraDelante) {
      nueva.selInicio = pos + 1;
    } else {
      if (!Cabe(nueva, largo, 2)) {
        tecla = 0;
        return;
      }
      Insertar(nueva, "/");
    }
  }
  if (!Cabe(nueva, largo, 1)) {
    tecla = 0;
    return;
  }
  caja = nueva;
}

}  // namespace

void FiltrarTecla(CajaConMascara& caja, int largo, int tipo, int& tecla) {
  if (tecla >= 0 && tecla < 32) return;
  if (tecla < 0 || tecla > 255) {
    tecla = 0;
    return;
  }
  if (tipo == mascaraFecha) {
    FiltrarFecha(caja, largo, tecla);
    return;
  }
  if (tipo == mascaraCifras && !EsCifra(tecla)) {
    tecla = 0;
    return;
  }
  CajaConMascara nueva = caja;
  QuitarSeleccion(nueva);
  if (!Cabe(nueva, largo, 1)) {
    tecla = 0;
    return;
  }
  caja = nueva;
}

void AplicarTecla(CajaConMascara& caja, int tecla) {
  if (tecla == 8) {
    if (caja.selLargo > 0) {
      QuitarSeleccion(caja);
    } else if (caja.selInicio > 0) {
      caja.selInicio -= 1;
      caja.selLargo = 1;
      QuitarSeleccion(caja);
    }
    return;
  }
  if (tecla < 32 || tecla > 255) return;
  QuitarSeleccion(caja);
  Insertar(caja, vb::Chr(tecla));
}
