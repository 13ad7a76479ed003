/*
 * Decides which images a help page may show, charging each to the page's budget. admit() first
 * checks what the page has accepted or refused, then the facts kept per stored name, and reads the
 * object only when its facts or bytes are lacking. bytes() and size() answer from what admit()
 * recorded, so admission comes first; beginPage() drops the page's state but keeps the facts.
 */
#include "helpimages.h"

#include <algorithm>
#include <utility>

namespace kestrelon {

HelpImages::HelpImages(Reader read, TopicBudget budget) : m_read(std::move(read)), m_budget(budget) {}

void HelpImages::beginPage()
{
    m_page.clear();
    m_refused.clear();
    m_pageBytes = 0;
}

ImageVerdict HelpImages::admit(const std::string& stored)
{
    if (m_page.count(stored))
        return ImageVerdict::Shown;
    if (m_refused.count(stored))
        return ImageVerdict::OverBudget;

    std::shared_ptr<const std::string> bytes;
    auto known = m_known.find(stored);
    if (known == m_known.end()) {
        Known facts;
        ++m_objectsRead;
        if (std::optional<std::string> read = m_read ? m_read(stored) : std::nullopt) {
            const std::optional<ImageSize> size = ReadImageSize(*read);
            const std::uint64_t pixels = size ? std::uint64_t{size->width} * size->height : 0;
            if (!size)
                facts.kind = ImageVerdict::NotAnImage;
            else if (pixels > m_budget.imagePixels)
                facts.kind = ImageVerdict::TooLarge;
            else {
                facts.kind = ImageVerdict::Shown;
                facts.size = *size;
                // The cost is four bytes a pixel or the stored size, whichever is greater: 100 by
                // 50 pixels stored in 3000 bytes cost 20000.
                facts.cost = std::max<std::uint64_t>(pixels * 4, read->size());
                bytes = std::make_shared<const std::string>(std::move(*read));
            }
        }
        known = m_known.emplace(stored, facts).first;
    }
    const Known& facts = known->second;
    if (facts.kind != ImageVerdict::Shown)
        return facts.kind;
    // This test precedes each addition to m_pageBytes, which therefore stays within
    // pageImageBytes, and the unsigned subtraction cannot wrap.
    if (m_page.size() >= m_budget.images || facts.cost > m_budget.pageImageBytes - m_pageBytes) {
        m_refused.insert(stored);
        return ImageVerdict::OverBudget;
    }
    // Null when the facts date from an earlier call. m_read is set here, since only a successful
    // read records Shown.
    if (!bytes) {
        ++m_objectsRead;
        std::optional<std::string> read = m_read(stored);
        if (!read || ReadImageSize(*read) != facts.size)  // changed under us: a damaged file
            return ImageVerdict::Missing;
        bytes = std::make_shared<const std::string>(std::move(*read));
    }
    m_page.emplace(stored, std::move(bytes));
    m_pageBytes += facts.cost;
    return ImageVerdict::Shown;
}

std::shared_ptr<const std::string> HelpImages::bytes(const std::string& stored) const
{
    const auto hit = m_page.find(stored);
    return hit == m_page.end() ? nullptr : hit->second;
}

std::optional<ImageSize> HelpImages::size(const std::string& stored) const
{
    if (!m_page.count(stored))
        return std::nullopt;
    // at() finds the entry: admit() fills m_known before m_page, and nothing is erased from
    // m_known.
    return m_known.at(stored).size;
}

}  // namespace kestrelon
