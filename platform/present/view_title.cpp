/*
 * Joins the program's title and the readout with the chosen dash.
 */
#include "view_title.h"

#include "krivon_version.h"

std::string view_title(const std::string& readout, TitleDash dash) {
    return std::string(krivon_title) + (dash == TitleDash::em ? " \u2014 " : " - ") + readout;
}
