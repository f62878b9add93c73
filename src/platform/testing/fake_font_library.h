#pragma once
// A font library whose installed faces the test decides; it remembers the names it was asked about.
#include "platform/font_library.h"

#include <map>
#include <string>
#include <vector>

namespace plakio::testing {

class FakeFontLibrary final : public FontLibrary {
  public:
    // `name` draws in its own face, called `title` (the name itself when none is given).
    void install(const std::string& name, const std::string& title = {}) {
        installed_[name] = title.empty() ? name : title;
    }
    // Names not installed are shown in this face.
    void setStandIn(std::string title) { standIn_ = std::move(title); }

    bool isInstalled(std::string_view name) const override {
        asked_.emplace_back(name);
        return installed_.count(std::string(name)) > 0;
    }
    std::string shownAs(std::string_view name) const override {
        asked_.emplace_back(name);
        const auto it = installed_.find(std::string(name));
        return it == installed_.end() ? standIn_ : it->second;
    }
    const std::vector<std::string>& asked() const { return asked_; }

  private:
    std::map<std::string, std::string> installed_;
    std::string standIn_ = "Nimbus Sans";
    mutable std::vector<std::string> asked_;
};

} // namespace plakio::testing
