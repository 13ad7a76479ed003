// The catalog reader, the plural rules, the placeholders and the choice of a
// catalog by its code, on the catalogs the program carries.
#include "catalog.h"
#include "catalogdata.h"
#include "score.h"
#include "translate.h"

#include "namedcases.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kestrelon {
namespace {

// Matches the code exactly, without the fallbacks of FindLanguage. An unknown code gives an empty
// view, which Catalog::read refuses, so a mistyped case fails at its ASSERT.
std::string_view Bytes(std::string_view code)
{
    for (const EmbeddedCatalog& catalog : EmbeddedCatalogs())
        if (catalog.code == code)
            return catalog.bytes;
    return {};
}

struct PluralCase {
    const char* name;
    const char* code;
    long long n;
    // Index of the plural form, from 0. In Polish 22 takes form 1 but 12 and 112 take form 2, so
    // the last two digits matter and not just the last one.
    unsigned long form;
};
class PluralForms : public testing::TestWithParam<PluralCase> {};

// The rule comes from each catalog's header, as msgfmt compiled it.
TEST_P(PluralForms, FollowTheCatalogsHeader)
{
    const PluralCase& c = GetParam();
    const auto catalog = Catalog::read(Bytes(c.code));
    ASSERT_TRUE(catalog);
    EXPECT_EQ(catalog->pluralForm(c.n), c.form);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Languages, PluralForms, testing::Values(
    PluralCase{"GermanOne", "de", 1, 0},
    PluralCase{"GermanNone", "de", 0, 1},
    PluralCase{"FrenchNoneIsSingular", "fr", 0, 0},
    PluralCase{"FrenchTwo", "fr", 2, 1},
    PluralCase{"PolishOne", "pl", 1, 0},
    PluralCase{"PolishFew", "pl", 3, 1},
    PluralCase{"PolishMany", "pl", 5, 2},
    PluralCase{"PolishTeensAreMany", "pl", 12, 2},
    PluralCase{"PolishTwentyTwoIsFew", "pl", 22, 1},
    PluralCase{"PolishHundredTwelveIsMany", "pl", 112, 2},
    PluralCase{"ArabicZero", "ar", 0, 0},
    PluralCase{"ArabicOne", "ar", 1, 1},
    PluralCase{"ArabicTwo", "ar", 2, 2},
    PluralCase{"ArabicFew", "ar", 3, 3},
    PluralCase{"ArabicMany", "ar", 11, 4},
    PluralCase{"ArabicHundred", "ar", 100, 5},
    PluralCase{"ArabicHundredAndTwo", "ar", 102, 5},
    PluralCase{"ArabicHundredAndThree", "ar", 103, 3}), CaseName());
// clang-format on

TEST(PluralRule, WhatIsNotAnExpressionGivesNothing)
{
    // Each rule breaks in its own way: empty, cut short, unbalanced, an unknown variable, division
    // or remainder by zero, a conditional without its second branch, leftover input, and a minus
    // sign, which this grammar lacks. The result is then empty, not a default form.
    for (const char* rule : {"", "n==", "(n", "n)", "m", "n/0", "n%0", "n ? 1", "1 2", "-1"})
        EXPECT_FALSE(EvaluatePluralRule(rule, 5)) << rule;
    // With n = 3 both conditions fail, leaving !(3!=3), which is 1. This covers nested
    // conditionals, negation and brackets in one rule.
    EXPECT_EQ(EvaluatePluralRule("n<=1 ? 0 : n>=5 ? 2 : !(n!=3)", 3), 1u);
}

TEST(Catalog, RefusesAnImageCutShort)
{
    const std::string_view whole = Bytes("de");
    // With an empty image the loop below would run no pass and the test would prove nothing.
    ASSERT_FALSE(whole.empty());
    // The uncut image has to be accepted, so that a refusal below can only come from the cut.
    ASSERT_TRUE(Catalog::read(whole));
    // The strings come last, so every cut loses a table entry or a string's end; a
    // copy of exactly the cut's size lets the sanitizers see a read beyond it.
    for (std::size_t size = 0; size < whole.size(); size += size < 512 ? 1 : 61) {
        // Sizes 0 to 512 are tried one by one and larger ones in steps of 61, which covers the
        // start of the image closely without a pass for each byte.
        const std::string copy(whole.substr(0, size));
        EXPECT_FALSE(Catalog::read(copy)) << size;
    }
    std::string wrongMagic(whole);
    // One wrong byte at the very start is enough for a refusal, even though the rest of the image
    // is whole.
    wrongMagic[0] = 'x';
    EXPECT_FALSE(Catalog::read(wrongMagic));
}

// A text without a translation comes back as it was passed in. For plurals the count then picks
// between the two English texts, and {n} stays in the result because filling placeholders is left
// to Format.
TEST(Catalog, FallsBackToEnglishNeverToEmptyText)
{
    const Language& german = LanguageFor("de");
    EXPECT_EQ(german.text(u"None of the above"), u"Keine der genannten");
    EXPECT_EQ(german.text(u"A text no catalog has"), u"A text no catalog has");
    EXPECT_EQ(german.plural(u"{n} thing", u"{n} things", 3), u"{n} things");
    EXPECT_EQ(English().plural(u"{n} thing", u"{n} things", 1), u"{n} thing");
}

struct CodeCase {
    const char* name;
    const char* code;
    const char* found;  // nullptr: none
};
class LanguageCodes : public testing::TestWithParam<CodeCase> {};

// Case and the choice of "-" or "_" don't matter, and what follows a "." or "@" is ignored. A
// region with a catalog of its own wins; otherwise the language alone decides, so de_AT finds de,
// and a bare pt finds pt_BR.
TEST_P(LanguageCodes, FindTheBestCatalog)
{
    const CodeCase& c = GetParam();
    const Language* language = FindLanguage(c.code);
    if (!c.found) {
        EXPECT_EQ(language, nullptr);
        // Leaves before the pointer is used, since no language is expected here.
        return;
    }
    ASSERT_NE(language, nullptr);
    EXPECT_EQ(language->code(), c.found);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Codes, LanguageCodes, testing::Values(
    CodeCase{"Plain", "fr", "fr"},
    CodeCase{"LocaleName", "de_AT.UTF-8", "de"},
    CodeCase{"WindowsTag", "de-CH", "de"},
    CodeCase{"RegionOfItsOwn", "pt_BR", "pt_BR"},
    CodeCase{"RegionInSmallLetters", "pt-br", "pt_BR"},
    CodeCase{"LanguageAloneTakesItsOnlyRegion", "pt", "pt_BR"},
    CodeCase{"Modifier", "nl_BE@euro", "nl"},
    CodeCase{"CLocale", "C", "en"},
    CodeCase{"Posix", "POSIX", "en"},
    CodeCase{"EnglishOfARegion", "en_GB", "en"},
    CodeCase{"Pseudo", "qps", "qps"},
    CodeCase{"NoCatalog", "xx", nullptr},
    CodeCase{"Empty", "", nullptr},
    CodeCase{"DotAlone", ".UTF-8", nullptr}), CaseName());
// clang-format on

TEST(LanguageCodes, EveryCatalogIsListedOnceAfterEnglish)
{
    // English has to come first; the order of the others is left open, and each listed code must
    // appear exactly once.
    const std::vector<std::string_view> codes = CatalogCodes();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), "en");
    for (std::string_view code : {"de", "fr", "es", "it", "nl", "pt_BR", "pl", "ar"})
        EXPECT_EQ(std::count(codes.begin(), codes.end(), code), 1) << code;
    EXPECT_TRUE(LanguageFor("ar").rightToLeft());
    EXPECT_FALSE(LanguageFor("de").rightToLeft());
}

