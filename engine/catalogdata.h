#pragma once
// The compiled catalogs the build puts into the program (po/CMakeLists.txt writes
// the table from po/*.po): no file to find at run time on any platform, for the
// program, quizdriver and the tests alike.

#include <span>
#include <string_view>

namespace kestrelon {

struct EmbeddedCatalog {
    std::string_view code;   // "de", "pt_BR"
    std::string_view bytes;  // the .mo image
};

std::span<const EmbeddedCatalog> EmbeddedCatalogs();

}  // namespace kestrelon
