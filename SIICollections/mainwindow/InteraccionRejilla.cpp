// Respuesta de la rejilla de documentos de la ventana principal: clic (orden por columna, resumen
// del registro, barra de edición), doble clic (marcar filas), Supr (quitar del envío),
// movimiento del puntero y menú emergente.
#include "common/Programa.h"
#include "common/Documentos.h"
#include "mainwindow/ColumnasRejilla.h"
#include "mainwindow/FrmSII.h"
#include "ui/UiPort.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace ventana {

namespace {

// Resumen de una fila: nombre, NIF, fecha y asiento. La rejilla de presentados no tiene columna
// "Asiento": entonces el asiento queda vacío.
std::string Resumen(const Rejilla& r, int fila) {
  const int colAsiento = ColumnaAsiento(r.Cols());
  const std::string asiento = colAsiento < r.Cols() && r.Cols() >= kColumnasTrabajo ? r.TextMatrix(fila, colAsiento) : "";
  return r.TextMatrix(fila, 3) + ">> Nif: " + r.TextMatrix(fila, 1) + " Fecha Asiento: " + r.TextMatrix(fila, 2) +
         " Asiento: " + asiento;
}

constexpr const char* kSinRegistroCSV =
    "No ha sido posible encontrar el CSV asociado a este registro. Por favor verifique que el registro está "
    "presentado en la hacienda.";

template <class F>
void Atrapar(FrmSII& v, const std::string& etiqueta, F&& f) {
  try {
    f();
  } catch (const vb::VbError& e) {
    vb::Err().Desde(e);
    v.InformarError(etiqueta);
  }
}

}  // namespace

void FrmSII::FX1_Click() {
  if (FX1.Rows() < 2) return;
  Atrapar(*this, "Formulario Principal FX1 Click", [&] {
    if (FX1.MouseRow == 0) {
      FX1.Col = FX1.ColSel = FX1.MouseCol;
      FX1.Row = 1;
      FX1.RowSel = FX1.Rows() - 1;
      FX1.OrdenarAscendente(FX1.Col, FX1.Row, FX1.RowSel);
    }
  });
  Atrapar(*this, "Formulario Principal FX1 Click", [&] {
    if (pestana == 0 || pestana == 3) {
      const int libro = Libroregistro.indice;
      if (libro != 0 && libro != 4) FX1.ToolTipText = Resumen(FX1, FX1.MouseRow);
      if (pestana == 0) AñadeToolbar(true, 1);
    } else {
      FX1.ToolTipText.clear();
    }
  });
}

void FrmSII::FX1_DblClick() {
  if (pestana != 2 && pestana != 3) return;
  if (FX1.MouseRow == 0) return;
  esperando = true;
  Atrapar(*this, "Formulario Principal FX1 Click", [&] {
    for (int r = FX1.Row; r <= FX1.RowSel; ++r) {
      const bool marcada = FX1.CellBackColor(r, FX1.Col) == kColorMarca;
      for (int c = 1; c < FX1.Cols(); ++c) FX1.CellBackColor(r, c, marcada ? 0 : kColorMarca);
    }
  });
  esperando = false;
}

void FrmSII::FX1_KeyDown(int tecla) {
  if (pestana != 0) return;
  const int libro = Libroregistro.indice;
  auto quitarDeColeccion = [&](int fila) {
    if (libro == 0) puertos_.ordenes->Operacion(*this, {"QuitarEmitida", {FX1.TextMatrix(fila, 7)}});
    else if (libro == 4) puertos_.ordenes->Operacion(*this, {"QuitarCobroMetalico", {FX1.TextMatrix(fila, 2)}});
  };
  // Sin ninguna fila elegida no se quita nada (ni se pregunta); la rejilla vacía sí vacía la colección.
  const bool sinSeleccion = FX1.Rows() > 1 && (FX1.Row < FX1.FixedRows() || FX1.RowSel < FX1.FixedRows());
  if (tecla == kTeclaSupr && !sinSeleccion &&
      ui::MsgBox("¿Desea eliminar del envio los documentos seleccionados?",
                 ui::vbYesNo + ui::vbInformation + ui::vbDefaultButton2, "Velmorix SII") == ui::vbYes) {
    esperando = true;
    FX1.Redraw = false;
    bool anadida = false;
    Atrapar(*this, "Formulario Principal FX1 Keydown", [&] {
      if (FX1.Row == FX1.Rows() - 1 || FX1.RowSel == FX1.Rows() - 1) {
        FX1.Rows(FX1.Rows() + 1);
        anadida = true;
      }
    });
    if (FX1.Rows() == 2) {
      Atrapar(*this, "Formulario Principal FX1 Keydown", [&] {
        FX1.Rows(1);
        if (libro == 0) puertos_.ordenes->Operacion(*this, {"VaciarEmitidas", {}});
        else if (libro == 4) puertos_.ordenes->Operacion(*this, {"VaciarCobrosMetalico", {}});
      });
    } else {
      const int filas = std::abs(FX1.Row - FX1.RowSel) + 1;
      if (FX1.RowSel < FX1.Row) FX1.Row = FX1.RowSel;
      for (int k = 0; k < filas; ++k) {
        Atrapar(*this, "Formulario Principal FX1 Keydown", [&] { quitarDeColeccion(FX1.Row); });
        try {
          FX1.RemoveItem(FX1.Row);
        } catch (const vb::VbError& e) {
          // La rejilla no quita su última fila no fija (30015): se pasa por alto sin aviso.
          if (e.Numero() != 30015) {
            vb::Err().Desde(e);
            InformarError("Formulario Principal FX1 Keydown");
          }
        }
      }
    }
    FX1.RowSel = FX1.Row;
    if (anadida && FX1.Rows() > 1) FX1.Rows(FX1.Rows() - 1);
    FX1.Redraw = true;
  }
  panel[0] = std::to_string(FX1.Rows() - 1) + " Documentos Pendientes de Enviar";
  esperando = false;
}

