// Built into the sanitizer build only. SDL and the GL driver open the system's display libraries at
// run time and close them again when they quit; what those libraries never freed is then reported at
// exit from code that is no longer loaded, with no name to suppress it by. In this build no library
// is ever unloaded: dlclose, as the program's own definition, is taken by every library in place of
// the C library's. Their frames stay named, so that tests/lsan.supp names the libraries, not Krivon.
extern "C" int dlclose(void*) { return 0; }
