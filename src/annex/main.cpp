#include "annex/davuzare.h"

int main(int argc, char** argv) { return suite::annex::Main(argc, argv); }
