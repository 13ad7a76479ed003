#pragma once
// Parameterised tests over tables of cases with a `name`: the test takes the case's
// name, and its listing prints the name rather than the case's bytes. Included into
// a test file, this joins the file's unnamed namespace, where argument-dependent
// lookup finds PrintTo for the case structs declared there.

#include <ostream>
#include <string>

namespace kestrelon {
namespace {

template <class Case>
requires requires(const Case& c)
{
    c.name;
}
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// The last argument of INSTANTIATE_TEST_SUITE_P.
struct CaseName {
    template <class Info>
    std::string operator()(const Info& info) const
    {
        return std::string(info.param.name);
    }
};

}  // namespace
}  // namespace kestrelon
