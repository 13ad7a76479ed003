#pragma once
// The compiled catalogs the build puts into the program (po/embed.cmake writes the
// table of po/*.po as msgfmt compiles them): no file to find at run time on any
// platform, for the program, quizdriver and the tests alike.

#include <span>
#include <string_view>

namespace kestrelon {

struct EmbeddedCatalog {
    std::string_view code;   // "de", "pt_BR"
    std::string_view bytes;  // the .mo image
};

std::span<const EmbeddedCatalog> EmbeddedCatalogs();

}  // namespace kestrelon
