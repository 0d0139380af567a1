// Leaving the game for the system: opening a page in the browser and the share sheet.
#pragma once

#include <string>
#include <vector>

namespace engine {

class Platform {
public:
    virtual ~Platform() = default;
    virtual bool openURL(const std::string& url) = 0;
    virtual bool canShare() const = 0;  // false on the desktop: the game shows its own notice
    virtual bool share(const std::string& text, const std::string& imagePath, const std::string& url) = 0;
};

// The test stand-in: records what was asked.
class RecordingPlatform : public Platform {
public:
    bool openURL(const std::string& url) override { opened.push_back(url); return true; }
    bool canShare() const override { return shareAvailable; }
    bool share(const std::string& text, const std::string&, const std::string& url) override {
        shared.push_back(text + url);
        return shareAvailable;
    }
    bool shareAvailable = false;
    std::vector<std::string> opened, shared;
};

}  // namespace engine
