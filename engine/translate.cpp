/*
 * Finds the text to show for an English source text in a chosen language, and fills the
 * placeholders of patterns. One set of languages is built on first use and handed out by reference
 * or pointer: English, the pseudo-language and one for each embedded catalog. The text and plural
 * calls meet in a single lookup, which answers from the pseudo form, from the catalog, or else
 * with the English it was given. Catalogs are parsed under a lock at their first lookup, and the
 * interface's language is an atomic pointer that means English while null.
 */
#include "translate.h"

#include "catalog.h"
#include "catalogdata.h"
#include "utf8.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace kestrelon {

namespace {

std::string Lower(std::string_view text)
{
    // Only A to Z change, so the result does not depend on the C locale.
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// "de_AT.UTF-8@euro" and "de-AT" as "de_at"; the part before "_" is the language.
std::string Normalised(std::string_view code)
{
    code = code.substr(0, code.find_first_of(".@"));
    std::string normal = Lower(code);
    std::replace(normal.begin(), normal.end(), '-', '_');
    return normal;
}

std::string_view Primary(std::string_view normal)
{
    return normal.substr(0, normal.find('_'));
}

// The catalogs, each read when first asked for; they live as long as the program.
struct Languages {
    // Without bytes it has no catalog, so its lookups end at the source text.
    Language english{"en", {}};
    Language pseudo{std::string(kPseudoCode), {}};
    // Held by pointer because a Language can be neither copied nor moved.
    std::vector<std::unique_ptr<Language>> catalogs;

    Languages()
    {
        for (const EmbeddedCatalog& embedded : EmbeddedCatalogs())
            catalogs.push_back(std::make_unique<Language>(std::string(embedded.code), embedded.bytes));
    }
};

Languages& All()
{
    static Languages languages;
    return languages;
}

std::atomic<const Language*> g_interface{nullptr};

// The pseudo-language's form of text: bracketed, with 40% more, placeholders kept.
Text Pseudo(TextView text)
{
    Text result = u"[";
    result += text;
    // Four tenths of the length, rounded up: 10 characters get 4 more, and a single one gets (4 +
    // 9) / 10 = 1.
    const std::size_t extra = (text.size() * 4 + 9) / 10;
    for (std::size_t i = 0; i < extra; ++i)
        result += i % 2 == 0 ? u'~' : u'\u00B7';
    result += u']';
    return result;
}

}  // namespace

// The catalog's bytes are viewed, not copied, so they must outlive the language. m_pseudo is
// worked out from m_code, which is declared before it and so already set; the parameter has been
// moved from by then.
Language::Language(std::string code, std::string_view catalogBytes)
    : m_code(std::move(code)), m_bytes(catalogBytes), m_pseudo(m_code == kPseudoCode)
{
}

// Defined here, where Catalog is a complete type, as its unique_ptr needs to delete it.
Language::~Language() = default;

bool Language::rightToLeft() const
{
    const std::string normal = Normalised(m_code);  // the view below is into it
    const std::string_view primary = Primary(normal);
    return primary == "ar" || primary == "he" || primary == "fa" || primary == "ur";
}

const Catalog* Language::catalog() const
{
    if (m_bytes.empty())
        return nullptr;
    // One lock for all languages. Once set, m_catalog is not replaced, so the pointer returned
    // stays good after the lock is released.
    static std::mutex reading;
    const std::lock_guard lock(reading);
    if (!m_read) {
        // Set before the read, so that a catalog that cannot be read is tried once and its
        // language stays English.
        m_read = true;
        if (auto read = Catalog::read(m_bytes))
            m_catalog = std::make_unique<Catalog>(std::move(*read));
    }
    return m_catalog.get();
}

Text Language::lookup(TextView context, TextView msgid, TextView pluralText, long long n, bool isPlural) const
{
    // English's rule: only 1 takes the singular, so 0 takes the plural.
    const TextView english = isPlural && n != 1 ? pluralText : msgid;
    // No text is a text of none: the empty msgid is a catalog's header.
    if (msgid.empty())
        return {};
    if (m_pseudo)
        return Pseudo(english);
    if (const Catalog* found = catalog()) {
        const std::string key = ToUtf8(msgid);
        const std::string where = ToUtf8(context);
        // A plural entry is looked up by its singular text too; n goes along to choose the form.
        const auto translation = isPlural ? found->findPlural(where, key, n) : found->find(where, key);
        if (translation)
            return FromUtf8(*translation);
    }
    return Text(english);
}

Text Language::text(TextView msgid) const
{
    return lookup({}, msgid, {}, 1, false);
}

Text Language::text(TextView context, TextView msgid) const
{
    return lookup(context, msgid, {}, 1, false);
}

Text Language::plural(TextView singular, TextView pluralText, long long n) const
{
    return lookup({}, singular, pluralText, n, true);
}

bool Language::translates(TextView context, TextView msgid) const
{
    if (m_pseudo)
        return true;
    const Catalog* found = catalog();
    return found && found->find(ToUtf8(context), ToUtf8(msgid));
}

const Language& English()
{
    return All().english;
}

const Language* FindLanguage(std::string_view code)
{
    const std::string normal = Normalised(code);
    if (normal.empty())
        return nullptr;
    Languages& all = All();
    // Tested before the catalogs, so "en_GB" gives English without a search.
    if (normal == "c" || normal == "posix" || Primary(normal) == "en")
        return &all.english;
    if (normal == kPseudoCode || Primary(normal) == kPseudoCode)
        return &all.pseudo;
    // A full match is sought through all catalogs first, so that an earlier one of the same
    // language cannot win over it.
    for (const auto& language : all.catalogs)
        if (Normalised(language->code()) == normal)
            return language.get();
    // "de_AT" takes German; "pt" takes the one Portuguese there is.
    for (const auto& language : all.catalogs)
        if (Primary(Normalised(language->code())) == Primary(normal))
            return language.get();
    return nullptr;
}

const Language& LanguageFor(std::string_view code)
{
    const Language* found = FindLanguage(code);
    return found ? *found : English();
}

std::vector<std::string_view> CatalogCodes()
{
    // The views point into a literal and into languages that last until the program ends.
    std::vector<std::string_view> codes{"en"};
    for (const auto& language : All().catalogs)
        codes.push_back(language->code());
    return codes;
}

const Language& InterfaceLanguage()
{
    const Language* language = g_interface.load(std::memory_order_acquire);
    return language ? *language : English();
}

void SetInterfaceLanguage(const Language& language)
{
    // Keeps the address only, so language must outlive its use as the interface's.
    g_interface.store(&language, std::memory_order_release);
}

Text Format(TextView pattern, std::initializer_list<FormatArgument> arguments)
{
    Text result;
    result.reserve(pattern.size());
    std::size_t at = 0;
    while (at < pattern.size()) {
        const std::size_t open = pattern.find(u'{', at);
        if (open == TextView::npos)
            break;
        // The first closing brace ends the name. In "{a {right}" the name "a {right" matches
        // nothing, so one brace is copied and the search from the next character finds "{right}".
        const std::size_t close = pattern.find(u'}', open + 1);
        if (close == TextView::npos)
            break;
        const TextView name = pattern.substr(open + 1, close - open - 1);
        const auto argument = std::find_if(arguments.begin(), arguments.end(),
                                           [&](const FormatArgument& a) { return a.name == name; });
        result += pattern.substr(at, open - at);
        if (argument == arguments.end()) {
            // Not a placeholder: keep the brace and look again after it.
            result += u'{';
            at = open + 1;
            continue;
        }
        result += argument->value;
        at = close + 1;
    }
    result += pattern.substr(std::min(at, pattern.size()));
    return result;
}

}  // namespace kestrelon
