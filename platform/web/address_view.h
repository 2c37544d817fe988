// The view the page's address asks for: the text after "#x=" as location.hash holds it, that is
// percent-encoded, read as --view reads its text.
#pragma once

#include <string_view>

#include "view_argument.h"

// Each "%XX" (two hexadecimal digits) is the byte XX; a '%' without two such digits after it is
// refused ("'%ZZ' is not a percent escape"), as is anything read_view_argument refuses.
ViewArgument read_address_view(std::string_view escaped);
