#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/UIScrollView.h"

class UIImageView;

// The web view, as far as a preview of a local document needs it: it loads a
// file and shows it in its scroll view. A PDF shows its first page, drawn at
// the view's width; any other file, or a missing one, shows nothing.
class WKWebView : public UIView {
public:
    explicit WKWebView(CGRect frame = CGRectZero);

    const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }
    // Loads the file at `path`; the URL is kept even when nothing could be shown.
    void loadFileURL(const std::string& path);
    const std::optional<std::string>& URL() const { return url_; }
    // The number of pages of the PDF shown; 0 when none is.
    int pageCount() const { return pageCount_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<UIScrollView> scrollView_;
    std::shared_ptr<UIView> content_;
    std::shared_ptr<UIImageView> page_;
    std::optional<std::string> url_;
    int pageCount_ = 0;
};
