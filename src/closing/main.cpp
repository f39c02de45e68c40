#include "closing/vatclose.h"

int main(int argc, char** argv) { return suite::closing::Main(argc, argv); }
