#pragma once
// The tweet composer kit as the shell sees it: started once at launch with the application's consumer
// key and secret, and offered every URL the application is asked to open.
#include <map>
#include <string>

namespace plakio {

// The options that come with a URL the application is asked to open, by option name.
using OpenUrlOptions = std::map<std::string, std::string>;

class TweetComposerKit {
  public:
    virtual ~TweetComposerKit() = default;
    virtual void start(const std::string& consumerKey, const std::string& consumerSecret) = 0;
    // True when the URL was the kit's own (a sign-in callback) and it handled it.
    virtual bool handleOpenURL(const std::string& url, const OpenUrlOptions& options) = 0;
};

// On a desktop there is no sign-in callback to catch: sharing goes through the composer alone.
class DesktopTweetComposerKit final : public TweetComposerKit {
  public:
    void start(const std::string&, const std::string&) override { started_ = true; }
    bool handleOpenURL(const std::string&, const OpenUrlOptions&) override { return false; }
    bool started() const { return started_; }

  private:
    bool started_ = false;
};

} // namespace plakio
