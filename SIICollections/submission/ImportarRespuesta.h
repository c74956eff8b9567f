// Importación de un fichero de respuesta de la agencia (botón "Importar Respuesta"): el usuario
// elige el libro (emitidas o recibidas) y el fichero; se vuelve a leer el libro del periodo y se
// guarda el fichero con el almacén de ese libro como si la respuesta acabara de llegar. Es también
// el camino para terminar de guardar una respuesta que quedó en su fichero tras un corte.
#pragma once

namespace envio {

void CmdImportarResp_Click();

}  // namespace envio
