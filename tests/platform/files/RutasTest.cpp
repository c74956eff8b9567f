// Rutas: barras de los dos tipos, partes de una ruta, resolución sin distinguir mayúsculas y
// nombres construidos con datos.
#include <gtest/gtest.h>

#include "files/Rutas.h"
#include "support/Entorno.h"

TEST(Rutas, PartesYUniones) {
  EXPECT_EQ(rutas::Normalizar("C:\\datos\\SII\\"), "C:/datos/SII/");
  EXPECT_EQ(rutas::Unir("/a/b\\", "\\c.xml"), "/a/b/c.xml");
  EXPECT_EQ(rutas::Carpeta("/a/b/c.xml"), "/a/b/");
  EXPECT_EQ(rutas::Nombre("/a/b/c.xml"), "c.xml");
  EXPECT_EQ(rutas::NombreSinExtension("/a/b/c.tar.gz"), "c.tar");
  EXPECT_EQ(rutas::Extension("/a/b/c.VXD"), "VXD");
  EXPECT_EQ(rutas::Extension("/a/.oculto"), "");
  EXPECT_EQ(rutas::ConBarraFinal("/a"), "/a/");
  EXPECT_EQ(rutas::SinBarraFinal("/a/"), "/a");
}

TEST(Rutas, ResuelveSinDistinguirMayusculas) {
  prueba::CarpetaTemporal t;
  prueba::EscribirFichero(t.Unir("Datos/VXSII01.VXD"), "x");
  EXPECT_EQ(rutas::Resolver(t.Unir("datos/vxsii01.vxd")), t.Unir("Datos/VXSII01.VXD"));
  EXPECT_TRUE(rutas::EsFichero(t.Unir("DATOS\\Vxsii01.vxd")));
  EXPECT_TRUE(rutas::EsCarpeta(t.Unir("datos")));
  // Lo que no existe se deja como venía, con las partes que sí se hallaron corregidas.
  EXPECT_EQ(rutas::Resolver(t.Unir("datos/nuevo.txt")), t.Unir("Datos/nuevo.txt"));
  EXPECT_FALSE(rutas::Existe(t.Unir("otra/cosa")));
}

TEST(Rutas, NombresSeguros) {
  for (const char* n : {"Respuesta_B12345678.xml", "a.b"}) EXPECT_TRUE(rutas::EsNombreSeguro(n)) << n;
  for (const char* n : {"", ".", "..", "../x", "a/b", "a\\b", "x..y"}) EXPECT_FALSE(rutas::EsNombreSeguro(n)) << n;
}
