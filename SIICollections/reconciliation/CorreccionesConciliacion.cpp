// Correcciones de la conciliación sobre el libro y la tabla de estado.
#include "reconciliation/CorreccionesConciliacion.h"

#include <vector>

#include "common/AvisoErrorComun.h"
#include "common/MedidorProgreso.h"
#include "common/Programa.h"
#include "host/LibroIva.h"
#include "hosttable/HostTable.h"
#include "submission/EstadoEnvio.h"
#include "ui/UiPort.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

using hosttable::Filtro;
using hosttable::HostTable;

namespace conciliacion {

namespace {
const std::string kPeriodoAgencia = "LA FACTURA ESTÁ EN HACIENDA CON PERIODO";
const std::string kParaBorrar = "PARABORRAR";
}  // namespace

long AjustarPeriodos(const ListaIncidencias& agencia, const std::string& letras) {
  if (ui::MsgBox("¿Deasea ajustar los periodos de las facturas en el libro de impuestos para que coincidan con las de "
                 "la Agencia Tributaria?",
                 ui::vbYesNo + ui::vbInformation, "Velmorix SII") != ui::vbYes)
    return 0;
  const long filas = static_cast<long>(agencia.filas.size());
  if (filas == 0) {
    ui::MsgBox("No hay registros que revisar", ui::vbInformation, "Velmorix SII");
    return 0;
  }
  vb::PasoAPaso paso([](int) { AvisarErrorServicioComun(); });
  GaugeBas_Dibujar(-1);
  GaugeBas_Dibujar(1, static_cast<double>(filas));
  Programa& p = ElPrograma();
  HostTable t;
  paso(4, [&] {
    if (!t.Open(libroiva::Ruta(p.CarpetaDatos, p.NumeroEmpresa), "")) vb::Raise(53, "No se encuentra el libro de IVA/IGIC");
  });
  // Las líneas del libro conciliado.
  Filtro delLibro = Filtro::Campo("S/R/T/C").Igual(std::string(1, letras.empty() ? ' ' : letras[0]));
  for (size_t k = 1; k < letras.size(); ++k) delLibro = delLibro.O(Filtro::Campo("S/R/T/C").Igual(std::string(1, letras[k])));
  using libroiva::kFacturaExtendida;
  using libroiva::kSerie;
  long n = 0;
  for (long i = 1; i <= filas; ++i) {
    const auto& fila = agencia.filas[static_cast<size_t>(i - 1)];
    const std::string& nota = fila[5];
    if (vb::Left(nota, vb::Len(kPeriodoAgencia)) == kPeriodoAgencia) {
      paso(5, [&] {
        const std::string periodo = vb::Mid(nota, vb::Len(kPeriodoAgencia) + 2, 2);
        // La Agencia da el número con su serie delante ("A 2025-000001", la clave con que se
        // presentó); el libro los guarda aparte. Casa con la clave entera o con el número solo.
        const std::string numero = vb::Trim(fila[2]);
        // El número extendido es el número entero o lo que sigue a uno de sus blancos.
        Filtro numeros = Filtro::Campo("FACTURA EXTEND").Igual(numero);
        for (size_t b = numero.find(' '); b != std::string::npos; b = numero.find(' ', b + 1))
          numeros = numeros.O(Filtro::Campo("FACTURA EXTEND").Igual(vb::Trim(numero.substr(b + 1))));
        t.SetFilter(numeros.Y(Filtro::Campo("N.I.F.").Igual(vb::Trim(fila[3]))).Y(delLibro));
        for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
          const std::string extendida = vb::Trim(t.Field(kFacturaExtendida).ComoTexto());
          const std::string clave = vb::Trim(vb::Trim(t.Field(kSerie).ComoTexto()) + " " + extendida);
          if (numero.empty() || (clave != numero && extendida != numero)) continue;
          t.Edit();
          t.SetField(libroiva::kPresentacion, 0, vb::Variant(periodo));
          t.Update();
          ++n;
        }
      });
    }
    GaugeBas_Dibujar(static_cast<int32_t>(i), static_cast<double>(filas));
  }
  t.Close();
  ui::MsgBox("Periodos ajustados en " + std::to_string(n) + " registros. Realizar conciliación de nuevo",
             ui::vbInformation, "Velmorix SII");
  GaugeBas_Dibujar(0);
  return n;
}

void preparardoc(ListaIncidencias& libro, const std::string& Libroregistro) {
  HostTable t;
  if (!t.Open(envio::RutaTablaEstado(), "")) vb::Raise(53, "No se encuentra la tabla de estados SII");
  std::vector<std::string> ids;
  for (size_t i = 0; i < libro.filas.size(); ++i) {
    if (!libro.marcadas[i]) continue;
    // Sólo las filas de la comparación llevan identificador; uno vacío no marca nada.
    const std::string id = libro.filas[i].size() > 7 ? vb::Trim(libro.filas[i][7]) : std::string();
    if (!id.empty()) {
      t.SetFilter(Filtro::Campo(envio::kId).Igual(id).Y(Filtro::Campo(envio::kLibroRegistro).Igual(Libroregistro)));
      t.MoveFirst();
      ids.push_back(id);
      if (t.RecordCount() > 0) {
        t.Edit();
        t.SetField(envio::kEstado, 0, vb::Variant(kParaBorrar));
        t.Update();
      }
    }
    libro.marcadas[i] = false;
  }
  t.SetFilter(Filtro::Campo(envio::kEstado).Igual(kParaBorrar));
  t.MoveFirst();
  if (t.RecordCount() > 0) t.DeleteSelection(-1);
  // Sólo vuelven a pendientes las líneas cuyo ID ya no tiene registro de estado (de ningún libro):
  // una línea sin periodo y con registro no la vuelve a leer nadie, y se queda con el suyo.
  std::erase_if(ids, [&](const std::string& id) {
    t.SetFilter(Filtro::Campo(envio::kId).Igual(id));
    t.MoveFirst();
    return t.RecordCount() > 0;
  });
  t.Close();
  // Las líneas del libro vuelven a pendientes: con el periodo puesto la lectura del libro no las
  // toma nunca y no se podrían volver a enviar aunque su registro de estado ya no esté.
  if (!ids.empty()) {
    Programa& p = ElPrograma();
    HostTable l;
    if (!l.Open(libroiva::Ruta(p.CarpetaDatos, p.NumeroEmpresa), "")) vb::Raise(53, "No se encuentra el libro de IVA/IGIC");
    for (const std::string& id : ids) {
      l.SetFilter(Filtro::Campo(libroiva::kIdSii).Igual(id));
      for (l.MoveFirst(); !l.Eof(); l.MoveNext()) {
        l.Edit();
        l.SetField(libroiva::kPresentacion, 0, vb::Variant(std::string()));
        l.Update();
      }
    }
    l.Close();
  }
  ui::MsgBox("Facturas marcadas para subir al SII." + vb::vbCrLf + vb::vbCrLf +
                 "Si la factura ya ha sido presentada, debe resubirse con la clave de comunicación: A1 Modificación de "
                 "facturas/registros (errores registrales).",
             ui::vbInformation, "Velmorix SII");
}

}  // namespace conciliacion
