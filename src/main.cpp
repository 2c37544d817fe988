#include "standard_streams.h"
#include "viewer.h"

int main() {
    standard_streams_open();
    return standard_output_finish(krivon_main());
}