void FrmSII::FX1_MouseMove() {
  Form_MouseMove();
  if (Libroregistro.indice != 1) return;
  const int f = FX1.MouseRow, c = FX1.MouseCol;
  if (f == filaPuntero && c == colPuntero) return;
  filaPuntero = f;
  colPuntero = c;
  const bool dato = f >= FX1.FixedRows() && f < FX1.Rows() && c >= FX1.FixedCols() && c < FX1.Cols();
  FX1.ToolTipText = dato && EstadoSeleccionado == 0 ? Resumen(FX1, f) : std::string();
}

bool FrmSII::FX1_MouseDown(int boton) {
  if (boton != 2) return false;
  Atrapar(*this, "Formulario Principal FX1 MOUSEDOWN", [&] {
    SituacionMenu s;
    s.pestana = pestana;
    s.libro = Libroregistro.indice;
    s.unaFila = FX1.Row == FX1.RowSel;
    s.coloreada = FX1.CellBackColor(FX1.Row, FX1.Col) != 0;
    s.columna0 = FX1.TextMatrix(FX1.Row, 0);
    if (FX1.Cols() > 8) s.columna8 = FX1.TextMatrix(FX1.Row, 8);
    const auto v = VisibilidadMenu(s);
    // Las casillas sin valor de la regla ocultan su entrada.
    for (size_t i = 1; i < v.size(); ++i) menuVisible[i] = v[i] == Visible::Mostrada;
  });
  return true;
}

void FrmSII::mnopcion_Click(int entrada) {
  Atrapar(*this, "Formulario Principal", [&] {
    FilaMenu f;
    f.pestana = pestana;
    f.libro = Libroregistro.indice;
    auto celda = [&](int c) { return c < FX1.Cols() ? FX1.TextMatrix(FX1.Row, c) : std::string(); };
    f.c0 = celda(0);
    f.c1 = celda(1);
    f.c2 = celda(2);
    f.c7 = celda(7);
    f.c8 = celda(8);
    if (FX1.Row >= FX1.FixedRows() && FX1.Row < FX1.Rows()) f.id = vb::Trim(FX1.RowData(FX1.Row));
    AccionMenu a = AccionEntrada(entrada, f);
    if (a.operacion.empty()) return;
    ReceptorOrdenes& r = *puertos_.ordenes;
    if (!a.argumentos.empty() && a.argumentos[0] == "SaberIdSII") {
      // Fila sin ID a la vista ni guardado con ella: se busca por estado, NIF, fecha y número. Si
      // tampoco así aparece, se dice (un ID vacío seleccionaría los registros sin ID).
      const std::string id = r.Operacion(*this, {"SaberIdSII", {a.argumentos.begin() + 1, a.argumentos.end()}});
      if (vb::Trim(id).empty()) {
        ui::MsgBox(kSinRegistroCSV, ui::vbInformation, "Velmorix SII");
        return;
      }
      r.Operacion(*this, {a.operacion, {vb::Trim(id)}});
    } else if (a.operacion == "CSVCobroMetalicoEnControl") {
      const std::string csv = r.Operacion(*this, a);
      if (!csv.empty() && puertos_.direccionCotejoCSV) AbrirDocumento(puertos_.direccionCotejoCSV(csv), "");
    } else if (a.operacion == "HistoricoCobroMetalicoEnControl") {
      const std::string h = r.Operacion(*this, a);
      ui::MsgBox(h.empty() ? "No se ha encontrado histórico para este registro" : h, ui::vbInformation, "Velmorix SII");
    } else {
      r.Operacion(*this, a);
    }
  });
}

}  // namespace ventana
