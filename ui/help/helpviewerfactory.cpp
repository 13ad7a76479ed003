#include "helpviewerfactory.h"

namespace kestrelon {

namespace {

// Placeholder until the CHM viewer exists: shows nothing.
class NoHelpViewer : public HelpViewer {
public:
    void display(const Text&, int, std::int32_t) override {}
};

}  // namespace

std::unique_ptr<HelpViewer> createHelpViewer()
{
    return std::make_unique<NoHelpViewer>();
}

}  // namespace kestrelon