struct FormatCase {
    const char* name;
    const char16_t* pattern;
    const char16_t* expected;
};
class Placeholders : public testing::TestWithParam<FormatCase> {};

// The pattern is gone through once, so a filled-in value is not searched again: wrong is given the
// text "{right}", which must come out as it is and not as 7. Unknown names and braces that form no
// placeholder stay in the text.
TEST_P(Placeholders, AreFilledByName)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(Format(c.pattern, {{u"right", u"7"}, {u"wrong", u"{right}"}}), c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Patterns, Placeholders, testing::Values(
    FormatCase{"InOrder", u"{right} and {wrong}", u"7 and {right}"},
    FormatCase{"Reordered", u"{wrong}/{right}", u"{right}/7"},
    FormatCase{"Twice", u"{right}{right}", u"77"},
    FormatCase{"UnknownNameStays", u"{left} {right}", u"{left} 7"},
    FormatCase{"LoneBraces", u"{ } { {right}", u"{ } { 7"},
    FormatCase{"UnclosedBrace", u"{right", u"{right"},
    FormatCase{"NoPlaceholder", u"plain", u"plain"}), CaseName());
// clang-format on

TEST(ScoreLine, FollowsTheLanguageItIsGiven)
{
    // 7 right of 8 is 87.5 percent, shown as 88. The same score is printed in both languages, and
    // the grade changes with the language too: B+ in English, 2+ in German.
    Score score;
    for (int i = 0; i < 7; ++i)
        score.countRight();
    score.countWrong();
    EXPECT_EQ(score.line(), u" Test completed.  Score: 7 right, and 1 wrong.  (88%). Grade B+");
    EXPECT_EQ(score.line(LanguageFor("de")), u" Test beendet.  Ergebnis: 7 richtig und 1 falsch.  (88 %). Note 2+");
}

TEST(PseudoLanguage, BracketsAndLengthensEveryTextKeepingItsPlaceholders)
{
    const Language& pseudo = LanguageFor(kPseudoCode);
    const Text text = pseudo.text(u"{right} right");
    EXPECT_EQ(text.front(), u'[');
    EXPECT_EQ(text.back(), u']');
    // The pattern has 13 characters; 13 * 14 / 10 is 18 in whole numbers, and the two brackets
    // make it at least 20.
    EXPECT_GE(text.size(), Text(u"{right} right").size() * 14 / 10 + 2);
    // The name inside the braces must be left unaltered, or Format would not find it. The padding
    // starts right after the text, so the ninth character is the first "~".
    EXPECT_EQ(Format(text, {{u"right", u"7"}}).substr(0, 9), u"[7 right~");
}

}  // namespace
}  // namespace kestrelon
