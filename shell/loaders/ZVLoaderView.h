#pragma once
#include <memory>

#include "platform/ui/UIView.h"

class CALayer;
class UIImageView;

// The standard busy indicator: a small rounded box with a dotted ring that
// turns once every 2 s from creation on. Its owner centres it over its
// content and shows or hides the box around its work; touches pass through.
class ZVLoaderView : public UIView {
    struct Token {};

public:
    static std::shared_ptr<ZVLoaderView> create(CGRect frame);
    ZVLoaderView(Token, CGRect frame);

    void setupLoader();
    void rotateLayerInfinite(const std::shared_ptr<CALayer>& layer);
    void startLoader();
    void stopLoader();
    // The ring's tint and the box's background.
    void setLoaderColor(const std::shared_ptr<UIColor>& tint, const std::shared_ptr<UIColor>& background);
    void resetColor();
    bool isLoading() const;

    const std::shared_ptr<UIView>& bgView() const { return bgView_; }
    std::shared_ptr<UIImageView> loader() const { return loader_.lock(); }
    std::shared_ptr<UIView> loaderBGView() const { return loaderBGView_.lock(); }
    void setLoader(std::weak_ptr<UIImageView> view) { loader_ = std::move(view); }
    void setLoaderBGView(std::weak_ptr<UIView> view) { loaderBGView_ = std::move(view); }

private:
    void tint(const std::shared_ptr<UIColor>& color);

    std::shared_ptr<UIView> bgView_;
    std::weak_ptr<UIImageView> loader_;
    std::weak_ptr<UIView> loaderBGView_;
};
