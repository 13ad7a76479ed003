#pragma once
// Test names carry the printed parameter; a case's own name reads better there than
// its bytes. Included into a test file, this joins the file's unnamed namespace,
// where argument-dependent lookup finds it for the case structs declared there.

#include <ostream>

namespace kestrelon {
namespace {

template <class Case>
    requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

}  // namespace
}  // namespace kestrelon
