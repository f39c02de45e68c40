#include "annex/davuzare.h"

int main() { return suite::annex::DavuzareMain(); }
