// UTF-8 from outside (settings, command lines) must decode only shortest forms:
// an overlong form would turn bytes that were screened for, say, "/" into "/".

#include "namedcases.h"
#include "text.h"
#include "utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrelon {
namespace {

struct OverlongCase {
    const char* name;
    std::string bytes;
    char16_t spelled;  // what the overlong form would decode to
};

class OverlongUtf8 : public testing::TestWithParam<OverlongCase> {};

TEST_P(OverlongUtf8, DecodesToReplacementNotToTheCharacter)
{
    const Text decoded = FromUtf8(GetParam().bytes);
    EXPECT_EQ(decoded.find(GetParam().spelled), Text::npos);
    EXPECT_NE(decoded.find(u'\uFFFD'), Text::npos);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Forms, OverlongUtf8,
    testing::Values(OverlongCase{"TwoBytesForD", "\xC1\xA4", u'd'},  // found by fuzz_text
                    OverlongCase{"TwoBytesForSlash", "\xC0\xAF", u'/'},
                    OverlongCase{"TwoBytesForNul", std::string("\xC0\x80", 2), u'\0'},
                    OverlongCase{"ThreeBytesForSlash", "\xE0\x80\xAF", u'/'},
                    OverlongCase{"ThreeBytesForEAcute", "\xE0\x83\xA9", u'\u00E9'},
                    OverlongCase{"FourBytesForEuro", "\xF0\x82\x82\xAC", u'\u20AC'}),
    CaseName());
// clang-format on

TEST(ShortestUtf8, StillDecodesAtEachLength)
{
    EXPECT_EQ(FromUtf8("/\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), u"/\u00E9\u20AC\U0001F600");
}

}  // namespace
}  // namespace kestrelon
