#include "shell/loaders/ActivityIndicatorWidget.h"

ActivityIndicatorWidget::ActivityIndicatorWidget(long type, std::shared_ptr<UIColor> tint, CGFloat size)
    : type_(type), size_(size) {
    setTintColor(std::move(tint));
}
