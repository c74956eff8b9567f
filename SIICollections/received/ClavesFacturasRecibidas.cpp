// Casos de la clave de operación de las facturas ordinarias, los resúmenes, las rectificativas
// por diferencias (y la "D" sin tipo de rectificación), la exportación y la importación.
#include "common/ConversionesTexto.h"
#include "common/Programa.h"
#include "host/LibroIva.h"
#include "hosttable/HostTable.h"
#include "received/CasosClaveOperacion.h"
#include "vb/Texto.h"

namespace recibidas::casos {

namespace {

const char* const kMensajeNifImportacion =
    "ERROR GRAVE: EL NIF DEL REGISTRO DEBE COINCIDIR CON EL NIF DEL PRESENTADOR CUANDO ES UNA IMPORTACIÓN "
    "DECLARADA, AEAT DENEGARÁ EL REGISTRO";

}  // namespace

void Ordinaria(LineaRecibida& l) {
  Paso(l, 11, [&] { Celda(l, 12, "F1"); });
  Paso(l, 12, [&] { ClasificadorA(l, ArgumentosNormales(l)); });
  Paso(l, 13, [&] {
    if (Clave(l) == "JA") Celda(l, 18, "JA");
  });
}

void Resumen(LineaRecibida& l) {
  Paso(l, 21, [&] { Celda(l, 12, "F4"); });
  Paso(l, 22, [&] { ClasificadorA(l, ArgumentosNormales(l)); });
}

void RectificativaDiferencias(LineaRecibida& l) {
  // El dígito de la clave da el tipo: D1 -> R1 ... D4 -> R4.
  Paso(l, 31, [&] { Celda(l, 12, "R" + vb::Mid(Clave(l), 2, 1)); });
  Paso(l, 32, [&] { SustituirPorR5(l); });
  Paso(l, 33, [&] {
    if (l.ClaveEraP && !l.porColecciones) Celda(l, 14, "09");
  });
  Paso(l, 34, [&] { Celda(l, 13, "I"); });
  Paso(l, 35, [&] { ClasificadorA(l, ArgumentosNormales(l)); });
}

void RectificativaD5(LineaRecibida& l) {
  Paso(l, 61, [&] {
    if (l.ClaveEraP && !l.porColecciones) Celda(l, 14, "09");
  });
  Paso(l, 62, [&] { Celda(l, 12, "R5"); });
  Paso(l, 63, [&] { Celda(l, 13, "I"); });
  Paso(l, 64, [&] { ClasificadorA(l, ArgumentosNormales(l)); });
}

// La lectura por colecciones la trata siempre como por diferencias (R4, "I" y el aviso), sin mirar
// la clave que traía la línea, y con la X5 de la regla adicional.
void RectificativaSinTipo(LineaRecibida& l) {
  const bool col = l.porColecciones;
  Paso(l, 71, [&] {
    ArgumentosClavesRegimen a = ArgumentosNormales(l);
    if (vb::UCase(MarcaTipoLinea(l)) == "ER") {
      a.RegREAGYP = true;
      ClasificadorA(l, a);
    } else if (l.ClaveEraR && !col) {
      ClasificarClavesRegimenB(l.FX1, l.fila, a);
    } else {
      ClasificadorA(l, a);
    }
  });
  Paso(l, 72, [&] {
    if (l.ClaveEraP && !col) Celda(l, 14, "09");
  });
  Paso(l, 73, [&] {
    Celda(l, 12, vb::UCase(MarcaTipoLinea(l)) == "I" && !col ? "R1" : "R4");
    SustituirPorR5(l);
  });
  Paso(l, 74, [&] {
    if (vb::UCase(vb::Left(ClaseTipoLinea(l), 1)) == "S" && !col) {
      Celda(l, 13, "S");
    } else {
      Celda(l, 13, "I");
      AnotarIncidencia(l, kAvisos,
                       "AVISO: FACTURA EN LIBRO RECTIFICATIVAS SIN CLAVE RECT. SE CONSIDERARÁ RECTIFICATIVA POR "
                       "DIFERENCIAS I");
    }
  });
  Paso(l, 75, [&] {
    const std::string marca = MarcaTipoLinea(l);
    if (vb::InStr(marca, "X") == 0) return;
    Celda(l, 16, "");
    Celda(l, 17, "");
    struct Exencion {
      const char* marca;
      const char* causa;
    };
    for (const Exencion& e : {Exencion{"X0", "E1"}, Exencion{"X1", "E2"}, Exencion{"X2", "E3"}, Exencion{"X4", "E4"},
                              Exencion{"X6", "E6"}, Exencion{"X5", "E5"}})
      if (marca == e.marca) Celda(l, 18, e.causa);
    if (marca == "X5" && !ElPrograma().EsEmpresaIVA) {
      if (col && LeerCelda(l, 14) == "01") {
        Celda(l, 33, "17");
        return;
      }
      Celda(l, 14, "01");
      Celda(l, 33, "17");
      Celda(l, 34, "");
    }
  });
  Paso(l, 76, [&] {
    if (MarcaTipoLinea(l) == "I") Celda(l, 17, "S2");
  });
  Paso(l, 77, [&] {
    if (vb::UCase(MarcaTipoLinea(l)) == "OB") Celda(l, 14, "09");
  });
}

void Exportacion(LineaRecibida& l) {
  Paso(l, 81, [&] {
    AnotarIncidencia(l, kErrores,
                     "ERROR: La Clave E de Exportación no está contemplada en las facturas recibidas, se presentará "
                     "como factura normal");
  });
  Paso(l, 82, [&] { Celda(l, 12, "F1"); });
}

// Comprobación de las importaciones (ED, RD, EI y EM): el NIF de la fila debe ser el de la empresa.
void ComprobarNifImportacion(LineaRecibida& l, int numero) {
  Paso(l, numero, [&] {
    if (vb::Trim(ElPrograma().NifEmpresa) == vb::Trim(LeerCelda(l, 1))) return;
    AnotarIncidencia(l, kGraves, kMensajeNifImportacion);
    if (ElPrograma().ModoAutomatico) Celda(l, 29, "ERROR");
  });
}

void Importacion(LineaRecibida& l) {
  const Programa& p = ElPrograma();
  Paso(l, 91, [&] { Celda(l, 12, "F5"); });
  Paso(l, 92, [&] {
    ArgumentosClavesRegimen a = ArgumentosNormales(l);
    a.RegComercianteMinorista = p.EsComercianteMinorista;
    a.RegPequenoEmpresario = p.EsPequenoEmpresario;
    ClasificadorA(l, a);
  });
  // Un recargo minorista de 0,00, o vacío, cuenta como cero en las dos pruebas.
  bool conRecargo = false;
  Paso(l, 93, [&] {
    conRecargo = TextoANumero(std::string_view(l.libro.FieldText(libroiva::kGrupo, 3))) != 0;
    if (conRecargo && p.EsEmpresaIVA)
      AnotarIncidencia(l, kErrores,
                       "ERROR: EL LIBRO DE REGISTRO DE IVA TIENE RELLENO EL CAMPO DE RECARGO MINORISTA CUANDO ESTE ES "
                       "SÓLO APLICABLE AL IGIC");
  });
  ComprobarNifImportacion(l, 94);
  Paso(l, 95, [&] {
    const bool letraIGIC = vb::InStr("TCKLXY", CampoLibro(l.libro, libroiva::kLetra)) > 0;
    const std::string clave14 = LeerCelda(l, 14), clave33 = LeerCelda(l, 33);
    if (clave14 == "15" && clave33.empty() && conRecargo && letraIGIC && Clave(l) != "ED") {
      Celda(l, 14, "01");
      Celda(l, 33, "15");
    } else if (clave14 == "01" && clave33.empty() && Clave(l) == "ED") {
      // Se queda como está.
    } else if (conRecargo && letraIGIC) {
      Celda(l, 14, "01");
      Celda(l, 33, "15");
    }
  });
  // La lectura por colecciones se queda con lo que dejó el ajuste del recargo.
  Paso(l, 96, [&] {
    if (p.EsComercianteMinorista && !p.EsEmpresaIVA && !l.porColecciones) {
      Celda(l, 14, "15");
      Celda(l, 33, "");
    }
  });
}

}  // namespace recibidas::casos
