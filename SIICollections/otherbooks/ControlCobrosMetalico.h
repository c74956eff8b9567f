// Registros de control de los cobros en metálico: en la tabla de estados SII cada cliente
// declarado tiene sus registros con el libro "COBROSMETALICO" y su cuenta en la serie. Cuatro
// operaciones que miran, leen o borran los de una cuenta. La cuenta se usa tal como llega.
// Sin manejador propio: un fallo de la tabla llega a quien llama.
#pragma once
#include <string>

namespace cobrosmetalico {

constexpr const char* kLibroControl = "COBROSMETALICO";

// El cliente ya tiene registro de control.
bool ExisteCobroMetalicoEnControl(const std::string& cuenta);
// Un cliente con ese NIF/ID ya tiene registro de control (bajo cualquiera de sus cuentas).
bool ExisteContraparteCobroMetalicoEnControl(const std::string& identificador);
// CSV del primer registro del cliente, sin blancos alrededor; "" si no tiene.
std::string CSVCobroMetalicoEnControl(const std::string& cuenta);
// Histórico del primer registro del cliente tal como lo da la tabla; "" si no tiene.
std::string HistoricoCobroMetalicoEnControl(const std::string& cuenta);
// Borra todos los registros del cliente (sin copia ni pregunta: se vuelve a declarar).
void BorrarCobroMetalicoDeControl(const std::string& cuenta);

}  // namespace cobrosmetalico
