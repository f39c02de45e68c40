#include "communication/vatcomm.h"
#include "shared/program_main.h"

int main() {
  return suite::shared::RunProgram(suite::shared::Program::kVatComm,
                                   suite::communication::RunVatComm);
}
