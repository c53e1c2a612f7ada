#pragma once
#include <string>
#include <vector>

namespace Lumbra {

class WebView;

// What a web view tells its owner.
class WebViewListener {
public:
    virtual ~WebViewListener() = default;
    // The page called a callback registered on this view; each argument as the page's
    // String(value).
    virtual void onCallback(WebView* caller, const std::string& name,
                            const std::vector<std::string>& arguments) = 0;
};

} // namespace Lumbra
