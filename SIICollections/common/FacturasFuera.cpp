/*
 * Keeps, in the shared program state, the invoices left out of a book's message and the books that
 * are not presented, and sorts the incidents found while reading a book for the unattended run.
 * AnotarFacturaFuera raises a counter that FacturasFuera reads back, and adds a line to the run
 * log. AnotarIncidenciasLectura turns tab-separated incident lines into FacturaApartada records
 * and hands them to AnotarFacturaApartada, which merges duplicates. Both of these do nothing
 * unless ModoAutomatico is set, and AvisarFacturasFuera shows its box only when it is not.
 */
#include "common/FacturasFuera.h"

#include <algorithm>

#include "common/Programa.h"
#include "ui/UiPort.h"
#include "vb/Texto.h"

namespace sinpresentar {

void AnotarFacturaFuera(const std::string& libro, const std::string& factura, const std::string& motivo) {
  Programa& p = ElPrograma();
  ++p.FacturasFueraDelMensaje;
  p.RegistroErroresAutomatico.Append(libro + "\tLa factura " + factura + " no se presenta: " + motivo + "\r\n");
}

void AnotarLibroSinPresentar(const std::string& libro, const std::string& motivo) {
  ElPrograma().LibrosSinPresentar.push_back(libro + ": " + motivo);
}

int FacturasFuera() { return ElPrograma().FacturasFueraDelMensaje; }

// The message is upper-cased before the search because the constants are in capitals. When a
// message holds both texts, the future-date class wins.
Apartada ClaseDeIncidencia(const std::string& mensaje) {
  const std::string m = vb::UCase(mensaje);
  if (m.find(kFechaPosterior) != std::string::npos) return Apartada::EsperaSuFecha;
  if (m.find(kPresentadaEnOtroLibro) != std::string::npos) return Apartada::PresentadaEnOtroLibro;
  return Apartada::ACorregir;
}

std::string TextoLimiteAlcanzado(long tope, long sinProcesar) {
  return std::string("AVISO: ") + kLimiteAlcanzado + std::to_string(tope) + " FACTURAS DE UNA LECTURA: " +
         std::to_string(sinProcesar) +
         " FACTURAS LEÍDAS DEL LIBRO NO SE HAN PROCESADO. REDUZCA EL PERIODO O AUMENTE LA CANTIDAD DE FACTURAS EN LA "
         "CONFIGURACIÓN";
}

// Two records are the same invoice only when book, account, date, entry, invoice and name all
// match. A duplicate adds only its new motives, in order, and its class can move to ACorregir but
// never back.
void AnotarFacturaApartada(FacturaApartada f) {
  Programa& p = ElPrograma();
  if (!p.ModoAutomatico) return;
  for (FacturaApartada& a : p.FacturasApartadas) {
    if (a.libro != f.libro || a.cuenta != f.cuenta || a.fecha != f.fecha || a.asiento != f.asiento ||
        a.factura != f.factura || a.nombre != f.nombre)
      continue;
    for (const std::string& m : f.motivos)
      if (std::find(a.motivos.begin(), a.motivos.end(), m) == a.motivos.end()) a.motivos.push_back(m);
    // Basta un motivo que corregir para que lo sea.
    if (f.clase == Apartada::ACorregir) a.clase = Apartada::ACorregir;
    return;
  }
  p.FacturasApartadas.push_back(std::move(f));
}

void AnotarIncidenciasLectura(const std::string& libro, const std::string& apartadas, const std::string& resto) {
  Programa& p = ElPrograma();
  if (!p.ModoAutomatico) return;
  auto leer = [&](const std::string& texto, bool todas) {
    // Line ends are normalised from CRLF to LF so that either kind splits the same way.
    for (std::string linea : vb::Split(vb::Replace(texto, "\r\n", "\n"), "\n")) {
      if (vb::Trim(linea).empty()) continue;
      // Limit warnings are not invoices: each one is kept once per book in LecturasCortadas, with
      // tabs replaced by spaces.
      if (vb::UCase(linea).find(kLimiteAlcanzado) != std::string::npos) {
        const std::string aviso = libro + ": " + vb::Trim(vb::Replace(linea, "\t", " "));
        if (std::find(p.LecturasCortadas.begin(), p.LecturasCortadas.end(), aviso) == p.LecturasCortadas.end())
          p.LecturasCortadas.push_back(aviso);
        continue;
      }
      const std::vector<std::string> c = vb::Split(linea, "\t");
      // The message is the last tab field, so a line without tabs is taken whole as the message.
      // The other fields are filled only when there are at least six columns, and column 3 (the
      // order) is not kept.
      const std::string mensaje = vb::Trim(c.back());
      const Apartada clase = ClaseDeIncidencia(mensaje);
      if (!todas && clase == Apartada::ACorregir) continue;
      FacturaApartada f;
      f.libro = libro;
      f.clase = clase;
      f.motivos.push_back(mensaje);
      if (c.size() >= 6) {
        f.cuenta = vb::Trim(c[0]);
        f.nombre = vb::Trim(c[1]);
        f.fecha = vb::Trim(c[2]);
        f.asiento = vb::Trim(c[4]);
      }
      AnotarFacturaApartada(std::move(f));
    }
  };
  // The apartadas text keeps every incident, while resto keeps only those that are not for
  // correcting.
  leer(apartadas, true);
  leer(resto, false);
}

void AvisarFacturasFuera(const std::string& libro, const std::string& lista, int cuantas) {
  if (cuantas == 0 || ElPrograma().ModoAutomatico) return;
  ui::MsgBox(std::to_string(cuantas) + (cuantas == 1 ? " factura de " : " facturas de ") + libro +
                 " no van en el mensaje porque la Agencia no las admitiría; siguen pendientes y se presenta el "
                 "resto. Corrija en el libro:\r\n\r\n" + lista,
             ui::vbExclamation, "Velmorix SII");
}

}  // namespace sinpresentar
