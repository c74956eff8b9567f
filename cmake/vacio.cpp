// Unidad vacía: permite declarar una librería aunque su carpeta aún no tenga fuentes.
