#include "viewer.h"

int main() { return krivon_main(); }
