/*
 * Hands the process arguments to Main, whose result becomes the exit code.
 */
#include "communication/vatcomm.h"

int main(int argc, char** argv) { return suite::communication::Main(argc, argv); }
