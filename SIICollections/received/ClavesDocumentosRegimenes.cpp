// Casos de la clave de operación de los documentos (EM, EJ, ER), de los regímenes especiales que
// impone la clave (F, G, H, L, LP), de la inversión del sujeto pasivo (I), las simplificadas (J),
// las rectificativas por diferencias K, las adquisiciones P y los bienes de inversión (RG, RI).
#include "common/ConversionesTexto.h"
#include "common/Programa.h"
#include "host/LibroIva.h"
#include "hosttable/HostTable.h"
#include "received/CasosClaveOperacion.h"
#include "vb/Texto.h"

namespace recibidas::casos {

void SalidaRecargoMinorista(LineaRecibida& l) {
  Paso(l, 101, [&] { Celda(l, 12, "24"); });
  Paso(l, 102, [&] { ClasificadorA(l, ArgumentosNormales(l)); });
  Paso(l, 103, [&] {
    if (ElPrograma().EsEmpresaIVA)
      AnotarIncidencia(l, kErrores,
                       "ERROR: EL LIBRO DE REGISTRO DE IVA TIENE ASIGNADO EL TIPO RM DE RECARGO MINORISTA CUANDO ESTE "
                       "ES SÓLO APLICABLE AL IGIC");
  });
  ComprobarNifImportacion(l, 104);
}

void OtrosDocumentos(LineaRecibida& l) {
  Paso(l, 111, [&] { Celda(l, 6, "0,00"); });
  Paso(l, 112, [&] { Celda(l, 12, "F6"); });
  Paso(l, 113, [&] { Celda(l, 14, Clave(l) == "EJ" ? "13" : "02"); });
}

void AgenciaViajesF(LineaRecibida& l) {
  Paso(l, 121, [&] { Celda(l, 12, "F1"); });
  Paso(l, 122, [&] {
    ArgumentosClavesRegimen a = ArgumentosNormales(l);
    a.RegAgenciaViajes = true;
    ClasificadorA(l, a);
  });
}

void EntidadesGrupo(LineaRecibida& l) {
  Programa& p = ElPrograma();
  // Si la empresa no es de ningún grupo, lo es las dos veces sólo para esta llamada.
  const bool ninguna = !p.EsEntidadesIVA && !p.EsEntidadesIGIC;
  Paso(l, 131, [&] {
    if (ninguna) p.EsEntidadesIVA = p.EsEntidadesIGIC = true;
  });
  Paso(l, 132, [&] { Celda(l, 12, "F1"); });
  Paso(l, 133, [&] {
    ArgumentosClavesRegimen a = ArgumentosNormales(l);
    a.RegEntidadesIVA = p.EsEntidadesIVA;
    a.RegEntidadesIGIC = p.EsEntidadesIGIC;
    ClasificadorA(l, a);
  });
  Paso(l, 134, [&] {
    if (ninguna) p.EsEntidadesIVA = p.EsEntidadesIGIC = false;
  });
}

void OroInversion(LineaRecibida& l) {
  Programa& p = ElPrograma();
  const bool antes = p.EsOroInversion;
  Paso(l, 141, [&] { p.EsOroInversion = true; });
  Paso(l, 142, [&] {
    ArgumentosClavesRegimen a = ArgumentosNormales(l);
    a.RegOroInversion = p.EsOroInversion;
    ClasificadorA(l, a);
  });
  Paso(l, 143, [&] { Celda(l, 12, "F1"); });
  Paso(l, 144, [&] {
    if (!antes) p.EsOroInversion = false;
  });
}

void InversionSujetoPasivo(LineaRecibida& l) {
  const Programa& p = ElPrograma();
  Paso(l, 151, [&] { Celda(l, 12, "F1"); });
  Paso(l, 152, [&] {
    if (LeerCelda(l, 17) != "S3") Celda(l, 17, "S2");
  });
  Paso(l, 153, [&] { ClasificadorA(l, ArgumentosNormales(l)); });
  // Las comprobaciones de IGIC sólo valen en las ejecuciones de IGIC desde octubre de 2025.
  if (p.DesdeOctubre2025 && p.RegimenSeleccionado == 2 && l.comprobarIGIC)
    Paso(l, 154, [&] { l.comprobarIGIC(l); });
}

void Simplificada(LineaRecibida& l) {
  Paso(l, 161, [&] { Celda(l, 12, "F2"); });
  Paso(l, 162, [&] { ClasificadorA(l, ArgumentosNormales(l)); });
}

void RectificativaK(LineaRecibida& l) {
  Paso(l, 171, [&] {
    Celda(l, 12, "R4");
    SustituirPorR5(l);
  });
  Paso(l, 172, [&] { Celda(l, 13, "I"); });
  Paso(l, 173, [&] {
    // Las letras de rectificativas llevan los importes en positivo: la fila los lleva negativos.
    // La cuota es sólo la del campo 17, sin la compensación REAGYP.
    const std::string letra = vb::Trim(CampoLibro(l.libro, libroiva::kLetra));
    const bool negar =
        letra == "G" ||
        (letra == "L" && TextoANumero(std::string_view(CampoLibro(l.libro, libroiva::kBase))) > 0);
    if (!negar) return;
    Celda(l, 5, TextoImporte(l.totales.base * -1));
    Celda(l, 6, TextoImporte(l.totales.cuota * -1));
    Celda(l, 7, TextoImporte(l.totales.total * -1));
  });
  Paso(l, 174, [&] { ClasificadorA(l, ArgumentosNormales(l)); });
}

void ComercianteMinorista(LineaRecibida& l) {
  Paso(l, 191, [&] { Celda(l, 12, "F1"); });
  Paso(l, 192, [&] {
    ArgumentosClavesRegimen a = ArgumentosNormales(l);
    a.RegComercianteMinorista = true;
    ClasificadorA(l, a);
  });
}

void AdquisicionP(LineaRecibida& l) {
  if (ElPrograma().EsEmpresaIVA) {
    Paso(l, 251, [&] { Celda(l, 14, "09"); });
    Paso(l, 252, [&] { Celda(l, 12, "F1"); });
    Paso(l, 253, [&] {
      if (vb::UCase(vb::Trim(l.pais)) == "ES") Celda(l, 15, "02");
    });
    return;
  }
  Paso(l, 254, [&] { Celda(l, 14, "01"); });
  Paso(l, 255, [&] { Celda(l, 12, "F1"); });
  Paso(l, 256, [&] {
    if (vb::Trim(CampoLibro(l.libro, libroiva::kRectificadaDua)).empty())
      AnotarIncidencia(l, kErrores,
                       "ERROR: LA CLAVE P ES EXCLUSIVA DEL RÉGIMEN DE IVA, SE HA CLASIFICADO COMO RECIBIDA NORMAL");
  });
}

void BienesInversion(LineaRecibida& l) {
  Paso(l, 281, [&] { Celda(l, 12, "F1"); });
  Paso(l, 282, [&] {
    // Ni siquiera el criterio de caja: la clave "07" nunca sale de aquí.
    ArgumentosClavesRegimen a = ArgumentosNormales(l);
    a.RegCriterioCaja = false;
    ClasificadorA(l, a);
  });
  Paso(l, 283, [&] {
    if (Clave(l) == "RI") Celda(l, 34, "RI");
  });
}

}  // namespace recibidas::casos
