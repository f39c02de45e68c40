#include "closing/vatclose.h"

int main() { return suite::closing::VatCloseMain(); }
